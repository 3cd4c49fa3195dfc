// Outline points as shapes hand them to the text engine, and the expander that replaces each
// cubic Bezier segment (a pair of control points between a start and an end point) by 15
// points along the curve, so that the scan conversion of outlines only sees straight edges.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textengine {

// Point kinds of outline arrays.
enum : int16_t {
  POINT_END = -1,
  // The first point of a figure.
  POINT_FIGURE = 1,
  // No edge leaves this point.
  POINT_MOVE = 2,
  POINT_CORNER = 3,
  // Bezier control points come in pairs.
  POINT_CONTROL = 5,
};

// Coordinates are signed internal units; an array ends with a record of kind POINT_END
// (whose y still counts in the scan conversion's vertex rule).
struct PathPoint {
  int32_t x = 0;
  int32_t y = 0;
  int16_t kind = POINT_CORNER;
};

inline constexpr uint16_t kCurveInteriorPoints = 15;
inline constexpr uint16_t kCurvePoints = 17;

// The number of points up to and including the end record within the first size records; 0
// when there is none.
uint32_t CountPathPoints(const PathPoint* points, size_t size);
// The control point pairs that make curves: a pair with a point before it and a point other
// than the end record behind it. A lone control point, or a pair at the start or the end of
// the array, stays as it is (its points count as corners).
uint32_t CountCurves(const PathPoint* points, uint32_t count);
// Start (0), the curve at t = k / 16 (1 .. 15) and end (16) of the curve from p0 through the
// control points p1, p2 to p3, each point's floor (geometry::EvaluateCubicUniform, exact at
// these steps); coordinates must be non-negative and below 2^32.
void EvaluateCurve(const int64_t x[4], const int64_t y[4], int64_t outX[kCurvePoints],
                   int64_t outY[kCurvePoints]);
// The 17 points of the curve that starts at curve[0] (any 32-bit coordinates): the first
// with the start's kind, the others corners.
void ExpandCurve(PathPoint out[kCurvePoints], const PathPoint curve[4]);
// 1 and nothing made when the array has no curve; otherwise *out gets a new array (free it
// with FreeEngineBlock) in which each curve's two control points are replaced by its 15
// interior points, so n points with c curves become n + 13c; 0. -7 for an array without end
// record within size, -3 when memory runs out or the points and 17 per curve pass 65535.
[[nodiscard]] int16_t ExpandCurvePoints(PathPoint** out, const PathPoint* points, size_t size);

}  // namespace textengine
