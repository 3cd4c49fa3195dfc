/*
 * Answers two nearest-point questions, one for flattened paths and one for a cubic Bezier. The
 * path search passes its best distance so far to DistanceToSegment as a limit, so a segment is
 * tested by its bounding box before any foot is computed. The curve search isolates the roots of a
 * degree-5 polynomial by counting sign changes and halving, then compares the points found with
 * the curve's two ends.
 */
#include "geometry/nearest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/fixedtrig.h"
#include "geometry/reduce.h"

namespace geometry {

namespace {

// Widened to 64 bits because two coordinates can lie up to 4294967295 apart, which overflows
// int32_t but fits the unsigned result.
inline uint32_t AbsDiff(int32_t a, int32_t b) {
  const int64_t d = int64_t{a} - b;
  return static_cast<uint32_t>(d < 0 ? -d : d);
}

// The end with the smaller (or larger) coordinate; b on ties.
inline PointL SmallerX(PointL a, PointL b) {
  return a.x < b.x ? a : b;
}
inline PointL LargerX(PointL a, PointL b) {
  return a.x > b.x ? a : b;
}
inline PointL SmallerY(PointL a, PointL b) {
  return a.y < b.y ? a : b;
}
inline PointL LargerY(PointL a, PointL b) {
  return a.y > b.y ? a : b;
}

}  // namespace

// Points on an edge count as inside. For the box 0, 0, 10, 10 the point (-1, 12) has column 0 and
// row 2, giving 6.
uint16_t ClassifyPointAgainstBox(PointL p, const BoundsL& box) {
  const uint16_t column = p.x < box.left ? 0 : (p.x > box.right ? 2 : 1);
  const uint16_t row = p.y < box.top ? 0 : (p.y > box.bottom ? 2 : 1);
  return static_cast<uint16_t>(3 * row + column);
}

double SegmentSlope(PointL a, PointL b) {
  const int64_t dx = int64_t{b.x} - a.x;
  if (dx == 0) return kVerticalSlope;
  return static_cast<double>(int64_t{b.y} - a.y) / static_cast<double>(dx);
}

// Intersects y = m x + k1 with the perpendicular y = n x + k2. For a (0, 0), b (10, 10) and p (0,
// 10), n is -1 and k2 is 10, so the foot is (5, 5).
PointL PerpendicularFoot(PointL p, PointL a, PointL b, double m, bool clamp) {
  const double n = -1 / m;
  const double k1 = a.y - a.x * m;
  const double k2 = p.y - n * p.x;
  const int32_t x = TruncToLong((k2 - k1) / (m - n));
  const int32_t y = TruncToLong(x * n + k2);
  PointL foot{x, y};
  if (!clamp) return foot;
  const int32_t minX = a.x < b.x ? a.x : b.x, maxX = a.x > b.x ? a.x : b.x;
  if (foot.x < minX) {
    foot = SmallerX(a, b);
  } else if (foot.x > maxX) {
    foot = LargerX(a, b);
  }
  // On a steep segment x can stay in range while y overshoots: with a (0, 0), b (1, 100) and p (0,
  // 150) the foot truncates to (1, 149), and this step moves it to b.
  const int32_t minY = a.y < b.y ? a.y : b.y, maxY = a.y > b.y ? a.y : b.y;
  if (foot.y < minY) {
    foot = SmallerY(a, b);
  } else if (foot.y > maxY) {
    foot = LargerY(a, b);
  }
  return foot;
}

uint32_t DistanceToSegment(const PathPiece& piece, PointL p, uint16_t j, PointL* nearest,
                           uint32_t limit) {
  if (j + 1 >= piece.points.count) return kNoDistance;
  const PointL a = piece.points.points[j], b = piece.points.points[j + 1];
  const BoundsL box{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x > b.x ? a.x : b.x,
                    a.y > b.y ? a.y : b.y};
  const uint16_t code = ClassifyPointAgainstBox(p, box);
  const uint16_t row = code / 3, column = code % 3;
  const uint32_t dy = row == 0 ? AbsDiff(p.y, box.top) : (row == 2 ? AbsDiff(p.y, box.bottom) : 0);
  const uint32_t dx =
      column == 0 ? AbsDiff(p.x, box.left) : (column == 2 ? AbsDiff(p.x, box.right) : 0);
  // The exact distance is at least the box distance, so a farther box cannot win.
  if ((dx > dy ? dx : dy) > limit) return kNoDistance;
  PointL q{0x7FFFFFFF, 0x7FFFFFFF};
  const double m = SegmentSlope(a, b);
  // Vertical and horizontal segments must be settled before PerpendicularFoot, which needs a
  // finite, nonzero slope. A segment whose ends coincide also lands here and yields that point.
  if (a.x == b.x) {
    q = row == 0 ? SmallerY(a, b) : (row == 2 ? LargerY(a, b) : PointL{a.x, p.y});
  } else if (m == 0) {
    q = column == 0 ? SmallerX(a, b) : (column == 2 ? LargerX(a, b) : PointL{p.x, a.y});
  } else if (m > 0) {
    // When y grows with x the ends sit at box corners 0 and 8, so a point in either region is
    // nearest to that end. Elsewhere the foot can still miss the segment, hence the clamp.
    q = code == 0 ? SmallerX(a, b)
                  : (code == 8 ? LargerX(a, b) : PerpendicularFoot(p, a, b, m, true));
  } else {
    q = code == 2 ? LargerX(a, b)
                  : (code == 6 ? SmallerX(a, b) : PerpendicularFoot(p, a, b, m, true));
  }
  if (nearest) *nearest = q;
  return PointDistance(p, q);
}

bool FindNearestPolylineSegment(PointL point, uint16_t* pieceIndex, uint16_t* segmentIndex,
                                PointL* nearest, const Path& path) {
  uint32_t best = kNoDistance;
  bool found = false;
  for (uint16_t i = 0; i < path.count(); ++i) {
    const PathPiece* piece = path.piece(i);
    if (!piece || piece->points.count < 2) continue;
    for (uint16_t j = 0; j + 1 < piece->points.count; ++j) {
      PointL candidate;
      // A rejected segment leaves candidate unset, but its kNoDistance is never below best, so the
      // next line skips it before candidate is read.
      const uint32_t d = DistanceToSegment(*piece, point, j, &candidate, best);
      if (d >= best) continue;
      best = d;
      found = true;
      if (pieceIndex) *pieceIndex = i;
      if (segmentIndex) *segmentIndex = j;
      if (nearest) *nearest = candidate;
    }
  }
  return found;
}

namespace {

constexpr double kInchesPerUnit = 3.937007874015748e-05;
constexpr int kRootDegree = 5;
constexpr int kMaxRootDepth = 12;
constexpr double kFlatEnough = 0.0002;

// The degree-5 Bezier whose roots are the parameters where (B(t) - P) . B'(t) = 0.
void NearestPointPolynomial(PointD p, const PointD* v, PointD* w) {
  // Entry [j][i] is C(2,j) C(3,i) / C(5,i+j), the weight for multiplying a quadratic and a cubic
  // in Bernstein form; [1][0] is 2 * 1 / 5 = 0.4.
  static constexpr double kProducts[3][4] = {
      {1.0, 0.6, 0.3, 0.1}, {0.4, 0.6, 0.6, 0.4}, {0.1, 0.3, 0.6, 1.0}};
  PointD c[4], d[3];
  for (int i = 0; i < 4; ++i) c[i] = {v[i].x - p.x, v[i].y - p.y};
  for (int i = 0; i < 3; ++i) d[i] = {(v[i + 1].x - v[i].x) * 3.0, (v[i + 1].y - v[i].y) * 3.0};
  // Evenly spaced x values make the curve's x equal to its parameter, so a crossing of the x axis
  // reads directly as t.
  for (int i = 0; i <= kRootDegree; ++i) w[i] = {double(i) / kRootDegree, 0.0};
  for (int k = 0; k <= kRootDegree; ++k) {
    for (int i = std::max(0, k - 2); i <= std::min(k, 3); ++i) {
      const int j = k - i;
      w[i + j].y += (d[j].x * c[i].x + d[j].y * c[i].y) * kProducts[j][i];
    }
  }
}

// The curve crosses the axis at most as often as its control polygon does, so zero changes rule
// out a crossing. Zero counts as positive.
int SignChanges(const PointD* w) {
  int changes = 0;
  bool negative = w[0].y < 0;
  for (int i = 1; i <= kRootDegree; ++i) {
    const bool now = w[i].y < 0;
    if (now != negative) ++changes;
    negative = now;
  }
  return changes;
}

// Whether every inner control point lies so close to the chord that the lines through the
// farthest above and below cut the x axis less than twice the tolerance apart.
bool FlatEnough(const PointD* w) {
  const double a = w[0].y - w[kRootDegree].y;
  const double b = w[kRootDegree].x - w[0].x;
  const double c = w[0].x * w[kRootDegree].y - w[kRootDegree].x * w[0].y;
  // A chord parallel to the x axis has no single intercept to divide for, so the caller keeps
  // halving.
  if (a == 0) return false;
  double above = 0, below = 0;
  for (int i = 1; i < kRootDegree; ++i) {
    const double value = a * w[i].x + b * w[i].y + c;
    if (value > above)
      above = value;
    else if (value < below)
      below = value;
  }
  // Both values are the intercepts negated, which is harmless because only the gap between them is
  // used.
  const double first = (c - above) / a, second = (c - below) / a;
  return 0.5 * std::fabs(first - second) < kFlatEnough;
}

double ChordIntercept(const PointD* w) {
  const double dx = w[kRootDegree].x - w[0].x, dy = w[kRootDegree].y - w[0].y;
  if (dy == 0) return 0.5 * (w[0].x + w[kRootDegree].x);
  return w[0].x - w[0].y * dx / dy;
}

// De Casteljau at one half: the two halves' control points.
void SplitInHalves(const PointD* w, PointD* left, PointD* right) {
  PointD row[kRootDegree + 1];
  std::copy(w, w + kRootDegree + 1, row);
  for (int level = 0; level <= kRootDegree; ++level) {
    left[level] = row[0];
    right[kRootDegree - level] = row[kRootDegree - level];
    for (int i = 0; i < kRootDegree - level; ++i)
      row[i] = {0.5 * (row[i].x + row[i + 1].x), 0.5 * (row[i].y + row[i + 1].y)};
  }
}

// Appends the roots in 0..1, left to right; at most 2^depth leaves, each one root.
void FindRoots(const PointD* w, int depth, std::vector<double>& roots) {
  const int changes = SignChanges(w);
  if (changes == 0) return;
  // Ends the recursion even if several sign changes remain; the interval is then 1/4096 wide and
  // its midpoint stands for them all.
  if (depth >= kMaxRootDepth) {
    roots.push_back(0.5 * (w[0].x + w[kRootDegree].x));
    return;
  }
  if (changes == 1 && FlatEnough(w)) {
    roots.push_back(ChordIntercept(w));
    return;
  }
  PointD left[kRootDegree + 1], right[kRootDegree + 1];
  SplitInHalves(w, left, right);
  // Left before right keeps the roots ascending, which decides ties in NearestPointOnCurve.
  FindRoots(left, depth + 1, roots);
  FindRoots(right, depth + 1, roots);
}

}  // namespace

double NearestPointOnCurve(PointL point, const PointL* v) {
  const PointD p{point.x * kInchesPerUnit, point.y * kInchesPerUnit};
  PointD scaled[4];
  for (int i = 0; i < 4; ++i) scaled[i] = {v[i].x * kInchesPerUnit, v[i].y * kInchesPerUnit};
  PointD w[kRootDegree + 1];
  NearestPointPolynomial(p, scaled, w);
  std::vector<double> roots;
  FindRoots(w, 0, roots);

  // The ends are compared separately because the nearest point can be an end where the dot product
  // is not zero, and no root would report it.
  double best = 0;
  double bestDistance = PointDistanceDouble(point, v[0]);
  for (double t : roots) {
    PointD on;
    EvaluateBezierDouble(on, t, v, 4);
    const PointL whole{static_cast<int32_t>(on.x), static_cast<int32_t>(on.y)};
    const double distance = PointDistanceDouble(point, whole);
    if (distance < bestDistance) {
      best = t;
      bestDistance = distance;
    }
  }
  if (PointDistanceDouble(point, v[3]) < bestDistance) best = 1.0;
  return best;
}

}  // namespace geometry
