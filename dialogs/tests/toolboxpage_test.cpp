// The Toolbox page run as its dialog: its lists filled from the stored pane
// list, the buttons that change the In Use list and when they are enabled, and
// OK storing the list while Cancel drops it.
#include "dialogs/toolboxpage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialogs/commandpanel.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace dialogs {
namespace {

// What the owner does while the dialog's loop is idle; it then ends the run
// with g_end unless the script ended it.
std::function<void(HWND dialog)> g_script;
// SetUp puts IDCANCEL back, so a test that chooses IDOK does not affect the next one.
int16_t g_end = IDCANCEL;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The modal loop sends this message to the owner whenever it runs out of messages, so it can
  // arrive many times in one run.
  if (msg == WM_ENTERIDLE && g_script) {
    HWND dialog = HWND(LOWORD(lp));
    // Taken out and cleared before it runs, so that a further idle message cannot start it again.
    // A moved-from std::function has no specified content, hence the explicit null.
    auto script = std::move(g_script);
    g_script = nullptr;
    script(dialog);
    if (IsWindow(dialog))
      SendMessage(dialog, WM_COMMAND, WPARAM(g_end),
                  MAKELONG(GetDlgItem(dialog, g_end), BN_CLICKED));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Reads the list as the profile holds it: the count under its own key, then row i under
// kPanelFirstRowKey + i.
std::vector<int16_t> StoredRows() {
  std::vector<int16_t> rows;
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  int16_t count = 0;
  nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry, kPanelCountKey, &count, profile);
  for (int16_t i = 0; i < count; ++i) {
    int16_t row = -1;
    nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry,
                                         uint16_t(kPanelFirstRowKey + i), &row, profile);
    rows.push_back(row);
  }
  return rows;
}

// Asks for one row key without regard to the count. StoredRows stops at the count and so cannot
// show rows left behind it.
bool HasStoredRow(uint16_t index) {
  int16_t row = 0;
  return nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry,
                                              uint16_t(kPanelFirstRowKey + index), &row,
                                              nativefile::GetProfileDocument());
}

class ToolboxPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "ToolboxOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    m_owner = CreateWindow("ToolboxOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0,
                           nullptr);
    SetActiveWindow(m_owner);
    // A new profile, whose entry 103 the page reads and writes.
    testkit::FreshHome();
    // The profile document is shared by the tests of this process, so the parts of the previous
    // one are removed before the default is made.
    nativefile::RemoveAllProfileParts(nativefile::GetProfileDocument());
    ASSERT_TRUE(nativefile::CreateDefaultProfileDocument(
        (nativefile::ProfileDirectory() + "TOOLBOX.PRO").c_str(),
        nativefile::GetProfileDocument()));
    g_end = IDCANCEL;
    // The tests compare this shared counter with exact numbers, so it has to start at 0.
    PreferencesChanged() = 0;
  }
  void TearDown() override {
    g_script = nullptr;
    DestroyWindow(m_owner);
    UnregisterClass("ToolboxOwner", 0);
    // Drops the temporary CWnd objects that MFC made for window handles, which would otherwise
    // still refer to this test's windows.
    CWnd::DeleteTempMap();
  }
  // Runs the dialog with the script in its loop; the run's answer.
  int16_t Run(std::function<void(HWND)> script) {
    g_script = std::move(script);
    // Returns only when the dialog has closed, so the script has run by then. The answer is 1
    // after OK and after Cancel alike; only the stored rows tell the two apart.
    return m_dialog.HandleEvent(kToolboxPageCommand, framework::EVT_EXECUTE, nullptr, nullptr);
  }

  HWND m_owner = 0;
  CToolboxPreferencesDialog m_dialog;
};

LRESULT List(HWND dialog, uint16_t id, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
  return SendDlgItemMessage(dialog, id, message, wp, lp);
}

std::string ItemText(HWND dialog, uint16_t id, int item) {
  char text[128] = "";
  // LB_GETTEXT takes no buffer size, so the array must be large enough for the longest entry.
  List(dialog, id, LB_GETTEXT, WPARAM(item), LPARAM(text));
  return text;
}

// The item data holds the row's number in the Available list, which identifies an entry even where
// its text is empty.
std::vector<int16_t> InUseRows(HWND dialog) {
  std::vector<int16_t> rows;
  for (LRESULT i = 0; i < List(dialog, TOOLBOX_IN_USE, LB_GETCOUNT); ++i)
    rows.push_back(int16_t(List(dialog, TOOLBOX_IN_USE, LB_GETITEMDATA, WPARAM(i))));
  return rows;
}

void Press(HWND dialog, uint16_t id) {
  // The command's id is in wParam; lParam holds the control's handle in its low word and the
  // notification in its high word.
  SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
}

void Select(HWND dialog, uint16_t list, int item) {
  // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
  // the page would not learn of it.
  List(dialog, list, LB_SETCURSEL, WPARAM(item));
  SendMessage(dialog, WM_COMMAND, list, MAKELONG(GetDlgItem(dialog, list), LBN_SELCHANGE));
}

bool Enabled(HWND dialog, uint16_t id) {
  return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

TEST_F(ToolboxPageTest, TheListsShowTheTableAndTheStoredPanesInOrder) {
  // The table has the rows 0 to 115, so 116, one past the last, can stand for a space.
  WriteStoredPanes({5, 1, 116}, nativefile::GetProfileDocument());
  Run([](HWND dialog) {
    char caption[64] = "";
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), "Preferences - Toolbox");
    EXPECT_EQ(List(dialog, TOOLBOX_AVAILABLE, LB_GETCOUNT), 116);
    EXPECT_EQ(ItemText(dialog, TOOLBOX_AVAILABLE, 0), "Coordinates...");
    EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{5, 1, 116}));
    EXPECT_EQ(ItemText(dialog, TOOLBOX_IN_USE, 1), ItemText(dialog, TOOLBOX_AVAILABLE, 1));
    EXPECT_EQ(ItemText(dialog, TOOLBOX_IN_USE, 2), "");  // a space
    EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCURSEL), 0);
    // An Available command that is in use selects its In Use entry.
    Select(dialog, TOOLBOX_AVAILABLE, 1);
    EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCURSEL), 1);
    // A command already in use cannot be added a second time, so both buttons go off; row 7 is not
    // in use and turns them on again.
    EXPECT_FALSE(Enabled(dialog, TOOLBOX_APPEND));
    EXPECT_FALSE(Enabled(dialog, TOOLBOX_INSERT));
    Select(dialog, TOOLBOX_AVAILABLE, 7);
    EXPECT_TRUE(Enabled(dialog, TOOLBOX_APPEND));
    EXPECT_TRUE(Enabled(dialog, TOOLBOX_INSERT));
  });
}

TEST_F(ToolboxPageTest, InsertPutsTheEntryAtTheSelectionAndSelectsPositionOne) {
  WriteStoredPanes({1, 2, 3, 4}, nativefile::GetProfileDocument());
  g_end = IDOK;
  EXPECT_EQ(Run([](HWND dialog) {
              // In Use is selected first. Row 10 is not in use, so choosing it afterwards leaves
              // that selection at 3, and the insertion lands before row 4.
              Select(dialog, TOOLBOX_IN_USE, 3);
              Select(dialog, TOOLBOX_AVAILABLE, 10);
              Press(dialog, TOOLBOX_INSERT);
              EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{1, 2, 3, 10, 4}));
              EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCURSEL), 1);
              EXPECT_EQ(PreferencesChanged(), 1);
            }),
            1);
  EXPECT_EQ(StoredRows(), (std::vector<int16_t>{1, 2, 3, 10, 4}));
}

TEST_F(ToolboxPageTest, SpacesNeedAnInUseEntryAndMayStandMoreThanOnce) {
  g_end = IDOK;
  Run([](HWND dialog) {
    // The fresh profile has no stored panes, so the list starts empty.
    EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCOUNT), 0);
    for (uint16_t id : {TOOLBOX_MOVE_UP, TOOLBOX_MOVE_DOWN, TOOLBOX_REMOVE, TOOLBOX_SPACE})
      EXPECT_FALSE(Enabled(dialog, id)) << id;
    // Press sends the command straight to the dialog and gets past the disabled button, so the
    // handler itself has to ignore it.
    Press(dialog, TOOLBOX_SPACE);
    EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCOUNT), 0);
    Select(dialog, TOOLBOX_AVAILABLE, 2);
    Press(dialog, TOOLBOX_APPEND);
    EXPECT_TRUE(Enabled(dialog, TOOLBOX_SPACE));
    Press(dialog, TOOLBOX_SPACE);
    Press(dialog, TOOLBOX_SPACE);
    // Each space goes in front of the existing entries: {2} becomes {116, 2} and then {116, 116,
    // 2}.
    EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{116, 116, 2}));
  });
  EXPECT_EQ(StoredRows(), (std::vector<int16_t>{116, 116, 2}));
}

TEST_F(ToolboxPageTest, RemovingAndMovingKeepASelectionAndMovesChangeNoSetting) {
  WriteStoredPanes({7, 8, 9}, nativefile::GetProfileDocument());
  g_end = IDOK;
  Run([](HWND dialog) {
    Select(dialog, TOOLBOX_IN_USE, 0);
    // The selection travels with the entry: {7, 8, 9} becomes {8, 7, 9} and then {8, 9, 7}, so the
    // second press moves row 7 again.
    Press(dialog, TOOLBOX_MOVE_DOWN);
    Press(dialog, TOOLBOX_MOVE_DOWN);
    EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{8, 9, 7}));
    EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCURSEL), 2);
    EXPECT_FALSE(Enabled(dialog, TOOLBOX_MOVE_DOWN));
    Press(dialog, TOOLBOX_MOVE_UP);
    EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{8, 7, 9}));
    EXPECT_EQ(PreferencesChanged(), 0);
    // Removing the last entry selects the new last one.
    Select(dialog, TOOLBOX_IN_USE, 2);
    Press(dialog, TOOLBOX_REMOVE);
    EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCURSEL), 1);
    EXPECT_EQ(PreferencesChanged(), 1);
    // Two entries are left, rows 8 and 7. Each removal selects another entry until the list is
    // empty, which is why no new selection is needed in between.
    Press(dialog, TOOLBOX_REMOVE);
    Press(dialog, TOOLBOX_REMOVE);
    EXPECT_EQ(List(dialog, TOOLBOX_IN_USE, LB_GETCURSEL), LB_ERR);
    EXPECT_FALSE(Enabled(dialog, TOOLBOX_REMOVE));
    Select(dialog, TOOLBOX_AVAILABLE, 4);
    Press(dialog, TOOLBOX_APPEND);
  });
  // Fewer rows than were stored: the stale ones are gone.
  EXPECT_EQ(StoredRows(), (std::vector<int16_t>{4}));
  // Row 0 was overwritten with 4; the keys of rows 1 and 2 still held 8 and 9 before OK.
  EXPECT_FALSE(HasStoredRow(1));
  EXPECT_FALSE(HasStoredRow(2));
}

TEST_F(ToolboxPageTest, CancelDropsTheChanges) {
  WriteStoredPanes({3}, nativefile::GetProfileDocument());
  // The script leaves the dialog open, so OwnerProc ends the run with IDCANCEL.
  EXPECT_EQ(Run([](HWND dialog) {
              Select(dialog, TOOLBOX_AVAILABLE, 6);
              Press(dialog, TOOLBOX_APPEND);
              EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{3, 6}));
            }),
            1);
  EXPECT_EQ(StoredRows(), (std::vector<int16_t>{3}));
}

TEST_F(ToolboxPageTest, ThePageFollowsTheToolboxChangedOutsideIt) {
  WriteStoredPanes({0}, nativefile::GetProfileDocument());
  Run([this](HWND dialog) {
    // Takes the pane's command number, not its row; 1 puts the entry at the end of the list and 0
    // takes it out.
    m_dialog.Page().SyncToolboxEntry(26, 1);
    const int16_t row = FindPaneRow(26);
    EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{0, row}));
    m_dialog.Page().SyncToolboxEntry(26, 0);
    EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{0}));
    m_dialog.Page().SyncToolboxEntry(4242, 1);               // no such row
    m_dialog.Page().SyncToolboxEntry(kSpacePaneCommand, 1);  // not an Available row
    EXPECT_EQ(InUseRows(dialog), (std::vector<int16_t>{0}));
    // Changes that come from outside the page do not count as changed preferences.
    EXPECT_EQ(PreferencesChanged(), 0);
  });
}

TEST_F(ToolboxPageTest, ThePageLooksAsItShould) {
  WriteStoredPanes({0, 116, 5}, nativefile::GetProfileDocument());
  Run([](HWND dialog) {
    // Lets pending paint messages run first, since the comparison reads the dialog's pixels from
    // the screen.
    testkit::PumpMessages();
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA + "/dialogs/toolboxpage.png"),
              "");
  });
}

}  // namespace
}  // namespace dialogs
