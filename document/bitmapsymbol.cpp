/*
 * Draws, measures, moves and edits a symbol that shows shared image data through a source
 * rectangle, a destination rectangle and a raster operation. DrawContent and CalcContentBounds
 * pass the same members to the imaging calls, so the measured area follows what is drawn.
 * SetTransform and Scale hand upright changes to CSymbol and mirroring ones to FitIntoMappedBox,
 * which swaps the transform for a move and a positive scale. Copies share one image, so
 * PrepareBitmapImageForEdit has to run before its pixels or colours are changed.
 */
#include "document/bitmapsymbol.h"

#include "document/walkflags.h"
#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "imaging/imagerefs.h"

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

namespace {

// The source rectangle of the image to draw; null (the whole image) while the symbol's
// covers nothing.
const BoundsL* SourceOf(const BoundsL& source) {
  // An inverted rectangle counts as empty too: left 10 with right 5 draws the whole image.
  return source.right <= source.left || source.bottom <= source.top ? nullptr : &source;
}

}  // namespace

// The area drawing the image data covers (MeasureImageBounds puts back what the context had
// gathered, so that the result is this symbol's alone); empty without image data.
void CBitmapSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t, uint32_t) const {
  const imaging::CImageData* image = GetBitmapImage(this);
  if (!image) {
    geometry::InitEmptyBounds(out);
    return;
  }
  imaging::MeasureImageBounds(ctx, out, SourceOf(m_source), m_destination, m_rasterOp, image);
}

int16_t CBitmapSymbol::DrawContent(CRenderContext& ctx, uint32_t flags) const {
  // Tested before the image itself, so a symbol without image data is crossed out as well in this
  // mode.
  if (flags & WALK_NO_IMAGES) {
    // Images not shown: the destination crossed out in the default attributes.
    CRenderContext::AttributeSaver saver(ctx);
    ctx.SetLineFill(graphics::StockBlackLine(), false);
    ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
    ctx.SetLineStyle(graphics::StockPlainStyle(), false);
    ctx.SetLineEnds(graphics::StockNoLineEnds(), false);
    const BoundsL& d = m_destination;
    ctx.DrawRectangle(d);
    const geometry::PointL down[2] = {{d.left, d.top}, {d.right, d.bottom}};
    const geometry::PointL up[2] = {{d.right, d.top}, {d.left, d.bottom}};
    ctx.DrawPolyline(down, 2, false);
    ctx.DrawPolyline(up, 2, false);
    return 1;
  }
  // Without image data nothing is drawn, and the result is the same 1 as for the crossed box.
  if (!m_image) return 1;
  return imaging::DrawImageData(ctx, SourceOf(m_source), m_destination, m_rasterOp, m_image.Get());
}

void CBitmapSymbol::SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) {
  // Passing the fill already held must not reach the reset, which would destroy the object before
  // it could be cloned. The overrides below are taken in either case.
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

// The matrix maps the untransformed symbol, so the transform is reset before the bounds are read.
// Example: bounds 0 to 100 across and a horizontal factor of -2 give the box -200 to 0; the symbol
// moves by -200 and is then scaled by 200 / 100 = 2 about -200, which fills the box unmirrored.
// With empty bounds the reset is the one change made.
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
  // The move comes before the scale, whose centre is the new top left corner and so stays put. The
  // 64-bit difference cannot overflow before it is clamped.
  OffsetL({geometry::ClampToLong(int64_t{box.left} - old.left),
           geometry::ClampToLong(int64_t{box.top} - old.top)});
  CSymbol::Scale(PointD{static_cast<double>(box.left), static_cast<double>(box.top)}, rx, ry);
}

void CBitmapSymbol::SetTransform(const geometry::TransformRecord& record) {
  const AffineMatrix& m = record.matrix;
  // A refused record leaves the present transform as it is, and the caller is not told.
  if (!geometry::TransformExtrasEmpty(record.warps) || !geometry::IsFiniteMatrix(m)) return;
  if (geometry::ClassifyMatrix(m) == geometry::MATRIXKIND_GENERAL) return;
  // Zero counts as unmirrored. The signs of the two diagonal terms are looked at only once general
  // matrices have been turned away.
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
  // FitIntoMappedBox discards the present transform, so the matrix has to contain it. With a
  // present factor of 2, a scale of -1 gives it -2.
  geometry::ScaleMatrixAbout(centre, sx, sy, m);
  FitIntoMappedBox(m);
}

const imaging::CImageData* GetBitmapImage(const CSymbol* symbol) {
  // The cast relies on this type code belonging to CBitmapSymbol objects alone.
  if (GetSymbolType(symbol) != SYMTYPE_BITMAP) return nullptr;
  return static_cast<const CBitmapSymbol*>(symbol)->ImageData();
}

void NewImageDataRef(foundation::SharedRef<imaging::CImageData>& slot, imaging::CImageData* data) {
  slot.Release();
  foundation::SetSharedRef(slot, data);
}

void ReleaseImageDataRef(foundation::SharedRef<imaging::CImageData>& slot) {
  foundation::ReleaseSharedRef(slot);
}

void SetSymbolSourceRect(const BoundsL& rect, CBitmapSymbol& symbol) {
  symbol.SetRects(rect, symbol.DestinationRect());
}

void SetSymbolDestRect(const BoundsL& rect, CBitmapSymbol& symbol) {
  symbol.SetRects(symbol.SourceRect(), rect);
}

// The caller must go on with the returned pointer, since one taken earlier from ImageData() may
// belong to the image still shared with others or just replaced.
imaging::CImageData* PrepareBitmapImageForEdit(CBitmapSymbol* symbol, bool toRaster) {
  if (!symbol || !symbol->ImageData()) return nullptr;
  const uint16_t kind = symbol->ImageData()->Image().kind;
  // A raster record is kept whatever toRaster says, a frame is converted whatever it says, and for
  // other kinds toRaster decides.
  if (kind == graphics::IMAGEKIND_RASTER || (kind != graphics::IMAGEKIND_FRAME && !toRaster)) {
    return foundation::UnshareShared(symbol->ImageSlot());
  }
  std::unique_ptr<imaging::RasterRecord> raster =
      imaging::ImageRefToRasterRecord(symbol->ImageData()->Image());
  if (!raster) return nullptr;
  imaging::CImageData* data = foundation::TryNewShared<imaging::CImageData>(*raster, true);
  if (!data) return nullptr;
  // The data object can exist without an image inside. No slot holds it yet, so it is released by
  // hand.
  if (!data->Image().image) {
    foundation::CSharedObject::Release(data);
    return nullptr;
  }
  // The symbol is touched only after the conversion steps that can fail, so a null result from
  // them leaves its old image in place.
  symbol->SetImageData(data);
  return data;
}

}  // namespace document
