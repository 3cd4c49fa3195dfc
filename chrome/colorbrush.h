// Brushes of colours for the program's controls. On a palette display the
// graphics engine keeps a palette of its own: a control selects it into its DC
// in the foreground and realizes it before it paints colours, and paints them
// with the engine's dithered brushes. Elsewhere colours are solid brushes.
#pragma once

#include "win/windows.h"

namespace chrome {

// Whether the engine keeps a palette for the display.
[[nodiscard]] bool HasDisplayPalette();
// Selects the engine's palette into the DC (not as a background palette) and
// realizes it; nothing without one.
void RealizeDisplayPalette(HDC dc);
// The engine's dithered brush of the colour with a display palette (realize
// it first), else a solid brush; 0 when none can be made.
[[nodiscard]] HBRUSH CreateColorBrush(HDC dc, COLORREF color);
// Lets a brush of CreateColorBrush go, with the pattern a dither made.
void ReleaseColorBrush(HBRUSH brush);

// Fills the pointer glyph (an arrow pointing up to the right, seven corners) that fits the
// rectangle in a solid colour with no outline; the DC's pen, brush and fill mode are restored.
void DrawPointerGlyph(HDC dc, const RECT& rect, COLORREF color);

}  // namespace chrome
