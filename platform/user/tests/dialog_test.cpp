// Edit controls, the dialog manager, templates, message boxes and menus.
#include <cstring>
#include <functional>

#include "platform/display.h"
#include "platform/module.h"
#include "platform/surface.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

TEST_F(UserTest, TypedTextReachesAnEditControl) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                           200, 24, top, HMENU(42), 0, nullptr);
  ASSERT_TRUE(edit);
  SetFocus(edit);
  testkit::PumpMessages();
  Log().clear();
  testkit::TypeText("Hello, World!");
  testkit::PumpMessages();
  char buf[64];
  EXPECT_EQ(GetWindowText(edit, buf, sizeof buf), 13);
  EXPECT_STREQ(buf, "Hello, World!");
  const Seen* change = Last(top, WM_COMMAND);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->wp, 42);
  EXPECT_EQ(LOWORD(change->lp), edit);
  EXPECT_EQ(HIWORD(change->lp), EN_CHANGE);
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // Editing keys: Home, Shift+End selects, typing replaces, Backspace deletes.
  testkit::KeyPress(VK_HOME);
  testkit::Chord({VK_SHIFT}, VK_RIGHT);
  testkit::TypeText("J");
  testkit::KeyPress(VK_END);
  testkit::KeyPress(VK_BACK);
  testkit::PumpMessages();
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "Jello, World");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
  SendMessage(edit, WM_COPY, 0, 0);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(-1, -1));
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(12, 12));
  SendMessage(edit, WM_PASTE, 0, 0);
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "Jello, WorldJello");
  EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "Jello, World");
  // The limit holds.
  SendMessage(edit, EM_LIMITTEXT, 14, 0);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(12, 12));
  testkit::TypeText("abc");
  testkit::PumpMessages();
  EXPECT_EQ(GetWindowTextLength(edit), 14);
}

TEST_F(UserTest, MultiLineEditsCountTheirLines) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND edit = CreateWindow("edit", "one\r\ntwo\r\nthree", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0,
                           0, 200, 100, top, HMENU(1), 0, nullptr);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 10);
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 10, 0), 5);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 6, 0), 1);
  char line[8];
  uint16_t size = sizeof line;
  memcpy(line, &size, 2);
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, LPARAM(line)), 3);
  EXPECT_EQ(std::string(line, 3), "two");
  HWND single = CreateWindow("edit", "a\r\nb", WS_CHILD, 0, 0, 50, 20, top, HMENU(2), 0, nullptr);
  EXPECT_EQ(GetWindowTextLength(single), 1);
  // Typing Enter at the end adds lines; the view follows the caret down.
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(-1, -1));
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(15, 15));
  for (int i = 0; i < 12; ++i) testkit::TypeText("\rx");
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 15);
  EXPECT_GT(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// Builds dialog templates in the original's binary layout.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, const char* caption, int cx, int cy) {
    Dword(style);
    m_countAt = m_bytes.size();
    m_bytes.push_back(0);
    Word(10);
    Word(10);
    Word(uint16_t(cx));
    Word(uint16_t(cy));
    m_bytes.push_back(0);  // no menu
    m_bytes.push_back(0);  // the dialog class
    String(caption);
  }
  TemplateBuilder& Item(uint8_t cls, const char* text, uint16_t id, DWORD style, int x, int y,
                        int cx, int cy) {
    Word(uint16_t(x));
    Word(uint16_t(y));
    Word(uint16_t(cx));
    Word(uint16_t(cy));
    Word(id);
    Dword(style | WS_CHILD | WS_VISIBLE);
    m_bytes.push_back(cls);
    String(text);
    m_bytes.push_back(0);
    ++m_bytes[m_countAt];
    return *this;
  }
  HGLOBAL Global() const {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(m_bytes.size()));
    memcpy(GlobalLock(h), m_bytes.data(), m_bytes.size());
    GlobalUnlock(h);
    return h;
  }

 private:
  void Word(uint16_t v) {
    m_bytes.push_back(uint8_t(v));
    m_bytes.push_back(uint8_t(v >> 8));
  }
  void Dword(DWORD v) {
    Word(uint16_t(v));
    Word(uint16_t(v >> 16));
  }
  void String(const char* s) {
    while (*s) m_bytes.push_back(uint8_t(*s++));
    m_bytes.push_back(0);
  }
  std::vector<uint8_t> m_bytes;
  size_t m_countAt;
};

constexpr uint8_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82;

// The steps a test runs whenever a modal loop tells its owner it is idle.
std::vector<std::function<void(HWND box)>>& IdleSteps() {
  static std::vector<std::function<void(HWND)>> s;
  return s;
}

void RunIdleStepsOn(HWND owner) {
  Handler() = [owner](HWND hwnd, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
    if (hwnd == owner && msg == WM_ENTERIDLE && !IdleSteps().empty()) {
      auto step = IdleSteps().front();
      IdleSteps().erase(IdleSteps().begin());
      step(HWND(LOWORD(lp)));
    }
    return false;
  };
}

BOOL CALLBACK EndOnCommand(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    EndDialog(dlg, int(wp));
    return TRUE;
  }
  return FALSE;
}

// Two radio groups and a push button: Tab and the arrows move the focus as
// the original's dialog manager does, and Enter sends the default button's id.
TEST_F(UserTest, DialogKeyboardNavigationAndEnter) {
  HWND owner = Top(0, 0, 600, 400);
  TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, "Choose", 200,
                    120);
  t.Item(kButton, "A&1", 101, WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 10, 10, 60, 12)
      .Item(kButton, "A&2", 102, BS_AUTORADIOBUTTON, 10, 24, 60, 12)
      .Item(kButton, "B&1", 201, WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 90, 10, 60, 12)
      .Item(kButton, "B&2", 202, BS_AUTORADIOBUTTON, 90, 24, 60, 12)
      .Item(kButton, "OK", IDOK, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 90, 50, 14)
      .Item(kButton, "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 90, 90, 50, 14);
  HGLOBAL tmpl = t.Global();
  std::vector<int> focusIds;
  auto note = [&focusIds](HWND) { focusIds.push_back(GetDlgCtrlID(GetFocus())); };
  bool ownerDisabled = false;
  IdleSteps() = {
      [&](HWND box) {
        ownerDisabled = !IsWindowEnabled(owner);
        EXPECT_TRUE(IsWindowVisible(box));
        note(box);
        testkit::KeyPress(VK_DOWN);
      },
      [&](HWND box) {
        note(box);
        EXPECT_EQ(IsDlgButtonChecked(box, 102), 1u);
        EXPECT_EQ(IsDlgButtonChecked(box, 101), 0u);
        testkit::KeyPress(VK_TAB);
      },
      [&](HWND box) {
        note(box);
        testkit::KeyPress(VK_DOWN);
      },
      [&](HWND box) {
        note(box);
        testkit::KeyPress(VK_TAB);
      },
      [&](HWND box) {
        note(box);
        testkit::Chord({VK_SHIFT}, VK_TAB);
      },
      [&](HWND box) {
        note(box);
        EXPECT_EQ(SendMessage(box, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        testkit::KeyPress(VK_RETURN);
      },
  };
  RunIdleStepsOn(owner);
  int result = DialogBoxIndirectParam(0, tmpl, owner, EndOnCommand, 0);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(focusIds, (std::vector<int>{101, 102, 201, 202, IDOK, 202}));
  EXPECT_TRUE(IdleSteps().empty());
  GlobalFree(tmpl);
}

TEST_F(UserTest, DialogEscapeMnemonicsAndTheMessageFilter) {
  HWND owner = Top(0, 0, 600, 400);
  TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_VISIBLE, "Names", 200, 100);
  t.Item(kStatic, "&Name:", 0xFFFF, SS_LEFT, 5, 5, 40, 10)
      .Item(kEdit, "x", 10, WS_TABSTOP | WS_BORDER, 50, 5, 100, 12)
      .Item(kStatic, "&Other:", 0xFFFF, SS_LEFT, 5, 25, 40, 10)
      .Item(kEdit, "", 11, WS_TABSTOP | WS_BORDER, 50, 25, 100, 12)
      .Item(kButton, "Cancel", IDCANCEL, WS_TABSTOP, 50, 60, 50, 14);
  HGLOBAL tmpl = t.Global();
  static int filtered = 0;
  static HHOOK hook = 0;
  hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        auto* m = reinterpret_cast<MSG*>(lp);
        if (code == MSGF_DIALOGBOX && m->message == WM_KEYDOWN && m->wParam == VK_F1) {
          ++filtered;
          return 1;
        }
        return CallNextHookEx(hook, code, wp, lp);
      },
      0, 0);
  HWND focusAfterMnemonic = 0, other = 0;
  IdleSteps() = {
      [&](HWND box) {
        EXPECT_EQ(GetFocus(), GetDlgItem(box, 10));
        EXPECT_EQ(SendDlgItemMessage(box, 10, EM_GETSEL, 0, 0), MAKELRESULT(0, 1));
        testkit::KeyPress(VK_F1);
        testkit::Chord({VK_MENU}, 'O');
      },
      [&](HWND box) {
        focusAfterMnemonic = GetFocus();
        other = GetDlgItem(box, 11);
        testkit::KeyPress(VK_ESCAPE);
      },
  };
  RunIdleStepsOn(owner);
  EXPECT_EQ(DialogBoxIndirectParam(0, tmpl, owner, EndOnCommand, 0), IDCANCEL);
  EXPECT_EQ(filtered, 1);
  EXPECT_EQ(focusAfterMnemonic, other);
  UnhookWindowsHookEx(hook);
  GlobalFree(tmpl);
}

TEST_F(UserTest, TabOrderSkipsHiddenAndDisabledAndWraps) {
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
  HWND a = Child(dlg, 1, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP);
  HWND b = Child(dlg, 2, 0, 0, 10, 10, WS_CHILD | WS_TABSTOP);  // hidden
  HWND c = Child(dlg, 3, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
  HWND d = Child(dlg, 4, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  HWND e = Child(dlg, 5, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_GROUP);
  (void)b;
  (void)c;
  EXPECT_EQ(GetNextDlgTabItem(dlg, a, FALSE), d);
  EXPECT_EQ(GetNextDlgTabItem(dlg, d, FALSE), a);
  EXPECT_EQ(GetNextDlgTabItem(dlg, a, TRUE), d);
  EXPECT_EQ(GetNextDlgGroupItem(dlg, a, FALSE), d);
  EXPECT_EQ(GetNextDlgGroupItem(dlg, d, FALSE), a);
  EXPECT_EQ(GetNextDlgGroupItem(dlg, e, FALSE), e);
  EXPECT_EQ(GetDlgItem(dlg, 4), d);
  EXPECT_EQ(GetDlgItem(dlg, 99), 0);
  CheckRadioButton(dlg, 1, 5, 3);
}

TEST_F(UserTest, MessageBoxesRunModallyOrTakeScriptedAnswers) {
  HWND owner = Top(0, 0, 400, 300);
  platform::ScriptMessageBoxAnswer(IDNO);
  EXPECT_EQ(MessageBox(owner, "Save changes?", "Inkstra", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(platform::LastMessageBoxText(), "Save changes?");
  EXPECT_EQ(platform::LastMessageBoxCaption(), "Inkstra");
  // Unscripted: the box runs its loop; Enter takes the default button.
  bool sawBox = false;
  IdleSteps() = {[&](HWND box) {
    sawBox = GetParent(box) == owner && IsWindowVisible(box) && !IsWindowEnabled(owner);
    testkit::KeyPress(VK_RETURN);
  }};
  RunIdleStepsOn(owner);
  EXPECT_EQ(MessageBox(owner, "Replace?", "Inkstra", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION),
            IDNO);
  EXPECT_TRUE(sawBox);
  EXPECT_TRUE(IsWindowEnabled(owner));
  const Seen* idle = Last(owner, WM_ENTERIDLE);
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->wp, MSGF_MESSAGEBOX);
  IdleSteps() = {[&](HWND) { testkit::KeyPress(VK_ESCAPE); }};
  EXPECT_EQ(MessageBox(owner, "Done.", nullptr, MB_OK), IDOK);
}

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

}  // namespace

namespace {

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

}  // namespace

namespace {

TEST_F(UserTest, ControlsHonourTheColoursOfWmCtlColor) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  static HBRUSH red = CreateSolidBrush(0x0000FF);
  std::vector<std::pair<HWND, UINT>> asked;
  Handler() = [&asked](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
    if (msg != WM_CTLCOLOR) return false;
    asked.emplace_back(HWND(LOWORD(lp)), HIWORD(lp));
    SetTextColor(HDC(wp), 0x00FF00);
    SetBkMode(HDC(wp), TRANSPARENT);
    *r = red;
    return true;
  };
  HWND st =
      CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, HMENU(1), 0, nullptr);
  HWND ed =
      CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, top, HMENU(2), 0, nullptr);
  testkit::PumpMessages();
  platform::Surface& s = platform::DesktopSurface();
  EXPECT_EQ(s.Rgb(30, 20), 0xFF0000u);  // the red brush, as 0x00RRGGBB
  EXPECT_EQ(s.Rgb(30, 50), 0xFF0000u);
  bool sawStatic = false, sawEdit = false;
  for (auto& a : asked) {
    sawStatic = sawStatic || (a.first == st && a.second == CTLCOLOR_STATIC);
    sawEdit = sawEdit || (a.first == ed && a.second == CTLCOLOR_EDIT);
  }
  EXPECT_TRUE(sawStatic);
  EXPECT_TRUE(sawEdit);
  Handler() = nullptr;
  DestroyWindow(top);
  DeleteObject(red);
}

}  // namespace

namespace {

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

}  // namespace

namespace {

BOOL CALLBACK CountDialog(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemInt(dlg, 10, UINT(lp), FALSE);
    return TRUE;
  }
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    BOOL ok = FALSE;
    UINT n = GetDlgItemInt(dlg, 10, &ok, FALSE);
    EndDialog(dlg, wp == IDOK && ok ? int(n) : -2);
    return TRUE;
  }
  return FALSE;
}

TEST_F(UserTest, DialogsComeFromResourceTemplates) {
  HWND owner = Top(0, 0, 600, 400);
  HWND custom = 0;
  IdleSteps() = {[&](HWND box) {
    custom = GetDlgItem(box, 12);
    char caption[32];
    GetWindowText(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "About the Show");
    EXPECT_EQ(GetFocus(), GetDlgItem(box, 10));  // the first tab stop, its text selected
    testkit::TypeText("42");
    testkit::KeyPress(VK_RETURN);
  }};
  RunIdleStepsOn(owner);
  EXPECT_EQ(DialogBoxParam(platform_ThisModule(), MAKEINTRESOURCE(2003), owner, CountDialog, 7),
            42);
  EXPECT_TRUE(custom != 0);  // a custom class made by name
  EXPECT_EQ(DialogBoxParam(platform_ThisModule(), MAKEINTRESOURCE(2004), owner, CountDialog, 0),
            -1);
  HWND modeless =
      CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(2003), owner, CountDialog, 5);
  ASSERT_TRUE(modeless);
  EXPECT_EQ(GetDlgItemInt(modeless, 10, nullptr, FALSE), 5u);
  EXPECT_EQ(SendMessage(modeless, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  RECT r{0, 0, 4, 8};
  MapDialogRect(modeless, &r);
  EXPECT_GT(r.right, 0);
  EXPECT_GT(r.bottom, 0);
  DestroyWindow(modeless);
}

}  // namespace
