// Reading measurement text typed into a field: a number, a number with a unit
// abbreviation (which switches the field to that unit) or a compound value, and the
// stepping of a field's value by its spin buttons.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/units.h"
#include "win/wintypes.h"

namespace foundation {

// Character classes, and the token classes the parser sees (a word is 4 or 5 when
// it names a unit's major or minor part, else it ends the text like class 0).
inline constexpr int16_t MEASURE_END = 0;
inline constexpr int16_t MEASURE_WHITE = 1;
inline constexpr int16_t MEASURE_SEPARATOR = 2;
inline constexpr int16_t MEASURE_NUMBER = 3;
inline constexpr int16_t MEASURE_OTHER = 4;
inline constexpr int16_t MEASURE_MAJOR = 4;
inline constexpr int16_t MEASURE_MINOR = 5;

// The parser's reusable state. The character sets and the list separator are read
// on the first classification and kept for the tokenizer's life.
struct MeasureTokenizer {
  std::string text;
  uint16_t position = 0;
  std::string whiteSpace;
  std::string numberSet;
  char listSeparator = 0;  // 0: the locale has none
  bool loaded = false;
};

// The one tokenizer every measurement field shares.
// The program's tokenizer, loaded from WIN.INI on first use.
MeasureTokenizer& GetMeasureTokenizer();

int16_t ClassifyMeasureChar(char c, MeasureTokenizer& tokenizer);
// 4 for the working unit's abbreviation, 5 for its minor abbreviation, 4 or 5 for
// another unit's (which becomes the working unit), else 0.
int16_t ClassifyUnitWord(const std::string& word, UnitDef& working);
// Reads one token and gives the state it leads to, -1 to stop.
int16_t NextMeasureToken(int16_t state, std::string& token, double& number, UnitDef& working,
                         MeasureTokenizer& tokenizer);
// True when the text began with a number; only then are result and unit written.
[[nodiscard]] bool ParseMeasurementText(int32_t& result, const char* text, UnitDef& unit,
                                        MeasureTokenizer& tokenizer = GetMeasureTokenizer());
int32_t MinorToInternal(double major, double minor, const UnitDef& unit);
// A length typed in the program's default length unit (inches; another unit when the text
// names one): ParseMeasurementText's answer, result written only on success.
[[nodiscard]] bool ParseLengthInDefaultUnit(const char* text, int32_t& result);
// ParseMeasurementText for text that must be a measurement from end to end: it
// refuses text with anything the parser would stop at and leave unread (a word
// that names no unit, a second number where none may stand, a number with a
// second decimal separator or sign), empty text, and numbers whose internal
// value lies beyond the 32-bit range. On refusal result and unit stay.
[[nodiscard]] bool ParseWholeMeasurementText(int32_t& result, const char* text, UnitDef& unit,
                                             MeasureTokenizer& tokenizer = GetMeasureTokenizer());

// The value side of a measurement edit field: the edit window, the stored value
// and whether the text changed since (1 unchanged, 2 changed and possibly empty).
struct MeasureFieldRecord {
  HWND edit = 0;
  int32_t* value = nullptr;
  int16_t editState = 1;
};

// The value behind a field with spin buttons; StoreValue shows a new value.
class MeasureSpinnerRecord {
 public:
  virtual ~MeasureSpinnerRecord() = default;
  virtual void StoreValue(int32_t value) = 0;

  static constexpr uint8_t kStepping = 0x20;
  UnitDef unit;
  uint8_t flags = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  MeasureFieldRecord* field = nullptr;
};

// The stored value, after parsing the edit window's text when it changed. Text
// that does not parse, and an empty text, leave the value as it was.
int32_t GetMeasurementFieldValue(UnitDef& unit, MeasureFieldRecord& field);
int32_t GetSpinStep(const UnitDef& unit);
int32_t GetDisplayTolerance(const UnitDef& unit);
// The names the measurement fields know them by: one spin click of the unit, and the slack
// within which a value shows as the same text (one displayed step less one).
inline int32_t GetUnitSpinStep(const UnitDef& unit) {
  return GetSpinStep(unit);
}
inline int32_t GetUnitSlack(const UnitDef& unit) {
  return GetDisplayTolerance(unit);
}
void StepMeasurementValue(bool up, MeasureSpinnerRecord& spinner);

}  // namespace foundation
