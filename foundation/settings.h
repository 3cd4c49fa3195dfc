// The settings files: every setting is read and written through one of the four
// application-wide file names, where a non-empty name is a private INI file in the
// Windows directory and an empty name is WIN.INI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/wintypes.h"

namespace foundation {

// The name of one INI file; empty means WIN.INI. Never changes once built.
class SettingsFile {
 public:
  explicit SettingsFile(const char* name) : m_name(name ? name : "") {}

  const char* Name() const { return m_name.c_str(); }
  bool IsSystem() const { return m_name.empty(); }

 private:
  std::string m_name;
};

const SettingsFile& ProductSettings();  // "ik41.ini"
const SettingsFile& CatalogSettings();  // "viviza.ini"
const SettingsFile& SharedSettings();   // "onx.ini"
const SettingsFile& SystemSettings();   // WIN.INI

// The profile calls on the file a SettingsFile names.
int16_t ReadSettingsString(const SettingsFile& file, const char* section, const char* key,
                           const char* defaultText, char* buffer, int16_t size);
int16_t ReadSettingsInt(const SettingsFile& file, const char* section, const char* key,
                        int16_t defaultValue);
BOOL WriteSettingsString(const SettingsFile& file, const char* section, const char* key,
                         const char* value);
// Writes the value right-aligned in width; the result of the write is not reported.
void WriteSettingsInt(const char* section, const char* key, int16_t value, int16_t width,
                      const SettingsFile& file);

// The key names of a section in file order: read into a buffer of 512 bytes that grows by 64
// while the names come within 10 bytes of its end, up to 32000 bytes.
inline constexpr int16_t kKeyNamesFirstSize = 512;
inline constexpr int16_t kKeyNamesGrowth = 64;
inline constexpr int16_t kKeyNamesLimit = 32000;
std::vector<std::string> ReadSectionKeys(const SettingsFile& file, const char* section);

}  // namespace foundation
