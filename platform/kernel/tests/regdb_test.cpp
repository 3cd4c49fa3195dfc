// The registration database: keys and values through the calls, REG.DAT as
// they leave it, and what a REG.DAT from outside can and cannot do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"
#include "win/shellapi.h"

namespace {

class RegDb : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    platform::ClearFaults();
  }
  void TearDown() override { platform::ClearFaults(); }
  static std::string File() { return testkit::ReadHostFile(testkit::DriveC("WINDOWS/REG.DAT")); }
  static void Put(const std::string& bytes) {
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/REG.DAT"), bytes));
  }
  // The value of a key, or "(none)" when the query fails.
  static std::string Value(HKEY key, const char* subKey, LONG size = 256) {
    std::vector<char> buffer(size_t(size) + 1, '\x7F');
    LONG got = size;
    if (RegQueryValue(key, subKey, buffer.data(), &got) != ERROR_SUCCESS) return "(none)";
    EXPECT_EQ(buffer[size_t(size)], '\x7F');  // nothing past the buffer
    EXPECT_EQ(size_t(got), std::string(buffer.data()).size() + 1);
    return buffer.data();
  }
  static std::vector<std::string> Subkeys(HKEY key) {
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
      names.push_back(name);
    return names;
  }
};

TEST_F(RegDb, KeysHoldOneValueAndAreFoundInAnyCase) {
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra", REG_SZ, "Inkstra 4.1 Drawing", 0),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra\\protocol\\StdFileEditing\\server", REG_SZ,
                        "C:\\INKSTRA.EXE", 0),
            ERROR_SUCCESS);
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "onxinkstra"), "Inkstra 4.1 Drawing");
  // The keys on the way were made, without values of their own.
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "OnxInkstra\\protocol"), "(none)");
  HKEY editing = 0;
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "ONXINKSTRA\\Protocol\\StdFileEditing", &editing),
            ERROR_SUCCESS);
  EXPECT_EQ(Value(editing, "server"), "C:\\INKSTRA.EXE");
  // A short buffer takes what fits and its NUL.
  EXPECT_EQ(Value(editing, "server", 4), "C:\\");
  EXPECT_EQ(RegSetValue(editing, "verb", REG_SZ, "", 0), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValue(editing, "verb\\0", REG_SZ, "Edit", 0), ERROR_SUCCESS);
  EXPECT_EQ(Subkeys(editing), (std::vector<std::string>{"server", "verb"}));
  EXPECT_EQ(Value(editing, "verb"), "");

  // Deleting takes the whole branch; what is not there cannot go.
  EXPECT_EQ(RegDeleteKey(editing, "verb"), ERROR_SUCCESS);
  EXPECT_EQ(Value(editing, "verb\\0"), "(none)");
  EXPECT_EQ(RegDeleteKey(editing, "verb"), ERROR_BADKEY);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(editing), ERROR_SUCCESS);
  // A closed or unknown handle finds nothing.
  EXPECT_EQ(Value(editing, "server"), "(none)");
  EXPECT_EQ(RegCloseKey(editing), ERROR_BADKEY);
  HKEY missing = 0;
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "NoSuchClass", &missing), ERROR_BADKEY);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "X", 7, "v", 0), ERROR_INVALID_PARAMETER);
}

TEST_F(RegDb, TheFileIsTextThatAnotherProgramReadsBack) {
  RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra", REG_SZ, "Inkstra 4.1 Drawing", 0);
  RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra\\shell\\print\\command", REG_SZ,
              "\"C:\\MY APPS\\INKSTRA.EXE\" /p %1", 0);
  EXPECT_EQ(File(),
            "REGEDIT\r\n"
            "HKEY_CLASSES_ROOT\\OnxInkstra = Inkstra 4.1 Drawing\r\n"
            "HKEY_CLASSES_ROOT\\OnxInkstra\\shell\\print\\command = \"C:\\MY APPS\\INKSTRA.EXE\" "
            "/p %1\r\n");
  // A change made in the file (by another program) is what the next call sees.
  Put("REGEDIT\r\nHKEY_CLASSES_ROOT\\Other = two\r\n");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "OnxInkstra"), "(none)");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "Other"), "two");
}

TEST_F(RegDb, OutsideLinesThatAreNotEntriesAreSkipped) {
  const std::string longKey(300, 'k');
  Put("REGEDIT\n"
      "HKEY_CLASSES_ROOT\\NoSeparator\n"
      "HKEY_CLASSES_ROOT\\Tight=value\n"
      "HKEY_LOCAL_MACHINE\\Elsewhere = value\n"
      "HKEY_CLASSES_ROOT\\" +
      longKey +
      " = too long\n"
      "HKEY_CLASSES_ROOT\\ = no key\n"
      " = no path\n"
      "hkey_classes_root\\Good = kept = as it is\n"
      "HKEY_CLASSES_ROOT\\Last = no line end");
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT), (std::vector<std::string>{"Good", "Last"}));
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "Good"), "kept = as it is");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "Last"), "no line end");
  // A path longer than the database keeps is refused through the calls too.
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, longKey.c_str(), REG_SZ, "v", 0), ERROR_BADKEY);
  HKEY key = 0;
  EXPECT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, longKey.c_str(), &key), ERROR_BADKEY);
}

TEST_F(RegDb, AFailedWriteLeavesTheOldFileComplete) {
  RegSetValue(HKEY_CLASSES_ROOT, "Kept", REG_SZ, "one", 0);
  std::string before = File();
  platform::FailNth(platform::FAULT_FILE_WRITE, 1);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Lost", REG_SZ, "two", 0), ERROR_CANTWRITE);
  EXPECT_EQ(File(), before);
  platform::FailNth(platform::FAULT_FILE_RENAME, 1);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Kept"), ERROR_CANTWRITE);
  EXPECT_EQ(File(), before);
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "Kept"), "one");
}

}  // namespace
