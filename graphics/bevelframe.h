// The 3D frame of buttons and cells, drawn with GDI alone. QUILMAR compiles
// this source too (it carries its own copy of what it draws with), so it
// includes nothing but the platform.
#pragma once

#include <cstdint>

#include "win/gdi.h"

namespace graphics {

// A 3D frame: rectangular (bevelled edges one system border thick, inset by one
// border per step), round (ellipse halves, shrinking by 1 per step) or diamond
// (the four sides between the edges' mid-points, moved in per step). The right and
// bottom sides take the first colour, the left and top the second; pressed
// exchanges them.
enum : uint8_t { BEVEL_PRESSED = 0x01, BEVEL_ROUND = 0x04, BEVEL_DIAMOND = 0x08 };
struct BevelRecord {
  uint8_t flags = 0;
  uint16_t steps = 1;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  COLORREF rightBottom = 0;
  COLORREF leftTop = 0;
  HDC dc = 0;
};
// The pens and brushes it paints with are its own; the DC's are restored.
void DrawBevel(const BevelRecord& bevel);

}  // namespace graphics
