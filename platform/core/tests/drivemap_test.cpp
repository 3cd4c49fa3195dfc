// The drive map of platform.ini and the host paths of DOS names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace {

TEST(DriveMap, DriveCIsUnderTheHome) {
  std::string host;
  uint16_t err = 0;
  ASSERT_TRUE(
      platform::DosToHostPath("C:\\WINDOWS\\WIN.INI", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/WINDOWS/WIN.INI");
  ASSERT_TRUE(
      platform::DosToHostPath("c:\\windows\\win.ini", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/WINDOWS/WIN.INI");
}

TEST(DriveMap, CaseInsensitiveFallbackOnZ) {
  std::string dir = testkit::Home() + "/zcase";
  std::filesystem::create_directories(dir + "/Sub");
  testkit::WriteHostFile(dir + "/Sub/a.txt", "x");
  std::string dos = platform::HostToDosPath(dir);
  ASSERT_EQ(dos.substr(0, 2), "Z:");
  std::string host;
  uint16_t err = 0;
  ASSERT_TRUE(
      platform::DosToHostPath(dos + "\\SUB\\A.TXT", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(host, dir + "/Sub/a.txt");
  EXPECT_FALSE(
      platform::DosToHostPath(dos + "\\NOPE\\A.TXT", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(err, platform::DOSERR_PATH_NOT_FOUND);
}

TEST(DriveMap, AnsiNamesBecomeUtf8) {
  std::string host;
  ASSERT_TRUE(platform::DosToHostPath("C:\\TEMP\\caf\xE9.txt", platform::NameCodePage::Ansi, host,
                                      nullptr));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/TEMP/caf\xC3\xA9.txt");
  // 0x82 is e-acute in code page 850.
  ASSERT_TRUE(
      platform::DosToHostPath("C:\\TEMP\\caf\x82.txt", platform::NameCodePage::Oem, host, nullptr));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/TEMP/caf\xC3\xA9.txt");
}

TEST(DriveMap, DotDotNeverLeavesTheDrive) {
  platform::DosPath p;
  ASSERT_TRUE(platform::ParseDosPath("C:\\..\\..\\WINDOWS\\.\\X", platform::NameCodePage::Ansi, p,
                                     nullptr));
  EXPECT_EQ(p.drive, 2);
  EXPECT_EQ(p.path, "\\WINDOWS\\X");
  uint16_t err = 0;
  EXPECT_FALSE(platform::ParseDosPath("Q:\\X", platform::NameCodePage::Ansi, p, &err));
  EXPECT_EQ(err, platform::DOSERR_INVALID_DRIVE);
  EXPECT_FALSE(platform::ParseDosPath("C:\\A<B", platform::NameCodePage::Ansi, p, &err));
  EXPECT_EQ(err, platform::DOSERR_INVALID_NAME);
}

// Under a two-byte code page a lead byte takes the next byte for its second
// half, even a '/' it cannot have: such a name is refused, or its host form
// would climb out of the drive ("\x9F/.." became "_/..").
TEST(DriveMap, ALeadByteBeforeASlashNeverLeavesTheDrive) {
  platform::SetAnsiCodePageForTests(932);
  for (const char* dos :
       {"C:\\\x9F/..\\..\\escape.txt", "C:\\TEMP\\a\x81/../../x", "\x9F/..", "C:\\\x81/"}) {
    platform::DosPath p;
    uint16_t err = 0;
    EXPECT_FALSE(platform::ParseDosPath(dos, platform::NameCodePage::Ansi, p, &err)) << dos;
    EXPECT_EQ(err, platform::DOSERR_INVALID_NAME) << dos;
    std::string host;
    EXPECT_FALSE(platform::DosToHostPath(dos, platform::NameCodePage::Ansi, host, &err)) << dos;
  }
  // A backslash can be a second byte, and stays in the name.
  platform::DosPath p;
  ASSERT_TRUE(platform::ParseDosPath("C:\\\x95\\X", platform::NameCodePage::Ansi, p, nullptr));
  EXPECT_EQ(p.path, "\\\x95\\X");
  platform::SetAnsiCodePageForTests(1252);
  // Without lead bytes '/' is a separator as ever.
  ASSERT_TRUE(platform::ParseDosPath("C:\\\x9F/..\\X", platform::NameCodePage::Ansi, p, nullptr));
  EXPECT_EQ(p.path, "\\X");
}

TEST(DriveMap, RelativePathsUseTheCurrentDirectory) {
  platform::SetCurrentDrive(2);
  platform::SetCurrentDirectory(2, "\\WINDOWS");
  platform::DosPath p;
  ASSERT_TRUE(
      platform::ParseDosPath("SYSTEM\\..\\WIN.INI", platform::NameCodePage::Ansi, p, nullptr));
  EXPECT_EQ(p.path, "\\WINDOWS\\WIN.INI");
  EXPECT_EQ(platform::HostToDosPath(testkit::Home() + "/drive_c/WINDOWS"), "C:\\WINDOWS");
}

}  // namespace
