// Tokens from any text through the verification of every language: bytes of
// every value, the longest words and one more, digits, marks, runs of
// separators, apostrophes and hyphens at both ends; and words of 64 letters
// made of rule words and compound parts, split at every place, so that the
// elision, clitic and compound analyses show that they end in bounded time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/testkit/cpuclock.h"
#include "spelling/speller.h"
#include "spelling/suggestions.h"
#include "spelling/tests/rulefixture.h"

namespace spelling {
namespace {

using test::RuleDictionary;
using test::Verify;

struct LanguageCase {
  const char* name;
  uint8_t language;
  // The pieces that long words are made of.
  std::vector<std::string> pieces;
};

std::unique_ptr<SpellerSession> Open(const LanguageCase& c) {
  RuleDictionary d(c.language);
  for (const char* w : {"a", "lo", "haus", "Haus", "zee", "egel", "ami", "da", "fazer", "parle"})
    d.Add(w, {0x32});
  if (c.language == 6 || c.language == 11) {
    d.words.clear();
    d.Add("Haus", {0x30, 0x7C});
    d.Add("haus", {0x30, 0x7C});
    d.Add("zee", {0x30, 0x7C});
    d.Add("ee", {0x30, 0x7C});
    d.Add("ss", {0x30, 0x7C});
    d.Add(
        "Stra\xDF"
        "e");
    d.tables.compoundBeginnings = {"Haus", "haus", "zee", "ee", "ss"};
    d.tables.linking = {"", "s", "en"};
    d.tables.linkClasses = {1, 1, 1};
    d.tables.endings = {{"s", "en", "e"}};
  } else if (c.language != 16) {
    for (const char* r : {"l'", "d'", "qu'", "c'", "j'"}) d.Rule(r, 0xFFFF, true);
    for (const char* r : {"-t-il", "-il", "-lo", "-o", "-y", "lo", "la", "me", "melo", "glielo"})
      d.Rule(r, 0xFFFF);
  }
  return d.Open();
}

const LanguageCase kCases[] = {
    {"English", 16, {"a", "-", "'", "."}},
    {"French", 5, {"l'", "a", "-t-il", "-il", "parle", "'", "-"}},
    {"German", 6, {"haus", "ss", "s", "-", "1"}},
    {"Spanish", 8, {"da", "melo", "me", "\xE1", "lo"}},
    {"Italian", 9, {"c'", "lo", "glielo", "a", "'"}},
    {"Dutch", 11, {"zee", "ee", "\xEB", "-", "\xFD"}},
    {"Portuguese", 12, {"fazer", "-lo", "-o", "\xEA", "-"}},
};

class BadInputTest : public ::testing::TestWithParam<int> {};

uint16_t Check(SpellerSession& s, const std::string& token, double& slowest) {
  const auto started = testkit::ThreadCpuClock::now();
  const uint16_t r = Verify(s, token.c_str());
  const double ms =
      std::chrono::duration<double, std::milli>(testkit::ThreadCpuClock::now() - started).count();
  if (ms > slowest) slowest = ms;
  return r;
}

bool KnownResult(uint16_t r) {
  return r == SPRES_FOUND || r == SPRES_NOT_FOUND || r == SPRES_CHANGED || r == SPRES_FLAGGED ||
         r == SPRES_NO_WORD || r == SPRES_FAILED;
}

TEST_P(BadInputTest, EveryKindOfTokenHasAnAnswer) {
  const LanguageCase& c = kCases[GetParam()];
  auto s = Open(c);
  ASSERT_TRUE(s && s->open);
  double slowest = 0;
  std::vector<std::string> tokens;
  for (int b = 1; b < 256; ++b) {
    tokens.push_back(std::string(1, char(b)));
    tokens.push_back("a" + std::string(1, char(b)) + "b");
    tokens.push_back(std::string(3, char(b)));
  }
  for (const char* t :
       {"---",   "''''",    "-'-'",     "'abc'", "-abc-",    "....", "a.b.c.d", "12345",
        "12abc", "=",       "====",     "a=b=c", "\x83\x83", "a--b", "'-'-'-",  "l'",
        "-il",   "...a...", "\xFD\xFD", "?*",    "*",        "a?b"})
    tokens.push_back(t);
  // The longest word and one more.
  tokens.push_back(std::string(64, 'a'));
  tokens.push_back(std::string(63, 'a') + "-");
  tokens.push_back("'" + std::string(63, 'b'));
  for (const std::string& t : tokens) {
    s->tokenFlags[TOKEN_PERIOD] = uint8_t(t.size() % 2);
    const uint16_t r = Check(*s, t, slowest);
    EXPECT_TRUE(KnownResult(r)) << r;
  }
  s->tokenFlags[TOKEN_PERIOD] = 0;
  EXPECT_EQ(Verify(*s, std::string(65, 'a').c_str()), SPRES_FAILED);
  EXPECT_EQ(Verify(*s, (std::string(64, 'a') + "=").c_str()), SPRES_FAILED);
  EXPECT_LT(slowest, 500.0);
}

TEST_P(BadInputTest, LongWordsOfRulePartsSplitEveryWay) {
  const LanguageCase& c = kCases[GetParam()];
  auto s = Open(c);
  ASSERT_TRUE(s && s->open);
  double slowest = 0;
  for (const std::string& piece : c.pieces) {
    // The piece over and over to 64 characters, then with a mark or
    // another piece at every place.
    std::string word;
    while (word.size() < 64) word += piece;
    word.resize(64);
    EXPECT_TRUE(KnownResult(Check(*s, word, slowest)));
    // German nouns and words at a sentence start have a capital initial.
    word[0] = char(RaiseUpper(uint8_t(word[0])));
    for (size_t at = 1; at < 64; ++at) {
      for (const std::string& insert : {std::string("-"), std::string("'"), c.pieces[0]}) {
        std::string split = word.substr(0, at) + insert + word.substr(at);
        split.resize(64);
        EXPECT_TRUE(KnownResult(Check(*s, split, slowest)));
      }
    }
    for (int flag = 0; flag < 5; ++flag) {
      s->tokenFlags[flag] = 1;
      EXPECT_TRUE(KnownResult(Check(*s, word, slowest)));
      s->tokenFlags[flag] = 0;
    }
  }
  EXPECT_LT(slowest, 500.0) << c.name;
}

TEST_P(BadInputTest, SuggestionMatchersStayBounded) {
  const LanguageCase& c = kCases[GetParam()];
  auto s = Open(c);
  ASSERT_TRUE(s && s->open);
  const MainDictionary& d = *s->dictionary;
  std::string ab;
  std::string ba;
  for (int i = 0; i < 32; ++i) {
    ab += "ab";
    ba += "ba";
  }
  const auto started = testkit::ThreadCpuClock::now();
  // Transpositions are free at every letter: the matcher must not try them
  // all.
  MatchWordEdits(d, ab.c_str(), 64, ba.c_str(), 64, 5, 5, 5, 5, 5);
  MatchWordEdits(d, std::string(64, 'a').c_str(), 64, std::string(63, 'a').c_str(), 63, 9, 9, 9, 9,
                 9);
  const uint8_t key[4] = {'a', 'b', 'a', 'b'};
  MatchKey(d, key, 4, ba.c_str(), 64, 9, 9, 9, 9);
  const double ms =
      std::chrono::duration<double, std::milli>(testkit::ThreadCpuClock::now() - started).count();
  EXPECT_LT(ms, 2000.0);
  for (int m = 0; m < d.methodCount; ++m) {
    Verify(*s, std::string(64, 'q').c_str());
    s->requestCode = SPREQ_SUGGEST + 1;
    EXPECT_NE(RunSuggestionMethod(m, *s), SPRES_FAILED);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BadInputTest, ::testing::Range(0, int(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kCases[info.param].name);
                         });

}  // namespace
}  // namespace spelling
