// The table behind a user word list: an open-addressed hash table of 16-bit
// slots over a pool of entries kept in insertion order. An entry is a flags
// byte (bit 7 always, bit 6 the exclusion mark, bits 0-4 the category), the
// word as entered with its capitals and break marks, and a zero byte.
#pragma once

#include <cstdint>
#include <memory>

#include "spelling/charclass.h"

namespace spelling {

struct SpellerSession;
struct WordListRequest;

enum : uint16_t { USERDICT_EMPTY = 0xFFFF, USERDICT_DELETED = 0xFFFE };

struct UserDictionary {
  uint16_t slotTableBytes = 0;
  uint16_t slotCount = 0;
  uint16_t poolBytes = 0;
  uint16_t poolCapacity = 0;
  uint16_t checkBytes = 0;
  uint16_t maxWords = 0;
  uint16_t maxProbes = 0;
  uint16_t mask = 0;
  uint16_t wordCount = 0;
  uint16_t poolUsed = 0;
  uint16_t listing = 0;
  uint16_t listed = 0;
  int32_t listPosition = 0;
  std::unique_ptr<uint16_t[]> slotTable;
  std::unique_ptr<uint8_t[]> checkTable;
  std::unique_ptr<uint8_t[]> pool;
  uint16_t patternMin = 0;
  uint16_t patternMax = 0;
  uint16_t searchPosition = 0;
  uint16_t searchRemaining = 0;
  uint16_t resultBytes = 0;
};

// 0 when at least one entry with the same letters exists (each recorded in the
// request, up to 10, with the exact match noted), else 8. foundSlot is the
// exact match's slot, freeSlot the first slot a new entry could take (-1 none).
uint16_t LookupUserWord(WordListRequest& request, const char* word, int category,
                        int32_t& foundSlot, int32_t& freeSlot);
// Rewrites word in place with a mark after each letter whose bit is set in
// marks, dropping the marks it had; gives the new length, or -1 when the
// marked form would not fit 71 characters (the word is then unchanged).
int InsertHyphenMarks(char* word, const LetterMask& marks, char mark);
// Evicts entries from the middle of the pool on until needed + 2 bytes are
// free, reporting them in the request.
uint16_t MakeRoom(WordListRequest& request, int needed);
// Removes the entry of a slot from the pool, moving later entries down.
void RemoveFromPool(UserDictionary& dictionary, int32_t slot);
// The listing requests: 0 or 8.
uint16_t StartListing(WordListRequest& request);
uint16_t NextListedWord(WordListRequest& request);
void EndListing(WordListRequest& request);
// The match request: collects words matching pattern; 0 when some were found.
uint16_t SearchUserWords(const char* pattern, int patternLength, int category,
                         WordListRequest& request);
// 0 when the letters agree ignoring capitals and marks, else the difference of
// the first differing letters.
int CompareIgnoringMarks(const char* word, const char* stored, char mark);
// The check of a word against every list attached to a speller: 10 found, 11
// not found, -1 rejected by an exclusion mark.
int16_t CheckUserDictionaries(const char* word, int length, SpellerSession& speller,
                              uint8_t inputClass, const LetterMask& inputCase, uint8_t& caseClass,
                              LetterMask& caseMask);

// 2 when the main dictionary has the word and no attached list rejects it, else 11.
uint16_t VerifyWithUserCheck(const char* word, int length, SpellerSession& speller);
// 10 when an attached list holds the variant: each entry that is not excluded, and that the
// elided prefix and clitic suffix fit, becomes a suggestion with its capitals; else 11.
uint16_t SuggestFromUserDictionaries(const char* variant, int length, SpellerSession& speller);
// The variants at one edit offered to the lists; each gives the number of variants that
// produced suggestions. insert 1 inserts every letter of the alphabet at every position,
// 0 replaces each letter with every other one.
int UserSuggestDeletions(const char* word, int length, SpellerSession& speller);
int UserSuggestReplacements(const char* word, int length, SpellerSession& speller, int insert);
int UserSuggestTranspositions(const char* word, int length, SpellerSession& speller);

}  // namespace spelling
