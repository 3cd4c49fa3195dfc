/*
 * Defines the measurement units, keeps them in collections by scope and stores custom ones as text
 * in a profile. LoadUnitDef joins a table row with its program string; InitUnitRegistry adds the
 * built-in rows, then the profile's custom units, then the derived rows. Lookups pick a collection
 * through GetUnitsRecord, and GetUnitScale combines a derived unit with the built-in length it is
 * based on. FormatUnitDefText and ParseUnitDefText are the two directions of the stored text,
 * which AddUnitToScope writes to the current profile along with the registry.
 */
#include "foundation/units.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "foundation/upcalls.h"
#include "win/kernel.h"

namespace foundation {

UnitRegistry& GetUnitRegistry() {
  // The constructor leaves the collections empty; InitUnitRegistry has to run before lookups can
  // find the built-in units.
  static UnitRegistry registry;
  return registry;
}

namespace {

// The fixed columns of one table row; the texts come from string 1024 + index.
struct UnitRow {
  // Name, abbreviation and second abbreviation, used when the program string cannot be loaded.
  const char* text;
  // firstFactor over secondFactor is the scale, the number in the unit per internal value. For a
  // derived row this is still to be multiplied by the scale of its base unit.
  double firstFactor;
  double secondFactor;
  int16_t minorCount;
  // A built-in row has its own index here, a derived row the index of the built-in length it is
  // measured against.
  uint8_t base;
  bool compound;
  bool linear;
  bool derived;
  uint8_t decimals;
};

// The order of the rows matters. Rows below kBuiltinUnitCount are registered as built-in and the
// rest as derived, and the lengths stand before the angles so that a built-in length has the same
// number as row, base and position in the linear list. Program strings and stored profile texts
// use the row index too, so a row must not be moved.
constexpr UnitRow kUnitRows[kUnitTableSize] = {
    {"inches~in~", 1, 25400, 0, 0, false, true, false, 2},
    {"centimeters~cm~", 2.54, 25400, 0, 1, false, true, false, 2},
    {"millimeters~mm~", 25.4, 25400, 0, 2, false, true, false, 1},
    {"points~p~", 72, 25400, 0, 3, false, true, false, 2},
    {"picas~P~", 6, 25400, 0, 4, false, true, false, 2},
    {"picas, points~P~p", 6, 25400, 12, 5, true, true, false, 0},
    {"cicero~c~", 1, 4511.04, 0, 6, false, true, false, 2},
    {"didot~d~", 1, 375.92, 0, 7, false, true, false, 2},
    {"feet~ft~", 1, 304800, 0, 8, false, true, false, 3},
    {"yards~yd~", 1, 914400, 0, 9, false, true, false, 3},
    {"meters~m~", 0.0254, 25400, 0, 10, false, true, false, 3},
    {"degrees~deg~", 1, 10, 0, 11, false, false, false, 1},
    {"radians~rad~", 6.283185307179586, 3600, 0, 12, false, false, false, 2},
    {"feet, inches~ft~in", 1, 1, 12, 8, true, true, true, 2},
    {"yards, feet~yd~ft", 1, 1, 3, 9, true, true, true, 2},
    {"miles~mi~", 1, 1760, 0, 9, false, true, true, 3},
    {"miles (scaled)~mi~", 1, 1, 0, 0, false, true, true, 2},
    {"kilometers~km~", 1, 1000, 0, 10, false, true, true, 2},
    {"kilometers (scaled)~km~", 1, 1, 0, 1, false, true, true, 2},
    {"seconds~sec~", 1, 1, 0, 2, false, true, true, 2},
    {"minutes~min~", 6, 1, 0, 1, false, true, true, 2},
    {"minutes, seconds~min~sec", 6, 1, 60, 1, true, true, true, 2},
    {"hours~hr~", 3.6, 1, 0, 10, false, true, true, 2},
    {"hours, minutes~hr~min", 3.6, 1, 60, 10, true, true, true, 2},
    {"days~dy~", 86.4, 1, 0, 10, false, true, true, 2},
    {"days, hours~dy~hr", 86.4, 1, 24, 10, true, true, true, 2},
    {"weeks~wk~", 604.8, 1, 0, 10, false, true, true, 2},
    {"weeks, days~wk~dy", 604.8, 1, 7, 10, true, true, true, 2},
    {"month~mo~", 1, 1, 0, 1, false, true, true, 2},
    {"year~yr~", 12, 1, 0, 1, false, true, true, 2},
    {"year, month~yr~mo", 12, 1, 12, 1, true, true, true, 2},
    {"decade~dec~", 120, 1, 0, 1, false, true, true, 2},
    {"decade, year~dec~yr", 120, 1, 10, 1, true, true, true, 2},
    {"century~cent~", 1200, 1, 0, 1, false, true, true, 2},
    {"century, decade~cent~dec", 1200, 1, 10, 1, true, true, true, 2},
};

constexpr uint16_t kUnitTextsString = 1024;
constexpr uint16_t kUnitNameFormatString = 188;
constexpr uint16_t kDegreeSignString = 209;
constexpr int16_t kUnitTextLimit = 120;  // 119 characters and the zero
// A factor this close to zero cannot scale anything and reads as 1.
constexpr double kFactorEpsilon = 2.220446049250313e-16;

// The profile texts kept in memory until a profile document takes over.
CProfileEntryTexts& MemoryProfile() {
  static CProfileEntryTexts profile;
  return profile;
}
CProfileEntryTexts* s_currentProfile = nullptr;  // null: the memory profile

// Splits text at every "~" into its fields.
std::vector<std::string> SplitFields(const char* text) {
  // There is one field more than there are tildes: text ending in a tilde has an empty last field,
  // and empty text has one empty field.
  std::vector<std::string> fields;
  const char* start = text;
  for (const char* p = text;; ++p) {
    if (*p == '~' || *p == 0) {
      fields.emplace_back(start, p);
      if (*p == 0) break;
      start = p + 1;
    }
  }
  return fields;
}

// A plain decimal number of digits only, within 0..limit.
bool ParseIndexText(const std::string& text, int32_t limit, int32_t* value) {
  // Nine digits stay below 2147483647, so the number built up below cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > limit) return false;
  *value = v;
  return true;
}

// A signed decimal number within the 16-bit range.
bool ParseShortText(const std::string& text, int16_t* value) {
  const char* p = text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an earlier error would make a good
  // number fail. Characters after the number are accepted.
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  if (end == p || errno != 0 || v < -32768 || v > 32767) return false;
  *value = static_cast<int16_t>(v);
  return true;
}

// A factor as a locale number that also accepts "."; near zero reads as 1.
bool ParseFactorText(const std::string& text, double* value) {
  std::string copy = text;
  if (Locale().decimalSeparator != 0 && Locale().decimalSeparator != '.') {
    const size_t at = copy.find(Locale().decimalSeparator);
    if (at != std::string::npos) copy[at] = '.';
  }
  const char* p = copy.c_str();
  char* end = nullptr;
  double v = std::strtod(p, &end);
  if (end == p) return false;
  if (std::fabs(v) <= kFactorEpsilon) v = 1.0;
  *value = v;
  return true;
}

// A small number stored as one character: the character's code is the value, and an empty field
// gives 0.
uint8_t FieldCode(const std::string& field) {
  return field.empty() ? 0 : static_cast<uint8_t>(field[0]);
}

// The forms that carry a unit in full come from profiles and drawing files. They
// describe custom units only: lengths measured against a built-in length, so a unit
// read from them can never take over a built-in unit's slot or scale by nothing.
bool IsUsableCustomUnit(const UnitDef& unit) {
  for (const double factor : {unit.firstFactor, unit.secondFactor}) {
    // Written as a negated range so that NaN, which strtod can read from text, is refused too.
    if (!(factor >= kMinCustomUnitFactor && factor <= kMaxCustomUnitFactor)) return false;
  }
  if ((unit.flags & (UNITF_LINEAR | UNITF_DERIVED)) != (UNITF_LINEAR | UNITF_DERIVED)) return false;
  if (UnitBaseIndex(unit) >= kBuiltinLinearCount) return false;
  // Without a positive count a compound unit could not be divided into major and minor parts.
  if ((unit.flags & UNITF_COMPOUND) && unit.minorCount <= 0) return false;
  return true;
}

// The scale of a built-in unit straight from its table row.
double TableScale(int16_t index) {
  // An index outside the built-in rows is scaled as inches.
  if (index < 0 || index >= kBuiltinUnitCount) index = UNIT_INCHES;
  return kUnitRows[index].firstFactor / kUnitRows[index].secondFactor;
}

// The count n of a profile list and the texts of properties 1003 to 1002 + n.
uint16_t ReadListCount(uint16_t entryId, CProfileEntryTexts& profile) {
  std::string text;
  if (!GetProfileEntryString(entryId, kProfileListCountProperty, text, profile)) return 0;
  int32_t n = 0;
  // The last text has property 1002 + n, which must fit in 16 bits, so n can be 64533 at most. A
  // missing or unreadable count reads as an empty list.
  if (!ParseIndexText(text, 0xFFFF - kProfileListCountProperty, &n)) return 0;
  return static_cast<uint16_t>(n);
}

void WriteListCount(uint16_t entryId, uint16_t count, CProfileEntryTexts& profile) {
  SetProfileEntryText(entryId, kProfileListCountProperty, std::to_string(count).c_str(), profile);
}

}  // namespace

// ---------------------------------------------------------------------------
// The unit record

bool UnitDefsEqual(const UnitDef& a, const UnitDef& b) {
  // Factors are compared exactly. Bit 0x80 of the flags is left out, so two units that differ in
  // that bit alone are equal.
  return a.name == b.name && a.abbreviation == b.abbreviation && a.minorCount == b.minorCount &&
         a.secondAbbreviation == b.secondAbbreviation && a.firstFactor == b.firstFactor &&
         a.secondFactor == b.secondFactor && a.decimals == b.decimals &&
         (a.flags & 0x7F) == (b.flags & 0x7F);
}

bool UnitDefDiffersBeyondPrecision(const UnitDef& a, const UnitDef& b) {
  UnitDef same = b;
  // With the decimals made the same, a changed display precision alone does not count as a
  // difference.
  same.decimals = a.decimals;
  return !UnitDefsEqual(a, same);
}

void CopyUnitDef(UnitDef& out, const UnitDef& in) {
  out = in;
}

int16_t GetUnitScope(const UnitDef& unit) {
  // Linear is tested first: an angle unit belongs to the angle scope even when it is derived.
  if (!(unit.flags & UNITF_LINEAR)) return UNITSCOPE_ANGLE;
  if (!(unit.flags & UNITF_DERIVED)) return UNITSCOPE_LINEAR;
  return (unit.flags & UNITF_DRAWING) ? UNITSCOPE_DRAWING : UNITSCOPE_PROFILE;
}

void MakeCustomUnitDef(UnitDef& out, const char* name, double firstFactor, double secondFactor,
                       const char* abbreviation, int16_t minorCount, const char* secondAbbreviation,
                       uint8_t decimals, int16_t baseIndex, bool compound, bool linear,
                       bool drawing) {
  out.name = name ? name : "";
  out.firstFactor = firstFactor;
  out.secondFactor = secondFactor;
  out.abbreviation = abbreviation ? abbreviation : "";
  out.minorCount = minorCount;
  out.secondAbbreviation = secondAbbreviation ? secondAbbreviation : "";
  out.decimals = decimals;
  // The derived flag is set whatever the arguments, and baseIndex is cut to the base bits so that
  // a larger number cannot spill into the other flags.
  out.flags =
      uint8_t(UNITF_DERIVED | (baseIndex & UNITF_BASE_MASK) | (compound ? UNITF_COMPOUND : 0) |
              (linear ? UNITF_LINEAR : 0) | (drawing ? UNITF_DRAWING : 0));
}

int16_t GetUnitSubdivisions(const UnitDef& unit) {
  // A compound unit's count comes from a file or the user: one subdivision at least.
  if (unit.flags & UNITF_COMPOUND) return unit.minorCount > 0 ? unit.minorCount : 1;
  // The base index decides, so a derived unit takes the count of its base: miles, based on yards,
  // gives 18.
  switch (UnitBaseIndex(unit)) {
    case 0:
      return 16;
    case 8:
      return 12;
    case 9:
      return 18;
    default:
      return 10;
  }
}

bool LoadUnitDef(int16_t index, UnitDef& out) {
  if (index < 0 || index >= kUnitTableSize) return false;
  const UnitRow& row = kUnitRows[index];
  // The program string can replace the row's texts, while factors and flags come from the row.
  // "feet, inches~ft~in" splits into "feet, inches", "ft" and "in"; where a tilde is missing, the
  // fields after it stay empty.
  const std::string text =
      LoadProgramString(static_cast<uint16_t>(kUnitTextsString + index), row.text);
  const size_t first = text.find('~');
  UnitDef unit;
  unit.name = text.substr(0, first);
  if (first != std::string::npos) {
    const std::string rest = text.substr(first + 1);
    const size_t second = rest.find('~');
    unit.abbreviation = rest.substr(0, second);
    if (second != std::string::npos) unit.secondAbbreviation = rest.substr(second + 1);
  }
  unit.firstFactor = row.firstFactor;
  unit.secondFactor = row.secondFactor;
  unit.minorCount = row.minorCount;
  unit.decimals = row.decimals;
  unit.flags = row.base;
  if (row.compound) unit.flags |= UNITF_COMPOUND;
  if (row.linear) unit.flags |= UNITF_LINEAR;
  if (row.derived) unit.flags |= UNITF_DERIVED;
  // GetUnitScope reads this flag, so the derived lengths of the table land in the drawing scope.
  if (row.linear && row.derived) unit.flags |= UNITF_DRAWING;
  out = std::move(unit);
  return true;
}

std::string LoadProgramString(uint16_t id, const char* builtin) {
  char buffer[256];
  // LoadString returns the number of characters copied, 0 when the string does not exist. A longer
  // string is cut to 255 characters.
  if (LoadString(GetMessageModule(), id, buffer, sizeof(buffer)) > 0) return buffer;
  return builtin ? builtin : "";
}

// ---------------------------------------------------------------------------
// Collections

bool CUnitCollection::FindByAbbreviation(UnitDef&, const char*, bool&) const {
  // The answer of a collection that has no abbreviation index; CUnitList has one and overrides
  // this.
  return false;
}

bool CUnitCollection::Remove(const char*) {
  return false;
}

void CNamedUnitMap::RemoveAll() {
  // m_default points into m_units and has to be cleared with it. The modified flag is left as it
  // is.
  m_default = nullptr;
  m_units.clear();
  m_position = 0;
}

// True means that the collection is empty, not that the call succeeded; callers test it before the
// first Next.
bool CNamedUnitMap::First() {
  m_position = 0;
  return m_units.empty();
}

// True means that the text just delivered was the last, so a loop has to use out before it stops.
// With nothing left the result is also true and out is untouched; testing First beforehand rules
// that case out.
bool CNamedUnitMap::Next(std::string& out, bool display) {
  if (m_position >= m_units.size()) return true;
  auto it = std::next(m_units.begin(), m_position);
  ++m_position;
  out = display ? FormatUnitName(*it->second) : it->first;
  return m_position >= m_units.size();
}

bool CNamedUnitMap::Contains(const char* name) const {
  return name && m_units.count(name) != 0;
}

int16_t CNamedUnitMap::GetCount() const {
  return static_cast<int16_t>(m_units.size());
}

bool CNamedUnitMap::Find(UnitDef& out, const char* name) const {
  if (!name) {
    if (!m_default) return false;
    out = *m_default;
    return true;
  }
  auto it = m_units.find(name);
  if (it == m_units.end()) return false;
  out = *it->second;
  return true;
}

bool CNamedUnitMap::Add(const UnitDef& unit) {
  // The copy comes before the slot. The other way round, a failed copy would leave a name with a
  // null unit behind it, which Find and Next would dereference.
  std::unique_ptr<UnitDef> copy = TryNew<UnitDef>(unit);
  if (!copy) return false;
  std::unique_ptr<UnitDef>* slot = nullptr;
  if (!TryAllocate([&] { slot = &m_units[unit.name]; })) return false;
  // The default follows a replaced unit instead of pointing at freed memory.
  if (!m_default || m_default == slot->get()) m_default = copy.get();
  *slot = std::move(copy);
  m_modified = 1;
  return true;
}

bool CNamedUnitMap::Remove(const char* name) {
  if (!name) return false;
  auto it = m_units.find(name);
  if (it == m_units.end()) return false;
  // Compared before the erase, which frees the unit. The default then moves to the first unit
  // left, or to null.
  const bool wasDefault = m_default == it->second.get();
  m_units.erase(it);
  if (wasDefault) m_default = m_units.empty() ? nullptr : m_units.begin()->second.get();
  m_modified = 1;
  return true;
}

// The default, the abbreviation index and the slots hold plain pointers to units owned by m_units,
// so all of them are emptied together.
void CUnitList::RemoveAll() {
  m_default = nullptr;
  m_byAbbreviation.clear();
  m_units.clear();
  m_position = 0;
  for (int16_t i = 0; i < kBuiltinUnitCount; ++i) m_slots[i] = nullptr;
}

bool CUnitList::First() {
  m_position = 0;
  return m_units.empty();
}

bool CUnitList::Next(std::string& out, bool display) {
  if (m_position >= m_units.size()) return true;
  const UnitDef& unit = *m_units[m_position++];
  out = display ? FormatUnitName(unit) : unit.name;
  return m_position >= m_units.size();
}

bool CUnitList::Contains(const char* name) const {
  if (!name) return false;
  for (const auto& unit : m_units)
    if (unit->name == name) return true;
  return false;
}

int16_t CUnitList::GetCount() const {
  return static_cast<int16_t>(m_units.size());
}

// A null name asks for the default unit. Among units of the same name, the first one added is
// found.
bool CUnitList::Find(UnitDef& out, const char* name) const {
  if (!name) {
    if (!m_default) return false;
    out = *m_default;
    return true;
  }
  for (const auto& unit : m_units) {
    if (unit->name == name) {
      out = *unit;
      return true;
    }
  }
  return false;
}

bool CUnitList::FindByAbbreviation(UnitDef& out, const char* abbreviation, bool& isSecond) const {
  if (!abbreviation) return false;
  auto it = m_byAbbreviation.find(abbreviation);
  if (it == m_byAbbreviation.end()) return false;
  out = *it->second;
  // Tells which of the unit's two abbreviations matched. When nothing is found, neither out nor
  // isSecond is written.
  isSecond = it->second->secondAbbreviation == abbreviation;
  return true;
}

bool CUnitList::Add(const UnitDef& unit) {
  // GetCount returns a signed 16-bit number, so the list stops at 32767 units.
  if (m_units.size() >= 0x7FFF) return false;
  std::unique_ptr<UnitDef> made = TryNew<UnitDef>(unit);
  if (!made) return false;
  // Taken before the move: only ownership passes to m_units and the unit keeps its address, so
  // index, slot and default can point to it.
  const UnitDef* copy = made.get();
  if (!TryAppend(m_units, std::move(made))) return false;
  const bool indexed = TryAllocate([&] {
    m_byAbbreviation.emplace(copy->abbreviation, copy);
    if (copy->flags & UNITF_COMPOUND) m_byAbbreviation.emplace(copy->secondAbbreviation, copy);
  });
  if (!indexed) {
    // Not found by its abbreviations, the unit is not kept either.
    std::erase_if(m_byAbbreviation, [&](const auto& entry) { return entry.second == copy; });
    m_units.pop_back();
    return false;
  }
  const int16_t base = UnitBaseIndex(*copy);
  // Set after the steps that can fail, so a unit that was given up leaves no pointer here.
  if (base < kBuiltinUnitCount) m_slots[base] = copy;
  if (!m_default) m_default = copy;
  return true;
}

UnitRegistry::UnitRegistry() {
  Reset();
}

void UnitRegistry::Reset() {
  profileUnits.RemoveAll();
  drawingUnits.RemoveAll();
  linearUnits.RemoveAll();
  angleUnits.RemoveAll();
  // RemoveAll does not touch the modified flags, so they are cleared separately.
  profileUnits.SetModified(0);
  drawingUnits.SetModified(0);
  degreeSign.clear();
}

// ---------------------------------------------------------------------------
// Lookups

CUnitCollection& GetUnitsRecord(int16_t scope, UnitRegistry& registry) {
  // An unknown scope gets the linear list. For the drawing scope the result may be the active
  // window's collection, which does not come from the registry passed in.
  switch (scope) {
    case UNITSCOPE_ANGLE:
      return registry.angleUnits;
    case UNITSCOPE_PROFILE:
      return registry.profileUnits;
    case UNITSCOPE_DRAWING:
      // The active drawing window's units, when one is active.
      if (CUnitCollection* active = GetUpcalls().activeDrawingUnits()) return *active;
      return registry.drawingUnits;
    default:
      return registry.linearUnits;
  }
}

double GetUnitScale(const UnitDef& unit) {
  // Inches give 1/25400, so 25400 internal units are one inch. Kilometers are derived from meters:
  // 1/1000 times 0.0254/25400 is 1e-9.
  double scale = unit.firstFactor / unit.secondFactor;
  if (!(unit.flags & UNITF_DERIVED)) return scale;
  const int16_t base = UnitBaseIndex(unit);
  UnitDef baseUnit;
  // The linear list holds built-in units only; should its entry be missing or
  // itself derived, the table row keeps the scale finite and the lookup flat.
  if (GetUnitByPosition(UNITSCOPE_LINEAR, base, baseUnit) && !(baseUnit.flags & UNITF_DERIVED))
    return scale * (baseUnit.firstFactor / baseUnit.secondFactor);
  return scale * TableScale(base);
}

bool GetUnitByPosition(int16_t scope, int16_t position, UnitDef& out, UnitRegistry& registry) {
  if (position < 0) return false;
  CUnitCollection& units = GetUnitsRecord(scope, registry);
  // First restarts the collection's own position, so this must not be called in the middle of
  // another walk over the same collection. GetUnitScale ends up here with the linear list for a
  // derived unit, so scaling one inside a walk over that list would disturb the walk.
  if (units.First()) return false;
  std::string name;
  int32_t delivered = 0;
  while (delivered < position + 1) {
    const bool last = NextUnitText(name, false, units) != 0;
    ++delivered;
    if (last) break;
  }
  // Position 2 needs three delivered names; fewer means that the collection ended before it.
  if (delivered != position + 1) return false;
  return units.Find(out, name.c_str());
}

bool FindUnitByAbbreviation(int16_t scope, UnitDef& out, const char* abbreviation, bool& isSecond,
                            UnitRegistry& registry) {
  // These two scopes are the ones searched by abbreviation, so the unit of a profile or drawing is
  // not found by typing its abbreviation.
  if (scope != UNITSCOPE_ANGLE && scope != UNITSCOPE_LINEAR) return false;
  if (!abbreviation || !*abbreviation) return false;
  return GetUnitsRecord(scope, registry).FindByAbbreviation(out, abbreviation, isSecond);
}

bool IsUnitDefined(int16_t scope, const char* name, UnitRegistry& registry) {
  return GetUnitsRecord(scope, registry).Contains(name);
}

const UnitDef* GetBuiltinUnit(int16_t index, const UnitRegistry& registry) {
  if (index < 0 || index >= kBuiltinUnitCount) return nullptr;
  // Gives a pointer to the registered unit, not a copy, and null while the slot is unfilled, so
  // callers have to test it.
  return registry.builtinSlots[index];
}

std::string FormatUnitName(const UnitDef& unit) {
  std::string abbreviation = unit.abbreviation;
  if (unit.flags & UNITF_COMPOUND) abbreviation += "," + unit.secondAbbreviation;
  // UnitListItemScope and SplitListItem take this text apart again, so a program string has to
  // keep its shape: the abbreviations in the last parentheses and the scope number after the last
  // comma. "feet, inches (ft,in)," plus the number is cut to "feet, inches (ft,in)" and then to
  // "feet, inches".
  const std::string format = LoadProgramString(kUnitNameFormatString, "%s (%s),%i");
  const int16_t scope = GetUnitScope(unit);
  char text[256];
  FormatText(text, sizeof(text), format.c_str(), unit.name.c_str(), abbreviation.c_str(), &scope);
  return text;
}

int16_t UnitListItemScope(std::string& item) {
  const size_t comma = item.rfind(',');
  if (comma == std::string::npos) return -1;
  int16_t scope = -1;
  // A name can contain a comma itself, as "feet, inches" does. What follows it there is no number,
  // so the item stays whole and the answer is -1.
  if (!ParseShortText(item.substr(comma + 1), &scope)) return -1;
  item.erase(comma);
  return scope;
}

void SplitListItem(std::string& out, const std::string& item) {
  // The last parenthesis is the one that opens the abbreviation: "miles (scaled) (mi)" gives
  // "miles (scaled)". The space before it is dropped too.
  const size_t open = item.rfind('(');
  if (open == std::string::npos) {
    out = item;
    return;
  }
  out = item.substr(0, open == 0 ? 0 : open - 1);
}

// ---------------------------------------------------------------------------
// Registration

void InitUnitRegistry(UnitRegistry& registry) {
  // The built-in rows go in first and in table order, since GetUnitScale finds a base unit by its
  // position in the linear list. Nothing is emptied here, so a registry already filled needs Reset
  // before it is built again.
  for (int16_t i = 0; i < kBuiltinUnitCount; ++i) {
    UnitDef unit;
    LoadUnitDef(i, unit);
    GetUnitsRecord(GetUnitScope(unit), registry).Add(unit);
  }
  CProfileEntryTexts& profile = GetCurrentProfile();
  const uint16_t count = ReadListCount(kProfileCustomUnitsEntry, profile);
  for (uint16_t k = 0; k < count; ++k) {
    std::string text;
    const uint16_t property = static_cast<uint16_t>(kProfileListCountProperty + 1 + k);
    // An entry that is missing or does not parse is skipped, and the ones after it are still
    // loaded.
    if (!GetProfileEntryString(kProfileCustomUnitsEntry, property, text, profile)) continue;
    UnitDef unit;
    if (!ParseUnitDefText(text.c_str(), unit)) continue;
    GetUnitsRecord(GetUnitScope(unit), registry).Add(unit);
  }
  // ConvertOldCustomUnits leaves this mark, so it has to run first. The mark is cleared after one
  // use.
  if (profile.convertedUnitsMark) {
    registry.profileUnits.SetModified(1);
    profile.convertedUnitsMark = 0;
  }
  RegisterDerivedUnits(registry);
  registry.degreeSign = LoadProgramString(kDegreeSignString, "\xB0");
}

void RegisterDerivedUnits(UnitRegistry& registry) {
  CUnitCollection& units = GetUnitsRecord(UNITSCOPE_DRAWING, registry);
  for (int16_t i = kBuiltinUnitCount; i < kUnitTableSize; ++i) {
    UnitDef unit;
    LoadUnitDef(i, unit);
    units.Add(unit);
  }
  // Adding marks a named collection as modified, and loading the program's own rows should not
  // count as a change.
  units.SetModified(0);
}

// ---------------------------------------------------------------------------
// Stored text form

void FormatUnitDefText(std::string& out, const UnitDef& unit) {
  char text[kUnitTextLimit];
  const int16_t tilde = '~';
  // Stored as one character with code decimals + 1, because code 0 would end the text.
  // ParseUnitDefText subtracts the 1 again.
  const int16_t decimals = static_cast<int16_t>(unit.decimals + 1);
  if (!(unit.flags & UNITF_DERIVED)) {
    const int16_t base = UnitBaseIndex(unit);
    // A built-in unit is stored by row index and decimals alone. Inches with 2 decimals become
    // "B41~0~" and the character with code 3.
    FormatText(text, sizeof(text), "B41~%i%c%c", &base, &tilde, &decimals);
    out = text;
    return;
  }
  // Each factor is written with the locale's separator and then given ".", so that
  // the text reads the same under every locale while a "," in a name stays.
  char factors[2][64];
  const double values[2] = {unit.firstFactor, unit.secondFactor};
  for (int i = 0; i < 2; ++i) {
    FormatText(factors[i], sizeof(factors[i]), "%.16d", &values[i]);
    const char separator = GetDecimalSeparator();
    for (char* p = factors[i]; *p; ++p)
      if (*p == separator) *p = '.';
  }
  const int16_t minor = unit.minorCount;
  // The flags are one character too. It cannot be 0 and end the text, since the derived flag is
  // set on this path.
  const int16_t flags = unit.flags;
  FormatText(text, sizeof(text), "A41~%s%c%s%c%s%c%s%c%i%c%s%c%c%c%c", unit.name.c_str(), &tilde,
             factors[0], &tilde, factors[1], &tilde, unit.abbreviation.c_str(), &tilde, &minor,
             &tilde, unit.secondAbbreviation.c_str(), &tilde, &decimals, &tilde, &flags);
  out = text;
}

bool ParseUnitDefText(const char* text, UnitDef& out) {
  if (!text || !*text) return false;
  const std::vector<std::string> fields = SplitFields(text);
  int32_t index = 0;
  // Text without a tilde is a bare table index: "3" loads points.
  if (fields.size() == 1) {
    if (!ParseIndexText(fields[0], kUnitTableSize - 1, &index)) return false;
    return LoadUnitDef(static_cast<int16_t>(index), out);
  }
  UnitDef unit;
  if (fields[0] == "B41") {
    if (fields.size() < 3 || fields[2].empty()) return false;
    // The index is checked against the table size here, so the LoadUnitDef call below cannot fail.
    if (!ParseIndexText(fields[1], kUnitTableSize - 1, &index)) return false;
    LoadUnitDef(static_cast<int16_t>(index), unit);
    unit.decimals = static_cast<uint8_t>(FieldCode(fields[2]) - 1);
    out = std::move(unit);
    return true;
  }
  if (fields[0] == "A41") {
    // Nine fields, in the order FormatUnitDefText writes them: mark, name, two factors,
    // abbreviation, minor count, second abbreviation, decimals, flags. The last two are read by
    // character code and must not be empty.
    if (fields.size() < 9 || fields[7].empty() || fields[8].empty()) return false;
    unit.name = fields[1];
    if (!ParseFactorText(fields[2], &unit.firstFactor)) return false;
    if (!ParseFactorText(fields[3], &unit.secondFactor)) return false;
    unit.abbreviation = fields[4];
    if (!ParseShortText(fields[5], &unit.minorCount)) return false;
    unit.secondAbbreviation = fields[6];
    unit.decimals = static_cast<uint8_t>(FieldCode(fields[7]) - 1);
    unit.flags = FieldCode(fields[8]);
  } else {
    // The form of older versions: name, factor, abbreviation, minor count, second
    // abbreviation and flags.
    if (fields.size() < 6 || fields[5].empty()) return false;
    unit.name = fields[0];
    if (!ParseFactorText(fields[1], &unit.firstFactor)) return false;
    unit.secondFactor = 1.0;
    unit.abbreviation = fields[2];
    if (!ParseShortText(fields[3], &unit.minorCount)) return false;
    unit.secondAbbreviation = fields[4];
    unit.decimals = 2;
    unit.flags = FieldCode(fields[5]) & 0x7F;
  }
  // Both forms that spell out a unit pass this test, while the two index forms have returned above
  // with a table row. out is written only after it.
  if (!IsUsableCustomUnit(unit)) return false;
  out = std::move(unit);
  return true;
}

// ---------------------------------------------------------------------------
// Custom units kept in the profile

bool ConvertOldCustomUnits(UnitRegistry& registry) {
  (void)registry;
  // The program's derived units by name. An old entry that equals one of them, apart from its
  // decimals, is dropped as a mere copy.
  CNamedUnitMap defaults;
  for (int16_t i = kBuiltinUnitCount; i < kUnitTableSize; ++i) {
    UnitDef unit;
    LoadUnitDef(i, unit);
    defaults.Add(unit);
  }
  CProfileEntryTexts& profile = GetCurrentProfile();
  const uint16_t count = ReadListCount(kProfileOldCustomUnitsEntry, profile);
  // Counts the entries kept, not those read, so the new list has no gaps: if the second of three
  // is dropped, the third moves to second place.
  uint16_t carried = 0;
  for (uint16_t k = 0; k < count; ++k) {
    std::string text;
    const uint16_t property = static_cast<uint16_t>(kProfileListCountProperty + 1 + k);
    if (!GetProfileEntryString(kProfileOldCustomUnitsEntry, property, text, profile)) continue;
    UnitDef unit;
    if (!ParseUnitDefText(text.c_str(), unit)) continue;
    UnitDef known;
    if (defaults.Find(known, unit.name.c_str()) && !UnitDefDiffersBeyondPrecision(unit, known))
      continue;
    SetProfileEntryText(kProfileCustomUnitsEntry,
                        static_cast<uint16_t>(kProfileListCountProperty + 1 + carried),
                        text.c_str(), profile);
    ++carried;
  }
  // The new list is written from its first place and its count replaced even by 0, so whatever it
  // held before the conversion is no longer counted. The old entry is removed only after that.
  WriteListCount(kProfileCustomUnitsEntry, carried, profile);
  profile.RemoveEntry(kProfileOldCustomUnitsEntry);
  profile.convertedUnitsMark = carried > 0 ? 1 : 0;
  return carried > 0;
}

bool EnsureUnitRegistered(const UnitDef& unit, UnitRegistry& registry) {
  const int16_t scope = GetUnitScope(unit);
  // The name alone decides: a unit already present under it is kept, even if its factors differ.
  if (GetUnitsRecord(scope, registry).Contains(unit.name.c_str())) return true;
  return AddUnitToScope(scope, unit, registry);
}

bool AddUnitToScope(int16_t scope, const UnitDef& unit, UnitRegistry& registry) {
  // The registry comes first, so a unit that could not be added is not written to the profile
  // either. Scopes other than the profile's end here.
  if (!GetUnitsRecord(scope, registry).Add(unit)) return false;
  if (scope != UNITSCOPE_PROFILE) return true;
  CProfileEntryTexts& profile = GetCurrentProfile();
  std::string text;
  FormatUnitDefText(text, unit);
  const uint16_t count = ReadListCount(kProfileCustomUnitsEntry, profile);
  for (uint16_t k = 0; k < count; ++k) {
    const uint16_t property = static_cast<uint16_t>(kProfileListCountProperty + 1 + k);
    std::string stored;
    UnitDef storedUnit;
    if (!GetProfileEntryString(kProfileCustomUnitsEntry, property, stored, profile)) continue;
    // A stored unit of the same name is overwritten in its place, which keeps names from repeating
    // in the list. Entries that do not parse are passed over and stay.
    if (!ParseUnitDefText(stored.c_str(), storedUnit) || storedUnit.name != unit.name) continue;
    SetProfileEntryText(kProfileCustomUnitsEntry, property, text.c_str(), profile);
    return true;
  }
  // With 64533 texts there is no property number left. The unit is then registered but not stored,
  // and the answer is still true.
  if (count >= 0xFFFF - kProfileListCountProperty) return true;
  // The text is written before the count, so the count does not cover a text that is not there
  // yet.
  SetProfileEntryText(kProfileCustomUnitsEntry,
                      static_cast<uint16_t>(kProfileListCountProperty + 1 + count), text.c_str(),
                      profile);
  WriteListCount(kProfileCustomUnitsEntry, static_cast<uint16_t>(count + 1), profile);
  return true;
}

bool ClearUnitsOfScope(int16_t scope, UnitRegistry& registry) {
  if (scope == UNITSCOPE_PROFILE) {
    CProfileEntryTexts& profile = GetCurrentProfile();
    const uint16_t count = ReadListCount(kProfileCustomUnitsEntry, profile);
    // The texts are overwritten with empty ones, which ParseUnitDefText refuses, and only then is
    // the count set to 0.
    for (uint16_t k = 0; k < count; ++k)
      SetProfileEntryText(kProfileCustomUnitsEntry,
                          static_cast<uint16_t>(kProfileListCountProperty + 1 + k), "", profile);
    WriteListCount(kProfileCustomUnitsEntry, 0, profile);
  }
  // If this empties the linear list, GetUnitScale falls back to the table rows for derived units.
  GetUnitsRecord(scope, registry).RemoveAll();
  return true;
}

// ---------------------------------------------------------------------------
// Profile entry texts

bool CProfileEntryTexts::GetText(uint16_t entryId, uint16_t propertyId, std::string& out) const {
  // Uses find because indexing would create the entry that was asked for. out is written only when
  // the text exists.
  auto entry = m_entries.find(entryId);
  if (entry == m_entries.end()) return false;
  auto property = entry->second.find(propertyId);
  if (property == entry->second.end()) return false;
  out = property->second;
  return true;
}

bool CProfileEntryTexts::SetText(uint16_t entryId, uint16_t propertyId, const char* text) {
  // Creates the entry and the property when they are new. text must not be null;
  // SetProfileEntryText tests that before calling.
  m_entries[entryId][propertyId] = text;
  return true;
}

bool CProfileEntryTexts::RemoveEntry(uint16_t entryId) {
  return m_entries.erase(entryId) != 0;
}

CProfileEntryTexts& GetCurrentProfile() {
  // Chosen anew on each call, so a reference kept from before SetCurrentProfile still means the
  // earlier profile.
  return s_currentProfile ? *s_currentProfile : MemoryProfile();
}

void SetCurrentProfile(CProfileEntryTexts* profile) {
  // The pointer is kept without ownership: the profile has to outlive its use here, or be replaced
  // by null, which brings back the memory profile.
  s_currentProfile = profile;
}

bool GetProfileEntryString(uint16_t entryId, uint16_t propertyId, std::string& out,
                           CProfileEntryTexts& profile) {
  // Neither id may be 0; such a request fails without asking the profile.
  if (entryId == 0 || propertyId == 0) return false;
  return profile.GetText(entryId, propertyId, out);
}

bool SetProfileEntryText(uint16_t entryId, uint16_t propertyId, const char* text,
                         CProfileEntryTexts& profile) {
  if (entryId == 0 || propertyId == 0 || !text) return false;
  return profile.SetText(entryId, propertyId, text);
}

}  // namespace foundation
