// Crossing tests of two straight segments, in doubles: whether they cross or touch (the
// crossing checks of profile contours), and whether they cross strictly inside both (the
// overlap tests of outlines, at the margin each caller needs).
#pragma once

#include "geometry/bounds.h"

namespace geometry {

// Whether the segment a1-a2 crosses (or touches) b1-b2: neither segment lies wholly on one
// side of the other's line, within a tenth of a unit; segments on one line cross only where
// they overlap.
[[nodiscard]] bool SegmentsCross(const PointL& a1, const PointL& a2, const PointL& b1,
                                 const PointL& b2);
// Whether a1 -> a2 crosses b1 -> b2 at the parameters s along a and r along b with
// margin < s, r < 1: a crossing at or near an edge's start does not count, nor does one of
// nearly parallel segments (a determinant of margin or less).
[[nodiscard]] bool SegmentsCrossInside(const PointD& a1, const PointD& a2, const PointD& b1,
                                       const PointD& b2, double margin);

}  // namespace geometry
