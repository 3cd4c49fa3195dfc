// The node-level edits that point reshaping, connecting and blending build on: giving a
// closed path an explicit closing node, turning straight segments and spline runs into cubic
// Bezier segments, and finding the segment nearest a point. The edits that take reshape marks
// keep them in step: a mark per point, in point order, so that whatever a routine does to a
// point it does to that point's mark (null marks: the path alone).
#pragma once

#include <cstdint>

#include "document/pathshape.h"
#include "foundation/sharedobject.h"
#include "graphics/marklist.h"

namespace document {

class CSymbol;

// For a closed path shape held in the slot whose last point is not its first: the path made
// private to the slot, its last node cleared and the first point appended with the closed
// bit. False, nothing changed, when that cannot be done (no room, no memory); true when
// nothing was to be done (another shape, an open path, an explicit closing node).
[[nodiscard]] bool AddExplicitClosingNode(foundation::SharedRef<CShape>& slot);

// Every straight segment between plain anchors becomes a cubic segment whose controls lie on
// its ends (an open polyline of n + 1 points gives 3n + 1 points). Stops, with what was
// converted so far, at the point limit.
CPathShape& ConvertLinesToCurves(CPathShape& path);

// The straight segment from point index to the next becomes a cubic segment, and control-point
// marks are added after mark markIndex. False, nothing changed, when there is no such segment
// or no room.
[[nodiscard]] bool LineSegmentToCurve(graphics::ReshapeMarks* marks, int32_t markIndex,
                                      CPathShape& path, int32_t index);

// The curve-through or B-spline run around point index becomes cubic Bezier segments: each
// point of the run an anchor (its mark moved onto it), with two new controls (and control
// marks) after every anchor but the last. index and markIndex follow the point they named,
// whose kind becomes newKind. False, nothing changed, when index is no such point or the path
// has no room.
[[nodiscard]] bool ExpandCurveRun(graphics::ReshapeMarks* marks, int32_t& markIndex,
                                  CPathShape& path, int32_t& index, uint8_t newKind);

// Every curve-through and B-spline run of the path expanded, the dragged kind symmetrical;
// the marks of the path's points start at firstMark. A path closed by an explicit node keeps
// its closed bit while its ends still meet. Returns the index of the path's last mark.
int32_t ExpandAllCurveRuns(graphics::ReshapeMarks* marks, int32_t firstMark, CPathShape& path);

// Every maximal run of curve-through or B-spline nodes, with the anchors on either side,
// converted to Bezier segments; a closed path ends with a plain closing node. False when the
// path has no room for the controls (what was converted so far stays).
[[nodiscard]] bool ConvertPathRunsToBeziers(CPathShape& path);
// Points first..last (a run of the kind, which is NODE_CURVE_THROUGH or NODE_SPLINE) as Bezier
// segments.
[[nodiscard]] bool ConvertPathRunToBeziers(CPathShape& path, uint8_t kind, int32_t first,
                                           int32_t last);

// The segment of a path nearest a point (in the path's coordinates): its first point (the
// anchor of a Bezier segment, the first point of a straight one), the nearest point on it and
// where that lies along the segment (0 at its first point, 1 at its last).
struct NearestPathSegment {
  int32_t segment = -1;
  geometry::PointL nearest = {0, 0};
  double position = 0;
  uint32_t distance = 0;
};
// Bezier segments and polyline runs only; the earlier of equally near segments wins. False
// when the path has no such segment (or memory runs out).
bool FindNearestPathSegment(const CPathShape& path, geometry::PointL point,
                            NearestPathSegment& out);
// For the path shape of a shape symbol; false for any other symbol.
bool FindNearestPathSegment(const CSymbol* symbol, geometry::PointL point, NearestPathSegment& out);

}  // namespace document
