// String resources and the resource table of this test program, compiled from
// tests/resources/kerneltests.rc, and the resource compiler's errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/tests/rescomp_runner.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace {

using rescomptest::RunRescomp;
using rescomptest::RunResult;

// Builds the string from pointer and size, so zero bytes inside the data are compared too. A null
// entry becomes a text that shows up as a mismatch, where reading it would crash the test.
std::string Bytes(const platform::ResourceEntry* e) {
  return e ? std::string(reinterpret_cast<const char*>(e->data), e->size) : "<missing>";
}

TEST(LoadString, ReturnsTheTextAndItsLength) {
  // Blocks hold 16 strings: 4096 is the first id of block 4096 / 16 + 1 = 257, and 65535 is the
  // last id of block 4096.
  struct Case {
    UINT id;
    std::string text;
  } cases[] = {
      {100, "Hello, world"},
      // UTF-8 in the script becomes Windows-1252: e-acute, em dash, y-diaeresis, euro.
      {101, "Caf\xE9 \x97 \xFF \x80"},
      {17, "Say \"hi\" \"twice\"\t\\AA\n"},
      {4096, "Block 257"},
      {65535, "The last id"},
  };
  for (const Case& c : cases) {
    char buffer[256];
    // The filler makes a missing terminator show up as extra text.
    std::memset(buffer, 'x', sizeof buffer);
    int n = LoadString(platform_ThisModule(), c.id, buffer, sizeof buffer);
    // The result counts Windows-1252 bytes without the terminator, so id 101 gives 10 although its
    // UTF-8 form is longer.
    EXPECT_EQ(n, int(c.text.size())) << c.id;
    EXPECT_EQ(std::string(buffer), c.text) << c.id;
  }
}

TEST(LoadString, TruncatesToTheBuffer) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The size includes the terminator: 6 leaves room for 5 characters and the NUL at index 5, and
  // index 6 must keep its filler. With size 1 only the NUL fits.
  EXPECT_EQ(LoadString(platform_ThisModule(), 100, buffer, 6), 5);
  EXPECT_STREQ(buffer, "Hello");
  EXPECT_EQ(buffer[6], 'x');
  EXPECT_EQ(LoadString(platform_ThisModule(), 100, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  buffer[0] = 'x';
  // With size 0 there is no room even for the terminator, so the buffer must stay untouched.
  EXPECT_EQ(LoadString(platform_ThisModule(), 100, buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(LoadString(platform_ThisModule(), 100, nullptr, 8), 0);
}

TEST(LoadString, MissingIdsAndBadInstancesGiveEmptyText) {
  HINSTANCE self = platform_ThisModule();
  // Id 102 shares block 7 with 100 and 101. Id 16 shares block 2 with 17, so it is stored with
  // length 0. Id 5000 would need block 313, and 65534 falls in block 4096 next to the last id.
  struct Case {
    HINSTANCE instance;
    UINT id;
  } cases[] = {
      {self, 102},                                // in a block that exists
      {self, 16},                                 // present but empty
      {self, 5000},                               // in no block
      {self, 65534},                              // beside the last id
      {0, 100},      {HINSTANCE(self + 2), 100},  // not a module
      {1, 100},
  };
  for (const Case& c : cases) {
    char buffer[16];
    // With the filler in place, an empty result proves that the terminator is written on failure
    // too, even for a bad instance.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(c.instance, c.id, buffer, sizeof buffer), 0) << c.instance << " " << c.id;
    EXPECT_STREQ(buffer, "") << c.instance << " " << c.id;
  }
}

TEST(ResourceTable, RawDataIsExact) {
  HMODULE self = platform_ThisModule();
  using platform::FindResourceEntry;
  // The length is given because the data starts with a zero byte. The literal is split after \xFF
  // because A and B would otherwise be read as further hex digits.
  EXPECT_EQ(Bytes(FindResourceEntry(self, RT_RCDATA, MAKEINTRESOURCE(5))),
            std::string("\x00\x01\x02\xFF"
                        "AB\x7F",
                        7));
  EXPECT_EQ(Bytes(FindResourceEntry(self, MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1000))),
            std::string("\xDE\xAD\xBE\xEF\x00", 5));
  // A name of # and digits means the number, so this finds the same entry as the lookup above.
  EXPECT_EQ(Bytes(FindResourceEntry(self, "#1000", "#1000")),
            std::string("\xDE\xAD\xBE\xEF\x00", 5));
  EXPECT_EQ(Bytes(FindResourceEntry(self, "textdata", MAKEINTRESOURCE(101))),
            "Line one\r\nLine two");
  // Named types and names match regardless of case.
  EXPECT_EQ(Bytes(FindResourceEntry(self, "palette", "DEFAULTPALETTE")),
            std::string("\0\0\0\0\xFF\xFF\xFF\0", 8));
  // A string table block: 16 length-prefixed strings, block = id / 16 + 1.
  const platform::ResourceEntry* block = FindResourceEntry(self, RT_STRING, MAKEINTRESOURCE(7));
  ASSERT_NE(block, nullptr);
  // One length byte for each of the 16 ids, then 12 characters for id 100 and 10 for id 101: 38
  // bytes.
  EXPECT_EQ(block->size, 16u + 12u + 10u);  // ids 96..111 with 100 and 101
  // Ids 96 to 99 are empty and take one zero byte each, which puts the length of id 100 at index
  // 4.
  EXPECT_EQ(block->data[4], 12);
  EXPECT_EQ(block->language, 0);

  EXPECT_EQ(FindResourceEntry(self, RT_RCDATA, MAKEINTRESOURCE(6)), nullptr);
  // Without the # the digits are an ordinary name, so they do not match the number 101.
  EXPECT_EQ(FindResourceEntry(self, "textdata", "101"), nullptr);
  EXPECT_EQ(FindResourceEntry(self, "PALETTE", MAKEINTRESOURCE(1)), nullptr);
  // Instance 0 does not stand for the running program.
  EXPECT_EQ(FindResourceEntry(0, RT_RCDATA, MAKEINTRESOURCE(5)), nullptr);
}

TEST(ModuleRegistry, ModulesKnowTheirHandles) {
  HMODULE self = platform_ThisModule();
  // Windows calls such as ShellExecute return values up to 32 as errors, so a real handle must lie
  // above them.
  EXPECT_GT(self, 32);
  EXPECT_EQ(platform::FindModule("kerneltests"), self);
  ASSERT_NE(platform::GetModuleInfo(self), nullptr);
  EXPECT_STREQ(platform::GetModuleInfo(self)->name, "KERNELTESTS");

  // Id 0 has length 0 and id 1 has length 3. The block ends after two strings, not sixteen, and id
  // 1 must still load. The table lists it as type 6, strings, under block number 0 / 16 + 1 = 1.
  static const uint8_t kBlock[] = {0, 3, 'a', 'b', 'c'};  // ids 0 and 1
  static const platform::ResourceEntry kTable[] = {{6, nullptr, 1, nullptr, 0, kBlock, 5}};
  static const platform::ModuleInfo kOther = {
      platform::kModuleInfoVersion, "OTHER", kTable, 1, nullptr, 0};
  HMODULE other = platform::RegisterModule(&kOther);
  ASSERT_NE(other, 0);
  EXPECT_NE(other, self);
  char buffer[8];
  EXPECT_EQ(LoadString(other, 1, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "abc");
  // The same id in this program's own table is empty, so strings are looked up per module.
  EXPECT_EQ(LoadString(self, 1, buffer, sizeof buffer), 0);
  // From here on the old handle must behave like one that was never given out: no info, no name
  // and no strings.
  platform::UnregisterModule(other);
  EXPECT_EQ(platform::GetModuleInfo(other), nullptr);
  EXPECT_EQ(platform::FindModule("OTHER"), 0);
  EXPECT_EQ(LoadString(other, 1, buffer, sizeof buffer), 0);
}

TEST(Rescomp, CompilesAScriptAndListsItsIncludes) {
  // A byte order mark is skipped; the region that is not used may hold anything.
  RunResult r = RunRescomp(
      "\xEF\xBB\xBF#include \"inc.h\"\n#ifdef NAME\nSTRINGTABLE { NAME, \"x\" "
      "}\n#else\n\"\xE4\xB8\xAD\n#endif\n",
      {"inc.h", "#pragma once\n#define NAME 3\n"});
  EXPECT_EQ(r.status, 0) << r.output;
  // The unused region holds an open quote and a character outside Windows-1252, and must not cause
  // even a warning.
  EXPECT_EQ(r.output, "");
  std::string dir = testkit::Home() + "/rescomp";
  std::string unit = testkit::ReadHostFile(dir + "/test_resources.cpp");
  EXPECT_NE(unit.find("platform_ThisModule"), std::string::npos);
  // NAME is 3, so three empty strings come first, then length 1 and 0x78, the x. This also shows
  // that the define came from inc.h.
  EXPECT_NE(unit.find("0x00, 0x00, 0x00, 0x01, 0x78,"), std::string::npos);
  std::string deps = testkit::ReadHostFile(dir + "/test_resources.cpp.d");
  EXPECT_NE(deps.find(dir + "/test.rc"), std::string::npos) << deps;
  EXPECT_NE(deps.find(dir + "/inc.h"), std::string::npos) << deps;

  // A module without a script still gets its unit, with an empty table.
  r = RunRescomp("");
  EXPECT_EQ(r.status, 0) << r.output;
  unit = testkit::ReadHostFile(dir + "/test_resources.cpp");
  EXPECT_NE(unit.find("\"TEST\", nullptr, 0, nullptr, 0}"), std::string::npos) << unit;
}

TEST(Rescomp, RejectsBadScriptsWithTheirPlace) {
  // A string's length is stored in one byte, so 256 characters are one too many. C3 opens a
  // two-byte UTF-8 sequence that 28 cannot continue, while E4 B8 AD is valid but has no place in
  // Windows-1252. Duplicates are found across upper and lower case, as the lookup ignores case. A
  // missing brace is reported on the last line that has text, not on the empty one after it.
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"STRINGTABLE {\n 1, \"\xE4\xB8\xAD\"\n}\n",
       "test.rc:2: character U+4E2D (\xE4\xB8\xAD) is not in Windows-1252"},
      {"STRINGTABLE {\n 1, \"\xC3\x28\"\n}\n", "test.rc:2: invalid UTF-8 in a string"},
      {"STRINGTABLE {\n 7, \"a\"\n 7, \"b\"\n}\n",
       "test.rc:3: duplicate string id 7 (first defined at"},
      {"STRINGTABLE {\n 1, \"" + std::string(256, 'x') + "\"\n}\n",
       "test.rc:2: string 1 is 256 characters long; at most 255 fit"},
      {"RCDATA 1 { 00 }\nRCDATA 1 { 01 }\n", "test.rc:2: duplicate resource 1 of type 10"},
      {"\"PALETTE\" \"A\" { 00 }\n\"palette\" \"a\" { 01 }\n", "test.rc:2: duplicate resource"},
      {"STRINGTABLE {\n 1, \"a\"\n", "test.rc:2: missing '}' at the end of the script"},
      {"STRINGTABLE {\n 1, \"abc\n}\n", "test.rc:2: unterminated string"},
      {"STRINGTABLE {\n IDS_NOPE, \"a\"\n}\n", "test.rc:2: IDS_NOPE is not defined"},
      {"STRINGTABLE {\n 70000, \"a\"\n}\n",
       "test.rc:2: string id 70000 is out of range (0 to 65535)"},
      {"STRINGTABLE {\n 1 2\n}\n", "test.rc:2: expected the text of string 1, found '2'"},
      {"\nRCDATA 5 { 0x41 }\n", "test.rc:2: raw data is written as pairs of hex digits without 0x"},
      {"RCDATA 5 { 414 }\n", "test.rc:1: hex digits come in pairs: 414"},
      {"RCDATA 5 { 4G }\n", "test.rc:1: expected hex digits or a string, found '4G'"},
      {"6 1 { 00 }\n", "test.rc:1: resource type 6 is written with its own statement"},
      {"RCDATA 0 { 00 }\n", "test.rc:1: resource name 0 is not allowed"},
      {"RCDATA \"#1\" { 00 }\n", "test.rc:1: resource name cannot start with '#'"},
      {"\n\nWIDGET 1 { 00 }\n", "test.rc:3: unknown statement WIDGET"},
      {"\n#pragma code_page(1252)\n",
       "test.rc:2: scripts are read as UTF-8: the only code page is #pragma code_page(65001)"},
      {"#pragma code_page\n", "test.rc:1: scripts are read as UTF-8"},
      {"STRINGTABLE {\n 1, \"\\q\"\n}\n", "test.rc:2: unknown escape sequence \\q"},
      {"#include \"missing.h\"\n", "test.rc:1: cannot find include file missing.h"},
      {"#ifdef X\n", "test.rc:1: #if without #endif"},
      {"#define A B\n#define B A\nRCDATA A { 00 }\n", "is defined in terms of itself"},
      {"MENU 1 {\n POPUP \"&F\" {\n }\n}\n", "test.rc:2: a pop-up needs at least one item"},
      {"MENU 1 { }\n", "a menu needs at least one item"},
      {"MENU 1 {\n MENUITEM 5, 6\n}\n", "test.rc:2: expected the item's text, found '5'"},
      {"MENU 1 {\n ITEM \"a\", 6\n}\n", "test.rc:2: expected MENUITEM or POPUP, found 'ITEM'"},
      {"ACCELERATORS 1 {\n \"ab\", 5\n}\n", "test.rc:2: an accelerator's key is one character"},
      {"ACCELERATORS 1 {\n \"^1\", 5\n}\n", "test.rc:2: ^ takes a letter"},
      {"ACCELERATORS 1 { }\n", "an accelerator table needs at least one entry"},
      {"DIALOG 1 0, 0, 10, 10 {\n WIDGET \"x\", 1, 0, 0, 1, 1\n}\n",
       "test.rc:2: expected a control statement, found 'WIDGET'"},
      {"DIALOG 1 0, 0, 10, 10 CAPTION 5 { }\n", "test.rc:1: expected the caption, found '5'"},
      {"DIALOG 1 0, 0, 10, 10 {\n CONTROL \"a\", 1, 5, 0, 0, 0, 1, 1\n}\n",
       "test.rc:2: expected the control's class, found '5'"},
  };
  for (const Case& c : cases) {
    RunResult r = RunRescomp(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_NE(r.output.find(c.message), std::string::npos)
        << "script:\n"
        << c.script << "\nexpected: " << c.message << "\nprinted: " << r.output;
    // RunRescomp deleted the unit beforehand, so text found here would mean that a failed run had
    // written one.
    EXPECT_TRUE(testkit::ReadHostFile(testkit::Home() + "/rescomp/test_resources.cpp").empty());
  }
}

// A script of nothing but bad bytes prints its first hundred errors and a count of the rest,
// not a line per byte.
TEST(Rescomp, StopsPrintingAfterAHundredErrorsAndCountsTheRest) {
  const RunResult r = RunRescomp("STRINGTABLE {\n 1, \"a\"\n}\n" + std::string(5000, '\0'));
  EXPECT_EQ(r.status, 1);
  size_t lines = 0;
  for (char c : r.output) lines += c == '\n';
  // A hundred errors and the summary line.
  EXPECT_EQ(lines, 101u) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.substr(0, r.output.find('\n')).find("test.rc:4: "), std::string::npos)
      << r.output.substr(0, 200);
  // The search starts before the final newline, so it finds the one that ends the line above the
  // summary.
  const size_t last = r.output.rfind('\n', r.output.size() - 2);
  ASSERT_NE(last, std::string::npos);
  const std::string summary = r.output.substr(last + 1);
  EXPECT_EQ(summary.find("rescomp: "), 0u) << summary;
  EXPECT_NE(summary.find(" more errors not shown ("), std::string::npos) << summary;
  // The prefix "rescomp: " is 9 characters long, so the count of errors not shown starts there.
  // The total follows the parenthesis and must be exactly 100 higher.
  const long rest = std::strtol(summary.c_str() + 9, nullptr, 10);
  const long all = std::strtol(summary.c_str() + summary.find('(') + 1, nullptr, 10);
  EXPECT_GT(rest, 0);
  EXPECT_EQ(all, rest + 100);
}

}  // namespace
