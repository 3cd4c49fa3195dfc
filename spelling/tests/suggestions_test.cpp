// The dictionary's suggestion methods: the edit matchers, the candidate keys
// drawn from the inventory of word beginnings, the misspelling table, the
// accent variants and the capitals of what they offer.
#include "spelling/suggestions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "spelling/speller.h"
#include "spelling/tests/rulefixture.h"

namespace spelling {
namespace {

using test::RuleDictionary;
using test::Verify;

std::unique_ptr<SpellerSession> English() {
  RuleDictionary d(16);
  for (const char* w : {"hello", "help", "held", "world", "word", "apple", "the", "there", "Paris",
                        "sorry", "receive"})
    d.Add(w);
  d.tables.misspellings = {{"teh", "the"}, {"alot", "a lot"}};
  d.tables.substitutions = {{"ie", "ei"}, {"ei", "ie"}, {"y", "ie"}};
  return d.Open();
}

// The method of a type among the dictionary's methods.
int MethodOfType(const MainDictionary& d, int type) {
  for (int m = 0; m < d.methodCount; ++m)
    if (d.methodTable.Bytes()[METHOD_TYPE * d.methodCount + m] == type) return m;
  return -1;
}

std::set<std::string> Suggestions(const SpellerSession& s) {
  std::set<std::string> out;
  for (uint16_t i = 0; i < s.alternativeCount; ++i) out.insert(s.Alternative(i));
  return out;
}

// Runs one method on a word the verification did not accept.
std::set<std::string> Suggest(SpellerSession& s, const char* word, int type) {
  EXPECT_EQ(Verify(s, word), SPRES_NOT_FOUND) << word;
  s.requestCode = SPREQ_SUGGEST + 1;
  const int m = MethodOfType(*s.dictionary, type);
  EXPECT_GE(m, 0);
  EXPECT_EQ(RunSuggestionMethod(m, s), SPRES_FOUND);
  return Suggestions(s);
}

TEST(SuggestionsTest, EditMatcherBudgets) {
  auto s = English();
  const MainDictionary& d = *s->dictionary;
  // Two letters swapped in the middle cost nothing.
  EXPECT_EQ(MatchWordEdits(d, "world", 5, "wrold", 5, 0, 0, 0, 0, 0), SPRES_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "receive", 7, "recieve", 7, 0, 0, 0, 0, 0), SPRES_FOUND);
  // A doubled letter after the first is free, a doubled first letter is not.
  EXPECT_EQ(MatchWordEdits(d, "apple", 5, "appple", 6, 0, 0, 0, 0, 1), SPRES_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "apple", 5, "aapple", 6, 0, 0, 0, 0, 1), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "aapple", 6, "apple", 5, 0, 0, 0, 0, 1), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "apple", 5, "aaple", 5, 0, 0, 0, 0, 1), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "sorry", 5, "ssory", 5, 0, 0, 0, 0, 1), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "sorry", 5, "sory", 4, 0, 0, 0, 0, 1), SPRES_FOUND);
  // Changes cost the budget of their kind: a vowel for a vowel, any other.
  EXPECT_EQ(MatchWordEdits(d, "held", 4, "hold", 4, 1, 1, 0, 0, 0), SPRES_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "held", 4, "hold", 4, 1, 0, 0, 0, 0), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "held", 4, "herd", 4, 1, 1, 0, 0, 0), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "held", 4, "herd", 4, 1, 0, 1, 0, 0), SPRES_FOUND);
  // The length budget bounds the difference of the lengths.
  EXPECT_EQ(MatchWordEdits(d, "help", 4, "hel", 3, 1, 0, 1, 0, 0), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchWordEdits(d, "help", 4, "hel", 3, 1, 0, 1, 0, 1), SPRES_FOUND);
}

TEST(SuggestionsTest, KeyMatcherAndAbbreviations) {
  auto s = English();
  const MainDictionary& d = *s->dictionary;
  const uint8_t key[4] = {'h', 'e', 'l', 'l'};
  EXPECT_EQ(MatchKey(d, key, 4, "hello", 5, 0, 0, 0, 0), SPRES_FOUND);
  EXPECT_EQ(MatchKey(d, key, 4, "hlelo", 5, 0, 0, 0, 0), SPRES_NOT_FOUND);  // no budget at all
  EXPECT_EQ(MatchKey(d, key, 4, "hlelo", 5, 1, 0, 0, 0), SPRES_FOUND);      // swapped: free
  EXPECT_EQ(MatchKey(d, key, 4, "hallo", 5, 0, 0, 0, 0), SPRES_NOT_FOUND);
  EXPECT_EQ(MatchKey(d, key, 4, "hallo", 5, 1, 1, 0, 0), SPRES_FOUND);
  const uint8_t shortKey[4] = {'t', 'h', 'e', ' '};
  EXPECT_EQ(MatchKey(d, shortKey, 4, "the", 3, 0, 0, 0, 0), SPRES_FOUND);
  EXPECT_EQ(MatchKey(d, shortKey, 4, "them", 4, 0, 0, 0, 0), SPRES_NOT_FOUND);

  EXPECT_EQ(MatchAbbreviation(d, "etc.", 4, "etc", 3), SPRES_FOUND);
  EXPECT_EQ(MatchAbbreviation(d, "usa", 3, "u.s.a.", 6), SPRES_FOUND);
  EXPECT_EQ(MatchAbbreviation(d, "usa", 3, "usax", 4), SPRES_FOUND);
  EXPECT_EQ(MatchAbbreviation(d, "usa", 3, "uza", 3), SPRES_NOT_FOUND);
}

TEST(SuggestionsTest, ListedMisspellings) {
  auto s = English();
  EXPECT_EQ(Suggest(*s, "teh", 5), std::set<std::string>{"the"});
  EXPECT_EQ(s->alternativeCount, 1);
  EXPECT_EQ(Suggest(*s, "alot", 5), std::set<std::string>{"a lot"});
  EXPECT_EQ(Suggest(*s, "Teh", 5), std::set<std::string>{"The"});
  EXPECT_TRUE(Suggest(*s, "tey", 5).empty());
}

TEST(SuggestionsTest, KeysAndScansKeepTheInputsCapitals) {
  auto s = English();
  const std::set<std::string> small = Suggest(*s, "helo", 1);
  EXPECT_TRUE(small.count("hello")) << small.size();
  EXPECT_FALSE(small.count("world"));
  const std::set<std::string> capital = Suggest(*s, "Helo", 1);
  EXPECT_TRUE(capital.count("Hello"));
  EXPECT_FALSE(capital.count("hello"));
  const std::set<std::string> capitals = Suggest(*s, "HELO", 1);
  EXPECT_TRUE(capitals.count("HELLO"));
  // A word the dictionary holds with a capital keeps it.
  EXPECT_TRUE(Suggest(*s, "parsi", 1).count("Paris"));
}

TEST(SuggestionsTest, AccentVariants) {
  RuleDictionary d(5, 64);
  d.Add("\xE9t\xE9");  // été
  d.Add("caf\xE9");    // café
  d.Add("mer");
  d.tables.substitutions = {{"e", "\xE9"}, {"\xE9", "e"}, {"e", "\xE8"}};
  auto s = d.Open();
  EXPECT_EQ(Verify(*s, "ete"), SPRES_NOT_FOUND);
  s->requestCode = SPREQ_SUGGEST + 1;
  EXPECT_EQ(FindAccentVariants("ete", 3, *s), 1);
  EXPECT_STREQ(s->Alternative(0), "\xE9t\xE9");
  s->ClearAlternatives();
  EXPECT_EQ(Verify(*s, "cafe"), SPRES_NOT_FOUND);
  s->requestCode = SPREQ_SUGGEST + 1;
  EXPECT_EQ(FindAccentVariants("cafe", 4, *s), 1);
  EXPECT_STREQ(s->Alternative(0), "caf\xE9");
  s->ClearAlternatives();
  // No accent pair applies to these letters.
  EXPECT_EQ(FindAccentVariants("mxr", 3, *s), 0);
}

TEST(SuggestionsTest, StripAccentsByMode) {
  auto s = English();
  char word[SPELLER_WORD_SIZE];
  std::strcpy(word, "\xC9T\xC9 \xE9t\xE9");  // ÉTÉ été
  StripAccents(word, 1, *s);
  EXPECT_STREQ(word, "ETE \xE9t\xE9");
  std::strcpy(word, "\xE9t\xE8 \xEAtre");  // été être: acute and grave go
  StripAccents(word, 3, *s);
  EXPECT_STREQ(word, "ete \xEAtre");
  EXPECT_EQ(s->wordResult->status & WRST_STRIPPED, WRST_STRIPPED);
  std::strcpy(word, "zee\xEBgel");
  s->compoundArea->position = 3;
  StripAccents(word, 2, *s);
  EXPECT_STREQ(word, "zeeegel");
  EXPECT_EQ(PlainLetter(0xC0), 'A');
  EXPECT_EQ(PlainLetter('b'), 'b');
}

TEST(SuggestionsTest, TheListIsBounded) {
  auto s = English();
  Verify(*s, "xyzzy");
  s->requestCode = SPREQ_SUGGEST + 1;
  LetterMask none;
  for (int i = 0; i < 25; ++i) {
    char w[8] = {'w', 'o', 'r', 'd', char('a' + i), 0};
    const uint16_t r = AddSuggestion(w, 5, CASE_NONE, none, *s);
    EXPECT_EQ(r, i < SPELLER_MAX_ALTERNATIVES ? SPRES_FOUND : SPRES_FAILED) << i;
  }
  EXPECT_EQ(s->alternativeCount, SPELLER_MAX_ALTERNATIVES);
}

}  // namespace
}  // namespace spelling
