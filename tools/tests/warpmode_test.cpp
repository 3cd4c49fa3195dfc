// The Warp tool follows the warp type's context: a new type takes the grid shown in XOR away
// before the grid of the type is drawn, so that going back to a type shows the view exactly as
// it was.
#include <gtest/gtest.h>

#include <string>

#include "app/drawview.h"
#include "document/rectshape.h"
#include "platform/testkit/testkit.h"
#include "tools/tests/runningprogram.h"
#include "tools/warptool.h"

namespace tools {
namespace {

using testing::RunningProgram;

class WarpModeProgram : public RunningProgram {
 protected:
  void AddSelectedRectangle() {
    framework::CToolView* view = framework::GetActiveToolView();
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
        new document::CRectShape(geometry::BoundsL{200, 200, 2200, 1400}, 0));
    foundation::SharedRef<document::CSymbol> hold(symbol);
    document::SymbolList& list = view->CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    uint16_t layer = 0;
    document::CPage* page = view->Page();
    while (page && layer < page->LayerCount() && page->LayerAt(layer) != view->CurrentLayer())
      ++layer;
    view->selection.Clear();
    view->selection.SelectNode(layer, list, node);
    view->selection.Commit();
    Settle();
  }
  static platform::RgbImage ViewPixels() {
    app::CDrawView* view = app::GetActiveDrawView();
    RECT r{0, 0, 0, 0};
    if (view && view->m_hWnd) GetWindowRect(view->m_hWnd, &r);
    return testkit::ScreenArea(r);
  }
  static void ChooseMode(uint16_t mode) {
    WarpModeContext().mode = mode;
    WarpModeContext().NotifyChange(nullptr);
    Settle();
  }
};

TEST_F(WarpModeProgram, ANewWarpTypeLeavesNoTraceOfTheOldGrid) {
  AddSelectedRectangle();
  Command(1545);
  auto* tool = dynamic_cast<CWarpTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->WarpType(), WARP_CURVE);
  const platform::RgbImage curve = ViewPixels();
  // Each type's grid replaces the one before: a grid left behind in XOR, or drawn over
  // itself, would show (or vanish) when the first type comes back.
  for (uint16_t mode : {WARP_BEZIER, WARP_LINE, WARP_CURVE}) {
    ChooseMode(mode);
    EXPECT_EQ(tool->WarpType(), mode);
    EXPECT_TRUE(WarpModeContext().flags & WARPMODE_TAKEN);
  }
  EXPECT_TRUE(ViewPixels().pixels == curve.pixels);
  // Another tool no longer follows the context.
  Command(1291);
  ChooseMode(WARP_LINE);
  EXPECT_EQ(tool->WarpType(), WARP_CURVE);
}

}  // namespace
}  // namespace tools
