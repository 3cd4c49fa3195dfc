// Thinning of point runs, corner finding and least-squares fitting of cubic Beziers within
// a distance tolerance, and the intersection of two lines.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

// Thins the points in place: a point is dropped when one straight line from the last kept
// point passes within the tolerance square of it and of every point up to the next kept one.
// Nonzero modes also walk the unit steps of short sides. Lists of two or fewer are kept.
int32_t ReducePoints(PointL* points, int32_t n, int16_t mode, int32_t tolerance);
// A copy reduced twice with tolerance 1, then with twice the reduction tolerance when that
// is not 0. Null when memory runs out.
std::unique_ptr<PointList> ReducePointsCopy(const PointL* points, int32_t n,
                                            int32_t reductionTolerance);
std::unique_ptr<PointList> FitCurveWithReduction(const PointL* points, int32_t n,
                                                 int32_t reductionTolerance, int16_t mode,
                                                 int32_t tolerance);
// Mode 0 makes straight sides with controls at the thirds; modes 1 to 19 find corners by
// the angle and length-ratio table; mode 20 finds none. Null when the fitted output does not
// fit a point list or memory runs out.
std::unique_ptr<PointList> FitCurveToPoints(const PointL* points, int32_t n, int16_t mode,
                                            int32_t tolerance);
// Writes corner indices (a closed run may start with -1) and returns their count. indices
// must hold n + 1 entries.
int32_t FindCorners(const PointL* points, int32_t n, int32_t ratio, int32_t angle,
                    int32_t* indices);
// Appends P0 and the segments of every run between corners; returns the segment count, or
// -1 when the output cannot grow.
int32_t FitRuns(const PointL* points, int32_t n, const int32_t* indices, int32_t count,
                PointList& out, int32_t tolerance);
struct VectorD {
  double x;
  double y;
};
int32_t FitRun(const PointL* points, int32_t m, VectorD startTangent, VectorD endTangent,
               PointList& out, const double* legs, double tolerance);
void GenerateFitBezier(const PointL* points, int32_t m, VectorD startTangent, VectorD endTangent,
                       const double* legs, PointL* out);
// The largest distance between points 2 .. m - 3 of a run and the cubic at their
// chord-length parameters; -1 (index untouched) for runs of 2 to 4 points.
double ComputeFitError(int32_t& worstIndex, const PointL* points, int32_t m, const double* legs,
                       const PointL* cubic);
// One cubic from the first to the last of n points (n >= 2) whose end directions are the
// start tangent and the end tangent (pointing along the curve at its end), with the two arm
// lengths chosen by least squares at the points' chord-length parameters; chords holds the
// n - 1 distances between successive points. out receives the first control, the second
// control and the end. A singular system (or two points) puts the controls at the thirds
// of the chord; a negative arm length puts that control on its anchor. 1.
int16_t FitCubicToPoints(const PointD* points, int32_t n, const PointD* tangents, PointD* out,
                         const double* chords, double reserved);
int16_t AngleBetweenDirections(int16_t a, int16_t b);
// The larger coordinate difference plus half the smaller.
int64_t ChordLength(PointL a, PointL b);

struct LinePair {
  PointL a0, a1;  // the first line
  PointL b0, b1;  // the second line
};
// False for parallel lines (equal slopes, both vertical or both horizontal).
bool IntersectLines(const LinePair& lines, PointL& out);

}  // namespace geometry
