/*
 * Converts between a text format and a unit record, and holds the shared dimension settings. The
 * three contexts live in one object built on first use; setters store the new value before
 * notifying, so listeners read the new state.
 */
#include "document/dimensionunits.h"

#include <algorithm>

namespace document {

foundation::UnitDef DimensionUnit(const DimensionTextFormat& format) {
  foundation::UnitDef unit = format.unit;
  // The format's precision is signed 16-bit and decimals is a byte: -1 becomes 0 and 300 becomes
  // 255 instead of wrapping.
  unit.decimals = static_cast<uint8_t>(std::clamp<int16_t>(format.precision, 0, 255));
  return unit;
}

void SetDimensionUnit(DimensionTextFormat& format, const foundation::UnitDef& unit) {
  format.unit = unit;
  format.precision = unit.decimals;
}

CDimensionUnitSettings::CDimensionUnitSettings() {
  foundation::UnitDef inches;
  // If the inch definition cannot be loaded, the format keeps its default values.
  if (foundation::LoadUnitDef(foundation::UNIT_INCHES, inches)) {
    inches.decimals = 2;
    SetDimensionUnit(settings.format, inches);
  }
}

void CDimensionUnitSettings::SetUnit(const foundation::UnitDef& unit,
                                     const foundation::CStateListener* sender) {
  SetDimensionUnit(settings.format, unit);
  NotifyChange(sender);
}

void CDimensionUnitSettings::SetFirstOption(uint8_t state,
                                            const foundation::CStateListener* sender) {
  // Bits outside the two option bits are dropped.
  m_firstOption = state & (DIMOPTION_ON | DIMOPTION_UNAVAILABLE);
  settings.showText = (m_firstOption & DIMOPTION_ON) != 0;
  NotifyChange(sender);
}

namespace {

struct DimensionGlobals {
  CDimensionUnitSettings settings;
  CDimensionOptionContext secondOption;
  foundation::CStateContext lineEnds;
};

std::unique_ptr<DimensionGlobals>& Globals() {
  static std::unique_ptr<DimensionGlobals> globals = std::make_unique<DimensionGlobals>();
  return globals;
}

}  // namespace

CDimensionUnitSettings& DimensionUnitSettings() {
  return Globals()->settings;
}

CDimensionOptionContext& SecondDimensionOption() {
  return Globals()->secondOption;
}

foundation::CStateContext& DimensionLineEnds() {
  return Globals()->lineEnds;
}

void ResetDimensionUnitSettings() {
  // Replaces all three contexts, so references obtained earlier must be fetched again.
  Globals() = std::make_unique<DimensionGlobals>();
}

}  // namespace document
