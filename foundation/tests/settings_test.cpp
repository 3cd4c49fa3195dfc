/*
 * Changes settings through the library, then reads the ini files back as raw host text, so both
 * the returned values and the bytes on disk are checked. The tests on failed writes, kept layout
 * and malformed text first put a whole file in place, because they depend on its exact content.
 * The others look only for single lines and so tolerate whatever else the file holds.
 */
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace foundation {
namespace {

std::string WindowsFile(const char* name) {
  return testkit::ReadHostFile(testkit::DriveC(std::string("WINDOWS/") + name));
}

TEST(SettingsFile, TheFourFiles) {
  EXPECT_STREQ(ProductSettings().Name(), "ik41.ini");
  EXPECT_STREQ(CatalogSettings().Name(), "viviza.ini");
  EXPECT_STREQ(SharedSettings().Name(), "onx.ini");
  EXPECT_TRUE(SystemSettings().IsSystem());
  EXPECT_FALSE(ProductSettings().IsSystem());
}

TEST(SettingsFile, NamedFileOrWinIni) {
  ASSERT_TRUE(WriteSettingsString(ProductSettings(), "Preferences", "SaveOnExit", "0"));
  ASSERT_TRUE(WriteSettingsString(SystemSettings(), "intl", "iMeasure", "1"));
  EXPECT_NE(WindowsFile("ik41.ini").find("SaveOnExit=0"), std::string::npos);
  // The system setting must land in WIN.INI alone, not in the product's file as well.
  EXPECT_EQ(WindowsFile("ik41.ini").find("iMeasure"), std::string::npos);
  EXPECT_NE(WindowsFile("WIN.INI").find("iMeasure=1"), std::string::npos);
  EXPECT_EQ(ReadSettingsInt(ProductSettings(), "Preferences", "SaveOnExit", 1), 0);
  EXPECT_EQ(ReadSettingsInt(ProductSettings(), "Preferences", "Missing", -7), -7);
  EXPECT_EQ(ReadSettingsInt(SystemSettings(), "intl", "iMeasure", 0), 1);
  char buffer[8];
  // The count leaves out the terminator: "dflt" gives 4 and takes five of the eight bytes.
  EXPECT_EQ(ReadSettingsString(SharedSettings(), "Inkstra 4.1", "Libraries", "dflt", buffer, 8), 4);
  EXPECT_STREQ(buffer, "dflt");
  // A size of 0 leaves no room even for the terminator, so the count is 0 although a default is
  // given.
  EXPECT_EQ(ReadSettingsString(SharedSettings(), "a", "b", "dflt", buffer, 0), 0);
}

TEST(SettingsFile, WriteSettingsIntPadsToTheWidth) {
  struct Case {
    int16_t value, width;
    const char* line;
  };
  // The width is a minimum filled with leading spaces: 7 at width 3 becomes two spaces and the
  // digit, while 12345 at width 2 keeps all its digits.
  const Case cases[] = {{1, 1, "K=1"}, {7, 3, "K=  7"}, {-5, 0, "K=-5"}, {12345, 2, "K=12345"}};
  for (const Case& c : cases) {
    WriteSettingsInt("Preferences", "K", c.value, c.width, ProductSettings());
    // The line end is part of the search, so "K=1" cannot be satisfied by a line such as
    // "K=12345".
    EXPECT_NE(WindowsFile("ik41.ini").find(std::string(c.line) + "\r\n"), std::string::npos)
        << c.line;
  }
  WriteSettingsInt("Preferences", "W", 3, 30000, ProductSettings());  // kept to the buffer
  // The padding in front of the digit does not disturb reading: the value still comes back as 3.
  EXPECT_EQ(ReadSettingsInt(ProductSettings(), "Preferences", "W", 0), 3);
  WriteSettingsInt("intl", "iDigits", 2, 1, SystemSettings());
  EXPECT_NE(WindowsFile("WIN.INI").find("iDigits=2"), std::string::npos);
}

const char kOriginal[] =
    "; the user's own notes\r\n"
    "[Preferences]\r\n"
    "SaveOnExit=1\r\n"
    "; keep this\r\n"
    "ProfileDocument=DEFAULT.PRO\r\n"
    "\r\n"
    "[Recall]\r\n"
    "File1=C:\\A.DRW\r\n";

TEST(SettingsFile, AFailedWriteLeavesTheOldFileWhole) {
  const std::string path = testkit::DriveC("WINDOWS/ik41.ini");
  ASSERT_TRUE(testkit::WriteHostFile(path, kOriginal));
  // Either step can fail, writing the new text or renaming a file, and after both the old bytes
  // must still be there.
  for (platform::FaultKind fault : {platform::FAULT_FILE_WRITE, platform::FAULT_FILE_RENAME}) {
    platform::FailNth(fault, 1);
    WriteSettingsInt("Preferences", "SaveOnExit", 0, 1, ProductSettings());
    // Faults are cleared before the file is read back, so that the check and the next round run
    // without them.
    platform::ClearFaults();
    EXPECT_EQ(testkit::ReadHostFile(path), kOriginal);
  }
}

TEST(SettingsFile, AWriteKeepsCommentsSectionsAndOrder) {
  const std::string path = testkit::DriveC("WINDOWS/ik41.ini");
  ASSERT_TRUE(testkit::WriteHostFile(path, kOriginal));
  WriteSettingsInt("Preferences", "SaveOnExit", 0, 1, ProductSettings());
  const std::string after = testkit::ReadHostFile(path);
  std::string expected = kOriginal;
  // 12 is the length of "SaveOnExit=1". Only that text is swapped, so the comparison fails if a
  // comment, blank line or section moves.
  expected.replace(expected.find("SaveOnExit=1"), 12, "SaveOnExit=0");
  EXPECT_EQ(after, expected);
}

TEST(SettingsFile, MalformedIniTextReadsSafely) {
  const std::string path = testkit::DriveC("WINDOWS/onx.ini");
  // Starts with a header that lacks its closing bracket, a line without an equals sign and a line
  // without a key, all ahead of the section that is read.
  std::string text = "[Inkstra 4.1\r\nno equals sign\r\n=value without key\r\n[Fonts]\r\n";
  text += "Big=" + std::string(70000, 'x') + "\r\n";
  // The length is given by hand: four characters of "Bin=", three raw bytes and the line end make
  // 9.
  text += std::string("Bin=\x01\x02\xFF\r\n", 9);
  text += "[]\r\nEmpty=\r\nSpaced =  padded  \r\n[Fonts]\r\nDup=second\r\n";
  ASSERT_TRUE(testkit::WriteHostFile(path, text));
  char buffer[16];
  // Of the 70000 characters, 15 fit into the 16 bytes beside the terminator, and the count is what
  // was stored, not the full length.
  EXPECT_EQ(ReadSettingsString(SharedSettings(), "Fonts", "Big", "", buffer, sizeof buffer), 15);
  EXPECT_EQ(std::string(buffer), std::string(15, 'x'));
  EXPECT_EQ(ReadSettingsString(SharedSettings(), "Fonts", "Missing", "d", buffer, 2), 1);
  // A key that is present but has an empty value gives the default, just as a missing key does.
  EXPECT_EQ(ReadSettingsInt(SharedSettings(), "Fonts", "Empty", 4), 4);
  EXPECT_EQ(ReadSettingsInt(SharedSettings(), "Fonts", "Bin", 4), 4);  // no digits: the default
  // Writing into the file keeps every other line, however odd.
  ASSERT_TRUE(WriteSettingsString(SharedSettings(), "Fonts", "New", "1"));
  const std::string after = testkit::ReadHostFile(path);
  EXPECT_NE(after.find("no equals sign"), std::string::npos);
  EXPECT_NE(after.find(std::string(70000, 'x')), std::string::npos);
  EXPECT_NE(after.find("New=1"), std::string::npos);
}

}  // namespace
}  // namespace foundation
