// The compiled resources of one module and the generated unit that carries them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace rescomp {

// A resource type or name: a 16-bit number or a string (Windows-1252 bytes).
struct ResourceName {
  bool isNumber = true;
  uint16_t id = 0;
  std::string name;

  static ResourceName Number(uint16_t v) { return {true, v, {}}; }
  static ResourceName Named(std::string s) { return {false, 0, std::move(s)}; }
  std::string Describe() const;
};

// Resource type numbers.
enum : uint16_t {
  RT_CURSOR = 1,
  RT_BITMAP = 2,
  RT_ICON = 3,
  RT_MENU = 4,
  RT_DIALOG = 5,
  RT_STRING = 6,
  RT_FONTDIR = 7,
  RT_FONT = 8,
  RT_ACCELERATOR = 9,
  RT_RCDATA = 10,
  RT_GROUP_CURSOR = 12,
  RT_GROUP_ICON = 14,
};

struct Resource {
  ResourceName type;
  ResourceName name;
  std::vector<uint8_t> bytes;
  Location at;
};

// Keeps the resources unique by type and name (names compare as the platform's
// look-up compares them, ignoring case) and gathers string table entries into
// their blocks of sixteen.
class ResourceSet {
 public:
  explicit ResourceSet(Diagnostics& diag) : m_diag(diag) {}

  void Add(Resource r);
  void AddString(uint16_t id, std::string text, const Location& at);
  // Turns the collected strings into RT_STRING blocks and orders the table.
  void Finish();

  const std::vector<Resource>& Resources() const { return m_resources; }

 private:
  struct StringEntry {
    std::string text;
    Location at;
  };

  Diagnostics& m_diag;
  std::vector<Resource> m_resources;
  std::map<uint16_t, StringEntry> m_strings;
};

// The C++ source of a module's generated unit: the table, the module's
// registration with the platform and its platform_ThisModule().
std::string WriteModuleUnit(const std::string& module, const std::string& scriptName,
                            const std::vector<Resource>& resources);

// Windows-1252 upper case, as the platform's AnsiUpper.
uint8_t UpperAnsi(uint8_t c);

}  // namespace rescomp
