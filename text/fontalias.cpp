/*
 * Maps the faces, sizes and line spacing of imported text through two sections of a settings file.
 * Two function-local tables hold the result: an unset table means not read yet, an empty one means
 * read without finding anything. The lookups load their table on first use, so callers need no
 * set-up call. ApplyImportFontSettings joins the two, adjustment first and alias second, and the
 * leading factor it returns can be handed to ExtraLeadingOf.
 */
#include "text/fontalias.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "win/kernel.h"

namespace text {

namespace {

std::unique_ptr<std::map<std::string, std::string>>& Aliases() {
  static std::unique_ptr<std::map<std::string, std::string>> aliases;
  return aliases;
}

std::optional<std::vector<FontAdjustment>>& Adjustments() {
  static std::optional<std::vector<FontAdjustment>> adjustments;
  return adjustments;
}

constexpr size_t kKeyNameLimit = 44;

// The keys of a section in order; false when even the largest buffer cannot take the list.
bool ReadKeyList(const char* section, std::vector<std::string>& keys) {
  keys.clear();
  for (int size : {1024, 4096, 32000}) {
    std::vector<char> buffer(size_t(size), '\0');
    const int n =
        GetPrivateProfileString(section, nullptr, "", buffer.data(), size, kFontSettingsFile);
    // A list cut short is reported as size - 2 characters, so 1022 from the 1024 buffer means try
    // 4096.
    if (n + 2 >= size) continue;
    for (size_t at = 0; at < size_t(n) && buffer[at];) {
      const std::string key(buffer.data() + at);
      keys.push_back(key);
      at += key.size() + 1;
    }
    return true;
  }
  return false;
}

std::string ReadValue(const char* section, const std::string& key, int limit) {
  std::vector<char> buffer(size_t(limit) + 1, '\0');
  GetPrivateProfileString(section, key.c_str(), "", buffer.data(), limit + 1, kFontSettingsFile);
  return std::string(buffer.data());
}

}  // namespace

// The map is created before reading, so a key list that is too long leaves an empty map and later
// lookups do not read again. A repeated call merges into the map and removes nothing.
int16_t LoadFontAliases() {
  auto& aliases = Aliases();
  if (!aliases) aliases = std::make_unique<std::map<std::string, std::string>>();
  std::vector<std::string> keys;
  if (!ReadKeyList(kFontAliasSection, keys)) return 1;
  for (const std::string& key : keys) {
    const std::string value = ReadValue(kFontAliasSection, key, 32);
    if (!value.empty()) (*aliases)[key] = value;
  }
  return 1;
}

bool LookupFontAlias(const std::string& face, std::string& replacement) {
  if (!Aliases() && !LoadFontAliases()) return false;
  const auto it = Aliases()->find(face);
  if (it == Aliases()->end()) return false;
  replacement = it->second;
  return true;
}

// The table is built aside and stored last; if the key list cannot be read it stays unset and the
// next lookup tries again.
int16_t LoadFontAdjustments() {
  std::vector<std::string> keys;
  if (!ReadKeyList(kFontAdjustSection, keys)) return 0;
  std::vector<FontAdjustment> table;
  for (const std::string& key : keys) {
    FontAdjustment a;
    a.name = key.substr(0, kKeyNameLimit);
    const std::string value = ReadValue(kFontAdjustSection, key, 201);
    // "1.2,0.15" gives 1.2 and 0.15, "1.2" gives 1.2 and 0.0; an empty value keeps the defaults
    // 1.0 and 0.0.
    if (!value.empty()) {
      const size_t comma = value.find(',');
      a.sizeFactor = std::strtod(value.substr(0, comma).c_str(), nullptr);
      a.leadingFactor =
          comma == std::string::npos ? 0.0 : std::strtod(value.c_str() + comma + 1, nullptr);
    }
    table.push_back(std::move(a));
  }
  Adjustments() = std::move(table);
  return 1;
}

int16_t FindFontAdjustment(const std::string& face, uint8_t style) {
  if (!Adjustments() && !LoadFontAdjustments()) return -1;
  std::string name = face;
  if (style & ADJUST_BOLD) name += " Bold";
  if (style & ADJUST_ITALIC) name += " Italic";
  // Cut like the keys at load, or a long styled name could not match.
  name = name.substr(0, kKeyNameLimit);
  const std::vector<FontAdjustment>& table = *Adjustments();
  // The bound keeps the index within int16_t.
  for (size_t i = 0; i < table.size() && i < 0x7FFF; ++i)
    if (table[i].name == name) return int16_t(i);
  return -1;
}

const FontAdjustment* FontAdjustmentAt(int16_t index) {
  if (!Adjustments() || index < 0 || size_t(index) >= Adjustments()->size()) return nullptr;
  return &(*Adjustments())[size_t(index)];
}

void ForgetFontTables() {
  Aliases().reset();
  Adjustments().reset();
}

void ApplyImportFontSettings(std::string& face, int32_t& size, uint8_t style,
                             double& leadingFactor) {
  leadingFactor = 0.0;
  if (face.empty()) return;
  // Both lookups use the name as it arrived, so an alias never influences which adjustment is
  // found.
  const std::string named = face;
  if (uint8_t(named[0]) == kAdjustedFaceMark) {
    if (const FontAdjustment* a = FontAdjustmentAt(FindFontAdjustment(named, style))) {
      const double scaled = std::trunc(double(size) * a->sizeFactor);
      // Converting a double outside the int32_t range is undefined, hence the clamp.
      if (std::isfinite(scaled)) size = int32_t(std::clamp(scaled, -2e9, 2e9));
      leadingFactor = std::isfinite(a->leadingFactor) ? a->leadingFactor : 0.0;
    }
  }
  std::string alias;
  if (LookupFontAlias(named, alias)) face = alias;
}

int32_t ExtraLeadingOf(int32_t size, double leadingFactor) {
  if (leadingFactor != 0.0) {
    const double extra = std::trunc(double(size) * leadingFactor);
    return std::isfinite(extra) ? int32_t(std::clamp(extra, -2e9, 2e9)) : 0;
  }
  // Adding half of 176 rounds to the nearest step: 2112 gives 422, then 510, then 2 steps, so 352.
  // Sizes from 0 to 439 give 0.
  return (size / 5 + 88) / 176 * 176;
}

}  // namespace text
