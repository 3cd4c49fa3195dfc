// Which symbol lies under a device point: a quick test against a symbol's bounds in device
// space, and a precise one against its interior and outline through the render context whose
// transforms map the symbol's coordinates to the view's pixels.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace graphics {
class CRenderContext;
}
namespace document {
class CShape;
class CSymbol;
}  // namespace document

namespace app {

// While set, the pick test uses the bounds test alone (the select walk sets it for its run).
int16_t& BoundsOnlyPick();

// The symbol's bounds mapped to device space and grown by one unit on each side hold the
// point (edges included).
int16_t HitTestBounds(graphics::CRenderContext& ctx, geometry::PointL devicePoint,
                      const document::CSymbol& symbol);
// The precise test: shape symbols by their interior (closed, filled, not warped, unless
// outlineOnly) and by their outline within one device unit (plus half a wide line's width);
// pictures by their members; any other symbol by its bounds.
int16_t HitTestSymbol(graphics::CRenderContext& ctx, geometry::PointL devicePoint,
                      const document::CSymbol& symbol, int16_t outlineOnly);
// 1 when the point lies inside the shape's closed outline as the context maps it: each
// subpath around the point counts, with the winding rule (2) one is enough, otherwise an odd
// number of them is.
int16_t HitTestInterior(graphics::CRenderContext& ctx, geometry::PointL devicePoint,
                        uint16_t fillRule, const document::CShape& shape);
// Of the n edges between n + 1 points, whether an odd number crosses the positive x axis (an
// edge crosses when one end lies below the axis and the other on or above it, right of the
// origin).
int16_t CrossingParity(int32_t edgeCount, const geometry::PointL* points);

// The record of a pick walk: the context, the device point, what was found and a symbol
// remembered as the candidate (null for none).
struct PickContext {
  graphics::CRenderContext* ctx = nullptr;
  geometry::PointL point = {0, 0};
  const document::CSymbol* found = nullptr;
  const document::CSymbol* remembered = nullptr;
};
// The point of object space mapped to device space and tested: by bounds while
// BoundsOnlyPick is set, precisely otherwise.
int16_t PickSymbolAt(PickContext& pick, geometry::PointL objectPoint,
                     const document::CSymbol& symbol);
// The remembered symbol, or without one a symbol the pick hits.
int16_t AcceptPickCandidate(PickContext& pick, const document::CSymbol& symbol,
                            geometry::PointL objectPoint);

}  // namespace app
