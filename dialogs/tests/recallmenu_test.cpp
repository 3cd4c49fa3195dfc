// The File menu's Recall popup over the recent-file list: its entries, its grey state, the
// list read from and written to [Recall], and the commands of its entries.
#include "dialogs/recallmenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "nativefile/savedocument.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// The message texts in the order they were shown. A test compares the whole list, so a stray extra
// message fails it too.
std::vector<std::string> g_shown;

// Takes the place of the message box. It answers IDOK at once, so a command that reports something
// runs on without waiting for a user.
int16_t Record(const char* text, int16_t, uint16_t, HWND) {
  g_shown.push_back(text);
  return IDOK;
}

// Reads by position, because a popup entry has no command id to look it up by. The text comes back
// with its ampersands as stored, which lets a test tell "&&" from "&".
std::string ItemText(HMENU menu, int position) {
  char text[200] = {};
  GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Gives a test a real window with a File menu. The recent-file list and the Recall popup are
// reached through free functions and outlive a single test, so both are reset before and after it.
class RecallMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(platform_ThisModule());
    foundation::Upcalls calls;
    calls.messageBox = &Record;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    g_shown.clear();
    nativefile::RecentFileList().clear();
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // Six ordinary entries, so that a File menu with one Recall popup counts seven.
    for (int i = 0; i < 6; ++i) AppendMenu(file, MF_STRING, UINT(100 + i), "Item");
    AppendMenu(bar, MF_POPUP, UINT(file), "&File");
    m_window =
        CreateWindow("STATIC", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, bar, 0, nullptr);
    ForgetRecallMenu();
  }
  void TearDown() override {
    // Done while the window still stands: DestroyWindow also destroys the menu bar and its popups,
    // and a remembered handle would then name a dead menu.
    ForgetRecallMenu();
    DestroyWindow(m_window);
    nativefile::RecentFileList().clear();
    m_upcalls.reset();
    foundation::SetMessageModule(0);
  }
  HMENU File() const { return GetSubMenu(GetMenu(m_window), 0); }
  HWND m_window = 0;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

// An empty list still gets its popup, but the entry in the File menu is grey. The list is filled
// afterwards to see the same entry turn usable.
TEST_F(RecallMenuTest, ThePopupListsTheFilesNumberedAndIsGreyWhenEmpty) {
  RebuildRecallMenu(m_window);
  ASSERT_TRUE(RecallMenu());
  EXPECT_EQ(GetSubMenu(File(), kRecallMenuPosition), RecallMenu());
  EXPECT_EQ(ItemText(File(), kRecallMenuPosition), "&Recall");
  EXPECT_TRUE(GetMenuState(File(), kRecallMenuPosition, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(GetMenuItemCount(RecallMenu()), 0);

  nativefile::RecentFileList() = {"c:\\r&d\\plan.ik4", "c:\\b.ik4"};
  RebuildRecallMenu(m_window);
  EXPECT_FALSE(GetMenuState(File(), kRecallMenuPosition, MF_BYPOSITION) & MF_GRAYED);
  ASSERT_EQ(GetMenuItemCount(RecallMenu()), 2);
  // A single ampersand marks the shortcut key, here the digit. The one in the path must be
  // doubled, or the menu would swallow it and underline the "d".
  EXPECT_EQ(ItemText(RecallMenu(), 0), "&1. c:\\r&&d\\plan.ik4");
  EXPECT_EQ(ItemText(RecallMenu(), 1), "&2. c:\\b.ik4");
  // Labels count from 1 and commands from 0: the entry labelled 2 sends kRecallFirstCommand + 1.
  EXPECT_EQ(GetMenuItemID(RecallMenu(), 1), UINT(kRecallFirstCommand + 1));
  // Rebuilt, not added again.
  RebuildRecallMenu(m_window);
  EXPECT_EQ(GetMenuItemCount(File()), 7);
}

TEST_F(RecallMenuTest, ReopeningMovesAFileUpAndATenthDropsTheOldest) {
  std::vector<std::string>& list = nativefile::RecentFileList();
  for (int i = 1; i <= 9; ++i)
    nativefile::AddRecentFile("C:\\F" + std::to_string(i) + ".IK4", list);
  // The list runs from f9 down to f1. Adding f3 moves it to the front without a second copy, so
  // the size stays nine and f1 is still last; the tenth file then pushes f1 out and leaves f2
  // last.
  nativefile::AddRecentFile("C:\\F3.IK4", list);
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list.front(), "c:\\f3.ik4");
  EXPECT_EQ(list.back(), "c:\\f1.ik4");
  nativefile::AddRecentFile("C:\\TENTH.IK4", list);
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list.front(), "c:\\tenth.ik4");
  EXPECT_EQ(list.back(), "c:\\f2.ik4");
}

TEST_F(RecallMenuTest, TheSettingsEndTheListAtTheFirstGapAndTakeItBack) {
  for (const auto& [key, value] : {std::pair{"Recall1", "C:\\ONE.IK4"},
                                   {"Recall2", "c:\\two.ik4"},
                                   {"Recall4", "c:\\four.ik4"}})
    foundation::WriteSettingsString(foundation::ProductSettings(), "Recall", key, value);
  std::vector<std::string> list;
  // Recall3 was not written, so reading stops after two entries and Recall4 is never reached. The
  // paths come back in lower case.
  nativefile::LoadRecallList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"c:\\one.ik4", "c:\\two.ik4"}));
  list.insert(list.begin(), "c:\\zero.ik4");
  nativefile::SaveRecallList(list);
  // Saving empties the list it is given, so a caller that still needs the entries must copy them
  // first.
  EXPECT_TRUE(list.empty());
  char value[130] = {};
  const char* expected[] = {"c:\\zero.ik4", "c:\\one.ik4", "c:\\two.ik4", "", "", "", "", "", ""};
  for (int n = 1; n <= 9; ++n) {
    foundation::ReadSettingsString(foundation::ProductSettings(), "Recall",
                                   ("Recall" + std::to_string(n)).c_str(), "?", value,
                                   int16_t(sizeof value));
    EXPECT_STREQ(value, expected[n - 1]) << n;
  }
}

// With two files listed, the command for index 1 is available and the one for index 2 is not.
// Executing index 0 answers 1 although nothing is opened: the file is reported missing, its entry
// goes and the other stays.
TEST_F(RecallMenuTest, AMissingFileIsToldAndLeavesTheList) {
  nativefile::RecentFileList() = {"c:\\gone.ik4", "c:\\kept.ik4"};
  RebuildRecallMenu(m_window);
  CRecallCommand command;
  EXPECT_EQ(command.HandleEvent(kRecallFirstCommand + 1, framework::EVT_QUERY, nullptr, nullptr),
            1);
  EXPECT_EQ(command.HandleEvent(kRecallFirstCommand + 2, framework::EVT_QUERY, nullptr, nullptr),
            0);
  EXPECT_EQ(command.HandleEvent(kRecallFirstCommand, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(g_shown, std::vector<std::string>{"File C:\\GONE.IK4 not found."});
  EXPECT_EQ(nativefile::RecentFileList(), std::vector<std::string>{"c:\\kept.ik4"});
}

}  // namespace
}  // namespace dialogs
