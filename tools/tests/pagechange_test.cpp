// A page change in the running program: the selection of the page left behind takes its
// handles with it, so the new page shows none of them.
#include <gtest/gtest.h>

#include "app/pagelayerdialogs.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using testing::RunningProgram;

class PageChange : public RunningProgram {};

TEST_F(PageChange, AddPageLeavesNoHandlesOfThePreviousPage) {
  // PAGES on the toolbox: the Page Manager's bars.
  ClickControl(GetDlgItem(GetDlgItem(frame, 19), 247));
  app::CPageManagerRibbon* ribbon = app::GetPageManagerRibbon();
  ASSERT_NE(ribbon, nullptr);
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view && view->context);
  // A line drawn with LINE, then PICK: the select tool shows its handles.
  const HWND toolbox = GetDlgItem(frame, 19);
  ClickControl(GetDlgItem(toolbox, 1024));
  const POINT from = testkit::ClientPoint(view->Window(), 300, 150);
  testkit::Drag(from.x, from.y, from.x + 150, from.y + 120);
  Settle();
  ClickControl(GetDlgItem(toolbox, 316));
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  ASSERT_GT(marks.Count(), 0);
  // The squares of black the handles make in the view (the line, the page's border and the
  // ruler's marks are too thin to hold one).
  const auto squares = [&] {
    RECT area;
    GetClientRect(view->Window(), &area);
    MapWindowPoints(view->Window(), 0, reinterpret_cast<POINT*>(&area), 2);
    const platform::RgbImage shot = platform::SurfaceToRgb(platform::DesktopSurface());
    const auto blackAt = [&](int x, int y) {
      return (shot.pixels[size_t(y) * shot.width + x] & 0xFFFFFF) == 0;
    };
    int n = 0;
    for (int y = area.top; y + 4 < area.bottom; ++y)
      for (int x = area.left; x + 4 < area.right; ++x) {
        bool all = true;
        for (int dy = 0; dy < 4 && all; ++dy)
          for (int dx = 0; dx < 4 && all; ++dx) all = blackAt(x + dx, y + dy);
        n += all;
      }
    return n;
  };
  ASSERT_GT(squares(), 0);

  ClickControl(GetDlgItem(ribbon->PageBar().m_hWnd, app::BAR_ADD));
  EXPECT_EQ(marks.Count(), 0);
  EXPECT_EQ(squares(), 0);
  // Nor does a repaint bring them back.
  InvalidateRect(0, nullptr, TRUE);
  Settle();
  EXPECT_EQ(squares(), 0);
}

}  // namespace
}  // namespace tools
