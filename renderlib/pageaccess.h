// What every export finds its way through a drawing with: the page list, the current page
// and layer, the background page; the library's hit test of a symbol against a device
// point; and the bounds every coordinate export hands out, kept within the 16-bit range.
#pragma once

#include <cstdint>

#include "document/drawing.h"
#include "document/page.h"
#include "document/symbol.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "win/wintypes.h"

namespace renderlib {

// The first part of kind 10, or null.
document::CPageListPart* FindPageList(const document::CDrawing& drawing);
// The page list's page at its current index, or null (also for an index outside the list).
document::CPage* FindCurrentPage(const document::CDrawing& drawing);
// The page's layer at its current index, or null.
document::CLayer* GetPageCurrentLayer(const document::CPage& page);
// At the first page list whose role is the background's (property 113 is 3): its first page
// when that is shown, else null; the search ends at that list either way.
document::CPage* FindBackgroundPage(const document::CDrawing& drawing);

// The fill a page is drawn on: its own, else the white of paper, as the editor shows the
// pages it adds and those of older drawings, which carry none.
const graphics::CInteriorFill* PageFill(const document::CPage& page);

// A 32-bit coordinate as a device coordinate: within -32767..32767.
int16_t SaturateCoordinate(int32_t value);
void BoundsToRect(const geometry::BoundsL& bounds, RECT& rect);

// Whether the device point hits the symbol, as drawn through ctx (its object transforms
// are the symbol's parents'). flags are the walk flags the symbol's attributes resolve
// with; nested says that an enclosing symbol's transform is not affine.
bool HitTestSymbol(graphics::CRenderContext& ctx, geometry::PointL point,
                   const document::CSymbol& symbol, uint32_t flags, bool nested);

// The walk flags a page is drawn with, painted (0) or not.
inline constexpr uint32_t kUnpaintedDrawMode = 0x00003E3F;
inline constexpr uint32_t kPaintedDrawMode = 0;

}  // namespace renderlib
