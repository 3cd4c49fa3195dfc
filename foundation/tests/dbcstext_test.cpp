/*
 * Exercises the text helpers that step over, find, copy, compare and match characters, both with
 * two-byte characters switched on and byte by byte. The two-byte tests use a fixture that changes
 * process-wide state, the ANSI code page and the locale flag, and puts it back for the tests that
 * follow. Tables give exact results for chosen inputs. Seeded random rounds then hold wildcard
 * matching against a small recursive matcher and check the length of generated DOS names.
 */
#include "foundation/dbcstext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/locale.h"
#include "foundation/tests/hostile.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace foundation {
namespace {

// Runs a test under the two-byte code page 932 with the two-byte flag set.
class TwoByte : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetAnsiCodePageForTests(932);
    Locale().twoByteText = 1;
  }
  // Both settings outlive the test object, and the SingleByte tests do not set a code page
  // themselves, so leaving 932 in force would change what they run under.
  void TearDown() override {
    platform::SetAnsiCodePageForTests(1252);
    Locale().twoByteText = 0;
  }
};

// "a", a two-byte character 0x82 0x5C (its trail byte is a backslash), "b".
const char kMixed[] =
    "a\x82\x5C"
    "b";

TEST_F(TwoByte, CharactersAreStepped) {
  EXPECT_EQ(GetCharAt(kMixed), 'a');
  // The lead byte lands in the low half of the result: 0x82 followed by 0x5C gives 0x5C82.
  EXPECT_EQ(GetCharAt(kMixed + 1), 0x5C82);
  EXPECT_EQ(GetCharAt(kMixed + 4), 0);
  EXPECT_EQ(GetCharAt("\x82"), 0x82);  // a lead byte at the end stands alone
  EXPECT_EQ(GetLastChar(kMixed), 'b');
  EXPECT_EQ(GetLastChar("a\x82\x5C"), 0x5C82);
  EXPECT_EQ(GetLastChar(""), 0);
  // Two characters are three bytes here, so the result points at 'b'. The count of 100 below stops
  // at the terminator, at offset 4.
  EXPECT_EQ(SkipChars(kMixed, 2), kMixed + 3);
  EXPECT_EQ(SkipChars(kMixed, 100), kMixed + 4);
  // The backslash that is a trail byte is not found.
  EXPECT_EQ(FindCharDBCS(kMixed, '\\'), nullptr);
  EXPECT_EQ(FindCharDBCS(kMixed, 0x5C82), kMixed + 1);
  EXPECT_EQ(FindCharDBCS(kMixed, 'b'), kMixed + 3);
}

TEST_F(TwoByte, CopiesCountCharacters) {
  char out[16];
  // The filler leaves no zero byte in the buffer, so the string check passes only if the copy
  // writes its own terminator.
  std::memset(out, 'x', sizeof out);
  CopyStringN(out, kMixed, 2);
  EXPECT_STREQ(out, "a\x82\x5C");
  // The count limits what is added, not the total length: one character of "cde" joins the two
  // already there.
  AppendStringN(out, "cde", 1);
  EXPECT_STREQ(out,
               "a\x82\x5C"
               "c");
  CopyStringN(out, nullptr, 3);
  EXPECT_STREQ(out, "");
}

TEST_F(TwoByte, WildcardsMatchWholeCharacters) {
  // The "?" has to take both bytes of the middle character. Were it to take one byte, the pattern
  // with two of them would match instead.
  EXPECT_EQ(MatchWildcard(kMixed, "a?b", 0), 1);
  EXPECT_EQ(MatchWildcard(kMixed, "a??b", 0), 0);
  EXPECT_EQ(MatchWildcard(kMixed, "*\\*", 0), 0);  // no real backslash in the text
}

TEST(SingleByte, FindComparesBytesUpToTheEnd) {
  Locale().twoByteText = 0;
  const char text[] = "ab";
  EXPECT_EQ(FindCharDBCS(text, 0), text + 2);
  EXPECT_EQ(FindCharDBCS(text, 'b'), text + 1);
  // The low byte of 0x162 is 0x62, the code of 'b', so nullptr shows that the whole value is
  // compared and not cut to a byte.
  EXPECT_EQ(FindCharDBCS(text, 0x162), nullptr);
  EXPECT_EQ(FindCharDBCS(nullptr, 'a'), nullptr);
}

TEST(SingleByte, CompareCharsN) {
  struct Case {
    const char* a;
    const char* b;
    int16_t n;
    bool caseSensitive;
    int expectedSign;
  };
  // The two strings agree for 150 characters and differ in the last, so counts of 150, 151 and 300
  // stop before the difference, on it, and run past the end.
  const std::string longA = std::string(150, 'q') + "A";
  const std::string longB = std::string(150, 'q') + "b";
  // A count of zero or below compares nothing and gives 0, and a null string equals an empty one.
  const Case cases[] = {
      {"abcX", "ABCY", 3, false, 0},
      {"abcX", "ABCY", 4, false, -1},
      {"abc", "ABC", 3, true, 1},  // lstrcmp puts lower case after upper case
      {"abc", "abd", 0, true, 0},
      {"abc", "abd", -5, true, 0},
      {"ab", "abc", 3, true, -1},
      {longA.c_str(), longB.c_str(), 150, true, 0},
      {longA.c_str(), longB.c_str(), 151, false, -1},
      {longA.c_str(), longB.c_str(), 300, false, -1},
      {longA.c_str(), longA.c_str(), 300, true, 0},
      {nullptr, "", 3, true, 0},
  };
  for (const Case& c : cases) {
    const int16_t r = CompareCharsN(c.a, c.b, c.n, c.caseSensitive);
    EXPECT_EQ((r > 0) - (r < 0), c.expectedSign) << (c.a ? c.a : "null") << " " << c.n;
  }
}

TEST(SingleByte, MatchWildcard) {
  struct Case {
    const char* text;
    const char* pattern;
    uint16_t flags;
    int16_t expected;
  };
  // In "MISSISSIPPI" the letter S at offsets 2, 3 and 5 starts no "SIP"; the one at offset 6 does.
  // The matcher therefore has to return to the star after a partial match and try further on.
  const Case cases[] = {
      {"CLIP01.DRW", "*.DRW", 0, 1},
      {"CLIP01.DRW", "CLIP??.DRW", 0, 1},
      {"CLIP01.DRW", "C*P?1.*", 0, 1},
      {"CLIP01.DRW", "*.PRO", 0, 0},
      {"clip01.drw", "*.DRW", 0, 1},
      {"clip01.drw", "*.DRW", WILDCARD_CASE_SENSITIVE, 0},
      {"", "*", 0, 1},
      {"", "?", 0, 0},
      {"", "", 0, 1},
      {"A", "", 0, 0},
      {"ABC", "A*", 0, 1},
      {"ABC", "***C", 0, 1},
      {"ABAB", "*AB", 0, 1},
      {"A*B", "A\\*B", WILDCARD_ESCAPE, 1},
      {"AxB", "A\\*B", WILDCARD_ESCAPE, 0},
      {"AxB", "A\\*B", 0, 0},  // without the flag "\" is an ordinary character
      {"A\\xB", "A\\*B", 0, 1},
      {"A\\", "A\\", WILDCARD_ESCAPE, 1},  // a trailing "\" stands for itself
      {"MISSISSIPPI", "*SIP*I", 0, 1},
      {"MISSISSIPPI", "*SIP*X", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchWildcard(c.text, c.pattern, c.flags), c.expected) << c.text << " " << c.pattern;
  EXPECT_EQ(MatchWildcard(nullptr, "*", 0), 0);
}

TEST(SingleByte, MatchWildcardStaysFastOnHostilePatterns) {
  // Many stars against a long text that almost matches: linear, not exponential.
  std::string pattern;
  // The 200 stars can share out the 5000 letters in a vast number of ways, and without a B they
  // all fail. A matcher that tried each way would hang here.
  for (int i = 0; i < 200; ++i) pattern += "*A";
  pattern += "*B";
  const std::string text(5000, 'A');
  EXPECT_EQ(MatchWildcard(text.c_str(), pattern.c_str(), 0), 0);
  EXPECT_EQ(MatchWildcard((text + "B").c_str(), pattern.c_str(), 0), 1);
}

TEST(SingleByte, MakeDosBaseName) {
  struct Case {
    const char* source;
    const char* extension;
    const char* expected;
  };
  // The base name ends at the first refused character or after eight bytes, and the extension is
  // then added. A refused first character leaves an empty base name.
  const Case cases[] = {
      {"Drawing one", ".DRW", "Drawing.DRW"},
      {"LONGFILENAME", ".DRW", "LONGFILE.DRW"},
      {"a+b", nullptr, "a"},
      {"Caf\xE9", ".PRO", "Caf\xE9.PRO"},  // survives the trip to OEM and back
      {"", ".X", ".X"},
      {"\x01"
       "abc",
       nullptr, ""},
      {"x[1]", nullptr, "x"},
  };
  for (const Case& c : cases) {
    char out[32];
    EXPECT_EQ(MakeDosBaseName(c.source, c.extension, out), out);
    EXPECT_STREQ(out, c.expected) << c.source;
  }
  char out[32];
  EXPECT_EQ(MakeDosBaseName(nullptr, ".X", out), nullptr);
  EXPECT_EQ(MakeDosBaseName("a", ".X", nullptr), nullptr);
}

TEST_F(TwoByte, MakeDosBaseNameKeepsTwoByteCharactersWhole) {
  char out[32];
  // Seven bytes, then a two-byte character that would straddle the eighth byte.
  MakeDosBaseName("ABCDEFG\x82\xA0", nullptr, out);
  EXPECT_STREQ(out, "ABCDEFG");
  // A trail byte that looks like a refused character does not cut the name.
  MakeDosBaseName(
      "A\x82\x5C"
      "B",
      nullptr, out);
  EXPECT_STREQ(out,
               "A\x82\x5C"
               "B");
}

class DbcsHostile : public test::HostileSeeds {};

TEST_P(DbcsHostile, DosBaseNamesStayShort) {
  std::mt19937 rng(GetParam());
  for (int round = 0; round < 400; ++round) {
    const std::string s = test::RandomText(rng, " \t-.,0123456789x\x01\x82", 30);
    char out[40];
    // With no zero byte beforehand, the memchr check proves that a terminator was written inside
    // the buffer before strlen relies on it.
    std::memset(out, 'x', sizeof out);
    MakeDosBaseName(s.c_str(), ".DRW", out);
    ASSERT_NE(std::memchr(out, 0, sizeof out), nullptr);
    // Eight bytes of base name and the four of ".DRW" make 12.
    ASSERT_LE(std::strlen(out), 12u);
  }
}

TEST_P(DbcsHostile, WildcardsAgreeWithAReferenceMatcher) {
  std::mt19937 rng(GetParam());
  // A plain recursive matcher over bytes; single-byte alphabet only.
  std::function<bool(const char*, const char*)> reference = [&](const char* t, const char* p) {
    if (!*p) return !*t;
    // A star either matches nothing, and the pattern moves on, or takes one character and stays.
    // This can take exponential time, which is why the rounds below ask for small sizes.
    if (*p == '*') return reference(t, p + 1) || (*t && reference(t + 1, p));
    if (!*t) return false;
    return (*p == '?' || *p == *t) && reference(t + 1, p + 1);
  };
  for (int round = 0; round < 400; ++round) {
    const std::string text = test::RandomText(rng, "AB", 10);
    const std::string pattern = test::RandomText(rng, "AB*?", 8);
    ASSERT_EQ(MatchWildcard(text.c_str(), pattern.c_str(), WILDCARD_CASE_SENSITIVE) != 0,
              reference(text.c_str(), pattern.c_str()))
        << text << " " << pattern;
  }
}

// Range leaves out its upper end, so the seeds are 1 to 4 and each hostile test runs four times.
INSTANTIATE_TEST_SUITE_P(Seeds, DbcsHostile, testing::Range(1, 5), test::SeedName);

}  // namespace
}  // namespace foundation
