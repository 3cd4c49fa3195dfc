// The catalog's item loaders: one per kind of catalogued file, each reading its file and
// making a symbol of it for a drawing or drawing it fitted into a cell.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace document {
class CSymbol;
}
namespace graphics {
class CRenderContext;
}

namespace catalog {

class CItemLoader {
 public:
  virtual ~CItemLoader() = default;
  CItemLoader(const CItemLoader&) = delete;
  CItemLoader& operator=(const CItemLoader&) = delete;

  // 1 when Load answers non-zero, else 0.
  virtual int16_t IsLoaded() { return Load() ? 1 : 0; }
  // A symbol of the item (symbol name, item index), owned by the loader; the base has none.
  virtual const document::CSymbol* MakeSymbol(const char* symbolName, int16_t itemIndex);
  // Non-zero when the item was read.
  virtual int16_t Load() = 0;
  virtual int16_t DrawFitted(graphics::CRenderContext& ctx, const geometry::BoundsL& target) = 0;

 protected:
  CItemLoader() = default;
};

// The loader's Load with the system's critical-error boxes off; 0 without a loader.
int16_t LoadItem(CItemLoader* loader);
// The loader's MakeSymbol; null without a loader.
const document::CSymbol* PrepareItemSymbol(CItemLoader* loader, const char* symbolName,
                                           int16_t itemIndex);

}  // namespace catalog
