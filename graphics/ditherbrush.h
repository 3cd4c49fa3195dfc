// Dithered brushes for the 256-colour palette display: the engine palette (a
// 6 x 6 x 6 colour cube and a grey ramp), the 8 x 8 ordered dither of solid colours
// over it, single dithered pixels, and the creation and freeing of the brushes that
// the per-DC brush cache holds.
#pragma once

#include <cstdint>

#include "win/gdi.h"

namespace graphics {

// Entries of the engine palette that carry colours.
inline constexpr uint16_t kEnginePaletteColors = 236;
// The six levels of each channel of the palette's 6 x 6 x 6 cube (entry 36 r + 6 g + b), the 26
// grey steps and the entries that hold them (the cube's own six greys among them).
inline constexpr uint8_t kEngineCubeLevels[6] = {0, 64, 128, 160, 192, 255};
inline constexpr uint8_t kEngineGreySteps[26] = {0,   16,  32,  48,  64,  80,  96,  112, 120,
                                                 128, 136, 144, 152, 160, 168, 176, 184, 192,
                                                 200, 208, 216, 224, 232, 240, 248, 255};
inline constexpr uint8_t kEngineGreyEntries[26] = {0,   216, 217, 218, 43,  219, 220, 221, 222,
                                                   86,  223, 224, 225, 129, 226, 227, 228, 172,
                                                   229, 230, 231, 232, 233, 234, 235, 215};
// The 8 x 8 threshold matrix (0 to 63) of the ordered dithers, row by row.
inline constexpr uint8_t kOrderedDitherMatrix[64] = {
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
    6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
    49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

// The one description every dithered brush is made from: an 8 x 8 device-independent bitmap
// of one byte per pixel, its colour table 256 palette indices (entry n holding n, for
// DIB_PAL_COLORS), then the pattern bits, rows bottom-up, that the brush maker writes before
// each brush (a brush is made whole before the next pattern is written).
struct DitherBrushBitmap {
  BITMAPINFOHEADER header;
  uint16_t colorTable[256];
  uint8_t bits[64];
};
DitherBrushBitmap& GetDitherBrushBitmap();
// Fills the header (40 bytes, 8 x 8, one plane of 8 bits, BI_RGB, the other fields 0) and the
// colour table; the pattern bits stay as they are. Run once by a static initialiser before any
// brush is made.
void InitDitherBrushBitmap();

// Null when size is 235 or less (the cube and the greys need 236 entries) or when
// GDI refuses the palette; entries past 235 are black.
HPALETTE CreateEnginePalette(int32_t size);
// The colour of an engine palette entry (0x00BBGGRR with red in the low byte).
COLORREF PaletteIndexToColor(uint16_t index);
// The engine palette index of one pixel of a solid colour at device (x, y).
uint8_t DitherPixelIndex(COLORREF color, int32_t x, int32_t y);
// Whether (value & 255) reaches the ordered dither's threshold (0 to 63) at device (x, y).
bool DitherThresholdTest(int32_t value, int32_t x, int32_t y);
// A palette-relative solid brush when the colour lies on the palette, else an 8 x 8
// pattern brush of the dither; 0 when the pattern bitmap cannot be made.
HBRUSH CreateDitherBrush(HDC hdc, COLORREF color);
// Deletes a pattern brush's bitmap and the brush; 0 for no brush.
BOOL FreeDitherBrush(HBRUSH brush);
// A key of style BS_SOLID with a nonzero hatch word asks for a dithered brush; others
// are made as the key says (a BS_DIBPATTERN key holds the global block of its DIB).
HBRUSH CreateBrushForKey(HDC hdc, const LOGBRUSH& key);
// Deletes the brush of a cache key and what it carries: the dither bitmap, a
// BS_PATTERN key's bitmap, a BS_DIBPATTERN key's global block.
void FreeBrushForKey(HBRUSH brush, const LOGBRUSH& key);

}  // namespace graphics
