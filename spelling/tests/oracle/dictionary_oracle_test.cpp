// The built US English dictionary against hunspell with Debian's en_US files:
// every source word is found as spelled there, one-edit words that hunspell
// rejects are not found, and the verdicts on other capitals are tallied by
// class so that the differences of the engine's capitals rules stay visible.
#include <gtest/gtest.h>
#include <hunspell.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "spelling/speller.h"

namespace spelling {
namespace {

constexpr int kShards = 8;

std::vector<std::string> LoadWords() {
  std::vector<std::string> words;
  std::ifstream in(QLAM_WORDS, std::ios::binary);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) words.push_back(line);
  return words;
}

const std::vector<std::string>& Words() {
  static const std::vector<std::string> s_words = LoadWords();
  return s_words;
}

class Oracle {
 public:
  Oracle() : m_handle(Hunspell_create(HUNSPELL_AFF, HUNSPELL_DIC)) {}
  ~Oracle() { Hunspell_destroy(m_handle); }
  bool Accepts(const std::string& ansi) const {
    return Hunspell_spell(m_handle, platform::AnsiToUtf8(ansi).c_str()) != 0;
  }

 private:
  Hunhandle* m_handle;
};

class DictionaryOracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(QLAM_DCT, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << QLAM_DCT;
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/QLAM9150.DCT"), bytes));
    SpellerConfig config;
    config.language = 16;
    config.options = 128;
    config.mainPath = "C:\\WINDOWS\\QLAM9150.DCT";
    m_speller = CreateSpeller(config, 0);
    ASSERT_TRUE(m_speller);
    ASSERT_EQ(m_speller->open, 1) << std::hex << m_speller->status;
    ASSERT_FALSE(Words().empty());
  }
  uint16_t Verify(const std::string& word) {
    m_speller->requestCode = SPREQ_VERIFY;
    return RunSpellerRequest(word.c_str(), *m_speller);
  }
  std::unique_ptr<SpellerSession> m_speller;
};

class SourceWordsTest : public DictionaryOracleTest, public ::testing::WithParamInterface<int> {};

TEST_P(SourceWordsTest, AreFoundAsSpelled) {
  const std::vector<std::string>& words = Words();
  size_t checked = 0;
  std::vector<std::string> missed;
  for (size_t i = size_t(GetParam()); i < words.size(); i += kShards) {
    ++checked;
    if (Verify(words[i]) != SPRES_FOUND) missed.push_back(words[i]);
  }
  for (size_t i = 0; i < missed.size() && i < 20; ++i) ADD_FAILURE() << "not found: " << missed[i];
  EXPECT_TRUE(missed.empty()) << missed.size() << " of " << checked;
}

INSTANTIATE_TEST_SUITE_P(Shards, SourceWordsTest, ::testing::Range(0, kShards));

// One random edit of a word: deletion, insertion, substitution or
// transposition, with small letters.
std::string Edit(const std::string& w, std::mt19937& rng) {
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string e = w;
  const int kind = int(rng() % 4);
  const size_t n = w.size();
  const size_t p = rng() % (n + 1);
  switch (kind) {
    case 0:
      if (n > 1) e.erase(p % n, 1);
      break;
    case 1:
      e.insert(p, 1, char(letter(rng)));
      break;
    case 2:
      e[p % n] = char(letter(rng));
      break;
    default:
      if (n > 1) std::swap(e[p % (n - 1)], e[p % (n - 1) + 1]);
      break;
  }
  return e;
}

TEST_F(DictionaryOracleTest, RejectsOneEditWordsThatHunspellRejects) {
  const Oracle oracle;
  const std::vector<std::string>& words = Words();
  const std::set<std::string> source(words.begin(), words.end());
  std::mt19937 rng(45);
  std::map<uint16_t, size_t> results;
  std::vector<std::string> accepted;
  size_t sampled = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string e = Edit(words[rng() % words.size()], rng);
    if (e.empty() || source.count(e) || oracle.Accepts(e)) continue;
    ++sampled;
    const uint16_t r = Verify(e);
    ++results[r];
    if (r == SPRES_FOUND) accepted.push_back(e);
  }
  std::printf("one-edit words hunspell rejects: %zu; engine results:", sampled);
  for (auto [r, n] : results) std::printf(" %u: %zu", unsigned(r), n);
  std::printf(" (2 = the letters exist only with other capitals)\n");
  EXPECT_GT(sampled, 10000u);
  for (size_t i = 0; i < accepted.size() && i < 20; ++i) ADD_FAILURE() << "found: " << accepted[i];
  EXPECT_TRUE(accepted.empty()) << accepted.size();
}

// Source words written in other capitals: where hunspell and the engine's
// capitals rules differ, by the word's own class and the form asked.
TEST_F(DictionaryOracleTest, TalliesCapitalsDifferencesByClass) {
  const Oracle oracle;
  const std::vector<std::string>& words = Words();
  const char* formNames[] = {"small", "initial", "capitals"};
  std::map<std::string, size_t> differences;
  std::map<std::string, std::string> examples;
  size_t asked = 0;
  for (size_t i = 0; i < words.size(); i += 7) {
    const std::string& w = words[i];
    // Only words hunspell knows as spelled say something about capitals.
    if (!oracle.Accepts(w)) continue;
    LetterMask mask;
    const uint8_t cls = GetCaseClass(w.c_str(), 0, int(w.size()) - 1, mask);
    std::string forms[3] = {w, w, w};
    for (char& c : forms[0]) c = char(FoldLower(uint8_t(c)));
    forms[1] = forms[0];
    ApplyCaseClass(forms[1].data(), int(w.size()), CASE_INITIAL, mask, 0);
    for (char& c : forms[2]) c = char(RaiseUpper(uint8_t(c)));
    for (int f = 0; f < 3; ++f) {
      if (forms[f] == w) continue;
      ++asked;
      const bool hun = oracle.Accepts(forms[f]);
      const bool ours = Verify(forms[f]) == SPRES_FOUND;
      if (hun == ours) continue;
      const std::string what = "class " + std::to_string(cls) + " as " + formNames[f] +
                               (hun ? ": hunspell accepts, the engine does not"
                                    : ": the engine accepts, hunspell does not");
      if (differences[what]++ < 4) examples[what] += " " + platform::AnsiToUtf8(forms[f]);
    }
  }
  std::printf("capitals variants asked: %zu\n", asked);
  for (const auto& [what, n] : differences)
    std::printf("  %s: %zu (%s )\n", what.c_str(), n, examples[what].c_str());
  EXPECT_GT(asked, 10000u);
}

}  // namespace
}  // namespace spelling
