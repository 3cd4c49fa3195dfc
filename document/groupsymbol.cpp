/*
 * Measures, draws and copies symbols that show one shared shape, with or without a clip rectangle.
 * The work is passed on to the shape; the clipped form calls the plain form and cuts its bounds or
 * wraps its drawing. Copies go on sharing the shape until MutableShape separates one. A single
 * module-wide reference names the symbol to draw as a wireframe, and DrawContent consults it on
 * each draw.
 */
#include "document/groupsymbol.h"

#include "document/clipping.h"
#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace document {

using geometry::BoundsL;
using graphics::CRenderContext;

CGroupSymbol::CGroupSymbol(CShape* shape) : CAttributedSymbol(SYMTYPE_GROUP) {
  m_shape.Set(shape);
}

CGroupSymbol::CGroupSymbol(const foundation::SharedRef<CShape>& shape)
    : CAttributedSymbol(SYMTYPE_GROUP), m_shape(shape) {}

CGroupSymbol::CGroupSymbol(const CGroupSymbol& source)
    : CAttributedSymbol(source), m_shape(source.m_shape) {}

CSymbol* CGroupSymbol::Copy() const {
  return CopySymbol(*this);
}

void CGroupSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t kind,
                                     uint32_t flags) const {
  out = geometry::kEmptyBounds;
  // A failed calculation may have written part of out, so it is emptied again.
  if (m_shape && !m_shape->CalcBounds(ctx, out, kind, flags)) out = geometry::kEmptyBounds;
}

namespace {

// An object, not a pointer to one made once: a library that loads and unloads the document
// module (the rendering library's clients) must not leave it behind. The reshape tools
// hand it back when they are left, so nothing is held at the end.
foundation::SharedRef<CSymbol>& HeldWireframeSymbol() {
  static foundation::SharedRef<CSymbol> held;
  return held;
}

}  // namespace

void SetWireframeSymbol(const CSymbol* symbol) {
  HeldWireframeSymbol().Share(symbol);
}

const CSymbol* WireframeSymbol() {
  return HeldWireframeSymbol().Get();
}

int16_t CGroupSymbol::DrawContent(CRenderContext& ctx, uint32_t flags) const {
  if (!m_shape) return 1;
  // Compares addresses, so a copy of the held symbol still draws with its own attributes.
  if (this == WireframeSymbol()) {
    // The outline alone, whatever the symbol's own line and fill.
    CRenderContext::AttributeSaver saved(ctx);
    (void)ctx.SetLineFill(graphics::StockBlackLine(), false);
    (void)ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
    // Must stay inside this block: the saver puts the context's attributes back when it goes out
    // of scope.
    return m_shape->Draw(ctx, flags);
  }
  return m_shape->Draw(ctx, flags);
}

uint32_t CGroupSymbol::GetCapabilities() const {
  return m_shape ? m_shape->GetSymbolFlags() : 0;
}

uint32_t CGroupSymbol::CountSymbols() const {
  if (!m_shape || m_shape->ShapeType() != SHAPE_COMPOUND) return 1;
  const uint32_t nested = m_shape->GetNestedSymbolCount();
  // 0xFFFFFFFF is passed on unchanged because adding 1 would wrap it to 0. A compound with 3
  // nested symbols gives 4.
  return nested == 0xFFFFFFFFu ? nested : 1 + nested;
}

bool CGroupSymbol::KeepsAttribute(int slot) const {
  if (!m_shape) return true;
  // Slot 2 holds the line ends and slot 3 the interior fill.
  if (slot == 2) return !m_shape->IsClosedFigure();
  if (slot == 3) return m_shape->IsClosedFigure();
  return true;
}

void CGroupSymbol::SetShape(CShape* shape) {
  m_shape.Set(shape);
  MarkModified();
}

// Call this before changing the shape; a pointer taken earlier from Shape() may still be the one
// other symbols share. On null nothing was changed, so the symbol is not marked.
CShape* CGroupSymbol::MutableShape() {
  CShape* shape = m_shape.Mutable();
  if (shape) MarkModified();
  return shape;
}

// The clipped group.

CClippedGroupSymbol::CClippedGroupSymbol(CShape* shape, const BoundsL& clipRect)
    : CGroupSymbol(shape), m_clipRect(clipRect) {}

CSymbol* CClippedGroupSymbol::Copy() const {
  return CopySymbol(*this);
}

void CClippedGroupSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t kind,
                                            uint32_t flags) const {
  CGroupSymbol::CalcContentBounds(ctx, out, kind, flags);
  ClipContentBounds(ctx, m_clipRect, out);
}

int16_t CClippedGroupSymbol::DrawContent(CRenderContext& ctx, uint32_t flags) const {
  if (!Shape()) return 1;
  return DrawClippedToRect(ctx, m_clipRect, [&] { return CGroupSymbol::DrawContent(ctx, flags); });
}

// Accessors.

const CShape* GetShapeOfShapeSymbol(const CSymbol* symbol) {
  // The type test has to come before the cast. Clipped groups pass it too, since their base
  // constructor sets the same type.
  if (GetSymbolType(symbol) != SYMTYPE_GROUP) return nullptr;
  return static_cast<const CGroupSymbol*>(symbol)->Shape();
}

void SetSymbolShape(CSymbol* symbol, CShape* shape) {
  if (GetSymbolType(symbol) == SYMTYPE_GROUP) static_cast<CGroupSymbol*>(symbol)->SetShape(shape);
}

void ClipContentBounds(const CRenderContext& ctx, const BoundsL& clipRect, BoundsL& out) {
  if (geometry::IsRectEmptyL(clipRect)) return;
  // The rectangle is in object coordinates and out in world coordinates, so it is mapped before
  // the two are compared.
  const BoundsL clip = ctx.Transform().ObjectToWorldRect(clipRect);
  geometry::RectsOverlap(out, clip, out);
}

}  // namespace document
