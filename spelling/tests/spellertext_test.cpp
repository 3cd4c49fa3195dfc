// The speller's text interface: one word, its suggestions, and the words of a whole text
// with their bounds, hyphens, dashes and the callback that may stop the check.
#include "spelling/spellertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spelling/speller.h"
#include "spelling/tests/rulefixture.h"

namespace spelling {
namespace {

using test::RuleDictionary;

std::unique_ptr<SpellerSession> English() {
  RuleDictionary d(16);
  for (const char* w : {"hello", "world", "well", "known", "it's", "the", "wide", "say"}) d.Add(w);
  return d.Open("TEXTCHECK.DCT");
}

struct Reported {
  std::string word;
  int32_t position;
  int count;
};

struct Recorder {
  std::vector<Reported> words;
  int stopAfter = 1000;
};

int Record(const char* word, const char* const*, int count, int32_t position, void* a, void* b) {
  auto* r = static_cast<Recorder*>(a);
  EXPECT_EQ(b, &r->words);
  r->words.push_back({word, position, count});
  return int(r->words.size()) < r->stopAfter ? 1 : 0;
}

std::vector<std::string> Check(SpellerSession& s, std::string_view text, int stopAfter = 1000) {
  Recorder r;
  r.stopAfter = stopAfter;
  CheckTextSpelling(text, &Record, &r, &r.words, s);
  std::vector<std::string> out;
  for (const Reported& w : r.words) {
    EXPECT_EQ(text.substr(size_t(w.position), w.word.size()), w.word);
    out.push_back(w.word);
  }
  return out;
}

TEST(SpellerTextTest, WordBounds) {
  struct Case {
    const char* token;
    uint16_t result;
    int start, end;
    uint8_t flags;
  } cases[] = {
      {"(hello)", 0, 1, 5, 0},
      {"hello,", 0, 0, 4, 0},
      {"hello.", 0, 0, 4, WB_PERIOD},
      {"hello-", 0, 0, 4, WB_TRAILING_HYPHEN},
      {"hello--", 0, 0, 4, 0},
      {"'tis", 0, 1, 3, WB_LEADING_APOSTROPHE},
      {"-ish", 0, 1, 3, WB_LEADING_HYPHEN},
      {"--ish", 0, 2, 4, 0},
      {"dogs'", 0, 0, 3, WB_TRAILING_APOSTROPHE},
      {"word!(", 0, 0, 3, WB_MISPLACED},
      {"a", SPRES_FAILED, 0, 0, 0},
      {"(a)", SPRES_FAILED, 1, 1, 0},
      {"...", SPRES_FAILED, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int start = -1, end = -1;
    uint8_t flags = 0xFF;
    EXPECT_EQ(FindWordBounds(c.token, start, end, flags), c.result) << c.token;
    if (c.result == 0) {
      EXPECT_EQ(start, c.start) << c.token;
      EXPECT_EQ(end, c.end) << c.token;
      EXPECT_EQ(flags, c.flags) << c.token;
    }
  }
}

TEST(SpellerTextTest, CheckWordCutsLongWordsAndReadsTypographicApostrophes) {
  auto s = English();
  EXPECT_EQ(CheckWord("it\x92s", -1, *s), 1);
  EXPECT_EQ(CheckWord("hellothere", 5, *s), 1);
  EXPECT_EQ(CheckWord("wrold", -1, *s), 0);
  EXPECT_EQ(CheckWord(std::string(300, 'x').c_str(), 300, *s), 0);
  SpellerSession closed;
  EXPECT_EQ(CheckWord("hello", -1, closed), 0);
}

TEST(SpellerTextTest, TextWords) {
  auto s = English();
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    std::vector<std::string> reported;
  } cases[] = {
      {"(hello) hello, a world.", {}},
      {"well-known", {}},
      {"wel-known", {"wel"}},
      {"well-knwn-wide", {"knwn"}},
      {"wrold--the helo", {"wrold", "helo"}},
      {"the--wrold", {"wrold"}},
      {"-- ((( ]]] - ' \x01\x12"
       "wrold\x12the",
       {"wrold"}},
      {"it\x92s 123 x1 wrold", {"wrold"}},
      {"x-\0\0d wrold\0helo"sv, {"wrold", "helo"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(*s, c.text), c.reported) << c.text;
}

TEST(SpellerTextTest, ACallbackAnsweringZeroEndsTheCheck) {
  auto s = English();
  EXPECT_EQ(Check(*s, "wrold helo wirld", 1), (std::vector<std::string>{"wrold"}));
  EXPECT_EQ(Check(*s, "wrold helo wirld", 2), (std::vector<std::string>{"wrold", "helo"}));
}

TEST(SpellerTextTest, TheCallbackGetsTheWordsSuggestions) {
  auto s = English();
  struct Got {
    std::vector<std::string> suggestions;
  } got;
  CheckTextSpelling(
      "say helo",
      [](const char* word, const char* const* list, int count, int32_t position, void* a, void*) {
        EXPECT_STREQ(word, "helo");
        EXPECT_EQ(position, 4);
        for (int i = 0; i < count; ++i) static_cast<Got*>(a)->suggestions.emplace_back(list[i]);
        return 1;
      },
      &got, nullptr, *s);
  ASSERT_FALSE(got.suggestions.empty());
  EXPECT_EQ(got.suggestions.front(), "hello");
}

}  // namespace
}  // namespace spelling

namespace spelling {
namespace {

// A word one slip away from a dictionary word is offered it: a letter left out (a vowel or
// another), one too many, two swapped, one wrong.
TEST(SpellerTextTest, AWordOneSlipAwayGetsTheDictionaryWord) {
  RuleDictionary d(16);
  for (const char* w : {"brown", "quick", "fox", "jumps", "over", "lazy", "dog", "string"})
    d.Add(w);
  auto s = d.Open("SLIPS.DCT");
  struct Case {
    const char* typed;
    const char* wanted;
  } cases[] = {{"brwn", "brown"},   {"bown", "brown"},  {"qick", "quick"},  {"strng", "string"},
               {"brownn", "brown"}, {"borwn", "brown"}, {"brpwn", "brown"}, {"quikc", "quick"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(CheckWord(c.typed, -1, *s), 0);
    std::vector<std::string> got;
    GetSuggestions(
        c.typed, 0,
        [](const char*, const char* const* list, int count, int32_t, void* a, void*) {
          for (int i = 0; i < count; ++i)
            static_cast<std::vector<std::string>*>(a)->emplace_back(list[i]);
          return 1;
        },
        &got, nullptr, *s);
    std::string all;
    for (const std::string& w : got) all += " " + w;
    EXPECT_NE(std::find(got.begin(), got.end(), c.wanted), got.end()) << all;
  }
}

}  // namespace
}  // namespace spelling
