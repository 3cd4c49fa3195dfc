// The frame around a cell of the slide sorter, drawn through a render context: a flat frame,
// a groove, or a bevel of light and dark halves, every length in window borders.
#pragma once

#include "geometry/bounds.h"

namespace graphics {
class CRenderContext;
}

namespace chrome {

// The frame inside the cell (5 borders in from its left and right, 2 from its top and
// bottom): without framed four flat light grey outlines; framed and pressed a bevel 4
// borders wide (white on the top and left for its outer half, grey for its inner half);
// framed and not pressed a groove of light grey, grey, grey and light grey outlines. The
// context's attributes are put back.
void DrawSorterCellFrame(graphics::CRenderContext& ctx, const geometry::BoundsL& cell, bool pressed,
                         bool framed);

}  // namespace chrome
