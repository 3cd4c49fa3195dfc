// The catalog dialogs' pieces: blanks trimmed by mode and the drives of each catalog location
// with their labels.
#include "dialogs/catalogdialogpieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/filelib.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// Checks the blank trimming on a table of texts, then the drive lists on a set of made-up drives.
// The fixture builds one directory for each kind of drive under a fresh home and registers them,
// and FillLocationDriveList then fills a hidden combo box that Entries reads back.
TEST(TrimBlanksTest, EachModeRemovesItsBlanks) {
  // When modes are combined one wins: TRIM_ALL beats TRIM_LEADING, and TRIM_LEADING beats
  // TRIM_TRAILING, so "  a b  " with both ends asked for keeps its trailing blanks. The answer is
  // 1 when something was removed and 0 otherwise. A tab does not count as a blank.
  const struct {
    const char* text;
    uint16_t flags;
    const char* result;
    int16_t answer;
  } cases[] = {
      {"  a b  ", TRIM_LEADING, "a b  ", 1},
      {"  a b  ", TRIM_TRAILING, "  a b", 1},
      {"  a b  ", TRIM_ALL, "ab", 1},
      {"  a b  ", TRIM_ALL | TRIM_LEADING, "ab", 1},
      {"  a b  ", TRIM_LEADING | TRIM_TRAILING, "a b  ", 1},
      {"ab", TRIM_ALL, "ab", 0},
      {"ab", TRIM_LEADING, "ab", 0},
      {"ab", TRIM_TRAILING, "ab", 0},
      {"   ", TRIM_LEADING, "", 1},
      {"   ", TRIM_TRAILING, "", 1},
      {"", TRIM_ALL, "", 0},
      {"a\tb ", TRIM_ALL, "a\tb", 1},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(TrimBlanks(text.data(), c.flags), c.answer) << '"' << c.text << "\" " << c.flags;
    // The text is shortened in place inside the string's buffer while the string keeps its old
    // size, so it is compared up to the terminator.
    EXPECT_STREQ(text.c_str(), c.result) << '"' << c.text << "\" " << c.flags;
  }
  EXPECT_EQ(TrimBlanks(nullptr, TRIM_ALL), 0);
}

class LocationDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    const std::string base = testkit::Home();
    // The directories must exist before AddDrives, as the drives are mapped onto them.
    for (const char* d : {"fixed", "net", "cd", "flop"})
      std::filesystem::create_directories(base + "/" + d);
    ASSERT_TRUE(testkit::AddDrives("F=" + base + "/fixed,fixed,label=DISK.01\nN=" + base +
                                   "/net,remote\nE=" + base + "/cd,cdrom,label=ART\nB=" + base +
                                   "/flop,removable,size=1457664\n"));
    combo = CreateWindow("combobox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100,
                         GetDesktopWindow(), 0, 0, nullptr);
    ASSERT_TRUE(combo);
  }
  void TearDown() override { DestroyWindow(combo); }
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    const LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[64] = {};
      SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  }
  HWND combo = 0;
};

TEST_F(LocationDrivesTest, EachLocationListsItsDrivesWithTheirLabels) {
  FillLocationDriveList(0, combo);
  const std::vector<std::string> local = Entries();
  // An entry is the drive, its label in brackets if one is shown, and a kind number: 0 removable,
  // 1 fixed, 2 network, 3 CD-ROM. The label "DISK.01" loses its dot and is in small letters here.
  EXPECT_NE(std::find(local.begin(), local.end(), "f: [disk01],1"), local.end());
  EXPECT_NE(std::find(local.begin(), local.end(), "b:,0"), local.end());
  EXPECT_EQ(std::find(local.begin(), local.end(), "e:,3"), local.end());
  FillLocationDriveList(1, combo);
  // The exact match shows that filling replaces the entries of the location before. The CD-ROM
  // drive has a label, but it is not listed.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"e:,3"}));
  FillLocationDriveList(2, combo);
  const std::vector<std::string> network = Entries();
  EXPECT_NE(std::find(network.begin(), network.end(), "n:,2"), network.end());
  for (const std::string& e : network) EXPECT_EQ(e.back(), '2') << e;
  // Drives are numbered from A as 0, so 5 is F and 4 is E. The label keeps its capitals here,
  // unlike in the list.
  EXPECT_EQ(GetDriveLabelText(5, DRIVE_FIXED), "[DISK01]");
  EXPECT_EQ(GetDriveLabelText(4, foundation::DRIVEKIND_CD_ROM), "");
}

}  // namespace
}  // namespace dialogs
