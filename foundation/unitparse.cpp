/*
 * Reads typed text as a measurement with a table-driven state machine, and steps the value of a
 * spin field. NextMeasureToken cuts one token from the tokenizer, classifies it and looks up the
 * next state; ParseMeasurementText repeats this until -1 and adds up the value on the way.
 * ParseWholeMeasurementText walks the same table strictly first and then calls the parser for the
 * result. Text and position live in the tokenizer, which is shared by default, so one parse has to
 * end before another starts on it. StepMeasurementValue reads its field through
 * GetMeasurementFieldValue, which may parse text and switch the unit.
 */
#include "foundation/unitparse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/locale.h"
#include "foundation/settings.h"
#include "foundation/unitformat.h"
#include "win/user.h"

namespace foundation {

MeasureTokenizer& GetMeasureTokenizer() {
  static MeasureTokenizer tokenizer;
  return tokenizer;
}

namespace {

constexpr uint16_t kWhiteSpaceString = 182;
constexpr uint16_t kNumberCharsString = 183;
// MeasureTokenizer::position is 16 bits wide; this length keeps it from wrapping before the end of
// the text.
constexpr uint16_t kMaxMeasureText = 0x7FFF;

// Rows are states, columns token classes; -1 stops.
constexpr int16_t kTransitions[9][6] = {
    {-1, -1, -1, 1, -1, -1},   // start
    {-1, -1, -1, -1, 2, 3},    // number
    {-1, -1, 4, 7, -1, -1},    // number, major
    {-1, -1, -1, -1, -1, -1},  // number, minor
    {-1, -1, -1, 5, -1, -1},   // number, major, separator
    {-1, -1, -1, -1, -1, 6},   // ... separator, number
    {-1, -1, -1, -1, -1, -1},  // ... separator, number, minor
    {-1, -1, -1, -1, -1, 8},   // number, major, number
    {-1, -1, -1, -1, -1, -1},  // number, major, number, minor
};

void LoadCharacterSets(MeasureTokenizer& tokenizer) {
  tokenizer.whiteSpace = LoadProgramString(kWhiteSpaceString, " \t \n");
  tokenizer.numberSet = LoadProgramString(kNumberCharsString, "0123456789-+");
  const char separator = GetDecimalSeparator();
  // The separator joins the number characters so that 1,5 stays one token where the locale writes
  // a comma.
  if (separator) tokenizer.numberSet += separator;
  char list[8];
  ReadSettingsString(SystemSettings(), "intl", "sList", "", list, sizeof(list));
  tokenizer.listSeparator = list[0];
  tokenizer.loaded = true;
}

bool InSet(const std::string& set, char c) {
  return c != 0 && set.find(c) != std::string::npos;
}

// The longest leading number of a run of number characters, read with the locale's
// decimal separator. A run without one ("-", "+.") is not a number.
bool ReadNumber(const std::string& token, double& number) {
  std::string copy = token;
  const char separator = Locale().decimalSeparator;
  if (separator != 0 && separator != '.') {
    const size_t at = copy.find(separator);
    // Only the first separator is replaced, so strtod stops at a second one: in a comma locale
    // 1,2,3 reads as 1.2.
    if (at != std::string::npos) copy[at] = '.';
  }
  const char* p = copy.c_str();
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  if (end == p) return false;
  number = v;
  return true;
}

int32_t AddSaturated(int32_t a, int32_t b) {
  // Two 32-bit values add exactly in a double, where an integer sum could overflow.
  return SaturateToLong(static_cast<double>(a) + static_cast<double>(b));
}

}  // namespace

int16_t ClassifyMeasureChar(char c, MeasureTokenizer& tokenizer) {
  if (!tokenizer.loaded) LoadCharacterSets(tokenizer);
  if (InSet(tokenizer.whiteSpace, c)) return MEASURE_WHITE;
  // Tested before the list separator, so a character that serves as both belongs to the number.
  if (InSet(tokenizer.numberSet, c)) return MEASURE_NUMBER;
  if (c != 0 && c == tokenizer.listSeparator) return MEASURE_SEPARATOR;
  return MEASURE_OTHER;
}

int16_t ClassifyUnitWord(const std::string& word, UnitDef& working) {
  // The working unit is asked first, so an abbreviation shared by several units does not switch
  // the field away from its own unit. Case counts: P and p are different words.
  if (word == working.abbreviation) return MEASURE_MAJOR;
  if ((working.flags & UNITF_COMPOUND) && word == working.secondAbbreviation) return MEASURE_MINOR;
  const int16_t scope = (working.flags & UNITF_LINEAR) ? UNITSCOPE_LINEAR : UNITSCOPE_ANGLE;
  UnitDef found;
  bool isSecond = false;
  if (!FindUnitByAbbreviation(scope, found, word.c_str(), isSecond)) return MEASURE_END;
  working = std::move(found);
  return isSecond ? MEASURE_MINOR : MEASURE_MAJOR;
}

int16_t NextMeasureToken(int16_t state, std::string& token, double& number, UnitDef& working,
                         MeasureTokenizer& tokenizer) {
  const std::string& text = tokenizer.text;
  uint16_t pos = tokenizer.position;
  while (pos < text.size() && ClassifyMeasureChar(text[pos], tokenizer) == MEASURE_WHITE) ++pos;
  int16_t kind = MEASURE_END;
  token.clear();
  if (pos < text.size()) {
    const uint16_t start = pos;
    kind = ClassifyMeasureChar(text[pos], tokenizer);
    while (pos < text.size() && ClassifyMeasureChar(text[pos], tokenizer) == kind) ++pos;
    token.assign(text, start, pos - start);
    if (kind == MEASURE_OTHER) {
      // MEASURE_OTHER and MEASURE_MAJOR are both 4, so a word has to be resolved here, before it
      // selects a column of the table.
      kind = ClassifyUnitWord(token, working);
    } else if (kind == MEASURE_NUMBER && !ReadNumber(token, number)) {
      kind = MEASURE_END;
    }
  }
  tokenizer.position = pos;
  if (state < 0 || state > 8) return -1;
  return kTransitions[state][kind];
}

bool ParseMeasurementText(int32_t& result, const char* text, UnitDef& unit,
                          MeasureTokenizer& tokenizer) {
  UnitDef working = unit;
  UnitDef named = unit;
  tokenizer.text = text ? text : "";
  if (tokenizer.text.size() > kMaxMeasureText) tokenizer.text.resize(kMaxMeasureText);
  tokenizer.position = 0;
  double current = 0.0;
  int16_t state = 0;
  int32_t value = 0;
  std::string token;
  for (;;) {
    // Once a number stands where none may, the value stays what was read before it.
    const double previous = current;
    // The unit the last word named; the word read now may name another.
    const UnitDef lastNamed = working;
    // Values are settled one token late, from what was saved before this call. For "5 ft 3 in" in
    // feet and inches the states run 0, 1, 2, 7, 8: leaving state 2 stores 5 ft as 1524000, and
    // leaving state 8 adds 3 in as 76200, which makes 1600200.
    const int16_t next = NextMeasureToken(state, token, current, working, tokenizer);
    switch (state) {
      case 1:
        if (next == -1) value = ClampMeasurement(previous, named);
        break;
      case 2:
        named = lastNamed;
        value = ClampMeasurement(previous, named);
        break;
      case 3:
        named = lastNamed;
        value = MinorToInternal(0, previous, named);
        break;
      case 5:
      case 7:
        if (next == -1) value = AddSaturated(value, MinorToInternal(0, previous, named));
        break;
      case 6:
      case 8:
        value = AddSaturated(value, MinorToInternal(0, previous, named));
        break;
      default:
        break;
    }
    if (next == -1) break;
    state = next;
  }
  if (state == 0) return false;
  result = value;
  unit = std::move(named);
  return true;
}

bool ParseWholeMeasurementText(int32_t& result, const char* text, UnitDef& unit,
                               MeasureTokenizer& tokenizer) {
  const std::string whole = text ? text : "";
  if (whole.empty() || whole.size() > kMaxMeasureText) return false;
  // The walk of the parser, stopping where it would stop: that must be the end
  // of the text, and every number read must be a number as a whole.
  UnitDef working = unit;
  tokenizer.text = whole;
  tokenizer.position = 0;
  int16_t state = 0;
  std::string token;
  double number = 0.0;
  for (;;) {
    const int16_t next = NextMeasureToken(state, token, number, working, tokenizer);
    if (!token.empty() && ClassifyMeasureChar(token[0], tokenizer) == MEASURE_NUMBER) {
      std::string copy = token;
      const char separator = Locale().decimalSeparator;
      // All separators are replaced, unlike in ReadNumber: 1,2,3 becomes 1.2.3, strtod stops at
      // the second point and the text is refused. So is 5-3, which is a single run of number
      // characters.
      if (separator != 0 && separator != '.')
        for (char& c : copy)
          if (c == separator) c = '.';
      char* end = nullptr;
      const double v = std::strtod(copy.c_str(), &end);
      if (end != copy.c_str() + copy.size() || !(std::fabs(v) < kMeasureLimit)) return false;
    }
    if (next == -1) {
      // An empty token means that the text ran out; a token still in hand is one the parser would
      // have stopped at.
      if (!token.empty() || state == 0) return false;
      break;
    }
    state = next;
  }
  int32_t value = 0;
  // The parser works on a copy, so the range check below can still refuse without having switched
  // the caller's unit.
  UnitDef parsed = unit;
  if (!ParseMeasurementText(value, whole.c_str(), parsed, tokenizer)) return false;
  // A value the conversion saturated was beyond what a field can hold.
  if (value >= 2147483647 || value <= -2147483647) return false;
  result = value;
  unit = std::move(parsed);
  return true;
}

bool ParseLengthInDefaultUnit(const char* text, int32_t& result) {
  UnitDef unit{};
  if (!text || !LoadUnitDef(UNIT_INCHES, unit)) return false;
  return ParseMeasurementText(result, text, unit);
}

int32_t MinorToInternal(double major, double minor, const UnitDef& unit) {
  // A unit without minor parts ignores minor. With 12 inches to the foot, 0 and 3 give 0.25 ft, or
  // 76200.
  if ((unit.flags & UNITF_COMPOUND) && unit.minorCount > 0)
    return ClampMeasurement(major + minor / unit.minorCount, unit);
  return ClampMeasurement(major, unit);
}

int32_t GetMeasurementFieldValue(UnitDef& unit, MeasureFieldRecord& field) {
  if (!field.value) return 0;
  if (field.editState != 1) {
    // One character more for the terminating zero; the resize below cuts the string to what was
    // really copied.
    std::string text(size_t(std::max(GetWindowTextLength(field.edit), 0)) + 1, '\0');
    text.resize(size_t(std::max(GetWindowText(field.edit, text.data(), int(text.size())), 0)));
    // Text that does not parse leaves the stored value as it was.
    if (!text.empty())
      static_cast<void>(
          ParseMeasurementText(*field.value, text.c_str(), unit, GetMeasureTokenizer()));
    // State 2 is used up by one read, whether or not the text parsed. States other than 1 and 2
    // are parsed again on each call.
    if (field.editState == 2) field.editState = 1;
  }
  return *field.value;
}

// A compound unit steps by one minor unit, 25400 for feet and inches. Otherwise 0.1 inch is 2540,
// half a point is 176 and one degree is 10.
int32_t GetSpinStep(const UnitDef& unit) {
  const bool derived = (unit.flags & UNITF_DERIVED) != 0;
  if (unit.flags & UNITF_LINEAR) {
    if (unit.flags & UNITF_COMPOUND) return MinorToInternal(0, 1, unit);
    if (UnitBaseIndex(unit) == UNIT_POINTS && !derived) return ClampMeasurement(0.5, unit);
    return ClampMeasurement(0.1, unit);
  }
  if (UnitBaseIndex(unit) == UNIT_DEGREES && !derived) return ClampMeasurement(1.0, unit);
  return ClampMeasurement(0.02, unit);
}

int32_t GetDisplayTolerance(const UnitDef& unit) {
  if (unit.flags & UNITF_COMPOUND) return MinorToInternal(0, 1, unit) - 1;
  if (UnitBaseIndex(unit) == UNIT_DEGREES && !(unit.flags & UNITF_DERIVED)) return 0;
  return ClampMeasurement(0.01, unit) - 1;
}

// A step that would pass a limit stops on it first, and the next click wraps to the other limit.
// In inches from 0 to 25400, with step 2540 and tolerance 253, up from 20000 gives 22540, from
// 24000 gives 25400, and from 25400 gives 0. The sums are 64 bits wide so that values near the
// 32-bit ends do not overflow. kStepping stays set while StoreValue runs.
void StepMeasurementValue(bool up, MeasureSpinnerRecord& spinner) {
  spinner.flags |= MeasureSpinnerRecord::kStepping;
  int64_t step = GetSpinStep(spinner.unit);
  if (!up) step = -step;
  int64_t current = 0;
  if (spinner.field) current = GetMeasurementFieldValue(spinner.unit, *spinner.field);
  const int64_t tolerance = GetDisplayTolerance(spinner.unit);
  const int64_t minimum = spinner.minimum;
  const int64_t maximum = spinner.maximum;
  int64_t value;
  if (up) {
    if (current + step < maximum - tolerance) {
      value = current + step;
    } else {
      value = current >= maximum - tolerance ? minimum : maximum;
    }
  } else {
    if (current + step > minimum + tolerance) {
      value = current + step;
    } else {
      value = current <= minimum + tolerance ? maximum : minimum;
    }
  }
  spinner.StoreValue(static_cast<int32_t>(value));
  spinner.flags &= static_cast<uint8_t>(~MeasureSpinnerRecord::kStepping);
}

}  // namespace foundation
