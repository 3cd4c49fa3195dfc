// Every word of the lists each built main dictionary was made from verifies,
// and a sample of the forms its word rules reach; a word that does not is
// printed by its known reason (single letters, words with digits, capitals the
// engine corrects), and a word of no known reason fails. The scan that starts
// at the word index judges a sample of them, and of words one letter off, as
// the scan from the block does.
#include <string>
#include <vector>

#include "oraclefixture.h"
#include "spelling/maindictionary.h"
#include "spelling/wordblocks.h"

namespace spelling {
namespace {

using namespace oracle;

class StoredWordListTest : public LanguageOracleTest {};

TEST_P(StoredWordListTest, EveryStoredWordVerifies) {
  const Language& l = Lang();
  const std::vector<std::string> words = LoadList(Path(l, ".words"));
  ASSERT_FALSE(words.empty());
  Differences missed;
  size_t checked = 0;
  for (size_t i = size_t(Shard()); i < words.size(); i += kShards) {
    ++checked;
    const uint16_t r = Verify(words[i]);
    if (r != SPRES_FOUND) missed.Add(MissedBecause(words[i], r), words[i]);
  }
  std::printf("%s shard %d: ", l.name, Shard());
  missed.Print("stored words", checked);
  EXPECT_EQ(missed.Unknown(), 0u);
}

// A verification's verdict with what the block scan recorded: the matches and the flags.
std::string Outcome(SpellerSession& s, const std::string& word) {
  s.requestCode = SPREQ_VERIFY;
  const uint16_t r = RunSpellerRequest(word.c_str(), s);
  std::string out = std::to_string(r) + " " + s.currentWord + " " + s.Alternative(0);
  const WordResult& w = *s.wordResult;
  for (int i = 0; i < w.matchCount; ++i)
    out += " " + std::to_string(w.matchClass[i]) + "/" + std::to_string(w.matchCase[i].word[0]) +
           "/" + std::to_string(w.matchFlags[i]);
  return out + " " + std::to_string(s.dictionary->wordFlags) + " " +
         std::to_string(s.dictionary->wordInfo) + " " + std::to_string(w.extra) + " " +
         std::to_string(w.partOfSpeechByte);
}

TEST_P(StoredWordListTest, TheWordIndexJudgesAsTheScanFromTheBlock) {
  const Language& l = Lang();
  const std::vector<std::string> words = LoadList(Path(l, ".words"));
  ASSERT_FALSE(words.empty());
  ASSERT_TRUE(m_speller->dictionary->wordIndex);
  SpellerConfig config;
  config.language = l.code;
  config.options = l.options;
  const std::string dos = std::string("C:\\WINDOWS\\") + l.file + ".DCT";
  config.mainPath = dos.c_str();
  std::unique_ptr<SpellerSession> scanned = CreateSpeller(config, 0);
  ASSERT_TRUE(scanned && scanned->open);
  scanned->dictionary->wordIndex.reset();
  size_t checked = 0, differ = 0;
  for (size_t i = size_t(Shard()); i < words.size(); i += 4 * kShards) {
    std::string w = words[i];
    for (int form = 0; form < 3; ++form) {
      // The word, one letter changed, one letter more.
      if (form == 1) w[w.size() / 2] = char(w[w.size() / 2] == 'e' ? 'a' : 'e');
      if (form == 2) w = words[i] + "s";
      ++checked;
      const std::string a = Outcome(*m_speller, w), b = Outcome(*scanned, w);
      if (a != b && differ++ < 10) ADD_FAILURE() << w << ": " << a << " against " << b;
    }
  }
  std::printf("%s shard %d: %zu words judged, %zu otherwise\n", l.name, Shard(), checked, differ);
  EXPECT_EQ(differ, 0u);
}

// The languages whose dictionaries leave forms to the word rules.
constexpr int kDerived[] = {1, 3, 4, 6};

class DerivedOracleTest : public LanguageOracleTest {
 protected:
  const Language& Lang() const override { return kLanguages[kDerived[GetParam() / kShards]]; }
};

TEST_P(DerivedOracleTest, FormsReachedThroughTheRulesVerify) {
  const Language& l = Lang();
  const std::vector<std::string> words = LoadList(Path(l, ".derived"), 12000);
  ASSERT_FALSE(words.empty());
  Differences missed;
  size_t checked = 0;
  for (size_t i = size_t(Shard()); i < words.size(); i += kShards) {
    ++checked;
    const uint16_t r = Verify(words[i]);
    if (r != SPRES_FOUND) missed.Add(MissedBecause(words[i], r), words[i]);
  }
  std::printf("%s shard %d: ", l.name, Shard());
  missed.Print("forms reached through the rules", checked);
  EXPECT_EQ(missed.Unknown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoredWordListTest,
                         ::testing::Range(0, int(std::size(kLanguages)) * kShards),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kLanguages[info.param / kShards].name) + "_" +
                                  std::to_string(info.param % kShards);
                         });

INSTANTIATE_TEST_SUITE_P(Languages, DerivedOracleTest,
                         ::testing::Range(0, int(std::size(kDerived)) * kShards),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kLanguages[kDerived[info.param / kShards]].name) +
                                  "_" + std::to_string(info.param % kShards);
                         });

}  // namespace
}  // namespace spelling
