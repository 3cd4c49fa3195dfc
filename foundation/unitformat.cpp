/*
 * Turns 32-bit internal values into numbers in a unit and back, and writes them as measurement
 * text. An internal value times GetUnitScale is the number in the unit, a number divided by it is
 * the internal value, and both ways round through RoundToDecimals. FormatMeasurement goes through
 * SplitCompoundValue for a compound unit and through ToUnitValue and FormatUnitNumber for a single
 * number. The last two functions share a pair of lengths that reads as 0 until it is stored.
 */
#include "foundation/unitformat.h"

#include <cmath>
#include <cstdio>

#include "foundation/format.h"

namespace foundation {
namespace {

constexpr int16_t kMeasureTextLimit = 120;  // 119 characters and the zero

// The base index of a derived unit names the unit it is measured against, so the derived flag has
// to be tested too.
bool IsBuiltinDegrees(const UnitDef& unit) {
  return UnitBaseIndex(unit) == UNIT_DEGREES && !(unit.flags & UNITF_DERIVED);
}

}  // namespace

double RoundToDecimals(double x, int16_t n) {
  double p = 1.0;
  for (int16_t i = 0; i < n; ++i) p *= 10.0;
  const double scaled = p * x;
  // A value too large to scale has no digits at that precision left to round.
  if (!std::isfinite(scaled)) return x;
  const double h = x > 0 ? 0.5 : -0.5;
  // Adding 0.0 turns a negative zero into plain zero: -0.3 at 0 decimals gives trunc(-0.8), which
  // is -0.0 and could print with a sign.
  return std::trunc(scaled + h) / p + 0.0;
}

int32_t SaturateToLong(double x) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(x)) return 0;
  if (x >= kMeasureLimit) return 2147483647;
  if (x <= -kMeasureLimit) return -2147483647;
  return static_cast<int32_t>(x);
}

int32_t ClampMeasurement(double x, const UnitDef& unit) {
  if (std::isnan(x)) x = 0;
  if (x > kMeasureLimit) x = kMeasureLimit;
  if (x < -kMeasureLimit) x = -kMeasureLimit;
  // The limits on x do not bound the quotient: 100000 inches over 1/25400 is 2540000000, so
  // SaturateToLong has to cut again.
  return SaturateToLong(RoundToDecimals(x / GetUnitScale(unit), 0));
}

double ToUnitValue(int32_t value, const UnitDef& unit) {
  return RoundToDecimals(value * GetUnitScale(unit), 4);
}

int32_t SplitCompoundValue(int32_t value, double& minor, const UnitDef& unit) {
  const double x = ToUnitValue(value, unit);
  const double major = std::trunc(x);
  // minor keeps the sign of x: -1600200 in feet and inches is -5.25, split into -5 and -3.
  minor = (x - major) * unit.minorCount;
  return SaturateToLong(major);
}

void FormatUnitNumber(std::string& out, double x, const UnitDef& unit) {
  char text[kMeasureTextLimit];
  const int16_t decimals = unit.decimals;
  const double rounded = RoundToDecimals(x, decimals);
  if (decimals > 0) {
    char format[16];
    // Builds the format for the next call: 2 decimals make "%.2d", where d takes a double.
    FormatText(format, sizeof(format), "%%.%id", &decimals);
    FormatText(text, sizeof(text), format, &rounded);
  } else if (std::fabs(rounded) <= kMeasureLimit) {
    const int32_t whole = static_cast<int32_t>(rounded);
    FormatText(text, sizeof(text), "%li", &whole);
  } else {
    // Beyond 32 bits the number is still shown as it is, not cut to the limit.
    std::snprintf(text, sizeof(text), "%.0f", rounded);
  }
  out = text;
}

void FormatMeasurement(std::string& out, int32_t value, bool minorDecimals, const UnitDef& unit) {
  char text[kMeasureTextLimit];
  if ((unit.flags & UNITF_COMPOUND) && unit.minorCount > 0) {
    double minor = 0;
    const int32_t major = SplitCompoundValue(value, minor, unit);
    if (minorDecimals) {
      std::string minorText;
      FormatUnitNumber(minorText, minor, unit);
      FormatText(text, sizeof(text), "%li %s %s %s", &major, unit.abbreviation.c_str(),
                 minorText.c_str(), unit.secondAbbreviation.c_str());
    } else {
      const int32_t wholeMinor = SaturateToLong(RoundToDecimals(minor, 0));
      FormatText(text, sizeof(text), "%li %s %li %s", &major, unit.abbreviation.c_str(),
                 &wholeMinor, unit.secondAbbreviation.c_str());
    }
    out = text;
    return;
  }
  std::string number;
  FormatUnitNumber(number, ToUnitValue(value, unit), unit);
  if (IsBuiltinDegrees(unit)) {
    // The conditional yields a string of its own whichever side is chosen, and binding it to the
    // reference keeps it alive to the end of the block.
    const std::string& sign = GetUnitRegistry().degreeSign.empty() ? LoadProgramString(209, "\xB0")
                                                                   : GetUnitRegistry().degreeSign;
    FormatText(text, sizeof(text), "%s%s", number.c_str(), sign.c_str());
  } else {
    FormatText(text, sizeof(text), "%s %s", number.c_str(), unit.abbreviation.c_str());
  }
  out = text;
}

}  // namespace foundation

namespace foundation {

namespace {
int32_t g_windowLengths[2] = {0, 0};
}  // namespace

void StoreWindowMillimeterPair(int16_t first, int16_t second) {
  const UnitDef* mm = GetBuiltinUnit(2);
  g_windowLengths[0] = mm ? ClampMeasurement(first, *mm) : 0;
  g_windowLengths[1] = mm ? ClampMeasurement(second, *mm) : 0;
}

int32_t StoredWindowLength(int16_t index) {
  return index == 0 || index == 1 ? g_windowLengths[index] : 0;
}

}  // namespace foundation
