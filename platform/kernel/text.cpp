// The kernel's text helpers on the program's single-byte ANSI text: code-page
// conversion, two-byte character stepping, Windows-1252 case rules, the lstr
// functions and wsprintf with its 16-bit integer widths.
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "win/kernel.h"

namespace {

using platform::IsLeadByte;

uint8_t U(char c) {
  return uint8_t(c);
}

// A two-byte character starts at p when p holds a lead byte followed by anything
// but the terminator.
bool TwoByteAt(const char* p) {
  return IsLeadByte(U(p[0])) && p[1] != 0;
}

// Under code page 932 the OEM code page is 932 as well, so text passes unchanged.
void ConvertOem(const char* from, char* to, size_t n, uint8_t (*convert)(uint8_t)) {
  bool same = platform::AnsiCodePage() == 932;
  for (size_t i = 0; i < n; ++i) to[i] = same ? from[i] : char(convert(U(from[i])));
}

// Case conversion of n bytes (or up to the terminator when n is SIZE_MAX) in
// place; the second byte of a two-byte character is never converted.
size_t ConvertCase(char* text, size_t n, uint8_t (*convert)(uint8_t)) {
  size_t i = 0;
  for (; i < n && (n != SIZE_MAX || text[i] != 0); ++i) {
    if (IsLeadByte(U(text[i])) && i + 1 < n && text[i + 1] != 0) {
      ++i;
      continue;
    }
    text[i] = char(convert(U(text[i])));
  }
  return i;
}

bool IsUpperChar(uint8_t c) {
  return platform::AnsiLowerChar(c) != c;
}

bool IsLowerChar(uint8_t c) {
  if (platform::AnsiUpperChar(c) != c) return true;
  // Lower-case letters of Windows-1252 without an upper-case partner there:
  // sharp s, micro sign and the florin.
  return platform::AnsiCodePage() == 1252 && (c == 0xDF || c == 0xB5 || c == 0x83);
}

bool IsAlphaChar(uint8_t c) {
  if (IsUpperChar(c) || IsLowerChar(c)) return true;
  // The ordinal indicators are letters without case.
  return platform::AnsiCodePage() == 1252 && (c == 0xAA || c == 0xBA);
}

// The writer of wsprintf: never more than Windows' 1024 bytes, terminator
// included.
constexpr size_t kWsprintfLimit = 1024;

struct Out {
  char* buffer;
  size_t length = 0;
  void Put(char c) {
    if (length < kWsprintfLimit - 1) buffer[length++] = c;
  }
  void Repeat(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
};

struct Spec {
  bool left = false, zero = false, alternate = false, isLong = false;
  int width = 0;
  int precision = -1;
};

// Pads a converted field to its width.
void PutField(Out& out, const Spec& spec, const char* prefix, const char* body, size_t bodyLength,
              int zeros) {
  int prefixLength = int(std::strlen(prefix));
  int total = prefixLength + zeros + int(bodyLength);
  int pad = spec.width > total ? spec.width - total : 0;
  if (!spec.left && !spec.zero) out.Repeat(' ', pad);
  for (int i = 0; i < prefixLength; ++i) out.Put(prefix[i]);
  if (!spec.left && spec.zero) out.Repeat('0', pad);
  out.Repeat('0', zeros);
  for (size_t i = 0; i < bodyLength; ++i) out.Put(body[i]);
  if (spec.left) out.Repeat(' ', pad);
}

void PutNumber(Out& out, const Spec& spec, uint32_t magnitude, bool negative, unsigned base,
               bool upper) {
  char digits[16];
  size_t n = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    digits[sizeof digits - 1 - n++] = set[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  // A precision of 0 with the value 0 writes no digits, as printf does.
  if (spec.precision == 0 && n == 1 && digits[sizeof digits - 1] == '0') n = 0;
  const char* prefix = negative ? "-" : "";
  if (spec.alternate && base == 16 && n > 0) prefix = upper ? "0X" : "0x";
  int zeros = spec.precision > int(n) ? spec.precision - int(n) : 0;
  Spec s = spec;
  if (spec.precision >= 0) s.zero = false;
  PutField(out, s, prefix, digits + sizeof digits - n, n, zeros);
}

}  // namespace

void AnsiToOem(LPCSTR ansi, LPSTR oem) {
  if (!ansi || !oem) return;
  size_t n = std::strlen(ansi);
  ConvertOem(ansi, oem, n + 1, platform::AnsiToOemChar);
}

void OemToAnsi(LPCSTR oem, LPSTR ansi) {
  if (!oem || !ansi) return;
  size_t n = std::strlen(oem);
  ConvertOem(oem, ansi, n + 1, platform::OemToAnsiChar);
}

// A length of 0 converts nothing (Windows read it as 64 KB, past any buffer
// the program passes).
void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT length) {
  if (ansi && oem) ConvertOem(ansi, oem, length, platform::AnsiToOemChar);
}

void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length) {
  if (oem && ansi) ConvertOem(oem, ansi, length, platform::OemToAnsiChar);
}

LPSTR AnsiNext(LPCSTR current) {
  if (!current || *current == 0) return const_cast<LPSTR>(current);
  return const_cast<LPSTR>(current + (TwoByteAt(current) ? 2 : 1));
}

// Walks from the start, so that a trail byte that looks like a lead byte is never
// taken for one.
LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
  if (!start || !current || current <= start) return const_cast<LPSTR>(start);
  const char* p = start;
  for (;;) {
    const char* next = p + (IsLeadByte(U(*p)) && p + 1 < current ? 2 : 1);
    if (next >= current) return const_cast<LPSTR>(p);
    p = next;
  }
}

BOOL IsDBCSLeadByte(BYTE ch) {
  return IsLeadByte(ch) ? TRUE : FALSE;
}

LPSTR AnsiUpper(LPSTR text) {
  uintptr_t v = reinterpret_cast<uintptr_t>(text);
  if (v < 0x10000) return reinterpret_cast<LPSTR>(uintptr_t(platform::AnsiUpperChar(uint8_t(v))));
  ConvertCase(text, SIZE_MAX, platform::AnsiUpperChar);
  return text;
}

LPSTR AnsiLower(LPSTR text) {
  uintptr_t v = reinterpret_cast<uintptr_t>(text);
  if (v < 0x10000) return reinterpret_cast<LPSTR>(uintptr_t(platform::AnsiLowerChar(uint8_t(v))));
  ConvertCase(text, SIZE_MAX, platform::AnsiLowerChar);
  return text;
}

// As for the OEM buffers, a length of 0 converts nothing.
UINT AnsiUpperBuff(LPSTR text, UINT length) {
  if (!text) return 0;
  return UINT(ConvertCase(text, length, platform::AnsiUpperChar));
}

UINT AnsiLowerBuff(LPSTR text, UINT length) {
  if (!text) return 0;
  return UINT(ConvertCase(text, length, platform::AnsiLowerChar));
}

BOOL IsCharAlpha(char ch) {
  return IsAlphaChar(U(ch)) ? TRUE : FALSE;
}
BOOL IsCharAlphaNumeric(char ch) {
  return IsAlphaChar(U(ch)) || (ch >= '0' && ch <= '9');
}
BOOL IsCharUpper(char ch) {
  return IsUpperChar(U(ch)) ? TRUE : FALSE;
}
BOOL IsCharLower(char ch) {
  return IsLowerChar(U(ch)) ? TRUE : FALSE;
}

int lstrlen(LPCSTR text) {
  return text ? int(std::strlen(text)) : 0;
}

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (!dest || !src) return nullptr;
  std::memmove(dest, src, std::strlen(src) + 1);
  return dest;
}

// Copies at most size - 1 bytes and always terminates (when size is at least 1).
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size) {
  if (!dest || !src) return nullptr;
  if (size <= 0) return dest;
  size_t n = 0;
  while (n + 1 < size_t(size) && src[n]) ++n;
  std::memmove(dest, src, n);
  dest[n] = 0;
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (!dest || !src) return nullptr;
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

// Byte order, as unsigned char; a null string counts as empty.
int lstrcmp(LPCSTR a, LPCSTR b) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(a ? a : "");
  const uint8_t* q = reinterpret_cast<const uint8_t*>(b ? b : "");
  while (*p && *p == *q) ++p, ++q;
  return *p < *q ? -1 : *p > *q ? 1 : 0;
}

// The AnsiUpper'd bytes in byte order, without collation; the two bytes of a
// two-byte character compare as they are.
int lstrcmpi(LPCSTR a, LPCSTR b) {
  const char* p = a ? a : "";
  const char* q = b ? b : "";
  for (;;) {
    uint8_t x = U(*p), y = U(*q);
    bool pairP = TwoByteAt(p), pairQ = TwoByteAt(q);
    if (pairP && pairQ && x == y) {
      x = U(p[1]);
      y = U(q[1]);
      if (x != y) return x < y ? -1 : 1;
      p += 2;
      q += 2;
      continue;
    }
    if (!pairP) x = platform::AnsiUpperChar(x);
    if (!pairQ) y = platform::AnsiUpperChar(y);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
    ++p;
    ++q;
  }
}

int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
  if (!buffer) return 0;
  Out out{buffer};
  const char* f = format ? format : "";
  while (*f) {
    if (*f != '%') {
      out.Put(*f++);
      continue;
    }
    const char* start = f++;
    Spec spec;
    for (;; ++f) {
      if (*f == '-')
        spec.left = true;
      else if (*f == '0')
        spec.zero = true;
      else if (*f == '#')
        spec.alternate = true;
      else
        break;
    }
    while (*f >= '0' && *f <= '9' && spec.width < 10000)
      spec.width = spec.width * 10 + (*f++ - '0');
    while (*f >= '0' && *f <= '9') ++f;
    if (*f == '.') {
      ++f;
      spec.precision = 0;
      while (*f >= '0' && *f <= '9' && spec.precision < 10000)
        spec.precision = spec.precision * 10 + (*f++ - '0');
      while (*f >= '0' && *f <= '9') ++f;
    }
    if (*f == 'l' || *f == 'L') {
      spec.isLong = true;
      ++f;
    }
    char type = *f;
    if (type) ++f;
    switch (type) {
      case 'd':
      case 'i': {
        int32_t v = spec.isLong ? int32_t(va_arg(args, int)) : int16_t(va_arg(args, int));
        uint32_t magnitude = v < 0 ? uint32_t(0) - uint32_t(v) : uint32_t(v);
        PutNumber(out, spec, magnitude, v < 0, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t v = va_arg(args, unsigned);
        if (!spec.isLong) v &= 0xFFFF;
        PutNumber(out, spec, v, false, type == 'u' ? 10 : 16, type == 'X');
        break;
      }
      case 'c': {
        char c = char(va_arg(args, int));
        PutField(out, spec, "", &c, 1, 0);
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        size_t n = 0;
        while (s[n] && (spec.precision < 0 || n < size_t(spec.precision))) ++n;
        PutField(out, spec, "", s, n, 0);
        break;
      }
      case '%':
        out.Put('%');
        break;
      default:
        // Not a conversion: the text is copied as it stands.
        while (start < f) out.Put(*start++);
        break;
    }
  }
  buffer[out.length] = 0;
  return int(out.length);
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintf(buffer, format, args);
  va_end(args);
  return n;
}
