/*
 * Turns a chain of Bezier segments into cubics by fitting. ReduceBezierDegree cuts the point list
 * into segments that share their end points and hands those of four or more points to
 * ReduceSegmentToCubics. That function scales the points up, lets SplitToPieces halve the curve
 * twice, and solves a two-unknown least-squares problem for each quarter. The list always holds a
 * segment's start before its cubics are added, so only two controls and an end follow for each. A
 * false return can leave points already appended in the list.
 */
#include "geometry/reduce.h"

#include <cmath>

namespace geometry {

namespace {

constexpr int32_t kMaxSegmentPoints = 16;

// Adds half a unit before the floor shift by 14 bits, so halves go upward: 2.5 is 40960 and
// becomes 3, while -2.5 becomes -2.
inline int32_t Unscale(int64_t v) {
  return ClampToLong((v + 8192) >> 14);
}

// de Casteljau at t = 1/2 with floor halving: the first half in place, the second in out.
void HalveScaled(ScaledPoint* p, int32_t k, ScaledPoint* second) {
  ScaledPoint work[kMaxSegmentPoints] = {};
  for (int32_t i = 0; i < k; ++i) work[i] = p[i];
  second[k - 1] = work[k - 1];
  // Each level leaves the next control of the first half in work[0] and the next one of the second
  // half, counted from its end, in the last live entry. In one dimension 0, 8, 4 gives 4, 6 and
  // then 5: the halves are 0, 4, 5 and 5, 6, 4.
  for (int32_t level = 1; level < k; ++level) {
    for (int32_t i = 0; i < k - level; ++i) {
      work[i] = ScaledPoint{(work[i].x + work[i + 1].x) >> 1, (work[i].y + work[i + 1].y) >> 1};
    }
    p[level] = work[0];
    second[k - 1 - level] = work[k - 1 - level];
  }
}

// Halves depth first, first half before second, so pieces come out in curve order. p is
// overwritten on the way. A leaf skips p[0] because it equals the end of the piece before it, or
// the start the caller has appended.
bool SplitLevels(PointList& list, ScaledPoint* p, int32_t k, int32_t levels) {
  if (levels == 0) {
    for (int32_t i = 1; i < k; ++i) {
      if (!CPointList::AppendPoint(list, PointL{Unscale(p[i].x), Unscale(p[i].y)})) return false;
    }
    return true;
  }
  ScaledPoint second[kMaxSegmentPoints] = {};
  HalveScaled(p, k, second);
  return SplitLevels(list, p, k, levels - 1) && SplitLevels(list, second, k, levels - 1);
}

inline double Dot(double ax, double ay, double bx, double by) {
  return ax * bx + ay * by;
}

}  // namespace

// The size check keeps the fixed arrays in range, and the copy spares the caller's points from the
// in-place halving. The recursion ends only at level 0, so levels must not be negative.
bool SplitToPieces(PointList& list, const ScaledPoint* scaled, int32_t k, int32_t levels) {
  if (k < 2 || k > kMaxSegmentPoints) return false;
  ScaledPoint p[kMaxSegmentPoints] = {};
  for (int32_t i = 0; i < k; ++i) p[i] = scaled[i];
  return SplitLevels(list, p, k, levels);
}

void CubicBernstein(double* out, double t) {
  const double s = 1 - t;
  out[0] = s * s * s;
  out[1] = 3 * t * s * s;
  out[2] = 3 * t * t * s;
  out[3] = t * t * t;
}

void EvaluateBezierDouble(PointD& out, double t, const PointL* p, int32_t k) {
  if (k <= 1) {
    out = k == 1 ? PointD{double(p[0].x), double(p[0].y)} : PointD{0, 0};
    return;
  }
  const double s = 1 - t;
  double x = s * p[0].x, y = s * p[0].y;
  int32_t binomial = 1;
  double power = 1;
  for (int32_t i = 1; i <= k - 2; ++i) {
    // Steps from one binomial coefficient to the next; multiplying before dividing keeps it exact.
    // For k = 4 the values are 3 and 3. The factor s applied on every pass builds up the falling
    // powers of 1 - t.
    binomial = binomial * (k - i) / i;
    power *= t;
    x = (x + p[i].x * power * binomial) * s;
    y = (y + p[i].y * power * binomial) * s;
  }
  power *= t;
  out = PointD{x + power * p[k - 1].x, y + power * p[k - 1].y};
}

bool ReduceSegmentToCubics(PointList& list, const PointL* points, int32_t k) {
  if (k < 2 || k > kMaxSegmentPoints) return false;
  ScaledPoint scaled[kMaxSegmentPoints] = {};
  for (int32_t i = 0; i < k; ++i) {
    // Widening to 64 bits comes before the multiplication, so large coordinates do not overflow.
    // The 14 fraction bits hold two halvings exactly for up to 8 points, since each halving needs
    // k - 1 bits; beyond that the floor drops low bits.
    scaled[i] = ScaledPoint{int64_t{points[i].x} * 16384, int64_t{points[i].y} * 16384};
  }
  PointList pieces;
  if (!CPointList::AppendPoint(pieces, points[0]) || !SplitToPieces(pieces, scaled, k, 2)) {
    return false;
  }
  for (int32_t piece = 0; piece < 4; ++piece) {
    // Neighbouring pieces share a point: with k = 5 there are 17 points and the pieces start at 0,
    // 4, 8 and 12.
    const PointL* q = pieces.points + piece * (k - 1);
    const PointL a = q[0], b = q[k - 1];
    // The new controls may only move along these two directions, a + alpha * d0 and b + beta * d1,
    // which keeps the end tangents and leaves two unknowns.
    const double d0x = double(q[1].x) - a.x, d0y = double(q[1].y) - a.y;
    const double d1x = double(q[k - 2].x) - b.x, d1y = double(q[k - 2].y) - b.y;
    double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
    for (int32_t j = 1; j <= k; ++j) {
      const double t = double(j) / (k + 1);
      PointD v;
      EvaluateBezierDouble(v, t, q, k);
      double bern[4];
      CubicBernstein(bern, t);
      // The residual is the curve minus a cubic whose controls lie on the ends; the sums below
      // form the normal equations for alpha and beta.
      const double rx = v.x - (bern[0] + bern[1]) * a.x - (bern[2] + bern[3]) * b.x;
      const double ry = v.y - (bern[0] + bern[1]) * a.y - (bern[2] + bern[3]) * b.y;
      c11 += bern[1] * bern[1] * Dot(d0x, d0y, d0x, d0y);
      c12 += bern[1] * bern[2] * Dot(d0x, d0y, d1x, d1y);
      c22 += bern[2] * bern[2] * Dot(d1x, d1y, d1x, d1y);
      x1 += bern[1] * Dot(rx, ry, d0x, d0y);
      x2 += bern[2] * Dot(rx, ry, d1x, d1y);
    }
    // Rows exchanged when the first pivot is zero; a degenerate system keeps the controls
    // on the ends.
    double alpha = 0, beta = 0;
    const double pivot = c11 != 0 ? c11 : c12;
    const double det = c11 * c22 - c12 * c12;
    if (std::fabs(pivot) > 1e-13 && std::fabs(det) > 1e-13) {
      alpha = (x1 * c22 - c12 * x2) / det;
      beta = (c11 * x2 - c12 * x1) / det;
    }
    // A negative factor would turn the end direction round, so the control is put on the end point
    // instead.
    const PointL c1 = alpha < 0 ? a
                                : PointL{ClampToLong(a.x + int64_t{TruncToLong(alpha * d0x)}),
                                         ClampToLong(a.y + int64_t{TruncToLong(alpha * d0y)})};
    const PointL c2 = beta < 0 ? b
                               : PointL{ClampToLong(b.x + int64_t{TruncToLong(beta * d1x)}),
                                        ClampToLong(b.y + int64_t{TruncToLong(beta * d1y)})};
    const PointL seg[3] = {c1, c2, b};
    if (!CPointList::Append(list, seg, 3)) return false;
  }
  return true;
}

bool ReduceBezierDegree(PointList& list, const PointL* points, int32_t n, int32_t segmentSize) {
  if (n <= 0) return true;
  if (segmentSize < 2 || segmentSize > kMaxSegmentPoints) segmentSize = 4;
  if (!CPointList::AppendPoint(list, points[0])) return false;
  // Segments share an end, hence the step of segmentSize - 1. With n = 11 and size 5 the starts
  // are 0, 4 and 8, and the last segment has only 3 points.
  for (int32_t start = 0; start < n - 1; start += segmentSize - 1) {
    const int32_t left = n - start;
    const int32_t k = left < segmentSize ? left : segmentSize;
    const bool ok = k > 3 ? ReduceSegmentToCubics(list, points + start, k)
                          : CPointList::Append(list, points + start, k);
    if (!ok) return false;
  }
  return true;
}

}  // namespace geometry
