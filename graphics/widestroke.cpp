#include "graphics/widestroke.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "graphics/linefill.h"

namespace graphics {

using geometry::PointD;
using geometry::PointL;

namespace {

// 15 degrees: the step of round caps and joins.
constexpr double kArcStep = 150 * geometry::kRadiansPerTenth;
// Miter joins between 10 and 169 degrees of turn; a bevel outside.
constexpr double kMiterMin = 100 * geometry::kRadiansPerTenth;
constexpr double kMiterMax = 1690 * geometry::kRadiansPerTenth;
// Dash pieces one stroke may cut: a hairline dash pattern along a path of 2^32 units would
// otherwise take hours.
constexpr uint32_t kMaxDashPieces = 1u << 20;
// Dashes one stroke may draw: a million wide round-capped dashes of a long line still take
// seconds to measure; 16384 reach across 13 feet of 600-dpi paper.
constexpr uint32_t kMaxStrokedDashes = 1u << 14;
// Dashes one stroker measures one by one when it only measures (no visible area): past them
// the rest of a path counts by its vertices and the reach of a dash's caps and joins, a
// little more than the dashes cover, so that the bounds of a line of a million dashes take
// no longer than a thousand.
constexpr uint32_t kMaxMeasuredDashes = 1u << 10;
// Half widths beyond this add nothing a device can show and keep every sum finite.
constexpr double kMaxHalfWidth = 1 << 30;

PointD Sub(PointD a, PointD b) {
  return {a.x - b.x, a.y - b.y};
}
PointD Add(PointD a, PointD b) {
  return {a.x + b.x, a.y + b.y};
}
PointD Scale(PointD a, double f) {
  return {a.x * f, a.y * f};
}
PointD Neg(PointD a) {
  return {-a.x, -a.y};
}
double Dot(PointD a, PointD b) {
  return a.x * b.x + a.y * b.y;
}
double Cross(PointD a, PointD b) {
  return a.x * b.y - a.y * b.x;
}
double Length(PointD a) {
  return std::hypot(a.x, a.y);
}
PointD Unit(PointD a) {
  const double l = Length(a);
  return l > 0 ? PointD{a.x / l, a.y / l} : PointD{0, -1};
}
// The normal on the front (left in the engine's angle convention) of a direction.
PointD FrontNormal(PointD d) {
  return {d.y, -d.x};
}
bool SamePoint(PointD a, PointD b) {
  return a.x == b.x && a.y == b.y;
}

// The bits of a dash style as runs (dash, gap, ...): four pixels per bit.
std::vector<uint32_t> DashRuns(int16_t style) {
  std::vector<uint32_t> runs;
  const int32_t* lengths = nullptr;
  uint16_t count = 0;
  if (!GetDashPattern(style, lengths, count)) return runs;
  for (uint16_t i = 0; i < count; ++i) {
    runs.push_back(static_cast<uint32_t>(std::max<int32_t>(1, lengths[i] / 4)));
  }
  return runs;
}

}  // namespace

// The builder.

CStrokeBuilder::CStrokeBuilder() : m_buffer(foundation::TryNewArray<PointL>(kCapacity)) {}

int16_t CStrokeBuilder::AddPoint(int side, PointL point) {
  if (!m_buffer) return 0;
  if (m_front + m_back >= kCapacity && !Flush()) return 0;
  if (side == 0) {
    if (!m_haveFirstFront) {
      m_firstFront = point;
      m_haveFirstFront = true;
    }
    m_buffer[m_front++] = point;
  } else {
    if (!m_haveFirstBack) {
      m_firstBack = point;
      m_haveFirstBack = true;
    }
    m_buffer[kCapacity - 1 - m_back++] = point;
  }
  return 1;
}

int16_t CStrokeBuilder::Flush() {
  if (!m_buffer) return 0;
  const uint16_t total = static_cast<uint16_t>(m_front + m_back);
  if (total == 0) return 1;
  const bool hadFront = m_front > 0;
  const bool hadBack = m_back > 0;
  const PointL lastFront = hadFront ? m_buffer[m_front - 1] : PointL{};
  const PointL lastBack = hadBack ? m_buffer[kCapacity - m_back] : PointL{};
  if (m_back) {
    std::memmove(&m_buffer[m_front], &m_buffer[kCapacity - m_back], m_back * sizeof(PointL));
  }
  uint16_t first = 0;
  const uint16_t merged = m_merge && total >= 3 ? Merged(m_buffer.get(), total, first) : 0;
  const int16_t result = merged       ? EmitPolygon(m_merged.get() + first, merged)
                         : total >= 3 ? EmitPolygon(m_buffer.get(), total)
                                      : 1;
  m_front = m_back = 0;
  if (hadFront) m_buffer[m_front++] = lastFront;
  if (hadBack) m_buffer[kCapacity - 1 - m_back++] = lastBack;
  return result;
}

uint16_t CStrokeBuilder::Merged(const PointL* points, uint16_t count, uint16_t& first) {
  if (!m_merged) m_merged = foundation::TryNewArray<PointL>(kCapacity);
  if (!m_merged || count > kCapacity) return 0;
  PointL* m = m_merged.get();
  uint16_t n = 0;
  for (uint16_t i = 0; i < count; ++i)
    n = geometry::AppendPointMerged(m, points[i].x, points[i].y, n);
  // Where the ring closes: a last point repeating the first or on the run into it, and a
  // first point on the run from the last through it to the second.
  while (n > 1 && m[n - 1] == m[0]) --n;
  while (n >= 3 && geometry::ContinuesRun(m[n - 2], m[n - 1], m[0])) --n;
  first = 0;
  while (n - first >= 3 && geometry::ContinuesRun(m[n - 1], m[first], m[first + 1])) ++first;
  const uint16_t left = static_cast<uint16_t>(n - first);
  return left >= 3 && left < count ? left : 0;
}

int16_t CStrokeBuilder::Finish(bool closed) {
  int16_t result = 1;
  if (m_buffer && closed && m_haveFirstFront && m_haveFirstBack) {
    result = AddPoint(1, m_firstBack);
    if (result) result = AddPoint(0, m_firstFront);
  }
  if (result && m_buffer && (m_front > 1 || m_back > 1)) result = Flush();
  m_front = m_back = 0;
  m_haveFirstFront = m_haveFirstBack = false;
  return result;
}

// The stroker.

CWideStroker::CWideStroker(const CWideLineFill& line, bool output) : m_output(output) {
  const uint16_t cap = line.flags & WIDEFLAG_CAP_MASK;
  const uint16_t join = (line.flags & WIDEFLAG_JOIN_MASK) >> 3;
  m_cap = cap <= CAP_SQUARE ? cap : uint16_t{CAP_ROUND};
  m_join = join <= JOIN_MITER ? join : uint16_t{JOIN_ROUND};
  m_a = std::clamp(std::floor((double(line.widthX) + 1) / 2), 1.0, kMaxHalfWidth);
  m_b = line.widthY <= 0
            ? m_a
            : std::clamp(std::floor((double(line.widthY) + 1) / 2), 1.0, kMaxHalfWidth);
  m_circular = m_a == m_b;
  m_unit = std::max(m_a, m_b);
  const int32_t angle = m_circular ? 0 : ((line.nibAngle % 3600) + 3600) % 3600;
  // The engine's angles turn counter-clockwise on a y-down device.
  const double t = angle * geometry::kRadiansPerTenth;
  const double c = std::cos(t), s = std::sin(t);
  // M = R(angle) diag(a, b) as column vectors; as an affine matrix (row vectors) its
  // transpose.
  const double m11 = c * m_a, m12 = s * m_b, m21 = -s * m_a, m22 = c * m_b;
  m_nib = {m11, m21, m12, m22, 0, 0};
  geometry::InvertMatrixLinear(m_nibInverse, m_nib);
  m_q11 = m11 * m11 + m12 * m12;
  m_q12 = m11 * m21 + m12 * m22;
  m_q22 = m21 * m21 + m22 * m22;
  m_runs = DashRuns(line.dashStyle);
}

PointD CWideStroker::Offset(PointD n) const {
  if (m_circular) return Scale(n, m_a);
  const PointD qn{m_q11 * n.x + m_q12 * n.y, m_q12 * n.x + m_q22 * n.y};
  const double k = std::sqrt(std::max(Dot(n, qn), 1e-300));
  return Scale(qn, 1 / k);
}

double CWideStroker::RadiusAlong(PointD d) const {
  if (m_circular) return m_a;
  // |M^-1 d| is the inverse of the radius along d.
  PointD u = d;
  geometry::TransformDoubleVectors(&u, 1, m_nibInverse);
  const double l = Length(u);
  return l > 0 ? 1 / l : m_unit;
}

double CWideStroker::DashLength(uint32_t bits, bool dash) const {
  const double n = bits;
  if (m_cap == CAP_BUTT) return n * 2 * m_unit;
  // Round and square caps reach half a width past each end of a dash: the dash is one width
  // shorter and the gap one width longer, so that both show their pattern lengths.
  return (dash ? n - 1 : n + 1) * 2 * m_unit;
}

bool CWideStroker::Emit(int side, PointD p) {
  const PointL q{geometry::RoundToLong(p.x), geometry::RoundToLong(p.y)};
  m_bounds.left = std::min(m_bounds.left, q.x);
  m_bounds.top = std::min(m_bounds.top, q.y);
  m_bounds.right = std::max(m_bounds.right, q.x);
  m_bounds.bottom = std::max(m_bounds.bottom, q.y);
  if (!m_output) return true;
  if (!AddPoint(side, q)) {
    m_failed = true;
    return false;
  }
  return true;
}

// The nib points from one offset to another around the vertex, through the side that holds
// `through`; half: exactly half the nib (a cap).
bool CWideStroker::Arc(int side, PointD v, PointD from, PointD to, PointD through, bool half) {
  PointD uf = from, ut = to, uh = through;
  geometry::TransformDoubleVectors(&uf, 1, m_nibInverse);
  geometry::TransformDoubleVectors(&ut, 1, m_nibInverse);
  geometry::TransformDoubleVectors(&uh, 1, m_nibInverse);
  const double a0 = std::atan2(uf.y, uf.x);
  double sweep;
  if (half) {
    sweep = M_PI;
    // The half through the outward direction.
    if (Cross(uf, uh) < 0) sweep = -M_PI;
  } else {
    sweep = std::atan2(Cross(uf, ut), Dot(uf, ut));
  }
  if (!Emit(side, Add(v, from))) return false;
  const int steps = static_cast<int>(std::ceil(std::fabs(sweep) / kArcStep - 1e-9));
  const double step = sweep >= 0 ? kArcStep : -kArcStep;
  for (int k = 1; k < steps; ++k) {
    PointD p{std::cos(a0 + k * step), std::sin(a0 + k * step)};
    geometry::TransformDoubleVectors(&p, 1, m_nib);
    if (!Emit(side, Add(v, p))) return false;
  }
  return Emit(side, Add(v, to));
}

bool CWideStroker::Cap(PointD v, PointD d, bool start) {
  const PointD o = Offset(FrontNormal(d));
  switch (m_cap) {
    case CAP_BUTT:
      return Emit(0, Add(v, o)) && Emit(1, Sub(v, o));
    case CAP_SQUARE: {
      const PointD e = Scale(d, start ? -RadiusAlong(d) : RadiusAlong(d));
      return Emit(0, Add(Add(v, o), e)) && Emit(1, Add(Sub(v, o), e));
    }
    default:
      // Round: the half nib outside the line. At the start the front side takes the arc
      // from the back offset round to its own; at the end from its own to the back's.
      if (start) return Arc(0, v, Neg(o), o, Neg(d), true) && Emit(1, Sub(v, o));
      return Arc(0, v, o, Neg(o), d, true) && Emit(1, Sub(v, o));
  }
}

bool CWideStroker::JoinAt(PointD v, PointD d1, PointD d2, bool smooth) {
  const double cross = Cross(d1, d2);
  const double dot = Dot(d1, d2);
  if (cross == 0 && dot > 0) return true;  // straight on: no join
  const PointD n1 = FrontNormal(d1), n2 = FrontNormal(d2);
  const PointD o1 = Offset(n1), o2 = Offset(n2);
  // Turning towards the front makes the front the inner side.
  const int outer = cross < 0 ? 1 : 0;
  const double turn = std::atan2(std::fabs(cross), dot);
  for (int side = 0; side < 2; ++side) {
    const double s = side == 0 ? 1 : -1;
    const PointD a = Scale(o1, s), b = Scale(o2, s);
    if (smooth && turn < M_PI / 2) {
      const PointD bis = Unit(Add(n1, n2));
      if (side != outer || m_circular) {
        if (!Emit(side, Add(v, Scale(Offset(bis), s)))) return false;
        continue;
      }
    }
    if (side != outer) {
      if (!Emit(side, Add(v, a)) || !Emit(side, Add(v, b))) return false;
      continue;
    }
    const uint16_t join = smooth ? uint16_t{JOIN_BEVEL} : m_join;
    if (join == JOIN_MITER && turn >= kMiterMin && turn <= kMiterMax) {
      // Where the two outer edges meet.
      const PointD p1 = Add(v, a), p2 = Add(v, b);
      const double den = Cross(d1, d2);
      const double t = Cross(Sub(p2, p1), d2) / den;
      if (!Emit(side, Add(p1, Scale(d1, t)))) return false;
      continue;
    }
    if (join == JOIN_ROUND) {
      if (!Arc(side, v, a, b, a, false)) return false;
      continue;
    }
    if (!Emit(side, Add(v, a)) || !Emit(side, Add(v, b))) return false;
  }
  return true;
}

int16_t CWideStroker::StrokeVertices(const Vertex* v, size_t count, bool closed) {
  if (count == 0) return 1;
  // Distinct points only.
  std::vector<Vertex> p;
  p.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (!p.empty() && SamePoint(p.back().p, v[i].p)) {
      p.back().smooth = p.back().smooth && v[i].smooth;
      continue;
    }
    p.push_back(v[i]);
  }
  if (closed && p.size() > 1 && SamePoint(p.front().p, p.back().p)) p.pop_back();
  if (p.size() == 1) {
    // One point: a piece from the point to itself, directions up and down.
    const PointD up{0, -1};
    if (!Cap(p[0].p, up, true) || !Cap(p[0].p, up, false)) return 0;
    return Finish(false);
  }
  const size_t n = p.size();
  if (closed && n >= 2) {
    for (size_t i = 0; i < n; ++i) {
      const PointD d1 = Unit(Sub(p[i].p, p[(i + n - 1) % n].p));
      const PointD d2 = Unit(Sub(p[(i + 1) % n].p, p[i].p));
      if (!JoinAt(p[i].p, d1, d2, p[i].smooth)) return 0;
    }
    return Finish(true);
  }
  if (!Cap(p[0].p, Unit(Sub(p[1].p, p[0].p)), true)) return 0;
  for (size_t i = 1; i + 1 < n; ++i) {
    if (!JoinAt(p[i].p, Unit(Sub(p[i].p, p[i - 1].p)), Unit(Sub(p[i + 1].p, p[i].p)),
                p[i].smooth)) {
      return 0;
    }
  }
  if (!Cap(p[n - 1].p, Unit(Sub(p[n - 1].p, p[n - 2].p)), false)) return 0;
  return Finish(false);
}

bool CWideStroker::DashVisible(const std::vector<Vertex>& dash) const {
  if (!m_hasVisible || dash.empty()) return true;
  double left = dash[0].p.x, right = left, top = dash[0].p.y, bottom = top;
  for (const Vertex& v : dash) {
    left = std::min(left, v.p.x);
    right = std::max(right, v.p.x);
    top = std::min(top, v.p.y);
    bottom = std::max(bottom, v.p.y);
  }
  // The caps and joins of a dash stay within the miter limit's reach of its vertices.
  const double reach = 12 * std::max(m_a, m_b) + 2;
  return right + reach >= m_visible.left && left - reach <= m_visible.right &&
         bottom + reach >= m_visible.top && top - reach <= m_visible.bottom;
}

bool CWideStroker::VisibleStretch(PointD a, PointD d, double length, double& enter,
                                  double& leave) const {
  // The segment a + s * d, 0 <= s <= length, cut to the visible area grown by what a dash's
  // caps and joins reach (as in DashVisible), one more unit for rounding.
  const double reach = 12 * std::max(m_a, m_b) + 3;
  enter = 0;
  leave = length;
  const double lo[2] = {m_visible.left - reach, m_visible.top - reach};
  const double hi[2] = {m_visible.right + reach, m_visible.bottom + reach};
  const double from[2] = {a.x, a.y}, dir[2] = {d.x, d.y};
  for (int k = 0; k < 2; ++k) {
    // An empty area (left past right) is reached by no dash, as DashVisible has it.
    if (lo[k] > hi[k]) return false;
    if (dir[k] == 0) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    double s0 = (lo[k] - from[k]) / dir[k], s1 = (hi[k] - from[k]) / dir[k];
    if (s0 > s1) std::swap(s0, s1);
    enter = std::max(enter, s0);
    leave = std::min(leave, s1);
  }
  return enter <= leave;
}

int16_t CWideStroker::StrokeDashed(const std::vector<Vertex>& v) {
  size_t run = 0;
  bool on = true;
  double left = DashLength(m_runs[0], true);
  auto step = [&]() {
    run = (run + 1) % m_runs.size();
    on = (run % 2) == 0;
    left = DashLength(m_runs[run], on);
  };
  // One pass over the runs brings the pattern back to where it was: whole passes of it can
  // be stepped over where a segment lies outside the visible area, so that the dashes of a
  // long line far from it are not walked one by one. Only when no piece runs backwards.
  double period = 0;
  bool forward = true;
  for (size_t r = 0; r < m_runs.size(); ++r) {
    const double piece = DashLength(m_runs[r], r % 2 == 0);
    forward = forward && piece >= 0;
    period += piece;
  }
  const bool skips = m_hasVisible && forward && period > 0 && std::isfinite(period);
  std::vector<Vertex> dash;
  dash.push_back({v[0].p, false});
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    const PointD a = v[i].p, b = v[i + 1].p;
    const double length = Length(Sub(b, a));
    const PointD d = length > 0 ? Scale(Sub(b, a), 1 / length) : PointD{0, 0};
    double enter = length, leave = -1;
    if (skips && !VisibleStretch(a, d, length, enter, leave)) {
      enter = length;
      leave = -1;
    }
    double at = 0;
    while (left <= length - at) {
      at += left;
      const PointD e = Add(a, Scale(d, at));
      if (on) {
        dash.push_back({e, false});
        if (DashVisible(dash)) {
          if (!m_output && !m_hasVisible && m_strokedDashes >= kMaxMeasuredDashes)
            return BoundRest(dash, v, i + 1);
          if (++m_strokedDashes > kMaxStrokedDashes) return 1;
          if (!StrokeDash(dash)) return 0;
        }
      }
      if (++m_pieces > kMaxDashPieces) return 1;
      step();
      dash.clear();
      if (on) dash.push_back({e, false});
      // A new piece starts at `at`: the whole passes that lie before the visible stretch, or
      // after it up to the segment's end, are stepped over (the pattern's phase unchanged).
      if (skips) {
        const double until = at < enter ? enter : at > leave ? length : at;
        const double passes = std::floor((until - at) / period);
        if (passes >= 1) {
          at += passes * period;
          if (on) dash.back().p = Add(a, Scale(d, at));
        }
      }
    }
    left -= length - at;
    if (on) dash.push_back(v[i + 1]);
  }
  if (on && !dash.empty()) {
    dash.back().smooth = false;
    if (!m_output && !m_hasVisible && m_strokedDashes >= kMaxMeasuredDashes)
      return BoundRest(dash, v, v.size());
    if (DashVisible(dash) && !StrokeDash(dash)) return 0;
  }
  return 1;
}

int16_t CWideStroker::StrokeDash(const std::vector<Vertex>& dash) {
  if (!m_takeDash) return StrokeVertices(dash.data(), dash.size(), false);
  m_dashEnds.clear();
  for (const Vertex& v : dash) {
    if (!foundation::TryAppend(m_dashEnds, v.p)) return 0;
  }
  return m_takeDash(m_dashEnds.data(), m_dashEnds.size()) ? 1 : 0;
}

bool CWideStroker::WalkDashes(const PointL* points, uint16_t count, const DashTaker& take) {
  if (m_runs.empty() || !m_hasVisible || count == 0 || !take) return false;
  std::vector<Vertex> v;
  if (!Flatten(points, count, false, v) || v.empty()) return false;
  // Each walk has the bounds of one stroke.
  m_pieces = m_strokedDashes = 0;
  m_takeDash = take;
  const int16_t walked = StrokeDashed(v);
  m_takeDash = nullptr;
  // A walk the bounds on pieces or dashes cut short hands over less than the piece holds.
  return walked && m_pieces <= kMaxDashPieces && m_strokedDashes <= kMaxStrokedDashes;
}

int16_t CWideStroker::BoundRest(const std::vector<Vertex>& dash, const std::vector<Vertex>& v,
                                size_t from) {
  // As DashVisible and VisibleStretch have it, one more unit for rounding.
  const double reach = 12 * std::max(m_a, m_b) + 3;
  auto grow = [&](PointD p) {
    m_bounds.left = std::min(m_bounds.left, geometry::RoundToLong(std::floor(p.x - reach)));
    m_bounds.top = std::min(m_bounds.top, geometry::RoundToLong(std::floor(p.y - reach)));
    m_bounds.right = std::max(m_bounds.right, geometry::RoundToLong(std::ceil(p.x + reach)));
    m_bounds.bottom = std::max(m_bounds.bottom, geometry::RoundToLong(std::ceil(p.y + reach)));
  };
  for (const Vertex& d : dash) grow(d.p);
  for (size_t k = from; k < v.size(); ++k) grow(v[k].p);
  return 1;
}

bool CWideStroker::Flatten(const PointL* points, uint16_t count, bool curved,
                           std::vector<Vertex>& out) const {
  out.clear();
  if (!curved) {
    for (uint16_t i = 0; i < count; ++i) {
      if (!foundation::TryAppend(out, Vertex{geometry::PointDFromPointL(points[i]), false}))
        return false;
    }
    return true;
  }
  if (!foundation::TryAppend(out, Vertex{geometry::PointDFromPointL(points[0]), false}))
    return false;
  for (uint16_t i = 0; i + 1 < count; i = static_cast<uint16_t>(i + 3)) {
    const uint16_t last = static_cast<uint16_t>(std::min<int>(i + 3, count - 1));
    PointD c[4];
    const int k = last - i + 1;
    for (int j = 0; j < k; ++j) c[j] = geometry::PointDFromPointL(points[i + j]);
    if (k == 2 || (k == 4 && SamePoint(c[0], c[1]) && SamePoint(c[2], c[3]))) {
      if (!foundation::TryAppend(out, Vertex{k == 2 ? c[1] : c[3], false})) return false;
      continue;
    }
    if (k == 3) geometry::ElevateQuadratic(c);
    // The curve's inner points are smooth vertices: the joins there are the curve's own.
    const bool kept = geometry::EvaluateCubicUniform(c, kCurveSteps, [&](PointD p, uint32_t j) {
      return foundation::TryAppend(out, Vertex{p, j != kCurveSteps});
    });
    if (!kept) return false;
  }
  return true;
}

int16_t CWideStroker::StrokePiece(const PointL* points, uint16_t count, bool curved, bool closed) {
  m_bounds = geometry::kEmptyBounds;
  if (m_output && !Ready()) return 0;
  if (count == 0) return 1;
  std::vector<Vertex> v;
  if (!Flatten(points, count, curved && count > 2, v)) {
    m_failed = true;
    return 0;
  }
  if (v.empty()) return 1;
  int16_t result;
  if (m_runs.empty()) {
    result = StrokeVertices(v.data(), v.size(), closed);
  } else {
    result = StrokeDashed(v);
  }
  if (m_failed) return 0;
  return result;
}

}  // namespace graphics
