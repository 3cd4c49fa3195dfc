/*
 * Turns a symbol's bounds into a range of tile columns and rows, settles the mode, checks the page
 * limit and then places the symbol on one page after another, down each column in turn. The
 * TilingState carries the rows per column, the answer of the mode callback and the largest extents
 * from call to call, so all symbols of one import must share it.
 */
#include "document/tiling.h"

#include <cmath>

namespace document {
namespace {

// The negated comparison also catches NaN, which becomes -2147483647. Both limits matter because
// converting a double outside the range of int32_t is undefined.
int32_t Truncate(double v) {
  if (!(v > -2147483647.0)) return -2147483647;
  if (v > 2147483647.0) return 2147483647;
  return static_cast<int32_t>(v);
}

// Rounds toward minus infinity, so that a coordinate left of or above 0 is in tile -1.
int32_t FloorDiv(int64_t a, int64_t b) {
  // Division in C++ rounds toward 0: -1 / 100 gives 0 with a remainder, corrected to -1, while
  // -200 / 100 is exact and stays -2.
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return int32_t(q);
}

bool Append(CLayer* layer, const foundation::SharedRef<CSymbol>& symbol) {
  return layer != nullptr && layer->Symbols().InsertRefBefore(nullptr, symbol) != nullptr;
}

}  // namespace

int16_t TileImportedSymbol(foundation::SharedRef<CSymbol> symbol, const geometry::BoundsL& bounds,
                           TilingState& state) {
  if (!symbol.Get()) return 0;
  const bool tiled = state.tileWidth > 0 && state.tileHeight > 0;
  // A tile height of 1000 gives 32 rows. The largest int16_t height still gives 1, so the result
  // is never 0.
  if (tiled && state.rowsPerColumn == 0) state.rowsPerColumn = 32768 / state.tileHeight;
  int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  if (tiled && state.rowsPerColumn != 0) {
    // 64-bit, since right - 1 of the most negative bound would wrap.
    firstColumn = FloorDiv(bounds.left, state.tileWidth);
    // The right edge is exclusive: bounds from 0 to 100 over tiles 100 wide end in column 0, not
    // 1.
    lastColumn = FloorDiv(int64_t{bounds.right} - 1, state.tileWidth);
    firstRow = FloorDiv(bounds.top, state.tileHeight);
    lastRow = FloorDiv(int64_t{bounds.bottom} - 1, state.tileHeight);
  }
  auto onFirstPage = [&]() -> int16_t {
    if (!Append(state.layerOfPage ? state.layerOfPage(0) : nullptr, symbol)) return 0;
    state.maxColumn = std::max(state.maxColumn, lastColumn);
    state.maxRow = std::max(state.maxRow, lastRow);
    return 1;
  };
  // This comes before the test for symbols off the tiled area, so in this mode they are placed
  // too.
  if (state.mode & TILEMODE_FIRST_PAGE) return onFirstPage();
  if (lastColumn < 0 || lastRow < 0) return 1;  // wholly before the tiled area
  firstColumn = std::max(firstColumn, 0);
  firstRow = std::max(firstRow, 0);
  // The question is put at most once, and only when a symbol reaches past tile (0, 0); a drawing
  // that fits one page never asks.
  if ((firstColumn | lastColumn | firstRow | lastRow) != 0 && state.asked == 0 && state.askMode) {
    state.asked = 1;
    state.mode = state.askMode();
    if (state.mode & TILEMODE_FIRST_PAGE) return onFirstPage();
  }
  if (state.mode & TILEMODE_FIRST_TILE) {
    lastColumn = firstColumn;
    lastRow = firstRow;
  }
  // Every page index must stay below the limit before anything is placed.
  const int64_t lastPage = int64_t{lastRow} + int64_t{state.rowsPerColumn} * lastColumn;
  // With 32 rows per column, row 32 of column 0 would get page 32, which is row 0 of column 1. The
  // minimum of 1 lets the untiled case through, where both rowsPerColumn and lastRow are 0.
  if (lastRow >= std::max<int32_t>(state.rowsPerColumn, 1) || lastPage >= kMaxImportPages) {
    return 0;
  }
  geometry::PointL previous = {0, 0};
  const CSymbol* placed = nullptr;
  for (int32_t column = firstColumn; column <= lastColumn; ++column) {
    for (int32_t row = firstRow; row <= lastRow; ++row) {
      const int32_t page = row + state.rowsPerColumn * column;
      CLayer* layer = state.layerOfPage ? state.layerOfPage(page) : nullptr;
      if (!layer) return 0;
      const geometry::PointL offset = {Truncate(-double(state.tileWidth) * column * state.scale),
                                       Truncate(-double(state.tileHeight) * row * state.scale)};
      foundation::SharedRef<CSymbol> next;
      if (!placed) {
        next = std::move(symbol);
      } else {
        next.Set(placed->Copy());
      }
      CSymbol* own = next.Mutable();
      if (!own) return 0;
      // A copy already carries the move of the symbol it was made from, so only the difference is
      // applied: with offsets of -1000 and then -2000, the second move is -1000.
      const geometry::PointL move = {offset.x - previous.x, offset.y - previous.y};
      if (move.x != 0 || move.y != 0) own->OffsetL(move);
      if (!Append(layer, next)) return 0;
      // The plain pointer stays valid because the layer now holds a reference.
      placed = own;
      previous = offset;
    }
  }
  return 1;
}

}  // namespace document
