/*
 * Builds the hyphenation file in memory from patterns and whole-word exceptions. HyphTables holds
 * two open-addressed tables that the caller fills, and each insert keeps track of the longest
 * probe chain needed. WriteHyphenationImage hashes the exceptions into buckets, puts chain lengths
 * and sizes in the table header and joins the sections. It only reads the tables, so one
 * HyphTables can serve several images. Numbers of more than one byte are stored high byte first.
 */
#include "hyphwriter.h"

#include <algorithm>
#include <map>

#include "spelling/charclass.h"
#include "spelling/hyphpatterns.h"

namespace dictbuild {

namespace {

constexpr uint32_t kMaxProbes = 48;

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// least must be a power of two above zero: 600 with least 256 gives 1024, and 0 gives 256.
uint32_t NextPowerOfTwo(uint32_t v, uint32_t least) {
  uint32_t p = least;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

void PatternHash(const std::string& p, uint16_t& hash, uint16_t& check) {
  spelling::PatternHasher hasher{uint8_t(p[0])};
  for (size_t i = 1; i < p.size(); ++i) hasher.Add(uint8_t(p[i]));
  hash = hasher.hash;
  check = hasher.check;
}

// The slot count has to be a power of two, because slots - 1 serves as the probe mask. All-zero
// bytes mark a free slot, so the fillers also keep the inserts out of the mask slots.
HyphTables::HyphTables(uint32_t slotCount)
    : slots(slotCount), pairs(2 * size_t(slotCount), 0), triples(3 * size_t(slotCount), 0) {
  // The first 104 triples hold the masks; fillers with the entry bit set are
  // passed over by the pattern test.
  for (uint32_t i = 0; i < spelling::HYPH_MASKS && i < slots; ++i) triples[3 * i] = 0x80;
}

// An entry is the last letter but one in seven bits, the mark bit and a 15-bit hash, so a pattern
// needs two letters. An equal entry already there counts as success if its mark agrees; with the
// other mark the insert fails, since that entry would answer first.
bool HyphTables::InsertTriple(const HyphPattern& p) {
  uint16_t hash = 0, check = 0;
  PatternHash(p.letters, hash, check);
  const uint8_t letter = uint8_t(p.letters[p.letters.size() - 2]) & 0x7F;
  spelling::HyphenationProbe probe(check, slots - 1, slots, (check >> 11) & 15);
  for (uint32_t i = 0; i < kMaxProbes; ++i, probe.Next()) {
    uint8_t* s = triples.data() + 3 * probe.slot;
    if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
      s[0] = letter;
      s[1] = uint8_t(((hash >> 8) & 0x7F) | (p.marked ? 0x80 : 0));
      s[2] = uint8_t(hash);
      tripleProbes = std::max(tripleProbes, i + 1);
      maxPattern = std::max(maxPattern, int(p.letters.size()));
      return true;
    }
    if (!(s[0] & 0x80) && s[0] == letter && (s[1] & 0x7F) == ((hash >> 8) & 0x7F) &&
        s[2] == uint8_t(hash))
      return (s[1] & 0x80) == (p.marked ? 0x80 : 0);  // the same entry answers
  }
  return false;
}

bool HyphTables::InsertPair(const HyphPattern& p) {
  uint16_t hash = 0, check = 0;
  PatternHash(p.letters, hash, check);
  spelling::HyphenationProbe probe(check, slots - 1, slots, (check >> 11) & 15);
  for (uint32_t i = 0; i < kMaxProbes; ++i, probe.Next()) {
    uint8_t* s = pairs.data() + 2 * probe.slot;
    // The first 16 pairs are the 32 bytes that the table header takes over. A skipped slot still
    // counts as a probe step in pairProbes.
    if (probe.slot < 16) continue;
    if (s[0] == 0 && s[1] == 0) {
      s[0] = uint8_t(((hash >> 8) & 0x7F) | (p.marked ? 0x80 : 0));
      s[1] = uint8_t(hash);
      pairProbes = std::max(pairProbes, i + 1);
      maxPattern = std::max(maxPattern, int(p.letters.size()));
      return true;
    }
    if ((s[0] & 0x7F) == ((hash >> 8) & 0x7F) && s[1] == uint8_t(hash))
      return (s[0] & 0x80) == (p.marked ? 0x80 : 0);
  }
  return false;
}

bool HyphTables::InsertWholeWord(const HyphWholeWord& w) {
  uint16_t hash = 0, check = 0;
  spelling::HashWord(w.word.c_str(), 0, int(w.word.size()) - 1, hash, check);
  // The top bit, which the 15-bit hash leaves free, tells odd word lengths from even ones.
  const uint16_t key = uint16_t(hash | ((w.word.size() & 1) ? 0x8000 : 0));
  spelling::HyphenationProbe probe(check, slots - 1, slots, (check >> 11) & 15);
  for (uint32_t i = 0; i < kMaxProbes; ++i, probe.Next()) {
    uint8_t* s = triples.data() + 3 * probe.slot;
    if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
      // The high bit sets whole words apart from patterns. The code is stored plus one, so code 5
      // gives 0x86 and code 0 differs from the filler 0x80; 126 is the largest code that fits.
      s[0] = uint8_t(0x80 | ((w.code + 1) & 0x7F));
      s[1] = uint8_t(key >> 8), s[2] = uint8_t(key);
      tripleProbes = std::max(tripleProbes, i + 1);
      return true;
    }
  }
  return false;
}

// The file image: header block, buckets, their data, the tables.
std::vector<uint8_t> WriteHyphenationImage(const HyphImageSpec& spec, const HyphTables& t,
                                           std::vector<std::string>& collided) {
  const std::vector<uint32_t>& masks = spec.masks;
  const std::vector<HyphException>& exceptions = spec.exceptions;
  // At least twice as many slots as exceptions until the cap: 300 exceptions give 1024 slots, four
  // buckets, two data blocks and table block 6. The cap of 32768 still fits a 16-bit header field.
  const uint32_t slotTotal =
      std::min<uint32_t>(32768, NextPowerOfTwo(uint32_t(exceptions.size() * 2), 256));
  const uint32_t buckets = slotTotal >> 8;
  const uint32_t dataBlocks = (buckets + 1) / 2;
  const uint32_t tableBlock = buckets + dataBlocks;
  const uint32_t filterSize =
      std::min<uint32_t>(32768, NextPowerOfTwo(uint32_t(exceptions.size() * 4), 256));
  std::vector<uint8_t> bucketBytes(size_t(buckets) * spelling::HYPH_BLOCK, 0);
  std::vector<uint8_t> dataBytes(size_t(dataBlocks) * spelling::HYPH_BLOCK, 0);
  std::vector<uint8_t> filter(filterSize, 0);
  uint32_t bucketProbes = 1;
  std::map<uint32_t, uint8_t> maskIndex;
  for (size_t i = 0; i < masks.size(); ++i) maskIndex[masks[i]] = uint8_t(i + 1);
  for (const HyphException& e : exceptions) {
    uint16_t hash = 0, check = 0;
    spelling::HashWord(e.word.c_str(), 0, int(e.word.size()) - 1, hash, check);
    const uint16_t key = uint16_t(hash | ((e.word.size() & 1) ? 0x8000 : 0));
    const uint32_t where = check & (slotTotal - 1);
    const uint32_t bucket = where >> 8;
    // Probing wraps within the bucket, so a word stays in its 256 slots. With 1024 slots a check
    // value of 757 starts at bucket 2, slot 245, and the mask number goes to the matching place in
    // data block 1.
    spelling::HyphenationProbe probe(uint16_t(where & 0xFF), 0xFF, 256, (check >> 11) & 15);
    bool placed = false;
    for (uint32_t i = 0; i < 200 && !placed; ++i, probe.Next()) {
      uint8_t* s = bucketBytes.data() + bucket * spelling::HYPH_BLOCK + 2 * probe.slot;
      if (s[0] == 0 && s[1] == 0) {
        s[0] = uint8_t(key >> 8), s[1] = uint8_t(key);
        // Mask numbers start at 1. The mask has to be one of spec.masks, as the map gives 0 for
        // others.
        dataBytes[(bucket / 2) * spelling::HYPH_BLOCK + (bucket & 1) * 256 + probe.slot] =
            maskIndex[e.mask];
        bucketProbes = std::max(bucketProbes, i + 1);
        placed = true;
      } else if (uint16_t(s[0] << 8 | s[1]) == key) {
        break;  // another word with the same key answers first
      }
    }
    if (!placed) {
      collided.push_back(e.word);
      continue;
    }
    // A zero byte marks a free filter slot, so a hash with a zero low byte leaves no entry.
    if ((hash & 0xFF) == 0) continue;
    spelling::HyphenationProbe f(check, filterSize - 1, filterSize, (check >> 11) & 15);
    for (int i = 0; i < 20; ++i, f.Next()) {
      if (filter[f.slot] == 0) {
        filter[f.slot] = uint8_t(hash);
        break;
      }
      if (filter[f.slot] == uint8_t(hash)) break;
    }
  }

  // Table A: the pattern pairs (the table header over the first 16), the
  // triples with the masks and fillers in their first 104 slots.
  std::vector<uint8_t> tableA(t.pairs);
  const uint16_t header[16] = {0xFFFF,
                               uint16_t(t.pairProbes),
                               uint16_t(t.maxPattern),
                               uint16_t(spec.left + 1),
                               uint16_t(spec.right + 1),
                               uint16_t(t.slots),
                               uint16_t(t.slots - 1),
                               uint16_t(t.tripleProbes),
                               uint16_t(t.slots),
                               uint16_t(t.slots - 1),
                               uint16_t(bucketProbes),
                               uint16_t(slotTotal),
                               0xFFFF,
                               0xFFFF,
                               uint16_t(filterSize),
                               spelling::SPELLER_MAX_WORD};
  for (int i = 0; i < 16; ++i) Put16(tableA, size_t(2 * i), header[i]);
  std::vector<uint8_t> triples(t.triples);
  for (uint32_t i = 0; i < spelling::HYPH_MASKS; ++i) {
    uint8_t* s = triples.data() + 3 * i;
    if (i >= t.slots) break;
    // Mask number i + 1 stands in slot i. Slots beyond the chosen masks get the bytes 80 00 00,
    // the same as the constructor's filler.
    const uint32_t m = i < masks.size() ? masks[i] : 0x800000;
    s[0] = uint8_t(m >> 16), s[1] = uint8_t(m >> 8), s[2] = uint8_t(m);
  }
  tableA.insert(tableA.end(), triples.begin(), triples.end());

  std::vector<uint8_t> image(spelling::HYPH_BLOCK, 0);
  image[0] = 'C';
  Put16(image, spelling::HYPHHDR_KIND, spelling::HYPH_KIND);
  image[spelling::HYPHHDR_LANGUAGE] = uint8_t(spec.language);
  image[spelling::HYPHHDR_CODING] = spec.coding;
  Put16(image, spelling::HYPHHDR_VERSION, spelling::HYPH_VERSION);
  Put16(image, spelling::HYPHHDR_VALUE, 2);
  Put16(image, spelling::HYPHHDR_TABLE_BLOCK, tableBlock);
  // This order has to agree with tableBlock, which counts the bucket and data blocks that come
  // between the header block and the tables.
  image.insert(image.end(), bucketBytes.begin(), bucketBytes.end());
  image.insert(image.end(), dataBytes.begin(), dataBytes.end());
  image.insert(image.end(), tableA.begin(), tableA.end());
  image.insert(image.end(), filter.begin(), filter.end());
  return image;
}

}  // namespace dictbuild
