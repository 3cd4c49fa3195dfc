// The small geometry of the drawing tools, panels and previews: a rectangle drawn by three
// clicks, the centre of a regular polygon placed by one side, rubber-band rectangles that keep
// an aspect ratio, circles through corners, the star inset from a dragged point and polar
// coordinates. Every result is clamped to the coordinate range; no input divides by zero.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/matrix.h"

namespace geometry {

// The rectangle with its top edge along p[0] -> p[1] and its height the signed distance of
// p[2] from that edge, as an axis-aligned rectangle at p[0] and the rotation about p[0] that
// puts it in place, which is added to transform. A horizontal or vertical first edge gives
// the box of p[0], p[1] and the third corner, and leaves transform alone. The rectangle is
// always ordered (a third point on the other side of the edge gives the same figure).
void ThreePointRectangle(const PointL* p, BoundsL& outRect, AffineMatrix& transform);

// The centre of the regular polygon of the given number of sides that has the side a -> b;
// flip puts it on the other side of the line. b itself when a and b coincide or there are
// fewer than two sides.
PointL RegularPolygonCentre(PointL a, PointL b, uint16_t sides, bool flip);

// The rectangle with one corner at the anchor that reaches toward the drag point with the
// aspect ratio of the reference rectangle.
BoundsL AspectRectFromDrag(const BoundsL& reference, PointL anchor, PointL drag);

// 2 when the points p[0], p[1], p[2] turn one way, 1 the other (and for collinear points).
int16_t TriangleOrientation(const PointL* p);

// The square centred on the rectangle's centre that passes through its top-left corner.
void CircleBoundsThroughCorner(BoundsL& rect);

// The distance of point from centre in percent of the distance of vertex from it, rounded;
// 0 when vertex lies on the centre.
int32_t InsetPercentFromPoint(PointL centre, PointL vertex, PointL point);

// A pair of values between cartesian (x, y) and polar (radius, angle in tenths of a degree)
// form; the pair is copied when both forms are the same.
PointL ConvertCoordinates(bool fromPolar, bool toPolar, PointL value);

}  // namespace geometry
