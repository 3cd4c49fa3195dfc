/*
 * Turns runs of integer points into chains of cubic Beziers, with optional thinning first; it also
 * fits single floating-point cubics and intersects lines. FitCurveToPoints picks the corner
 * indices, FitRuns cuts the run there and chooses the end tangents, and FitRun fits each stretch,
 * splitting it where the error is largest. The output list holds the first point and then three
 * points per segment, so segments must be appended in curve order. Leg lengths are computed once
 * in FitRuns and passed down as offsets into one array.
 */
#include "geometry/fitting.h"

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/fixedtrig.h"
#include "geometry/reduce.h"

namespace geometry {

namespace {

using i128 = __int128;

inline int64_t Sign(int64_t v) {
  return (v > 0) - (v < 0);
}
inline int64_t Abs64(int64_t v) {
  return v < 0 ? -v : v;
}

// Walks a run of points: from vertex to vertex, passing over repeats; in a nonzero mode also
// through the unit steps of sides at most 17 units long.
class Walker {
 public:
  // Needs at least one point, because p[0] is read at once. The array is read throughout the walk,
  // so it must not change before the walk ends.
  Walker(const PointL* p, int32_t n, bool unitSteps) : p_(p), n_(n), unitSteps_(unitSteps) {
    pos_ = p[0];
    SkipRepeats();
  }
  const PointL& pos() const { return pos_; }
  bool AtEnd() const { return next_ >= n_; }
  // Moves one step; false at the end.
  bool Step() {
    if (AtEnd()) return false;
    const PointL target = p_[next_];
    // The extent is taken over the whole side, not from pos_, so the choice between unit steps and
    // a jump stays the same until the side is finished.
    const PointL from = p_[next_ - 1];
    const int64_t dx = int64_t{target.x} - from.x, dy = int64_t{target.y} - from.y;
    const int64_t extent = dx != 0 ? Abs64(dx) : Abs64(dy);
    if (unitSteps_ && extent <= 17) {
      // Both coordinates move together until one matches the target, then the other goes on alone:
      // from (0,0) to (3,1) the stops are (1,1), (2,1) and (3,1).
      pos_ = PointL{static_cast<int32_t>(pos_.x + Sign(int64_t{target.x} - pos_.x)),
                    static_cast<int32_t>(pos_.y + Sign(int64_t{target.y} - pos_.y))};
    } else {
      pos_ = target;
    }
    if (pos_ == target) {
      ++next_;
      SkipRepeats();
    }
    return true;
  }

 private:
  // Leaves next_ at a vertex that differs from pos_, or at n_. Trailing repeats are therefore used
  // up too, and AtEnd is true as soon as the last distinct point is reached.
  void SkipRepeats() {
    while (next_ < n_ && p_[next_] == pos_) ++next_;
  }
  const PointL* p_;
  int32_t n_;
  bool unitSteps_;
  int32_t next_ = 1;
  PointL pos_;
};

struct Vec {
  int64_t x, y;
};
// Doubled coordinate differences reach about 2^33, so their products can pass 2^64 and need 128
// bits.
inline i128 Cross(const Vec& a, const Vec& b) {
  return i128{a.x} * b.y - i128{a.y} * b.x;
}
inline i128 Length2(const Vec& v) {
  return i128{v.x} * v.x + i128{v.y} * v.y;
}
// Inside the wedge from a to b.
inline bool InWedge(const Vec& v, const Vec& a, const Vec& b) {
  // Side a belongs to the wedge and side b does not. With a = (20,-1) and b = (20,1), the vector
  // (40,0) is inside, but (40,2), lying exactly on b, is outside.
  return Cross(v, b) > 0 && Cross(v, a) <= 0;
}

}  // namespace

// From each kept point K it narrows a wedge of directions that still pass through the tolerance
// squares of the points accepted so far, and keeps the last accepted point as the next K. The
// first and last positions survive; a list of identical points shrinks to one.
int32_t ReducePoints(PointL* points, int32_t n, int16_t mode, int32_t tolerance) {
  if (n <= 2) return n;
  std::vector<PointL> kept;
  kept.reserve(static_cast<size_t>(n));
  kept.push_back(points[0]);
  Walker walker(points, n, mode != 0);
  const int64_t t = tolerance;
  while (!walker.AtEnd()) {
    const PointL k = walker.pos();
    walker.Step();
    if (!walker.AtEnd()) {
      // Extend the run through every point the wedge from K still accepts.
      auto corners = [&](const PointL& p, Vec& v, Vec& lo, Vec& hi) {
        // Coordinates are doubled while the tolerance is not, so the square reaches tolerance / 2
        // units each way. For K = (0,0), p = (10,0) and t = 1, v is (20,0) and the corners are
        // (20,-1) and (20,1).
        v = Vec{2 * (int64_t{p.x} - k.x), 2 * (int64_t{p.y} - k.y)};
        const Vec side{t * Sign(v.y), -t * Sign(v.x)};
        lo = Vec{v.x + side.x, v.y + side.y};
        hi = Vec{v.x - side.x, v.y - side.y};
      };
      Vec v, a, b;
      corners(walker.pos(), v, a, b);
      i128 length = Length2(v);
      // The point right after K is accepted without a test, so each pass advances by at least one
      // step and the outer loop ends.
      Walker end = walker;
      while (!walker.AtEnd()) {
        walker.Step();
        Vec w, lo, hi;
        corners(walker.pos(), w, lo, hi);
        const i128 l2 = Length2(w);
        // A point nearer to K than the last accepted one ends the run even inside the wedge, so a
        // run that doubles back keeps its turning point.
        if (!(l2 >= length && InWedge(w, a, b))) break;
        end = walker;
        // Each side moves only inwards: a corner outside the current wedge leaves that side as it
        // was, since the earlier points still limit it.
        if (InWedge(lo, a, b)) a = lo;
        if (InWedge(hi, a, b)) b = hi;
        length = l2;
      }
      // The loop may have stepped onto a rejected point. Going back to the last accepted one lets
      // the rejected point be tested again from the new K.
      walker = end;
    }
    kept.push_back(walker.pos());
  }
  // Unit steps may keep points between the vertices; when that would not fit the caller's
  // array the points are left as they were.
  if (static_cast<int64_t>(kept.size()) > n) return n;
  for (size_t i = 0; i < kept.size(); ++i) points[i] = kept[i];
  return static_cast<int32_t>(kept.size());
}

// The caller's points stay untouched, as the thinning runs on the copy. Mode 0 visits only the
// vertices, so each pass can lower the count but not raise it.
std::unique_ptr<PointList> ReducePointsCopy(const PointL* points, int32_t n,
                                            int32_t reductionTolerance) {
  std::unique_ptr<PointList> copy = foundation::TryNew<PointList>();
  if (!copy || !CPointList::Append(*copy, points, n)) return nullptr;
  int32_t count = ReducePoints(copy->points, copy->count, 0, 1);
  count = ReducePoints(copy->points, count, 0, 1);
  if (reductionTolerance != 0) {
    // ReducePoints accepts half its tolerance on each side, so doubling makes reductionTolerance
    // the real reach: 3 is passed as 6 and allows 3 units. The product is formed in 64 bits and
    // clamped.
    count = ReducePoints(copy->points, count, 0, ClampToLong(2 * int64_t{reductionTolerance}));
  }
  copy->count = static_cast<uint16_t>(count);
  return copy;
}

std::unique_ptr<PointList> FitCurveWithReduction(const PointL* points, int32_t n,
                                                 int32_t reductionTolerance, int16_t mode,
                                                 int32_t tolerance) {
  std::unique_ptr<PointList> reduced = ReducePointsCopy(points, n, reductionTolerance);
  if (!reduced) return nullptr;
  return FitCurveToPoints(reduced->points, reduced->count, mode, tolerance);
}

namespace {

struct CornerRule {
  int16_t angle;
  int32_t ratio;  // 16 fraction bits
};

// Indexed by mode; entry 0 is not reached, because FitCurveToPoints handles modes up to 0 before
// the lookup. Angles are in tenths of a degree. Mode 1 accepts angles up to 140 degrees or a
// length ratio from 192512 / 65536 = 2.9375; higher modes are stricter on both.
constexpr CornerRule kCornerRules[20] = {
    {1800, 65536},  {1400, 192512}, {1380, 200704}, {1357, 208896}, {1331, 217088},
    {1301, 225280}, {1268, 233472}, {1231, 241664}, {1191, 249856}, {1147, 258048},
    {1100, 262144}, {1052, 266240}, {998, 274432},  {938, 282624},  {872, 290816},
    {800, 299008},  {722, 307200},  {638, 315392},  {548, 323584},  {452, 331776}};

// The corner search's length estimate: larger + smaller / 2 - smaller / 16.
inline int64_t CornerLength(PointL a, PointL b) {
  const int64_t dx = Abs64(int64_t{a.x} - b.x), dy = Abs64(int64_t{a.y} - b.y);
  const int64_t larger = dx > dy ? dx : dy, smaller = dx > dy ? dy : dx;
  return larger + smaller / 2 - smaller / 16;
}

inline VectorD Diff(PointL a, PointL b) {
  return VectorD{double(a.x) - double(b.x), double(a.y) - double(b.y)};
}

inline int16_t Direction(PointL from, PointL to) {
  return VectorAngle(ClampToLong(int64_t{to.x} - from.x), ClampToLong(int64_t{to.y} - from.y), 1,
                     1);
}

}  // namespace

int16_t AngleBetweenDirections(int16_t a, int16_t b) {
  // The % operator keeps the sign of the dividend, hence the added 3600. For a = 3500 and b = 100,
  // -3400 becomes 200; results above 1800 are folded back, so the range is 0 to 1800.
  int32_t d = ((int32_t{b} - a) % 3600 + 3600) % 3600;
  if (d > 1800) d = 3600 - d;
  return static_cast<int16_t>(d);
}

// A cheap estimate that is zero only for coinciding points: differences of 30 and 40 give 55,
// where the true length is 50. The fit uses only the ratios of these lengths.
int64_t ChordLength(PointL a, PointL b) {
  const int64_t dx = Abs64(int64_t{a.x} - b.x), dy = Abs64(int64_t{a.y} - b.y);
  return dx > dy ? dx + dy / 2 : dy + dx / 2;
}

// A run counts as closed when its last point equals its first; point 0 is then tested as well,
// with p[n - 2] as its predecessor. Open runs always report both ends.
int32_t FindCorners(const PointL* p, int32_t n, int32_t ratio, int32_t angle, int32_t* indices) {
  if (n < 2) return 0;
  const bool closed = p[n - 1] == p[0];
  int32_t count = 1;
  // For a closed run, -1 only holds the slot until the first corner found takes it over. If none
  // is found, the returned count is 0.
  indices[0] = closed ? -1 : 0;
  bool replaced = false;
  for (int32_t i = closed ? 0 : 1; i <= n - 2; ++i) {
    const PointL prev = i == 0 ? p[n - 2] : p[i - 1];
    const PointL next = p[i + 1];
    // Both directions point away from p[i], so a straight passage gives 1800 and a sharp spike
    // gives a value near 0. That is why small angles count as corners.
    const int16_t d1 = Direction(p[i], prev), d2 = Direction(p[i], next);
    const double l1 = double(CornerLength(p[i], prev)), l2 = double(CornerLength(p[i], next));
    const double longer = l1 > l2 ? l1 : l2, shorter = l1 > l2 ? l2 : l1;
    const bool corner = AngleBetweenDirections(d1, d2) <= angle ||
                        (shorter > 0 ? 65536.0 * longer / shorter >= ratio : longer > 0);
    if (!corner) continue;
    if (closed && !replaced) {
      indices[0] = i;
      replaced = true;
    } else {
      indices[count++] = i;
    }
  }
  // In a closed run with a corner at point 0, the last point is the same corner and must end the
  // final stretch. Otherwise FitRuns closes the loop through point 0 itself.
  if (!closed || indices[0] == 0) indices[count++] = n - 1;
  if (closed && !replaced) return 0;
  return count;
}

// Solves a 2 by 2 least-squares system for the lengths of the two control arms along the given end
// tangents. The tangents need not have unit length, because the solved factors scale them.
void GenerateFitBezier(const PointL* p, int32_t m, VectorD t0, VectorD t1, const double* legs,
                       PointL* out) {
  const PointL a = p[0], b = p[m - 1];
  out[0] = a;
  out[3] = b;
  double total = 0;
  for (int32_t i = 0; i + 1 < m; ++i) total += legs[i];
  const VectorD r1{-t1.x, -t1.y};  // the end tangent reversed
  double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
  double run = 0;
  for (int32_t i = 0; i < m; ++i) {
    if (i) run += legs[i - 1];
    // When all legs are zero, the parameters are spread evenly by index, which avoids a division
    // by zero.
    const double u = total > 0 ? run / total : (m > 1 ? double(i) / (m - 1) : 0);
    double bern[4];
    CubicBernstein(bern, u);
    const VectorD a1{t0.x * bern[1], t0.y * bern[1]};
    const VectorD a2{r1.x * bern[2], r1.y * bern[2]};
    c11 += a1.x * a1.x + a1.y * a1.y;
    c12 += a1.x * a2.x + a1.y * a2.y;
    c22 += a2.x * a2.x + a2.y * a2.y;
    // What remains after subtracting the curve with both controls on their anchors; the two arms
    // have to account for this remainder.
    const double rx = p[i].x - (bern[0] + bern[1]) * a.x - (bern[2] + bern[3]) * b.x;
    const double ry = p[i].y - (bern[0] + bern[1]) * a.y - (bern[2] + bern[3]) * b.y;
    x1 += rx * a1.x + ry * a1.y;
    x2 += rx * a2.x + ry * a2.y;
  }
  const double pivot = c11 != 0 ? c11 : c12;
  const double det = c11 * c22 - c12 * c12;
  // A zero tangent, for example, leaves the arm lengths undetermined. The controls then go to the
  // thirds of the chord: a dx of 10 gives offsets 3 and 6.
  if (std::fabs(det) <= 1e-10 || std::fabs(pivot) <= 1e-10) {
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    out[1] = PointL{ClampToLong(a.x + dx / 3), ClampToLong(a.y + dy / 3)};
    out[2] = PointL{ClampToLong(a.x + 2 * dx / 3), ClampToLong(a.y + 2 * dy / 3)};
    return;
  }
  const double alpha = (x1 * c22 - c12 * x2) / det;
  const double beta = (c11 * x2 - c12 * x1) / det;
  // A negative factor would send the arm backwards from its anchor, so the control stays on the
  // anchor instead.
  out[1] = alpha < 0 ? a
                     : PointL{ClampToLong(a.x + int64_t{TruncToLong(alpha * t0.x)}),
                              ClampToLong(a.y + int64_t{TruncToLong(alpha * t0.y)})};
  out[2] = beta < 0 ? b
                    : PointL{ClampToLong(b.x + int64_t{TruncToLong(beta * r1.x)}),
                             ClampToLong(b.y + int64_t{TruncToLong(beta * r1.y)})};
}

double ComputeFitError(int32_t& worstIndex, const PointL* p, int32_t m, const double* legs,
                       const PointL* cubic) {
  if (m <= 4) return -1;
  double total = 0;
  for (int32_t i = 0; i + 1 < m; ++i) total += legs[i];
  double run = 0, worst = -1;
  for (int32_t i = 0; i <= m - 3; ++i) {
    if (i) run += legs[i - 1];
    // Skipping the first two points, and stopping at m - 3, gives each half of a later split at
    // least three points.
    if (i < 2) continue;
    const double u = total > 0 ? run / total : double(i) / (m - 1);
    PointD q;
    EvaluateBezierDouble(q, u, cubic, 4);
    // This is the distance at the point's own parameter, not to the nearest spot on the curve, so
    // it can overstate the gap.
    const double d = std::hypot(q.x - p[i].x, q.y - p[i].y);
    if (d > worst) {
      worst = d;
      worstIndex = i;
    }
  }
  return worst;
}

// Returns the number of segments appended, or -1 when the list cannot grow, in which case earlier
// segments stay in out. Pieces of up to seven points are accepted without measuring their error,
// so the tolerance is not enforced for them.
int32_t FitRun(const PointL* p, int32_t m, VectorD t0, VectorD t1, PointList& out,
               const double* legs, double tolerance) {
  if (m < 2) return 0;
  // Runs split at their worst point; pending pieces wait on a stack so that a long run cannot
  // recurse deeply. The second half is pushed first so the output stays in order.
  struct Pending {
    int32_t start, end;
    VectorD t0, t1;
  };
  std::vector<Pending> stack{{0, m - 1, t0, t1}};
  int32_t segments = 0;
  while (!stack.empty()) {
    const Pending job = stack.back();
    stack.pop_back();
    const PointL* q = p + job.start;
    const int32_t count = job.end - job.start + 1;
    PointL cubic[4];
    if (count == 2) {
      // Two points give a straight segment and the tangents are ignored. Doubles keep the doubled
      // coordinate from overflowing.
      cubic[1] = PointL{TruncToLong((2.0 * q[0].x + q[1].x) / 3),
                        TruncToLong((2.0 * q[0].y + q[1].y) / 3)};
      cubic[2] = PointL{TruncToLong((q[0].x + 2.0 * q[1].x) / 3),
                        TruncToLong((q[0].y + 2.0 * q[1].y) / 3)};
      cubic[3] = q[1];
    } else {
      GenerateFitBezier(q, count, job.t0, job.t1, legs + job.start, cubic);
      int32_t worst = -1;
      const double error =
          count <= 7 ? -1 : ComputeFitError(worst, q, count, legs + job.start, cubic);
      if (error > tolerance && worst > 0) {
        const int32_t k = job.start + worst;
        // Both halves get the same tangent, taken across the neighbours of the split point, so
        // they meet without a deliberate kink. Splitting points 0 to 9 at 4 gives 0 to 4 and 4 to
        // 9, both short enough to be accepted directly.
        const VectorD tk = Diff(p[k + 1], p[k - 1]);
        stack.push_back(Pending{k, job.end, tk, job.t1});
        stack.push_back(Pending{job.start, k, job.t0, tk});
        continue;
      }
    }
    // The start point is left out because it is already the last point in the list; FitRuns puts
    // p[0] there before the first run.
    if (!CPointList::Append(out, cubic + 1, 3)) return -1;
    ++segments;
  }
  return segments;
}

int32_t FitRuns(const PointL* p, int32_t n, const int32_t* idx, int32_t count, PointList& out,
                int32_t tolerance) {
  if (!CPointList::AppendPoint(out, p[0])) return -1;
  if (n < 2) return 0;
  std::vector<double> legs(static_cast<size_t>(n - 1));
  for (int32_t i = 0; i + 1 < n; ++i) legs[i] = double(ChordLength(p[i], p[i + 1]));
  const double tol = tolerance;
  int32_t total = 0;
  // Once a run fails, total stays at -1 and the remaining runs do nothing.
  auto run = [&](int32_t from, int32_t to, VectorD t0, VectorD t1) {
    if (total < 0) return;
    const int32_t s = FitRun(p + from, to - from + 1, t0, t1, out, legs.data() + from, tol);
    total = s < 0 ? -1 : total + s;
  };
  // The tangent across the seam of a closed loop, where p[0] and p[n - 1] coincide. Using it on
  // both sides keeps the seam smooth when it is not a corner.
  const VectorD wrap = n > 2 ? Diff(p[1], p[n - 2]) : Diff(p[1], p[0]);
  auto startTangent = [&](int32_t e) { return Diff(p[e + 1], p[e]); };
  auto endTangent = [&](int32_t d) { return Diff(p[d], p[d - 1]); };
  if (count == 0) {
    run(0, n - 1, wrap, wrap);
    return total;
  }
  int32_t j = 0;
  int32_t from;
  VectorD t0;
  if (idx[0] == 0) {
    from = 0;
    t0 = startTangent(0);
    j = 1;
  } else {
    from = 0;
    t0 = wrap;
  }
  for (; j < count; ++j) {
    const int32_t to = idx[j];
    if (to <= from) continue;
    run(from, to, t0, endTangent(to));
    from = to;
    // At the last point there is no following point to take a tangent from.
    if (from < n - 1) t0 = startTangent(from);
  }
  // Closes a loop whose first corner is not point 0. With nine points and corners 3 and 6, the
  // runs are 0 to 3, 3 to 6 and 6 to 8, with the seam tangent at both outer ends.
  if (idx[0] != 0 && from < n - 1) run(from, n - 1, startTangent(from), wrap);
  return total;
}

std::unique_ptr<PointList> FitCurveToPoints(const PointL* p, int32_t n, int16_t mode,
                                            int32_t tolerance) {
  if (n <= 0 || n > kMaxListPoints) return nullptr;
  std::unique_ptr<PointList> out = foundation::TryNew<PointList>();
  if (!out) return nullptr;
  // Room for the usual output; the list grows further only if the fit really needs it.
  const int64_t want = 3 * int64_t{n} - 2;
  // One point plus three for each of the n - 1 sides is the most a fit along the vertices needs:
  // 13 for n = 5.
  if (!CPointList::Reserve(*out,
                           static_cast<int32_t>(want < kMaxListPoints ? want : kMaxListPoints))) {
    return nullptr;
  }
  if (mode <= 0) {
    if (!CPointList::AppendPoint(*out, p[0])) return nullptr;
    for (int32_t i = 0; i + 1 < n; ++i) {
      const PointL seg[3] = {{TruncToLong((2.0 * p[i].x + p[i + 1].x) / 3),
                              TruncToLong((2.0 * p[i].y + p[i + 1].y) / 3)},
                             {TruncToLong((p[i].x + 2.0 * p[i + 1].x) / 3),
                              TruncToLong((p[i].y + 2.0 * p[i + 1].y) / 3)},
                             p[i + 1]};
      if (!CPointList::Append(*out, seg, 3)) return nullptr;
    }
    return out;
  }
  if (n == 1) {
    if (!CPointList::AppendPoint(*out, p[0])) return nullptr;
    return out;
  }
  // Two equal points have no direction, so they become one segment with all four points in the
  // same place.
  if (n == 2 && p[0] == p[1]) {
    const PointL four[4] = {p[0], p[0], p[0], p[0]};
    if (!CPointList::Append(*out, four, 4)) return nullptr;
    return out;
  }
  std::vector<int32_t> indices(static_cast<size_t>(n) + 1);
  int32_t count;
  if (mode >= 20) {
    // No corners: the open run's two ends, or nothing for a closed loop.
    const bool closed = p[n - 1] == p[0];
    indices[0] = 0;
    indices[1] = n - 1;
    count = closed ? 0 : 2;
  } else {
    const CornerRule& rule = kCornerRules[mode];
    count = FindCorners(p, n, rule.ratio, rule.angle, indices.data());
  }
  if (FitRuns(p, n, indices.data(), count, *out, tolerance) < 0) return nullptr;
  return out;
}

// Treats both lines as endless, so the crossing may lie outside the given points. A pair of equal
// points counts as vertical, and out is left alone when the result is false.
bool IntersectLines(const LinePair& l, PointL& out) {
  enum Kind { kVertical, kHorizontal, kSloped };
  auto classify = [](PointL a, PointL b, double& m, double& k) {
    if (a.x == b.x) return kVertical;
    if (a.y == b.y) return kHorizontal;
    m = (double(b.y) - a.y) / (double(b.x) - a.x);
    k = a.y - m * a.x;
    return kSloped;
  };
  double m1 = 0, k1 = 0, m2 = 0, k2 = 0;
  const Kind c1 = classify(l.a0, l.a1, m1, k1);
  const Kind c2 = classify(l.b0, l.b1, m2, k2);
  if (c1 == c2 && (c1 != kSloped || m1 == m2)) return false;
  double x, y;
  if (c1 == kSloped && c2 == kSloped) {
    // Equates the two line equations: slopes 1 and -1 with intercepts 0 and 4 give x = 4 / 2 = 2
    // and y = 2.
    x = (k2 - k1) / (m1 - m2);
    y = k1 + m1 * x;
  } else if (c1 == kSloped || c2 == kSloped) {
    // The line that is not sloped fixes one coordinate and the sloped one supplies the other. Its
    // slope cannot be zero here, so the division by m is defined.
    const double m = c1 == kSloped ? m1 : m2, k = c1 == kSloped ? k1 : k2;
    const LinePair& q = l;
    const PointL other = c1 == kSloped ? q.b0 : q.a0;
    if ((c1 == kSloped ? c2 : c1) == kHorizontal) {
      y = other.y;
      x = (y - k) / m;
    } else {
      x = other.x;
      y = k + m * x;
    }
  } else {
    const PointL h = c1 == kHorizontal ? l.a0 : l.b0;
    const PointL v = c1 == kVertical ? l.a0 : l.b0;
    x = v.x;
    y = h.y;
  }
  out = PointL{TruncToLong(x), TruncToLong(y)};
  return true;
}

int16_t FitCubicToPoints(const PointD* points, int32_t n, const PointD* tangents, PointD* out,
                         const double* chords, double /*reserved*/) {
  const PointD p0 = points[0], p3 = points[n - 1];
  const PointD t1 = tangents[0];
  // Reversed so that a positive arm length leads from the end point back along the curve.
  const PointD t2 = {-tangents[1].x, -tangents[1].y};
  const auto onChord = [&] {
    out[0] = {p0.x * 2 / 3 + p3.x / 3, p0.y * 2 / 3 + p3.y / 3};
    out[1] = {p0.x / 3 + p3.x * 2 / 3, p0.y / 3 + p3.y * 2 / 3};
    out[2] = p3;
    return int16_t{1};
  };
  if (n <= 2) return onChord();
  double total = 0;
  for (int32_t i = 0; i < n - 1; ++i) total += chords[i];
  // Coinciding points give no parameters to fit at.
  if (!(total > 0) || !std::isfinite(total)) return onChord();
  double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
  double along = 0;
  // The end points are left out because both control weights are zero there and they would add
  // nothing to the sums.
  for (int32_t i = 1; i < n - 1; ++i) {
    along += chords[i - 1];
    double b[4];
    CubicBernstein(b, along / total);
    const PointD a1 = {t1.x * b[1], t1.y * b[1]};
    const PointD a2 = {t2.x * b[2], t2.y * b[2]};
    c00 += a1.x * a1.x + a1.y * a1.y;
    c01 += a1.x * a2.x + a1.y * a2.y;
    c11 += a2.x * a2.x + a2.y * a2.y;
    const PointD q = {(b[0] + b[1]) * p0.x + (b[2] + b[3]) * p3.x,
                      (b[0] + b[1]) * p0.y + (b[2] + b[3]) * p3.y};
    const PointD r = {points[i].x - q.x, points[i].y - q.y};
    x0 += a1.x * r.x + a1.y * r.y;
    x1 += a2.x * r.x + a2.y * r.y;
  }
  double c10 = c01;
  // Exchanges the two equations, right-hand sides included, because c00 is the divisor when alphaL
  // is worked out from alphaR.
  if (c00 == 0) {
    std::swap(c00, c10);
    std::swap(c01, c11);
    std::swap(x0, x1);
  }
  const double det = c00 * c11 - c01 * c10;
  const auto tiny = [](double v) { return v > -1e-10 && v < 1e-10; };
  if (tiny(det) || tiny(c00)) return onChord();
  const double alphaR = (x1 * c00 - x0 * c10) / det;
  const double alphaL = (x0 - alphaR * c01) / c00;
  out[0] = alphaL >= 0 ? PointD{p0.x + alphaL * t1.x, p0.y + alphaL * t1.y} : p0;
  out[1] = alphaR >= 0 ? PointD{p3.x + alphaR * t2.x, p3.y + alphaR * t2.y} : p3;
  out[2] = p3;
  return 1;
}

}  // namespace geometry
