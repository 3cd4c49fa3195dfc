// The file and path library over the platform's DOS calls: names, searches,
// copies, large transfers and the error codes left in LastFileError.
#include "foundation/filelib.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// --- Path names ---------------------------------------------------------------------

struct SplitCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
  // One bit for each part found: 1 drive, 2 directory, 4 name, 8 extension, and 0x10 when there is
  // a wildcard. "A\B?.*" has no drive, so it gives 2 + 4 + 8 + 0x10 = 0x1E.
  uint16_t flags;
};

TEST(SplitPath, PartsAndFlags) {
  const SplitCase cases[] = {
      {"C:\\DIR\\NAME.EXT", "C:", "\\DIR\\", "NAME", ".EXT", 15},
      {"*.DRW", "", "", "*", ".DRW", 0x1C},
      {"..", "", "..", "", "", 2},
      {"C:", "C:", "", "", "", 1},
      {"C:..", "C:", "..", "", "", 3},
      {"C:NAME", "C:", "", "NAME", "", 5},
      {"\\DIR.X\\NAME", "", "\\DIR.X\\", "NAME", "", 6},
      {"A\\B?.*", "", "A\\", "B?", ".*", 0x1E},
      {"", "", "", "", "", 0},
  };
  for (const SplitCase& c : cases) {
    // The buffers start out filled so that a missing part has to be written as an empty string and
    // not just left alone.
    char drive[8] = "x", directory[64] = "x", name[64] = "x", extension[64] = "x";
    EXPECT_EQ(SplitPath(c.path, drive, directory, name, extension), c.flags) << c.path;
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(directory, c.directory) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(extension, c.extension) << c.path;
  }
  char out[8] = "x";
  // A null path still clears the outputs that were given, and outputs passed as null are skipped.
  EXPECT_EQ(SplitPath(nullptr, out, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(out, "");
}

TEST(SplitPath, SharedAndOverlappingBuffers) {
  char both[64];
  char name[16];
  // With one buffer for drive and directory, the two parts end up joined; the directory does not
  // overwrite the drive.
  SplitPath("C:\\DIR\\X", both, both, name, nullptr);
  EXPECT_STREQ(both, "C:\\DIR\\");
  EXPECT_STREQ(name, "X");
  // The path itself may be an output.
  char path[64] = "C:\\DIR\\NAME.EXT";
  char extension[16];
  // Writing the drive shortens the path to "C:", yet the extension still comes out right, so the
  // result must not depend on the text after it has been overwritten. The flags report all four
  // parts although two outputs are null.
  EXPECT_EQ(SplitPath(path, path, nullptr, nullptr, extension), 0x0F);
  EXPECT_STREQ(path, "C:");
  EXPECT_STREQ(extension, ".EXT");
}

TEST(PathNames, TwoByteCharactersAreNeverSplit) {
  // 0x95 0x5C is one character whose trail byte looks like a backslash.
  platform::SetAnsiCodePageForTests(932);
  char directory[32], name[32], extension[32];
  // Taken for a separator, the trail byte would move into the directory and leave the name empty.
  // The flags would then lack the name bit.
  EXPECT_EQ(SplitPath("\\DIR\\\x95\x5C.TXT", nullptr, directory, name, extension), 0x0E);
  EXPECT_STREQ(directory, "\\DIR\\");
  EXPECT_STREQ(name, "\x95\x5C");
  const char* text = "A\\\x95\x5C";
  EXPECT_EQ(FindLastCharDBCS(text, '\\'), text + 1);
  char out[32];
  // The text ends in the byte 0x5C but not in a backslash character, so a separator still has to
  // be added.
  EXPECT_STREQ(AppendBackslash(out, "\x95\x5C", "X"), "\x95\x5C\\X");
  EXPECT_STREQ(MakePath(out, "C", "\x95\x5C", "X", nullptr), "C:\x95\x5C\\X");
  // The checks above are EXPECT and do not leave the test early, so the code page is put back even
  // when one of them fails.
  platform::SetAnsiCodePageForTests(1252);
}

TEST(PathNames, MakePathJoinsWithOneBackslash) {
  // Separators are added where missing and merged where doubled: "\DIR\" and "\FILE" share one
  // backslash, "FILE." and "TXT" one dot. With neither drive nor directory, the name keeps its own
  // leading backslash. MAKEPATH_DRIVE passes a drive letter in place of a string.
  struct {
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"C", "\\DIR", "FILE", "TXT", "C:\\DIR\\FILE.TXT"},
      {"C:", "\\DIR\\", "\\FILE", ".TXT", "C:\\DIR\\FILE.TXT"},
      {"C", "\\", "\\FILE", nullptr, "C:\\FILE"},
      {nullptr, nullptr, "\\FILE", nullptr, "\\FILE"},
      {nullptr, "\\DIR\\", "FILE", nullptr, "\\DIR\\FILE"},
      {nullptr, "\\DIR", "\\FILE", nullptr, "\\DIR\\FILE"},
      {nullptr, nullptr, "FILE.", "TXT", "FILE.TXT"},
      {":", nullptr, "F", nullptr, ":F"},
      {MAKEPATH_DRIVE('D'), "\\", "F", "X", "D:\\F.X"},
  };
  for (const auto& c : cases) {
    // The old text must be replaced, not extended.
    char out[64] = "garbage";
    EXPECT_STREQ(MakePath(out, c.drive, c.directory, c.name, c.extension), c.expected);
  }
  EXPECT_EQ(MakePath(nullptr, "C", nullptr, nullptr, nullptr), nullptr);
}

TEST(PathNames, DirectoryTestsAndJoins) {
  // A trailing backslash, a bare drive and a wildcard pattern count as a directory; a plain final
  // name does not. The first entry spells out std::pair so that the element type of the list can
  // be deduced.
  for (auto [path, isDirectory] :
       {std::pair{"C:\\DIR\\", 1}, {"C:\\DIR\\X.DRW", 0}, {"*.DRW", 1}, {"C:", 1}, {"NAME", 0}})
    EXPECT_EQ(IsDirectoryPath(path), isDirectory) << path;

  char out[64];
  EXPECT_STREQ(AppendBackslash(out, "C:\\DIR", "\\NAME"), "C:\\DIR\\NAME");
  EXPECT_STREQ(AppendBackslash(out, "C:\\", "NAME"), "C:\\NAME");
  // An empty directory gets no backslash, because "\NAME" would mean the root and not the current
  // directory.
  EXPECT_STREQ(AppendBackslash(out, "", "NAME"), "NAME");
  EXPECT_STREQ(AppendBackslash(out, nullptr, nullptr), "");
  std::strcpy(out, "C:\\DIR");
  // Here the output is also both inputs. The result is the directory with its backslash, and the
  // name adds nothing.
  EXPECT_STREQ(AppendBackslash(out, out, out), "C:\\DIR\\");
  EXPECT_EQ(AppendBackslash(nullptr, "C:", "X"), nullptr);
  AppendBackslash(out, "C:\\WINDOWS", "WIN.INI");
  EXPECT_STREQ(out, "C:\\WINDOWS\\WIN.INI");
  EXPECT_EQ(FindLastCharDBCS("ABC", 'X'), nullptr);
}

TEST(PathNames, TheWindowsDirectoryBecomesCurrent) {
  testkit::FreshHome();
  char windows[260] = "", current[260] = "";
  ASSERT_GT(GetWindowsDirectory(windows, sizeof windows), 0u);
  // Starting from the root shows that the next call really moves the current directory.
  ASSERT_TRUE(SetCurrentDirectoryPath("C:\\"));
  EnterWindowsDirectory();
  GetCurrentDirectoryPath(current, sizeof current);
  EXPECT_STRCASEEQ(current, windows);
}

// --- Files on the drives ------------------------------------------------------------

class FileLib : public ::testing::Test {
 protected:
  // The current directory belongs to the process and an earlier test may have moved it. Names
  // without a path in these tests count on starting at C:\.
  void SetUp() override {
    testkit::FreshHome();
    fs::create_directories(testkit::DriveC("TEMP"));
    ASSERT_TRUE(SetCurrentDirectoryPath("C:\\"));
  }

  // Takes a path below drive C: with forward slashes and creates missing folders first. The ASSERT
  // leaves this helper and not the test that called it, so a failed write does not stop that test.
  static void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(testkit::DriveC(relative)).parent_path());
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC(relative), bytes));
  }
  static std::string Read(const std::string& relative) {
    return testkit::ReadHostFile(testkit::DriveC(relative));
  }
  static void AddDrives(const std::string& lines) { ASSERT_TRUE(testkit::AddDrives(lines)); }
  static std::vector<std::string> Listing(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(testkit::DriveC(relative)))
      names.push_back(e.path().filename().string());
    // A directory iterator returns entries in no fixed order, so they are sorted before tests
    // compare them with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileLib, CurrentDirectoryNeedsRoomForTheTerminator) {
  char buffer[8] = "unused";
  // "C:\" is 3 characters and needs 4 bytes. Both calls return the length 3, so the return value
  // alone does not tell success from failure; a caller has to compare it with the buffer size or
  // look for error 111.
  EXPECT_EQ(GetCurrentDirectoryPath(buffer, 3), 3u);
  EXPECT_EQ(GetLastFileError(), 111);
  EXPECT_STREQ(buffer, "unused");
  EXPECT_EQ(GetCurrentDirectoryPath(buffer, 4), 3u);
  EXPECT_EQ(GetLastFileError(), 0);
  EXPECT_STREQ(buffer, "C:\\");
  EXPECT_EQ(GetCurrentDirectoryPath(nullptr, 4), 0u);
  EXPECT_EQ(GetLastFileError(), 115);

  ASSERT_TRUE(SetCurrentDirectoryPath("c:\\windows"));
  char path[64];
  // Drives are numbered from 0 for A:, so 2 is C:. The answer is in capitals although the
  // directory was set in small letters, and its length of 10 leaves out the terminator.
  EXPECT_EQ(GetDriveDirectoryPath(2, path, sizeof path), 10u);
  EXPECT_STREQ(path, "C:\\WINDOWS");
  EXPECT_EQ(GetCurrentDrive(), 2);
}

TEST_F(FileLib, DirectoryExistsLeavesEveryCurrentDirectoryAlone) {
  ASSERT_TRUE(MakeDirectory("C:\\TEMP\\SUB"));
  ASSERT_TRUE(SetCurrentDirectoryPath("C:\\WINDOWS"));
  // Gives Z: a known current directory before returning to C:, so that the look at Z:\TMP below
  // would show up if it moved either drive.
  ASSERT_TRUE(SetCurrentDirectoryPath("Z:\\"));
  ASSERT_TRUE(SetCurrentDirectoryPath("C:\\"));
  EXPECT_TRUE(DirectoryExists("C:\\TEMP\\SUB"));
  EXPECT_TRUE(DirectoryExists("Z:\\TMP"));
  EXPECT_FALSE(DirectoryExists("C:\\TEMP\\NONE"));
  EXPECT_EQ(GetLastFileError(), 3);
  char path[64];
  GetCurrentDirectoryPath(path, sizeof path);
  EXPECT_STREQ(path, "C:\\");
  // Drive 25 is Z:, counting from 0 for A:.
  GetDriveDirectoryPath(25, path, sizeof path);
  EXPECT_STREQ(path, "Z:\\");
  EXPECT_TRUE(RemoveDirectoryPath("C:\\TEMP\\SUB"));
  EXPECT_FALSE(DirectoryExists("C:\\TEMP\\SUB"));
}

TEST_F(FileLib, BadNamesAndDrivesGiveTheirErrors) {
  // Static, because the table holds plain function pointers: a lambda converts to one only if it
  // captures nothing, and a static variable needs no capture.
  static const std::string longName = "C:\\" + std::string(300, 'A');
  Write("TEMP/B.TXT", "b");
  struct Case {
    const char* what;
    BOOL (*call)();
    uint16_t error;
  };
  // The cases keep similar failures apart: 2 for a missing file, 3 for a missing folder or an
  // over-long name, 5 for a rename onto an existing file, 15 for a drive that is not there and 123
  // for refused characters. Drive 16 is Q:, counting from 0.
  const Case cases[] = {
      {"over-long directory", [] { return MakeDirectory(longName.c_str()); }, 3},
      {"over-long rename", [] { return RenameFile("C:\\WINDOWS\\WIN.INI", longName.c_str()); }, 3},
      {"over-long delete", [] { return DeleteFileByName(longName.c_str()); }, 3},
      {"missing drive", [] { return SetCurrentDirectoryPath("Q:\\"); }, 15},
      {"missing drive selected", [] { return SelectDrive(16); }, 15},
      {"negative drive", [] { return SelectDrive(-1); }, 15},
      {"missing drive's directory",
       [] {
         char small[8];
         return BOOL(GetDriveDirectoryPath(16, small, sizeof small) != 0);
       },
       15},
      {"empty drive text",
       [] { return GetDiskFreeSpaceInfo("", nullptr, nullptr, nullptr, nullptr); }, 15},
      {"missing drive's space",
       [] { return GetDiskFreeSpaceInfo("q", nullptr, nullptr, nullptr, nullptr); }, 15},
      {"refused character", [] { return MakeDirectory("C:\\A<B"); }, 123},
      {"refused character in a copy",
       [] { return CopyFileByName("C:\\WINDOWS\\WIN.INI", "C:\\A|B", 0); }, 123},
      {"wildcard directory", [] { return MakeDirectory("C:\\A*"); }, 123},
      {"file as a folder", [] { return MakeDirectory("C:\\WINDOWS\\WIN.INI\\SUB"); }, 3},
      {"missing file deleted", [] { return DeleteFileByName("C:\\TEMP\\NONE.TXT"); }, 2},
      {"missing source renamed", [] { return RenameFile("C:\\TEMP\\NONE.TXT", "C:\\TEMP\\C.TXT"); },
       2},
      {"rename onto a file", [] { return RenameFile("C:\\WINDOWS\\WIN.INI", "C:\\TEMP\\B.TXT"); },
       5},
      {"search on a missing drive",
       [] { return BOOL(FindFirstFileInfo("Q:\\*.*", nullptr) != FIND_HANDLE_NONE); }, 15},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastFileError(), c.error) << c.what;
  }
  // The refused rename must leave its target untouched.
  EXPECT_EQ(Read("TEMP/B.TXT"), "b");
  // The answer has three values: 1 present, 0 absent and -1 when the question could not be
  // answered. Testing it as a truth value would take -1 for present.
  EXPECT_EQ(FileExists(longName.c_str()), -1);
  EXPECT_EQ(FileExists("C:\\NODIR\\X.TXT"), -1);  // path not found is not "absent"
  EXPECT_EQ(FileExists("C:\\TEMP\\NONE.TXT"), 0);
  EXPECT_EQ(FileExists("C:\\TEMP\\B.TXT"), 1);
}

// What a folder that may not be read gives: a bit for each check that failed.
int UnreadableDirectoryFailures() {
  // The result is a number because it may have to leave a child process as its exit status. Four
  // bits give at most 15, which cannot be confused with the 100 used when giving up root fails.
  int failures = 0;
  FindFileInfo info;
  if (FindFirstFileInfo("C:\\LOCKED\\*.*", &info) != FIND_HANDLE_NONE || GetLastFileError() == 0)
    failures |= 1;
  // A file that cannot be looked at must give -1; 0 would claim that it is absent.
  if (FileExists("C:\\LOCKED\\A.TXT") != -1) failures |= 2;
  if (CopyFileByName("C:\\LOCKED\\A.TXT", "C:\\TEMP\\A.TXT", 0) || GetLastFileError() == 0)
    failures |= 4;
  if (MakeDirectory("C:\\LOCKED\\SUB") || GetLastFileError() == 0) failures |= 8;
  return failures;
}

TEST_F(FileLib, UnreadableDirectoriesFailCleanly) {
  Write("LOCKED/A.TXT", "a");
  // Root is not held back by permission bits, so for root the locked folder would stay readable
  // and the checks would fail.
  if (::geteuid() != 0) {
    ::chmod(testkit::DriveC("LOCKED").c_str(), 0);
    // EXPECT and not ASSERT, so that the folder's mode is put back even when a check fails and the
    // files can be removed later.
    EXPECT_EQ(UnreadableDirectoryFailures(), 0);
    ::chmod(testkit::DriveC("LOCKED").c_str(), 0755);
    return;
  }
  // Permissions bind only users other than root: the checks run in a child
  // process that gives up root first.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The child first opens the whole home to other users, so that after the change of user LOCKED
  // alone refuses access. The group is given up before the user, because without root the process
  // could no longer change its group. The fast style forks and runs this block directly, so the
  // child finds the files made above. The exit status carries the result back, since failures
  // noted inside the child would be lost.
  EXPECT_EXIT(
      {
        for (const auto& e : fs::recursive_directory_iterator(testkit::Home()))
          ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
        ::chmod(testkit::Home().c_str(), 0777);
        ::chmod(testkit::DriveC("LOCKED").c_str(), 0);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(UnreadableDirectoryFailures());
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLib, AWriteProtectedDriveRefusesChangesAndKeepsItsFiles) {
  std::string ro = testkit::Home() + "/ro";
  fs::create_directories(ro);
  ASSERT_TRUE(testkit::WriteHostFile(ro + "/KEEP.TXT", "keep"));
  AddDrives("R=" + ro + ",readonly\n");
  ASSERT_TRUE(SetCurrentDirectoryPath("C:\\"));
  struct Case {
    const char* what;
    BOOL (*call)();
  };
  // The cases cover making, deleting, renaming and copying, the last both onto an existing name
  // and onto a free one. Each must report 19, not a general failure.
  const Case cases[] = {
      {"make directory", [] { return MakeDirectory("R:\\NEW"); }},
      {"delete", [] { return DeleteFileByName("R:\\KEEP.TXT"); }},
      {"rename", [] { return RenameFile("R:\\KEEP.TXT", "R:\\GONE.TXT"); }},
      {"copy onto", [] { return CopyFileByName("C:\\WINDOWS\\WIN.INI", "R:\\KEEP.TXT", 0); }},
      {"copy into", [] { return CopyFileByName("C:\\WINDOWS\\WIN.INI", "R:\\NEW.TXT", 0); }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastFileError(), 19) << c.what;
  }
  EXPECT_EQ(testkit::ReadHostFile(ro + "/KEEP.TXT"), "keep");
  // A single entry shows that the refused calls left neither a new file nor a scratch file on the
  // drive.
  EXPECT_EQ(std::distance(fs::directory_iterator(ro), fs::directory_iterator()), 1);
  // Reading from it works.
  ASSERT_TRUE(CopyFileByName("R:\\KEEP.TXT", "C:\\TEMP\\KEEP.TXT", 1));
  EXPECT_EQ(Read("TEMP/KEEP.TXT"), "keep");
  EXPECT_TRUE(DirectoryExists("R:\\"));
}

TEST_F(FileLib, ReplacingAFileLeavesOneOfTheTwoWhole) {
  Write("DOCS/DRAW.IK4", "old");
  const std::string scratch = CreateFileBeside("C:\\DOCS\\DRAW.IK4", "~IKS");
  // "C:\DOCS\" is 8 characters and the prefix 4, hence 12. This is an ASSERT because the substr(8)
  // calls below use the rest as the bare file name.
  ASSERT_EQ(scratch.substr(0, 12), "C:\\DOCS\\~IKS");
  EXPECT_EQ(scratch.substr(scratch.size() - 4), ".TMP");
  EXPECT_EQ(Read("DOCS/" + scratch.substr(8)), "");
  EXPECT_EQ(CreateFileBeside("C:\\NODIR\\DRAW.IK4", "~IKS"), "");
  EXPECT_EQ(GetLastFileError(), 3);

  // Each rename of the replacement failing in turn: the old file stays, nothing is left.
  for (int n = 1; n <= 2; ++n) {
    Write("DOCS/" + scratch.substr(8), "new");
    // Replacing an existing file takes more than one rename, and n picks the one that fails. When
    // the second fails, the old file must still be found under its own name.
    platform::FailNth(platform::FAULT_FILE_RENAME, n);
    EXPECT_FALSE(ReplaceFileByName(scratch.c_str(), "C:\\DOCS\\DRAW.IK4")) << n;
    // Cleared at once, so that a fault that was not reached cannot strike a later call.
    platform::ClearFaults();
    EXPECT_EQ(Read("DOCS/DRAW.IK4"), "old") << n;
    // The replacement file also survives a failure, so the caller can try again, as the call after
    // the loop does.
    EXPECT_EQ(Listing("DOCS"), (std::vector<std::string>{"DRAW.IK4", scratch.substr(8)})) << n;
  }
  ASSERT_TRUE(ReplaceFileByName(scratch.c_str(), "C:\\DOCS\\DRAW.IK4"));
  EXPECT_EQ(Read("DOCS/DRAW.IK4"), "new");
  EXPECT_EQ(Listing("DOCS"), std::vector<std::string>{"DRAW.IK4"});
  // Onto a name that is free it is a plain move.
  Write("DOCS/A.TMP", "a");
  ASSERT_TRUE(ReplaceFileByName("C:\\DOCS\\A.TMP", "C:\\DOCS\\B.IK4"));
  EXPECT_EQ(Read("DOCS/B.IK4"), "a");
}

TEST_F(FileLib, NamesReachTheHostAsUtf8AndMatchInAnyCase) {
  Write("Data/Caf\xC3\xA9 Menu.txt", "menu");
  FindFileInfo info;
  HGLOBAL h = FindFirstFileInfo("C:\\DATA\\CAF*.TXT", &info);
  ASSERT_NE(h, FIND_HANDLE_NONE);
  EXPECT_STREQ(info.name, "Caf\xE9 Menu.txt");  // ANSI, whole
  EXPECT_EQ(info.size, 4u);
  EXPECT_EQ(info.reserved, 0u);
  // One file matches, so the second step ends the search with 18. That marks the normal end of a
  // list, and the handle still has to be freed.
  EXPECT_FALSE(FindNextFileInfo(h, &info));
  EXPECT_EQ(GetLastFileError(), 18);
  EXPECT_EQ(FreeFindHandle(h), 1);

  // 0xC9 and 0xE9 are the capital and small form of one letter in code page 1252, so matching in
  // any case covers accented letters and not just A to Z.
  EXPECT_EQ(FileExists("c:\\data\\CAF\xC9 MENU.TXT"), 1);
  ASSERT_TRUE(CopyFileByName("C:\\DATA\\caf\xE9 menu.txt", "C:\\DATA\\Na\xEFve.txt", 1));
  EXPECT_EQ(Read("Data/Na\xC3\xAFve.txt"), "menu");
  ASSERT_TRUE(RenameFile("C:\\data\\na\xEFve.txt", "C:\\Data\\\xC9t\xE9.txt"));
  EXPECT_EQ(Read("Data/\xC3\x89t\xC3\xA9.txt"), "menu");
}

TEST_F(FileLib, FindFileOnPath) {
  char full[80];
  char* namePart = nullptr;
  // An 8.3 name has at most 12 characters. This name has 16 and "ABCDEFGH.INIX" has 13, so both
  // are refused with 123 and not reported as missing.
  EXPECT_EQ(FindFileOnPath(nullptr, "ABCDEFGHIJKL.MNO", nullptr, sizeof full, full, &namePart), 0);
  EXPECT_EQ(GetLastFileError(), 123);
  EXPECT_EQ(FindFileOnPath(nullptr, "ABCDEFGH", ".INIX", sizeof full, full, &namePart), 0);
  EXPECT_EQ(GetLastFileError(), 123);
  EXPECT_EQ(FindFileOnPath(nullptr, nullptr, ".INI", sizeof full, full, &namePart), 0);
  EXPECT_EQ(GetLastFileError(), 123);

  // Not in C:\, found in the Windows directory.
  EXPECT_EQ(FindFileOnPath(nullptr, "WIN", ".INI", sizeof full, full, &namePart), 18);
  // The result 18 above is the length of "C:\WINDOWS\WIN.INI" without its terminator.
  EXPECT_EQ(GetLastFileError(), 0);
  EXPECT_STREQ(full, "C:\\WINDOWS\\WIN.INI");
  EXPECT_STREQ(namePart, "WIN.INI");
  // The current directory comes first; a name with an extension keeps it.
  Write("TEMP/WIN.INI", "");
  // From here on WIN.INI exists both in the current directory and in the Windows directory, so the
  // result shows which comes first. The length 15 is that of "C:\TEMP\WIN.INI".
  ASSERT_TRUE(SetCurrentDirectoryPath("C:\\TEMP"));
  EXPECT_EQ(FindFileOnPath(nullptr, "win.ini", ".TXT", sizeof full, full, nullptr), 15);
  EXPECT_STREQ(full, "C:\\TEMP\\WIN.INI");
  // A given directory is the only one searched.
  EXPECT_EQ(FindFileOnPath("C:\\WINDOWS\\SYSTEM", "WIN", ".INI", sizeof full, full, nullptr), 0);
  // Both the current directory and the Windows directory hold a WIN.INI at this point, so "not
  // found" proves that neither was tried.
  EXPECT_EQ(GetLastFileError(), 2);
  // Too small a buffer: 0 with error 111, nothing written; one byte more fits.
  for (uint32_t size : {18u, 1u, 0u}) {
    // Refilled for each size, so that a partial write by one call cannot hide behind the text of
    // another.
    std::strcpy(full, "kept");
    namePart = nullptr;
    EXPECT_EQ(FindFileOnPath("C:\\WINDOWS", "WIN", ".INI", size, full, &namePart), 0) << size;
    EXPECT_EQ(GetLastFileError(), 111) << size;
    EXPECT_STREQ(full, "kept") << size;
    EXPECT_EQ(namePart, nullptr) << size;
  }
  // 18 characters and the terminator need exactly 19 bytes.
  EXPECT_EQ(FindFileOnPath("C:\\WINDOWS", "WIN", ".INI", 19, full, nullptr), 18);
  EXPECT_STREQ(full, "C:\\WINDOWS\\WIN.INI");
  EXPECT_EQ(FindFileOnPath(nullptr, "NOWHERE", ".XYZ", sizeof full, full, nullptr), 0);
  EXPECT_EQ(GetLastFileError(), 2);
}

TEST_F(FileLib, CopyRefusesTheSameFileAndExistingTargets) {
  Write("TEMP/A.TXT", "alpha");
  Write("TEMP/B.TXT", "beta");
  // The same file is recognised in another case and through "..", not by comparing the text. The
  // last argument 0 permits replacing, yet copying a file onto itself still gives 80.
  for (const char* same : {"C:\\TEMP\\A.TXT", "c:\\temp\\a.txt", "C:\\WINDOWS\\..\\TEMP\\A.TXT"}) {
    EXPECT_FALSE(CopyFileByName("C:\\TEMP\\A.TXT", same, 0)) << same;
    EXPECT_EQ(GetLastFileError(), 80) << same;
  }
  // The last argument 1 forbids replacing, so an existing target is refused.
  EXPECT_FALSE(CopyFileByName("C:\\TEMP\\A.TXT", "C:\\TEMP\\B.TXT", 1));
  EXPECT_EQ(GetLastFileError(), 80);
  EXPECT_EQ(Read("TEMP/A.TXT"), "alpha");
  EXPECT_EQ(Read("TEMP/B.TXT"), "beta");

  // A bare target name is the file in the current directory only.
  ASSERT_TRUE(SetCurrentDirectoryPath("C:\\TEMP"));
  // A WIN.INI exists in the Windows directory. Had the target been searched for like a source,
  // this call, which forbids replacing, would have failed.
  ASSERT_TRUE(CopyFileByName("A.TXT", "WIN.INI", 1));
  EXPECT_EQ(Read("TEMP/WIN.INI"), "alpha");

  // Replacing keeps the source's stamp and leaves no scratch file behind.
  FileStamp stamp = {9, 41, 2019, 7, 4};
  ASSERT_EQ(SetFileDateTime("C:\\TEMP\\A.TXT", &stamp), 0);
  ASSERT_TRUE(CopyFileByName("C:\\TEMP\\A.TXT", "C:\\TEMP\\B.TXT", 0));
  EXPECT_EQ(Read("TEMP/B.TXT"), "alpha");
  FileStamp copied{};
  ASSERT_EQ(GetFileDateTime("C:\\TEMP\\B.TXT", &copied), 0);
  EXPECT_EQ(std::memcmp(&copied, &stamp, sizeof stamp), 0);
  EXPECT_EQ(Listing("TEMP"), (std::vector<std::string>{"A.TXT", "B.TXT", "WIN.INI"}));

  // A missing source must be noticed before the existing target is harmed.
  EXPECT_FALSE(CopyFileByName("C:\\TEMP\\NONE.TXT", "C:\\TEMP\\B.TXT", 0));
  EXPECT_EQ(GetLastFileError(), 2);
  EXPECT_EQ(Read("TEMP/B.TXT"), "alpha");
}

TEST_F(FileLib, ACopiedProgramCanStillBeStarted) {
  Write("TEMP/RUN.EXE", "#!/bin/sh\n");
  Write("TEMP/PLAIN.TXT", "text");
  const auto run = fs::path(testkit::DriveC("TEMP/RUN.EXE"));
  // Owner and group may run the file but others may not. The source is a host file, so its mode is
  // set on the host.
  fs::permissions(run, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add);
  ASSERT_TRUE(CopyFileByName("C:\\TEMP\\RUN.EXE", "C:\\TEMP\\COPY.EXE", 1));
  ASSERT_TRUE(CopyFileByName("C:\\TEMP\\PLAIN.TXT", "C:\\TEMP\\COPY.TXT", 1));
  const fs::perms program = fs::status(testkit::DriveC("TEMP/COPY.EXE")).permissions();
  const fs::perms text = fs::status(testkit::DriveC("TEMP/COPY.TXT")).permissions();
  // The copy must take over the execute bits of its source and stay writable. The plain text file
  // below shows that the bits come from the source and are not given to every copy.
  EXPECT_NE(program & fs::perms::owner_exec, fs::perms::none);
  EXPECT_NE(program & fs::perms::group_exec, fs::perms::none);
  EXPECT_NE(program & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(text & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
            fs::perms::none);
}

TEST_F(FileLib, AFailedCopyLeavesSourceAndTargetAsTheyWere) {
  // 40000 bytes make three pieces of 16384, 16384 and 7232, so failing the second or third write
  // stops the copy when part of it is already on disk.
  std::string big(40000, 'x');
  Write("TEMP/BIG.DAT", big);
  Write("TEMP/OLD.DAT", "old");
  // The second and third 16 KB pieces fail to be written, the replacing rename,
  // the read, the commit or the close of the copy fails: each time the old
  // target stays whole.
  struct {
    platform::FaultKind kind;
    // Counts calls of that kind from 1, starting when the fault is set.
    int nth;
  } faults[] = {{platform::FAULT_FILE_WRITE, 2},  {platform::FAULT_FILE_WRITE, 3},
                {platform::FAULT_FILE_RENAME, 2}, {platform::FAULT_FILE_READ, 1},
                {platform::FAULT_FILE_FLUSH, 1},  {platform::FAULT_FILE_CLOSE, 1}};
  for (const auto& f : faults) {
    platform::FailNth(f.kind, f.nth);
    EXPECT_FALSE(CopyFileByName("C:\\TEMP\\BIG.DAT", "C:\\TEMP\\OLD.DAT", 0));
    EXPECT_NE(GetLastFileError(), 0);
    platform::ClearFaults();
    EXPECT_EQ(Read("TEMP/OLD.DAT"), "old");
    EXPECT_EQ(Read("TEMP/BIG.DAT"), big);
    // Also shows that the unfinished copy was removed. Without that, scratch files would pile up
    // from round to round.
    EXPECT_EQ(Listing("TEMP"), (std::vector<std::string>{"BIG.DAT", "OLD.DAT"}));
  }
  // A new target does not appear at all.
  platform::FailNth(platform::FAULT_FILE_WRITE, 2);
  EXPECT_FALSE(CopyFileByName("C:\\TEMP\\BIG.DAT", "C:\\TEMP\\NEW.DAT", 0));
  platform::ClearFaults();
  EXPECT_EQ(Listing("TEMP"), (std::vector<std::string>{"BIG.DAT", "OLD.DAT"}));
  // Taken just before a copy that succeeds, so that the failed attempts above do not count. The
  // copy must commit once.
  const uint32_t commits = platform::FileCommitCount();
  ASSERT_TRUE(CopyFileByName("C:\\TEMP\\BIG.DAT", "C:\\TEMP\\OLD.DAT", 0));
  EXPECT_EQ(Read("TEMP/OLD.DAT"), big);
  EXPECT_EQ(platform::FileCommitCount(), commits + 1);

  // A read-only target is not replaced.
  Write("TEMP/RO.DAT", "ro");
  ASSERT_EQ(DosSetFileAttributes("C:\\TEMP\\RO.DAT", _A_RDONLY), 0);
  // The last argument permits replacing, but the read-only attribute still wins and gives error 5.
  EXPECT_FALSE(CopyFileByName("C:\\TEMP\\BIG.DAT", "C:\\TEMP\\RO.DAT", 0));
  EXPECT_EQ(GetLastFileError(), 5);
  EXPECT_EQ(Read("TEMP/RO.DAT"), "ro");
}

TEST(LargeTransfers, PiecesNeverCrossASegmentEnd) {
  // The first case starts 16 bytes before a 64 KB boundary. After those 16 a whole segment lies
  // ahead, but a 16-bit count ends at 65535, so one byte is left over before the next boundary.
  // The sum is 16 + 65535 + 1 + 34448 = 100000.
  struct {
    uintptr_t start;
    uint32_t count;
    std::vector<uint16_t> pieces;
  } cases[] = {
      {0x1FFF0, 100000, {16, 65535, 1, 34448}},
      {0x20000, 70000, {65535, 1, 4464}},
      {0x2FFFF, 3, {1, 2}},
      {0x30010, 100, {100}},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> pieces;
    uintptr_t at = c.start;
    for (uint32_t left = c.count; left > 0;) {
      // The addresses are made-up numbers, so the size has to come from the pointer's value
      // without reading through it.
      uint16_t n = NextLargeTransferSize(reinterpret_cast<const void*>(at), left);
      pieces.push_back(n);
      at += n;
      left -= n;
    }
    EXPECT_EQ(pieces, c.pieces) << c.start;
  }
}

TEST_F(FileLib, ReadAndWriteLargeInConsecutivePieces) {
  std::string data(100000, 0);
  // Plain i * 7 would repeat after 256 bytes. The slow i / 251 part breaks that rhythm, so a piece
  // stored at the wrong place shows up in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + i / 251);
  Write("TEMP/LARGE.DAT", data);
  // A buffer whose first byte lies 16 bytes before the end of a 64 KB segment.
  std::vector<uint8_t> memory(100000 + 0x20000);
  uintptr_t base = reinterpret_cast<uintptr_t>(memory.data());
  // Moves forward to the next address ending in 0xFFF0. A base ending in 0x1010, for example,
  // gives an offset of 0xEFE0. The offset is at most 0xFFFF, which the extra 0x20000 bytes cover.
  uint8_t* buffer = memory.data() + ((0x10000 - 16 - (base & 0xFFFF)) & 0xFFFF);
  ASSERT_EQ(reinterpret_cast<uintptr_t>(buffer) & 0xFFFF, 0xFFF0u);

  HFILE f = OpenFileMode("C:\\TEMP\\LARGE.DAT", OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(GetFileSize(f, nullptr), 100000u);
  uint32_t done = 0;
  ASSERT_TRUE(ReadFileLarge(f, buffer, 100000, &done));
  EXPECT_EQ(done, 100000u);
  EXPECT_EQ(std::memcmp(buffer, data.data(), data.size()), 0);
  // A failing n-th DOS read shows where each piece ends: 16, 65535, 1, 34448.
  for (auto [nth, before] : {std::pair{1, 0u}, {2, 16u}, {3, 65551u}, {4, 65552u}}) {
    // The failed read of the round before has moved the file position, and the pieces are counted
    // from the start.
    ASSERT_EQ(SeekFile(f, 0, 0, 0), 0);
    platform::FailNth(platform::FAULT_FILE_READ, nth);
    // After a failure the count covers the pieces that were completed: when the third read fails
    // it is 16 + 65535 = 65551.
    EXPECT_FALSE(ReadFileLarge(f, buffer, 100000, &done));
    EXPECT_EQ(done, before);
    EXPECT_EQ(GetLastFileError(), 30);
    platform::ClearFaults();
  }
  // Reading past the end stops without an error.
  ASSERT_EQ(SeekFile(f, -10, 0, 2), 99990);
  // A short read at the end of the file counts as success, so a caller that needs the full amount
  // must compare the count it gets back.
  ASSERT_TRUE(ReadFileLarge(f, buffer, 100000, &done));
  EXPECT_EQ(done, 10u);
  EXPECT_TRUE(CloseFile(f));
  EXPECT_FALSE(CloseFile(f));

  f = OpenFileMode("C:\\TEMP\\COPY.DAT", OF_CREATE | OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  // The last read put the file's final ten bytes at the front of the buffer, so the data is
  // restored before it is written.
  std::memcpy(buffer, data.data(), data.size());
  ASSERT_TRUE(WriteFileLarge(f, buffer, 100000, &done));
  EXPECT_EQ(done, 100000u);
  // Nothing to write does not cut the file; truncating does.
  ASSERT_EQ(SeekFile(f, 50, 0, 0), 50);
  // In DOS a write of zero bytes cuts the file at the current position, here 50. A zero count must
  // therefore not be passed on as such a write.
  ASSERT_TRUE(WriteFileLarge(f, buffer, 0, &done));
  EXPECT_EQ(GetFileSize(f, nullptr), 100000u);
  ASSERT_TRUE(TruncateFileAtPosition(f));
  // Starts at a value other than zero, to show that the high half is written even for a small
  // file.
  uint32_t high = 7;
  EXPECT_EQ(GetFileSize(f, &high), 50u);
  EXPECT_EQ(high, 0u);
  // A commit or a close that fails says so with the DOS error; the closed handle is gone.
  platform::FailNth(platform::FAULT_FILE_FLUSH, 1);
  EXPECT_FALSE(CommitFile(f));
  EXPECT_EQ(GetLastFileError(), 29);
  // The fault strikes once, and the handle stays usable after a failed commit.
  EXPECT_TRUE(CommitFile(f));
  platform::FailNth(platform::FAULT_FILE_CLOSE, 1);
  EXPECT_FALSE(CloseFile(f));
  EXPECT_EQ(GetLastFileError(), 29);
  // Error 6 shows that the handle was released although the close before it reported failure. A
  // caller must not close it a second time.
  EXPECT_FALSE(CloseFile(f));
  EXPECT_EQ(GetLastFileError(), 6);
  // The first 50 bytes are on disk despite the failures reported for the commit and the close.
  EXPECT_EQ(Read("TEMP/COPY.DAT"), data.substr(0, 50));
  EXPECT_EQ(OpenFileMode("C:\\TEMP\\NONE.DAT", OF_READ), HFILE_ERROR);
  EXPECT_EQ(GetLastFileError(), 2);
}

TEST_F(FileLib, StampsAndTheClock) {
  Write("TEMP/S.TXT", "s");
  EXPECT_EQ(GetFileDateTime("C:\\TEMP\\S.TXT", nullptr), -1);
  EXPECT_EQ(GetLastFileError(), 115);
  FileStamp stamp{};
  // A missing file gives -1 but leaves the error at 0, so callers have to go by the return value
  // here.
  EXPECT_EQ(GetFileDateTime("C:\\TEMP\\NONE.TXT", &stamp), -1);
  EXPECT_EQ(GetLastFileError(), 0);
  // The order is hour, minute, year, month, day. A DOS date stores the year in 7 bits counted from
  // 1980, so 1980 + 127 = 2107 is the last one it can hold, and 1979 below comes too early.
  const FileStamp set = {23, 59, 2107, 12, 31};
  ASSERT_EQ(SetFileDateTime("C:\\TEMP\\S.TXT", &set), 0);
  ASSERT_EQ(GetFileDateTime("C:\\TEMP\\S.TXT", &stamp), 0);
  EXPECT_EQ(std::memcmp(&stamp, &set, sizeof set), 0);
  const FileStamp tooEarly = {0, 0, 1979, 1, 1};
  EXPECT_EQ(SetFileDateTime("C:\\TEMP\\S.TXT", &tooEarly), -1);

  platform::WallTime t;
  t.year = 2026;
  t.month = 12;
  t.day = 21;
  t.hour = 10;
  t.minute = 20;
  t.second = 30;
  t.millisecond = 450;
  // Fixes the clock, so that the fields can be compared with exact values.
  platform::SetWallClockForTests(t);
  CurrentDateTime now{};
  EXPECT_EQ(GetCurrentDateTime(&now), &now);
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 21);
  EXPECT_EQ(now.dayOfWeek, 1);  // a Monday
  EXPECT_EQ(now.hour, 10);
  EXPECT_EQ(now.minute, 20);
  EXPECT_EQ(now.second, 30);
  // The DOS clock counts hundredths of a second, so the milliseconds come in steps of ten.
  EXPECT_EQ(now.milliseconds % 10, 0);
  // Lets later tests see the real clock again. The checks since it was fixed are EXPECT, so this
  // line is reached even if one fails.
  platform::ClearWallClockForTests();
}

TEST_F(FileLib, DriveKindsAndFreeSpace) {
  std::string base = testkit::Home();
  for (const char* d : {"cd", "ram", "net"}) fs::create_directories(base + "/" + d);
  AddDrives("D=" + base + "/cd,cdrom\nR=" + base + "/ram,ramdisk\nN=" + base + "/net,remote\n");
  struct {
    // Either a letter in any case or a number from 0 for A:, so 'C', 'c' and 2 mean the same
    // drive.
    int16_t drive;
    // 3 is a fixed disk, 4 a remote drive, 10 a CD-ROM and 11 a RAM disk; 1 means that there is no
    // such drive, which also covers the number 40.
    int16_t kind;
  } cases[] = {{'C', 3}, {2, 3}, {'c', 3}, {'D', 10}, {'R', 11}, {'n', 4}, {'Q', 1}, {40, 1}};
  for (const auto& c : cases) EXPECT_EQ(GetDriveKind(c.drive), c.kind) << c.drive;

  uint32_t spc = 0, bps = 0, free = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpaceInfo("c:\\", &spc, &bps, &free, &total));
  EXPECT_GT(spc * bps, 0u);
  EXPECT_LE(free, total);
  // A caller may pass null for the values it does not want, and for the path too.
  EXPECT_TRUE(GetDiskFreeSpaceInfo(nullptr, nullptr, nullptr, nullptr, &total));
}

TEST_F(FileLib, FreeBytesComeFromTheDriveThePathNamesWithoutWrapping) {
  fs::create_directories(testkit::Home() + "/flop");
  AddDrives("B=" + testkit::Home() + "/flop,removable,size=1457664\n");
  uint32_t spc = 0, bps = 0, free = 0;
  ASSERT_TRUE(GetDiskFreeSpaceInfo("B", &spc, &bps, &free, nullptr));
  // The product fits in 32 bits because the drive is limited to 1457664 bytes. On a large disk the
  // same multiplication could wrap.
  const uint32_t floppy = spc * bps * free;
  EXPECT_GT(floppy, 0u);
  EXPECT_LE(floppy, 1457664u);
  EXPECT_EQ(GetDriveFreeBytes("b:\\x"), floppy);
  // Whatever the size of the disk behind C:, the answer never wraps.
  const uint32_t c = GetDriveFreeBytes("c:\\");
  EXPECT_GT(c, 0u);
  // The answer stays within the positive range of a signed 32-bit number, however much space is
  // free.
  EXPECT_LE(c, 0x7FFFFFFFu);
  // Drive 1 is B:, which now becomes the current drive.
  ASSERT_TRUE(SelectDrive(1));
  // Without a colon "x" is a file name and not a drive, so the current drive answers.
  // GetDiskFreeSpaceInfo above differs: it takes a bare "B" as the drive.
  EXPECT_EQ(GetDriveFreeBytes("x"), floppy);
  EXPECT_EQ(GetDriveFreeBytes("q:\\"), 0u);
}

TEST_F(FileLib, SearchesSkipHiddenFilesAndWalkInOrder) {
  Write("LIST/A.DRW", "");
  Write("LIST/B.DRW", "");
  Write("LIST/.HIDDEN.DRW", "");
  fs::create_directories(testkit::DriveC("LIST/SUB.DRW"));
  std::vector<std::string> names;
  FindFileInfo info;
  HGLOBAL h = FindFirstFileInfo("C:\\LIST\\*.DRW", &info);
  ASSERT_NE(h, FIND_HANDLE_NONE);
  // The first call has already filled in an entry, so it is recorded before the next one is
  // fetched. The slash marks folders, which this search returns along with files.
  do names.push_back(info.name + std::string(info.attributes & _A_SUBDIR ? "/" : ""));
  while (FindNextFileInfo(h, &info));
  FreeFindHandle(h);
  EXPECT_EQ(names, (std::vector<std::string>{"A.DRW", "B.DRW", "SUB.DRW/"}));
  EXPECT_FALSE(FindNextFileInfo(FIND_HANDLE_NONE, &info));
  // When there is no memory for the search, the result is the same as for a failed search but the
  // error stays 0, which tells the two apart.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(FindFirstFileInfo("C:\\LIST\\*.DRW", &info), FIND_HANDLE_NONE);
  EXPECT_EQ(GetLastFileError(), 0);
  platform::ClearFaults();
  // Shows that freeing the first search gave back its memory and that the failed one left nothing
  // allocated.
  EXPECT_EQ(platform::OpenMemoryHandles(), 0u);
}

}  // namespace
}  // namespace foundation
