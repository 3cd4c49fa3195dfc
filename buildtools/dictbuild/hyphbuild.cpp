/*
 * Learns hyphenation patterns from the breaks libhyphen gives for a word list and writes them as a
 * dictionary for the engine. BuildHyphenationDictionary splits the words into training and
 * held-out sets, and LearnPatterns turns the training words into letter contexts that mark breaks.
 * The patterns fill HyphTables; a first image without exceptions shows which words they get wrong,
 * and a second adds masks for those where it can. Simulation then runs the engine's functions over
 * that image, and training words it does not reproduce move to the held-out set. Word order
 * matters, because the simulated context carries a cache between words.
 */
#include "hyphbuild.h"

#include <hyphen.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "buildtools/rescomp/text.h"
#include "hyphwriter.h"
#include "spelling/charclass.h"
#include "spelling/hyphpatterns.h"

namespace dictbuild {

namespace {

using spelling::LetterMask;

// The tables' sizes: the check value has 15 bits, so tables of 32768 slots are
// reached from every start.
constexpr uint32_t kSlots = kHyphSlots;
constexpr double kLoad = 0.72;

// Windows-1252 to Unicode.
uint32_t FromAnsi(uint8_t b) {
  // The table starts as the identity and takes the inverse of ToWindows1252 for bytes 0x80 to
  // 0x9F, so 0x9C becomes U+0153. A byte for which the scan finds no character keeps its own
  // number.
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t i = 0; i < 256; ++i) table[i] = i;
    for (uint32_t cp = 0x100; cp < 0x2200; ++cp) {
      const int b2 = rescomp::ToWindows1252(cp);
      if (b2 >= 0x80 && b2 < 0xA0) table[b2] = cp;
    }
    made = true;
  }
  return table[b];
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// libhyphen's breaks of a word in small letters: bit p is a break after letter p.
class Oracle {
 public:
  // A failed load leaves m_dict null, so the caller has to test Loaded before calling Breaks,
  // which uses m_dict unchecked. The limits come from the pattern file, or stay 2 where it sets
  // none.
  explicit Oracle(const std::string& path) : m_dict(hnj_hyphen_load(path.c_str())) {
    if (!m_dict) return;
    left = m_dict->lhmin > 0 ? m_dict->lhmin : 2;
    right = m_dict->rhmin > 0 ? m_dict->rhmin : 2;
  }
  ~Oracle() {
    if (m_dict) hnj_hyphen_free(m_dict);
  }
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;
  [[nodiscard]] bool Loaded() const { return m_dict != nullptr; }

  LetterMask Breaks(const std::string& ansi) const {
    std::string text;
    std::vector<int> letterOfByte;
    for (size_t i = 0; i < ansi.size(); ++i) {
      if (m_dict->utf8)
        AppendUtf8(text, FromAnsi(uint8_t(ansi[i])));
      else
        text += ansi[i];
      // resize fills only the bytes just added, so both bytes of a two-byte letter point to the
      // same letter: "été" in UTF-8 gives 0, 0, 1, 2, 2.
      letterOfByte.resize(text.size(), int(i));
    }
    std::vector<char> hyphens(text.size() + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    hnj_hyphen_hyphenate3(m_dict, text.c_str(), int(text.size()), hyphens.data(), nullptr, &rep,
                          &pos, &cut, left, right, 0, 0);
    LetterMask m;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      // A break belongs after the last byte of a letter.
      if ((hyphens[i] & 1) && letterOfByte[i] != letterOfByte[i + 1])
        m.Set(unsigned(letterOfByte[i]));
    }
    // The library allocates these arrays only when a rule that changes the spelling applies, with
    // one rep entry for each byte. They belong to the caller, and free accepts the null ones.
    if (rep) {
      for (size_t i = 0; i < text.size(); ++i) std::free(rep[i]);
      std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return m;
  }

  int left = 2, right = 2;

 private:
  HyphenDict* m_dict;
};

using Pattern = HyphPattern;

struct Word {
  std::string text;  // Windows-1252, small letters
  LetterMask breaks;
};

// Letters are added in the order of PatternLetterIndex, so the context of length k begins with the
// one of length k - 1. A result shorter than k means that the word has no further letter to give.
std::string ContextOf(const std::string& padded, int b, int k) {
  std::string c;
  for (int j = 0; j < k; ++j) {
    const int at = spelling::PatternLetterIndex(b, j, int(padded.size()));
    if (at < 0) break;
    c += padded[size_t(at)];
  }
  return c;
}

// The shortest contexts around each break that no training position without a
// break shares: one pattern per such context.
std::vector<Pattern> LearnPatterns(const std::vector<Word>& words, int left, int right,
                                   size_t& conflicts) {
  struct Position {
    uint32_t word;
    int b;
    bool isBreak;
  };
  std::vector<std::string> padded(words.size());
  for (size_t i = 0; i < words.size(); ++i) padded[i] = " " + words[i].text + " ";
  std::vector<Position> open;
  for (uint32_t i = 0; i < words.size(); ++i) {
    const int n = int(words[i].text.size()) + 2;
    // b counts in the word framed by blanks, so a break at b follows letter b - 1 of the bare
    // word. With both limits 2, a five-letter word has n = 7 and is tried at 2 and 3.
    for (int b = left; b <= n - 2 - right; ++b)
      open.push_back({i, b, words[i].breaks.Test(unsigned(b - 1))});
  }
  std::vector<Pattern> patterns;
  conflicts = 0;
  // Only positions whose context is still mixed go on to the next length. Counting just these
  // loses no evidence, since positions that share a longer context share the shorter one too.
  // Three breaks and one non-break under one context at k = 2 all come back at k = 3.
  for (int k = 2; !open.empty() && k <= 66; ++k) {
    std::unordered_map<std::string, std::pair<uint32_t, uint32_t>> counts;
    std::vector<std::string> contexts(open.size());
    std::vector<bool> complete(open.size());
    for (size_t i = 0; i < open.size(); ++i) {
      contexts[i] = ContextOf(padded[open[i].word], open[i].b, k);
      complete[i] = int(contexts[i].size()) < k;
      auto& c = counts[contexts[i]];
      (open[i].isBreak ? c.first : c.second)++;
    }
    std::vector<Position> next;
    std::unordered_set<std::string> stored;
    for (size_t i = 0; i < open.size(); ++i) {
      const auto& c = counts[contexts[i]];
      const bool pure = c.first == 0 || c.second == 0;
      if (pure || complete[i]) {
        // A context that cannot grow and still mixes breaks with non-breaks
        // goes with its majority; the rest become exceptions.
        const bool asBreak = pure ? open[i].isBreak : c.first > c.second;
        if (!pure) ++conflicts;
        // Only breaks are stored; a context of non-breaks, or a tie, leaves no pattern. The length
        // test matters because InsertTriple reads the last letter but one.
        if (asBreak && stored.insert(contexts[i]).second && int(contexts[i].size()) >= 2)
          patterns.push_back({contexts[i], true});
        continue;
      }
      next.push_back(open[i]);
    }
    open.swap(next);
  }
  return patterns;
}

// A context over the image, as the engine loads the file.
struct Simulation {
  spelling::HyphenationContext context;
  // The image must outlive this object and stay unchanged, since readBlock keeps a pointer to it,
  // while tables A and B are copied.
  explicit Simulation(const std::vector<uint8_t>& image, int language) {
    context.language = uint8_t(language);
    context.dictionary = std::make_unique<spelling::HyphenationDictionary>();
    spelling::HyphenationDictionary& d = *context.dictionary;
    const uint16_t tableBlock = uint16_t(image[spelling::HYPHHDR_TABLE_BLOCK] << 8 |
                                         image[spelling::HYPHHDR_TABLE_BLOCK + 1]);
    // Block 0 is the header and tableBlock counts the blocks between it and the tables. With 256
    // exception slots there is one bucket block and one data block, so tableBlock is 2 and the
    // tables start at block 3.
    const size_t at = size_t(tableBlock + 1) * spelling::HYPH_BLOCK;
    const auto header = spelling::ParseHyphenationTableHeader(image.data() + at);
    if (!spelling::SetUpHyphenationTables(header, tableBlock, d)) {
      std::cerr << "dictbuild: the written tables do not load\n";
      std::exit(1);
    }
    const size_t aBytes = spelling::HyphenationTableABytes(header);
    d.tableA.assign(image.begin() + long(at), image.begin() + long(at + aBytes));
    d.tableB.assign(image.begin() + long(at + aBytes),
                    image.begin() + long(at + aBytes + header.filterSize));
    d.cache.assign(1024, 0);
    d.codingFlag = image[spelling::HYPHHDR_CODING];
    const std::vector<uint8_t>* bytes = &image;
    d.readBlock = [bytes](uint32_t block, uint8_t* out) {
      const size_t from = size_t(block) * spelling::HYPH_BLOCK;
      if (from + spelling::HYPH_BLOCK > bytes->size()) return false;
      std::memcpy(out, bytes->data() + from, spelling::HYPH_BLOCK);
      return true;
    };
  }
  // What the engine gives a word of letters only, and what it must give.
  LetterMask Points(const std::string& word) {
    const std::string framed = " " + word + " ";
    LetterMask points;
    (void)spelling::FindBreakPoints(framed.c_str(), int(framed.size()), points, context);
    context.points = points;
    spelling::FindSpellingChanges(framed.c_str(), int(framed.size()), context);
    points = context.points;
    spelling::KeepVowelsBetweenBreaks(word.c_str(), int(word.size()), points);
    return points;
  }
};

// The engine's vowel rule is applied to libhyphen's breaks too; otherwise a break that the rule
// removes in Points would count as a miss.
LetterMask Expected(const Word& w) {
  LetterMask m = w.breaks;
  spelling::KeepVowelsBetweenBreaks(w.text.c_str(), int(w.text.size()), m);
  return m;
}

bool WriteList(const std::string& path, const std::vector<Word>& words) {
  if (path.empty()) return true;
  std::ofstream o(path, std::ios::binary);
  for (const Word& w : words) o << w.text << "\n";
  return bool(o);
}

std::string Shown(const Word& w, const LetterMask& m) {
  std::string s;
  for (size_t i = 0; i < w.text.size(); ++i) {
    s += w.text[i];
    if (m.Test(unsigned(i))) s += '-';
  }
  return s;
}

}  // namespace

int BuildHyphenationDictionary(const HyphenationBuild& build) {
  Oracle oracle(build.patterns);
  if (!oracle.Loaded()) {
    std::cerr << "dictbuild: cannot load the hyphenation patterns " << build.patterns << "\n";
    return 1;
  }
  std::ifstream in(build.words, std::ios::binary);
  if (!in) {
    std::cerr << "dictbuild: cannot read " << build.words << "\n";
    return 1;
  }
  // Folded words are looked up in this set, so the entries of mustBreak match only in small
  // letters and without blanks around the commas.
  std::set<std::string> required;
  {
    std::stringstream list(build.mustBreak);
    std::string w;
    while (std::getline(list, w, ',')) required.insert(w);
  }
  std::vector<Word> training, held;
  std::unordered_set<std::string> seen;
  std::string line;
  size_t index = 0;
  auto take = [&](std::string w) {
    for (char& ch : w) ch = char(spelling::FoldLower(uint8_t(ch)));
    if (w.size() < 3 || w.size() > spelling::SPELLER_MAX_WORD || !seen.insert(w).second) return;
    for (char ch : w)
      if (!spelling::HasClass(uint8_t(ch), spelling::CC_LETTER)) return;
    Word word{w, oracle.Breaks(w)};
    // index moves only for words that are not required, so required words do not shift the choice
    // of every tenth other word.
    if (!required.count(w) && index++ % 10 == 9)
      held.push_back(word);
    else
      training.push_back(word);
  };
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    take(line);
  }

  // Fewer training words until their patterns fit the tables.
  std::vector<Pattern> patterns;
  size_t conflicts = 0;
  for (;;) {
    patterns = LearnPatterns(training, oracle.left, oracle.right, conflicts);
    // With 32768 slots and 104 masks the limit is 47185 - 104 = 47081 patterns. Above it, every
    // fourth word that is not required moves to the held-out set and the patterns are learned
    // again from the rest.
    if (patterns.size() <= size_t(2 * kLoad * kSlots) - spelling::HYPH_MASKS) break;
    std::vector<Word> fewer;
    for (size_t i = 0; i < training.size(); ++i)
      if (required.count(training[i].text) || i % 4 != 3)
        fewer.push_back(training[i]);
      else
        held.push_back(training[i]);
    training.swap(fewer);
  }

  HyphTables tables;
  for (const Pattern& p : patterns) {
    // Patterns come shortest first, so the short ones go to the triples until these reach their
    // load. One that InsertTriple turns away is still tried in the pairs. A dropped pattern costs
    // breaks, which the exceptions below can restore.
    if (tables.inTriples < size_t(kLoad * kSlots) && tables.InsertTriple(p)) {
      ++tables.inTriples;
    } else if (tables.InsertPair(p)) {
      ++tables.inPairs;
    } else {
      ++tables.dropped;
    }
  }

  // Whole-word exceptions for what the patterns miss, with the masks most
  // words need; a word the file cannot hold leaves the training set.
  std::vector<uint8_t> image;
  std::vector<Word> kept;
  std::vector<uint32_t> masks;
  std::vector<HyphException> exceptions;
  HyphImageSpec spec;
  spec.language = build.language;
  spec.left = oracle.left;
  spec.right = oracle.right;
  size_t unfixable = 0;
  {
    std::vector<std::string> collided;
    image = WriteHyphenationImage(spec, tables, collided);
    Simulation sim(image, build.language);
    std::map<uint32_t, size_t> maskUse;
    std::vector<std::pair<size_t, uint32_t>> wanted;
    for (size_t i = 0; i < training.size(); ++i) {
      const std::string framed = " " + training[i].text + " ";
      LetterMask points;
      const auto& d = *sim.context.dictionary;
      // Each position is tested directly instead of through Points, so the masks correct the raw
      // breaks, before the vowel rule.
      for (int b = d.firstBreak; b <= spelling::LastBreakPosition(d, int(framed.size())); ++b) {
        uint16_t isBreak = 0;
        spelling::TestBreakAt(framed.c_str(), b, int(framed.size()), isBreak, sim.context);
        if (isBreak && b >= 1) points.Set(unsigned(b - 1));
      }
      LetterMask diff;
      diff.word[0] = points.word[0] ^ training[i].breaks.word[0];
      diff.word[1] = points.word[1] ^ training[i].breaks.word[1];
      if (diff.Empty()) continue;
      // A mask has 24 bits, the upper ones of the first word: a difference of 0x20000000 gives
      // mask 0x200000. Differences in the low eight bits or in the second word have no place in
      // it. The exclusive-or marks missing and surplus breaks alike.
      if (diff.word[1] || (diff.word[0] & 0xFF)) {
        ++unfixable;
        continue;
      }
      wanted.push_back({i, diff.word[0] >> 8});
      ++maskUse[diff.word[0] >> 8];
    }
    std::vector<std::pair<size_t, uint32_t>> byUse;
    for (const auto& [m, n] : maskUse) byUse.push_back({n, m});
    // Most used first, with ties going to the larger mask, so equal input gives equal masks.
    std::sort(byUse.rbegin(), byUse.rend());
    std::set<uint32_t> chosen;
    for (size_t i = 0; i < byUse.size() && i < spelling::HYPH_MASKS; ++i) {
      chosen.insert(byUse[i].second);
      masks.push_back(byUse[i].second);
    }
    for (const auto& [i, m] : wanted) {
      if (chosen.count(m))
        exceptions.push_back({training[i].text, m});
      else
        ++unfixable;
    }
  }
  std::vector<std::string> collided;
  spec.masks = masks;
  spec.exceptions = exceptions;
  image = WriteHyphenationImage(spec, tables, collided);

  // The engine's own pass over the training words in order (the long-word
  // cache remembers across words); words it does not reproduce leave the set
  // until the set is stable.
  size_t left = 0;
  // Removing a word changes what the cache holds for the words after it, so the rest are run again
  // from an empty cache until none drops out, for at most eight rounds.
  for (int round = 0; round < 8; ++round) {
    Simulation sim(image, build.language);
    kept.clear();
    for (const Word& w : training) {
      if (sim.Points(w.text) == Expected(w))
        kept.push_back(w);
      else
        held.push_back(w);
    }
    left += training.size() - kept.size();
    const bool stable = kept.size() == training.size();
    training = kept;
    if (stable) break;
  }
  size_t agree = 0;
  {
    Simulation sim(image, build.language);
    // The training words run first to fill the cache. held also contains words moved out of
    // training, so the percentage covers more than the tenth set aside at the start.
    for (const Word& w : training) (void)sim.Points(w.text);
    for (const Word& w : held) agree += sim.Points(w.text) == Expected(w);
  }

  std::ofstream o(build.out, std::ios::binary);
  o.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  if (!o || !WriteList(build.trainOut, training) || !WriteList(build.heldOut, held)) {
    std::cerr << "dictbuild: cannot write " << build.out << "\n";
    return 1;
  }
  std::printf(
      "dictbuild: %s: %zu training words (%zu left out: %zu beyond the masks, %zu not "
      "reproduced), %zu patterns (%zu triples, %zu pairs, %zu not placed, %zu mixed contexts), "
      "%zu exceptions with %zu masks; held-out agreement %.2f%% of %zu words\n",
      build.out.c_str(), training.size(), unfixable + left, unfixable, left, patterns.size(),
      tables.inTriples, tables.inPairs, tables.dropped, conflicts, exceptions.size(), masks.size(),
      held.empty() ? 100.0 : 100.0 * double(agree) / double(held.size()), held.size());
  // Shows the breaks of required words that are still in training; one that moved to held prints
  // nothing.
  for (const std::string& r : required) {
    for (const Word& w : training)
      if (w.text == r) std::printf("  %s\n", Shown(w, Expected(w)).c_str());
  }
  return 0;
}

}  // namespace dictbuild
