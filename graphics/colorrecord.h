// Colour records: a colour kept in the model the user chose it in (RGB, CMYK in
// percent, HLS, or a tint of a colour of one of the two spot palettes) and its
// conversions between the models. Every conversion returns its result by value,
// so that two results used in one expression never share storage.
#pragma once

#include <cstdint>

#include "win/gdi.h"

namespace graphics {

enum : uint8_t {
  COLORMODEL_RGB = 0,
  COLORMODEL_CMYK = 1,
  COLORMODEL_HLS = 2,
  COLORMODEL_SPOT = 3,
  COLORMODEL_SPOT2 = 4,
};

inline constexpr uint8_t kColorModelMask = 0x0F;
inline constexpr uint8_t kColorPaletteRelative = 0x80;

// The 8-byte record. Byte 0 holds the model in its low nibble and the
// palette-relative flag in bit 7 (bits 4 to 6 are carried along untouched); the
// identity byte and word are compared but never interpreted here; the value bytes
// are read by model (RGB bytes, CMYK or HLS percentages, spot index and tint).
struct ColorSpec {
  uint8_t flags = COLORMODEL_RGB;
  uint8_t id = 0;
  uint16_t idWord = 0;
  uint8_t value[4] = {0, 0, 0, 0};

  uint8_t Model() const { return flags & kColorModelMask; }
};
static_assert(sizeof(ColorSpec) == 8, "colour record");

struct RgbColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

struct CmykColor {
  uint8_t cyan = 0;
  uint8_t magenta = 0;
  uint8_t yellow = 0;
  uint8_t black = 0;
  friend bool operator==(const CmykColor&, const CmykColor&) = default;
};

struct HlsColor {
  uint16_t hue = 0;
  uint8_t lightness = 0;
  uint8_t saturation = 0;
  friend bool operator==(const HlsColor&, const HlsColor&) = default;
};

// Record builders (identity fields zero).
ColorSpec MakeRgbColor(uint8_t r, uint8_t g, uint8_t b);
ColorSpec MakeCmykColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k);
ColorSpec MakeHlsColor(uint16_t hue, uint8_t lightness, uint8_t saturation);
ColorSpec MakeSpotColor(uint8_t model, uint16_t index, uint8_t tint);

// Bytes of the value part: 4 for CMYK and HLS, 3 for RGB and the spot models, 0 for
// models without a meaning.
uint16_t GetColorValueSize(const ColorSpec& color);

// 100 per cent gives 0, 0 per cent 255; percentages above 100 count as 100.
uint8_t PercentToByte(int32_t percent);
// 0 gives 100, 255 gives 0, to the nearest per cent.
uint8_t ByteToPercent(uint8_t value);

RgbColor CmykToRgb(const CmykColor& cmyk);
CmykColor RgbToCmyk(const RgbColor& rgb);
HlsColor RgbToHls(const RgbColor& rgb);
RgbColor HlsToRgb(const HlsColor& hls);
CmykColor HlsToCmyk(const HlsColor& hls);

// CMYK packed cyan in the low byte, then magenta, yellow, black; HLS packed hue in
// the low 16 bits, lightness in bits 16 to 23, saturation in bits 24 to 31.
uint32_t PackCmyk(const CmykColor& c);
uint32_t PackHls(const HlsColor& h);

RgbColor ColorToRGB(const ColorSpec& color);
COLORREF ColorToCOLORREF(const ColorSpec& color);
void SetColorFromCOLORREF(COLORREF ref, ColorSpec& color);
uint32_t ColorToCMYK(const ColorSpec& color);
uint32_t ColorToHls(const ColorSpec& color);
// The index (low 16 bits) and tint (bits 16 to 23) of a spot colour; other models
// give their first three value bytes unchanged.
uint32_t ColorToSpot(const ColorSpec& color);
uint32_t ColorToSpot2(const ColorSpec& color);
// 1 on success (or when the colour already has the model); 0 for a spot model or a
// model without a meaning, the colour unchanged.
int16_t ConvertColorModel(uint8_t targetModel, ColorSpec& color);
int16_t EqualColorSpecs(const ColorSpec& a, const ColorSpec& b);

// A colour of a palette with its name (null counts as no name).
struct NamedColor {
  ColorSpec color;
  const char* name = nullptr;
};
// Equal when the model bytes, the second bytes, the names and the four value bytes agree; a
// model without a meaning is never equal.
bool EqualNamedColors(const NamedColor& a, const NamedColor& b);
// The entry's name compared with the text, case-sensitive: negative, 0 or positive.
int16_t CompareEntryName(const char* text, const NamedColor& entry);

// Spot colours. A spot value is the 16-bit index in the palette and the tint in per
// cent (100 the full colour, lower values mixed toward white). Palette 0 is that of
// COLORMODEL_SPOT, palette 1 that of COLORMODEL_SPOT2.
struct SpotValue {
  uint16_t index = 0;
  uint8_t tint = 100;
};
SpotValue GetSpotValue(const ColorSpec& color);
void SetSpotValue(const SpotValue& spot, ColorSpec& color);

RgbColor SpotToRgb(int16_t palette, const SpotValue& spot, bool applyTint);
CmykColor SpotToCmyk(int16_t palette, const SpotValue& spot, bool applyTint);
// The palette's name, a blank and the colour's name, cut to the buffer; the result
// is the length of the last piece appended (0 when no room was left for a name).
int16_t GetSpotColorName(int16_t palette, char* buffer, int16_t size, const SpotValue& spot);
int16_t GetSpotColorCount(int16_t palette);
// Stores the index when it is a colour of the palette; 1 when the value holds it.
int16_t SetSpotIndex(int16_t palette, int32_t index, SpotValue& spot);
// Looks a colour in the library's own form up; 0 when the library does not know it.
int16_t SpotFromLibraryColor(int16_t palette, uint32_t libraryValue, SpotValue& spot);

// The spot-colour library's entries. Kinds of GetSpotPalColor: 2 look a colour up by
// its library value (the value in bytes 0 to 3 of the record in, the index in bytes
// 0 and 1 out), 3 the CMYK bytes of an index, 4 its RGB bytes; nonzero on success.
struct SpotColorLibrary {
  int16_t (*GetNumSpotPalColors)(int16_t palette) = nullptr;
  int16_t (*GetSpotPalName)(int16_t palette, char* buffer, int16_t size) = nullptr;
  int16_t (*GetSpotPalColor)(int16_t palette, int16_t kind, int16_t index,
                             uint8_t record[4]) = nullptr;
  int16_t (*GetSpotPalColorName)(int16_t palette, int16_t index, char* buffer,
                                 int16_t size) = nullptr;
};
// Replaces the library's entries (tests, or a binding made elsewhere); null goes
// back to loading the library on first use. Forgets the remembered palette name.
void SetSpotColorLibrary(const SpotColorLibrary* entries);

}  // namespace graphics
