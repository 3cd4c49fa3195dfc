// Every word of the lists each built main dictionary was made from verifies,
// and a sample of the forms its word rules reach; a word that does not is
// printed by its known reason (single letters, words with digits, capitals the
// engine corrects), and a word of no known reason fails.
#include <string>
#include <vector>

#include "oraclefixture.h"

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
