// The word blocks of a main dictionary: fixed-width codes that expand into a
// byte stream spelling sorted words with prefix sharing, capital marks,
// information bytes and a category byte; the search of the block key index and
// the one block scan that verifies a word or collects words for a listing.
#pragma once

#include <cstdint>
#include <vector>

namespace spelling {

struct MainDictionary;
struct SpellerSession;

// Where a scan may begin inside a block: the state of the word decoder before a word's
// header byte. The first word of every block has one, and every few words after it.
struct BlockRestart {
  uint32_t bit = 0;      // the code that holds the header, in bits from the block's start
  uint32_t letters = 0;  // where the letters of the word before begin in the letter pool
  uint32_t caseMask = 0;
  uint16_t block = 0;
  uint8_t byte = 0;    // bytes of that code's expansion that the word before took
  uint8_t length = 0;  // letters of the word before
  uint8_t state = 0;   // RESTART_* and the capitalisation class in bits 4-5
};

enum : uint8_t {
  RESTART_FIRST_WORD = 0x01,
  RESTART_MARKING = 0x02,
};

// The index of the word blocks that the loader derives when every block is in memory and
// every word follows the one before in sorted order: for each spelling the blocks hold, the
// restart at or before its first homograph. A verification then starts its scan there, a
// few words before the word, and a spelling the blocks do not hold is answered without
// a scan. The dictionary file carries none of it.
struct WordIndex {
  static constexpr uint32_t kWordsPerRestart = 4;

  std::vector<BlockRestart> restarts;
  std::vector<uint8_t> letters;
  // Open addressing: 0 is an empty slot, else the hash's check bits above the restart's
  // number plus 1.
  std::vector<uint32_t> slots;
  uint32_t restartBits = 0;

  // The earliest restart that a spelling of these letters may follow, -1 when the blocks
  // hold no word spelt so.
  [[nodiscard]] int32_t Find(const char* word, int length) const;
};

// Builds the dictionary's word index from its block image; without the memory, or on
// blocks out of order or words beyond 63 letters, the dictionary goes without one.
void BuildWordIndex(SpellerSession& session);

// The first block that may hold words beginning with word[from..to]; extra
// receives how many blocks after it may hold them too.
uint16_t FindBlockRange(const char* word, int from, int to, uint16_t& extra,
                        const MainDictionary& dictionary);
// Scans blocks first .. first + extra in the mode of the session's request
// code: 10 found (or the collection must stop), 11 not found, 8 a collecting
// step failed.
uint16_t ScanBlocks(const char* word, int length, uint16_t first, uint16_t extra,
                    SpellerSession& session);
// Turns the part-of-speech byte of the word just found into the part-of-speech
// words and flags; gives 10.
uint16_t DecodePartOfSpeech(uint16_t& flags, SpellerSession& session);
// 10 when no letter of word is used more often than the letter budget allows.
uint16_t CheckLetterBudget(const char* word, int length, const SpellerSession& session);
// 1 when word matches pattern ("?" one character, "*" any run, also empty).
int MatchWildcard(const char* word, int wordLength, const char* pattern, int patternLength);
// Rewrites a pattern in place: no two "*" together, and the letters next to
// the outermost "*" of every part are real letters. Gives 1.
int NormalisePattern(char* pattern, int length);

}  // namespace spelling
