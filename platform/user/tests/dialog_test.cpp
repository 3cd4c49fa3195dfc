// The dialog manager: keyboard navigation, Enter and Escape, the message
// filter, templates and message boxes.
#include <cstring>
#include <functional>

#include "platform/display.h"
#include "platform/module.h"
#include "platform/surface.h"
#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// Builds dialog templates in the Windows binary layout.
class TemplateBuilder {
 public:
  // Writes the header in its fixed order: style, item count, position, size, menu, class, caption.
  // The count starts at zero and Item raises it, so items can be chained on without announcing
  // their number first.
  TemplateBuilder(DWORD style, const char* caption, int cx, int cy, const char* cls = "") {
    Dword(style);
    // Kept as an index, not a pointer, because the vector moves its bytes as it grows.
    m_countAt = m_bytes.size();
    m_bytes.push_back(0);
    Word(10);
    Word(10);
    Word(uint16_t(cx));
    Word(uint16_t(cy));
    m_bytes.push_back(0);  // no menu
    String(cls);           // empty: the dialog class
    String(caption);
  }
  // Appends one control record and returns the builder for chaining. WS_CHILD and WS_VISIBLE are
  // added to each item, so callers pass only the styles that matter to their test.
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
    // A zero length: the item carries no creation data.
    m_bytes.push_back(0);
    // The count is a single byte, so a template can hold at most 255 items.
    ++m_bytes[m_countAt];
    return *this;
  }
  // Copies the bytes into a new movable block. The caller owns it and frees it with GlobalFree
  // once the dialog has been made.
  HGLOBAL Global() const {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(m_bytes.size()));
    memcpy(GlobalLock(h), m_bytes.data(), m_bytes.size());
    GlobalUnlock(h);
    return h;
  }

 private:
  // Low byte first, as the layout demands: 0x1234 is stored as 34 12. Values are packed without
  // any alignment.
  void Word(uint16_t v) {
    m_bytes.push_back(uint8_t(v));
    m_bytes.push_back(uint8_t(v >> 8));
  }
  // The low word goes first, so 0x80000000 becomes 00 00 00 80.
  void Dword(DWORD v) {
    Word(uint16_t(v));
    Word(uint16_t(v >> 16));
  }
  // The terminating null is written too; an empty string is thus a single zero byte, which a
  // reader takes as an absent class or caption.
  void String(const char* s) {
    while (*s) m_bytes.push_back(uint8_t(*s++));
    m_bytes.push_back(0);
  }
  std::vector<uint8_t> m_bytes;
  size_t m_countAt;
};

// One-byte codes that stand for the standard classes in place of a name. Their high bit is set,
// which tells them from the first letter of a class name.
constexpr uint8_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82;

// Returning TRUE for WM_INITDIALOG lets the dialog manager give the focus to the first control. OK
// and Cancel end the box with their own id as its result, so a test can tell which button closed
// it.
BOOL CALLBACK EndOnCommand(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    EndDialog(dlg, int(wp));
    return TRUE;
  }
  return FALSE;
}

// Two radio groups and a push button: Tab and the arrows move the focus as
// the Windows dialog manager does, and Enter sends the default button's id.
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
  // Each step runs when the box has gone idle and queues one key. The effect of that key is seen
  // only by the next step, so every check stands one step after its cause.
  IdleSteps() = {
      [&](HWND box) {
        ownerDisabled = !IsWindowEnabled(owner);
        EXPECT_TRUE(IsWindowVisible(box));
        note(box);
        testkit::KeyPress(VK_DOWN);
      },
      [&](HWND box) {
        note(box);
        // An arrow does more than move the focus: it checks the automatic radio button it lands on
        // and clears the one it left.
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
        // The low word is the default button's id and the high word the flag that there is one.
        EXPECT_EQ(SendMessage(box, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        testkit::KeyPress(VK_RETURN);
      },
  };
  RunIdleStepsOn(owner);
  int result = DialogBoxIndirectParam(0, tmpl, owner, EndOnCommand, 0);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(ownerDisabled);
  // The box disables its owner while it runs and must enable it again on the way out, or the
  // program would stay locked.
  EXPECT_TRUE(IsWindowEnabled(owner));
  // Down goes from 101 to 102, Tab to the next group at 201, Down to 202, Tab to OK. Shift+Tab
  // then returns to 202, the group's checked button, and not to 201 where the group starts.
  EXPECT_EQ(focusIds, (std::vector<int>{101, 102, 201, 202, IDOK, 202}));
  // A step left over would mean that the box ended early and some checks never ran.
  EXPECT_TRUE(IdleSteps().empty());
  GlobalFree(tmpl);
}

// An owner that disables the popups it owns as it is disabled (a frame freezing its floating
// palettes) does not freeze the box its modal loop runs: the box keeps the focus it gave its
// first control, and a click on OK ends it.
TEST_F(UserTest, AModalBoxTakesTheMouseWhenItsOwnerFreezesItsPopups) {
  HWND owner = Top(0, 0, 400, 300);
  HWND palette =
      CreateWindow(kClass, "palette", WS_POPUP | WS_VISIBLE, 300, 0, 40, 40, owner, 0, 0, nullptr);
  TemplateBuilder t(WS_POPUP | WS_CAPTION, "box", 120, 60);
  t.Item(kButton, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 40, 14);
  HGLOBAL tmpl = t.Global();
  // Each flag starts at the value that fails its check, so a step that never runs cannot pass.
  bool boxEnabled = false, paletteEnabled = true, focused = false;
  IdleSteps() = {[&](HWND box) {
    boxEnabled = IsWindowEnabled(box) != 0;
    focused = GetFocus() == GetDlgItem(box, IDOK);
    paletteEnabled = IsWindowEnabled(palette) != 0;
    testkit::ClickClient(GetDlgItem(box, IDOK), 5, 5);
  }};
  RunIdleStepsOn(owner);
  // RunIdleStepsOn works through this handler. It is copied before being replaced and called at
  // the end of the new one; without that the idle step would never run and nothing would close the
  // box.
  auto steps = Handler();
  Handler() = [&, owner, steps](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
    if (hwnd == owner && msg == WM_ENABLE)
      for (HWND h = GetWindow(owner, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
        if ((GetWindowLong(h, GWL_STYLE) & WS_POPUP) && GetParent(h) == owner)
          EnableWindow(h, BOOL(wp));
    return steps(hwnd, msg, wp, lp, r);
  };
  EXPECT_EQ(DialogBoxIndirectParam(0, tmpl, owner, EndOnCommand, 0), IDOK);
  EXPECT_TRUE(boxEnabled);
  EXPECT_TRUE(focused);
  // Shows that the freeze really happened: the palette was disabled while the box, also a popup of
  // this owner, stayed enabled.
  EXPECT_FALSE(paletteEnabled);
  // Enabling the owner again sends WM_ENABLE with a true wParam, and the same loop then frees the
  // palette.
  EXPECT_TRUE(IsWindowEnabled(palette));
  GlobalFree(tmpl);
}

// A push button clicked takes the thick default border from the button that shows it, as Tab
// to it does; the click on Cancel then ends the box.
TEST_F(UserTest, AClickedPushButtonTakesTheDefaultBorder) {
  HWND owner = Top(0, 0, 400, 300);
  TemplateBuilder t(WS_POPUP | WS_CAPTION, "box", 160, 60);
  t.Item(kButton, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 40, 14)
      .Item(kButton, "More", 103, WS_TABSTOP | BS_PUSHBUTTON, 60, 10, 40, 14)
      .Item(kButton, "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 110, 10, 40, 14);
  HGLOBAL tmpl = t.Global();
  // The low four bits of a button's style hold its kind, which changes when the default border
  // moves.
  const auto kind = [](HWND button) { return GetWindowLong(button, GWL_STYLE) & 0x0F; };
  // No button has the kind -1, so it marks a step that did not run.
  LONG okAfter = -1, moreAfter = -1;
  // The click and the check are separate steps, because the click is handled only after its step
  // returns.
  IdleSteps() = {
      [&](HWND box) { testkit::ClickClient(GetDlgItem(box, 103), 5, 5); },
      [&](HWND box) {
        okAfter = kind(GetDlgItem(box, IDOK));
        moreAfter = kind(GetDlgItem(box, 103));
        testkit::ClickClient(GetDlgItem(box, IDCANCEL), 5, 5);
      },
  };
  RunIdleStepsOn(owner);
  EXPECT_EQ(DialogBoxIndirectParam(0, tmpl, owner, EndOnCommand, 0), IDCANCEL);
  EXPECT_EQ(okAfter, BS_PUSHBUTTON);
  EXPECT_EQ(moreAfter, BS_DEFPUSHBUTTON);
  GlobalFree(tmpl);
}

// A template's class must keep the dialog's window bytes, as a private dialog
// class does: one that does not (a button) would never give the dialog
// procedure a message, so nothing could end the dialog, and creation fails.
TEST_F(UserTest, TemplatesOfClassesThatAreNoDialogClassesFail) {
  HWND owner = Top(0, 0, 300, 200);
  // Covers registered classes that are no dialog classes as well as a name that nobody registered.
  for (const char* cls : {"button", "static", "#32769", "NoSuchClass"}) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, "x", 100, 50, cls);
    t.Item(kButton, "OK", IDOK, WS_TABSTOP, 5, 5, 40, 14);
    HGLOBAL tmpl = t.Global();
    // A modal box reports failed creation as -1 and the modeless call as 0, so neither can be
    // mistaken for a button's id or a window.
    EXPECT_EQ(DialogBoxIndirectParam(0, tmpl, owner, EndOnCommand, 0), -1) << cls;
    EXPECT_EQ(CreateDialogIndirectParam(0, GlobalLock(tmpl), owner, EndOnCommand, 0), 0) << cls;
    GlobalUnlock(tmpl);
    GlobalFree(tmpl);
  }
  // The modal calls must not leave the owner disabled when they fail.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), 0) << "no window was left behind";

  WNDCLASS wc{};
  wc.lpfnWndProc = DefDlgProc;
  // These extra bytes are where the dialog manager keeps its state, and they make this class
  // usable in a template.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "PrivateDialog";
  ASSERT_NE(RegisterClass(&wc), 0);
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, "x", 100, 50, "PrivateDialog");
  t.Item(kButton, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 40, 14);
  HGLOBAL tmpl = t.Global();
  // Enter can end the box only if messages reach the dialog procedure, so the result IDOK proves
  // that the private class works.
  IdleSteps() = {[](HWND) { testkit::KeyPress(VK_RETURN); }};
  RunIdleStepsOn(owner);
  EXPECT_EQ(DialogBoxIndirectParam(0, tmpl, owner, EndOnCommand, 0), IDOK);
  GlobalFree(tmpl);
  // The class would otherwise stay registered under this name after the test.
  UnregisterClass("PrivateDialog", 0);
}

// Creation data shorter than the record its class reads (an MDI client's
// CLIENTCREATESTRUCT) reads as zeros after its own bytes.
TEST_F(UserTest, ShortCreationDataOfAnItemReadsAsZerosBeyondIt) {
  HWND owner = Top(0, 0, 300, 200);
  // Written out by hand, because TemplateBuilder gives its items one-byte class codes and no
  // creation data, while this one needs a class named by text and a byte of data.
  std::vector<uint8_t> t = {0, 0, 0, 0x90, 1, 10, 0, 10, 0, 100, 0, 50, 0, 0, 0, 'x', 0};
  const uint8_t item[] = {5, 0, 5, 0, 80, 0, 40, 0, 7, 0, 0, 0, 0, 0x50};
  t.insert(t.end(), item, item + sizeof item);
  for (char c : std::string("MDIClient")) t.push_back(uint8_t(c));
  t.insert(t.end(), {0, 0, 1, 0x35});  // no text, one byte of creation data
  HGLOBAL tmpl = GlobalAlloc(GMEM_MOVEABLE, DWORD(t.size()));
  std::memcpy(GlobalLock(tmpl), t.data(), t.size());
  GlobalUnlock(tmpl);
  HWND dlg = CreateDialogIndirectParam(0, GlobalLock(tmpl), owner, EndOnCommand, 0);
  GlobalUnlock(tmpl);
  ASSERT_NE(dlg, 0);
  HWND client = GetDlgItem(dlg, 7);
  ASSERT_NE(client, 0);
  // The client was made in spite of its short data and answers like any other: it has no active
  // document window yet.
  EXPECT_EQ(SendMessage(client, WM_MDIGETACTIVE, 0, 0), 0);
  DestroyWindow(dlg);
  GlobalFree(tmpl);
}

TEST_F(UserTest, DialogEscapeMnemonicsAndTheMessageFilter) {
  HWND owner = Top(0, 0, 600, 400);
  TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_VISIBLE, "Names", 200, 100);
  // Each label stands right before its field. A static cannot take the focus, so its mnemonic
  // passes on to the control that follows it.
  t.Item(kStatic, "&Name:", 0xFFFF, SS_LEFT, 5, 5, 40, 10)
      .Item(kEdit, "x", 10, WS_TABSTOP | WS_BORDER, 50, 5, 100, 12)
      .Item(kStatic, "&Other:", 0xFFFF, SS_LEFT, 5, 25, 40, 10)
      .Item(kEdit, "", 11, WS_TABSTOP | WS_BORDER, 50, 25, 100, 12)
      .Item(kButton, "Cancel", IDCANCEL, WS_TABSTOP, 50, 60, 50, 14);
  HGLOBAL tmpl = t.Global();
  // The hook is a lambda without captures, which converts to a plain callback; what it uses must
  // therefore be static.
  static int filtered = 0;
  static HHOOK hook = 0;
  hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        auto* m = reinterpret_cast<MSG*>(lp);
        // Takes only the F1 key press of a dialog. The nonzero return tells the dialog manager
        // that the message has been dealt with, and everything else goes on down the hook chain.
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
        // The text is selected as the field gets the focus: from 0 to 1, the whole of "x".
        EXPECT_EQ(SendDlgItemMessage(box, 10, EM_GETSEL, 0, 0), MAKELRESULT(0, 1));
        testkit::KeyPress(VK_F1);
        // Alt+O names the second label, so the focus should land in field 11.
        testkit::Chord({VK_MENU}, 'O');
      },
      [&](HWND box) {
        focusAfterMnemonic = GetFocus();
        other = GetDlgItem(box, 11);
        // Escape sends IDCANCEL, which EndOnCommand turns into the result.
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

// Calls the navigation functions directly on five children, with no keys involved. The tab order
// is the order of creation.
TEST_F(UserTest, TabOrderSkipsHiddenAndDisabledAndWraps) {
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
  HWND a = Child(dlg, 1, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP);
  HWND b = Child(dlg, 2, 0, 0, 10, 10, WS_CHILD | WS_TABSTOP);  // hidden
  HWND c = Child(dlg, 3, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
  HWND d = Child(dlg, 4, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  // Has no WS_TABSTOP, so Tab passes it by; its WS_GROUP ends the group that began with a.
  HWND e = Child(dlg, 5, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_GROUP);
  (void)b;
  (void)c;
  // From a the search passes b, c and e, leaving d as the only other stop. From d it wraps round
  // to a, and backwards from a it wraps to d.
  EXPECT_EQ(GetNextDlgTabItem(dlg, a, FALSE), d);
  EXPECT_EQ(GetNextDlgTabItem(dlg, d, FALSE), a);
  EXPECT_EQ(GetNextDlgTabItem(dlg, a, TRUE), d);
  // The group runs from a up to e, which starts the next. Within it the same two are usable, and
  // the search wraps inside the group instead of moving into e.
  EXPECT_EQ(GetNextDlgGroupItem(dlg, a, FALSE), d);
  EXPECT_EQ(GetNextDlgGroupItem(dlg, d, FALSE), a);
  // A control alone in its group is its own neighbour.
  EXPECT_EQ(GetNextDlgGroupItem(dlg, e, FALSE), e);
  EXPECT_EQ(GetDlgItem(dlg, 4), d);
  EXPECT_EQ(GetDlgItem(dlg, 99), 0);
  // The children are not radio buttons; the call only has to cope with that.
  CheckRadioButton(dlg, 1, 5, 3);
}

TEST_F(UserTest, HelpRequestsAreKeptInOrder) {
  // The list of calls is shared by the whole program, so entries from earlier use are dropped
  // first.
  platform::ClearWinHelpCalls();
  EXPECT_TRUE(WinHelp(0, "C:\\HELP\\A.HLP", HELP_CONTENTS, 0));
  EXPECT_TRUE(WinHelp(0, nullptr, HELP_QUIT, 7));
  // A reference, so the later size checks see the calls made after this line.
  const auto& calls = platform::WinHelpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, "C:\\HELP\\A.HLP");
  EXPECT_EQ(calls[0].command, HELP_CONTENTS);
  // A null file name is recorded as an empty string.
  EXPECT_EQ(calls[1].file, "");
  EXPECT_EQ(calls[1].command, HELP_QUIT);
  EXPECT_EQ(calls[1].data, 7u);
  // A key travels as the address of its text: the record keeps the text, cut at 255.
  HWND owner = Top(0, 0, 50, 50);
  const std::string longKey(300, 'k');
  EXPECT_TRUE(WinHelp(owner, "A.HLP", HELP_PARTIALKEY, DWORD_PTR("")));
  EXPECT_TRUE(WinHelp(owner, "A.HLP", HELP_KEY, DWORD_PTR(longKey.c_str())));
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].window, owner);
  EXPECT_EQ(calls[2].command, HELP_PARTIALKEY);
  EXPECT_EQ(calls[2].key, "");
  EXPECT_EQ(calls[3].key, std::string(255, 'k'));
  // For a key the data would be the address of the caller's text, which may be gone later; it is
  // recorded as 0 and the copied text stands in the key.
  EXPECT_EQ(calls[3].data, 0u);
  // With the four calls above this makes 1104, more than the list keeps. It stays at 1024, and the
  // newest call, number 1099 of the loop, is still the last entry.
  for (int i = 0; i < 1100; ++i) WinHelp(0, "B.HLP", HELP_CONTENTS, DWORD(i));
  EXPECT_EQ(calls.size(), 1024u);
  EXPECT_EQ(calls.back().data, 1099u);
  platform::ClearWinHelpCalls();
  EXPECT_TRUE(platform::WinHelpCalls().empty());
}

TEST_F(UserTest, MessageBoxesRunModallyOrTakeScriptedAnswers) {
  HWND owner = Top(0, 0, 400, 300);
  // A scripted answer is returned without running a box, but the text and caption are still
  // recorded.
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
  // MB_DEFBUTTON2 makes No the default, so Enter must give IDNO; a box that ignored the flag would
  // give IDYES.
  EXPECT_EQ(MessageBox(owner, "Replace?", "Inkstra", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION),
            IDNO);
  EXPECT_TRUE(sawBox);
  EXPECT_TRUE(IsWindowEnabled(owner));
  const Seen* idle = Last(owner, WM_ENTERIDLE);
  ASSERT_TRUE(idle);
  // The owner hears that the modal loop is idle, and that message carries the dialog code.
  EXPECT_EQ(idle->wp, MSGF_DIALOGBOX);
  // The box's own messages reach the message-filter hook as a message box's.
  static std::vector<int> codes;
  static HHOOK hook = 0;
  codes.clear();
  hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        codes.push_back(code);
        return CallNextHookEx(hook, code, wp, lp);
      },
      0, 0);
  IdleSteps() = {[&](HWND) { testkit::KeyPress(VK_RETURN); }};
  EXPECT_EQ(MessageBox(owner, "Again?", "Inkstra", MB_OK), IDOK);
  UnhookWindowsHookEx(hook);
  ASSERT_FALSE(codes.empty());
  // The first code must be the message box's own, although dialogs pass through the same kind of
  // hook with MSGF_DIALOGBOX.
  EXPECT_EQ(codes.front(), MSGF_MESSAGEBOX);
  IdleSteps() = {[&](HWND) { testkit::KeyPress(VK_ESCAPE); }};
  // With OK as the only button, Escape answers IDOK, since there is no Cancel to report. A null
  // caption is accepted.
  EXPECT_EQ(MessageBox(owner, "Done.", nullptr, MB_OK), IDOK);
}

// The creation parameter arrives in lParam and goes into field 10 as a number. OK returns the
// number found there; Cancel or text that is no number returns -2, which stays distinct from the
// -1 of a box that could not be made.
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
    // Kept for after the box has closed, when only the fact that the control existed can still be
    // checked.
    custom = GetDlgItem(box, 12);
    char caption[32];
    GetWindowText(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "About the Show");
    EXPECT_EQ(GetFocus(), GetDlgItem(box, 10));  // the first tab stop, its text selected
    // Field 10 starts as 7 with its text selected, so typing replaces it and the box returns 42.
    // Without the selection the digits would be added to the 7.
    testkit::TypeText("42");
    testkit::KeyPress(VK_RETURN);
  }};
  RunIdleStepsOn(owner);
  EXPECT_EQ(DialogBoxParam(platform_ThisModule(), MAKEINTRESOURCE(2003), owner, CountDialog, 7),
            42);
  EXPECT_TRUE(custom != 0);  // a custom class made by name
  // A template that cannot be made into a dialog gives -1, before CountDialog could return
  // anything.
  EXPECT_EQ(DialogBoxParam(platform_ThisModule(), MAKEINTRESOURCE(2004), owner, CountDialog, 0),
            -1);
  HWND modeless =
      CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(2003), owner, CountDialog, 5);
  ASSERT_TRUE(modeless);
  // The modeless dialog passes its parameter to WM_INITDIALOG in the same way.
  EXPECT_EQ(GetDlgItemInt(modeless, 10, nullptr, FALSE), 5u);
  EXPECT_EQ(SendMessage(modeless, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  // Four units across and eight down are one base unit each way, so both results have to be
  // positive.
  RECT r{0, 0, 4, 8};
  MapDialogRect(modeless, &r);
  EXPECT_GT(r.right, 0);
  EXPECT_GT(r.bottom, 0);
  DestroyWindow(modeless);
}

// ---- IsDialogMessage offers every message to WH_MSGFILTER first ----

HHOOK g_filter = 0;
// Set by the test before each call. The hook is a plain callback without a data argument, so the
// two share these globals.
bool g_swallow = false;
std::vector<int> g_filterCodes;

// Notes the call both in the list of codes and in the message log, where the marker 0xFFFF shows
// whether any window got a message earlier. It then takes the message or passes it on, as
// g_swallow says.
LRESULT CALLBACK DialogFilter(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<MSG*>(lp);
  g_filterCodes.push_back(code);
  // Mark the moment in the message log, to see what came before.
  Log().push_back(Seen{m->hwnd, 0xFFFF, WPARAM(code), LPARAM(m->message)});
  if (g_swallow) return 1;
  return CallNextHookEx(g_filter, code, wp, lp);
}

struct FilterCase {
  // Only these two fields go into the message; the window is always the focused child.
  UINT message;
  WPARAM wParam;
  const char* name;
};

class DialogFilterOrder : public UserTest, public ::testing::WithParamInterface<FilterCase> {};

// Runs each message twice, first with a hook that takes it and then with one that lets it through.
TEST_P(DialogFilterOrder, TheHookComesFirstAndCanTakeTheMessage) {
  const FilterCase& c = GetParam();
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
  HWND a = Child(dlg, 1, 0, 0, 20, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP);
  HWND b = Child(dlg, 2, 0, 30, 20, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  (void)b;
  SetFocus(a);
  g_filter = SetWindowsHookEx(WH_MSGFILTER, DialogFilter, 0, 0);
  // Built by hand and given straight to IsDialogMessage, so the log holds only what that call
  // causes.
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
    // SetFocus may log messages of its own, which would otherwise come before the marker.
    Log().clear();
    BOOL taken = IsDialogMessage(dlg, &m);
    // The hook must be called exactly once per message.
    ASSERT_EQ(g_filterCodes, std::vector<int>{MSGF_DIALOGBOX});
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().msg, 0xFFFFu);  // nothing reached the control before the hook
    EXPECT_EQ(Log().front().lp, LPARAM(c.message));
    if (swallow) {
      EXPECT_TRUE(taken);
      // The hook's marker is the only entry, so a message that was taken reached no window at all.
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
                         ::testing::Values(FilterCase{WM_KEYDOWN, VK_TAB, "Tab"},
                                           FilterCase{WM_KEYDOWN, VK_DOWN, "Down"},
                                           FilterCase{WM_KEYDOWN, VK_F1, "F1"},
                                           FilterCase{WM_CHAR, 'x', "CharX"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Enter in a dialog sends the default button's id ----

WNDPROC g_dialogProc = nullptr;

// Logs the dialog's commands and then hands every message to the procedure it replaced, so the
// dialog behaves as before.
LRESULT CALLBACK WatchDialog(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Log().push_back(Seen{hwnd, msg, wp, lp});
  return CallWindowProc(g_dialogProc, hwnd, msg, wp, lp);
}

TEST_F(UserTest, EnterSendsTheDefaultIdOrTheFocusedPushButtons) {
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
  // The old procedure is kept because WatchDialog calls it for each message and because it is put
  // back at the end.
  g_dialogProc = WNDPROC(SetWindowPtr(dlg, GWL_WNDPROC, LONG_PTR(WatchDialog)));
  HWND field = Child(dlg, 5, 0, 0, 50, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  HWND go = CreateWindow("button", "Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 30,
                         50, 20, dlg, HMENU(20), 0, nullptr);
  HWND other = CreateWindow("button", "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            0, 60, 50, 20, dlg, HMENU(21), 0, nullptr);
  // Neither button has the default style; the default comes from this message alone.
  SendMessage(dlg, DM_SETDEFID, 20, 0);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(20, DC_HASDEFID));
  struct Row {
    HWND focus;
    WPARAM id;
    HWND button;
  };
  // From a field that is no button, Enter sends the default id 20. From a focused push button it
  // sends that button's own id, 21, although the default is still 20.
  for (const Row& row : {Row{field, 20, go}, Row{other, 21, other}}) {
    SetFocus(row.focus);
    Log().clear();
    MSG m{};
    m.hwnd = row.focus;
    m.message = WM_KEYDOWN;
    // Enter is handled on the key press; no WM_CHAR is needed.
    m.wParam = VK_RETURN;
    EXPECT_TRUE(IsDialogMessage(dlg, &m));
    const Seen* c = Last(dlg, WM_COMMAND);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->wp, row.id);
    // The command looks like a real click: the button's handle in the low word and BN_CLICKED in
    // the high word.
    EXPECT_EQ(c->lp, MAKELPARAM(row.button, BN_CLICKED));
  }
  // The original procedure goes back before the window is destroyed.
  SetWindowPtr(dlg, GWL_WNDPROC, LONG_PTR(g_dialogProc));
  DestroyWindow(dlg);
}

// ---- Tab and the arrows across two radio groups of a modeless dialog ----

TEST_F(UserTest, TabEntersARadioGroupAtItsCheckedButton) {
  HWND dlg = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  // Creates a radio button; extra marks the first of each group with WS_GROUP and WS_TABSTOP.
  auto radio = [dlg](int id, DWORD extra, int y) {
    return CreateWindow("button", "r", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | extra, 10, y,
                        80, 16, dlg, HMENU(id), 0, nullptr);
  };
  HWND a1 = radio(101, WS_GROUP | WS_TABSTOP, 10);
  radio(102, 0, 30);
  radio(201, WS_GROUP | WS_TABSTOP, 60);
  radio(202, 0, 80);
  CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 10,
               120, 60, 20, dlg, HMENU(IDOK), 0, nullptr);
  SetFocus(a1);
  // Handles what creation and the first focus left in the queue, so the first step starts from a
  // settled dialog.
  PumpDialog(dlg);
  struct Step {
    uint16_t key;
    bool shift;
    int focus;
  };
  // Down checks 102, and two Tabs go through 201 to OK. The next Tab wraps to 102, the checked
  // button, not to 101 where the group begins. Up returns to 101, and Shift+Tab wraps backwards to
  // OK and then to 201.
  const Step steps[] = {{VK_DOWN, false, 102}, {VK_TAB, false, 201}, {VK_TAB, false, IDOK},
                        {VK_TAB, false, 102},  {VK_UP, false, 101},  {VK_TAB, true, IDOK},
                        {VK_TAB, true, 201}};
  int n = 0;
  for (const Step& s : steps) {
    // Names the step in a failure message, counted from 0.
    SCOPED_TRACE(n++);
    if (s.shift)
      testkit::Chord({VK_SHIFT}, s.key);
    else
      testkit::KeyPress(s.key);
    PumpDialog(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
  }
  // The last arrow in this group was Up, which moved the check from 102 back to 101.
  EXPECT_EQ(IsDlgButtonChecked(dlg, 101), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 102), 0u);
  DestroyWindow(dlg);
}

// "MS Sans Serif" 8 is 11 pixels high at 96 dpi, bold, and the dialog's units
// are those of that font: a quarter of its average alphabet width across and
// an eighth of its height down.
TEST_F(UserTest, TemplateFontsRoundTheirPointSizeAndSetTheUnits) {
  HWND owner = Top(0, 0, 600, 400);
  HWND dlg = CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(2003), owner, CountDialog, 0);
  ASSERT_TRUE(dlg);
  HFONT font = HFONT(SendMessage(dlg, WM_GETFONT, 0, 0));
  ASSERT_TRUE(font);
  LOGFONT lf{};
  ASSERT_GT(GetObject(font, sizeof lf, &lf), 0);
  // 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus sign means
  // character height, without the internal leading.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE alphabet{0, 0};
  // Both alphabets together, 52 letters, give the average width.
  GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &alphabet);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // Dividing by 26 gives twice the average width, and adding one before halving rounds it to the
  // nearest pixel. A total of 338 gives 13, then 14 / 2 = 7 for an average of 6.5.
  int ux = (alphabet.cx / 26 + 1) / 2, uy = tm.tmHeight;
  // Chosen so that the divisions by 4 and 8 cancel, and the mapped rectangle is exactly the base
  // units.
  RECT r{0, 0, 4, 8};
  MapDialogRect(dlg, &r);
  EXPECT_EQ(r.right, ux);
  EXPECT_EQ(r.bottom, uy);
  // The edit at (50, 5) and 40 x 12 dialog units.
  RECT er;
  GetWindowRect(GetDlgItem(dlg, 10), &er);
  POINT at{er.left, er.top};
  // The window rectangle is in screen coordinates, but template positions count from the dialog's
  // client area, below its caption.
  ScreenToClient(dlg, &at);
  // Multiplied before dividing, so the fraction is dropped only once: with a unit of 7 pixels, 50
  // * 7 / 4 is 87.
  EXPECT_EQ(at.x, 50 * ux / 4);
  EXPECT_EQ(at.y, 5 * uy / 8);
  EXPECT_EQ(er.right - er.left, 40 * ux / 4);
  EXPECT_EQ(er.bottom - er.top, 12 * uy / 8);
  DestroyWindow(dlg);
}

}  // namespace
