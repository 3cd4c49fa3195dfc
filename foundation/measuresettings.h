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
// The first (horizontal) unit under its own name, beside the setters of the other two.
inline void SetFirstUnit(MeasureSettings& record, const CStateListener* sender,
                         const UnitDef& unit) {
  StoreUnitDefInSettings(record, sender, unit);
}
void SetSecondUnit(MeasureSettings& record, const CStateListener* sender, const UnitDef& unit);
void SetAngleUnit(MeasureSettings& record, const CStateListener* sender, const UnitDef& unit);
void CopyUnitDefFromSettings(UnitDef& out, const MeasureSettings& record);
void CopySecondUnitDefFromSettings(UnitDef& out, const MeasureSettings& record);
void CopyAngleUnitDefFromSettings(UnitDef& out, const MeasureSettings& record);
void SetPrefix(MeasureSettings& record, const CStateListener* sender, const char* text);
void SetSuffix(MeasureSettings& record, const CStateListener* sender, const char* text);

// Chooses inches or centimeters by [intl] iMeasure, reads the three units from the
// profile (writing back the default where none could be read) and notifies.
void InitUnitsFromLocale(MeasureSettings& record);

// Units settings that follow a parent: while listening to the parent's notifier every change
// of its units is copied into this object's three units through their setters, so that this
// object's own listeners hear of it. A dialog gives the object units of its own by setting
// them; the next change of the parent carries the parent's units over again. An object built
// without a parent follows the root settings; the root itself follows nothing.
class CInheritedSettings : public MeasureSettings, public CStateListener {
 public:
  // The three units start empty (default conversion pair, 2 decimals, flags 0).
  explicit CInheritedSettings(CInheritedSettings* parent = &RootUnitsSettings(),
                              uint16_t keyBase = 0);
  CInheritedSettings(const CInheritedSettings&) = delete;
  CInheritedSettings& operator=(const CInheritedSettings&) = delete;
  virtual ~CInheritedSettings();

  CInheritedSettings* Parent() const { return m_parent; }
  // Copies the parent's three units (when there is a parent) through the setters.
  void OnParentChanged();
  void OnChange(CStateContext* context) override;

  // The root: the application's units settings, without a parent.
  static CInheritedSettings& RootUnitsSettings();

 private:
  struct RootTag {};
  explicit CInheritedSettings(RootTag);
  CInheritedSettings* m_parent = nullptr;
};

// The unit a measurement field follows by its unit choice: first (horizontal) when both
// bits 0 and 1 are set, second (vertical) for bit 0 alone, the angle unit without bit 0.
const UnitDef& ChosenUnitOfSettings(const MeasureSettings& record, uint8_t choice);

}  // namespace foundation
