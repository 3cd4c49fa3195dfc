/*
 * Checks a format text and writes a 16-bit value with it, without handing the text to a printf
 * function. Parse walks the whole format and must find exactly one conversion; the formatting
 * walks it again, copying literals and printing the value at the conversion. Both walks read
 * conversions through ReadConversion, so they agree on where one ends.
 */
#include "dialoglib/spinformat.h"

#include <cstring>

namespace quilmar {

namespace {

constexpr int kMaxWidth = 20;

struct Conversion {
  bool left = false, zero = false, alternate = false, isLong = false;
  int width = 0;
  char type = 0;
};

// Reads the conversion after a '%'; the position after it, or null when the
// text there is no conversion the check accepts.
const char* ReadConversion(const char* f, Conversion* c) {
  // Flags come in any order and may repeat. A leading 0 is taken here, so "%05d" is the zero flag
  // and width 5.
  for (;; ++f) {
    if (*f == '-')
      c->left = true;
    else if (*f == '0')
      c->zero = true;
    else if (*f == '#')
      c->alternate = true;
    else
      break;
  }
  while (*f >= '0' && *f <= '9') {
    c->width = c->width * 10 + (*f++ - '0');
    // Testing inside the loop keeps a long run of digits from overflowing the width.
    if (c->width > kMaxWidth) return nullptr;
  }
  if (*f == 'l') {
    c->isLong = true;
    ++f;
  }
  if (*f != 'd' && *f != 'i' && *f != 'u' && *f != 'x' && *f != 'X') return nullptr;
  c->type = *f;
  return f + 1;
}

// Finds the one conversion; false when there is none, more than one, or text
// that is neither literal nor a conversion the check accepts.
bool Parse(const char* format, Conversion* conversion) {
  if (!format) return false;
  int conversions = 0;
  for (const char* f = format; *f;) {
    if (*f != '%') {
      ++f;
      continue;
    }
    if (f[1] == '%') {
      f += 2;
      continue;
    }
    Conversion c;
    const char* next = ReadConversion(f + 1, &c);
    if (!next || ++conversions > 1) return false;
    *conversion = c;
    f = next;
  }
  return conversions == 1;
}

class Writer {
 public:
  Writer(char* buffer, size_t size) : m_buffer(buffer), m_size(size) {}
  void Put(char ch) {
    // Characters that do not fit are dropped, with one place kept for End's NUL; the test as a sum
    // keeps a size of 0 from wrapping.
    if (m_buffer && m_length + 1 < m_size) m_buffer[m_length++] = ch;
  }
  void Repeat(char ch, int n) {
    for (int i = 0; i < n; ++i) Put(ch);
  }
  size_t End() {
    if (m_buffer && m_size > 0) m_buffer[m_length] = 0;
    return m_length;
  }

 private:
  char* m_buffer;
  size_t m_size;
  size_t m_length = 0;
};

void PutConversion(Writer& out, const Conversion& c, int16_t value) {
  uint32_t magnitude;
  bool negative = false;
  unsigned base = 10;
  if (c.type == 'd' || c.type == 'i') {
    negative = value < 0;
    // Widened before negating, since -32768 has no positive 16-bit counterpart.
    magnitude = negative ? uint32_t(-int32_t(value)) : uint32_t(value);
  } else {
    // Unsigned: the 16-bit word, or the sign-extended long.
    magnitude = c.isLong ? uint32_t(int32_t(value)) : uint32_t(uint16_t(value));
    if (c.type != 'u') base = 16;
  }
  char digits[12];
  int n = 0;
  const char* set = c.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  // Digits fill the array from its end, and 0 still gives one digit.
  do {
    digits[sizeof digits - 1 - n++] = set[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  const char* prefix = negative                      ? "-"
                       : (c.alternate && base == 16) ? (c.type == 'X' ? "0X" : "0x")
                                                     : "";
  const int prefixLength = int(std::strlen(prefix));
  // With "%#06x" and 255, prefix and digits take 2 each, so pad is 2 and the result 0x00ff. Zeros
  // go after the prefix, blanks before it, and '-' overrides '0'.
  const int pad = c.width > prefixLength + n ? c.width - prefixLength - n : 0;
  if (!c.left && !c.zero) out.Repeat(' ', pad);
  for (const char* p = prefix; *p; ++p) out.Put(*p);
  if (!c.left && c.zero) out.Repeat('0', pad);
  for (int i = 0; i < n; ++i) out.Put(digits[sizeof digits - n + i]);
  if (c.left) out.Repeat(' ', pad);
}

}  // namespace

bool IsSpinnerFormat(const char* format) {
  Conversion c;
  return Parse(format, &c);
}

size_t FormatSpinnerValue(const char* format, int16_t value, char* buffer, size_t size) {
  Conversion conversion;
  if (!Parse(format, &conversion)) {
    // Parse may have stored a conversion before failing, as with "%d %d"; parsing the fallback
    // overwrites it.
    format = "%d";
    Parse(format, &conversion);
  }
  Writer out(buffer, size);
  for (const char* f = format; *f;) {
    if (*f != '%') {
      out.Put(*f++);
      continue;
    }
    if (f[1] == '%') {
      out.Put('%');
      f += 2;
      continue;
    }
    Conversion skip;
    f = ReadConversion(f + 1, &skip);
    PutConversion(out, conversion, value);
  }
  return out.End();
}

}  // namespace quilmar
