// The Page Manager ribbon's Show Preferences button in the started program: the short dialog,
// and the full one with Shift; OK saves to onx.ini, Cancel changes nothing.
#include "app/showprefscommand.h"

#include <gtest/gtest.h>

#include <string>

#include "app/pagelayerdialogs.h"
#include "app/tests/modallook.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "showmedia/showprefsdialog.h"

namespace app {
namespace {

using namespace showmedia;

class ShowPrefsCommandTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    if (HasFatalFailure()) return;
    testkit::ClickClient(GetDlgItem(GetDlgItem(frame, 19), 247), 5, 5);
    PumpThroughTheApplicationForTests();
    ASSERT_NE(GetPageManagerRibbon(), nullptr);
    button = GetDlgItem(GetPageManagerRibbon()->m_hWnd, kShowPrefsButton);
    ASSERT_TRUE(IsWindow(button));
  }
  // Clicks the button (with Shift for the full form) and runs look on the dialog it opens.
  bool Open(bool shift, const std::function<void(HWND)>& look) {
    CModalLook modal([] { return FindWindow(nullptr, "Velaro Preferences"); }, look);
    if (shift) testkit::KeyDown(VK_SHIFT);
    testkit::ClickClient(button, 5, 5);
    if (shift) testkit::KeyUp(VK_SHIFT);
    PumpThroughTheApplicationForTests();
    return modal.Looked();
  }
  static void Shot(HWND dialog, const std::string& reference) {
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), reference), "");
  }
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }
  // The button messages of a click on the control.
  static void Toggle(HWND dialog, uint16_t id) {
    HWND control = GetDlgItem(dialog, id);
    SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  }
  static int Setting(const char* key) {
    return GetPrivateProfileInt(kShowPrefsSection, key, 999, "onx.ini");
  }
  HWND button = 0;
};

TEST_F(ShowPrefsCommandTest, TheShortDialogSavesItsBoxesOnOK) {
  bool overrideShown = false;
  ASSERT_TRUE(Open(false, [&](HWND dialog) {
    overrideShown = GetDlgItem(dialog, PREFS_OVERRIDE) != 0;
    EXPECT_EQ(GetDlgItem(dialog, PREFS_AS_SPECIFIED), HWND(0));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PREFS_FASTER)));
    Shot(dialog, INKSTRA_TEST_DATA + "/showmedia/showprefs2004.png");
    Toggle(dialog, PREFS_CHANGE_TRANSITIONS);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, PREFS_FASTER)));
    Toggle(dialog, PREFS_SLOWER);
    Toggle(dialog, PREFS_RUN_CONTINUOUSLY);
    Toggle(dialog, PREFS_OVERRIDE);
    // The pointer scrolls from the first to the last and on round.
    SendMessage(dialog, WM_VSCROLL, SB_LINEUP,
                MAKELPARAM(0, GetDlgItem(dialog, PREFS_POINTER_SCROLL)));
    Press(dialog, IDOK);
  }));
  EXPECT_TRUE(overrideShown);
  EXPECT_EQ(Setting("ChangeTransitions"), 1);
  EXPECT_EQ(Setting("RunFaster"), 0);
  EXPECT_EQ(Setting("RunContinuously"), 0);
  EXPECT_EQ(Setting("RunManual"), 1);
  EXPECT_EQ(Setting("PointerId"), 1507);
  EXPECT_EQ(Setting("VisibleCue"), 1);
}

TEST_F(ShowPrefsCommandTest, TheFullDialogWithShiftChecksItsSecondsAndCancelKeepsEverything) {
  ASSERT_TRUE(Open(true, [&](HWND dialog) {
    ASSERT_NE(GetDlgItem(dialog, PREFS_AS_SPECIFIED), HWND(0));
    EXPECT_EQ(GetDlgItem(dialog, PREFS_OVERRIDE), HWND(0));
    EXPECT_TRUE(IsDlgButtonChecked(dialog, PREFS_AS_SPECIFIED));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PREFS_DISABLE_ESC)));
    Shot(dialog, INKSTRA_TEST_DATA + "/showmedia/showprefs2005.png");
    char text[20] = {};
    // A letter, or a number past 900, beeps and the previous seconds come back.
    for (const char* bad : {"3x", "901"}) {
      SetDlgItemText(dialog, PREFS_SECONDS, bad);
      GetDlgItemText(dialog, PREFS_SECONDS, text, sizeof text);
      EXPECT_STREQ(text, "30") << bad;
    }
    EXPECT_TRUE(IsDlgButtonChecked(dialog, PREFS_ALL_AUTOMATIC));
    SetDlgItemText(dialog, PREFS_SECONDS, "900");
    Press(dialog, PREFS_PLUS);
    GetDlgItemText(dialog, PREFS_SECONDS, text, sizeof text);
    EXPECT_STREQ(text, "0");
    Press(dialog, PREFS_MINUS);
    GetDlgItemText(dialog, PREFS_SECONDS, text, sizeof text);
    EXPECT_STREQ(text, "900");
    Toggle(dialog, PREFS_VIA_HYPERLINK);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, PREFS_DISABLE_ESC)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PREFS_SECONDS)));
    Press(dialog, IDCANCEL);
  }));
  EXPECT_EQ(Setting("RunAllAutoTime"), 999);
  EXPECT_EQ(Setting("RunViaHyperlink"), 999);

  // Again with OK: the full dialog's choices are written.
  ASSERT_TRUE(Open(true, [&](HWND dialog) {
    SetDlgItemText(dialog, PREFS_SECONDS, "45");
    Toggle(dialog, PREFS_DIM_BODY);
    Press(dialog, IDOK);
  }));
  EXPECT_EQ(Setting("RunAllAuto"), 1);
  EXPECT_EQ(Setting("RunAllAutoTime"), 45);
  EXPECT_EQ(Setting("RunAsSpecified"), 0);
  EXPECT_EQ(Setting("DimBodyText"), 1);
}

// The keys reach the dialog: its first box has the focus (the frame freezing its palettes as
// the dialog's loop disabled it had taken the focus away), and Escape closes it as Cancel does.
TEST_F(ShowPrefsCommandTest, TheDialogTakesTheKeys) {
  HWND shown = 0;
  ASSERT_TRUE(Open(false, [&](HWND dialog) {
    shown = dialog;
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, PREFS_SHOW_POINTER));
    testkit::KeyPress(VK_ESCAPE);
  }));
  PumpThroughTheApplicationForTests();
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(Setting("ShowPointer"), 999) << "Escape saves nothing";
}

// Typing in the seconds field: each text as one change, from "All Manual" and 30 seconds.
TEST_F(ShowPrefsCommandTest, TypedSecondsSelectAutomaticAndKeepTheStoredNumber) {
  const struct {
    const char* typed;
    bool beeps;
    const char* shown;
    int stored;
  } cases[] = {
      {"45", false, "45", 45},   {"900", false, "900", 900}, {"901", true, "30", 30},
      {"4a", true, "30", 30},    {"-3", true, "30", 30},     {"", false, "", 30},
      {"65536", true, "30", 30},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Open(true, [&](HWND dialog) {
      SetDlgItemText(dialog, PREFS_SECONDS, "30");
      CheckRadioButton(dialog, PREFS_ALL_AUTOMATIC, PREFS_AS_SPECIFIED, PREFS_ALL_MANUAL);
      const uint32_t beeps = platform::MessageBeepCount();
      SetDlgItemText(dialog, PREFS_SECONDS, c.typed);
      EXPECT_EQ(platform::MessageBeepCount() - beeps, c.beeps ? 1u : 0u) << c.typed;
      char text[20] = {};
      GetDlgItemText(dialog, PREFS_SECONDS, text, sizeof text);
      EXPECT_STREQ(text, c.shown) << c.typed;
      EXPECT_TRUE(IsDlgButtonChecked(dialog, PREFS_ALL_AUTOMATIC)) << c.typed;
      // Leaving the field shows the stored number again when it was emptied.
      SendMessage(dialog, WM_COMMAND, PREFS_SECONDS,
                  MAKELONG(GetDlgItem(dialog, PREFS_SECONDS), EN_KILLFOCUS));
      GetDlgItemText(dialog, PREFS_SECONDS, text, sizeof text);
      EXPECT_EQ(std::to_string(c.stored), text) << c.typed;
      SetDlgItemText(dialog, PREFS_SECONDS, c.typed);
      Press(dialog, IDOK);
    }));
    EXPECT_EQ(Setting("RunAllAutoTime"), c.stored) << c.typed;
  }
}

}  // namespace
}  // namespace app
