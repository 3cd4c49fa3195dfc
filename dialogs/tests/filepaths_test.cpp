// The file dialogs' path operations: splitting, default extensions, the 8.3 rule, the
// drive-space text, and typed paths entered on drive C: and on a test kit's drives.
#include "dialogs/filepaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/filelib.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// The cut falls after the last backslash or colon. A root keeps its backslash ("c:\a.ik4" gives
// "c:\"), while a deeper directory loses it ("c:\work"). The extension is looked for in the file
// name alone, so the dot in "c:\my.dir\name" gives none.
TEST(FilePathsTest, DirectoriesNamesAndExtensions) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  } cases[] = {
      {"c:\\work\\a.ik4", "c:\\work", "a.ik4", "ik4"},
      {"c:\\a.ik4", "c:\\", "a.ik4", "ik4"},
      {"\\a", "\\", "a", ""},
      {"c:a.b", "c:", "a.b", "b"},
      {"a", "", "a", ""},
      {"c:\\my.dir\\name", "c:\\my.dir", "name", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPathDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(GetPathFileName(c.path), c.name) << c.path;
    EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
  }
  // A backslash is added only after a directory that ends in neither a backslash nor a colon. "c:"
  // must stay "c:*.ik4", because "c:\*.ik4" would mean the root and not the drive's current
  // directory.
  EXPECT_EQ(AppendPathName("c:\\", "*.ik4"), "c:\\*.ik4");
  EXPECT_EQ(AppendPathName("c:", "*.ik4"), "c:*.ik4");
  EXPECT_EQ(AppendPathName("", "*.ik4"), "*.ik4");
  EXPECT_EQ(AppendPathName("c:\\work", "*.ik4"), "c:\\work\\*.ik4");
}

TEST(FilePathsTest, DefaultExtensionsAndTheShortNameRule) {
  // The extension comes from the first pattern and is added only to a name without a dot:
  // "drawing" with "*.ONX;*.IK4" becomes "drawing.ONX". A trailing dot asks for no extension and
  // is itself removed. "*" and an empty pattern list add nothing.
  struct Case {
    const char* typed;
    const char* patterns;
    const char* result;
    bool shortName;
  } cases[] = {
      {"drawing", "*.IK4", "drawing.IK4", true},
      {"drawing.", "*.IK4", "drawing", true},
      {"drawing.txt", "*.IK4", "drawing.txt", true},
      {"drawing", "*.ONX;*.IK4", "drawing.ONX", true},
      {"drawing", "*", "drawing", true},
      {"abcdefgh", "*.IK4", "abcdefgh.IK4", true},
      {"abcdefghij", "*.IK4", "abcdefghij.IK4", false},
      {"abcdefghijklm", "", "abcdefghijklm", false},
      {"a.long", "*.IK4", "a.long", false},
  };
  for (const Case& c : cases) {
    std::string path = c.typed;
    AddDefaultExtension(path, c.patterns);
    EXPECT_EQ(path, c.result) << c.typed;
    // The 8.3 check sees the path after the extension step. "abcdefghij.IK4" fails on its
    // ten-letter name, "a.long" on its four-letter extension.
    EXPECT_EQ(IsShortFileName(path), c.shortName) << c.typed;
  }
  // The pattern is taken from the parentheses; an entry without them is the pattern as a whole.
  EXPECT_EQ(TypeEntryPattern("Ornivex Inkstra 4.1 (*.IK4)"), "*.IK4");
  EXPECT_EQ(TypeEntryPattern("*.exe"), "*.exe");
  EXPECT_TRUE(NamesNoSingleFile(""));
  EXPECT_TRUE(NamesNoSingleFile("*.ik4"));
  EXPECT_TRUE(NamesNoSingleFile("a?.ik4"));
  EXPECT_FALSE(NamesNoSingleFile("a.ik4"));
}

TEST(FilePathsTest, ListEntriesGiveBackTheirPlainNames) {
  // An entry reads name,level,kind,path, and the path's whole last component must equal the name.
  // Cutting "a,0,0,a,1,2,c:\a,0,0,a" at its first commas would give the name "a", but the path's
  // last component is "a,0,0,a", so the later cut with level 1 and kind 2 wins. For the same
  // reason "work" is refused with "c:\homework", although the text ends alike. A kind of 3 or a
  // level that is no number is refused too.
  struct Case {
    const char* text;
    bool parses;
    const char* name;
    int16_t level, kind;
    const char* path;
  } cases[] = {
      {"c:\\,0,0,c:\\", true, "c:\\", 0, 0, "c:\\"},
      {"work,1,1,c:\\work", true, "work", 1, 1, "c:\\work"},
      {"sub,2,2,c:\\work\\sub", true, "sub", 2, 2, "c:\\work\\sub"},
      // A name with commas of its own is told from the fields by the path that ends in it.
      {"a,1,2,b,2,2,c:\\work\\a,1,2,b", true, "a,1,2,b", 2, 2, "c:\\work\\a,1,2,b"},
      {"a,0,0,a,1,2,c:\\a,0,0,a", true, "a,0,0,a", 1, 2, "c:\\a,0,0,a"},
      {"r&d,2,2,c:\\work\\r&d", true, "r&d", 2, 2, "c:\\work\\r&d"},
      {"work", false, "", 0, 0, ""},
      {"work,1,c:\\work", false, "", 0, 0, ""},
      {"work,1,3,c:\\work", false, "", 0, 0, ""},
      {"work,x,1,c:\\work", false, "", 0, 0, ""},
      {"work,1,1,c:\\other", false, "", 0, 0, ""},
      {"work,1,1,c:\\homework", false, "", 0, 0, ""},
      {",0,0,", false, "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    DirectoryEntry entry;
    // An assertion rather than an expectation, so that the fields below are read only from an
    // entry that did parse.
    ASSERT_EQ(ParseDirectoryEntry(c.text, entry), c.parses) << c.text;
    if (!c.parses) continue;
    EXPECT_EQ(entry.name, c.name) << c.text;
    EXPECT_EQ(entry.level, c.level) << c.text;
    EXPECT_EQ(entry.kind, c.kind) << c.text;
    EXPECT_EQ(entry.path, c.path) << c.text;
    // Formatting must give back the exact text, so a change to the field order or separators has
    // to be made in both functions.
    EXPECT_EQ(FormatDirectoryEntry(entry), c.text);
  }
  // Unlike directory entries, drive entries have no failure result. The glyph follows the last
  // comma, which keeps "b: [a,b]" whole. Where no known glyph follows, as in "e:,9", the whole
  // text is kept and the glyph is 0.
  struct DriveCase {
    const char* text;
    const char* drive;
    int16_t glyph;
  } drives[] = {
      {"c:,1", "c:", 1},
      {"f: [disk01],1", "f: [disk01]", 1},
      {"b: [a,b],0", "b: [a,b]", 0},
      {"e:,4", "e:", 4},
      {"e:,9", "e:,9", 0},
      {"e:", "e:", 0},
  };
  for (const DriveCase& c : drives) {
    const DriveEntry entry = ParseDriveEntry(c.text);
    EXPECT_EQ(entry.text, c.drive) << c.text;
    EXPECT_EQ(entry.glyph, c.glyph) << c.text;
  }
  EXPECT_EQ(FormatDriveEntry("f: [disk01]", 1), "f: [disk01],1");
}

// Each of the two numbers picks its own unit: 1536 Kb passes 1024 and shows as 1.50Mb beside
// 512.00Kb. Exactly 1024 Kb already counts as 1.00Mb, zero stays in Kb, and Gb is the largest
// unit, hence 2048.00Gb.
TEST(FilePathsTest, DriveSpaceCountsInKbMbAndGb) {
  EXPECT_EQ(FormatDriveSpace(1536.0 * 1024, 512.0 * 1024), "1.50Mb / 512.00Kb");
  EXPECT_EQ(FormatDriveSpace(3.0 * 1024 * 1024 * 1024, 2048.0 * 1024 * 1024 * 1024),
            "3.00Gb / 2048.00Gb");
  EXPECT_EQ(FormatDriveSpace(0, 1024.0 * 1024), "0.00Kb / 1.00Mb");
}

// RetryTwice is a free function without access to a fixture, so it leaves its record in these
// globals. SetUp clears them, or one test's count would change the answers in the next.
std::vector<uint16_t> g_styles;
std::vector<std::string> g_texts;
int g_retries = 0;
// OK twice, then Cancel.
int16_t RetryTwice(const char* text, int16_t, uint16_t style, HWND) {
  g_styles.push_back(style);
  g_texts.push_back(text);
  // The count rises before the comparison: calls one and two answer OK, the third and any later
  // one Cancel, so a loop that asks until Cancel comes to an end.
  return ++g_retries <= 2 ? IDOK : IDCANCEL;
}

class NormalizePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    std::filesystem::create_directories(testkit::DriveC("WORK/SUB"));
    std::filesystem::create_directories(testkit::DriveC("MYDIR"));
    foundation::SetCurrentDirectoryPath("C:\\");
    g_styles.clear();
    g_texts.clear();
    g_retries = 0;
  }
  // Lower-cases the path so that tests can compare it whatever the case it was set in. The cast to
  // uint8_t matters because tolower is undefined for negative char values.
  static std::string Current() {
    char text[130] = {};
    foundation::GetCurrentDirectoryPath(text, sizeof text);
    std::string s = text;
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
  }
};

TEST_F(NormalizePathTest, TypedPathsEnterTheirDirectories) {
  // NormalizePath works on two things at once: it makes the directory part current and leaves only
  // the file part in the string. "C:\WORK\*.IK4" enters c:\work and leaves "*.ik4"; "c:/my dir"
  // has its slash turned and its space dropped, and enters MYDIR. If the directory is missing,
  // both the path and the current directory stay as they were.
  struct Case {
    const char* typed;
    int16_t result;
    const char* left;
    const char* current;
  } cases[] = {
      {"c:/my dir", PATH_OK, "", "c:\\mydir"},
      {"c:\\work\\", PATH_OK, "", "c:\\work"},
      {"c:\\work", PATH_OK, "", "c:\\work"},
      {"C:\\WORK\\*.IK4", PATH_OK, "*.ik4", "c:\\work"},
      {"c:\\work\\sub\\..\\a.ik4", PATH_OK, "a.ik4", "c:\\work"},
      {"c:\\", PATH_OK, "", "c:\\"},
      {"c:\\nothere\\a.ik4", PATH_NO_DIRECTORY, "c:\\nothere\\a.ik4", "c:\\"},
      {"a.ik4", PATH_OK, "a.ik4", "c:\\"},
  };
  for (const Case& c : cases) {
    // The case before may have moved the current directory, and "a.ik4" is expected to leave it at
    // the root.
    foundation::SetCurrentDirectoryPath("C:\\");
    std::string path = c.typed;
    EXPECT_EQ(NormalizePath(path), c.result) << c.typed;
    EXPECT_EQ(path, c.left) << c.typed;
    EXPECT_EQ(Current(), c.current) << c.typed;
  }
}

TEST_F(NormalizePathTest, MissingAndEmptyDrives) {
  // The folder behind B is never created, so the drive exists but cannot be read. Q is not set up
  // at all, which is a different result and brings up no message box.
  ASSERT_TRUE(testkit::AddDrives("B=" + testkit::Home() + "/gone,removable\n"));
  foundation::SetCurrentDirectoryPath("C:\\WORK");
  foundation::CScopedUpcalls upcalls([] {
    foundation::Upcalls calls;
    calls.messageBox = &RetryTwice;
    return calls;
  }());
  std::string path = "q:\\a.ik4";
  EXPECT_EQ(NormalizePath(path), PATH_NO_DRIVE);
  EXPECT_TRUE(g_texts.empty());
  path = "b:\\a.ik4";
  EXPECT_EQ(NormalizePath(path), PATH_DRIVE_NOT_READY);
  // Asked again after each OK, until Cancel; the drive stays as it was.
  ASSERT_EQ(g_styles.size(), 3u);
  for (uint16_t style : g_styles) EXPECT_EQ(style, MB_OKCANCEL | MB_ICONEXCLAMATION);
  EXPECT_EQ(Current(), "c:\\work");
}

TEST_F(NormalizePathTest, AFolderThatWentAwayStillLetsAPathFromTheRootIn) {
  std::filesystem::create_directories(testkit::DriveC("WORK/GOING"));
  ASSERT_TRUE(foundation::SetCurrentDirectoryPath("C:\\WORK\\GOING"));
  // The current directory is now gone from the disk. A path from the root must still be entered,
  // without an error or a question about the old place.
  std::filesystem::remove_all(testkit::DriveC("WORK/GOING"));
  foundation::CScopedUpcalls upcalls([] {
    foundation::Upcalls calls;
    calls.messageBox = &RetryTwice;
    return calls;
  }());
  std::string path = "c:\\work\\*.ik4";
  EXPECT_EQ(NormalizePath(path), PATH_OK);
  EXPECT_EQ(path, "*.ik4");
  EXPECT_EQ(Current(), "c:\\work");
  EXPECT_TRUE(g_texts.empty());
}

TEST_F(NormalizePathTest, TheDriveListNamesEachDriveWithItsLabelAndGlyph) {
  const std::string base = testkit::Home();
  for (const char* dir : {"/fixed", "/flop", "/net"})
    std::filesystem::create_directories(base + dir);
  // The label is shown in lower case and without its dot: DISK.01 becomes "[disk01]". The glyphs
  // are 0 for removable, 1 for fixed and 2 for remote drives. FLOPPY stays out of the list while B
  // is not the current drive.
  ASSERT_TRUE(testkit::AddDrives("F=" + base + "/fixed,fixed,label=DISK.01\nB=" + base +
                                 "/flop,removable,label=FLOPPY\nN=" + base + "/net,remote\n"));
  HWND owner = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, owner,
                            HMENU(12), 0, nullptr);
  auto entries = [&] {
    std::vector<std::string> items;
    for (LRESULT i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
      char text[64] = {};
      SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      items.push_back(text);
    }
    return items;
  };
  FillDriveList(owner, 12);
  std::vector<std::string> items = entries();
  const auto has = [&](const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
  };
  EXPECT_TRUE(has("b:,0")) << items.size();
  EXPECT_TRUE(has("c:,1"));
  EXPECT_TRUE(has("f: [disk01],1"));
  EXPECT_TRUE(has("n:,2"));
  // The current removable drive shows its label.
  ASSERT_TRUE(foundation::SelectDrive(1));
  FillDriveList(owner, 12);
  items = entries();
  EXPECT_TRUE(has("b: [floppy],0"));
  foundation::SelectDrive(2);
  DestroyWindow(owner);
}

TEST_F(NormalizePathTest, TheDirectoryListCarriesEachLevelAndKindAndReadsBackThePath) {
  std::filesystem::create_directories(testkit::DriveC("WORK/SUB/DEEP"));
  std::filesystem::create_directories(testkit::DriveC("WORK/SUB/ZED"));
  ASSERT_TRUE(foundation::SetCurrentDirectoryPath("C:\\WORK\\SUB"));
  HWND owner = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr);
  // An owner-drawn list box keeps strings only with LBS_HASSTRINGS; without it LB_GETTEXT would
  // return item data instead of the entries.
  HWND list =
      CreateWindow("LISTBOX", "", WS_CHILD | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0,
                   200, 200, owner, HMENU(11), 0, nullptr);
  HWND shown = CreateWindow("STATIC", "", WS_CHILD, 0, 0, 200, 20, owner, HMENU(10), 0, nullptr);
  FillDirectoryList(owner, 11, 10);
  std::vector<std::string> items;
  for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
    char text[200] = {};
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    items.push_back(text);
  }
  // The level is the depth below the root. The kind is 0 for a directory above the current one, 1
  // for the current one and 2 for those directly inside it.
  EXPECT_EQ(items, (std::vector<std::string>{
                       "c:\\,0,0,c:\\", "work,1,0,c:\\work", "sub,2,1,c:\\work\\sub",
                       "deep,3,2,c:\\work\\sub\\deep", "zed,3,2,c:\\work\\sub\\zed"}));
  char path[80] = {};
  GetWindowText(shown, path, sizeof path);
  EXPECT_STREQ(path, "c:\\work\\sub");
  // The current directory is selected; each entry reads back as its full path.
  EXPECT_TRUE(IsCurrentDirectorySelected(owner, 11));
  EXPECT_EQ(SelectedDirectoryPath(owner, 11), "c:\\work\\sub");
  const char* paths[] = {"c:\\", "c:\\work", "c:\\work\\sub", "c:\\work\\sub\\deep"};
  // Row 2 is "sub", the current directory, so only there may IsCurrentDirectorySelected be true.
  // LB_SETCURSEL moves the selection without notifying the owner.
  for (int i = 0; i < 4; ++i) {
    SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
    EXPECT_EQ(SelectedDirectoryPath(owner, 11), paths[i]);
    EXPECT_EQ(IsCurrentDirectorySelected(owner, 11), i == 2);
  }
  DestroyWindow(owner);
}

TEST_F(NormalizePathTest, TheSelectedDriveIsItsLetterWhateverItsLabel) {
  HWND owner = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, 0, 100,
                            100, owner, HMENU(12), 0, nullptr);
  // The combo box is unsorted, so these entries keep the order of the names below. "x" has no
  // colon after its letter and gives an empty name.
  for (const char* entry : {"c:,1", "f: [abcdefghijk],1", "x"})
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(entry));
  const char* names[] = {"c:", "f:", ""};
  for (int i = 0; i < 3; ++i) {
    SendMessage(combo, CB_SETCURSEL, WPARAM(i), 0);
    EXPECT_EQ(SelectedDriveName(owner, 12), names[i]) << i;
  }
  DestroyWindow(owner);
}

TEST_F(NormalizePathTest, AbsolutePathsAndTheirPrefixes) {
  foundation::SetCurrentDirectoryPath("C:\\WORK");
  // The dots are resolved in the text: "new" does not exist on the disk and is accepted all the
  // same. A ".." at the root is dropped, so "C:\..\a" is "c:\a".
  EXPECT_EQ(MakeAbsolutePath("sub\\..\\new\\.\\a.ik4"), "c:\\work\\new\\a.ik4");
  EXPECT_EQ(MakeAbsolutePath("\\x\\y"), "c:\\x\\y");
  EXPECT_EQ(MakeAbsolutePath("C:\\..\\a"), "c:\\a");
  std::vector<std::string> prefixes;
  std::string prefix;
  // GetNextPathPrefix keeps its place here between calls, so it must start at 0 and be left alone
  // in the loop. Prefixes come from the root downwards, and the last component, "a.ik4", is not
  // among them.
  size_t position = 0;
  while (GetNextPathPrefix(prefix, position, "c:\\one\\two\\a.ik4")) prefixes.push_back(prefix);
  EXPECT_EQ(prefixes, (std::vector<std::string>{"c:\\", "c:\\one", "c:\\one\\two"}));
}

}  // namespace
}  // namespace dialogs
