// Drawing a path shape: a range of it run by run, and the one segment a dragged point
// changes. Spline runs carry up to two neighbouring nodes on each side as context, so that a
// part of a curve looks as it does within the whole.
#include <algorithm>
#include <vector>

#include "document/pathshape.h"
#include "document/shapeoutline.h"
#include "foundation/alloc.h"
#include "graphics/pathcollection.h"

namespace document {

using geometry::BoundsL;
using geometry::PathRun;
using geometry::PointL;
using graphics::CRenderContext;

namespace {

bool OfRunKind(uint8_t runKind, uint8_t node) {
  return runKind == geometry::RUN_CURVE_THROUGH ? geometry::IsCurveThroughNode(node)
                                                : geometry::IsSplineNode(node);
}

// Which ends of a spline run are the curve's own: 0 both, 1 the start only, 2 the end only,
// 3 neither.
int16_t EndCondition(bool trueStart, bool trueEnd) {
  if (trueStart) return trueEnd ? 0 : 1;
  return trueEnd ? 2 : 3;
}

int16_t DrawSplineRun(CRenderContext& ctx, uint8_t kind, const PointL* points, uint16_t count,
                      bool closed, int16_t endCondition) {
  return kind == geometry::RUN_CURVE_THROUGH
             ? ctx.DrawCurveThroughRun(points, count, closed, endCondition)
             : ctx.DrawBSplineRun(points, count, closed, endCondition);
}

// A closed path whose inner nodes all lie on a curve through them: drawn around its closing
// point as one smooth loop.
bool IsSmoothLoop(const CPathShape& path) {
  const uint16_t n = path.GetPointCount();
  if (n <= 3 || !path.HasClosedMark()) return false;
  const uint8_t* k = path.NodeKinds();
  return std::all_of(k + 1, k + n - 1, geometry::IsCurveThroughNode);
}

// The run continued around the closing point, as a curve whose two ends are context.
int16_t DrawAroundClosingPoint(CRenderContext& ctx, const CPathShape& path, const PathRun& run) {
  const uint16_t n = path.GetPointCount();
  const PointL* p = path.Points();
  std::vector<PointL> loop;
  if (!foundation::TryReserve(loop, size_t(run.PointCount()) + 3)) return 0;
  if (run.last == n - 1) {
    loop.assign(p + run.first, p + n - 1);
    loop.insert(loop.end(), {p[0], p[1], p[2]});
  } else {
    loop.assign({p[n - 4], p[n - 3], p[n - 2]});
    loop.insert(loop.end(), p, p + run.last + 1);
  }
  return ctx.DrawCurveThroughRun(loop.data(), static_cast<uint16_t>(loop.size()), true, 3);
}

// How many runs the range takes, counting up to two.
int CountRuns(const uint8_t* k, uint16_t first, uint16_t last) {
  int runs = 0;
  for (uint16_t s = first; s < last && runs < 2; ++runs)
    s = geometry::NextDrawnPathRun(k, s, last).last;
  return runs;
}

}  // namespace

int16_t CPathShape::DrawRange(CRenderContext& ctx, int32_t first, int32_t count) const {
  const int32_t total = m_points.count;
  if (count <= 0 || first < 0 || first >= total) return 1;
  count = std::min(count, total - first);
  const bool partial = first > 0 || count < total;
  const uint16_t f = static_cast<uint16_t>(first);
  const uint16_t last = static_cast<uint16_t>(first + count - 1);
  const bool closed = !partial && HasClosedMark();
  const uint8_t* k = m_nodes.data();
  CDrawFlagsScope lineEnds(ctx, graphics::RCFLAG_LINE_ENDS);
  const bool severalRuns = CountRuns(k, f, last) > 1;
  bool group = false;
  if (!partial && severalRuns) {
    const uint16_t mode =
        graphics::PATHCOLL_CLOSED_GROUPS | (closed ? graphics::PATHCOLL_AREAS : 0);
    group = ctx.BeginClipPath(0, mode) != 0;
  }
  const bool runClosed = closed && !severalRuns;
  // Runs drawn one by one while bounds are gathered each start the gathering afresh.
  const bool gather = (ctx.GetFlags() & graphics::RCFLAG_GATHER_BOUNDS) && !ctx.ClipCollection();
  BoundsL gathered = geometry::kEmptyBounds;
  const bool smoothLoop = IsSmoothLoop(*this);
  int16_t result = 1;
  for (uint16_t s = f; s < last && result;) {
    const PathRun run = geometry::NextDrawnPathRun(k, s, last);
    s = run.last;
    const PointL* p = m_points.points + run.first;
    const uint16_t n = run.PointCount();
    if (run.kind == geometry::RUN_CURVE_THROUGH && smoothLoop && !group &&
        (run.first == 0 || run.last == total - 1)) {
      result = DrawAroundClosingPoint(ctx, *this, run);
      if (gather) geometry::UnionBounds(gathered, ctx.GetBounds(), gathered);
      break;
    }
    if (run.kind == geometry::RUN_POLYLINE) {
      result = ctx.DrawPolyline(p, n, runClosed);
    } else if (run.kind == geometry::RUN_BEZIER) {
      result = ctx.DrawBezier(p, n, runClosed);
    } else {
      uint16_t from = run.first, to = run.last;
      for (int i = 0; i < 2 && from > 0 && OfRunKind(run.kind, k[from]); ++i) --from;
      if (run.last < total - 1) {
        for (int i = 0; i < 2 && to < total - 1 && OfRunKind(run.kind, k[to]); ++i) ++to;
      }
      const bool trueStart = from == 0 || !OfRunKind(run.kind, k[from]);
      const bool trueEnd = to == total - 1 || !OfRunKind(run.kind, k[to]);
      result =
          DrawSplineRun(ctx, run.kind, m_points.points + from, static_cast<uint16_t>(to - from + 1),
                        runClosed, EndCondition(trueStart, trueEnd));
    }
    if (gather) geometry::UnionBounds(gathered, ctx.GetBounds(), gathered);
  }
  if (group) {
    const int16_t ended = ctx.EndClipPath(false);
    if (result) result = ended;
  } else if (gather) {
    ctx.ResetBounds();
    ctx.AddBounds(gathered);
  }
  return result;
}

int16_t CPathShape::DrawSegment(CRenderContext& ctx, int32_t node) const {
  const int32_t total = m_points.count;
  if (total == 0) return 1;
  const int32_t last = total - 1;
  const int32_t s0 = node < 0 ? 0 : node;
  // The last node starts no segment.
  if (s0 >= last) return 1;
  const uint8_t* k = m_nodes.data();
  const PointL* p = m_points.points;
  CDrawFlagsScope lineEnds(ctx, graphics::RCFLAG_LINE_ENDS);
  auto forward = [&](int32_t from, int32_t steps, bool (*of)(uint8_t)) {
    int32_t end = from;
    for (int32_t i = 0; i < steps && end < last; ++i) {
      ++end;
      if (!of(k[end])) break;
    }
    return end;
  };
  if (geometry::IsCurveThroughNode(k[s0]) || geometry::IsCurveThroughNode(k[s0 + 1])) {
    int32_t s = s0, end;
    int16_t condition;
    if (node < 0) {
      end = forward(0, 2, geometry::IsCurveThroughNode);
      condition = k[end] == geometry::NODE_CURVE_THROUGH && end != last ? 1 : 0;
    } else {
      if (k[s] == geometry::NODE_CURVE_THROUGH && s > 0) --s;
      end = forward(node, 2, geometry::IsCurveThroughNode);
      condition = 2;
    }
    return ctx.DrawCurveThroughRun(p + s, static_cast<uint16_t>(end - s + 1), false, condition);
  }
  if (!geometry::IsSplineNode(k[s0 + 1])) return ctx.DrawPolyline(p + s0, 2, false);
  int32_t s = s0, end;
  int16_t condition;
  if (node < 0) {
    end = forward(0, 1, geometry::IsSplineNode);
    condition = k[end] == geometry::NODE_SPLINE && end != last ? 1 : 0;
  } else {
    if (k[s] == geometry::NODE_SPLINE && s > 0) --s;
    end = forward(node + 1, 1, geometry::IsSplineNode);
    if (!geometry::IsSplineNode(k[node + 1])) end = node + 1;
    condition = 2;
  }
  return ctx.DrawBSplineRun(p + s, static_cast<uint16_t>(end - s + 1), false, condition);
}

}  // namespace document
