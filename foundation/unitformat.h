// Conversion between internal values and numbers in a unit, the rounding and the
// limits every conversion into internal units goes through, and measurement text.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/units.h"

namespace foundation {

// The limits of a number in a unit and of an internal value; -2147483648 is never
// produced.
inline constexpr double kMeasureLimit = 2147483647.0;

// x rounded half away from zero to n decimals, in double throughout: no range
// beyond the double's own.
double RoundToDecimals(double x, int16_t n);
// An integral double as a 32-bit value, saturated at +/-2147483647 (NaN gives 0).
int32_t SaturateToLong(double x);

// A number in the unit as a 32-bit internal value.
int32_t ClampMeasurement(double x, const UnitDef& unit);
// An internal value in the unit, rounded to 4 decimals.
double ToUnitValue(int32_t value, const UnitDef& unit);
// The major part (toward zero) and, in minor, the rest in minor units.
int32_t SplitCompoundValue(int32_t value, double& minor, const UnitDef& unit);

// The number alone with the unit's decimals and the locale's decimal separator.
void FormatUnitNumber(std::string& out, double x, const UnitDef& unit);
// "1.25 in", "5 ft 3 in" (minorDecimals: "5 ft 3.25 in"), "12.5°"; at most 119
// characters.
void FormatMeasurement(std::string& out, int32_t value, bool minorDecimals, const UnitDef& unit);

}  // namespace foundation

namespace foundation {

// The two lengths in millimeters of the active document window's record, stored as internal
// values (each through ClampMeasurement in the built-in millimeters unit); a missing
// millimeters unit stores 0.
void StoreWindowMillimeterPair(int16_t first, int16_t second);
// The stored values, 0 and 1; 0 for any other index.
int32_t StoredWindowLength(int16_t index);

}  // namespace foundation
