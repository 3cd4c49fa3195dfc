// The View button of the toolbox pane in the started program: its popup of eight pictures in
// four columns, greyed where the view command cannot run, a choice that reaches the view
// commands as 4608 + n, and the same popup again on the next press.
#include "app/viewmenubutton.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/menuidle.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using test::CMenuIdleHook;
using test::g_onMenuIdle;
WNDPROC g_frameProc = nullptr;
std::vector<UINT> g_frameCommands;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) g_frameCommands.push_back(LOWORD(wp));
  return CallWindowProc(g_frameProc, hwnd, msg, wp, lp);
}

class ViewMenuButtonTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
    SettleForTests();
    pane = GetDlgItem(frame, 20);
    button = GetDlgItem(pane, kViewButtonId);
    ASSERT_TRUE(button);
    paneHook.emplace(pane);
    g_frameProc = WNDPROC(GetWindowPtr(frame, GWL_WNDPROC));
    SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&FrameProc));
    g_frameCommands.clear();
  }
  void TearDown() override {
    paneHook.reset();
    if (frame) SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
    g_onMenuIdle = nullptr;
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  void Press() {
    testkit::ClickClient(button, 10, 10);
    PumpThroughTheApplicationForTests();
  }

  HWND pane = 0;
  HWND button = 0;
  std::optional<CMenuIdleHook> paneHook;
};

TEST_F(ViewMenuButtonTest, ThePopupHasFourColumnsOfPicturesAndAChoiceReachesTheViewCommands) {
  HMENU seen = 0;
  RECT shown{}, at{};
  GetWindowRect(button, &at);
  std::vector<UINT> ids, breaks, greyed;
  g_onMenuIdle = [&] {
    HWND popup = FindWindow("#32768", nullptr);
    GetWindowRect(popup, &shown);
    seen = GetViewMenuButton()->Popup();
    for (int i = 0; i < GetMenuItemCount(seen); ++i) {
      ids.push_back(GetMenuItemID(seen, i));
      const UINT state = GetMenuState(seen, UINT(i), MF_BYPOSITION);
      if (state & MF_MENUBARBREAK) breaks.push_back(UINT(i));
      if (state & MF_GRAYED) greyed.push_back(GetMenuItemID(seen, i));
    }
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(shown),
                                            INKSTRA_TEST_DATA + "/app/viewmenubutton.png"),
              "");
    // Zoom Out, the second item.
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  Press();
  ASSERT_NE(seen, HMENU(0));
  EXPECT_EQ(ids, (std::vector<UINT>{4096, 4097, 4098, 4099, 4100, 4101, 4102, 4103}));
  EXPECT_EQ(breaks, (std::vector<UINT>{2, 4, 6}));
  // An empty drawing has no used area.
  EXPECT_EQ(greyed, (std::vector<UINT>{4100}));
  EXPECT_EQ(shown.left, at.right - 1);
  EXPECT_EQ(shown.top, at.top);
  // The choice arrives as Zoom Out of the view commands.
  bool zoomOut = false;
  for (UINT id : g_frameCommands) zoomOut |= id == 4609;
  EXPECT_TRUE(zoomOut);

  // The second press shows the same menu, its items asked again.
  HMENU again = 0;
  greyed.clear();
  g_onMenuIdle = [&] {
    again = GetViewMenuButton()->Popup();
    for (int i = 0; i < GetMenuItemCount(again); ++i)
      if (GetMenuState(again, UINT(i), MF_BYPOSITION) & MF_GRAYED)
        greyed.push_back(GetMenuItemID(again, i));
    testkit::KeyPress(VK_ESCAPE);
  };
  Press();
  EXPECT_EQ(again, seen);
  EXPECT_EQ(greyed, (std::vector<UINT>{4100}));
}

}  // namespace
}  // namespace app
