// The select tool in a view: handle drags that resize, mirror and keep the proportions, moves
// with and without the Duplicate option on Shift, the rubber band, the hints under the pointer
// and the ends of a single line, each change one undo step.
#include "tools/selecttool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/arrangecommands.h"
#include "document/ellipseshape.h"
#include "document/lineshape.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "framework/guidesettings.h"
#include "framework/rulergrid.h"
#include "framework/statusline.h"
#include "framework/toolcontexts.h"
#include "framework/toolstate.h"
#include "framework/trackposition.h"
#include "geometry/transform.h"
#include "tools/ribboncommands.h"
#include "tools/selectionhandles.h"
#include "tools/tests/creationviewfixture.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

// Lets each side differ by one unit. The handle drags are checked with it because a scale in whole
// percent or a rounded matrix product can put a side just beside the exact value.
bool Near(const BoundsL& a, const BoundsL& b) {
  return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 &&
         std::abs(a.right - b.right) <= 1 && std::abs(a.bottom - b.bottom) <= 1;
}

// Gives the sides in the order left, top, right, bottom, so that a failed comparison prints
// readable numbers instead of raw bytes.
std::string Text(const BoundsL& b) {
  return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) +
         "," + std::to_string(b.bottom);
}

// Puts the select tool into the creation fixture's view beside a plain tool, m_start, which tests
// switch to when they need the select tool released and its handles gone.
class SelectToolTest : public testing::CreationViewTest {
 protected:
  // The base goes first because it prepares the view used here. The select options outlive a
  // single test, so they are cleared on both sides of each one; a Duplicate option left on would
  // turn the next test's move into a copy.
  void SetUp() override {
    CreationViewTest::SetUp();
    SetSelectOptions(0);
    view.SetDefaultTool(&m_start);
    view.SetTool(&m_start, 0);
  }
  void TearDown() override {
    SetSelectOptions(0);
    CreationViewTest::TearDown();
  }
  // Wraps the shape in a symbol and puts it straight into the current layer, past the tool and its
  // events. With select set, the new symbol replaces the selection, or joins it if keep is also
  // set; keep means nothing without select. The returned pointer carries no reference, so it is
  // good only while something else, such as the layer's list, holds the symbol.
  document::CSymbol* Add(document::CShape* shape, bool select, bool keep = false) {
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(shape);
    foundation::SharedRef<document::CSymbol> held(symbol);
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    if (select) {
      if (!keep) view.selection.Clear();
      view.selection.SelectNode(0, list, node);
      // Commit closes the change of the selection; the tests read the selection's bounds and
      // activate the tool only after it.
      view.selection.Commit();
    }
    return symbol;
  }
  document::CSymbol* AddRectangle(BoundsL b, bool select = true, bool keep = false) {
    return Add(foundation::TryNewShared<document::CRectShape>(b, 0), select, keep);
  }
  // Messages posted during the switch are handled before the test goes on, so that handles and
  // hints are looked at in their settled state.
  void UseSelectTool() {
    view.SetTool(&m_select, 0);
    testkit::PumpMessages();
  }
  // Asks the selection anew at each call. Tests use this after a drag, Undo or Redo rather than
  // trust a pointer taken before it.
  const document::CSymbol* First() { return document::GetFirst(view.selection); }

  CSelectTool m_select;
  framework::CToolBase m_start;
};

TEST_F(SelectToolTest, ActivationShowsTheModeAndTheBoxHandles) {
  AddRectangle({40, 40, 200, 120});
  UseSelectTool();
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_SELECT);
  EXPECT_EQ(framework::GetToolState().initialHintId, 31780);
  EXPECT_EQ(framework::GetToolState().toolHelpId, kSelectHelpId);
  EXPECT_EQ(framework::GlobalMarkList().ListKind(), HANDLES_BOX);
  // Four corners and four side midpoints.
  EXPECT_EQ(framework::GlobalMarkList().Count(), 8);
  // No creation option applies; their states stay.
  EXPECT_EQ(framework::ShapeOptionsContext().creationOptions, 0xAA);
  // Released, the view keeps it as its default tool and the handles go.
  view.SetTool(&m_start, 0);
  // SetUp named m_start as the default, so finding m_select here shows that the select tool took
  // its place.
  EXPECT_EQ(view.DefaultTool(), &m_select);
  EXPECT_EQ(framework::GlobalMarkList().Count(), 0);
}

// The status line's position follows the selection, from the page origin: a box selection
// its bounds from the top left corner to the bottom right one, a single line its two ends.
TEST_F(SelectToolTest, TheReadoutShowsTheSelectionFromThePageOrigin) {
  const PointL page = view.PageOrigin();
  // Shifts page coordinates by the page origin without sorting the sides, so it also serves for a
  // line whose second end lies left of its first.
  auto rel = [&](BoundsL b) {
    return BoundsL{b.left - page.x, b.top - page.y, b.right - page.x, b.bottom - page.y};
  };
  AddRectangle({40, 40, 200, 120});
  UseSelectTool();
  const BoundsL first = view.selection.selBounds;
  EXPECT_EQ(Text(framework::PositionContext().rect), Text(rel(first)));
  // For a box the single point of the readout is the bottom right corner, the same as the right
  // and bottom of the rectangle.
  EXPECT_EQ(framework::PositionContext().point,
            (PointL{first.right - page.x, first.bottom - page.y}));
  // Another symbol joins (as Select All adds them): the bounds of both.
  AddRectangle({300, 200, 360, 260}, true, true);
  // Add changed the selection behind the tool's back, so the tool has to be told to read it again.
  m_select.UpdateEditState();
  const BoundsL both = view.selection.selBounds;
  // Guards the next comparison: had the bounds not grown from about 200 to about 360, a stale
  // readout would pass it.
  EXPECT_GT(both.right, first.right);
  EXPECT_EQ(Text(framework::PositionContext().rect), Text(rel(both)));
  // A line alone: from its first end to its second.
  Add(new document::CLineShape({60, 220}, {20, 300}), true);
  m_select.UpdateEditState();
  // Two marks show that the line handles replaced the eight of the box; the positions read below
  // are then the two ends.
  ASSERT_EQ(framework::GlobalMarkList().Count(), 2);
  const PointL a = framework::GlobalMarkList().Position(0),
               b = framework::GlobalMarkList().Position(1);
  // The rectangle is not normalised here. The line runs from x 60 to x 20, so its left is greater
  // than its right, which keeps the direction of the line.
  EXPECT_EQ(Text(framework::PositionContext().rect), Text(rel({a.x, a.y, b.x, b.y})));
  EXPECT_EQ(framework::PositionContext().point, (PointL{b.x - page.x, b.y - page.y}));
  // The position context is shared beyond this test, so it is put back to zero.
  framework::PositionContext().point = {0, 0};
  framework::PositionContext().rect = {0, 0, 0, 0};
}

// Each handle drag is one step; Undo takes it back. Repeat Last keeps it as a scale in
// percent about the origin point that stayed (1 the top left corner, 4 and 5 the left and
// right sides, 7 the bottom side).
TEST_F(SelectToolTest, HandleDragsResizeMirrorAndKeepTheProportions) {
  // Percentages are the signed new size over the old one, 160 by 80. Right edge to 20: (20 - 40) /
  // 160 is -12.5, about -13. Top to 160: (120 - 160) / 80 is -50. The corner gives 240 / 160 = 150
  // and 100 / 80 = 125; without Shift the larger serves both axes, so the bottom goes to 40 + 120
  // = 160, with Shift each axis keeps its own. Left to 10: 190 / 160 is about 119.
  const struct {
    const char* what;
    PointL from, to;
    bool shift;
    BoundsL expected;
    bool mirroredX, mirroredY;
    int32_t percentX, percentY;
    int16_t origin;
  } cases[] = {
      {"right past the left edge",
       {200, 80},
       {20, 80},
       false,
       {20, 40, 40, 120},
       true,
       false,
       -13,
       100,
       4},
      {"top below the bottom",
       {120, 40},
       {120, 160},
       false,
       {40, 120, 200, 160},
       false,
       true,
       100,
       -50,
       7},
      {"corner keeps the ratio",
       {200, 120},
       {280, 140},
       false,
       {40, 40, 280, 160},
       false,
       false,
       150,
       150,
       1},
      {"corner with Shift",
       {200, 120},
       {280, 140},
       true,
       {40, 40, 280, 140},
       false,
       false,
       150,
       125,
       1},
      {"left handle", {40, 80}, {10, 80}, false, {10, 40, 200, 120}, false, false, 119, 100, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rectangles of earlier cases stay on the layer, but Add clears the selection first, so each
    // drag works on the new one alone.
    AddRectangle({40, 40, 200, 120});
    UseSelectTool();
    // The history is shared by all cases; emptied here, it must hold exactly the one step of this
    // drag afterwards.
    app::TransformationHistory().clear();
    // Shift goes down before the button and comes up after it, so the whole drag sees one state.
    if (c.shift) Key(VK_SHIFT, true);
    DragFrom(c.from, c.to);
    if (c.shift) Key(VK_SHIFT, false);
    EXPECT_EQ(m_select.DragKind(), SELECTDRAG_NONE);
    ASSERT_EQ(app::TransformationHistory().size(), 1u);
    const dialogs::TransformStep& step = app::TransformationHistory()[0];
    EXPECT_EQ(step.kind, dialogs::TRANSFORM_SCALE);
    EXPECT_NEAR(step.value1, c.percentX, 1);
    EXPECT_NEAR(step.value2, c.percentY, 1);
    EXPECT_EQ(step.origin, c.origin);
    app::TransformationHistory().clear();
    EXPECT_TRUE(Near(First()->GetBounds(), c.expected)) << Text(First()->GetBounds());
    // Bounds are the same for a mirrored and an unmirrored rectangle, so only the sign of the
    // diagonal elements tells whether the drag crossed the opposite side.
    const geometry::AffineMatrix& m = First()->GetTransform().matrix;
    EXPECT_EQ(m.m11 < 0, c.mirroredX);
    EXPECT_EQ(m.m22 < 0, c.mirroredY);
    ASSERT_NE(m_history.Current(), nullptr);
    EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
    // The handles follow the new box.
    EXPECT_TRUE(
        Near({framework::GlobalMarkList().Position(0).x, framework::GlobalMarkList().Position(0).y,
              framework::GlobalMarkList().Position(4).x, framework::GlobalMarkList().Position(4).y},
             c.expected));
    m_history.Undo();
    EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
    // Shift on a handle only frees the proportions; it must not leave the Duplicate option on as a
    // move with Shift could.
    EXPECT_EQ(SelectOptions(), 0);
    // Releasing the tool makes the next case activate it afresh, with handles for the next
    // rectangle.
    view.SetTool(&m_start, 0);
  }
}

// A scale is a ratio to the old size, and here both sizes are 0, so no drag distance can give a
// usable factor.
TEST_F(SelectToolTest, ADragOnACollapsedBoxChangesAndRecordsNothing) {
  AddRectangle({50, 50, 50, 50});
  UseSelectTool();
  const uint32_t records = m_history.RecordCount();
  DragFrom({50, 50}, {90, 90});
  EXPECT_EQ(m_history.RecordCount(), records);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
}

TEST_F(SelectToolTest, AMoveIsOneStepAndAMoveBackToTheStartRecordsNothing) {
  AddRectangle({40, 40, 200, 120});
  UseSelectTool();
  DragFrom({120, 80}, {150, 100});
  // The offset is (30, 20), and the size stays 160 by 80.
  EXPECT_EQ(First()->GetBounds(), (BoundsL{70, 60, 230, 140}));
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
  // Still one symbol: the move shifted the original and left no copy.
  EXPECT_EQ(Symbols(), 1u);
  m_history.Undo();
  EXPECT_EQ(First()->GetBounds(), (BoundsL{40, 40, 200, 120}));
  // There and back again.
  const uint32_t records = m_history.RecordCount();
  // Sent as single events so that the drag really is 50 units away before it returns. Only the
  // final offset of 0 may decide that nothing is recorded.
  Down(120, 80);
  Move(170, 80);
  Move(120, 80);
  Up(120, 80);
  EXPECT_EQ(m_history.RecordCount(), records);
  EXPECT_EQ(First()->GetBounds(), (BoundsL{40, 40, 200, 120}));
}

TEST_F(SelectToolTest, ShiftAtTheStartOfAMoveDropsCopiesAndTheOptionComesBack) {
  AddRectangle({40, 40, 200, 120});
  UseSelectTool();
  // Shift is down before the button, so the move knows from its start that it drops copies.
  Key(VK_SHIFT, true);
  Down(120, 80);
  Move(135, 90);
  EXPECT_EQ(m_select.DragKind(), SELECTDRAG_MOVE);
  // Looked at in the middle of the drag, since the option is on only while this move lasts.
  EXPECT_EQ(SelectOptions() & SELECTOPTION_DUPLICATE, SELECTOPTION_DUPLICATE);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_DUPLICATE);
  // The pointer shows that copies are dropped.
  ASSERT_NE(DuplicateCursor(), HCURSOR(0));
  EXPECT_EQ(m_select.GetCursor(), DuplicateCursor());
  Move(150, 100);
  Up(150, 100);
  // Shift still held: the option is off again, and the cursor with it.
  EXPECT_EQ(SelectOptions(), 0);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_SELECT);
  EXPECT_NE(m_select.GetCursor(), DuplicateCursor());
  Key(VK_SHIFT, false);
  // The original and its copy.
  ASSERT_EQ(Symbols(), 2u);
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_DUPLICATE);
  EXPECT_EQ(document::CountSelected(view.selection), 1u);
  // The copy is what is selected afterwards, at the original's place plus (30, 20).
  EXPECT_EQ(First()->GetBounds(), (BoundsL{70, 60, 230, 140}));
  m_history.Undo();
  // Undo takes the copy away. The original is then read from the layer, which does not depend on
  // what Undo leaves selected.
  ASSERT_EQ(Symbols(), 1u);
  EXPECT_EQ(view.CurrentLayer()->Symbols().GetHeadPosition()->data->GetBounds(),
            (BoundsL{40, 40, 200, 120}));
}

TEST_F(SelectToolTest, AMoveShowsTheOutlinesOfTheSelectedSymbolsInsideTheBox) {
  Add(foundation::TryNewShared<document::CEllipseShape>(BoundsL{40, 40, 200, 120}), true);
  UseSelectTool();
  Down(120, 80);
  Move(120, 100);
  Move(120, 120);
  // Taken while the button is still down, because the outlines are feedback of the drag and not
  // part of the finished drawing.
  const platform::RgbImage during = Picture();
  Up(120, 120);
  // Pixels are stored row by row. An index past the end gives 0 instead of reading outside the
  // picture.
  auto pixel = [&during](int32_t x, int32_t y) {
    const size_t at = size_t(y) * size_t(during.width) + size_t(x);
    return at < during.pixels.size() ? during.pixels[at] : 0u;
  };
  // The box's inside is one colour but where the moved ellipse's outline crosses it: the
  // ellipse (centre 120,120, radii 80 and 40) passes through (177, 92).
  const uint32_t inside = pixel(120, 120);
  // Counts over a window of 9 by 9 pixels around the crossing point, so that rounding of the curve
  // by a few pixels does not matter.
  int outline = 0;
  for (int32_t y = 88; y <= 96; ++y)
    for (int32_t x = 173; x <= 181; ++x) outline += pixel(x, y) != inside;
  EXPECT_GT(outline, 0);
  // A point inside both the box and the ellipse but off the outline. Its equal colour shows that
  // the ellipse was drawn as an outline and not filled.
  EXPECT_EQ(pixel(150, 118), inside);
}

TEST_F(SelectToolTest, ARubberBandSelectsWhatLiesInsideAndEscCancelsIt) {
  AddRectangle({40, 40, 100, 100}, false);
  AddRectangle({150, 40, 200, 100}, false);
  AddRectangle({250, 150, 300, 200}, false);
  UseSelectTool();
  // The band encloses the first two rectangles; the third begins at (250, 150), beyond its corner
  // at (220, 120).
  DragFrom({20, 20}, {220, 120});
  EXPECT_EQ(document::CountSelected(view.selection), 2u);
  EXPECT_EQ(framework::GlobalMarkList().Count(), 8);
  // Esc during a drag: the drag ends and nothing changes.
  Down(230, 130);
  Move(260, 160);
  // The band now encloses the third rectangle, so without Esc the selection would change and the
  // count of 2 below would fail.
  Move(310, 210);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  // The button comes up after the cancel and must not complete the band.
  Up(310, 210);
  EXPECT_EQ(m_select.DragKind(), SELECTDRAG_NONE);
  EXPECT_EQ(document::CountSelected(view.selection), 2u);
}

// A Shift rubber band adds to the selection and leaves the handles as they were, not to be
// grabbed, until Shift is let go: then the handles of the whole selection come.
TEST_F(SelectToolTest, AnAddingRubberBandSuppressesTheHandlesUntilShiftIsLetGo) {
  AddRectangle({40, 40, 100, 100}, false);
  AddRectangle({150, 40, 200, 100}, false);
  UseSelectTool();
  // Ends at x 120, short of the second rectangle at 150, so just the first is selected.
  DragFrom({20, 20}, {120, 120});
  ASSERT_EQ(document::CountSelected(view.selection), 1u);
  // A reference to the shared list, so the later checks see its new contents; corner below is a
  // copy and keeps the old position.
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  ASSERT_EQ(marks.Count(), 8);
  const PointL corner = marks.Position(0);
  EXPECT_FALSE(m_select.MarksSuppressed());
  // Waits out the double-click time so that the next press starts a new drag and is not taken as a
  // second click.
  Wait(GetDoubleClickTime() + 10);
  Key(VK_SHIFT, true);
  DragFrom({130, 20}, {220, 120});
  EXPECT_EQ(document::CountSelected(view.selection), 2u);
  EXPECT_TRUE(m_select.MarksSuppressed());
  EXPECT_EQ(marks.Flags() & graphics::MARKLIST_HIT_TESTING, 0);
  // The selection already holds two symbols while the marks still stand around the first.
  EXPECT_EQ(marks.Position(0), corner);
  // Letting go of the key is enough to refresh the handles; no mouse event follows.
  Key(VK_SHIFT, false);
  EXPECT_FALSE(m_select.MarksSuppressed());
  EXPECT_NE(marks.Flags() & graphics::MARKLIST_HIT_TESTING, 0);
  ASSERT_EQ(marks.Count(), 8);
  // The handles go round both rectangles now.
  int32_t right = marks.Position(0).x;
  for (uint16_t i = 0; i < marks.Count(); ++i) right = std::max(right, marks.Position(i).x);
  // The first rectangle ends at 100, so a mark at 200 or beyond can only come from the second.
  EXPECT_GE(right, 200);
}

TEST_F(SelectToolTest, TheHintsFollowWhatLiesUnderThePointer) {
  AddRectangle({40, 40, 200, 120});
  UseSelectTool();
  framework::ToolState& state = framework::GetToolState();
  // Inside the selected rectangle; next come an empty place and then exactly the bottom right
  // handle.
  Move(120, 80);
  EXPECT_EQ(state.currentHintId, 31788);
  EXPECT_EQ(state.pressedHintId, 31785);
  Move(300, 200);
  EXPECT_EQ(state.currentHintId, 31780);
  EXPECT_EQ(state.draggingHintId, 31778);
  Move(200, 120);
  EXPECT_EQ(state.currentHintId, 31792);
  // The glyphs of the other handle sets.
  const struct {
    uint8_t glyph;
    uint16_t current, pressed;
  } glyphs[] = {
      {graphics::MARKGLYPH_SKEW_H, 31796, 31793},    {graphics::MARKGLYPH_SKEW_V, 31800, 31797},
      {graphics::MARKGLYPH_ROTATE_BL, 31804, 31801}, {graphics::MARKGLYPH_ANCHOR, 31816, 31813},
      {graphics::MARKGLYPH_CONTROL, 31812, 31809},   {graphics::MARKGLYPH_GUIDE_V, 31808, 31805}};
  for (const auto& g : glyphs) {
    uint16_t hints[4] = {0, 0, 0, 0};
    ASSERT_TRUE(SelectHintsFor(PointerPlace::kHandle, g.glyph, hints));
    EXPECT_EQ(hints[0], g.current);
    EXPECT_EQ(hints[1], g.pressed);
  }
  // Filled with recognisable values, so that a refused request can be seen to leave the array
  // alone.
  uint16_t hints[4] = {1, 2, 3, 4};
  // Glyph 3 has no hints of its own: the answer is false.
  EXPECT_FALSE(SelectHintsFor(PointerPlace::kHandle, 3, hints));
  EXPECT_EQ(hints[0], 1);
  ASSERT_TRUE(SelectHintsFor(PointerPlace::kRotationCentre, 0, hints));
  EXPECT_EQ(hints[0], 31784);
}

// The shape holds its ends before the transform, while the user sees and drags them after it.
// Moving an end writes both visible ends into the shape and resets the transform, so Undo has to
// bring back the two together.
TEST_F(SelectToolTest, ALineEndMovedThenUndoneAndRedoneRestoresEndsAndTransform) {
  auto* line = new document::CLineShape({40, 40}, {200, 120});
  document::CSymbol* symbol = Add(line, true);
  geometry::TransformRecord shift;
  shift.matrix.dx = 10;
  symbol->Transform(shift);
  view.selection.Commit();
  UseSelectTool();
  ASSERT_EQ(framework::GlobalMarkList().ListKind(), HANDLES_LINE);
  ASSERT_EQ(framework::GlobalMarkList().Count(), 2);
  EXPECT_EQ(framework::GlobalMarkList().Position(1), (PointL{210, 120}));
  DragFrom({210, 120}, {250, 150});
  // Fetches the shape at each call, as an edit may have put another in its place. The check is
  // EXPECT because an ASSERT cannot stand in a function that returns a value.
  const auto ends = [&] {
    const auto* shape =
        dynamic_cast<const document::CLineShape*>(document::GetShapeOfShapeSymbol(First()));
    EXPECT_NE(shape, nullptr);
    return shape ? std::make_pair(shape->Start(), shape->End())
                 : std::make_pair(PointL{0, 0}, PointL{0, 0});
  };
  // The end not dragged goes from 40 to 50, taking over the shift of 10 that the transform gave
  // up.
  EXPECT_EQ(ends(), std::make_pair(PointL{50, 40}, PointL{250, 150}));
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
  ASSERT_EQ(m_history.Undo(), 1);
  // Undo gives the stored ends, not the visible ones; with dx back at 10 the line again appears
  // from 50 to 210.
  EXPECT_EQ(ends(), std::make_pair(PointL{40, 40}, PointL{200, 120}));
  EXPECT_EQ(First()->GetTransform().matrix.dx, 10);
  EXPECT_EQ(First()->GetTransform().matrix.m11, 1);
  ASSERT_EQ(m_history.Redo(), 1);
  EXPECT_EQ(ends(), std::make_pair(PointL{50, 40}, PointL{250, 150}));
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
}

TEST_F(SelectToolTest, HomeAndEndKeepOneSelectedSymbolAndDuplicateSwitchesTheOption) {
  AddRectangle({10, 10, 50, 50}, true);
  UseSelectTool();
  // With a single symbol selected there is nothing to reduce, so the command is not offered.
  EXPECT_EQ(m_select.HandleEvent(RIBBONCMD_HOME, framework::EVT_QUERY, nullptr, nullptr), 0);
  AddRectangle({60, 10, 100, 50}, true, true);
  const document::CSymbol* top = AddRectangle({110, 10, 150, 50}, true, true);
  ASSERT_EQ(document::CountSelected(view.selection), 3u);
  EXPECT_EQ(m_select.HandleEvent(RIBBONCMD_HOME, framework::EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(m_select.HandleEvent(RIBBONCMD_HOME, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_EQ(document::CountSelected(view.selection), 1u);
  // Of the three, the symbol added last stays selected.
  EXPECT_EQ(First(), top);
  EXPECT_EQ(m_select.HandleEvent(RIBBONCMD_HOME, framework::EVT_QUERY, nullptr, nullptr), 0);
  // Duplicate: the option and the mode text follow, the button shows it checked.
  EXPECT_EQ(m_select.HandleEvent(RIBBONCMD_DUPLICATE, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(SelectOptions(), SELECTOPTION_DUPLICATE);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_DUPLICATE);
  EXPECT_EQ(
      m_select.HandleEvent(RIBBONCMD_DUPLICATE, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 1);
  // With the option on, a drag of the selection leaves a copy.
  DragFrom({130, 30}, {130, 80});
  // Three rectangles and the copy of the selected one.
  EXPECT_EQ(Symbols(), 4u);
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_DUPLICATE);
  // Unlike the option that Shift brings for one move, the one set by the command outlasts the
  // drag, until the command is executed again.
  EXPECT_EQ(SelectOptions(), SELECTOPTION_DUPLICATE);
  m_select.HandleEvent(RIBBONCMD_DUPLICATE, framework::EVT_EXECUTE, nullptr, nullptr);
  EXPECT_EQ(SelectOptions(), 0);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_SELECT);
}

TEST_F(SelectToolTest, AControlClickOnTheSelectionTurnsToThePartnerAndAHitClickEmptiesIt) {
  CTool partner;
  SetViewPartnerTools(&partner, nullptr);
  AddRectangle({40, 40, 200, 120});
  UseSelectTool();
  Key(VK_CONTROL, true);
  // No movement between press and release, so this is a click and not a move of the selection.
  Down(120, 80);
  Up(120, 80);
  Key(VK_CONTROL, false);
  EXPECT_EQ(view.SelectedTool(), &partner);
  EXPECT_EQ(document::CountSelected(view.selection), 1u);
  // The partner is a local object, so the registration is withdrawn and the view is turned back to
  // the select tool before the test ends.
  SetViewPartnerTools(nullptr, nullptr);
  UseSelectTool();
  Wait(GetDoubleClickTime() + 10);
  // A shared setting, on for this one click only and reset before anything is checked. The click
  // at (300, 200) lies outside the rectangle.
  framework::ClickHitMode() = 1;
  Down(300, 200);
  Up(300, 200);
  framework::ClickHitMode() = 0;
  EXPECT_EQ(document::CountSelected(view.selection), 0u);
  EXPECT_EQ(framework::GlobalMarkList().Count(), 0);
}

TEST_F(SelectToolTest, TheTwoPointLineCommandSetsTheSelectedLine) {
  document::CSymbol* symbol = Add(new document::CLineShape({40, 40}, {200, 120}), true);
  geometry::TransformRecord shift;
  shift.matrix.dx = 10;
  symbol->Transform(shift);
  view.selection.Commit();
  UseSelectTool();
  // The command reads the first end from the point and the second from the right and bottom of the
  // rectangle: (10, 20) and (90, 80).
  framework::PositionContext().point = {10, 20};
  framework::PositionContext().rect = {0, 0, 90, 80};
  EXPECT_EQ(
      m_select.HandleEvent(RIBBONCMD_LINE_FROM_POINTS, framework::EVT_EXECUTE, nullptr, nullptr),
      1);
  framework::PositionContext().point = {0, 0};
  framework::PositionContext().rect = {0, 0, 0, 0};
  const auto* line =
      dynamic_cast<const document::CLineShape*>(document::GetShapeOfShapeSymbol(First()));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Start(), (PointL{10, 20}));
  EXPECT_EQ(line->End(), (PointL{90, 80}));
  // The given points are final positions, so the earlier shift of 10 must be gone or the line
  // would stand at 20 and 100.
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
  EXPECT_EQ(framework::GlobalMarkList().Position(1), (PointL{90, 80}));
  ASSERT_EQ(m_history.Undo(), 1);
  // Fetched again because the pointer from before Undo need not be the current shape any more.
  line = dynamic_cast<const document::CLineShape*>(document::GetShapeOfShapeSymbol(First()));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->End(), (PointL{200, 120}));
  EXPECT_EQ(First()->GetTransform().matrix.dx, 10);
}

// With snapping to the rulers a move puts the pointer on the grid; with the guides' box switch
// it puts the moved selection's corner there instead.
TEST_F(SelectToolTest, TheBoxSwitchSnapsTheMovedCornerToTheGrid) {
  framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  grid.snapToRulers = 1;
  // Ten units a step, the ruler unit being 25400.
  grid.horizontalSubdivisions = grid.verticalSubdivisions = 2540;
  // Kept to be put back at the end; each case changes just the one bit and leaves the other guide
  // flags as they were.
  const uint16_t flags = framework::GuideSettings().flags;
  // The drag is (23, 17). Without the switch the pointer at (103, 97) snaps to (100, 100), an
  // offset of (20, 20) from the press, so the corner goes from 41 to 61. With it the corner would
  // come to (64, 58) and snaps to (60, 60).
  const struct {
    bool boxSwitch;
    BoundsL expected;
  } cases[] = {{false, {61, 61, 141, 141}}, {true, {60, 60, 140, 140}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boxSwitch);
    framework::GuideSettings().flags =
        uint16_t(c.boxSwitch ? flags | framework::GUIDEFLAG_KEY_1052
                             : flags & ~framework::GUIDEFLAG_KEY_1052);
    AddRectangle({41, 41, 121, 121});
    UseSelectTool();
    DragFrom({80, 80}, {103, 97});
    EXPECT_EQ(First()->GetBounds(), c.expected);
    view.SetTool(&m_start, 0);
    // Both cases press at the same point, so the second would otherwise count as a double click.
    Wait(GetDoubleClickTime() + 10);
  }
  // Guide flags and ruler grid are shared settings; left as they are here, they would snap the
  // drags of later tests.
  framework::GuideSettings().flags = flags;
  grid = framework::RulerGridSettings{};
}

}  // namespace
}  // namespace tools
