#include "geometry/beziers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "geometry/fixedtrig.h"

namespace geometry {

namespace {

using i128 = __int128;

inline BoundsL Ordered(BoundsL r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

inline int32_t Mid(int32_t a, int32_t b) {
  return static_cast<int32_t>((int64_t{a} + b) / 2);
}

// a * b / d for 64-bit values, rounded half away from zero, clamped.
int32_t MulDivRound64(int64_t a, int64_t b, int64_t d) {
  // Products and divisors below 2^62 give the same quotient in 64 bits.
  constexpr int64_t kNarrow = int64_t{1} << 62;
  int64_t p64;
  if (!__builtin_mul_overflow(a, b, &p64) && p64 < kNarrow && p64 > -kNarrow && d < kNarrow &&
      d > -kNarrow) {
    const int64_t q = ((p64 < 0 ? -p64 : p64) + (d < 0 ? -d : d) / 2) / (d < 0 ? -d : d);
    const int64_t r = (p64 < 0) != (d < 0) ? -q : q;
    return ClampToLong(r);
  }
  const i128 p = i128{a} * b;
  const bool negative = (p < 0) != (d < 0);
  const i128 ap = p < 0 ? -p : p;
  const i128 ad = d < 0 ? -i128{d} : i128{d};
  const i128 q = (ap + ad / 2) / ad;
  const i128 r = negative ? -q : q;
  if (r > kMaxCoord) return kMaxCoord;
  if (r < kMinCoord) return kMinCoord;
  return static_cast<int32_t>(r);
}

// A point made as one 64-bit value, so that it is stored and copied whole: a point written
// as two halves and read back as one waits for both writes to finish.
inline PointL Point(int32_t x, int32_t y) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const uint64_t v = uint64_t{uint32_t(x)} | uint64_t{uint32_t(y)} << 32;
  PointL p;
  std::memcpy(&p, &v, sizeof p);
  return p;
#else
  return PointL{x, y};
#endif
}

inline PointL Offset(PointL p, int64_t dx, int64_t dy) {
  return Point(ClampToLong(p.x + dx), ClampToLong(p.y + dy));
}

inline bool OnNoAxis(int64_t dx, int64_t dy) {
  return dx != 0 && dy != 0;
}

// Quadrants: 0 holds angles 2700..3599, 1 0..899, 2 900..1799, 3 1800..2699 (and the centre).
inline int16_t QuadrantOf(int64_t dx, int64_t dy) {
  if (dy > 0 && dx >= 0) return 0;
  if (dx > 0 && dy <= 0) return 1;
  if (dy < 0 && dx <= 0) return 2;
  return 3;
}

inline PointL AxisPoint(int16_t q, PointL c, int32_t xr, int32_t yr) {
  switch (q) {
    case 0:
      return Offset(c, 0, yr);
    case 1:
      return Offset(c, xr, 0);
    case 2:
      return Offset(c, 0, -int64_t{yr});
    default:
      return Offset(c, -int64_t{xr}, 0);
  }
}

// AppendBezierSegment. Where the list has room the points are stored one by one, as values:
// a segment is built in a small array just before, and copying it as bytes would read the
// array back in wider pieces than it was written in, which waits for the writes to finish.
inline bool AppendSegment(PointList& list, const PointL* four) {
  const int32_t n = list.count == 0 ? 4 : 3;
  if (int32_t{list.count} + n > list.capacity) return CPointList::Append(list, four + 4 - n, n);
  PointL* to = list.points + list.count;
  if (n == 4) {
    to[0] = four[0];
    ++to;
  }
  to[0] = four[1];
  to[1] = four[2];
  to[2] = four[3];
  list.count = static_cast<uint16_t>(list.count + n);
  return true;
}

// The control distance of an arc piece of the given sweep in tenths (0..1800), as a ratio:
// 4/3 tan(sweep / 4) of the exact sweep (the half angle of an odd sweep falls between whole
// tenths, so a sweep taken from tenths puts short pieces far off the ellipse), from a table of
// every whole sweep.
int32_t ControlDistance(int32_t sweep) {
  static const auto kTable = [] {
    constexpr double kTenth = 3.14159265358979323846 / 1800.0;
    std::array<int32_t, 1801> t{};
    for (int32_t i = 0; i <= 1800; ++i) {
      t[i] = static_cast<int32_t>(
          std::llround(kFixedOne * 4.0 / 3.0 * std::tan(static_cast<double>(i) * kTenth / 4.0)));
    }
    return t;
  }();
  return kTable[sweep];
}

// Whether a piece's control distance is taken negative: where sin a - 2 sin m is negative
// (2 cos m - cos a for a start not on the x axis), a the end angle and m the exact half
// angle. The piece starts on an axis angle (a multiple of 900) and sweeps at most 1800 either
// way. Measured on its own axis the difference is 2 sin(d / 2) (cos(d / 2) - 1) for a sweep d,
// whose sign follows the sweep's; measured on the other axis it keeps one sign for every sweep.
// axis is the start's quarter (0 for 0, 1 for 900, 2 for 1800, 3 for 2700). The answers for
// the four axes, each for a sweep below, at and above zero, are the bits of one word, so that
// no answer branches.
inline bool ControlOnNegativeSideOfAxis(int32_t axis, int32_t sweep, bool horizontal) {
  // Measured on the other axis: 900 is taken as 0, 1800 as 900 and so on.
  const int32_t side = (axis + (horizontal ? 0 : 3)) & 3;
  // 0: above zero; 900: always; 1800: below zero; 2700: never.
  constexpr uint32_t kAnswers = 0b000'001'111'100;
  const int32_t which = (sweep > 0) - (sweep < 0) + 1;
  return (kAnswers >> (3 * side + which)) & 1;
}

bool ControlOnNegativeSide(int32_t start, int32_t sweep, bool horizontal) {
  int32_t axis = start % 3600;
  if (axis < 0) axis += 3600;
  // A start between the axes never takes the negative side.
  if (axis % 900 != 0) return false;
  return ControlOnNegativeSideOfAxis(axis / 900, sweep, horizontal);
}

// ScaleByFixed of values whose product fits well within 64 bits and whose quotient within 32.
inline int32_t ScaleSmall(int64_t v, int64_t f) {
  const int64_t p = v * f + (((v > 0) == (f > 0)) ? 8192 : -8192);
  return static_cast<int32_t>(p / 16384);
}

}  // namespace

int32_t ScaleByFixed(int64_t v, int64_t f) {
  if (v == static_cast<int32_t>(v) && f == static_cast<int32_t>(f)) {
    // Within 32 bits each, the product and its rounding fit in 64.
    int64_t p = v * f;
    p += ((v > 0 && f > 0) || (v <= 0 && f <= 0)) ? 8192 : -8192;
    return ClampToLong(p / 16384);
  }
  i128 p = i128{v} * f;
  p += ((v > 0 && f > 0) || (v <= 0 && f <= 0)) ? 8192 : -8192;
  const i128 q = p / 16384;
  if (q > kMaxCoord) return kMaxCoord;
  if (q < kMinCoord) return kMinCoord;
  return static_cast<int32_t>(q);
}

bool AppendBezierSegment(PointList& list, const PointL* four) {
  return AppendSegment(list, four);
}

bool AppendLineAsBezier(PointList& list, PointL p, PointL q) {
  const int64_t dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
  const PointL seg[4] = {p, Offset(p, dx / 3, dy / 3), Offset(p, (2 * dx) / 3, (2 * dy) / 3), q};
  return AppendSegment(list, seg);
}

bool AppendLineFromLast(PointList& list, PointL q) {
  if (list.count == 0) return false;
  return AppendLineAsBezier(list, list.points[list.count - 1], q);
}

bool AppendStraightBezier(PointList& list, PointL q) {
  if (list.count == 0) return false;
  const PointL seg[3] = {list.points[list.count - 1], q, q};
  return CPointList::Append(list, seg, 3);
}

bool AppendQuarterEllipse(PointList& list, PointL a, PointL b) {
  const int64_t dx = 4 * (int64_t{b.x} - a.x), dy = 4 * (int64_t{b.y} - a.y);
  // The control distance is 6786 / 12288 = 0.55225 of the extent.
  const int32_t kx = MulDivRound64(dx, 6786, 49152);
  const int32_t ky = MulDivRound64(dy, 6786, 49152);
  PointL seg[4] = {a, a, b, b};
  if ((dx < 0) == (dy < 0)) {
    seg[1] = Offset(a, 0, ky);
    seg[2] = Offset(b, -int64_t{kx}, 0);
  } else {
    seg[1] = Offset(a, kx, 0);
    seg[2] = Offset(b, 0, -int64_t{ky});
  }
  return AppendSegment(list, seg);
}

void ComputeArcPieceBezier(int16_t a, PointL s, int32_t xr, int32_t yr, bool reverse, PointL* out) {
  const int32_t u = FixedCos(a), v = FixedSin(a);
  const bool horizontal = s.x != 0;
  // The sweep is measured from the axis angle of s, so that an end exactly on the next axis
  // sweeps 900 rather than 0 (a plain a mod 900 would flatten a whole quarter to a chord).
  int32_t sweep;
  bool negative;
  if (s.x != 0 || s.y != 0) {
    const int32_t axis = s.x > 0 ? 0 : (s.y < 0 ? 1 : (s.x < 0 ? 2 : 3));
    int32_t d = (a - 900 * axis) % 3600;
    d += d <= -1800 ? 3600 : 0;
    d -= d > 1800 ? 3600 : 0;
    // Reversed, the piece sweeps d + 900 from the next axis back: the same d from this one.
    sweep = d;
    // The piece starts at a - d, which is the axis angle itself give or take whole turns.
    negative = ControlOnNegativeSideOfAxis(axis, d, horizontal);
  } else {
    const int32_t f = a % 900;
    sweep = reverse ? f - 900 : f;
    negative = ControlOnNegativeSide(a - sweep, sweep, horizontal);
  }
  const PointL end = Point(ScaleByFixed(xr, u), ScaleByFixed(yr, v));
  out[0] = out[1] = s;
  out[2] = out[3] = end;
  const int64_t magnitude = ControlDistance(sweep < 0 ? -sweep : sweep);
  const int64_t k = negative ? -magnitude : magnitude;
  // The end's tangent turns with the side of the start's axis; an end on the next axis has a
  // zero there, so it takes the side of the start. The cosine and sine are at most 16384 and
  // k at most 4/3 of it, so their products are small: the controls are rounded without the
  // range checks of ScaleByFixed.
  const int32_t along = horizontal ? u : v, from = horizontal ? s.x : s.y;
  const bool turned = along < 0 || (along == 0 && from < 0);
  // A vertical start subtracts the rounded products where a horizontal one adds them; the
  // rounding is symmetric about zero, so it adds them with k2 taken the other way.
  const int64_t k2 = turned != horizontal ? k : -k;
  const int64_t c2x = u + ScaleSmall(k2, v);
  const int64_t c2y = v - ScaleSmall(k2, u);
  const int32_t control = ScaleByFixed(k, horizontal ? yr : xr);
  out[1] = horizontal ? Point(s.x, control) : Point(control, s.y);
  out[2] = Point(ScaleByFixed(c2x, xr), ScaleByFixed(c2y, yr));
}

bool AppendArcFromAxis(PointList& list, PointL centre, int32_t xr, int32_t yr, PointL w, PointL e,
                       bool reverse) {
  if (xr < 0) xr = xr == INT32_MIN ? kMaxCoord : -xr;
  if (yr < 0) yr = yr == INT32_MIN ? kMaxCoord : -yr;
  const int16_t a = VectorAngle(ClampToLong(int64_t{e.x} - centre.x),
                                ClampToLong(int64_t{e.y} - centre.y), xr, yr);
  PointL seg[4];
  ComputeArcPieceBezier(
      a, Point(ClampToLong(int64_t{w.x} - centre.x), ClampToLong(int64_t{w.y} - centre.y)), xr, yr,
      reverse, seg);
  for (PointL& p : seg) p = Offset(p, centre.x, centre.y);
  if (reverse) {
    std::swap(seg[0], seg[3]);
    std::swap(seg[1], seg[2]);
  }
  return AppendSegment(list, seg);
}

bool AppendArcInQuadrant(PointList& list, int16_t quadrant, const BoundsL& rect, PointL s,
                         PointL e) {
  const int32_t cx = Mid(rect.left, rect.right), cy = Mid(rect.top, rect.bottom);
  const int32_t xr = ClampToLong(int64_t{rect.right} - cx);
  const int32_t yr = ClampToLong(int64_t{rect.bottom} - cy);
  const int16_t a1 =
      VectorAngle(ClampToLong(int64_t{s.x} - cx), ClampToLong(int64_t{s.y} - cy), xr, yr);
  const int16_t a2 =
      VectorAngle(ClampToLong(int64_t{e.x} - cx), ClampToLong(int64_t{e.y} - cy), xr, yr);
  const int32_t us = FixedCos(a1), vs = FixedSin(a1), ue = FixedCos(a2), ve = FixedSin(a2);
  const int16_t t = static_cast<int16_t>(a1 % 900);
  static constexpr PointL kUnitAxis[4] = {{0, 16384}, {16384, 0}, {0, -16384}, {-16384, 0}};
  PointL unit[4];
  ComputeArcPieceBezier(static_cast<int16_t>(a2 - t), kUnitAxis[quadrant & 3], 16384, 16384, false,
                        unit);
  RotatePointsAbout(unit + 1, 2, 0, 0, t, 1, 1);
  PointL seg[4] = {{ScaleByFixed(xr, us), ScaleByFixed(yr, vs)},
                   {ScaleByFixed(xr, unit[1].x), ScaleByFixed(yr, unit[1].y)},
                   {ScaleByFixed(xr, unit[2].x), ScaleByFixed(yr, unit[2].y)},
                   {ScaleByFixed(xr, ue), ScaleByFixed(yr, ve)}};
  for (PointL& p : seg) p = Offset(p, cx, cy);
  return AppendSegment(list, seg);
}

bool EllipticArcToBeziers(PointList& list, const BoundsL& rect, PointL a, PointL b, int16_t pie,
                          int16_t closed, int16_t direction) {
  const BoundsL r = Ordered(rect);
  const PointL c{Mid(r.left, r.right), Mid(r.top, r.bottom)};
  const int32_t xr = ClampToLong(int64_t{r.right} - c.x);
  const int32_t yr = ClampToLong(std::min(int64_t{c.y} - r.top, int64_t{r.bottom} - c.y));
  const PointL s = direction ? b : a;
  const PointL e = direction ? a : b;
  const int64_t dsx = int64_t{s.x} - c.x, dsy = int64_t{s.y} - c.y;
  const int64_t dex = int64_t{e.x} - c.x, dey = int64_t{e.y} - c.y;
  const int16_t qs = QuadrantOf(dsx, dsy), qe = QuadrantOf(dex, dey);
  bool ok;
  if (qs == qe && OnNoAxis(dsx, dsy) && OnNoAxis(dex, dey) && i128{dex} * dsy > i128{dey} * dsx) {
    ok = AppendArcInQuadrant(list, qs, r, s, e);
  } else {
    int16_t q = OnNoAxis(dsx, dsy) ? static_cast<int16_t>((qs + 1) % 4) : qs;
    PointL w = AxisPoint(q, c, xr, yr);
    ok = true;
    if (OnNoAxis(dsx, dsy)) ok = AppendArcFromAxis(list, c, xr, yr, w, s, true);
    // Whole quarters up to E's quadrant; equal ends go once all the way round.
    bool first = true;
    while (ok) {
      if (q == qe && !(first && s == e)) break;
      first = false;
      q = static_cast<int16_t>((q + 1) % 4);
      const PointL next = AxisPoint(q, c, xr, yr);
      ok = AppendQuarterEllipse(list, w, next);
      w = next;
    }
    if (ok && OnNoAxis(dex, dey)) ok = AppendArcFromAxis(list, c, xr, yr, w, e, false);
  }
  if (ok && pie) ok = AppendLineFromLast(list, c);
  if (ok && closed) ok = list.count > 0 && AppendLineFromLast(list, list.points[0]);
  if (direction) ReversePointList(list);
  if (list.count == 0) {
    const PointL ends[4] = {a, a, b, b};
    if (!CPointList::AppendSkipDuplicates(list, ends, 4)) ok = false;
  }
  return ok;
}

bool EllipseToBeziers(PointList& list, const BoundsL& rect) {
  const BoundsL r = Ordered(rect);
  const int32_t cx = Mid(r.left, r.right), cy = Mid(r.top, r.bottom);
  const PointL p[5] = {{r.left, cy}, {cx, r.bottom}, {r.right, cy}, {cx, r.top}, {r.left, cy}};
  for (int i = 0; i < 4; ++i) {
    if (!AppendQuarterEllipse(list, p[i], p[i + 1])) return false;
  }
  return true;
}

bool RectangleToBeziers(PointList& list, const BoundsL& rect) {
  const BoundsL r = Ordered(rect);
  const PointL p[5] = {
      {r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
  for (int i = 0; i < 4; ++i) {
    if (!AppendLineAsBezier(list, p[i], p[i + 1])) return false;
  }
  return true;
}

bool RoundRectToBeziers(PointList& list, const BoundsL& rect, int32_t cornerWidth,
                        int32_t cornerHeight) {
  const BoundsL r = Ordered(rect);
  const int64_t hx = (cornerWidth < 0 ? -int64_t{cornerWidth} : cornerWidth) / 2;
  const int64_t hy = (cornerHeight < 0 ? -int64_t{cornerHeight} : cornerHeight) / 2;
  int32_t x1 = ClampToLong(r.left + hx), x2 = ClampToLong(r.right - hx);
  int32_t y1 = ClampToLong(r.top + hy), y2 = ClampToLong(r.bottom - hy);
  bool horizontalSides = true, verticalSides = true;
  if (x2 < x1) {
    x1 = x2 = Mid(r.left, r.right);
    horizontalSides = false;
  }
  if (y2 < y1) {
    y1 = y2 = Mid(r.top, r.bottom);
    verticalSides = false;
  }
  if (!AppendQuarterEllipse(list, {x1, r.top}, {r.left, y1})) return false;
  if (verticalSides && !AppendLineAsBezier(list, {r.left, y1}, {r.left, y2})) return false;
  if (!AppendQuarterEllipse(list, {r.left, y2}, {x1, r.bottom})) return false;
  if (horizontalSides && !AppendLineAsBezier(list, {x1, r.bottom}, {x2, r.bottom})) return false;
  if (!AppendQuarterEllipse(list, {x2, r.bottom}, {r.right, y2})) return false;
  if (verticalSides && !AppendLineAsBezier(list, {r.right, y2}, {r.right, y1})) return false;
  if (!AppendQuarterEllipse(list, {r.right, y1}, {x2, r.top})) return false;
  if (horizontalSides && !AppendLineAsBezier(list, {x2, r.top}, {x1, r.top})) return false;
  return true;
}

bool AppendConnectorOrStart(PointList& list, PointL first) {
  if (list.count == 0) return CPointList::AppendPoint(list, first);
  const PointL connector[3] = {list.points[list.count - 1], first, first};
  return CPointList::Append(list, connector, 3);
}

bool PolylineToBeziers(PointList& list, const PointL* points, int32_t n) {
  if (n <= 1) return true;
  if (!AppendConnectorOrStart(list, points[0])) return false;
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (!AppendLineAsBezier(list, points[i], points[i + 1])) return false;
  }
  return true;
}

void ReversePointList(PointList& list) {
  if (list.count < 2) return;
  for (uint16_t i = 0, j = static_cast<uint16_t>(list.count - 1); i < j; ++i, --j) {
    std::swap(list.points[i], list.points[j]);
  }
}

void SplitBezierAtParameter(PointD* points, double t) {
  const auto lerp = [t](const PointD& a, const PointD& b) {
    return PointD{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  const PointD p0 = points[0], p1 = points[1], p2 = points[2], p3 = points[3];
  const PointD a = lerp(p0, p1), b = lerp(p1, p2), c = lerp(p2, p3);
  const PointD d = lerp(a, b), e = lerp(b, c);
  const PointD m = lerp(d, e);
  points[0] = p0;
  points[1] = a;
  points[2] = d;
  points[3] = m;
  points[4] = e;
  points[5] = c;
  points[6] = p3;
}

}  // namespace geometry
