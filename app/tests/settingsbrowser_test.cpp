// The .INI Settings page of the Preferences dialog in the started program, over the INI files
// themselves: the files and their sections, sections whose key names outgrow the first
// buffer, values written only when an edit ends, an empty value kept as a key, a [Recall]
// entry's deletion reaching the recent-file list, New Key, and values of any bytes.
#include "app/settingsbrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/preferencesdialog.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "dialogs/newkeydialog.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "graphics/engine.h"
#include "graphics/fontlist.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Runs the Preferences dialog on its .INI Settings page, sends it the messages a user's actions
// would cause, and checks both what the page lists and what the INI files hold. A test writes the
// entries it needs, then gives Run one step for the dialog and, where a second dialog opens,
// another step for that one. Checks inside a step see the open page; checks after Run see what
// closing the dialog left behind. Items reads the page's controls and Read goes to the file, so
// the two sides are checked apart from each other.
std::vector<std::string> Items(HWND page, uint16_t id, bool combo) {
  std::vector<std::string> items;
  const LRESULT n = SendDlgItemMessage(page, id, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[512] = "";
    SendDlgItemMessage(page, id, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(text));
    items.push_back(text);
  }
  return items;
}

// The default fallback tells a missing key from a key with an empty value: a deleted entry reads
// as "<missing>", a cleared one as "".
std::string Read(const foundation::SettingsFile& file, const char* section, const char* key,
                 const char* fallback = "<missing>") {
  char text[300] = "";
  foundation::ReadSettingsString(file, section, key, fallback, text, sizeof text);
  return text;
}

class SettingsBrowserTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SettleForTests();
    // Made after the base class has started the program, because it needs the main window;
    // TearDown lets go of it before that window is destroyed.
    m_steps = std::make_unique<test::CModalSteps>(frame);
  }
  void TearDown() override {
    m_steps.reset();
    StartedProgramTest::TearDown();
  }
  // Runs the dialog on the .INI Settings page with steps for it and the dialogs it opens.
  void Run(std::vector<std::function<void(HWND)>> steps) {
    EXPECT_TRUE(m_steps->Run(352, std::move(steps)));
    SettleForTests();
  }
  // Used only inside steps, while the dialog's windows exist. Browser is also asked after the
  // dialog has closed.
  static HWND Page() { return GetPreferencesDialog()->PageWindow(PREFPAGE_INI); }
  static CSettingsBrowserPage& Browser() { return GetPreferencesDialog()->SettingsPage(); }
  static void Notify(HWND dialog, uint16_t id, uint16_t code) {
    // The 16-bit form of the message: the control's id alone in the first parameter, its handle
    // and the notification code packed into the second.
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(Page(), id), code));
  }
  // Picks an entry by its full text. The settings are a list box and the other choices combo
  // boxes, which take different messages for the same work. A text that is not found ends this
  // function but not the step that called it.
  static void Choose(HWND dialog, uint16_t id, const char* text) {
    const bool combo = id != INIPAGE_SETTINGS;
    HWND list = GetDlgItem(Page(), id);
    const LRESULT at = SendMessage(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                                   WPARAM(-1), LPARAM(text));
    ASSERT_GE(at, 0) << text;
    SendMessage(list, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(at), 0);
    // Setting the selection by message does not notify the dialog, so the page would not learn of
    // the choice without this.
    Notify(dialog, id, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
  }
  // Types into the Value field (the field tells of the change).
  static void Type(HWND dialog, const char* text) {
    SetDlgItemText(Page(), INIPAGE_VALUE, text);
    Notify(dialog, INIPAGE_VALUE, EN_CHANGE);
  }
  static void EndEdit(HWND dialog) {
    // The focus moves away first, so the Value field no longer has it when the page hears that the
    // edit has ended.
    SetFocus(GetDlgItem(Page(), INIPAGE_FILE));
    Notify(dialog, INIPAGE_VALUE, EN_KILLFOCUS);
  }

  std::unique_ptr<test::CModalSteps> m_steps;
};

TEST_F(SettingsBrowserTest, EachFileOffersItsOwnSectionsWithItsFirstOneChosen) {
  Run({[&](HWND dialog) {
    EXPECT_EQ(Items(Page(), INIPAGE_FILE, true),
              (std::vector<std::string>{"ik41.ini", "onx.ini", "viviza.ini"}));
    EXPECT_EQ(Items(Page(), INIPAGE_SECTION, true),
              (std::vector<std::string>{"Inkstra", "Preferences", "Recall"}));
    // The section chosen at the start need not be the first in the list: here "Preferences" is the
    // second of three.
    EXPECT_EQ(Browser().CurrentSection(), "Preferences");
    Choose(dialog, INIPAGE_FILE, "viviza.ini");
    EXPECT_EQ(Items(Page(), INIPAGE_SECTION, true), (std::vector<std::string>{"Subjects"}));
    // Compared by address: the page must refer to the program's own settings object, not to a copy
    // of it.
    EXPECT_EQ(Browser().CurrentFile(), &foundation::CatalogSettings());
    Choose(dialog, INIPAGE_FILE, "onx.ini");
    const std::vector<std::string> shared = Items(Page(), INIPAGE_SECTION, true);
    // Fatal, because front and back below need a list that is not empty.
    ASSERT_EQ(shared.size(), 17u);
    EXPECT_EQ(shared.front(), "ACAD_DXF");
    EXPECT_EQ(shared.back(), "WPG");
    EXPECT_EQ(Browser().CurrentSection(), "ACAD_DXF");
  }});
}

TEST_F(SettingsBrowserTest, ASectionWithMoreKeyNamesThanTheFirstBufferShowsThemAll) {
  std::vector<std::string> lines;
  // The names run from SubjectNumber0 to SubjectNumber69: ten of 14 characters and sixty of 15,
  // together 1040, or 1110 with a zero after each.
  for (int i = 0; i < 70; ++i) {
    const std::string key = "SubjectNumber" + std::to_string(i);
    foundation::WriteSettingsString(foundation::CatalogSettings(), "Subjects", key.c_str(),
                                    std::to_string(i).c_str());
    lines.push_back(key + " = " + std::to_string(i));
  }
  // Checks the reader by itself first, so that a failure further down points to the page.
  ASSERT_EQ(foundation::ReadSectionKeys(foundation::CatalogSettings(), "Subjects").size(), 70u);
  Run({[&](HWND dialog) {
    Choose(dialog, INIPAGE_FILE, "viviza.ini");
    // The page keeps the order of the file. Sorted by name, SubjectNumber10 would come before
    // SubjectNumber2 and the lists would differ.
    EXPECT_EQ(Items(Page(), INIPAGE_SETTINGS, false), lines);
  }});
}

TEST_F(SettingsBrowserTest, AValueIsWrittenWhenItsEditEndsAndNotWhenAnotherEntryIsChosen) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences", "Alpha", "one");
  foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences", "Beta", "two");
  Run({[&](HWND dialog) {
    Choose(dialog, INIPAGE_SETTINGS, "Alpha = one");
    char shown[32] = "";
    GetDlgItemText(Page(), INIPAGE_VALUE, shown, sizeof shown);
    EXPECT_STREQ(shown, "one");
    Type(dialog, "changed");
    EXPECT_EQ(Browser().Edited(), 1);
    // Choosing another entry drops the typed text. The end of the edit that follows must write
    // nothing: "changed" may reach neither Alpha, where it was typed, nor Beta, which is now
    // chosen.
    Choose(dialog, INIPAGE_SETTINGS, "Beta = two");
    EndEdit(dialog);
    EXPECT_EQ(Read(foundation::ProductSettings(), "Preferences", "Alpha"), "one");
    EXPECT_EQ(Read(foundation::ProductSettings(), "Preferences", "Beta"), "two");
    // Typed and ended: written, and the same entry stays chosen.
    Type(dialog, "three");
    EndEdit(dialog);
    EXPECT_EQ(Read(foundation::ProductSettings(), "Preferences", "Beta"), "three");
    EXPECT_EQ(Items(Page(), INIPAGE_SETTINGS, false).back(), "Beta = three");
    // The list shows the new text with the same entry chosen. Beta was added last, so its index is
    // the number of entries less one.
    EXPECT_EQ(SendDlgItemMessage(Page(), INIPAGE_SETTINGS, LB_GETCURSEL, 0, 0),
              LRESULT(Items(Page(), INIPAGE_SETTINGS, false).size() - 1));
  }});
}

TEST_F(SettingsBrowserTest, ClosingWritesTheTypedValueAndGivesTheEngineTheDefaultFont) {
  foundation::WriteSettingsString(foundation::SharedSettings(), "Onxgre", "DefaultFont",
                                  "Courier New");
  foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Delta", "old");
  // Sets the engine back to its built-in face although the profile already names another, so the
  // change seen at the end can only come from running the dialog.
  graphics::SetDefaultFontFace(nullptr);
  ASSERT_EQ(graphics::Engine().defaultFace, "Arial");
  Run({[&](HWND dialog) {
    Choose(dialog, INIPAGE_SECTION, "Inkstra");
    Choose(dialog, INIPAGE_SETTINGS, "Delta = old");
    // Typed, and the dialog closed before the edit ended.
    Type(dialog, "new");
  }});
  EXPECT_EQ(Read(foundation::ProductSettings(), "Inkstra", "Delta"), "new");
  EXPECT_EQ(graphics::Engine().defaultFace, "Courier New");
  // Closing also empties the page's list of keys.
  EXPECT_TRUE(Browser().Keys().empty());
  // The engine is shared by the whole process, so the face is reset for the tests that follow.
  graphics::SetDefaultFontFace(nullptr);
}

TEST_F(SettingsBrowserTest, ClearingAValueKeepsTheKeyWithAnEmptyValue) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Gamma", "full");
  Run({[&](HWND dialog) {
    Choose(dialog, INIPAGE_SECTION, "Inkstra");
    Choose(dialog, INIPAGE_SETTINGS, "Gamma = full");
    Type(dialog, "");
    EndEdit(dialog);
    EXPECT_EQ(Items(Page(), INIPAGE_SETTINGS, false).back(), "Gamma = ");
  }});
  EXPECT_EQ(Read(foundation::ProductSettings(), "Inkstra", "Gamma"), "");
  const std::string file = testkit::HostPath("C:\\WINDOWS\\IK41.INI");
  ASSERT_FALSE(file.empty());
  std::string output;
  // Asks a separate program for the key, so the result does not rest on the reader under test. It
  // fails for a missing key, and for an empty value it prints just the line end.
  ASSERT_EQ(testkit::RunTool({"crudini", "--get", file, "Inkstra", "Gamma"}, output), 0) << output;
  EXPECT_EQ(output, "\n");
}

TEST_F(SettingsBrowserTest, DeletingARecallEntryAsksAndTakesTheFileOffTheRecentList) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "Recall", "File1",
                                  "C:\\DOCS\\PLAN.IK4");
  foundation::WriteSettingsString(foundation::ProductSettings(), "Recall", "File2",
                                  "c:\\docs\\other.ik4");
  // The entries were written after the program had started, so the list in memory is set by hand
  // to match them.
  RecentFileList() = {"C:\\DOCS\\PLAN.IK4", "c:\\docs\\other.ik4"};
  // One answer for two questions: No for the first. The second gets the helper's default answer,
  // with which the deletion goes ahead.
  m_steps->Answers() = {IDNO};
  Run({[&](HWND dialog) {
    Choose(dialog, INIPAGE_SECTION, "Recall");
    Choose(dialog, INIPAGE_SETTINGS, "File1 = C:\\DOCS\\PLAN.IK4");
    SendMessage(dialog, WM_COMMAND, INIPAGE_DELETE_KEY,
                MAKELONG(GetDlgItem(Page(), INIPAGE_DELETE_KEY), BN_CLICKED));
    // After No, both the file and the recent list are as they were.
    EXPECT_EQ(Read(foundation::ProductSettings(), "Recall", "File1"), "C:\\DOCS\\PLAN.IK4");
    EXPECT_EQ(RecentFileList().size(), 2u);
    Choose(dialog, INIPAGE_SETTINGS, "File1 = C:\\DOCS\\PLAN.IK4");
    SendMessage(dialog, WM_COMMAND, INIPAGE_DELETE_KEY,
                MAKELONG(GetDlgItem(Page(), INIPAGE_DELETE_KEY), BN_CLICKED));
    // The entry that remains keeps its name File2; it does not move up to File1.
    EXPECT_EQ(Items(Page(), INIPAGE_SETTINGS, false),
              (std::vector<std::string>{"File2 = c:\\docs\\other.ik4"}));
  }});
  ASSERT_EQ(m_steps->Messages().size(), 2u);
  EXPECT_EQ(m_steps->Messages()[1], "Are you sure that you want to delete entry File1?");
  EXPECT_EQ(Read(foundation::ProductSettings(), "Recall", "File1"), "<missing>");
  EXPECT_EQ(RecentFileList(), (std::vector<std::string>{"c:\\docs\\other.ik4"}));
}

TEST(NewKeyName, TheTextBeforeTheFirstEqualsSignIsTheKey) {
  // A sign at the very front has no name before it, so "=x" is kept whole. Only the first sign
  // counts: "a=b=c" gives "a".
  const struct {
    const char* typed;
    const char* key;
  } cases[] = {{"Width=10", "Width"}, {"Width", "Width"}, {"=x", "=x"}, {"a=b=c", "a"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(dialogs::ReadNewKeyName(c.typed), c.key) << c.typed;
}

TEST_F(SettingsBrowserTest, NewKeyAddsTheNamedKeyAndChoosesIt) {
  bool okAtFirst = true, okWhenTyped = false;
  // The second step runs inside the first: the New Key message returns only when the dialog it
  // opens has closed, so the checks after it already see the new entry.
  Run({[&](HWND dialog) {
         Choose(dialog, INIPAGE_FILE, "viviza.ini");
         SendMessage(dialog, WM_COMMAND, INIPAGE_NEW_KEY,
                     MAKELONG(GetDlgItem(Page(), INIPAGE_NEW_KEY), BN_CLICKED));
         // Of the typed "Maps=10" only the name is used; the key starts with an empty value.
         EXPECT_EQ(Items(Page(), INIPAGE_SETTINGS, false), (std::vector<std::string>{"Maps = "}));
         EXPECT_EQ(SendDlgItemMessage(Page(), INIPAGE_SETTINGS, LB_GETCURSEL, 0, 0), 0);
       },
       [&](HWND newKey) {
         // Read before anything is typed: with an empty name OK has to be disabled.
         okAtFirst = IsWindowEnabled(GetDlgItem(newKey, IDOK)) != 0;
         SetDlgItemText(newKey, dialogs::NEWKEY_NAME, "Maps=10");
         SendMessage(newKey, WM_COMMAND, dialogs::NEWKEY_NAME,
                     MAKELONG(GetDlgItem(newKey, dialogs::NEWKEY_NAME), EN_CHANGE));
         okWhenTyped = IsWindowEnabled(GetDlgItem(newKey, IDOK)) != 0;
         SendMessage(newKey, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(newKey, IDOK), BN_CLICKED));
       }});
  EXPECT_FALSE(okAtFirst);
  EXPECT_TRUE(okWhenTyped);
  EXPECT_EQ(Read(foundation::CatalogSettings(), "Subjects", "Maps"), "");
}

TEST_F(SettingsBrowserTest, ANewKeyThatCannotBeWrittenSaysSoAndTheListStays) {
  // Makes sure that the file exists and that the list compared before and after is not empty.
  foundation::WriteSettingsString(foundation::CatalogSettings(), "Subjects", "Old", "1");
  std::vector<std::string> before, after;
  Run({[&](HWND dialog) {
         Choose(dialog, INIPAGE_FILE, "viviza.ini");
         before = Items(Page(), INIPAGE_SETTINGS, false);
         // The file turns into a folder: nothing can be written to it.
         const std::string host = testkit::DriveC("WINDOWS/viviza.ini");
         // A folder under the same name makes writing fail whatever rights the user running the
         // test has, which a read-only file would not do.
         std::filesystem::remove(host);
         std::filesystem::create_directory(host);
         SendMessage(dialog, WM_COMMAND, INIPAGE_NEW_KEY,
                     MAKELONG(GetDlgItem(Page(), INIPAGE_NEW_KEY), BN_CLICKED));
         after = Items(Page(), INIPAGE_SETTINGS, false);
         // The folder goes away again within the step, before the dialog closes and the program
         // stops.
         std::filesystem::remove(host);
       },
       [&](HWND newKey) {
         SetDlgItemText(newKey, dialogs::NEWKEY_NAME, "Maps");
         SendMessage(newKey, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(newKey, IDOK), BN_CLICKED));
       }});
  EXPECT_EQ(after, before);
  ASSERT_FALSE(m_steps->Messages().empty());
  EXPECT_EQ(m_steps->Messages().back(), "Unable to write to file viviza.ini.");
}

TEST_F(SettingsBrowserTest, ValuesOfAnyBytesShowCutAt256) {
  std::string value;
  // The bytes run from 0x80 to 0xFE and then start over. None of them is zero, so the value
  // reaches the file as one string of 300.
  for (int i = 0; i < 300; ++i) value += char(0x80 + i % 0x7F);
  foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Bytes", value.c_str());
  Run({[&](HWND dialog) {
    Choose(dialog, INIPAGE_SECTION, "Inkstra");
    const std::vector<std::string> items = Items(Page(), INIPAGE_SETTINGS, false);
    ASSERT_FALSE(items.empty());
    // "Bytes = " has 8 characters, so the line is 264 long: 256 bytes of the value are shown and
    // the other 44 are cut. The buffer of 512 in Items is large enough not to cut it further.
    EXPECT_EQ(items.back().size(), std::string("Bytes = ").size() + 256u);
  }});
}

}  // namespace
}  // namespace app
