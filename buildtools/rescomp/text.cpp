/*
 * Turns one UTF-8 sequence into a code point and a code point into its Windows-1252 byte: the
 * bytes E2 82 AC give U+20AC, which becomes 0x80.
 */
#include "text.h"

#include <cstdio>

namespace rescomp {

// pos must be below text.size(), since the first byte is read unchecked. On failure neither pos
// nor codePoint changes.
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& codePoint) {
  auto byte = [&](size_t i) { return uint8_t(text[i]); };
  uint8_t b0 = byte(pos);
  int extra;
  uint32_t cp, min;
  if (b0 < 0x80) {
    codePoint = b0;
    ++pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest value that needs this many bytes, so C0 80, which gives 0, is refused
    // below as overlong.
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (pos + extra >= text.size()) return false;
  for (int i = 1; i <= extra; ++i) {
    uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  pos += extra + 1;
  codePoint = cp;
  return true;
}

int ToWindows1252(uint32_t codePoint) {
  // The characters of 0x80..0x9F; 0 marks the unassigned bytes.
  static const uint16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // Code points 0x80 to 0x9F go on to the table, match nothing there and give -1.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == codePoint) return 0x80 + i;
  return -1;
}

std::string CodePointName(uint32_t codePoint) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(codePoint));
  return buf;
}

}  // namespace rescomp
