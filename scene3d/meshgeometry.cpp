#include "scene3d/meshgeometry.h"

#include <cmath>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "scene3d/markedmesh.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

namespace {

// Every piece a polyline or a poly-Bezier: rectangles become their closed outline, curves
// their Bezier form; polylines stay as they are.
bool NormalisePiece(geometry::PathPiece& piece) {
  if (piece.kind == geometry::PIECE_POLYLINE) return true;
  if (piece.kind == geometry::PIECE_RECT) {
    geometry::FlattenParams exact;
    exact.tolerance = 0;
    return geometry::FlattenPathPiece(piece, exact);
  }
  return geometry::PathPieceToBeziers(piece);
}

// The cosine of the angle at P(k) between its edges to P(i) and P(j); -1 (a straight
// continuation) when either edge has no length and so no direction.
double CreaseMeasure(const C3DVectorArray& p, uint16_t k, uint16_t i, uint16_t j) {
  const double ax = double{p[i].x} - p[k].x;
  const double ay = double{p[i].y} - p[k].y;
  const double az = double{p[i].z} - p[k].z;
  const double bx = double{p[j].x} - p[k].x;
  const double by = double{p[j].y} - p[k].y;
  const double bz = double{p[j].z} - p[k].z;
  const double lengths =
      std::sqrt(ax * ax + ay * ay + az * az) * std::sqrt(bx * bx + by * by + bz * bz);
  if (!(lengths > 0.0) || !std::isfinite(lengths)) return -1.0;
  return (ax * bx + ay * by + az * bz) / lengths;
}

// P(from) .. P(to) (wrapping past the end when to < from) into run; false when it cannot
// hold them.
bool CopyRun(const C3DVectorArray& p, uint16_t from, uint16_t to, C3DVectorArray& run) {
  const uint16_t n = p.GetCount();
  const uint32_t length = to >= from ? uint32_t{to} - from + 1 : uint32_t{n} - from + to + 1;
  if (length > C3DVectorArray::kMaxVectors || !run.SetSize(static_cast<uint16_t>(length))) {
    return false;
  }
  for (uint32_t m = 0; m < length; ++m) run[static_cast<uint16_t>(m)] = p[(from + m) % n];
  return true;
}

}  // namespace

C3DMeshGeometry::C3DMeshGeometry(int32_t tolerance, std::unique_ptr<geometry::Path> contours)
    : m_tolerance(tolerance), m_contours(std::move(contours)) {
  if (!m_contours) return;
  // The bounds of the pieces as they came, before they are turned into outlines.
  for (const auto& piece : m_contours->pieces) {
    if (piece) geometry::GetPathPieceBounds(m_profileBounds, *piece);
  }
  for (const auto& piece : m_contours->pieces) {
    if (!piece || !NormalisePiece(*piece)) {
      // A profile with a piece of another form would be read wrongly by every build.
      m_contours.reset();
      return;
    }
  }
}

C3DMeshGeometry::C3DMeshGeometry(const C3DMeshGeometry& other)
    : C3DGeometry(other),
      m_tolerance(other.m_tolerance),
      m_profileBounds(other.m_profileBounds),
      m_buildKey(other.m_buildKey),
      m_rasterFlag(other.m_rasterFlag),
      m_contoursIntersect(other.m_contoursIntersect) {
  bool copied = true;
  if (other.m_contours) {
    m_contours = foundation::TryNew<geometry::Path>();
    copied = m_contours != nullptr;
    if (copied) {
      geometry::CopyPath(*other.m_contours, *m_contours);
      copied = m_contours->count() == other.m_contours->count();
      for (const auto& piece : m_contours->pieces) copied = copied && piece != nullptr;
    }
  }
  copied = copied && foundation::TryAssign(m_meshParts, other.m_meshParts) &&
           foundation::TryAssign(m_markedParts, other.m_markedParts);
  if (!copied) {
    m_contours.reset();
    m_meshParts.clear();
    m_markedParts.clear();
  }
}

C3DMeshGeometry::~C3DMeshGeometry() = default;

void C3DMeshGeometry::SetTolerance(int32_t tolerance) {
  if (tolerance == m_tolerance) return;
  m_tolerance = tolerance;
  ClearMeshParts();
}

void C3DMeshGeometry::ClearMeshParts() {
  m_meshParts.clear();
  m_markedParts.clear();
}

void C3DMeshGeometry::ReleaseMeshParts() {
  ClearMeshParts();
  m_contourGroups.clear();
  m_grouped = 0;
}

bool C3DMeshGeometry::AppendProfilePoints(const geometry::PointList& points, uint16_t first,
                                          uint16_t count, C3DVectorArray& out) {
  if (first >= points.count) return true;
  if (count > points.count - first) count = static_cast<uint16_t>(points.count - first);
  const auto append = [&out](const geometry::PointL& p) {
    return out.Append({static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
  };
  // Room for every point at once: appending one by one would move the block each time.
  const uint32_t room = uint32_t{out.GetCount()} + count;
  (void)out.Reserve(static_cast<uint16_t>(
      room < C3DVectorArray::kMaxVectors ? room : C3DVectorArray::kMaxVectors));
  const geometry::PointL* p = points.points + first;
  if (!append(p[0])) return false;
  if (count < 2) return true;
  geometry::PointL last = p[0];
  geometry::PointL current = p[1];
  for (uint16_t i = 2; i < count; ++i) {
    const geometry::PointL& next = p[i];
    // In doubles: the differences of 32-bit coordinates and their products need more bits.
    const double dx = static_cast<double>(next.x) - last.x;
    const double dy = static_cast<double>(next.y) - last.y;
    const double off = std::fabs((static_cast<double>(current.x) - last.x) * dy -
                                 (static_cast<double>(current.y) - last.y) * dx);
    if (off >= std::fmax(std::fabs(dx), std::fabs(dy))) {
      if (!append(current)) return false;
      last = current;
    }
    current = next;
  }
  return append(current);
}

bool C3DMeshGeometry::BuildSmoothRuns(MeshParts& parts, const C3DVectorArray& p, bool closedArg) {
  const uint16_t n = p.GetCount();
  if (n < 2) return false;
  const auto prev = [n](uint32_t k) { return static_cast<uint16_t>((k + n - 1) % n); };
  const auto next = [n](uint32_t k) { return static_cast<uint16_t>((k + 1) % n); };
  const bool closed = IsClosedSolid() && closedArg;
  uint16_t start = 0;
  bool whole = false;
  if (closed && CreaseMeasure(p, 0, 1, static_cast<uint16_t>(n - 1)) < -0.5) {
    // Point 0 is smooth: the walk starts at the last crease before it.
    uint16_t k = static_cast<uint16_t>(n - 1);
    while (k >= 1 && !(CreaseMeasure(p, k, next(k), prev(k)) > -0.5)) --k;
    if (k >= 1) {
      start = k;
    } else {
      whole = true;
    }
  }
  if (whole) return BuildRun(parts, p, IsClosedSolid());

  bool result = true;
  bool lastWasCrease = false;
  C3DVectorArray run;
  const uint32_t steps = closed ? n : n - 1u;
  for (uint32_t step = 1; step <= steps; ++step) {
    const auto k = static_cast<uint16_t>(step % n);
    lastWasCrease = CreaseMeasure(p, k, prev(k), next(k)) > -0.5;
    if (!lastWasCrease) continue;
    if (start == k) {
      // The only crease of a closed ring: the ring is one run.
      result = BuildRun(parts, p, IsClosedSolid());
      break;
    }
    result = CopyRun(p, start, k, run) && BuildRun(parts, run, false);
    start = k;
    if (!result) break;
  }
  if (!closedArg && result && !lastWasCrease && start < n - 1) {
    result = CopyRun(p, start, static_cast<uint16_t>(n - 1), run) && BuildRun(parts, run, false);
  }
  return result;
}

}  // namespace scene3d
