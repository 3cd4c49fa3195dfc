/*
 * Builds the solid that a flat profile makes when it is pushed along a depth vector, with its far
 * end scaled. BuildParts flattens a copy of the contours as finely as the drawn size asks, turns
 * outer contours and holes opposite ways, builds walls from each ring and gathers the closed rings
 * of a group into one ring for the caps. The parts are kept between calls and built again when the
 * size, tolerance or mode no longer fits; changing the depth or the scales clears them. QuerySize
 * estimates the cost from a flattened copy without building anything.
 */
#include "scene3d/extrudegeometry.h"

#include <cmath>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "scene3d/markedmesh.h"
#include "scene3d/meshbuilders.h"
#include "scene3d/node.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/profilerender.h"
#include "scene3d/renderstate.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

namespace {

// What the meshes' pools grow by.
constexpr uint32_t kPoolBlockSize = 4096;

bool ClosesOnItself(const geometry::PointList& points) {
  // A single point would equal itself, hence the count test. Callers leave the repeated end point
  // out, so that no ring has the same corner twice.
  return points.count > 1 && points.points[points.count - 1] == points.points[0];
}

// The contours with their curves flattened within the tolerance and their repeated points
// dropped; false when memory runs out.
bool PreparedCopy(const geometry::Path& contours, double tolerance, bool dropRepeats,
                  geometry::Path& copy) {
  if (!CopyContours(contours, copy)) return false;
  if (!geometry::FlattenBezierPieces(geometry::TruncToLong(tolerance), copy)) return false;
  // Repeats are dropped after the flattening, so that equal neighbours among the points made from
  // curves go too.
  if (dropRepeats) {
    for (const auto& piece : copy.pieces) {
      piece->points.count =
          geometry::RemoveRepeatedPoints(piece->points.points, piece->points.count);
    }
  }
  return true;
}

}  // namespace

C3DExtrudeGeometry* C3DExtrudeGeometry::Clone() const {
  return foundation::TryNew<C3DExtrudeGeometry>(*this).release();
}

void C3DExtrudeGeometry::SetDepth(const C3DVector& depth) {
  m_depth = depth;
  // The depth is built into the walls and caps, so parts made with the old one cannot be used
  // again.
  ClearMeshParts();
}

void C3DExtrudeGeometry::SetScales(double scaleX, double scaleY) {
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  ClearMeshParts();
}

bool C3DExtrudeGeometry::IsTapered() const {
  // The scales are compared with each other, not with 1. At 0.5 and 0.5 each far edge stays
  // parallel to its near edge and the quads are flat; at 1 and 0.5 slanting edges change direction
  // and the quads twist.
  return std::fabs(m_scaleX - m_scaleY) > 0.01;
}

void C3DExtrudeGeometry::ScaledExtents(const C3DMatrix& matrix, double& width,
                                       double& height) const {
  const geometry::BoundsL& b = GetProfileBounds();
  const double hw = 0.5 * (static_cast<double>(b.right) - b.left);
  const double hh = 0.5 * (static_cast<double>(b.bottom) - b.top);
  // Both results are lengths of half the profile's extent, not of the whole. ProfileTolerance
  // divides them by the same halves, and BuildParts compares them with those of the last build.
  width = MappedVectorLength(matrix, hw, 0, 0);
  height = MappedVectorLength(matrix, 0, hh, 0);
}

double C3DExtrudeGeometry::ProfileTolerance(const C3DMatrix& matrix) const {
  const geometry::BoundsL& b = GetProfileBounds();
  const double hw = 0.5 * (static_cast<double>(b.right) - b.left);
  const double hh = 0.5 * (static_cast<double>(b.bottom) - b.top);
  double la;
  double lb;
  ScaledExtents(matrix, la, lb);
  // How much each axis is stretched. The larger factor turns the tolerance into profile units: a
  // half width of 100 drawn 400 long gives 4, so with a smaller sb a tolerance of 20 becomes 5. An
  // axis without extent counts as 0, which avoids a division by zero.
  const double sa = hw > 0.0 ? la / hw : 0.0;
  const double sb = hh > 0.0 ? lb / hh : 0.0;
  const double f = GetTolerance() / std::fmax(sa, sb);
  // A profile drawn at no size (or a tolerance of 0 there) flattens coarsest; NaN finest.
  return f >= 1.0 ? f : 1.0;
}

int32_t C3DExtrudeGeometry::GetBounds(C3DBounds& out) {
  if (!HasContours()) return 0;
  const geometry::BoundsL& b = GetProfileBounds();
  const double l = b.left, t = b.top, r = b.right, bottom = b.bottom;
  // Two opposite corners of the near end and two of the far end are enough, since the scales keep
  // the rectangle's sides along the axes. A negative scale only swaps which corner is the smaller.
  C3DVector corners[4];
  MakeVector(l, t, 0, corners[0]);
  MakeVector(r, bottom, 0, corners[1]);
  MakeVector(m_scaleX * l + m_depth.x, m_scaleY * t + m_depth.y, m_depth.z, corners[2]);
  MakeVector(m_scaleX * r + m_depth.x, m_scaleY * bottom + m_depth.y, m_depth.z, corners[3]);
  SetEmptyBounds(out);
  for (const C3DVector& c : corners) ExtendBounds(out, out, c);
  MakeVector((double{out.minimum.x} + out.maximum.x) * 0.5,
             (double{out.minimum.y} + out.maximum.y) * 0.5,
             (double{out.minimum.z} + out.maximum.z) * 0.5, out.centre);
  return 1;
}

bool C3DExtrudeGeometry::QuerySize(C3DRenderState& state) {
  C3DSizeQuery* query = state.GetSizeQuery();
  if (!query) return false;
  if (!HasContours()) {
    *query = C3DSizeQuery{};
    return false;
  }
  geometry::Path copy;
  if (!PreparedCopy(*GetContours(), ProfileTolerance(state.GetMatrix()), false, copy)) {
    return false;
  }
  int64_t n = 0;
  int32_t overflow = 0;
  for (const auto& piece : copy.pieces) {
    // Repeated points are kept in this copy, so the count can come out higher than what BuildParts
    // uses.
    n += piece->points.count;
    if (piece->points.count > kMaxRing) overflow = 1;
  }
  // With 100 points in all, the memory is 3660 + 9700 = 13360, with 102 polygons and 600 vertices.
  // The sum is kept in 64 bits and clamped at the end, so many large pieces cannot wrap it.
  query->memory = geometry::ClampToLong((36 * n + 60) + 194 * (n / 2));
  query->polygons = geometry::ClampToLong(n + 2);
  query->vertices = geometry::ClampToLong(6 * n);
  query->overflow = overflow;
  query->flagC = 1;
  return true;
}

bool C3DExtrudeGeometry::BuildRun(MeshParts& parts, const C3DVectorArray& run, bool closed) {
  // A ring over the limit is refused here, not shortened; BuildParts cuts outer rings to size
  // before they arrive.
  if (run.GetCount() > kMaxRing) return false;
  foundation::CountedRef<C3DPolygonMesh> mesh(
      foundation::TryNew<C3DPolygonMesh>(IsClosedSolid()).release());
  if (!mesh) return false;
  mesh->SetPoolBlockSize(kPoolBlockSize);
  // Quads between rings of different scales are not flat: they are split into triangles.
  if (!BuildExtrusionMesh(run, m_depth, 1, false, closed, IsTapered(), m_scaleX, m_scaleY, true,
                          *mesh)) {
    return false;
  }
  // The mesh joins the parts only once it is complete; on a failure before this the reference
  // releases it.
  return foundation::TryAppend(parts, std::move(mesh));
}

bool C3DExtrudeGeometry::BuildParts(C3DRenderState& state, MeshParts& parts,
                                    MarkedParts& markedParts) {
  const C3DMatrix& matrix = state.GetMatrix();
  double la;
  double lb;
  ScaledExtents(matrix, la, lb);
  // The tolerance also decides whether kept parts still fit: at a tolerance of 5, walls built for
  // a half width of 200 serve at 203 but not at 206. Both axes have to pass.
  const double tol = GetTolerance();
  const int16_t mode = state.GetMode();
  const bool raster = mode > RENDERMODE_POLYGONS;
  // Parts split at creases serve every mode but the wire frame; the others no raster mode.
  if (!parts.empty() && std::fabs(la - m_builtX) <= tol && std::fabs(lb - m_builtY) <= tol &&
      std::fabs(GetBuildKey() - tol) <= 10.0 && (!raster || IsRasterBuild()) &&
      (mode != RENDERMODE_WIREFRAME || !IsRasterBuild())) {
    return true;
  }
  // Set before any wall is built, because the walls function below chooses its builder by it.
  SetRasterBuild(raster);
  SetBuildKey(GetTolerance());
  m_builtX = la;
  m_builtY = lb;
  ClearMeshParts();
  if (!HasContours()) return true;

  geometry::Path copy;
  if (!PreparedCopy(*GetContours(), ProfileTolerance(matrix), true, copy)) return false;
  const uint16_t pieces = copy.count();
  bool closed = false;
  bool result = true;
  C3DVectorArray ring;
  C3DVectorArray capRing;
  std::vector<int32_t> ends;
  const auto walls = [&](bool walkClosed) {
    return IsRasterBuild() ? BuildSmoothRuns(parts, ring, IsClosedSolid())
                           : BuildRun(parts, ring, walkClosed);
  };
  for (const FigureGroups& figure : GetContourGroups()) {
    closed = geometry::HasDrawablePath(copy);
    SetClosedSolid(closed);
    for (const ContourGroup& group : figure) {
      if (!result) break;
      // The first entry of a group is its outer contour and the others are its holes, each an
      // index into the pieces of the copy. An index out of range fails the build.
      if (group.empty() || group[0] < 0 || group[0] >= pieces) return false;
      const geometry::PointList& outer = copy.piece(static_cast<uint16_t>(group[0]))->points;
      uint16_t m = outer.count;
      if (ClosesOnItself(outer)) {
        // A square stored as five points, the last equal to the first, gives a ring of four.
        --m;
        closed = true;
      }
      // A contour of one point has no wall to build: the profile cannot be made.
      if (m < 2) return false;
      if (m == 2) {
        // Two points enclose nothing: they make an open wall and no cap.
        closed = false;
      } else if (m > kMaxRing) {
        m = kMaxRing;
      }
      ring.Free();
      if (!AppendProfilePoints(outer, 0, m, ring)) return false;
      // Outer contours run counter-clockwise, so the walls look out.
      if (SignedArea(ring) < 0.0) ReverseVectorArray(ring);
      capRing.Free();
      ends.clear();
      // Taken after the ring has been turned, so that the caps and the walls agree on the
      // direction.
      if (closed && !capRing.CopyFrom(ring)) return false;
      result = walls(closed);
      for (size_t h = 1; h < group.size() && result; ++h) {
        if (group[h] < 0 || group[h] >= pieces) return false;
        const geometry::PathPiece& holePiece = *copy.piece(static_cast<uint16_t>(group[h]));
        const geometry::PointList& hole = holePiece.points;
        m = hole.count;
        if (ClosesOnItself(hole)) --m;
        closed = geometry::IsClosedPiece(holePiece);
        if (m < 2) return false;
        if (m == 2) closed = false;
        if (closed) {
          // Marks where the previous contour ends in the cap ring, so it must come before the
          // hole's points are added.
          if (!foundation::TryAppend(ends, int32_t{capRing.GetCount()} - 1)) return false;
        } else if (m >= kMaxRing) {
          m = kMaxRing;
        }
        ring.Free();
        if (!AppendProfilePoints(hole, 0, m, ring)) return false;
        // Holes run clockwise.
        if (SignedArea(ring) > 0.0) ReverseVectorArray(ring);
        // A hole that would bring the cap ring to kMaxRing points or more is left out of the caps,
        // though its ring still goes on to the walls.
        if (closed && uint32_t{capRing.GetCount()} + ring.GetCount() < kMaxRing &&
            !capRing.InsertArray(capRing.GetCount(), ring)) {
          return false;
        }
        result = walls(closed);
      }
      // Walls that could not be built end the build: no caps for them. Nor are caps made of
      // fewer than three points (an open outline whose holes did not fit the cap ring).
      if (!closed || !result || capRing.GetCount() < 3) continue;
      // Closes the list with the last contour's end: an outer ring of four points and a hole of
      // four give the ends 3 and 7.
      if (!foundation::TryAppend(ends, int32_t{capRing.GetCount()} - 1)) return false;
      foundation::CountedRef<C3DMarkedMesh> caps(foundation::TryNew<C3DMarkedMesh>().release());
      if (!caps) return false;
      caps->SetPoolBlockSize(kPoolBlockSize);
      result = AddExtrudedCaps(capRing, m_depth, true, m_scaleX, m_scaleY,
                               ends.empty() ? nullptr : &ends, true, *caps);
      if (result && !foundation::TryAppend(markedParts, std::move(caps))) return false;
    }
  }
  SetClosedSolid(closed);
  parts.shrink_to_fit();
  return result;
}

C3DNamedObject* CreateExtrudeGeometry() {
  return foundation::TryNew<C3DExtrudeGeometry>().release();
}

}  // namespace scene3d
