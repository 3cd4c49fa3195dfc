// The unit display: the small control of ribbons and panels that shows the measuring unit in
// force by its abbreviation and, when clicked, offers a popup of the units used last (the
// unit in force checked first), "&More units..." when there are more to choose from and
// "&Custom units..." where units may be defined. A unit is kept in the recent list by its
// display entry, "name (abbreviation),scope", and found again by its name in the scopes the
// control offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/units.h"
#include "win/user.h"

namespace chrome {

// The control's option bits: units of every scope may be offered (else the standard ones,
// scope 0, alone); custom units may be defined from here.
enum : uint8_t {
  UNITOPT_ALL_SCOPES = 0x01,
  UNITOPT_CUSTOM = 0x02,
};

// The popup's commands: a recent unit (group 10, its index in the low byte), the unit
// selection and the definition of a custom unit.
inline constexpr UINT kRecentUnitCommand = 2560;
inline constexpr UINT kMoreUnitsCommand = 555;
inline constexpr UINT kCustomUnitsCommand = 556;
inline constexpr uint16_t kMaxRecentUnits = 7;

// What holds the units in force, one per scope kind, and sets a chosen one.
class CUnitTarget {
 public:
  virtual ~CUnitTarget() = default;
  virtual bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const = 0;
  virtual void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) = 0;
  // The unit-selection dialog ("&More units...") over the unit in force, which sets the
  // chosen unit itself; false when there is none to run.
  virtual bool RunUnitSelection(int16_t scopeKind, uint8_t options) {
    (void)scopeKind;
    (void)options;
    return false;
  }
  // The Custom Units dialog filled from the unit in force; true with the defined unit in
  // defined when it ended with OK.
  virtual bool RunCustomUnits(const foundation::UnitDef& current, foundation::UnitDef& defined) {
    (void)current;
    (void)defined;
    return false;
  }
};

// The window text of the unit: its abbreviation, and ",second" for a compound unit ("P,p").
std::string UnitDisplayText(const foundation::UnitDef& unit);
// The menu text of an entry (its text before the last ",") and the unit's name in it (the
// menu text before the last " (").
std::string RecentUnitMenuText(const std::string& entry);
std::string RecentUnitName(const std::string& entry);

// A unit by its name in the scopes the options offer: scope 0 alone, or scopes 1, 2 and 3.
bool FindOfferedUnit(const std::string& name, uint8_t options, foundation::UnitDef& out,
                     foundation::UnitRegistry& registry = foundation::GetUnitRegistry());
// How many units are offered: scope 0 alone; with every scope, scope 1 and with custom
// units scopes 2 and 3 as well.
int32_t CountOfferedUnits(uint8_t options,
                          foundation::UnitRegistry& registry = foundation::GetUnitRegistry());

// The units used last, most recent first, at most seven.
class CRecentUnits {
 public:
  const std::vector<std::string>& Entries() const { return m_entries; }
  // Nothing when the entry is first already; else it moves (or comes) to the head and the
  // oldest past seven go.
  void Remember(const std::string& entry);
  void Remove(size_t index);
  // The list at start-up: the first seven units of scope 1 and then scope 2 with every
  // scope, else of scope 0.
  void FillInitial(uint8_t options,
                   foundation::UnitRegistry& registry = foundation::GetUnitRegistry());

 private:
  std::vector<std::string> m_entries;
};

// The popup of the recent units: numbered items of the units still offered (the first
// checked), an entry whose unit is gone taken out of the list, then the two further
// commands where they apply. The caller owns the menu; 0 when none could be made.
HMENU BuildRecentUnitsPopup(CRecentUnits& recent, uint8_t options,
                            foundation::UnitRegistry& registry = foundation::GetUnitRegistry());

// A popup command of a unit display: a recent unit becomes the unit in force (and is
// remembered), 555 and 556 run the target's dialogs. False for any other command, which the
// control passes to its parent.
bool RunUnitPopupCommand(UINT id, CRecentUnits& recent, CUnitTarget& target, int16_t scopeKind,
                         uint8_t options,
                         foundation::UnitRegistry& registry = foundation::GetUnitRegistry());

// The unit made the unit in force of the scope kind, and remembered.
void ApplyChosenUnit(const foundation::UnitDef& unit, CRecentUnits& recent, CUnitTarget& target,
                     int16_t scopeKind);

}  // namespace chrome
