// The Preferences dialog in the started program: opened from the File menu's Preferences
// commands on their page, the General page's undo limit and its OK writing only what changed
// of the product settings, the Rulers/Snap page's snap counts following the ruler unit and its
// precision texts following the locale, and its look on the General and .INI Settings pages.
#include "app/preferencesdialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/displaymenu.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "dialogs/commandpanel.h"
#include "dialogs/toolboxpage.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "framework/tool.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"
#include "win/shellapi.h"

namespace app {
namespace {

// Tells the dialog that a button was clicked, with the button's handle in the low word and the
// notification in the high one. The message goes to the dialog even when the button sits on a
// page. It does not change a check mark by itself, so tests set that with CheckDlgButton. For the
// dialog's own buttons, pass the dialog as the page.
void Press(HWND dialog, HWND page, uint16_t id) {
  SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(page, id), BN_CLICKED));
}

// CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that a user's choice would cause is
// sent by hand; without it the dialog would not react to the new choice.
void Choose(HWND dialog, HWND page, uint16_t id, int position) {
  HWND list = GetDlgItem(page, id);
  SendMessage(list, CB_SETCURSEL, WPARAM(position), 0);
  SendMessage(dialog, WM_COMMAND, id, MAKELONG(list, CBN_SELCHANGE));
}

// Searches the whole list for an exact match and returns its position. A text that is not there
// gives a negative result and leaves the selection alone, so callers check for at least 0.
int ChooseText(HWND dialog, HWND page, uint16_t id, const char* text) {
  const LRESULT at = SendDlgItemMessage(page, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
  if (at >= 0) Choose(dialog, page, id, int(at));
  return int(at);
}

// The buffer holds 63 characters and the ending zero; CB_GETLBTEXT is told no size, so the items
// read here must be shorter than that.
std::string ComboItem(HWND page, uint16_t id, int position) {
  char text[64] = "";
  SendDlgItemMessage(page, id, CB_GETLBTEXT, WPARAM(position), LPARAM(text));
  return text;
}

// The spin control's messages used in these tests: WM_USER + 709 reads the value, + 710 sets it
// and + 707 reads the upper limit.
int16_t SpinValue(HWND page, uint16_t id) {
  return int16_t(SendDlgItemMessage(page, id, WM_USER + 709, 0, 0));
}

int16_t SpinMax(HWND page, uint16_t id) {
  return int16_t(SendDlgItemMessage(page, id, WM_USER + 707, 0, 0));
}

class PreferencesDialogTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SettleForTests();
    m_steps = std::make_unique<test::CModalSteps>(frame);
  }
  void TearDown() override {
    // The steps work on the frame window, so they go before the base class stops the program.
    m_steps.reset();
    StartedProgramTest::TearDown();
  }
  // Runs the dialog from a command with a step while it is open.
  void Run(uint16_t command, std::function<void(HWND)> step) {
    // The command opens a modal dialog, so the step has to be handed over beforehand and runs
    // while the dialog is open. A step may leave the dialog open; nothing is then stored as by OK.
    // The lambdas can capture locals by reference because the step has finished when this returns.
    EXPECT_TRUE(m_steps->Run(command, {std::move(step)}));
    SettleForTests();
  }
  // Asks the open dialog for its page, so it can be used only inside a step.
  HWND Page(int16_t page) const { return GetPreferencesDialog()->PageWindow(page); }

  std::unique_ptr<test::CModalSteps> m_steps;
};

TEST_F(PreferencesDialogTest, EachMenuCommandOpensItsPageWithThePagesCaption) {
  const struct {
    uint16_t command;
    int16_t page;
    const char* caption;
  } cases[] = {
      {347, PREFPAGE_GENERAL, "Preferences - General"},
      {318, PREFPAGE_GENERAL, "Preferences - General"},
      {348, PREFPAGE_TOOLBOX, "Preferences - Toolbox"},
      {349, PREFPAGE_RULERS, "Preferences - Rulers/Snap"},
      {350, PREFPAGE_ROTATION, "Preferences - Rotation"},
      {351, PREFPAGE_INPUT, "Preferences - Input"},
      {352, PREFPAGE_INI, "Preferences - .INI Settings"},
      {353, PREFPAGE_PROFILE, "Preferences - Profile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Set by the step itself: if the dialog did not open, the checks inside would not run and
    // could not fail.
    bool ran = false;
    Run(c.command, [&](HWND dialog) {
      ran = true;
      EXPECT_EQ(GetPreferencesDialog()->CurrentPage(), c.page);
      char caption[64] = "";
      GetWindowText(dialog, caption, sizeof caption);
      EXPECT_STREQ(caption, c.caption);
      // Every page has its window all the time; just the current one is visible.
      for (int16_t i = 0; i < kPreferencesPageCount; ++i)
        EXPECT_EQ(IsWindowVisible(Page(i)) != 0, i == c.page) << i;
      // A page button shows its page.
      Press(dialog, dialog, uint16_t(PREF_FIRST_SELECTOR + PREFPAGE_INI));
      EXPECT_TRUE(IsWindowVisible(Page(PREFPAGE_INI)));
    });
    EXPECT_TRUE(ran);
  }
}

// A static list, because RecordHelp is installed as a plain function pointer and cannot capture
// one from the test.
std::vector<std::pair<uint16_t, uint32_t>>& ShownHelp() {
  static std::vector<std::pair<uint16_t, uint32_t>> shown;
  return shown;
}

// Records the request, opens no help window and reports success.
BOOL RecordHelp(HWND, uint16_t command, uint32_t data) {
  ShownHelp().push_back({command, data});
  return 1;
}

// The help the program has now, read without changing it.
int16_t CurrentHelp() {
  const foundation::Upcalls& calls = foundation::GetUpcalls();
  // There is a call to exchange the context but none to read it, so 0 is put in for a moment and
  // the old value put straight back.
  const int16_t now = calls.exchangeHelpContext(0);
  calls.exchangeHelpContext(now);
  return now;
}

// Each page has its own help: the Help button and F1 open the topic of the page shown, and
// closing the dialog gives the program back the help it had.
TEST_F(PreferencesDialogTest, HelpOpensTheTopicOfThePageShown) {
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.showHelp = &RecordHelp;
  foundation::CScopedUpcalls scope(calls);
  ShownHelp().clear();
  // Taken before the dialog opens, to be compared once it has closed.
  const int16_t before = CurrentHelp();
  Run(351, [&](HWND dialog) {
    // Checked before any page button is pressed: opening on the Input page must set that page's
    // help at once, not only a later change of page.
    EXPECT_EQ(CurrentHelp(), int16_t(PreferencesPageHelp(PREFPAGE_INPUT)));
    for (int16_t page = 0; page < kPreferencesPageCount; ++page) {
      // The page buttons' ids follow one another in page order, so page 2 has the id
      // PREF_FIRST_SELECTOR + 2.
      Press(dialog, dialog, uint16_t(PREF_FIRST_SELECTOR + page));
      // The topic is looked for in three places: the hint kept with the dialog window, the
      // program's current help context and, below, the request the Help button makes.
      EXPECT_EQ(LOWORD(QMGETHELPHINT(dialog, 0)), PreferencesPageHelp(page)) << page;
      EXPECT_EQ(CurrentHelp(), int16_t(PreferencesPageHelp(page))) << page;
      Press(dialog, dialog, PREF_HELP);
      // One press gives one request, so after page 0 there is one and after page 1 there are two.
      // It is an ASSERT because back() needs an element.
      ASSERT_EQ(ShownHelp().size(), size_t(page + 1)) << page;
      EXPECT_EQ(ShownHelp().back().first, uint16_t(HELP_CONTEXT)) << page;
      EXPECT_EQ(ShownHelp().back().second, PreferencesPageHelp(page)) << page;
    }
  });
  // Seven pages, seven topics.
  std::vector<uint32_t> topics;
  for (const auto& shown : ShownHelp()) topics.push_back(shown.second);
  ASSERT_EQ(topics.size(), size_t(kPreferencesPageCount));
  // std::unique compares neighbours only, so the topics are sorted first; it returns the end when
  // no two pages share a topic.
  std::sort(topics.begin(), topics.end());
  EXPECT_EQ(std::unique(topics.begin(), topics.end()), topics.end());
  EXPECT_EQ(CurrentHelp(), before);
}

TEST_F(PreferencesDialogTest, WithNoDocumentTheUndoLimitIsTheStoredOneOrFive) {
  // Nothing has been stored yet, so the page shows its default of 5; the value written next must
  // take its place when the dialog is opened again.
  Run(347, [&](HWND) { EXPECT_EQ(SpinValue(Page(PREFPAGE_GENERAL), PREFGEN_UNDO_LIMIT), 5); });
  nativefile::WriteSettingValue(104, PREFKEY_UNDO_LIMIT, 12, nativefile::GetProfileDocument());
  Run(347, [&](HWND) { EXPECT_EQ(SpinValue(Page(PREFPAGE_GENERAL), PREFGEN_UNDO_LIMIT), 12); });
}

TEST_F(PreferencesDialogTest, OkWritesTheGeneralKeysButLeavesAnUntouchedStartupSetting) {
  // A value the program would never write itself: a write would show.
  foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences",
                                  "SuppressNewOnStartup", "01");
  // Stored as 1 beforehand, so that the 0 found after OK can only come from the dialog.
  nativefile::WriteSettingValue(104, PREFKEY_AUTOSCROLL, 1, nativefile::GetProfileDocument());
  Run(347, [&](HWND dialog) {
    Press(dialog, Page(PREFPAGE_GENERAL), PREFGEN_AUTOSCROLL);
    // Leaves the box cleared whatever the press did to it; OK then has an unchecked box to store.
    CheckDlgButton(Page(PREFPAGE_GENERAL), PREFGEN_AUTOSCROLL, 0);
    Press(dialog, dialog, IDOK);
  });
  char text[16] = "";
  // Read as text, not as a number: "01" and "1" would be the same number, and a rewrite would go
  // unnoticed.
  foundation::ReadSettingsString(foundation::ProductSettings(), "Preferences",
                                 "SuppressNewOnStartup", "", text, sizeof text);
  EXPECT_STREQ(text, "01");
  // Starts at a value the setting does not take, so an entry that was not read cannot pass for 0.
  int16_t value = -1;
  ASSERT_TRUE(nativefile::GetProfileEntryValue(104, PREFKEY_AUTOSCROLL, &value,
                                               nativefile::GetProfileDocument()));
  EXPECT_EQ(value, 0);
  // These controls were not touched, yet OK must have put an entry for each into the profile,
  // unlike the startup setting above.
  for (uint16_t key : {PREFKEY_CONFIRM_DELETE, PREFKEY_BACKUPS, PREFKEY_HANDLE_SIZE,
                       PREFKEY_UNDO_LIMIT, PREFKEY_BITMAP_EDITOR})
    EXPECT_TRUE(
        nativefile::GetProfileEntryValue(104, key, &value, nativefile::GetProfileDocument()))
        << key;

  // Changing it writes it, one digit wide; Cancel writes nothing.
  Run(347, [&](HWND dialog) {
    CheckDlgButton(Page(PREFPAGE_GENERAL), PREFGEN_SUPPRESS_NEW, 0);
    Press(dialog, Page(PREFPAGE_GENERAL), PREFGEN_SUPPRESS_NEW);
  });
  foundation::ReadSettingsString(foundation::ProductSettings(), "Preferences",
                                 "SuppressNewOnStartup", "", text, sizeof text);
  EXPECT_STREQ(text, "01");
  Run(347, [&](HWND dialog) {
    CheckDlgButton(Page(PREFPAGE_GENERAL), PREFGEN_SUPPRESS_NEW, 0);
    Press(dialog, Page(PREFPAGE_GENERAL), PREFGEN_SUPPRESS_NEW);
    Press(dialog, dialog, IDOK);
  });
  foundation::ReadSettingsString(foundation::ProductSettings(), "Preferences",
                                 "SuppressNewOnStartup", "", text, sizeof text);
  EXPECT_STREQ(text, "0");
}

// The image editor list offers what is installed: Paintbrush always, the others by their
// [Ornivex] keys (onx.ini or WIN.INI), the registered Pixview class only while its server
// program is there; a stored choice that is not offered falls back to Paintbrush.
TEST_F(PreferencesDialogTest, TheImageEditorListOffersTheInstalledEditorsAndKeepsAnOfferedChoice) {
  // Writes the default value of a key under HKEY_CLASSES_ROOT, where programs register their
  // document classes.
  auto set = [](const char* key, const char* value) {
    RegSetValue(HKEY_CLASSES_ROOT, key, REG_SZ, value, 0);
  };
  // The cases build on each other, since nothing installed by one is removed: the third installs
  // nothing and still offers 1 and 3 from the second. Their order therefore matters, and a new
  // case changes what later ones offer.
  struct Case {
    const char* what;
    std::function<void()> install;
    int16_t stored;  // -1: none stored
    std::vector<int16_t> offered;
    int16_t selected, storedAfter;
  } cases[] = {
      {"nothing installed, the default choice", [] {}, -1, {0}, 0, 0},
      {"Glintara in onx.ini, Corvane 4.0 in WIN.INI",
       [] {
         // One key goes into the shared settings and the other into the system settings, so the
         // list has to look in both.
         foundation::WriteSettingsString(foundation::SharedSettings(), "Ornivex", "Glintara",
                                         "C:\\GLINTARA");
         foundation::WriteSettingsString(foundation::SystemSettings(), "Ornivex", "Corvane 4.0",
                                         "C:\\PV40");
       },
       3,
       {0, 1, 3},
       3,
       3},
      {"Corvane is not installed", [] {}, 2, {0, 1, 3}, 0, 0},
      {"Pixview registered without its server program",
       [&] {
         set("Pixview.Image\\CurVer", "Pixview.Image.2");
         set("Pixview.Image.2", "Pixview Image");
         set("Pixview.Image.2\\protocol\\StdFileEditing\\server", "C:\\WINDOWS\\PV.EXE");
       },
       4,
       {0, 1, 3},
       0,
       0},
      {"Pixview's server program there",
       [&] { set("Pixview.Image.2\\protocol\\StdFileEditing\\server", "C:\\WINDOWS\\WIN.INI"); },
       4,
       {4, 0, 1, 3},
       4,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Installed before the dialog opens, as the list is filled from what is there then. In the
    // last case the server path names WIN.INI: it is enough that the file exists, it need not be a
    // program.
    c.install();
    // The first case stores nothing, which leaves the choice to the program's default.
    if (c.stored >= 0)
      nativefile::WriteSettingValue(104, PREFKEY_BITMAP_EDITOR, c.stored,
                                    nativefile::GetProfileDocument());
    Run(347, [&](HWND dialog) {
      HWND list = GetDlgItem(Page(PREFPAGE_GENERAL), PREFGEN_BITMAP_EDITOR);
      std::vector<int16_t> offered;
      // The editor's number is the item data; an item's position in the list says nothing about
      // which editor it is.
      for (LRESULT i = 0; i < SendMessage(list, CB_GETCOUNT, 0, 0); ++i)
        offered.push_back(int16_t(SendMessage(list, CB_GETITEMDATA, WPARAM(i), 0)));
      // Brings the numbers into the order the table uses, with 4 counted as -1 and so first: 0, 1,
      // 3, 4 becomes 4, 0, 1, 3. The order shown in the list is not tested.
      std::sort(offered.begin(), offered.end(),
                [](int16_t a, int16_t b) { return (a == 4 ? -1 : a) < (b == 4 ? -1 : b); });
      EXPECT_EQ(offered, c.offered);
      const LRESULT at = SendMessage(list, CB_GETCURSEL, 0, 0);
      EXPECT_EQ(SendMessage(list, CB_GETITEMDATA, WPARAM(at), 0), c.selected);
      if (c.selected == 4) {
        // The name shown is the one registered for the class, not a text fixed in the dialog.
        EXPECT_EQ(ComboItem(Page(PREFPAGE_GENERAL), PREFGEN_BITMAP_EDITOR, int(at)),
                  "Pixview Image");
      }
      Press(dialog, dialog, IDCANCEL);
    });
    int16_t value = -1;
    nativefile::GetProfileEntryValue(104, PREFKEY_BITMAP_EDITOR, &value,
                                     nativefile::GetProfileDocument());
    // The dialog was cancelled, so a fallback must have been stored without OK: in the third case
    // 2 was stored, is not offered, and 0 is found afterwards.
    EXPECT_EQ(value, c.storedAfter);
  }
}

TEST_F(PreferencesDialogTest, TheSnapCountFollowsTheRulerUnitSoThatNoStepIsUnderFiftyUnits) {
  // The limit is the unit's length divided by 50, rounded down, at 25400 units to the inch: an
  // inch gives 508, a centimetre 10000 / 50 = 200, a millimetre 1000 / 50 = 20. A point is about
  // 353 units and gives 7, which also holds its snap count down to 7.
  const struct {
    const char* unit;
    int16_t snaps;
    int16_t limit;
  } cases[] = {
      {"centimeters", 10, 200}, {"inches", 16, 508}, {"millimeters", 10, 20}, {"points", 7, 7}};
  Run(349, [&](HWND dialog) {
    HWND page = Page(PREFPAGE_RULERS);
    // All units are chosen in one open dialog, so each choice must replace the count and the limit
    // left by the one before.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.unit);
      ASSERT_GE(ChooseText(dialog, page, PREFRUL_UNIT, c.unit), 0);
      EXPECT_EQ(SpinValue(page, PREFRUL_SNAPS), c.snaps);
      EXPECT_EQ(SpinMax(page, PREFRUL_SNAPS), c.limit);
    }
  });
  // The limit stays between 1 and 32767: lengths under 50 would divide to 0, and INT32_MAX / 50 is
  // 42949672, too large for the 16-bit count.
  EXPECT_EQ(SnapLimitForLength(0), 1);
  EXPECT_EQ(SnapLimitForLength(49), 1);
  EXPECT_EQ(SnapLimitForLength(25400), 508);
  EXPECT_EQ(SnapLimitForLength(INT32_MAX), 32767);
}

TEST_F(PreferencesDialogTest, OkStoresTheRulerUnitsAndSnapPointsIntoTheProfile) {
  Run(349, [&](HWND dialog) {
    HWND page = Page(PREFPAGE_RULERS);
    // The controls of the second ruler have the ids of the first plus 1.
    ASSERT_GE(ChooseText(dialog, page, PREFRUL_UNIT + 1, "centimeters"), 0);
    // The position in the precision list is the number of decimals, as position 0 stands for none;
    // so 3 is expected in the stored unit below.
    Choose(dialog, page, PREFRUL_PRECISION + 1, 3);
    CheckDlgButton(page, PREFRUL_FIRST_SNAP_POINT + 1, 1);
    Press(dialog, dialog, IDOK);
  });
  std::string text;
  ASSERT_TRUE(foundation::GetProfileEntryString(foundation::kProfileMeasureUnitsEntry, 1003, text));
  foundation::UnitDef unit;
  ASSERT_TRUE(foundation::ParseUnitDefText(text.c_str(), unit));
  EXPECT_EQ(unit.name, "centimeters");
  EXPECT_EQ(unit.decimals, 3);
  int16_t value = -1;
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  ASSERT_TRUE(nativefile::GetProfileEntryValue(104, PREFKEY_SNAPS_Y, &value, profile));
  // The count was not entered by the test: choosing centimeters set it to 10, and OK stored that.
  EXPECT_EQ(value, 10);
  ASSERT_TRUE(nativefile::GetProfileEntryValue(104, kSnapPointKeys[1], &value, profile));
  EXPECT_EQ(value, 1);
  // A snap point left unchecked is stored too, as 0, so a missing entry would fail here.
  ASSERT_TRUE(nativefile::GetProfileEntryValue(104, kSnapPointKeys[0], &value, profile));
  EXPECT_EQ(value, 0);
}

TEST_F(PreferencesDialogTest, ThePrecisionChoicesUseTheLocaleDecimalSeparator) {
  const struct {
    const char* separator;
    const char* one;
    const char* two;
  } cases[] = {{",", "x,x", "x,xx"}, {".", "x.x", "x.xx"}};
  for (const auto& c : cases) {
    // Written before each opening: the precision texts have to be made from the separator in force
    // at that moment, not from the one at program start.
    foundation::WriteSettingsString(foundation::SystemSettings(), "intl", "sDecimal", c.separator);
    Run(349, [&](HWND) {
      HWND page = Page(PREFPAGE_RULERS);
      EXPECT_EQ(ComboItem(page, PREFRUL_PRECISION, 0), "x");
      EXPECT_EQ(ComboItem(page, PREFRUL_PRECISION, 1), c.one);
      EXPECT_EQ(ComboItem(page, PREFRUL_PRECISION + 1, 2), c.two);
    });
  }
}

TEST_F(PreferencesDialogTest, TheInputAndRotationPagesStoreTheirChoices) {
  Run(351, [&](HWND dialog) {
    HWND input = Page(PREFPAGE_INPUT);
    // A fresh profile: pick or edit, the mouse menu, Zoom In as the feature, the program's
    // own keys.
    EXPECT_TRUE(IsDlgButtonChecked(input, PREFIN_PICK_OR_EDIT));
    EXPECT_FALSE(IsDlgButtonChecked(input, PREFIN_OVERLAPPING));
    EXPECT_TRUE(IsDlgButtonChecked(input, PREFIN_MOUSE_MENU));
    EXPECT_FALSE(IsDlgButtonChecked(input, PREFIN_FEATURE));
    EXPECT_FALSE(IsDlgButtonChecked(input, PREFIN_SHORTCUTS));
    HWND list = GetDlgItem(input, PREFIN_FEATURE_LIST);
    // The position is only used to move in the list; the feature is known by its item data, 100
    // for Zoom In.
    const LRESULT chosen = SendMessage(list, CB_GETCURSEL, 0, 0);
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(SendMessage(list, CB_GETITEMDATA, WPARAM(chosen), 0), 100);
    EXPECT_EQ(ComboItem(input, PREFIN_FEATURE_LIST, int(chosen)), "View: Zoom In");
    // CheckDlgButton changes just the button it names, so both buttons of a pair are set by hand.
    CheckDlgButton(input, PREFIN_PICK_OR_EDIT, 0);
    CheckDlgButton(input, PREFIN_OVERLAPPING, 1);
    CheckDlgButton(input, PREFIN_MOUSE_MENU, 0);
    CheckDlgButton(input, PREFIN_FEATURE, 1);
    // Moves on to the next feature in the list, number 101. No notification is sent, so OK has to
    // read the selection from the list itself.
    SendMessage(list, CB_SETCURSEL, WPARAM(chosen + 1), 0);
    // The increments show in degrees; 15 degrees are kept as 150 tenths.
    HWND rotation = Page(PREFPAGE_ROTATION);
    EXPECT_EQ(SendDlgItemMessage(rotation, PREFROT_F8_INCREMENT, WM_USER + 709, 0, 0), 45);
    EXPECT_EQ(SendDlgItemMessage(rotation, PREFROT_MANUAL_INCREMENT, WM_USER + 709, 0, 0), 45);
    // Only this increment is changed. The other keeps its 45 degrees and is expected below as 450
    // tenths.
    SendDlgItemMessage(rotation, PREFROT_F8_INCREMENT, WM_USER + 710, 15, 0);
    Press(dialog, dialog, IDOK);
  });
  // The accelerator entry is 2 while the shortcuts box is unchecked; further down, checking it
  // stores 1.
  const struct {
    uint16_t key;
    int16_t value;
  } cases[] = {{PREFKEY_ACCELERATORS, 2},   {PREFKEY_LEFT_CLICK, 1},
               {PREFKEY_RIGHT_CLICK, 1},    {PREFKEY_RIGHT_FEATURE, 101},
               {PREFKEY_F8_INCREMENT, 150}, {PREFKEY_MANUAL_INCREMENT, 450}};
  for (const auto& c : cases) {
    int16_t value = -1;
    EXPECT_TRUE(
        nativefile::GetProfileEntryValue(104, c.key, &value, nativefile::GetProfileDocument()));
    EXPECT_EQ(value, c.value) << c.key;
  }
  // The program follows at once: overlapping picks, the feature (Zoom Out) on a right click.
  EXPECT_EQ(framework::GetToolState().doubleClickTools, 0);
  EXPECT_EQ(GetApplicationSettings().mouseMenu, 0);
  // The profile keeps the feature by its number in the list, 101, while the running program holds
  // the command it stands for.
  EXPECT_EQ(GetApplicationSettings().rightButtonCommand, 4097);
  // And the page shows it when opened again; the earlier keys chosen there are kept.
  Run(351, [&](HWND dialog) {
    HWND input = Page(PREFPAGE_INPUT);
    EXPECT_TRUE(IsDlgButtonChecked(input, PREFIN_OVERLAPPING));
    EXPECT_TRUE(IsDlgButtonChecked(input, PREFIN_FEATURE));
    HWND list = GetDlgItem(input, PREFIN_FEATURE_LIST);
    EXPECT_EQ(SendMessage(list, CB_GETITEMDATA, WPARAM(SendMessage(list, CB_GETCURSEL, 0, 0)), 0),
              101);
    // The only change in this run, so the accelerator entry read next shows this box alone.
    CheckDlgButton(input, PREFIN_SHORTCUTS, 1);
    Press(dialog, dialog, IDOK);
  });
  int16_t accelerators = -1;
  EXPECT_TRUE(nativefile::GetProfileEntryValue(104, PREFKEY_ACCELERATORS, &accelerators,
                                               nativefile::GetProfileDocument()));
  EXPECT_EQ(accelerators, 1);
  Run(351, [&](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(Page(PREFPAGE_INPUT), PREFIN_SHORTCUTS));
    // Puts the choices back to those of an unused profile; the checks after the run show that the
    // running program takes them up as well.
    CheckDlgButton(Page(PREFPAGE_INPUT), PREFIN_SHORTCUTS, 0);
    CheckDlgButton(Page(PREFPAGE_INPUT), PREFIN_PICK_OR_EDIT, 1);
    CheckDlgButton(Page(PREFPAGE_INPUT), PREFIN_OVERLAPPING, 0);
    CheckDlgButton(Page(PREFPAGE_INPUT), PREFIN_MOUSE_MENU, 1);
    CheckDlgButton(Page(PREFPAGE_INPUT), PREFIN_FEATURE, 0);
    Press(dialog, dialog, IDOK);
  });
  EXPECT_EQ(framework::GetToolState().doubleClickTools, 1);
  EXPECT_EQ(GetApplicationSettings().mouseMenu, 1);
}

TEST_F(PreferencesDialogTest, ThePaneButtonPutsQuickPreferencesOnTheToolboxAndTheInUseListFollows) {
  dialogs::CCommandPanel* panel = dialogs::GetCommandPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->FindOpenPane(kPreferencesPaneCommand), -1);
  // The list of panes in use holds each pane's row as item data, so the row is what to search for.
  const int16_t row = dialogs::FindPaneRow(kPreferencesPaneCommand);
  ASSERT_GE(row, 0);
  auto inUse = [&](HWND page) {
    HWND list = GetDlgItem(page, dialogs::TOOLBOX_IN_USE);
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
      if (int16_t(SendMessage(list, LB_GETITEMDATA, WPARAM(i), 0)) == row) return true;
    return false;
  };
  Run(348, [&](HWND dialog) {
    HWND page = Page(PREFPAGE_TOOLBOX);
    EXPECT_FALSE(inUse(page));
    // The button works as a switch, and both the toolbox and the list on the open page must follow
    // each press without waiting for OK.
    Press(dialog, dialog, PREF_PANE_BUTTON);
    EXPECT_GE(panel->FindOpenPane(kPreferencesPaneCommand), 0);
    EXPECT_TRUE(inUse(page));
    Press(dialog, dialog, PREF_PANE_BUTTON);
    EXPECT_EQ(panel->FindOpenPane(kPreferencesPaneCommand), -1);
    EXPECT_FALSE(inUse(page));
    // On again, and OK keeps it in the toolbox the profile stores.
    Press(dialog, dialog, PREF_PANE_BUTTON);
    Press(dialog, dialog, IDOK);
  });
  // Checked after the dialog has closed: OK must leave the pane open. The next run shows that the
  // list is filled from that state when the dialog opens.
  EXPECT_GE(panel->FindOpenPane(kPreferencesPaneCommand), 0);
  Run(348, [&](HWND dialog) {
    EXPECT_TRUE(inUse(Page(PREFPAGE_TOOLBOX)));
    Press(dialog, dialog, IDCANCEL);
  });
}

TEST_F(PreferencesDialogTest, AnIncrementOfTenthsTheRotationPageCannotShowStaysUntilChanged) {
  // 225 tenths are 22.5 degrees, which a page of whole degrees shows as 23. An OK without a change
  // must keep 225; storing what is shown would turn it into 230.
  nativefile::WriteSettingValue(104, PREFKEY_MANUAL_INCREMENT, 225,
                                nativefile::GetProfileDocument());
  Run(350, [&](HWND dialog) {
    HWND rotation = Page(PREFPAGE_ROTATION);
    EXPECT_EQ(SendDlgItemMessage(rotation, PREFROT_MANUAL_INCREMENT, WM_USER + 709, 0, 0), 23);
    Press(dialog, dialog, IDOK);
  });
  int16_t value = -1;
  EXPECT_TRUE(nativefile::GetProfileEntryValue(104, PREFKEY_MANUAL_INCREMENT, &value,
                                               nativefile::GetProfileDocument()));
  EXPECT_EQ(value, 225);
  Run(350, [&](HWND dialog) {
    // A value really changed is stored in tenths again: 30 degrees become 300.
    SendDlgItemMessage(Page(PREFPAGE_ROTATION), PREFROT_MANUAL_INCREMENT, WM_USER + 710, 30, 0);
    Press(dialog, dialog, IDOK);
  });
  EXPECT_TRUE(nativefile::GetProfileEntryValue(104, PREFKEY_MANUAL_INCREMENT, &value,
                                               nativefile::GetProfileDocument()));
  EXPECT_EQ(value, 300);
}

TEST_F(PreferencesDialogTest, TheGeneralAndIniSettingsPagesLookAsTheirPictures) {
  // Written before a dialog is opened, so that the pictures are taken with this entry already in
  // the product settings.
  foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences", "Shown", "yes");
  const struct {
    uint16_t command;
    const char* reference;
  } cases[] = {
      {347, "/prefs/general.png"}, {352, "/prefs/inisettings.png"}, {351, "/prefs/input.png"}};
  for (const auto& c : cases) {
    // A text that cannot pass for a match, so a step that did not run fails the comparison.
    std::string picture = "not run";
    Run(c.command, [&](HWND dialog) {
      // The profile directory is the test's own: left out of the picture.
      SetWindowText(GetDlgItem(Page(PREFPAGE_PROFILE), PROFPAGE_DIRECTORY), "");
      // The pending messages and then the painting are finished first, because the picture is read
      // from the screen and would otherwise show the old content.
      testkit::PumpMessages();
      UpdateWindow(dialog);
      RECT r;
      // The whole window with its caption and border, in screen coordinates.
      GetWindowRect(dialog, &r);
      picture = testkit::CompareWithReference(testkit::ScreenArea(r),
                                              std::string(INKSTRA_TEST_DATA) + c.reference);
    });
    EXPECT_EQ(picture, "") << c.reference;
  }
}

}  // namespace
}  // namespace app
