// Tiling imported symbols over pages: an import converter hands each converted symbol here,
// and it is placed on every page whose tile its bounds cover, moved so that the tile's corner
// becomes the page origin; or, when the import chooses so, everything goes on the first page.
#pragma once

#include <cstdint>
#include <functional>

#include "document/page.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"

namespace document {

// The most pages an import may spread over; a symbol that would need a page beyond this is
// refused rather than make a drawing of tens of thousands of pages.
inline constexpr int32_t kMaxImportPages = 1024;

enum : int16_t {
  TILEMODE_FIRST_PAGE = 1,  // every symbol on the first page, which is enlarged at the end
  TILEMODE_FIRST_TILE = 2,  // a symbol only on the first tile it covers
};

struct TilingState {
  // The tile size in the import's units; a size of 0 or less means one page.
  int16_t tileWidth = 0;
  int16_t tileHeight = 0;
  // Tile rows per column: 0 until first needed, then 32768 / tileHeight.
  int32_t rowsPerColumn = 0;
  // Import units to page units.
  double scale = 1.0;
  int16_t asked = 0;  // 1 once the mode callback has been asked
  int16_t mode = 0;
  // The largest last column and row seen in the first-page mode.
  int32_t maxColumn = 0;
  int32_t maxRow = 0;
  // Asks whether a drawing over several pages is split up (0) or put on one page (1); may
  // be empty.
  std::function<int16_t()> askMode;
  // The layer that receives symbols on the page of an index, created when missing; null
  // when it cannot be had.
  std::function<CLayer*(int32_t pageIndex)> layerOfPage;
};

// Places the symbol by its bounds in import units. The symbol is consumed: placed, or
// dropped when it lies wholly before the tiled area (which counts as success). 0 when a page
// or layer cannot be had, a copy cannot be made, or the symbol would need more than
// kMaxImportPages pages.
int16_t TileImportedSymbol(foundation::SharedRef<CSymbol> symbol, const geometry::BoundsL& bounds,
                           TilingState& state);

}  // namespace document
