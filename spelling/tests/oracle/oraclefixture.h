// The pieces the dictionary checks share: the built languages with the
// Debian hunspell dictionaries they were made from, the word lists the build
// wrote beside them, differences tallied by kind, and a speller session over
// one language's main dictionary per test.
#pragma once

#include <gtest/gtest.h>
#include <hunspell.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "spelling/speller.h"
#include "spelling/wordlookup.h"

namespace spelling::oracle {

// Each language runs as eight test parameters, numbered language * 8 + shard. Parameter 19 is
// language 19 / 8 = 2, German, with shard 19 % 8 = 3. The one-edit test adds the parameter to its
// random seed, so the shards draw different words.
constexpr int kShards = 8;

// One language under test. The order of the rows in kLanguages matters: the parameter is divided
// into an index, and the English capitals test takes row 0.
struct Language {
  const char* name;
  uint8_t code;
  uint16_t options;
  const char* file;  // the dictionary's base name
  // Base name shared by hunspell's .aff and .dic files.
  const char* hunspell;
};

// French and German are checked in the spelling of today: capitals keep
// their accents, and ss is no sharp s (options 64 rather than 128).
inline constexpr Language kLanguages[] = {
    {"English", 16, 128, "QLAM9150", "en_US"},    {"French", 5, 64, "QLFR9150", "fr"},
    {"German", 6, 64, "QLDE9150", "de_DE"},       {"Spanish", 8, 128, "QLES9150", "es_ES"},
    {"Italian", 9, 128, "QLIT9150", "it_IT"},     {"Dutch", 11, 128, "QLNL9150", "nl"},
    {"Portuguese", 12, 128, "QLPT9150", "pt_PT"},
};

inline std::string ReadFile(const std::string& path) {
  // Opening at the end lets tellg give the size. A missing file reads as empty: SetUp refuses that
  // for a dictionary, and LoadList turns it into an empty list, which the tests refuse.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string text(size_t(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), std::streamsize(text.size()));
  return text;
}

// Every line of a list, or about limit of them taken evenly.
inline std::vector<std::string> LoadList(const std::string& path, size_t limit = 0) {
  const std::string text = ReadFile(path);
  size_t lines = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
  // The division rounds down, so the result can exceed limit: 150000 lines with limit 60000 give a
  // stride of 2 and about 75000 words, while 119999 lines give a stride of 1 and are all taken. A
  // limit of 0 takes every line.
  const size_t stride = limit && lines > limit ? lines / limit : 1;
  std::vector<std::string> words;
  size_t line = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // A last line without a newline still counts as a word.
    if (end == std::string::npos) end = text.size();
    // Blank lines advance the count too, but are not added when the stride falls on them.
    if (line++ % stride == 0 && end > at) words.emplace_back(text, at, end - at);
    at = end + 1;
  }
  return words;
}

// kind is the extension with its dot: ".words" for English gives QLAM9150.words in the lists
// directory.
inline std::string Path(const Language& l, const char* kind) {
  return std::string(SPELLING_LISTS) + "/" + l.file + kind;
}

class Oracle {
 public:
  explicit Oracle(const Language& l)
      : m_handle(
            Hunspell_create(("/usr/share/hunspell/" + std::string(l.hunspell) + ".aff").c_str(),
                            ("/usr/share/hunspell/" + std::string(l.hunspell) + ".dic").c_str())) {}
  ~Oracle() { Hunspell_destroy(m_handle); }
  // The destructor destroys the handle, so a copy would destroy it twice.
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;
  bool Accepts(const std::string& ansi) const {
    // Words are held as Windows ANSI bytes and handed to hunspell as UTF-8, so the single byte
    // 0xE9 is passed as C3 A9.
    return Hunspell_spell(m_handle, platform::AnsiToUtf8(ansi).c_str()) != 0;
  }

 private:
  Hunhandle* m_handle;
};

// The differences of one check, by kind, with a few examples each.
class Differences {
 public:
  void Add(const std::string& kind, const std::string& word) {
    // A new kind starts at zero, so its first five words are kept as examples and later ones are
    // only counted. Every counted kind therefore has an entry in m_examples, which Print relies on
    // when it calls at().
    if (m_count[kind]++ < 5) m_examples[kind] += " " + platform::AnsiToUtf8(word);
  }
  [[nodiscard]] size_t Unknown() const {
    // This must be the very text that AcceptedBecause and MissedBecause return at their ends. If
    // one side were reworded, the count would stay 0 and the test would pass unnoticed.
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

// Opens a new speller session for each test, so nothing the engine remembers passes from one shard
// or language to another.
class LanguageOracleTest : public ::testing::TestWithParam<int> {
 protected:
  // Virtual so that a derived fixture can choose its language in another way; SetUp asks here too.
  virtual const Language& Lang() const { return kLanguages[GetParam() / kShards]; }
  int Shard() const { return GetParam() % kShards; }

  void SetUp() override {
    const Language& l = Lang();
    const std::string dct = std::string(SPELLING_DCT_DIR) + "/" + l.file + ".DCT";
    const std::string bytes = ReadFile(dct);
    // A failed assertion in SetUp keeps the test body from running, so the tests can use m_speller
    // without checking it.
    ASSERT_FALSE(bytes.empty()) << dct;
    const std::string name = std::string(l.file) + ".DCT";
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/" + name), bytes));
    // config holds only a pointer into this string, so it must live until CreateSpeller returns.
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
    // Set before every request, because Stored leaves a different code in the same session.
    m_speller->requestCode = SPREQ_VERIFY;
    return RunSpellerRequest(word.c_str(), *m_speller);
  }
  // Whether the blocks hold the word's letters (in any capitals).
  bool Stored(const std::string& word) {
    // The search is made with small letters and goes straight to the main dictionary, past the
    // rules for capitals, clitics and compounds. The one-edit test calls this between Verify and
    // AcceptedBecause, so the lookup must leave alone the status and flags that AcceptedBecause
    // reads.
    std::string lower = word;
    for (char& c : lower) c = char(FoldLower(uint8_t(c)));
    m_speller->requestCode = SPREQ_VERIFY_EXACT;
    return FindInMainDictionary(lower.c_str(), int(lower.size()), *m_speller) == SPRES_FOUND;
  }
  // Why the engine accepted a word that hunspell does not, by the rule that
  // accepted it.
  std::string AcceptedBecause(const std::string& word, uint16_t result) const {
    // Reads what the last request left in the session, so it must follow Verify of the same word.
    // The first match wins: a hyphenated word that also carries the compound flag counts as
    // hyphenated. With SPRES_FOUND, "unclassified" means that none of these marks was set and the
    // word has no digit.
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
    // Reads the session like AcceptedBecause. The number in brackets goes with the result: 2 for
    // SPRES_CHANGED, 3 for SPRES_FLAGGED, 4 for SPRES_NO_WORD. Cases with a detail bit must stand
    // before the plain case of the same result, which would otherwise take them all.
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
    // Looks at the letter after the first apostrophe: t in "l'table" is neither a vowel nor h, so
    // the word is of this kind, while "l'homme" goes on to the checks below. When the apostrophe
    // ends the word, index 0 is read instead, which keeps the access inside the string.
    if (word.find('\'') != std::string::npos &&
        !HasClass(uint8_t(word[word.find('\'') + 1 < word.size() ? word.find('\'') + 1 : 0]),
                  CC_VOWEL | CC_LETTER_H))
      return "elision before a consonant";
    // Language 9 is Italian. A consonant after c' was already caught above, so this is left with
    // words such as "c'ama"; the size check makes word[2] a real letter.
    if (s.language == 9 && word.rfind("c'", 0) == 0 && word.size() > 2 &&
        !HasClass(uint8_t(word[2]), CC_LETTER_E_I))
      return "c' before a letter other than e or i";
    if (result == SPRES_CHANGED && (s.detail & SPDET_CLITIC_FORM))
      return "clitic form corrected (2)";
    if (result == SPRES_CHANGED && (s.detail & SPDET_ELISION_FORM))
      return "elision form corrected (2)";
    // Reached only when neither form bit was set, so a correction of any other kind is counted
    // here as one of capitals.
    if (result == SPRES_CHANGED) return "capitals corrected (2)";
    return "unclassified";
  }
  std::unique_ptr<SpellerSession> m_speller;
};

}  // namespace spelling::oracle
