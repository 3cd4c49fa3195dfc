// The engine's character classes of the 256 single-byte codes, on which word steps, line
// ends and case mapping rest. Codes of 256 and above have no entry: they count as word and
// letter characters and map to themselves.
#pragma once

#include <cstdint>

namespace textengine {

enum : uint16_t {
  CHARCLASS_BASIC = 0x0001,
  CHARCLASS_SPACE = 0x0002,
  CHARCLASS_PUNCTUATION = 0x0004,
  CHARCLASS_DIGIT = 0x0008,
  CHARCLASS_LETTER = 0x0010,
  CHARCLASS_GRAVE = 0x0020,
  CHARCLASS_SYMBOL = 0x0040,
  CHARCLASS_LOWER = 0x0080,
  CHARCLASS_UPPER = 0x0100,
  CHARCLASS_WORD_JOINER = 0x2000,
  CHARCLASS_CODE16 = 0x4000,
  CHARCLASS_WORD = 0x2018,
};

// The class of a code below 256; codes above get CHARCLASS_WORD | CHARCLASS_LETTER.
uint16_t GetCharClass(uint16_t code);
uint16_t ToLowerCode(uint16_t code);
uint16_t ToUpperCode(uint16_t code);

}  // namespace textengine
