// Classes, windows, the tree, positions and the frame geometry.
#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// Exercises the window manager through its public calls: a test makes windows, usually of the
// recording class, acts on them, and compares returned values, geometry and logged messages with
// what it expects. Many tests clear the log between setting up and acting, so that creation
// messages do not count. The fixture's teardown destroys leftover windows and its own class, but
// it knows nothing of hooks, other classes or the screen size. Tests that install hooks, register
// classes of their own or succeed in resizing the screen therefore undo that themselves.
TEST_F(UserTest, ClassesRegisterOnceAndUnregisterOnlyWithoutWindows) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "recordingwindow";  // same name, other case
  // The fixture has already registered this name, and class names compare without regard to case,
  // so the second registration returns 0.
  EXPECT_EQ(RegisterClass(&wc), 0);
  HWND w = Top();
  ASSERT_TRUE(w);
  EXPECT_FALSE(UnregisterClass(kClass, 0));
  char name[40];
  // The result leaves out the terminator: "Recording" is 9 letters and "Window" 6, which makes 15.
  // The spelling is the registered one.
  EXPECT_EQ(GetClassName(w, name, sizeof name), 15);
  EXPECT_STREQ(name, kClass);
  DestroyWindow(w);
  // The same call failed while the window existed. Teardown will try once more and ignore the
  // failure.
  EXPECT_TRUE(UnregisterClass(kClass, 0));
  EXPECT_EQ(CreateWindow(kClass, "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
}

TEST_F(UserTest, SystemClassInfoRegistersUnderAnotherName) {
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(0, "BUTTON", &wc));
  EXPECT_TRUE(wc.lpfnWndProc != nullptr);
  // Everything else GetClassInfo filled in, the procedure above all, is carried over, so the new
  // class behaves as a button under another name.
  wc.lpszClassName = "MyButton";
  wc.hInstance = 0;
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND top = Top();
  HWND b = CreateWindow("mybutton", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 20, top,
                        HMENU(7), 0, nullptr);
  ASSERT_TRUE(b);
  // Only the button procedure would give this answer, which shows that the copied class really
  // runs it. The creation above also asks for the name in lower case.
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  DestroyWindow(top);
  // Teardown removes only the recording class, so this one goes here, after destroying the parent
  // has taken the button along.
  EXPECT_TRUE(UnregisterClass("MyButton", 0));
}

TEST_F(UserTest, SystemClassesAnswerTheirRegisteredSpelling) {
  HWND top = Top();
  struct Row {
    const char* asked;
    const char* answer;
  };
  // Each row asks for a class in one spelling and expects the registered one back; "COMBOBOX", for
  // example, answers "ComboBox" with length 8.
  const Row rows[] = {{"button", "Button"},      {"COMBOBOX", "ComboBox"},   {"edit", "Edit"},
                      {"listbox", "ListBox"},    {"scrollbar", "ScrollBar"}, {"static", "Static"},
                      {"mdiclient", "MDIClient"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.asked);
    HWND w = CreateWindow(row.asked, "", WS_CHILD, 0, 0, 80, 80, top, HMENU(1), 0, nullptr);
    ASSERT_TRUE(w);
    char name[40];
    EXPECT_EQ(GetClassName(w, name, sizeof name), int(strlen(row.answer)));
    EXPECT_STREQ(name, row.answer);
    DestroyWindow(w);
  }
}

TEST_F(UserTest, WindowsTakeTheirClassMenuAndASystemMenuOnlyWithOne) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  // The menu is a resource of this module, so the class must name the module for the menu to be
  // found; the unregistering at the end names it again.
  wc.hInstance = platform_ThisModule();
  wc.lpszMenuName = MAKEINTRESOURCE(100);
  wc.lpszClassName = "WithMenu";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindow("WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  HMENU bar = GetMenu(w);
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  char text[16];
  GetMenuString(bar, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Edit");
  // The menu bar is part of the frame from the start.
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  RECT probe{0, 0, 100, 100};
  AdjustWindowRect(&probe, WS_OVERLAPPEDWINDOW, TRUE);
  // Both sides are the height the frame takes. The probe starts 100 high, so whatever it has grown
  // beyond 100 is borders, caption and menu bar, and the real window must lose just as much from
  // its client area.
  EXPECT_EQ((wr.bottom - wr.top) - cr.bottom, (probe.bottom - probe.top) - 100);
  // A menu given to CreateWindow wins over the class's.
  HMENU own = CreateMenu();
  HWND v = CreateWindow("WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, own, 0, nullptr);
  EXPECT_EQ(GetMenu(v), own);
  EXPECT_TRUE(GetSystemMenu(w, FALSE) != 0);
  HWND plain =
      CreateWindow("WithMenu", "", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // The style has a caption but no WS_SYSMENU, which is what gives a window its system menu.
  EXPECT_EQ(GetSystemMenu(plain, FALSE), 0);
  DestroyWindow(plain);
  DestroyWindow(v);
  DestroyWindow(w);
  // Destroying a window destroys the menu attached to it, so the class menu loaded for this window
  // is gone too.
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_TRUE(UnregisterClass("WithMenu", platform_ThisModule()));
}

TEST_F(UserTest, WindowAndClassBytesHoldWordsLongsAndPointers) {
  HWND w = Top();
  // The setter returns the previous value, and extra bytes start out as zero.
  EXPECT_EQ(SetWindowWord(w, 0, 0x1234), 0);
  EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
  SetWindowLong(w, 2, 0x7FEDCBA9);
  // The fixture asks for 16 extra bytes. The word takes bytes 0 and 1, this long takes 2 to 5, and
  // the pointer below takes 8 to 15, so none overwrites another.
  EXPECT_EQ(GetWindowLong(w, 2), 0x7FEDCBA9);
  int marker = 0;
  SetWindowPtr(w, 8, LONG_PTR(&marker));
  EXPECT_EQ(GetWindowPtr(w, 8), LONG_PTR(&marker));
  // Beyond the bytes: nothing changes, 0 comes back.
  EXPECT_EQ(SetWindowLong(w, 14, 5), 0);
  // A long at 14 would need bytes 14 to 17 and a pointer at 9 would need 9 to 16, while the last
  // byte is 15. Both are refused whole, not cut short.
  EXPECT_EQ(GetWindowLong(w, 14), 0);
  EXPECT_EQ(GetWindowPtr(w, 9), 0);
  EXPECT_EQ(GetClassWord(w, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);
  EXPECT_EQ(GetClassWord(w, GCW_HCURSOR), LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(GetClassPtr(w, GCL_WNDPROC), LONG_PTR(&RecordingProc));
}

// Answers one message itself and passes the rest on to the recording procedure. The "old" property
// must be on the window before this procedure is installed, since it decides which procedure is
// called.
LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 5) return 55;
  return CallWindowProc(WNDPROC(GetProp(hwnd, "old") ? RecordingProc : nullptr), hwnd, msg, wp, lp);
}

TEST_F(UserTest, SubclassingReplacesTheProcedure) {
  HWND w = Top();
  SetProp(w, "old", 1);
  LONG_PTR old = SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(&Subclass));
  EXPECT_EQ(old, LONG_PTR(&RecordingProc));
  EXPECT_EQ(SendMessage(w, WM_USER + 5, 0, 0), 55);
  Log().clear();
  SendMessage(w, WM_USER + 6, 0, 0);
  // The message went through the subclass to the recording procedure, which logged it once;
  // WM_USER + 5 was answered before reaching it.
  EXPECT_EQ(Count(w, WM_USER + 6), 1);
  // RemoveProp returns the value that was stored, and property names ignore case.
  EXPECT_EQ(RemoveProp(w, "OLD"), 1);
}

TEST_F(UserTest, CreationSendsTheFirstMessagesInOrder) {
  HWND top = Top();
  std::vector<UINT> m = MessagesTo(top);
  ASSERT_GE(m.size(), 6u);
  // The first four are compared exactly, while whatever follows is left open. An overlapped window
  // is asked for its size limits even before WM_NCCREATE; the child below is not, so its list
  // starts one message later.
  EXPECT_EQ(std::vector<UINT>(m.begin(), m.begin() + 4),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
  EXPECT_TRUE(IsWindowVisible(top));
  EXPECT_EQ(GetActiveWindow(), top);
  Log().clear();
  HWND child = Child(top, 5, 10, 10, 50, 20);
  m = MessagesTo(child);
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(std::vector<UINT>(m.begin(), m.begin() + 3),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
  const Seen* pn = Last(top, WM_PARENTNOTIFY);
  ASSERT_TRUE(pn);
  EXPECT_EQ(pn->wp, WM_CREATE);
  // For a creation, the low word of lp holds the child's handle and the high word its control id,
  // the 5 passed above.
  EXPECT_EQ(LOWORD(pn->lp), child);
  EXPECT_EQ(HIWORD(pn->lp), 5);
  // Without this, the notice about the first child would still be in the log and be counted for
  // the quiet one.
  Log().clear();
  HWND quiet = CreateWindowEx(WS_EX_NOPARENTNOTIFY, kClass, "", WS_CHILD, 0, 0, 5, 5, top, HMENU(6),
                              0, nullptr);
  ASSERT_TRUE(quiet);
  EXPECT_EQ(Count(top, WM_PARENTNOTIFY), 0);
}

int g_cbtCreates = 0;
HHOOK g_cbt = 0;
// A nonzero return for HCBT_CREATEWND cancels the creation. The counter goes up before the name is
// looked at, so refused windows count as well; a null name is let through.
LRESULT CALLBACK RefuseCreate(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND) {
    ++g_cbtCreates;
    auto* c = reinterpret_cast<CBT_CREATEWND*>(lp);
    if (c->lpcs->lpszName && std::string(c->lpcs->lpszName) == "refuse") return 1;
  }
  return CallNextHookEx(g_cbt, code, wp, lp);
}

std::vector<UINT> g_hooked;
HHOOK g_cwp = 0;
// A WH_CALLWNDPROC hook is shown a sent message before the window's procedure gets it, so the
// vector holds the messages in sending order.
LRESULT CALLBACK SeeSends(int code, WPARAM wp, LPARAM lp) {
  auto* c = reinterpret_cast<CWPSTRUCT*>(lp);
  g_hooked.push_back(c->message);
  return CallNextHookEx(g_cwp, code, wp, lp);
}

TEST_F(UserTest, HooksSeeCreationAndCanRefuseIt) {
  g_cbt = SetWindowsHookEx(WH_CBT, RefuseCreate, 0, 0);
  g_cwp = SetWindowsHookEx(WH_CALLWNDPROC, SeeSends, 0, 0);
  g_hooked.clear();
  EXPECT_EQ(CreateWindow(kClass, "refuse", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
  // The CBT hook is asked before the first message is sent, so a refused window leaves no trace in
  // the other hook.
  EXPECT_TRUE(g_hooked.empty());
  HWND w = CreateWindow(kClass, "fine", WS_OVERLAPPED, 0, 0, 200, 100, 0, 0, 0, nullptr);
  EXPECT_TRUE(w);
  // One call for the refused window and one for the window that was made.
  EXPECT_EQ(g_cbtCreates, 2);
  ASSERT_GE(g_hooked.size(), 2u);
  EXPECT_EQ(g_hooked[0], WM_GETMINMAXINFO);
  EXPECT_EQ(g_hooked[1], WM_NCCREATE);
  EXPECT_TRUE(UnhookWindowsHookEx(g_cbt));
  EXPECT_TRUE(UnhookWindowsHookEx(g_cwp));
  // A hook handle is good for one removal; the second attempt reports failure.
  EXPECT_FALSE(UnhookWindowsHookEx(g_cwp));
}

TEST_F(UserTest, DestructionReachesParentThenChildrenAndLeavesStaleHandles) {
  HWND top = Top();
  HWND child = Child(top, 1, 0, 0, 10, 10);
  HWND grand = Child(child, 2, 0, 0, 5, 5);
  Log().clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : Log())
    if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY) order.emplace_back(s.hwnd, s.msg);
  // WM_DESTROY travels downwards from the top window, WM_NCDESTROY comes back up from the deepest
  // one. A parent can therefore still reach its children in WM_DESTROY, and has none left at its
  // own WM_NCDESTROY.
  std::vector<std::pair<HWND, UINT>> want{{top, WM_DESTROY},     {child, WM_DESTROY},
                                          {grand, WM_DESTROY},   {grand, WM_NCDESTROY},
                                          {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, want);
  // Calls on a destroyed window report failure or 0 and reach no procedure.
  for (HWND h : {top, child, grand}) {
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
  }
  // Handles of other kinds are no windows.
  HBRUSH brush = CreateSolidBrush(0x123456);
  EXPECT_FALSE(IsWindow(brush));
  EXPECT_FALSE(IsWindow(LoadCursor(0, IDC_ARROW)));
  DeleteObject(brush);
}

// Each window a hook heard of, and whether it was dead by then after its last message.
std::vector<std::pair<HWND, bool>>& Gone() {
  static std::vector<std::pair<HWND, bool>> gone;
  return gone;
}

// Notes whether the hook came at the right moment: the newest log entry must be this window's
// WM_NCDESTROY, and the handle must already have stopped being a window. A call made too early or
// too late records false.
void RecordGone(uint16_t hwnd) {
  const bool last = !Log().empty() && Log().back().hwnd == hwnd && Log().back().msg == WM_NCDESTROY;
  Gone().emplace_back(hwnd, last && !IsWindow(hwnd));
}

TEST_F(UserTest, WindowGoneHooksHearEveryWindowOnceItsLastMessageIsDone) {
  HWND top = Top();
  HWND child = Child(top, 1, 0, 0, 10, 10);
  HWND grand = Child(child, 2, 0, 0, 5, 5);
  Gone().clear();
  platform::AddWindowGoneHook(&RecordGone);
  platform::AddWindowGoneHook(&RecordGone);  // once is enough
  EXPECT_TRUE(DestroyWindow(top));
  // Three entries although the hook was added twice, in the order in which the windows receive
  // WM_NCDESTROY, deepest first.
  std::vector<std::pair<HWND, bool>> want{{grand, true}, {child, true}, {top, true}};
  EXPECT_EQ(Gone(), want);
  platform::RemoveWindowGoneHook(&RecordGone);
  // One removal is enough as well: a window created and destroyed afterwards leaves the count at
  // 3.
  DestroyWindow(Top());
  EXPECT_EQ(Gone().size(), 3u);
}

TEST_F(UserTest, AWindowMayDestroyItselfInItsOwnProcedure) {
  HWND w = Top();
  // The window dies while its own procedure is still running. The message sent to the dead handle
  // must not arrive, yet the 9 set afterwards must still reach the outer sender.
  Handler() = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_USER) return false;
    DestroyWindow(hwnd);
    SendMessage(hwnd, WM_USER + 1, 0, 0);
    *r = 9;
    return true;
  };
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 9);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(Count(w, WM_USER + 1), 0);
}

TEST_F(UserTest, RecursiveSendsFailInsteadOfOverflowing) {
  HWND w = Top();
  // Each level returns one more than the level inside it, and a refused send returns 0, so the
  // outermost result is the number of sends that got through: if the fourth were refused, the
  // result would be 3.
  Handler() = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
    if (msg != WM_USER) return false;
    *r = 1 + SendMessage(hwnd, WM_USER, wp + 1, 0);
    return true;
  };
  LRESULT depth = SendMessage(w, WM_USER, 0, 0);
  // The bounds leave the exact limit open: ordinary nesting must fit, and the recursion must stop
  // well before the stack runs out.
  EXPECT_GT(depth, 50);
  EXPECT_LT(depth, 1000);
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(UserTest, NewChildrenGoBelowTheirSiblings) {
  HWND top = Top();
  HWND a = Child(top, 1, 0, 0, 10, 10), b = Child(top, 2, 0, 0, 10, 10),
       c = Child(top, 3, 0, 0, 10, 10);
  // GW_CHILD gives the topmost child. The first one made is still on top, so the order from the
  // top is a, b, c.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // With a sent to the bottom the order is b, c, a, which the enumeration below must follow too.
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
  std::vector<HWND> seen;
  EnumChildWindows(
      top,
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      LPARAM(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{b, c, a}));
  EXPECT_EQ(GetParent(a), top);
  EXPECT_TRUE(IsChild(top, a));
  // A pop-up owned by a child is owned by its top-level window.
  HWND pop = CreateWindow(kClass, "pop", WS_POPUP | WS_CHILD, 0, 0, 20, 20, a, 0, 0, nullptr);
  // WS_POPUP prevails over WS_CHILD here, so the window passed as parent becomes an owner, and
  // ownership moves up from a to its top-level window.
  EXPECT_EQ(GetWindow(pop, GW_OWNER), top);
  EXPECT_EQ(GetParent(pop), top);
  // SetParent returns the former parent. The moved window is placed in front of its new siblings,
  // so it becomes the desktop's first child.
  EXPECT_EQ(SetParent(a, GetDesktopWindow()), top);
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);
  EXPECT_EQ(FindWindow(kClass, "pop"), pop);
  EXPECT_EQ(FindWindow("nosuchclass", nullptr), 0);
}

TEST_F(UserTest, TopmostWindowsStayAbove) {
  HWND t = CreateWindowEx(WS_EX_TOPMOST, kClass, "t", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0,
                          nullptr);
  HWND n = Top();
  // The second window is created later and would otherwise come to the front; the topmost style
  // keeps the first one above it.
  EXPECT_EQ(GetTopWindow(0), t);
  EXPECT_EQ(GetWindow(t, GW_HWNDNEXT), n);
}

struct FrameCase {
  DWORD style;
  DWORD exStyle;
  RECT client;  // of a 200 x 100 window at (0, 0)
  const char* name;
};

class FrameGeometry : public UserTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameGeometry, ClientAreaFollowsTheStyle) {
  const FrameCase& c = GetParam();
  // WS_POPUP is added because an overlapped window gets a caption even when its style names none,
  // which would spoil the plain and border cases.
  HWND w =
      CreateWindowEx(c.exStyle, kClass, "x", c.style | WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  RECT rc;
  GetClientRect(w, &rc);
  // The client rectangle starts at 0, 0 in its own coordinates, so it is moved to its screen
  // origin to compare with the table.
  RECT got{origin.x, origin.y, int16_t(origin.x + rc.right), int16_t(origin.y + rc.bottom)};
  EXPECT_TRUE(EqualRect(&got, &c.client))
      << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  RECT adjusted = c.client;
  AdjustWindowRectEx(&adjusted, c.style | WS_POPUP, FALSE, c.exStyle);
  // AdjustWindowRectEx makes no allowance for scroll bars, so only the other styles can be turned
  // back from client area to the full 200 x 100 window.
  if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
    RECT win{0, 0, 200, 100};
    EXPECT_TRUE(EqualRect(&adjusted, &win));
  }
}

// A border takes 1 pixel, a dialog or thick frame 4, and the caption 19 more: 1 + 19 = 20 and 4 +
// 19 = 23. A scroll bar takes 17 without a border, 200 - 17 = 183, but 16 with one, 199 - 16 =
// 183, because it overlaps the border line.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameGeometry,
    ::testing::Values(
        FrameCase{0, 0, {0, 0, 200, 100}, "Plain"},
        FrameCase{WS_BORDER, 0, {1, 1, 199, 99}, "Border"},
        FrameCase{WS_CAPTION, 0, {1, 20, 199, 99}, "Caption"},
        FrameCase{WS_DLGFRAME, 0, {4, 4, 196, 96}, "DialogFrame"},
        FrameCase{WS_CAPTION | WS_THICKFRAME, 0, {4, 23, 196, 96}, "CaptionThickFrame"},
        FrameCase{WS_CAPTION, WS_EX_DLGMODALFRAME, {4, 23, 196, 96}, "CaptionModalFrame"},
        FrameCase{WS_BORDER | WS_VSCROLL, 0, {1, 1, 183, 99}, "BorderVScroll"},
        FrameCase{WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {1, 1, 183, 83}, "BorderBothScrolls"},
        FrameCase{WS_VSCROLL, 0, {0, 0, 183, 100}, "VScroll"}),
    [](const ::testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

TEST_F(UserTest, HitTestsNameTheFrameParts) {
  // The window covers 100 to 399 across and 100 to 299 down, and the points are in screen
  // coordinates. Its frame is 4 pixels wide, so 101 and 398 fall on the sizing border, and 50, 50
  // lies outside altogether.
  HWND w = Top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
  struct {
    int x, y, hit;
  } cases[] = {{101, 101, HTTOPLEFT},     {250, 101, HTTOP},       {110, 110, HTSYSMENU},
               {250, 110, HTCAPTION},     {390, 110, HTMAXBUTTON}, {372, 110, HTMINBUTTON},
               {250, 150, HTCLIENT},      {390, 150, HTVSCROLL},   {101, 200, HTLEFT},
               {398, 298, HTBOTTOMRIGHT}, {50, 50, HTNOWHERE}};
  for (auto& c : cases)
    EXPECT_EQ(int16_t(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y))), c.hit)
        << c.x << "," << c.y;
}

TEST_F(UserTest, SetWindowPosReportsMovesAndSizes) {
  HWND w = Top(10, 10, 200, 100, WS_POPUP | WS_VISIBLE);
  Log().clear();
  SetWindowPos(w, 0, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Count(w, WM_WINDOWPOSCHANGING), 1);
  EXPECT_EQ(Count(w, WM_MOVE), 1);
  EXPECT_EQ(Count(w, WM_SIZE), 0);
  // WM_MOVE reports the client area's origin. This pop-up has no frame, so that equals the window
  // position.
  EXPECT_EQ(Last(w, WM_MOVE)->lp, MAKELPARAM(30, 40));
  Log().clear();
  MoveWindow(w, 30, 40, 120, 80, TRUE);
  // The position passed is the one the window already has, so only the size is reported.
  EXPECT_EQ(Count(w, WM_MOVE), 0);
  ASSERT_TRUE(Last(w, WM_SIZE));
  EXPECT_EQ(Last(w, WM_SIZE)->lp, MAKELPARAM(120, 80));
  RECT r;
  GetWindowRect(w, &r);
  // Left edge 30 plus the new width 120.
  EXPECT_EQ(r.right, 150);
  // The application may change the position while it is being changed.
  Handler() = [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
    if (msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->x = 7;
    return false;
  };
  SetWindowPos(w, 0, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  GetWindowRect(w, &r);
  // The call asked for 60, but the handler wrote 7 into the WINDOWPOS that lp points to, and the
  // manager reads that structure back before it moves the window.
  EXPECT_EQ(r.left, 7);
}

TEST_F(UserTest, DeferredPositionsApplyTogether) {
  HWND top = Top();
  HWND a = Child(top, 1, 0, 0, 10, 10), b = Child(top, 2, 0, 0, 10, 10);
  HDWP d = BeginDeferWindowPos(2);
  // Each call returns the handle to use from then on, which may differ from the one passed, so the
  // result is always taken back into d.
  d = DeferWindowPos(d, a, 0, 5, 6, 20, 30, SWP_NOZORDER);
  d = DeferWindowPos(d, b, 0, 40, 50, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  ASSERT_TRUE(d);
  EXPECT_TRUE(EndDeferWindowPos(d));
  // Ending the list uses up its handle, so a second end fails.
  EXPECT_FALSE(EndDeferWindowPos(d));
  POINT p{0, 0};
  // Maps the child's own origin into its parent, which gives the position within the parent's
  // client area whatever frame the parent has.
  MapWindowPoints(a, top, &p, 1);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  RECT r;
  GetClientRect(a, &r);
  EXPECT_EQ(r.right, 20);
  EXPECT_EQ(r.bottom, 30);
  // A stale window in the list ends the whole list.
  HDWP bad = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(bad, HWND(0x0A02 + 0x1000), 0, 0, 0, 0, 0, 0), 0);
}

TEST_F(UserTest, ShowWindowMinimisesMaximisesAndRestores) {
  HWND w = Top(50, 60, 300, 200);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_EQ(Last(w, WM_SIZE)->wp, SIZE_MAXIMIZED);
  RECT r;
  GetWindowRect(w, &r);
  // A maximised window pushes its 4-pixel frame beyond the screen on each side, hence -4 on the
  // left and the screen width plus 4 on the right.
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN) + 4);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 50);
  // Back at the place from before maximising: top 60 plus height 200.
  EXPECT_EQ(r.bottom, 260);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(Last(w, WM_SIZE)->wp, SIZE_MINIMIZED);
  EXPECT_TRUE(OpenIcon(w));
  EXPECT_FALSE(IsIconic(w));
  // ShowWindow returns whether the window was visible before the call, so hiding it twice gives
  // true and then false.
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_FALSE(ShowWindow(w, SW_HIDE));
}

TEST_F(UserTest, DisabledChildrenPassTheMouseToTheirParent) {
  HWND top = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HWND a = Child(top, 1, 10, 10, 100, 100);
  // The parent sits at 0, 0 without a frame, so this point is the same in screen and in parent
  // client coordinates.
  POINT inA{50, 50};
  EXPECT_EQ(WindowFromPoint(inA), a);
  EnableWindow(a, FALSE);
  EXPECT_EQ(Last(a, WM_ENABLE)->wp, FALSE);
  EXPECT_EQ(WindowFromPoint(inA), top);
  testkit::Click(50, 50);
  testkit::PumpMessages();
  EXPECT_EQ(Count(a, WM_LBUTTONDOWN), 0);
  ASSERT_TRUE(Last(top, WM_LBUTTONDOWN));
  EXPECT_EQ(Last(top, WM_LBUTTONDOWN)->lp, MAKELPARAM(50, 50));
  // ChildWindowFromPoint goes by position alone and still finds the disabled child that
  // WindowFromPoint passed over.
  EXPECT_EQ(ChildWindowFromPoint(top, inA), a);
}

TEST_F(UserTest, TransparentWindowsLetTheMouseThrough) {
  HWND top = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HWND under = Child(top, 1, 10, 10, 100, 100);
  HWND over = Child(top, 2, 10, 10, 100, 100);
  // New children go to the bottom, so without this the second one would lie beneath the first and
  // the test would prove nothing.
  SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Handler() = [over](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (hwnd == over && msg == WM_NCHITTEST) {
      *r = HTTRANSPARENT;
      return true;
    }
    return false;
  };
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), under);
  testkit::Click(50, 50);
  testkit::PumpMessages();
  // The click takes the same route as the query above: the upper window declines the point, and
  // the sibling below gets the button message.
  EXPECT_EQ(Count(under, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(over, WM_LBUTTONDOWN), 0);
}

TEST_F(UserTest, WindowTextAndProperties) {
  HWND w = Top();
  SetWindowText(w, "Caption");
  char buf[5];
  // Five bytes hold four characters and the terminator, while the length asked for next is that of
  // the whole text.
  EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Capt");
  EXPECT_EQ(GetWindowTextLength(w), 7);
  EXPECT_EQ(FindWindow(nullptr, "CAPTION"), w);
  EXPECT_TRUE(SetProp(w, "Key", 42));
  EXPECT_EQ(GetProp(w, "KEY"), 42);
  EXPECT_EQ(GetProp(w, "other"), 0);
}

}  // namespace

namespace {

TEST_F(UserTest, DraggingTheFrameMovesAndSizesTheWindow) {
  HWND w = Top(100, 100, 300, 200);
  testkit::PumpMessages();
  // Moves the pointer by 50 and 40, so the window goes from 100, 100 to 150, 140 with its size
  // unchanged.
  testkit::Drag(250, 110, 300, 150);  // by the caption
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right - r.left, 300);
  // The right edge is now 450, so the border is gripped at 449 and pulled to 499, which widens the
  // window from 300 to 350.
  testkit::Drag(r.right - 1, 250, r.right + 49, 250);  // the right border
  testkit::PumpMessages();
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 350);
  EXPECT_EQ(r.left, 150);
}

TEST_F(UserTest, DraggingAThumbTracksAndPositions) {
  HWND w = Top(0, 0, 300, 300, WS_POPUP | WS_BORDER | WS_VSCROLL | WS_VISIBLE);
  SetScrollRange(w, SB_VERT, 0, 100, TRUE);
  testkit::PumpMessages();
  Log().clear();
  // The thumb sits just below the top arrow; drag it half way down.
  RECT wr;
  GetWindowRect(w, &wr);
  // Nine pixels in from the right edge falls inside the bar. Downwards come the 1-pixel border,
  // the 17-pixel arrow and 8 pixels more, about the middle of the thumb.
  int x = wr.right - 9, y = wr.top + 1 + 17 + 8;
  testkit::Drag(x, y, x, y + 120);
  testkit::PumpMessages();
  std::vector<WPARAM> codes;
  for (const Seen& s : Log())
    if (s.hwnd == w && s.msg == WM_VSCROLL) codes.push_back(s.wp);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), SB_THUMBTRACK);
  // Letting go sends the final position first and SB_ENDSCROLL last, so the position is the last
  // but one.
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  const Seen* pos = nullptr;
  for (const Seen& s : Log())
    if (s.msg == WM_VSCROLL && s.wp == SB_THUMBPOSITION) pos = &s;
  ASSERT_TRUE(pos);
  // The bar is nearly 300 high; without two arrows and the thumb, some 250 pixels of travel
  // remain. A drag of 120 is thus about 48 of the range 0 to 100, and the bounds allow for
  // rounding.
  EXPECT_GT(LOWORD(pos->lp), 40);
  EXPECT_LT(LOWORD(pos->lp), 60);
}

}  // namespace

namespace {

TEST_F(UserTest, HandlesOfTheWrongKindFail) {
  HWND w = Top();
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 1, "x");
  HBRUSH brush = CreateSolidBrush(0);
  HWND gone = Top();
  DestroyWindow(gone);
  // Windows taken for menus, menus and brushes taken for windows, stale ones.
  for (HANDLE h : {HANDLE(menu), HANDLE(brush), HANDLE(gone), HANDLE(0xFFF0)}) {
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetDlgItem(h, 1), 0);
    EXPECT_EQ(GetParent(h), 0);
    EXPECT_EQ(SetFocus(h), 0);
    EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetDC(h), 0);
    EXPECT_FALSE(SetWindowPos(h, 0, 0, 0, 1, 1, 0));
  }
  for (HANDLE h : {HANDLE(w), HANDLE(brush), HANDLE(0)}) {
    EXPECT_FALSE(IsMenu(h));
    EXPECT_EQ(GetMenuItemCount(h), -1);
    EXPECT_FALSE(TrackPopupMenu(h, 0, 0, 0, 0, w, nullptr));
    EXPECT_FALSE(AppendMenu(h, MF_STRING, 1, "x"));
    // SetMenu with 0 is a legitimate call that takes the menu away and may succeed, so a true
    // result counts against it only when h is not 0.
    EXPECT_FALSE(SetMenu(w, h) && h);
  }
  // With MF_POPUP the third argument is taken as a submenu handle, and a window in its place is
  // refused.
  EXPECT_FALSE(AppendMenu(menu, MF_POPUP, w, "not a menu"));
  EXPECT_EQ(TranslateAccelerator(w, HACCEL(menu), nullptr), 0);
  DestroyMenu(menu);
  DeleteObject(brush);
}

}  // namespace

namespace {

TEST_F(UserTest, TestsCanGiveTheScreenAnotherSize) {
  RECT before;
  // Kept so that the real size can be put back at the end, for the sake of the tests that follow.
  GetWindowRect(GetDesktopWindow(), &before);
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  RECT r;
  GetClientRect(GetDesktopWindow(), &r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  // Sizes no rectangle can hold are refused and change nothing.
  for (auto [w, h] : {std::pair{0, 480}, std::pair{640, -1}, std::pair{40000, 480}})
    EXPECT_FALSE(platform::SetScreenSizeForTests(w, h));
  // The width is still 640 after a zero, a negative and a too large size; 40000 is beyond 32767,
  // the most a signed 16-bit coordinate holds.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  ASSERT_TRUE(platform::SetScreenSizeForTests(before.right, before.bottom));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), before.right);
}

// The host's window resized: the screen and its pixels take the new size, a maximised window
// fills the new screen as SIZE_MAXIMIZED, another window keeps its place, and all is painted
// again; sizes out of range change nothing.
TEST_F(UserTest, TheDesktopFollowsTheHostsWindowWhenItIsResized) {
  const int oldWidth = GetSystemMetrics(SM_CXSCREEN), oldHeight = GetSystemMetrics(SM_CYSCREEN);
  HWND big = CreateWindow(kClass, "big", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, 0, 0,
                          0, nullptr);
  HWND small = CreateWindow(kClass, "small", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 200, 100, 0,
                            0, 0, nullptr);
  ShowWindow(big, SW_SHOWMAXIMIZED);
  UpdateWindow(big);
  UpdateWindow(small);
  // Maximising has already sent a WM_SIZE; clearing the log makes sure that the one found below
  // comes from the resize.
  Log().clear();
  ASSERT_TRUE(platform::ResizeDesktop(1300, 900));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1300);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);
  EXPECT_EQ(platform::DesktopSurface().Width(), 1300);
  EXPECT_EQ(platform::DesktopSurface().Height(), 900);
  RECT desk;
  GetWindowRect(GetDesktopWindow(), &desk);
  EXPECT_EQ(desk.right, 1300);
  EXPECT_EQ(desk.bottom, 900);
  RECT client;
  GetClientRect(big, &client);
  const Seen* size = Last(big, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wp, WPARAM(SIZE_MAXIMIZED));
  EXPECT_EQ(LOWORD(size->lp), client.right);
  EXPECT_EQ(HIWORD(size->lp), client.bottom);
  RECT frame;
  GetWindowRect(big, &frame);
  // Inequalities, because a maximised frame may reach beyond the edges of the screen.
  EXPECT_LE(frame.left, 0);
  EXPECT_GE(frame.right, 1300);
  EXPECT_GE(frame.bottom, 900);
  EXPECT_TRUE(IsZoomed(big));
  RECT place;
  GetWindowRect(small, &place);
  EXPECT_EQ(place.left, 40);
  EXPECT_EQ(place.right, 240);
  EXPECT_EQ(Count(small, WM_SIZE), 0);
  RECT dirty;
  // UpdateWindow emptied both update regions before the resize, so anything waiting to be painted
  // now was added by it.
  EXPECT_TRUE(GetUpdateRect(small, &dirty, FALSE));
  EXPECT_TRUE(GetUpdateRect(big, &dirty, FALSE));
  // Restored, the maximised window goes back to where it was before it was maximised.
  ShowWindow(big, SW_RESTORE);
  GetWindowRect(big, &place);
  EXPECT_EQ(place.left, 10);
  EXPECT_EQ(place.right, 310);
  for (auto [w, h] : {std::pair{63, 600}, std::pair{800, 8193}, std::pair{0, 0}})
    EXPECT_FALSE(platform::ResizeDesktop(w, h)) << w << "x" << h;
  // None of the refused sizes changed the screen, which still has the width of the last accepted
  // one.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1300);
  ASSERT_TRUE(platform::ResizeDesktop(oldWidth, oldHeight));
  EXPECT_EQ(platform::DesktopSurface().Width(), oldWidth);
  DestroyWindow(big);
  DestroyWindow(small);
}

// A window over the whole screen (a full-screen view, a show) covers the resized screen, and a
// smaller one that the shrunk screen would leave partly off it comes back on it with its size;
// one on the screen, or left of or above it by its own placing, keeps its place.
TEST_F(UserTest, AResizedDesktopKeepsItsWindowsOnTheScreen) {
  const int oldWidth = GetSystemMetrics(SM_CXSCREEN), oldHeight = GetSystemMetrics(SM_CYSCREEN);
  HWND full = Top(0, 0, oldWidth, oldHeight, WS_POPUP | WS_VISIBLE);
  // Worked for the first case: it is 200 x 100, so on a 600 x 400 screen its left becomes 600 -
  // 200 = 400 and its top 400 - 100 = 300. The one 700 wide would come to -100 and is held at 0.
  // The last has a negative left, so it stays put although its top, 500, is below the new bottom
  // edge.
  struct Case {
    RECT before, after;
  };
  // On the 600 x 400 screen the resize makes.
  const Case cases[] = {
      {{700, 500, 900, 600}, {400, 300, 600, 400}},  // beyond both edges
      {{450, 100, 650, 200}, {400, 100, 600, 200}},  // across the right edge
      {{100, 380, 200, 480}, {100, 300, 200, 400}},  // across the bottom edge
      {{100, 100, 300, 200}, {100, 100, 300, 200}},  // inside
      {{500, 0, 1200, 100}, {0, 0, 700, 100}},       // wider than the screen
      {{-50, 500, 50, 550}, {-50, 500, 50, 550}},    // left of the screen by its placing
  };
  std::vector<HWND> windows;
  for (const Case& c : cases)
    windows.push_back(Top(c.before.left, c.before.top, c.before.right - c.before.left,
                          c.before.bottom - c.before.top, WS_POPUP | WS_VISIBLE));
  ASSERT_TRUE(platform::ResizeDesktop(600, 400));
  RECT r;
  GetWindowRect(full, &r);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 400);
  // The covering window must also be told of its new size, not merely be given a larger or smaller
  // rectangle.
  const Seen* size = Last(full, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(LOWORD(size->lp), 600);
  for (size_t i = 0; i < windows.size(); ++i) {
    GetWindowRect(windows[i], &r);
    EXPECT_TRUE(EqualRect(&r, &cases[i].after))
        << i << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  }
  // Larger again: the full-screen window follows; the others stay where they came to.
  ASSERT_TRUE(platform::ResizeDesktop(oldWidth, oldHeight));
  GetWindowRect(full, &r);
  EXPECT_EQ(r.right, oldWidth);
  EXPECT_EQ(r.bottom, oldHeight);
  GetWindowRect(windows[0], &r);
  // The first case stays at 400, where the smaller screen had put it, and does not return to 700.
  EXPECT_EQ(r.left, 400);
  for (HWND w : windows) DestroyWindow(w);
  DestroyWindow(full);
}

// A desktop the settings size keeps its size whatever the host's window does.
TEST_F(UserTest, ADesktopTheSettingsSizeKeepsItsSize) {
  testkit::CScopedDisplayDepth depth(32);
  const std::string ini = platform::HomeDir() + "/platform.ini";
  // The lines are added to what the file already holds, so its other settings stay in force.
  testkit::WriteHostFile(ini, testkit::ReadHostFile(ini) + "Width=800\nHeight=600\n");
  // The size is taken from the settings when the platform starts over, so the file has to be
  // written before this.
  platform::ResetForTests();
  EXPECT_TRUE(platform::DesktopSizeIsFixed());
  EXPECT_EQ(platform::DesktopSurface().Width(), 800);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  // The same size is accepted in the resize test above; here it is refused because the settings
  // fix the size.
  EXPECT_FALSE(platform::ResizeDesktop(1300, 900));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(platform::DesktopSurface().Width(), 800);
}

}  // namespace

// A pop-up given a window, at its creation or later through SetParent, is owned by that
// window's top-level ancestor and stays a top-level window: it is not its owner's child, is
// not clipped to its owner, and goes with it when the owner is destroyed.
TEST_F(UserTest, AnOwnedPopUpIsATopLevelWindowNotClippedToItsOwner) {
  struct Case {
    const char* how;
    bool later;      // made without an owner and given one by SetParent
    bool fromChild;  // given a child of the owner, whose top-level window becomes the owner
  };
  const Case cases[] = {
      {"created owned", false, false},
      {"created over a child", false, true},
      {"given its owner later", true, false},
      {"given a child later", true, true},
  };
  platform::Surface& s = platform::DesktopSurface();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    HWND owner = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    HWND child = Child(owner, 1, 10, 10, 100, 100);
    HWND given = c.fromChild ? child : owner;
    // The pop-up covers 350 to 550 across and 250 to 350 down, while its owner ends at 400 and
    // 300, so the two overlap only in a corner.
    HWND popup = CreateWindow(kClass, "", WS_POPUP | WS_VISIBLE, 350, 250, 200, 100,
                              c.later ? 0 : given, 0, 0, nullptr);
    ASSERT_TRUE(popup);
    // The brush belongs to the class, not to this one window, and nothing is repainted by setting
    // it; the invalidation further down makes the pop-up show it.
    SetClassWord(popup, GCW_HBRBACKGROUND, COLOR_WINDOWFRAME + 1);  // black, like no other
    if (c.later) SetParent(popup, given);
    // The owner is the top-level window even when a child was given, and GetParent names the owner
    // for a pop-up although IsChild denies any kinship.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_FALSE(IsChild(owner, popup));
    // Its screen place is where it was put, and it stands among the top-level windows.
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, 350);
    EXPECT_EQ(r.top, 250);
    bool topLevel = false;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) topLevel |= h == popup;
    EXPECT_TRUE(topLevel);
    // Painted whole, beyond its owner's right and bottom edges, and in front of the owner.
    InvalidateRect(popup, nullptr, TRUE);
    // Paints at once, without waiting for the message loop, so that the pixels can be read next.
    UpdateWindow(popup);
    // This point lies past the owner's right and bottom edges and would stay unpainted if the
    // pop-up were clipped. The next one, 370, 270, lies within the owner and shows which window is
    // in front.
    EXPECT_EQ(s.Rgb(500, 320), 0x000000u);
    EXPECT_EQ(s.Rgb(370, 270), 0x000000u);
    POINT outside{500, 320};
    EXPECT_EQ(WindowFromPoint(outside), popup);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup)) << "an owned window goes with its owner";
    // Reached only when the check above has failed; it keeps a surviving pop-up from covering the
    // points the next case reads.
    if (IsWindow(popup)) DestroyWindow(popup);
  }
}
