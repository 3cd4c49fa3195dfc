// The word walk of the text layer's spelling check over a small dictionary: which words reach
// the handler, where they stand, and how a handler that changes the text is followed.
#include "spelling/textwords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spelling/tests/rulefixture.h"
#include "textengine/styledstring.h"

namespace spelling {
namespace {

// Runs WalkStyledTextWords over short texts and records what its handler is given. Walk puts the
// characters into a local styled text and passes a Seen through the handler's untyped state
// pointer; Collect appends to it and, when asked, stops the walk or replaces the word in that same
// text. The tests then compare the words, their ranges, the walk's return value and the text that
// is left.
struct Seen {
  std::vector<std::string> words;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  textengine::CStyledString* text = nullptr;
  // Replaces each word by this, when set.
  std::string replacement;
  // Stops at this word.
  std::string stopAt;
};

int16_t Collect(const char* word, int32_t length, int32_t start, int32_t end, void* state) {
  auto* seen = static_cast<Seen*>(state);
  seen->words.emplace_back(word, size_t(length));
  seen->ranges.emplace_back(start, end);
  // Tested before the replacement, so the word that stops the walk is recorded but left as it is
  // in the text.
  if (seen->stopAt == seen->words.back()) return 0;
  if (!seen->replacement.empty() && seen->text) {
    textengine::CStyledString left, right;
    // Both ends are copied out before the text is overwritten below. For teh at 0 to 3 in "teh
    // tset" the left part is empty and the right one is " tset".
    textengine::StyledLeft(left, *seen->text, start);
    textengine::StyledMidToEnd(right, *seen->text, end);
    textengine::CStyledString middle;
    textengine::InitStyledString(middle, seen->replacement.c_str(),
                                 int32_t(seen->replacement.size()));
    textengine::AppendStyledString(left, middle);
    textengine::AppendStyledString(left, right);
    *seen->text = std::move(left);
  }
  return 1;
}

class TextWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RuleDictionary rules(16);
    for (const char* w : {"this", "is", "a", "test", "of", "the", "words", "don't"}) rules.Add(w);
    m_session = rules.Open();
    ASSERT_TRUE(m_session);
  }
  Seen Walk(const std::string& chars, Seen seen = {}) {
    textengine::CStyledString text;
    textengine::InitStyledString(text, chars.c_str(), int32_t(chars.size()));
    seen.text = &text;
    m_last = WalkStyledTextWords(text, &Collect, &seen, m_session.get());
    m_result.assign(text.Text(), size_t(text.Length()));
    // The text is local to this call, so the returned Seen must not keep its address.
    seen.text = nullptr;
    return seen;
  }
  std::unique_ptr<SpellerSession> m_session;
  int16_t m_last = 0;
  std::string m_result;
};

TEST_F(TextWordsTest, OnlyUnknownWordsReachTheHandlerWithTheirPlaces) {
  const Seen seen = Walk("This is a tset of teh words, don't 42 x1y.");
  EXPECT_EQ(seen.words, (std::vector<std::string>{"tset", "teh", "x1y"}));
  // The end is one past the last letter: tset takes positions 10 to 13.
  EXPECT_EQ(seen.ranges[0], (std::pair<int32_t, int32_t>{10, 14}));
  EXPECT_EQ(seen.ranges[1], (std::pair<int32_t, int32_t>{18, 21}));
  EXPECT_EQ(m_last, 1);
}

TEST_F(TextWordsTest, BadTextsAreWalkedInBoundedTime) {
  const struct {
    const char* what;
    std::string text;
    size_t words;
  } cases[] = {
      {"empty", "", 0},
      {"separators only", std::string(5000, ' ') + std::string(5000, '.') + "''--", 0},
      {"a word past the longest checked", std::string(300, 'q'), 1},
      {"paragraph ends between words", "this\x12tset\x12is", 1},
      {"apostrophes alone", "' '' '''", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The 300 letters count as one word, not as several pieces.
    EXPECT_EQ(Walk(c.text).words.size(), c.words);
  }
}

TEST_F(TextWordsTest, AChangedTextIsWalkedOnBehindTheReplacement) {
  Seen change;
  // Longer than teh by six characters, so tset moves from 4 to 10; the walk has to follow that
  // shift, or the later cuts would land in the wrong place.
  change.replacement = "the words";
  const Seen seen = Walk("teh tset of xx", change);
  EXPECT_EQ(seen.words, (std::vector<std::string>{"teh", "tset", "xx"}));
  EXPECT_EQ(m_result, "the words the words of the words");
  Seen stop;
  stop.stopAt = "tset";
  EXPECT_EQ(Walk("teh tset xx", stop).words.size(), 2u);
  EXPECT_EQ(m_last, 0);
}

}  // namespace
}  // namespace spelling
