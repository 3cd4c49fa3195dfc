// MDI frames, clients and children.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/surface.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// The frame's window procedure passes this handle to DefFrameProc, and the tests send their MDI
// messages to it. It is 0 while the frame is being created, because the client is made afterwards
// as the frame's child.
HWND g_client = 0;

// A message is logged first, then offered to the test's handler, and goes to DefFrameProc if the
// handler does not claim it. The default is what makes window-menu choices and the merged restore
// item work, so a handler that returned true for every message would disable them.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log().push_back(Seen{hwnd, msg, wp, lp});
  LRESULT r = 0;
  if (Handler() && Handler()(hwnd, msg, wp, lp, &r)) return r;
  return DefFrameProc(hwnd, g_client, msg, wp, lp);
}

// Document windows log their messages too but have no handler hook. DefMDIChildProc does the
// child's part in activation, maximising and the menu keys, so everything is passed on to it.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log().push_back(Seen{hwnd, msg, wp, lp});
  return DefMDIChildProc(hwnd, msg, wp, lp);
}

class MdiTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    // One structure registers both classes, and just the procedure and the name change in between.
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
    // The client adds its list of children to m_window and numbers the children from 2000 in the
    // order they are made. The tests use these ids both as control ids and as menu commands.
    CLIENTCREATESTRUCT ccs{m_window, 2000};
    RECT rc;
    GetClientRect(m_frame, &rc);
    g_client = CreateWindow("MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            rc.right, rc.bottom, m_frame, HMENU(1), 0, &ccs);
  }
  void TearDown() override {
    // The handle is cleared before the base class tears down, so that late frame messages do not
    // name the old client. The classes go last, because UnregisterClass fails while a window of
    // the class still exists.
    g_client = 0;
    UserTest::TearDown();
    UnregisterClass("Frame", 0);
    UnregisterClass("Doc", 0);
  }
  // Children are made through the client with WM_MDICREATE, not with CreateWindow directly. The
  // structure can be a local because SendMessage returns after the child is made. A new child
  // becomes the active one, so the last one made is active in the tests.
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
  // The low word of the answer is the active child and the high word tells whether it is
  // maximised, 0 here. Tests that care about the window alone take LOWORD.
  EXPECT_EQ(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0), MAKELRESULT(b, 0));
  EXPECT_EQ(GetDlgCtrlID(a), 2000);
  EXPECT_EQ(GetDlgCtrlID(b), 2001);
  Log().clear();
  SendMessage(g_client, WM_MDIACTIVATE, a, 0);
  const Seen* on = Last(a, WM_MDIACTIVATE);
  const Seen* off = Last(b, WM_MDIACTIVATE);
  ASSERT_TRUE(on && off);
  // Both children get the same lParam, with the newly active one in the low word and the one
  // losing activation in the high word. wParam tells them apart: TRUE for the one gaining it,
  // FALSE for the other.
  EXPECT_EQ(on->wp, TRUE);
  EXPECT_EQ(on->lp, MAKELPARAM(a, b));
  EXPECT_EQ(off->wp, FALSE);
  EXPECT_EQ(off->lp, MAKELPARAM(a, b));
  EXPECT_EQ(GetFocus(), a);
  // The window menu lists the children; choosing one activates it.
  EXPECT_EQ(GetMenuItemCount(m_window), 4);
  // 2001 is the id of B, so the command sent to the frame stands for choosing B in the window
  // menu.
  SendMessage(m_frame, WM_COMMAND, 2001, 0);
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), b);
  // B is active at this point, so destroying it has to hand the activation back to A.
  SendMessage(g_client, WM_MDIDESTROY, b, 0);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), a);
}

TEST_F(MdiTest, MaximisedChildrenMergeIntoTheMenuBar) {
  HWND a = NewChild("A");
  int before = GetMenuItemCount(m_menu);
  SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
  EXPECT_EQ(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0), MAKELRESULT(a, 1));
  // Maximising adds two items to the bar: the child's system menu at the left end and the restore
  // item at the right end.
  EXPECT_EQ(GetMenuItemCount(m_menu), before + 2);
  EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(a, FALSE));
  RECT child, client;
  GetClientRect(a, &child);
  GetClientRect(g_client, &client);
  // The maximised child's client area is as large as the whole MDI client, so its borders and
  // caption must lie outside the visible part.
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
  // Vertical tiling sets the two windows side by side: their widths add up to the client's width
  // and each has its full height.
  EXPECT_EQ((ra.right - ra.left) + (rb.right - rb.left), rc.right);
  EXPECT_EQ(ra.bottom - ra.top, rc.bottom);
  SendMessage(g_client, WM_MDICASCADE, 0, 0);
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  // Cascading steps each window away from the one before but gives them one size, so the left
  // edges differ and the widths agree.
  EXPECT_NE(ra.left, rb.left);
  EXPECT_EQ(ra.right - ra.left, rb.right - rb.left);
}

// The colour of a desktop pixel as a COLORREF.
COLORREF ScreenColor(int x, int y) {
  uint32_t rgb = platform::DesktopSurface().Rgb(x, y);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A point of a child's caption bar, clear of its boxes and title.
POINT CaptionPoint(HWND child) {
  // The x passes the frame and the system box. With a frame of 4 and a box of 18, the point is 26
  // pixels from the left edge and 8 from the top.
  RECT r;
  GetWindowRect(child, &r);
  int frame = GetSystemMetrics(SM_CXFRAME);
  return POINT{int16_t(r.left + frame + GetSystemMetrics(SM_CXSIZE) + 4),
               int16_t(r.top + frame + 4)};
}

void FullRepaint(HWND frame) {
  // RDW_FRAME is needed because captions are outside the client area, and RDW_ALLCHILDREN carries
  // the repaint down to the document windows. The painting itself happens while messages are
  // pumped.
  RedrawWindow(frame, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  testkit::PumpMessages();
}

struct PressCase {
  const char* name;
  int where;  // 0 the client area, 1 a button in it, 2 the caption
};

class MdiPress : public MdiTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MdiPress, ActivatesTheInactiveChildAndItsCaption) {
  HWND a = NewChild("A");
  // The button is small and close to A's left edge because B, created next, covers the rest of
  // that area. A wider button or one further right could end up under B.
  HWND button = CreateWindow("button", "x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 2, 60, 15, 20, a,
                             HMENU(5), 0, nullptr);
  HWND b = NewChild("B");
  testkit::PumpMessages();
  ASSERT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), b);
  // All three branches give screen coordinates, ready for both WindowFromPoint and Click.
  POINT p = GetParam().where == 0   ? testkit::ClientPoint(a, 5, 100)
            : GetParam().where == 1 ? testkit::ClientPoint(button, 5, 5)
                                    : CaptionPoint(a);
  // B covers most of A; the point is where A shows.
  ASSERT_EQ(WindowFromPoint(p), GetParam().where == 1 ? button : a);
  testkit::Click(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), a);
  // The captions are judged by their pixels on the screen, so everything is redrawn before they
  // are read.
  FullRepaint(m_frame);
  POINT ca = CaptionPoint(a), cb = CaptionPoint(b);
  EXPECT_EQ(ScreenColor(ca.x, ca.y), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(ScreenColor(cb.x, cb.y), GetSysColor(COLOR_INACTIVECAPTION));
}

INSTANTIATE_TEST_SUITE_P(Mdi, MdiPress,
                         ::testing::Values(PressCase{"ClientArea", 0}, PressCase{"Button", 1},
                                           PressCase{"Caption", 2}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MdiTest, PlacingAChildActivatesIt) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  // Bringing A to the top without SWP_NOACTIVATE makes it active. The second call moves B with
  // both its z-order and its activation left alone, so A has to stay active.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), a);
  SetWindowPos(b, 0, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), a);
}

TEST_F(MdiTest, AMaximisedChildShowsItsBoxesAndTitleOnTheFrame) {
  NewChild("Drawing1");
  HWND d2 = NewChild("Drawing2");
  SendMessage(g_client, WM_MDIMAXIMIZE, d2, 0);
  testkit::PumpMessages();
  char title[64];
  GetWindowText(m_frame, title, sizeof title);
  EXPECT_STREQ(title, "Frame - [Drawing2]");
  // The three items are the document's system menu, the frame's own Window popup and the restore
  // button, at positions 0, 1 and 2.
  int n = GetMenuItemCount(m_menu);
  ASSERT_EQ(n, 3);
  // For a popup the high byte of the state holds the number of its items, so the flags are masked
  // out before they are compared.
  EXPECT_EQ(GetMenuState(m_menu, 0, MF_BYPOSITION) & (MF_POPUP | MF_BITMAP),
            UINT(MF_POPUP | MF_BITMAP));
  EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(d2, FALSE));
  EXPECT_TRUE(GetMenuState(m_menu, 2, MF_BYPOSITION) & MF_BITMAP);
  EXPECT_EQ(GetMenuItemID(m_menu, 2), UINT(SC_RESTORE));
  RECT cr;
  GetClientRect(m_frame, &cr);
  POINT o = testkit::ClientPoint(m_frame, 0, 0);
  int cy = GetSystemMetrics(SM_CYMENU);
  // The menu bar is the strip of SM_CYMENU rows directly above the frame's client area, here in
  // screen coordinates.
  RECT bar{o.x, int16_t(o.y - cy), int16_t(o.x + cr.right), o.y};
  platform::RgbImage picture = testkit::ScreenArea(bar);
  // The document's system box at the left and the restore button at the
  // right end are button faces, the bar between them the menu's colour.
  EXPECT_EQ(ScreenColor(bar.left + 2, bar.top + 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ScreenColor(bar.right - GetSystemMetrics(SM_CXSIZE) + 3, bar.top + 3),
            GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ScreenColor((bar.left + bar.right) / 2, bar.top + 3), GetSysColor(COLOR_MENU));
  EXPECT_EQ(testkit::CompareWithReference(
                picture, std::string(INKSTRA_TEST_DATA) + "/user/mdi_maximised_bar.png"),
            "");
  // The frame's own text and the child's stay apart.
  SetWindowText(d2, "Drawing9");
  GetWindowText(m_frame, title, sizeof title);
  EXPECT_STREQ(title, "Frame - [Drawing9]");
  // The restore button gives the caption back.
  testkit::Click(bar.right - 9, bar.top + cy / 2);
  testkit::PumpMessages();
  EXPECT_FALSE(IsZoomed(d2));
  GetWindowText(m_frame, title, sizeof title);
  EXPECT_STREQ(title, "Frame");
  EXPECT_EQ(GetMenuItemCount(m_menu), 1);
  // A caption set while maximised is the frame's own part.
  SendMessage(g_client, WM_MDIMAXIMIZE, d2, 0);
  // Setting the text replaces "Frame" as the frame's own part, and the child's name is added again
  // in brackets. After the restore the new text stays without them.
  SetWindowText(m_frame, "Editor");
  GetWindowText(m_frame, title, sizeof title);
  EXPECT_STREQ(title, "Editor - [Drawing9]");
  SendMessage(g_client, WM_MDIRESTORE, d2, 0);
  GetWindowText(m_frame, title, sizeof title);
  EXPECT_STREQ(title, "Editor");
}

TEST_F(MdiTest, SetMenuMovesTheWindowListToTheNewMenu) {
  NewChild("A");
  NewChild("B");
  HMENU other = CreateMenu();
  HMENU otherWindow = CreatePopupMenu();
  AppendMenu(otherWindow, MF_STRING, 110, "&Cascade");
  AppendMenu(other, MF_POPUP, otherWindow, "&Window");
  EXPECT_EQ(GetMenuItemCount(m_window), 4);  // Tile, a separator and two children
  // Going back and forth three times shows that nothing piles up: the menu given up falls back to
  // its one own item, and the one taken on has its item, a separator and two children.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // The low word of lParam is the new bar and the high word the popup that takes the window
    // list. The return value is the bar that was in use before.
    EXPECT_EQ(HMENU(SendMessage(g_client, WM_MDISETMENU, TRUE, MAKELPARAM(other, otherWindow))),
              m_menu);
    EXPECT_EQ(GetMenu(m_frame), other);
    EXPECT_EQ(GetMenuItemCount(m_window), 1);
    EXPECT_EQ(GetMenuItemCount(otherWindow), 4);
    SendMessage(g_client, WM_MDISETMENU, TRUE, MAKELPARAM(m_menu, m_window));
    EXPECT_EQ(GetMenuItemCount(otherWindow), 1);
    EXPECT_EQ(GetMenuItemCount(m_window), 4);
  }
  char text[16];
  // Position 3 comes after Tile, the separator and A, so it is the second child, and the number in
  // front of its title is its place in the list.
  GetMenuString(m_window, 3, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&2 B");
  // The last round put m_menu back on the frame, so this menu belongs to no window and the test
  // has to destroy it. Its popup goes with it.
  DestroyMenu(other);
}

TEST_F(MdiTest, TheWindowMenuListsNineChildrenAndMoreWindowsChoosesAmongAll) {
  std::vector<HWND> children;
  for (int i = 0; i < 11; ++i) children.push_back(NewChild(("Doc" + std::to_string(i)).c_str()));
  // The third child is made active so that the active one is among the nine listed. Child i stands
  // at position i + 2, which puts the check mark at 4.
  SendMessage(g_client, WM_MDIACTIVATE, children[2], 0);
  // Tile, a separator, nine children and "More Windows...".
  ASSERT_EQ(GetMenuItemCount(m_window), 12);
  char text[32];
  GetMenuString(m_window, 2, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&1 Doc0");
  GetMenuString(m_window, 10, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&9 Doc8");
  EXPECT_TRUE(GetMenuState(m_window, 4, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(m_window, 3, MF_BYPOSITION) & MF_CHECKED);
  GetMenuString(m_window, 11, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&More Windows...");
  const UINT more = GetMenuItemID(m_window, 11);
  // The nine listed children use the commands 2000 to 2008, and the extra item takes the next
  // number.
  EXPECT_EQ(more, 2009u);
  // The box lists all eleven with the active one selected; choosing the last activates it,
  // Cancel changes nothing.
  const struct {
    UINT key;
    HWND active;
  } cases[] = {{VK_ESCAPE, children[2]}, {VK_RETURN, children[10]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    int listed = 0, selected = -1;
    // The box is modal, so the SendMessage below does not return until it has closed. Reading the
    // list and pressing the key must therefore happen in a step that runs while the box is open.
    // The captured locals are still alive then.
    IdleSteps() = {[&](HWND box) {
      HWND list = GetDlgItem(box, 100);
      listed = int(SendMessage(list, LB_GETCOUNT, 0, 0));
      selected = int(SendMessage(list, LB_GETCURSEL, 0, 0));
      // The last entry is selected in both cases and just the key differs. With Esc this shows
      // that a selection made in the box has no effect once it is cancelled.
      SendMessage(list, LB_SETCURSEL, 10, 0);
      testkit::KeyPress(c.key);
    }};
    RunIdleStepsOn(m_frame);
    SendMessage(m_frame, WM_COMMAND, more, 0);
    EXPECT_EQ(listed, 11);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(HWND(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0))), c.active);
    // The third child is made active again, so that the next case finds the same starting
    // selection of 2.
    SendMessage(g_client, WM_MDIACTIVATE, children[2], 0);
  }
  Handler() = nullptr;
  // With nine the list ends without it.
  SendMessage(g_client, WM_MDIDESTROY, children[10], 0);
  SendMessage(g_client, WM_MDIDESTROY, children[9], 0);
  EXPECT_EQ(GetMenuItemCount(m_window), 11);
}

TEST_F(MdiTest, ScrollBarsShowOnlyWhileAChildReachesOutside) {
  // The fixture's client was made without scroll bar styles, so it is replaced by one that has
  // them. The new handle must go into g_client, since the frame's procedure and NewChild both use
  // it.
  DestroyWindow(g_client);
  RECT fr;
  GetClientRect(m_frame, &fr);
  CLIENTCREATESTRUCT ccs{m_window, 2000};
  g_client = CreateWindow("MDIClient", "",
                          WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0,
                          fr.right, fr.bottom, m_frame, HMENU(1), 0, &ccs);
  auto bars = [] { return DWORD(GetWindowLong(g_client, GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL); };
  // The styles were asked for at creation, but the bars stay off until a child needs them.
  EXPECT_EQ(bars(), 0u);
  HWND a = NewChild("A");
  testkit::PumpMessages();
  EXPECT_EQ(bars(), 0u);
  RECT rc;
  GetClientRect(g_client, &rc);
  // The child starts 50 pixels before the right edge and is 200 wide, so 150 pixels lie outside,
  // which is the upper end of the range checked below. Vertically it fits, so just the horizontal
  // bar appears.
  MoveWindow(a, rc.right - 50, 10, 200, 100, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(bars(), DWORD(WS_HSCROLL));
  int lo = -1, hi = -1;
  GetScrollRange(g_client, SB_HORZ, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 150);
  EXPECT_EQ(GetScrollPos(g_client, SB_HORZ), 0);
  // Scrolling to the end brings the child in: the bar goes.
  SendMessage(g_client, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(150, 0));
  testkit::PumpMessages();
  RECT ar;
  GetWindowRect(a, &ar);
  POINT at{ar.left, ar.top};
  ScreenToClient(g_client, &at);
  EXPECT_EQ(at.x, rc.right - 200);
  EXPECT_EQ(bars(), 0u);
  // Never with a maximised child.
  MoveWindow(a, -30, rc.bottom - 20, 200, 100, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(bars(), DWORD(WS_HSCROLL | WS_VSCROLL));
  SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
  testkit::PumpMessages();
  EXPECT_EQ(bars(), 0u);
  SendMessage(g_client, WM_MDIRESTORE, a, 0);
  testkit::PumpMessages();
  EXPECT_EQ(bars(), DWORD(WS_HSCROLL | WS_VSCROLL));
  GetScrollRange(g_client, SB_HORZ, &lo, &hi);
  EXPECT_EQ(lo, -30);
}

// The ways a user or a program maximises a document window.
struct MaximiseCase {
  const char* name;
  // A plain function pointer allows no captures, which is why the cases reach the client through
  // g_client.
  void (*maximise)(HWND child);
};

// The test framework finds this overload by the argument's type, so it has to stay in the same
// namespace. Without it a failure would print the structure's raw bytes.
void PrintTo(const MaximiseCase& c, std::ostream* os) {
  *os << c.name;
}

// The point of a window's caption where its maximise box answers.
POINT MaximiseBoxPoint(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  int y = r.top + GetSystemMetrics(SM_CYFRAME) + 3;
  // The window itself is asked, from the right edge leftwards, which pixel belongs to the maximise
  // box. The first hit is the box's right edge, and three pixels further left is inside it: a hit
  // at 397 gives 394. If no pixel answers, the result is (-1, -1).
  for (int x = r.right - 1; x > r.left; --x)
    if (SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON)
      return POINT{int16_t(x - 3), int16_t(y)};
  return POINT{-1, -1};
}

const MaximiseCase kMaximiseCases[] = {
    {"MdiMaximize", [](HWND c) { SendMessage(g_client, WM_MDIMAXIMIZE, c, 0); }},
    {"SystemCommand", [](HWND c) { SendMessage(c, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
    {"MaximiseBox",
     [](HWND c) {
       POINT p = MaximiseBoxPoint(c);
       // B may lie over A, so the point is checked to belong to the child before it is clicked. A
       // failed assertion leaves just this lambda, and the calling test goes on to its own checks.
       ASSERT_EQ(WindowFromPoint(p), c);
       testkit::Click(p.x, p.y);
     }},
    {"ShowWindow", [](HWND c) { ShowWindow(c, SW_SHOWMAXIMIZED); }},
};

class MdiMaximise : public MdiTest, public ::testing::WithParamInterface<MaximiseCase> {
 protected:
  // A client that shows its scroll bars while a child reaches outside it.
  void UseScrollingClient() {
    // Destroying the client destroys its children as well, so this has to be called before the
    // first NewChild.
    DestroyWindow(g_client);
    RECT fr;
    GetClientRect(m_frame, &fr);
    CLIENTCREATESTRUCT ccs{m_window, 2000};
    g_client = CreateWindow("MDIClient", "",
                            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0,
                            fr.right, fr.bottom, m_frame, HMENU(1), 0, &ccs);
  }
  static DWORD Bars() {
    return DWORD(GetWindowLong(g_client, GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL);
  }
};

// An inactive child that is maximised becomes the active one, as the active
// one does: the frame's caption and bar follow it and it lies on top.
TEST_P(MdiMaximise, AnInactiveChildBecomesActiveFirst) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  testkit::PumpMessages();
  ASSERT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), b);
  GetParam().maximise(a);
  testkit::PumpMessages();
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  // The high word 1 means that the active child is maximised, so this checks activation and state
  // in one value.
  EXPECT_EQ(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0), MAKELRESULT(a, 1));
  EXPECT_EQ(GetTopWindow(g_client), a);
  EXPECT_EQ(GetFocus(), a);
  char title[64];
  GetWindowText(m_frame, title, sizeof title);
  EXPECT_STREQ(title, "Frame - [A]");
  ASSERT_EQ(GetMenuItemCount(m_menu), 3);
  EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(a, FALSE));
  // The window menu checks the active child.
  EXPECT_TRUE(GetMenuState(m_window, 2000, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(m_window, 2001, MF_BYCOMMAND) & MF_CHECKED);
  // What shows is the maximised child: its client area covers the client's.
  POINT mid = testkit::ClientPoint(g_client, 300, 200);
  EXPECT_EQ(WindowFromPoint(mid), a);
}

// The client's scroll bars go before the child takes its area, so that the
// child fills all of it.
TEST_P(MdiMaximise, TheChildTakesTheClientAreaWithoutTheScrollBars) {
  UseScrollingClient();
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  RECT rc;
  GetClientRect(g_client, &rc);
  // B hangs out at the right and at the bottom, which brings up both bars. A is the one to be
  // maximised, so the bars have to go although B still lies outside.
  MoveWindow(b, rc.right - 50, rc.bottom - 20, 200, 100, TRUE);
  testkit::PumpMessages();
  ASSERT_EQ(Bars(), DWORD(WS_HSCROLL | WS_VSCROLL));
  GetParam().maximise(a);
  testkit::PumpMessages();
  EXPECT_EQ(Bars(), 0u);
  RECT frame, client, child;
  GetClientRect(m_frame, &frame);
  GetClientRect(g_client, &client);
  GetClientRect(a, &child);
  // The client has the full size of the frame's client area again, which it could not have with a
  // bar still taking space. Comparing the child with the client alone would miss that.
  EXPECT_EQ(client.right, frame.right);
  EXPECT_EQ(client.bottom, frame.bottom);
  EXPECT_EQ(child.right, client.right);
  EXPECT_EQ(child.bottom, client.bottom);
  // Restored, the bars come back for the child that reaches outside.
  SendMessage(g_client, WM_MDIRESTORE, a, 0);
  testkit::PumpMessages();
  EXPECT_EQ(Bars(), DWORD(WS_HSCROLL | WS_VSCROLL));
}

INSTANTIATE_TEST_SUITE_P(Mdi, MdiMaximise, ::testing::ValuesIn(kMaximiseCases),
                         [](const ::testing::TestParamInfo<MaximiseCase>& info) {
                           return std::string(info.param.name);
                         });

// The system menu offers what the window's state allows, for the frame and
// for its document windows, however the menu is opened.
struct SystemMenuCase {
  const char* name;
  bool document;  // the document window's menu, else the frame's
  int show;       // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_MINIMIZE
  // The commands expected to be grey. The test checks the others it knows for being enabled, so a
  // command left out here is a claim too. SC_CLOSE is in none of the lists and must stay enabled
  // in every state.
  std::vector<UINT> grey;
};

void PrintTo(const SystemMenuCase& c, std::ostream* os) {
  *os << c.name;
}

class MdiSystemMenu : public MdiTest, public ::testing::WithParamInterface<SystemMenuCase> {};

TEST_P(MdiSystemMenu, GreysWhatTheStateRulesOut) {
  const SystemMenuCase& c = GetParam();
  HWND doc = NewChild("A");
  testkit::PumpMessages();
  HWND target = c.document ? doc : m_frame;
  // A document is maximised through the client's own message, and the remaining states are set
  // with ShowWindow on the target.
  if (c.document && c.show == SW_SHOWMAXIMIZED)
    SendMessage(g_client, WM_MDIMAXIMIZE, doc, 0);
  else
    ShowWindow(target, c.show);
  testkit::PumpMessages();
  HMENU sys = GetSystemMenu(target, FALSE);
  ASSERT_TRUE(sys);
  // Every item enabled beforehand: the state decides each time it opens.
  for (UINT id : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
    EnableMenuItem(sys, id, MF_BYCOMMAND | MF_ENABLED);
  // The log is cleared after the items are enabled, so a WM_INITMENUPOPUP found later belongs to
  // the opening below.
  Log().clear();
  if (c.show == SW_MINIMIZE) {
    // An icon has no system box: its menu is shown by the program.
    testkit::KeyPress(VK_ESCAPE);
    // TrackPopupMenu runs its own message loop until the menu closes, so the Esc must be waiting
    // before the call. The frame is the owner here, even for a document's menu.
    TrackPopupMenu(sys, 0, 100, 100, 0, m_frame, nullptr);
  } else {
    testkit::Chord({VK_MENU}, c.document ? 0xBD : VK_SPACE);  // Alt+Minus, Alt+Space
    // The first Esc closes the popup and the second leaves menu mode, so that no menu is active
    // when the log is read.
    testkit::KeyPress(VK_ESCAPE);
    testkit::KeyPress(VK_ESCAPE);
  }
  testkit::PumpMessages();
  bool shown = false;
  // The menu is matched by its handle and not by the window that was told, because a maximised
  // document's menu opens from the frame's bar and the message then goes to the frame.
  for (const Seen& s : Log())
    if (s.msg == WM_INITMENUPOPUP && HMENU(s.wp) == sys) shown = true;
  EXPECT_TRUE(shown);
  for (UINT id : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
    // The comparison runs both ways: a command that should be grey and is not fails, and so does
    // one that is grey without being listed.
    bool grey = std::find(c.grey.begin(), c.grey.end(), id) != c.grey.end();
    EXPECT_EQ((GetMenuState(sys, id, MF_BYCOMMAND) & MF_GRAYED) != 0, grey) << std::hex << id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mdi, MdiSystemMenu,
    ::testing::Values(
        SystemMenuCase{"FrameNormal", false, SW_SHOWNORMAL, {SC_RESTORE}},
        SystemMenuCase{"FrameMaximised", false, SW_SHOWMAXIMIZED, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
        SystemMenuCase{"FrameMinimised", false, SW_MINIMIZE, {SC_MOVE, SC_SIZE, SC_MINIMIZE}},
        SystemMenuCase{"DocumentNormal", true, SW_SHOWNORMAL, {SC_RESTORE}},
        SystemMenuCase{
            "DocumentMaximised", true, SW_SHOWMAXIMIZED, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
        SystemMenuCase{"DocumentMinimised", true, SW_MINIMIZE, {SC_MOVE, SC_SIZE, SC_MINIMIZE}}),
    [](const ::testing::TestParamInfo<SystemMenuCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(MdiTest, AltMinusOpensTheActiveChildsSystemMenu) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  testkit::PumpMessages();
  ASSERT_EQ(GetFocus(), b);
  Log().clear();
  testkit::Chord({VK_MENU}, 0xBD);  // Alt+Minus
  // The letter picks Close by its mnemonic while the menu is open, which destroys B and leaves A
  // active.
  testkit::TypeText("c");           // Close
  testkit::PumpMessages();
  bool sysPopup = false;
  // A high word of 1 in lParam marks the popup as a system menu, and the message goes to the
  // document itself as long as it is not maximised.
  for (const Seen& s : Log())
    if (s.hwnd == b && s.msg == WM_INITMENUPOPUP && HIWORD(s.lp) == 1) sysPopup = true;
  EXPECT_TRUE(sysPopup);
  EXPECT_FALSE(IsWindow(b));
  ASSERT_EQ(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), a);
  // Maximised, the document's menu is the first on the frame's bar.
  SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
  testkit::PumpMessages();
  ASSERT_EQ(GetFocus(), a);
  // F10 starts at the frame's own first title; Left reaches the document's menu.
  Log().clear();
  // F10 selects the Window title and Down opens it. Esc closes the popup but stays on the bar,
  // Left moves to the document's menu and Down opens that. The last two Escs close it and leave
  // the bar, so exactly two popups are logged, in this order.
  testkit::KeyPress(VK_F10);
  testkit::KeyPress(VK_DOWN);
  testkit::KeyPress(VK_ESCAPE);
  testkit::KeyPress(VK_LEFT);
  testkit::KeyPress(VK_DOWN);
  testkit::KeyPress(VK_ESCAPE);
  testkit::KeyPress(VK_ESCAPE);
  testkit::PumpMessages();
  std::vector<HMENU> opened;
  for (const Seen& s : Log())
    if (s.hwnd == m_frame && s.msg == WM_INITMENUPOPUP) opened.push_back(HMENU(s.wp));
  EXPECT_EQ(opened, (std::vector<HMENU>{m_window, GetSubMenu(m_menu, 0)}));
  // The handle is kept in a variable because the child is closed next. The merged items then leave
  // the bar, and position 0 is the Window popup again.
  HMENU document = GetSubMenu(m_menu, 0);
  ASSERT_EQ(document, GetSystemMenu(a, FALSE));
  Log().clear();
  // The same keys as before, but with the child maximised the menu opens from the bar, so it is
  // the frame that gets WM_INITMENUPOPUP.
  testkit::Chord({VK_MENU}, 0xBD);
  testkit::TypeText("c");
  testkit::PumpMessages();
  const Seen* init = Last(m_frame, WM_INITMENUPOPUP);
  ASSERT_TRUE(init);
  EXPECT_EQ(HMENU(init->wp), document);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(GetMenuItemCount(m_menu), 1);
}

}  // namespace
