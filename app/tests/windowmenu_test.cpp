// The Window menu of the running editor lists the open drawings, and choosing one activates
// it.
#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

class WindowMenuTest : public StartedProgramTest {
 protected:
  HMENU WindowMenu() const {
    HMENU bar = GetMenu(frame);
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
      if (HMENU popup = GetSubMenu(bar, i);
          popup && GetMenuState(popup, 0xFE00, MF_BYCOMMAND) != UINT(-1))
        return popup;
    return 0;
  }
  std::string ItemText(HMENU menu, int at) const {
    char text[128] = "";
    GetMenuString(menu, UINT(at), text, sizeof text, MF_BYPOSITION);
    return text;
  }
};

TEST_F(WindowMenuTest, TheOpenDrawingsAreListedNumberedWithTheActiveOneChecked) {
  HMENU menu = WindowMenu();
  ASSERT_TRUE(menu);
  const int own = GetMenuItemCount(menu);
  for (int i = 0; i < 2; ++i) {
    SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
    SettleForTests();
  }
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  // A separator, then the two drawings by their titles.
  ASSERT_EQ(GetMenuItemCount(menu), own + 3);
  EXPECT_TRUE(GetMenuState(menu, UINT(own), MF_BYPOSITION) & MF_SEPARATOR);
  char first[128], second[128];
  GetWindowText(DocumentWindowList()[0]->m_hWnd, first, sizeof first);
  GetWindowText(DocumentWindowList()[1]->m_hWnd, second, sizeof second);
  EXPECT_EQ(ItemText(menu, own + 1), std::string("&1 ") + first);
  EXPECT_EQ(ItemText(menu, own + 2), std::string("&2 ") + second);
  // The one made last is active; choosing the first makes it so.
  EXPECT_TRUE(GetMenuState(menu, UINT(own + 2), MF_BYPOSITION) & MF_CHECKED);
  SendMessage(frame, WM_COMMAND, GetMenuItemID(menu, own + 1), 0);
  SettleForTests();
  EXPECT_TRUE(GetMenuState(menu, UINT(own + 1), MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, UINT(own + 2), MF_BYPOSITION) & MF_CHECKED);
  EXPECT_EQ(HWND(LOWORD(SendMessage(GetMainFrame()->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0))),
            DocumentWindowList()[0]->m_hWnd);
}

}  // namespace
}  // namespace app
