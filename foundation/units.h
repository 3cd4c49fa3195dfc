// Measuring units: the unit record, the built-in table, the collections units are
// registered in and the one registry that holds them by scope, and the text form
// in which a unit is kept in the profile and in drawings.
//
// Internal lengths are 32-bit integers of 1/25400 inch, internal angles tenths of a
// degree. A unit's scale is how many of its own units make one internal unit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace foundation {

// Flag bits of UnitDef::flags. The low four bits are the base index: a built-in
// unit's own table index, or for a derived unit the linear unit it is measured
// against.
inline constexpr uint8_t UNITF_BASE_MASK = 0x0F;
inline constexpr uint8_t UNITF_COMPOUND = 0x10;
inline constexpr uint8_t UNITF_LINEAR = 0x20;
inline constexpr uint8_t UNITF_DERIVED = 0x40;
inline constexpr uint8_t UNITF_DRAWING = 0x80;

inline constexpr int16_t UNITSCOPE_ANGLE = 0;
inline constexpr int16_t UNITSCOPE_LINEAR = 1;
inline constexpr int16_t UNITSCOPE_PROFILE = 2;
inline constexpr int16_t UNITSCOPE_DRAWING = 3;

// Rows of the built-in table: 0-12 are the built-in units (0-10 lengths, 11 and 12
// angles), 13-34 the default custom units of a drawing.
inline constexpr int16_t kUnitTableSize = 35;
// A custom unit's factors are written with sixteen decimals into fields of 63 characters:
// smaller factors would be written as 0 and larger ones cut, so a unit read with a factor
// outside these bounds is refused rather than changed by the next save. (The Custom Units
// dialog's fields hold far less.)
inline constexpr double kMinCustomUnitFactor = 1e-15;
inline constexpr double kMaxCustomUnitFactor = 1e15;
inline constexpr int16_t kBuiltinUnitCount = 13;
inline constexpr int16_t kBuiltinLinearCount = 11;
inline constexpr int16_t UNIT_INCHES = 0;
inline constexpr int16_t UNIT_CENTIMETERS = 1;
inline constexpr int16_t UNIT_MILLIMETERS = 2;
inline constexpr int16_t UNIT_POINTS = 3;
inline constexpr int16_t UNIT_DEGREES = 11;

// Profile entries that keep units: the custom units list (111), its older form
// (105) and the units of the measurement settings (112). In a list, property 1002
// is the count and 1003 onward the texts.
inline constexpr uint16_t kProfileCustomUnitsEntry = 111;
inline constexpr uint16_t kProfileOldCustomUnitsEntry = 105;
inline constexpr uint16_t kProfileMeasureUnitsEntry = 112;
inline constexpr uint16_t kProfileListCountProperty = 1002;

// One measuring unit: firstFactor of its units per secondFactor base units, where
// the base is the internal unit unless UNITF_DERIVED is set.
struct UnitDef {
  std::string name;
  double firstFactor = 1.0;
  double secondFactor = 1.0;
  std::string abbreviation;  // of the major part for a compound unit
  int16_t minorCount = 0;    // minor units in one major unit of a compound unit
  std::string secondAbbreviation;
  uint8_t decimals = 0;
  uint8_t flags = 0;
};

// Everything but UNITF_DRAWING, factors compared exactly.
bool UnitDefsEqual(const UnitDef& a, const UnitDef& b);
// True when the two differ in anything but their decimals.
bool UnitDefDiffersBeyondPrecision(const UnitDef& a, const UnitDef& b);
void CopyUnitDef(UnitDef& out, const UnitDef& in);
int16_t GetUnitScope(const UnitDef& unit);
// The subdivisions of one unit that a ruler shows and the grid snaps to: a compound unit's
// own count of minor units (at least 1), else by its base index: 16 for index 0, 12 for 8,
// 18 for 9 and 10 for every other.
int16_t GetUnitSubdivisions(const UnitDef& unit);
inline int16_t UnitBaseIndex(const UnitDef& unit) {
  return unit.flags & UNITF_BASE_MASK;
}

// A derived unit from its parts: UNITF_DERIVED always, the base index in the low four bits and
// UNITF_COMPOUND, UNITF_LINEAR and UNITF_DRAWING from their arguments.
void MakeCustomUnitDef(UnitDef& out, const char* name, double firstFactor, double secondFactor,
                       const char* abbreviation, int16_t minorCount, const char* secondAbbreviation,
                       uint8_t decimals, int16_t baseIndex, bool compound, bool linear,
                       bool drawing);

// Row index of the table with its three texts. Indices outside 0-34 give false and
// leave out alone.
bool LoadUnitDef(int16_t index, UnitDef& out);

// A set of registered units. Units inside are owned by the collection; Find and
// Next hand out copies and names, never the stored records.
class CUnitCollection {
 public:
  virtual ~CUnitCollection() = default;
  virtual void RemoveAll() = 0;
  // Starts an iteration; true when there is nothing to iterate.
  virtual bool First() = 0;
  // Delivers the next unit's name (its display name when display is true); true
  // when the delivered unit was the last, or when nothing was left to deliver.
  virtual bool Next(std::string& out, bool display) = 0;
  virtual bool Contains(const char* name) const = 0;
  virtual int16_t GetCount() const = 0;
  // A null name copies the default unit.
  virtual bool Find(UnitDef& out, const char* name) const = 0;
  virtual bool FindByAbbreviation(UnitDef& out, const char* abbreviation, bool& isSecond) const;
  virtual bool Add(const UnitDef& unit) = 0;
  virtual bool Remove(const char* name);

  int16_t IsModified() const { return m_modified; }
  void SetModified(int16_t modified) { m_modified = modified; }
  const UnitDef* DefaultUnit() const { return m_default; }

 protected:
  const UnitDef* m_default = nullptr;  // not owned
  uint16_t m_position = 0;
  int16_t m_modified = 0;
};

// Custom units keyed by name: a unit added under a name already present replaces it.
class CNamedUnitMap : public CUnitCollection {
 public:
  void RemoveAll() override;
  bool First() override;
  bool Next(std::string& out, bool display) override;
  bool Contains(const char* name) const override;
  int16_t GetCount() const override;
  bool Find(UnitDef& out, const char* name) const override;
  bool Add(const UnitDef& unit) override;
  bool Remove(const char* name) override;

 private:
  std::map<std::string, std::unique_ptr<UnitDef>> m_units;
};

// Built-in units in the order they were registered, with a map from abbreviation
// to the first unit that brought it. Each unit whose base index names a built-in
// unit becomes that index's built-in slot.
class CUnitList : public CUnitCollection {
 public:
  explicit CUnitList(const UnitDef** builtinSlots) : m_slots(builtinSlots) {}
  void RemoveAll() override;
  bool First() override;
  bool Next(std::string& out, bool display) override;
  bool Contains(const char* name) const override;
  int16_t GetCount() const override;
  bool Find(UnitDef& out, const char* name) const override;
  bool FindByAbbreviation(UnitDef& out, const char* abbreviation, bool& isSecond) const override;
  bool Add(const UnitDef& unit) override;

 private:
  const UnitDef** m_slots;  // kBuiltinUnitCount entries, not owned
  std::vector<std::unique_ptr<UnitDef>> m_units;
  std::map<std::string, const UnitDef*> m_byAbbreviation;
};

// The application's units: the profile's custom units, the drawing-scope units used
// while no drawing window is active, the built-in lengths and the built-in angles.
struct UnitRegistry {
  UnitRegistry();
  UnitRegistry(const UnitRegistry&) = delete;
  UnitRegistry& operator=(const UnitRegistry&) = delete;

  // Empties every collection, as after construction.
  void Reset();
  int16_t IsModified() const { return profileUnits.IsModified(); }

  const UnitDef* builtinSlots[kBuiltinUnitCount] = {};
  CNamedUnitMap profileUnits;
  CNamedUnitMap drawingUnits;
  CUnitList linearUnits{builtinSlots};
  CUnitList angleUnits{builtinSlots};
  std::string degreeSign;
};

// The application's one registry.
UnitRegistry& GetUnitRegistry();

CUnitCollection& GetUnitsRecord(int16_t scope, UnitRegistry& registry = GetUnitRegistry());
// Units per internal unit.
double GetUnitScale(const UnitDef& unit);
bool GetUnitByPosition(int16_t scope, int16_t position, UnitDef& out,
                       UnitRegistry& registry = GetUnitRegistry());
bool FindUnitByAbbreviation(int16_t scope, UnitDef& out, const char* abbreviation, bool& isSecond,
                            UnitRegistry& registry = GetUnitRegistry());
bool IsUnitDefined(int16_t scope, const char* name, UnitRegistry& registry = GetUnitRegistry());
// The built-in unit of a slot (0-12), or null before registration.
const UnitDef* GetBuiltinUnit(int16_t index, const UnitRegistry& registry = GetUnitRegistry());

// "inches (in),1": the name, the abbreviation(s) and the scope number.
std::string FormatUnitName(const UnitDef& unit);
// One step of the enumeration that First started: the next unit's display name
// (FormatUnitName) with withAbbreviations, else its name; 1 when the enumeration has ended
// (out left alone when nothing was left).
inline int16_t NextUnitText(std::string& out, bool withAbbreviations, CUnitCollection& units) {
  return units.Next(out, withAbbreviations) ? 1 : 0;
}
// Takes the scope number off the end of a list item and returns it (-1 when the
// item carries none).
int16_t UnitListItemScope(std::string& item);
// The unit's name out of a list item made of a display name.
void SplitListItem(std::string& out, const std::string& item);

void InitUnitRegistry(UnitRegistry& registry = GetUnitRegistry());
void RegisterDerivedUnits(UnitRegistry& registry = GetUnitRegistry());

// The stored text form: "B41~index~d" for built-in units, "A41~..." in full for
// derived units; at most 119 characters.
void FormatUnitDefText(std::string& out, const UnitDef& unit);
// Reads the stored forms, a plain table index and the older form. False (out left
// alone) for empty text and for text that does not describe a usable unit.
bool ParseUnitDefText(const char* text, UnitDef& out);

bool ConvertOldCustomUnits(UnitRegistry& registry = GetUnitRegistry());
bool AddUnitToScope(int16_t scope, const UnitDef& unit, UnitRegistry& registry = GetUnitRegistry());
bool ClearUnitsOfScope(int16_t scope, UnitRegistry& registry = GetUnitRegistry());
// Adds the unit to the scope its flags name (GetUnitScope) when that scope does not know its
// name yet, without a question. True when it was known or added.
bool EnsureUnitRegistered(const UnitDef& unit, UnitRegistry& registry = GetUnitRegistry());

// The texts of profile entries that the units read and write. The profile document
// takes this over; until then the texts live in memory.
class CProfileEntryTexts {
 public:
  virtual ~CProfileEntryTexts() = default;
  virtual bool GetText(uint16_t entryId, uint16_t propertyId, std::string& out) const;
  // Creates the entry when it does not exist yet.
  virtual bool SetText(uint16_t entryId, uint16_t propertyId, const char* text);
  virtual bool RemoveEntry(uint16_t entryId);
  virtual void Clear() { m_entries.clear(); }

  // Set when older custom units were carried over at load.
  int16_t convertedUnitsMark = 0;

 private:
  std::map<uint16_t, std::map<uint16_t, std::string>> m_entries;
};

// The profile the units use; a null argument restores the built-in one.
CProfileEntryTexts& GetCurrentProfile();
void SetCurrentProfile(CProfileEntryTexts* profile);

// False when either id is 0 or the entry or property is missing.
bool GetProfileEntryString(uint16_t entryId, uint16_t propertyId, std::string& out,
                           CProfileEntryTexts& profile = GetCurrentProfile());
// Does nothing and gives false when either id is 0 or the text is null.
bool SetProfileEntryText(uint16_t entryId, uint16_t propertyId, const char* text,
                         CProfileEntryTexts& profile = GetCurrentProfile());

// A string of the program's string table, or the given built-in text when the table
// does not hold it.
std::string LoadProgramString(uint16_t id, const char* builtin);

}  // namespace foundation
