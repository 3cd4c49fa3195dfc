// Reduction of poly-Beziers of degree above 3 to cubics: each segment is halved twice and
// every quarter replaced by the least-squares cubic with the same ends and end directions.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

// segmentSize is degree + 1 (2..16; other values are taken as 4).
[[nodiscard]] bool ReduceBezierDegree(PointList& list, const PointL* points, int32_t n,
                                      int32_t segmentSize);
// One segment of k points (4..16) to four cubics: control 1, control 2, end for each.
[[nodiscard]] bool ReduceSegmentToCubics(PointList& list, const PointL* points, int32_t k);
// A point scaled by 16384 for exact halving.
struct ScaledPoint {
  int64_t x;
  int64_t y;
};
// Appends the k - 1 points after the start of each of the 2^levels pieces, back in
// internal units.
[[nodiscard]] bool SplitToPieces(PointList& list, const ScaledPoint* scaled, int32_t k,
                                 int32_t levels);
void CubicBernstein(double* out, double t);
// The point at t of the Bezier of degree k - 1.
void EvaluateBezierDouble(PointD& out, double t, const PointL* points, int32_t k);

}  // namespace geometry
