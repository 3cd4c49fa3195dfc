/*
 * Cuts an array of node kinds into runs of one primitive, each given by its first and last index.
 * s must be below last, since the node after s is read at once.
 */
#include "geometry/pathruns.h"

namespace geometry {

namespace {

PathRun ScanRun(const uint8_t* k, uint16_t s, uint16_t last, bool drawing) {
  // When drawing, a curve-through second node opens such a run only if the first is one too or a
  // cusp.
  const bool curveThrough =
      IsCurveThroughNode(k[s]) || (IsCurveThroughNode(k[s + 1]) && (!drawing || k[s] == NODE_CUSP));
  if (curveThrough) {
    uint16_t e = static_cast<uint16_t>(s + 1);
    while (e < last && IsCurveThroughNode(k[e])) ++e;
    return {RUN_CURVE_THROUGH, s, e};
  }
  // A cubic takes three more nodes: when not drawing, s = 0, last = 6 and controls at 1 and 4 give
  // one run ending at 6.
  if (IsBezierControlNode(k[s + 1]) && int32_t{s} + 3 <= last) {
    uint16_t e = static_cast<uint16_t>(s + 3);
    uint16_t segments = 1;
    while (e < last && IsBezierControlNode(k[e + 1]) && int32_t{e} + 3 <= last &&
           (!drawing || segments < kMaxDrawnBezierSegments)) {
      e = static_cast<uint16_t>(e + 3);
      ++segments;
    }
    return {RUN_BEZIER, s, e};
  }
  if (IsSplineNode(k[s + 1])) {
    uint16_t e = static_cast<uint16_t>(s + 1);
    while (e < last && IsSplineNode(k[e]) && (!drawing || !IsBezierControlNode(k[e + 1]))) ++e;
    return {RUN_SPLINE, s, e};
  }
  uint16_t e = static_cast<uint16_t>(s + 1);
  while (e < last && (k[e + 1] & 0x30) == 0 && !IsCurveThroughNode(k[e + 1])) ++e;
  return {RUN_POLYLINE, s, e};
}

}  // namespace

PathRun NextPathRun(const uint8_t* kinds, uint16_t s, uint16_t last) {
  return ScanRun(kinds, s, last, false);
}

PathRun NextDrawnPathRun(const uint8_t* kinds, uint16_t s, uint16_t last) {
  return ScanRun(kinds, s, last, true);
}

}  // namespace geometry
