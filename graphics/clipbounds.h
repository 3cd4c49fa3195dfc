// Whether a rectangle drawn through a context lies wholly inside its clip: the rectangle, in
// the units of the object being drawn, is added to the context's accumulated bounds on the
// way, so that what a draw measures takes in everything it tested.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace graphics {

class CRenderContext;

// 0 when the rectangle, mapped to device space under the context's transforms, lies strictly
// inside the context's device clip (left and top greater, right and bottom smaller); 1 when
// it touches the clip's edge or reaches outside it.
int16_t TestBoundsAgainstClip(CRenderContext& ctx, const geometry::BoundsL& rect);

}  // namespace graphics
