// The word blocks of a main dictionary: fixed-width codes that expand into a
// byte stream spelling sorted words with prefix sharing, capital marks,
// information bytes and a category byte; the search of the block key index and
// the one block scan that verifies a word or collects words for a listing.
#pragma once

#include <cstdint>

namespace spelling {

struct MainDictionary;
struct SpellerSession;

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
