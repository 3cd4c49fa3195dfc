// The 3D cells of buttons, spinner arrows and list items: a frame, a bevel or
// a pressed edge, and the face, drawn from a record that the caller fills
// with the system's button colours and may change before drawing.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Cell flags.
enum : uint16_t {
  CELL_DOUBLEFRAME = 0x01,  // a second frame inside the first
  CELL_THIN = 0x04,         // a one-pixel bevel (else two)
  CELL_CORNERS = 0x08,      // the frame's corner pixels in the background colour
  CELL_NOFRAME = 0x10,
};
// Bevel modes.
enum : int16_t { CELL_FLAT = 0, CELL_RAISED = 1, CELL_PRESSED = 2, CELL_CHECKED = 3 };

struct SorterCell {
  RECT rect{};
  uint16_t flags = 0;
  int16_t mode = CELL_RAISED;
  COLORREF face = 0, shadow = 0, light = 0, frame = 0;
  COLORREF background = 0;  // of the corner pixels
};

// A record for the rectangle in the system's button colours (a display that
// cannot tell the light colour from the face, or whose shadow is white, gets
// white, light grey and black).
[[nodiscard]] SorterCell InitSorterCellColors(const RECT& rect, uint16_t flags, int16_t mode);
// Where the cell's content goes.
[[nodiscard]] RECT GetSorterCellInnerRect(const SorterCell& cell);
void DrawSorterCell(HDC dc, const SorterCell& cell);

}  // namespace quilmar
