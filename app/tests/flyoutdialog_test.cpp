// The flyouts of the main window: where they open and how their button pops
// back up.
#include "app/flyoutdialog.h"

#include <gtest/gtest.h>

#include "app/mainwindow.h"
#include "framework/mainwindow.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

// A main window whose two panes (19 and 20) each hold the flyout button 22,
// pressed, and a window of an 800 x 600 client area that owns the flyout.
class FlyoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_main = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, 0, 0, 0, nullptr);
    ASSERT_TRUE(m_main);
    for (uint16_t pane : kFramePaneIds) {
      HWND p = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, pane == 19 ? 0 : 40, 200, 40,
                            m_main, HMENU(pane), 0, nullptr);
      HWND b = CreateWindow("button", "", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 30, 30, p,
                            HMENU(22), 0, nullptr);
      CheckDlgButton(p, 22, 1);
      ASSERT_EQ(IsDlgButtonChecked(p, 22), 1);
      ASSERT_TRUE(b);
    }
    framework::SetMainWindow(m_main);
    m_owner = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 50, 60, 800, 600, 0, 0, 0, nullptr);
    ASSERT_TRUE(m_owner);
    ASSERT_TRUE(m_ownerObject.Attach(m_owner));
  }
  void TearDown() override {
    framework::SetMainWindow(0);
    m_ownerObject.Detach();
    DestroyWindow(m_owner);
    DestroyWindow(m_main);
    CWnd::DeleteTempMap();
  }

  HWND m_main = 0, m_owner = 0;
  CWnd m_ownerObject;
};

TEST_F(FlyoutTest, AFlyoutOpensAtTheTopRightCornerOfItsOwner) {
  CFlyoutDialog flyout(12);
  EXPECT_EQ(flyout.IsMenuDialog(), 1);
  EXPECT_EQ(flyout.Anchor(), 0x11);
  RECT client;
  GetClientRect(m_owner, &client);
  ASSERT_EQ(client.right, 800);
  ASSERT_EQ(client.bottom, 600);
  RECT rect{1, 2, 3, 4};
  CWnd* owner = flyout.GetOwnerAndRect(22, EVT_EXECUTE, &m_ownerObject, nullptr, &rect);
  EXPECT_EQ(owner, &m_ownerObject);
  EXPECT_EQ(rect.left, 800);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 800);
  EXPECT_EQ(rect.bottom, 0);
  // Without a window of its own it opens at the active window's corner.
  SetActiveWindow(m_owner);
  rect = RECT{};
  owner = flyout.GetOwnerAndRect(22, EVT_EXECUTE, nullptr, nullptr, &rect);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->m_hWnd, m_owner);
  EXPECT_EQ(rect.left, 800);
}

TEST_F(FlyoutTest, ItsButtonPopsBackUpInBothPanesOnceItIsClosed) {
  CFlyoutDialog flyout(12);
  testkit::KeyPress(VK_ESCAPE);  // closes the flyout as it would close a menu
  EXPECT_EQ(flyout.HandleEvent(22, EVT_EXECUTE, &m_ownerObject, nullptr), 1);
  for (uint16_t pane : kFramePaneIds) {
    SCOPED_TRACE(pane);
    EXPECT_EQ(IsDlgButtonChecked(GetMainWindowPane(pane), 22), 0);
  }
  EXPECT_EQ(flyout.HandleEvent(22, EVT_QUERY, nullptr, nullptr), 1);
}

TEST_F(FlyoutTest, AFlyoutThatCannotOpenStillPopsItsButtonUp) {
  CFlyoutDialog missing(99);  // no such template
  EXPECT_EQ(missing.HandleEvent(22, EVT_EXECUTE, &m_ownerObject, nullptr), 0);
  EXPECT_EQ(IsDlgButtonChecked(GetMainWindowPane(19), 22), 0);
  // Without a main window there is nothing to pop up.
  framework::SetMainWindow(0);
  EXPECT_EQ(GetMainWindowPane(19), 0);
  EXPECT_EQ(missing.HandleEvent(22, EVT_EXECUTE, &m_ownerObject, nullptr), 0);
}

// What reached the main window; the owner presses a button of the running flyout when it gets
// the message posted before the run.
constexpr UINT kPressInFlyout = WM_USER + 77;
uint16_t g_command = 0;
WNDPROC g_mainProc = nullptr, g_ownerProc = nullptr;
CFlyoutDialog* g_running = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) g_command = uint16_t(wp);
  return CallWindowProc(g_mainProc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK PressingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kPressInFlyout && g_running && g_running->m_hWnd) {
    HWND button = GetDlgItem(g_running->m_hWnd, uint16_t(wp));
    SendMessage(g_running->m_hWnd, WM_COMMAND, wp, MAKELPARAM(button, BN_CLICKED));
    return 0;
  }
  return CallWindowProc(g_ownerProc, hwnd, msg, wp, lp);
}

// Each flyout button's template is the program's, and a press on one of its buttons ends the
// flyout and sends the button's command to the main window.
TEST_F(FlyoutTest, AButtonOfTheFlyoutEndsItAndSendsItsCommand) {
  g_mainProc = reinterpret_cast<WNDPROC>(GetWindowPtr(m_main, GWL_WNDPROC));
  SetWindowPtr(m_main, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc));
  g_ownerProc = reinterpret_cast<WNDPROC>(GetWindowPtr(m_owner, GWL_WNDPROC));
  SetWindowPtr(m_owner, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&PressingProc));
  const struct {
    uint16_t templateId, button;
  } cases[] = {{12, 279}, {13, 296},  {14, 537},  {19, 349},
               {20, 345}, {21, 4373}, {22, 4376}, {23, 4365}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    CFlyoutDialog flyout(c.templateId);
    g_running = &flyout;
    g_command = 0;
    PostMessage(m_owner, kPressInFlyout, c.button, 0);
    EXPECT_EQ(flyout.HandleEvent(22, EVT_EXECUTE, &m_ownerObject, nullptr), 1);
    EXPECT_EQ(flyout.Chosen(), c.button);
    EXPECT_EQ(g_command, c.button);
    EXPECT_FALSE(flyout.m_hWnd);
  }
  g_running = nullptr;
  SetWindowPtr(m_owner, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_ownerProc));
  SetWindowPtr(m_main, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainProc));
}

TEST(FlyoutTableTest, EachFlyoutButtonHasItsTemplate) {
  const uint16_t buttons[] = {22, 23, 24, 26, 25, 27, 28, 29};
  const uint16_t templates[] = {12, 13, 14, 19, 20, 21, 22, 23};
  ASSERT_EQ(std::size(kFlyouts), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(kFlyouts[i].buttonId, buttons[i]);
    EXPECT_EQ(kFlyouts[i].templateId, templates[i]);
  }
}

}  // namespace
}  // namespace app
