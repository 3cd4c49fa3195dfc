// Numbers in the user's notation: the decimal and thousands separators of WIN.INI
// [intl], parsing and formatting of integers with implied decimals, and the date
// and time format built from the Windows short-date picture.
#pragma once

#include <cstdint>
#include <string>

#include "win/wintypes.h"

namespace foundation {

// The application-wide locale state, set at start-up by InitLocaleInfo. Until then
// text counts as two-byte, the thousands separator is "," and the decimal
// separator ".". A thousands separator of 0 turns digit grouping off.
struct LocaleState {
  int16_t twoByteText = 1;
  char thousandSeparator = ',';
  char decimalSeparator = '.';
};
LocaleState& Locale();

// Sets the two-byte flag from the stock system font's character set (128 is
// two-byte), then reads both separators; returns the decimal separator.
char InitLocaleInfo();
// Read WIN.INI [intl] afresh on every call, store and return the separator.
char GetDecimalSeparator();
char GetThousandSeparator();

// Skips spaces, takes one "-" and as many digits as keep the value within 32767;
// stores the value (when value is not null) and returns the position after the
// last digit used. Null text gives null.
const char* ParseShort(const char* text, int16_t* value);

// Reads a number with implied decimals ("12.345" with 2 gives 1235), rounding at
// the first digit beyond them; saturates at +/-2147483647. Returns the position
// after the number; null text gives null and leaves value alone.
const char* ParseFixed(const char* text, int32_t* value, int16_t decimals);

// The text as a double, with the locale's decimal separator; the result lives in
// one static place that the next call overwrites.
double* ParseLocaleNumber(const char* text);

// The value right-aligned in width, padded with spaces.
void FormatIntWidth(int16_t value, char* out, int16_t width);
int16_t FormatLongWidth(int32_t value, char* out, int16_t width);

// 10 to the power n: 1 for n <= 0, and 10^9 is the largest that fits, so larger n
// give INT32_MAX.
int32_t PowerOfTen(int16_t n);

// value / 10^decimals with the locale's decimal separator, the integer part
// right-aligned in integerWidth ("1.05" for 105 with 2). Decimals are limited to
// 0..10, which shows every digit of a 32-bit value. Returns the length.
int16_t FormatFixed(int32_t value, char* out, int16_t integerWidth, int16_t decimals);

// FormatFixed (integer width 1) as the text of a dialog's control, or of a control in its
// parent dialog.
void SetDlgItemFixed(HWND dialog, int16_t controlId, int32_t value, int16_t decimals);
void SetControlFixed(int32_t value, int16_t decimals, HWND control);

// When text is not null, sets out to the text, "," and the value.
void AppendCommaInt(std::string& out, const char* text, int16_t value);

// The strftime picture of the short date and time ("%m/%d/%y %H:%M" for M/d/yy
// and ":"); "%x" stands for a date picture it cannot follow.
std::string& BuildDateTimeFormat(std::string& out);
// The date-and-time format for one short-date picture and time separator.
std::string DateTimeFormatFor(const char* shortDate, char timeSeparator);

}  // namespace foundation
