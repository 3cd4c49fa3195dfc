// The character classes, case classes and mark stripping of the spelling engine.
#include "spelling/charclass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace spelling {
namespace {

TEST(CharClassTest, FoldsOnlyThroughTheTable) {
  EXPECT_EQ(FoldLower(199), 231);
  EXPECT_EQ(FoldLower(223), 223);
  EXPECT_EQ(FoldLower(215), 247);
  EXPECT_EQ(FoldLower('A'), 'a');
  EXPECT_EQ(FoldLower(208), 208);
  EXPECT_EQ(FoldLower(255), 255);
  EXPECT_EQ(RaiseUpper(223), 223);
  EXPECT_EQ(RaiseUpper(231), 199);
  EXPECT_TRUE(HasClass(215, CC_UPPER | CC_VOWEL));
  EXPECT_TRUE(HasClass(247, CC_LOWER | CC_VOWEL));
  EXPECT_EQ(CharClass(222), 0u);
  EXPECT_EQ(CharClass(254), 0u);
  EXPECT_TRUE(HasClass(0, CC_SEPARATOR));
  EXPECT_TRUE(HasClass('h', CC_LETTER_H));
  EXPECT_TRUE(HasClass(232, CC_LETTER_E_I | CC_GRAVE));
}

// Only the five small vowels take the acute; only their acute forms lose it. Capitals, the
// other accents and the other letters stay as they are (or have no acute form: 0).
TEST(CharClassTest, PutsOnAndTakesOffTheAcuteOfSmallVowels) {
  const uint8_t plain[] = {'a', 'e', 'i', 'o', 'u'};
  const uint8_t acute[] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA};
  for (size_t i = 0; i < std::size(plain); ++i) {
    EXPECT_EQ(AcuteOf(plain[i]), acute[i]);
    EXPECT_EQ(PlainOfAcute(acute[i]), plain[i]);
    EXPECT_TRUE(HasClass(acute[i], CC_ACUTE));
  }
  for (uint8_t other : {uint8_t('A'), uint8_t('y'), uint8_t(0xC1), uint8_t(0xE0), uint8_t(0xFC)}) {
    EXPECT_EQ(AcuteOf(other), 0) << int(other);
    EXPECT_EQ(PlainOfAcute(other), other) << int(other);
  }
}

struct CaseCase {
  const char* text;
  uint8_t caseClass;
  uint32_t mask;
};

TEST(CharClassTest, GivesTheCaseClassOfARange) {
  const CaseCase cases[] = {
      {"Paris", CASE_INITIAL, 0x80000000u},
      {"PARIS", CASE_ALL, 0xF8000000u},
      {"MiXed", CASE_MIXED, 0xA0000000u},
      {"(Paris", CASE_INITIAL, 0x40000000u},
      {"paris", CASE_NONE, 0},
      {"A", CASE_INITIAL, 0x80000000u},
  };
  for (const CaseCase& c : cases) {
    LetterMask mask;
    EXPECT_EQ(GetCaseClass(c.text, 0, int(std::strlen(c.text)) - 1, mask), c.caseClass) << c.text;
    EXPECT_EQ(mask.word[0], c.mask) << c.text;
    EXPECT_EQ(mask.word[1], 0u) << c.text;
  }
  // Position 32 is the highest bit of the second half; 64 on is not recorded.
  char longWord[70];
  std::memset(longWord, 'a', sizeof longWord);
  longWord[32] = 'B';
  longWord[65] = 'C';
  LetterMask mask;
  EXPECT_EQ(GetCaseClass(longWord, 0, 69, mask), CASE_MIXED);
  EXPECT_EQ(mask.word[0], 0u);
  EXPECT_EQ(mask.word[1], 0x80000000u);
}

TEST(CharClassTest, AppliesACaseClass) {
  LetterMask mask;
  mask.Set(0);
  mask.Set(2);
  char a[] = "mcdonald";
  ApplyCaseClass(a, 8, CASE_MIXED, mask, 0);
  EXPECT_STREQ(a, "McDonald");
  char b[] = "paris";
  ApplyCaseClass(b, 5, CASE_INITIAL, mask, CASE_ALL);  // the larger second class wins
  EXPECT_STREQ(b, "PARIS");
  char c[] = "'tis";
  ApplyCaseClass(c, 4, CASE_INITIAL, mask, CASE_MIXED);  // a second class 3 never does
  EXPECT_STREQ(c, "'Tis");
  char d[] =
      "stra\xDF"
      "e";
  ApplyCaseClass(d, 6, CASE_ALL, mask, 0);
  EXPECT_STREQ(d,
               "STRA\xDF"
               "E");
  char e[] = "word";
  ApplyCaseClass(e, 4, CASE_NONE, mask, 0);
  EXPECT_STREQ(e, "word");
}

TEST(CharClassTest, StripsMarksIntoAMask) {
  char word[] = "hy=phen";
  LetterMask mask;
  EXPECT_EQ(StripMarks(word, mask, '='), 6);
  EXPECT_STREQ(word, "hyphen");
  EXPECT_EQ(mask.word[0], 0x40000000u);
  // A mark after the 32nd kept character is the lowest bit of the first half.
  char longWord[40];
  std::memset(longWord, 'a', 32);
  longWord[32] = '=';
  std::strcpy(longWord + 33, "bc");
  EXPECT_EQ(StripMarks(longWord, mask, '='), 34);
  EXPECT_EQ(mask.word[0], 1u);
  EXPECT_EQ(mask.word[1], 0u);
}

TEST(CharClassTest, ComparesUnsignedBytes) {
  EXPECT_EQ(CompareTextN("abc", "abd", 2), 0);
  EXPECT_LT(CompareTextN("abc", "abd", 3), 0);
  EXPECT_GT(CompareText("\xE9", "z"), 0);
  EXPECT_EQ(CompareText("same", "same"), 0);
}

}  // namespace
}  // namespace spelling
