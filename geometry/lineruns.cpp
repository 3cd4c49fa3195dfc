/*
 * Breaks segments into runs in StepLineRuns and builds the larger walks on top of it: a polyline
 * is stepped pair by pair, a contour list polygon by polygon. The point versions take the same
 * path, passing ExpandRun as the run callback and a PointExpander that carries the caller's own
 * callback. A zero from a callback comes back up as false and ends the whole walk.
 */
#include "geometry/lineruns.h"

namespace geometry {

bool StepLineRuns(RunCallback callback, uint16_t context, void* contextPointer, int32_t x0,
                  int32_t y0, int32_t x1, int32_t y1) {
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  // A segment of no length reports nothing and still succeeds, so a repeated point in a polyline
  // adds no position.
  if (dx == 0 && dy == 0) return true;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool vertical = ady >= adx;
  const int64_t major = vertical ? ady : adx, minor = vertical ? adx : ady;
  const int64_t majorStep = (vertical ? dy : dx) < 0 ? -1 : 1;
  const int64_t minorStep = (vertical ? dx : dy) < 0 ? -1 : 1;
  int64_t pos = vertical ? y0 : x0;
  int64_t cross = vertical ? x0 : y0;
  // The error term starts at half the major length; a run ends at the position whose cross
  // coordinate would round to the next one, halves staying with the start's. An upward
  // segment starts one lower, (major - 1) / 2, so that it rounds exactly where its downward
  // reverse does: a segment and its reverse take the same positions.
  int64_t error = dy < 0 ? (major - 1) / 2 : major / 2;
  int64_t runStart = pos;
  // From (0,0) to (5,2) the error starts at 2 and drops by 2 a step, going negative at x = 1 and x
  // = 3: the runs are 0..1 at y 0, 2..3 at y 1 and, after the loop, 4..5 at y 2.
  for (int64_t i = 0; i < major; ++i) {
    error -= minor;
    if (error < 0) {
      if (!callback(context, contextPointer, static_cast<int32_t>(runStart),
                    static_cast<int32_t>(pos), static_cast<int32_t>(cross), vertical ? 1 : 0)) {
        return false;
      }
      error += major;
      cross += minorStep;
      runStart = pos + majorStep;
    }
    pos += majorStep;
  }
  return callback(context, contextPointer, static_cast<int32_t>(runStart),
                  static_cast<int32_t>(pos), static_cast<int32_t>(cross), vertical ? 1 : 0) != 0;
}

bool StepPolylineRuns(RunCallback callback, uint16_t context, void* contextPointer,
                      const PointList& list) {
  // Both segments at an inner point include it, so callbacks see that position twice.
  for (uint16_t i = 0; i + 1 < list.count; ++i) {
    const PointL& a = list.points[i];
    const PointL& b = list.points[i + 1];
    if (!StepLineRuns(callback, context, contextPointer, a.x, a.y, b.x, b.y)) return false;
  }
  return true;
}

namespace {

struct PointExpander {
  StepCallback callback;
  void* context;
};

int16_t ExpandRun(uint16_t, void* p, int32_t start, int32_t end, int32_t cross, int16_t vertical) {
  const auto* e = static_cast<PointExpander*>(p);
  const int64_t step = end >= start ? 1 : -1;
  // The end is tested after the callback, so a run of one position is still reported once.
  for (int64_t v = start;; v += step) {
    const int32_t c = static_cast<int32_t>(v);
    if (!(vertical ? e->callback(e->context, cross, c) : e->callback(e->context, c, cross))) {
      return 0;
    }
    if (v == end) return 1;
  }
}

}  // namespace

bool StepPolylinePoints(StepCallback callback, void* context, const PointList& list) {
  PointExpander e{callback, context};
  return StepPolylineRuns(&ExpandRun, 0, &e, list);
}

bool StepContourListRuns(RunCallback callback, uint16_t context, void* contextPointer,
                         const PolygonSet& contours) {
  for (const PointList& l : contours.polygons) {
    if (!StepPolylineRuns(callback, context, contextPointer, l)) return false;
  }
  return true;
}

bool StepContourListPoints(StepCallback callback, void* context, const PolygonSet& contours) {
  for (const PointList& l : contours.polygons) {
    if (!StepPolylinePoints(callback, context, l)) return false;
  }
  return true;
}

}  // namespace geometry
