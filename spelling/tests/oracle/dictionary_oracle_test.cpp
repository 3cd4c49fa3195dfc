// The built main dictionaries against hunspell with the Debian dictionaries
// they were made from: the words stored and the forms the word rules reach
// verify, and one-edit words that hunspell rejects are not accepted. Where the
// engine's own rules differ from hunspell's (ordinals, single letters,
// hyphenated words judged by their parts, compounds, elided prefixes and
// clitics, words with digits), the differences are printed by kind; a
// difference of no known kind fails.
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
#include "spelling/wordlookup.h"

namespace spelling {
namespace {

constexpr int kShards = 8;

struct Language {
  const char* name;
  uint8_t code;
  uint16_t options;
  const char* file;  // the dictionary's base name
  const char* hunspell;
  size_t sample;  // stored words checked (0: all)
};

// French and German are checked in the spelling of today: capitals keep
// their accents, and ss is no sharp s (options 64 rather than 128).
const Language kLanguages[] = {
    {"English", 16, 128, "QLAM9150", "en_US", 0},
    {"French", 5, 64, "QLFR9150", "fr", 24000},
    {"German", 6, 64, "QLDE9150", "de_DE", 24000},
    {"Spanish", 8, 128, "QLES9150", "es_ES", 24000},
    {"Italian", 9, 128, "QLIT9150", "it_IT", 24000},
    {"Dutch", 11, 128, "QLNL9150", "nl", 24000},
    {"Portuguese", 12, 128, "QLPT9150", "pt_PT", 24000},
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string text(size_t(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), std::streamsize(text.size()));
  return text;
}

// Every line of a list, or about limit of them taken evenly.
std::vector<std::string> LoadList(const std::string& path, size_t limit = 0) {
  const std::string text = ReadFile(path);
  size_t lines = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
  const size_t stride = limit && lines > limit ? lines / limit : 1;
  std::vector<std::string> words;
  size_t line = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (line++ % stride == 0 && end > at) words.emplace_back(text, at, end - at);
    at = end + 1;
  }
  return words;
}

std::string Path(const Language& l, const char* kind) {
  return std::string(SPELLING_LISTS) + "/" + l.file + kind;
}

class Oracle {
 public:
  explicit Oracle(const Language& l)
      : m_handle(
            Hunspell_create(("/usr/share/hunspell/" + std::string(l.hunspell) + ".aff").c_str(),
                            ("/usr/share/hunspell/" + std::string(l.hunspell) + ".dic").c_str())) {}
  ~Oracle() { Hunspell_destroy(m_handle); }
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;
  bool Accepts(const std::string& ansi) const {
    return Hunspell_spell(m_handle, platform::AnsiToUtf8(ansi).c_str()) != 0;
  }

 private:
  Hunhandle* m_handle;
};

// The differences of one check, by kind, with a few examples each.
class Differences {
 public:
  void Add(const std::string& kind, const std::string& word) {
    if (m_count[kind]++ < 5) m_examples[kind] += " " + platform::AnsiToUtf8(word);
  }
  [[nodiscard]] size_t Unknown() const {
    auto it = m_count.find("unclassified");
    return it == m_count.end() ? 0 : it->second;
  }
  void Print(const char* what, size_t checked) const {
    size_t total = 0;
    for (const auto& [kind, n] : m_count) total += n;
    std::printf("%s: %zu checked, %zu differ\n", what, checked, total);
    for (const auto& [kind, n] : m_count)
      std::printf("  %s: %zu (%s )\n", kind.c_str(), n, m_examples.at(kind).c_str());
  }

 private:
  std::map<std::string, size_t> m_count;
  std::map<std::string, std::string> m_examples;
};

class LanguageOracleTest : public ::testing::TestWithParam<int> {
 protected:
  virtual const Language& Lang() const { return kLanguages[GetParam() / kShards]; }
  int Shard() const { return GetParam() % kShards; }

  void SetUp() override {
    const Language& l = Lang();
    const std::string dct = std::string(SPELLING_DCT_DIR) + "/" + l.file + ".DCT";
    const std::string bytes = ReadFile(dct);
    ASSERT_FALSE(bytes.empty()) << dct;
    const std::string name = std::string(l.file) + ".DCT";
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/" + name), bytes));
    const std::string dos = "C:\\WINDOWS\\" + name;
    SpellerConfig config;
    config.language = l.code;
    config.options = l.options;
    config.mainPath = dos.c_str();
    m_speller = CreateSpeller(config, 0);
    ASSERT_TRUE(m_speller);
    ASSERT_EQ(m_speller->open, 1) << std::hex << m_speller->status;
  }
  uint16_t Verify(const std::string& word) {
    m_speller->requestCode = SPREQ_VERIFY;
    return RunSpellerRequest(word.c_str(), *m_speller);
  }
  // Whether the blocks hold the word's letters (in any capitals).
  bool Stored(const std::string& word) {
    std::string lower = word;
    for (char& c : lower) c = char(FoldLower(uint8_t(c)));
    m_speller->requestCode = SPREQ_VERIFY_EXACT;
    return FindInMainDictionary(lower.c_str(), int(lower.size()), *m_speller) == SPRES_FOUND;
  }
  // Why the engine accepted a word that hunspell does not, by the rule that
  // accepted it.
  std::string AcceptedBecause(const std::string& word, uint16_t result) const {
    const SpellerSession& s = *m_speller;
    const WordResult& r = *s.wordResult;
    if (r.status & WRST_ORDINAL) return "ordinal";
    if (s.verificationFlags & SPVF_ABBREVIATION) return "abbreviation with periods";
    if (s.verificationFlags & SPVF_HYPHEN_PARTS) return "hyphenated word judged by its parts";
    if (r.resultFlags & RESULT_COMPOUND) return "compound";
    if (r.status & WRST_CLITIC) return "clitic";
    if (r.status & WRST_ELIDED) return "elided prefix";
    if (r.status & WRST_UNACCENTED) return "accents";
    for (char c : word)
      if (c >= '0' && c <= '9') return "word with digits";
    if (result == SPRES_FLAGGED) return "flagged (3)";
    return "unclassified";
  }
  // Why a word of the dictionary's source did not verify.
  std::string MissedBecause(const std::string& word, uint16_t result) const {
    const SpellerSession& s = *m_speller;
    int letters = 0;
    for (char c : word) letters += HasClass(uint8_t(c), CC_LETTER) ? 1 : 0;
    if (result == SPRES_NO_WORD && letters <= 1) return "one letter or none (4)";
    if (result == SPRES_CHANGED && word == "i") return "the pronoun written small (2)";
    if (result == SPRES_FLAGGED && (s.detail & SPDET_CLITIC_NOTE))
      return "clitic the verb's ending refuses (3)";
    if (result == SPRES_FLAGGED && (s.detail & SPDET_RULE_NOTE))
      return "elision the stem refuses (3)";
    if (result == SPRES_FLAGGED) return "flagged (3)";
    for (char c : word)
      if (c >= '0' && c <= '9') return "word with digits";
    if (word.find('\'') != std::string::npos &&
        !HasClass(uint8_t(word[word.find('\'') + 1 < word.size() ? word.find('\'') + 1 : 0]),
                  CC_VOWEL | CC_LETTER_H))
      return "elision before a consonant";
    if (s.language == 9 && word.rfind("c'", 0) == 0 && word.size() > 2 &&
        !HasClass(uint8_t(word[2]), CC_LETTER_E_I))
      return "c' before a letter other than e or i";
    if (result == SPRES_CHANGED && (s.detail & SPDET_CLITIC_FORM))
      return "clitic form corrected (2)";
    if (result == SPRES_CHANGED && (s.detail & SPDET_ELISION_FORM))
      return "elision form corrected (2)";
    if (result == SPRES_CHANGED) return "capitals corrected (2)";
    return "unclassified";
  }
  std::unique_ptr<SpellerSession> m_speller;
};

TEST_P(LanguageOracleTest, StoredWordsVerify) {
  const Language& l = Lang();
  const std::vector<std::string> words = LoadList(Path(l, ".words"), l.sample);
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

INSTANTIATE_TEST_SUITE_P(Languages, DerivedOracleTest,
                         ::testing::Range(0, int(std::size(kDerived)) * kShards),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kLanguages[kDerived[info.param / kShards]].name) +
                                  "_" + std::to_string(info.param % kShards);
                         });

// English source words written in other capitals: where hunspell and the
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
