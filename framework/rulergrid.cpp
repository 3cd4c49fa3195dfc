#include "framework/rulergrid.h"

namespace framework {

namespace {

// Inches, as the first row of the unit table has them; the table's texts come from the
// program's strings, which are not loaded when the program's objects are built.
foundation::UnitDef Inches() {
  foundation::UnitDef unit;
  unit.name = "inches";
  unit.abbreviation = "in";
  unit.firstFactor = 1;
  unit.secondFactor = 25400;
  unit.decimals = 2;
  unit.flags = foundation::UNITF_LINEAR;
  return unit;
}

}  // namespace

RulerGridSettings::RulerGridSettings() : horizontalUnit(Inches()), verticalUnit(Inches()) {}

RulerGridSettings& GetRulerGridSettings() {
  static RulerGridSettings settings;
  return settings;
}

foundation::CStateContext& RulerSettingsContext() {
  static foundation::CStateContext context;
  return context;
}

bool WriteRulerRecord(int16_t axis, const foundation::UnitDef& unit,
                      const foundation::CStateListener* sender) {
  RulerGridSettings& settings = GetRulerGridSettings();
  foundation::UnitDef& record = axis ? settings.verticalUnit : settings.horizontalUnit;
  if (record.name == unit.name) return false;
  foundation::CopyUnitDef(record, unit);
  std::string text;
  foundation::FormatUnitDefText(text, record);
  (void)foundation::SetProfileEntryText(foundation::kProfileMeasureUnitsEntry,
                                        uint16_t(kRulerUnitProfileKey + (axis ? 1 : 0)),
                                        text.c_str());
  RulerSettingsContext().NotifyChange(sender);
  return true;
}

}  // namespace framework
