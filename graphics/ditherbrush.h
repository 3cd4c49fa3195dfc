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
