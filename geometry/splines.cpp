/*
 * Turns spline control points into cubic Bezier points appended to a caller's PointList, and
 * computes the bounds of quadratic splines. The list builders reserve room for the whole run
 * first, then write through raw pointers and raise the count themselves. Each cubic adds three
 * points and starts at the point before it. B-splines take their controls from thirds of the
 * control polygon's sides; interpolated curves sample parabolas a third and two thirds along a
 * span and fit a cubic through the samples; knot splines evaluate blossoms in doubles.
 */
#include "geometry/splines.h"

#include <algorithm>

#include "geometry/beziers.h"
#include "geometry/steppers.h"

namespace geometry {

namespace {

using i128 = __int128;

// The sum is formed in 64 bits, so extreme coordinates cannot overflow; the division truncates
// toward zero. Near 6 and far 18 give 30 / 3 = 10.
inline int32_t Third(int64_t twice, int64_t once) {
  return ClampToLong((2 * twice + once) / 3);
}
inline PointL ThirdPoint(PointL near, PointL far) {
  return PointL{Third(near.x, far.x), Third(near.y, far.y)};
}
inline PointL MidPoint(PointL a, PointL b) {
  return PointL{static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// Room for the whole output before anything is written.
inline bool ReserveMore(PointList& list, int64_t extra) {
  // Computed in 64 bits and checked against the limit before narrowing, because the list's count
  // is only 16 bits wide.
  const int64_t want = int64_t{list.count} + extra;
  return want <= kMaxListPoints && CPointList::Reserve(list, static_cast<int32_t>(want));
}

}  // namespace

bool BSplineToBeziers(PointList& list, const PointL* p, int32_t n) {
  if (n < 3) return PolylineToBeziers(list, p, n);
  if (!ReserveMore(list, 3 * int64_t{n} + 1)) return false;
  if (!AppendConnectorOrStart(list, p[0])) return false;
  // Taken only after the connector or start is in place, since b[0] must be the point the first
  // cubic leaves from.
  PointL* b = list.points + list.count - 1;  // B0, the start
  list.count = static_cast<uint16_t>(list.count + 3 * n - 3);
  b[1] = ThirdPoint(p[0], p[1]);
  // Each inner point gives a junction midway between its two thirds, which keeps the tangent
  // continuous there. With n = 4 the loop fills b[2] to b[7], and b[1], b[8] and b[9] complete
  // three cubics.
  for (int32_t i = 1; i <= n - 2; ++i) {
    b[3 * i - 1] = ThirdPoint(p[i], p[i - 1]);
    b[3 * i + 1] = ThirdPoint(p[i], p[i + 1]);
    b[3 * i] = MidPoint(b[3 * i - 1], b[3 * i + 1]);
  }
  b[3 * n - 4] = ThirdPoint(p[n - 1], p[n - 2]);
  b[3 * n - 3] = p[n - 1];
  return true;
}

bool BSplineEndsToBeziers(PointList& list, const PointL* p, int32_t n, int16_t endMode) {
  if (n <= 2) return CPointList::AppendSkipDuplicates(list, p, n < 0 ? 0 : n);
  if (!ReserveMore(list, 3 * int64_t{n} + 1)) return false;
  // Only the connector's two controls are added here; the next point pushed, p[0] or the first
  // junction, ends that cubic.
  if (list.count > 0) {
    const PointL connector[2] = {list.points[list.count - 1], p[0]};
    if (!CPointList::Append(list, connector, 2)) return false;
  }
  // Valid for 1 <= i <= n - 2, as it reads both neighbours.
  auto junction = [&](int32_t i) {
    return MidPoint(ThirdPoint(p[i], p[i - 1]), ThirdPoint(p[i], p[i + 1]));
  };
  // Has no bounds check of its own: it relies on the reservation above, which covers the
  // connector, the inner spans and one fixed end.
  auto push = [&](PointL q) { list.points[list.count++] = q; };
  const bool startFixed = endMode == 1;
  const bool endFixed = endMode == 2;
  if (startFixed) {
    push(p[0]);
    push(ThirdPoint(p[0], p[1]));
    push(ThirdPoint(p[1], p[0]));
  }
  push(junction(1));
  for (int32_t i = 1; i <= n - 3; ++i) {
    push(ThirdPoint(p[i], p[i + 1]));
    push(ThirdPoint(p[i + 1], p[i]));
    push(junction(i + 1));
  }
  if (endFixed) {
    push(ThirdPoint(p[n - 2], p[n - 1]));
    push(ThirdPoint(p[n - 1], p[n - 2]));
    push(p[n - 1]);
  }
  return true;
}

// The parabola through p[0..2] fades into the one through p[1..3]. The weights total 512: t = 512
// gives p[1], 768 an even mix, 1024 gives p[2].
void EvaluateBlendedSpline(PointL& out, int32_t t, const PointL* p) {
  PointL a, b;
  QuadCurvePointAt(a, t, p[0], p[1], p[2]);
  QuadCurvePointAt(b, t - 512, p[1], p[2], p[3]);
  out.x = ClampToLong((int64_t{t - 512} * b.x + int64_t{1024 - t} * a.x) / 512);
  out.y = ClampToLong((int64_t{t - 512} * b.y + int64_t{1024 - t} * a.y) / 512);
}

// Solves B(1/3) = a and B(2/3) = b for the controls, giving c1 = (18a - 9b - 5p + 2q) / 6; the
// second control is the same formula with the ends swapped. For p = 0, q = 27, a = 9, b = 18 the
// controls are 9 and 18.
void BezierThroughThirds(PointL p, PointL q, PointL a, PointL b, PointL* controls) {
  auto c = [](int64_t p0, int64_t q0, int64_t a0, int64_t b0) {
    return ClampToLong(
        static_cast<int64_t>((2 * (9 * i128{a0} + q0) - 9 * i128{b0} - 5 * i128{p0}) / 6));
  };
  controls[0] = PointL{c(p.x, q.x, a.x, b.x), c(p.y, q.y, a.y, b.y)};
  controls[1] = PointL{c(q.x, p.x, b.x, a.x), c(q.y, p.y, b.y, a.y)};
}

void BlendedSegmentToBezier(const PointL* p, PointL start, PointL end, PointL* out) {
  PointL a, b;
  // The span runs over t = 512 to 1024, so its thirds fall at 682.7 and 853.3, rounded here.
  EvaluateBlendedSpline(a, 683, p);
  EvaluateBlendedSpline(b, 853, p);
  BezierThroughThirds(start, end, a, b, out);
  out[2] = end;
}

void ParabolaSegmentToBezier(int32_t t1, int32_t t2, const PointL* parabola, PointL start,
                             PointL end, PointL* out) {
  PointL a, b;
  QuadCurvePointAt(a, t1, parabola[0], parabola[1], parabola[2]);
  QuadCurvePointAt(b, t2, parabola[0], parabola[1], parabola[2]);
  BezierThroughThirds(start, end, a, b, out);
  out[2] = end;
}

bool InterpolatingSplineToBeziers(PointList& list, const PointL* p, int32_t n, int16_t close) {
  if (n <= 1) return true;
  if (n == 2) return PolylineToBeziers(list, p, n);
  if (!ReserveMore(list, 3 * int64_t{n})) return false;
  const bool loop = p[n - 1] == p[0];
  if (!AppendConnectorOrStart(list, p[0])) return false;
  PointL* out = list.points + list.count;
  list.count = static_cast<uint16_t>(list.count + 3 * n - 3);
  for (int32_t i = 0; i <= n - 2; ++i, out += 3) {
    if (i == 0) {
      if (loop) {
        // The last point repeats the first, so the neighbour before the start is p[n - 2];
        // likewise p[1] follows the end in the last span.
        const PointL q[4] = {p[n - 2], p[0], p[1], p[2]};
        BlendedSegmentToBezier(q, p[0], p[1], out);
      } else {
        // An open curve has no point before p[0], so the first parabola is used alone over its
        // first half, t = 0 to 512. The last span uses the second half of the final parabola.
        ParabolaSegmentToBezier(171, 341, p, p[0], p[1], out);
      }
    } else if (i == n - 2) {
      if (loop) {
        const PointL q[4] = {p[n - 3], p[n - 2], p[n - 1], p[1]};
        BlendedSegmentToBezier(q, p[n - 2], p[n - 1], out);
      } else {
        ParabolaSegmentToBezier(683, 853, p + n - 3, p[n - 2], p[n - 1], out);
      }
    } else {
      BlendedSegmentToBezier(p + i - 1, p[i], p[i + 1], out);
    }
  }
  // Closes to the list's first point, which need not be p[0] when the list already held points.
  if (!loop && close) return AppendLineAsBezier(list, list.points[list.count - 1], list.points[0]);
  return true;
}

namespace {

struct PointDD {
  double x, y;
};

// The blossom of span i (knots[i]..knots[i+1]) at (t1, t2, t3), by de Boor's triangle.
PointDD Blossom(const PointL* p, const double* u, int32_t i, const double t[3]) {
  PointDD d[4];
  for (int j = 0; j < 4; ++j) d[j] = PointDD{double(p[i - 3 + j].x), double(p[i - 3 + j].y)};
  for (int r = 1; r <= 3; ++r) {
    // Runs downward so that d[j - 1] still holds the previous level's value.
    for (int j = 3; j >= r; --j) {
      const int32_t k = i - 3 + j;
      const double span = u[k + 4 - r] - u[k];
      // Repeated knots can make the span zero; alpha 0 then keeps d[j - 1] and avoids a division
      // by zero.
      const double alpha = span != 0 ? (t[r - 1] - u[k]) / span : 0;
      d[j] = PointDD{(1 - alpha) * d[j - 1].x + alpha * d[j].x,
                     (1 - alpha) * d[j - 1].y + alpha * d[j].y};
    }
  }
  return d[3];
}

}  // namespace

// The Bezier controls of a knot span a..b are its blossoms at aaa, aab, abb and bbb. Knots
// 0,0,0,0,1,1,1,1 with four points give those points back.
bool KnotSplineToBeziers(PointList& list, const PointL* p, const double* u, int32_t n) {
  if (n < 4) return CPointList::AppendSkipDuplicates(list, p, n < 0 ? 0 : n);
  if (!ReserveMore(list, 3 * int64_t{n} - 8)) return false;
  for (int32_t i = 3; i < n; ++i) {
    const double a = u[i], b = u[i + 1];
    const double args[4][3] = {{a, a, a}, {a, a, b}, {a, b, b}, {b, b, b}};
    // Later spans skip their first point, already written as the previous span's end: 4 + 3(n - 4)
    // = 3n - 8 points in all.
    for (int k = i == 3 ? 0 : 1; k < 4; ++k) {
      const PointDD q = Blossom(p, u, i, args[k]);
      list.points[list.count++] = PointL{TruncToLong(q.x), TruncToLong(q.y)};
    }
  }
  return true;
}

namespace {

// The point of the quadratic spline of a triple at t / 1024 over the span from the middle of
// AB to the middle of BC (t 256 to 768 covers it).
int32_t TriplePoint(int32_t u, int32_t v, int32_t w, int32_t t) {
  const double s = (t - 256) / 512.0;
  const double m0 = (double(u) + v) / 2, m1 = (double(v) + w) / 2;
  return RoundToLong((1 - s) * (1 - s) * m0 + 2 * s * (1 - s) * v + s * s * m1);
}

void WidenByTriple(int32_t u, int32_t v, int32_t w, int32_t& lo, int32_t& hi) {
  // Takes in the control values themselves, so the box can be larger than the curve's own extent.
  lo = std::min({lo, u, v, w});
  hi = std::max({hi, u, v, w});
  const int64_t l = int64_t(u) + w - 2 * int64_t(v);
  if (l == 0) return;
  // Where the slope is zero: s = (u - v) / l, with t = 256 + 512s. For 10, 0, 30, l is 40 and t is
  // 384, where the curve's value is 3.75, rounded to 4.
  const int64_t t = (256 * (3 * int64_t(u) + w - 4 * int64_t(v)) + l / 2) / l;
  if (t <= 0 || t > 1024) return;
  const int32_t p = TriplePoint(u, v, w, int32_t(t));
  lo = std::min(lo, p);
  hi = std::max(hi, p);
}

BoundsL TripleBounds(PointL a, PointL b, PointL c) {
  BoundsL r = kEmptyBounds;
  WidenByTriple(a.x, b.x, c.x, r.left, r.right);
  WidenByTriple(a.y, b.y, c.y, r.top, r.bottom);
  return r;
}

}  // namespace

BoundsL ComputeSplineBounds(const PointL* p, uint16_t n) {
  BoundsL result = kEmptyBounds;
  if (!p) return result;
  if (n < 3) {
    ExtendBoundsByPoints(result, p, n);
    return result;
  }
  // A closed polygon has one more span, around the shared end point, which the loop below does not
  // reach.
  if (p[0] == p[n - 1]) result = TripleBounds(p[n - 2], p[0], p[1]);
  for (uint16_t i = 0; i + 2 < n; ++i)
    UnionBounds(result, TripleBounds(p[i], p[i + 1], p[i + 2]), result);
  return result;
}

}  // namespace geometry
