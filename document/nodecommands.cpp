/*
 * Changes the selected anchors of a path to corners, cusps or smooth nodes by rewriting point
 * kinds, inserting or deleting Bezier controls and moving arms. ApplyNodeTypeCommand walks the
 * anchors, expands neighbouring runs first and hands the rest to the helpers, since these work on
 * plain anchors and controls. Insertions and deletions shift the points behind them, so several
 * helpers take the index and its mark index by reference and move both by the same amount. The
 * difference between the two therefore stays constant along the path, and the mark of another
 * point is found from it.
 */
#include "document/nodecommands.h"

#include <algorithm>

#include "document/pathnodes.h"
#include "geometry/bounds.h"
#include "geometry/pathruns.h"

namespace document {

using geometry::NODE_BEZIER_CONTROL;
using geometry::NODE_CLOSED;
using geometry::NODE_CURVE_THROUGH;
using geometry::NODE_CUSP;
using geometry::NODE_LOCKED_CUSP;
using geometry::NODE_SPLINE;
using geometry::NODE_SYMMETRICAL;
using geometry::PointL;

namespace {

// An empty path gives -1, so a check of the form index > Final(path) refuses index 0 there as
// well.
int32_t Final(const CPathShape& path) {
  return int32_t{path.GetPointCount()} - 1;
}

bool IsControl(const CPathShape& path, int32_t i) {
  return i >= 0 && i <= Final(path) && path.GetNodeKind(i) == NODE_BEZIER_CONTROL;
}

bool IsRunKind(uint8_t kind) {
  return kind == NODE_CURVE_THROUGH || kind == NODE_SPLINE;
}

uint8_t WithClosedBit(uint8_t old, uint8_t kind) {
  return static_cast<uint8_t>(kind | (old & NODE_CLOSED));
}

// Marks are addressed by 16-bit numbers. An index outside 0 to 65535 is ignored here, as the cast
// would wrap it onto another point's mark.
void MoveMarkTo(graphics::ReshapeMarks* marks, int32_t markIndex, PointL point) {
  if (markIndex >= 0 && markIndex <= 0xFFFF) {
    graphics::MoveMark(static_cast<uint16_t>(markIndex), point, marks);
  }
}

// The points a handled anchor occupies: itself and its two controls after it.
int32_t AnchorStep(const CPathShape& path, int32_t index) {
  // With controls at index + 1 and index + 2 the next anchor is at index + 3; after a straight
  // segment it is at index + 1.
  return IsControl(path, index + 1) ? 3 : 1;
}

}  // namespace

void ExpandNeighbourRuns(graphics::ReshapeMarks* marks, int32_t& markIndex, CPathShape& path,
                         int32_t& index) {
  if (index < 0 || index > Final(path)) return;
  // Kept from before the expansions, because it is written back to the anchor after each one.
  const uint8_t kind = path.GetNodeKind(index);
  if (IsRunKind(kind)) {
    (void)ExpandCurveRun(marks, markIndex, path, index, NODE_SYMMETRICAL);
    return;
  }
  // The run ends at the anchor: it follows the neighbour and its two new controls.
  if (index > 0 && IsRunKind(path.GetNodeKind(index - 1))) {
    int32_t n = index - 1, m = markIndex - 1;
    if (ExpandCurveRun(marks, m, path, n, NODE_SYMMETRICAL)) {
      index = n + 3;
      markIndex = m + 3;
      path.SetNodeKind(index, kind);
    }
  }
  // The run starts at the anchor: nothing before it moves.
  if (index < Final(path) && IsRunKind(path.GetNodeKind(index + 1))) {
    // Copies are passed, so whatever the expansion does to them leaves the caller's indices on the
    // anchor.
    int32_t n = index + 1, m = markIndex + 1;
    if (ExpandCurveRun(marks, m, path, n, NODE_SYMMETRICAL)) path.SetNodeKind(index, kind);
  }
}

void CurveAdjacentLines(graphics::ReshapeMarks* marks, int32_t& markIndex, CPathShape& path,
                        int32_t& index) {
  const int32_t markBase = markIndex - index;
  if (index == 0) {
    const int32_t final = Final(path);
    // The last point of a closed path is its closing node, so the segment arriving at point 0
    // starts at final - 1. Its controls go in near the end of the path and leave index 0 valid.
    if (IsShapeClosed(&path) && final >= 1 && path.GetNodeKind(final - 1) == NODE_CUSP) {
      (void)LineSegmentToCurve(marks, markBase + final - 1, path, final - 1);
    }
  } else if (path.GetNodeKind(index - 1) == NODE_CUSP) {
    // The two new controls land in front of the anchor. With the anchor at 4 the line starts at 3,
    // the controls become 4 and 5, and the anchor moves to 6.
    if (LineSegmentToCurve(marks, markIndex - 1, path, index - 1)) {
      index += 2;
      markIndex += 2;
    }
  }
  // The closed bit is masked off so that a following point which carries it is judged by its kind
  // alone.
  if (index < Final(path) && (path.GetNodeKind(index + 1) & ~NODE_CLOSED) == 0) {
    (void)LineSegmentToCurve(marks, markIndex, path, index);
  }
}

void StraightenArm(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                   int32_t index, int32_t direction) {
  const int32_t final = Final(path);
  if (index < 0 || index > final) return;
  // The kind changes even when there turns out to be no control on that side to pull in.
  path.SetNodeKind(index, WithClosedBit(path.GetNodeKind(index), NODE_CUSP));
  int32_t neighbour = index + (direction > 0 ? 1 : -1);
  if (index == 0 && direction < 0) {
    // Before the first point of a closed path lies the point before its closing node.
    if (!IsShapeClosed(&path)) return;
    neighbour = final - 1;
  }
  // Also refuses a neighbour of -1 or one past the end, so callers need not check for path ends.
  if (!IsControl(path, neighbour)) return;
  const PointL anchor = path.GetPoint(index);
  path.SetPoint(neighbour, anchor);
  MoveMarkTo(marks, markIndex + (neighbour - index), anchor);
}

// A single anchor keeps its controls, pulled onto it on both sides. For more anchors the controls
// between them are deleted, while the curves outside the selection stay. The result is less than
// count when the path ends or another kind of point stops the walk.
int32_t MakeCornerNodes(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                        int32_t index, int32_t count) {
  if (index < 0 || index > Final(path) || count <= 0) return 0;
  if (count == 1) StraightenArm(marks, markIndex, path, index, -1);
  int32_t handled = 0, i = index, m = markIndex, lastHandled = index;
  while (handled < count && i <= Final(path)) {
    const uint8_t kind = path.GetNodeKind(i);
    const uint8_t anchorKind = kind & static_cast<uint8_t>(~NODE_CLOSED);
    if (anchorKind <= NODE_CURVE_THROUGH || anchorKind == NODE_SPLINE) {
      path.SetNodeKind(i, WithClosedBit(kind, NODE_CUSP));
      lastHandled = i;
      ++handled;
      ++i;
      ++m;
    } else if (kind == NODE_BEZIER_CONTROL) {
      // The segment between two selected anchors becomes straight.
      path.DeleteFlaggedPoints(i, 2);
      for (int k = 0; k < 2; ++k) graphics::RemoveMark(static_cast<uint16_t>(m), marks);
    } else {
      break;
    }
  }
  if (count == 1 && lastHandled < Final(path)) {
    StraightenArm(marks, markIndex, path, lastHandled, +1);
  }
  return handled;
}

void SymmetricArms(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                   int32_t index) {
  const int32_t final = Final(path);
  const bool wraps = index == 0 && IsShapeClosed(&path);
  const int32_t before = wraps ? final - 1 : index - 1;
  const int32_t a = wraps ? final - 3 : index - 3;
  const int32_t b = index + 3;
  // Both neighbouring segments must be curves. Otherwise, as at the first point of an open path,
  // the arms stay as they are.
  if (a < 0 || b > final || !IsControl(path, before) || !IsControl(path, index + 1)) return;
  const PointL p = path.GetPoint(index), pa = path.GetPoint(a), pb = path.GetPoint(b);
  // The subtraction is done in double so that distant coordinates cannot overflow. With neighbours
  // at (0,0) and (80,40) and the anchor at (50,30), q is (20,10) and the arms end at (30,20) and
  // (70,40).
  const double qx = (double(pb.x) - pa.x) / 4, qy = (double(pb.y) - pa.y) / 4;
  const PointL in = {geometry::TruncToLong(p.x - qx), geometry::TruncToLong(p.y - qy)};
  const PointL out = {geometry::TruncToLong(p.x + qx), geometry::TruncToLong(p.y + qy)};
  path.SetPoint(before, in);
  path.SetPoint(index + 1, out);
  MoveMarkTo(marks, markIndex + (before - index), in);
  MoveMarkTo(marks, markIndex + 1, out);
}

namespace {

// MakeCurveNodes with the indices in-out: they end on the first anchor counted as handled,
// so that the command's walk can step on from there.
int32_t MakeCurveNodesAt(graphics::ReshapeMarks* marks, int32_t& firstMark, CPathShape& path,
                         int32_t& first, int32_t count, uint8_t newKind) {
  int32_t index = first, markIndex = firstMark;
  if (index < 0 || index > Final(path) || count <= 0) return 0;
  const bool closed = IsShapeClosed(&path);
  int32_t handled = 0;
  // That anchor counts as handled but keeps its kind, and first goes on naming it. With a count of
  // 1 the path is left unchanged.
  const bool skippedFirst = index == 0 && !closed;
  if (skippedFirst) {
    // The first anchor of an open path has no arm before it.
    handled = 1;
    const int32_t step = AnchorStep(path, 0);
    index += step;
    markIndex += step;
    if (index >= Final(path)) return handled;
  }
  const int32_t markBase0 = markIndex - index;
  bool convertedBefore = false, closingBefore = false;
  int32_t beforeStart = -1;
  if (handled < count) {
    // Only a closed path gets here with index 0, as an open one has stepped on already.
    if (index == 0) {
      const int32_t final = Final(path);
      if (final >= 1 && !IsControl(path, final - 1) &&
          LineSegmentToCurve(marks, markBase0 + final - 1, path, final - 1)) {
        convertedBefore = closingBefore = true;
      }
    } else if (!IsControl(path, index - 1) &&
               LineSegmentToCurve(marks, markIndex - 1, path, index - 1)) {
      convertedBefore = true;
      // This anchor lies before the inserted controls, so its index stays valid while the anchor
      // being handled moves up by two.
      beforeStart = index - 1;
      index += 2;
      markIndex += 2;
    }
  }
  if (!skippedFirst) {
    first = index;
    firstMark = markIndex;
  }
  bool moved = false;
  int32_t lastProcessed = -1, lastConverted = -1;
  while (handled < count && index < Final(path)) {
    const uint8_t kind = path.GetNodeKind(index);
    // A locked cusp is accepted only on the way to symmetrical. Any other kind ends the pass, and
    // the caller's next pass looks at it afresh.
    if (!(kind == NODE_CUSP || (kind == NODE_LOCKED_CUSP && newKind == NODE_SYMMETRICAL))) break;
    if (!IsControl(path, index + 1)) {
      if (!LineSegmentToCurve(marks, markIndex, path, index)) break;
      lastConverted = index;
    }
    path.SetNodeKind(index, newKind);
    if (newKind == NODE_SYMMETRICAL) SymmetricArms(marks, markIndex, path, index);
    lastProcessed = index;
    // The step can be fixed at three because the segment after the anchor is a curve by now.
    index += 3;
    markIndex += 3;
    ++handled;
    moved = true;
  }
  const int32_t markBase = markIndex - index;
  if (convertedBefore && moved) {
    // The new curve before the first anchor starts at a plain cusp.
    if (closingBefore) beforeStart = Final(path) - 3;
    StraightenArm(marks, markBase + beforeStart, path, beforeStart, +1);
  }
  // When the last segment was a line until now, its far anchor was not selected: it becomes a cusp
  // with its new arm pulled in. A segment that was already curved keeps its far arm.
  if (lastProcessed >= 0 && lastConverted == lastProcessed) {
    StraightenArm(marks, markBase + lastProcessed + 3, path, lastProcessed + 3, -1);
  }
  return handled;
}

}  // namespace

int32_t MakeCurveNodes(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                       int32_t index, int32_t count, uint8_t newKind) {
  return MakeCurveNodesAt(marks, markIndex, path, index, count, newKind);
}

void ApplyNodeTypeCommand(int16_t command, int16_t extend, int32_t count, int32_t index,
                          CPathShape& path, int32_t* outMarkIndex, int32_t markIndex,
                          graphics::ReshapeMarks* marks) {
  int32_t handled = 0;
  // The mark of the last anchor handled: the walk may step past the path's end.
  int32_t lastMark = markIndex;
  while (count > 0) {
    // Steps over the anchors of the previous pass, measured on the path as that pass left it. The
    // first pass has handled 0 and stays on the given index.
    for (int32_t h = 0; h < handled && index <= Final(path); ++h) {
      const int32_t step = AnchorStep(path, index);
      index += step;
      markIndex += step;
    }
    if (index < 0 || index > Final(path)) break;
    const uint8_t kind = path.GetNodeKind(index);
    // An anchor whose kind fits no branch below keeps it and still counts as handled.
    handled = 1;
    switch (command) {
      case NODECMD_CORNER:
        // One call takes the whole selection, so the command returns here and outMarkIndex is not
        // written.
        MakeCornerNodes(marks, markIndex, path, index, extend ? count + 1 : count);
        return;
      case NODECMD_UNLOCKED_CUSP:
        if (kind <= NODE_SYMMETRICAL) {
          // Expansion comes first because it can move the index, and the kind must be set on the
          // anchor's new place. The cusp is set before the adjacent lines are curved.
          ExpandNeighbourRuns(marks, markIndex, path, index);
          path.SetNodeKind(index, NODE_CUSP);
          CurveAdjacentLines(marks, markIndex, path, index);
        } else if (IsRunKind(kind)) {
          (void)ExpandCurveRun(marks, markIndex, path, index, NODE_CUSP);
        }
        break;
      case NODECMD_LOCKED_CUSP:
        if (kind == NODE_LOCKED_CUSP || kind == NODE_SYMMETRICAL) {
          // Such an anchor only changes its kind; its arms are not recomputed.
          ExpandNeighbourRuns(marks, markIndex, path, index);
          path.SetNodeKind(index, NODE_LOCKED_CUSP);
        } else if (kind == NODE_CUSP) {
          ExpandNeighbourRuns(marks, markIndex, path, index);
          handled = MakeCurveNodesAt(marks, markIndex, path, index, count, NODE_LOCKED_CUSP);
        } else if (IsRunKind(kind)) {
          (void)ExpandCurveRun(marks, markIndex, path, index, NODE_LOCKED_CUSP);
        }
        break;
      case NODECMD_SYMMETRICAL:
        if (kind == NODE_SYMMETRICAL) {
          ExpandNeighbourRuns(marks, markIndex, path, index);
        } else if (kind == NODE_CUSP || kind == NODE_LOCKED_CUSP) {
          ExpandNeighbourRuns(marks, markIndex, path, index);
          handled = MakeCurveNodesAt(marks, markIndex, path, index, count, NODE_SYMMETRICAL);
        } else if (IsRunKind(kind)) {
          (void)ExpandCurveRun(marks, markIndex, path, index, NODE_SYMMETRICAL);
        }
        break;
      default:
        return;
    }
    // Every pass handles at least one anchor, so that the walk always ends.
    handled = std::max<int32_t>(handled, 1);
    count -= handled;
    lastMark = markIndex;
  }
  if (outMarkIndex) *outMarkIndex = lastMark;
}

}  // namespace document
