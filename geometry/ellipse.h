// Points of an ellipse at an angle in integer device units, for elliptical gradients.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace geometry {

// The point at angle a of the ellipse whose bounding box is W by H (only the low 16 bits
// of each count), turned by tilt p, relative to the centre.
void EllipsePointAt(PointL& out, int32_t width, int32_t height, int16_t a, int16_t p);

}  // namespace geometry
