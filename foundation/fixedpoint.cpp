#include "foundation/fixedpoint.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/settings.h"

namespace foundation {
namespace {

constexpr int64_t kFixedMax = 0x7FFFFFFF;

Fixed Saturate(uint64_t magnitude, bool negative) {
  const int64_t v =
      magnitude > static_cast<uint64_t>(kFixedMax) ? kFixedMax : static_cast<int64_t>(magnitude);
  return static_cast<Fixed>(negative ? -v : v);
}

uint64_t Magnitude(int64_t v) {
  return static_cast<uint64_t>(v < 0 ? -v : v);
}

int16_t ToShort(int32_t v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

// These helpers read the decimal separator once and keep it for the run.
char HelperSeparator() {
  static char s_separator = 0;
  if (!s_separator) {
    char value[3];
    ReadSettingsString(SystemSettings(), "intl", "sDecimal", ".", value, sizeof(value));
    s_separator = value[0] ? value[0] : '.';
  }
  return s_separator;
}

}  // namespace

int16_t Clamp(int16_t value, int16_t low, int16_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

Fixed ScaledRatio(int32_t a, int32_t b) {
  uint64_t ua = Magnitude(a);
  uint64_t ub = Magnitude(b);
  while (ua > 0xFFFF) {
    ua = (ua + 1) / 2;
    ub = (ub + 1) / 2;
  }
  if (ub == 0) return 0;
  return Saturate((ua << 16) / ub, (a < 0) != (b < 0));
}

Fixed ScaledProduct(Fixed a, Fixed b) {
  const uint64_t ua = Magnitude(a);
  const uint64_t ub = Magnitude(b);
  const uint64_t ah = ua >> 16, al = ua & 0xFFFF;
  const uint64_t bh = ub >> 16, bl = ub & 0xFFFF;
  const uint64_t product = ((ah * bh) << 16) + ah * bl + al * bh + ((al * bl + 0x8000) >> 16);
  return Saturate(product, (a < 0) != (b < 0));
}

Fixed FitToBox(int16_t* width, int16_t* height, int16_t boxWidth, int16_t boxHeight) {
  const Fixed fx = ScaledRatio(*width, boxWidth);
  const Fixed fy = ScaledRatio(*height, boxHeight);
  const Fixed f = fx < fy ? fx : fy;
  *width = ToShort(ScaledProduct(boxWidth, f));
  *height = ToShort(ScaledProduct(boxHeight, f));
  return f;
}

void ScaleRect(RECT* rect, Fixed f) {
  rect->left = ToShort(ScaledProduct(rect->left, f));
  rect->top = ToShort(ScaledProduct(rect->top, f));
  rect->right = ToShort(ScaledProduct(rect->right + 1, f) - 1);
  rect->bottom = ToShort(ScaledProduct(rect->bottom + 1, f) - 1);
}

int16_t FillRamp(uint8_t* table, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  const Fixed step = ScaledRatio(y1 - y0, x1 - x0);
  int64_t accumulator = static_cast<int64_t>(y0) * 65536 + 32768;
  for (int32_t x = x0; x <= x1; ++x, accumulator += step) {
    if (x >= 0 && x <= 255) table[x] = static_cast<uint8_t>((accumulator >> 16) & 0xFF);
  }
  return x1;
}

int16_t ParseSmallInt(const char* text) {
  if (!text) return 0;
  bool negative = false;
  int32_t v = 0;
  for (const char* p = text; *p; ++p) {
    const uint8_t ch = static_cast<uint8_t>(*p);
    if (ch < 32) continue;
    if (ch == '-') {
      negative = true;
    } else if (ch >= '0' && ch <= '9') {
      v = v * 10 + (ch - '0');
      if (v > 32767) v = 32767;
    } else {
      break;
    }
  }
  return static_cast<int16_t>(negative ? -v : v);
}

char* IntToText(char* out, int16_t value) {
  std::snprintf(out, 8, "%d", value);
  return out;
}

char* FixedToText(Fixed value, char* out, int16_t decimals) {
  const char separator = decimals < -1 ? '.' : HelperSeparator();
  int32_t scale = 10000;
  if (decimals >= 0) {
    scale = 1;
    for (int16_t i = 0; i < decimals && i < 9; ++i) scale *= 10;
  }
  int64_t v = value;
  char* p = out;
  if (v < 0) {
    *p++ = '-';
    v = -v;
  }
  int64_t integer = v >> 16;
  int64_t fraction = ScaledProduct(scale, static_cast<Fixed>(v & 0xFFFF));
  if (fraction >= scale) {
    ++integer;
    fraction = 0;
  }
  p += std::snprintf(p, 12, "%lld", static_cast<long long>(integer));
  char* fractionStart = p;
  p += std::snprintf(p, 12, "%lld", static_cast<long long>(scale + fraction));
  *fractionStart = separator;
  while (p > fractionStart + 1 && p[-1] == '0') --p;
  if (separator == ',' && p == fractionStart + 1) *p++ = '0';
  *p = 0;
  return out;
}

Fixed TextToFixed(const char* text) {
  if (!text) return 0;
  const char separator = HelperSeparator();
  const std::string copy = text;
  const size_t at = copy.find(separator);
  const std::string integerText = copy.substr(0, at);
  const bool negative = integerText.find('-') != std::string::npos;
  const int16_t integer = ParseSmallInt(integerText.c_str());
  Fixed result = static_cast<Fixed>(static_cast<uint32_t>(static_cast<int32_t>(integer)) << 16);
  if (at == std::string::npos) return result;
  int32_t digits = 0, scale = 1;
  for (size_t i = at + 1; i < copy.size() && i <= at + 4; ++i) {
    if (copy[i] < '0' || copy[i] > '9') break;
    digits = digits * 10 + (copy[i] - '0');
    scale *= 10;
  }
  if (scale > 1) {
    const int64_t part = ScaledRatio(digits, scale);
    const int64_t sum = (integer < 0 || negative) ? int64_t{result} - part : int64_t{result} + part;
    result = static_cast<Fixed>(sum < -kFixedMax ? -kFixedMax : sum);
  }
  return result;
}

char* RgbToText(const uint8_t triple[3], char* out) {
  std::snprintf(out, 12, "%u,%u,%u", triple[0], triple[1], triple[2]);
  return out;
}

void TextToRgb(char* text, uint8_t triple[3]) {
  char* parts[3] = {text, nullptr, nullptr};
  if (text) {
    int n = 1;
    for (char* p = text; *p; ++p) {
      if (*p != ',') continue;
      *p = 0;
      if (n < 3) parts[n++] = p + 1;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const int16_t v = ParseSmallInt(parts[i]);
    triple[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

}  // namespace foundation
