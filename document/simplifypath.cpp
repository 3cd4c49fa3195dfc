#include "document/simplifypath.h"

#include <algorithm>
#include <memory>

#include "geometry/fitting.h"
#include "geometry/flatten.h"
#include "graphics/taskcontext.h"

namespace document {

using geometry::NODE_BEZIER_CONTROL;
using geometry::NODE_CLOSED;
using geometry::NODE_CUSP;
using geometry::NODE_LOCKED_CUSP;
using geometry::PathRun;
using geometry::PointL;
using geometry::PointList;

namespace {

// The corner criteria row of the fitter the reduction uses.
constexpr int16_t kFitMode = 7;
constexpr int32_t kMaxMergeDistance = 300;

// The run's n points from s replaced by the m points given (m < n), with their node kinds set
// by setKinds; the points after them stay.
template <class SetKinds>
void SpliceRun(CPathShape& path, int32_t s, int32_t n, const PointList& with, SetKinds setKinds) {
  const int32_t m = with.count;
  path.OverwritePoints(s, with.points, m);
  setKinds(m);
  path.DeleteFlaggedPoints(s + m, n - m);
}

// A fitted chain: 3k + 1 points of k whole segments.
bool IsBezierChain(const PointList* chain) {
  return chain && chain->count >= 4 && (chain->count - 1) % 3 == 0;
}

void SetChainKinds(CPathShape& path, int32_t s, int32_t m) {
  for (int32_t i = s; i + 3 < s + m; i += 3) {
    path.SetNodeKind(i, NODE_LOCKED_CUSP);
    path.SetNodeKind(i + 1, NODE_BEZIER_CONTROL);
    path.SetNodeKind(i + 2, NODE_BEZIER_CONTROL);
  }
  path.SetNodeKind(s, NODE_CUSP);
  path.SetNodeKind(s + m - 1, NODE_CUSP);
}

// The run refitted or thinned; the number of points it has afterwards.
int32_t ReduceRun(CPathShape& path, const PathRun& run, int32_t tolerance, int32_t merge) {
  const int32_t s = run.first, n = run.PointCount();
  const PointL* points = path.Points() + s;
  const int32_t fitTolerance = std::max(tolerance, 0);
  std::unique_ptr<PointList> fitted;
  if (run.kind == geometry::RUN_BEZIER) {
    PointList flat;
    if (!geometry::FlattenPolyBezier(flat, points, n, 3, false, false, std::max(tolerance, 1))) {
      return n;
    }
    if (flat.count == 3) flat.count = geometry::RemoveRepeatedPoints(flat.points, flat.count);
    if (flat.count > 1) {
      fitted =
          geometry::FitCurveWithReduction(flat.points, flat.count, merge, kFitMode, fitTolerance);
    }
  } else if (run.kind == geometry::RUN_POLYLINE) {
    fitted = geometry::FitCurveWithReduction(points, n, merge, kFitMode, fitTolerance);
  } else {
    return n;
  }
  if (IsBezierChain(fitted.get()) && fitted->count < n) {
    SpliceRun(path, s, n, *fitted, [&](int32_t m) { SetChainKinds(path, s, m); });
    return fitted->count;
  }
  if (run.kind != geometry::RUN_POLYLINE) return n;
  std::unique_ptr<PointList> thinned = geometry::ReducePointsCopy(points, n, merge);
  if (!thinned || thinned->count < 2 || thinned->count >= n) return n;
  SpliceRun(path, s, n, *thinned, [&](int32_t m) {
    for (int32_t i = s; i < s + m; ++i) path.SetNodeKind(i, NODE_CUSP);
  });
  return thinned->count;
}

}  // namespace

int32_t SimplifyFittingTolerance(int32_t tolerance) {
  const graphics::CRenderContext* ctx = graphics::GetTaskRenderContext();
  if (!ctx) return std::min(tolerance, kMaxMergeDistance);
  PointL units[2] = {{1, 0}, {0, 1}};
  ctx->Transform().DeviceToObjectVectors(units, 2);
  const uint32_t shorter = std::min(geometry::PointDistance({0, 0}, units[0]),
                                    geometry::PointDistance({0, 0}, units[1]));
  return shorter > uint32_t{geometry::kMaxCoord} ? geometry::kMaxCoord : int32_t(shorter);
}

bool SimplifyPathShape(int32_t tolerance, CPathShape& path) {
  if (path.GetPointCount() == 0) return true;
  const bool closed = path.HasClosedMark();
  const int32_t merge = SimplifyFittingTolerance(tolerance);
  for (int32_t s = 0; s < path.GetPointCount() - 1;) {
    const int32_t last = path.GetPointCount() - 1;
    const PathRun run = geometry::NextPathRun(path.NodeKinds(), static_cast<uint16_t>(s),
                                              static_cast<uint16_t>(last));
    const int32_t m = ReduceRun(path, run, tolerance, merge);
    // The next run starts at this one's last point.
    s = run.first + m - 1;
  }
  const int32_t n = path.GetPointCount();
  if (n > 2 && path.GetPoint(0) == path.GetPoint(n - 1)) {
    path.SetNodeKind(n - 1, static_cast<uint8_t>(path.GetNodeKind(n - 1) | NODE_CLOSED));
  } else if (closed) {
    // The closing point made explicit; the bit moves to it (at the point limit the path stays
    // closed by the bit alone).
    const uint8_t lastKind = path.GetNodeKind(n - 1);
    const bool added = path.InsertFlaggedPoint(
        n, static_cast<uint8_t>(path.GetNodeKind(0) | NODE_CLOSED), path.GetPoint(0));
    path.SetNodeKind(n - 1,
                     added ? uint8_t(lastKind & ~NODE_CLOSED) : uint8_t(lastKind | NODE_CLOSED));
  }
  return true;
}

}  // namespace document
