// The texts of the colour models, from the program's string table (that of
// foundation's message module): the value formats of RGB, CMYK and HLS, and
// what a colour without a model, or of a model without a text, is called.
#pragma once

#include <cstdint>
#include <string>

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

// The text of a model: 0 RGB, 1 CMYK and 2 HLS their formats, 5 the name of
// no colour, any other the unknown model's. Empty when the string table has
// none.
[[nodiscard]] std::string LoadColorModelText(uint8_t model);

}  // namespace imaging
