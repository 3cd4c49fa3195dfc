/*
 * Deletes anchors from a path being reshaped and keeps the display marks in step with its points.
 * RemoveReshapePoints decides from the segments on either side of an anchor what has to go, and
 * calls MergeBezierSegmentsAt where two curves meet so that one fitted curve replaces them. Both
 * work out the mark of point 0 first and find the others by adding the point index, so points and
 * marks have to be removed together.
 */
#include "document/reshapepoints.h"

#include <cmath>

#include "geometry/beziers.h"
#include "geometry/bounds.h"
#include "geometry/fitting.h"
#include "geometry/pathruns.h"

namespace document {

using geometry::PointD;
using geometry::PointL;

namespace {

// Out-of-range indices give false, so callers may probe the neighbours of the first and last
// points.
bool IsControl(const CPathShape& path, int32_t i) {
  return i >= 0 && i < path.GetPointCount() && path.GetNodeKind(i) == geometry::NODE_BEZIER_CONTROL;
}

void RemoveMarks(graphics::ReshapeMarks* marks, int32_t markIndex, int32_t n) {
  if (markIndex < 0) return;
  // The same index is removed n times, because the marks behind it close up after each removal.
  for (int32_t k = 0; k < n; ++k) graphics::RemoveMark(static_cast<uint16_t>(markIndex), marks);
}

void MoveMarkTo(graphics::ReshapeMarks* marks, int32_t markIndex, PointL point) {
  if (markIndex >= 0 && markIndex <= 0xFFFF) {
    graphics::MoveMark(static_cast<uint16_t>(markIndex), point, marks);
  }
}

// Deletes points first..last with their marks (markFirst the mark of point first).
void DeleteWithMarks(graphics::ReshapeMarks* marks, int32_t markFirst, CPathShape& path,
                     int32_t first, int32_t last) {
  if (last < first) return;
  path.DeleteFlaggedPoints(first, last - first + 1);
  RemoveMarks(marks, markFirst, last - first + 1);
}

PointD ToDouble(PointL p) {
  return {double(p.x), double(p.y)};
}

PointL Truncated(PointD p) {
  return {geometry::TruncToLong(p.x), geometry::TruncToLong(p.y)};
}

double Distance(PointD a, PointD b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

// Counting starts at 1 with the point at index itself, if that is an anchor. In a path of two
// cubic segments (anchors 0, 3 and 6), n = 2 from index 0 gives 3, and n = 9 gives the last point,
// 6. An empty path gives -1.
int32_t FindNthAnchor(const CPathShape& path, int32_t index, int32_t n) {
  const int32_t last = path.GetPointCount() - 1;
  int32_t found = 0;
  for (int32_t i = index < 0 ? 0 : index; i <= last; ++i) {
    if (path.GetNodeKind(i) == geometry::NODE_BEZIER_CONTROL) continue;
    if (++found >= n) return i;
  }
  return last;
}

// Five points of the old outline guide the fit: both outer anchors, the middle of each curve and
// the anchor being removed. The outer tangents are kept so that the joins to the neighbouring
// segments stay smooth. Nothing changes unless there are curves on both sides.
void MergeBezierSegmentsAt(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                           int32_t index) {
  const int32_t final = path.GetPointCount() - 1;
  const int32_t markBase = markIndex - index;
  // The previous segment's points: before the closing node for the first anchor.
  const int32_t prevStart = index == 0 ? final - 3 : index - 3;
  if (prevStart < 0 || index + 3 > final || !IsControl(path, prevStart + 1) ||
      !IsControl(path, prevStart + 2) || !IsControl(path, index + 1) ||
      !IsControl(path, index + 2)) {
    return;
  }
  PointD prev[7], next[7];
  for (int k = 0; k < 4; ++k) {
    prev[k] = ToDouble(path.GetPoint(prevStart + k));
    next[k] = ToDouble(path.GetPoint(index + k));
  }
  // After the split the array holds both halves: element 3 is the middle of the curve and element
  // 6 its end.
  geometry::SplitBezierAtParameter(prev, 0.5);
  geometry::SplitBezierAtParameter(next, 0.5);
  const PointD samples[5] = {prev[0], prev[3], ToDouble(path.GetPoint(index)), next[3], next[6]};
  double chords[4];
  for (int k = 0; k < 4; ++k) chords[k] = Distance(samples[k], samples[k + 1]);
  const PointD tangents[2] = {{prev[1].x - samples[0].x, prev[1].y - samples[0].y},
                              {samples[4].x - next[5].x, samples[4].y - next[5].y}};
  PointD fitted[3];
  geometry::FitCubicToPoints(samples, 5, tangents, fitted, chords, 0.0);

  // With anchors 0, 3 and 6 and index 3, points 2 to 4 go; old 5 and 6 become 2 and 3, so the
  // merged segment ends at 3 with its controls at 1 and 2. For index 0 the merged segment ends at
  // the closing node, which the caller afterwards moves to the new first point.
  int32_t end;  // the end anchor of the merged segment, after the deletion
  if (index == 0) {
    DeleteWithMarks(marks, markBase, path, 0, 2);
    end = path.GetPointCount() - 1;
  } else {
    DeleteWithMarks(marks, markBase + index - 1, path, index - 1, index + 1);
    end = index;
  }
  const PointL c1 = Truncated(fitted[0]), c2 = Truncated(fitted[1]);
  path.SetPoint(end - 2, c1);
  path.SetPoint(end - 1, c2);
  MoveMarkTo(marks, markBase + end - 2, c1);
  MoveMarkTo(marks, markBase + end - 1, c2);
}

// Returns -1 when the path is empty afterwards, -2 when two controls before index went as well,
// and 0 otherwise.
int16_t RemoveReshapePoints(graphics::ReshapeMarks* marks, int32_t markIndex, CPathShape& path,
                            int32_t index, int32_t count) {
  if (path.GetPointCount() == 0 || count <= 0 || index < 0 || index >= path.GetPointCount()) {
    return path.GetPointCount() == 0 ? -1 : 0;
  }
  const bool closed = IsShapeClosed(&path);
  // Taken before index may be turned into 0 below, so that it remains the mark of point 0.
  const int32_t markBase = markIndex - index;
  int32_t final = path.GetPointCount() - 1;
  // The closing node stands for the first point of a closed path.
  if (closed && index == final) index = 0;
  int32_t last = FindNthAnchor(path, index, count);

  // Here the whole path goes, or a run at an end of an open one, where no segment has to bridge a
  // gap. Controls beside the run would lose their anchor and go too: removing point 6 of an open
  // path with anchors 0, 3 and 6 deletes 4 to 6.
  if ((index == 0 && last == final) || (!closed && (index == 0 || last == final))) {
    int16_t result = 0;
    if (last != final && IsControl(path, last + 1)) last += 2;
    if (index > 0 && IsControl(path, index - 1)) {
      index -= 2;
      result = -2;
    }
    DeleteWithMarks(marks, markBase + index, path, index, last);
    return path.GetPointCount() == 0 ? int16_t{-1} : result;
  }

  const bool atFirst = index == 0;
  for (int32_t remaining = count; remaining > 0 && path.GetPointCount() > 0; --remaining) {
    final = path.GetPointCount() - 1;
    if (index > final) break;
    // Before the first anchor of a closed path lies the segment that ends at the closing node, so
    // its second control is at final - 1.
    const bool prevCurve =
        index > 0 ? IsControl(path, index - 1) : closed && IsControl(path, final - 1);
    const bool nextCurve = index != final && IsControl(path, index + 1);
    if (prevCurve && nextCurve) {
      MergeBezierSegmentsAt(marks, markBase + index, path, index);
      // The next anchor follows the merged segment's end.
      index = index == 0 ? 0 : index + 1;
    } else if (!prevCurve && !nextCurve) {
      // With straight lines on both sides the rest of the run goes in one deletion, which ends the
      // loop.
      DeleteWithMarks(marks, markBase + index, path, index, FindNthAnchor(path, index, remaining));
      break;
    } else if (nextCurve && index == 0) {
      DeleteWithMarks(marks, markBase, path, 0, 2);
      if (path.GetPointCount() > 0) path.SetNodeKind(0, geometry::NODE_CUSP);
    } else {
      // The controls that stay now belong to the one segment across the gap.
      DeleteWithMarks(marks, markBase + index, path, index, index);
      // Steps over the two controls that stayed, to the next anchor.
      if (nextCurve) index += 2;
    }
  }
  // The closing node has to follow the new first point. Removing the first corner of the square
  // (0,0) (10,0) (10,10) (0,10) (0,0) leaves (10,0) in front, and the last node moves from (0,0)
  // to (10,0).
  if (closed && atFirst && path.GetPointCount() > 1) {
    const int32_t end = path.GetPointCount() - 1;
    path.SetPoint(end, path.GetPoint(0));
    MoveMarkTo(marks, markBase + end, path.GetPoint(0));
    path.SetNodeKind(end, static_cast<uint8_t>(path.GetNodeKind(end) | geometry::NODE_CLOSED));
  }
  return path.GetPointCount() == 0 ? int16_t{-1} : int16_t{0};
}

}  // namespace document
