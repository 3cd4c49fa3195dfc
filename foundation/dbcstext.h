// Text helpers that never split a two-byte character: every step through text
// goes through the system's next- and previous-character functions.
//
// A character value is 16-bit: a one-byte character as itself, a two-byte
// character as its two bytes read little-endian (lead byte in the low half).
#pragma once

#include <cstdint>

namespace foundation {

// The character at position: 0 at the end.
uint16_t GetCharAt(const char* position);
// The last character of text (0 for empty or null text).
uint16_t GetLastChar(const char* text);
// n characters further, or the end.
const char* SkipChars(const char* text, int16_t n);
// The first occurrence of the character, or null. With the two-byte flag whole
// characters are compared; without it bytes, including the terminating zero.
const char* FindCharDBCS(const char* text, uint16_t character);
// Copy or append at most n characters (n bytes without the two-byte flag) and
// terminate; destination must hold them.
char* CopyStringN(char* destination, const char* source, int16_t n);
char* AppendStringN(char* destination, const char* source, int16_t n);
// Compares the first n characters with lstrcmp or lstrcmpi; n <= 0 gives 0.
int16_t CompareCharsN(const char* a, const char* b, int16_t n, bool caseSensitive);

// MatchWildcard flags.
enum : uint16_t {
  WILDCARD_ESCAPE = 0x0001,  // "\" makes the next pattern character literal
  WILDCARD_CASE_SENSITIVE = 0x0002,
};
// "*" matches any run of characters, "?" exactly one.
int16_t MatchWildcard(const char* text, const char* pattern, uint16_t flags);

// The first up to 8 bytes of source that DOS accepts in a name, plus extension
// when given. Null source or out gives null; out holds 9 bytes plus the extension.
char* MakeDosBaseName(const char* source, const char* extension, char* out);

}  // namespace foundation
