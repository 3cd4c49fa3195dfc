/*
 * Draws a polyline as a flat, optionally dashed band. Render decides whether the band is too thin
 * for faces, then sends each pair of neighbouring points through EmitSegment, which cuts it into
 * runs with NextDashRun; EmitRun gives a run its four corners and EmitQuad adds the normal and
 * hands the face on. The dash position and the run budget are shared by the segments of one render
 * and start afresh with the next. Half width, offsets and bounds are derived values: a direction
 * given to SetPoints reaches the offsets only through a later SetWidth.
 */
#include "scene3d/ribbongeometry.h"

#include <cmath>

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/emit.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"

namespace scene3d {

namespace {

// A pattern from its bits written out, first bit first.
template <size_t N>
constexpr RibbonDashPattern Bits(const char (&text)[N]) {
  // The count leaves out the literal's closing zero. "11010" gives a count of 5 and a first byte
  // of 0xD0; the five bytes have room for 40 bits.
  RibbonDashPattern pattern{static_cast<uint16_t>(N - 1), {0, 0, 0, 0, 0}};
  for (size_t i = 0; i + 1 < N; ++i) {
    if (text[i] == '1')
      pattern.bits[i / 8] = static_cast<uint8_t>(pattern.bits[i / 8] | (0x80 >> (i % 8)));
  }
  return pattern;
}

C3DVector Sum(const C3DVector& a, const C3DVector& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

bool IsFinite(double v) {
  return std::isfinite(v);
}

}  // namespace

// The position in the table is the number that Write stores, so reordering entries would change
// the look of saved ribbons. Each entry starts with a 1 bit, so a reset pattern opens with a dash,
// and holds at least one 0 bit, which ends that dash.
const RibbonDashPattern RIBBON_DASH_PATTERNS[kRibbonPatternCount] = {
    Bits("11110"),
    Bits("10"),
    Bits("1111010"),
    Bits("111101010"),
    Bits("110"),
    Bits("11010"),
    Bits("1100"),
    Bits("111100"),
    Bits("1111110"),
    Bits("11111100"),
    Bits("111111110"),
    Bits("1111111100"),
    Bits("111111110000"),
    Bits("111100100"),
    Bits("111111010"),
    Bits("11111111010"),
    Bits("111111110110"),
    Bits("11111111001100"),
    Bits("111111111111000000"),
    Bits("11110010100"),
    Bits("11111101010"),
    Bits("1111110110110"),
    Bits("111111110010100"),
    Bits("111111110110110"),
    Bits("111111110011001100"),
    Bits("11111111001110011100"),
    Bits("11110101010"),
    Bits("1111001010100"),
    Bits("1111110101010"),
    Bits("111111011010110"),
    Bits("1111110110110110"),
    Bits("1111111110101010"),
    Bits("111111111001010100"),
    Bits("11111111101110101110"),
    Bits("111101111010"),
    Bits("1011011110"),
    Bits("1011011110111111110"),
    Bits("1111011010"),
    Bits("1111111101111011010"),
    Bits("10111101111010"),
    Bits("1011011110110"),
    Bits("1011010111010110"),
    Bits("1011000111001101111000101110111111000"),
};

C3DRibbonGeometry::C3DRibbonGeometry(bool closed) : C3DGeometry(false) {
  m_closed = closed ? 1 : 0;
  (void)SetDashPattern(0, 0.1);
}

C3DRibbonGeometry::C3DRibbonGeometry(const C3DRibbonGeometry& other) : C3DGeometry(other) {
  (void)SetDashPattern(other.m_pattern, other.m_minimumDash);
  m_closed = other.m_closed;
  SetDashUnit(other.m_dashUnit);
  (void)SetPoints(other.m_points, other.m_direction);
  // The width comes last: the offsets need the direction that SetPoints has just stored, and
  // SetWidth then measures the bounds again with those offsets.
  SetWidth(other.m_width);
}

C3DRibbonGeometry* C3DRibbonGeometry::Clone() const {
  // The copy constructor cannot report that SetPoints failed, so a difference in the point counts
  // is how a lack of memory shows here.
  auto copy = foundation::TryNew<C3DRibbonGeometry>(*this);
  // A copy without the points is no copy of the ribbon.
  if (copy && copy->m_points.GetCount() != m_points.GetCount()) return nullptr;
  return copy.release();
}

bool C3DRibbonGeometry::SetDashPattern(int16_t pattern, double minimumDash) {
  if (pattern < 0 || pattern > static_cast<int16_t>(kRibbonPatternCount)) return false;
  m_pattern = pattern;
  // The range check has to come first: 43 takes entry 42, the last of the table.
  if (pattern != 0) m_patternBits = &RIBBON_DASH_PATTERNS[pattern - 1];
  m_minimumDash = minimumDash;
  return true;
}

// Needs m_width and m_direction in place. The direction is normalised in a copy, so the stored one
// keeps its length: a width of 4 with the direction (0, 2, 0) gives the offsets (0, 2, 0) and (0,
// -2, 0).
void C3DRibbonGeometry::DeriveOffsets() {
  m_halfWidth = m_width * 0.5;
  C3DVector unit = m_direction;
  (void)NormalizeVector(unit);
  MakeVector(unit.x * m_halfWidth, unit.y * m_halfWidth, unit.z * m_halfWidth, m_offset);
  m_negativeOffset = {-m_offset.x, -m_offset.y, -m_offset.z};
}

void C3DRibbonGeometry::SetWidth(double width) {
  m_width = width;
  DeriveOffsets();
  UpdateBounds();
}

bool C3DRibbonGeometry::SetPoints(const C3DVectorArray& points, const C3DVector& direction) {
  const uint16_t n = points.GetCount();
  // Within the capacity the array need not grow, so the result can be dropped; the other branch is
  // the one that may run out of memory.
  if (n > 0 && n <= m_points.GetCapacity()) {
    (void)m_points.SetSize(n);
  } else if (!m_points.SetSize(n)) {
    m_points.Free();
    return false;
  }
  if (n == 0) return true;
  for (uint16_t i = 0; i < n; ++i) m_points[i] = points[i];
  m_direction = direction;
  UpdateBounds();
  return true;
}

void C3DRibbonGeometry::UpdateBounds() {
  m_bounds.centre = {0, 0, 0};
  if (m_points.IsEmpty()) {
    m_bounds.minimum = m_bounds.maximum = {0, 0, 0};
    return;
  }
  BoundsFromPoints(m_points.Data(), m_points.GetCount(), m_bounds);
  // The band reaches the offset to either side of every point.
  const C3DVector reach = {std::fabs(m_offset.x), std::fabs(m_offset.y), std::fabs(m_offset.z)};
  // The offset may point either way along an axis, hence the absolute values: points at y 0 with
  // the offset (0, -2, 0) give a box from y -2 to 2.
  MakeVector(double{m_bounds.minimum.x} - reach.x, double{m_bounds.minimum.y} - reach.y,
             double{m_bounds.minimum.z} - reach.z, m_bounds.minimum);
  MakeVector(double{m_bounds.maximum.x} + reach.x, double{m_bounds.maximum.y} + reach.y,
             double{m_bounds.maximum.z} + reach.z, m_bounds.maximum);
}

bool C3DRibbonGeometry::Read(C3DChunkStream& stream) {
  // Locals take the values until the pattern number has been checked, so no member changes before
  // the last point of failure.
  C3DVectorArray points;
  C3DVector direction;
  uint32_t type;
  uint32_t value;
  int16_t closed;
  int16_t pattern;
  double width;
  double unit;
  double minimum;
  // The order is that of Write, and the first part that fails skips the rest.
  if (!points.Read(stream) || !ReadVectorChunk(stream, direction) ||
      !stream.ReadChunkHeader(type, value) || !stream.ReadShort(closed) ||
      !stream.ReadShort(pattern) || !stream.ReadDouble(width) || !stream.ReadDouble(unit) ||
      !stream.ReadDouble(minimum) || !stream.EndReadChunk(value)) {
    return false;
  }
  // The table has no pattern beyond its last.
  if (pattern < 0 || pattern > static_cast<int16_t>(kRibbonPatternCount)) return false;
  m_points = std::move(points);
  m_direction = direction;
  m_closed = closed;
  (void)SetDashPattern(pattern, minimum);
  m_dashUnit = unit;
  m_width = width;
  // The offsets need the new direction and width, and the bounds need the new offsets, so these
  // two calls keep this order.
  DeriveOffsets();
  UpdateBounds();
  return true;
}

// Half width, offsets and bounds are left out, because Read derives them again.
bool C3DRibbonGeometry::Write(C3DChunkStream& stream) const {
  return m_points.Write(stream) && WriteVectorChunk(stream, m_direction) &&
         stream.WriteChunkHeader(SCENETYPE_RIBBONGEOMETRY, kChunkValue) &&
         stream.WriteShort(static_cast<uint16_t>(m_closed)) &&
         stream.WriteShort(static_cast<uint16_t>(m_pattern)) && stream.WriteDouble(m_width) &&
         stream.WriteDouble(m_dashUnit) && stream.WriteDouble(m_minimumDash) &&
         stream.EndWriteChunk(SCENETYPE_RIBBONGEOMETRY);
}

int32_t C3DRibbonGeometry::GetBounds(C3DBounds& out) {
  const int32_t n = m_points.GetCount();
  if (n != 0) out = m_bounds;
  return n;
}

bool C3DRibbonGeometry::QuerySize(C3DRenderState&) {
  return false;
}

void C3DRibbonGeometry::ResetDashState() {
  if (!m_patternBits) return;
  m_byte = 0;
  m_bitsLeft = m_patternBits->bitCount;
  m_mask = 0x80;
  // NextDashRun takes the flag as describing the bit under the mask, so the two have to be set
  // together.
  m_gap = (m_patternBits->bits[0] & 0x80) ? 0 : 1;
}

double C3DRibbonGeometry::NextDashRun() {
  if (!m_patternBits) return 0;
  const RibbonDashPattern& p = *m_patternBits;
  const uint8_t want = m_gap ? 0 : 1;
  int32_t n = 0;
  // Every pattern holds both bit values, so the run ends within one repetition.
  do {
    ++n;
    // The bit count decides where the pattern repeats, not the end of the byte: with 5 bits the
    // lower three of the first byte are not read as gaps.
    if (--m_bitsLeft <= 0) {
      m_byte = 0;
      m_bitsLeft = p.bitCount;
      m_mask = 0x80;
    } else {
      m_mask = static_cast<uint16_t>(m_mask >> 1);
      if (m_mask == 0) {
        m_mask = 0x80;
        ++m_byte;
      }
    }
  } while (((p.bits[m_byte] & m_mask) ? 1 : 0) == want && n <= p.bitCount);
  m_gap = m_gap ? 0 : 1;
  return n * m_dashUnit;
}

bool C3DRibbonGeometry::Render(C3DRenderState& state) {
  bool result = true;
  if (m_pattern != 0) ResetDashState();
  // The budget covers the whole render. EmitSegment charges dashed segments to it and draws a
  // segment solid when it asks for more than is left.
  m_runsLeft = kMaxRunsPerRender;
  geometry::PointL one = {1, 1};
  C3DVector v = {0, 0, 0};
  UnprojectDevicePoints(&one, &v, 1, true, state);
  // One device unit, brought back into the drawing, is the thinnest band drawn with a width. If it
  // comes back as (0.2, -0.3) the limit is 0.3, and a width of 0.25 falls to lines.
  const float minimumWidth = std::fmax(std::fabs(v.x), std::fabs(v.y));
  m_lineFlag = m_width < minimumWidth ? 1 : 0;
  const uint16_t n = m_points.GetCount();
  // Works on pairs, so fewer than two points draw nothing and still succeed.
  for (uint16_t i = 1; i < n && result; ++i)
    result = EmitSegment(state, m_points[i - 1], m_points[i]);
  // A closed band of one point has no segment to close.
  if (result && m_closed && n > 1) result = EmitSegment(state, m_points[n - 1], m_points[0]);
  return result;
}

bool C3DRibbonGeometry::EmitRun(C3DRenderState& state, const C3DVector& s, const C3DVector& e) {
  C3DVector quad[4];
  // Both forms keep the edge from s to e as vertices 0 and 1, from which EmitQuad takes the
  // direction of the run; the line form is the same quad folded to no width.
  if (m_lineFlag) {
    quad[0] = s;
    quad[1] = e;
    quad[2] = e;
    quad[3] = s;
  } else {
    quad[0] = Sum(s, m_offset);
    quad[1] = Sum(e, m_offset);
    quad[2] = Sum(e, m_negativeOffset);
    quad[3] = Sum(s, m_negativeOffset);
  }
  return EmitQuad(state, quad, 4);
}

bool C3DRibbonGeometry::EmitSegment(C3DRenderState& state, const C3DVector& p, const C3DVector& q) {
  if (m_pattern == 0 || !m_patternBits) return EmitRun(state, p, q);
  const double dx = double{q.x} - p.x;
  const double dy = double{q.y} - p.y;
  const double dz = double{q.z} - p.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A segment without a finite length has no place to put dashes.
  if (!IsFinite(length)) return true;
  // No run inside the segment could reach the minimum, so the segment is left out whole.
  if (m_minimumDash > length) return true;
  // A unit that cannot step along the segment, or one so fine that the runs would not end,
  // gives the look such a pattern has: a solid band.
  const double runs = length / m_dashUnit;
  // The negated test catches a NaN unit along with zero and negative ones; an infinite unit would
  // give 0 runs and needs its own test. A full run takes at least one unit, so a length of 10 with
  // a unit of 0.5 is charged as 20 runs.
  if (!(m_dashUnit > 0) || !IsFinite(m_dashUnit) || runs > kMaxRunsPerSegment ||
      runs > m_runsLeft) {
    return EmitRun(state, p, q);
  }
  m_runsLeft -= runs;
  const C3DVector e = {static_cast<float>(dx / length), static_cast<float>(dy / length),
                       static_cast<float>(dz / length)};
  // t0 and t1 are distances from p. With pattern 11010 from its start, a unit of 0.5 and a length
  // of 3, dashes cover 0 to 1, 1.5 to 2 and 2.5 to 3, the last cut back from 3.5.
  double t0 = 0;
  double t1 = NextDashRun();
  C3DVector start = p;
  C3DVector end = p;
  bool result = true;
  while (result && t0 < length) {
    if (t1 > length) t1 = length;
    // A run below the minimum leaves end where it was, so the next run starts from there. Pattern
    // 11110 with a unit of 0.5 and a minimum of 0.6 bridges its gaps: after the dash from 0 to 2
    // the next is drawn from 2 to 4.5.
    if (t1 - t0 >= m_minimumDash) {
      MakeVector(p.x + e.x * t1, p.y + e.y * t1, p.z + e.z * t1, end);
      // NextDashRun flipped the flag after measuring: a gap now means a dash was measured.
      if (m_gap) result = EmitRun(state, start, end);
    }
    t0 = t1;
    // Measured only after the flag was tested, since measuring flips it. The pass that reaches the
    // end measures one run more, which is not drawn.
    t1 += NextDashRun();
    start = end;
  }
  return result;
}

bool C3DRibbonGeometry::EmitQuad(C3DRenderState& state, C3DVector* vertices, uint16_t count) {
  // The normal is taken from vertices 0 and 1, so both must exist.
  if (count < 2) return false;
  const C3DVector& u = m_direction;
  const C3DVector d = {vertices[0].x - vertices[1].x, vertices[0].y - vertices[1].y,
                       vertices[0].z - vertices[1].z};
  C3DVector normal;
  // The product is not brought to unit length: the direction (0, 1, 0) and a run of 2 along x give
  // (0, 0, 2).
  MakeVector(double{u.y} * d.z - double{u.z} * d.y, double{u.z} * d.x - double{u.x} * d.z,
             double{u.x} * d.y - double{u.y} * d.x, normal);
  if (!EmitPolygonByMode(vertices, &normal, nullptr, normal, count, SCENELEVEL_MODEL, false,
                         m_lineFlag != 0, true, state)) {
    return false;
  }
  return PollSceneProgress(state);
}

C3DNamedObject* CreateRibbonGeometry() {
  return foundation::TryNew<C3DRibbonGeometry>().release();
}

}  // namespace scene3d
