#include "foundation/dbcstext.h"

#include <cstring>

#include "foundation/locale.h"
#include "win/kernel.h"

namespace foundation {
namespace {

// One character further, never past the terminating zero and never by more than
// the two bytes of a two-byte character.
const char* Next(const char* p) {
  if (!*p) return p;
  const char* n = AnsiNext(p);
  if (n == p + 2 && p[1] != 0) return n;
  return p + 1;
}

size_t CharBytes(const char* p) {
  return static_cast<size_t>(Next(p) - p);
}

int16_t Sign(int v) {
  return static_cast<int16_t>(v < 0 ? -1 : v > 0 ? 1 : 0);
}

}  // namespace

uint16_t GetCharAt(const char* position) {
  if (!position || !*position) return 0;
  if (CharBytes(position) == 2) {
    return static_cast<uint16_t>(static_cast<uint8_t>(position[0]) |
                                 (static_cast<uint8_t>(position[1]) << 8));
  }
  return static_cast<uint8_t>(position[0]);
}

uint16_t GetLastChar(const char* text) {
  if (!text || !*text) return 0;
  return GetCharAt(AnsiPrev(text, text + std::strlen(text)));
}

const char* SkipChars(const char* text, int16_t n) {
  if (!text) return nullptr;
  while (n-- > 0 && *text) text = Next(text);
  return text;
}

const char* FindCharDBCS(const char* text, uint16_t character) {
  if (!text) return nullptr;
  if (Locale().twoByteText) {
    for (const char* p = text; *p; p = Next(p))
      if (GetCharAt(p) == character) return p;
    return nullptr;
  }
  for (const char* p = text;; ++p) {
    if (static_cast<uint8_t>(*p) == character) return p;
    if (!*p) return nullptr;
  }
}

char* CopyStringN(char* destination, const char* source, int16_t n) {
  if (!destination) return nullptr;
  char* d = destination;
  if (source) {
    for (int16_t i = 0; i < n && *source; ++i) {
      const size_t bytes = Locale().twoByteText ? CharBytes(source) : 1;
      std::memcpy(d, source, bytes);
      d += bytes;
      source += bytes;
    }
  }
  *d = 0;
  return destination;
}

char* AppendStringN(char* destination, const char* source, int16_t n) {
  if (!destination) return nullptr;
  CopyStringN(destination + std::strlen(destination), source, n);
  return destination;
}

int16_t CompareCharsN(const char* a, const char* b, int16_t n, bool caseSensitive) {
  if (n <= 0) return 0;
  if (!a) a = "";
  if (!b) b = "";
  auto compare = [caseSensitive](const char* x, const char* y) {
    return Sign(caseSensitive ? lstrcmp(x, y) : lstrcmpi(x, y));
  };
  if (n <= (Locale().twoByteText ? 50 : 100)) {
    char left[102], right[102];
    CopyStringN(left, a, n);
    CopyStringN(right, b, n);
    return compare(left, right);
  }
  for (int16_t i = 0; i < n; ++i) {
    char left[3] = {}, right[3] = {};
    std::memcpy(left, a, CharBytes(a));
    std::memcpy(right, b, CharBytes(b));
    const int16_t r = compare(left, right);
    if (r != 0 || !*a || !*b) return r;
    a = Next(a);
    b = Next(b);
  }
  return 0;
}

// One backtracking point is enough: when the text after the latest "*" runs out
// without a match, letting an earlier "*" take more text cannot help, since the
// latest "*" would then start at the same place or later. This keeps the match
// linear in the text for every pattern.
int16_t MatchWildcard(const char* text, const char* pattern, uint16_t flags) {
  if (!text || !pattern) return 0;
  const bool caseSensitive = (flags & WILDCARD_CASE_SENSITIVE) != 0;
  const char* t = text;
  const char* p = pattern;
  const char* starPattern = nullptr;
  const char* starText = nullptr;
  for (;;) {
    if (*p == '*') {
      while (*p == '*') ++p;
      starPattern = p;
      starText = t;
      continue;
    }
    if (!*t && !*p) return 1;
    if (*t && *p) {
      if (*p == '?') {
        p = Next(p);
        t = Next(t);
        continue;
      }
      const char* literal = p;
      if ((flags & WILDCARD_ESCAPE) && *p == '\\' && p[1]) literal = p + 1;
      if (CompareCharsN(t, literal, 1, caseSensitive) == 0) {
        p = Next(literal);
        t = Next(t);
        continue;
      }
    }
    if (!starPattern || !*starText) return 0;
    starText = Next(starText);
    t = starText;
    p = starPattern;
  }
}

char* MakeDosBaseName(const char* source, const char* extension, char* out) {
  if (!source || !out) return nullptr;
  char name[20];
  CopyStringN(name, source, 9);
  char oem[20];
  AnsiToOem(name, oem);
  static const char kRefused[] = " \"*+,./:;<=>?[\\]";
  size_t i = 0;
  while (oem[i]) {
    const uint8_t ch = static_cast<uint8_t>(oem[i]);
    if (IsDBCSLeadByte(ch) && oem[i + 1]) {
      if (i + 2 > 8) break;  // a two-byte character that would straddle the end is left out
      i += 2;
      continue;
    }
    if (ch < 32 || std::strchr(kRefused, ch) || i + 1 > 8) break;
    ++i;
  }
  oem[i] = 0;
  OemToAnsi(oem, out);
  if (extension) lstrcat(out, extension);
  return out;
}

}  // namespace foundation
