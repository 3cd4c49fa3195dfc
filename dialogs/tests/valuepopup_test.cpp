#include "dialogs/valuepopup.h"

#include <gtest/gtest.h>

#include "quilmar.h"
#include "win/user.h"

namespace dialogs {
namespace {

// The button the owner presses once the popup waits for input; 0 sends a query instead.
uint16_t g_press = 0;

LRESULT CALLBACK PopupOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE) {
    HWND dialog = HWND(LOWORD(lp));
    if (g_press) {
      SendMessage(dialog, WM_COMMAND, g_press, MAKELPARAM(GetDlgItem(dialog, g_press), BN_CLICKED));
    } else {
      QMENDDIALOG(dialog, -7);
    }
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class ValuePopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = PopupOwnerProc;
    wc.lpszClassName = "ValuePopupOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    m_owner = CreateWindow("ValuePopupOwner", "Owner", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, 0,
                           0, 0, nullptr);
    SetActiveWindow(m_owner);
  }
  void TearDown() override {
    DestroyWindow(m_owner);
    UnregisterClass("ValuePopupOwner", 0);
    CWnd::DeleteTempMap();
  }
  HWND m_owner = 0;
};

TEST_F(ValuePopupTest, AnyControlEndsItWithItsIdAndTheValueStays) {
  for (uint16_t id : {uint16_t(1793), uint16_t(1795)}) {
    CValuePopupDialog popup(kValuePopupTemplate, 0x12345678);
    EXPECT_EQ(popup.Value(), 0x12345678u);
    g_press = id;
    EXPECT_EQ(popup.DoModal(kValuePopupTemplate, CWnd::FromHandle(m_owner), nullptr), id);
  }
  // An event that is no use of a control leaves the dialog to its own dispatch.
  CValuePopupDialog popup(kValuePopupTemplate, 1);
  EXPECT_EQ(popup.DispatchEvent(1794, framework::EVT_QUERY, nullptr, nullptr), 0);
  g_press = 0;
  EXPECT_EQ(popup.DoModal(kValuePopupTemplate, CWnd::FromHandle(m_owner), nullptr), -7);
}

}  // namespace
}  // namespace dialogs
