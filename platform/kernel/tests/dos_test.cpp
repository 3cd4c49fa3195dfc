// The DOS function calls: drives and directories, searches with attribute
// filters, attributes and stamps, free space, drive kinds and the clock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

// Every test gets its own start state from SetUp, and TearDown fails it if a file handle is still
// open.
class Dos : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    platform::ClearWallClockForTests();
  }
  // Runs even when a failed ASSERT has left the test body early, so a test that stops before its
  // _lclose reports a second failure here.
  void TearDown() override { EXPECT_EQ(platform::OpenFileHandles(), 0u); }

  // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
  static void AddDrives(const std::string& lines) { ASSERT_TRUE(testkit::AddDrives(lines)); }

  // Every name a search finds, in order.
  static std::vector<std::string> FindAll(const char* pattern, WORD attributes) {
    // A search that fails at once gives an empty list whatever its error code, so the tests that
    // care about the code call DosFindFirst directly.
    std::vector<std::string> names;
    DOSFINDDATA rec{};
    if (DosFindFirst(pattern, attributes, &rec) != 0) return names;
    // DosFindFirst has already filled in the first name, and the same record must go back into
    // DosFindNext to continue the search.
    do names.push_back(rec.name);
    while (DosFindNext(&rec) == 0);
    // 18 is the DOS code for no more files: the loop must end because the matches ran out, not on
    // some other error.
    EXPECT_EQ(DosGetExtendedError(), 18);
    return names;
  }
};

using Names = std::vector<std::string>;

// Two drive numberings meet here. DosSelectDrive and DosGetCurrentDrive count from 0, so 2 is C:,
// while DosGetCurrentDirectory counts from 1, so 3 is C: and 26 is Z:, with 0 for the current
// drive.
TEST_F(Dos, CurrentDriveAndDirectoryPerDrive) {
  ASSERT_EQ(DosSelectDrive(2), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 2);
  // 16 is Q:, which does not exist here: the call answers 15 and the selection stays on C:.
  EXPECT_EQ(DosSelectDrive(16), 15);
  EXPECT_EQ(DosGetCurrentDrive(), 2);
  ASSERT_EQ(DosChangeDirectory("c:\\windows\\system"), 0);
  // Z: keeps its own directory; changing it leaves the current drive alone.
  ASSERT_EQ(DosChangeDirectory("Z:\\TMP"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 2);
  char buf[64];
  ASSERT_EQ(DosGetCurrentDirectory(0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "WINDOWS\\SYSTEM");  // the folder's own case
  ASSERT_EQ(DosGetCurrentDirectory(26, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "tmp");
  // WINDOWS\SYSTEM is 14 characters and needs 15 bytes with its terminator, so a buffer of 14 is
  // one short.
  EXPECT_EQ(DosGetCurrentDirectory(3, buf, 14), 111);
  EXPECT_EQ(DosGetCurrentDirectory(17, buf, sizeof buf), 15);
  // Relative names start from the drive's directory.
  ASSERT_EQ(DosChangeDirectory(".."), 0);
  ASSERT_EQ(DosGetCurrentDirectory(0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "WINDOWS");
  EXPECT_EQ(DosChangeDirectory("NOPE"), 3);
  // Relative to C:\WINDOWS this names an existing file, and a file is refused with the same code 3
  // as a missing folder.
  EXPECT_EQ(DosChangeDirectory("WIN.INI"), 3);
  EXPECT_EQ(DosChangeDirectory("Q:\\"), 15);
  EXPECT_EQ(DosChangeDirectory(""), 3);
}

TEST_F(Dos, MakeRemoveRenameDelete) {
  EXPECT_EQ(DosMakeDirectory("C:\\TEMP\\NEW"), 0);
  // The refusals differ: 5 when the folder already exists, 3 when its parent is missing, 123 when
  // the name holds a wildcard.
  EXPECT_EQ(DosMakeDirectory("C:\\TEMP\\NEW"), 5);
  EXPECT_EQ(DosMakeDirectory("C:\\NODIR\\NEW"), 3);
  EXPECT_EQ(DosMakeDirectory("C:\\TEMP\\A*"), 123);
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/NEW/F.TXT"), "f"));
  EXPECT_EQ(DosRemoveDirectory("C:\\TEMP\\NEW"), 5);  // not empty
  EXPECT_EQ(DosRemoveDirectory("C:\\TEMP\\NONE"), 3);

  // Across folders of one drive, never over an existing file, never to another drive.
  EXPECT_EQ(DosRename("C:\\TEMP\\NEW\\F.TXT", "C:\\WINDOWS\\G.TXT"), 0);
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("WINDOWS/G.TXT")), "f");
  EXPECT_EQ(DosRename("C:\\WINDOWS\\G.TXT", "C:\\WINDOWS\\WIN.INI"), 5);
  // 17 is the code for a move to another drive. Below, 2 stands for a missing source file and 3
  // for a missing target folder.
  EXPECT_EQ(DosRename("C:\\WINDOWS\\G.TXT", "Z:\\TMP\\G.TXT"), 17);
  EXPECT_EQ(DosRename("C:\\WINDOWS\\NONE.TXT", "C:\\WINDOWS\\H.TXT"), 2);
  EXPECT_EQ(DosRename("C:\\WINDOWS\\G.TXT", "C:\\NODIR\\G.TXT"), 3);
  EXPECT_EQ(DosRename("C:\\TEMP\\NEW", "C:\\TEMP\\NEW\\INNER"), 5);  // a folder into itself
  // A change of case renames the file itself.
  EXPECT_EQ(DosRename("C:\\WINDOWS\\G.TXT", "C:\\WINDOWS\\g.txt"), 0);
  // Looked up on the host by exact case; the pair of checks shows that the new spelling replaced
  // the old one and no second file was left.
  EXPECT_TRUE(std::filesystem::exists(testkit::DriveC("WINDOWS/g.txt")));
  EXPECT_FALSE(std::filesystem::exists(testkit::DriveC("WINDOWS/G.TXT")));

  // The file is now g.txt on the host, so this also checks that look-up ignores case.
  EXPECT_EQ(DosDelete("C:\\WINDOWS\\G.TXT"), 0);
  EXPECT_EQ(DosDelete("C:\\WINDOWS\\G.TXT"), 2);
  EXPECT_EQ(DosDelete("C:\\TEMP\\NEW"), 5);  // a folder
  // F.TXT was moved out earlier, so the folder is empty and can go now.
  EXPECT_EQ(DosRemoveDirectory("C:\\TEMP\\NEW"), 0);

  // The current directory of a drive cannot be removed.
  ASSERT_EQ(DosMakeDirectory("C:\\TEMP\\CUR"), 0);
  ASSERT_EQ(DosChangeDirectory("C:\\TEMP\\CUR"), 0);
  EXPECT_EQ(DosRemoveDirectory("C:\\TEMP\\CUR"), 16);
}

TEST_F(Dos, FindFirstAndNextFilterByAttribute) {
  std::string dir = testkit::DriveC("TEMP/LIST");
  std::filesystem::create_directories(dir + "/Sub");
  // Each file is as many bytes long as its name, which makes R.TXT 5 bytes for the size check
  // further down.
  for (const char* f : {"a.txt", "B.DRW", "R.TXT", ".hidden", "NOEXT"})
    ASSERT_TRUE(testkit::WriteHostFile(dir + "/" + f, std::string(std::strlen(f), 'x')));
  ::chmod((dir + "/R.TXT").c_str(), 0444);
  std::filesystem::create_symlink(dir + "/a.txt", dir + "/link.txt");
  std::filesystem::create_directory_symlink(testkit::DriveC("WINDOWS"), dir + "/linkdir");
  ::mkfifo((dir + "/fifo").c_str(), 0644);

  // Attribute 0 still finds read-only files such as R.TXT. The order expected is by byte value, so
  // capitals come before small letters.
  EXPECT_EQ(FindAll("C:\\TEMP\\LIST\\*.*", 0),
            (Names{"B.DRW", "NOEXT", "R.TXT", "a.txt", "link.txt"}));
  // 0x31 is directory, archive and read-only (0x10 + 0x20 + 0x01). The hidden bit 0x02 is not in
  // it, so .hidden stays out; the linked folder and the fifo appear in none of these lists.
  EXPECT_EQ(FindAll("C:\\TEMP\\LIST\\*.*", 0x31),
            (Names{".", "..", "B.DRW", "NOEXT", "R.TXT", "Sub", "a.txt", "link.txt"}));
  EXPECT_EQ(FindAll("C:\\TEMP\\LIST\\*.*", _A_HIDDEN),
            (Names{".hidden", "B.DRW", "NOEXT", "R.TXT", "a.txt", "link.txt"}));
  EXPECT_EQ(FindAll("c:\\temp\\list\\*.drw", 0x31), (Names{"B.DRW"}));
  EXPECT_EQ(FindAll("C:\\TEMP\\LIST\\?.TXT", 0), (Names{"R.TXT", "a.txt"}));
  // A pattern ending in a dot takes only names without an extension, while NOEXT.* below also
  // accepts a name that has none.
  EXPECT_EQ(FindAll("C:\\TEMP\\LIST\\*.", 0), (Names{"NOEXT"}));
  EXPECT_EQ(FindAll("C:\\TEMP\\LIST\\NOEXT.*", 0), (Names{"NOEXT"}));
  EXPECT_EQ(FindAll("C:\\TEMP\\LIST\\SUB", _A_SUBDIR), (Names{"Sub"}));
  Names root = FindAll("C:\\*.*", _A_SUBDIR);  // no dot entries at a root
  EXPECT_NE(std::find(root.begin(), root.end(), "WINDOWS"), root.end());
  EXPECT_EQ(std::find(root.begin(), root.end(), "."), root.end());

  // The record's fields sit at their DOS offsets.
  DOSFINDDATA rec{};
  ASSERT_EQ(DosFindFirst("C:\\TEMP\\LIST\\R.TXT", 0x31, &rec), 0);
  // Reading single bytes checks the layout itself; going through the field names would pass even
  // if a field had moved.
  const BYTE* raw = reinterpret_cast<const BYTE*>(&rec);
  EXPECT_EQ(raw[21], _A_RDONLY | _A_ARCH);
  EXPECT_EQ(raw[26] | raw[27] << 8 | raw[28] << 16 | raw[29] << 24, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 30)), "R.TXT");
  // The top seven bits of a DOS date count years from 1980, so 2020 is stored as 40.
  WORD date = WORD(raw[24] | raw[25] << 8);
  EXPECT_GE(date >> 9, 2020 - 1980);

  // 2 means nothing matched, 3 that the folder is missing, 15 that the drive is.
  EXPECT_EQ(DosFindFirst("C:\\TEMP\\LIST\\*.XYZ", 0x31, &rec), 2);
  EXPECT_EQ(DosFindFirst("C:\\TEMP\\NODIR\\*.*", 0x31, &rec), 3);
  EXPECT_EQ(DosFindFirst("Q:\\*.*", 0x31, &rec), 15);
  // Pseudo file systems are never entered.
  EXPECT_EQ(DosFindFirst("Z:\\PROC\\*.*", 0x31, &rec), 2);
  EXPECT_EQ(DosFindFirst("Z:\\SYS\\*.*", 0x31, &rec), 2);
  for (const std::string& n : FindAll("Z:\\*.*", 0x31)) EXPECT_NE(n, "proc");
}

TEST_F(Dos, VolumeLabelsAndDriveKinds) {
  std::string base = testkit::Home();
  for (const char* d : {"cd", "ram", "flop"}) std::filesystem::create_directories(base + "/" + d);
  // The folder behind B: is not among those created above, so B: acts as a drive that is not ready
  // and answers 21 below.
  AddDrives("D=" + base + "/cd,cdrom,label=SHOWDISC\nR=" + base + "/ram,ramdisk\nA=" + base +
            "/flop,removable,size=1457664\nB=" + base + "/gone,removable\n");
  DOSFINDDATA rec{};
  ASSERT_EQ(DosFindFirst("D:\\*.*", _A_VOLID, &rec), 0);
  EXPECT_STREQ(rec.name, "SHOWDISC");
  EXPECT_EQ(rec.attrib, _A_VOLID);
  EXPECT_EQ(DosFindFirst("C:\\*.*", _A_VOLID, &rec), 2);

  WORD count = 0, first = 0;
  DosGetCdromDriveCount(&count, &first);
  EXPECT_EQ(count, 1);
  // Counted from 0, so 3 is D:. GetDriveType uses the same numbering, where 17 is R:, and a RAM
  // disk reports as fixed.
  EXPECT_EQ(first, 3);
  EXPECT_TRUE(DosIsCdromDrive(3));
  EXPECT_FALSE(DosIsCdromDrive(2));
  EXPECT_EQ(GetDriveType(3), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveType(17), DRIVE_FIXED);

  // Rows in order: R: the RAM disk, C:, D: the CD-ROM, Z:, E: which does not exist, and B: which
  // is not ready.
  struct {
    WORD drive;  // 1 = A:
    WORD err;
    BYTE fats;
  } fats[] = {{18, 0, 1}, {3, 0, 2}, {4, 15, 0}, {26, 15, 0}, {5, 15, 0}, {2, 21, 0}};
  for (auto f : fats) {
    BYTE n = 0;
    EXPECT_EQ(DosGetFatCount(f.drive, &n), f.err) << f.drive;
    EXPECT_EQ(n, f.fats) << f.drive;
  }

  // Free space: the products fit 31 bits; a sized drive reports its size.
  WORD spc = 0, bps = 0, freeCl = 0, total = 0;
  ASSERT_EQ(DosGetFreeSpace(3, &spc, &bps, &freeCl, &total), 0);
  // The cast comes first so that the whole product is computed in 64 bits and cannot overflow
  // before it is compared.
  EXPECT_LE(uint64_t(spc) * bps * total, 0x7FFFFFFFu);
  EXPECT_LE(freeCl, total);
  ASSERT_EQ(DosGetFreeSpace(1, &spc, &bps, &freeCl, &total), 0);
  // The size given to AddDrives must come back exactly; it is a whole number of 512-byte sectors,
  // 2847 of them.
  EXPECT_EQ(uint64_t(spc) * bps * total, 1457664u);
  ASSERT_EQ(DosGetFreeSpace(4, &spc, &bps, &freeCl, &total), 0);
  EXPECT_EQ(freeCl, 0);  // a CD-ROM has no room
  EXPECT_EQ(DosGetFreeSpace(2, &spc, &bps, &freeCl, &total), 21);
  EXPECT_EQ(DosGetFreeSpace(5, &spc, &bps, &freeCl, &total), 15);
}

TEST_F(Dos, AttributesAndStamps) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/S.TXT"), "stamp"));
  WORD attr = 0;
  ASSERT_EQ(DosGetFileAttributes("C:\\TEMP\\S.TXT", &attr), 0);
  EXPECT_EQ(attr, _A_ARCH);
  ASSERT_EQ(DosGetFileAttributes("C:\\TEMP", &attr), 0);
  EXPECT_EQ(attr, _A_SUBDIR);
  EXPECT_EQ(DosGetFileAttributes("C:\\TEMP\\NONE", &attr), 2);
  ASSERT_EQ(DosSetFileAttributes("C:\\TEMP\\S.TXT", _A_RDONLY), 0);
  ASSERT_EQ(DosGetFileAttributes("C:\\TEMP\\S.TXT", &attr), 0);
  // Only read-only was set, yet the archive bit is still reported.
  EXPECT_EQ(attr, _A_RDONLY | _A_ARCH);
  EXPECT_EQ(DosDelete("C:\\TEMP\\S.TXT"), 5);  // read-only files are kept
  EXPECT_EQ(DosSetFileAttributes("C:\\TEMP\\S.TXT", _A_SUBDIR), 5);
  // Clears read-only again; without this the delete at the end would be refused with 5, as above.
  ASSERT_EQ(DosSetFileAttributes("C:\\TEMP\\S.TXT", _A_NORMAL), 0);

  // Stamps set through a handle opened for reading, read back packed.
  HFILE h = _lopen("C:\\TEMP\\S.TXT", OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  // DOS times keep seconds in steps of two, so an even 44 survives the round trip, where 45 could
  // not. The packed values are 0x279F for the date and 0xBF56 for the time.
  WORD date = DOS_PACK_DATE(1999, 12, 31), time = DOS_PACK_TIME(23, 58, 44);
  ASSERT_EQ(DosSetFileDateTime(h, date, time), 0);
  WORD d2 = 0, t2 = 0;
  ASSERT_EQ(DosGetFileDateTime(h, &d2, &t2), 0);
  EXPECT_EQ(d2, date);
  EXPECT_EQ(t2, time);
  // 13 fits the four bits of the month field but is no month, so the call must check the value.
  EXPECT_EQ(DosSetFileDateTime(h, DOS_PACK_DATE(2000, 13, 1), 0), 87);
  _lclose(h);
  EXPECT_EQ(DosGetFileDateTime(h, &d2, &t2), 6);
  EXPECT_EQ(DosDelete("C:\\TEMP\\S.TXT"), 0);
}

TEST_F(Dos, HandlesSeekReadWrite) {
  HFILE h = HFILE_ERROR;
  ASSERT_EQ(DosCreateNewFile("C:\\TEMP\\H.BIN", 0, &h), 0);
  WORD done = 0;
  ASSERT_EQ(DosWrite(h, "0123456789", 10, &done), 0);
  EXPECT_EQ(done, 10);
  DWORD pos = 0;
  // Four back from the end of ten bytes is position 6.
  ASSERT_EQ(DosSeek(h, -4, DOS_SEEK_END, &pos), 0);
  EXPECT_EQ(pos, 6u);
  char buf[16] = {};
  ASSERT_EQ(DosRead(h, buf, sizeof buf, &done), 0);
  // 16 bytes were asked for and 4 were left: a short read is a success, and only the count tells.
  // The zeroed buffer ends the string.
  EXPECT_EQ(done, 4);
  EXPECT_STREQ(buf, "6789");
  ASSERT_EQ(DosSeek(h, 3, DOS_SEEK_SET, &pos), 0);
  ASSERT_EQ(DosWrite(h, nullptr, 0, &done), 0);  // cuts the file
  ASSERT_EQ(DosSeek(h, 0, DOS_SEEK_END, &pos), 0);
  EXPECT_EQ(pos, 3u);
  // A position before the start of the file is refused with 131.
  EXPECT_EQ(DosSeek(h, -1, DOS_SEEK_SET, &pos), 131);
  _lclose(h);
  EXPECT_EQ(DosRead(h, buf, 1, &done), 6);
}

TEST_F(Dos, CommitAndRenameReachTheDisk) {
  HFILE h = HFILE_ERROR;
  ASSERT_EQ(DosCreateNewFile("C:\\TEMP\\C.TXT", _A_NORMAL, &h), 0);
  WORD done = 0;
  ASSERT_EQ(DosWrite(h, "data", 4, &done), 0);
  // The counters run on across calls, so the test compares with a value taken just before.
  const uint32_t commits = platform::FileCommitCount();
  EXPECT_EQ(DosCommitFile(h), 0);
  EXPECT_EQ(platform::FileCommitCount(), commits + 1);
  // Read through the host while the handle is still open, so the bytes do not depend on the close.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("TEMP/C.TXT")), "data");
  _lclose(h);
  EXPECT_EQ(DosCommitFile(h), 6);
  EXPECT_EQ(platform::FileCommitCount(), commits + 1);

  // A rename flushes the directory it went into, and the one it left when that differs;
  // a refused rename flushes nothing.
  uint32_t syncs = platform::DirectorySyncCount();
  ASSERT_EQ(DosRename("C:\\TEMP\\C.TXT", "C:\\TEMP\\D.TXT"), 0);
  EXPECT_EQ(platform::DirectorySyncCount(), syncs + 1);
  ASSERT_EQ(DosRename("C:\\TEMP\\D.TXT", "C:\\WINDOWS\\D.TXT"), 0);
  // Two more than before: one for WINDOWS, which gained the name, and one for TEMP, which lost it.
  EXPECT_EQ(platform::DirectorySyncCount(), syncs + 3);
  EXPECT_EQ(DosRename("C:\\WINDOWS\\D.TXT", "C:\\WINDOWS\\WIN.INI"), 5);
  EXPECT_EQ(platform::DirectorySyncCount(), syncs + 3);
}

TEST_F(Dos, DateAndTimeFollowTheWallClock) {
  // Ten milliseconds before a new year, so that one small step must carry through every field.
  platform::WallTime t;
  t.year = 2026;
  t.month = 12;
  t.day = 31;
  t.hour = 23;
  t.minute = 59;
  t.second = 59;
  t.millisecond = 990;
  platform::SetWallClockForTests(t);
  WORD year;
  BYTE month, day, dow, hour, minute, second, hundredths;
  DosGetDate(&year, &month, &day, &dow);
  DosGetTime(&hour, &minute, &second, &hundredths);
  EXPECT_EQ(year, 2026);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
  EXPECT_EQ(dow, 4);  // a Thursday
  EXPECT_EQ(hour, 23);
  EXPECT_EQ(second, 59);
  // 990 milliseconds are 99 hundredths.
  EXPECT_EQ(hundredths, 99);
  // 20 ms on from 23:59:59.990 is 00:00:00.010 the next day, which leaves 1 hundredth.
  platform::ClockAdvance(20);
  DosGetDate(&year, &month, &day, &dow);
  DosGetTime(&hour, &minute, &second, &hundredths);
  EXPECT_EQ(year, 2027);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 1);
  EXPECT_EQ(dow, 5);
  EXPECT_EQ(hour, 0);
  EXPECT_EQ(minute, 0);
  EXPECT_EQ(hundredths, 1);
  platform::ClearWallClockForTests();
  DosGetDate(&year, &month, &day, &dow);
  // The real clock is back, so only a lower bound can be checked.
  EXPECT_GE(year, 2024);
}

}  // namespace
