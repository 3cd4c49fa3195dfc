/*
 * Checks the text helpers through their public calls: wsprintf formatting, Windows-1252 case
 * rules, the lstr functions, OEM conversion and two-byte character stepping. Most tests run tables
 * or literal bytes through a call and compare both the resulting text and the return value. The
 * ANSI code page is state shared by the whole process: the earlier tests rely on 1252, while the
 * last two switch to 932 through a fixture that puts 1252 back. High bytes are written as hex
 * escapes, so the expectations don't depend on the source encoding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "win/windows.h"

namespace {

TEST(Wsprintf, Win16WidthsAndFlags) {
  struct Case {
    const char* expected;
    // wsprintf is variadic, so a lambda holds each call with its own argument types.
    std::function<int(char*)> format;
  };
  // Without l only the low 16 bits count: 65535 becomes -1 under %d, and 70000 becomes 70000 -
  // 65536 = 4464. The l forms read an int, hence the int32_t arguments rather than the host's
  // long.
  const Case cases[] = {
      // %d reads 16 bits, %ld 32 bits.
      {"-1 70000", [](char* b) { return wsprintf(b, "%d %ld", 65535, int32_t(70000)); }},
      {"65535 -1", [](char* b) { return wsprintf(b, "%u %ld", -1, int32_t(-1)); }},
      {"4464 70000", [](char* b) { return wsprintf(b, "%i %li", 70000, int32_t(70000)); }},
      {"ffff FFFFFFFF", [](char* b) { return wsprintf(b, "%x %lX", -1, int32_t(-1)); }},
      {"4294967295", [](char* b) { return wsprintf(b, "%lu", int32_t(-1)); }},
      {"-32768", [](char* b) { return wsprintf(b, "%d", 32768); }},
      {"-2147483648", [](char* b) { return wsprintf(b, "%ld", INT32_MIN); }},
      {"DISK_007.PKD", [](char* b) { return wsprintf(b, "DISK_%03i.PKD", 7); }},
      {"[  -42][-42  ][-0042]",
       [](char* b) { return wsprintf(b, "[%5d][%-5d][%05d]", -42, -42, -42); }},
      {"0x1f 0X1F", [](char* b) { return wsprintf(b, "%#x %#X", 31, 31); }},
      {"<ab>< abc><abc  >",
       [](char* b) { return wsprintf(b, "<%.2s><%4s><%-5ls>", "abc", "abc", "abc"); }},
      {"A 100% (null)", [](char* b) { return wsprintf(b, "%c 100%% %s", 'A', (char*)nullptr); }},
      {"%q", [](char* b) { return wsprintf(b, "%q"); }},
  };
  for (const Case& c : cases) {
    // wsprintf knows only its own 1024-byte limit, so a new case must fit 64 bytes with its
    // terminator.
    char buffer[64];
    int n = c.format(buffer);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(n, int(std::strlen(c.expected)));
  }
}

TEST(Wsprintf, ResultIsLimitedTo1024Bytes) {
  std::string big(3000, 'x');
  // The '#' filler reveals a write beyond the limit.
  std::string buffer(4096, '#');
  int n = wsprintf(buffer.data(), "%s%s", big.c_str(), "tail");
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(buffer[1023], 0);
  EXPECT_EQ(buffer[1024], '#');
  // The padding alone is 1999 blanks, so output stops inside it and the digit is never written.
  n = wsprintf(buffer.data(), "%2000d", 5);
  EXPECT_EQ(n, 1023);
}

TEST(AnsiCase, Windows1252Letters) {
  struct Case {
    uint8_t lower, upper;
  };
  const Case pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE9, 0xC9}, {0xE0, 0xC0}, {0xFE, 0xDE},
                        {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}};
  for (const Case& c : pairs) {
    // A value below 0x10000 is taken as a character, not an address, and the result comes back in
    // the pointer. Going through uint8_t and uintptr_t keeps 0xE9 from being sign-extended into
    // something that looks like an address.
    EXPECT_EQ(uintptr_t(AnsiUpper((LPSTR)(uintptr_t)c.lower)), c.upper) << int(c.lower);
    EXPECT_EQ(uintptr_t(AnsiLower((LPSTR)(uintptr_t)c.upper)), c.lower) << int(c.upper);
    EXPECT_TRUE(IsCharLower(char(c.lower)) && IsCharUpper(char(c.upper)));
    EXPECT_TRUE(IsCharAlpha(char(c.lower)) && IsCharAlphaNumeric(char(c.upper)));
    char lower[] = {'x', char(c.lower), 0}, upper[] = {'x', char(c.upper), 0};
    EXPECT_EQ(lstrcmpi(lower, upper), 0) << int(c.lower);
  }
  // Neither case: the multiplication and division signs, digits, punctuation.
  for (uint8_t c : {uint8_t(0xD7), uint8_t(0xF7), uint8_t('5'), uint8_t('['), uint8_t(0xA9)}) {
    // 0xD7 and 0xF7 lie 0x20 apart just as 0xC9 and 0xE9 do, so a rule that merely added an offset
    // would fail here.
    EXPECT_EQ(uintptr_t(AnsiUpper((LPSTR)(uintptr_t)c)), c);
    EXPECT_EQ(uintptr_t(AnsiLower((LPSTR)(uintptr_t)c)), c);
    EXPECT_FALSE(IsCharAlpha(char(c))) << int(c);
  }
  EXPECT_TRUE(IsCharAlphaNumeric('5'));
  EXPECT_TRUE(IsCharLower(char(0xDF)));  // sharp s has no upper case here
  char text[] = "caf\xE9 \xFF\xF7";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "CAF\xC9 \x9F\xF7");
  // The count decides, not the terminator: two bytes change and the F at index 2 stays.
  EXPECT_EQ(AnsiLowerBuff(text, 2), 2);
  EXPECT_STREQ(text, "caF\xC9 \x9F\xF7");
}

TEST(Lstr, CompareAsUnsignedBytesWithoutCollation) {
  struct Case {
    const char *a, *b;
    int cmp, cmpi;
  };
  // "a" against "B" is 0x61 > 0x42, giving 1, but folded it is 0x41 < 0x42, giving -1. "\xE9"
  // sorts after "z" only because bytes compare unsigned.
  const Case cases[] = {
      {"abc", "abc", 0, 0},  {"abc", "ABC", 1, 0},   {"a", "B", 1, -1},
      {"ab", "abc", -1, -1}, {"\xE9", "z", 1, 1},    {"\xE9t\xE9", "\xC9T\xC9", 1, 0},
      {"_", "a", -1, 1},  // '_' lies between the upper and the lower letters
      {nullptr, "", 0, 0},   {nullptr, "a", -1, -1},
  };
  for (const Case& c : cases) {
    // Only a may be null in the table; b is streamed without a guard.
    EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp) << (c.a ? c.a : "null") << " " << c.b;
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi) << (c.a ? c.a : "null") << " " << c.b;
    EXPECT_EQ(lstrcmpi(c.b, c.a), -c.cmpi);
  }
}

TEST(Lstr, CopyConcatenateAndLength) {
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("abc"), 3);
  char buf[8] = "#######";
  EXPECT_EQ(lstrcpyn(buf, "abcdef", 4), buf);
  EXPECT_STREQ(buf, "abc");
  // Size 4 means three characters plus the terminator at index 3, so index 4 keeps its filler.
  EXPECT_EQ(buf[4], '#');
  lstrcpyn(buf, "zz", 0);  // no room: untouched
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(lstrcat(buf, "de"), buf);
  EXPECT_STREQ(buf, "abcde");
  EXPECT_EQ(lstrcpy(buf, "x"), buf);
  EXPECT_STREQ(buf, "x");
  EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
  EXPECT_EQ(lstrcat(buf, nullptr), nullptr);
}

TEST(Oem, ConversionFollowsCodePage850) {
  char oem[8], ansi[8];
  AnsiToOem("\xE9t\xE9", oem);
  EXPECT_STREQ(oem, "\x82t\x82");
  OemToAnsi(oem, ansi);
  EXPECT_STREQ(ansi, "\xE9t\xE9");
  // The buffer forms convert exactly their length, terminators included.
  char in[] = {'\xFC', 0, '\xE9'};
  // Filled with ones so that the zero expected at index 1 must have been written by the call.
  char out[3] = {1, 1, 1};
  AnsiToOemBuff(in, out, 3);
  EXPECT_EQ(out[0], '\x81');
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], '\x82');
  OemToAnsiBuff(out, out, 1);  // in place
  EXPECT_EQ(out[0], '\xFC');
  EXPECT_EQ(out[2], '\x82');
}

// TearDown also runs after a failed expectation, so a failure here doesn't leave 932 set for tests
// that expect 1252.
class CodePage932 : public testing::Test {
 protected:
  void SetUp() override { platform::SetAnsiCodePageForTests(932); }
  void TearDown() override { platform::SetAnsiCodePageForTests(1252); }
};

// "A", a two-byte character whose trail byte is itself a lead byte value, "b",
// a two-byte character with an ASCII trail byte, and a lone lead byte at the end.
const char kMixed[] =
    "A\x81\x81"
    "b\x82"
    "a\x81";
// Offsets in kMixed where a character starts, ending with 7, the terminator. They must change
// together with that string.
const int kBoundaries[] = {0, 1, 3, 4, 6, 7};

TEST_F(CodePage932, AnsiNextAndAnsiPrevNeverSplitACharacter) {
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByte(0xFC));
  EXPECT_FALSE(IsDBCSLeadByte(0xA0));
  const char* s = kMixed;
  for (size_t i = 0; i + 1 < std::size(kBoundaries); ++i) {
    EXPECT_EQ(AnsiNext(s + kBoundaries[i]), s + kBoundaries[i + 1]) << i;
    EXPECT_EQ(AnsiPrev(s, s + kBoundaries[i + 1]), s + kBoundaries[i]) << i;
  }
  // At the terminator AnsiNext stays; at the start AnsiPrev stays; from the
  // terminator AnsiPrev finds the last character.
  const char* end = s + std::strlen(s);
  EXPECT_EQ(AnsiNext(end), end);
  EXPECT_EQ(AnsiPrev(s, s), s);
  EXPECT_EQ(AnsiPrev(s, end), s + 6);
  // A run of lead-byte values pairs from the start.
  const char run[] = "\x81\x81\x81\x81";
  // Looking back from the end can't tell lead from trail here; pairing from the start gives 0-1
  // and 2-3, hence offset 2.
  EXPECT_EQ(AnsiPrev(run, run + 4), run + 2);
  EXPECT_EQ(AnsiNext(run + 2), run + 4);
}

TEST_F(CodePage932, CaseRulesLeaveTrailBytesAlone) {
  char text[sizeof kMixed];
  std::memcpy(text, kMixed, sizeof kMixed);
  AnsiUpper(text);
  // The literals are split because a hex escape swallows following hex digits, and B and a are
  // such digits.
  EXPECT_STREQ(text,
               "A\x81\x81"
               "B\x82"
               "a\x81");
  // The trail bytes compare unfolded: 0x61 > 0x41.
  EXPECT_EQ(lstrcmpi("\x82"
                     "a",
                     "\x82"
                     "A"),
            1);  // different characters
  EXPECT_EQ(lstrcmpi("x\x82"
                     "a",
                     "X\x82"
                     "a"),
            0);
  char oem[sizeof kMixed];
  AnsiToOem(kMixed, oem);  // the OEM code page is 932 as well
  EXPECT_STREQ(oem, kMixed);
}

}  // namespace
