// Point-list sets: one flattened polyline per path piece, and the operations the graphics
// engine runs over them: a walk over every segment, scan conversion into spans with either
// fill rule, and a region as a list of span rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

struct PointListSet {
  std::vector<PointList> lists;
};

void FreePointListArray(PointListSet& set);

// (user, a, b) -> 0 to stop.
using SegmentCallback = int16_t (*)(void* user, const PointL& a, const PointL& b);
// (user, span) -> 0 to stop; a span is one row: left..right at top = bottom.
using SpanCallback = int16_t (*)(void* user, const BoundsL& span);

// Every segment of every list in order; false when the callback stopped the walk.
bool WalkPointListSegments(const PointListSet& set, SegmentCallback callback, void* user);
// Only the segments whose bounding box overlaps rect (touching counts).
bool WalkPointListSegmentsInRect(const PointListSet& set, const BoundsL& rect,
                                 SegmentCallback callback, void* user);
// The area of the closed outlines (each list closed from its last point to its first) as
// spans of pixels whose centres lie inside: nonzero winding when winding is set, even-odd
// otherwise. Only spans inside clip are produced; without a clip, those inside the device
// range -32767..32767. False when stopped.
bool ScanConvertPointListSet(const PointListSet& set, bool winding, const BoundsL* clip,
                             SpanCallback callback, void* user);
// The same area as rectangles, equal spans of consecutive rows joined; false when the list
// cannot grow.
bool BuildRegionFromPointListSet(const PointListSet& set, bool winding, const BoundsL* clip,
                                 std::vector<BoundsL>& rects);

}  // namespace geometry
