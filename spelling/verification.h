// Verification of one typed token: its preparation into the current word and
// the lookup cascade over the attached word lists and the main dictionary,
// ending in the capitals verdict.
#pragma once

#include <cstdint>

namespace spelling {

struct SpellerSession;

// Fills the current word, its length and position in the token, the lower-case
// copy and the input's capitals; 4 for a token without a word, else 11.
uint16_t PrepareWord(const char* token, SpellerSession& session);
// 10 found, 11 not found, 3 found but flagged by the dictionary.
uint16_t LookUpWord(const char* word, int length, SpellerSession& session);
// 10 when an attached word list has the word, else 11.
uint16_t FindInWordLists(const char* word, int length, SpellerSession& session);
// The verification request on a token: 10, 11, 2, 3 or 4.
uint16_t VerifyToken(const char* token, SpellerSession& session);

}  // namespace spelling
