// The thumbnail grid's layout.
#include "dialogs/thumbnailgrid.h"

#include <algorithm>

namespace dialogs {

void LayoutThumbnailGrid(ThumbnailGrid& grid, int32_t w, int32_t h, int32_t b, HWND window) {
  if (grid.count <= 0) return;
  const int32_t cw = std::max<int32_t>(grid.cellWidth, 1);
  const int32_t ch = std::max<int32_t>(grid.cellHeight, 1);
  const int32_t across = std::max<int32_t>(w - 12 * b, 0);
  int32_t columns = across / cw;
  if (columns <= 0) {
    columns = 1;
    grid.gap = 0;
  } else {
    // The remainder is shared out in columns + 1 parts, one more than the columns: 330 across with
    // cells of 100 gives 3 columns and a gap of 30 / 4 = 7.
    grid.gap = int16_t((across % cw) / (columns + 1));
  }
  grid.columns = int16_t(std::min<int32_t>(columns, 0x7FFF));
  const int32_t down = std::max<int32_t>(h - 8 * b, 0);
  int32_t rows = down / ch;
  if (2 * (down % ch) >= ch) ++rows;
  grid.rowsPerPage = int16_t(std::clamp<int32_t>(rows, 1, 0x7FFF));
  // The clamp to the last cell can land inside a row, so the result is rounded down again
  // afterwards: 10 cells in 4 columns with topCell 13 go to 12, then 9, then 8.
  int32_t top = grid.topCell / grid.columns * grid.columns;
  top = std::clamp<int32_t>(top, 0, grid.count - 1);
  grid.topCell = int16_t(top / grid.columns * grid.columns);
  const int32_t lastRow = (grid.count + grid.columns - 1) / grid.columns - 1;
  if (window) {
    SetScrollRange(window, SB_VERT, 0, lastRow, FALSE);
    SetScrollPos(window, SB_VERT, grid.topCell / grid.columns, TRUE);
  }
}

}  // namespace dialogs
