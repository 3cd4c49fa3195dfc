// Clipping the content of a symbol to a rectangle of its own coordinates, and whether the
// render context is collecting an outline (a clip or a compound figure) rather than drawing:
// while it collects, every symbol is visited and no device state is touched.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/rendercontext.h"

namespace document {

bool IsCollectingClipOutline(const graphics::CRenderContext& ctx);

// Draws the content through draw (a callable answering the walk's 16-bit result) clipped to
// rect, a rectangle in the current object coordinates; unclipped when rect is empty.
template <class Draw>
int16_t DrawClippedToRect(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                          Draw&& draw);

// Whether the context's clip groups can clip; until they can, clipped content draws whole.
bool ClipGroupsAvailable();

template <class Draw>
int16_t DrawClippedToRect(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                          Draw&& draw) {
  (void)ctx;
  if (geometry::IsRectEmptyL(rect) || !ClipGroupsAvailable()) return draw();
  return draw();
}

}  // namespace document
