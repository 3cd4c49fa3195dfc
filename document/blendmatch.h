// Making two paths correspond for blending: a blend interpolates between two outlines point
// by point, so both must first have the same structure, the same number of points with the
// same kinds of segment at the same places. Both are made open or closed alike, the one with
// fewer runs (stretches between plain cusps) gets extra run boundaries spread by length, and
// each pair of runs is matched segment by segment: straight segments become curves where the
// other outline has a curve, and segments are split where the other outline has a node.
#pragma once

#include <cstdint>
#include <vector>

#include "document/pathshape.h"

namespace document {

struct ReshapeEditState;

// For corresponding entries of the two edit lists (in parallel until either ends): each shape
// made private, its spline and curve-through runs made Bezier segments, the pair matched and
// stored back. False at the first pair that fails (a shape that is not a path, no memory);
// the pairs before keep their changes.
[[nodiscard]] bool MatchBlendEntries(ReshapeEditState& listA, ReshapeEditState& listB);
[[nodiscard]] bool MatchPathStructure(CPathShape& a, CPathShape& b);

// For the segments from point a to point b, the length at the end of each as a fraction of
// the whole (the plain lengths when the whole is no length). False when memory runs out.
[[nodiscard]] bool SegmentLengthFractions(const CPathShape& path, int32_t a, int32_t b,
                                          std::vector<double>& out);
// Adds splits run boundaries in the stretch start..end, evenly by length; end follows the
// points added.
[[nodiscard]] bool SpreadSplits(CPathShape& path, int32_t start, int32_t& end, int32_t splits);
// Matches the segments of two runs that start at g and end at endA and endB; the common end
// afterwards, or -1 when a split failed.
int32_t MatchSegmentRange(int32_t g, CPathShape& a, int32_t endA, CPathShape& b, int32_t endB);

// The cubic segment starting at index split at t (the new anchor of kind newKind; three points
// added), the straight segment split at t (one point of kind 0), and the straight segment made
// a cubic with controls at its thirds (two points). False, nothing changed, when there is no
// such segment or no room.
[[nodiscard]] bool SplitBezierAt(CPathShape& path, int32_t index, double t, uint8_t newKind);
[[nodiscard]] bool SplitLineAt(CPathShape& path, int32_t index, double t);
[[nodiscard]] bool LineToCurveAtThirds(CPathShape& path, int32_t index);

// The nodes of kind exactly 0 in a + 1..b, b counted in any case.
int32_t CountRuns(const CPathShape& path, int32_t a, int32_t b);
// The first index after a whose node is of kind 0, or the last index.
int32_t NextRunNode(const CPathShape& path, int32_t a);
// How many consecutive points after a in the direction (+1, -1) are of kind 0.
int32_t CountPlainNodes(const CPathShape& path, int32_t a, int32_t direction);

}  // namespace document
