// The Rotate/Skew tool's rotation centre: its marker on the selection and in the picture of
// the handles, the drag that moves it (taking precedence over a handle under it, pinned to a
// single symbol with Shift), the turn about it, and the hints of what lies under the pointer.
#include <gtest/gtest.h>

#include "app/arrangecommands.h"
#include "buildpaths/testpaths.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/statusline.h"
#include "framework/toolstate.h"
#include "geometry/transform.h"
#include "tools/ribbontool.h"
#include "tools/selectionhandles.h"
#include "tools/selecttool.h"
#include "tools/tests/creationviewfixture.h"
#include "tools/tests/runningprogram.h"
#include "tools/warptool.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

class RotationCentreTest : public testing::CreationViewTest {
 protected:
  void SetUp() override {
    CreationViewTest::SetUp();
    view.SetDefaultTool(&m_start);
    view.SetTool(&m_start, 0);
  }
  document::CSymbol* SelectRectangle(BoundsL bounds) {
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNewShared<document::CRectShape>(bounds, 0));
    foundation::SharedRef<document::CSymbol> held(symbol);
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    view.selection.Clear();
    view.selection.SelectNode(0, list, node);
    view.selection.Commit();
    return symbol;
  }
  void UseRotate() {
    view.SetTool(&m_rotate, 0);
    testkit::PumpMessages();
  }
  const document::CSymbol* First() { return document::GetFirst(view.selection); }

  CRotateSkewTool m_rotate{&m_warp};
  CWarpTool m_warp{&m_rotate};
  framework::CToolBase m_start;
};

TEST_F(RotationCentreTest, TheMarkerSitsOnTheCentreAndTheHintsFollowThePointer) {
  SelectRectangle({40, 40, 220, 160});
  UseRotate();
  const CFeedback& marker = RotationCentreMarker();
  EXPECT_TRUE(marker.shown);
  EXPECT_EQ(marker.point, (PointL{130, 100}));
  EXPECT_EQ(m_rotate.Pivot(), (PointL{130, 100}));
  framework::ToolState& state = framework::GetToolState();
  Move(80, 130);
  EXPECT_EQ(state.currentHintId, 31788);
  // The top side's handle skews horizontally (glyph 11).
  Move(130, 40);
  EXPECT_EQ(state.currentHintId, 31796);
  Move(220, 40);
  EXPECT_EQ(state.currentHintId, 31804);
  Move(130, 100);
  EXPECT_EQ(state.currentHintId, 31784);
  Move(300, 220);
  EXPECT_EQ(state.currentHintId, 31780);
  // Released, the marker goes.
  view.SetTool(&m_start, 0);
  EXPECT_FALSE(marker.shown);
}

// A flat box has its top and bottom handles on its centre: the press there moves the centre.
TEST_F(RotationCentreTest, ADragOnTheMarkerOverAHandleMovesTheCentreAndShiftPinsIt) {
  SelectRectangle({40, 100, 220, 100});
  UseRotate();
  ASSERT_EQ(RotationCentreMarker().point, (PointL{130, 100}));
  ASSERT_GE(framework::GlobalMarkList().HitTest(-1, {130, 100, 130, 100}, -1), 0);
  const uint32_t records = m_history.RecordCount();
  Down(130, 100);
  Move(140, 110);
  EXPECT_EQ(m_rotate.ReadoutKind(), kCentreReadoutKind);
  Move(150, 120);
  Up(150, 120);
  EXPECT_EQ(RotationCentreMarker().point, (PointL{150, 120}));
  EXPECT_EQ(First()->PivotOffset(), (PointL{0, 0}));
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
  EXPECT_EQ(m_history.RecordCount(), records);
  EXPECT_NE(m_rotate.ReadoutKind(), kCentreReadoutKind);
  Wait(GetDoubleClickTime() + 10);
  // With Shift the one symbol keeps it: offset from the middle of its bounds.
  Key(VK_SHIFT, true);
  Down(150, 120);
  Move(160, 130);
  Move(170, 140);
  Up(170, 140);
  Key(VK_SHIFT, false);
  EXPECT_EQ(First()->PivotOffset(), (PointL{40, 40}));
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
  m_history.Undo();
  EXPECT_EQ(First()->PivotOffset(), (PointL{0, 0}));
}

TEST_F(RotationCentreTest, ACornerDragTurnsAboutTheMovedCentre) {
  SelectRectangle({40, 40, 220, 160});
  UseRotate();
  DragFrom({130, 100}, {40, 40});
  ASSERT_EQ(m_rotate.Pivot(), (PointL{40, 40}));
  Wait(GetDoubleClickTime() + 10);
  // A half turn of the top right corner about the top left one.
  Key(VK_CONTROL, true);
  Down(220, 40);
  Move(200, 40);
  Move(80, 40);
  Move(-140, 41);
  Up(-140, 41);
  Key(VK_CONTROL, false);
  const BoundsL b = First()->GetBounds();
  EXPECT_NEAR(b.left, -140, 1);
  EXPECT_NEAR(b.right, 40, 1);
  EXPECT_NEAR(b.top, -80, 1);
  EXPECT_NEAR(b.bottom, 40, 1);
  app::TransformationHistory().clear();
}

// While a corner is dragged the turned box shows in XOR and nothing changes yet; Esc takes
// the box away (the screen is as before, pixel for pixel) and records nothing.
TEST_F(RotationCentreTest, ACornerDragShowsTheTurnedBoxAndEscTakesItAway) {
  SelectRectangle({40, 40, 220, 160});
  UseRotate();
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  testkit::PumpMessages();
  const platform::RgbImage before = Picture();
  const BoundsL bounds = First()->GetBounds();
  const uint32_t steps = m_history.RecordCount();
  Down(220, 40);
  Move(210, 60);
  Move(200, 90);
  const platform::RgbImage during = Picture();
  EXPECT_NE(during.pixels, before.pixels);
  EXPECT_EQ(First()->GetBounds(), bounds);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(Picture().pixels, before.pixels);
  Up(200, 90);
  EXPECT_EQ(First()->GetBounds(), bounds);
  EXPECT_EQ(m_history.RecordCount(), steps);
  app::TransformationHistory().clear();
}

const document::CSymbol* SymbolList_Last(document::SymbolList& list) {
  const document::CSymbol* last = nullptr;
  for (auto* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n)) last = n->data.Get();
  return last;
}

// Shift at the start of a corner drag leaves a turned copy and the original in place, as one
// step "&Undo Duplicate" that Undo takes back whole; the option is back at the end with Shift
// still held.
TEST_F(RotationCentreTest, AShiftCornerDragLeavesATurnedCopy) {
  SelectRectangle({40, 40, 220, 160});
  UseRotate();
  const BoundsL bounds = First()->GetBounds();
  const uint16_t options = SelectOptions();
  Key(VK_SHIFT, true);
  Down(220, 40);
  Move(200, 80);
  EXPECT_NE(SelectOptions() & SELECTOPTION_DUPLICATE, options & SELECTOPTION_DUPLICATE);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_DUPLICATE);
  Move(150, 140);
  Up(150, 140);
  EXPECT_EQ(SelectOptions(), options);
  Key(VK_SHIFT, false);
  document::SymbolList& list = view.CurrentLayer()->Symbols();
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetHeadPosition()->data->GetBounds(), bounds);
  ASSERT_EQ(document::CountSelected(view.selection), 1u);
  EXPECT_NE(First(), list.GetHeadPosition()->data.Get());
  EXPECT_NE(First()->GetBounds(), bounds);
  const BoundsL turned = First()->GetBounds();
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_DUPLICATE);
  // One step takes the copy away, and brings it back turned.
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetHeadPosition()->data->GetBounds(), bounds);
  ASSERT_EQ(m_history.Redo(), 1);
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetHeadPosition()->data->GetBounds(), bounds);
  EXPECT_EQ(SymbolList_Last(list)->GetBounds(), turned);
  app::TransformationHistory().clear();
}

// Off the handles and the marker Rotate/Skew picks as the select tool does: a drag on the
// selection moves it as one step, a drag elsewhere selects what its rubber band holds.
TEST_F(RotationCentreTest, OffTheHandlesADragMovesTheSelectionOrSelectsInsideABand) {
  SelectRectangle({250, 100, 300, 140});
  SelectRectangle({40, 40, 220, 160});
  UseRotate();
  const document::CSymbol* big = First();
  const uint32_t steps = m_history.RecordCount();
  Down(80, 80);
  Move(90, 95);
  Move(100, 110);
  Up(100, 110);
  EXPECT_EQ(view.SelectedTool(), &m_rotate);
  EXPECT_EQ(First(), big);
  EXPECT_EQ(big->GetBounds(), (BoundsL{60, 70, 240, 190}));
  EXPECT_GT(m_history.RecordCount(), steps);
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(First()->GetBounds(), (BoundsL{40, 40, 220, 160}));
  UseRotate();
  // A band round the small rectangle alone: it becomes the selection.
  Wait(GetDoubleClickTime() + 10);
  Down(245, 90);
  Move(280, 120);
  Move(310, 150);
  Up(310, 150);
  ASSERT_EQ(document::CountSelected(view.selection), 1u);
  EXPECT_EQ(First()->GetBounds(), (BoundsL{250, 100, 300, 140}));
  EXPECT_EQ(view.SelectedTool(), &m_rotate);
  app::TransformationHistory().clear();
}

TEST_F(RotationCentreTest, TheHandlesOfATurnedRectangleLookAsTheirPicture) {
  document::CSymbol* symbol = SelectRectangle({90, 70, 230, 170});
  geometry::TransformRecord turn;
  geometry::RotateMatrixAbout({160, 120}, 30 * 10 * geometry::kRadiansPerTenth, turn.matrix);
  symbol->Transform(turn);
  view.selection.Commit();
  UseRotate();
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  document::DrawLayerTop(m_ctx, *view.Page(), *view.CurrentLayer(), 99, 0);
  m_rotate.PaintFeedback(&view, &m_ctx);
  EXPECT_EQ(testkit::CompareWithReference(
                Picture(), std::string(INKSTRA_TEST_DATA) + "/tools/rotateskewhandles.png"),
            "");
}

// The ribbon tools' clicks: Control on the selection hands over to the partner with the
// selection kept; Alt turns the hit mode on, and the frontmost symbol under the point joins
// the selection of Rotate/Skew.
TEST_F(RotationCentreTest, ControlAndAltClicksOfTheRibbonTools) {
  SelectRectangle({40, 40, 120, 120});
  UseRotate();
  Key(VK_CONTROL, true);
  Down(80, 80);
  Up(80, 80);
  Key(VK_CONTROL, false);
  EXPECT_EQ(view.SelectedTool(), &m_warp);
  EXPECT_EQ(document::CountSelected(view.selection), 1u);
  Wait(GetDoubleClickTime() + 10);
  const document::CSymbol* first = First();
  auto* other = foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CRectShape>(BoundsL{200, 40, 280, 120}, 0));
  foundation::SharedRef<document::CSymbol> held(other);
  view.CurrentLayer()->Symbols().InsertSharedInList(nullptr, other);
  UseRotate();
  Key(VK_MENU, true);
  Down(240, 80);
  Up(240, 80);
  Key(VK_MENU, false);
  EXPECT_EQ(document::CountSelected(view.selection), 2u);
  EXPECT_TRUE(view.selection.IsSelected(first));
  EXPECT_TRUE(view.selection.IsSelected(other));
  EXPECT_EQ(view.SelectedTool(), &m_rotate);
}

// In the running program F8 and Shift+F8 turn the selection about the centre the tool shows,
// wherever it was moved to, and about the selection's centre while the tool is not current.
class RotationCentreProgram : public testing::RunningProgram {
 protected:
  static PointL SelectionCentre() {
    const BoundsL b = document::GetFirst(framework::GetActiveToolView()->selection)->GetBounds();
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  }
};

TEST_F(RotationCentreProgram, TheQuickTurnsGoAboutTheShownCentre) {
  struct Case {
    bool rotateTool;
    bool moveCentre;
    uint16_t command;
    bool centreMoves;
  };
  for (const Case c :
       {Case{true, true, app::QUICK_ROTATE, true}, Case{true, true, app::QUICK_ROTATE_BACK, true},
        Case{true, false, app::QUICK_ROTATE, false},
        Case{false, false, app::QUICK_ROTATE, false}}) {
    SCOPED_TRACE(::testing::Message() << c.command << (c.rotateTool ? " rotate" : " select")
                                      << (c.moveCentre ? " moved" : ""));
    AddSelectedPath({{200, 200}, {1200, 200}, {1200, 600}, {200, 600}});
    Command(316);
    if (c.rotateTool) Command(1554);
    const PointL before = SelectionCentre();
    if (c.rotateTool) {
      ASSERT_TRUE(RotationCentreMarker().shown);
      if (c.moveCentre) RotationCentreMarker().point = {200, 200};
    }
    Command(c.command);
    const PointL after = SelectionCentre();
    const int32_t moved = std::abs(after.x - before.x) + std::abs(after.y - before.y);
    if (c.centreMoves)
      EXPECT_GT(moved, 100);
    else
      EXPECT_LE(moved, 2);
  }
}

}  // namespace
}  // namespace tools
