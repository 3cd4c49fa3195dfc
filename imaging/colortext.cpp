/*
 * Turns a colour into the text shown for a swatch: the colour's model picks a format from the
 * string table and the values are printed into it. Spot colours take another path, through their
 * name and an optional tint suffix. GetColorDescription puts the result into a dialog control,
 * with the "No color" text standing in for a null colour. Printed values and spot texts are cut to
 * 127 characters.
 */
#include "imaging/colortext.h"

#include <algorithm>
#include <cstring>

#include "foundation/format.h"
#include "win/windows.h"

namespace imaging {

std::string LoadColorModelText(uint8_t model) {
  uint16_t id = IDS_UNKNOWNCOLORMODEL;
  switch (model) {
    case 0:
      id = IDS_COLORFORMAT_RGB;
      break;
    case 1:
      id = IDS_COLORFORMAT_CMYK;
      break;
    case 2:
      id = IDS_COLORFORMAT_HLS;
      break;
    case kNoColorModel:
      id = IDS_NOCOLOR;
      break;
    default:
      break;
  }
  char text[256];
  const int length = LoadString(foundation::GetMessageModule(), id, text, sizeof text);
  return length > 0 ? std::string(text, size_t(length)) : std::string();
}

namespace {

constexpr int16_t kTextBytes = 128;
// Fits the longest suffix a 16-bit tint can give, " - 65535%": 9 characters and the terminator.
constexpr int16_t kTintBytes = 10;

std::string Formatted(uint8_t model, const int16_t (&values)[4]) {
  const std::string format = LoadColorModelText(model);
  // wsprintf writes at most 1024 bytes; every format is given all four values, so that a
  // format that asks for more than its model has reads zeros.
  char text[1024];
  wsprintf(text, format.c_str(), int(values[0]), int(values[1]), int(values[2]), int(values[3]));
  return std::string(text).substr(0, kTextBytes - 1);
}

std::string SpotText(int16_t palette, const graphics::ColorSpec& color) {
  const graphics::SpotValue spot = graphics::GetSpotValue(color);
  char text[kTextBytes];
  graphics::GetSpotColorName(palette, text, kTextBytes, spot);
  if (spot.tint != 100) {
    char tint[kTintBytes];
    const uint16_t percent = spot.tint;
    wsprintf(tint, " - %u%%", unsigned(percent));
    const size_t used = std::strlen(text);
    // The suffix is cut to the room left before the terminator: after a name of 125 characters
    // only 2 of the 6 characters of " - 50%" are kept.
    const size_t n = std::min(std::strlen(tint), size_t(kTextBytes) - 1 - used);
    std::memcpy(text + used, tint, n);
    text[used + n] = 0;
  }
  return text;
}

}  // namespace

std::string FormatColorValues(const graphics::ColorSpec& color) {
  switch (color.Model()) {
    case graphics::COLORMODEL_RGB: {
      const graphics::RgbColor rgb = graphics::ColorToRGB(color);
      return Formatted(0, {rgb.red, rgb.green, rgb.blue, 0});
    }
    case graphics::COLORMODEL_CMYK: {
      const uint32_t c = graphics::ColorToCMYK(color);
      // Cyan is the lowest byte and black the highest: 0x64320A00 prints as 0, 10, 50, 100.
      return Formatted(1, {int16_t(c & 0xFF), int16_t(c >> 8 & 0xFF), int16_t(c >> 16 & 0xFF),
                           int16_t(c >> 24)});
    }
    case graphics::COLORMODEL_HLS: {
      const uint32_t h = graphics::ColorToHls(color);
      // Hue has the low 16 bits, the other two a byte each: 0x643200F0 prints as 240, 50, 100.
      return Formatted(2, {int16_t(h & 0xFFFF), int16_t(h >> 16 & 0xFF), int16_t(h >> 24), 0});
    }
    case graphics::COLORMODEL_SPOT:
      return SpotText(0, color);
    case graphics::COLORMODEL_SPOT2:
      return SpotText(1, color);
    default:
      return LoadColorModelText(kUnknownColorModel);
  }
}

void GetColorDescription(const graphics::ColorSpec* color, HWND dialog) {
  const graphics::ColorSpec copy = color ? *color : graphics::ColorSpec{};
  const std::string text = color ? FormatColorValues(copy) : LoadColorModelText(kNoColorModel);
  SetDlgItemText(dialog, kColorDescriptionControl, text.c_str());
}

}  // namespace imaging
