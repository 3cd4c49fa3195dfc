// The in-memory image of one opened main dictionary: the header fields, every
// table section, the one block buffer of the block scan and the derived code
// expansions. The word blocks stay on disk.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/byteorder.h"
#include "win/wintypes.h"

namespace spelling {

struct SpellerSession;
struct WordIndex;

// Offsets of the header fields that the engine reads (big-endian numbers).
enum : uint16_t {
  DICTHDR_SIZE = 1024,
  DICTHDR_KIND = 384,
  DICTHDR_LANGUAGE = 387,
  DICTHDR_VERSION = 388,
  DICTHDR_BLOCK_SIZE = 392,
  DICTHDR_HEADER_BLOCKS = 394,
  DICTHDR_VARIANT = 405,
  DICTHDR_DOUBLED_SIZE = 488,
  DICTHDR_INDEX_SIZE = 490,
  DICTHDR_QUICK_SIZE = 492,
  DICTHDR_RULE_SIZE = 494,
  DICTHDR_PREFIX_FILTER_SIZE = 496,
  DICTHDR_LINKING_SIZE = 498,
  DICTHDR_KEY_LENGTH = 501,
  DICTHDR_BLOCK_COUNT = 502,
  DICTHDR_MAX_WORD_LENGTH = 504,
  DICTHDR_ENDING_SIZE = 506,
  DICTHDR_CLASS_SIZE = 508,
  DICTHDR_PAIR_SIZE = 510,
  DICTHDR_LETTER_PAIR_SIZE = 512,
  DICTHDR_MISSPELLING_SIZE = 514,
  DICTHDR_METHOD_SIZE = 516,
  DICTHDR_FRAGMENT_SIZE = 518,
  DICTHDR_CODE_TABLE_SIZE = 520,
  DICTHDR_CODE_LENGTH_SIZE = 522,
  DICTHDR_CODE_WIDTH = 524,
};

enum : uint16_t {
  DICT_KIND_MAIN = 6,
  DICT_KIND_HYPHENATION = 7,
  DICT_VERSION = 5,
  DICT_MAX_KEY_LENGTH = 4,
  DICT_MAX_CODE_WIDTH = 12,
  DICT_MAX_EXPANSION = 256,
  DICT_CACHE_SIZE = 1024,
};

// The largest word-block area read whole at open.
enum : uint32_t { DICT_MAX_BLOCK_IMAGE = 16u << 20 };

// One table section: absent when its size is 0.
struct DictSection {
  std::unique_ptr<uint8_t[]> data;
  uint16_t size = 0;

  [[nodiscard]] bool Present() const { return size != 0 && data != nullptr; }
  [[nodiscard]] const uint8_t* Bytes() const { return data.get(); }
};

// The columns of the current suggestion method (columns 0 to 11 of its
// record).
struct SuggestionMethodFields {
  uint16_t column[12] = {};
};

struct MainDictionary {
  MainDictionary() = default;
  MainDictionary(const MainDictionary&) = delete;
  MainDictionary& operator=(const MainDictionary&) = delete;
  // Closes the file when the dictionary goes without CloseSpeller.
  ~MainDictionary();

  uint16_t loaded = 0;
  uint16_t blockSize = 0;
  uint16_t headerBlocks = 0;
  uint16_t cacheSize = 0;

  DictSection blockKeyIndex;
  DictSection quickWordTable;
  DictSection ruleWordTable;
  DictSection prefixFilter;
  DictSection linkingTable;
  DictSection classTable;
  DictSection endingTable;
  DictSection verificationCache;
  DictSection pairTable;
  DictSection letterPairTable;
  DictSection misspellingTable;
  DictSection methodTable;
  DictSection fragmentPool;
  DictSection codeTable;
  DictSection codeLengthTable;
  DictSection doubledWordList;  // one byte longer than its section: ends with NUL

  std::unique_ptr<uint8_t[]> blockBuffer;
  int32_t currentBlock = -1;
  // The word blocks read whole at open (with two zero bytes behind them) when
  // they fit; the scan then reads none. Null: each block is read as needed.
  std::unique_ptr<uint8_t[]> blockImage;
  // Derived from the block image at open (wordblocks.h); null: scans start at a block.
  std::unique_ptr<WordIndex> wordIndex;
  uint8_t keyLength = 0;
  uint16_t blockCount = 0;
  uint16_t maxWordLength = 0;
  HFILE fileHandle = HFILE_ERROR;
  uint16_t wordFlags = 0;
  uint16_t wordInfo = 0;

  uint16_t codeWidth = 0;
  uint16_t lastTerminalCode = 0;
  // Every code's expansion, precomputed and checked at load: code c expands to
  // expansionLength[c] bytes at expansionOffset[c] of expansions.
  std::unique_ptr<uint32_t[]> expansionOffset;
  std::unique_ptr<uint16_t[]> expansionLength;
  // Both in one word for the block scan: offset << 9 | length.
  std::unique_ptr<uint32_t[]> expansionRef;
  std::unique_ptr<uint8_t[]> expansions;

  SuggestionMethodFields method;
  // The substitution pairs: entry i's from-string is pairTable[8i], its
  // to-string pairTable[8i + 4], with their lengths.
  uint16_t pairCount = 0;
  std::unique_ptr<uint16_t[]> pairFromLength;
  std::unique_ptr<uint16_t[]> pairToLength;
  int16_t currentKey = -1;
  uint8_t candidateKeys[500][4] = {};
  uint16_t candidateCount = 0;
  uint8_t pairPositions[1000] = {};

  uint16_t letterPairCount = 0;
  uint16_t letterGroupStart = 0;
  uint16_t letterPairStart = 0;
  uint16_t letterCodeStart = 0;
  uint16_t methodCount = 0;
  int16_t currentMethod = -1;
  uint16_t methodBound = 0;     // the method limit of the word's suggestions
  uint16_t methodContinue = 0;  // set after the first productive method
  uint16_t methodEnd = 0;
  uint16_t decodedLength = 0;
  uint16_t inputLength = 0;
  uint8_t letterBudget[256] = {};
  uint16_t patternMinLength = 0;
  uint16_t patternMaxLength = 0;

  [[nodiscard]] uint32_t CodeCount() const { return 1u << codeWidth; }
};

// Checks the header, loads the dictionary and makes the session open; 0 or 8
// with the cause in the session's status. The work of the open request.
uint16_t OpenMainDictionary(SpellerSession& session);
// Reads every section of an open dictionary whose header was read and checked,
// and checks what the block scan will rely on; 0, or 8 with a status bit.
uint16_t LoadMainDictionary(HFILE file, const uint8_t* header, SpellerSession& session);
// Closes the dictionaries and frees every work area; gives 0.
uint16_t CloseSpeller(SpellerSession& session);

// A big-endian 16-bit number of the header.
[[nodiscard]] inline uint16_t HeaderWord(const uint8_t* header, uint16_t offset) {
  return foundation::Be16(header + offset);
}

}  // namespace spelling
