// Exact integer curve stepping: parabolic (curve-through) splines, cubic Beziers by forward
// differences, quadratic B-splines and pixel-by-pixel ellipses and arcs. Every point goes to a
// callback; a zero result stops the walk and the stepper returns false. The stepping state
// lives on the stack of each call, so a callback may even start another walk.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace geometry {

// (user value, x, y) -> 0 to stop.
using StepCallback = int16_t (*)(void* user, int32_t x, int32_t y);

// Parameter step of the spline steppers, in 1/1024 (quality level 5 of 256, 128, 64, 32, 16,
// 11, 8, 4, 3, 2).
inline constexpr int32_t kSplineStep = 16;

// A spline through count points (blended parabolas). trimEnds runs from the second to the
// second-to-last point. Fewer than three points are sent as they are.
bool FlattenSpline(StepCallback callback, void* user, const PointL* points, uint16_t count,
                   bool trimEnds);
// endMode 1: from the first point to the second-to-last; 2: from the second to the last;
// otherwise from the second to the second-to-last.
bool FlattenSplineEnds(StepCallback callback, void* user, const PointL* points, uint16_t count,
                       int16_t endMode);
// The parabola through three points at t = 0, 512 and 1024, each coordinate rounded.
void QuadSplinePointAt(const PointL* points, int16_t t, PointL& out);
void QuadCurvePointAt(PointL& out, int32_t t, const PointL& p0, const PointL& p1, const PointL& p2);

// The cubic at t in 0..1024 (clamped), exactly.
void EvaluateCubicBezier(PointL& out, int32_t t, const PointL& p0, const PointL& p1,
                         const PointL& p2, const PointL& p3);
// Walks P0..P3 in 2 to 32 equal parameter steps chosen from the control polygon's extent.
bool StepCubicBezier(StepCallback callback, void* user, const PointL* points);

// One coordinate of a quadratic span: (A t^2 + B t + C) / 2, all scaled by 1024.
struct QuadraticCoefficients {
  int64_t a;
  int64_t b;
  int64_t c;
};
int32_t EvaluateQuadratic(const QuadraticCoefficients& coefficients, int32_t t);
// The uniform quadratic B-spline of n control points: the first point, 64 points per span,
// then the last point. False for n = 0.
bool StepQuadraticSpline(uint16_t n, const PointL* points, StepCallback callback, void* user);
bool StepQuadraticSpan(const PointL* points, StepCallback callback, void* user);

// Traces the ellipse inscribed in rect (inclusive device coordinates, clamped to 16 bits)
// pixel by pixel in increasing angle from angle 0. When the low three bits of mode are set
// only the arc from start's angle to end's angle (in the ellipse's proportions) is traced;
// equal angles trace the whole ellipse from start.
bool StepEllipseArc(StepCallback callback, void* user, const BoundsL& rect, const PointL* start,
                    const PointL* end, uint16_t mode);

}  // namespace geometry
