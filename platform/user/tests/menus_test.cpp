// Menus: pop-up tracking and cascades, the system menu, accelerators, menus
// from resources and what WM_MENUSELECT carries.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/module.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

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
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
  static int menuFilter = 0;
  static HHOOK hook = 0;
  hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        if (code == MSGF_MENU) ++menuFilter;
        return CallNextHookEx(hook, code, wp, lp);
      },
      0, 0);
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
  testkit::PumpMessages();
  const Seen* cmd = Last(owner, WM_COMMAND);
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->wp, 502);
  EXPECT_EQ(cmd->lp, 0);
  // A click outside closes the menu without a command.
  Log().clear();
  IdleSteps() = {[](HWND) { testkit::Click(500, 350); }};
  TrackPopupMenu(menu, 0, 100, 100, 0, owner, nullptr);
  testkit::PumpMessages();
  EXPECT_EQ(Count(owner, WM_COMMAND), 0);
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
}

TEST_F(UserTest, TheSystemMenuHasTheWindows31Items) {
  HWND w = Top();
  HMENU sys = GetSystemMenu(w, FALSE);
  ASSERT_EQ(GetMenuItemCount(sys), 9);
  const UINT want[] = {SC_RESTORE, SC_MOVE,  SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE,
                       0,          SC_CLOSE, 0,       SC_TASKLIST};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GetMenuItemID(sys, i), want[i]) << i;
  EXPECT_TRUE(DeleteMenu(sys, 7, MF_BYPOSITION));
  EXPECT_TRUE(DeleteMenu(sys, SC_TASKLIST, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(sys), 7);
  EXPECT_EQ(GetMenuCheckMarkDimensions(), DWORD(MAKELONG(13, 13)));
}

TEST_F(UserTest, AcceleratorsSendCommandsWithTheirMark) {
  HWND w = Top();
  ACCEL table[] = {{FVIRTKEY | FCONTROL, 'S', 900}, {0, 'q', 901}};
  HACCEL acc = CreateAcceleratorTable(table, 2);
  MSG m{w, WM_KEYDOWN, 'S', 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(w, acc, &m), 0);  // Ctrl is not down
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  EXPECT_EQ(TranslateAccelerator(w, acc, &m), 1);
  const Seen* c = Last(w, WM_COMMAND);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->wp, 900);
  EXPECT_EQ(HIWORD(c->lp), 1);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  MSG ch{w, WM_CHAR, 'q', 1, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(w, acc, &ch), 1);
  EXPECT_TRUE(DestroyAcceleratorTable(acc));
  EXPECT_EQ(TranslateAccelerator(w, acc, &ch), 0);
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
  GetMenuString(m, 101, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Open...\tCtrl+O");
  EXPECT_EQ(GetMenuState(m, 201, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  EXPECT_EQ(GetMenuState(m, 1, MF_BYPOSITION) >> 8, 2u);  // a pop-up of two items
  EXPECT_EQ(GetMenuItemID(GetSubMenu(GetSubMenu(m, 1), 1), 0), 301u);
  EXPECT_EQ(GetMenuItemID(m, 2), 401u);
  EXPECT_EQ(LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(999)), 0);
  DestroyMenu(m);
}

// A template as the resource compiler writes one, built by hand.
class MenuTemplate {
 public:
  MenuTemplate() { Word(0), Word(0); }  // version 0, the items right behind
  MenuTemplate& Item(uint16_t flags, uint16_t id, const char* text) {
    Word(flags);
    if (!(flags & MF_POPUP)) Word(id);
    for (const char* c = text; *c; ++c) m_bytes.push_back(uint8_t(*c));
    m_bytes.push_back(0);
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  void Word(uint16_t w) {
    m_bytes.push_back(uint8_t(w));
    m_bytes.push_back(uint8_t(w >> 8));
  }
  std::vector<uint8_t> m_bytes;
};

TEST(UserResources, LoadMenuIndirectReadsTheTemplate) {
  MenuTemplate t;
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
    ASSERT_EQ(GetMenuItemCount(a), GetMenuItemCount(b));
    for (int i = 0; i < GetMenuItemCount(a); ++i) {
      EXPECT_EQ(GetMenuState(a, i, MF_BYPOSITION), GetMenuState(b, i, MF_BYPOSITION)) << i;
      char ta[64] = "", tb[64] = "";
      GetMenuString(a, i, ta, sizeof ta, MF_BYPOSITION);
      GetMenuString(b, i, tb, sizeof tb, MF_BYPOSITION);
      EXPECT_STREQ(ta, tb);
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
  UnlockResource(bytes);
  FreeResource(bytes);
}

TEST(UserResources, AcceleratorsLoadFromTheModule) {
  HACCEL a = LoadAccelerators(platform_ThisModule(), "KEYS");
  ASSERT_TRUE(a);
  HWND w = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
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
  IdleSteps() = {
      [row](HWND) { testkit::MouseMove(110, 100 + 1 + row + row / 2); },
      [row](HWND) {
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
    Handler() = nullptr;
    testkit::PumpMessages();
    const Seen* hit = nullptr;
    for (const Seen& s : Log())
      if (s.hwnd == owner && s.msg == WM_MENUSELECT && s.wp == row.wp && !hit) hit = &s;
    ASSERT_TRUE(hit);
    EXPECT_EQ(HIWORD(hit->lp), menu);
    EXPECT_TRUE(LOWORD(hit->lp) & MF_HILITE);
    EXPECT_EQ(LOWORD(hit->lp) & row.flag, row.flag);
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
