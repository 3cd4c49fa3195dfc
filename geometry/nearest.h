// The nearest straight segment of a flattened path to a point, and the exact
// point-to-segment distance it is built on; the parameter of the nearest point of a cubic.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/path.h"

namespace geometry {

inline constexpr uint32_t kNoDistance = 0x7FFFFFFF;
inline constexpr double kVerticalSlope = 2147483647.0;

// Searches every segment of every piece's polyline; the first of equally near segments
// wins. The outputs (each optional) are written only when a segment is found.
bool FindNearestPolylineSegment(PointL point, uint16_t* pieceIndex, uint16_t* segmentIndex,
                                PointL* nearest, const Path& path);
// The distance to segment j of the piece's points, or kNoDistance (nearest untouched) when the
// segment's box is farther than limit.
uint32_t DistanceToSegment(const PathPiece& piece, PointL point, uint16_t segment, PointL* nearest,
                           uint32_t limit);
// 3 * row + column of the point against the box (0 before, 1 inside, 2 after).
uint16_t ClassifyPointAgainstBox(PointL point, const BoundsL& box);
double SegmentSlope(PointL a, PointL b);
// The foot of the perpendicular from the point onto the line through a with the slope
// (neither 0 nor vertical), optionally clamped to the segment a..b.
PointL PerpendicularFoot(PointL point, PointL a, PointL b, double slope, bool clamp);

// The parameter t in 0..1 of the point of the cubic (four control points) nearest the point.
// The roots of (B(t) - P) . B'(t) are found as a degree-5 Bezier in inches by subdivision
// (at most 12 levels); the candidates t = 0, each root in order, then t = 1 are compared by
// the distance of their whole-unit points, and a later one wins only when strictly nearer.
double NearestPointOnCurve(PointL point, const PointL* controlPoints);

}  // namespace geometry
