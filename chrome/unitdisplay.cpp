/*
 * Keeps the list of recently used units, builds the popup from it and carries out the popup's
 * commands. The list holds display strings, not units, so the name is cut out of an entry and
 * looked up in the registry again when needed; a unit removed meanwhile is noticed that way.
 * BuildRecentUnitsPopup drops such entries and gives each item an id made from its place in the
 * list, and RunUnitPopupCommand turns the id back into that place. The list must therefore stay
 * unchanged between the two.
 */
#include "chrome/unitdisplay.h"

#include <algorithm>

#include "foundation/format.h"

namespace chrome {

using foundation::UnitDef;

namespace {

constexpr uint16_t kItemFormatString = 77;
constexpr uint16_t kMoreUnitsString = 180;
constexpr uint16_t kCustomUnitsString = 181;

// The scopes whose units the options offer, in the order they are searched.
std::vector<int16_t> OfferedScopes(uint8_t options) {
  if (!(options & UNITOPT_ALL_SCOPES)) return {0};
  return {1, 2, 3};
}

}  // namespace

std::string UnitDisplayText(const UnitDef& unit) {
  std::string text = unit.abbreviation;
  if (unit.flags & foundation::UNITF_COMPOUND) text += "," + unit.secondAbbreviation;
  return text;
}

std::string RecentUnitMenuText(const std::string& entry) {
  // The search runs from the end because names and abbreviations may hold commas: "picas, points
  // (P,p),scope" becomes "picas, points (P,p)".
  const size_t comma = entry.rfind(',');
  return comma == std::string::npos ? entry : entry.substr(0, comma);
}

std::string RecentUnitName(const std::string& entry) {
  const std::string text = RecentUnitMenuText(entry);
  const size_t open = text.rfind(" (");
  return open == std::string::npos ? text : text.substr(0, open);
}

bool FindOfferedUnit(const std::string& name, uint8_t options, UnitDef& out,
                     foundation::UnitRegistry& registry) {
  // The first scope that has the name wins, so a unit in scope 1 hides one of the same name in
  // scope 2 or 3.
  for (int16_t scope : OfferedScopes(options)) {
    foundation::CUnitCollection& units = foundation::GetUnitsRecord(scope, registry);
    if (units.Contains(name.c_str()) && units.Find(out, name.c_str())) return true;
  }
  return false;
}

int32_t CountOfferedUnits(uint8_t options, foundation::UnitRegistry& registry) {
  if (!(options & UNITOPT_ALL_SCOPES)) return foundation::GetUnitsRecord(0, registry).GetCount();
  int32_t n = foundation::GetUnitsRecord(1, registry).GetCount();
  if (options & UNITOPT_CUSTOM) {
    n += foundation::GetUnitsRecord(2, registry).GetCount();
    n += foundation::GetUnitsRecord(3, registry).GetCount();
  }
  return n;
}

void CRecentUnits::Remember(const std::string& entry) {
  if (!m_entries.empty() && m_entries.front() == entry) return;
  const auto found = std::find(m_entries.begin(), m_entries.end(), entry);
  // The entry passed in must not be an element of this list, since erasing shifts the elements
  // before it is inserted.
  if (found != m_entries.end()) m_entries.erase(found);
  m_entries.insert(m_entries.begin(), entry);
  if (m_entries.size() > kMaxRecentUnits) m_entries.resize(kMaxRecentUnits);
}

void CRecentUnits::Remove(size_t index) {
  if (index < m_entries.size()) m_entries.erase(m_entries.begin() + std::ptrdiff_t(index));
}

void CRecentUnits::FillInitial(uint8_t options, foundation::UnitRegistry& registry) {
  m_entries.clear();
  const std::vector<int16_t> scopes =
      options & UNITOPT_ALL_SCOPES ? std::vector<int16_t>{1, 2} : std::vector<int16_t>{0};
  for (int16_t scope : scopes) {
    foundation::CUnitCollection& units = foundation::GetUnitsRecord(scope, registry);
    if (units.First()) continue;
    bool last = false;
    // Next returns true along with the last unit, so its entry is still taken before the loop
    // ends. The size test stops a long scope at seven.
    while (!last && m_entries.size() < kMaxRecentUnits) {
      std::string entry;
      last = units.Next(entry, true);
      if (!entry.empty()) m_entries.push_back(entry);
    }
    if (m_entries.size() >= kMaxRecentUnits) break;
  }
}

HMENU BuildRecentUnitsPopup(CRecentUnits& recent, uint8_t options,
                            foundation::UnitRegistry& registry) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  const std::string format = foundation::LoadProgramString(kItemFormatString, "&%[0]i. %[1]s");
  int16_t number = 0;
  // The index moves on only after an item is added: removing entry i brings the next one to i. The
  // reference to the entry is dead after the removal and isn't used again.
  for (size_t i = 0; i < recent.Entries().size();) {
    const std::string& entry = recent.Entries()[i];
    UnitDef unit;
    if (!FindOfferedUnit(RecentUnitName(entry), options, unit, registry)) {
      recent.Remove(i);  // the unit is gone from every scope
      continue;
    }
    ++number;
    const std::string text = RecentUnitMenuText(entry);
    char item[80];
    foundation::FormatText(item, sizeof item, format.c_str(), &number, text.c_str());
    // Since lost entries are already gone, number - 1 equals i here, and the id's low byte is the
    // entry's index in the list.
    AppendMenu(menu, MF_STRING | (number == 1 ? MF_CHECKED : 0),
               kRecentUnitCommand + UINT(number - 1), item);
    ++i;
  }
  // Eight is one more than the recent list can hold, so with fewer units the list has room for all
  // of them.
  if (CountOfferedUnits(options, registry) >= 8) {
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, kMoreUnitsCommand,
               foundation::LoadProgramString(kMoreUnitsString, "&More units...").c_str());
  }
  if ((options & UNITOPT_ALL_SCOPES) && (options & UNITOPT_CUSTOM)) {
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, kCustomUnitsCommand,
               foundation::LoadProgramString(kCustomUnitsString, "&Custom units...").c_str());
  }
  return menu;
}

void ApplyChosenUnit(const UnitDef& unit, CRecentUnits& recent, CUnitTarget& target,
                     int16_t scopeKind) {
  target.SetUnit(scopeKind, unit);
  recent.Remember(foundation::FormatUnitName(unit));
}

bool RunUnitPopupCommand(UINT id, CRecentUnits& recent, CUnitTarget& target, int16_t scopeKind,
                         uint8_t options, foundation::UnitRegistry& registry) {
  // Ids 2560 to 2815 share the quotient 10, and the remainder is the index: 2562 gives 2. 555 and
  // 556 have the quotient 2 and go on to the tests below.
  if (id / 256 == kRecentUnitCommand / 256) {
    const size_t index = id % 256;
    UnitDef unit;
    // The unit may have left the registry since the popup was built. Then nothing is set, but the
    // command still counts as handled.
    if (index < recent.Entries().size() &&
        FindOfferedUnit(RecentUnitName(recent.Entries()[index]), options, unit, registry)) {
      ApplyChosenUnit(unit, recent, target, scopeKind);
    }
    return true;
  }
  if (id == kMoreUnitsCommand) {
    target.RunUnitSelection(scopeKind, options);
    return true;
  }
  if (id == kCustomUnitsCommand) {
    UnitDef current, defined;
    target.GetUnit(scopeKind, current);
    if (target.RunCustomUnits(current, defined))
      ApplyChosenUnit(defined, recent, target, scopeKind);
    return true;
  }
  return false;
}

}  // namespace chrome
