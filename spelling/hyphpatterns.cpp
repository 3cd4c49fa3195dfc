/*
 * Finds the breaks of a word by hashed letter patterns, then corrects them for words listed as
 * exceptions. FindBreakPoints takes a word framed by spaces, tries the cache, runs TestBreakAt at
 * each position, and lets ReadWordCorrection flip wrong breaks using the file. FindSpellingChanges
 * handles words whose letters change at a break and may run the pattern pass again on the other
 * spelling. SetUpHyphenationTables must have accepted the header first, since the lookups rely on
 * its limits. The dictionary's specialMode and changePosition and the context's points and
 * spellingChanged serve as channels between these functions, so the order in which they are set
 * and restored matters.
 */
#include "spelling/hyphpatterns.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/byteorder.h"

namespace spelling {

namespace {

constexpr uint16_t kMaxHyphenationProbes = 1024;

bool PowerOfTwo(uint32_t v) {
  // Clearing the lowest set bit leaves nothing only for a power of two; zero is refused apart.
  // Size minus one can then serve as a slot mask.
  return v != 0 && (v & (v - 1)) == 0;
}

// The key of a whole word in the exception and whole-word tables.
uint16_t WordKey(uint16_t hash, int length) {
  // The top bit holds the parity of the length: hash 0x1234 of a five-letter word gives key
  // 0x9234.
  return uint16_t(hash | ((length & 1) ? 0x8000 : 0));
}

// Flips a 24-bit mask into the breaks of letters 0 to 23.
void FlipMask(LetterMask& points, const uint8_t* mask) {
  // Exclusive or lets one mask both add missing breaks and remove wrong ones. Mask 0x200000
  // becomes 0x20000000, which is letter 2.
  const uint32_t value = foundation::Be24(mask);
  points.word[0] ^= value << 8;
}

LetterMask SingleBreak(int letter) {
  LetterMask m;
  // A change position of 0 arrives here as -1 and gives an empty mask.
  if (letter >= 0) m.Set(unsigned(letter));
  return m;
}

// The pattern pass over a changed form given unframed.
void PassOverChanged(const std::string& form, HyphenationContext& c) {
  std::strncpy(c.changedForm, form.c_str(), sizeof c.changedForm - 1);
  c.changedForm[sizeof c.changedForm - 1] = 0;
  const std::string framed = " " + form + " ";
  // FindBreakPoints restores c.points, so the break of the original spelling survives this second
  // pass.
  c.changedPoints.Clear();
  (void)FindBreakPoints(framed.c_str(), int(framed.size()), c.changedPoints, c);
}

// Looks a form up in special mode; true when it carries a spelling change.
bool MarkedChange(const std::string& form, HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  // CorrectWordMask reports through spellingChanged, so the caller's value is set aside meanwhile.
  // The position it finds stays in changePosition for the caller to read.
  const uint8_t was = c.spellingChanged;
  c.spellingChanged = 0;
  d.specialMode = 1;
  CorrectWordMask(form.c_str(), int(form.size()), c);
  d.specialMode = 0;
  const bool marked = c.spellingChanged != 0;
  c.spellingChanged = was;
  return marked;
}

void SetChangedForm(const std::string& form, HyphenationContext& c) {
  std::strncpy(c.changedForm, form.c_str(), sizeof c.changedForm - 1);
  c.changedForm[sizeof c.changedForm - 1] = 0;
  c.spellingChanged = 1;
}

// Tripled consonants of compounds (Swedish, German, Norwegian spellings).
void TripleLetterChanges(const std::string& word, const char* set, HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  // Works in both directions. If the word itself is marked, it has three equal letters ending at
  // x: schifffahrt with x = 6 gets a break after letter 5, and its changed form is schiffahrt. If
  // not, a third letter is tried at each double: schiffahrt becomes schifffahrt, and if that is
  // marked at 6 it is the changed form, with the break after letter 5.
  const int x = d.changePosition;
  if (c.spellingChanged) {
    if (x >= 2 && x < int(word.size()) && word[size_t(x)] == word[size_t(x) - 1] &&
        word[size_t(x)] == word[size_t(x) - 2] && std::strchr(set, word[size_t(x)])) {
      c.points = SingleBreak(x - 1);
      std::string changed = word;
      changed.erase(size_t(x), 1);
      PassOverChanged(changed, c);
    } else {
      c.spellingChanged = 0;
    }
    return;
  }
  for (size_t i = 0; i + 1 < word.size(); ++i) {
    // The test for a zero character is needed because strchr also finds the terminator of the set.
    if (word[i] != word[i + 1] || !word[i] || !std::strchr(set, word[i])) continue;
    std::string tripled = word;
    tripled.insert(i, 1, word[i]);
    if (tripled.size() > SPELLER_MAX_WORD || !MarkedChange(tripled, c)) continue;
    SetChangedForm(tripled, c);
    c.changedPoints = SingleBreak(int(d.changePosition) - 1);
    return;
  }
}

// German words that were written with ck and break as k-k.
void GermanCkChanges(const std::string& word, HyphenationContext& c) {
  static const char* const kWords[] = {"dreck", "fleck", "scheck", "zur\xFC\x63k", "druck"};
  static const char* const kGroups[] = {"kki",     "\xFCkku", "ukke",  "ukku",  "\xFCkke", "okke",
                                        "akke",    "\xF6kke", "ikku",  "ikke",  "ekko",    "ekku",
                                        "\xE4kke", "ekke",    "akkun", "okkun", "okkad",   "ekkar"};
  // The search begins behind a listed stem, so the ck of druck itself is never taken as a changing
  // one.
  size_t start = 0;
  for (const char* w : kWords)
    if (word.rfind(w, 0) == 0) start = std::strlen(w);
  // The group must start at or before the double letter. For backen the trial form is bakken,
  // where akke starts at 1 and the double at 2, so the break falls after letter 2: bak-ken.
  auto groupUpTo = [&](const std::string& form, size_t last) {
    for (const char* g : kGroups) {
      const size_t at = form.find(g);
      if (at != std::string::npos && at <= last) return true;
    }
    return false;
  };
  const size_t kk = word.find("kk", start);
  if (kk != std::string::npos && groupUpTo(word, kk)) {
    c.points = SingleBreak(int(kk));
    std::string changed = word;
    changed[kk] = 'c';
    // Set before the pass, because LongWordCache does not store results while a spelling change is
    // pending.
    c.spellingChanged = 1;
    PassOverChanged(changed, c);
    return;
  }
  const size_t ck = word.find("ck", start);
  if (ck == std::string::npos) return;
  std::string changed = word;
  changed[ck] = 'k';
  if (!groupUpTo(changed, ck)) return;
  SetChangedForm(changed, c);
  c.changedPoints = SingleBreak(int(ck));
}

// Dutch letters that change at a break: the form at the break, the form written.
void DutchChanges(const std::string& word, HyphenationContext& c) {
  static const char* const kPairs[][2] = {
      {"ott", "oot"},   {"ert", "eet"},   {"irt", "iert"}, {"jt", "j't"},   {"ie", "i\xEB"},
      {"ee", "e\xEB"},  {"ai", "a\xEF"},  {"ui", "u\xEF"}, {"ei", "e\xEF"}, {"ii", "i\xEF"},
      {"oi", "o\xEF"},  {"oe", "o\xEB"},  {"el", "\xEBl"}, {"oo", "o\xF6"}, {"ae", "a\xEB"},
      {"eu", "e\xFC"},  {"uu", "u\xFC"},  {"aa", "a\xE4"}, {"ue", "u\xEB"}, {"ni", "nie"},
      {"d\xE9", "dee"}, {"ir", "ier"},    {"yt", "y't"},   {"it", "iet"},   {"ot", "oot"},
      {"ut", "uut"},    {"\xE9t", "eet"}, {"at", "aat"},   {"tt", "t"}};
  HyphenationDictionary& d = *c.dictionary;
  if (c.spellingChanged) {
    // The changed letter x is the last letter of the pair's first form, and the break lies just
    // before it. In indie with x = 4, ie starts at 4 - 2 + 1 = 3, the break follows letter 3, and
    // the changed form ends in i\xEB.
    const int x = d.changePosition;
    for (const auto& pair : kPairs) {
      const int n = int(std::strlen(pair[0]));
      const int from = x - n + 1;
      if (from < 0 || x >= int(word.size()) || word.compare(size_t(from), size_t(n), pair[0]) != 0)
        continue;
      c.points = SingleBreak(x - 1);
      std::string changed = word;
      changed.replace(size_t(from), size_t(n), pair[1]);
      if (changed.size() > SPELLER_MAX_WORD) break;
      PassOverChanged(changed, c);
      return;
    }
    c.spellingChanged = 0;
    return;
  }
  // The reverse direction: each written form found is replaced by its form at a break, and the
  // result must be marked in the dictionary. The first marked one wins, so the order of the pairs
  // counts.
  for (size_t at = 0; at < word.size(); ++at) {
    for (const auto& pair : kPairs) {
      const size_t n = std::strlen(pair[1]);
      if (word.compare(at, n, pair[1]) != 0) continue;
      std::string form = word;
      form.replace(at, n, pair[0]);
      if (form.size() > SPELLER_MAX_WORD || !MarkedChange(form, c)) continue;
      SetChangedForm(form, c);
      c.changedPoints = SingleBreak(int(d.changePosition) - 1);
      return;
    }
  }
}

}  // namespace

// Next adds grow before it moves, so the jumps are 3 + d, 3 + 3d, 3 + 5d and so on. From slot 10
// with d = 2 the chain goes to 15 and then 24. Next divides by the slot count, so it must not be
// called on an empty table.
HyphenationProbe::HyphenationProbe(uint16_t check, uint32_t mask, uint32_t slotCount, uint32_t d)
    : slot(check & mask), step(3 - int32_t(d)), grow(2 * int32_t(d)), slots(slotCount) {
  // A mask may reach almost twice the slot count, so the first slot has to be brought into range
  // too.
  if (slots && slot >= slots) slot %= slots;
}

void HyphenationProbe::Next() {
  step += grow;
  // The file's tables wrap by one subtraction; the step grows past the table
  // size only after many probes, where the remainder keeps every slot inside.
  const int64_t next = int64_t(slot) + step;
  slot = uint32_t(((next % int64_t(slots)) + int64_t(slots)) % int64_t(slots));
}

HyphenationTableHeader ParseHyphenationTableHeader(const uint8_t* b) {
  HyphenationTableHeader h;
  h.pairProbes = foundation::Be16(b + 2);
  h.maxPattern = foundation::Be16(b + 4);
  h.firstBreak = foundation::Be16(b + 6);
  h.lastBreakGap = foundation::Be16(b + 8);
  h.pairSlots = foundation::Be16(b + 10);
  h.pairMask = foundation::Be16(b + 12);
  h.tripleProbes = foundation::Be16(b + 14);
  h.tripleSlots = foundation::Be16(b + 16);
  h.tripleMask = foundation::Be16(b + 18);
  h.bucketProbes = foundation::Be16(b + 20);
  h.slotTotal = foundation::Be16(b + 22);
  h.word12 = foundation::Be16(b + 24);
  h.word13 = foundation::Be16(b + 26);
  h.filterSize = foundation::Be16(b + 28);
  h.maxExceptionLength = foundation::Be16(b + 30);
  return h;
}

uint16_t CheckHyphenationHeader(const uint8_t* block, uint8_t language) {
  if (block[0] != 'C' || foundation::Be16(block + HYPHHDR_KIND) != HYPH_KIND ||
      foundation::Be16(block + HYPHHDR_VERSION) != HYPH_VERSION ||
      foundation::Be16(block + HYPHHDR_VALUE) != 2 || block[HYPHHDR_LANGUAGE] != language)
    return 8;
  return 0;
}

// Pattern slots take two bytes and the slots behind them three: 1000 and 200 slots make 2600
// bytes.
uint32_t HyphenationTableABytes(const HyphenationTableHeader& h) {
  return 2 * uint32_t(h.pairSlots) + 3 * uint32_t(h.tripleSlots);
}

bool SetUpHyphenationTables(const HyphenationTableHeader& h, uint16_t tableBlock,
                            HyphenationDictionary& d) {
  // The pattern table's first 16 slots are the header itself.
  if (h.pairSlots < HYPH_TABLE_HEADER / 2) return false;
  if (uint32_t(h.pairMask) >= 2 * uint32_t(h.pairSlots)) return false;
  if (h.tripleSlots && uint32_t(h.tripleMask) >= 2 * uint32_t(h.tripleSlots)) return false;
  // Both values are stored one higher than used; a zero would wrap to 65535 in the subtraction
  // below.
  if (h.firstBreak == 0 || h.lastBreakGap == 0) return false;
  if (h.slotTotal) {
    // ReadWordCorrection masks with slotTotal - 1 and filterSize - 1, which reaches all slots only
    // for powers of two. 256 slots make one bucket.
    if (!PowerOfTwo(h.slotTotal) || h.slotTotal < 256 || !PowerOfTwo(h.filterSize)) return false;
    const uint32_t buckets = h.slotTotal >> 8;
    // Each bucket has a block of keys, and two buckets share a block of mask numbers. 1024 slots
    // make 4 buckets, so at least 4 + 2 = 6 blocks must lie before the tables.
    if (uint32_t(tableBlock) < buckets + (buckets + 1) / 2) return false;
  }
  // No pattern is longer than a framed word.
  d.maxPattern = std::min<uint16_t>(h.maxPattern, SPELLER_MAX_WORD + 2);
  d.pairMask = h.pairMask;
  d.tripleMask = h.tripleMask;
  d.firstBreak = uint16_t(h.firstBreak - 1);
  d.lastBreakGap = uint16_t(h.lastBreakGap - 1);
  // A chain of more probes than a table has slots finds nothing new, and a file
  // that asks for tens of thousands would make every word take seconds.
  auto probes = [](uint16_t asked, uint16_t slots) {
    return std::min<uint16_t>({asked, slots, kMaxHyphenationProbes});
  };
  d.pairProbes = probes(h.pairProbes, h.pairSlots);
  d.tripleProbes = probes(h.tripleProbes, h.tripleSlots);
  d.pairSlots = h.pairSlots;
  d.tripleSlots = h.tripleSlots;
  d.word13 = h.word13;
  d.bucketProbes = probes(h.bucketProbes, 256);
  d.maxExceptionLength = h.maxExceptionLength;
  d.filterSize = h.filterSize;
  d.word12 = h.word12;
  d.slotTotal = h.slotTotal;
  d.tableBlock = tableBlock;
  return true;
}

// Gives the order in which a pattern grows around position b: b, b+1, b+2, b-1, b+3, b-2, b+4 and
// so on. A letter outside the framed word gives -1.
int PatternLetterIndex(int b, int j, int n) {
  int at;
  if (j <= 2)
    at = b + j;
  else if (j % 2 == 1)
    at = b - (j - 1) / 2;
  else
    at = b + j / 2 + 1;
  return at >= 0 && at < n ? at : -1;
}

// Computes hash * 256 + letter modulo 32749 without a large product, as 32768 leaves 19. Hash 300
// with letter 97 gives 97 + 2 * 19 + 44 * 256 = 11399. One subtraction is enough, and 0 is turned
// into 32749, so a result is never zero and fits in 15 bits.
uint16_t ExtendPatternHash(uint16_t hash, uint8_t letter) {
  uint32_t h = letter + (uint32_t(hash) >> 7) * 19 + (uint32_t(hash) & 127) * 256;
  if (h > 32748) h -= 32749;
  return uint16_t(h == 0 ? 32749 : h);
}

// Tests the place between framed letters b and b+1 with patterns of two letters up to maxPattern,
// each one letter longer than the last. The hash is carried along, so each length costs one added
// letter and its lookups.
uint16_t TestBreakAt(const char* w, int b, int n, uint16_t& isBreak, const HyphenationContext& c) {
  isBreak = 0;
  const HyphenationDictionary& d = *c.dictionary;
  const int first = PatternLetterIndex(b, 0, n);
  if (first < 0) return 1;
  PatternHasher hasher{uint8_t(w[first])};
  bool marked = false, unmarked = false;
  uint8_t secondLast = uint8_t(w[first]);
  for (int k = 2; k <= d.maxPattern; ++k) {
    const int at = PatternLetterIndex(b, k - 1, n);
    // The growing order is fixed, so once a letter falls outside the word no longer pattern can be
    // formed.
    if (at < 0) break;
    secondLast = uint8_t(w[PatternLetterIndex(b, k - 2, n)]);
    hasher.Add(uint8_t(w[at]));
    const uint16_t hash = hasher.hash, check = hasher.check;
    const uint32_t dstep = (check >> 11) & 15;
    const uint8_t high = uint8_t(hash >> 8), low = uint8_t(hash);
    bool hit = false;
    HyphenationProbe pair(check, d.pairMask, d.pairSlots, dstep);
    for (uint32_t probe = 0; probe <= d.pairProbes && d.pairSlots; ++probe, pair.Next()) {
      const uint8_t* s = d.Pair(pair.slot);
      if (s[0] == 0 && s[1] == 0) break;
      // Slots 0 to 15 are the table header and must not match, though the chain may pass through
      // them. The top bit of an entry is its mark, not part of the hash.
      if (pair.slot >= 16 && (s[0] & 0x7F) == high && s[1] == low) {
        (s[0] & 0x80 ? marked : unmarked) = true;
        hit = true;
        break;
      }
    }
    if (hit || !d.tripleSlots) continue;
    HyphenationProbe triple(check, d.tripleMask, d.tripleSlots, dstep);
    for (uint32_t probe = 0; probe <= d.tripleProbes; ++probe, triple.Next()) {
      const uint8_t* s = d.Triple(triple.slot);
      if (s[0] == 0 && s[1] == 0 && s[2] == 0) break;
      // Entries with this bit are the whole-word ones that CorrectWordMask reads. Below slot 256
      // the chain goes on past them; from 256 on it ends.
      if (s[0] & 0x80) {
        if (triple.slot >= 256) break;
        continue;
      }
      // Three-byte entries also compare seven bits of the letter added before the last, so an
      // equal hash alone is not a match.
      if ((s[0] & 0x7F) == (secondLast & 0x7F) && (s[1] & 0x7F) == high && s[2] == low) {
        (s[1] & 0x80 ? marked : unmarked) = true;
        break;
      }
    }
  }
  // Patterns of one kind alone make a break; when both kinds matched, or none, there is no break.
  isBreak = marked != unmarked ? 1 : 0;
  return 1;
}

uint16_t CorrectWordMask(const char* word, int length, HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  if (length < 1 || !d.tripleSlots) return 1;
  uint16_t hash = 0, check = 0;
  HashWord(word, 0, length - 1, hash, check);
  const uint16_t key = WordKey(hash, length);
  HyphenationProbe probe(check, d.tripleMask, d.tripleSlots, (check >> 11) & 15);
  // The first slot counts as a probe, hence the + 1. Special mode ignores the table's own probe
  // limit.
  const uint32_t limit = d.specialMode ? 101 : std::min<uint32_t>(101, d.tripleProbes + 1u);
  for (uint32_t i = 0; i < limit; ++i, probe.Next()) {
    const uint8_t* s = d.Triple(probe.slot);
    if (s[0] == 0 && s[1] == 0 && s[2] == 0) break;
    if (!(s[0] & 0x80) || foundation::Be16(s + 1) != key) continue;
    // The code is stored one higher than used, so an entry without a code gives -1 and is passed
    // over.
    const int code = (s[0] & 0x7F) - 1;
    if (code < 0) continue;
    if (!d.specialMode) {
      if (code < HYPH_MASKS && uint32_t(code) < d.tripleSlots)
        FlipMask(c.points, d.Triple(uint32_t(code)));
      break;
    }
    // In special mode smaller codes do not end the search, so a change entry further along the
    // chain is still found.
    if (code >= HYPH_CHANGE_CODE) {
      c.spellingChanged = 1;
      d.changePosition = uint16_t(code - HYPH_CHANGE_CODE);
      break;
    }
  }
  return 1;
}

uint16_t LongWordCache(const char* word, int length, int mode, HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  // The cache is 256 two-byte keys followed by 256 two-byte values. A value keeps the breaks of
  // letters 0 to 13 and two bits of length / 2. With the parity in the key, lengths are told apart
  // modulo 8, so 13 and 21 look alike.
  if (length <= 10 || d.cache.size() < 1024) return 0;
  uint16_t hash = 0, check = 0;
  HashWord(word, 0, length - 1, hash, check);
  const uint16_t key = WordKey(hash, length);
  uint8_t* checkWord = d.cache.data() + 2 * (check & 0xFF);
  uint8_t* value = d.cache.data() + 512 + 2 * (check & 0xFF);
  const uint16_t lengthBits = uint16_t((length / 2) & 3);
  if (mode == 2) {
    const uint16_t v = foundation::Be16(value);
    // The last test rejects a cleared entry, which would otherwise match a word whose key and
    // length bits are all zero.
    if (foundation::Be16(checkWord) != key || (v & 3) != lengthBits ||
        (checkWord[0] | checkWord[1] | v) == 0)
      return 0;
    c.points.word[0] = uint32_t(v & ~3u) << 16;
    c.points.word[1] = 0;
    return 1;
  }
  // Bits 0x3FFFF are letters 14 to 31. A result with a break there or later does not fit and is
  // not stored.
  if ((c.points.word[0] & 0x3FFFF) || c.points.word[1] || c.spellingChanged) return 0;
  const uint16_t v = uint16_t(lengthBits | (c.points.word[0] >> 16));
  checkWord[0] = uint8_t(key >> 8), checkWord[1] = uint8_t(key);
  value[0] = uint8_t(v >> 8), value[1] = uint8_t(v);
  return 1;
}

uint16_t KeepVowelsBetweenBreaks(const char* word, int length, LetterMask& points) {
  auto sounding = [&](int from, int to) {  // letters from..to hold a vowel
    for (int i = std::max(from, 0); i <= to && i < length; ++i) {
      const uint8_t ch = FoldLower(uint8_t(word[i]));
      if (HasClass(ch, CC_VOWEL | CC_PUNCTUATION) || ch == 'y') return true;
    }
    return false;
  };
  // At most one kept break per letter of the mask: a stack on the stack, as every word
  // hyphenated passes here.
  int kept[64];
  int count = 0;
  for (int p = 0; p < length && p < 64; ++p) {
    if (!points.Test(unsigned(p))) continue;
    // A piece without a vowel, y or punctuation loses the breaks on both its sides. In ab-c-de the
    // break after b is kept first, then c has no vowel, so that break is removed and the one after
    // c is not added.
    const int from = count == 0 ? 0 : kept[count - 1] + 1;
    if (sounding(from, p)) {
      kept[count++] = p;
    } else if (count > 0) {
      --count;
    }
  }
  // The last piece needs a vowel as well, or the break before it goes.
  if (count > 0 && !sounding(kept[count - 1] + 1, length - 1)) --count;
  points.Clear();
  for (int i = 0; i < count; ++i)
    if (kept[i] <= length - 2) points.Set(unsigned(kept[i]));
  return 0;
}

uint16_t ReadWordCorrection(const char* word, int length, LetterMask& points,
                            HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  if (!d.slotTotal || length < 1) return 0;
  uint16_t hash = 0, check = 0;
  HashWord(word, 0, length - 1, hash, check);
  const uint32_t dstep = (check >> 11) & 15;
  // The filter answers for most limits of length without touching the file: a zero byte on the
  // chain proves the word is not listed. Longer words, and those the filter cannot rule out, go on
  // to the file.
  if (length <= d.maxExceptionLength && d.filterSize && d.tableB.size() >= d.filterSize) {
    HyphenationProbe filter(check, uint32_t(d.filterSize - 1), d.filterSize, dstep);
    // A low hash byte of 0 looks like an empty filter slot, so such words skip the filter.
    bool maybe = (hash & 0xFF) == 0;
    for (int i = 0; i < 20 && !maybe; ++i, filter.Next()) {
      const uint8_t b = d.tableB[filter.slot];
      if (b == 0) return 0;
      if (b == (hash & 0xFF)) maybe = true;
    }
  }
  if (!d.readBlock) return 8;
  // With 1024 slots, check 0x1E37 gives 0x237: bucket 2, slot 0x37. The keys are in block 1 + 2 =
  // 3 and, with 4 buckets, the mask numbers are in the first half of block 1 + 4 + 1 = 6.
  const uint32_t where = check & uint32_t(d.slotTotal - 1);
  const uint32_t bucket = where >> 8;
  const uint16_t key = WordKey(hash, length);
  uint8_t block[HYPH_BLOCK];
  if (!d.readBlock(1 + bucket, block)) return 8;
  // Probing wraps within the 256 slots of the bucket, so one key block is enough for a search.
  HyphenationProbe probe(uint16_t(where & 0xFF), 0xFF, 256, dstep);
  for (uint32_t i = 0; i <= d.bucketProbes; ++i, probe.Next()) {
    const uint8_t* s = block + 2 * probe.slot;
    if (s[0] == 0 && s[1] == 0) return 0;
    if (foundation::Be16(s) != key) continue;
    uint8_t data[HYPH_BLOCK];
    const uint32_t buckets = d.Buckets();
    if (!d.readBlock(1 + buckets + bucket / 2, data)) return 8;
    const uint8_t index = data[(bucket & 1) * 256 + probe.slot];
    // Mask numbers start at 1 and must name an existing slot; anything else is reported as a
    // failure and leaves the points alone.
    if (index == 0 || index > HYPH_MASKS || index > d.tripleSlots) return 8;
    FlipMask(points, d.Triple(index - 1u));
    return 0;
  }
  return 0;
}

uint16_t FindBreakPoints(const char* framed, int n, LetterMask& points, HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  points.Clear();
  // The cache reads and writes through c.points, so the caller's value is kept and restored on
  // each way out. The points argument must therefore be another mask than c.points.
  const LetterMask saved = c.points;
  if (n > 10 && LongWordCache(framed, n, 2, c)) {
    points = c.points;
    c.points = saved;
    return 0;
  }
  for (int b = d.firstBreak; b <= LastBreakPosition(d, n) && b - 1 < 64; ++b) {
    if (b < 1) continue;
    uint16_t isBreak = 0;
    TestBreakAt(framed, b, n, isBreak, c);
    // Framed letter b is letter b - 1 of the word, because of the leading space.
    if (isBreak) points.Set(unsigned(b - 1));
  }
  const uint16_t result = n > 2 ? ReadWordCorrection(framed + 1, n - 2, points, c) : 0;
  // A result is cached only after the correction was read without error, so a failed read is tried
  // again next time.
  if (n > 10 && result == 0) {
    c.points = points;
    LongWordCache(framed, n, 1, c);
  }
  c.points = saved;
  return result;
}

uint16_t FindSpellingChanges(const char* framed, int n, HyphenationContext& c) {
  HyphenationDictionary& d = *c.dictionary;
  c.changedPoints.Clear();
  c.spellingChanged = 0;
  if (n < 3) return 1;
  const std::string word(framed + 1, size_t(n - 2));
  // Special mode makes the lookup report a change position instead of flipping breaks, and must be
  // off again before the language functions run.
  d.specialMode = 1;
  CorrectWordMask(word.c_str(), int(word.size()), c);
  d.specialMode = 0;
  if (d.codingFlag == 'i') {
    if (!c.spellingChanged) return 1;
    SetChangedForm(word, c);
    // For this coding the form keeps its letters and the code selects the breaks: 4 means after
    // letter 3, while 21 and 22 stand for two breaks each.
    const int code = d.changePosition;
    c.changedPoints.Clear();
    if (code >= 1 && code <= 20) c.changedPoints.Set(unsigned(code - 1));
    if (code == 21) c.changedPoints.Set(1), c.changedPoints.Set(3);
    if (code == 22) c.changedPoints.Set(2), c.changedPoints.Set(5);
    return 1;
  }
  switch (c.language) {
    case 7:
      TripleLetterChanges(word, "gtlfsbp", c);
      break;
    case 13:
      TripleLetterChanges(word, "stlkpr", c);
      break;
    case 6: {
      // The ck rule is tried only when no tripled letter was found, so it cannot overwrite that
      // result.
      TripleLetterChanges(word, "tlfmnp", c);
      if (!c.spellingChanged) GermanCkChanges(word, c);
      break;
    }
    case 11:
      DutchChanges(word, c);
      break;
    default:
      c.spellingChanged = 0;
      break;
  }
  return 1;
}

}  // namespace spelling
