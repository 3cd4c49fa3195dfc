// Clipping the content of a symbol to a rectangle of its own coordinates, and whether the
// render context is collecting an outline (a clip or a compound figure) rather than drawing:
// while it collects, every symbol is visited and no device state is touched.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"

namespace document {

inline bool IsCollectingClipOutline(const graphics::CRenderContext& ctx) {
  return ctx.ClipCollection() != nullptr;
}

// Draws the content through draw (a callable answering the walk's 16-bit result) clipped to
// rect, a rectangle in the current object coordinates; unclipped when rect is empty. When the
// clip cannot be made (no memory) the content is drawn whole rather than lost. While the
// context collects an outline the content's own outline is collected: the rectangle would
// join the outline as an area of its own rather than cut it.
template <class Draw>
int16_t DrawClippedToRect(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                          Draw&& draw) {
  if (geometry::IsRectEmptyL(rect) || IsCollectingClipOutline(ctx)) return draw();
  int16_t clipped = 0;
  if (ctx.BeginClipPath(1, graphics::PATHCOLL_AREAS | graphics::PATHCOLL_CLOSED_GROUPS)) {
    if (ctx.DrawRectangle(rect)) {
      clipped = ctx.EndClipPath(false);
    } else {
      ctx.EndClipPath(true);
    }
  }
  const int16_t result = draw();
  if (clipped) ctx.PopClip();
  return result;
}

}  // namespace document
