// Conversion of the two spline kinds to poly-Bezier form: uniform cubic B-splines (with a
// choice of end conditions), curves through every point made of blended parabolas, and
// cubic B-splines over a knot vector. Layout and connector as the other conversions.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

// Both ends interpolated: n points give n - 1 segments.
[[nodiscard]] bool BSplineToBeziers(PointList& list, const PointL* points, int32_t n);
// End mode 1: start interpolated; 2: end interpolated; 0: both free (three points give the
// single junction point).
[[nodiscard]] bool BSplineEndsToBeziers(PointList& list, const PointL* points, int32_t n,
                                        int16_t endMode);
// A curve through every point; a last point equal to the first makes a smooth loop, and
// close adds a straight closing segment to an open curve.
[[nodiscard]] bool InterpolatingSplineToBeziers(PointList& list, const PointL* points, int32_t n,
                                                int16_t close);
// The span from p[1] to p[2] at t in 512..1024 (p[0] and p[3] are its neighbours).
void EvaluateBlendedSpline(PointL& out, int32_t t, const PointL* p);
// One blended span as control 1, control 2 and end q (p as for EvaluateBlendedSpline).
void BlendedSegmentToBezier(const PointL* p, PointL start, PointL end, PointL* out);
// One span along the parabola through parabola[0..2], sampled at t1 and t2.
void ParabolaSegmentToBezier(int32_t t1, int32_t t2, const PointL* parabola, PointL start,
                             PointL end, PointL* out);
// The cubic from p to q through a at one third and b at two thirds.
void BezierThroughThirds(PointL p, PointL q, PointL a, PointL b, PointL* controls);
// A cubic B-spline of n control points over n + 4 knots, as n - 3 segments appended after
// the points held. Fewer than four points are appended without repeats.
[[nodiscard]] bool KnotSplineToBeziers(PointList& list, const PointL* points, const double* knots,
                                       int32_t n);
// The bounds of the quadratic spline of a control polygon (the spans between the midpoints of
// consecutive sides); fewer than three points give the points' own bounds.
BoundsL ComputeSplineBounds(const PointL* points, uint16_t count);

}  // namespace geometry
