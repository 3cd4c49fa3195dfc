// The library's measurement labels and dimension values. A drawing's dimension keeps its
// text as a measurement label, whose record names the unit it measures in; the library reads
// that record with its own table of 35 units (names and abbreviations in its string
// resources 1024 to 1058) and formats lengths in it. Imported dimensions get their texts
// from FormatDimensionValue through the formats of string resources 4864 to 4891. Both
// replace the program's handlers under the same keys in the library's task registry.
//
// Every unit read from a drawing is checked before use: its table index (0 to 34), its
// decimals (at most 15), its factors (finite and positive), its base (at most 10).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "foundation/units.h"
#include "text/textsymbolstream.h"

namespace renderlib {

inline constexpr int16_t kLibraryUnitCount = 35;
inline constexpr uint16_t kUnitNameStringBase = 1024;
inline constexpr uint16_t kDimensionFormatStringBase = 4863;  // plus the type, 1 to 28
inline constexpr int16_t kDimensionTypeCount = 28;
inline constexpr uint8_t kMaxUnitDecimals = 15;
inline constexpr uint8_t kMaxUnitBase = 10;

inline constexpr uint32_t kMeasureLabelFactoryKey = foundation::MakeHandlerKey(4, 31);
inline constexpr uint32_t kDimensionValueKey = foundation::MakeHandlerKey(4, 29);

// Fills unit from entry index of the library's table; false (unit untouched) outside 0..34.
bool LoadUnitDefinition(int16_t index, foundation::UnitDef& unit);
// Drawing units to the unit: its factors, times the base unit's scale when it is derived.
double GetUnitScale(const foundation::UnitDef& unit);
// x rounded half away from zero to n decimals.
double RoundHalfAway(double x, int16_t n);
// The text of a length in the unit: "2.00 in", "0 ft 2.00 in" ("0 ft 2 in" without
// decimals in the minor part), "6 P 0 p".
void FormatValueWithUnits(std::string& out, int32_t value, bool withDecimals,
                          const foundation::UnitDef& unit);
// The unit's record text: "B41~base~" and the decimals character for a built-in unit, the
// whole "A41~..." form for a derived one, factors always with ".".
void WriteUnitRecordText(std::string& out, const foundation::UnitDef& unit);
// Reads the B41 and A41 forms, a bare table index and the older form; false, unit
// untouched, for empty text and for anything that fails the checks above.
bool ParseUnitRecordText(const char* text, foundation::UnitDef& unit);

// The handler under (4, 29): the text of a dimension value of type 1 to 28 (centimetres
// when metric, else inches); nonzero when out is not empty. A divisor that is not finite
// and non-zero gives no text for the count type 28.
int16_t FormatDimensionValue(BOOL metric, double divisor, void* reserved, int16_t type,
                             int16_t factor, int32_t value, std::string* out);

// A dimension's text: the unit its value is measured in, between a prefix and a suffix.
class CMeasureLabel : public text::CStoredTextSymbol {
 public:
  CMeasureLabel();
  CMeasureLabel(const CMeasureLabel&) = default;

  [[nodiscard]] document::CSymbol* Copy() const override;
  // 0x800000B4, record 176 with the unit's text, the prefix, the suffix, 0x800000B5, then the
  // text symbol's own form; any mismatch, failed read or unusable unit gives 0.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t WriteAsDimensionText(stream::CDrawingStream& stream) const override;
  // The text of a length: the prefix, the value in the unit and the suffix.
  [[nodiscard]] std::string MeasurementText(int32_t value) const;
  // Puts that text into a copy of the label's text block, which the label then holds. 1.
  int16_t SetMeasurement(int32_t value);

  foundation::UnitDef unit;
  std::string prefix;
  std::string suffix;
};

// The handler under (4, 31): a new empty label; 1, or 0 with a null result.
int16_t CreateDimensionTextObject(foundation::SharedRef<document::CSymbol>& out);

// Registers both handlers in the current task's registry.
void RegisterMeasurementHandlers();

}  // namespace renderlib
