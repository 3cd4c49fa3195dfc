// The word walk of the text layer's spelling check with the built US English dictionary: the
// words it flags in a text are those hunspell rejects with the Debian dictionary it was made
// from.
#include <set>
#include <string>
#include <vector>

#include "oraclefixture.h"
#include "spelling/textwords.h"
#include "textengine/styledstring.h"

namespace spelling {
namespace {

using namespace oracle;

int16_t Flag(const char* word, int32_t length, int32_t, int32_t, void* state) {
  static_cast<std::vector<std::string>*>(state)->emplace_back(word, size_t(length));
  return 1;
}

class TextWordsOracleTest : public LanguageOracleTest {
 protected:
  const Language& Lang() const override { return kLanguages[0]; }
};

TEST_F(TextWordsOracleTest, TheFlaggedWordsAreThoseHunspellRejects) {
  const std::string chars =
      "The quick brown fox jumpd over the lazzy dog. Spelling is hard: recieve, definately "
      "and acommodate are often misspelled, while separate and necessary are not. Thier "
      "neighbours' colour stayed in the garden untill Tuesday.";
  textengine::CStyledString text;
  ASSERT_EQ(textengine::InitStyledString(text, chars.c_str(), int32_t(chars.size())), 0);
  std::vector<std::string> flagged;
  EXPECT_EQ(WalkStyledTextWords(text, &Flag, &flagged, m_speller.get()), 1);
  // Every word of the text, as the walk cuts it, through hunspell.
  const Oracle oracle(Lang());
  std::vector<std::string> rejected;
  std::string word;
  for (size_t i = 0; i <= chars.size(); ++i) {
    const char c = i < chars.size() ? chars[i] : ' ';
    const bool inner = c == '\'' && !word.empty() && i + 1 < chars.size() &&
                       std::isalnum(static_cast<unsigned char>(chars[i + 1]));
    if (std::isalnum(static_cast<unsigned char>(c)) || inner) {
      word += c;
      continue;
    }
    if (!word.empty() && !oracle.Accepts(word)) rejected.push_back(word);
    word.clear();
  }
  EXPECT_EQ(flagged, rejected);
  EXPECT_EQ(flagged,
            (std::vector<std::string>{"jumpd", "lazzy", "recieve", "definately", "acommodate",
                                      "Thier", "neighbours", "colour", "untill"}));
}

}  // namespace
}  // namespace spelling
