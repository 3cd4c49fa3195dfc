/*
 * Reads and writes settings through the Windows profile calls. The public functions take a
 * SettingsFile and hand its name to three local helpers, which pick the private-file call or the
 * WIN.INI call by testing whether the name is empty. Integers are written as formatted text, and
 * the list of key names comes from a string read with a null key.
 */
#include "foundation/settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/format.h"
#include "foundation/locale.h"
#include "win/kernel.h"

namespace foundation {

const SettingsFile& ProductSettings() {
  // Built on the first call, so code running in a static initialiser can already use it.
  static const SettingsFile file("ik41.ini");
  return file;
}
const SettingsFile& CatalogSettings() {
  static const SettingsFile file("viviza.ini");
  return file;
}
const SettingsFile& SharedSettings() {
  static const SettingsFile file("onx.ini");
  return file;
}
const SettingsFile& SystemSettings() {
  static const SettingsFile file("");
  return file;
}

namespace {

int16_t ReadString(const char* file, const char* section, const char* key, const char* defaultText,
                   char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  if (*file) {
    return static_cast<int16_t>(
        GetPrivateProfileString(section, key, defaultText, buffer, size, file));
  }
  return static_cast<int16_t>(GetProfileString(section, key, defaultText, buffer, size));
}

int16_t ReadInt(const char* file, const char* section, const char* key, int16_t defaultValue) {
  if (*file) return static_cast<int16_t>(GetPrivateProfileInt(section, key, defaultValue, file));
  return static_cast<int16_t>(GetProfileInt(section, key, defaultValue));
}

BOOL WriteString(const char* file, const char* section, const char* key, const char* value) {
  if (*file) return WritePrivateProfileString(section, key, value, file);
  return WriteProfileString(section, key, value);
}

}  // namespace

int16_t ReadSettingsString(const SettingsFile& file, const char* section, const char* key,
                           const char* defaultText, char* buffer, int16_t size) {
  return ReadString(file.Name(), section, key, defaultText, buffer, size);
}

int16_t ReadSettingsInt(const SettingsFile& file, const char* section, const char* key,
                        int16_t defaultValue) {
  return ReadInt(file.Name(), section, key, defaultValue);
}

BOOL WriteSettingsString(const SettingsFile& file, const char* section, const char* key,
                         const char* value) {
  return WriteString(file.Name(), section, key, value);
}

void WriteSettingsInt(const char* section, const char* key, int16_t value, int16_t width,
                      const SettingsFile& file) {
  // A width beyond the text a 16-bit value needs only adds spaces; keep it to
  // what the buffer holds.
  if (width > 64) width = 64;
  // With the width held to 64 either way, the padded text and its terminator fit in the 80 bytes
  // below.
  if (width < -64) width = -64;
  char text[80];
  FormatIntWidth(value, text, width);
  WriteString(file.Name(), section, key, text);
}

std::vector<std::string> ReadSectionKeys(const foundation::SettingsFile& file,
                                         const char* section) {
  std::vector<char> buffer(size_t(kKeyNamesFirstSize), '\0');
  int16_t length = 0;
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    // A null key asks for the section's key names, each ended by a zero byte, instead of one
    // value.
    length = ReadSettingsString(file, section, nullptr, "", buffer.data(), int16_t(buffer.size()));
    // A length close to the buffer size may mean a cut-off list, so the read is repeated with more
    // room. At 512 bytes a length of 501 is accepted, while 502 grows the buffer to 576. The last
    // size tried is 32000, which still fits int16_t.
    if (length < int16_t(buffer.size()) - 10 ||
        buffer.size() + kKeyNamesGrowth > size_t(kKeyNamesLimit))
      break;
    buffer.resize(buffer.size() + kKeyNamesGrowth);
  }
  std::vector<std::string> keys;
  // A negative length counts as 0, and the scan stops short of the buffer's last byte.
  const size_t end = std::min(size_t(std::max<int16_t>(length, 0)), buffer.size() - 1);
  for (size_t at = 0; at < end && buffer[at];) {
    const size_t n = strnlen(&buffer[at], end - at);
    keys.emplace_back(&buffer[at], n);
    // Steps over the name and its zero byte: for the keys A and BC, at goes 0, 2, 5.
    at += n + 1;
  }
  return keys;
}

}  // namespace foundation
