// The geometry of the Parallel Line and Perpendicular Line tools: a segment that continues a
// path keeps the pointer's distance but runs along, against or across the path's last
// segment; a new segment is moved or turned against a reference segment of a symbol. Every
// rounding goes half away from zero; no input divides by zero.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/matrix.h"

namespace tools {

// The slope of p -> q; kSlopeVertical when both have the same x.
inline constexpr double kSlopeVertical = 1.7976931348623157e+308;
double Slope(geometry::PointL p, geometry::PointL q);
// The point of the line through p and q nearest to r.
geometry::PointL FootOfPerpendicular(geometry::PointL p, geometry::PointL q, geometry::PointL r);
// The vector from the foot of r on the line pq to r.
geometry::PointL PerpendicularOffset(geometry::PointL p, geometry::PointL q, geometry::PointL r);
// The two corners of the rectangle, transformed by the matrix, nearest to the point, the
// nearest first (the first of equally near corners in the order left-top, left-bottom,
// right-top, right-bottom).
void NearestCorners(const geometry::AffineMatrix& matrix, const geometry::BoundsL& rect,
                    geometry::PointL point, geometry::PointL& nearest,
                    geometry::PointL& second);
// Continuing a path whose last segment runs from start to end: current keeps its distance
// from end and goes along, against or at a right angle to start -> end, whichever of v, -v,
// (-v.y, v.x), (v.y, -v.x) lies nearest to it (the first of equally near ones). A segment of
// length 0 puts current on end.
void ConstrainToReference(geometry::PointL start, geometry::PointL end, geometry::PointL& current);

}  // namespace tools
