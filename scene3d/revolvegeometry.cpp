/*
 * Turns a profile about the y axis into polygon meshes, one or more for the outer contour of each
 * contour group. A build derives a segment count from the tolerance and the current matrix, keeps
 * it as the build key, then flattens, shifts, closes and orients each contour before handing it on
 * as a ring to be turned. The meshes are kept until the key no longer fits, a raster pass needs a
 * raster build, or a setter clears them. Bounds and size estimates come from the profile alone,
 * without building meshes.
 */
#include "scene3d/revolvegeometry.h"

#include <cmath>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "scene3d/markedmesh.h"
#include "scene3d/meshbuilders.h"
#include "scene3d/node.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/profilerender.h"
#include "scene3d/renderstate.h"
#include "scene3d/tessellation.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Radii below this count as lying on the axis.
constexpr double kAxisEpsilon = 0.00001;
// A mesh's pool is sized to its index data when that fits in one block.
constexpr int64_t kMaxBlockHint = 32768;

bool OnAxis(const C3DVector& p) {
  return p.x < kAxisEpsilon && p.z < kAxisEpsilon;
}

}  // namespace

C3DRevolveGeometry* C3DRevolveGeometry::Clone() const {
  // The caller owns the copy; null means there was no memory for it.
  return foundation::TryNew<C3DRevolveGeometry>(*this).release();
}

void C3DRevolveGeometry::SetSweepAngle(double radians) {
  m_sweep = radians;
  // The build key holds only the segment count, which does not depend on the sweep, so without
  // this BuildParts would go on using meshes of the old angle.
  ClearMeshParts();
}

void C3DRevolveGeometry::SetRadiusOffset(double offset) {
  m_radiusOffset = offset;
  ClearMeshParts();
}

int32_t C3DRevolveGeometry::SegmentCount(const C3DMatrix& matrix, double tolerance) const {
  const geometry::BoundsL& b = GetProfileBounds();
  const double hw = 0.5 * (static_cast<double>(b.right) - b.left) + m_radiusOffset;
  const double hh = 0.5 * (static_cast<double>(b.bottom) - b.top);
  // The size is measured after the matrix has been applied, along all three axes, so a profile
  // shown larger gets more segments.
  const double r = 4.0 * std::fmax(std::fmax(MappedVectorLength(matrix, hw, 0, 0),
                                             MappedVectorLength(matrix, 0, hh, 0)),
                                   MappedVectorLength(matrix, 0, 0, hw));
  if (r <= tolerance) return kMinSegments;
  // With r = 200 and a tolerance of 1 the angle is acos(0.995), about 0.1, and the count about
  // 31.4; truncated to 31 and made even, it gives 32 if the limits allow.
  const double count = kTwoPi / (2.0 * std::acos(1.0 - tolerance / r));
  // A tolerance of 0 gives no finite count, one below 0 or a matrix of NaN none at all.
  if (!std::isfinite(count) || count < kMinSegments) return kMinSegments;
  if (count >= kMaxSegments) return kMaxSegments;
  auto n = static_cast<int32_t>(count);
  if (n % 2 != 0) ++n;
  return n;
}

int32_t C3DRevolveGeometry::GetBounds(C3DBounds& out) {
  if (!HasContours()) return 0;
  const geometry::BoundsL& b = GetProfileBounds();
  const double top = b.top;
  const double bottom = b.bottom;
  const double outer = b.right + m_radiusOffset;
  SetEmptyBounds(out);
  C3DVector p;
  // Written as a negated comparison so that a sweep of NaN also takes the whole circle.
  if (!(std::fabs(m_sweep) <= 3 * kPi / 2)) {
    // Nearly or more than a full turn: the whole circle of the outermost radius.
    for (const double z : {outer, -outer}) {
      MakeVector(outer, bottom, z, p);
      ExtendBounds(out, out, p);
      MakeVector(-outer, top, z, p);
      ExtendBounds(out, out, p);
    }
  } else {
    // The sector the profile sweeps: its radii at both ends of the sweep and at every
    // quarter turn inside it, the axis for profiles closed through it.
    const double lo = std::fmin(0.0, m_sweep);
    const double hi = std::fmax(0.0, m_sweep);
    double angles[8];
    int count = 0;
    angles[count++] = lo;
    angles[count++] = hi;
    // The extremes in x and z can only lie at the ends of the sweep or at quarter turns. A sweep
    // of pi adds 0 and pi/2 to the two ends. With at most one and a half pi here, the eight places
    // are never used up.
    for (double q = std::ceil(lo / (kPi / 2)) * (kPi / 2); q < hi && count < 8; q += kPi / 2) {
      angles[count++] = q;
    }
    const double radii[3] = {b.left + m_radiusOffset, outer, 0.0};
    for (int i = 0; i < count; ++i) {
      const double c = std::cos(angles[i]);
      const double s = std::sin(angles[i]);
      for (const double x : radii) {
        for (const double y : {top, bottom}) {
          // A positive angle turns towards negative z: a radius of 100 swept by pi covers x from
          // -100 to 100 and z from -100 to 0.
          MakeVector(x * c, y, -x * s, p);
          ExtendBounds(out, out, p);
        }
      }
    }
  }
  MakeVector((double{out.minimum.x} + out.maximum.x) * 0.5,
             (double{out.minimum.y} + out.maximum.y) * 0.5,
             (double{out.minimum.z} + out.maximum.z) * 0.5, out.centre);
  return 1;
}

bool C3DRevolveGeometry::QuerySize(C3DRenderState& state) {
  C3DSizeQuery* query = state.GetSizeQuery();
  if (!query) return false;
  if (!HasContours()) {
    *query = C3DSizeQuery{};
    return false;
  }
  const int64_t n = SegmentCount(state.GetMatrix(), GetTolerance());
  geometry::Path copy;
  if (!CopyContours(*GetContours(), copy) || !geometry::FlattenBezierPieces(GetTolerance(), copy)) {
    return false;
  }
  int64_t points = 0;
  int32_t overflow = 0;
  for (const auto& piece : copy.pieces) {
    points += piece->points.count;
    if (piece->points.count > C3DVectorArray::kMaxVectors) overflow = 1;
  }
  // For 32 segments and 10 points s is 320: 320 polygons, 1280 vertices and a memory figure of 194
  // x 160 = 31040. The products are formed in 64 bits and clamped only when stored.
  const int64_t s = n * points;
  query->memory = geometry::ClampToLong(194 * (s / 2));
  query->polygons = geometry::ClampToLong(s);
  query->vertices = geometry::ClampToLong(4 * s);
  query->overflow = overflow;
  query->flagC = 1;
  return true;
}

bool C3DRevolveGeometry::BuildRun(MeshParts& parts, const C3DVectorArray& run, bool closed) {
  C3DVectorArray trimmed;
  const C3DVectorArray* profile = &run;
  if (IsRasterBuild() && m_radiusOffset < kAxisEpsilon) {
    // Runs split at creases may start or end with an edge along the axis, which would make
    // only empty faces.
    if (!trimmed.CopyFrom(run)) return false;
    if (trimmed.GetCount() > 2 && OnAxis(trimmed[0]) && OnAxis(trimmed[1])) trimmed.RemoveAt(0);
    // Read after the first removal, which may have shortened the run. Each end loses at most one
    // point, so the profile still touches the axis there.
    const auto last = static_cast<uint16_t>(trimmed.GetCount() - 1);
    if (trimmed.GetCount() > 2 && OnAxis(trimmed[last]) && OnAxis(trimmed[last - 1])) {
      trimmed.RemoveAt(last);
    }
    // Fewer than two points span no face; that is an empty result and not a failure.
    if (trimmed.GetCount() < 2) return true;
    profile = &trimmed;
  }
  foundation::CountedRef<C3DPolygonMesh> mesh(foundation::TryNew<C3DPolygonMesh>(true).release());
  if (!mesh) return false;
  const int32_t n = GetBuildKey();
  // For 32 segments and 20 points the hint is 25600 and is used; 26 points give 33280, and the
  // pool keeps its own block size.
  const int64_t hint = 40 * int64_t{n} * profile->GetCount();
  if (hint > 0 && hint < kMaxBlockHint) mesh->SetPoolBlockSize(static_cast<uint32_t>(hint));
  // A run whose mesh cannot be made is left out; the build goes on.
  if (BuildRevolutionMesh(*profile, m_sweep, n, !closed, *mesh)) {
    return foundation::TryAppend(parts, std::move(mesh));
  }
  return true;
}

bool C3DRevolveGeometry::BuildParts(C3DRenderState& state, MeshParts& parts, MarkedParts&) {
  const C3DMatrix& matrix = state.GetMatrix();
  const double tol = GetTolerance();
  int32_t n = SegmentCount(matrix, tol);
  const bool raster = state.GetMode() > RENDERMODE_POLYGONS;
  // A raster build also serves the other modes, but a build made for those does not serve a raster
  // pass.
  if (!parts.empty() && n == GetBuildKey() && (!raster || IsRasterBuild())) return true;
  SetClosedSolid(true);
  SetRasterBuild(raster);
  ClearMeshParts();
  // BuildRun takes its segment count from this key and not from a parameter, so the key has to be
  // set before any run is built and again whenever n changes.
  SetBuildKey(n);
  if (!HasContours()) return true;

  geometry::Path copy;
  if (!CopyContours(*GetContours(), copy)) return false;
  const uint16_t pieces = copy.count();
  const int64_t step = GetTolerance();
  const auto offset = int64_t{geometry::TruncToLong(m_radiusOffset)};
  bool result = true;
  C3DVectorArray ring;
  for (const FigureGroups& figure : GetContourGroups()) {
    result = true;
    for (const ContourGroup& group : figure) {
      if (!result) break;
      // Holes are not turned: only the outer contour of each group.
      if (group.empty() || group[0] < 0 || group[0] >= pieces) return false;
      geometry::PathPiece& piece = *copy.piece(static_cast<uint16_t>(group[0]));
      geometry::PointList& o = piece.points;
      int32_t attempt = 0;
      int64_t coarser = step;
      bool closed = false;
      uint16_t m = 0;
      for (;;) {
        if (piece.kind == geometry::PIECE_BEZIER) {
          geometry::FlattenParams params;
          params.tolerance = geometry::ClampToLong(coarser < 1 ? 1 : coarser);
          if (!geometry::FlattenBezierPathPiece(piece, params)) return false;
        }
        o.count = geometry::RemoveRepeatedPoints(o.points, o.count);
        closed = geometry::HasDrawablePath(copy);
        if (attempt == 0) {
          // The points are changed in place and survive into the next attempt, so the radius
          // offset may be added only once.
          for (geometry::PointL& p : o) p.x = geometry::ClampToLong(p.x + offset);
        }
        m = o.count;
        // A last point equal to the first is dropped from the ring: A, B, C, A becomes three
        // points and counts as closed.
        if (m > 1 && o.points[m - 1] == o.points[0]) {
          --m;
          closed = true;
        }
        if (m < 2) return false;
        // The two extra places are for the axis points that an open contour may gain below.
        if (m + 2 >= C3DVectorArray::kMaxVectors) m = kMaxRing;
        ring.Free();
        if (!AppendProfilePoints(o, 0, m, ring)) return false;
        if (!closed) {
          // An open contour is closed through the axis.
          const geometry::PointL& first = o.points[0];
          const geometry::PointL& last = o.points[m - 1];
          // An open line from (50, 0) to (50, 100) gains (0, 0) in front and (0, 100) at the end,
          // which makes a solid cylinder. When both ends have the same y the two axis points would
          // coincide, so only the one at the end is added.
          if (first.x > kAxisEpsilon && first.y != last.y &&
              !ring.InsertAt(0, {0, static_cast<float>(first.y), 0})) {
            return false;
          }
          if (last.x > kAxisEpsilon && !ring.Append({0, static_cast<float>(last.y), 0})) {
            return false;
          }
        }
        // Gives every ring the same direction, whichever way its contour was drawn.
        if (SignedArea(ring) < 0.0) ReverseVectorArray(ring);
        if (attempt > kCoarserAttempts) return false;
        ++attempt;
        coarser += step;
        // Too large for its segment count: fewer segments, from a coarser tolerance.
        if (12 * int64_t{n} * (m + 4) >= kMaxIndexData) {
          // The tolerance has already grown by one step here, so with a step of 10 the first retry
          // uses 20 and the next 30. The lower count also stays in force for the groups that
          // follow.
          n = SegmentCount(matrix, static_cast<double>(coarser));
          SetBuildKey(n);
          continue;
        }
        break;
      }
      result = raster ? BuildSmoothRuns(parts, ring, closed) : BuildRun(parts, ring, closed);
    }
  }
  parts.shrink_to_fit();
  return result;
}

C3DNamedObject* CreateRevolveGeometry() {
  return foundation::TryNew<C3DRevolveGeometry>().release();
}

}  // namespace scene3d
