// The Win16 packings the application relies on, checked exactly, and the
// queue's promises when it is full.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// ---- Keys reach an edit control as WM_KEYDOWN and WM_CHAR ----

std::string g_editChars;
int g_editKeyDowns = 0;
WNDPROC g_editProc = nullptr;

// Counts key-downs and collects characters, then hands every message on to the saved procedure, so
// the edit still behaves as an edit and its text can be checked as well.
LRESULT CALLBACK WatchEdit(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) ++g_editKeyDowns;
  if (msg == WM_CHAR) g_editChars.push_back(char(wp));
  return CallWindowProc(g_editProc, hwnd, msg, wp, lp);
}

TEST_F(UserTest, TypedTextReachesTheEditAsKeyDownsAndChars) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                           200, 24, top, HMENU(42), 0, nullptr);
  ASSERT_TRUE(edit);
  g_editChars.clear();
  g_editKeyDowns = 0;
  // SetWindowPtr returns the procedure it replaces. WatchEdit forwards to that value, so it has to
  // be stored before any typed key is pumped.
  g_editProc = WNDPROC(SetWindowPtr(edit, GWL_WNDPROC, LONG_PTR(WatchEdit)));
  SetFocus(edit);
  testkit::PumpMessages();
  testkit::TypeText("Ab 1");
  testkit::PumpMessages();
  EXPECT_EQ(g_editChars, "Ab 1");
  EXPECT_GE(g_editKeyDowns, 4);  // one per key, Shift besides
  char buf[16];
  EXPECT_EQ(GetWindowText(edit, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Ab 1");
  SetWindowPtr(edit, GWL_WNDPROC, LONG_PTR(g_editProc));
}

// ---- Timers and painting are synthesised: a full queue loses neither ----

TEST_F(UserTest, AFullQueueStillDeliversTimersAndPaints) {
  HWND w = Top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  int posted = 0;
  while (posted < 100000 && PostMessage(w, WM_USER, 0, 0)) ++posted;
  // Tells the two ways out of the loop apart: fewer than 100000 means a post was refused, so the
  // queue really is full. At the cap, the checks below would prove nothing.
  ASSERT_LT(posted, 100000);
  ASSERT_EQ(SetTimer(w, 9, 50, nullptr), 9);
  InvalidateRect(w, nullptr, TRUE);
  // The timer is set with a period of 50, so moving the clock by 10000 makes it long overdue
  // before the drain starts, while the queue is still full.
  platform::ClockAdvance(10000);
  int users = 0, timers = 0, paints = 0, guard = 0;
  // Both flags can only go from true to false, so one early arrival is remembered. They also stay
  // true if no timer or paint comes at all, which is why the counts are checked too.
  bool timerAfterPosts = true, paintAfterPosts = true;
  MSG m;
  // The guard is twice the cap on posts, so a full queue can be drained and the loop still ends if
  // timers or paints keep coming.
  while (guard++ < 200000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    if (m.message == WM_USER) ++users;
    if (m.message == WM_TIMER && m.wParam == 9) {
      ++timers;
      timerAfterPosts = timerAfterPosts && users == posted;
      // The second timer ends the drain, so the single paint expected below must turn up before
      // it.
      if (timers == 2) break;
    }
    if (m.message == WM_PAINT && m.hwnd == w) {
      ++paints;
      paintAfterPosts = paintAfterPosts && users == posted;
    }
    // WM_PAINT is made up for as long as the window has an update region. Dispatching gives the
    // window procedure the chance to validate it; otherwise the same paint would be counted again
    // and again.
    DispatchMessage(&m);
  }
  KillTimer(w, 9);
  EXPECT_EQ(users, posted);
  EXPECT_GE(timers, 1);
  EXPECT_EQ(paints, 1);
  // Posted messages come before the synthesised ones.
  EXPECT_TRUE(timerAfterPosts);
  EXPECT_TRUE(paintAfterPosts);
}

// ---- WM_COMMAND from controls: wParam = id, lParam = MAKELONG(hwnd, code) ----

struct CommandCase {
  const char* cls;
  DWORD style;
  bool click;  // clicked, else given the focus
  UINT code;
};

class CommandPacking : public UserTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandPacking, NotificationsCarryIdHandleAndCode) {
  const CommandCase& c = GetParam();
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  // An id with the top bit set: nothing may borrow wParam's bits.
  const UINT id = 0xFE02;
  HWND ctl = CreateWindow(c.cls, "Item", WS_CHILD | WS_VISIBLE | c.style, 20, 20, 120, 60, top,
                          HMENU(id), 0, nullptr);
  ASSERT_TRUE(ctl);
  testkit::PumpMessages();
  // Creating and showing the control can log messages of its own. They are pumped and dropped
  // here, so a match below comes from the click or the focus change.
  Log().clear();
  if (c.click)
    testkit::ClickClient(ctl, 5, 5);
  else
    SetFocus(ctl);
  testkit::PumpMessages();
  const Seen* found = nullptr;
  // There is no break, so the last match wins. The pointer refers into the log, which must stay
  // untouched until the checks are done.
  for (const Seen& s : Log())
    if (s.hwnd == top && s.msg == WM_COMMAND && HIWORD(s.lp) == c.code) found = &s;
  ASSERT_TRUE(found) << c.cls << " sent no notification " << c.code;
  // The whole of wParam is compared: 0xFE02 must arrive unchanged, without a notification code in
  // a high word as in Win32.
  EXPECT_EQ(found->wp, WPARAM(id));
  // The handle is the low word and the code the high word. BN_CLICKED is 0, so for the two button
  // cases lParam is just the handle.
  EXPECT_EQ(found->lp, MAKELPARAM(ctl, c.code));
}

INSTANTIATE_TEST_SUITE_P(Controls, CommandPacking,
                         ::testing::Values(CommandCase{"button", BS_PUSHBUTTON, true, BN_CLICKED},
                                           CommandCase{"button", BS_AUTOCHECKBOX, true, BN_CLICKED},
                                           CommandCase{"edit", WS_BORDER, false, EN_SETFOCUS},
                                           CommandCase{"listbox", WS_BORDER, false, LBN_SETFOCUS},
                                           CommandCase{"combobox", CBS_DROPDOWNLIST, false,
                                                       CBN_SETFOCUS}));

// ---- WM_CTLCOLOR: the control's HDC in wParam, MAKELONG(hwnd, type) ----

struct ColorCase {
  const char* cls;
  DWORD style;
  UINT type;
};

class CtlColorPacking : public UserTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(CtlColorPacking, ParentIsAskedWithTheControlsDC) {
  const ColorCase& c = GetParam();
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  // The DC is turned into its window while the message is being handled, because it need not be
  // valid once the control has finished painting.
  struct Asked {
    LPARAM lp;
    HWND dcWindow;
  };
  std::vector<Asked> asked;
  // Set before the control exists, so that requests made during its creation or first paint are
  // caught as well.
  Handler() = [&asked, top](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
    if (hwnd == top && msg == WM_CTLCOLOR) asked.push_back({lp, WindowFromDC(HDC(wp))});
    return false;
  };
  HWND ctl = CreateWindow(c.cls, "Item", WS_CHILD | WS_VISIBLE | c.style, 20, 20, 120, 40, top,
                          HMENU(7), 0, nullptr);
  ASSERT_TRUE(ctl);
  testkit::PumpMessages();
  Handler() = nullptr;
  // Without this check the loop below would pass with nothing to look at.
  ASSERT_FALSE(asked.empty()) << c.cls << " never asked its parent";
  for (const Asked& a : asked) {
    EXPECT_EQ(a.lp, MAKELPARAM(ctl, c.type));
    EXPECT_EQ(a.dcWindow, ctl);
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, CtlColorPacking,
                         ::testing::Values(ColorCase{"static", SS_LEFT, CTLCOLOR_STATIC},
                                           ColorCase{"edit", WS_BORDER, CTLCOLOR_EDIT},
                                           ColorCase{"listbox", WS_BORDER, CTLCOLOR_LISTBOX},
                                           ColorCase{"button", BS_PUSHBUTTON, CTLCOLOR_BTN},
                                           ColorCase{"button", BS_AUTOCHECKBOX, CTLCOLOR_BTN},
                                           ColorCase{"scrollbar", SBS_HORZ, CTLCOLOR_SCROLLBAR}));

// ---- WM_MENUSELECT: wParam = id (or pop-up), MAKELONG(flags, menu) ----

TEST_F(UserTest, MenuSelectCarriesItemFlagsAndMenu) {
  HWND owner = Top(0, 0, 600, 400);
  testkit::PumpMessages();
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 611, "Inner");
  AppendMenu(menu, MF_STRING, 601, "&Plain");
  AppendMenu(menu, MF_STRING | MF_CHECKED, 602, "&Checked");
  // For a pop-up item the submenu's handle takes the place of the id, so the third row expects
  // WPARAM(sub) in wParam.
  AppendMenu(menu, MF_POPUP, sub, "&More");
  struct Row {
    int index;
    WPARAM wp;
    UINT flag;  // must be among the flags
  };
  const Row rows[] = {{0, 601, 0}, {1, 602, MF_CHECKED}, {2, WPARAM(sub), MF_POPUP}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    Log().clear();
    Handler() = [&row](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
      // TrackPopupMenu does not return while the menu is open. WM_ENTERIDLE tells the owner that
      // the menu loop has run out of input, which makes it the moment to feed in the mouse move
      // and the keys.
      if (msg == WM_ENTERIDLE) {
        // Aims at the middle of the row, counted from the menu's top at 100. If SM_CYMENU were 20,
        // row 1 would give 100 + 1 + 20 + 10 = 131.
        int y = 100 + 1 + GetSystemMetrics(SM_CYMENU) * row.index + GetSystemMetrics(SM_CYMENU) / 2;
        testkit::MouseMove(130, y);
        testkit::KeyPress(VK_ESCAPE);
        // Escape closes one menu level at a time, and resting on the third row may have opened its
        // pop-up, so one press might not be enough.
        testkit::KeyPress(VK_ESCAPE);
      }
      return false;
    };
    TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    Handler() = nullptr;
    testkit::PumpMessages();
    const Seen* hit = nullptr;
    for (const Seen& s : Log())
      if (s.hwnd == owner && s.msg == WM_MENUSELECT && s.wp == row.wp && !hit) hit = &s;
    ASSERT_TRUE(hit);
    // The high word names the menu that holds the item, so the pop-up row also expects menu here
    // and not sub.
    EXPECT_EQ(HIWORD(hit->lp), menu);
    EXPECT_TRUE(LOWORD(hit->lp) & MF_HILITE);
    // The plain row has flag 0, which makes this check hold for it whatever the flags are; the
    // other two rows need their bit set.
    EXPECT_EQ(LOWORD(hit->lp) & row.flag, row.flag);
    // A menu handle with its top bit set must not be sign-extended into the upper half of a 64-bit
    // lParam.
    EXPECT_EQ(uint64_t(hit->lp) >> 32, 0u);
    // The loop's end is announced with 0xFFFF and no menu.
    const Seen* last = Last(owner, WM_MENUSELECT);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->wp, 0);
    EXPECT_EQ(last->lp, MAKELPARAM(0xFFFF, 0));
  }
  // Destroying a menu also destroys the pop-ups attached to it, so sub needs no call of its own.
  DestroyMenu(menu);
}

// ---- IsDialogMessage offers every message to WH_MSGFILTER first ----

HHOOK g_filter = 0;
bool g_swallow = false;
std::vector<int> g_filterCodes;

// Records the hook code and adds a marker entry with message 0xFFFF to the log, holding the code
// in wp and the filtered message in lp. A nonzero result claims the message; otherwise it goes on
// down the hook chain.
LRESULT CALLBACK DialogFilter(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<MSG*>(lp);
  g_filterCodes.push_back(code);
  // Mark the moment in the message log, to see what came before.
  Log().push_back(Seen{m->hwnd, 0xFFFF, WPARAM(code), LPARAM(m->message)});
  if (g_swallow) return 1;
  return CallNextHookEx(g_filter, code, wp, lp);
}

struct FilterCase {
  UINT message;
  WPARAM wParam;
};

class DialogFilterOrder : public UserTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(DialogFilterOrder, TheHookComesFirstAndCanTakeTheMessage) {
  const FilterCase& c = GetParam();
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
  HWND a = Child(dlg, 1, 0, 0, 20, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP);
  // A second tab stop in the same group gives Tab and Down somewhere to go, so focus staying on
  // the first child means something.
  HWND b = Child(dlg, 2, 0, 30, 20, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  (void)b;
  SetFocus(a);
  g_filter = SetWindowsHookEx(WH_MSGFILTER, DialogFilter, 0, 0);
  MSG m{};
  m.hwnd = a;
  m.message = c.message;
  m.wParam = c.wParam;
  for (bool swallow : {true, false}) {
    SCOPED_TRACE(swallow);
    g_swallow = swallow;
    g_filterCodes.clear();
    Log().clear();
    SetFocus(a);
    // SetFocus may log messages itself. After this second clear, the front entry is the first
    // thing IsDialogMessage caused.
    Log().clear();
    BOOL taken = IsDialogMessage(dlg, &m);
    // Comparing whole vectors also rejects a second call of the hook for the same message.
    ASSERT_EQ(g_filterCodes, std::vector<int>{MSGF_DIALOGBOX});
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().msg, 0xFFFFu);  // nothing reached the control before the hook
    EXPECT_EQ(Log().front().lp, LPARAM(c.message));
    if (swallow) {
      EXPECT_TRUE(taken);
      EXPECT_EQ(Log().size(), 1u);  // not even WM_GETDLGCODE
      EXPECT_EQ(GetFocus(), a);
    } else {
      EXPECT_GE(Count(a, WM_GETDLGCODE), 1);  // asked only after the hook
    }
  }
  UnhookWindowsHookEx(g_filter);
  DestroyWindow(dlg);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogFilterOrder,
                         ::testing::Values(FilterCase{WM_KEYDOWN, VK_TAB},
                                           FilterCase{WM_KEYDOWN, VK_DOWN},
                                           FilterCase{WM_KEYDOWN, VK_F1},
                                           FilterCase{WM_CHAR, 'x'}));

}  // namespace

namespace {

// ---- Enter in a dialog sends the default button's id ----

WNDPROC g_dialogProc = nullptr;

LRESULT CALLBACK WatchDialog(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Log().push_back(Seen{hwnd, msg, wp, lp});
  return CallWindowProc(g_dialogProc, hwnd, msg, wp, lp);
}

TEST_F(UserTest, EnterSendsTheDefaultIdOrTheFocusedPushButtons) {
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
  // Subclassed so that WM_COMMAND sent to the dialog appears in the log, where Last can find it.
  g_dialogProc = WNDPROC(SetWindowPtr(dlg, GWL_WNDPROC, LONG_PTR(WatchDialog)));
  HWND field = Child(dlg, 5, 0, 0, 50, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  HWND go = CreateWindow("button", "Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 30,
                         50, 20, dlg, HMENU(20), 0, nullptr);
  HWND other = CreateWindow("button", "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            0, 60, 50, 20, dlg, HMENU(21), 0, nullptr);
  SendMessage(dlg, DM_SETDEFID, 20, 0);
  // The id comes back in the low word and DC_HASDEFID in the high word.
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(20, DC_HASDEFID));
  struct Row {
    HWND focus;
    WPARAM id;
    HWND button;
  };
  // With the focus on the plain field, Enter falls back to the default id 20. With it on the other
  // push button, that button's own 21 wins although the default is still 20.
  for (const Row& row : {Row{field, 20, go}, Row{other, 21, other}}) {
    SetFocus(row.focus);
    Log().clear();
    MSG m{};
    m.hwnd = row.focus;
    m.message = WM_KEYDOWN;
    m.wParam = VK_RETURN;
    EXPECT_TRUE(IsDialogMessage(dlg, &m));
    const Seen* c = Last(dlg, WM_COMMAND);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->wp, row.id);
    // lParam names the button that counts as clicked, so for the first row it is go and not the
    // focused field.
    EXPECT_EQ(c->lp, MAKELPARAM(row.button, BN_CLICKED));
  }
  SetWindowPtr(dlg, GWL_WNDPROC, LONG_PTR(g_dialogProc));
  DestroyWindow(dlg);
}

}  // namespace

namespace {

// ---- What was queued for a destroyed window dies with it ----

TEST_F(UserTest, PostsTimersAndPaintsOfADestroyedWindowLeaveTheQueue) {
  HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  ASSERT_TRUE(PostMessage(w, WM_USER + 7, 1, 2));
  ASSERT_EQ(SetTimer(w, 4, 20, nullptr), 4);
  InvalidateRect(w, nullptr, TRUE);
  // The post, the timer and the invalid area are all still pending here, because nothing has been
  // pumped since they were made.
  DestroyWindow(w);
  // Takes the clock well past the timer's period of 20, so a timer that outlived its window would
  // show up in the loop below.
  platform::ClockAdvance(500);
  // A stale handle is reused later: nothing may still be addressed to it.
  MSG m;
  int seen = 0;
  while (seen < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    ++seen;
    EXPECT_NE(m.hwnd, w) << "message " << m.message;
  }
  // Fails because destroying the window has already removed its timer.
  EXPECT_FALSE(KillTimer(w, 4));
}

}  // namespace

namespace {

// ---- Tab and the arrows across two radio groups of a modeless dialog ----

void PumpThroughDialog(HWND dlg) {
  MSG m;
  for (int n = 0; n < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD); ++n) {
    // A true result means the message has been dealt with, and dispatching it again would handle
    // the key twice.
    if (IsDialogMessage(dlg, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

TEST_F(UserTest, TabEntersARadioGroupAtItsCheckedButton) {
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  auto radio = [dlg](int id, DWORD extra, int y) {
    return CreateWindow("button", "r", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | extra, 10, y,
                        80, 16, dlg, HMENU(id), 0, nullptr);
  };
  HWND a1 = radio(101, WS_GROUP | WS_TABSTOP, 10);
  radio(102, 0, 30);
  radio(201, WS_GROUP | WS_TABSTOP, 60);
  radio(202, 0, 80);
  // WS_GROUP starts a new group here, which ends the second radio group at 202.
  CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 10,
               120, 60, 20, dlg, HMENU(IDOK), 0, nullptr);
  SetFocus(a1);
  PumpThroughDialog(dlg);
  struct Step {
    uint16_t key;
    bool shift;
    int focus;
  };
  // Down moves from 101 to 102 and checks it. Two Tabs go through 201 to OK, and the next wraps
  // round to 102, the checked button, rather than to 101, the first of its group. Up returns to
  // 101, then Shift+Tab wraps back to OK and on to 201.
  const Step steps[] = {{VK_DOWN, false, 102}, {VK_TAB, false, 201}, {VK_TAB, false, IDOK},
                        {VK_TAB, false, 102},  {VK_UP, false, 101},  {VK_TAB, true, IDOK},
                        {VK_TAB, true, 201}};
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    if (s.shift)
      testkit::Chord({VK_SHIFT}, s.key);
    else
      testkit::KeyPress(s.key);
    PumpThroughDialog(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
  }
  // The check follows the arrow keys: Down gave it to 102, and Up brought it back to 101 and
  // cleared 102.
  EXPECT_EQ(IsDlgButtonChecked(dlg, 101), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 102), 0u);
  DestroyWindow(dlg);
}

}  // namespace
