// The keyboard of the library's dialogs: Tab and arrows across a nested
// panel, mnemonics, a template's menu bar, and the dialog font.
#include <gtest/gtest.h>

#include <cstring>

#include "dialoglib/tests/dialog_fixture.h"
#include "platform/platform.h"
#include "win/font.h"

namespace {

using namespace quilmartest;

class DialogKeys : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_owner = Top(0, 0, 700, 500);
    m_dlg = Create(m_owner, 60, {20, 20, 0, 0}, RecordOnlyDialogProc);
    ASSERT_TRUE(m_dlg);
    Pump(m_dlg);
  }

  HWND Item(int id) {
    HWND direct = GetDlgItem(m_dlg, id);
    return direct ? direct : GetDlgItem(GetDlgItem(m_dlg, 610), id);
  }

  int Commands(int id) {
    int n = 0;
    for (const Sent& s : SentLog()) n += s.hwnd == m_dlg && s.msg == WM_COMMAND && s.wp == id;
    return n;
  }

  HWND m_owner = 0;
  HWND m_dlg = 0;
};

TEST_F(DialogKeys, TabLeavesTheNestedPanelAtItsEndsAndArrowsCheckRadioButtons) {
  struct Case {
    int from;
    std::vector<uint16_t> modifiers;
    uint16_t key;
    int to;
  };
  const Case cases[] = {
      {604, {}, VK_TAB, 1},            // E2, last in the panel: on to B
      {603, {VK_SHIFT}, VK_TAB, 601},  // E1, first in the panel: back to A
      {603, {}, VK_TAB, 604},          // inside the panel
      {601, {}, VK_TAB, 603},          // into the panel at its first
      {1, {VK_SHIFT}, VK_TAB, 604},    // into the panel at its last tab stop
      {605, {}, VK_DOWN, 606},         // along the radio group
  };
  for (const Case& c : cases) {
    SetFocus(Item(c.from));
    testkit::Chord(c.modifiers, c.key);
    Pump(m_dlg);
    EXPECT_EQ(GetFocus(), Item(c.to)) << "from " << c.from << " key " << c.key;
  }
  // Moving into an unchecked radio button checks it; into a checked one only
  // moves the focus.
  EXPECT_EQ(SendMessage(Item(606), BM_GETCHECK, 0, 0), 1);
  testkit::KeyPress(VK_UP);
  Pump(m_dlg);
  EXPECT_EQ(GetFocus(), Item(605));
  EXPECT_EQ(SendMessage(Item(605), BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(Item(606), BM_GETCHECK, 0, 0), 0);
  SendMessage(Item(606), BM_SETCHECK, 1, 0);
  SendMessage(Item(605), BM_SETCHECK, 0, 0);
  testkit::KeyPress(VK_DOWN);
  Pump(m_dlg);
  EXPECT_EQ(GetFocus(), Item(606));
  EXPECT_EQ(SendMessage(Item(605), BM_GETCHECK, 0, 0), 0);
}

TEST_F(DialogKeys, MnemonicsFocusTheControlAfterALabelAndClickPushButtonsInPlace) {
  SetFocus(Item(601));
  testkit::Chord({VK_MENU}, 'N');
  Pump(m_dlg);
  EXPECT_EQ(GetFocus(), Item(603));  // the edit after "&Name"
  // "&OK" clicks without taking the focus; lower and upper case alike.
  testkit::Chord({VK_MENU}, 'O');
  Pump(m_dlg);
  EXPECT_EQ(Commands(IDOK), 1);
  EXPECT_EQ(GetFocus(), Item(603));
  const Sent* cmd = LastSent(m_dlg, WM_COMMAND);
  EXPECT_EQ(HWND(LOWORD(cmd->lp)), Item(1));
  EXPECT_EQ(HIWORD(cmd->lp), 0);
  testkit::Chord({VK_MENU, VK_SHIFT}, 'O');
  Pump(m_dlg);
  EXPECT_EQ(Commands(IDOK), 2);
  // A radio button's mnemonic reaches into the panel and focuses it.
  testkit::Chord({VK_MENU}, 'G');
  Pump(m_dlg);
  EXPECT_EQ(GetFocus(), Item(606));
  // A disabled button is passed over.
  EnableWindow(Item(1), FALSE);
  testkit::Chord({VK_MENU}, 'O');
  Pump(m_dlg);
  EXPECT_EQ(Commands(IDOK), 2);
}

TEST_F(DialogKeys, ADoubledAmpersandIsNoMnemonic) {
  HWND dlg = Create(m_owner, 61, {300, 300, 0, 0}, RecordOnlyDialogProc);
  ASSERT_TRUE(dlg);
  SetFocus(GetDlgItem(dlg, 2));
  auto commands = [&](int id) {
    int n = 0;
    for (const Sent& s : SentLog()) n += s.hwnd == dlg && s.msg == WM_COMMAND && s.wp == id;
    return n;
  };
  testkit::Chord({VK_MENU}, 'A');
  Pump(dlg);
  EXPECT_EQ(commands(611), 0);
  testkit::Chord({VK_MENU}, 'O');
  Pump(dlg);
  testkit::Chord({VK_MENU, VK_SHIFT}, 'O');
  Pump(dlg);
  EXPECT_EQ(commands(612), 2);
}

TEST_F(DialogKeys, NextDialogControlAndFocusMoveTheDefaultLook) {
  HWND ok = Item(1), apply = Item(601);
  SetFocus(Item(604));
  SendMessage(m_dlg, WM_NEXTDLGCTL, WPARAM(apply), 1);
  EXPECT_EQ(GetFocus(), apply);
  EXPECT_EQ(GetWindowLong(apply, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  SendMessage(m_dlg, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(GetFocus(), Item(603));  // the panel passes its focus to its first
  // The focus off the push buttons: the default button (IDOK) has the look.
  EXPECT_EQ(GetWindowLong(apply, GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
}

TEST_F(DialogKeys, TheDialogFontIsHelvEightPointsBold) {
  HFONT font = HFONT(SendMessage(Item(602), WM_GETFONT, 0, 0));
  ASSERT_TRUE(font);
  LOGFONT lf{};
  ASSERT_GT(GetObject(font, sizeof lf, &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, "Helv");
  EXPECT_EQ(lf.lfHeight, 10);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, FF_SWISS);
}

TEST_F(DialogKeys, ATemplatesMenuBarOpensFromTheKeyboard) {
  HWND dlg = Create(m_owner, 80, {300, 200, 0, 0}, RecordOnlyDialogProc);
  ASSERT_TRUE(dlg);
  HMENU bar = GetMenu(dlg);
  ASSERT_TRUE(bar);
  HMENU file = GetSubMenu(bar, 0);
  SetActiveWindow(dlg);
  SetFocus(GetDlgItem(dlg, 1));
  Pump(dlg);
  auto opened = [&](HMENU popup) {
    int n = 0;
    for (const Sent& s : SentLog())
      n += s.hwnd == dlg && s.msg == WM_INITMENUPOPUP && s.wp == popup;
    return n;
  };
  struct Case {
    const char* name;
    std::function<void()> keys;
    int fileOpened;
  };
  const Case cases[] = {
      {"Alt+F", [] { testkit::Chord({VK_MENU}, 'F'); }, 1},
      {"Alt then Down",
       [] {
         testkit::KeyPress(VK_MENU);
         testkit::KeyPress(VK_DOWN);
       },
       1},
      {"F10", [] { testkit::KeyPress(VK_F10); }, 0},
  };
  for (const Case& c : cases) {
    SentLog().clear();
    c.keys();
    testkit::KeyPress(VK_ESCAPE);
    testkit::KeyPress(VK_ESCAPE);
    Pump(dlg);
    EXPECT_EQ(opened(file), c.fileOpened) << c.name;
    EXPECT_EQ(CountSent(dlg, WM_INITMENU), 1) << c.name;
    // Esc left the menu: the bar selects nothing any more, the focus is back.
    const Sent* last = LastSent(dlg, WM_MENUSELECT);
    ASSERT_TRUE(last) << c.name;
    EXPECT_EQ(HIWORD(last->lp), 0) << c.name;
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1)) << c.name;
  }
  // Leaving the bar sent no command and closed the dialog not.
  EXPECT_TRUE(IsWindowVisible(dlg));
}

}  // namespace

namespace {

using namespace quilmartest;

using ShiftJisDialogs = DialogTest;

// On a Shift-JIS system the dialog font is the Mincho face, and 0x1E marks a
// mnemonic too, wherever it stands in the text.
TEST_F(ShiftJisDialogs, UseTheMinchoFontAndTheirOwnMnemonicMarkers) {
  platform::SetAnsiCodePageForTests(932);
  LOGFONT system{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  if (system.lfCharSet != SHIFTJIS_CHARSET) {
    platform::SetAnsiCodePageForTests(1252);
    GTEST_SKIP() << "the system font has no Shift-JIS character set here";
  }
  HWND owner = Top();
  HWND dlg = Create(owner, 60, {20, 20, 0, 0}, RecordOnlyDialogProc);
  ASSERT_TRUE(dlg);
  HWND panel = GetDlgItem(dlg, 610);
  LOGFONT lf{};
  ASSERT_GT(GetObject(HFONT(SendMessage(GetDlgItem(panel, 602), WM_GETFONT, 0, 0)), sizeof lf, &lf),
            0);
  EXPECT_STREQ(lf.lfFaceName, "\x96\xBE\x92\xA9");
  EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(lf.lfHeight, 10);
  EXPECT_EQ(lf.lfWeight, 0);
  EXPECT_EQ(lf.lfOutPrecision, OUT_TT_PRECIS);
  SetWindowText(GetDlgItem(panel, 602), "&Name \x1EX");
  SetFocus(GetDlgItem(dlg, 601));
  testkit::Chord({VK_MENU}, 'X');
  Pump(dlg);
  EXPECT_EQ(GetFocus(), GetDlgItem(panel, 603));
  DestroyWindow(dlg);
  platform::SetAnsiCodePageForTests(1252);
}

}  // namespace
