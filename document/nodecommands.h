// The node type commands of point reshaping ("Corner", "Unlocked Cusp", "Locked Cusp",
// "Symmetrical"): what each does to the selected anchors of a path shape, which segments
// become straight or curved, which control arms are pulled in or recomputed, and how spline
// and curve-through runs become Bezier segments first. A point index and its mark index
// travel together (one mark per point, in point order).
#pragma once

#include <cstdint>

#include "document/pathshape.h"
#include "graphics/marklist.h"

namespace document {

// The command identifiers of the point-reshape ribbon.
enum : int16_t {
  NODECMD_CORNER = 1541,
  NODECMD_UNLOCKED_CUSP = 1542,
  NODECMD_LOCKED_CUSP = 1543,
  NODECMD_SYMMETRICAL = 1544,
};

// Applies the command to count anchors starting at point index (markIndex its mark). For
// Corner, extend adds one anchor to the count. For the other commands the mark index of the
// last anchor handled is written to outMarkIndex (when given).
void ApplyNodeTypeCommand(int16_t command, int16_t extend, int32_t count, int32_t index,
                          CPathShape& path, int32_t* outMarkIndex, int32_t markIndex,
                          graphics::ReshapeMarks* marks);

// A curve-through or spline run at the anchor, before it or after it expanded into Bezier
// segments; the indices keep naming the anchor, whose kind stays.
void ExpandNeighbourRuns(graphics::ReshapeMarks* marks, int32_t& markIndex, CPathShape& path,
                         int32_t& index);
// The straight segments on either side of the anchor become curves (controls on their ends);
// the indices follow the anchor.
void CurveAdjacentLines(graphics::ReshapeMarks* marks, int32_t& markIndex, CPathShape& path,
                        int32_t& index);
// The anchor becomes a plain cusp (its closed bit kept) and the control point next to it in
// the direction (+1 after, -1 before) moves onto it.
void StraightenArm(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                   int32_t index, int32_t direction);
// Corner: the anchors from index become cusps and the segments between them straight; a
// single anchor has both arms pulled into it. The number of anchors handled.
int32_t MakeCornerNodes(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                        int32_t index, int32_t count);
// Locked Cusp and Symmetrical on plain anchors: the segments around them become curves and
// the anchors take newKind (symmetrical ones get their arms recomputed). The number of
// anchors handled.
int32_t MakeCurveNodes(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                       int32_t index, int32_t count, uint8_t newKind);
// Both arms of the anchor parallel to the line through the anchors before and after it, a
// quarter of its length each.
void SymmetricArms(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                   int32_t index);

}  // namespace document
