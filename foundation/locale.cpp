#include "foundation/locale.h"

#include <cstdlib>
#include <cstring>

#include "foundation/format.h"
#include "foundation/settings.h"
#include "win/kernel.h"
#include "win/windows.h"

namespace foundation {

LocaleState& Locale() {
  static LocaleState state;
  return state;
}

namespace {

constexpr int32_t kFixedLimit = 2147483647;

char ReadIntlChar(const char* key, const char* defaultText) {
  char value[3];
  GetProfileString("intl", key, defaultText, value, sizeof(value));
  return value[0];
}

// The system font has a two-byte character set exactly when the ANSI code page
// has lead bytes.
// The stock system font's character set tells whether text is two-byte.
bool SystemCharsetIsTwoByte() {
  LOGFONT lf = {};
  if (GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf) != sizeof lf) return false;
  return lf.lfCharSet == SHIFTJIS_CHARSET;
}

int32_t SaturatingStep(int32_t value, int digit) {
  if (value > (kFixedLimit - digit) / 10) return kFixedLimit;
  return value * 10 + digit;
}

}  // namespace

char InitLocaleInfo() {
  Locale().twoByteText = SystemCharsetIsTwoByte() ? 1 : 0;
  GetThousandSeparator();
  return GetDecimalSeparator();
}

char GetDecimalSeparator() {
  const char ch = ReadIntlChar("sDecimal", ".");
  Locale().decimalSeparator = ch ? ch : '.';
  return Locale().decimalSeparator;
}

char GetThousandSeparator() {
  Locale().thousandSeparator = ReadIntlChar("sThousand", ",");
  return Locale().thousandSeparator;
}

const char* ParseShort(const char* text, int16_t* value) {
  if (!text) return nullptr;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  int32_t v = 0;
  while (*p >= '0' && *p <= '9') {
    const int32_t next = v * 10 + (*p - '0');
    if (next > 32767) break;
    v = next;
    ++p;
  }
  if (value) *value = static_cast<int16_t>(negative ? -v : v);
  return p;
}

const char* ParseFixed(const char* text, int32_t* value, int16_t decimals) {
  if (!text) return nullptr;
  if (decimals < 0) decimals = 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  int32_t v = 0;
  while (*p >= '0' && *p <= '9') v = SaturatingStep(v, *p++ - '0');
  const char separator = GetDecimalSeparator();
  if (*p == separator) ++p;
  int16_t taken = 0;
  while (taken < decimals && *p >= '0' && *p <= '9') {
    v = SaturatingStep(v, *p++ - '0');
    ++taken;
  }
  if (taken < decimals) {
    for (; taken < decimals; ++taken) v = SaturatingStep(v, 0);
  } else if (*p >= '0' && *p <= '9') {
    if (*p >= '5' && v < kFixedLimit) ++v;
    while (*p >= '0' && *p <= '9') ++p;
  }
  if (value) *value = negative ? -v : v;
  return p;
}

double* ParseLocaleNumber(const char* text) {
  static double s_value;
  std::string copy = text ? text : "";
  if (Locale().decimalSeparator != '.' && Locale().decimalSeparator != 0) {
    const size_t at = copy.find(Locale().decimalSeparator);
    if (at != std::string::npos) copy[at] = '.';
  }
  s_value = std::strtod(copy.c_str(), nullptr);
  return &s_value;
}

void FormatIntWidth(int16_t value, char* out, int16_t width) {
  char format[16];
  FormatText(format, sizeof(format), "%%%ii", &width);
  FormatText(out, 0, format, &value);
}

int16_t FormatLongWidth(int32_t value, char* out, int16_t width) {
  char format[16];
  FormatText(format, sizeof(format), "%%%ili", &width);
  return FormatText(out, 0, format, &value);
}

int32_t PowerOfTen(int16_t n) {
  if (n <= 0) return 1;
  if (n > 9) return INT32_MAX;
  int32_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

int16_t FormatFixed(int32_t value, char* out, int16_t integerWidth, int16_t decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  // Digits of the magnitude, at least one more than the decimals.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[24];
  int n = 0;
  char reversed[12];
  do {
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  int total = n > decimals ? n : decimals + 1;
  for (int i = 0; i < total; ++i) digits[i] = i < total - n ? '0' : reversed[total - 1 - i];
  const int intCount = total - decimals;

  int16_t length = 0;
  if (value < 0) out[length++] = '-';
  for (int i = intCount; i < integerWidth; ++i) out[length++] = ' ';
  for (int i = 0; i < intCount; ++i) out[length++] = digits[i];
  if (decimals > 0) {
    out[length++] = GetDecimalSeparator();
    for (int i = intCount; i < total; ++i) out[length++] = digits[i];
  }
  out[length] = 0;
  return length;
}

void SetDlgItemFixed(HWND dialog, int16_t controlId, int32_t value, int16_t decimals) {
  char text[22];
  FormatFixed(value, text, 1, decimals);
  SetDlgItemText(dialog, controlId, text);
}

void SetControlFixed(int32_t value, int16_t decimals, HWND control) {
  if (!control) return;
  SetDlgItemFixed(GetParent(control), static_cast<int16_t>(GetDlgCtrlID(control)), value, decimals);
}

void AppendCommaInt(std::string& out, const char* text, int16_t value) {
  if (!text) return;
  char number[8];
  FormatText(number, sizeof(number), "%i", &value);
  out = text;
  out += ',';
  out += number;
}

std::string DateTimeFormatFor(const char* shortDate, char timeSeparator) {
  std::string date;
  bool valid = shortDate && *shortDate;
  const char* p = shortDate ? shortDate : "";
  bool lastWasSeparator = true;  // a separator may not stand first
  while (valid && *p) {
    const char lower = static_cast<char>(*p | 0x20);
    if (lower == 'd' || lower == 'm' || lower == 'y') {
      int run = 0;
      while ((*p | 0x20) == lower) {
        ++p;
        ++run;
      }
      if (lower == 'y') {
        if (run == 2) {
          date += "%y";
        } else if (run == 4) {
          date += "%Y";
        } else {
          valid = false;  // one, three or five and more
        }
      } else if (run > 2) {
        valid = false;
      } else {
        date += lower == 'd' ? "%d" : "%m";
      }
      lastWasSeparator = false;
      continue;
    }
    if (lastWasSeparator) {
      valid = false;
      break;
    }
    // A separator is copied as it stands (a two-byte character whole); "%" must
    // stay a literal percent sign.
    if (*p == '%') date += '%';
    const char* next = AnsiNext(p);
    if (next <= p) next = p + 1;
    date.append(p, next);
    p = next;
    lastWasSeparator = true;
  }
  if (!valid) date = "%x";
  date += " %H";
  if (timeSeparator == '%') date += '%';
  if (timeSeparator) date += timeSeparator;
  date += "%M";
  return date;
}

std::string& BuildDateTimeFormat(std::string& out) {
  static bool s_read = false;
  static char s_timeSeparator = ':';
  static char s_shortDate[121];
  if (!s_read) {
    char time[4];
    ReadSettingsString(SystemSettings(), "intl", "sTime", ":", time, sizeof(time));
    s_timeSeparator = time[0] ? time[0] : ':';
    ReadSettingsString(SystemSettings(), "intl", "sShortDate", "M/d/yy", s_shortDate,
                       sizeof(s_shortDate));
    s_read = true;
  }
  out = DateTimeFormatFor(s_shortDate, s_timeSeparator);
  return out;
}

}  // namespace foundation
