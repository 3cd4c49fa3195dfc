// The program's additions to a graphics filter's set-up dialog, on a dialog of the
// test's own while the hook watches.
#include "translate/filtersetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/libbinding.h"
#include "platform/display.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace translate {
namespace {

// Only WM_INITDIALOG gets TRUE, which lets the dialog manager place the focus. Every other message
// is left unhandled, so a box that changes during a test was changed by the hook.
BOOL CALLBACK FilterDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

class FilterSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    // The tests compare the number of recorded help calls with fixed counts, so calls left by an
    // earlier test have to go first.
    platform::ClearWinHelpCalls();
  }
  static HWND OpenDialog() {
    // The dialog is modeless: the call returns at once, the test drives it with sent messages and
    // destroys it itself.
    return CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(300), 0, &FilterDialogProc, 0);
  }
  // Sends the dialog the command a clicked button would send, with the control's handle in the low
  // word and BN_CLICKED in the high one. The button itself gets no click, so a check mark that
  // changes afterwards was set by the command's handler.
  static LRESULT Click(HWND dialog, int id) {
    return SendMessage(dialog, WM_COMMAND, WPARAM(id),
                       MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
  }
};

TEST_F(FilterSetup, TheSwitchesShowOnTheirBoxesAndToggleWithThem) {
  ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "Help", "C:\\HELP", "onx.ini"));
  std::filesystem::create_directories(testkit::DriveC("HELP"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("HELP/ICGM.HLP"), "help"));
  // The name is the configured directory, an I, the filter's name and .HLP.
  EXPECT_EQ(FilterHelpFile("CGM"), "C:\\HELP\\ICGM.HLP");
  FilterSetupSwitches switches;
  switches.gradients = 1;
  HWND dialog = 0;
  WNDPROC own = nullptr;
  {
    CFilterSetupHook hook("CGM", switches);
    ASSERT_TRUE(hook.Installed());
    CFilterSetupHook second("CGM", switches);
    EXPECT_FALSE(second.Installed());  // one at a time
    // The hook has to stand before the dialog is created, since it sets the boxes as the dialog
    // opens.
    dialog = OpenDialog();
    ASSERT_NE(dialog, 0);
    own = reinterpret_cast<WNDPROC>(GetWindowPtr(dialog, GWL_WNDPROC));
    EXPECT_EQ(IsDlgButtonChecked(dialog, SETUPID_GRADIENTS), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, SETUPID_TEXT_CONVERSION), 0u);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, SETUPID_HELP)));
    Click(dialog, SETUPID_GRADIENTS);
    Click(dialog, SETUPID_TEXT_CONVERSION);
    // The switches started as 1 and 0, and one click each leaves 0 and 1 in the test's own
    // variable: the hook works on the caller's object, which must outlive it.
    EXPECT_EQ(switches.gradients, 0);
    EXPECT_EQ(switches.textConversion, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, SETUPID_GRADIENTS), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, SETUPID_TEXT_CONVERSION), 1u);
    Click(dialog, SETUPID_HELP);
    ASSERT_EQ(platform::WinHelpCalls().size(), 1u);
    EXPECT_EQ(platform::WinHelpCalls()[0].file, "C:\\HELP\\ICGM.HLP");
    EXPECT_EQ(platform::WinHelpCalls()[0].command, HELP_CONTENTS);
    HDC dc = GetDC(dialog);
    const LRESULT brush =
        SendMessage(dialog, WM_CTLCOLOR, WPARAM(dc), MAKELONG(dialog, CTLCOLOR_DLG));
    EXPECT_EQ(HBRUSH(brush), HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    // Both results count: the brush paints the dialog's face, while the background colour set in
    // the device context fills in behind text.
    EXPECT_EQ(GetBkColor(dc), COLORREF(0x00C0C0C0));
    ReleaseDC(dialog, dc);
    // Destroyed while the hook still stands, because closing the dialog is what sends HELP_QUIT.
    DestroyWindow(dialog);
    ASSERT_EQ(platform::WinHelpCalls().size(), 2u);
    EXPECT_EQ(platform::WinHelpCalls()[1].command, HELP_QUIT);
  }
  // With the hook gone a new dialog is left as it is.
  dialog = OpenDialog();
  EXPECT_EQ(IsDlgButtonChecked(dialog, SETUPID_GRADIENTS), 0u);
  Click(dialog, SETUPID_GRADIENTS);
  // A hook still at work would have flipped this from 0 to 1.
  EXPECT_EQ(switches.gradients, 0);
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowPtr(dialog, GWL_WNDPROC)), own);
  DestroyWindow(dialog);
}

TEST_F(FilterSetup, WithoutItsHelpFileTheHelpButtonHides) {
  FilterSetupSwitches switches;
  EXPECT_EQ(FilterHelpFile("TIF"), "ITIF.HLP");  // no directory configured
  {
    CFilterSetupHook hook("TIF", switches);
    HWND dialog = OpenDialog();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, SETUPID_HELP)));
    // Hiding a button does not stop a command sent in its name, so the handler must also do
    // without a help file.
    Click(dialog, SETUPID_HELP);
    DestroyWindow(dialog);
  }
  // Neither the click nor the closing may reach WinHelp.
  EXPECT_TRUE(platform::WinHelpCalls().empty());
  // A help directory longer than its setting's 128 characters gives no help file at all.
  ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "Help",
                                        ("C:\\" + std::string(130, 'D')).c_str(), "onx.ini"));
  EXPECT_EQ(FilterHelpFile("TIF"), "");
}

TEST_F(FilterSetup, TheFilterEntryRunsUnderTheHook) {
  FilterSetupSwitches switches;
  CGraphicsFilterBinding absent("NOSUCH.FLT");
  EXPECT_EQ(RunFilterSetupDialog(1, 0, "CGM", switches, &absent), 0);
  // The hook is gone after the call.
  HWND dialog = OpenDialog();
  Click(dialog, SETUPID_GRADIENTS);
  EXPECT_EQ(switches.gradients, 0);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace translate
