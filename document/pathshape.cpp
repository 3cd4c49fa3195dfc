/*
 * Keeps a path as two parallel arrays, the points and one kind byte per point, and builds, edits,
 * draws and converts it. The arrays must always agree in length, so the edits that grow them get
 * room in both before changing either. Whether the path is closed is stored only as a bit in its
 * last node, which makes every operation at the end of the path also one on its closed state. For
 * conversion the path is split into runs that share their end points, and each run is turned into
 * polyline or Bezier points.
 */
#include "document/pathshape.h"

#include <algorithm>
#include <utility>

#include "document/shapeoutline.h"
#include "foundation/alloc.h"
#include "geometry/beziers.h"
#include "geometry/flatten.h"
#include "geometry/splines.h"

namespace document {

using geometry::BoundsL;
using geometry::CPointList;
using geometry::PathPiece;
using geometry::PathRun;
using geometry::PointL;
using geometry::PointList;
using graphics::CRenderContext;

CPathShape::CPathShape() : CShape(SHAPE_PATH) {}

CPathShape::CPathShape(int16_t kind, const PointL* points, int32_t count, int16_t closeRequest)
    : CShape(SHAPE_PATH) {
  if (count <= 0) return;
  // The constructor cannot report a failure, so it leaves an empty path, and a caller can tell
  // from the point count.
  if (!CPointList::Reserve(m_points, count) || !foundation::TryResize(m_nodes, size_t(count))) {
    CPointList::InitEmpty(m_points);
    m_nodes.clear();
    return;
  }
  if (kind == PATHKIND_BEZIER) {
    int32_t i = 0;
    // With 7 points, 0 and 3 become locked cusps, 1, 2, 4 and 5 controls, and 6 the final cusp set
    // after the loop.
    for (; i + 3 < count; i += 3) {
      m_nodes[size_t(i)] = geometry::NODE_LOCKED_CUSP;
      m_nodes[size_t(i) + 1] = m_nodes[size_t(i) + 2] = geometry::NODE_BEZIER_CONTROL;
    }
    m_nodes[size_t(i)] = geometry::NODE_CUSP;
  } else if (kind == PATHKIND_SPLINE) {
    std::fill(m_nodes.begin(), m_nodes.end(), geometry::NODE_SPLINE);
    m_nodes.front() = m_nodes.back() = geometry::NODE_CUSP;
  } else {
    // Any other value is itself the node kind for all points.
    std::fill(m_nodes.begin(), m_nodes.end(), static_cast<uint8_t>(kind));
  }
  m_points.count = static_cast<uint16_t>(count);
  std::fill(m_points.begin(), m_points.end(), PointL{0, 0});
  // Points the caller fills later are not yet known to close the path.
  if (!points) return;
  std::copy(points, points + count, m_points.points);
  // Two points enclose nothing, so they are never closed here, whatever was requested.
  if (count <= 2) return;
  // Ends that already meet close the path even without a request; otherwise a request adds the
  // first point again as the closing node.
  if (points[count - 1] == points[0]) {
    m_nodes.back() |= geometry::NODE_CLOSED;
  } else if (closeRequest) {
    // At the point limit the path stays open.
    (void)InsertFlaggedPoint(count, static_cast<uint8_t>(m_nodes.front() | geometry::NODE_CLOSED),
                             points[0]);
  }
}

// If either array cannot be copied both are emptied, so that they never differ in length.
CPathShape::CPathShape(const CPathShape& source) : CShape(source) {
  if (source.m_points.count == 0) return;
  if (!CPointList::CopyFrom(m_points, source.m_points) ||
      !foundation::TryAllocate([&] { m_nodes = source.m_nodes; })) {
    CPointList::InitEmpty(m_points);
    m_nodes.clear();
  }
}

CPathShape* CPathShape::ConvertToPath() const {
  std::unique_ptr<CPathShape> copy = foundation::TryNew<CPathShape>(*this);
  // A copy that ran out of memory comes out empty, which shows as a different count. On success
  // the caller owns the result.
  if (!copy || copy->GetPointCount() != GetPointCount()) return nullptr;
  return copy.release();
}

int16_t CPathShape::CalcBounds(CRenderContext& ctx, BoundsL& out, int16_t, uint32_t flags) const {
  // The bounds come from running Draw under the gatherer, so they follow what is really drawn.
  return GatherShapeBounds(ctx, out, [&] { return Draw(ctx, flags); });
}

uint16_t CPathShape::GetVertexCount() const {
  const auto controls = std::count(m_nodes.begin(), m_nodes.end(), geometry::NODE_BEZIER_CONTROL);
  uint16_t n = static_cast<uint16_t>(m_points.count - controls);
  // The closing node repeats the first vertex: a closed Bezier path of 7 points has 4 controls and
  // 3 anchors, hence 2 vertices.
  if (HasClosedMark() && n > 0) --n;
  return n;
}

// Unlike the vertex count this includes the controls; only the repeated closing point is left out.
uint16_t CPathShape::GetHandleCount() const {
  return static_cast<uint16_t>(m_points.count - (HasClosedMark() ? 1 : 0));
}

uint16_t CPathShape::GetHandles(PointL* out, uint16_t room) const {
  // Copies from the front, so room equal to GetHandleCount leaves out the closing point, while
  // more room brings it in.
  const uint16_t n = std::min(room, m_points.count);
  std::copy(m_points.points, m_points.points + n, out);
  return n;
}

namespace {

// Appends a run's own or converted points: in Bezier form the joint with what the piece
// holds is shared, flattened every run comes whole.
bool AppendRunPoints(PointList& piece, const PointL* points, int32_t n, bool shareJoint) {
  // Consecutive Bezier segments share an anchor: two of 4 points each make 7, and a repeated joint
  // would break the pattern of an anchor and two controls.
  if (shareJoint && piece.count > 0) {
    ++points;
    --n;
  }
  return n <= 0 || CPointList::Append(piece, points, n);
}

bool AppendRun(PointList& out, const PathRun& run, const PointL* all, bool asBeziers,
               int32_t tolerance) {
  const PointL* p = all + run.first;
  const int32_t n = run.PointCount();
  // Runs already in the wanted form are copied without conversion.
  if (!asBeziers && run.kind == geometry::RUN_POLYLINE) return AppendRunPoints(out, p, n, false);
  if (asBeziers && run.kind == geometry::RUN_BEZIER) return AppendRunPoints(out, p, n, true);
  PointList converted;
  bool ok;
  if (asBeziers) {
    if (run.kind == geometry::RUN_POLYLINE) {
      ok = geometry::PolylineToBeziers(converted, p, n);
    } else if (run.kind == geometry::RUN_SPLINE) {
      ok = geometry::BSplineToBeziers(converted, p, n);
    } else {
      ok = geometry::InterpolatingSplineToBeziers(converted, p, n, 0);
    }
  } else if (run.kind == geometry::RUN_CURVE_THROUGH) {
    ok = geometry::FlattenCurveThrough(converted, p, n, false, 0);
  } else if (run.kind == geometry::RUN_BEZIER) {
    ok = geometry::FlattenPolyBezier(converted, p, n, 3, false, false, tolerance);
  } else {
    // A spline is flattened in two steps, first into Beziers and then into a polyline.
    PointList beziers;
    ok = geometry::BSplineToBeziers(beziers, p, n) &&
         geometry::FlattenPolyBezier(converted, beziers.points, beziers.count, 3, false, false,
                                     tolerance);
  }
  return ok && AppendRunPoints(out, converted.points, converted.count, asBeziers);
}

}  // namespace

// The piece is built aside and handed to the path only at the end, so the early returns free it
// and leave the path as it was. An empty shape counts as a failure.
int16_t CPathShape::AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t,
                                 int16_t tolerance) const {
  if (m_points.count == 0) return 0;
  std::unique_ptr<PathPiece> piece = foundation::TryNew<PathPiece>();
  if (!piece) return 0;
  piece->kind = asBeziers ? geometry::PIECE_BEZIER : geometry::PIECE_POLYLINE;
  piece->degree = asBeziers ? 3 : 0;
  piece->closed = HasClosedMark() ? 1 : 0;
  piece->option = 3;
  // A tolerance below one unit would only multiply the points.
  const int32_t flatness = std::max<int32_t>(tolerance, 1);
  const uint16_t last = static_cast<uint16_t>(m_points.count - 1);
  bool ok = true;
  // A single point forms no run, and the loop below would add nothing for it.
  if (last == 0) ok = CPointList::AppendPoint(piece->points, m_points[0]);
  for (uint16_t s = 0; ok && s < last;) {
    const PathRun run = geometry::NextPathRun(m_nodes.data(), s, last);
    ok = AppendRun(piece->points, run, m_points.points, asBeziers != 0, flatness);
    s = run.last;
  }
  if (!ok) return 0;
  PointList& out = piece->points;
  // A path may carry the closed bit without repeating its first point. The missing point is added
  // to the output only; the shape itself does not change.
  if (piece->closed && out.count > 0 && !(out[out.count - 1] == out[0])) {
    if (asBeziers) {
      // One point alone would not make a cubic segment, so the closing line is added as a whole
      // straight one.
      if (!geometry::AppendStraightBezier(out, out[0])) return 0;
    } else if (!CPointList::AppendPoint(out, out[0])) {
      return 0;
    }
  }
  return geometry::AppendPathPiece(std::move(piece), path) ? 1 : 0;
}

void CPathShape::Offset(PointL displacement) {
  for (PointL& p : m_points) p = geometry::OffsetPointClamped(displacement, p);
}

int16_t CPathShape::Draw(CRenderContext& ctx, uint32_t) const {
  return DrawRange(ctx, 0, m_points.count);
}

void CPathShape::Transform(const geometry::AffineMatrix& m) {
  geometry::TransformPoints(m_points.points, m_points.count, m);
}

bool CPathShape::IsClosedFigure() const {
  return m_points.count >= 3 && HasClosedMark();
}

bool CPathShape::HasClosedMark() const {
  return !m_nodes.empty() && (m_nodes.back() & geometry::NODE_CLOSED) != 0;
}

// An index outside the path gives 0 here and the origin in GetPoint, and the setters ignore it, so
// callers must test the range themselves where the difference matters.
uint8_t CPathShape::GetNodeKind(int32_t n) const {
  return n >= 0 && n < m_points.count ? m_nodes[size_t(n)] : 0;
}

void CPathShape::SetNodeKind(int32_t n, uint8_t kind) {
  if (n >= 0 && n < m_points.count) m_nodes[size_t(n)] = kind;
}

PointL CPathShape::GetPoint(int32_t n) const {
  return n >= 0 && n < m_points.count ? m_points[uint16_t(n)] : PointL{0, 0};
}

void CPathShape::SetPoint(int32_t n, PointL point) {
  if (n >= 0 && n < m_points.count) m_points[uint16_t(n)] = point;
}

void CPathShape::ReverseNodes() {
  const size_t n = m_points.count;
  if (n < 2) return;
  std::reverse(m_points.begin(), m_points.end());
  std::reverse(m_nodes.begin(), m_nodes.end());
  // The reversal carried the closed bit to the front. Swapping the two end kinds puts it back on
  // the last node, the only place where it is looked for.
  if (m_nodes.front() & geometry::NODE_CLOSED) std::swap(m_nodes.front(), m_nodes.back());
}

// An index equal to the count appends. The points must not lie in this path's own array, because
// its tail is shifted before they are read.
bool CPathShape::InsertFlaggedPoints(int32_t index, uint8_t kind, const PointL* points,
                                     int32_t count) {
  const int32_t old = m_points.count;
  if (index < 0 || index > old || count < 0) return false;
  if (count == 0) return true;
  // With room in both arrays the steps below cannot fail halfway and leave them different in
  // length.
  if (!CPointList::Reserve(m_points, old + count) ||
      !foundation::TryReserve(m_nodes, size_t(old) + size_t(count))) {
    return false;
  }
  m_nodes.insert(m_nodes.begin() + index, size_t(count), kind);
  // Source and target overlap, and the move is upwards, so it has to run from the end.
  std::copy_backward(m_points.points + index, m_points.points + old, m_points.points + old + count);
  std::copy(points, points + count, m_points.points + index);
  m_points.count = static_cast<uint16_t>(old + count);
  return true;
}

// The new arrays are filled aside and then moved in, so a failure keeps the old path. The old
// kinds are not carried over; the caller sets new ones.
bool CPathShape::AssignPoints(const PointL* points, int32_t count) {
  if (count < 0 || count > geometry::kMaxListPoints) return false;
  PointList list;
  std::vector<uint8_t> nodes;
  if (count > 0 &&
      (!CPointList::Append(list, points, count) || !foundation::TryResize(nodes, size_t(count)))) {
    return false;
  }
  m_points = std::move(list);
  m_nodes = std::move(nodes);
  return true;
}

// Only makes room; the count stays. ConvertRun relies on this so that its later insertions cannot
// fail.
bool CPathShape::ReservePoints(int32_t total) {
  return total >= 0 && CPointList::Reserve(m_points, total) &&
         foundation::TryReserve(m_nodes, size_t(total));
}

void CPathShape::DeleteFlaggedPoints(int32_t index, int32_t count) {
  const int32_t n = m_points.count;
  if (index < 0 || index >= n || count <= 0) return;
  // A range past the end is cut: with 5 points, index 3 and count 10 remove 2. Removing the last
  // node also takes away its closed bit and so opens the path.
  count = std::min(count, n - index);
  std::copy(m_points.points + index + count, m_points.points + n, m_points.points + index);
  m_points.count = static_cast<uint16_t>(n - count);
  m_nodes.erase(m_nodes.begin() + index, m_nodes.begin() + index + count);
}

// Replaces positions only: kinds and count stay, and points beyond the end are dropped.
void CPathShape::OverwritePoints(int32_t index, const PointL* points, int32_t count) {
  if (index < 0 || count <= 0 || index >= m_points.count) return;
  count = std::min<int32_t>(count, m_points.count - index);
  std::copy(points, points + count, m_points.points + index);
}

}  // namespace document
