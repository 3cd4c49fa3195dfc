// The handles of an edited text: what a drag of each marker sets up, the values it gives, and
// the drags and clicks on the markers in the running program.
#include "tools/texthandles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/tests/programstart.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "graphics/marklist.h"
#include "platform/testkit/testkit.h"
#include "text/styledtext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/texteditor.h"
#include "tools/programtools.h"
#include "tools/tests/runningprogram.h"
#include "tools/textsession.h"
#include "tools/texttools.h"

namespace tools {
namespace {

using geometry::BoundsL;

// ChooseSpacingDrag turns a marker, the two keys and the measured facts into the drag that
// SpacingDragValue later evaluates. The expected divisors tie to the frame below: 20 equals its
// width 2000 over blankWidth 100, 10 equals its height 4000 over blankHeight 400, and the 3 of
// paragraph spacing is the paragraph count.
TEST(TextHandleDragTest, TheKeysAndTheMarkerChooseWhatADragChanges) {
  SpacingFacts facts;
  facts.words = 5;
  facts.lines = 1;
  facts.paragraphs = 3;
  facts.blankWidth = 100;
  facts.blankHeight = 400;
  facts.wordSpacing = 7;
  facts.tracking = 9;
  facts.leading = 11;
  const BoundsL frame{1000, 2000, 3000, 6000};
  struct Case {
    int16_t direction;
    bool shift, ctrl;
    int16_t kind;
    uint16_t message;
    int32_t divisor, base, extent;
  };
  // Ctrl wins over Shift on the right marker, as the second row shows. Without keys the drag is a
  // plain stretch with divisor 1 and base 0, though it still carries the message of the Shift drag
  // on the same marker. The link marker ignores the keys and has no message and no extent. The
  // base 2 of paragraph spacing comes from space fields that this test leaves at their defaults.
  const Case cases[] = {
      {TEXTHANDLE_RIGHT, false, true, TEXTDRAG_WORD_SPACING, MSG_ADJUST_WORD_SPACING, 20, 7, 2000},
      {TEXTHANDLE_RIGHT, true, true, TEXTDRAG_WORD_SPACING, MSG_ADJUST_WORD_SPACING, 20, 7, 2000},
      {TEXTHANDLE_BOTTOM, false, true, TEXTDRAG_PARAGRAPH_SPACING, MSG_ADJUST_PARAGRAPH_SPACING, 3,
       2, 4000},
      {TEXTHANDLE_RIGHT, true, false, TEXTDRAG_TRACKING, MSG_ADJUST_TRACKING, 20, 9, 2000},
      {TEXTHANDLE_BOTTOM, true, false, TEXTDRAG_LEADING, MSG_ADJUST_LEADING, 10, 11, 4000},
      {TEXTHANDLE_RIGHT, false, false, TEXTDRAG_WIDTH, MSG_ADJUST_TRACKING, 1, 0, 2000},
      {TEXTHANDLE_BOTTOM, false, false, TEXTDRAG_HEIGHT, MSG_ADJUST_LEADING, 1, 0, 4000},
      {TEXTHANDLE_LINK, true, true, TEXTDRAG_LINK, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.direction << c.shift << c.ctrl);
    // A fresh drag for each case, so that no field set by the case before can make a row pass.
    SpacingDrag drag;
    ChooseSpacingDrag(c.direction, c.shift, c.ctrl, frame, facts, drag);
    EXPECT_EQ(drag.kind, c.kind);
    EXPECT_EQ(drag.message, c.message);
    EXPECT_EQ(drag.divisor, c.divisor);
    EXPECT_EQ(drag.base, c.base);
    EXPECT_EQ(drag.oldExtent, c.extent);
  }
}

// With blankWidth 0 and an empty frame there is nothing to derive a divisor from, and it must
// still come out as 1 because the drag distance is divided by it.
TEST(TextHandleDragTest, TheBaseOfParagraphSpacingIsTheSumOfTheSpacesAndNoDivisorIsZero) {
  SpacingFacts facts;
  facts.spaceBefore = 300;
  facts.spaceAfter = 200;
  facts.words = 0;
  facts.blankWidth = 0;
  SpacingDrag drag;
  ChooseSpacingDrag(TEXTHANDLE_BOTTOM, false, true, {0, 0, 10, 10}, facts, drag);
  EXPECT_EQ(drag.base, 500);
  // Passing !shift as the Ctrl key covers both spacing drags of the right marker: first Ctrl alone
  // for word spacing, then Shift alone for tracking.
  for (bool shift : {false, true}) {
    ChooseSpacingDrag(TEXTHANDLE_RIGHT, shift, !shift, {0, 0, 0, 0}, facts, drag);
    EXPECT_EQ(drag.divisor, 1);
  }
}

// Tracking and word spacing read only dx, paragraph spacing and leading only dy; the 9999 sits in
// the axis that must be ignored. A distance of 400 gives 400 / 20 + 100 = 120, and -400 gives 80.
// At -4000 the sum is -100, which paragraph spacing keeps and leading raises to 0.
TEST(TextHandleDragTest, TheValueIsTheDistanceOverTheDivisorPlusTheBaseAndLeadingStaysPositive) {
  SpacingDrag drag;
  drag.divisor = 20;
  drag.base = 100;
  struct Case {
    int16_t kind;
    int32_t dx, dy, value;
  };
  for (const Case& c :
       {Case{TEXTDRAG_TRACKING, 400, 9999, 120}, Case{TEXTDRAG_WORD_SPACING, -400, 0, 80},
        Case{TEXTDRAG_PARAGRAPH_SPACING, 9999, -4000, -100}, Case{TEXTDRAG_LEADING, 0, 200, 110},
        Case{TEXTDRAG_LEADING, 0, -4000, 0}}) {
    drag.kind = c.kind;
    EXPECT_EQ(SpacingDragValue(drag, c.dx, c.dy), c.value) << c.kind << " " << c.dy;
  }
  // A divisor of 0 counts as 1, and the sum must stop at the largest value: INT32_MAX plus the
  // base of 100 would overflow a 32-bit integer.
  drag.divisor = 0;
  drag.kind = TEXTDRAG_TRACKING;
  EXPECT_EQ(SpacingDragValue(drag, INT32_MAX, 0), INT32_MAX);
}

// A word ends at a blank or at the end of the text. So a trailing blank adds no word, leading
// blanks count for nothing, and a text of blanks alone has 0 words.
TEST(TextHandleDragTest, WordsAreCountedWhereABlankFollowsAWord) {
  struct Case {
    const char* text;
    int32_t words;
  };
  for (const Case& c : {Case{"", 0}, Case{"a", 1}, Case{"a b", 2}, Case{"a b ", 2}, Case{"  a", 1},
                        Case{"one two three four five", 5}, Case{"   ", 0}})
    EXPECT_EQ(CountWords(c.text), c.words) << c.text;
}

// The result is 0 when both rectangles are the same and nothing has to be mapped, and 1 when the
// matrix holds a mapping.
TEST(TextHandleDragTest, ARectangleMapsOntoAnotherAndAZeroExtentCountsAsOne) {
  geometry::AffineMatrix m = geometry::kIdentityMatrix;
  EXPECT_EQ(RectToRectMatrix(m, {0, 0, 100, 200}, {0, 0, 100, 200}), 0);
  // Width 100 becomes 200 and height 200 becomes 300, hence the scales 2.0 and 1.5. The corner 10,
  // 20 must stay in place, so the offsets have to make up for the scaling: 10 * 2 - 10 = 10 and 20
  // * 1.5 - 10 = 20.
  EXPECT_EQ(RectToRectMatrix(m, {10, 20, 110, 220}, {10, 20, 210, 320}), 1);
  EXPECT_DOUBLE_EQ(m.m11, 2.0);
  EXPECT_DOUBLE_EQ(m.m22, 1.5);
  EXPECT_DOUBLE_EQ(10 * m.m11 + m.dx, 10.0);
  EXPECT_DOUBLE_EQ(20 * m.m22 + m.dy, 20.0);
  m = geometry::kIdentityMatrix;
  // The source is a single point. Its width and height count as 1, which avoids a division by zero
  // and makes the scales equal to the target's size, 3 and 4.
  EXPECT_EQ(RectToRectMatrix(m, {5, 5, 5, 5}, {0, 0, 3, 4}), 1);
  EXPECT_DOUBLE_EQ(m.m11, 3.0);
  EXPECT_DOUBLE_EQ(m.m22, 4.0);
}

// Drives the real program with simulated mouse and keyboard input. TypeInFrame comes first in a
// test, since the markers exist only while a text is edited; MarkPoint and DragMark then find them
// in the global mark list, and Records and ViewPixels show what the input did to the history and
// the screen.
class TextHandlesProgram : public testing::RunningProgram {
 protected:
  // Null when the active tool view is not a draw view. The helpers use the result directly, so a
  // draw view has to be active.
  app::CDrawView* View() const {
    return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  }
  CTextTool* Tool() const { return ProgramPlainTextTool(); }
  // A frame dragged with the Text button, and the text typed into it.
  void TypeInFrame(const char* keys, int x0 = 40, int y0 = 40, int x1 = 200, int y1 = 90) {
    Command(10);
    const POINT a = testkit::ClientPoint(View()->m_hWnd, x0, y0);
    const POINT b = testkit::ClientPoint(View()->m_hWnd, x1, y1);
    testkit::Drag(a.x, a.y, b.x, b.y);
    Settle();
    // A failed ASSERT in a helper returns from the helper only; the calling test carries on after
    // it.
    ASSERT_EQ(framework::GetCurrentTool(), Tool());
    ASSERT_NE(Tool()->Editor(), nullptr);
    ASSERT_EQ(Tool()->Session()->mode, TEXTMODE_FRAME);
    testkit::TypeText(keys);
    app::PumpThroughTheProgram();
    // The clock moves on before the last Settle, so that work waiting for time to pass can run
    // before the caller looks at marks or pixels.
    platform::ClockAdvance(200);
    Settle();
  }
  // The screen point of the text's mark of the kind.
  POINT MarkPoint(uint16_t kind) const {
    const graphics::CMarkList& marks = framework::GlobalMarkList();
    for (uint16_t i = 0; i < marks.Count(); ++i) {
      // The first mark of the kind is taken.
      if (marks.Kind(i) != kind) continue;
      const geometry::PointL p = marks.Position(i);
      // WorldToDevice takes a rectangle, so the point goes in as one without extent and comes back
      // as its left top corner.
      const BoundsL d = View()->WorldToDevice({p.x, p.y, p.x, p.y});
      return testkit::ClientPoint(View()->m_hWnd, d.left, d.top);
    }
    // The test is marked as failed but goes on with the point 0, 0, so later failures in the same
    // test may only follow from this one.
    ADD_FAILURE() << "no mark " << kind;
    return {0, 0};
  }
  // The keys go down before the mouse button and come up after it is released, so they are held
  // for the whole drag. The marker's place is read first, before any of this input can move it.
  void DragMark(uint16_t kind, int dx, int dy, std::vector<uint16_t> keys = {}) {
    const POINT p = MarkPoint(kind);
    for (uint16_t k : keys) testkit::KeyDown(k);
    Settle();
    testkit::Drag(p.x, p.y, p.x + dx, p.y + dy, 6);
    Settle();
    for (uint16_t k : keys) testkit::KeyUp(k);
    Settle();
  }
  // Counts over the whole active history, not just since the last action. A test that may already
  // have such records has to compare with a count taken earlier.
  int Records(uint16_t nameId) const {
    int n = 0;
    for (const auto& r : document::GetActiveHistory()->Records()) n += r->nameId == nameId;
    return n;
  }
  // The pixels of the view's client area that the test takes.
  int ViewPixels(bool (*counted)(uint32_t r, uint32_t g, uint32_t b)) const {
    RECT client{};
    GetClientRect(View()->m_hWnd, &client);
    const POINT origin = testkit::ClientPoint(View()->m_hWnd, 0, 0);
    // The pixels are taken from the screen, not from the document, so anything covering the view
    // would be counted too. Call Settle first, or the picture may be older than the last input.
    const platform::RgbImage image = testkit::ScreenArea(RECT{
        origin.x, origin.y, int16_t(origin.x + client.right), int16_t(origin.y + client.bottom)});
    int count = 0;
    // Each pixel holds red in bits 16 to 23, green in bits 8 to 15 and blue in the lowest 8.
    for (uint32_t pixel : image.pixels)
      count += counted((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ? 1 : 0;
    return count;
  }
  // The limits on red and green keep white and grey out: 255, 255, 255 has enough blue but fails
  // on red, while 0, 0, 255 counts.
  static bool Blue(uint32_t r, uint32_t g, uint32_t b) { return b > 128 && r < 64 && g < 64; }
  static bool Black(uint32_t r, uint32_t g, uint32_t b) { return r < 64 && g < 64 && b < 64; }
};

TEST_F(TextHandlesProgram, AFrameTextShowsWhatIsTypedAndItsBlueFrameOnlyWhileItIsEdited) {
  // The empty view can already hold blue and black pixels, so both counts are taken before the
  // frame is drawn and later ones are compared with them.
  const int blue = ViewPixels(&Blue);
  const int black = ViewPixels(&Black);
  TypeInFrame("Framed", 300, 100, 460, 150);
  // The frame's outline: some 160 by 50 pixels around the dragged rectangle; the characters
  // typed show as they are typed.
  EXPECT_GT(ViewPixels(&Blue), blue + 300);
  EXPECT_GT(ViewPixels(&Black), black + 40);
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  // No frame left behind (the characters cover a dot of the grid or two).
  EXPECT_LE(ViewPixels(&Blue), blue);
  EXPECT_GT(ViewPixels(&Black), black + 40);
}

TEST_F(TextHandlesProgram, TheMarkerUnderThePointerAndTheKeysChooseHintAndCursor) {
  // Marker cursors are loaded when first needed, so this check has to come before the pointer
  // touches a marker. The loop relies on the drag kinds from TEXTDRAG_TRACKING to TEXTDRAG_LINK
  // being consecutive.
  for (int16_t kind = TEXTDRAG_TRACKING; kind <= TEXTDRAG_LINK; ++kind)
    EXPECT_EQ(TextMarkerCursor(kind).handle, HCURSOR(0)) << kind;
  TypeInFrame("Some words");
  struct Case {
    uint16_t mark;
    std::vector<uint16_t> keys;
    uint16_t hint;
    uint16_t help;
    int16_t cursorKind;  // TEXTDRAG_NONE: not a marker cursor
  };
  const Case cases[] = {
      {kTextWidthMark, {}, HINT_STRETCH_ACROSS, HELP_MARKER_ACROSS, TEXTDRAG_NONE},
      {kTextWidthMark, {VK_SHIFT}, HINT_CHARACTER_SPACING, HELP_MARKER_ACROSS, TEXTDRAG_TRACKING},
      {kTextWidthMark, {VK_CONTROL}, HINT_WORD_SPACING, HELP_MARKER_ACROSS, TEXTDRAG_WORD_SPACING},
      // Shift comes first.
      {kTextWidthMark,
       {VK_SHIFT, VK_CONTROL},
       HINT_CHARACTER_SPACING,
       HELP_MARKER_ACROSS,
       TEXTDRAG_TRACKING},
      {kTextHeightMark, {}, HINT_STRETCH_DOWN, HELP_MARKER_DOWN, TEXTDRAG_NONE},
      {kTextHeightMark, {VK_SHIFT}, HINT_LEADING, HELP_MARKER_DOWN, TEXTDRAG_LEADING},
      {kTextHeightMark,
       {VK_CONTROL},
       HINT_PARAGRAPH_SPACING,
       HELP_MARKER_DOWN,
       TEXTDRAG_PARAGRAPH_SPACING},
  };
  for (const Case& c : cases) {
    const POINT p = MarkPoint(c.mark);
    for (uint16_t k : c.keys) testkit::KeyDown(k);
    // Cases in a row use the same marker with other keys. Going one pixel aside first makes the
    // second move a real change of position, so hint and cursor are chosen anew.
    testkit::MouseMove(p.x + 1, p.y);
    testkit::MouseMove(p.x, p.y);
    Settle();
    EXPECT_EQ(framework::GetToolState().currentHintId, c.hint) << c.mark << " " << c.keys.size();
    EXPECT_EQ(framework::GetToolState().toolHelpId, c.help);
    if (c.cursorKind != TEXTDRAG_NONE) {
      EXPECT_NE(TextMarkerCursor(c.cursorKind).handle, HCURSOR(0));
      EXPECT_EQ(GetCursor(), TextMarkerCursor(c.cursorKind).handle);
    }
    for (uint16_t k : c.keys) testkit::KeyUp(k);
    Settle();
  }
  // The flow marker's cursor was never needed: never loaded.
  EXPECT_EQ(TextMarkerCursor(TEXTDRAG_LINK).handle, HCURSOR(0));
  // Away from the markers: the typing hint and the text cursor.
  const POINT away = testkit::ClientPoint(View()->m_hWnd, 300, 300);
  testkit::MouseMove(away.x, away.y);
  Settle();
  EXPECT_EQ(framework::GetToolState().currentHintId, HINT_TYPING);
  EXPECT_EQ(framework::GetToolState().toolHelpId, kTypingHelpContext);
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_IBEAM));
  // The same text edited from the Edit Text dialog asks for OK.
  Tool()->Session()->flags |= SESSION_IN_DIALOG;
  testkit::MouseMove(away.x + 1, away.y);
  Settle();
  EXPECT_EQ(framework::GetToolState().currentHintId, HINT_TYPING_IN_DIALOG);
  Tool()->Session()->flags &= uint16_t(~SESSION_IN_DIALOG);
}

// Shift matters when the button goes down: it fixes the kind of the drag, and the cursor follows
// that kind, not the keys held later.
TEST_F(TextHandlesProgram, ALeadingDragKeepsItsCursorWhenShiftIsLetGo) {
  TypeInFrame("Some words");
  const POINT p = MarkPoint(kTextHeightMark);
  testkit::KeyDown(VK_SHIFT);
  testkit::MouseMove(p.x, p.y);
  testkit::MouseDown(p.x, p.y);
  testkit::MouseMove(p.x, p.y + 20);
  Settle();
  ASSERT_TRUE(Tool()->HandleDragging());
  ASSERT_EQ(Tool()->Drag().kind, TEXTDRAG_LEADING);
  testkit::KeyUp(VK_SHIFT);
  testkit::MouseMove(p.x, p.y + 30);
  Settle();
  EXPECT_EQ(GetCursor(), TextMarkerCursor(TEXTDRAG_LEADING).handle);
  // Without this the comparison above would also hold if the cursor had failed to load and both
  // handles were 0.
  EXPECT_NE(GetCursor(), HCURSOR(0));
  testkit::MouseUp(p.x, p.y + 30);
  Settle();
}

TEST_F(TextHandlesProgram, AFrameTextShowsItsTwoSizeMarkers) {
  TypeInFrame("Some words");
  // A reference to the live list, so the loop after Escape sees the marks of that moment. The
  // count is 2 because this text fits its frame; an overflowing text has the link marker as a
  // third.
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  ASSERT_EQ(marks.Count(), 2);
  EXPECT_EQ(marks.Kind(0), kTextWidthMark);
  EXPECT_EQ(marks.Kind(1), kTextHeightMark);
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  // The markers go with the edit; the text stays selected with the select tool's handles.
  for (uint16_t i = 0; i < marks.Count(); ++i) {
    EXPECT_NE(marks.Kind(i), kTextWidthMark) << i;
    EXPECT_NE(marks.Kind(i), kTextHeightMark) << i;
  }
}

TEST_F(TextHandlesProgram, DraggingTheRightMarkerStretchesTheContainerInOneStep) {
  TypeInFrame("Some words");
  const BoundsL before = Tool()->Session()->container;
  DragMark(kTextWidthMark, 60, 0);
  EXPECT_FALSE(Tool()->HandleDragging());
  // The moves of the drag must add up to a single record, so that one Undo restores the old width.
  EXPECT_EQ(Records(document::UNDO_TEXT_CONTAINER_CHANGE), 1);
  const BoundsL after = Tool()->Session()->container;
  EXPECT_GT(after.right - after.left, before.right - before.left);
  Command(app::EDIT_UNDO);
  EXPECT_NEAR(Tool()->Session()->container.right, before.right, 2);
}

TEST_F(TextHandlesProgram, ShiftOnTheRightMarkerChangesTrackingAsATextStyleChange) {
  TypeInFrame("Some words");
  const int32_t tracking = text::TextFlagsContext().tracking;
  DragMark(kTextWidthMark, 80, 0, {VK_SHIFT});
  EXPECT_EQ(Records(document::UNDO_TEXT_STYLE_CHANGE), 1);
  EXPECT_GT(text::TextFlagsContext().tracking, tracking);
  // The same marker without Shift stretches the container; with Shift its size must stay out of
  // the history.
  EXPECT_EQ(Records(document::UNDO_TEXT_CONTAINER_CHANGE), 0);
}

TEST_F(TextHandlesProgram, EscapeDuringAMarkerDragCancelsOnlyTheDrag) {
  TypeInFrame("Some words");
  const POINT p = MarkPoint(kTextWidthMark);
  testkit::MouseMove(p.x, p.y);
  testkit::MouseDown(p.x, p.y);
  testkit::MouseMove(p.x + 20, p.y);
  testkit::MouseMove(p.x + 40, p.y);
  Settle();
  ASSERT_TRUE(Tool()->HandleDragging());
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  EXPECT_FALSE(Tool()->HandleDragging());
  EXPECT_NE(Tool()->Editor(), nullptr);
  // The button is still down when Escape ends the drag. Its release must not apply the stretch
  // after all, which the record count below checks.
  testkit::MouseUp(p.x + 40, p.y);
  Settle();
  EXPECT_EQ(Records(document::UNDO_TEXT_CONTAINER_CHANGE), 0);
  EXPECT_EQ(framework::GetCurrentTool(), Tool());
}

TEST_F(TextHandlesProgram, TheLinkMarkerOfAnOverflowingTextAddsAContainerBesideIt) {
  TypeInFrame("Many words that cannot fit into so small a frame at all", 40, 40, 90, 52);
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  ASSERT_EQ(marks.Count(), 3);
  EXPECT_EQ(marks.Kind(2), kTextLinkMark);
  // Copied before the click, because the new container's place is measured against the original
  // frame.
  const BoundsL frame = Tool()->Session()->container;
  const POINT p = MarkPoint(kTextLinkMark);
  testkit::Click(p.x, p.y);
  Settle();
  EXPECT_EQ(Records(document::UNDO_ADD_TEXT_CONTAINER), 1);
  document::SymbolList& layer = framework::GetActiveToolView()->CurrentLayer()->Symbols();
  ASSERT_EQ(layer.GetCount(), 2);
  const auto* added =
      static_cast<const document::CTextSymbol*>(layer.GetTailPosition()->data.Get());
  const text::CTextBlock* block = text::AsTextBlock(added->Block());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(text::ChainCount(block->ChainCell()), 2u);
  const BoundsL& moved =
      static_cast<const document::CRectShape*>(block->Record().flowShape.Get())->Rect();
  // The new container is shifted by one full width and one full height, so its left top corner
  // lies on the frame's right bottom corner. Signed differences are compared, so the check holds
  // whichever way the vertical axis runs.
  EXPECT_EQ(moved.left - frame.left, frame.right - frame.left);
  EXPECT_EQ(moved.top - frame.top, frame.bottom - frame.top);
}

// An existing text edited again, given a linked container and typed into: after the edit one
// Undo takes the container and the typing back, Redo brings both.
TEST_F(TextHandlesProgram, AContainerAddedToAnExistingTextGoesWithItsTypingStep) {
  const std::string words = "Many words that cannot fit into so small a frame at all";
  TypeInFrame(words.c_str(), 40, 40, 90, 58);
  // Kept in world coordinates while the session still exists; after Escape it is turned into
  // device coordinates to find the text again.
  const BoundsL frame = Tool()->Session()->container;
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  document::SymbolList& layer = framework::GetActiveToolView()->CurrentLayer()->Symbols();
  ASSERT_EQ(layer.GetCount(), 1);
  // Reads from the head of the chain, so any linked block yields the text of the whole chain.
  // Trailing '\r' and 18 characters are dropped to leave only what was typed; a symbol without a
  // text block gives an empty string.
  auto text = [&](const document::CSymbol* s) {
    const text::CTextBlock* b =
        text::AsTextBlock(static_cast<const document::CTextSymbol*>(s)->Block());
    std::string content;
    if (b)
      text::GetSymbolPlainText(text::ChainHeadOf(*b).Layout(), content,
                               text::ChainHeadOf(*b).Record());
    while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
    return content;
  };
  ASSERT_EQ(text(layer.GetHeadPosition()->data.Get()), words);
  // A click into the text edits it again.
  const BoundsL box = View()->WorldToDevice(frame);
  InvalidateRect(View()->m_hWnd, nullptr, FALSE);
  Settle();
  Command(10);
  // Four pixels inside the box. The smaller of top and bottom is used because the converted
  // rectangle may have them in either order.
  const POINT c =
      testkit::ClientPoint(View()->m_hWnd, box.left + 4, std::min(box.top, box.bottom) + 4);
  testkit::Click(c.x, c.y);
  Settle();
  ASSERT_NE(Tool()->Editor(), nullptr);
  ASSERT_EQ(layer.GetCount(), 1);
  ASSERT_EQ(Tool()->Session()->mode, TEXTMODE_FRAME);
  InvalidateRect(View()->m_hWnd, nullptr, FALSE);
  Settle();
  ASSERT_EQ(framework::GlobalMarkList().Count(), 3);
  const POINT p = MarkPoint(kTextLinkMark);
  testkit::Click(p.x, p.y);
  Settle();
  ASSERT_EQ(layer.GetCount(), 2);
  testkit::KeyPress(VK_END);
  testkit::TypeText("x");
  app::PumpThroughTheProgram();
  platform::ClockAdvance(200);
  Settle();
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  ASSERT_EQ(layer.GetCount(), 2);
  const std::string typed = text(layer.GetHeadPosition()->data.Get());
  EXPECT_NE(typed, words);
  // A single Undo has to bring the layer back to one symbol and the text to its old words; two
  // separate steps would fail one of the checks below.
  Command(app::EDIT_UNDO);
  ASSERT_EQ(layer.GetCount(), 1);
  EXPECT_EQ(text(layer.GetHeadPosition()->data.Get()), words);
  Command(app::EDIT_REDO);
  ASSERT_EQ(layer.GetCount(), 2);
  EXPECT_EQ(text(layer.GetHeadPosition()->data.Get()), typed);
}

TEST_F(TextHandlesProgram, EmptyContainersBehindTheTextGoInOneDeleteStepWhenTheEditEnds) {
  const std::string words = "Many words that cannot fit into so small a frame at all";
  TypeInFrame(words.c_str(), 40, 40, 90, 58);
  ASSERT_EQ(framework::GlobalMarkList().Count(), 3);
  const POINT p = MarkPoint(kTextLinkMark);
  testkit::Click(p.x, p.y);
  Settle();
  document::SymbolList& layer = framework::GetActiveToolView()->CurrentLayer()->Symbols();
  ASSERT_EQ(layer.GetCount(), 2);
  // Back to the first word: the text ends in the first container, the second holds nothing.
  for (size_t i = 4; i < words.size(); ++i) {
    testkit::KeyPress(VK_BACK);
    app::PumpThroughTheProgram();
  }
  platform::ClockAdvance(200);
  Settle();
  // Counted just before Escape, so that the check below sees only what ending the edit records.
  const int deletes = Records(document::UNDO_DELETE);
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  ASSERT_EQ(layer.GetCount(), 1);
  EXPECT_EQ(Records(document::UNDO_DELETE), deletes + 1);
  const auto* kept = static_cast<const document::CTextSymbol*>(layer.GetHeadPosition()->data.Get());
  // The last container left is no longer linked to anything, and a text without a chain counts 0,
  // not 1.
  EXPECT_EQ(text::ChainCount(text::AsTextBlock(kept->Block())->ChainCell()), 0u);
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

// Calls ApplyHandleDrag directly with a drag built by hand, whose start rectangle has equal left
// and right. There is no old width to scale from, so despite the distance of 500 neither a record
// nor a new container may result.
TEST_F(TextHandlesProgram, AStretchOfAContainerWithoutExtentChangesNothing) {
  TypeInFrame("Some words");
  const uint32_t before = document::GetActiveHistory()->RecordCount();
  const BoundsL container = Tool()->Session()->container;
  SpacingDrag drag;
  drag.kind = TEXTDRAG_WIDTH;
  drag.start = {container.left, container.top, container.left, container.bottom};
  drag.oldExtent = 0;
  ApplyHandleDrag(drag, 500, 0, Tool(), *Tool()->Session());
  EXPECT_EQ(document::GetActiveHistory()->RecordCount(), before);
  EXPECT_EQ(Tool()->Session()->container.right, container.right);
}

TEST_F(TextHandlesProgram, TrackingOnALinkedTextIsOneTextStyleChangeOfTheWholeChain) {
  TypeInFrame("Many words that cannot fit into so small a frame at all", 40, 40, 90, 52);
  testkit::Click(MarkPoint(kTextLinkMark).x, MarkPoint(kTextLinkMark).y);
  Settle();
  // Makes sure the edited block really is linked before the drag; otherwise the single record
  // below would say nothing about a chain of two containers.
  ASSERT_EQ(text::ChainCount(Tool()->Session()->block->ChainCell()), 2u);
  DragMark(kTextWidthMark, 80, 0, {VK_SHIFT});
  EXPECT_EQ(Records(document::UNDO_TEXT_STYLE_CHANGE), 1);
  EXPECT_GT(text::TextFlagsContext().tracking, 0);
}

}  // namespace
}  // namespace tools
