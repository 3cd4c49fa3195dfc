// The Find File dialog on a tree of drive C: and on a test kit's drive: the search one
// directory per message round, the sorted list, the limits, Esc, and the files chosen.
#include "dialogs/filelist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialogs/filepaths.h"
#include "dialogs/tests/modalscript.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

std::vector<std::string> g_shown;

// Answers IDOK to everything, as the texts expected in these tests are notices without a choice.
int16_t Record(const char* text, int16_t, uint16_t, HWND) {
  g_shown.push_back(text);
  return IDOK;
}

std::string Text(HWND dialog, int id) {
  char text[200] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Reads the items by index, so the result has the order of the list box, and the tests can use the
// same indexes to select.
std::vector<std::string> Listed(HWND dialog) {
  HWND list = GetDlgItem(dialog, FIND_FOUND);
  std::vector<std::string> items;
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // LB_GETTEXT takes no buffer size, so the buffer has to be larger than the longest path the
    // search can list.
    char text[200] = {};
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    items.push_back(text);
  }
  return items;
}

class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(platform_ThisModule());
    g_shown.clear();
    foundation::Upcalls calls;
    calls.messageBox = &Record;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    // Searched depth first from z down, listed sorted.
    for (const char* file : {"TREE/ZED/DEEP/D.TXT", "TREE/ZED/Z.TXT", "TREE/B.TXT", "TREE/A.DOC",
                             "TREE/MID/M.TXT", "TREE/MID/N.DOC", "TREE/A.TXT"})
      Write(file);
    // Makes the root of C: the current directory, the starting point that a search has to leave
    // unchanged.
    std::string root = "c:\\";
    ASSERT_EQ(NormalizePath(root), PATH_OK);
  }
  void TearDown() override {
    m_upcalls.reset();
    foundation::SetMessageModule(0);
  }
  static void Write(const std::string& relative) {
    const std::string host = testkit::DriveC(relative);
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    ASSERT_TRUE(testkit::WriteHostFile(host, "x"));
  }
  // Runs the dialog on c:\tree for "*.txt" with the script.
  int16_t Run(CFileListDialog& dialog, std::function<void(HWND)> script,
              const std::string& directory = "c:\\tree") {
    // The script has to be in place before Run, which returns only after the dialog has ended.
    test::Script() = std::move(script);
    return dialog.Run(m_owner.Window(), directory, "*.txt");
  }
  // The button only starts the search; each directory is a message of its own. Pumping until the
  // queue is empty carries it to the end, including the closing message box. Tests that need a
  // search under way press the button without pumping.
  static void Search(HWND dialog) {
    test::Press(dialog, FIND_SEARCH);
    testkit::PumpMessages();
  }
  test::ScriptOwner m_owner;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

TEST_F(FileListTest, OpensOnThePathWithTheDrivesOfEachKind) {
  // The drive is added before the dialog exists, so the dialog finds it when it sorts the drives
  // by kind.
  ASSERT_TRUE(testkit::AddDrives("B=" + testkit::Home() + "/floppy,removable\n"));
  std::filesystem::create_directories(testkit::Home() + "/floppy");
  CFileListDialog dialog(kFindOpenTemplate, true);
  Run(dialog, [&](HWND window) {
    EXPECT_EQ(Text(window, FIND_PATTERN), "*.txt");
    EXPECT_EQ(Text(window, FIND_PATH), "c:\\tree");
    EXPECT_TRUE(IsDlgButtonChecked(window, FIND_USE_PATH));
    EXPECT_NE(Text(window, FIND_REMOVABLE).find("&Removable: "), std::string::npos);
    EXPECT_NE(Text(window, FIND_REMOVABLE).find('b'), std::string::npos);
    EXPECT_NE(Text(window, FIND_FIXED).find('c'), std::string::npos);
    EXPECT_EQ(Text(window, FIND_FIXED).find('b'), std::string::npos);
    EXPECT_TRUE(IsDlgButtonChecked(window, FIND_FIXED));
    EXPECT_FALSE(IsDlgButtonChecked(window, FIND_REMOVABLE));
    // While the path option is chosen the drive boxes are disabled, though the one for fixed
    // drives is already checked. Choosing the drives option below swaps which side is enabled.
    for (int id : {FIND_REMOVABLE, FIND_FIXED, FIND_REMOTE})
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, FIND_PATH)));
    // Nothing has been found or selected yet, so there is no file to accept.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    EXPECT_EQ(Text(window, FIND_COUNT), "0");
    test::Press(window, FIND_USE_DRIVES);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, FIND_FIXED)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, FIND_PATH)));
  });
}

TEST_F(FileListTest, TheSearchListsEveryMatchSortedAndTellsTheCount) {
  CFileListDialog dialog(kFindOpenTemplate, true);
  std::vector<std::string> listed;
  std::string count;
  Run(dialog, [&](HWND window) {
    Search(window);
    listed = Listed(window);
    count = Text(window, FIND_COUNT);
    EXPECT_FALSE(dialog.IsSearching());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, FIND_SEARCH)));
  });
  // Whole paths are compared, not file names: zed\deep\d.txt comes before zed\z.txt because d
  // sorts before z. The two .DOC files of the tree don't match.
  EXPECT_EQ(listed,
            (std::vector<std::string>{"c:\\tree\\a.txt", "c:\\tree\\b.txt", "c:\\tree\\mid\\m.txt",
                                      "c:\\tree\\zed\\deep\\d.txt", "c:\\tree\\zed\\z.txt"}));
  EXPECT_EQ(count, "5");
  EXPECT_EQ(g_shown, std::vector<std::string>{"Search completed.  5 file(s) found."});
  char current[kDirectoryTextMax + 1] = {};
  foundation::GetCurrentDirectoryPath(current, sizeof current);
  // The search walked through other directories, but the current one is still the root set in
  // SetUp.
  EXPECT_STREQ(current, "C:\\");
}

TEST_F(FileListTest, TheChosenFilesComeBackInUpperCase) {
  // Item 2 of the sorted list is mid\m.txt. The list shows lower case, while ChosenFiles returns
  // the names in upper case.
  const struct {
    uint16_t templateId;
    bool multiple;
    std::vector<std::string> chosen;
  } cases[] = {
      {kFindOpenTemplate, true, {"C:\\TREE\\A.TXT", "C:\\TREE\\MID\\M.TXT"}},
      {kFindSaveAsTemplate, false, {"C:\\TREE\\MID\\M.TXT"}},
  };
  for (const auto& c : cases) {
    CFileListDialog dialog(c.templateId, c.multiple);
    bool enabled = false;
    const int16_t answer = Run(dialog, [&](HWND window) {
      Search(window);
      HWND list = GetDlgItem(window, FIND_FOUND);
      // LB_SETSEL works only on a list with multiple selection and LB_SETCURSEL only on one with
      // single selection.
      if (c.multiple) {
        SendMessage(list, LB_SETSEL, TRUE, 0);
        SendMessage(list, LB_SETSEL, TRUE, 2);
      } else {
        SendMessage(list, LB_SETCURSEL, 2, 0);
      }
      // Selecting by message makes the list box send no notification, so the test sends it itself;
      // without it the dialog wouldn't learn of the selection and enable OK. The handle and the
      // code share lParam, as in 16-bit Windows.
      SendMessage(window, WM_COMMAND, FIND_FOUND, MAKELONG(list, LBN_SELCHANGE));
      enabled = IsWindowEnabled(GetDlgItem(window, IDOK));
      test::Press(window, IDOK);
    });
    EXPECT_TRUE(enabled) << c.templateId;
    EXPECT_EQ(answer, 1) << c.templateId;
    EXPECT_EQ(dialog.ChosenFiles(), c.chosen) << c.templateId;
  }
}

TEST_F(FileListTest, EscapeHaltsTheSearchAndEndsAsCancel) {
  CFileListDialog dialog(kFindOpenTemplate, true);
  bool searching = false;
  const int16_t answer = Run(dialog, [&](HWND window) {
    test::Press(window, FIND_SEARCH);
    // Read before any pumping, as the search would otherwise be over.
    searching = dialog.IsSearching();
    testkit::KeyPress(VK_ESCAPE);
    testkit::PumpMessages();
  });
  EXPECT_TRUE(searching);
  EXPECT_FALSE(dialog.IsSearching());
  EXPECT_EQ(answer, 0);
  // Two files were found, but without OK none of them counts as chosen.
  EXPECT_TRUE(dialog.ChosenFiles().empty());
  // The first directory was searched; the rest of the tree was not.
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown.front(), "Search completed.  2 file(s) found.");
}

// Halting the search leaves the dialog open on the files found so far: Search works again
// and a file found can be chosen.
TEST_F(FileListTest, CancelWhileSearchingKeepsTheDialogOpenOnTheFilesFound) {
  CFileListDialog dialog(kFindSaveAsTemplate, false);
  // Each flag starts as the opposite of what is expected, so a script that breaks off early fails
  // the test.
  bool open = false, findEnabled = false, okBeforePick = true, okAfterPick = false;
  std::vector<std::string> listed;
  const int16_t answer = Run(dialog, [&](HWND window) {
    test::Press(window, FIND_SEARCH);
    testkit::KeyPress(VK_ESCAPE);
    testkit::PumpMessages();
    open = IsWindow(window) && !dialog.IsSearching();
    findEnabled = IsWindowEnabled(GetDlgItem(window, FIND_SEARCH));
    listed = Listed(window);
    // Files in the list are not enough for OK; one has to be selected.
    okBeforePick = IsWindowEnabled(GetDlgItem(window, IDOK));
    HWND list = GetDlgItem(window, FIND_FOUND);
    // Item 1 of the two files found is b.txt.
    SendMessage(list, LB_SETCURSEL, 1, 0);
    SendMessage(window, WM_COMMAND, FIND_FOUND, MAKELONG(list, LBN_SELCHANGE));
    okAfterPick = IsWindowEnabled(GetDlgItem(window, IDOK));
    test::Press(window, IDOK);
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(findEnabled);
  EXPECT_EQ(listed, (std::vector<std::string>{"c:\\tree\\a.txt", "c:\\tree\\b.txt"}));
  EXPECT_FALSE(okBeforePick);
  EXPECT_TRUE(okAfterPick);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(dialog.ChosenFiles(), std::vector<std::string>{"C:\\TREE\\B.TXT"});
  EXPECT_EQ(g_shown, std::vector<std::string>{"Search completed.  2 file(s) found."});
}

TEST_F(FileListTest, SelectedDrivesAreSearchedFromTheLowestDrive) {
  ASSERT_TRUE(testkit::AddDrives("B=" + testkit::Home() + "/floppy,removable\n"));
  std::filesystem::create_directories(testkit::Home() + "/floppy/DIR");
  ASSERT_TRUE(testkit::WriteHostFile(testkit::Home() + "/floppy/DIR/F.TXT", "x"));
  CFileListDialog dialog(kFindOpenTemplate, true);
  std::vector<std::string> listed;
  Run(dialog, [&](HWND window) {
    // With the drives option the search ignores c:\tree and starts at the root of each checked
    // drive. Fixed drives are checked from the start, so that box has to be cleared or the files
    // of C: would be listed as well.
    test::Press(window, FIND_USE_DRIVES);
    CheckDlgButton(window, FIND_FIXED, 0);
    CheckDlgButton(window, FIND_REMOVABLE, 1);
    Search(window);
    listed = Listed(window);
  });
  EXPECT_EQ(listed, std::vector<std::string>{"b:\\dir\\f.txt"});
}

TEST_F(FileListTest, LongDirectoriesAreSkippedAndTooManyFilesAbortTheSearch) {
  // A path of 67 characters or more is passed over.
  const std::string longDir = "TREE/" + std::string(8, 'L') + "/" + std::string(8, 'M') + "/" +
                              std::string(8, 'N') + "/" + std::string(8, 'O') + "/" +
                              std::string(8, 'P') + "/" + std::string(8, 'Q') + "/" +
                              std::string(8, 'R');
  // The directory alone has 70 characters: seven for c:\tree and nine for each of the seven levels
  // with its backslash. FAR.TXT is therefore not among the five files expected below.
  Write(longDir + "/FAR.TXT");
  const std::string many = testkit::DriveC("MANY");
  std::filesystem::create_directories(many);
  // The loop includes the limit and so makes one file more than the list may hold: a limit of 3
  // would give F0 to F3, four files. The extra one triggers the abort, and the files listed until
  // then remain.
  for (int i = 0; i <= kMostFilesFound; ++i)
    std::ofstream(many + "/F" + std::to_string(i) + ".TXT").put('x');
  struct {
    const char* directory;
    size_t listed;
    const char* shown;
  } cases[] = {
      {"c:\\tree", 5, "Search completed.  5 file(s) found."},
      {"c:\\many", size_t(kMostFilesFound),
       "Too many files were found using the current search pattern.  Search aborted."},
  };
  for (const auto& c : cases) {
    g_shown.clear();
    CFileListDialog dialog(kFindOpenTemplate, true);
    size_t listed = 0;
    Run(
        dialog,
        [&](HWND window) {
          Search(window);
          listed = Listed(window).size();
        },
        c.directory);
    EXPECT_EQ(listed, c.listed) << c.directory;
    ASSERT_FALSE(g_shown.empty());
    EXPECT_EQ(g_shown.front(), c.shown) << c.directory;
  }
}

TEST_F(FileListTest, ThePanelShowsTheDirectoryBeingSearched) {
  CFileListDialog dialog(kFindOpenTemplate, true);
  std::string picture = "not taken";
  // A value that is no real result, so the final comparison with 0 holds only if the script
  // reached its last line.
  HWND panelAfter = HWND(1);
  Run(dialog, [&](HWND window) {
    test::Press(window, FIND_SEARCH);
    MSG msg;
    // Takes only the dialog's WM_COMMAND messages and stops after the first FIND_STEP. At that
    // point c:\tree has been handled, the other directories are still waiting and the panel is up.
    while (PeekMessage(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      DispatchMessage(&msg);
      if (msg.wParam == FIND_STEP) break;
    }
    // A failed ASSERT leaves only the lambda; the test still fails afterwards, since picture keeps
    // its starting text.
    ASSERT_TRUE(SearchPanelWindow());
    EXPECT_EQ(Text(SearchPanelWindow(), FIND_PANEL_DIRECTORY), "c:\\tree");
    // Taken at once: pumping the messages first would run the search to its end.
    UpdateWindow(SearchPanelWindow());
    RECT r;
    GetWindowRect(SearchPanelWindow(), &r);
    picture = testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA + "/dialogs/searchpanel.png");
    // Cancel during a search must also take the panel down, not just end the search.
    test::Press(window, IDCANCEL);
    panelAfter = SearchPanelWindow();
  });
  EXPECT_EQ(picture, "");
  EXPECT_EQ(panelAfter, HWND(0));
}

TEST_F(FileListTest, TheDialogAfterASearchLooksAsItShould) {
  CFileListDialog dialog(kFindOpenTemplate, true);
  Run(dialog, [&](HWND window) {
    Search(window);
    // Highlights b.txt for the picture. No LBN_SELCHANGE follows here, as it does in the tests
    // that go on to choose files.
    SendDlgItemMessage(window, FIND_FOUND, LB_SETSEL, TRUE, 1);
    EXPECT_EQ(test::CompareDialogWithReference(window, INKSTRA_TEST_DATA + "/dialogs/findfile.png"),
              "");
  });
}

}  // namespace
}  // namespace dialogs
