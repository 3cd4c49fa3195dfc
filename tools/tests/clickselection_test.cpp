// Clicks in the running program's drawing window: Control (and Shift) on the selection hand
// the view to its partner tools with the selection kept, the hit mode's click selects the
// symbol under the pointer alone or empties the selection, the handles catch the pointer at the
// size the view shows them, and the second click of the Rotate/Skew tool on nothing goes back
// to the select tool. Clicks make no undo step.
#include <gtest/gtest.h>

#include "app/drawview.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "framework/toolstate.h"
#include "graphics/marklist.h"
#include "graphics/stockattributes.h"
#include "tools/ribbontool.h"
#include "tools/selecttool.h"
#include "tools/tests/runningprogram.h"
#include "tools/tool.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

class ClickSelection : public testing::RunningProgram {
 protected:
  void SetUp() override {
    RunningProgram::SetUp();
    // The clicks carry the keys held: none is at the start.
    for (const uint16_t key : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
      if (GetKeyState(key) < 0) testkit::KeyUp(key);
    }
    Settle();
  }
  void TearDown() override {
    framework::ClickHitMode() = 0;
    RunningProgram::TearDown();
  }
  static app::CDrawView* View() {
    return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  }
  document::CSymbol* AddRectangle(BoundsL r, bool select) {
    auto* symbol = new document::CGroupSymbol(new document::CRectShape(r, 0));
    foundation::SharedRef<document::CSymbol> hold(symbol);
    // Filled, so that a click anywhere inside hits it.
    symbol->SetAttr3(graphics::StockSolidFill(), 0);
    document::SymbolList& list = View()->CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    if (select) {
      View()->selection.SelectNode(0, list, node);
      View()->selection.Commit();
      foundation::SelectionStateContext().NotifyChange(nullptr);
    }
    Settle();
    return symbol;
  }
  // The screen point of a drawing point in the active view.
  static POINT Screen(PointL p) {
    const BoundsL d = View()->DisplayContext().Transform().WorldToDeviceRect({p.x, p.y, p.x, p.y});
    return testkit::ClientPoint(View()->m_hWnd, d.left, d.top);
  }
  // A click at the drawing point with the modifiers held, well apart from the last one; dx
  // moves it that many pixels to the right.
  void ClickAt(PointL p, std::vector<uint16_t> modifiers = {}, int dx = 0) {
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    // A click into a window without the focus only gives it the focus.
    SetFocus(View()->m_hWnd);
    Settle();
    POINT s = Screen(p);
    s.x = int16_t(s.x + dx);
    for (uint16_t key : modifiers) testkit::KeyDown(key);
    testkit::Click(s.x, s.y);
    Settle();
    for (uint16_t key : modifiers) testkit::KeyUp(key);
    Settle();
  }
  void DoubleClickAt(PointL p) {
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    const POINT s = Screen(p);
    testkit::DoubleClick(s.x, s.y);
    Settle();
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  static uint32_t Steps() { return document::GetActiveHistory()->RecordCount(); }
};

// From the select tool and from a drawing tool (the Diagonal Rectangle button's) alike.
TEST_F(ClickSelection, ControlOnTheSelectionHandsTheViewToItsPartnersAndKeepsTheSelection) {
  const struct {
    const char* what;
    uint16_t button;
    std::vector<uint16_t> keys;
    framework::CToolBase* expected;
  } cases[] = {
      {"Select, Control", 316, {VK_CONTROL}, ViewPartnerTool()},
      {"Select, Control and Shift", 316, {VK_CONTROL, VK_SHIFT}, ViewSecondPartnerTool()},
      {"Rectangle, Control", 1291, {VK_CONTROL}, ViewPartnerTool()},
      {"Rectangle, Control and Shift", 1291, {VK_CONTROL, VK_SHIFT}, ViewSecondPartnerTool()},
  };
  AddRectangle({2000, 2000, 6000, 5000}, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.expected, nullptr);
    Command(c.button);
    framework::CToolBase* before = View()->SelectedTool();
    ASSERT_NE(before, c.expected);
    const uint32_t steps = Steps();
    ClickAt({4000, 3500}, c.keys);
    EXPECT_EQ(View()->SelectedTool(), c.expected);
    EXPECT_EQ(document::CountSelected(View()->selection), 1u);
    EXPECT_EQ(Steps(), steps);
  }
}

TEST_F(ClickSelection, TheHitModesClickSelectsTheSymbolUnderItAloneOrEmptiesTheSelection) {
  document::CSymbol* a = AddRectangle({2000, 2000, 4000, 4000}, true);
  document::CSymbol* b = AddRectangle({5000, 2000, 7000, 4000}, true);
  // Clear of the handles of a and b, which stand outside their box.
  document::CSymbol* c = AddRectangle({20000, 2000, 22000, 4000}, false);
  Command(316);
  framework::ClickHitMode() = 1;
  const uint32_t steps = Steps();
  // On a selected symbol: the selection stays as it is.
  ClickAt({3000, 3000});
  ASSERT_EQ(View()->SelectedTool(), ProgramSelectTool());
  EXPECT_EQ(document::CountSelected(View()->selection), 2u);
  EXPECT_TRUE(View()->selection.IsSelected(a) && View()->selection.IsSelected(b));
  // On one that is not selected: it alone.
  ClickAt({21000, 3000});
  EXPECT_EQ(document::CountSelected(View()->selection), 1u);
  EXPECT_TRUE(View()->selection.IsSelected(c));
  // On nothing: nothing stays selected, and the tool keeps the view.
  ClickAt({12000, 9000});
  EXPECT_EQ(document::CountSelected(View()->selection), 0u);
  EXPECT_EQ(View()->SelectedTool(), ProgramSelectTool());
  EXPECT_EQ(Steps(), steps);
}

// However another view or scale measured the marks last (nothing yet in a fresh program, or a
// view far zoomed out), a press a few pixels outside the right handle goes onto it and one well
// away does not.
TEST_F(ClickSelection, TheHandlesCatchThePointerAtTheSizeTheViewShowsThem) {
  const PointL unit = graphics::GlyphUnit();
  const PointL handle = {6000, 3000};
  const struct {
    const char* what;
    PointL left;
  } cases[] = {{"nothing measured yet", {0, 0}}, {"a view far zoomed out", {1000000, 1000000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [dx, caught] : {std::pair{4, true}, std::pair{40, false}}) {
      View()->selection.Clear();
      AddRectangle({2000, 2000, 6000, 4000}, true);
      Command(316);
      // The handles stand once the tool has seen the selection.
      ClickAt({4000, 3000});
      graphics::SetGlyphUnit(c.left);
      ClickAt(handle, {}, dx);
      EXPECT_EQ(framework::GetDragState().tracked == handle, caught) << dx << " pixels";
      // Off the handle the click is on nothing.
      EXPECT_EQ(document::CountSelected(View()->selection), caught ? 1u : 0u) << dx << " pixels";
    }
  }
  graphics::SetGlyphUnit(unit);
}

TEST_F(ClickSelection, RotateSkewsSecondClickOnNothingGoesBackToTheSelectTool) {
  AddRectangle({2000, 2000, 6000, 5000}, true);
  framework::CToolBase* rotate = ViewPartnerTool();
  ASSERT_NE(rotate, nullptr);
  ASSERT_TRUE(View()->SetTool(rotate, 0));
  Settle();
  // The first click of the pair on nothing empties the selection, the second goes back.
  DoubleClickAt({12000, 9000});
  EXPECT_EQ(document::CountSelected(View()->selection), 0u);
  EXPECT_EQ(View()->SelectedTool(), ProgramSelectTool());
}

}  // namespace
}  // namespace tools
