#include "document/bitmapsymbol.h"

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"

namespace document {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointD;
using graphics::CRenderContext;

CBitmapSymbol::CBitmapSymbol(imaging::CImageData* image, const BoundsL& source,
                             const BoundsL& destination, uint32_t rasterOp)
    : CSymbol(SYMTYPE_BITMAP), m_source(source), m_destination(destination), m_rasterOp(rasterOp) {
  m_image.Set(image);
}

CBitmapSymbol::CBitmapSymbol(const CBitmapSymbol& source)
    : CSymbol(source),
      m_image(source.m_image),
      m_source(source.m_source),
      m_destination(source.m_destination),
      m_rasterOp(source.m_rasterOp),
      m_interiorFill(source.m_interiorFill ? graphics::CloneOf(*source.m_interiorFill) : nullptr) {}

CSymbol* CBitmapSymbol::Copy() const {
  return CopySymbol(*this);
}

// Drawing the image data in bounds mode covers its destination rectangle mapped to world
// units; the image output's own bounds mode takes this over once it draws image data.
void CBitmapSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t, uint32_t) const {
  out = geometry::kEmptyBounds;
  if (!m_image) return;
  out = ctx.Transform().ObjectToWorldRect(m_destination);
}

// The image output of the engine draws image data; until it does, a bitmap shows nothing.
int16_t CBitmapSymbol::DrawContent(CRenderContext&, uint32_t) const {
  return 1;
}

void CBitmapSymbol::SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) {
  if (object != m_interiorFill.get()) {
    m_interiorFill.reset();
    if (object) m_interiorFill = graphics::CloneOf(*object);
  }
  TakeOverrides(0x3030, flags);
}

void CBitmapSymbol::SetImageData(imaging::CImageData* image) {
  m_image.Set(image);
  MarkModified();
}

void CBitmapSymbol::SetRects(const BoundsL& source, const BoundsL& destination) {
  m_source = source;
  m_destination = destination;
  MarkModified();
}

void CBitmapSymbol::FitIntoMappedBox(const AffineMatrix& m) {
  ResetTransform();
  const BoundsL old = GetBounds(WALK_BOUNDS);
  if (geometry::IsRectEmptyL(old)) return;
  const BoundsL box = geometry::TransformRectBounds(old, m);
  const double oldW = static_cast<double>(old.right) - old.left;
  const double oldH = static_cast<double>(old.bottom) - old.top;
  const double newW = static_cast<double>(box.right) - box.left;
  const double newH = static_cast<double>(box.bottom) - box.top;
  // A zero extent leaves the new one undivided.
  const double rx = oldW != 0 ? newW / oldW : newW;
  const double ry = oldH != 0 ? newH / oldH : newH;
  OffsetL({geometry::ClampToLong(int64_t{box.left} - old.left),
           geometry::ClampToLong(int64_t{box.top} - old.top)});
  CSymbol::Scale(PointD{static_cast<double>(box.left), static_cast<double>(box.top)}, rx, ry);
}

void CBitmapSymbol::SetTransform(const geometry::TransformRecord& record) {
  const AffineMatrix& m = record.matrix;
  if (!geometry::TransformExtrasEmpty(record.warps) || !geometry::IsFiniteMatrix(m)) return;
  if (geometry::ClassifyMatrix(m) == geometry::MATRIXKIND_GENERAL) return;
  if (m.m11 >= 0.0 && m.m22 >= 0.0) {
    CSymbol::SetTransform(record);
    return;
  }
  FitIntoMappedBox(m);
}

void CBitmapSymbol::Scale(PointD centre, double sx, double sy) {
  if (sx >= 0.0 && sy >= 0.0) {
    CSymbol::Scale(centre, sx, sy);
    return;
  }
  // The scale applies to the symbol as it stands: its transform as well as the factors.
  AffineMatrix m = GetTransform().matrix;
  geometry::ScaleMatrixAbout(centre, sx, sy, m);
  FitIntoMappedBox(m);
}

const imaging::CImageData* GetBitmapImage(const CSymbol* symbol) {
  if (GetSymbolType(symbol) != SYMTYPE_BITMAP) return nullptr;
  return static_cast<const CBitmapSymbol*>(symbol)->ImageData();
}

}  // namespace document
