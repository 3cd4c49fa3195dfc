#include "textengine/curveexpand.h"

#include <algorithm>

#include "geometry/flatten.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"

namespace textengine {

namespace {

bool IsCurveAt(const PathPoint* points, uint32_t count, uint32_t i) {
  // count includes the end record at count - 1; the curve's end must come before it.
  return i >= 1 && i + 2 < count - 1 && points[i].kind == POINT_CONTROL &&
         points[i + 1].kind == POINT_CONTROL;
}

}  // namespace

uint32_t CountPathPoints(const PathPoint* points, size_t size) {
  if (!points) return 0;
  for (size_t i = 0; i < size; ++i)
    if (points[i].kind == POINT_END) return uint32_t(std::min<size_t>(i + 1, UINT32_MAX));
  return 0;
}

uint32_t CountCurves(const PathPoint* points, uint32_t count) {
  uint32_t curves = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (IsCurveAt(points, count, i)) {
      ++curves;
      ++i;
    }
  }
  return curves;
}

void EvaluateCurve(const int64_t x[4], const int64_t y[4], int64_t outX[kCurvePoints],
                   int64_t outY[kCurvePoints]) {
  const geometry::PointD c[4] = {{double(x[0]), double(y[0])},
                                 {double(x[1]), double(y[1])},
                                 {double(x[2]), double(y[2])},
                                 {double(x[3]), double(y[3])}};
  outX[0] = x[0];
  outY[0] = y[0];
  // Sixteen steps of coordinates below 2^32 are exact, so truncating the non-negative
  // points gives their floors.
  (void)geometry::EvaluateCubicUniform(c, kCurvePoints - 1, [&](geometry::PointD p, uint32_t k) {
    outX[k] = int64_t(p.x);
    outY[k] = int64_t(p.y);
    return true;
  });
  outX[16] = x[3];
  outY[16] = y[3];
}

void ExpandCurve(PathPoint out[kCurvePoints], const PathPoint curve[4]) {
  int64_t x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = curve[i].x;
    y[i] = curve[i].y;
  }
  const int64_t shiftX = std::min<int64_t>(0, *std::min_element(x, x + 4));
  const int64_t shiftY = std::min<int64_t>(0, *std::min_element(y, y + 4));
  for (int i = 0; i < 4; ++i) {
    x[i] -= shiftX;
    y[i] -= shiftY;
  }
  int64_t ox[kCurvePoints], oy[kCurvePoints];
  EvaluateCurve(x, y, ox, oy);
  // Each point is a weighted mean of the four, so it is back in their 32-bit range.
  for (uint32_t k = 0; k < kCurvePoints; ++k) {
    out[k].x = int32_t(ox[k] + shiftX);
    out[k].y = int32_t(oy[k] + shiftY);
    out[k].kind = k == 0 ? curve[0].kind : int16_t(POINT_CORNER);
  }
}

int16_t ExpandCurvePoints(PathPoint** out, const PathPoint* points, size_t size) {
  if (!out) return ENGINE_INVALID;
  *out = nullptr;
  const uint32_t count = CountPathPoints(points, size);
  if (count == 0) return ENGINE_INVALID;
  const uint32_t curves = CountCurves(points, count);
  if (curves == 0) return 1;
  // The allocator counts in 16 bits.
  const uint64_t room = uint64_t(count) + uint64_t(kCurvePoints) * curves;
  if (room > 0xFFFF) return ENGINE_NO_MEMORY;
  auto* expanded =
      static_cast<PathPoint*>(AllocEngineArray(uint16_t(room), uint16_t(sizeof(PathPoint))));
  if (!expanded) return ENGINE_NO_MEMORY;
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (IsCurveAt(points, count, i)) {
      PathPoint curve[kCurvePoints];
      ExpandCurve(curve, points + i - 1);
      for (uint32_t k = 1; k <= kCurveInteriorPoints; ++k) expanded[n++] = curve[k];
      ++i;
    } else {
      expanded[n++] = points[i];
    }
  }
  *out = expanded;
  return ENGINE_OK;
}

}  // namespace textengine
