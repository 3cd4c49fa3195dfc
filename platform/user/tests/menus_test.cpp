// Menus: pop-up tracking and cascades, the system menu, accelerators, menus
// from resources and what WM_MENUSELECT carries; owner-drawn, bitmap and
// check-bitmap items, pop-up columns, the bar's right-aligned items, and the
// keyboard menu mode of windows and dialogs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/module.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// TrackPopupMenu comes back when the menu has closed, so the pointer input cannot follow the call.
// It is set up beforehand as idle steps, which play on the owner while the menu waits, and the
// owner's log is read afterwards.
TEST_F(UserTest, TrackPopupMenuClickSendsTheItemsCommand) {
  HWND owner = Top(0, 0, 600, 400);
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 501, "&First");
  AppendMenu(menu, MF_STRING, 502, "&Second");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING | MF_GRAYED, 503, "Third");
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 1), 502u);
  EXPECT_EQ(GetMenuState(menu, 503, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  CheckMenuItem(menu, 501, MF_BYCOMMAND | MF_CHECKED);
  // 501 was checked by command and is read here by position 0: both ways of naming an item must
  // reach the same one.
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
  // The counter and the hook handle are static because the filter is passed as a plain function
  // pointer, so its lambda cannot capture locals.
  static int menuFilter = 0;
  static HHOOK hook = 0;
  hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        if (code == MSGF_MENU) ++menuFilter;
        return CallNextHookEx(hook, code, wp, lp);
      },
      0, 0);
  // The 1 is the pop-up's border. With rows 20 high, y is 100 + 1 + 20 + 10 = 131, the middle of
  // the second row, which is item 502.
  IdleSteps() = {[](HWND) {
    // The second item of a menu at (100, 100): items are SM_CYMENU high.
    int y = 100 + 1 + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYMENU) / 2;
    testkit::MouseMove(130, y);
    testkit::Click(130, y);
  }};
  RunIdleStepsOn(owner);
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr));
  EXPECT_GT(menuFilter, 0);
  EXPECT_EQ(Count(owner, WM_INITMENUPOPUP), 1);
  // The menu's command may still be waiting in the owner's queue when the call returns, so the
  // queue is pumped before the log is read.
  testkit::PumpMessages();
  const Seen* cmd = Last(owner, WM_COMMAND);
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->wp, 502);
  // A zero lParam tells a menu command from one sent by a control or an accelerator.
  EXPECT_EQ(cmd->lp, 0);
  // A click outside closes the menu without a command.
  Log().clear();
  // (500, 350) still lies in the 600 x 400 owner but well away from the pop-up at (100, 100). The
  // log was cleared first, so the earlier 502 cannot be counted here.
  IdleSteps() = {[](HWND) { testkit::Click(500, 350); }};
  TrackPopupMenu(menu, 0, 100, 100, 0, owner, nullptr);
  testkit::PumpMessages();
  EXPECT_EQ(Count(owner, WM_COMMAND), 0);
  UnhookWindowsHookEx(hook);
  // The pop-up was not attached to a window, so no window destroys it and the test has to.
  // Tracking the dead handle must then fail at once; no idle step is set up to close a menu there.
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
}

TEST_F(UserTest, TheSystemMenuHasTheWindows31Items) {
  HWND w = Top();
  // FALSE asks for this window's own copy of the system menu, which may be changed without
  // touching the menus of other windows.
  HMENU sys = GetSystemMenu(w, FALSE);
  ASSERT_EQ(GetMenuItemCount(sys), 9);
  // The zeros at positions 5 and 7 are the separators, which report an id of 0.
  const UINT want[] = {SC_RESTORE, SC_MOVE,  SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE,
                       0,          SC_CLOSE, 0,       SC_TASKLIST};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GetMenuItemID(sys, i), want[i]) << i;
  // Position 7 is the second separator. Once it is gone SC_TASKLIST moves up into its place, which
  // does not matter to the next call because that one looks it up by command. Nine items less two
  // leaves seven.
  EXPECT_TRUE(DeleteMenu(sys, 7, MF_BYPOSITION));
  EXPECT_TRUE(DeleteMenu(sys, SC_TASKLIST, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(sys), 7);
  EXPECT_EQ(GetMenuCheckMarkDimensions(), DWORD(MAKELONG(13, 13)));
}

TEST_F(UserTest, AcceleratorsSendCommandsWithTheirMark) {
  HWND w = Top();
  // The first entry names a virtual key and is matched against WM_KEYDOWN with Ctrl held. The
  // second lacks FVIRTKEY, so it is a character and is matched against WM_CHAR.
  ACCEL table[] = {{FVIRTKEY | FCONTROL, 'S', 900}, {0, 'q', 901}};
  HACCEL acc = CreateAcceleratorTable(table, 2);
  MSG m{w, WM_KEYDOWN, 'S', 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(w, acc, &m), 0);  // Ctrl is not down
  BYTE keys[256] = {};
  // The high bit of a key's byte means that it is down. The message itself stays the same; this
  // state alone turns the refused key above into a match.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  EXPECT_EQ(TranslateAccelerator(w, acc, &m), 1);
  const Seen* c = Last(w, WM_COMMAND);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->wp, 900);
  // The high word of lParam is 1 for a command that comes from an accelerator and 0 for one from a
  // menu.
  EXPECT_EQ(HIWORD(c->lp), 1);
  // Ctrl is let go again so that the plain 'q' below is tested without a modifier.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  MSG ch{w, WM_CHAR, 'q', 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(w, acc, &ch), 1);
  EXPECT_TRUE(DestroyAcceleratorTable(acc));
  EXPECT_EQ(TranslateAccelerator(w, acc, &ch), 0);
}

// An accelerator whose item is grey from the last time its pop-up was shown: the pop-up hears
// WM_INITMENUPOPUP first, as if opened, and the item its owner enables there sends its command.
// An item the owner keeps grey still swallows the key.
TEST(UserAccelerators, AGreyItemIsBroughtUpToDateBeforeItsKeyIsRefused) {
  // Both are static because the window procedure is a lambda without captures. The list is emptied
  // at the start, so a repeated run in the same process does not see old commands.
  static std::vector<UINT> commands;
  static bool enable = true;
  commands.clear();
  WNDCLASS wc{};
  wc.lpszClassName = "AcceleratorOwner";
  wc.lpfnWndProc = [](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    // wParam is the pop-up about to open. A search by command goes down into submenus, so 700 is
    // found from Edit as well as from the pop-up that holds it.
    if (msg == WM_INITMENUPOPUP)
      EnableMenuItem(HMENU(wp), 700, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    if (msg == WM_COMMAND) commands.push_back(UINT(wp));
    return DefWindowProc(w, msg, wp, lp);
  };
  ASSERT_TRUE(RegisterClass(&wc));
  HMENU bar = CreateMenu();
  HMENU edit = CreatePopupMenu();
  HMENU deeper = CreatePopupMenu();
  // 700 sits two levels below the bar and starts out grey, so it can be chosen only after the
  // owner has had its chance to enable it.
  AppendMenu(deeper, MF_STRING | MF_GRAYED, 700, "&Delete");
  AppendMenu(edit, MF_STRING, 699, "&Undo");
  AppendMenu(edit, MF_POPUP, UINT(deeper), "&More");
  AppendMenu(bar, MF_POPUP, UINT(edit), "&Edit");
  // The window takes over the bar, and the pop-ups hang from the bar. DestroyWindow at the end
  // therefore frees all three menus, and the test has no DestroyMenu.
  HWND w =
      CreateWindow("AcceleratorOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, bar, 0, nullptr);
  ASSERT_TRUE(w);
  ACCEL table[] = {{FVIRTKEY, VK_DELETE, 700}};
  HACCEL acc = CreateAcceleratorTable(table, 1);
  MSG del{w, WM_KEYDOWN, VK_DELETE, 1, 0, {0, 0}};
  // The item is grey when the key arrives, the owner enables it in WM_INITMENUPOPUP, and the
  // command goes out, so the list holds one 700.
  EXPECT_EQ(TranslateAccelerator(w, acc, &del), 1);
  EXPECT_EQ(commands, std::vector<UINT>{700});
  enable = false;
  // Now the owner greys the item again. The result is still 1, so a message loop would not pass
  // the key on, but no second 700 joins the list.
  EXPECT_EQ(TranslateAccelerator(w, acc, &del), 1);
  EXPECT_EQ(commands, std::vector<UINT>{700});
  EXPECT_EQ(GetMenuState(bar, 700, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  // The static flag outlives the test, so it is put back for a repeated run. For the same reason
  // the class is unregistered below, once its window is gone.
  enable = true;
  DestroyAcceleratorTable(acc);
  DestroyWindow(w);
  UnregisterClass("AcceleratorOwner", 0);
}

TEST(UserResources, MenusLoadFromTheModule) {
  HMENU m = LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(100));
  ASSERT_TRUE(m);
  ASSERT_EQ(GetMenuItemCount(m), 3);
  HMENU file = GetSubMenu(m, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 101u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(file, 102, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  char text[32];
  // Item 101 belongs to the File pop-up, yet it is looked up from the top menu: by command the
  // search covers the submenus too. The tab in the text divides the label from its shortcut.
  GetMenuString(m, 101, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Open...\tCtrl+O");
  EXPECT_EQ(GetMenuState(m, 201, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  // For an item that opens a pop-up, the low byte of the state holds flags and the next byte the
  // number of items in the pop-up, so the shift by 8 leaves 2.
  EXPECT_EQ(GetMenuState(m, 1, MF_BYPOSITION) >> 8, 2u);  // a pop-up of two items
  EXPECT_EQ(GetMenuItemID(GetSubMenu(GetSubMenu(m, 1), 1), 0), 301u);
  EXPECT_EQ(GetMenuItemID(m, 2), 401u);
  // An id with no menu behind it gives a null handle, not an empty menu.
  EXPECT_EQ(LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(999)), 0);
  DestroyMenu(m);
}

// A template as the resource compiler writes one, built by hand.
class MenuTemplate {
 public:
  MenuTemplate() { Word(0), Word(0); }  // version 0, the items right behind
  // Appends one item: a flags word, an id word unless it is a pop-up, then the text with its
  // closing zero. A pop-up has no id, so the one passed is ignored. The items after a pop-up are
  // its children until one carries MF_END. Item(MF_GRAYED | MF_END, 12, "E&xit") adds 2 + 2 + 6 =
  // 10 bytes.
  MenuTemplate& Item(uint16_t flags, uint16_t id, const char* text) {
    Word(flags);
    if (!(flags & MF_POPUP)) Word(id);
    for (const char* c = text; *c; ++c) m_bytes.push_back(uint8_t(*c));
    m_bytes.push_back(0);
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  // Stores the low byte first whatever the host's own order, so 0x0102 becomes 02 01.
  void Word(uint16_t w) {
    m_bytes.push_back(uint8_t(w));
    m_bytes.push_back(uint8_t(w >> 8));
  }
  std::vector<uint8_t> m_bytes;
};

TEST(UserResources, LoadMenuIndirectReadsTheTemplate) {
  MenuTemplate t;
  // Exit ends File. View holds just Zoom, which carries MF_END itself, and Zoom holds just Fit.
  // Fit's MF_END therefore closes Zoom and View together, and Help is read as the third and last
  // item of the top level.
  t.Item(MF_POPUP, 0, "&File")
      .Item(0, 11, "&New")
      .Item(0, 0, "")  // a separator
      .Item(MF_GRAYED | MF_END, 12, "E&xit")
      .Item(MF_POPUP, 0, "&View")
      .Item(MF_POPUP | MF_END, 0, "&Zoom")
      .Item(MF_CHECKED | MF_END, 21, "&Fit")
      .Item(MF_HELP | MF_END, 31, "&Help");
  HMENU m = LoadMenuIndirect(t.Bytes().data());
  ASSERT_TRUE(m);
  ASSERT_EQ(GetMenuItemCount(m), 3);
  HMENU file = GetSubMenu(m, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 11u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(m, 12, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  HMENU zoom = GetSubMenu(GetSubMenu(m, 1), 0);
  ASSERT_TRUE(zoom);
  EXPECT_EQ(GetMenuItemID(zoom, 0), 21u);
  EXPECT_EQ(GetMenuState(m, 21, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  char text[16];
  // The result counts the characters without the closing zero: "&Help" is 5.
  EXPECT_EQ(GetMenuString(m, 2, text, sizeof text, MF_BYPOSITION), 5);
  EXPECT_STREQ(text, "&Help");
  DestroyMenu(m);
  EXPECT_EQ(LoadMenuIndirect(nullptr), 0);
}

TEST(UserResources, LoadMenuIndirectOfAResourceMatchesLoadMenu) {
  HRSRC found = FindResource(platform_ThisModule(), MAKEINTRESOURCE(100), RT_MENU);
  ASSERT_TRUE(found);
  HGLOBAL bytes = LoadResource(platform_ThisModule(), found);
  ASSERT_TRUE(bytes);
  HMENU indirect = LoadMenuIndirect(LockResource(bytes));
  HMENU direct = LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(100));
  ASSERT_TRUE(indirect);
  ASSERT_TRUE(direct);
  // The same items, states and texts, level by level.
  std::function<void(HMENU, HMENU)> same = [&](HMENU a, HMENU b) {
    // ASSERT_EQ returns from this call of the lambda alone; the levels above go on with their next
    // items. It is also why the lambda must return void.
    ASSERT_EQ(GetMenuItemCount(a), GetMenuItemCount(b));
    for (int i = 0; i < GetMenuItemCount(a); ++i) {
      EXPECT_EQ(GetMenuState(a, i, MF_BYPOSITION), GetMenuState(b, i, MF_BYPOSITION)) << i;
      // Both buffers start out empty, so items without text, such as separators, compare equal
      // even if nothing is written into them.
      char ta[64] = "", tb[64] = "";
      GetMenuString(a, i, ta, sizeof ta, MF_BYPOSITION);
      GetMenuString(b, i, tb, sizeof tb, MF_BYPOSITION);
      EXPECT_STREQ(ta, tb);
      // An item without a submenu gives null here and is compared by its id. A pop-up is compared
      // by going down into it instead.
      if (HMENU sa = GetSubMenu(a, i)) {
        same(sa, GetSubMenu(b, i));
      } else {
        EXPECT_EQ(GetMenuItemID(a, i), GetMenuItemID(b, i));
      }
    }
  };
  same(indirect, direct);
  DestroyMenu(indirect);
  DestroyMenu(direct);
  // The lock is held until both menus have been compared and destroyed, then the resource is
  // unlocked and freed in that order.
  UnlockResource(bytes);
  FreeResource(bytes);
}

TEST(UserResources, AcceleratorsLoadFromTheModule) {
  HACCEL a = LoadAccelerators(platform_ThisModule(), "KEYS");
  ASSERT_TRUE(a);
  HWND w = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // 15 is the control character of Ctrl+O, O being the 15th letter. Ctrl is already part of the
  // character, so no keyboard state has to be set, unlike the Shift that the Delete entry below
  // asks for.
  MSG ctrlO{w, WM_CHAR, 15, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(w, a, &ctrlO), 1);
  MSG f1{w, WM_KEYDOWN, VK_F1, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(w, a, &f1), 1);
  MSG del{w, WM_KEYDOWN, VK_DELETE, 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(w, a, &del), 0);  // Shift is not down
  DestroyWindow(w);
  DestroyAcceleratorTable(a);
}

TEST_F(UserTest, PopupsCascadeToTheirSubmenus) {
  HWND owner = Top(0, 0, 600, 400);
  HMENU m = LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(100));
  HMENU edit = GetSubMenu(m, 1);
  int row = GetSystemMetrics(SM_CYMENU);
  // The first step rests the pointer on the second row, which opens the cascade. The second step
  // needs that window to exist already, so the two cannot be merged.
  IdleSteps() = {
      [row](HWND) { testkit::MouseMove(110, 100 + 1 + row + row / 2); },
      [row](HWND) {
        // Two windows of the menu class are open now, and the search is expected to give the upper
        // one. The first pop-up starts at x = 100, so a left edge beyond 110 shows that the
        // cascade was found.
        HWND sub = FindWindow("#32768", nullptr);
        RECT r;
        GetWindowRect(sub, &r);
        EXPECT_GT(r.left, 110);
        testkit::Click(r.left + 20, r.top + 1 + row / 2);
      },
  };
  RunIdleStepsOn(owner);
  EXPECT_TRUE(TrackPopupMenu(edit, 0, 100, 100, 0, owner, nullptr));
  testkit::PumpMessages();
  const Seen* cmd = Last(owner, WM_COMMAND);
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->wp, 301);
  EXPECT_EQ(FindWindow("#32768", nullptr), 0);
  // This destroys the loaded bar with its pop-ups. The tracked pop-up is one of them and must not
  // be destroyed separately.
  DestroyMenu(m);
}

// ---- WM_MENUSELECT: wParam = id (or pop-up), MAKELONG(flags, menu) ----

TEST_F(UserTest, MenuSelectCarriesItemFlagsAndMenu) {
  HWND owner = Top(0, 0, 600, 400);
  testkit::PumpMessages();
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 611, "Inner");
  AppendMenu(menu, MF_STRING, 601, "&Plain");
  AppendMenu(menu, MF_STRING | MF_CHECKED, 602, "&Checked");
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
    // The input is queued from WM_ENTERIDLE, when the menu is up and waiting. With rows 20 high,
    // index 2 gives y = 100 + 1 + 40 + 10 = 151. Resting on More may open its cascade, and then
    // the first Escape closes that and the second the pop-up. Returning false leaves the message
    // to its usual handling.
    Handler() = [&row](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
      if (msg == WM_ENTERIDLE) {
        int y = 100 + 1 + GetSystemMetrics(SM_CYMENU) * row.index + GetSystemMetrics(SM_CYMENU) / 2;
        testkit::MouseMove(130, y);
        testkit::KeyPress(VK_ESCAPE);
        testkit::KeyPress(VK_ESCAPE);
      }
      return false;
    };
    TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    // The handler holds a reference to this round's row, so it is removed before the round ends.
    // The pump after it clears away an Escape the menu did not need.
    Handler() = nullptr;
    testkit::PumpMessages();
    // The first matching message is kept. The pointer leads into the log, so it holds only as long
    // as the log is not changed.
    const Seen* hit = nullptr;
    for (const Seen& s : Log())
      if (s.hwnd == owner && s.msg == WM_MENUSELECT && s.wp == row.wp && !hit) hit = &s;
    ASSERT_TRUE(hit);
    EXPECT_EQ(HIWORD(hit->lp), menu);
    EXPECT_TRUE(LOWORD(hit->lp) & MF_HILITE);
    EXPECT_EQ(LOWORD(hit->lp) & row.flag, row.flag);
    // lParam can be wider than 32 bits here. Were the menu's word sign-extended, a handle with its
    // top bit set would fill the upper half with ones.
    EXPECT_EQ(uint64_t(hit->lp) >> 32, 0u);
    // The loop's end is announced with 0xFFFF and no menu.
    const Seen* last = Last(owner, WM_MENUSELECT);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->wp, 0);
    EXPECT_EQ(last->lp, MAKELPARAM(0xFFFF, 0));
  }
  DestroyMenu(menu);
}

}  // namespace

namespace {

// Unassigned names count on from the one before: kOpen is 502, kPageSetup 504, kCopy 602 and
// kDeeper 612.
enum : UINT {
  kNew = 501,
  kOpen,
  kPrint,
  kPageSetup,
  kCut = 601,
  kCopy,
  kDeep = 611,
  kDeeper,
  kHelp = 701
};

// "&File" (New, Open, and Print and Page Setup sharing their letter), "&Edit" (Cut, Copy, "&More"
// with Deep and Deeper) and a right-aligned "&Help" command.
struct Bar {
  HMENU bar, file, edit, more;
};

// The pop-ups are hung into one another and into the bar, so destroying the bar frees them all.
// The handles are returned as well so that tests can compare them with those in messages.
Bar MakeBar() {
  Bar b{CreateMenu(), CreatePopupMenu(), CreatePopupMenu(), CreatePopupMenu()};
  AppendMenu(b.file, MF_STRING, kNew, "&New");
  AppendMenu(b.file, MF_STRING, kOpen, "&Open...");
  AppendMenu(b.file, MF_STRING, kPrint, "&Print...");
  AppendMenu(b.file, MF_STRING, kPageSetup, "&Page Setup...");
  AppendMenu(b.more, MF_STRING, kDeep, "&Deep");
  AppendMenu(b.more, MF_STRING, kDeeper, "D&eeper");
  AppendMenu(b.edit, MF_STRING, kCut, "Cu&t");
  AppendMenu(b.edit, MF_STRING, kCopy, "&Copy");
  AppendMenu(b.edit, MF_POPUP, b.more, "&More");
  AppendMenu(b.bar, MF_POPUP, b.file, "&File");
  AppendMenu(b.bar, MF_POPUP, b.edit, "&Edit");
  AppendMenu(b.bar, MF_STRING | MF_HELP, kHelp, "&Help");
  return b;
}

// Takes the commands in the order they came. The test for a zero lParam leaves out those from
// accelerators and controls.
std::vector<WPARAM> MenuCommands(HWND w) {
  std::vector<WPARAM> out;
  for (const Seen& s : Log())
    if (s.hwnd == w && s.msg == WM_COMMAND && s.lp == 0) out.push_back(s.wp);
  return out;
}

class MenuTest : public UserTest {
 protected:
  // Fills m_bar, so a test must call this before it uses the bar. Pumping and then clearing the
  // log keeps the messages of creating and showing the window out of the test's counts. The window
  // owns the bar.
  HWND Frame() {
    m_bar = MakeBar();
    HWND w = CreateWindow(kClass, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 300, 0,
                          m_bar.bar, 0, nullptr);
    testkit::PumpMessages();
    Log().clear();
    return w;
  }
  // The middle of the bar's row, in screen coordinates, at x from the client's left.
  POINT BarPoint(HWND w, int x) {
    // Client y = 0 is the line just below the bar. Half a row up from it lies inside the bar: 10
    // pixels for a row of 20.
    POINT p = testkit::ClientPoint(w, x, 0);
    p.y = int16_t(p.y - GetSystemMetrics(SM_CYMENU) / 2);
    return p;
  }
  Bar m_bar{};
};

// ---- The keyboard menu mode ----

struct Key {
  // A virtual-key code. For letters that is the code of the capital, which is why the cases write
  // 'E' and not 'e'.
  uint16_t vk;
  bool alt;
};
// Alt pressed and released with no other key between, which is what starts the menu mode.
constexpr Key kAltAlone{VK_MENU, false};

struct KeyCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::vector<Key> keys;
  // The commands expected, in order; an empty list means the keys must choose nothing.
  std::vector<WPARAM> commands;
};

class MenuKeys : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeys, ChooseTheirItem) {
  const KeyCase& c = GetParam();
  HWND w = Frame();
  // All keys are pressed before the queue is pumped, so the menu's own loop picks up the later
  // ones while it runs.
  for (const Key& k : c.keys) {
    if (k.alt)
      testkit::Chord({VK_MENU}, k.vk);
    else
      testkit::KeyPress(k.vk);
  }
  testkit::PumpMessages();
  EXPECT_EQ(MenuCommands(w), c.commands);
  // The loop is over: no title stays highlighted.
  for (int i = 0; i < GetMenuItemCount(m_bar.bar); ++i)
    EXPECT_FALSE(GetMenuState(m_bar.bar, UINT(i), MF_BYPOSITION) & MF_HILITE) << i;
}

// Alt and a letter open a pop-up with its first item selected; F10 highlights File without opening
// it. In ASharedLetterStartsAfterTheHighlight, four Downs go from New through Open, Print and Page
// Setup back to New, so P finds Print. In LeftClosesTheCascadeOnly, Up wraps from Cut to More,
// Right opens the cascade, Left closes it, and Up reaches Copy.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuKeys,
    ::testing::Values(
        KeyCase{"F10RightDownEnter", {{VK_F10}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}}, {kCut}},
        KeyCase{"AltEDownEnter", {{'E', true}, {VK_DOWN}, {VK_RETURN}}, {kCopy}},
        KeyCase{"AltAloneEnterEnter", {kAltAlone, {VK_RETURN}, {VK_RETURN}}, {kNew}},
        KeyCase{"MnemonicInsideThePopup", {{'F', true}, {'O'}}, {kOpen}},
        KeyCase{"ASharedLetterOnlyHighlights", {{'F', true}, {'P'}, {VK_ESCAPE}, {VK_ESCAPE}}, {}},
        KeyCase{"ASharedLetterHighlightsTheFirst", {{'F', true}, {'P'}, {VK_RETURN}}, {kPrint}},
        KeyCase{
            "ASharedLetterAgainTheNext", {{'F', true}, {'P'}, {'P'}, {VK_RETURN}}, {kPageSetup}},
        KeyCase{
            "ASharedLetterGoesRound", {{'F', true}, {'P'}, {'P'}, {'P'}, {VK_RETURN}}, {kPrint}},
        KeyCase{"ASharedLetterStartsAfterTheHighlight",
                {{'F', true}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {'P'}, {VK_RETURN}},
                {kPrint}},
        KeyCase{"RightOpensACascadeAtItsFirstItem",
                {{'E', true}, {VK_UP}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}},
                {kDeeper}},
        KeyCase{"LeftClosesTheCascadeOnly",
                {{'E', true}, {VK_UP}, {VK_RIGHT}, {VK_LEFT}, {VK_UP}, {VK_RETURN}},
                {kCopy}},
        KeyCase{"RightAndLeftWalkOpenPopups",
                {{'F', true}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}},
                {kCopy}},
        KeyCase{"EscBacksOutOneLevel",
                {{VK_F10}, {VK_DOWN}, {VK_ESCAPE}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}},
                {kCut}},
        KeyCase{"EscTwiceLeaves", {{VK_F10}, {VK_DOWN}, {VK_ESCAPE}, {VK_ESCAPE}, {VK_RETURN}}, {}},
        KeyCase{"F10AgainLeaves", {{VK_F10}, {VK_F10}, {VK_RETURN}}, {}},
        KeyCase{"LeftPassesTheSystemBoxAndWraps",
                {{VK_F10}, {VK_LEFT}, {VK_LEFT}, {VK_RETURN}},
                {kHelp}},
        KeyCase{"AltLetterOfACommandTitle", {{'H', true}}, {kHelp}},
        KeyCase{"AltWithAnotherKeyIsNoMenu", {{VK_SHIFT, true}, {VK_RETURN}}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheMenuModeAnnouncesTitlesAndPopupsBeforeShowingThem) {
  HWND w = Frame();
  std::vector<int> filterCodes;
  // The hook procedure cannot capture, so it reaches the local list through this static pointer.
  // The hook must be removed before the list goes out of scope.
  static std::vector<int>* codes = nullptr;
  static HHOOK hook = 0;
  codes = &filterCodes;
  hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        codes->push_back(code);
        return CallNextHookEx(hook, code, wp, lp);
      },
      0, 0);
  // The owner grays Cut as the pop-up opens: the first item selected is Copy.
  // The title of what opens is highlighted.
  std::vector<int> hilited;
  // Greying Cut while the pop-up is being announced comes early enough to change which item is
  // selected first. The loop notes each highlighted title at that moment; as Edit alone opens, the
  // list must be just {1}.
  Handler() = [this, &hilited](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    if (msg == WM_INITMENUPOPUP && HMENU(wp) == m_bar.edit)
      EnableMenuItem(m_bar.edit, kCut, MF_BYCOMMAND | MF_GRAYED);
    if (msg == WM_INITMENUPOPUP)
      for (int i = 0; i < GetMenuItemCount(m_bar.bar); ++i)
        if (GetMenuState(m_bar.bar, UINT(i), MF_BYPOSITION) & MF_HILITE) hilited.push_back(i);
    return false;
  };
  // F10 selects File, Left the system box, Right File again and Right Edit. Down opens Edit on
  // Copy, as Cut is grey by then, and Enter chooses it.
  testkit::KeyPress(VK_F10);
  testkit::KeyPress(VK_LEFT);
  testkit::KeyPress(VK_RIGHT);
  testkit::KeyPress(VK_RIGHT);
  testkit::KeyPress(VK_DOWN);
  testkit::KeyPress(VK_RETURN);
  testkit::PumpMessages();
  Handler() = nullptr;
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(MenuCommands(w), std::vector<WPARAM>{kCopy});
  EXPECT_EQ(hilited, std::vector<int>{1});
  ASSERT_FALSE(filterCodes.empty());
  for (int code : filterCodes) EXPECT_EQ(code, MSGF_MENU);
  // What the owner heard, in order.
  std::vector<std::string> heard;
  HMENU sys = GetSystemMenu(w, FALSE);
  for (const Seen& s : Log()) {
    if (s.hwnd != w) continue;
    if (s.msg == WM_INITMENU) heard.push_back(HMENU(s.wp) == m_bar.bar ? "init bar" : "init ?");
    // The low word of lParam is the pop-up's position in its parent, 1 for Edit, and the high word
    // is 0 because it is not the system menu.
    if (s.msg == WM_INITMENUPOPUP)
      heard.push_back(HMENU(s.wp) == m_bar.edit && s.lp == MAKELPARAM(1, 0) ? "popup edit"
                                                                            : "popup ?");
    if (s.msg != WM_MENUSELECT) continue;
    UINT flags = LOWORD(s.lp);
    HMENU menu = HMENU(HIWORD(s.lp));
    // The closing message is tested first. Whatever fits no branch is noted as "select ?", so an
    // unexpected message breaks the comparison below instead of going unnoticed.
    if (s.lp == MAKELPARAM(0xFFFF, 0) && s.wp == 0)
      heard.push_back("end");
    else if (HMENU(s.wp) == sys && menu == sys && (flags & MF_SYSMENU) && (flags & MF_POPUP))
      heard.push_back("title system");
    else if (HMENU(s.wp) == m_bar.file && menu == m_bar.bar && (flags & MF_POPUP))
      heard.push_back("title file");
    else if (HMENU(s.wp) == m_bar.edit && menu == m_bar.bar && (flags & MF_HILITE))
      heard.push_back("title edit");
    else if (s.wp == kCopy && menu == m_bar.edit && (flags & MF_HILITE))
      heard.push_back("item copy");
    else
      heard.push_back("select ?");
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"init bar", "title file", "title system", "title file",
                                             "title edit", "popup edit", "item copy", "end"}));
}

// The width of a bar title's text as the bar measures it.
int TitleWidth(const char* text) {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // DT_CALCRECT draws nothing and only sizes the rectangle to the text. The 16 added at the end is
  // the title's padding: a text 30 pixels wide makes a title of 46.
  RECT r{0, 0, 0, 0};
  DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return r.right + 16;
}

TEST_F(MenuTest, ThePointerMovesBetweenTheBarsPopups) {
  HWND w = Frame();
  int file = TitleWidth("&File"), edit = TitleWidth("&Edit");
  // Titles stand side by side from the client's left edge. With widths of 44 and 46, the middles
  // are at 22 and 44 + 23 = 67.
  POINT onFile = BarPoint(w, file / 2), onEdit = BarPoint(w, file + edit / 2);
  // Copy, the second item of the pop-up under Edit.
  POINT copy = testkit::ClientPoint(w, file + 20, 1 + GetSystemMetrics(SM_CYMENU) * 3 / 2);
  // Counts the owner's idle messages: the first moves the pointer to Edit, the second clicks Copy.
  // Any later one presses Escape, so a menu that failed to close cannot hold up the test.
  int step = 0;
  Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (hwnd != w || msg != WM_ENTERIDLE) return false;
    if (step == 0) testkit::MouseMove(onEdit.x, onEdit.y);
    if (step == 1) testkit::Click(copy.x, copy.y);
    if (step++ > 1) testkit::KeyPress(VK_ESCAPE);
    return false;
  };
  testkit::Click(onFile.x, onFile.y);
  testkit::PumpMessages();
  Handler() = nullptr;
  EXPECT_EQ(MenuCommands(w), std::vector<WPARAM>{kCopy});
  std::vector<HMENU> opened;
  for (const Seen& s : Log())
    if (s.hwnd == w && s.msg == WM_INITMENUPOPUP) opened.push_back(HMENU(s.wp));
  // Each pop-up is announced once, File by the click and Edit by the move alone.
  EXPECT_EQ(opened, (std::vector<HMENU>{m_bar.file, m_bar.edit}));
}

TEST_F(MenuTest, F10TakenByAnAcceleratorEntersNoMenu) {
  HWND w = Frame();
  ACCEL keys[] = {{FVIRTKEY, VK_F10, 999}};
  HACCEL table = CreateAcceleratorTable(keys, 1);
  testkit::KeyPress(VK_F10);
  testkit::KeyPress(VK_RETURN);
  MSG m;
  // A loop of its own is needed so that the accelerator table sees each message first. F10 is
  // taken there and not dispatched, so the window's default handling cannot start the menu mode.
  // Had it started, the Enter behind it would have gone to the menu.
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    if (TranslateAccelerator(w, table, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  DestroyAcceleratorTable(table);
  // MenuCommands would miss this command, since an accelerator's lParam is not zero.
  std::vector<WPARAM> commands;
  for (const Seen& s : Log())
    if (s.hwnd == w && s.msg == WM_COMMAND) commands.push_back(s.wp);
  EXPECT_EQ(commands, std::vector<WPARAM>{999});
  EXPECT_EQ(Count(w, WM_MENUSELECT), 0);
}

// ---- Owner-drawn items ----

TEST_F(MenuTest, OwnerDrawnItemsKeepTheirFlagAndAreMeasuredOnce) {
  HWND owner = Top(0, 0, 600, 400);
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 801, "&One");
  AppendMenu(popup, MF_STRING, 802, "&Two");
  // For an owner-drawn item the last argument is the application's own value and not a text.
  // 0x1234 is no valid string address; it must come back unchanged as itemData.
  ASSERT_TRUE(ModifyMenu(popup, 802, MF_BYCOMMAND | MF_OWNERDRAW, 802, LPCSTR(uintptr_t(0x1234))));
  EXPECT_TRUE(GetMenuState(popup, 802, MF_BYCOMMAND) & MF_OWNERDRAW);
  EXPECT_EQ(GetMenuItemCount(popup), 2);
  // Every way of adding an item keeps the flag; ChangeMenu's MF_APPEND (the
  // same bit) is an operation there and adds a plain item.
  HMENU other = CreatePopupMenu();
  AppendMenu(other, MF_OWNERDRAW, 1, LPCSTR(uintptr_t(1)));
  InsertMenu(other, 0, MF_BYPOSITION | MF_OWNERDRAW, 2, LPCSTR(uintptr_t(2)));
  ChangeMenu(other, 0, "plain", 3, MF_APPEND | MF_STRING);
  EXPECT_TRUE(GetMenuState(other, 1, MF_BYCOMMAND) & MF_OWNERDRAW);
  EXPECT_TRUE(GetMenuState(other, 2, MF_BYCOMMAND) & MF_OWNERDRAW);
  EXPECT_FALSE(GetMenuState(other, 3, MF_BYCOMMAND) & MF_OWNERDRAW);
  DestroyMenu(other);

  // The structures are copied, since the pointers in the messages are good only while each message
  // is handled.
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  int opens = 0;
  Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
    if (hwnd != owner) return false;
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // Copied before the size is filled in, so the list shows what the menu sent.
      measured.push_back(*mis);
      mis->itemWidth = 60;
      mis->itemHeight = 20;
      *r = TRUE;
      return true;
    }
    if (msg == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      *r = TRUE;
      return true;
    }
    if (msg == WM_ENTERIDLE) {
      // Point at the owner-drawn item the first time, then leave.
      if (opens == 1) testkit::MouseMove(110, 100 + 1 + GetSystemMetrics(SM_CYMENU) + 10);
      testkit::KeyPress(VK_ESCAPE);
    }
    return false;
  };
  // The pop-up is opened twice, yet the item is to be measured once: the size given the first time
  // must be kept for the second.
  for (opens = 1; opens <= 2; ++opens) {
    TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    testkit::PumpMessages();
  }
  Handler() = nullptr;
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, UINT(ODT_MENU));
  EXPECT_EQ(measured[0].itemID, 802);
  EXPECT_EQ(measured[0].itemData, DWORD_PTR(0x1234));
  std::vector<UINT> actions;
  for (const DRAWITEMSTRUCT& d : drawn) {
    EXPECT_EQ(d.CtlType, UINT(ODT_MENU));
    EXPECT_EQ(d.itemID, 802);
    EXPECT_EQ(d.itemData, DWORD_PTR(0x1234));
    // For menus, hwndItem carries the handle of the menu and not of a window.
    EXPECT_EQ(d.hwndItem, HWND(popup));
    EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 20);
    // The height is exactly what the owner asked for, but the row is as wide as the whole pop-up,
    // so 60 is a lower limit.
    EXPECT_GE(d.rcItem.right - d.rcItem.left, 60);
    // Folds the selected state into the action as an extra bit, so that one number per drawing
    // shows both.
    actions.push_back(d.itemAction | (d.itemState & ODS_SELECTED ? 0x100 : 0));
  }
  // Drawn whole as each pop-up opens, and again as the pointer selects it.
  EXPECT_EQ(actions, (std::vector<UINT>{ODA_DRAWENTIRE, ODA_SELECT | 0x100, ODA_DRAWENTIRE}));
  DestroyMenu(popup);
}

// ---- Columns, bitmaps and check bitmaps ----

HBITMAP Stripes(int w, int h, COLORREF a, COLORREF b) {
  HDC screen = GetDC(0);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  // Stripes four pixels wide, beginning with a: at a width of 24 they start at 0, 4, 8, 12, 16 and
  // 20 and alternate a, b, a, b, a, b.
  for (int x = 0; x < w; x += 4) {
    HBRUSH brush = CreateSolidBrush((x / 4) % 2 ? b : a);
    RECT r{int16_t(x), 0, int16_t(x + 4), int16_t(h)};
    FillRect(mem, &r, brush);
    DeleteObject(brush);
  }
  // The bitmap must be taken out of the device context before that is deleted. It then belongs to
  // the caller, who has to delete it.
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  return bmp;
}

TEST_F(MenuTest, PopupsLayOutColumnsBitmapsAndCheckBitmaps) {
  HWND owner = Top(0, 0, 600, 400);
  HMENU popup = CreatePopupMenu();
  // A diamond for the checked state, 8 x 8, black on white (0 bits draw in
  // the text colour).
  static const uint16_t kDiamond[8] = {0xE7, 0xC3, 0x81, 0x00, 0x00, 0x81, 0xC3, 0xE7};
  HBITMAP diamond = CreateBitmap(8, 8, 1, 1, kDiamond);
  HBITMAP stripes = Stripes(24, 12, RGB(255, 0, 0), RGB(0, 0, 255));
  AppendMenu(popup, MF_STRING, 901, "&Alpha");
  AppendMenu(popup, MF_STRING | MF_CHECKED, 902, "&Beta\tCtrl+B");
  // The 0 gives no bitmap for the unchecked state; the diamond stands for the checked one.
  SetMenuItemBitmaps(popup, 902, MF_BYCOMMAND, 0, diamond);
  AppendMenu(popup, MF_BITMAP, 903, LPCSTR(uintptr_t(stripes)));
  // MF_MENUBARBREAK starts a new column with a line before it. MF_MENUBREAK, used for Epsilon
  // below, starts one without a line.
  AppendMenu(popup, MF_STRING | MF_MENUBARBREAK, 904, "&Gamma");
  AppendMenu(popup, MF_STRING, 905, "&Delta");
  AppendMenu(popup, MF_STRING | MF_MENUBREAK, 906, "E&psilon");
  EXPECT_TRUE(GetMenuState(popup, 904, MF_BYCOMMAND) & MF_MENUBARBREAK);
  EXPECT_TRUE(GetMenuState(popup, 903, MF_BYCOMMAND) & MF_BITMAP);
  RECT shown{};
  platform::RgbImage picture;
  // The picture has to be taken while the pop-up is on screen. shown.right is 0 until then, so it
  // is taken once, and Escape follows only after the pixels have been copied.
  Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (hwnd == owner && msg == WM_ENTERIDLE && !shown.right) {
      HWND pw = WindowFromPoint(POINT{101, 101});
      GetWindowRect(pw, &shown);
      picture = testkit::ScreenArea(shown);
      testkit::KeyPress(VK_ESCAPE);
    }
    return false;
  };
  TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
  Handler() = nullptr;
  testkit::PumpMessages();
  ASSERT_GT(picture.width, 0);
  int cy = GetSystemMetrics(SM_CYMENU);
  // Three columns side by side, as high as the first (two text rows and the
  // bitmap's row of its own height).
  EXPECT_EQ(picture.height, 1 + 2 * cy + 12 + 1);
  // Pixels are stored row by row, so y full rows are skipped before x is added. Coordinates count
  // from the pop-up's own corner, not the screen's.
  auto px = [&picture](int x, int y) { return picture.pixels[size_t(y) * picture.width + x]; };
  // The first column's text starts after the check column; the stripes and the
  // diamond are drawn there.
  EXPECT_EQ(px(1 + 17 + 1, 1 + 2 * cy + 6), 0xFF0000u);
  // x is the border, the 17 pixels of the check column and 5 more, which falls into the second,
  // blue stripe. The point before it is 1 pixel in, on the red one. y is the middle of the
  // bitmap's 12 rows.
  EXPECT_EQ(px(1 + 17 + 5, 1 + 2 * cy + 6), 0x0000FFu);
  EXPECT_EQ(px(1 + 1 + 3 + 3, 1 + cy + cy / 2), 0x000000u);
  // A vertical bar runs between the first two columns, not before the third.
  int bars = 0;
  // A column of pixels counts as a bar if it is black from top to bottom; one other pixel rules it
  // out. Two pixels are left off at each side so that the frame is not counted.
  for (int x = 2; x < picture.width - 2; ++x) {
    bool line = true;
    for (int y = 2; y < picture.height - 2 && line; ++y) line = px(x, y) == 0x000000u;
    bars += line;
  }
  EXPECT_EQ(bars, 1);
  EXPECT_EQ(testkit::CompareWithReference(
                picture, std::string(INKSTRA_TEST_DATA) + "/user/menu_columns.png"),
            "");
  // The menu does not own the bitmaps given to it, so they are deleted separately, after the menu
  // that uses them.
  DestroyMenu(popup);
  DeleteObject(diamond);
  DeleteObject(stripes);
}

TEST_F(MenuTest, HelpItemsSitAtTheRightEndOfTheBar) {
  HWND w = Frame();
  RECT cr;
  GetClientRect(w, &cr);
  // Where a left-aligned Help would be, just after Edit, is empty bar.
  POINT left = BarPoint(w, 100);
  // This click must choose nothing. It shows that the second click succeeds because Help was moved
  // to the right, not because the whole bar answers to it.
  testkit::Click(left.x, left.y);
  testkit::PumpMessages();
  EXPECT_TRUE(MenuCommands(w).empty());
  // Five pixels in from the client's right edge, which is inside Help whatever its exact width.
  POINT right = BarPoint(w, cr.right - 5);
  testkit::Click(right.x, right.y);
  testkit::PumpMessages();
  EXPECT_EQ(MenuCommands(w), std::vector<WPARAM>{kHelp});
}

// ---- A dialog with a menu ----

std::vector<WPARAM> g_dialogCommands;

// A plain function with no object behind it, so it records into a global list. TRUE for
// WM_INITDIALOG lets the dialog set its first focus itself.
BOOL CALLBACK MenuDialogProc(HWND, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    g_dialogCommands.push_back(wp);
    return TRUE;
  }
  return FALSE;
}

TEST_F(UserTest, DialogsPassUnmatchedAltLettersToTheirMenu) {
  HWND owner = Top(0, 0, 600, 400);
  // The dialog is modeless: the call returns at once, and the test runs the dialog's messages
  // itself with PumpDialog.
  HWND dlg =
      CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(2011), owner, MenuDialogProc, 0);
  ASSERT_TRUE(dlg);
  ASSERT_TRUE(GetMenu(dlg));
  ShowWindow(dlg, SW_SHOW);
  PumpDialog(dlg);
  struct Step {
    std::vector<Key> keys;
    std::vector<WPARAM> commands;
  };
  // In the third step F10 highlights the first title, one Enter opens it and the next chooses its
  // first item, 151. In the second, Alt+F has already opened the pop-up on that item, so Down
  // moves on to 152.
  const Step steps[] = {
      {{{'N', true}}, {}},                             // the label's mnemonic: the edit
      {{{'F', true}, {VK_DOWN}, {VK_RETURN}}, {152}},  // not a control's: the menu's
      {{{VK_F10}, {VK_RETURN}, {VK_RETURN}}, {151}},
      {{kAltAlone, {VK_DOWN}, {VK_RETURN}}, {151}},
      {{{'Q', true}}, {}},  // nobody's: a beep
  };
  for (const Step& step : steps) {
    // The list is global, so it is emptied before each step, and every step is judged by its own
    // commands.
    g_dialogCommands.clear();
    for (const Key& k : step.keys) {
      if (k.alt)
        testkit::Chord({VK_MENU}, k.vk);
      else
        testkit::KeyPress(k.vk);
    }
    PumpDialog(dlg);
    EXPECT_EQ(g_dialogCommands, step.commands);
    // Alt+N puts the focus on control 21. The later steps must leave it there, including those
    // that went through the menu.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 21));
  }
  DestroyWindow(dlg);
}

}  // namespace
