// The common attributes of the selected dimensions: a walk over the selection copies the
// first dimension's attributes into a record and marks every attribute in which a later one
// differs as mixed. A mixed attribute keeps the first dimension's value and is never unmarked.
// The caller clears the seen-and-mixed word before the walk; when bit 0 is still clear after
// it, the selection holds no dimension.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/units.h"

namespace document {

class CSymbol;

struct DimensionAttributes {
  enum : uint8_t {  // the line bits
    SHOW_EXTENSIONS = 0x02,
    SHOW_TEXT = 0x04,
    OUTSIDE_ARROWS = 0x08,
  };
  // The low byte of the seen-and-mixed word (bits 0 to 7).
  enum : uint8_t {
    A_SUMMARISED = 0x01,  // a dimension was seen
    A_UNIT = 0x02,
    A_DECIMALS = 0x04,
    A_GAP = 0x08,
    A_EXTENSION = 0x10,
    A_SHOW_EXTENSIONS = 0x40,
    A_SHOW_TEXT = 0x80,
  };
  // The high byte (bits 8 to 15).
  enum : uint8_t {
    B_ORIENTATION = 0x01,
    B_ANGLE = 0x02,
    B_PREFIX = 0x04,
    B_SUFFIX = 0x08,
    B_HPOS = 0x10,
    B_VPOS = 0x20,
    B_OUTSIDE_ARROWS = 0x40,
    B_ARROW_LENGTH = 0x80,
  };

  foundation::UnitDef unit;
  uint8_t precision = 0;  // the unit's decimals
  int32_t gap = 0;
  int32_t extension = 0;
  uint8_t options = 0;  // the line bits
  int16_t orientation = 0;
  int16_t angle = 0;
  std::string prefix;
  std::string suffix;
  int16_t hpos = 0;
  int16_t vpos = 0;
  // DimensionSettingsMixed: the seen-and-mixed word as its two bytes.
  uint8_t mixedA = 0;
  uint8_t mixedB = 0;
  int32_t outsideArrowLength = 0;

  uint16_t Mixed() const { return uint16_t(mixedA | (mixedB << 8)); }
};

// The walk step over the selection: symbols that are not dimensions are passed over. 1.
int16_t GatherDimensionAttributes(const CSymbol* symbol, DimensionAttributes& record);

// The same walk for the unit and its precision alone (mixed bits 1 and 2).
struct DimensionUnitsRecord {
  foundation::UnitDef unit;
  uint8_t precision = 0;
  uint16_t mixed = 0;  // bit 0 seen, 1 unit, 2 precision
};
int16_t GatherDimensionUnits(const CSymbol* symbol, DimensionUnitsRecord& record);

}  // namespace document
