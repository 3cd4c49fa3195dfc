// Fixed-point angles and trigonometry. Angles are 16-bit tenths of a degree; the direction
// of angle a is (cos a, -sin a), so 900 points up the page. Ratios carry 14 fraction bits
// (16384 = 1.0). No floating point is used except by the two double helpers at the end.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

inline constexpr int32_t kFixedOne = 16384;

int32_t FixedCos(int16_t angle);
// The y component of the direction: -sin(angle), so FixedSin(900) is -16384.
int32_t FixedSin(int16_t angle);
// value * FixedCos(angle) / 16384 (or FixedSin), rounded half away from zero.
int32_t MulCos(int16_t angle, int32_t value);
int32_t MulSin(int16_t angle, int32_t value);
// (a + b) in 16 bits, brought into 0..3599.
int16_t NormalizeAngleSum(int16_t a, int16_t b);
// The angle of (dx / sx, dy / sy) in 0..3600 by a 13-step integer vectoring method. The
// zero vector gives 0; a scale factor that is not positive is taken as 1.
int16_t VectorAngle(int32_t dx, int32_t dy, int32_t sx, int32_t sy);
// Rotates (x, y) about (cx, cy); with yr != xr the rotation keeps the ellipse of
// semi-axes xr, yr on itself. A semi-axis that is not positive gives a plain rotation.
void RotatePointAbout(PointL& out, int32_t x, int32_t y, int32_t cx, int32_t cy, int16_t angle,
                      int32_t yr, int32_t xr);
void RotatePointsAbout(PointL* points, uint16_t count, int32_t cx, int32_t cy, int16_t angle,
                       int32_t yr, int32_t xr);
// Appends a closed regular polygon of count corners (first is a corner, or the middle of a
// side when onSide); false when the list cannot grow (points added so far stay).
bool BuildRegularPolygon(PointList& list, PointL centre, PointL first, uint16_t count, bool onSide);
// Appends a closed star: count outer points at first's radius, inner points between them.
bool BuildStarPolygon(PointList& list, PointL centre, PointL first, uint16_t count,
                      int32_t innerRadius);

// The angle of a double vector in tenths of a degree, 0..3599 (rounded from 0.4999 on).
int16_t AngleTenthsOfVector(double dx, double dy);
// The exact distance of two points.
double PointDistanceDouble(const PointL& a, const PointL& b);

}  // namespace geometry
