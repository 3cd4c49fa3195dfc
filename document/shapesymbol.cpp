#include "document/shapesymbol.h"

#include "foundation/alloc.h"

namespace document {

CSymbol* CShapeSymbol::Copy() const {
  return foundation::TryNew<CShapeSymbol>(*this).release();
}

void CShapeSymbol::CalcContentBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                                     uint32_t) const {
  out = geometry::kEmptyBounds;
}

CSymbol* CScenePlaceholder::Copy() const {
  return foundation::TryNew<CScenePlaceholder>(*this).release();
}

}  // namespace document
