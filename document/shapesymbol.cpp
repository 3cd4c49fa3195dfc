#include "document/shapesymbol.h"

#include "foundation/alloc.h"

namespace document {

CSymbol* CShapeSymbol::Copy() const {
  return CopySymbol(*this);
}

void CShapeSymbol::CalcContentBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                                     uint32_t) const {
  out = geometry::kEmptyBounds;
}

CSymbol* CScenePlaceholder::Copy() const {
  return CopySymbol(*this);
}

}  // namespace document
