// The speller as the document check and the text engine use it: check one word, get the
// suggestions for the word just checked, and check a whole text, handing every word the
// speller does not accept, with its suggestions, to a callback.
#pragma once

#include <cstdint>
#include <string_view>

namespace spelling {

struct SpellerSession;

// The text engine's code that separates words like white space.
inline constexpr char kTextBreakCode = 18;

// Receives a word the speller did not accept, its suggestions (count of them, null when
// none), the word's position in the text and the two context values; 0 stops the check.
using SpellingCallback = int (*)(const char* word, const char* const* suggestions, int count,
                                 int32_t position, void* contextA, void* contextB);

// Token flags of FindWordBounds.
enum : uint8_t {
  WB_MISPLACED = 0x01,  // a stripped character may not stand there
  WB_PERIOD = 0x02,     // the word is followed by a period
  WB_TRAILING_HYPHEN = 0x04,
  WB_LEADING_HYPHEN = 0x08,
  WB_TRAILING_APOSTROPHE = 0x10,
  WB_LEADING_APOSTROPHE = 0x20,
};

// 1 when the speller accepts the first length characters of word (-1: all of it), also with a
// flag, or finds no word in them (a number); words longer than the engine's 64 characters are
// cut to them.
int CheckWord(const char* word, int length, SpellerSession& session);
// The suggestions for the word just checked, handed to the callback; its answer.
int GetSuggestions(const char* word, int32_t position, SpellingCallback callback, void* contextA,
                   void* contextB, SpellerSession& session);
// The word inside a token without the separators around it: 0 with its first and last
// positions, 8 when no word of two or more characters is left.
uint16_t FindWordBounds(std::string_view token, int& start, int& end, uint8_t& flags);
// Checks every word of the text; stops when the callback answers 0.
void CheckTextSpelling(std::string_view text, SpellingCallback callback, void* contextA,
                       void* contextB, SpellerSession& session);

}  // namespace spelling
