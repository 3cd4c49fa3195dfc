// The Windows file calls: names to host files, OpenFile's modes and record,
// DOS error numbers, share modes, temporary names and the drive calls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

// Fixture for the file tests. Each test starts in a fresh home directory and has to end with no
// handle open, so a test closes what it opens even where the close itself isn't being checked.
class Files : public ::testing::Test {
 protected:
  void SetUp() override { testkit::FreshHome(); }
  // Faults are cleared first, so one that a stopped test left armed can't strike in the next test.
  // The count then blames a leaked handle on the test that leaked it. After a failed ASSERT the
  // count may fail as well, because the closes below the ASSERT were skipped.
  void TearDown() override {
    platform::ClearFaults();
    EXPECT_EQ(platform::OpenFileHandles(), 0u);
  }

  // Adds lines to platform.ini's [drives] and reloads the drive map.
  static void AddDrives(const std::string& lines) { ASSERT_TRUE(testkit::AddDrives(lines)); }

  // Reads from the current position in pieces of up to 256 bytes until _lread gives 0 at the end
  // of the file. An error ends the loop too; without that test the error value would be passed to
  // append as a length far beyond buf. A failed read therefore shows up as a short string, which
  // callers catch by comparing the whole contents. The handle stays open.
  static std::string ReadAll(HFILE h) {
    std::string out;
    char buf[256];
    UINT n;
    while ((n = _lread(h, buf, sizeof buf)) != 0 && n != UINT(HFILE_ERROR)) out.append(buf, n);
    return out;
  }

  // Takes a host path, not a DOS one, so it checks the exact spelling on disk without the name
  // mapping under test. Any failure of stat counts as absent.
  static bool HostExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }
};

TEST_F(Files, WinIniIsTheFileUnderDriveC) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/WIN.INI"), "[windows]\r\n"));
  // Spellings that must all reach the one file: other letter case, ".." steps that stop at the
  // root instead of climbing above it, "." steps, forward slashes, and trailing dots and blanks,
  // which are dropped. Whichever is used, the record holds the same full upper-case path.
  for (const char* name :
       {"C:\\WINDOWS\\WIN.INI", "c:\\windows\\win.ini", "C:\\..\\..\\WINDOWS\\.\\WIN.INI",
        "C:/WINDOWS/WIN.INI", "C:\\WINDOWS.\\WIN.INI. "}) {
    OFSTRUCT of{};
    HFILE h = OpenFile(name, &of, OF_READ);
    ASSERT_NE(h, HFILE_ERROR) << name;
    EXPECT_EQ(of.nErrCode, 0);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(of.fFixedDisk, 1);
    EXPECT_EQ(ReadAll(h), "[windows]\r\n");
    EXPECT_EQ(_lclose(h), 0);
    // The first close gave the handle up and nothing was opened since, so the same number must now
    // be refused.
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
  }
  // A bare name to open is found in the Windows directory.
  OFSTRUCT of{};
  HFILE h = OpenFile("WIN.INI", &of, OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\WIN.INI");
  _lclose(h);
}

// The path is asked for wholly in upper case while the folder on the host has lower-case letters,
// so the lookup has to match each part regardless of case, outside drive C as well.
TEST_F(Files, ZReachesTmpWhenOnlyThatCaseExists) {
  char dir[] = "/tmp/inkstra-fcase-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  ASSERT_TRUE(testkit::WriteHostFile(std::string(dir) + "/a.txt", "hello"));
  // Drops the five characters of "/tmp/", leaving the folder's own name to be put behind Z:\TMP\.
  std::string base = std::string(dir).substr(5);
  // The cast keeps toupper within its valid range, since a plain char may be negative.
  for (char& c : base) c = char(toupper(uint8_t(c)));
  HFILE h = _lopen(("Z:\\TMP\\" + base + "\\A.TXT").c_str(), OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(ReadAll(h), "hello");
  _lclose(h);
  std::filesystem::remove_all(dir);
}

// One letter in three encodings: byte 0xE9 in the Windows calls, the two bytes C3 A9 in the host's
// UTF-8 name, and 0x82 in the DOS calls. Passing a name through unconverted would break at least
// one of the checks.
TEST_F(Files, AccentedNamesAreStoredAsUtf8AndFoundAgain) {
  HFILE h = _lcreat("C:\\TEMP\\caf\xE9.txt", 0);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "x", 1), 1);
  _lclose(h);
  EXPECT_TRUE(HostExists(testkit::DriveC("TEMP/caf\xC3\xA9.txt")));
  // Upper-case E acute (0xC9) finds the same file.
  h = _lopen("C:\\TEMP\\CAF\xC9.TXT", OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(ReadAll(h), "x");
  _lclose(h);
  // The DOS calls see the name in code page 850, where e acute is 0x82.
  DOSFINDDATA rec{};
  // The pattern is in upper case, yet the name comes back in the case it was created with.
  ASSERT_EQ(DosFindFirst("C:\\TEMP\\CAF*", 0, &rec), 0);
  EXPECT_STREQ(rec.name, "caf\x82.txt");
}

TEST_F(Files, FailuresGiveDosErrorNumbers) {
  std::string longName = "C:\\TEMP\\" + std::string(300, 'A');
  // 200 characters are 400 bytes of UTF-8: more than a host file name can hold.
  std::string refused = "C:\\TEMP\\" + std::string(200, '\xE9');
  // A name, the style to open it with, and the DOS error expected. The table separates a missing
  // file in an existing folder (2) from a missing folder (3), a folder opened as a file (5), a
  // drive that isn't there (15) and a name that can't be created (123).
  struct Case {
    std::string name;
    UINT style;
    UINT err;
  } cases[] = {
      {"C:\\WINDOWS\\NOPE.TXT", OF_READ, 2},
      {"C:\\..\\..\\NOPE.TXT", OF_READ, 2},
      {"C:\\NODIR\\X.TXT", OF_READ, 3},
      {"C:\\NODIR\\X.TXT", OF_CREATE | OF_WRITE, 3},
      {longName, OF_READ, 3},
      {"C:\\WINDOWS", OF_READ, 5},
      {"C:\\WINDOWS", OF_CREATE, 5},
      {"Q:\\X.TXT", OF_READ, 15},
      {"1:\\X.TXT", OF_READ, 15},
      {"C:\\TEMP\\A<B.TXT", OF_CREATE, 123},
      {"C:\\TEMP\\*.TXT", OF_CREATE, 123},
      {refused, OF_CREATE, 123},
      {"", OF_READ, 2},
  };
  for (const Case& c : cases) {
    // A new record for each case starts with error 0, so a number left by the case before can't
    // satisfy the check. The same number must also be the last DOS error, which is how callers of
    // _lopen learn it, having no record.
    OFSTRUCT of{};
    EXPECT_EQ(OpenFile(c.name.c_str(), &of, c.style), HFILE_ERROR) << c.name;
    EXPECT_EQ(of.nErrCode, c.err) << c.name;
    EXPECT_EQ(DosGetExtendedError(), c.err) << c.name;
  }
  // The read-only attribute holds even for a user the host lets write anything.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/RO.TXT"), "keep"));
  ASSERT_EQ(DosSetFileAttributes("C:\\TEMP\\RO.TXT", _A_RDONLY), 0);
  for (UINT style : {UINT(OF_WRITE), UINT(OF_READWRITE), UINT(OF_CREATE)}) {
    OFSTRUCT of{};
    EXPECT_EQ(OpenFile("C:\\TEMP\\RO.TXT", &of, style), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 5);
  }
  // OF_CREATE would empty an existing file, so the contents show that the refusal came before
  // anything was cut.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("TEMP/RO.TXT")), "keep");
  EXPECT_EQ(_lopen("C:\\NODIR\\X.TXT", OF_READ), HFILE_ERROR);
  EXPECT_EQ(DosGetExtendedError(), 3);
  // Starts as 0 so that the check below proves the failing call stored HFILE_ERROR itself.
  HFILE h = 0;
  // Unlike OF_CREATE this call never replaces a file: an existing one gives 80, and the unused
  // name after it gives a handle.
  EXPECT_EQ(DosCreateNewFile("C:\\WINDOWS\\WIN.INI", 0, &h), 80);
  EXPECT_EQ(h, HFILE_ERROR);
  EXPECT_EQ(DosCreateNewFile("C:\\TEMP\\NEW.TXT", 0, &h), 0);
  EXPECT_EQ(_lclose(h), 0);
}

TEST_F(Files, ReadOnlyAndMissingDrives) {
  std::string ro = testkit::Home() + "/ro";
  std::filesystem::create_directories(ro);
  ASSERT_TRUE(testkit::WriteHostFile(ro + "/DATA.TXT", "data"));
  // R: is a folder marked read-only, and A: is a removable drive whose folder this test never
  // creates. The drive map is reloaded by AddDrives, so both letters work from here on.
  AddDrives("R=" + ro + ",readonly\nA=" + testkit::Home() + "/nodisk,removable\n");
  OFSTRUCT of{};
  // Creating, opening for writing and deleting all give 19 on a read-only drive, whatever the
  // host's own permissions on the folder are. Reading still works.
  EXPECT_EQ(OpenFile("R:\\NEW.TXT", &of, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 19);
  EXPECT_FALSE(HostExists(ro + "/NEW.TXT"));
  EXPECT_EQ(OpenFile("R:\\DATA.TXT", &of, OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 19);
  EXPECT_EQ(OpenFile("R:\\DATA.TXT", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 19);
  HFILE h = OpenFile("R:\\DATA.TXT", &of, OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(ReadAll(h), "data");
  _lclose(h);
  // The mapped folder of A: is missing: the diskette is not in the drive.
  EXPECT_EQ(OpenFile("A:\\X.TXT", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 21);
  EXPECT_EQ(GetDriveType(0), DRIVE_REMOVABLE);
  // Parsing fills in the record without touching the disk, so it succeeds even though opening the
  // same name has just failed with 21.
  EXPECT_EQ(OpenFile("A:\\X.TXT", &of, OF_PARSE), 0);
  EXPECT_EQ(of.fFixedDisk, 0);
}

// One file is carried through the modes in turn: parsed, created, probed, reopened, emptied and
// deleted. Each step needs the state the step before it left, so the order matters.
TEST_F(Files, OpenFileModes) {
  OFSTRUCT of{};
  // OF_PARSE returns 0, which is no handle to close. It gives the full upper-case name and creates
  // nothing.
  EXPECT_EQ(OpenFile("c:\\temp\\new.txt", &of, OF_PARSE), 0);
  EXPECT_STREQ(of.szPathName, "C:\\TEMP\\NEW.TXT");
  EXPECT_FALSE(HostExists(testkit::DriveC("TEMP/new.txt")));

  HFILE h = OpenFile("C:\\TEMP\\NEW.TXT", &of, OF_CREATE | OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "abcdef", 6), 6);
  _lclose(h);
  HFILE e = OpenFile("C:\\TEMP\\NEW.TXT", &of, OF_EXIST);
  EXPECT_NE(e, HFILE_ERROR);
  EXPECT_EQ(_lread(e, nullptr, 0), UINT(HFILE_ERROR));  // the exist probe closed its handle
  // The result isn't closed here, so this style must leave no handle open either, or the count in
  // TearDown fails.
  EXPECT_NE(OpenFile("C:\\TEMP\\NEW.TXT", &of, 0x4040), HFILE_ERROR);

  // OF_REOPEN opens the file the record names; OF_VERIFY notices a change.
  OFSTRUCT saved = of;
  h = OpenFile(nullptr, &saved, OF_REOPEN | OF_VERIFY | OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(ReadAll(h), "abcdef");
  _lclose(h);
  // Sets the access and modification times back without touching the contents. The changed time
  // alone has to make OF_VERIFY refuse the file.
  struct utimbuf old = {946684800, 946684800};  // 2000-01-01
  ASSERT_EQ(::utime(testkit::DriveC("TEMP/NEW.TXT").c_str(), &old), 0);
  EXPECT_EQ(OpenFile(nullptr, &saved, OF_REOPEN | OF_VERIFY | OF_READ), HFILE_ERROR);

  // OF_CREATE empties an existing file.
  h = OpenFile("C:\\TEMP\\NEW.TXT", &of, OF_CREATE | OF_READWRITE);
  ASSERT_NE(h, HFILE_ERROR);
  // Seeking 0 bytes from the end (origin 2) returns the length, here 0.
  EXPECT_EQ(_llseek(h, 0, 2), 0);
  _lclose(h);

  // Success is 1 and not a handle, so nothing is closed afterwards.
  EXPECT_EQ(OpenFile("C:\\TEMP\\NEW.TXT", &of, OF_DELETE), 1);
  EXPECT_FALSE(HostExists(testkit::DriveC("TEMP/NEW.TXT")));
  EXPECT_EQ(OpenFile("C:\\TEMP\\NEW.TXT", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 2);
  // There is no diskette to prompt for: a missing file is just missing.
  EXPECT_EQ(OpenFile("C:\\TEMP\\NEW.TXT", &of, OF_PROMPT | OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 2);
  EXPECT_EQ(OpenFile("C:\\TEMP\\X", nullptr, OF_READ), HFILE_ERROR);
}

TEST_F(Files, ShareModesHoldWithinTheProcess) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/S.TXT"), "s"));
  // The check runs both ways: the holder's share mode must admit what the newcomer wants to do,
  // and the newcomer's must admit what the holder already does. In the fourth row the holder
  // denies nothing, but it can write, so a newcomer that denies writing fails. Plain OF_READ gets
  // along with itself but not with an exclusive open, and an exclusive holder turns away even an
  // OF_EXIST probe.
  struct Case {
    UINT first, second;
    bool secondOpens;
  } cases[] = {
      {OF_READ | OF_SHARE_EXCLUSIVE, OF_EXIST | OF_SHARE_DENY_NONE, false},
      {OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_DENY_NONE, true},
      {OF_READ | OF_SHARE_DENY_WRITE, OF_WRITE | OF_SHARE_DENY_NONE, false},
      {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_WRITE, false},
      {OF_READ | OF_SHARE_DENY_NONE, OF_READWRITE | OF_SHARE_DENY_NONE, true},
      {OF_READ, OF_READ | OF_SHARE_EXCLUSIVE, false},
      {OF_READ, OF_READ, true},
  };
  for (const Case& c : cases) {
    OFSTRUCT a{}, b{};
    HFILE h1 = OpenFile("C:\\TEMP\\S.TXT", &a, c.first);
    ASSERT_NE(h1, HFILE_ERROR);
    HFILE h2 = OpenFile("C:\\TEMP\\S.TXT", &b, c.second);
    EXPECT_EQ(h2 != HFILE_ERROR, c.secondOpens) << std::hex << c.first << " " << c.second;
    if (!c.secondOpens) {
      EXPECT_EQ(b.nErrCode, 32);
    }
    // A successful OF_EXIST returns a number that is already closed, so it must not be closed
    // again.
    if (h2 != HFILE_ERROR && !(c.second & OF_EXIST)) _lclose(h2);
    _lclose(h1);
  }
  // A file held with writing denied cannot be deleted under its holder.
  OFSTRUCT a{}, b{};
  HFILE h = OpenFile("C:\\TEMP\\S.TXT", &a, OF_READ | OF_SHARE_DENY_WRITE);
  EXPECT_EQ(OpenFile("C:\\TEMP\\S.TXT", &b, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(b.nErrCode, 32);
  _lclose(h);
  // The same delete succeeds once the holder has closed, so the refusal above came from the
  // holder.
  EXPECT_EQ(OpenFile("C:\\TEMP\\S.TXT", &b, OF_DELETE), 1);
}

TEST_F(Files, ShareModesHoldAcrossProcesses) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/S.TXT"), "s"));
  // Opens the file in a forked child and returns the DOS error as the exit status, 0 for success
  // or -1 if the child did not exit normally. An exit status carries 8 bits, enough for 32. The
  // child leaves through _exit so that it doesn't run the test program's exit handlers or flush
  // output buffered by the parent.
  auto childOpen = [] {
    pid_t pid = ::fork();
    if (pid == 0) {
      OFSTRUCT of{};
      HFILE h = OpenFile("C:\\TEMP\\S.TXT", &of, OF_READ | OF_SHARE_DENY_NONE);
      ::_exit(h == HFILE_ERROR ? of.nErrCode : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  OFSTRUCT of{};
  HFILE h = OpenFile("C:\\TEMP\\S.TXT", &of, OF_READ | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(childOpen(), 32);
  _lclose(h);
  EXPECT_EQ(childOpen(), 0);
}

TEST_F(Files, ReadWriteAndSeek) {
  HFILE h = _lcreat("C:\\TEMP\\RW.BIN", 0);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "hello world", 11), 11);
  EXPECT_EQ(_llseek(h, 5, 0), 5);
  // The file holds 11 bytes and the position is 5, so the empty write leaves "hello", and the seek
  // to the end below returns 5.
  EXPECT_EQ(_lwrite(h, "", 0), 0);  // cuts the file here
  EXPECT_EQ(_llseek(h, 0, 2), 5);
  // From 5, ten back would be -5. The seek is refused, as is the unknown origin 3, and the
  // position stays at 5, where the large write then begins.
  EXPECT_EQ(_llseek(h, -10, 1), -1);
  EXPECT_EQ(DosGetExtendedError(), platform::DOSERR_NEGATIVE_SEEK);
  EXPECT_EQ(_llseek(h, 0, 3), -1);
  std::vector<char> big(100000);
  // The pattern repeats only after 256 bytes, so a piece written or read at a slightly wrong place
  // shows in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  // 100000 bytes are more than a 16-bit count can express. The file then ends at 100005.
  EXPECT_EQ(_hwrite(h, big.data(), LONG(big.size())), LONG(big.size()));
  EXPECT_EQ(_llseek(h, 5, 0), 5);
  std::vector<char> back(big.size() + 10);
  // Asks for 10 bytes more than are left after position 5. The result is the number really read,
  // not an error.
  EXPECT_EQ(_hread(h, back.data(), LONG(back.size())), LONG(big.size()));
  EXPECT_EQ(std::memcmp(back.data(), big.data(), big.size()), 0);
  _lclose(h);

  h = _lopen("C:\\TEMP\\RW.BIN", OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  char c;
  // Reading through a write-only handle must be an error and not 0, which would look like the end
  // of the file.
  EXPECT_EQ(_lread(h, &c, 1), UINT(HFILE_ERROR));
  EXPECT_EQ(DosGetExtendedError(), 5);
  _lclose(h);
  h = _lopen("C:\\TEMP\\RW.BIN", OF_READ);
  EXPECT_EQ(_lwrite(h, "x", 1), UINT(HFILE_ERROR));
  EXPECT_EQ(DosGetExtendedError(), 5);
  _lclose(h);
  // Stale and never-issued handles.
  EXPECT_EQ(_lread(h, &c, 1), UINT(HFILE_ERROR));
  EXPECT_EQ(DosGetExtendedError(), 6);
  // 0 was never issued and -3 is below any valid number; both must be refused like a closed
  // handle.
  EXPECT_EQ(_lwrite(0, "x", 1), UINT(HFILE_ERROR));
  EXPECT_EQ(_llseek(-3, 0, 0), -1);
}

TEST_F(Files, InjectedFaultsFailOnce) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/F.TXT"), "abc"));
  OFSTRUCT of{};
  // Arms one failure for the next open. The same call repeated straight afterwards succeeds, the
  // pattern used for each kind of fault below.
  platform::FailNth(platform::FAULT_FILE_OPEN, 1);
  EXPECT_EQ(OpenFile("C:\\TEMP\\F.TXT", &of, OF_READWRITE), HFILE_ERROR);
  HFILE h = OpenFile("C:\\TEMP\\F.TXT", &of, OF_READWRITE);
  ASSERT_NE(h, HFILE_ERROR);
  char buf[4];
  platform::FailNth(platform::FAULT_FILE_READ, 1);
  EXPECT_EQ(_lread(h, buf, 3), UINT(HFILE_ERROR));
  // All three bytes arrive, so the failed read did not move the position. It is now 3, and the "d"
  // that is finally written makes "abcd".
  EXPECT_EQ(_lread(h, buf, 3), 3u);
  platform::FailNth(platform::FAULT_FILE_WRITE, 1);
  EXPECT_EQ(_lwrite(h, "d", 1), UINT(HFILE_ERROR));
  EXPECT_EQ(_lwrite(h, "d", 1), 1u);
  _lclose(h);
  platform::FailNth(platform::FAULT_FILE_RENAME, 1);
  EXPECT_EQ(DosRename("C:\\TEMP\\F.TXT", "C:\\TEMP\\G.TXT"), 5);
  // The failed rename left the file under its old name with its contents whole, and the refused
  // write added nothing.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("TEMP/F.TXT")), "abcd");
  EXPECT_EQ(DosRename("C:\\TEMP\\F.TXT", "C:\\TEMP\\G.TXT"), 0);

  // A failed commit leaves the handle usable; a failed close still releases it.
  h = OpenFile("C:\\TEMP\\G.TXT", &of, OF_READWRITE);
  ASSERT_NE(h, HFILE_ERROR);
  platform::FailNth(platform::FAULT_FILE_FLUSH, 1);
  EXPECT_EQ(DosCommitFile(h), 29);
  EXPECT_EQ(DosCommitFile(h), 0);
  platform::FailNth(platform::FAULT_FILE_CLOSE, 1);
  // The error reports data that may not have reached the disk, but the handle is gone all the
  // same. Closing again gives 6, not 29, so a caller can't retry a close.
  EXPECT_EQ(_lclose(h), HFILE_ERROR);
  EXPECT_EQ(DosGetExtendedError(), 29);
  EXPECT_EQ(platform::OpenFileHandles(), 0u);
  EXPECT_EQ(_lclose(h), HFILE_ERROR);
  EXPECT_EQ(DosGetExtendedError(), 6);
}

// With the number 0 the call picks an unused number and creates the file, which is why a second
// call gives another name. With any other number it just builds the name and returns that number.
TEST_F(Files, TemporaryFileNames) {
  char a[260], b[260];
  int n = GetTempFileName(0, "wmf", 0, a);
  ASSERT_NE(n, 0);
  EXPECT_EQ(std::string(a).substr(0, 12), "C:\\TEMP\\~WMF");
  // "C:\TEMP\" is 8 characters, "~WMF" 4, the hexadecimal number 4 and ".TMP" 4, which makes 20.
  // The check below uses a + 8 to skip the folder.
  EXPECT_EQ(std::strlen(a), 20u);
  EXPECT_TRUE(HostExists(testkit::DriveC("TEMP/") + (a + 8)));
  ASSERT_NE(GetTempFileName(0, "wmf", 0, b), 0);
  EXPECT_STRNE(a, b);
  EXPECT_EQ(GetTempFileName(0, "tmp", 1234, a), 1234);
  // 1234 is 04D2 in hexadecimal, padded to four digits.
  EXPECT_STREQ(a, "C:\\TEMP\\~TMP04D2.TMP");
  EXPECT_FALSE(HostExists(testkit::DriveC("TEMP/~TMP04D2.TMP")));
  // TF_FORCEDRIVE puts the name in the root of the given drive instead of the TEMP folder. The
  // prefix is cut to three letters and put in upper case, so "xxxx" becomes "XXX".
  EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'c', "xxxx", 0xBEEF, a), 0xBEEF);
  EXPECT_STREQ(a, "C:\\~XXXBEEF.TMP");
  EXPECT_EQ(GetTempDrive(0), 'C');

  std::string ini = testkit::Home() + "/platform.ini";
  ASSERT_TRUE(testkit::WriteHostFile(
      ini, testkit::ReadHostFile(ini) + "\n[environment]\nTEMP=C:\\WINDOWS\n"));
  // Makes the platform read platform.ini again; until then the new TEMP has no effect.
  platform::ResetForTests();
  EXPECT_EQ(GetTempFileName(0, "SAV", 1, a), 1);
  EXPECT_STREQ(a, "C:\\WINDOWS\\~SAV0001.TMP");

  // A TEMP folder too long for the caller's 144 bytes gives no name at all.
  std::string deep = "C:\\" + std::string(140, 'D');
  ASSERT_EQ(DosMakeDirectory(deep.c_str()), 0);
  ASSERT_TRUE(testkit::WriteHostFile(
      ini, testkit::ReadHostFile(ini) + "\n[environment]\nTEMP=" + deep + "\n"));
  platform::ResetForTests();
  std::memset(a, 'z', sizeof a);
  EXPECT_EQ(GetTempFileName(0, "ONX", 0, a), 0);
  // On failure the caller's buffer is left as it was.
  EXPECT_EQ(a[0], 'z');
}

TEST_F(Files, WindowsDirectoriesEnvironmentAndDriveTypes) {
  char buf[144];
  EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), 10);
  EXPECT_STREQ(buf, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectory(buf, sizeof buf), 17);
  EXPECT_STREQ(buf, "C:\\WINDOWS\\SYSTEM");
  // On success the result leaves out the closing zero: 10 for "C:\WINDOWS". A 10-byte buffer lacks
  // room for that zero, so the result is 11, counting it.
  EXPECT_EQ(GetWindowsDirectory(buf, 10), 11);  // too small: the size needed

  std::vector<std::string> vars;
  // The block is a row of zero-terminated strings ended by an empty one, so each step skips a
  // string and its zero.
  for (const char* p = GetDOSEnvironment(); *p; p += std::strlen(p) + 1) vars.push_back(p);
  ASSERT_FALSE(vars.empty());
  EXPECT_EQ(vars[0].substr(0, 5), "PATH=");
  EXPECT_NE(vars[0].find(";C:\\WINDOWS;C:\\WINDOWS\\SYSTEM"), std::string::npos);

  // Drives count from 0 for A:, so 2 is C: and 25 is Z:. A letter with no drive, such as 16 for
  // Q:, gives 1, while numbers outside 0 to 25 give 0.
  struct {
    int drive;
    UINT type;
  } types[] = {{2, DRIVE_FIXED}, {25, DRIVE_REMOTE}, {16, 1}, {26, 0}, {-1, 0}};
  for (auto t : types) EXPECT_EQ(GetDriveType(t.drive), t.type) << t.drive;
}

TEST_F(Files, MemoryFilesReadLikeFiles) {
  HFILE h = platform::OpenMemoryFile("resource bytes", 14);
  ASSERT_NE(h, HFILE_ERROR);
  // Position 9 is just past "resource ", so five of the 14 bytes remain. The handle takes the
  // ordinary calls but refuses writing, and it has to be closed like a file's.
  EXPECT_EQ(_llseek(h, 9, 0), 9);
  EXPECT_EQ(ReadAll(h), "bytes");
  EXPECT_EQ(_lwrite(h, "x", 1), UINT(HFILE_ERROR));
  EXPECT_EQ(_lclose(h), 0);
}

TEST_F(Files, PrinterPortsWriteTheSpoolFile) {
  OFSTRUCT of{};
  HFILE h = OpenFile("LPT1:", &of, OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "%!PS\n", 5), 5);
  _lclose(h);
  // "prn" is the same printer as "LPT1:", with neither letter case nor the colon mattering.
  // Opening it again adds to the spool file, so the two writes end up one after the other.
  h = _lopen("prn", OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "more", 4), 4);
  _lclose(h);
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("SPOOL/LPT1.PRN")), "%!PS\nmore");
}

}  // namespace
