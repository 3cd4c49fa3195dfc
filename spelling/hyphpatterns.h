// The hyphenation dictionary in memory and the work done with it: the pattern
// test at one break position, the whole-word entries and exceptions that
// correct what the patterns give, the cache of recent long words, the rule that
// every part of a broken word keeps a vowel, and the spelling changes at breaks.
//
// The file (512-byte blocks, numbers big-endian): block 0 the header; blocks 1
// to N the exception buckets (256 two-byte keys each, N = slotTotal / 256);
// then the exception data (256 mask indices per bucket, two buckets a block);
// block T + 1 the table header, which is the first 32 bytes of table A (the
// two-byte pattern table, then the three-byte table), followed by table B, the
// exception filter. Nothing here reads files: the tables come as bytes, and
// exception blocks through a reader, so that the dictionary builder checks what
// it writes with the same code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "spelling/charclass.h"

namespace spelling {

enum : uint16_t {
  HYPH_BLOCK = 512,
  HYPH_TABLE_HEADER = 32,
  HYPH_KIND = 7,  // header word at 384
  HYPH_VERSION = 2,
  HYPH_MASKS = 104,       // mask indices 0..103 of the three-byte table
  HYPH_CHANGE_CODE = 104  // whole-word codes from here on mark spelling changes
};

// Header offsets of block 0.
enum : uint16_t {
  HYPHHDR_KIND = 384,
  HYPHHDR_LANGUAGE = 387,
  HYPHHDR_VERSION = 388,
  HYPHHDR_VALUE = 390,
  HYPHHDR_TABLE_BLOCK = 396,
  HYPHHDR_CODING = 491
};

// Status C bits of the context.
enum : uint8_t {
  HYST_CLOSE = 0x01,
  HYST_OPEN = 0x02,
  HYST_MEMORY = 0x04,
  HYST_READ = 0x08,
  HYST_BAD_HEADER = 0x10,
  HYST_SEEK = 0x20
};

// The numbers of the table header (word 0 is not read).
struct HyphenationTableHeader {
  uint16_t pairProbes = 0, maxPattern = 0, firstBreak = 0, lastBreakGap = 0;
  uint16_t pairSlots = 0, pairMask = 0, tripleProbes = 0, tripleSlots = 0, tripleMask = 0;
  uint16_t bucketProbes = 0, slotTotal = 0, word12 = 0, word13 = 0, filterSize = 0;
  uint16_t maxExceptionLength = 0;
};

// Reads block `block` (512 bytes) of the dictionary file; false on a failed
// seek or read.
using HyphenationBlockReader = std::function<bool(uint32_t block, uint8_t* bytes)>;

struct SpellerSession;

struct HyphenationDictionary {
  uint32_t accumulator = 0;
  uint16_t maxPattern = 0;
  uint16_t pairMask = 0;
  uint16_t tripleMask = 0;
  uint16_t firstBreak = 0;     // the header's value minus 1
  uint16_t lastBreakGap = 0;   // the header's value minus 1
  std::vector<uint8_t> cache;  // 256 check words, then 256 values
  uint16_t pairProbes = 0;
  uint16_t tripleProbes = 0;
  uint16_t pairSlots = 0;
  uint16_t tripleSlots = 0;
  uint16_t word13 = 0;
  uint16_t changePosition = 0;
  int file = -1;  // the open file, -1 when none
  uint8_t codingFlag = 0;
  uint8_t specialMode = 0;
  std::vector<uint8_t> tableA;
  uint16_t bucketProbes = 0;
  uint16_t maxExceptionLength = 0;
  uint16_t filterSize = 0;
  uint16_t word12 = 0;
  uint16_t slotTotal = 0;
  std::vector<uint8_t> tableB;
  uint16_t tableBlock = 0;  // T: the tables start in block T + 1
  HyphenationBlockReader readBlock;
  std::function<void(int)> closeFile;  // closes file when the descriptor goes

  HyphenationDictionary() = default;
  HyphenationDictionary(const HyphenationDictionary&) = delete;
  HyphenationDictionary& operator=(const HyphenationDictionary&) = delete;
  ~HyphenationDictionary() {
    if (file >= 0 && closeFile) closeFile(file);
  }

  [[nodiscard]] const uint8_t* Pair(uint32_t slot) const { return tableA.data() + 2 * slot; }
  [[nodiscard]] const uint8_t* Triple(uint32_t slot) const {
    return tableA.data() + 2 * size_t(pairSlots) + 3 * slot;
  }
  [[nodiscard]] uint16_t Buckets() const { return uint16_t(slotTotal >> 8); }
};

// The hyphenation work area of a session (its request fields; the dictionary
// is the one loaded from path).
struct HyphenationContext {
  uint16_t requestCode = 0;
  uint16_t result = 0;
  LetterMask points;
  LetterMask changedPoints;
  LetterMask existingHyphens;
  LetterMask reserved[2];
  LetterMask caseMask;
  char path[65] = {};
  char changedForm[65] = {};
  uint8_t language = 0;
  uint8_t caseClass = 0;
  uint8_t spellingChanged = 0;
  uint8_t statusA = 0;  // 0x01 word too long, 0x02 no dictionary
  uint8_t statusB = 0;  // 0x02 a slash, 0x04 a colon or period
  uint8_t statusC = 0;  // HYST_*
  std::unique_ptr<HyphenationDictionary> dictionary;
  // The session whose dictionary knows the language's elided prefixes and
  // clitics; none for a context used on its own.
  SpellerSession* session = nullptr;
};

// The probe sequence of every hashed table of the file: the start from the
// check value and a mask, a step of 3 - d that grows by 2d, slots wrapping.
struct HyphenationProbe {
  uint32_t slot = 0;
  int32_t step = 0;
  int32_t grow = 0;
  uint32_t slots = 0;
  HyphenationProbe(uint16_t check, uint32_t mask, uint32_t slotCount, uint32_t d);
  void Next();
};

// The table header from its 32 bytes.
[[nodiscard]] HyphenationTableHeader ParseHyphenationTableHeader(const uint8_t* bytes);
// 0 when block 0 is a hyphenation header of the language, else 8.
[[nodiscard]] uint16_t CheckHyphenationHeader(const uint8_t* block, uint8_t language);
// Fills the descriptor from a table header; false when the header describes
// tables the lookups could not stay inside (masks of twice the slots or more,
// a pattern table without room for its header, sizes that are no powers of
// two, buckets that overlap the tables).
[[nodiscard]] bool SetUpHyphenationTables(const HyphenationTableHeader& header, uint16_t tableBlock,
                                          HyphenationDictionary& dict);
// Bytes of table A and of table B the header asks for.
[[nodiscard]] uint32_t HyphenationTableABytes(const HyphenationTableHeader& header);

// The last break position the pattern test tries in a padded word of n
// characters: the breaks leave lastBreakGap + 1 letters after them.
[[nodiscard]] inline int LastBreakPosition(const HyphenationDictionary& d, int n) {
  return n - 2 - int(d.lastBreakGap);
}

// The hash of the letters of a pattern around break position b of the padded
// word, in the order b, b + 1, b + 2, b - 1, b + 3, b - 2 ...: the index in the
// word of the j-th letter, or -1 past the word.
[[nodiscard]] int PatternLetterIndex(int b, int j, int paddedLength);
// Extends a pattern hash by one letter (a hash of 0 counts as 32749).
[[nodiscard]] uint16_t ExtendPatternHash(uint16_t hash, uint8_t letter);
// The hash of a pattern's letters and its check value, as the tables key them: a first
// letter 0 hashes as 32749, each further letter extends the hash, and the check is the XOR
// of the hashes of each beginning. The pattern test grows it letter by letter; the
// dictionary builder hashes whole patterns with it.
struct PatternHasher {
  uint16_t hash = 0;
  uint16_t check = 0;
  explicit PatternHasher(uint8_t first) : hash(first ? first : 32749), check(hash) {}
  void Add(uint8_t letter) {
    hash = ExtendPatternHash(hash, letter);
    check = uint16_t(check ^ hash);
  }
};

// Pattern test at position b of the padded word; gives 1 and isBreak.
uint16_t TestBreakAt(const char* padded, int b, int paddedLength, uint16_t& isBreak,
                     const HyphenationContext& context);
// Whole-word entry of the three-byte table: in normal mode an entry's mask
// flips the word's breaks; in special mode (the descriptor's flag) a spelling
// change entry sets the context's flag and change position. Gives 1.
uint16_t CorrectWordMask(const char* word, int length, HyphenationContext& context);
// The long-word cache: mode 2 looks up (1 on a hit, the points taken), mode 1
// stores. Gives 1 on a hit or store, else 0.
uint16_t LongWordCache(const char* word, int length, int mode, HyphenationContext& context);
// Removes breaks that would leave a part without a vowel, y or punctuation, and
// the breaks after letter length - 2. Gives 0.
uint16_t KeepVowelsBetweenBreaks(const char* word, int length, LetterMask& points);
// The exception of the whole word (letters word[0..length)) from table B and
// the buckets, flipped into points; 0, or 8 when a block could not be read or
// holds an index outside the masks.
uint16_t ReadWordCorrection(const char* word, int length, LetterMask& points,
                            HyphenationContext& context);
// The pattern pass over a framed part of n characters: the cache, the pattern
// test at each position, the exception, the cache store; the points of the
// unframed letters go to points. 0, or 8 when an exception could not be read.
uint16_t FindBreakPoints(const char* framed, int n, LetterMask& points,
                         HyphenationContext& context);
// The spelling changes at breaks of a framed part (languages 16, 11, 6, 7, 13).
// Gives 1.
uint16_t FindSpellingChanges(const char* framed, int n, HyphenationContext& context);

}  // namespace spelling
