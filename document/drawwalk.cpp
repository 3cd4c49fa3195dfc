/*
 * Walks lists of symbols in a render context and stops at the first result other than 1. The
 * general walk skips symbols outside the clip, while drawing the top of a layer calls the chosen
 * symbols directly and then goes on to the layers above. The point test runs the general walk on a
 * context of its own, where the members leave an outline to test against. The comparison at the
 * end draws nothing and goes by object identity.
 */
#include "document/drawwalk.h"

#include "document/clipping.h"
#include "document/elementattributes.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/symbol.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "graphics/pathcollection.h"
#include "graphics/windowcontext.h"
#include "win/windows.h"

namespace document {

using geometry::BoundsL;
using graphics::CRenderContext;

namespace {

// Whether the symbol's cached bounds, mapped through the object transform, meet the clip.
bool MeetsClip(const CRenderContext& ctx, const CSymbol& symbol, uint32_t flags) {
  const BoundsL bounds = ctx.Transform().ObjectToWorldRect(symbol.GetBounds(flags));
  // A symbol whose mapped bounds are empty is never drawn by a culled walk, wherever it lies.
  if (geometry::IsRectEmptyL(bounds)) return false;
  return geometry::RectsOverlap(bounds, ctx.GetClipRectWorld());
}

}  // namespace

int16_t EnumElementChildren(CRenderContext& ctx, uint32_t flags, const SharedList<CSymbol>& list) {
  using List = SharedList<CSymbol>;
  const bool backwards = (flags & WALK_BACK_TO_FRONT) != 0;
  const auto progress = foundation::LookupTaskHandlerAs<SymbolProgressHandler>(kSymbolProgressKey);
  const bool collecting = IsCollectingClipOutline(ctx);
  int16_t result = 1;
  for (List::Position pos = backwards ? list.GetTailPosition() : list.GetHeadPosition();
       pos && result == 1; pos = backwards ? List::Prev(pos) : List::Next(pos)) {
    const CSymbol* symbol = List::GetAt(pos);
    if (!symbol) continue;
    // While an outline is collected, culling is off, since members outside the clip rectangle
    // belong to the outline too.
    if (collecting || MeetsClip(ctx, *symbol, flags)) result = symbol->Enumerate(ctx, flags);
    // A culled symbol leaves result at 1 and still gets here, so progress advances and an abort is
    // noticed even over long stretches outside the clip.
    if (result == 1) {
      if (progress) progress();
      if (CRenderContext::AbortCallback abort = ctx.GetAbortCallback()) {
        // The callback returns zero to stop, and the loop condition then ends the walk.
        if (!abort(&ctx)) result = 0;
      }
    }
  }
  return result;
}

int16_t DrawLayerTop(CRenderContext& ctx, const CPage& page, const CLayer& layer, uint32_t count,
                     uint32_t flags) {
  const int32_t index = page.IndexOfLayer(&layer);
  if (index < 0) return 1;
  int16_t result = 1;
  {
    // The inner block ends this scope before the layers above are drawn, so they do not inherit
    // this layer's attributes. They also get the caller's flags, not the content flags.
    CElementAttributeScope attributes(ctx, flags, layer.AttributeWord(), layer);
    const SharedList<CSymbol>& symbols = layer.Symbols();
    const uint32_t total = symbols.GetCount();
    // With 10 symbols and a count of 3, the first 7 are passed over. A count of 0 skips them all
    // and draws only the layers above; the comparison keeps the subtraction from wrapping. Null
    // entries count as symbols here.
    uint32_t skip = count < total ? total - count : 0;
    for (auto pos = symbols.GetHeadPosition(); pos && result == 1;
         pos = SharedList<CSymbol>::Next(pos)) {
      if (skip > 0) {
        --skip;
        continue;
      }
      if (const CSymbol* symbol = SharedList<CSymbol>::GetAt(pos)) {
        result = symbol->Enumerate(ctx, attributes.ContentFlags());
      }
    }
  }
  for (uint32_t i = static_cast<uint32_t>(index) + 1; i < page.LayerCount() && result == 1; ++i) {
    if (const CLayer* above = page.LayerAt(i)) result = above->Enumerate(ctx, flags);
  }
  return result;
}

int16_t CompoundContainsPoint(geometry::PointL point, const SharedList<CSymbol>& members,
                              int16_t closed) {
  // Every attribute but the font locked, OLE symbols as rectangles, hidden members too.
  constexpr uint32_t kPointTestFlags = 0x733F;
  graphics::CWindowContext ctx;
  ctx.InitForWindow(GetDesktopWindow());
  // The outline is collected in device units: one device unit a world unit.
  ctx.SetWorldToView(geometry::kIdentityMatrix);
  ctx.SetViewToDevice(geometry::kIdentityMatrix);
  const uint16_t flags = closed ? graphics::PATHCOLL_AREAS | graphics::PATHCOLL_CLOSED_GROUPS
                                : graphics::PATHCOLL_CLOSED_GROUPS;
  // Nothing has been opened when this fails, so it returns directly; from here on, each path must
  // reach EndClipPath.
  if (!ctx.BeginClipPath(0, flags)) return 0;
  int16_t inside = 0;
  if (EnumElementChildren(ctx, kPointTestFlags, members) == 1) {
    geometry::Path outline;
    if (ctx.GetCollectedPath(outline, geometry::FlattenParams{false, false, 1})) {
      // Under the alternate rule, a region that the outline encloses twice counts as outside.
      inside = geometry::HitTestPath(point, 1, graphics::FILLRULE_ALTERNATE, 0, outline) ? 1 : 0;
    }
  }
  ctx.EndClipPath(true);
  return inside;
}

bool SymbolsHaveSameMembers(const CSymbol& a, const CSymbol& b) {
  if (&a == &b) return true;
  const SharedList<CSymbol>* ma = GetGroupMembers(&a);
  const SharedList<CSymbol>* mb = GetGroupMembers(&b);
  if (ma && mb) {
    if (ma->GetCount() != mb->GetCount()) return false;
    auto pa = ma->GetHeadPosition();
    auto pb = mb->GetHeadPosition();
    for (; pa && pb; pa = SharedList<CSymbol>::Next(pa), pb = SharedList<CSymbol>::Next(pb)) {
      // Pointers are compared, not contents: the lists A, B and B, A differ, and so do two equal
      // copies of one symbol.
      if (SharedList<CSymbol>::GetAt(pa) != SharedList<CSymbol>::GetAt(pb)) return false;
    }
    return true;
  }
  if (ma || mb) return false;
  const CShape* sa = GetShapeOfShapeSymbol(&a);
  // Two symbols that have neither members nor a shape are not the same, unless they are one
  // object, which the first line settles.
  return sa && sa == GetShapeOfShapeSymbol(&b);
}

}  // namespace document
