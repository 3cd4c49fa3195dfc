// The built main dictionaries against hunspell with the Debian dictionaries
// they were made from: one-edit words that hunspell rejects are not accepted,
// and the capitals variants of the English source words are tallied where the
// two differ. Where the engine's own rules differ from hunspell's (ordinals,
// single letters, hyphenated words judged by their parts, compounds, elided
// prefixes and clitics, words with digits), the differences are printed by
// kind; a difference of no known kind fails.
#include <random>
#include <set>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "oraclefixture.h"

namespace spelling {
namespace {

using namespace oracle;

// One random edit of a word over the language's letters: deletion,
// insertion, substitution or transposition.
std::string Edit(const std::string& w, const std::string& letters, std::mt19937& rng) {
  std::string e = w;
  const int kind = int(rng() % 4);
  const size_t n = w.size();
  const size_t p = rng() % (n + 1);
  const char letter = letters[rng() % letters.size()];
  switch (kind) {
    case 0:
      if (n > 1) e.erase(p % n, 1);
      break;
    case 1:
      e.insert(p, 1, letter);
      break;
    case 2:
      e[p % n] = letter;
      break;
    default:
      if (n > 1) std::swap(e[p % (n - 1)], e[p % (n - 1) + 1]);
      break;
  }
  return e;
}

TEST_P(LanguageOracleTest, OneEditWordsThatHunspellRejectsAreRejected) {
  const Language& l = Lang();
  const Oracle oracle(l);
  const std::vector<std::string> words = LoadList(Path(l, ".words"), 60000);
  ASSERT_FALSE(words.empty());
  std::string letters;
  {
    std::set<char> seen;
    for (size_t i = 0; i < words.size(); i += 7)
      for (char c : words[i])
        if (HasClass(uint8_t(c), CC_LOWER)) seen.insert(c);
    letters.assign(seen.begin(), seen.end());
  }
  std::mt19937 rng(uint32_t(45 + GetParam()));
  std::map<uint16_t, size_t> results;
  Differences accepted;
  size_t sampled = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string e = Edit(words[rng() % words.size()], letters, rng);
    if (e.empty() || oracle.Accepts(e)) continue;
    ++sampled;
    const uint16_t r = Verify(e);
    ++results[r];
    if (r != SPRES_FOUND && r != SPRES_FLAGGED) continue;
    accepted.Add(Stored(e) ? "a stored word hunspell does not know so" : AcceptedBecause(e, r), e);
  }
  std::printf("%s shard %d: engine results:", l.name, Shard());
  for (auto [r, n] : results) std::printf(" %u: %zu", unsigned(r), n);
  std::printf("\n");
  accepted.Print("one-edit words hunspell rejects", sampled);
  EXPECT_GT(sampled, 300u);
  EXPECT_EQ(accepted.Unknown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageOracleTest,
                         ::testing::Range(0, int(std::size(kLanguages)) * kShards),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kLanguages[info.param / kShards].name) + "_" +
                                  std::to_string(info.param % kShards);
                         });

// engine's capitals rules differ, by the word's own class and the form asked.
TEST(EnglishCapitalsTest, TalliesDifferencesByClass) {
  const Language& l = kLanguages[0];
  const Oracle oracle(l);
  const std::vector<std::string> words = LoadList(Path(l, ".words"));
  ASSERT_FALSE(words.empty());
  const std::string bytes = ReadFile(std::string(SPELLING_DCT_DIR) + "/QLAM9150.DCT");
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/QLAM9150.DCT"), bytes));
  SpellerConfig config;
  config.language = 16;
  config.mainPath = "C:\\WINDOWS\\QLAM9150.DCT";
  auto speller = CreateSpeller(config, 0);
  ASSERT_TRUE(speller && speller->open);
  const char* formNames[] = {"small", "initial", "capitals"};
  std::map<std::string, size_t> differences;
  std::map<std::string, std::string> examples;
  size_t asked = 0;
  for (size_t i = 0; i < words.size(); i += 7) {
    const std::string& w = words[i];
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
      speller->requestCode = SPREQ_VERIFY;
      const bool ours = RunSpellerRequest(forms[f].c_str(), *speller) == SPRES_FOUND;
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
