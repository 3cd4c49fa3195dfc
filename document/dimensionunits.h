// The settings that dimensions measure with outside any one symbol: the application's
// dimension unit settings (the record new dimensions take, with the first dimension option),
// the second dimension option, and the line ends of dimension lines; each a context that
// tells who follows it. Also the unit of one dimension's value as a whole unit record.
#pragma once

#include <cstdint>

#include "document/dimension.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"

namespace document {

// The unit of a dimension's value: the unit of its text format carrying the format's
// precision as its decimals.
foundation::UnitDef DimensionUnit(const DimensionTextFormat& format);
// The format takes the unit, and the unit's decimals as its precision.
void SetDimensionUnit(DimensionTextFormat& format, const foundation::UnitDef& unit);

// The two-bit state of a dimension option.
enum : uint8_t {
  DIMOPTION_ON = 0x01,
  DIMOPTION_UNAVAILABLE = 0x02,
};

// The application's dimension settings: the one record of what new dimensions take, and the
// first dimension option (whether new dimensions show their text).
class CDimensionUnitSettings : public foundation::CStateContext {
 public:
  CDimensionUnitSettings();

  foundation::UnitDef Unit() const { return DimensionUnit(settings.format); }
  // The unit (its decimals the precision) is stored and every listener but the sender is
  // told (inside a batch: when it closes).
  void SetUnit(const foundation::UnitDef& unit, const foundation::CStateListener* sender);
  uint8_t FirstOption() const { return m_firstOption; }
  void SetFirstOption(uint8_t state, const foundation::CStateListener* sender);

  DimensionSettings settings;

 private:
  uint8_t m_firstOption = DIMOPTION_ON;
};
CDimensionUnitSettings& DimensionUnitSettings();

// The second dimension option (whether new dimensions draw extension lines), a context of
// its own.
class CDimensionOptionContext : public foundation::CStateContext {
 public:
  uint8_t state = DIMOPTION_ON;
};
CDimensionOptionContext& SecondDimensionOption();

// The line ends of dimension lines: a holder of one graphics::CLineEnds (none at first).
foundation::CStateContext& DimensionLineEnds();

// The three as at start-up, their listeners gone (tests).
void ResetDimensionUnitSettings();

}  // namespace document
