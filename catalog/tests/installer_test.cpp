// Installation from distribution disks, over the fixtures of tests/data/catalog/makedisks.py:
// the manifest, members on one disk and split over two, CRC and name checks, replacing, and
// the catalog's installation of a missing file with its disk prompt and messages.
#include "catalog/installer.h"

#include <gtest/gtest.h>

#include "buildpaths/testpaths.h"
#include "catalog/catalogdata.h"
#include "catalog/tests/catalogfixture.h"
#include "foundation/filelib.h"
#include "foundation/settings.h"

namespace catalog {
namespace {

using namespace fixtures;

// Drives installation from distribution disks, from reading the manifest through extracting a
// member to the messages the catalog shows. The manifest tells which disk holds a member, the
// archive on that disk supplies the data, and LastInstallerError() gives the reason after a
// failure. SetUp copies the fixture disks into C:\DISKS, where tests may damage or move them.
// Install() reads the manifest anew each time and passes Record as callback, which logs the calls
// and answers from static members that a test sets beforehand.
std::string Fixture(const std::string& name) {
  return testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/catalog/install/" + name);
}

class InstallerTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    for (const char* dir : {"C:\\DISKS", "C:\\CLIPART", "C:\\DISK4"})
      ASSERT_TRUE(foundation::MakeDirectory(dir));
    for (const char* name : {"MANIFEST.BIN", "DISK_001.PKD", "DISK_003.PKD", "DISK_004.PKD"})
      PutFile(std::string("C:\\DISKS\\") + name, Fixture(name));
    foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, "Media",
                                    "C:\\CLIPART");
    // These members are static and outlive the fixture object, so each test has to start by
    // resetting them.
    calls.clear();
    diskDirectory.clear();
    replaceAnswer = 1;
  }

  struct Call {
    int16_t code;
    std::string text;
    int32_t value;
  };
  static inline std::vector<Call> calls;
  static inline std::string diskDirectory;
  static inline int16_t replaceAnswer = 1;
  // The text goes both ways: it is logged as received and then, for a disk request, replaced with
  // the directory to use. A disk request is answered with 0 when no directory is set, which
  // cancels the installation. Progress calls get 0 too, and the installation goes on.
  static int16_t Record(void*, int16_t code, std::string& text, int32_t value) {
    calls.push_back({code, text, value});
    if (code == INSTALLCALL_DISK) {
      if (diskDirectory.empty()) return 0;
      text = diskDirectory;
      return 1;
    }
    if (code == INSTALLCALL_REPLACE) return replaceAnswer;
    return code == INSTALLCALL_MEMBER ? 1 : 0;
  }
  // Collects the values of one kind of call in order, such as percentages for progress or disk
  // numbers for disk requests.
  std::vector<int32_t> Codes(int16_t code) {
    std::vector<int32_t> values;
    for (const Call& c : calls)
      if (c.code == code) values.push_back(c.value);
    return values;
  }
  // A null group finds the member without naming its group. PICTURES is not created by SetUp, so
  // the installer has to make it. An unreadable manifest gives false as well as a test failure.
  bool Install(const char* member, const char* group = nullptr) {
    std::unique_ptr<InstallManifest> m = ReadInstallManifest("C:\\DISKS\\");
    EXPECT_TRUE(m);
    return m &&
           InstallMember(*m, group, member, "C:\\CLIPART\\PICTURES", nullptr, &Record, nullptr);
  }
};

TEST_F(InstallerTest, TheManifestNamesProductLanguageAndMembers) {
  std::unique_ptr<InstallManifest> m = ReadInstallManifest("C:\\DISKS\\");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->product, "Ornivex ClipArt");
  EXPECT_EQ(m->language, "English");
  EXPECT_EQ(m->directory, "C:\\DISKS\\");
  // The path of the manifest itself is accepted as well as its directory.
  EXPECT_TRUE(ReadInstallManifest("C:\\DISKS\\MANIFEST.BIN"));
  ManifestMember member;
  ASSERT_TRUE(FindManifestMember(*m, nullptr, "other.drw", member));
  EXPECT_EQ(member.disk, 3);
  EXPECT_EQ(member.archiveOffset, 31u);
  EXPECT_EQ(member.expandedSize, 900u);
  ASSERT_TRUE(FindManifestMember(*m, "PICTURES", "BIG.WMF", member));
  EXPECT_EQ(member.disk, 3);
  // OTHER.DRW is in the manifest, as found above, but not in this group. The error tells a member
  // missing from a known group from a group that is itself unknown.
  EXPECT_FALSE(FindManifestMember(*m, "PICTURES", "OTHER.DRW", member));
  EXPECT_EQ(LastInstallerError(), INSTALL_NO_MEMBER);
  EXPECT_FALSE(FindManifestMember(*m, "SOUNDS", "BIG.WMF", member));
  EXPECT_EQ(LastInstallerError(), INSTALL_NO_GROUP);

  EXPECT_FALSE(ReadInstallManifest("C:\\NONE\\"));
  EXPECT_EQ(LastInstallerError(), INSTALL_NO_MANIFEST);
  std::string bad = Fixture("MANIFEST.BIN");
  // One changed byte at the start is enough for the file to be rejected, and the error differs
  // from that of a missing manifest.
  bad[0] = 'F';
  PutFile("C:\\DISKS\\MANIFEST.BIN", bad);
  EXPECT_FALSE(ReadInstallManifest("C:\\DISKS\\"));
  EXPECT_EQ(LastInstallerError(), INSTALL_BAD_MANIFEST);
}

TEST_F(InstallerTest, AMemberIsExpandedCheckedAndDated) {
  ASSERT_TRUE(Install("APPLE.DRW"));
  EXPECT_EQ(LastInstallerError(), INSTALL_OK);
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\APPLE.DRW"), Fixture("APPLE.DRW.expected"));
  foundation::FileStamp stamp{};
  ASSERT_EQ(foundation::GetFileDateTime("C:\\CLIPART\\PICTURES\\APPLE.DRW", &stamp), 0);
  // The date comes from the archive, not from the time of installation.
  EXPECT_EQ(stamp.year, 1993);
  EXPECT_EQ(stamp.month, 3);
  EXPECT_EQ(stamp.day, 5);
  EXPECT_EQ(stamp.hour, 12);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].code, INSTALLCALL_MEMBER);
  EXPECT_EQ(calls[0].text, "APPLE.DRW");
  const std::vector<int32_t> percents = Codes(INSTALLCALL_PROGRESS);
  ASSERT_FALSE(percents.empty());
  // Percentages may repeat but must not fall, and the last one is 100.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(InstallerTest, ASplitMemberGoesOnAtTheStartOfTheNextDisk) {
  // Disk 4 is elsewhere: it is asked for once disk 3 is used up.
  ASSERT_TRUE(foundation::RenameFile("C:\\DISKS\\DISK_004.PKD", "C:\\DISK4\\DISK_004.PKD"));
  diskDirectory = "C:\\DISK4\\";
  ASSERT_TRUE(Install("BIG.WMF", "PICTURES"));
  // The request comes exactly once and carries the number of the disk wanted.
  EXPECT_EQ(Codes(INSTALLCALL_DISK), std::vector<int32_t>{4});
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\BIG.WMF"), Fixture("BIG.WMF.expected"));

  // A piece of another name on the next disk.
  std::string other = Fixture("DISK_004.PKD");
  // The piece on this disk starts at byte 31, and byte 37 of it, 68 in the file, belongs to its
  // name.
  other[31 + 37] = 'X';
  PutFile("C:\\DISK4\\DISK_004.PKD", other);
  // The file from the successful run is removed first, so that the check below shows what the
  // failed run leaves behind.
  foundation::DeleteFileByName("C:\\CLIPART\\PICTURES\\BIG.WMF");
  EXPECT_FALSE(Install("BIG.WMF"));
  EXPECT_EQ(LastInstallerError(), INSTALL_BAD_ARCHIVE);
  EXPECT_EQ(foundation::FileExists("C:\\CLIPART\\PICTURES\\BIG.WMF"), 0);

  // No disk given: the installation is cancelled.
  diskDirectory.clear();
  // Disk 4 is still not in C:\DISKS, so it is asked for again, and Record now answers 0.
  EXPECT_FALSE(Install("BIG.WMF"));
  EXPECT_EQ(LastInstallerError(), INSTALL_CANCELLED);
}

TEST_F(InstallerTest, AWrongCrcLeavesNoOutputAndTheOldTarget) {
  std::string disk = Fixture("DISK_001.PKD");
  // Flips one bit in the member's header, which starts at byte 31; the packed data stays as it
  // was.
  disk[31 + 10] ^= 1;
  PutFile("C:\\DISKS\\DISK_001.PKD", disk);
  EXPECT_FALSE(Install("APPLE.DRW"));
  EXPECT_EQ(LastInstallerError(), INSTALL_FAILED);
  EXPECT_EQ(foundation::FileExists("C:\\CLIPART\\PICTURES\\APPLE.DRW"), 0);
  PutFile("C:\\CLIPART\\PICTURES\\APPLE.DRW", "old");
  // Replacing is still allowed here, so the old file survives because the check comes before the
  // target is touched.
  EXPECT_FALSE(Install("APPLE.DRW"));
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\APPLE.DRW"), "old");
  // No file is left under this other extension beside the target either.
  EXPECT_EQ(foundation::FileExists("C:\\CLIPART\\PICTURES\\APPLE.000"), 0);
}

TEST_F(InstallerTest, ASizeBeyondThePackedDataIsRefused) {
  // The member claims 2 GB: the decoder's zero bits past the data are not written out.
  std::string disk = Fixture("DISK_001.PKD");
  // Byte 47 starts the four bytes of the size, lowest first, so they read as 0x7FFFFFFF, or
  // 2147483647.
  disk.replace(31 + 16, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  PutFile("C:\\DISKS\\DISK_001.PKD", disk);
  EXPECT_FALSE(Install("APPLE.DRW"));
  // Zero bits read as a block the decoder refuses, or as more than it held.
  EXPECT_TRUE(LastInstallerError() == INSTALL_BAD_ARCHIVE ||
              LastInstallerError() == INSTALL_READ_FAILED)
      << LastInstallerError();
  EXPECT_EQ(foundation::FileExists("C:\\CLIPART\\PICTURES\\APPLE.DRW"), 0);
}

TEST_F(InstallerTest, ExistingTargetsAreReplacedOnlyAsAsked) {
  ASSERT_TRUE(foundation::MakeDirectory("C:\\CLIPART\\PICTURES"));
  PutFile("C:\\CLIPART\\PICTURES\\APPLE.DRW", "old");
  replaceAnswer = 0;
  EXPECT_FALSE(Install("APPLE.DRW"));
  // A refused replacement ends with the same error as a wrong CRC, so this code alone does not
  // tell the two apart.
  EXPECT_EQ(LastInstallerError(), INSTALL_FAILED);
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\APPLE.DRW"), "old");
  replaceAnswer = 1;
  EXPECT_TRUE(Install("APPLE.DRW"));
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\APPLE.DRW"), Fixture("APPLE.DRW.expected"));

  // Mode 2 keeps a newer file; mode 3 keeps any.
  PutFile("C:\\CLIPART\\PICTURES\\APPLE.DRW", "newer");
  // The first of May 1993 is later than the member's own date, the fifth of March 1993, so the
  // file on disk counts as the newer one.
  const foundation::FileStamp may{10, 0, 1993, 5, 1};
  ASSERT_EQ(foundation::SetFileDateTime("C:\\CLIPART\\PICTURES\\APPLE.DRW", &may), 0);
  ExtractCalls extract;
  // Turns a disk number into the archive's path: 1 gives C:\DISKS\DISK_001.PKD.
  extract.diskPath = [](void*, int16_t disk) {
    return "C:\\DISKS\\DISK_00" + std::to_string(disk) + ".PKD";
  };
  uint16_t status = 0;
  // Keeping the newer file counts as success, so a true result does not mean that anything was
  // written. With EXTRACT_NEVER_REPLACE below, an existing target makes the call fail.
  EXPECT_TRUE(ExtractArchiveMember(1, "C:\\CLIPART\\PICTURES", "APPLE.DRW", nullptr, 0,
                                   EXTRACT_REPLACE_OLDER, extract, status));
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\APPLE.DRW"), "newer");
  EXPECT_FALSE(ExtractArchiveMember(1, "C:\\CLIPART\\PICTURES", "APPLE.DRW", nullptr, 0,
                                    EXTRACT_NEVER_REPLACE, extract, status));
  EXPECT_EQ(status, EXTRACT_TARGET_EXISTS);
  // Testing works while the target exists and leaves it as it is.
  EXPECT_TRUE(ExtractArchiveMember(1, "C:\\CLIPART\\PICTURES", "APPLE.DRW", nullptr, 0,
                                   EXTRACT_TEST, extract, status));
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\APPLE.DRW"), "newer");
  EXPECT_FALSE(ExtractArchiveMember(1, "C:\\CLIPART", "NONE.DRW", nullptr, 0, EXTRACT_LOCATE,
                                    extract, status));
  EXPECT_EQ(status, EXTRACT_NOT_FOUND);
  // The target name must be a plain file name: a parent directory, a slash or a drive is refused,
  // even though the member itself exists.
  for (const char* name : {"..\\WIN.INI", "A/B", "C:X", ".."}) {
    EXPECT_FALSE(ExtractArchiveMember(1, "C:\\CLIPART", "APPLE.DRW", name, 0, EXTRACT_REPLACE,
                                      extract, status))
        << name;
    EXPECT_EQ(status, EXTRACT_BAD_TARGET) << name;
  }
}

TEST_F(InstallerTest, TheCatalogInstallsAMissingFileFromTheDiskNamed) {
  struct Prompt {
    std::vector<std::string> texts;
    std::string answer;
  } prompt{{}, "C:\\DISKS\\"};
  // The directory goes both ways: it arrives as the proposal to show and leaves as the user's
  // choice. The recorded text joins the prompt and the proposal, and an empty answer plays the
  // part of Cancel.
  auto ask = [](void* data, const char* text, std::string& directory) {
    auto& p = *static_cast<Prompt*>(data);
    p.texts.push_back(text + std::string(" ") + directory);
    if (p.answer.empty()) return false;
    directory = p.answer;
    return true;
  };
  EXPECT_TRUE(InstallCatalogFile("C:\\CLIPART\\PICTURES\\APPLE.DRW", ask, &prompt));
  // No install directory has been stored yet, so drive A is proposed.
  EXPECT_EQ(prompt.texts, std::vector<std::string>{"Please insert Inkstra disk 1 in: A:\\"});
  EXPECT_EQ(File("C:\\CLIPART\\PICTURES\\APPLE.DRW"), Fixture("APPLE.DRW.expected"));
  char install[64] = {};
  foundation::ReadSettingsString(foundation::SharedSettings(), kManagerSection, "Install", "",
                                 install, sizeof install);
  // The directory that worked is stored and serves as the proposal next time.
  EXPECT_STREQ(install, "C:\\DISKS\\");
  EXPECT_TRUE(Messages().empty());

  struct Case {
    const char* path;
    const char* message;
  };
  // Each path differs from the successful one in one part. The first names a file the disks do not
  // have; the second names one they do have, but in a directory outside the media directory.
  const Case cases[] = {
      {"C:\\CLIPART\\PICTURES\\NONE.DRW", "NONE.DRW not found in archive."},
      {"C:\\WINDOWS\\APPLE.DRW", "ClipArt installation failed."},
  };
  for (const Case& c : cases) {
    Messages().clear();
    EXPECT_FALSE(InstallCatalogFile(c.path, ask, &prompt)) << c.path;
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.path;
  }
  // Cancel at the prompt shows nothing.
  Messages().clear();
  prompt.answer.clear();
  // There is no manifest in this directory, so the user has to be asked, and the prompt proposes
  // the stored directory.
  foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, "Install",
                                  "C:\\NONE\\");
  EXPECT_FALSE(InstallCatalogFile("C:\\CLIPART\\PICTURES\\OTHER.DRW", ask, &prompt));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(prompt.texts.back(), "Please insert Inkstra disk 1 in: C:\\NONE\\");
  // A manifest that is not one.
  prompt.answer = "C:\\DISKS\\";
  PutFile("C:\\DISKS\\MANIFEST.BIN", "nest");
  EXPECT_FALSE(InstallCatalogFile("C:\\CLIPART\\PICTURES\\OTHER.DRW", ask, &prompt));
  // Only one message appears, and the installer's error still holds the exact cause.
  EXPECT_EQ(Texts(), std::vector<std::string>{"Unable to open manifest file."});
  EXPECT_EQ(LastInstallerError(), INSTALL_BAD_MANIFEST);
}

TEST_F(InstallerTest, AnUnavailableFileIsReported) {
  // The message shows the file name without its directory. The flag adds the sentence about the
  // distribution disks on a second line.
  ReportUnavailableFile("C:\\ART\\APPLE.DRW", false);
  ReportUnavailableFile("APPLE.DRW", true);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"The file APPLE.DRW is unavailable.",
                                      "The file APPLE.DRW is unavailable.\nIt can be installed "
                                      "from the Ornivex ClipArt distribution disks."}));
  EXPECT_EQ(Messages()[0].style, MB_ICONEXCLAMATION);
}

}  // namespace
}  // namespace catalog
