// The texts of the colour models, from the program's string table (that of
// foundation's message module): the value formats of RGB, CMYK and HLS, and
// what a colour without a model, or of a model without a text, is called.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/colorrecord.h"
#include "win/windows.h"

namespace imaging {

// Strings of the colour models.
enum : uint16_t {
  IDS_COLORFORMAT_RGB = 17,    // "RGB %3d %3d %3d"
  IDS_COLORFORMAT_CMYK = 18,   // "CMYK %3d%% %3d%% %3d%% %3d%%"
  IDS_COLORFORMAT_HLS = 19,    // "HLS %3d %3d%% %3d%%"
  IDS_UNKNOWNCOLORMODEL = 22,  // "Unknown color model"
  IDS_NOCOLOR = 23,            // "No color"
};

// The model whose text is "No color".
inline constexpr uint8_t kNoColorModel = 5;
// A model whose text is "Unknown color model".
inline constexpr uint8_t kUnknownColorModel = 0xFF;

// The text of a model: 0 RGB, 1 CMYK and 2 HLS their formats, 5 the name of
// no colour, any other the unknown model's. Empty when the string table has
// none.
[[nodiscard]] std::string LoadColorModelText(uint8_t model);

// The control of a dialog that shows the description of its colour swatch.
inline constexpr int kColorDescriptionControl = 190;

// The text of a colour's values: RGB, CMYK and HLS in their formats with the colour's
// values in that model; a spot colour its palette's and its own name, with " - N%" when its
// tint N is not 100; any other model "Unknown color model". At most 127 characters.
[[nodiscard]] std::string FormatColorValues(const graphics::ColorSpec& color);
// Puts the description of the colour (null: "No color") into control 190 of the dialog.
void GetColorDescription(const graphics::ColorSpec* color, HWND dialog);

}  // namespace imaging
