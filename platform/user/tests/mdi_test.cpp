// MDI frames, clients and children.
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

HWND g_client = 0;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log().push_back(Seen{hwnd, msg, wp, lp});
  return DefFrameProc(hwnd, g_client, msg, wp, lp);
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log().push_back(Seen{hwnd, msg, wp, lp});
  return DefMDIChildProc(hwnd, msg, wp, lp);
}

class MdiTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "Frame";
    RegisterClass(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = "Doc";
    RegisterClass(&wc);
    m_menu = CreateMenu();
    m_window = CreatePopupMenu();
    AppendMenu(m_window, MF_STRING, 100, "&Tile");
    AppendMenu(m_menu, MF_POPUP, m_window, "&Window");
    m_frame = CreateWindow("Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, 0,
                           m_menu, 0, nullptr);
    CLIENTCREATESTRUCT ccs{m_window, 2000};
    RECT rc;
    GetClientRect(m_frame, &rc);
    g_client = CreateWindow("MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            rc.right, rc.bottom, m_frame, HMENU(1), 0, &ccs);
  }
  void TearDown() override {
    g_client = 0;
    UserTest::TearDown();
    UnregisterClass("Frame", 0);
    UnregisterClass("Doc", 0);
  }
  HWND NewChild(const char* title) {
    MDICREATESTRUCT mcs{"Doc",         title, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, 0,     0};
    return HWND(SendMessage(g_client, WM_MDICREATE, 0, LPARAM(&mcs)));
  }
  HMENU m_menu = 0, m_window = 0;
  HWND m_frame = 0;
};

TEST_F(MdiTest, ChildrenActivateWithWin16Packing) {
  ASSERT_TRUE(g_client);
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0), MAKELRESULT(b, 0));
  EXPECT_EQ(GetDlgCtrlID(a), 2000);
  EXPECT_EQ(GetDlgCtrlID(b), 2001);
  Log().clear();
  SendMessage(g_client, WM_MDIACTIVATE, a, 0);
  const Seen* on = Last(a, WM_MDIACTIVATE);
  const Seen* off = Last(b, WM_MDIACTIVATE);
  ASSERT_TRUE(on && off);
  EXPECT_EQ(on->wp, TRUE);
  EXPECT_EQ(on->lp, MAKELPARAM(a, b));
  EXPECT_EQ(off->wp, FALSE);
  EXPECT_EQ(off->lp, MAKELPARAM(a, b));
  EXPECT_EQ(GetFocus(), a);
  // The window menu lists the children; choosing one activates it.
  EXPECT_EQ(GetMenuItemCount(m_window), 4);
  SendMessage(m_frame, WM_COMMAND, 2001, 0);
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), b);
  SendMessage(g_client, WM_MDIDESTROY, b, 0);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), a);
}

TEST_F(MdiTest, MaximisedChildrenMergeIntoTheMenuBar) {
  HWND a = NewChild("A");
  int before = GetMenuItemCount(m_menu);
  SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
  EXPECT_EQ(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0), MAKELRESULT(a, 1));
  EXPECT_EQ(GetMenuItemCount(m_menu), before + 2);
  EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(a, FALSE));
  RECT child, client;
  GetClientRect(a, &child);
  GetClientRect(g_client, &client);
  EXPECT_EQ(child.right, client.right);
  EXPECT_EQ(child.bottom, client.bottom);
  // The merged restore item reaches the child.
  SendMessage(m_frame, WM_COMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(GetMenuItemCount(m_menu), before);
}

TEST_F(MdiTest, TileAndCascadeFillTheClient) {
  HWND a = NewChild("A"), b = NewChild("B");
  SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  RECT ra, rb, rc;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  GetClientRect(g_client, &rc);
  EXPECT_EQ((ra.right - ra.left) + (rb.right - rb.left), rc.right);
  EXPECT_EQ(ra.bottom - ra.top, rc.bottom);
  SendMessage(g_client, WM_MDICASCADE, 0, 0);
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  EXPECT_NE(ra.left, rb.left);
  EXPECT_EQ(ra.right - ra.left, rb.right - rb.left);
}

}  // namespace
