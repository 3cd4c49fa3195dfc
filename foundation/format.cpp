// The formatter, in this order: the output writer; reading argument bytes within
// their sizes; the two argument sources (by reference for FormatText, by value for
// DebugTrace); the integer, double, text, pointer and element conversions; the
// shared main loop; the public entries and the message box.
#include "foundation/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/byteorder.h"
#include "foundation/locale.h"
#include "foundation/upcalls.h"
#include "win/kernel.h"

namespace foundation {
namespace {

constexpr uint16_t kUnboundedCapacity = 32766;
constexpr int32_t kMaxWidth = 32767;
// The digit buffer holds 40 characters: "0", the separator and 37 decimals.
constexpr int16_t kMaxIntegerDecimals = 37;
constexpr int kDoubleDigits = 18;

// The output of one call. Stores nothing beyond capacity; a two-byte character
// that does not fit ends the output, so that nothing after it is written either.
// The count is always the bytes actually stored.
class Output {
 public:
  Output(char* buffer, uint16_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

  void Put(uint16_t ch) {
    if (ch > 0xFF) {
      if (!m_full && m_count + 2 <= m_capacity) {
        m_buffer[m_count++] = static_cast<char>(ch & 0xFF);
        m_buffer[m_count++] = static_cast<char>(ch >> 8);
      } else {
        m_full = true;
      }
      return;
    }
    if (!m_full && m_count < m_capacity) m_buffer[m_count++] = static_cast<char>(ch);
  }
  void PutText(const char* text) {
    while (*text) Put(static_cast<uint8_t>(*text++));
  }
  void PutRepeated(char ch, int32_t n) {
    for (int32_t i = 0; i < n && !Full(); ++i) Put(static_cast<uint8_t>(ch));
  }
  bool Full() const { return m_full || m_count >= m_capacity; }
  uint16_t Finish() {
    m_buffer[m_count] = 0;
    return m_count;
  }

 private:
  char* m_buffer;
  uint16_t m_capacity;
  uint16_t m_count = 0;
  // Set when a two-byte character did not fit; the count stays the bytes written.
  bool m_full = false;
};

// The character at p as a value: both bytes of a two-byte character.
uint16_t CharAt(const char* p, const char** next) {
  const uint8_t lead = static_cast<uint8_t>(p[0]);
  if (lead != 0 && p[1] != 0) {
    const char* n = AnsiNext(p);
    if (n == p + 2) {
      *next = n;
      return static_cast<uint16_t>(lead | (static_cast<uint8_t>(p[1]) << 8));
    }
  }
  *next = p + (lead != 0 ? 1 : 0);
  return lead;
}

// Bytes [offset, offset + n) of an argument; what lies beyond it reads as 0.
void ReadArgumentBytes(const FormatArg& arg, uint32_t offset, uint32_t n, uint8_t* out) {
  std::memset(out, 0, n);
  if (!arg.address) return;
  uint32_t end = offset + n;
  uint32_t available = arg.size;
  if (arg.size == FormatArg::kText) {
    available = static_cast<uint32_t>(strnlen(static_cast<const char*>(arg.address), end)) + 1;
  }
  if (available > end) available = end;
  if (available <= offset) return;
  std::memcpy(out, static_cast<const uint8_t*>(arg.address) + offset, available - offset);
}

int32_t ReadArgumentInteger(const FormatArg& arg, uint32_t offset, bool isLong, bool isSigned) {
  uint8_t b[4];
  ReadArgumentBytes(arg, offset, isLong ? 4 : 2, b);
  if (isLong) {
    return static_cast<int32_t>(Le32(b));
  }
  const uint16_t word = Le16(b);
  return isSigned ? static_cast<int16_t>(word) : static_cast<int32_t>(word);
}

// Where the values of one call come from: FormatText takes them by reference,
// DebugTrace by value in order.
class ArgumentSource {
 public:
  virtual ~ArgumentSource() = default;
  // Selects the argument of the next conversion; position < 0 means none given.
  virtual void Select(int32_t position) = 0;
  virtual int32_t Integer(bool isLong, bool isSigned) = 0;
  virtual double Real() = 0;
  // The text and the most bytes it may span (FormatArg::kText: zero-terminated).
  virtual const char* Text(uint32_t* limit) = 0;
  virtual int32_t Element(uint16_t index, bool isLong, bool isSigned) = 0;
  virtual uint64_t PointerValue() = 0;
  virtual bool Present() = 0;
  // An unknown conversion: FormatText still spends a position on it, while the
  // trace's values are only taken by the conversions that read them.
  virtual void SkipUnknown(int32_t position) = 0;
};

class ReferenceArguments final : public ArgumentSource {
 public:
  ReferenceArguments(const FormatArg* list, int16_t count) : m_list(list), m_count(count) {}

  void Select(int32_t position) override {
    if (position < 0) position = m_counter;
    m_current = (m_list && position < m_count) ? m_list[position] : FormatArg();
    ++m_counter;
  }
  int32_t Integer(bool isLong, bool isSigned) override {
    return ReadArgumentInteger(m_current, 0, isLong, isSigned);
  }
  double Real() override {
    uint8_t b[8];
    ReadArgumentBytes(m_current, 0, 8, b);
    double d;
    std::memcpy(&d, b, 8);
    return d;
  }
  const char* Text(uint32_t* limit) override {
    *limit = m_current.size;
    return static_cast<const char*>(m_current.address);
  }
  int32_t Element(uint16_t index, bool isLong, bool isSigned) override {
    return ReadArgumentInteger(m_current, index * (isLong ? 4u : 2u), isLong, isSigned);
  }
  uint64_t PointerValue() override {
    uint8_t b[sizeof(void*)];
    ReadArgumentBytes(m_current, 0, sizeof(b), b);
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(b); ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return v;
  }
  bool Present() override { return m_current.address != nullptr; }
  void SkipUnknown(int32_t position) override { Select(position); }

 private:
  const FormatArg* m_list;
  int16_t m_count;
  int32_t m_counter = 0;
  FormatArg m_current;
};

class ValueArguments final : public ArgumentSource {
 public:
  ValueArguments(const TraceArg* list, int16_t count) : m_list(list), m_count(count) {}

  void Select(int32_t) override {
    m_current = (m_list && m_next < m_count) ? m_list[m_next] : TraceArg();
    m_present = m_next < m_count;
    ++m_next;
  }
  int32_t Integer(bool isLong, bool isSigned) override {
    int64_t v = 0;
    switch (m_current.kind) {
      case TraceArg::TRACE_INT:
        v = m_current.integer;
        break;
      case TraceArg::TRACE_DOUBLE:
        v = std::isfinite(m_current.real) && std::fabs(m_current.real) < 9.2e18
                ? static_cast<int64_t>(m_current.real)
                : 0;
        break;
      case TraceArg::TRACE_POINTER:
        v = static_cast<int64_t>(reinterpret_cast<uintptr_t>(m_current.pointer.address));
        break;
    }
    if (isLong) return static_cast<int32_t>(static_cast<uint32_t>(v));
    const uint16_t word = static_cast<uint16_t>(v);
    return isSigned ? static_cast<int16_t>(word) : static_cast<int32_t>(word);
  }
  double Real() override {
    if (m_current.kind == TraceArg::TRACE_DOUBLE) return m_current.real;
    if (m_current.kind == TraceArg::TRACE_INT) return static_cast<double>(m_current.integer);
    return 0;
  }
  const char* Text(uint32_t* limit) override {
    if (m_current.kind != TraceArg::TRACE_POINTER) return nullptr;
    *limit = m_current.pointer.size;
    return static_cast<const char*>(m_current.pointer.address);
  }
  int32_t Element(uint16_t index, bool isLong, bool isSigned) override {
    if (m_current.kind != TraceArg::TRACE_POINTER) return 0;
    return ReadArgumentInteger(m_current.pointer, index * (isLong ? 4u : 2u), isLong, isSigned);
  }
  uint64_t PointerValue() override {
    if (m_current.kind == TraceArg::TRACE_POINTER)
      return reinterpret_cast<uintptr_t>(m_current.pointer.address);
    return static_cast<uint64_t>(m_current.integer);
  }
  bool Present() override { return m_present; }
  void SkipUnknown(int32_t) override {}

 private:
  const TraceArg* m_list;
  int16_t m_count;
  int16_t m_next = 0;
  TraceArg m_current;
  bool m_present = false;
};

struct Spec {
  bool alternate = false;
  bool left = false;
  char pad = ' ';
  int32_t width = 0;
  int32_t precision = 0;
  bool group = false;
  uint8_t size = 0;  // 0 none, 1 "l", 2 "N"
};

int32_t ReadDecimal(const char*& p) {
  int32_t v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p - '0');
    if (v > kMaxWidth) v = kMaxWidth;
    ++p;
  }
  return v;
}

// Writes the integer digits with the thousands separator between groups of three.
void PutGroupedDigits(Output& out, const char* digits, int32_t n, bool group) {
  for (int32_t i = 0; i < n; ++i) {
    if (group && i > 0 && (n - i) % 3 == 0)
      out.Put(static_cast<uint8_t>(Locale().thousandSeparator));
    out.Put(static_cast<uint8_t>(digits[i]));
  }
}

// One integer conversion. base 10 signed or unsigned, 16 or 2; precision gives
// implied decimals (decimal only).
void FormatInteger(Output& out, const Spec& spec, int32_t value, bool isSigned, int base,
                   int32_t precision) {
  const bool binary = base == 2;
  const bool grouping = spec.group && Locale().thousandSeparator != 0 && base == 10;
  bool negative = false;
  uint32_t magnitude = static_cast<uint32_t>(value);
  int32_t padding = spec.width;
  if (isSigned && value < 0) {
    negative = true;
    magnitude = 0u - magnitude;
    --padding;
  }
  if (base == 16 && spec.alternate) out.PutText("0x");

  char digits[40];
  int32_t n = 0;
  char reversed[33];
  do {
    const uint32_t d = magnitude % base;
    reversed[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    magnitude /= base;
  } while (magnitude != 0);
  if (binary) {
    const int32_t bits = spec.size == 1 ? 32 : 16;
    while (n < bits) reversed[n++] = '0';
  }
  for (int32_t i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];

  // Split into integer digits and decimals.
  const char* intDigits = digits;
  int32_t intCount = n;
  const char* fraction = nullptr;
  int32_t fractionCount = 0;
  char fractionBuffer[40];
  if (base == 10 && precision > 0) {
    if (precision > kMaxIntegerDecimals) precision = kMaxIntegerDecimals;
    if (n > precision) {
      intCount = n - precision;
      fraction = digits + intCount;
      fractionCount = precision;
    } else {
      intDigits = "0";
      intCount = 1;
      const int32_t zeros = precision - n;
      std::memset(fractionBuffer, '0', zeros);
      std::memcpy(fractionBuffer + zeros, digits, n);
      fraction = fractionBuffer;
      fractionCount = precision;
    }
    padding -= precision + 1 + intCount;
  } else if (binary) {
    padding = spec.width - n - (spec.alternate ? 1 : 0);
  } else {
    padding -= n;
  }
  if (grouping) padding -= (intCount - 1) / 3;

  if (!spec.left) {
    if (negative && spec.pad == '0') {
      out.Put('-');
      out.PutRepeated('0', padding);
    } else {
      out.PutRepeated(spec.pad, padding);
      if (negative) out.Put('-');
    }
  } else if (negative) {
    out.Put('-');
  }
  PutGroupedDigits(out, intDigits, intCount, grouping);
  if (fraction) {
    out.Put(static_cast<uint8_t>(Locale().decimalSeparator));
    for (int32_t i = 0; i < fractionCount; ++i) out.Put(static_cast<uint8_t>(fraction[i]));
  }
  if (binary && spec.alternate) out.Put('b');
  if (spec.left) out.PutRepeated(' ', padding);
}

// The significant decimal digits of |value| rounded half up to ndigits, and the
// position of the decimal point relative to them (0.25 gives "25" and 0).
void ConvertDigits(double value, int ndigits, char* digits, int32_t* point) {
  value = std::fabs(value);
  if (value == 0) {
    std::memset(digits, '0', ndigits);
    *point = 1;
    return;
  }
  char text[64];
  std::snprintf(text, sizeof(text), "%.40e", value);
  // text: d.ddd...e[+-]xx
  char all[48] = {};
  int count = 0;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') all[count++] = *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  *point = exponent + 1;
  std::memcpy(digits, all, ndigits);
  if (ndigits < count && all[ndigits] >= '5') {
    int i = ndigits - 1;
    for (; i >= 0; --i) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
    if (i < 0) {
      digits[0] = '1';
      ++*point;
    }
  }
}

void FormatDouble(Output& out, const Spec& spec, double value) {
  int32_t decimals = spec.precision > 0 ? spec.precision : 6;
  const bool negative = std::signbit(value) && value != 0;
  if (!std::isfinite(value)) {
    if (std::isnan(value)) {
      out.PutText("NAN");
    } else {
      out.PutText(negative ? "-INF" : "INF");
    }
    return;
  }
  char digits[kDoubleDigits];
  int32_t point = 0;
  int ndigits = kDoubleDigits;
  ConvertDigits(value, kDoubleDigits, digits, &point);
  if (point + decimals > 0) {
    ndigits = point + decimals < kDoubleDigits ? point + decimals : kDoubleDigits;
    ConvertDigits(value, ndigits, digits, &point);
  }
  const bool grouping = spec.group && Locale().thousandSeparator != 0;
  const int32_t intCount = point > 0 ? point : 0;
  int32_t padding = spec.width - intCount - 1 - decimals - (negative ? 1 : 0);
  if (grouping && intCount > 0) padding -= (intCount - 1) / 3;

  if (!spec.left) {
    if (negative && spec.pad == '0') {
      out.Put('-');
      out.PutRepeated('0', padding);
    } else {
      out.PutRepeated(spec.pad, padding);
      if (negative) out.Put('-');
    }
  } else if (negative) {
    out.Put('-');
  }
  for (int32_t i = 0; i < intCount && !out.Full(); ++i) {
    if (grouping && i > 0 && (intCount - i) % 3 == 0)
      out.Put(static_cast<uint8_t>(Locale().thousandSeparator));
    out.Put(static_cast<uint8_t>(i < ndigits ? digits[i] : '0'));
  }
  out.Put(static_cast<uint8_t>(GetDecimalSeparator()));
  while (point < 0 && decimals > 0 && !out.Full()) {
    char ch = '0';
    if (point == -1 && decimals == 1 && digits[0] >= '5') ch = '1';
    out.Put(static_cast<uint8_t>(ch));
    ++point;
    --decimals;
  }
  for (int32_t i = intCount; i < ndigits && decimals > 0; ++i, --decimals)
    out.Put(static_cast<uint8_t>(digits[i]));
  out.PutRepeated('0', decimals);
  if (spec.left) out.PutRepeated(' ', padding);
}

void FormatString(Output& out, const Spec& spec, const char* text, uint32_t limit) {
  if (!text) {
    text = "(NULL)";
    limit = FormatArg::kText;
  }
  // A value that is not text (the format asked "%s" of a number) may hold no
  // terminating zero: its bytes are taken from a terminated copy.
  std::string bounded;
  if (limit != FormatArg::kText) {
    bounded.assign(text, strnlen(text, limit));
    text = bounded.c_str();
  }
  int32_t length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(kMaxWidth)));
  if (spec.precision > 0 && spec.precision < length) length = spec.precision;
  const int32_t padding = spec.width - length;
  if (!spec.left) out.PutRepeated(' ', padding);
  const char* end = text + length;
  for (const char* p = text; p < end && !out.Full();) {
    const char* next;
    const uint16_t ch = CharAt(p, &next);
    if (next > end) break;  // a two-byte character cut by the precision is dropped whole
    out.Put(ch);
    p = next;
  }
  if (spec.left) out.PutRepeated(' ', padding);
}

void PutHex4(Output& out, uint16_t v) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4)
    out.Put(static_cast<uint8_t>(kHex[(v >> shift) & 15]));
}

// The elements of P (2) or R/r (4): decimal, or hexadecimal with "#".
void FormatElements(Output& out, const Spec& spec, ArgumentSource& args, uint16_t count, char open,
                    char close) {
  Spec element;
  element.group = spec.group;
  element.alternate = spec.alternate;
  element.size = spec.size;
  const bool isLong = spec.size == 1;
  out.Put(static_cast<uint8_t>(open));
  for (uint16_t i = 0; i < count; ++i) {
    if (i > 0) out.Put(',');
    if (spec.alternate) {
      FormatInteger(out, element, args.Element(i, isLong, false), false, 16, 0);
    } else {
      FormatInteger(out, element, args.Element(i, isLong, true), true, 10, 0);
    }
  }
  out.Put(static_cast<uint8_t>(close));
}

// The shared main loop of FormatTextV and DebugTrace.
uint16_t RunFormat(char* buffer, uint16_t capacity, const char* format, ArgumentSource& args,
                   char precisionIntro) {
  Output out(buffer, capacity);
  const char* p = format ? format : "";
  while (*p && !out.Full()) {
    if (*p != '%') {
      const char* next;
      out.Put(CharAt(p, &next));
      p = next;
      continue;
    }
    ++p;
    if (*p == '%') {
      out.Put('%');
      ++p;
      continue;
    }
    Spec spec;
    int32_t position = -1;
    if (*p == '[') {
      ++p;
      position = ReadDecimal(p);
      if (*p) ++p;  // the closing character, whatever it is
    }
    if (*p == '#') {
      spec.alternate = true;
      ++p;
    }
    if (*p == '-') {
      spec.left = true;
      ++p;
    }
    if (*p == '0' || *p == ' ') spec.pad = *p++;
    spec.width = ReadDecimal(p);
    // Grouping may also come before the precision: the program's own formats
    // write "%,.2li".
    if (*p == ',') {
      spec.group = true;
      ++p;
    }
    if (*p == precisionIntro && *p) {
      ++p;
      spec.precision = ReadDecimal(p);
    }
    if (*p == ',') {
      spec.group = true;
      ++p;
    }
    if (*p == 'l') {
      spec.size = 1;
      ++p;
    } else if (*p == 'N') {
      spec.size = 2;
      ++p;
    }
    if (!*p) {  // a format that ends inside a conversion
      out.Put('%');
      break;
    }
    const char letter = *p;
    const bool isLong = spec.size == 1;
    switch (letter) {
      case 'i':
      case 'u':
      case 'x':
      case 'b':
      case 'c':
      case 's':
      case 'd':
      case 'p':
      case 'P':
      case 'R':
      case 'r':
        args.Select(position);
        break;
      default: {
        // Unknown: the letter is copied and the conversion still uses a position.
        args.SkipUnknown(position);
        out.Put('%');
        const char* next;
        out.Put(CharAt(p, &next));
        p = next;
        continue;
      }
    }
    ++p;
    switch (letter) {
      case 'i':
        FormatInteger(out, spec, args.Integer(isLong, true), true, 10, spec.precision);
        break;
      case 'u':
        FormatInteger(out, spec, args.Integer(isLong, false), false, 10, spec.precision);
        break;
      case 'x':
        FormatInteger(out, spec, args.Integer(isLong, false), false, 16, 0);
        break;
      case 'b':
        FormatInteger(out, spec, args.Integer(isLong, false), false, 2, 0);
        break;
      case 'c':
        if (args.Present()) out.Put(static_cast<uint16_t>(args.Integer(false, false)));
        break;
      case 's': {
        uint32_t limit = FormatArg::kText;
        const char* text = args.Text(&limit);
        FormatString(out, spec, text, limit);
        break;
      }
      case 'd':
        FormatDouble(out, spec, args.Real());
        break;
      case 'p': {
        const uint32_t v = static_cast<uint32_t>(args.PointerValue());
        if (spec.size != 2) {
          PutHex4(out, static_cast<uint16_t>(v >> 16));
          out.Put(':');
        }
        PutHex4(out, static_cast<uint16_t>(v));
        break;
      }
      case 'P':
        FormatElements(out, spec, args, 2, '(', ')');
        break;
      default:  // 'R', 'r'
        FormatElements(out, spec, args, 4, '[', ']');
        break;
    }
  }
  return out.Finish();
}

HINSTANCE s_messageModule = 0;
// The trace switch starts on; nothing turns it off.
bool s_traceOn = true;

}  // namespace

int16_t FormatTextV(char* buffer, int16_t size, const char* format, const FormatArg* arguments,
                    int16_t count) {
  if (!buffer || size < 0) return 0;
  const uint16_t capacity = size == 0 ? kUnboundedCapacity : static_cast<uint16_t>(size - 1);
  ReferenceArguments args(arguments, count < 0 ? 0 : count);
  return static_cast<int16_t>(RunFormat(buffer, capacity, format, args, '.'));
}

int16_t DebugTraceV(const char* format, const TraceArg* arguments, int16_t count) {
  if (!s_traceOn) return 0;
  char line[256 + 2];
  ValueArguments args(arguments, count < 0 ? 0 : count);
  uint16_t n = RunFormat(line, 255, format, args, Locale().decimalSeparator);
  line[n++] = '\r';
  line[n++] = '\n';
  line[n] = 0;
  OutputDebugString(line);
  return static_cast<int16_t>(n);
}

int16_t ShowMessageFmt(uint16_t messageId, FormatArg argument, int16_t helpContext, uint16_t style,
                       HWND owner) {
  char format[256];
  if (LoadString(s_messageModule, messageId, format, sizeof(format)) <= 0) format[0] = 0;
  char text[256];
  FormatText(text, sizeof(text), format, argument);
  return GetUpcalls().messageBox(text, helpContext, style, owner);
}

int16_t ShowFormattedMessageV(uint16_t messageId, uint16_t style, HWND owner,
                              const FormatArg* arguments, int16_t count) {
  char format[256];
  if (LoadString(s_messageModule, messageId, format, sizeof(format)) <= 0) format[0] = 0;
  char text[256];
  FormatTextV(text, sizeof(text), format, arguments, arguments ? count : int16_t(0));
  return GetUpcalls().messageBox(text, 0, style, owner);
}

void SetMessageModule(HINSTANCE module) {
  s_messageModule = module;
}
HINSTANCE GetMessageModule() {
  return s_messageModule;
}

}  // namespace foundation
