// The render of the profile geometries: grouping their contours into outer contours and
// holes, checking them for crossings, and rendering the parts their builds make.
#include "scene3d/profilerender.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/matrix.h"
#include "geometry/segments.h"
#include "scene3d/markedmesh.h"
#include "scene3d/meshgeometry.h"
#include "scene3d/node.h"
#include "scene3d/renderstate.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

namespace {

constexpr double kSideMargin = 0.1;
constexpr double kInsideMargin = 0.00001;
constexpr double kOutside = -3.4028234663852886e38;
constexpr double kFarthest = 3.4028234663852886e38;

// The most edge pairs one size pass tests for crossings, of those whose extents in x meet;
// checks beyond it are left out, so that no profile stalls the pass.
constexpr uint64_t kMaxCrossingTests = uint64_t{1} << 24;
// The most points of a contour tried in turn while they lie on another contour's outline.
constexpr uint16_t kMaxBoundaryTries = 64;

bool s_contourChecks = true;

// The number of points of a closed contour without its repeated first point.
uint16_t OutlineCount(const geometry::PointList& points) {
  uint16_t n = points.count;
  if (n > 1 && points.points[n - 1] == points.points[0]) --n;
  return n;
}

// Whether the outline holds the point (by the ray test); a test point on the outline moves
// on to the contour's next point.
bool OutlineHolds(const geometry::PointList& outline, const geometry::PointList& contour) {
  const uint16_t n = OutlineCount(outline);
  for (uint16_t t = 0; t < contour.count && t < kMaxBoundaryTries; ++t) {
    const double d = RayDistanceToOutline(outline.points, n, contour.points[t]);
    if (d > kInsideMargin) return true;
    if (!(d > -kInsideMargin)) return false;
  }
  return false;
}

// A copy of the contours with every poly-Bezier flattened within the tolerance; false when
// memory runs out.
bool FlattenedCopy(const geometry::Path& contours, int64_t tolerance, geometry::Path& copy) {
  if (!CopyContours(contours, copy)) return false;
  const int64_t clamped = tolerance > INT32_MAX ? INT32_MAX : (tolerance < 1 ? 1 : tolerance);
  return geometry::FlattenBezierPieces(static_cast<int32_t>(clamped), copy);
}

// Whether the edge a1-a2 of one outline crosses the edge b1-b2 of another strictly inside
// both (beyond a tenth of each).
bool EdgesCrossInside(const geometry::PointL& a1, const geometry::PointL& a2,
                      const geometry::PointL& b1, const geometry::PointL& b2) {
  return geometry::SegmentsCrossInside(
      geometry::PointDFromPointL(a1), geometry::PointDFromPointL(a2),
      geometry::PointDFromPointL(b1), geometry::PointDFromPointL(b2), kSideMargin);
}

// An edge's extent in x, its number and the outline it belongs to.
struct EdgeSpan {
  int32_t left;
  int32_t right;
  uint32_t index;
  uint8_t outline;
};

void AddSpans(const geometry::PointL* p, uint32_t edges, uint32_t count, uint8_t outline,
              std::vector<EdgeSpan>& spans) {
  for (uint32_t i = 0; i < edges; ++i) {
    const geometry::PointL& from = p[i];
    const geometry::PointL& to = p[(i + 1) % count];
    spans.push_back({std::min(from.x, to.x), std::max(from.x, to.x), i, outline});
  }
}

// Calls test for every pair of edges of different outlines (or of one, with the smaller
// number first) whose extents in x meet: edges apart in x cannot cross. Each test spends one
// of the budget; once it is spent the search ends without a crossing.
template <class Test>
bool AnyPairCrosses(std::vector<EdgeSpan>& spans, bool sameOutline, uint64_t& budget, Test test) {
  std::sort(spans.begin(), spans.end(),
            [](const EdgeSpan& u, const EdgeSpan& v) { return u.left < v.left; });
  for (size_t i = 0; i < spans.size(); ++i) {
    for (size_t j = i + 1; j < spans.size() && spans[j].left <= spans[i].right; ++j) {
      if (!sameOutline && spans[i].outline == spans[j].outline) continue;
      if (budget == 0) return false;
      --budget;
      const EdgeSpan& first = sameOutline ? (spans[i].index < spans[j].index ? spans[i] : spans[j])
                                          : (spans[i].outline == 0 ? spans[i] : spans[j]);
      const EdgeSpan& second = &first == &spans[i] ? spans[j] : spans[i];
      if (test(first.index, second.index)) return true;
    }
  }
  return false;
}

bool SelfCrossingWithin(const geometry::PointL* p, uint16_t count, uint64_t& budget) {
  if (count < 3) return false;
  std::vector<EdgeSpan> spans;
  if (!foundation::TryReserve(spans, count)) return false;
  AddSpans(p, count - 1u, count, 0, spans);
  return AnyPairCrosses(spans, true, budget, [p](uint32_t i, uint32_t j) {
    return geometry::SegmentsCross(p[i], p[i + 1], p[j], p[j + 1]);
  });
}

bool CrossingWithin(const geometry::PointL* a, uint16_t countA, const geometry::PointL* b,
                    uint16_t countB, uint64_t& budget) {
  if (countA == 0 || countB == 0) return false;
  std::vector<EdgeSpan> spans;
  if (!foundation::TryReserve(spans, size_t{countA} + countB)) return false;
  AddSpans(a, countA, countA, 0, spans);
  AddSpans(b, countB, countB, 1, spans);
  return AnyPairCrosses(spans, false, budget, [=](uint32_t k, uint32_t l) {
    return EdgesCrossInside(a[k], a[(k + 1) % countA], b[l], b[(l + 1) % countB]);
  });
}

}  // namespace

bool ContourChecksEnabled() {
  return s_contourChecks;
}

void SetContourChecks(bool enabled) {
  s_contourChecks = enabled;
}

bool ContourSelfIntersects(const geometry::PointL* p, uint16_t count) {
  uint64_t budget = kMaxCrossingTests;
  return SelfCrossingWithin(p, count, budget);
}

bool ContoursIntersect(const geometry::PointL* a, uint16_t countA, const geometry::PointL* b,
                       uint16_t countB) {
  uint64_t budget = kMaxCrossingTests;
  return CrossingWithin(a, countA, b, countB, budget);
}

double RayDistanceToOutline(const geometry::PointL* points, uint16_t count,
                            geometry::PointL origin) {
  uint32_t crossings = 0;
  double nearest = kFarthest;
  for (uint32_t k = 1; k <= count; ++k) {
    const geometry::PointL& p0 = points[k - 1];
    const geometry::PointL& p1 = points[k % count];
    const double x0 = static_cast<double>(p0.x) - origin.x;
    const double y0 = static_cast<double>(p0.y) - origin.y;
    const double x1 = static_cast<double>(p1.x) - origin.x;
    const double y1 = static_cast<double>(p1.y) - origin.y;
    if (!((y0 < 0 && y1 >= 0) || (y1 < 0 && y0 >= 0))) continue;
    double x;
    if (x0 >= 0 && x1 >= 0) {
      // Both ends right of the point: where it crosses, the nearer end bounds it.
      x = x0 - y0 * (x1 - x0) / (y1 - y0);
    } else if (x0 < 0 && x1 < 0) {
      continue;
    } else {
      x = x0 - y0 * (x1 - x0) / (y1 - y0);
      if (!(x > 0)) continue;
    }
    ++crossings;
    nearest = std::fmin(nearest, x);
  }
  return (crossings & 1) != 0 ? nearest : kOutside;
}

bool CopyContours(const geometry::Path& contours, geometry::Path& copy) {
  geometry::CopyPath(contours, copy);
  if (copy.count() != contours.count()) return false;
  for (const auto& piece : copy.pieces) {
    if (!piece) return false;
  }
  return true;
}

bool AddMarkedFace(const int16_t* indices, uint16_t count, bool forceThreePoint,
                   C3DMarkedMesh& mesh) {
  if (!mesh.AddFace(indices, count, forceThreePoint)) return false;
  (void)NormalizeVector(mesh.FaceNormals()[static_cast<uint16_t>(mesh.GetFaceCount() - 1)]);
  return true;
}

bool AddExtrudedCaps(const C3DVectorArray& ring, const C3DVector& offset, bool closed,
                     double scaleX, double scaleY, const std::vector<int32_t>* hiddenEdges,
                     bool orient, C3DMarkedMesh& mesh) {
  uint16_t n = ring.GetCount();
  if (!closed && n > 0) --n;
  const uint32_t base = mesh.GetVertexCount();
  // A cap needs three corners, and both copies must fit the mesh's 16-bit indices.
  if (n < 3 || base + 2u * n > C3DVectorArray::kMaxVectors) return false;
  C3DVectorArray& v = mesh.Vertices();
  std::vector<int16_t> front;
  std::vector<int16_t> back;
  if (!v.SetSize(static_cast<uint16_t>(base + 2u * n)) || !foundation::TryResize(front, n) ||
      !foundation::TryResize(back, n)) {
    return false;
  }
  for (uint16_t i = 0; i < n; ++i) {
    const C3DVector& p = ring[i];
    C3DVector& f = v[static_cast<uint16_t>(base + i)];
    C3DVector& b = v[static_cast<uint16_t>(base + n + i)];
    f = p;
    MakeVector(p.x * scaleX + offset.x, p.y * scaleY + offset.y,
               static_cast<double>(p.z) + offset.z, b);
    ExtendBounds(mesh.Bounds(), mesh.Bounds(), f);
    ExtendBounds(mesh.Bounds(), mesh.Bounds(), b);
    front[i] = static_cast<int16_t>(base + i);
    back[i] = static_cast<int16_t>(base + n + i);
  }
  if (hiddenEdges) {
    for (const int32_t position : *hiddenEdges) {
      if (position < 0 || position >= n) continue;
      front[static_cast<size_t>(position)] = static_cast<int16_t>(-std::abs(front[position]));
      back[static_cast<size_t>(position)] = static_cast<int16_t>(-std::abs(back[position]));
    }
  }
  const auto turn = [&mesh](bool when) {
    if (!when) return;
    C3DVector& normal = mesh.FaceNormals()[static_cast<uint16_t>(mesh.GetFaceCount() - 1)];
    normal = {-normal.x, -normal.y, -normal.z};
  };
  bool ok = AddMarkedFace(front.data(), n, true, mesh);
  if (ok && orient) {
    turn(double{mesh.FaceNormals()[static_cast<uint16_t>(mesh.GetFaceCount() - 1)].z} * offset.z >
         0.0);
  }
  ok = ok && AddMarkedFace(back.data(), n, true, mesh);
  if (ok && orient) {
    turn(double{mesh.FaceNormals()[static_cast<uint16_t>(mesh.GetFaceCount() - 1)].z} * offset.z <
         0.0);
  }
  mesh.TrimStorage();
  return ok;
}

bool C3DMeshGeometry::GroupContours() {
  m_contourGroups.clear();
  if (!m_contours) return true;
  geometry::Path copy;
  if (!FlattenedCopy(*m_contours, 4 * int64_t{m_tolerance}, copy)) return false;
  const uint16_t pieces = copy.count();
  std::vector<FigureGroups> figures;
  std::vector<uint16_t> holes;
  uint16_t first = 0;
  while (first < pieces) {
    uint16_t end = static_cast<uint16_t>(first + 1);
    while (end < pieces && copy.piece(end)->glyphStart == 0) ++end;
    FigureGroups groups;
    holes.clear();
    for (uint16_t k = first; k < end; ++k) {
      uint32_t holders = 0;
      for (uint16_t o = first; o < end; ++o) {
        if (o != k && OutlineHolds(copy.piece(o)->points, copy.piece(k)->points)) ++holders;
      }
      if (holders % 2 != 0) {
        if (!foundation::TryAppend(holes, k)) return false;
      } else if (!foundation::TryAppend(groups, ContourGroup{}) ||
                 !foundation::TryAppend(groups.back(), int32_t{k})) {
        return false;
      }
    }
    for (const uint16_t h : holes) {
      const geometry::PointList& hole = copy.piece(h)->points;
      if (hole.count == 0) continue;
      double best = kFarthest;
      ContourGroup* nearest = nullptr;
      for (ContourGroup& group : groups) {
        const geometry::PointList& outer = copy.piece(static_cast<uint16_t>(group[0]))->points;
        const double d = RayDistanceToOutline(outer.points, OutlineCount(outer), hole.points[0]);
        if (d > -kInsideMargin && d < best) {
          best = d;
          nearest = &group;
        }
      }
      if (nearest && !foundation::TryAppend(*nearest, int32_t{h})) return false;
    }
    if (!foundation::TryAppend(figures, std::move(groups))) return false;
    first = end;
  }
  m_contourGroups = std::move(figures);
  return true;
}

void C3DMeshGeometry::EnsureMeshParts(C3DRenderState& state) {
  if (m_contours && !IsGrouped()) SetGrouped(GroupContours());
  if (!BuildParts(state, m_meshParts, m_markedParts)) ClearMeshParts();
}

bool C3DMeshGeometry::Render(C3DRenderState& state) {
  switch (state.GetMode()) {
    case RENDERMODE_RELEASE:
      ReleaseMeshParts();
      return true;
    case RENDERMODE_SIZEQUERY: {
      if (m_contours && !IsGrouped()) SetGrouped(GroupContours());
      const C3DSizeQuery* query = state.GetSizeQuery();
      if (ContourChecksEnabled() && query && query->flagB == 0 && m_contours &&
          m_contoursIntersect == 0) {
        geometry::Path copy;
        if (FlattenedCopy(*m_contours, m_tolerance, copy)) {
          uint64_t budget = kMaxCrossingTests;
          const uint16_t pieces = copy.count();
          for (uint16_t j = 0; j < pieces && m_contoursIntersect == 0; ++j) {
            const geometry::PointList& a = copy.piece(j)->points;
            // The walk of a closed contour ends where it began: that meeting is no crossing.
            if (SelfCrossingWithin(a.points, OutlineCount(a), budget)) SetContoursIntersect();
            for (uint16_t k = static_cast<uint16_t>(j + 1);
                 k < pieces && m_contoursIntersect == 0 && a.count > 0; ++k) {
              const geometry::PointList& b = copy.piece(k)->points;
              if (CrossingWithin(a.points, a.count, b.points, OutlineCount(b), budget)) {
                SetContoursIntersect();
              }
            }
          }
        }
      }
      return QuerySize(state);
    }
    default:
      break;
  }
  if (m_profileBounds.left == m_profileBounds.right &&
      m_profileBounds.top == m_profileBounds.bottom) {
    return false;
  }
  EnsureMeshParts(state);
  if (m_meshParts.empty()) return false;
  bool result = false;
  for (const auto& part : m_meshParts) {
    result = part->Render(state);
    if (!result) return false;
  }
  for (const auto& part : m_markedParts) {
    result = part->Render(state);
    if (!result) return false;
  }
  return result;
}

}  // namespace scene3d
