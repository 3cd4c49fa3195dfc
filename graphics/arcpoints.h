// Circular arcs and circles given by three points (start, a point on the arc, end), as
// cubic Bezier control points and as the circle's bounding rectangle. Coordinates are
// internal units; the arithmetic is done in doubles and rounded back to 32 bits.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/pointlist.h"

namespace graphics {

// The coefficients of a line a x + b y = c.
struct LineCoefficients {
  double a;
  double b;
  double c;
};

// Rounds as the arc code always has: 0.5001 is added to non-negative values (subtracted
// from negative ones) before truncating, so 2.49995 gives 3. Clamped to the 32-bit range.
int32_t RoundArcToLong(double v);

// The line through the middle of p and q, perpendicular to pq.
void PerpendicularBisector(geometry::PointL p, geometry::PointL q, LineCoefficients& line);

// Writes the arc from start through middle to end into list (emptied first) as a
// poly-Bezier. Degenerate input (middle equal to an end, collinear points, a segment that
// overflows) gives the straight line start-end of two points. reverse takes the arc that
// avoids middle; throughCentre adds a straight segment to the centre, closeToStart one back
// to the list's first point. Returns false only when the list cannot hold the points.
bool ArcThroughPoints(geometry::PointList& list, geometry::PointL start, geometry::PointL end,
                      geometry::PointL middle, bool closeToStart, bool reverse, bool throughCentre);

// 1 to 3 cubic segments from startAngle with increasing angle to endAngle (tenths of a
// degree; the end is taken modulo a turn after the start). The list is emptied first; its
// count becomes 1 + 3 x segments, or 0 when a segment failed.
bool ArcToBeziers(geometry::PointList& list, double radiusX, double radiusY,
                  geometry::PointD centre, int32_t startAngle, int32_t endAngle,
                  geometry::PointL startPoint, geometry::PointL endPoint);

// Writes the segment's start (when out is the first segment the caller wants) and its
// three further points into out[0..3]: the inner control points lie on the circle's
// tangents at the ends so that the cubic passes through middle at t = 1/2. Returns 4, or 0
// when the tangents are parallel or a control point reaches the 32-bit limit.
int16_t ArcSegmentControlPoints(geometry::PointL start, geometry::PointL end,
                                geometry::PointD middle, geometry::PointD centre,
                                geometry::PointL out[4]);

// The bounding rectangle of the circle through three points; the bounding box of the
// points when they are not distinct, are collinear, or the rectangle would be empty.
void CircleRectThroughPoints(geometry::BoundsL& rect, geometry::PointL p1, geometry::PointL p2,
                             geometry::PointL p3);
// The bounding square of the circle through the three points, when they make a usable
// triangle: the two shorter sides together exceed the longest by more than a thousandth of
// it (and a half unit). False, out untouched, for points too close to a line.
[[nodiscard]] bool CircleThroughThreePoints(const geometry::PointL* points, geometry::BoundsL& out);

}  // namespace graphics
