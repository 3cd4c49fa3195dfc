#include "geometry/steppers.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/fixedtrig.h"

namespace geometry {

namespace {

using i128 = __int128;

// floor(a / 2^shift) for a signed value.
inline i128 FloorShift(i128 a, int shift) {
  return a >> shift;
}

// The parabola through p0, p1, p2 (at t = 0, 512, 1024) as a 16.16 value.
inline i128 ParabolaFixed(int32_t p0, int32_t p1, int32_t p2, int32_t t) {
  const i128 s =
      i128{512 - t} * p0 * (1024 - t) + i128{t} * p1 * 2 * (1024 - t) + i128{-t} * p2 * (512 - t);
  return FloorShift(s + 4, 3);
}

inline int32_t FixedToCoord(i128 r) {
  return ClampToLong(static_cast<int64_t>(FloorShift(r + 32768, 16)));
}

inline PointL ParabolaPoint(const PointL* q, int32_t t) {
  return PointL{FixedToCoord(ParabolaFixed(q[0].x, q[1].x, q[2].x, t)),
                FixedToCoord(ParabolaFixed(q[0].y, q[1].y, q[2].y, t))};
}

// The point between q[1] and q[2] blended from the parabolas of q[0..2] and q[1..3].
inline int32_t BlendCoord(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t t) {
  const i128 ra = ParabolaFixed(a0, a1, a2, t);
  const i128 rb = ParabolaFixed(a1, a2, a3, t - 512);
  return ClampToLong(
      static_cast<int64_t>(FloorShift(i128{1024 - t} * ra + i128{t - 512} * rb, 25)));
}

bool SendPoints(StepCallback callback, void* user, const PointL* points, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    if (!callback(user, points[i].x, points[i].y)) return false;
  }
  return true;
}

bool StepSpline(StepCallback callback, void* user, const PointL* p, uint16_t count, bool head,
                bool tail) {
  if (count < 3) return SendPoints(callback, user, p, count);
  if (head) {
    for (int32_t t = 0; t < 512; t += kSplineStep) {
      const PointL q = ParabolaPoint(p, t);
      if (!callback(user, q.x, q.y)) return false;
    }
  }
  for (uint16_t i = 0; i + 3 < count; ++i) {
    for (int32_t t = 512; t < 1024; t += kSplineStep) {
      const int32_t x = BlendCoord(p[i].x, p[i + 1].x, p[i + 2].x, p[i + 3].x, t);
      const int32_t y = BlendCoord(p[i].y, p[i + 1].y, p[i + 2].y, p[i + 3].y, t);
      if (!callback(user, x, y)) return false;
    }
  }
  if (tail) {
    const PointL* last = p + count - 3;
    for (int32_t t = 512; t < 1024; t += kSplineStep) {
      const PointL q = ParabolaPoint(last, t);
      if (!callback(user, q.x, q.y)) return false;
    }
    return callback(user, p[count - 1].x, p[count - 1].y) != 0;
  }
  return callback(user, p[count - 2].x, p[count - 2].y) != 0;
}

}  // namespace

bool FlattenSpline(StepCallback callback, void* user, const PointL* points, uint16_t count,
                   bool trimEnds) {
  return StepSpline(callback, user, points, count, !trimEnds, !trimEnds);
}

bool FlattenSplineEnds(StepCallback callback, void* user, const PointL* points, uint16_t count,
                       int16_t endMode) {
  return StepSpline(callback, user, points, count, endMode == 1, endMode == 2);
}

void QuadSplinePointAt(const PointL* points, int16_t t, PointL& out) {
  out = ParabolaPoint(points, t);
}

void QuadCurvePointAt(PointL& out, int32_t t, const PointL& p0, const PointL& p1,
                      const PointL& p2) {
  const PointL q[3] = {p0, p1, p2};
  out = ParabolaPoint(q, t);
}

namespace {

// sign(sum) * ((|sum| + 2^28) >> 30): the weights of the cubic total 2^30.
inline int32_t CubicCoord(int32_t c0, int32_t c1, int32_t c2, int32_t c3, int64_t t) {
  const int64_t s = 1024 - t;
  const i128 sum = i128{s * s * s} * c0 + i128{3 * t * s * s} * c1 + i128{3 * t * t * s} * c2 +
                   i128{t * t * t} * c3;
  const i128 mag = ((sum < 0 ? -sum : sum) + (i128{1} << 28)) >> 30;
  return ClampToLong(static_cast<int64_t>(sum < 0 ? -mag : mag));
}

}  // namespace

void EvaluateCubicBezier(PointL& out, int32_t t, const PointL& p0, const PointL& p1,
                         const PointL& p2, const PointL& p3) {
  if (t < 0) t = 0;
  if (t > 1024) t = 1024;
  out.x = CubicCoord(p0.x, p1.x, p2.x, p3.x, t);
  out.y = CubicCoord(p0.y, p1.y, p2.y, p3.y, t);
}

namespace {

// Forward differences of one coordinate, scaled by 2^(3n) (n <= 5). Coordinates relative to
// the chord's midpoint stay within 2^32, so every difference stays well inside 64 bits.
struct Differences {
  int64_t value, d1, d2, d3;
};

Differences SetUpDifferences(const int64_t c[4], int n) {
  const int64_t s = int64_t{1} << n;
  const int64_t a = -c[0] + 3 * c[1] - 3 * c[2] + c[3];
  const int64_t b = 3 * c[0] - 6 * c[1] + 3 * c[2];
  const int64_t cc = -3 * c[0] + 3 * c[1];
  return Differences{c[0] * (int64_t{1} << (3 * n)), a + b * s + cc * s * s, 6 * a + 2 * b * s,
                     6 * a};
}

// v / 2^shift rounded half away from zero: -((-v + half) >> shift) for a negative v is
// (v + half - 1) >> shift, so the sign only takes one off.
inline int64_t Normalize(int64_t v, int shift) {
  const int64_t half = int64_t{1} << (shift - 1);
  return (v + half - (v < 0)) >> shift;
}

inline int64_t Abs64(int64_t v) {
  return v < 0 ? -v : v;
}

}  // namespace

bool StepCubicBezier(StepCallback callback, void* user, const PointL* points) {
  // Relative to the midpoint of the chord, so that the numbers stay small.
  const int64_t mx = points[0].x + ((int64_t{points[3].x} - points[0].x) >> 1);
  const int64_t my = points[0].y + ((int64_t{points[3].y} - points[0].y) >> 1);
  int64_t cx[4], cy[4];
  for (int i = 0; i < 4; ++i) {
    cx[i] = points[i].x - mx;
    cy[i] = points[i].y - my;
  }
  int64_t lx = 0, ly = 0;
  for (int i = 0; i < 3; ++i) {
    lx += Abs64(cx[i + 1] - cx[i]);
    ly += Abs64(cy[i + 1] - cy[i]);
  }
  const int64_t extent = lx > ly ? lx : ly;
  int n = 1;
  int64_t steps = 2;
  while (extent > steps && n < 5) {
    ++n;
    steps *= 2;
  }
  Differences x = SetUpDifferences(cx, n);
  Differences y = SetUpDifferences(cy, n);
  const int shift = 3 * n;
  // Each point lies within the controls' range, so only a control at the lowest 32-bit value
  // can bring a point to the clamp. Otherwise each point goes to the callback as soon as it
  // is made, rounded as Normalize does: with 2^62 added every value is positive, so a
  // logical shift gives the floor, and 2^62 >> shift comes off again with the midpoint's
  // move. The differences then wait in registers and on the stack across the call, which
  // costs less than storing every point first and reading it back for the calls.
  bool unclamped = true;
  for (int i = 0; i < 4; ++i) unclamped &= points[i].x != INT32_MIN && points[i].y != INT32_MIN;
  if (unclamped) {
    constexpr int64_t kBias = int64_t{1} << 62;
    const uint64_t round = (uint64_t{1} << (shift - 1)) + kBias;
    const int64_t backX = mx - (kBias >> shift), backY = my - (kBias >> shift);
    for (int64_t i = 0; i <= steps; ++i) {
      const uint64_t vx = uint64_t(x.value), vy = uint64_t(y.value);
      const int32_t px = static_cast<int32_t>(int64_t((vx + round - (vx >> 63)) >> shift) + backX);
      const int32_t py = static_cast<int32_t>(int64_t((vy + round - (vy >> 63)) >> shift) + backY);
      if (!callback(user, px, py)) return false;
      x.value += x.d1;
      x.d1 += x.d2;
      x.d2 += x.d3;
      y.value += y.d1;
      y.d1 += y.d2;
      y.d2 += y.d3;
    }
    return true;
  }
  // Every point first, then the calls: the differences stay in registers across no call.
  PointL out[33];
  for (int64_t i = 0; i <= steps; ++i) {
    out[i] = PointL{ClampToLong(Normalize(x.value, shift) + mx),
                    ClampToLong(Normalize(y.value, shift) + my)};
    x.value += x.d1;
    x.d1 += x.d2;
    x.d2 += x.d3;
    y.value += y.d1;
    y.d1 += y.d2;
    y.d2 += y.d3;
  }
  for (int64_t i = 0; i <= steps; ++i) {
    if (!callback(user, out[i].x, out[i].y)) return false;
  }
  return true;
}

namespace {

// v / 1024 with halves rounded away from zero (on the magnitude, so signs are symmetric).
inline int64_t Round10(int64_t v) {
  const int64_t mag = ((v < 0 ? -v : v) + 512) >> 10;
  return v < 0 ? -mag : mag;
}

QuadraticCoefficients SpanCoefficients(int32_t p0, int32_t p1, int32_t p2) {
  return QuadraticCoefficients{(int64_t{p0} - 2 * int64_t{p1} + p2) * 1024,
                               (2 * int64_t{p1} - 2 * int64_t{p0}) * 1024,
                               (int64_t{p0} + p1) * 1024};
}

}  // namespace

int32_t EvaluateQuadratic(const QuadraticCoefficients& k, int32_t t) {
  if (t < 0) t = 0;
  if (t > 1024) t = 1024;
  int64_t v = k.a;
  v = Round10(v * t) + k.b;
  v = Round10(v * t) + k.c;
  // The magnitude is rounded, so that a mirrored curve gives the mirrored points.
  const int64_t mag = ((v < 0 ? -v : v) + 1) >> 11;
  return ClampToLong(v < 0 ? -mag : mag);
}

bool StepQuadraticSpan(const PointL* p, StepCallback callback, void* user) {
  const QuadraticCoefficients kx = SpanCoefficients(p[0].x, p[1].x, p[2].x);
  const QuadraticCoefficients ky = SpanCoefficients(p[0].y, p[1].y, p[2].y);
  for (int32_t t = 0; t < 1024; t += kSplineStep) {
    if (!callback(user, EvaluateQuadratic(kx, t), EvaluateQuadratic(ky, t))) return false;
  }
  return true;
}

bool StepQuadraticSpline(uint16_t n, const PointL* points, StepCallback callback, void* user) {
  if (n == 0) return false;
  if (!callback(user, points[0].x, points[0].y)) return false;
  for (uint16_t i = 0; i + 2 < n; ++i) {
    if (!StepQuadraticSpan(points + i, callback, user)) return false;
  }
  return callback(user, points[n - 1].x, points[n - 1].y) != 0;
}

namespace {

// F(x, y) = b^2 x^2 + a^2 y^2 - a^2 b^2: zero on the ellipse.
inline i128 Residual(int64_t x, int64_t y, int64_t a2, int64_t b2) {
  const i128 f = i128{b2} * (x * x) + i128{a2} * (y * y) - i128{a2} * b2;
  return f < 0 ? -f : f;
}

// The first-quadrant pixels from (0, b) to (a, 0): each step moves right, down or diagonally
// to the candidate closest to the ellipse, so the run is 8-connected and ends on the axis.
std::vector<PointL> QuarterPixels(int64_t a, int64_t b) {
  std::vector<PointL> q;
  q.reserve(static_cast<std::size_t>(a + b + 1));
  const int64_t a2 = a * a, b2 = b * b;
  int64_t x = 0, y = b;
  q.push_back(PointL{0, static_cast<int32_t>(b)});
  while (x < a || y > 0) {
    int64_t bx = x, by = y;
    i128 best = -1;
    const int64_t cand[3][2] = {{x + 1, y - 1}, {x + 1, y}, {x, y - 1}};
    for (const auto& c : cand) {
      if (c[0] > a || c[1] < 0) continue;
      const i128 r = Residual(c[0], c[1], a2, b2);
      if (best < 0 || r < best) {
        best = r;
        bx = c[0];
        by = c[1];
      }
    }
    x = bx;
    y = by;
    q.push_back(PointL{static_cast<int32_t>(x), static_cast<int32_t>(y)});
  }
  return q;
}

// The whole outline as offsets in increasing angle from angle 0, each pixel once.
std::vector<PointL> OutlineOffsets(int64_t a, int64_t b) {
  const std::vector<PointL> q = QuarterPixels(a, b);
  const std::size_t m = q.size();
  std::vector<PointL> out;
  out.reserve(4 * (m - 1));
  for (std::size_t i = m - 1; i >= 1; --i) out.push_back(PointL{q[i].x, -q[i].y});  // 0..900
  for (std::size_t i = 0; i + 1 < m; ++i) out.push_back(PointL{-q[i].x, -q[i].y});  // 900..1800
  for (std::size_t i = m - 1; i >= 1; --i) out.push_back(PointL{-q[i].x, q[i].y});  // 1800..2700
  for (std::size_t i = 0; i + 1 < m; ++i) out.push_back(PointL{q[i].x, q[i].y});    // 2700..3600
  return out;
}

}  // namespace

bool StepEllipseArc(StepCallback callback, void* user, const BoundsL& rect, const PointL* start,
                    const PointL* end, uint16_t mode) {
  int64_t left = ClampToDevice(rect.left), right = ClampToDevice(rect.right);
  int64_t top = ClampToDevice(rect.top), bottom = ClampToDevice(rect.bottom);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const int64_t cx = (left + right + 1) >> 1;
  const int64_t cy = (top + bottom + 1) >> 1;
  const int64_t a = cx - left, b = cy - top;
  const bool arc = (mode & 7) != 0;
  const PointL s = start ? *start : PointL{0, 0};
  const PointL e = end ? *end : PointL{0, 0};
  if (a == 0 && b == 0)
    return callback(user, static_cast<int32_t>(cx), static_cast<int32_t>(cy)) != 0;
  if (a == 0 || b == 0) {
    // A flat box is the segment across it; an arc keeps its ends, clamped into the box.
    PointL p{static_cast<int32_t>(left), static_cast<int32_t>(top)};
    PointL q{static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
    if (arc) {
      auto clampInto = [&](PointL v) {
        return PointL{static_cast<int32_t>(v.x < left ? left : (v.x > right ? right : v.x)),
                      static_cast<int32_t>(v.y < top ? top : (v.y > bottom ? bottom : v.y))};
      };
      p = clampInto(s);
      q = clampInto(e);
    }
    if (!callback(user, p.x, p.y)) return false;
    if (q == p) return true;
    return callback(user, q.x, q.y) != 0;
  }
  const std::vector<PointL> outline = OutlineOffsets(a, b);
  const int32_t sx = static_cast<int32_t>(a), sy = static_cast<int32_t>(b);
  auto deliver = [&](const PointL& d) {
    return callback(user, static_cast<int32_t>(cx + d.x), static_cast<int32_t>(cy + d.y)) != 0;
  };
  if (!arc) {
    for (const PointL& d : outline) {
      if (!deliver(d)) return false;
    }
    return true;
  }
  // Angles measured in the ellipse's proportions; two laps cover an arc across angle 0.
  const int32_t from =
      VectorAngle(ClampToLong(int64_t{s.x} - cx), ClampToLong(int64_t{s.y} - cy), sx, sy) % 3600;
  int32_t to =
      VectorAngle(ClampToLong(int64_t{e.x} - cx), ClampToLong(int64_t{e.y} - cy), sx, sy) % 3600;
  const bool fullTurn = to == from;
  if (to <= from) to += 3600;
  for (int lap = 0; lap < 2; ++lap) {
    for (const PointL& d : outline) {
      const int32_t angle = VectorAngle(d.x, d.y, sx, sy) + 3600 * lap;
      if (angle < from) continue;
      if (fullTurn ? angle >= to : angle > to) return true;
      if (!deliver(d)) return false;
    }
  }
  return true;
}

}  // namespace geometry
