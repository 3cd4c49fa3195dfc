// A scrolling grid of thumbnail cells in a window: its columns, the gap spread between them,
// the rows a page shows, the first visible cell and the vertical scroll bar that follows.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace dialogs {

struct ThumbnailGrid {
  int16_t cellWidth = 1;
  int16_t cellHeight = 1;
  int16_t columns = 1;
  int16_t rowsPerPage = 1;
  int16_t gap = 0;
  int16_t topCell = 0;
  int16_t count = 0;
};

// The grid laid out for a client area of w by h with the border unit b: columns across the
// width less 12 b (at least one, with no gap when one does not fit), the space left spread
// before every cell, rows per page rounded to the nearer whole row; the top cell on a row
// start and the window's scroll bar set to the rows. Nothing for an empty grid.
void LayoutThumbnailGrid(ThumbnailGrid& grid, int32_t w, int32_t h, int32_t b, HWND window);

}  // namespace dialogs
