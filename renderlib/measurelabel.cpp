/*
 * Turns lengths in drawing units into text with units, and carries the unit that governs this
 * between a table, a record text and a drawing stream. A label read from a stream has its record
 * parsed into a separate unit, which must pass one check before it replaces the label's own.
 * Formatting scales a value by the unit, rounds it and sets it between prefix and suffix; setting
 * a measurement puts that text into a copy of the label's text block. Dimension values take
 * another path, through a format string picked by type, sharing the table, scaling and rounding.
 * Unit names and formats come out empty without the library instance in LibraryState.
 */
#include "renderlib/measurelabel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/symbol.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "renderlib/renderlibapp.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "win/kernel.h"

namespace renderlib {

using foundation::UnitDef;

namespace {

// A derived row's factors are relative to the row that base names. In a row without D, base is the
// row's own index, which lets WriteUnitRecordText store such a unit as that number alone; keep the
// two equal when rows are moved or added.
struct UnitRow {
  double first;
  double second;
  int16_t minorCount;
  uint8_t base;
  uint8_t kinds;  // UNITF_COMPOUND, UNITF_LINEAR and UNITF_DERIVED
  uint8_t decimals;
};

constexpr uint8_t L = foundation::UNITF_LINEAR;
constexpr uint8_t C = foundation::UNITF_COMPOUND;
constexpr uint8_t D = foundation::UNITF_DERIVED;

// The factors of the 35 units; their names are the string resources 1024 onward.
constexpr UnitRow kUnitRows[kLibraryUnitCount] = {
    {1.0, 25400.0, 0, 0, L, 2},
    {2.54, 25400.0, 0, 1, L, 2},
    {25.4, 25400.0, 0, 2, L, 1},
    {72.0, 25400.0, 0, 3, L, 2},
    {6.0, 25400.0, 0, 4, L, 2},
    {6.0, 25400.0, 12, 5, C | L, 0},
    {1.0, 4511.04, 0, 6, L, 2},
    {1.0, 375.92, 0, 7, L, 2},
    {1.0, 304800.0, 0, 8, L, 3},
    {1.0, 914400.0, 0, 9, L, 3},
    {0.0254, 25400.0, 0, 10, L, 3},
    {1.0, 10.0, 0, 11, 0, 1},
    {6.283185307179586, 3600.0, 0, 12, 0, 2},
    {1.0, 1.0, 12, 8, C | L | D, 2},
    {1.0, 1.0, 3, 9, C | L | D, 2},
    {1.0, 1760.0, 0, 9, L | D, 3},
    {1.0, 1.0, 0, 0, L | D, 2},
    {1.0, 1000.0, 0, 10, L | D, 2},
    {1.0, 1.0, 0, 1, L | D, 2},
    {1.0, 1.0, 0, 2, L | D, 2},
    {6.0, 1.0, 0, 1, L | D, 2},
    {6.0, 1.0, 60, 1, C | L | D, 2},
    {3.6, 1.0, 0, 10, L | D, 2},
    {3.6, 1.0, 60, 10, C | L | D, 2},
    {86.4, 1.0, 0, 10, L | D, 2},
    {86.4, 1.0, 24, 10, C | L | D, 2},
    {604.8, 1.0, 0, 10, L | D, 2},
    {604.8, 1.0, 7, 10, C | L | D, 2},
    {1.0, 1.0, 0, 1, L | D, 2},
    {12.0, 1.0, 0, 1, L | D, 2},
    {12.0, 1.0, 12, 1, C | L | D, 2},
    {120.0, 1.0, 0, 1, L | D, 2},
    {120.0, 1.0, 10, 1, C | L | D, 2},
    {1200.0, 1.0, 0, 1, L | D, 2},
    {1200.0, 1.0, 10, 1, C | L | D, 2},
};

// The multiplier of the minor part of the two-part dimension types; 0 for the others.
int16_t MinorMultiplier(int16_t type) {
  // The fraction left after the whole part is multiplied by this: for type 2, 1.5 splits into 1
  // and 0.5 * 12 = 6. FormatDimensionValue takes 0 to mean that the type has no minor part.
  switch (type) {
    case 2:
    case 6:
    case 25:
      return 12;
    case 17:
    case 19:
      return 60;
    case 23:
      return 7;
    case 13:
      return 3;
    default:
      return 0;
  }
}

constexpr char kSeparator = '~';

// The table omits UNITF_DRAWING because it follows from the other two: a row that is both linear
// and derived gets it here.
uint8_t FlagsOf(const UnitRow& row) {
  uint8_t flags = uint8_t(row.base | row.kinds);
  if ((flags & L) && (flags & D)) flags |= foundation::UNITF_DRAWING;
  return flags;
}

// A missing module and a missing string both give empty text, so callers test for emptiness rather
// than for an error. The buffer limits a resource to 255 characters.
std::string LoadLibraryString(uint16_t id) {
  char buffer[256] = "";
  const HINSTANCE module = LibraryState().instance;
  if (!module || LoadString(module, id, buffer, sizeof buffer) <= 0) return std::string();
  return buffer;
}

// The result has one field more than the text has separators, and empty fields are kept, so "a~~b"
// gives three. Even empty text gives one empty field, which is why ParseUnitRecordText may read
// fields[0] before it checks the count.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == kSeparator)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// A printf of the program's formatter into a string.
template <class... Args>
std::string Format(const char* format, const Args&... args) {
  // The formatter takes numbers by address, so callers pass pointers to variables whose type
  // matches the format, such as int32_t for %li, and strings as character pointers.
  char buffer[256];
  foundation::FormatText(buffer, int16_t(sizeof buffer), format, args...);
  return buffer;
}

// A number with d decimals ("%.2d" in the formatter's terms) or as an integer.
std::string FormatNumber(double x, uint8_t decimals) {
  // Formats in two passes: with 2 decimals the first pass builds "%.2d" and the second applies it
  // to the rounded number. Rounding comes first so that halves go away from zero as everywhere
  // else here.
  if (decimals > 0) {
    const int16_t d = decimals;
    const std::string format = Format("%%.%id", &d);
    const double rounded = RoundHalfAway(x, d);
    return Format(format.c_str(), &rounded);
  }
  // Without decimals the rounded number must fit a 32-bit integer, so one out of range is held at
  // the limit instead of overflowing in the conversion.
  const int32_t whole = foundation::SaturateToLong(RoundHalfAway(x, 0));
  return Format("%li", &whole);
}

// A factor in the stored form: 16 decimals, "." whatever the locale says.
std::string FactorText(double factor) {
  // Large enough for any finite double in %f form: up to 309 digits before the point, then the
  // point, 16 decimals and a sign.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.16f", factor);
  const char separator = foundation::GetDecimalSeparator();
  if (separator != '.') {
    if (char* at = std::strchr(buffer, separator)) *at = '.';
  }
  return buffer;
}

// A stored factor: "." or the locale's separator, 0 read as 1; false unless finite and
// positive.
bool ReadFactor(const std::string& text, double& out) {
  // Works on a copy in which the locale's separator becomes ".", so with a comma locale "2,54" is
  // read as 2.54. Text with no number in it counts as 0 and therefore also ends up as 1; out is
  // written only on success.
  std::string number = text;
  const char separator = foundation::GetDecimalSeparator();
  for (char& c : number) {
    if (c == separator) c = '.';
  }
  char* end = nullptr;
  double value = std::strtod(number.c_str(), &end);
  if (end == number.c_str()) value = 0;
  if (value == 0) value = 1.0;
  if (!std::isfinite(value) || value <= 0) return false;
  out = value;
  return true;
}

// Starting from 0 gives a defined result even if ParseShort stores nothing.
int16_t ReadShort(const std::string& text) {
  int16_t value = 0;
  foundation::ParseShort(text.c_str(), &value);
  return value;
}

bool UsableUnit(const UnitDef& unit) {
  // These limits carry the later arithmetic: a positive second factor keeps the division in
  // GetUnitScale defined, and the comparisons with isfinite shut out NaN and infinity before any
  // value is scaled.
  return unit.decimals <= kMaxUnitDecimals &&
         (unit.flags & foundation::UNITF_BASE_MASK) <= kMaxUnitBase &&
         std::isfinite(unit.firstFactor) && unit.firstFactor > 0 &&
         std::isfinite(unit.secondFactor) && unit.secondFactor > 0;
}

// A single character field's code, or -1 when the field is not one character.
int CharacterCode(const std::string& field) {
  // The cast through uint8_t keeps codes above 127 positive, so a flags character with its top bit
  // set cannot be confused with the -1 for a malformed field.
  return field.size() == 1 ? int(uint8_t(field[0])) : -1;
}

}  // namespace

bool LoadUnitDefinition(int16_t index, UnitDef& unit) {
  if (index < 0 || index >= kLibraryUnitCount) return false;
  const UnitRow& row = kUnitRows[index];
  // The resource holds name, abbreviation and second abbreviation in that order, split by the
  // separator. Parts that are absent become empty strings, so the factors remain usable without
  // the resource.
  const std::vector<std::string> names =
      SplitFields(LoadLibraryString(uint16_t(kUnitNameStringBase + index)));
  unit.name = names.size() > 0 ? names[0] : std::string();
  unit.abbreviation = names.size() > 1 ? names[1] : std::string();
  unit.secondAbbreviation = names.size() > 2 ? names[2] : std::string();
  unit.firstFactor = row.first;
  unit.secondFactor = row.second;
  unit.minorCount = row.minorCount;
  unit.decimals = row.decimals;
  unit.flags = FlagsOf(row);
  return true;
}

double GetUnitScale(const UnitDef& unit) {
  // For row 0 this is 1 / 25400, so 25400 drawing units make 1. Derived row 13 has 1 / 1 and base
  // row 8, giving 1 / 304800, so 304800 drawing units make 1.
  double scale = unit.firstFactor / unit.secondFactor;
  if (unit.flags & foundation::UNITF_DERIVED) {
    // The remainder keeps the lookup inside the table even for a unit that never went through
    // UsableUnit.
    const UnitRow& base = kUnitRows[(unit.flags & foundation::UNITF_BASE_MASK) % kLibraryUnitCount];
    scale *= base.first / base.second;
  }
  return scale;
}

double RoundHalfAway(double x, int16_t n) {
  const double p = std::pow(10.0, n);
  // Adding half a step with the number's own sign and then truncating moves halves outward: -0.25
  // to one decimal becomes -2.5, then -3, then -0.3. An x of 0 takes the -0.5 branch and truncates
  // to -0, hence the addition below.
  const double scaled = x * p + (x > 0 ? 0.5 : -0.5);
  // A zero result is +0, never the -0 that a minus sign would show.
  return std::trunc(scaled) / p + 0.0;
}

void FormatValueWithUnits(std::string& out, int32_t value, bool withDecimals, const UnitDef& unit) {
  // Rounding to three decimals before the split keeps a value just under a whole from showing a
  // full minor part: 1.9999 becomes 2 and 0, not 1 and nearly 12.
  const double x = RoundHalfAway(double(value) * renderlib::GetUnitScale(unit), 3);
  if (unit.flags & foundation::UNITF_COMPOUND) {
    const double major = std::trunc(x);
    const int32_t whole = foundation::SaturateToLong(major);
    // With 50800 drawing units and row 13, x is 0.167, so major is 0 and minor is 0.167 * 12 =
    // 2.004, shown as 2.00. Only this part obeys withDecimals; the major part is an integer in
    // either case.
    const double minor = (x - major) * unit.minorCount;
    const std::string minorText =
        withDecimals ? FormatNumber(minor, unit.decimals) : FormatNumber(minor, 0);
    out = Format("%li %s %s %s", &whole, unit.abbreviation.c_str(), minorText.c_str(),
                 unit.secondAbbreviation.c_str());
    return;
  }
  const std::string number = FormatNumber(x, unit.decimals);
  const bool degrees = !(unit.flags & foundation::UNITF_DERIVED) &&
                       (unit.flags & foundation::UNITF_BASE_MASK) == foundation::UNIT_DEGREES;
  // The library's degree text is empty: the number stands alone.
  out = degrees ? number : Format("%s %s", number.c_str(), unit.abbreviation.c_str());
}

void WriteUnitRecordText(std::string& out, const UnitDef& unit) {
  // Stored one higher than the count, so 2 decimals become character code 3. Zero decimals then
  // never produce a zero byte, which would end the text when it is read back as a C string.
  const char decimals = char(std::min<uint8_t>(unit.decimals, kMaxUnitDecimals) + 1);
  if (!(unit.flags & foundation::UNITF_DERIVED)) {
    out = "B41~" + std::to_string(unit.flags & foundation::UNITF_BASE_MASK) + kSeparator + decimals;
    return;
  }
  // Nine fields in the order that ParseUnitRecordText reads them by position; a change here needs
  // the same change there. The flags go out as one raw character, not as digits.
  out = "A41~" + unit.name + kSeparator + FactorText(unit.firstFactor) + kSeparator +
        FactorText(unit.secondFactor) + kSeparator + unit.abbreviation + kSeparator +
        std::to_string(unit.minorCount) + kSeparator + unit.secondAbbreviation + kSeparator +
        decimals + kSeparator + char(unit.flags);
}

bool ParseUnitRecordText(const char* text, UnitDef& unit) {
  if (!text || !*text) return false;
  // All forms are read into this local unit, so a failure at any point leaves the caller's unit as
  // it was.
  UnitDef parsed;
  if (!std::strchr(text, kSeparator)) {
    // -1 lies outside the table, so LoadUnitDefinition refuses it unless ParseShort stores a
    // usable index.
    int16_t index = -1;
    foundation::ParseShort(text, &index);
    if (!LoadUnitDefinition(index, parsed)) return false;
  } else {
    const std::vector<std::string> fields = SplitFields(text);
    if (fields[0] == "B41") {
      if (fields.size() != 3) return false;
      int16_t index = -1;
      foundation::ParseShort(fields[1].c_str(), &index);
      const int code = CharacterCode(fields[2]);
      // Below 1 covers both a field that is not one character (-1) and a zero code. The table
      // supplies everything but the decimals, where code 3 gives 2.
      if (code < 1 || !LoadUnitDefinition(index, parsed)) return false;
      parsed.decimals = uint8_t(code - 1);
    } else if (fields[0] == "A41") {
      if (fields.size() != 9) return false;
      const int decimals = CharacterCode(fields[7]);
      const int flags = CharacterCode(fields[8]);
      if (decimals < 1 || flags < 0) return false;
      parsed.name = fields[1];
      if (!ReadFactor(fields[2], parsed.firstFactor) || !ReadFactor(fields[3], parsed.secondFactor))
        return false;
      parsed.abbreviation = fields[4];
      parsed.minorCount = ReadShort(fields[5]);
      parsed.secondAbbreviation = fields[6];
      parsed.decimals = uint8_t(decimals - 1);
      parsed.flags = uint8_t(flags);
    } else {
      // The older form: name, factor, abbreviation, minor count, second abbreviation, flags.
      if (fields.size() != 6) return false;
      const int flags = CharacterCode(fields[5]);
      if (flags < 0) return false;
      parsed.name = fields[0];
      if (!ReadFactor(fields[1], parsed.firstFactor)) return false;
      // This form stores a single factor and no decimals, so the divisor becomes 1 and the
      // decimals the same 2 that a new label starts with.
      parsed.secondFactor = 1.0;
      parsed.abbreviation = fields[2];
      parsed.minorCount = ReadShort(fields[3]);
      parsed.secondAbbreviation = fields[4];
      parsed.decimals = 2;
      parsed.flags = uint8_t(flags);
    }
  }
  // The one check for every form. It also catches a decimals character that is in itself valid but
  // stands for more than 15 decimals.
  if (!UsableUnit(parsed)) return false;
  unit = std::move(parsed);
  return true;
}

int16_t FormatDimensionValue(BOOL metric, double divisor, void*, int16_t type, int16_t factor,
                             int32_t value, std::string* out) {
  if (!out) return 0;
  const std::string format = type >= 1 && type <= kDimensionTypeCount
                                 ? LoadLibraryString(uint16_t(kDimensionFormatStringBase + type))
                                 : std::string();
  // With no format for the type, out keeps what the caller put in it, and the result only tells
  // whether that is empty.
  if (format.empty()) return out->empty() ? 0 : 1;
  UnitDef unit;
  LoadUnitDefinition(metric ? foundation::UNIT_CENTIMETERS : foundation::UNIT_INCHES, unit);
  // The value is rounded to three decimals before factor is applied, so any rounding error is
  // multiplied too. In inches, 38100 gives 1.5, and a factor of 2 makes w 3.
  const double x = RoundHalfAway(double(value) * renderlib::GetUnitScale(unit), 3);
  const double w = double(factor) * x;
  out->clear();
  if (const int16_t multiplier = MinorMultiplier(type)) {
    const double major = std::trunc(w);
    const int32_t whole = foundation::SaturateToLong(major);
    const double minor = (w - major) * multiplier;
    *out = Format(format.c_str(), &whole, &minor);
  } else if (type == kDimensionTypeCount) {
    // A zero or broken divisor has no count to show.
    const double count = double(value) * factor / divisor;
    // The count uses the raw value, not the scaled one: value 100, factor 3 and divisor 50 give 6.
    // When it is not finite, out stays cleared and the call returns 0.
    if (std::isfinite(count)) {
      const int32_t whole = foundation::SaturateToLong(std::trunc(count));
      *out = Format(format.c_str(), &whole);
    }
  } else {
    *out = Format(format.c_str(), &w);
  }
  return out->empty() ? 0 : 1;
}

// Zero factors are no working unit: Read or an assignment must supply one before the label formats
// a value.
CMeasureLabel::CMeasureLabel() {
  unit.firstFactor = 0;
  unit.secondFactor = 0;
  unit.decimals = 2;
  unit.flags = 0;
}

document::CSymbol* CMeasureLabel::Copy() const {
  std::unique_ptr<CMeasureLabel> copy(static_cast<CMeasureLabel*>(document::CopySymbol(*this)));
  if (!copy) return nullptr;
  // The copy gets a text block of its own, so later edits to one label's text do not show in the
  // other. If the block cannot be copied, the unique_ptr frees the half-made label; on success the
  // caller owns the result.
  if (const document::CTextBlock* block = Block()) {
    document::CTextBlock* own = block->CopyBlock();
    if (!own) return nullptr;
    copy->SetBlock(own);
  }
  return copy.release();
}

namespace {

int16_t ExpectToken(stream::CDrawingStream& stream, uint32_t expected) {
  uint32_t token;
  // The comparison runs only after a successful read, since token is unset otherwise. A mismatched
  // token has already been consumed, so the caller must give up rather than try another.
  return stream::ReadToken(stream, token) && token == expected;
}

// A 32-bit length, checked against the bytes left, and the characters.
int16_t ReadCounted(stream::CDrawingStream& stream, std::string& text) {
  uint32_t length;
  return stream::ReadU32(stream, length) && stream::ReadTextString(stream, length, text);
}

int16_t WriteCounted(stream::CDrawingStream& stream, const std::string& text) {
  if (text.size() > 0x7FFFFFFFu) return 0;
  return stream::WriteU32(stream, uint32_t(text.size())) &&
         (text.empty() || stream.Write(text.data(), uint32_t(text.size())));
}

// Counted text may contain zero bytes, while the unit parser works on C strings; cutting at the
// first zero gives both the same view of the text.
void CutAtZero(std::string& text) {
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
}

}  // namespace

int16_t CMeasureLabel::Read(stream::CDrawingStream& stream) {
  std::string unitText;
  std::string prefixText;
  std::string suffixText;
  if (!ExpectToken(stream, text::TOKEN_MEASURE_LABEL) ||
      !ExpectToken(stream, text::RECORD_MEASURE_VALUE) || !ReadCounted(stream, unitText))
    return 0;
  CutAtZero(unitText);
  UnitDef parsed;
  if (!ParseUnitRecordText(unitText.c_str(), parsed)) return 0;
  if (!ReadCounted(stream, prefixText) || !ReadCounted(stream, suffixText) ||
      !ExpectToken(stream, text::TOKEN_MEASURE_LABEL_END) ||
      !ExpectToken(stream, stream::TOKEN_OBJECT))
    return 0;
  CutAtZero(prefixText);
  CutAtZero(suffixText);
  // The label's members change only once the unit is accepted and both closing tokens have
  // matched. The object token is consumed above, so the base class starts reading just past it.
  unit = std::move(parsed);
  prefix = std::move(prefixText);
  suffix = std::move(suffixText);
  return CStoredTextSymbol::Read(stream);
}

int16_t CMeasureLabel::WriteAsDimensionText(stream::CDrawingStream& stream) const {
  std::string unitText;
  // The record text is built before the first write, so running out of memory here returns 0 with
  // nothing yet in the stream.
  if (!foundation::TryAllocate([&] { WriteUnitRecordText(unitText, unit); })) return 0;
  return stream::WriteToken(stream, text::TOKEN_MEASURE_LABEL) &&
         stream::WriteU32(stream, text::RECORD_MEASURE_VALUE) && WriteCounted(stream, unitText) &&
         WriteCounted(stream, prefix) && WriteCounted(stream, suffix) &&
         stream::WriteToken(stream, text::TOKEN_MEASURE_LABEL_END) &&
         CStoredTextSymbol::Write(stream);
}

std::string CMeasureLabel::MeasurementText(int32_t value) const {
  std::string number;
  // Prefix and suffix are joined to the number without added spaces, so any gap must be part of
  // them.
  FormatValueWithUnits(number, value, true, unit);
  return prefix + number + suffix;
}

int16_t CMeasureLabel::SetMeasurement(int32_t value) {
  std::string text;
  if (!foundation::TryAllocate([&] { text = MeasurementText(value); })) return 1;
  const text::CTextBlock* block = text::AsTextBlock(Block());
  if (!block) return 1;
  text::CTextBlock* copy = text::CopyTextBlock(*block);
  if (!copy) return 1;
  // Holds a reference for the rest of the function, so the copy is released if the new text cannot
  // be set and the label keeps its old block.
  foundation::SharedRef<document::CTextBlock> hold(copy);
  copy->TakeStoredText();
  if (text::SetTextFromString(copy->Layout(), text, copy->Record()))
    text::AttachTextBlock(copy, *this);
  MarkModified();
  return 1;
}

int16_t CreateDimensionTextObject(foundation::SharedRef<document::CSymbol>& out) {
  // A failed allocation leaves out null, and the return value is read from that.
  out.Set(foundation::TryNewShared<CMeasureLabel>());
  return out ? 1 : 0;
}

void RegisterMeasurementHandlers() {
  foundation::RegisterHandlerAs(kMeasureLabelFactoryKey, &CreateDimensionTextObject);
  foundation::RegisterHandlerAs(kDimensionValueKey, &FormatDimensionValue);
}

}  // namespace renderlib
