// The node kinds of a free path (one byte per point) and how they divide the path into runs
// of one curve type: polyline, cubic Bezier chain, uniform B-spline or curve through its
// points. Runs share their joint point. The rules read only the node bytes, so they hold for
// any combination of bytes: every run has at least two points and lies inside the range.
#pragma once

#include <cstdint>

namespace geometry {

// The node-kind byte. The low two bits are the anchor kind of an on-curve point, bits 0x30
// mark control points, and 0x80 (on the last node only) closes the path.
enum : uint8_t {
  NODE_CUSP = 0,
  NODE_LOCKED_CUSP = 1,
  NODE_SYMMETRICAL = 2,
  NODE_CURVE_THROUGH = 3,
  NODE_BEZIER_CONTROL = 0x10,
  NODE_SPLINE = 0x20,
  NODE_CLOSED = 0x80,
};

// The kind of a run: the node kind that makes it.
enum : uint8_t {
  RUN_POLYLINE = 0,
  RUN_CURVE_THROUGH = NODE_CURVE_THROUGH,
  RUN_BEZIER = NODE_BEZIER_CONTROL,
  RUN_SPLINE = NODE_SPLINE,
};

inline bool IsCurveThroughNode(uint8_t kind) {
  return (kind & 0x03) == NODE_CURVE_THROUGH;
}
inline bool IsBezierControlNode(uint8_t kind) {
  return (kind & 0x30) == NODE_BEZIER_CONTROL;
}
inline bool IsSplineNode(uint8_t kind) {
  return (kind & 0x30) == NODE_SPLINE;
}

struct PathRun {
  uint8_t kind;
  uint16_t first;
  uint16_t last;
  uint16_t PointCount() const { return static_cast<uint16_t>(last - first + 1); }
};

// The Bezier runs that drawing hands to the engine are cut at this many segments.
inline constexpr uint16_t kMaxDrawnBezierSegments = 28;

// The run that starts at point s of a range whose last point is last (s < last), by the
// rules every conversion uses: curve-through first, then Bezier, B-spline, polyline. A Bezier
// chain that lacks points before the end of the range is read as a polyline.
PathRun NextPathRun(const uint8_t* kinds, uint16_t s, uint16_t last);
// The rules of drawing: Bezier runs cut at kMaxDrawnBezierSegments, a curve-through run that
// starts before its first curve-through point only from a plain polyline point, and B-spline
// runs that stop before a Bezier control point.
PathRun NextDrawnPathRun(const uint8_t* kinds, uint16_t s, uint16_t last);

}  // namespace geometry
