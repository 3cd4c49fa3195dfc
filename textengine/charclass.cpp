/*
 * Classifies single-byte codes through a table built at compile time and maps their case from the
 * same bits. The case functions first look for the upper or lower bit, then use the basic bit to
 * choose between a fixed distance of 32 and the Latin ranges.
 */
#include "textengine/charclass.h"

#include <array>
#include <cstddef>

namespace textengine {

namespace {

constexpr std::array<uint16_t, 256> MakeClassTable() {
  // Codes not set below, such as 0 to 6, stay 0 and belong to no class.
  std::array<uint16_t, 256> t{};
  auto set = [&t](int from, int to, uint16_t v) {
    for (int c = from; c <= to; ++c) t[size_t(c)] = v;
  };
  for (int c : {7, 9, 10, 11, 13}) t[size_t(c)] = 0x0003;
  set(19, 23, 0x0003);
  t[25] = 0x0003;
  set(27, 32, 0x0003);
  t[18] = t[26] = 0x0001;
  // Has the joiner bit but no letter bit, so word steps pass over it and letter steps stop.
  t[24] = 0x2001;
  t[16] = 0x4000;
  for (int c : {33, 34, 39, 44, 45, 46, 58, 59, 63}) t[size_t(c)] = 0x0005;
  for (int c : {35, 36, 37, 38, 40, 41, 42, 43, 47, 60, 61, 62, 64}) t[size_t(c)] = 0x0041;
  set(91, 95, 0x0041);
  set(123, 126, 0x0041);
  set(48, 57, 0x0009);
  set(65, 90, 0x0111);
  t[96] = 0x0021;
  set(97, 122, 0x0091);
  set(127, 191, 0x0040);
  set(192, 223, 0x0110);
  set(224, 255, 0x0090);
  return t;
}

constexpr std::array<uint16_t, 256> kClasses = MakeClassTable();

// The Latin table: 192..214 with 224..246, 216..222 with 248..254, 223 with 255.
uint16_t SwapLatin(uint16_t c) {
  if (c >= 192 && c <= 214) return uint16_t(c + 32);
  if (c >= 224 && c <= 246) return uint16_t(c - 32);
  if (c >= 216 && c <= 222) return uint16_t(c + 32);
  if (c >= 248 && c <= 254) return uint16_t(c - 32);
  if (c == 223) return 255;
  if (c == 255) return 223;
  // Codes 215 and 247 end here: they are classed as letters with case but map to themselves.
  return c;
}

}  // namespace

uint16_t GetCharClass(uint16_t code) {
  return code < 256 ? kClasses[code] : uint16_t(CHARCLASS_WORD | CHARCLASS_LETTER);
}

uint16_t ToLowerCode(uint16_t code) {
  if (code >= 256) return code;
  const uint16_t k = kClasses[code];
  if (!(k & CHARCLASS_UPPER)) return code;
  // 65 has the basic bit and gives 97; 201 lacks it and gives 233 through the Latin ranges.
  return (k & CHARCLASS_BASIC) ? uint16_t(code + 32) : SwapLatin(code);
}

uint16_t ToUpperCode(uint16_t code) {
  if (code >= 256) return code;
  const uint16_t k = kClasses[code];
  if (!(k & CHARCLASS_LOWER)) return code;
  return (k & CHARCLASS_BASIC) ? uint16_t(code - 32) : SwapLatin(code);
}

}  // namespace textengine
