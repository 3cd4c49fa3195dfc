// The suggestion phases over a small English dictionary: the alternatives list, the ranking by
// similarity, the method runs across calls, the split into two words, the word-list edits, and
// the pattern and letters listings.
#include "spelling/suggestdriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "spelling/maindictionary.h"
#include "spelling/speller.h"
#include "spelling/spellertext.h"
#include "spelling/tests/rulefixture.h"
#include "spelling/wordlistsession.h"

namespace spelling {
namespace {

using test::RuleDictionary;
using test::Verify;

// Checks the suggestion phases on sessions opened over a sixteen-word dictionary with one listed
// misspelling and the ie/ei substitutions. A test typically has Verify or CheckWord refuse a word,
// sets requestCode and runs one phase. The phases leave their results in the session's
// alternatives list, which Alternatives copies out in order and AsSet reduces to membership. The
// refused word stays in the session, so a request that passes emptyWord still works on it.
std::unique_ptr<SpellerSession> English() {
  RuleDictionary d(16);
  for (const char* w : {"the", "cat", "world", "word", "hello", "help", "am", "an", "at", "ant",
                        "act", "tact", "bat", "weird", "receive", "there"})
    d.Add(w);
  d.tables.misspellings = {{"teh", "the"}};
  d.tables.substitutions = {{"ie", "ei"}, {"ei", "ie"}};
  return d.Open("DRIVER.DCT");
}

std::vector<std::string> Alternatives(const SpellerSession& s) {
  std::vector<std::string> out;
  for (uint16_t i = 0; i < s.alternativeCount; ++i) out.emplace_back(s.Alternative(i));
  return out;
}

std::set<std::string> AsSet(const std::vector<std::string>& v) {
  return {v.begin(), v.end()};
}

// Every suggestion GetSuggestions hands over for a word that was just checked.
std::vector<std::string> SuggestionsFor(SpellerSession& s, const char* word) {
  // The check has to refuse the word, returning 0, before suggestions are asked for. EXPECT is
  // used because GoogleTest's ASSERT macros need a function that returns void.
  EXPECT_EQ(CheckWord(word, -1, s), 0) << word;
  std::vector<std::string> out;
  GetSuggestions(
      word, 0,
      [](const char*, const char* const* list, int count, int32_t, void* a, void*) {
        // The lambda captures nothing; the vector reaches it through the first context pointer,
        // passed as &out below.
        auto* v = static_cast<std::vector<std::string>*>(a);
        for (int i = 0; i < count; ++i) v->emplace_back(list[i]);
        return 1;
      },
      &out, nullptr, s);
  return out;
}

TEST(SuggestDriverTest, TheAlternativesListRefusesRepeatsAndOverflow) {
  SpellerSession s;
  EXPECT_EQ(AddAlternative("word", 4, s), SPRES_FOUND);
  EXPECT_EQ(AddAlternative("word", 4, s), SPRES_NOT_FOUND);
  EXPECT_EQ(AddAlternative("wordy", 4, s), SPRES_NOT_FOUND);  // the same four letters
  EXPECT_EQ(s.alternativeCount, 1);
  // Nine words of 19 letters bring the bytes to 180: 20 more would reach 200.
  s.ClearAlternatives();
  for (int i = 0; i < 9; ++i) {
    // A different letter for each word keeps them from being refused as repeats, so only the byte
    // total matters below: 180 + 20 is refused, 180 + 19 is taken.
    std::string w(19, char('a' + i));
    EXPECT_EQ(AddAlternative(w.c_str(), 19, s), SPRES_FOUND);
  }
  EXPECT_EQ(AddAlternative("abcdefghijklmnopqrst", 20, s), SPRES_NOT_FOUND);
  EXPECT_EQ(AddAlternative("abcdefghijklmnopqrs", 19, s), SPRES_FOUND);
  s.ClearAlternatives();
  // Short words test the other limit: twenty of them, xa to xt, come nowhere near 200 bytes, so zz
  // is refused by the count.
  for (int i = 0; i < 20; ++i) {
    const char w[3] = {'x', char('a' + i), 0};
    EXPECT_EQ(AddAlternative(w, 2, s), SPRES_FOUND);
  }
  EXPECT_EQ(AddAlternative("zz", 2, s), SPRES_NOT_FOUND);
  EXPECT_EQ(s.alternativeCount, SPELLER_MAX_ALTERNATIVES);
}

TEST(SuggestDriverTest, SimilarityScores) {
  // A lower score means more alike. An exact match gives minus its length, so -4 for four letters
  // and -7 for seven; teh against the gives 15, and cat against dog, with no letter in common, 48.
  struct Case {
    const char* reference;
    const char* candidate;
    int score;
  } cases[] = {
      {"word", "word", -4},    {"receive", "receive", -7},
      {"abc", "cab", 16 - 2},  // same letters: only the last letter and the run count
      {"teh", "the", 16 - 1},  {"hello", "helo", 4 - 3},  // a doubled letter counts once
      {"cat", "dog", 16 + 32},  // every letter differs: 3 + 2 + 3 on each side
      {"Word", "wORD", -4},     // capitals do not count
  };
  for (const Case& c : cases)
    EXPECT_EQ(SimilarityScore(c.reference, int(std::strlen(c.reference)), c.candidate,
                              int(std::strlen(c.candidate))),
              c.score)
        << c.reference << " / " << c.candidate;
}

TEST(SuggestDriverTest, RankingSortsTheRangeByScore) {
  auto s = English();
  ASSERT_EQ(Verify(*s, "wrod"), SPRES_NOT_FOUND);
  s->ClearAlternatives();
  for (const char* w : {"dog", "wold", "rod", "wood", "word"})
    AddAlternative(w, int(std::strlen(w)), *s);
  // Positions 1 to 4 hold wold, rod, wood and word, and are scored against wrod, the word just
  // checked. word has the same letters as wrod and comes first.
  RankAlternatives(s->currentWord, 1, 4, *s);
  // "dog" stays first: it is outside the range.
  EXPECT_EQ(Alternatives(*s), (std::vector<std::string>{"dog", "word", "wood", "rod", "wold"}));
}

TEST(SuggestDriverTest, MethodsStopAtTheFirstProductiveOneThenGoOnToTheLimit) {
  auto s = English();
  ASSERT_EQ(Verify(*s, "wrold"), SPRES_NOT_FOUND);
  s->requestCode = SPREQ_SUGGEST;
  EXPECT_EQ(RunSpellerRequest(s->emptyWord, *s), SPRES_FOUND);
  const MainDictionary& d = *s->dictionary;
  const int first = d.currentMethod;
  EXPECT_GT(s->alternativeCount, 0);
  EXPECT_EQ(d.methodContinue, 1);
  // The limit depends on where the first call stopped: from method 2 it is at most 10, from method
  // 5 at most 9.
  EXPECT_LE(d.methodBound, first + (first <= 3 ? 8 : 4));
  // The next call runs the methods up to the limit, and the one after finds them exhausted.
  RunSpellerRequest(s->emptyWord, *s);
  EXPECT_LE(d.currentMethod, d.methodBound);
  EXPECT_NE(AsSet(Alternatives(*s)).count("world"), 0u);
}

TEST(SuggestDriverTest, SuggestionsOfCommonSlips) {
  auto s = English();
  struct Case {
    const char* typed;
    const char* wanted;
  } cases[] = {{"teh", "the"},     {"wierd", "weird"}, {"recieve", "receive"},
               {"wrold", "world"}, {"helo", "hello"},  {"Teh", "The"}};
  // The wanted word may stand anywhere in the result, since neighbours may be offered too. Teh has
  // to give The, so the typed capital must carry over.
  for (const Case& c : cases) {
    const std::vector<std::string> got = SuggestionsFor(*s, c.typed);
    EXPECT_NE(AsSet(got).count(c.wanted), 0u) << c.typed;
    EXPECT_LE(got.size(), size_t(SPELLER_MAX_ALTERNATIVES));
  }
}

TEST(SuggestDriverTest, SplitIntoTwoWords) {
  auto s = English();
  ASSERT_EQ(Verify(*s, "thecat"), SPRES_NOT_FOUND);
  // SuggestSplitWords is called directly, so the test sets the request code itself, after Verify
  // and again for each word in the loop below.
  s->requestCode = SPREQ_SUGGEST + 2;
  EXPECT_EQ(SuggestSplitWords(*s), SPRES_FOUND);
  EXPECT_EQ(Alternatives(*s), (std::vector<std::string>{"the cat"}));
  // Five letters are never split, nor a word whose halves are no words.
  for (const char* w : {"atcat", "thexyz"}) {
    // atcat would split into at and cat, both in the dictionary, so only its length refuses it.
    // thexyz is long enough, but xyz is no word.
    ASSERT_EQ(Verify(*s, w), SPRES_NOT_FOUND);
    s->requestCode = SPREQ_SUGGEST + 2;
    EXPECT_EQ(SuggestSplitWords(*s), SPRES_NOT_FOUND) << w;
    EXPECT_EQ(s->alternativeCount, 0) << w;
  }
  EXPECT_NE(AsSet(SuggestionsFor(*s, "thecat")).count("the cat"), 0u);
}

TEST(SuggestDriverTest, WordListEditsSuggestTheListsWordsWithTheirCapitals) {
  auto s = English();
  auto list = CreateSpellCheckerPart();
  ASSERT_TRUE(list);
  list->AddWord("Inkstra", WordAttributes{});
  list->AddWord("zyxwv", WordAttributes{});
  ASSERT_NE(AttachWordList(list->GetWordListRequest(), *s), 0);
  // Each row is one slip away from a list word: two letters swapped, one doubled, one missing, the
  // last one changed, and a swap again. Inkstra must come back with its capital although the typed
  // forms are in small letters.
  struct Case {
    const char* typed;
    const char* wanted;
  } cases[] = {{"inkstar", "Inkstra"},
               {"inkstrra", "Inkstra"},
               {"inksra", "Inkstra"},
               {"inkstro", "Inkstra"},
               {"zyxvw", "zyxwv"}};
  for (const Case& c : cases)
    EXPECT_NE(AsSet(SuggestionsFor(*s, c.typed)).count(c.wanted), 0u) << c.typed;
  // Without a list the methods give nothing.
  DetachWordList(s->attachmentIds[0], *s);
  ASSERT_EQ(Verify(*s, "zyxvw"), SPRES_NOT_FOUND);
  s->requestCode = SPREQ_SUGGEST + 4;
  EXPECT_EQ(RunWordListMethods(*s), SPRES_NOT_FOUND);
}

TEST(SuggestDriverTest, PatternListings) {
  auto s = English();
  auto list = CreateSpellCheckerPart();
  list->AddWord("ax", WordAttributes{});
  // A ? stands for exactly one letter, so ?at finds bat and cat but not at, and a? leaves out ant
  // and act. Whole sets are compared, so an extra match fails too.
  struct Case {
    const char* pattern;
    std::set<std::string> words;
  } cases[] = {{"a?", {"am", "an", "at"}},
               {"?at", {"bat", "cat"}},
               {"a*", {"am", "an", "at", "ant", "act"}},
               {"*ll*", {"hello"}},
               {"qq?", {}}};
  for (const Case& c : cases) {
    s->requestCode = SPREQ_PATTERN;
    const uint16_t r = RunSpellerRequest(c.pattern, *s);
    EXPECT_EQ(r, c.words.empty() ? SPRES_NOT_FOUND : SPRES_FOUND) << c.pattern;
    EXPECT_EQ(AsSet(Alternatives(*s)), c.words) << c.pattern;
  }
  // The second call gives the attached lists' matches instead.
  ASSERT_NE(AttachWordList(list->GetWordListRequest(), *s), 0);
  s->requestCode = SPREQ_PATTERN;
  // requestCode stays set for the calls that follow. An empty pattern goes on with the last one:
  // first ax from the attached list, then nothing.
  ASSERT_EQ(RunSpellerRequest("a?", *s), SPRES_FOUND);
  EXPECT_EQ(RunSpellerRequest("", *s), SPRES_FOUND);
  EXPECT_EQ(Alternatives(*s), (std::vector<std::string>{"ax"}));
  EXPECT_EQ(RunSpellerRequest("", *s), SPRES_NOT_FOUND);
  // A pattern longer than the longest word fails.
  EXPECT_EQ(RunSpellerRequest("??????????????????", *s), SPRES_FAILED);
}

TEST(SuggestDriverTest, LetterListings) {
  auto s = English();
  // A letter may be used only as often as it is given, and not every letter has to be used: tca
  // gives at, act and cat, while the word tact needs a second t.
  struct Case {
    const char* letters;
    uint16_t result;
    std::set<std::string> words;
  } cases[] = {{"tca", SPRES_FOUND, {"act", "at", "cat"}},
               {"tact", SPRES_FOUND, {"act", "at", "cat", "tact"}},
               {"qqq", SPRES_NOT_FOUND, {}},
               {"abcdefghijklmnopqrstuvwxyz", SPRES_FAILED, {}}};
  for (const Case& c : cases) {
    s->requestCode = SPREQ_LETTERS;
    EXPECT_EQ(RunSpellerRequest(c.letters, *s), c.result) << c.letters;
    if (c.result != SPRES_FAILED) {
      EXPECT_EQ(AsSet(Alternatives(*s)), c.words) << c.letters;
    }
  }
}

}  // namespace
}  // namespace spelling
