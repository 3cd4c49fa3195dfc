/*
 * Checks the handle table, the drive map, the virtual clock, fault injection and the code pages
 * through their public functions. The path tests work on the files and folders of the test home,
 * and expect its default drive layout with C at drive_c and Z at the host's root. Drive, clock,
 * fault and code page settings are process-wide, so what a test changes can reach code that runs
 * after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/handles.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace {

TEST(HandleTable, StaleHandlesFailAndValuesAreReusedLast) {
  // A range of only four values lets the test reach the full table quickly.
  platform::HandleTable<int> t(1, 4);
  uint16_t a = t.Add(std::make_unique<int>(1));
  uint16_t b = t.Add(std::make_unique<int>(2));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_NE(t.Remove(a), nullptr);
  EXPECT_EQ(t.Get(a), nullptr);
  EXPECT_EQ(t.Remove(a), nullptr);
  // Value 1 is free by now, but fresh values are used up first; only after 3 and 4 does 1 come
  // back.
  EXPECT_EQ(t.Add(std::make_unique<int>(3)), 3);
  EXPECT_EQ(t.Add(std::make_unique<int>(4)), 4);
  EXPECT_EQ(t.Add(std::make_unique<int>(5)), 1);  // the oldest freed value
  EXPECT_EQ(t.Add(std::make_unique<int>(6)), 0);  // full
  EXPECT_EQ(t.Get(0), nullptr);
  EXPECT_EQ(*t.Get(2), 2);
}

TEST(DriveMap, DriveCIsUnderTheHome) {
  std::string host;
  uint16_t err = 0;
  ASSERT_TRUE(platform::DosToHostPath("C:\\WINDOWS\\WIN.INI", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/WINDOWS/WIN.INI");
  // The host folder is "WINDOWS", so "windows" is not found as spelled and the directory search
  // has to supply the real name.
  ASSERT_TRUE(platform::DosToHostPath("c:\\windows\\win.ini", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/WINDOWS/WIN.INI");
}

TEST(DriveMap, CaseInsensitiveFallbackOnZ) {
  std::string dir = testkit::Home() + "/zcase";
  std::filesystem::create_directories(dir + "/Sub");
  testkit::WriteHostFile(dir + "/Sub/a.txt", "x");
  std::string dos = platform::HostToDosPath(dir);
  // The folder lies beside drive_c, so C does not cover it. Z does so with its empty root, but any
  // other drive whose folder contains the home would have the longer root and win.
  ASSERT_EQ(dos.substr(0, 2), "Z:");
  std::string host;
  uint16_t err = 0;
  ASSERT_TRUE(platform::DosToHostPath(dos + "\\SUB\\A.TXT", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(host, dir + "/Sub/a.txt");
  // NOPE is a folder on the way and must exist; a missing last component would not fail.
  EXPECT_FALSE(platform::DosToHostPath(dos + "\\NOPE\\A.TXT", platform::NameCodePage::Ansi, host, &err));
  EXPECT_EQ(err, platform::DOSERR_PATH_NOT_FOUND);
}

TEST(DriveMap, AnsiNamesBecomeUtf8) {
  std::string host;
  // The file need not exist: only the conversion of the name is checked.
  ASSERT_TRUE(platform::DosToHostPath("C:\\TEMP\\caf\xE9.txt", platform::NameCodePage::Ansi, host, nullptr));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/TEMP/caf\xC3\xA9.txt");
  // 0x82 is e-acute in code page 850.
  ASSERT_TRUE(platform::DosToHostPath("C:\\TEMP\\caf\x82.txt", platform::NameCodePage::Oem, host, nullptr));
  EXPECT_EQ(host, testkit::Home() + "/drive_c/TEMP/caf\xC3\xA9.txt");
}

TEST(DriveMap, DotDotNeverLeavesTheDrive) {
  platform::DosPath p;
  ASSERT_TRUE(platform::ParseDosPath("C:\\..\\..\\WINDOWS\\.\\X", platform::NameCodePage::Ansi, p, nullptr));
  EXPECT_EQ(p.drive, 2);
  EXPECT_EQ(p.path, "\\WINDOWS\\X");
  uint16_t err = 0;
  // The default configuration has no Q, and the drive is checked before the rest of the path.
  EXPECT_FALSE(platform::ParseDosPath("Q:\\X", platform::NameCodePage::Ansi, p, &err));
  EXPECT_EQ(err, platform::DOSERR_INVALID_DRIVE);
  EXPECT_FALSE(platform::ParseDosPath("C:\\A<B", platform::NameCodePage::Ansi, p, &err));
  EXPECT_EQ(err, platform::DOSERR_INVALID_NAME);
}

TEST(DriveMap, RelativePathsUseTheCurrentDirectory) {
  platform::SetCurrentDrive(2);
  platform::SetCurrentDirectory(2, "\\WINDOWS");
  platform::DosPath p;
  // The path starts as WINDOWS, SYSTEM is added and removed again by "..", and WIN.INI follows.
  ASSERT_TRUE(platform::ParseDosPath("SYSTEM\\..\\WIN.INI", platform::NameCodePage::Ansi, p, nullptr));
  EXPECT_EQ(p.path, "\\WINDOWS\\WIN.INI");
  EXPECT_EQ(platform::HostToDosPath(testkit::Home() + "/drive_c/WINDOWS"), "C:\\WINDOWS");
}

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced) {
  ASSERT_TRUE(platform::ClockIsVirtual());
  uint32_t t0 = platform::ClockNow();
  platform::ClockAdvance(1000);
  // The unsigned difference stays right even if the counter wraps around between the two reads.
  EXPECT_EQ(platform::ClockNow() - t0, 1000u);
}

TEST(Clock, BusyWaitingOnTheTickCountEnds) {
  // Nothing advances the clock here, so the loop ends early only if reading the clock moves it;
  // the limit on reads keeps a standing clock from hanging the test.
  uint32_t t0 = platform::ClockNow();
  int reads = 0;
  while (platform::ClockNow() - t0 < 50 && reads < 100000) ++reads;
  EXPECT_LT(reads, 100000);
}

TEST(Faults, NthOperationFailsOnce) {
  // The countdown goes from 2 to 1 on the first call and to 0 on the second, which fails; at 0 it
  // is idle, so the third passes.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 2);
  EXPECT_FALSE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
  EXPECT_TRUE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
  EXPECT_FALSE(platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC));
}

TEST(CodePages, ConversionsRoundTrip) {
  for (int c = 0x80; c < 0x100; ++c) {
    std::string back;
    EXPECT_TRUE(platform::Utf8ToAnsi(platform::AnsiToUtf8(std::string(1, char(c))), back));
    // The cast is needed because a plain char may be signed and would then compare as negative.
    EXPECT_EQ(uint8_t(back[0]), c);
  }
  EXPECT_EQ(platform::AnsiToOemChar(0xE9), 0x82);
  EXPECT_EQ(platform::OemToAnsiChar(0x82), 0xE9);
  EXPECT_EQ(platform::AnsiUpperChar(0xE9), 0xC9);
  EXPECT_EQ(platform::AnsiUpperChar(0xF7), 0xF7);
  EXPECT_EQ(platform::AnsiUpperChar(0xFF), 0x9F);
  std::string ansi;
  EXPECT_FALSE(platform::Utf8ToAnsi("\xE2\x82\xB9", ansi));  // no rupee sign in 1252
  EXPECT_EQ(ansi, "_");
  platform::SetAnsiCodePageForTests(932);
  EXPECT_TRUE(platform::IsLeadByte(0x81));
  // 0xA0 lies between the two lead byte ranges, 0x81 to 0x9F and 0xE0 to 0xFC.
  EXPECT_FALSE(platform::IsLeadByte(0xA0));
  // Restores the default so that later tests do not run in the two-byte code page.
  platform::SetAnsiCodePageForTests(1252);
  EXPECT_FALSE(platform::IsLeadByte(0x81));
}

}  // namespace
