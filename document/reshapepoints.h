// Remove Point of point reshaping: anchors taken out of a path shape so that the outline keeps
// its course. An anchor between straight segments simply goes; one between two cubic
// segments takes both with it and leaves one cubic fitted to the course they had; at the
// open ends of a path the end is trimmed. Every point removed loses its mark, and moved
// control points move theirs (one mark per point, in point order; markIndex is the mark of
// the point at index).
#pragma once

#include <cstdint>

#include "document/pathshape.h"
#include "graphics/marklist.h"

namespace document {

// Removes count anchors starting at the anchor at index. 0 normally; -2 when trimming the
// start of the range took in the two controls before it (the caller's point and mark indices
// then run two lower); -1 when the path has no point left.
int16_t RemoveReshapePoints(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                            int32_t index, int32_t count);
// The n-th anchor counting from index (index itself counts when it is an anchor; control
// points are skipped); the last point when there are not that many.
int32_t FindNthAnchor(const CPathShape& path, int32_t index, int32_t n);
// The two cubic segments that meet at the anchor at index become one (for index 0 of a closed
// path the segment before is the one that ends at the closing node). Nothing when there are
// no such segments.
void MergeBezierSegmentsAt(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                           int32_t index);

}  // namespace document
