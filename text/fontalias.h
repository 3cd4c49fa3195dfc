// Font aliases and font adjustments: text that arrives from other programs names faces that
// may not exist here, or that set at another size or line spacing. The settings file onx.ini
// maps them: [Onx Font Aliases] gives a face another name, [Onx Font Adjust] scales the size
// of a face (with " Bold" and " Italic" after its name for those styles) and sets the extra
// leading of its lines, "size factor[,leading factor]". Both sections are read on their first
// use and kept until the program ends.
#pragma once

#include <cstdint>
#include <string>

namespace text {

inline constexpr char kFontSettingsFile[] = "onx.ini";
inline constexpr char kFontAliasSection[] = "Onx Font Aliases";
inline constexpr char kFontAdjustSection[] = "Onx Font Adjust";
// The byte that starts the names of faces that may be adjusted.
inline constexpr uint8_t kAdjustedFaceMark = 0xB7;

// The style bits an adjustment is looked up with.
enum : uint8_t {
  ADJUST_BOLD = 0x01,
  ADJUST_ITALIC = 0x02,
};

struct FontAdjustment {
  // The key: a face, " Bold", " Italic" (at most 44 bytes).
  std::string name;
  double sizeFactor = 1.0;
  double leadingFactor = 0.0;
};

// Reads the aliases (once); 1 when the map exists, even empty.
int16_t LoadFontAliases();
// The replacement of the face (the key compared exactly, case included); false without one.
bool LookupFontAlias(const std::string& face, std::string& replacement);
// Reads the adjustments (once); 1 on success.
int16_t LoadFontAdjustments();
// The index of the adjustment of the face in the style, or -1.
int16_t FindFontAdjustment(const std::string& face, uint8_t style);
// The adjustment at an index; null outside the table.
const FontAdjustment* FontAdjustmentAt(int16_t index);
// Both tables forgotten: the next lookup reads the settings again.
void ForgetFontTables();

// What an imported run's face and size become: a face that starts with the mark and has an
// adjustment in the style is scaled (truncated) and gives its leading factor (0.0 without);
// a face with an alias takes the alias's name.
void ApplyImportFontSettings(std::string& face, int32_t& size, uint8_t style,
                             double& leadingFactor);
// The extra leading of a line of the size: size x factor (truncated), or for a factor of 0.0
// a fifth of the size to the nearest 176 units.
int32_t ExtraLeadingOf(int32_t size, double leadingFactor);

}  // namespace text
