// Measurement settings records: the three units of a group of settings that show
// measurements, the profile properties they are kept under, and the notifier whose
// listeners refresh when one of them changes.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/statecontext.h"
#include "foundation/units.h"

namespace foundation {

// A change is announced only when a value really changes, so that applying the
// same settings twice tells nobody.
struct MeasureSettings {
  explicit MeasureSettings(uint16_t keyBase) : profileKeyBase(keyBase) {}
  MeasureSettings(const MeasureSettings&) = delete;
  MeasureSettings& operator=(const MeasureSettings&) = delete;

  CStateContext notifier;
  UnitDef primaryUnit;
  UnitDef secondUnit;
  UnitDef angleUnit;
  // The units are kept in profile entry 112 under base, base + 1 and base + 2.
  uint16_t profileKeyBase;
  const UnitDef* defaultLinearUnit = nullptr;  // the built-in inches or centimeters

  // The dimension style's own values.
  int16_t customTextAngle = 0;
  int16_t horizontalTextPosition = 0;
  int16_t textOrientation = 0;
  int16_t switchWord = 0;
  int32_t outsideArrowLength = 0;
  int16_t flagsWord = 0;
  std::string prefix;
  std::string suffix;
  int16_t verticalTextPosition = 0;
  int32_t extensionLength = 0;
  int32_t gap = 0;
};

void StoreUnitDefInSettings(MeasureSettings& record, const CStateListener* sender,
                            const UnitDef& unit);
void SetSecondUnit(MeasureSettings& record, const CStateListener* sender, const UnitDef& unit);
void SetAngleUnit(MeasureSettings& record, const CStateListener* sender, const UnitDef& unit);
void CopyUnitDefFromSettings(UnitDef& out, const MeasureSettings& record);
void SetPrefix(MeasureSettings& record, const CStateListener* sender, const char* text);
void SetSuffix(MeasureSettings& record, const CStateListener* sender, const char* text);

// Chooses inches or centimeters by [intl] iMeasure, reads the three units from the
// profile (writing back the default where none could be read) and notifies.
void InitUnitsFromLocale(MeasureSettings& record);

}  // namespace foundation
