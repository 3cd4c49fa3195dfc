// The Edit ribbon's pair of ribbon tools in a view: which of them agrees to take over for a
// selection, a click on the selection handing Rotate/Skew over to Warp, the Warp tool's click
// without a drag, the crop tool's click rule, and the readout kind a ribbon tool follows.
#include "tools/ribbontool.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/arrangecommands.h"
#include "attrdialogs/undosteps.h"
#include "document/olesymbol.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "framework/toolstate.h"
#include "geometry/transform.h"
#include "tools/selectionhandles.h"
#include "tools/tests/creationviewfixture.h"
#include "tools/warptool.h"

namespace tools {
namespace {

using geometry::BoundsL;

class RibbonToolPair : public testing::CreationViewTest {
 protected:
  void SetUp() override {
    CreationViewTest::SetUp();
    framework::ClickHitMode() = 0;
    view.SetDefaultTool(&m_start);
    view.SetTool(&m_start, 0);
  }
  void TearDown() override {
    framework::ClickHitMode() = 0;
    CreationViewTest::TearDown();
  }
  // A symbol in the view's layer, added to the selection (alone unless keep).
  void Select(document::CSymbol* symbol, bool keep = false) {
    foundation::SharedRef<document::CSymbol> held(symbol);
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    if (!keep) view.selection.Clear();
    view.selection.SelectNode(0, list, node);
    view.selection.Commit();
  }
  void SelectRectangle(BoundsL bounds, bool keep = false) {
    Select(foundation::TryNewShared<document::CGroupSymbol>(
               foundation::TryNewShared<document::CRectShape>(bounds, 0)),
           keep);
  }
  CRotateSkewTool m_rotate{&m_warp};
  CWarpTool m_warp{&m_rotate};
  framework::CToolBase m_start;
};

TEST_F(RibbonToolPair, ThePairPointsAtEachOtherAndALoneToolAtItself) {
  EXPECT_EQ(m_rotate.Partner(), &m_warp);
  EXPECT_EQ(m_warp.Partner(), &m_rotate);
  EXPECT_EQ(m_rotate.PairFlag(), 0);
  EXPECT_EQ(m_warp.PairFlag(), 1);
  CRotateSkewTool alone;
  EXPECT_EQ(alone.Partner(), &alone);
  EXPECT_EQ(alone.OptionWords()[1], 11);
  EXPECT_EQ(alone.OptionWords()[2], 12);
}

TEST_F(RibbonToolPair, WhoAgreesToTakeOverForASelection) {
  // An OLE object without its item refuses rotating, skewing and warping (bits 2 to 4).
  const struct {
    int rectangles;
    bool refusing;
    int16_t rotate, warp;
  } cases[] = {
      {0, false, 0, 0}, {1, false, 1, 1}, {2, false, 1, 0}, {0, true, 0, 0}, {1, true, 0, 0},
  };
  for (const auto& c : cases) {
    view.selection.Clear();
    view.selection.Commit();
    for (int i = 0; i < c.rectangles; ++i) SelectRectangle({10, 10, 60, 60}, true);
    if (c.refusing) Select(new document::COleSymbol(), true);
    EXPECT_EQ(m_rotate.AgreesToTakeOver(), c.rotate) << c.rectangles << c.refusing;
    EXPECT_EQ(m_warp.AgreesToTakeOver(), c.warp) << c.rectangles << c.refusing;
  }
  // The current Rotate/Skew tool agrees whatever is selected.
  view.SetTool(&m_rotate, 0);
  EXPECT_EQ(m_rotate.AgreesToTakeOver(), 1);
}

TEST_F(RibbonToolPair, RotateSkewShowsItsHandlesAndAClickOnTheSelectionHandsOverToWarp) {
  SelectRectangle({40, 40, 220, 160});
  view.SetTool(&m_rotate, 0);
  testkit::PumpMessages();
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_ROTATE_SKEW);
  EXPECT_EQ(framework::GlobalMarkList().ListKind(), HANDLES_ROTATE_SKEW);
  EXPECT_EQ(framework::GlobalMarkList().Count(), 8);
  // Outside the selection: Rotate/Skew stays.
  Down(300, 200);
  Up(300, 200);
  Wait(GetDoubleClickTime() + 10);
  EXPECT_EQ(view.SelectedTool(), &m_rotate);
  Down(100, 100);
  Up(100, 100);
  EXPECT_EQ(view.SelectedTool(), &m_warp);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_WARP);
}

// A corner handle dragged a quarter turn with Control turns the selection about its centre;
// a side handle skews it; each drag is one step that Undo takes back.
TEST_F(RibbonToolPair, DraggingAHandleTurnsOrSkewsTheSelectionInOneUndoStep) {
  SelectRectangle({40, 40, 220, 160});
  view.SetTool(&m_rotate, 0);
  testkit::PumpMessages();
  const auto symbol = [&] { return document::GetFirst(view.selection); };
  const auto near = [](BoundsL a, BoundsL b) {
    return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 &&
           std::abs(a.right - b.right) <= 1 && std::abs(a.bottom - b.bottom) <= 1;
  };
  // The top right corner, from (90, -60) off the centre (130, 100) to (60, 90).
  Key(VK_CONTROL, true);
  DragFrom({220, 40}, {190, 190});
  Key(VK_CONTROL, false);
  EXPECT_TRUE(near(symbol()->GetBounds(), {70, 10, 190, 190}))
      << symbol()->GetBounds().left << "," << symbol()->GetBounds().top << ","
      << symbol()->GetBounds().right << "," << symbol()->GetBounds().bottom;
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
  EXPECT_EQ(framework::GlobalMarkList().ListKind(), HANDLES_ROTATE_SKEW);
  // Undo as the Edit menu's: the tool stays, its handles back on the restored selection.
  ASSERT_EQ(attrdialogs::UndoStep(&m_history), 1);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(symbol()->GetTransform()));
  EXPECT_EQ(view.SelectedTool(), &m_rotate);
  testkit::PumpMessages();
  // The right side's handle dragged down: a vertical skew, no turn.
  DragFrom({220, 100}, {220, 150});
  const geometry::AffineMatrix& m = symbol()->GetTransform().matrix;
  EXPECT_NE(m.m12, 0);
  EXPECT_DOUBLE_EQ(m.m21, 0);
  EXPECT_EQ(view.SelectedTool(), &m_rotate);
  app::TransformationHistory().clear();
}

// F8 while Rotate/Skew is current turns about the tool's pivot and keeps the turn for Repeat
// Last as a turn about the pivot.
TEST_F(RibbonToolPair, F8WithTheRotateToolTurnsAboutItsPivot) {
  // The step as the preferences give it before one is stored: 45 degrees.
  ASSERT_EQ(app::RotationStepPreference(), 450);
  SelectRectangle({40, 40, 220, 160});
  view.SetTool(&m_rotate, 0);
  testkit::PumpMessages();
  app::SetRotateTool(&m_rotate);
  app::TransformationHistory().clear();
  app::CQuickTransformCommand command;
  EXPECT_EQ(command.HandleEvent(354, framework::EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(command.HandleEvent(354, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  app::SetRotateTool(nullptr);
  // The half diagonals (90 + 60) / sqrt 2 = 106 about the centre (130, 100).
  EXPECT_EQ(document::GetFirst(view.selection)->GetBounds(), (BoundsL{24, -6, 236, 206}));
  EXPECT_EQ(m_history.Current()->nameId, document::UNDO_TRANSFORMATION);
  ASSERT_EQ(app::TransformationHistory().size(), 1u);
  EXPECT_EQ(app::TransformationHistory()[0].value1, 450);
  EXPECT_EQ(app::TransformationHistory()[0].origin, dialogs::kPivotOrigin);
  app::TransformationHistory().clear();
}

TEST_F(RibbonToolPair, TheWarpToolsClickWithoutDrag) {
  SelectRectangle({40, 40, 220, 160});
  view.SetTool(&m_warp, 0);
  // The hit mode: the flag set, the mode answered.
  framework::ClickHitMode() = 3;
  EXPECT_EQ(m_warp.ClickWithoutDrag(), 3);
  EXPECT_TRUE(m_warp.ToolFlags() & framework::TOOL_HIT_CLICK);
  // Without it the flag goes and nothing else happens.
  framework::ClickHitMode() = 0;
  EXPECT_EQ(m_warp.ClickWithoutDrag(), 0);
  EXPECT_FALSE(m_warp.ToolFlags() & framework::TOOL_HIT_CLICK);
  EXPECT_EQ(view.SelectedTool(), &m_warp);
  // A Ctrl click returns to the view's select tool.
  Key(VK_CONTROL, true);
  Down(100, 100);
  Up(100, 100);
  Key(VK_CONTROL, false);
  EXPECT_EQ(view.SelectedTool(), &m_start);
}

TEST(ToggleHitClickFlag, TheFlagFollowsBitZeroOfTheHitMode) {
  const struct {
    bool before;
    int16_t hitMode;
    bool after;
    int16_t answer;
  } cases[] = {{false, 0, false, 0},
               {false, 1, true, 64},
               {true, 3, true, 0},
               {true, 2, false, 64},
               {true, 0, false, 64}};
  for (const auto& c : cases) {
    framework::CToolBase tool;
    tool.SetToolFlag(framework::TOOL_HIT_CLICK, c.before);
    framework::ClickHitMode() = c.hitMode;
    EXPECT_EQ(ToggleHitClickFlag(&tool), c.answer) << c.hitMode;
    EXPECT_EQ((tool.ToolFlags() & framework::TOOL_HIT_CLICK) != 0, c.after) << c.hitMode;
  }
  framework::ClickHitMode() = 0;
  EXPECT_EQ(ToggleHitClickFlag(nullptr), 0);
}

TEST(RibbonToolListener, TakesTheReadoutKindAsItStands) {
  CRotateSkewTool ribbon;
  CTool plain;
  framework::CReadoutContext& readout = framework::ReadoutContext();
  const int16_t kept = readout.kind;
  // Kind 20 does not work with 11: the plain tool keeps its kind, the ribbon tool follows.
  readout.kind = 20;
  ribbon.OnChange(&readout);
  plain.OnChange(&readout);
  EXPECT_EQ(ribbon.ReadoutKind(), 20);
  EXPECT_EQ(plain.ReadoutKind(), kDefaultReadoutKind);
  readout.kind = kept;
}

}  // namespace
}  // namespace tools
