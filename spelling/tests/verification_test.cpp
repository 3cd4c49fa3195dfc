// The verification cascade on US English: single letters, ordinals, a period
// after the word, abbreviations written with periods, hyphenated words and
// break marks.
#include "spelling/verification.h"

#include <gtest/gtest.h>

#include "spelling/speller.h"
#include "spelling/tests/rulefixture.h"

namespace spelling {
namespace {

using test::RuleDictionary;
using test::Verify;

std::unique_ptr<SpellerSession> English() {
  RuleDictionary d(16);
  for (const char* w :
       {"I", "a", "hyphen", "well", "known", "email", "etc.", "USA", "cat", "Paris"})
    d.Add(w);
  return d.Open();
}

TEST(VerificationTest, SingleLetters) {
  auto s = English();
  EXPECT_EQ(Verify(*s, "I"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "i"), SPRES_CHANGED);
  EXPECT_EQ(s->alternativeCount, 1);
  EXPECT_STREQ(s->Alternative(0), "I");
  EXPECT_EQ(s->detail & SPDET_CORRECTED, SPDET_CORRECTED);
  for (const char* letter : {"a", "b", "x", "Q", "7"})
    EXPECT_EQ(Verify(*s, letter), SPRES_NO_WORD) << letter;
}

TEST(VerificationTest, Ordinals) {
  auto s = English();
  for (const char* right : {"21st", "22nd", "23rd", "11th", "12th", "13th", "1st", "101st", "4th"})
    EXPECT_EQ(Verify(*s, right), SPRES_FOUND) << right;
  struct Case {
    const char* typed;
    const char* corrected;
  };
  for (const Case& c : {Case{"21th", "21st"}, Case{"11st", "11th"}, Case{"12nd", "12th"},
                        Case{"3th", "3rd"}, Case{"111rd", "111th"}}) {
    EXPECT_EQ(Verify(*s, c.typed), SPRES_CHANGED) << c.typed;
    EXPECT_STREQ(s->Alternative(0), c.corrected);
    EXPECT_EQ(s->detail & SPDET_ORDINAL, SPDET_ORDINAL);
    EXPECT_EQ(s->wordResult->status & WRST_ORDINAL, WRST_ORDINAL);
  }
  EXPECT_EQ(Verify(*s, "21xx"), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "21s"), SPRES_NO_WORD);  // one letter

  char out[SPELLER_WORD_SIZE];
  EXPECT_EQ(CheckOrdinal("st", out, 0, 1), 0);   // no digit
  EXPECT_EQ(CheckOrdinal("2ND", out, 0, 2), 1);  // capitals fold
  EXPECT_STREQ(out, "");
}

TEST(VerificationTest, CapitalsOfMixedWordsAndPeriodsGivenInTheToken) {
  RuleDictionary d(16);
  for (const char* w : {"GnuPG", "etc", "Mr", "cat", "bzw.", "hyphen"}) d.Add(w);
  auto s = d.Open();
  // Capitals only stand for a word of mixed capitals as for one of small letters; small
  // letters are corrected to its capitals.
  EXPECT_EQ(Verify(*s, "GNUPG"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "GnuPG"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "gnupg"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "GnuPG");
  // A period at the end of the token is the text's period after the word, whether the
  // dictionary stores the word with it or not.
  const struct {
    const char* token;
    uint16_t result;
  } cases[] = {
      {"etc.", SPRES_FOUND}, {"Mr.", SPRES_FOUND},      {"cat.", SPRES_FOUND},
      {"bzw.", SPRES_FOUND}, {"dog.", SPRES_NOT_FOUND}, {"etc..", SPRES_NOT_FOUND},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Verify(*s, c.token), c.result) << c.token;
    EXPECT_EQ(s->tokenFlags[TOKEN_PERIOD], 0) << c.token;
  }
}

TEST(VerificationTest, PeriodAfterTheWordAndAbbreviations) {
  auto s = English();
  // "etc" alone is no word; with the period the text interface saw after it,
  // it is found as stored.
  EXPECT_EQ(Verify(*s, "etc"), SPRES_NOT_FOUND);
  s->tokenFlags[TOKEN_PERIOD] = 1;
  EXPECT_EQ(Verify(*s, "etc"), SPRES_FOUND);
  // A word found without the period stays found.
  EXPECT_EQ(Verify(*s, "cat"), SPRES_FOUND);
  s->tokenFlags[TOKEN_PERIOD] = 0;

  EXPECT_EQ(Verify(*s, "U.S.A."), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "USA");
  EXPECT_EQ(s->verificationFlags & SPVF_ABBREVIATION, SPVF_ABBREVIATION);
  EXPECT_EQ(Verify(*s, "U.S.A"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "USA");
  // Periods between small letters are no abbreviation; nor are capitals in
  // the wrong places.
  EXPECT_EQ(Verify(*s, "u.s.a."), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "U.Sa."), SPRES_NOT_FOUND);
  EXPECT_EQ(Verify(*s, "C.A.T."), SPRES_NOT_FOUND);  // cat is no word in capitals only
}

TEST(VerificationTest, HyphenatedWordsAndBreakMarks) {
  auto s = English();
  EXPECT_EQ(Verify(*s, "e-mail"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "email");
  EXPECT_EQ(s->verificationFlags & SPVF_HYPHEN_PARTS, SPVF_HYPHEN_PARTS);

  EXPECT_EQ(Verify(*s, "well-known"), SPRES_FLAGGED);
  EXPECT_EQ(s->verificationFlags & SPVF_HYPHEN_PARTS, SPVF_HYPHEN_PARTS);
  EXPECT_EQ(Verify(*s, "well-knwon"), SPRES_NOT_FOUND);

  EXPECT_EQ(Verify(*s, "hy=phen"), SPRES_FOUND);
  EXPECT_STREQ(s->currentWord, "hyphen");
  EXPECT_EQ(s->wordResult->extraMask.word[0], 0x40000000u);  // a break after "hy"
  EXPECT_EQ(s->verificationFlags & SPVF_BREAK_MARKS, SPVF_BREAK_MARKS);
  EXPECT_EQ(Verify(*s, "=hyphen="), SPRES_FOUND);
}

TEST(VerificationTest, CapitalsOfFoundWords) {
  auto s = English();
  EXPECT_EQ(Verify(*s, "PARIS"), SPRES_FOUND);
  EXPECT_EQ(Verify(*s, "paris"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "Paris");
  EXPECT_EQ(Verify(*s, "usa"), SPRES_CHANGED);
  EXPECT_STREQ(s->Alternative(0), "USA");
  EXPECT_EQ(Verify(*s, "Cat"), SPRES_FOUND);
}

TEST(VerificationTest, WordListsAndRebuiltLowerCopy) {
  auto s = English();
  EXPECT_EQ(IsInWordList("cat", "dog cat"), 1);
  EXPECT_EQ(IsInWordList("ca", "dog cat"), 0);
  EXPECT_EQ(IsInWordList("", "dog"), 1);
  EXPECT_EQ(Verify(*s, "Cat"), SPRES_FOUND);
  EXPECT_STREQ(s->lowerCopy, "cat");
}

}  // namespace
}  // namespace spelling
