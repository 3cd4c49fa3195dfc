// The built hyphenation dictionaries against libhyphen with the Debian
// patterns they were learnt from: every training word, hyphenated in the
// training order by a fresh session of the language, breaks where libhyphen
// does once every part keeps a vowel; the agreement on the held-out words is
// printed, not checked.
#include <gtest/gtest.h>
#include <hyphen.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/testkit/testkit.h"
#include "spelling/hyphenate.h"
#include "spelling/speller.h"

// libhyphen loses the replacement texts of its first level when a pattern
// file has two (German's does); that is its own memory, not the engine's.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  // A leak is suppressed when this name appears in its allocation stack, so leaks from other code
  // are still reported. The arrays that Breaks must free are allocated inside libhyphen too, so a
  // forgotten free there would go unreported.
  return "leak:libhyphen.so\n";
}

namespace spelling {
namespace {

// One language under test: its code goes into the speller's configuration, and the two engine
// files are named without extension.
struct Language {
  const char* name;
  uint8_t code;
  const char* dictionary;
  const char* hyphenation;
  const char* patterns;
};

// The suite's Range ends at 4, the number of rows here; a row added without raising it would not
// run. Each name also becomes part of a test name, so it may hold only letters and digits.
const Language kLanguages[] = {
    {"English", 16, "QLAM9150", "WALSK301", "en_US"},
    {"German", 6, "QLDE9150", "WALSK306", "de_DE"},
    {"French", 5, "QLFR9150", "WALSK305", "fr"},
    {"Italian", 9, "QLIT9150", "WALSK309", "it_IT"},
};

std::string ReadFile(const std::string& path) {
  // Opening at the end lets tellg give the size. A missing file gives the same empty string as an
  // empty one, and Open checks for that.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string text(size_t(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), std::streamsize(text.size()));
  return text;
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  // Blank lines are dropped and the order of the rest is kept, which the walk over the training
  // words relies on.
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.push_back(l);
  return lines;
}

// libhyphen's breaks of a word in small Windows-1252 letters.
class Oracle {
 public:
  // The load gives null for a file it cannot open, and Breaks uses m_dict unchecked, so Loaded
  // must be asked first.
  explicit Oracle(const std::string& path) : m_dict(hnj_hyphen_load(path.c_str())) {}
  ~Oracle() {
    if (m_dict) hnj_hyphen_free(m_dict);
  }
  // The destructor frees m_dict, so a copy would free it twice.
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;
  [[nodiscard]] bool Loaded() const { return m_dict != nullptr; }

  // The buffers are the oracle's own and kept from word to word: a language walks a million
  // words through it, and growing them afresh for each took most of the walk's time.
  LetterMask Breaks(const std::string& ansi) {
    std::string& text = m_text;
    // Holds, for each byte of text, the index of the letter in ansi it came from. A letter that
    // becomes two UTF-8 bytes fills two entries with the same index.
    std::vector<int>& letter = m_letter;
    text.clear();
    letter.clear();
    for (size_t i = 0; i < ansi.size(); ++i) {
      // Windows-1252 differs from Unicode only in 0x80 to 0x9F, which this table maps; 0 stands
      // for the five bytes without a character.
      static const uint16_t kHigh[32] = {
          0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
      const uint8_t b = uint8_t(ansi[i]);
      const uint32_t cp = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
      // Pattern files in UTF-8 need the letter encoded: 0xE9 becomes C3 A9, and 0x80, mapped to
      // 0x20AC, becomes E2 82 AC. For other files the byte goes through unchanged.
      if (m_dict->utf8 && cp >= 0x80) {
        if (cp >= 0x800) {
          text += char(0xE0 | (cp >> 12));
          text += char(0x80 | ((cp >> 6) & 0x3F));
        } else {
          text += char(0xC0 | (cp >> 6));
        }
        text += char(0x80 | (cp & 0x3F));
      } else {
        text += char(b);
      }
      while (letter.size() < text.size()) letter.push_back(int(i));
    }
    std::vector<char>& hyphens = m_hyphens;
    // libhyphen asks for five bytes more than the word's length. Assigning also clears what the
    // previous word left in the reused buffer.
    hyphens.assign(text.size() + 5, 0);
    // The library allocates these three arrays only for a word with a break that changes its
    // spelling, so they start as null and may stay so.
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    // The fewest letters before the first break and after the last come from the pattern file, or
    // are 2 where it sets none.
    const int left = m_dict->lhmin > 0 ? m_dict->lhmin : 2;
    const int right = m_dict->rhmin > 0 ? m_dict->rhmin : 2;
    hnj_hyphen_hyphenate3(m_dict, text.c_str(), int(text.size()), hyphens.data(), nullptr, &rep,
                          &pos, &cut, left, right, 0, 0);
    LetterMask m;
    // An odd value means a break. It is kept only between bytes of different letters, so none
    // falls inside an encoded letter, and bit n of the mask means a break after letter n. Writing
    // i + 1 < size rather than subtracting keeps an empty text from wrapping around.
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if ((hyphens[i] & 1) && letter[i] != letter[i + 1]) m.Set(unsigned(letter[i]));
    if (rep) {
      // There is one entry per byte of text, and the unused ones are null, which free accepts. The
      // memory comes from the C library's allocator, so delete would be wrong here.
      for (size_t i = 0; i < text.size(); ++i) std::free(rep[i]);
      std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return m;
  }

 private:
  HyphenDict* m_dict;
  std::string m_text;
  std::vector<int> m_letter;
  std::vector<char> m_hyphens;
};

// Bit 0 of marks[i] puts a hyphen after letter i: in "spelling" a mark at 4 gives "spell-ing".
// marks must have at least as many entries as w has letters.
std::string Shown(const std::string& w, const std::vector<uint16_t>& marks) {
  std::string s;
  for (size_t i = 0; i < w.size(); ++i) {
    s += w[i];
    if (marks[i] & 1) s += '-';
  }
  return s;
}

class HyphenationOracleTest : public ::testing::TestWithParam<size_t> {
 protected:
  std::unique_ptr<SpellerSession> Open(const Language& l) {
    // Both files must be on the test's drive C before CreateSpeller runs, since the configuration
    // names them by their paths there.
    for (const std::string& name :
         {std::string(l.dictionary) + ".DCT", std::string(l.hyphenation) + ".HPH"}) {
      const std::string bytes = ReadFile(std::string(SPELLING_DCT_DIR) + "/" + name);
      EXPECT_FALSE(bytes.empty()) << name;
      EXPECT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/" + name), bytes));
    }
    // config keeps only pointers into main and hyph, so both strings must live until CreateSpeller
    // returns.
    const std::string main = std::string("C:\\WINDOWS\\") + l.dictionary + ".DCT";
    const std::string hyph = std::string("C:\\WINDOWS\\") + l.hyphenation + ".HPH";
    SpellerConfig config;
    config.language = l.code;
    config.mainPath = main.c_str();
    config.hyphenationPath = hyph.c_str();
    config.hasHyphenationPath = true;
    return CreateSpeller(config, 0);
  }
};

TEST_P(HyphenationOracleTest, TrainingWordsBreakAsLibhyphenDoes) {
  const Language& l = kLanguages[GetParam()];
  Oracle oracle(std::string("/usr/share/hyphen/hyph_") + l.patterns + ".dic");
  ASSERT_TRUE(oracle.Loaded());
  auto s = Open(l);
  ASSERT_TRUE(s && s->open && s->hyphenation && s->hyphenation->dictionary)
      << std::hex << (s ? s->status : 0);
  const std::string base = std::string(SPELLING_LISTS) + "/" + l.hyphenation;
  const std::vector<std::string> training = Lines(base + ".train");
  const std::vector<std::string> held = Lines(base + ".held");
  ASSERT_FALSE(training.empty());
  std::vector<uint16_t> marks(SPELLER_WORD_SIZE);
  // True when the engine and libhyphen break the word at the same letters. The marks stay behind
  // afterwards, so a failure can show the engine's breaks; they are cleared first so that no break
  // of an earlier word is counted.
  auto agrees = [&](const std::string& w) {
    std::fill(marks.begin(), marks.end(), 0);
    if (!HyphenateWord(w.c_str(), marks.data(), *s)) return false;
    LetterMask expected = oracle.Breaks(w);
    // libhyphen knows nothing of the rule that each part keeps a vowel, so its breaks go through
    // that rule before the comparison.
    KeepVowelsBetweenBreaks(w.c_str(), int(w.size()), expected);
    // Every letter is compared, so a missing break fails just as a surplus one does.
    for (size_t i = 0; i < w.size(); ++i)
      if (bool(marks[i] & 1) != expected.Test(unsigned(i))) return false;
    return true;
  };
  size_t wrong = 0;
  // This loop must run before the held-out words, so that the session meets the training words
  // first and in file order.
  for (const std::string& w : training) {
    if (agrees(w)) continue;
    // Only the first ten words are shown, but counting goes on, so the check below gives the full
    // number.
    if (++wrong <= 10) ADD_FAILURE() << l.name << ": " << Shown(w, marks);
  }
  EXPECT_EQ(wrong, 0u) << l.name << " of " << training.size();
  size_t agree = 0;
  for (const std::string& w : held) agree += agrees(w);
  std::printf("%s: %zu training words; held-out agreement %.2f%% of %zu\n", l.name, training.size(),
              held.empty() ? 100.0 : 100.0 * double(agree) / double(held.size()), held.size());
  if (l.code != 16) return;
  // Expected breaks written out by hand, which check the English result without asking libhyphen.
  const char* const shown[][2] = {{"hyphenation", "hy-phen-ation"},
                                  {"dictionary", "dic-tio-nary"},
                                  {"illustration", "il-lus-tra-tion"},
                                  {"computer", "com-puter"},
                                  {"spelling", "spell-ing"}};
  for (const auto& [word, broken] : shown) {
    // A word the engine does not hyphenate ends the test here, while a wrong break only fails and
    // lets the next word run.
    ASSERT_EQ(HyphenateWord(word, marks.data(), *s), 1);
    EXPECT_EQ(Shown(word, marks), broken);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HyphenationOracleTest, ::testing::Range(size_t(0), size_t(4)),
                         [](const auto& info) { return std::string(kLanguages[info.param].name); });

}  // namespace
}  // namespace spelling
