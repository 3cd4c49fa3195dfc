/*
 * Passes the measuring, drawing, capability and counting calls for an embedded object on to the
 * shared item the symbol holds, and answers with fixed values when there is none. Copies share
 * that item. SetItem swaps it and marks the symbol modified.
 */
#include "document/olesymbol.h"

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"

namespace document {

using geometry::BoundsL;
using graphics::CRenderContext;

namespace {

constexpr uint32_t kCapabilitiesWithoutItem = 28;

}  // namespace

COleSymbol::COleSymbol(COleItem* item) : CSymbol(SYMTYPE_OLE) {
  m_item.Set(item);
}

CSymbol* COleSymbol::Copy() const {
  return CopySymbol(*this);
}

void COleSymbol::SetItem(const foundation::SharedRef<COleItem>& item) {
  m_item = item;
  MarkModified();
}

const COleItem* GetPictureOfSymbol(const CSymbol* symbol) {
  // The type test guards the static_cast, which checks nothing itself.
  if (GetSymbolType(symbol) != SYMTYPE_OLE) return nullptr;
  return static_cast<const COleSymbol*>(symbol)->GetItem();
}

void COleSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t kind,
                                   uint32_t flags) const {
  out = geometry::kEmptyBounds;
  if (m_item) m_item->CalcBounds(ctx, out, kind, flags);
}

int16_t COleSymbol::DrawContent(CRenderContext& ctx, uint32_t flags) const {
  if (flags & WALK_OLE_OUTLINE) {
    // The shape bounds lie in the parent's coordinates; the context maps the symbol's own.
    const BoundsL outline =
        geometry::TransformRectBoundsInverse(GetShapeBounds(), GetTransform().matrix);
    if (geometry::IsRectEmptyL(outline)) return 1;
    return ctx.DrawRectangle(outline);
  }
  return m_item ? m_item->Draw(ctx, flags) : 1;
}

uint32_t COleSymbol::GetCapabilities() const {
  return m_item ? m_item->GetCapabilities() : kCapabilitiesWithoutItem;
}

uint32_t COleSymbol::CountSymbols() const {
  if (!m_item) return 1;
  const uint32_t nested = m_item->CountSymbols();
  // 0xFFFFFFFF passes through as it is, since adding the symbol itself would wrap it to 0; 3
  // nested symbols give 4.
  return nested == 0xFFFFFFFFu ? nested : 1 + nested;
}

}  // namespace document
