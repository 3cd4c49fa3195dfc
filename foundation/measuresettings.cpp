#include "foundation/measuresettings.h"

#include "foundation/settings.h"

namespace foundation {
namespace {

void StoreUnit(UnitDef& slot, MeasureSettings& record, const CStateListener* sender,
               const UnitDef& unit) {
  if (UnitDefsEqual(slot, unit)) return;
  slot = unit;
  record.notifier.NotifyChange(sender);
}

void StoreText(std::string& slot, MeasureSettings& record, const CStateListener* sender,
               const char* text) {
  const char* value = text ? text : "";
  if (slot == value) return;
  slot = value;
  record.notifier.NotifyChange(sender);
}

// The built-in unit of a slot; before the registry is filled, the table's own row,
// kept here so that the record's default pointer always points somewhere lasting.
const UnitDef* BuiltinOrTableUnit(int16_t index) {
  if (const UnitDef* slot = GetBuiltinUnit(index)) return slot;
  static UnitDef s_rows[kBuiltinUnitCount];
  static bool s_loaded[kBuiltinUnitCount] = {};
  if (!s_loaded[index]) s_loaded[index] = LoadUnitDef(index, s_rows[index]);
  return &s_rows[index];
}

}  // namespace

void StoreUnitDefInSettings(MeasureSettings& record, const CStateListener* sender,
                            const UnitDef& unit) {
  StoreUnit(record.primaryUnit, record, sender, unit);
}

void SetSecondUnit(MeasureSettings& record, const CStateListener* sender, const UnitDef& unit) {
  StoreUnit(record.secondUnit, record, sender, unit);
}

void SetAngleUnit(MeasureSettings& record, const CStateListener* sender, const UnitDef& unit) {
  StoreUnit(record.angleUnit, record, sender, unit);
}

void CopyUnitDefFromSettings(UnitDef& out, const MeasureSettings& record) {
  out = record.primaryUnit;
}

void CopySecondUnitDefFromSettings(UnitDef& out, const MeasureSettings& record) {
  out = record.secondUnit;
}

void CopyAngleUnitDefFromSettings(UnitDef& out, const MeasureSettings& record) {
  out = record.angleUnit;
}

const UnitDef& ChosenUnitOfSettings(const MeasureSettings& record, uint8_t choice) {
  if (!(choice & 0x01)) return record.angleUnit;
  return (choice & 0x02) ? record.primaryUnit : record.secondUnit;
}

void SetPrefix(MeasureSettings& record, const CStateListener* sender, const char* text) {
  StoreText(record.prefix, record, sender, text);
}

void SetSuffix(MeasureSettings& record, const CStateListener* sender, const char* text) {
  StoreText(record.suffix, record, sender, text);
}

void InitUnitsFromLocale(MeasureSettings& record) {
  const int16_t measure = ReadSettingsInt(SystemSettings(), "intl", "iMeasure", 1);
  record.defaultLinearUnit = BuiltinOrTableUnit(measure != 0 ? UNIT_INCHES : UNIT_CENTIMETERS);
  UnitDef* units[3] = {&record.primaryUnit, &record.secondUnit, &record.angleUnit};
  for (uint16_t k = 0; k < 3; ++k) {
    const uint16_t property = static_cast<uint16_t>(record.profileKeyBase + k);
    std::string text;
    UnitDef unit;
    if (GetProfileEntryString(kProfileMeasureUnitsEntry, property, text) &&
        ParseUnitDefText(text.c_str(), unit)) {
      *units[k] = std::move(unit);
      continue;
    }
    // A missing or unreadable text is repaired with the default.
    *units[k] = k < 2 ? *record.defaultLinearUnit : *BuiltinOrTableUnit(UNIT_DEGREES);
    FormatUnitDefText(text, *units[k]);
    SetProfileEntryText(kProfileMeasureUnitsEntry, property, text.c_str());
  }
  record.notifier.NotifyChange(nullptr);
}

namespace {

void MakeEmptyUnit(UnitDef& unit) {
  unit = UnitDef{};
  unit.decimals = 2;
}

}  // namespace

CInheritedSettings::CInheritedSettings(RootTag) : MeasureSettings(0) {
  MakeEmptyUnit(primaryUnit);
  MakeEmptyUnit(secondUnit);
  MakeEmptyUnit(angleUnit);
}

CInheritedSettings::CInheritedSettings(CInheritedSettings* parent, uint16_t keyBase)
    : MeasureSettings(keyBase), m_parent(parent) {
  MakeEmptyUnit(primaryUnit);
  MakeEmptyUnit(secondUnit);
  MakeEmptyUnit(angleUnit);
  if (m_parent) m_parent->notifier.AddListener(this);
}

CInheritedSettings::~CInheritedSettings() {
  if (m_parent) m_parent->notifier.RemoveListener(this);
}

CInheritedSettings& CInheritedSettings::RootUnitsSettings() {
  static CInheritedSettings s_root{RootTag{}};
  return s_root;
}

void CInheritedSettings::OnParentChanged() {
  if (!m_parent) return;
  UnitDef unit;
  CopyUnitDefFromSettings(unit, *m_parent);
  SetFirstUnit(*this, this, unit);
  CopySecondUnitDefFromSettings(unit, *m_parent);
  SetSecondUnit(*this, this, unit);
  CopyAngleUnitDefFromSettings(unit, *m_parent);
  SetAngleUnit(*this, this, unit);
}

void CInheritedSettings::OnChange(CStateContext* context) {
  if (m_parent && context == &m_parent->notifier) OnParentChanged();
}

}  // namespace foundation
