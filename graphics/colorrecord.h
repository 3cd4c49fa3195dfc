// Colour records: a colour kept in the model the user chose it in (RGB, CMYK in
// percent, HLS, or a tint of a colour of one of the two spot palettes) and its
// conversions between the models. Every conversion returns its result by value,
// so that two results used in one expression never share storage.
#pragma once

#include <cstdint>

#include "win/gdi.h"
#include "win/windows.h"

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
// All three bytes become the grey of the colour, (30 R + 50) / 100 + (59 G + 50) / 100 +
// (11 B + 50) / 100, each term rounded on its own; the grey is returned.
uint8_t MakeGreyRgb(RgbColor& rgb);
// An RGB colour (identity fields 0) whose channels are the complements of the colour's RGB.
ColorSpec InvertColorSpec(const ColorSpec& color);
// Tenths of a degree: negative angles raised by whole turns into 0..3599, angles above 3600
// lowered into 1..3600; 0 to 3600 stay.
int16_t NormalizeAngle(int16_t angle);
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
// A colour substitution hook: may replace the colour a device is about to use; nonzero when
// it did.
using ColorHook = int16_t (*)(ColorSpec& color);
// Pure black becomes pure white and pure white pure black, whatever model gives them; spot
// colours and every other colour stay. Nonzero when the colour was swapped.
int16_t SwapBlackAndWhite(ColorSpec& color);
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
// The palette's name, a blank and the colour's name, cut to the buffer; the result is the
// length of the colour's name as it was put in. When not even the palette's name and one
// more character fit, the text is empty and the result 0.
int16_t GetSpotColorName(int16_t palette, char* buffer, int16_t size, const SpotValue& spot);
int16_t GetSpotColorCount(int16_t palette);
// Stores the index when it is a colour of the palette; 1 when the value holds it.
int16_t SetSpotIndex(int16_t palette, int32_t index, SpotValue& spot);
// The library's index of its colour number (kind 2), taken with tint 100 when it is a colour
// of the palette; 0, the value unchanged, when the library does not know the number.
int16_t SpotFromLibraryColor(int16_t palette, int32_t colorNumber, SpotValue& spot);

// The spot-colour library VURODIDO.DLL and its exports, called by name. Kinds of
// GetSpotPalColor: 2 the palette's index of a colour number (the first 16 bits of the
// result), 3 the colour's CMYK percentages, 4 its RGB bytes; nonzero on success.
inline constexpr char kSpotLibraryFile[] = "VURODIDO.DLL";
enum : int16_t { SPOTKIND_INDEX = 2, SPOTKIND_CMYK = 3, SPOTKIND_RGB = 4 };
using SpotNumPalsProc = int16_t (*)();
using SpotPalNameProc = const char* (*)(int16_t palette);
using SpotPalIdProc = int16_t (*)(int16_t palette);
using SpotNumColorsProc = int16_t (*)(int16_t palette);
using SpotPalColorProc = int16_t (*)(int16_t palette, int16_t kind, int32_t index, uint8_t* result);
using SpotColorNameProc = const char* (*)(int16_t palette, int16_t kind, int32_t index);

// The wrappers. Each keeps the entry it found; one that was missing is looked for again on
// the next call. Without the library or the export: 0 colours and palettes, empty names, and
// GetSpotPalColor answers 0 with CMYK black (0, 0, 0, 100) in the result for kinds 0 and 3
// and zeros for the other kinds. The spot index is passed on sign-extended.
int16_t GetNumSpotPals();
const char* GetSpotPalName(int16_t palette);
int16_t GetSpotPalGREId(int16_t palette);
int16_t GetNumSpotPalColors(int16_t palette);
int16_t GetSpotPalColor(int16_t palette, int16_t kind, int32_t index, uint8_t* result);
const char* GetSpotPalColorName(int16_t palette, int16_t kind, int32_t index);

// An export of the library, loaded on the first call only (from the program's own
// directory, never from the current directory or the path; FreeSpotLib then runs at exit);
// null without the library or the export.
FARPROC GetSpotLibProc(const char* name);
// Frees the library; the next GetSpotLibProc loads it again.
void FreeSpotLib();

// Entries that stand in for the library's (tests); a null member answers as a missing
// export. Null goes back to the library. Forgets the remembered palette name.
struct SpotColorLibrary {
  SpotNumPalsProc GetNumSpotPals = nullptr;
  SpotPalNameProc GetSpotPalName = nullptr;
  SpotPalIdProc GetSpotPalGREId = nullptr;
  SpotNumColorsProc GetNumSpotPalColors = nullptr;
  SpotPalColorProc GetSpotPalColor = nullptr;
  SpotColorNameProc GetSpotPalColorName = nullptr;
};
void SetSpotColorLibrary(const SpotColorLibrary* entries);

}  // namespace graphics
