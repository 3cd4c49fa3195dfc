// Drawing a page into a client's device context: the page's content bounds, the fit of those
// bounds into the destination rectangle, and the mapping the fit leaves in the library's
// reference context, in which every other coordinate export speaks.
#pragma once

#include <cstdint>

#include "document/page.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "graphics/rendercontext.h"

namespace renderlib {

// Adds the outer bounds of every symbol on the page's shown layers (the symbols' own
// visibility is not asked); the page's layer count.
uint32_t UnionPageSymbolBounds(const document::CPage& page, geometry::BoundsL& bounds);
// The union over the page and, when there is one, the background page; the empty rectangle
// for a page with nothing on its shown layers.
geometry::BoundsL GetPageDrawingBounds(const document::CPage& page,
                                       const document::CPage* background);
// The view matrix that fits bounds (drawing units) into dest (device units of ctx), uniformly
// scaled, never above one device unit per drawing unit, and centred. The identity for a
// destination of width or height 1 or less. Whether the fitted bounds came within one unit
// of the destination's width or height.
bool FitPageToRect(geometry::AffineMatrix& view, const geometry::BoundsL& dest,
                   const geometry::BoundsL& bounds, const graphics::CRenderContext& ctx);

}  // namespace renderlib
