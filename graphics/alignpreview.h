// The preview of the Align Symbols dialog: three sample shapes (a red rectangle, a blue
// ellipse and a green four-pointed star) drawn over a grid of quarters or a page with a drop
// shadow, with the alignment's guide lines last. The dialog moves the boxes and works out
// where the guides run; these draw the record into a render context, in its world units.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace graphics {

class CRenderContext;

enum : int16_t {
  ALIGNPREVIEW_GRID = 0,  // a grid of quarters
  ALIGNPREVIEW_PAGE = 1,  // a page with a drop shadow
};

struct AlignPreview {
  int16_t background = ALIGNPREVIEW_GRID;  // any other value draws no background
  geometry::BoundsL starBox{};
  geometry::BoundsL ellipseBox{};
  geometry::BoundsL rectangleBox{};
  // The whole preview area: the background and the guides span it.
  geometry::BoundsL frame{};
};

// No guide line of that direction.
inline constexpr int32_t kNoAlignGuide = -1;

// The background, the rectangle, the ellipse, the star, then the guides (a vertical line at
// guideX, a horizontal one at guideY, each unless it is -1). The context's line and interior
// fill are left as the preview set them.
void DrawAlignPreview(CRenderContext& ctx, int32_t guideX, int32_t guideY,
                      const AlignPreview& preview);
// Light grey lines a quarter of the frame apart, each axis on its own; an axis whose quarter
// is not at least one unit gets none.
void DrawQuarterGrid(CRenderContext& ctx, const AlignPreview& preview);
// The frame inset by a tenth of its size on each side, over its shadow moved by a twentieth
// of the page's size.
void DrawShadowedPage(CRenderContext& ctx, const AlignPreview& preview);
void DrawAlignGuides(CRenderContext& ctx, int32_t guideX, int32_t guideY,
                     const AlignPreview& preview);

}  // namespace graphics
