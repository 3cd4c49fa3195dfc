// The Profile page of the Preferences dialog in the started program, over a profile directory
// of its own: the list and the profile in use, deleting, making a new profile through its name
// dialog, the default profile's greyed commands, the save question's Cancel and a damaged
// profile that changes nothing.
#include "app/profilepage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/preferencesdialog.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "dialogs/toolboxpage.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Names are lower-cased so the tests compare them whatever case the disk or the list gives them.
// LB_GETTEXT takes no buffer size, so an entry has to stay under 128 characters.
std::vector<std::string> ListItems(HWND page) {
  std::vector<std::string> items;
  const LRESULT n = SendDlgItemMessage(page, PROFPAGE_LIST, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[128] = "";
    SendDlgItemMessage(page, PROFPAGE_LIST, LB_GETTEXT, WPARAM(i), LPARAM(text));
    AnsiLower(text);
    items.push_back(text);
  }
  return items;
}

// Reads the profile document the program holds, not the page, so a test can check that what the
// page shows and what is really open agree. The directory is dropped: C:\PROFILES\BETA.PRO gives
// beta.pro.
std::string CurrentProfile() {
  char name[260] = "";
  nativefile::CopyProfileFileName(name, sizeof name, nativefile::GetProfileDocument());
  std::string part = nativefile::FileNamePart(name);
  AnsiLower(part.data());
  return part;
}

class ProfilePageTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone. Without this test the
    // code below would go on with no started program and no frame.
    if (HasFatalFailure()) return;
    SettleForTests();
    m_steps = std::make_unique<test::CModalSteps>(frame);
    std::filesystem::create_directories(testkit::DriveC("PROFILES"));
    // Written before a test opens the dialog, because the page takes its directory from this
    // setting.
    foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences",
                                    "ProfileDocumentDir", "C:\\PROFILES");
  }
  void TearDown() override {
    // The step runner was built on the frame, so it goes before the base class takes the program
    // down.
    m_steps.reset();
    StartedProgramTest::TearDown();
  }
  // Profiles in the directory, each with a description of its name; the last one is opened.
  void MakeProfiles(const std::vector<std::string>& names) {
    // An ASSERT in here leaves this helper, not the test that called it. The list of names must
    // not be empty, since back() is used below.
    for (const std::string& name : names) {
      nativefile::CProfileDocument profile;
      const std::string path = "C:\\PROFILES\\" + name;
      ASSERT_TRUE(nativefile::CreateDefaultProfileDocument(path.c_str(), profile));
      nativefile::SetProfileDescription(name.c_str(), profile);
      ASSERT_TRUE(nativefile::SaveProfileDocument(profile));
    }
    const std::string last = "C:\\PROFILES\\" + names.back();
    // Opens into the program's own document, which makes the last name the profile in use:
    // {"alpha.pro", "beta.pro"} starts the page on beta.pro.
    ASSERT_TRUE(nativefile::OpenProfileDocument(last.c_str(), nativefile::GetProfileDocument()));
  }
  // The steps follow the dialogs as they open: the first receives the Preferences dialog, a second
  // one the name dialog that the first step's command brings up.
  void Run(std::vector<std::function<void(HWND)>> steps) {
    EXPECT_TRUE(m_steps->Run(353, std::move(steps)));
    SettleForTests();
  }
  // Looked up afresh at every call, and meant for use inside a step, while the Preferences dialog
  // is open.
  static HWND Page() { return GetPreferencesDialog()->PageWindow(PREFPAGE_PROFILE); }
  static CProfilePage& Profile() { return GetPreferencesDialog()->ProfilePage(); }
  // The message goes to the dialog rather than to the page. It has the 16-bit layout: the id alone
  // in wParam, the control in the low word of lParam and the notification in its high word.
  static void Command(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(Page(), id), BN_CLICKED));
  }
  // LB_SETCURSEL moves the selection without notifying the parent, so LBN_SELCHANGE is sent by
  // hand; without it the page would not learn of the choice.
  static void Select(HWND dialog, int position) {
    SendDlgItemMessage(Page(), PROFPAGE_LIST, LB_SETCURSEL, WPARAM(position), 0);
    SendMessage(dialog, WM_COMMAND, PROFPAGE_LIST,
                MAKELONG(GetDlgItem(Page(), PROFPAGE_LIST), LBN_SELCHANGE));
  }
  static std::string Description() {
    char text[128] = "";
    GetDlgItemText(Page(), PROFPAGE_DESCRIPTION, text, sizeof text);
    return text;
  }

  // Created in SetUp because it needs the frame. Answers() holds replies prepared for message
  // boxes, Messages() the texts of those that came up.
  std::unique_ptr<test::CModalSteps> m_steps;
};

TEST_F(ProfilePageTest, AnEmptyDirectoryGivesNoPositionAndNoDescription) {
  Run({[&](HWND) {
    EXPECT_TRUE(ListItems(Page()).empty());
    EXPECT_EQ(Profile().Position(), -1);
    EXPECT_EQ(Description(), "");
    // Shows that the page did look in C:\PROFILES, so the empty list does not come from some other
    // directory.
    char directory[64] = "";
    GetDlgItemText(Page(), PROFPAGE_DIRECTORY, directory, sizeof directory);
    EXPECT_STREQ(directory, "C:\\PROFILES");
  }});
}

TEST_F(ProfilePageTest, TheProfileInUseIsSelectedAndAnotherChosenOneIsOpened) {
  MakeProfiles({"alpha.pro", "beta.pro"});
  Run({[&](HWND dialog) {
    EXPECT_EQ(ListItems(Page()), (std::vector<std::string>{"alpha.pro", "beta.pro"}));
    EXPECT_EQ(Profile().Position(), 1);
    EXPECT_EQ(Description(), "beta.pro");
    Select(dialog, 0);
    EXPECT_EQ(CurrentProfile(), "alpha.pro");
    EXPECT_EQ(Description(), "alpha.pro");
    EXPECT_EQ(Profile().Position(), 0);
    Command(dialog, IDOK);
  }});
  // The setting holds the file name without its directory; 16 bytes are enough for 8 + 1 + 3
  // characters and the terminator.
  char name[16] = "";
  foundation::ReadSettingsString(foundation::ProductSettings(), "Preferences", "ProfileDocument",
                                 "", name, sizeof name);
  AnsiLower(name);
  EXPECT_STREQ(name, "alpha.pro");
}

TEST_F(ProfilePageTest, DeletingTheLastProfileSelectsTheOneBefore) {
  MakeProfiles({"alpha.pro", "beta.pro", "gamma.pro"});
  Run({[&](HWND dialog) {
    // One reply is prepared, so the first Delete is refused and the list keeps its three entries.
    // The second finds no prepared reply and goes through.
    m_steps->Answers() = {IDNO};
    Command(dialog, PROFPAGE_DELETE);
    EXPECT_EQ(ListItems(Page()).size(), 3u);
    Command(dialog, PROFPAGE_DELETE);
    EXPECT_EQ(ListItems(Page()), (std::vector<std::string>{"alpha.pro", "beta.pro"}));
    // gamma.pro was at position 2, the end of the list, so the selection falls back to 1 and
    // beta.pro is opened in its place.
    EXPECT_EQ(SendDlgItemMessage(Page(), PROFPAGE_LIST, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CurrentProfile(), "beta.pro");
  }});
  EXPECT_EQ(foundation::FileExists("C:\\PROFILES\\GAMMA.PRO"), 0);
  // The refused Delete asked as well, hence two questions for one deleted file.
  ASSERT_EQ(m_steps->Messages().size(), 2u);
  EXPECT_EQ(m_steps->Messages()[0],
            "Are you sure that you want to delete C:\\PROFILES\\gamma.pro?");
}

// Length alone does not decide: ABCDEFGHI.P has 11 characters, under the limit of 12, but 9 before
// the dot. A backslash, a colon or a second dot is refused too. No started program is needed,
// hence TEST and not TEST_F.
TEST(ProfileName, APlainNameOfEightOrANameWithItsExtensionOfTwelve) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"ABCDEFGH", true}, {"ABCDEFGH.PRO", true}, {"ABCDEFGHI", false}, {"A.PRO", true},
      {"", false},        {"DIR\\A", false},      {"C:A", false},       {"ABCDEFGHI.P", false},
      {"A.B.C", false}};
  for (const auto& c : cases) EXPECT_EQ(ProfileNameIsValid(std::string(c.name)), c.valid) << c.name;
}

TEST_F(ProfilePageTest, ANewProfileTakesTheFirstEightLettersOfItsName) {
  MakeProfiles({"alpha.pro"});
  Run({[&](HWND dialog) { Command(dialog, PROFPAGE_NEW); },
       [&](HWND name) {
         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(name, IDOK)));
         // Twelve letters, of which abcdefgh remain for the file. OK is greyed while the field is
         // empty and becomes available after the change.
         SetDlgItemText(name, PROFNAME_FIELD, "abcdefghijkl");
         SendMessage(name, WM_COMMAND, PROFNAME_FIELD,
                     MAKELONG(GetDlgItem(name, PROFNAME_FIELD), EN_CHANGE));
         EXPECT_TRUE(IsWindowEnabled(GetDlgItem(name, IDOK)));
         SendMessage(name, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(name, IDOK), BN_CLICKED));
       }});
  EXPECT_EQ(foundation::FileExists("C:\\PROFILES\\ABCDEFGH.PRO"), 1);
  EXPECT_EQ(CurrentProfile(), "abcdefgh.pro");
}

TEST_F(ProfilePageTest, TheCopyDialogShowsTheDirectoryAndPutsTheHelpContextBackHoweverItCloses) {
  MakeProfiles({"alpha.pro"});
  const auto exchange = foundation::GetUpcalls().exchangeHelpContext;
  ASSERT_TRUE(exchange);
  // The upcall can only exchange the context, so reading it means putting 0 in and the old value
  // straight back.
  const auto current = [&] {
    const int16_t context = exchange(0);
    exchange(context);
    return context;
  };
  const int16_t before = current();
  for (const UINT close : {UINT(WM_CLOSE), UINT(IDCANCEL), UINT(IDOK)}) {
    SCOPED_TRACE(close);
    Run({[&](HWND dialog) { Command(dialog, PROFPAGE_COPY); },
         [&](HWND name) {
           EXPECT_EQ(current(), kCopyProfileHelp);
           char directory[128] = "";
           GetDlgItemText(name, PROFPAGE_DIRECTORY, directory, sizeof directory);
           EXPECT_STREQ(directory, "C:\\PROFILES");
           if (close == WM_CLOSE) {
             SendMessage(name, WM_CLOSE, 0, 0);
             return;
           }
           // OK with the name of the profile itself copies nothing and closes too.
           SetDlgItemText(name, PROFNAME_FIELD, "alpha");
           SendMessage(name, WM_COMMAND, close, MAKELONG(GetDlgItem(name, close), BN_CLICKED));
         }});
    // Checked after each way of closing, so a context left behind shows up in the round that
    // caused it.
    EXPECT_EQ(current(), before);
  }
}

TEST_F(ProfilePageTest, WithTheDefaultProfileDeleteRenameAndUpdateAreGreyed) {
  MakeProfiles({"alpha.pro", "default.pro"});
  Run({[&](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), PROFPAGE_DESCRIPTION)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), PROFPAGE_SAVE_ON_EXIT)));
    // A menu loaded for the test alone: PreparePopup sets the greyed state on the popup it is
    // given, so nothing has to be shown on the screen.
    HMENU menu = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(kProfileOptionsMenu));
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    Profile().OptionsButton().PreparePopup(popup);
    const struct {
      uint16_t id;
      bool greyed;
    } cases[] = {{PROFPAGE_NEW, false},
                 {PROFPAGE_COPY, false},
                 {PROFPAGE_DELETE, true},
                 {PROFPAGE_RENAME, true},
                 {PROFPAGE_UPDATE, true}};
    for (const auto& c : cases)
      EXPECT_EQ((GetMenuState(popup, c.id, MF_BYCOMMAND) & MF_GRAYED) != 0, c.greyed) << c.id;
    // The menu's commands do nothing either.
    Command(dialog, PROFPAGE_DELETE);
    EXPECT_EQ(ListItems(Page()).size(), 2u);
    Select(dialog, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), PROFPAGE_DESCRIPTION)));
    // The state is worked out at the time of the call, so the popup must be prepared again after
    // alpha.pro is chosen.
    Profile().OptionsButton().PreparePopup(popup);
    EXPECT_EQ(GetMenuState(popup, PROFPAGE_DELETE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    DestroyMenu(menu);
  }});
  // Delete on the default profile stopped before its question, not at a reply to it.
  EXPECT_TRUE(m_steps->Messages().empty());
}

TEST_F(ProfilePageTest, CancelInTheSaveQuestionKeepsTheOldSelection) {
  MakeProfiles({"alpha.pro", "beta.pro"});
  Run({[&](HWND dialog) {
    HWND general = GetPreferencesDialog()->PageWindow(PREFPAGE_GENERAL);
    // A changed setting on another page is what makes the choice of a profile ask first.
    SendMessage(dialog, WM_COMMAND, PREFGEN_BACKUPS,
                MAKELONG(GetDlgItem(general, PREFGEN_BACKUPS), BN_CLICKED));
    EXPECT_EQ(dialogs::PreferencesChanged(), 1);
    m_steps->Answers() = {IDCANCEL};
    Select(dialog, 0);
    // Select had already moved the list to 0; Cancel has to bring it back to 1, or the list would
    // name a profile that is not open.
    EXPECT_EQ(SendDlgItemMessage(Page(), PROFPAGE_LIST, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CurrentProfile(), "beta.pro");
  }});
  ASSERT_EQ(m_steps->Messages().size(), 1u);
  EXPECT_EQ(m_steps->Messages()[0].rfind("You have changed application settings", 0), 0u);
}

TEST_F(ProfilePageTest, ADamagedProfileGivesAMessageAndChangesNothing) {
  MakeProfiles({"beta.pro"});
  // The name puts the file in the list, ahead of beta.pro at position 0; its contents fail when it
  // is opened.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("PROFILES/ALPHA.PRO"), "not a drawing"));
  Run({[&](HWND dialog) {
    Select(dialog, 0);
    EXPECT_EQ(SendDlgItemMessage(Page(), PROFPAGE_LIST, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Description(), "beta.pro");
  }});
  EXPECT_EQ(CurrentProfile(), "beta.pro");
  std::string description;
  // Read from the document itself, after the dialog: the failed opening must not have emptied or
  // half replaced the profile in use.
  EXPECT_TRUE(nativefile::GetProfileDescription(description, nativefile::GetProfileDocument()));
  EXPECT_EQ(description, "beta.pro");
  ASSERT_FALSE(m_steps->Messages().empty());
  // rfind with position 0 tests for a beginning, so the rest of the message is left open.
  EXPECT_EQ(m_steps->Messages().back().rfind("Unable to read from file", 0), 0u);
}

}  // namespace
}  // namespace app
