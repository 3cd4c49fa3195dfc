/*
 * Turns straight segments, curve-through runs and spline runs of a path into cubic Bezier segments
 * in place, and finds the segment nearest a point. Run conversions go through ConvertRun, which
 * puts two controls after each point of the run but the last, so n points become 3n - 2 and
 * callers have to move their own indices by that growth. Marks, where given, are moved and
 * inserted in step with the points. The search splits the path into runs, measures each candidate
 * segment separately and keeps the best one in the caller's result.
 */
#include "document/pathnodes.h"

#include <algorithm>

#include "document/groupsymbol.h"
#include "geometry/beziers.h"
#include "geometry/fixedtrig.h"
#include "geometry/flatten.h"
#include "geometry/nearest.h"
#include "geometry/splines.h"

namespace document {

using geometry::NODE_BEZIER_CONTROL;
using geometry::NODE_CLOSED;
using geometry::NODE_CURVE_THROUGH;
using geometry::NODE_CUSP;
using geometry::NODE_LOCKED_CUSP;
using geometry::NODE_SPLINE;
using geometry::NODE_SYMMETRICAL;
using geometry::PointL;
using geometry::PointList;
using graphics::ReshapeMarks;

namespace {

// The closed bit describes the path and not the kind of the node that carries it, so a change of
// kind must carry it over; otherwise converting the last node would open the path.
uint8_t KeepClosedBit(uint8_t old, uint8_t kind) {
  return static_cast<uint8_t>(kind | (old & NODE_CLOSED));
}

// A negative base means that the caller has no marks for these points, even if a list is present.
bool HasMarks(const ReshapeMarks* marks, int32_t base) {
  return marks && marks->list && base >= 0;
}

// Points first..last of the path as a run of kind made into Bezier segments in place. Each
// point but the last becomes an anchor (symmetrical, the first of an open run a cusp) followed
// by two controls; the last becomes a cusp on an open run. The marks of the points start at
// markBase (negative: none).
bool ConvertRun(CPathShape& path, uint8_t kind, int32_t first, int32_t last, bool closed,
                ReshapeMarks* marks, int32_t markBase) {
  const int32_t n = last - first + 1;
  if (first < 0 || last >= path.GetPointCount() || n < 2) return false;
  PointList beziers;
  const bool converted = kind == NODE_CURVE_THROUGH
                             ? geometry::InterpolatingSplineToBeziers(
                                   beziers, path.Points() + first, n, closed ? 1 : 0)
                             : geometry::BSplineToBeziers(beziers, path.Points() + first, n);
  // Each of the n - 1 segments gives an anchor and two controls, and one last anchor follows: 4
  // points need 10.
  const int32_t needed = 3 * (n - 1) + 1;
  // The straight closing segment of a path closed without its closing node is no point of it.
  if (!converted || beziers.count < needed) return false;
  // The growth is two controls per segment. Reserving it before the first change is what makes a
  // failure leave the path untouched.
  if (!path.ReservePoints(int32_t{path.GetPointCount()} + 2 * (n - 1))) return false;
  const bool withMarks = HasMarks(marks, markBase);
  for (int32_t j = 0; j < n - 1; ++j) {
    // Every earlier step has inserted two points ahead of this one. With first = 2 and j = 2 the
    // original point 4 now stands at 8.
    const int32_t at = first + 3 * j;
    const uint8_t anchor = closed || j > 0 ? NODE_SYMMETRICAL : NODE_CUSP;
    // A B-spline need not pass through its own points, so the anchor can land elsewhere than the
    // point it replaces, and its mark has to move along with it.
    path.SetPoint(at, beziers[uint16_t(3 * j)]);
    path.SetNodeKind(at, KeepClosedBit(path.GetNodeKind(at), anchor));
    // Room was reserved: the insertion cannot fail.
    (void)path.InsertFlaggedPoints(at + 1, NODE_BEZIER_CONTROL, &beziers[uint16_t(3 * j + 1)], 2);
    if (withMarks) {
      // The anchor's mark is moved first and the control marks go in after it. Later steps find
      // their marks at markBase + at, which holds only while there is one mark per point.
      graphics::MoveMark(static_cast<uint16_t>(markBase + at), path.GetPoint(at), marks);
      (void)graphics::InsertMarks(markBase + at, graphics::kControlPointMark,
                                  &beziers[uint16_t(3 * j + 1)], 2, marks);
    }
  }
  const int32_t end = first + 3 * (n - 1);
  path.SetPoint(end, beziers[uint16_t(needed - 1)]);
  if (withMarks)
    graphics::MoveMark(static_cast<uint16_t>(markBase + end), path.GetPoint(end), marks);
  // On a closed run the last node keeps its kind, since it is the same corner as the first.
  if (!closed) path.SetNodeKind(end, KeepClosedBit(path.GetNodeKind(end), NODE_CUSP));
  return true;
}

}  // namespace

// The const pointer serves only for the tests. After Mutable the slot may hold another object, so
// the edits go through the pointer fetched anew.
bool AddExplicitClosingNode(foundation::SharedRef<CShape>& slot) {
  const CPathShape* path = AsPathShape(slot.Get());
  if (!path || !IsShapeClosed(path)) return true;
  const uint16_t n = path->GetPointCount();
  if (path->GetPoint(0) == path->GetPoint(n - 1)) return true;
  CShape* shape = slot.Mutable();
  CPathShape* mine = shape ? shape->AsPath() : nullptr;
  if (!mine) return false;
  // The point first, so that a path without room stays closed.
  if (!mine->InsertFlaggedPoint(n, NODE_CLOSED, mine->GetPoint(0))) return false;
  // The former last node gives up the closed bit, because only the last node of a path may close
  // it: a closed triangle of 3 points gets its closing node at index 3, and index 2 becomes a
  // plain cusp.
  mine->SetNodeKind(n - 1, NODE_CUSP);
  return true;
}

// With three cusps in a row, the first pass makes points 0, control, control, 1, 2 and goes on at
// index 4; the second pass ends with 7 points.
CPathShape& ConvertLinesToCurves(CPathShape& path) {
  if (path.GetPointCount() < 2) return path;
  bool previousCusp = path.GetNodeKind(0) == NODE_CUSP;
  uint8_t lastKind = path.GetNodeKind(0);
  for (int32_t a = 1; a < path.GetPointCount(); ++a) {
    const uint8_t k = path.GetNodeKind(a);
    lastKind = k;
    // A segment is straight when it runs from a plain cusp to a plain cusp or to a node with the
    // closed bit.
    if (previousCusp && (k == NODE_CUSP || (k & NODE_CLOSED))) {
      const PointL controls[2] = {path.GetPoint(a - 1), path.GetPoint(a)};
      if (!path.InsertFlaggedPoints(a, NODE_BEZIER_CONTROL, controls, 2)) break;
      // The start of the segment is now a Bezier anchor. Point 0 is left out here and settled
      // after the loop, where it is known whether the path closes.
      if (a - 1 > 0) path.SetNodeKind(a - 1, NODE_LOCKED_CUSP);
      // Moves a onto the end point that the insertion pushed back; previousCusp stays true, so
      // this point can start the next segment.
      a += 2;
      continue;
    }
    previousCusp = k == NODE_CUSP;
  }
  if (lastKind == NODE_CLOSED) path.SetNodeKind(0, NODE_LOCKED_CUSP);
  return path;
}

// The controls lie on the two ends, so the segment keeps its straight shape. Only the index range
// is tested; that the two points are joined by a straight segment is up to the caller.
bool LineSegmentToCurve(ReshapeMarks* marks, int32_t markIndex, CPathShape& path, int32_t index) {
  if (index < 0 || index + 1 >= path.GetPointCount()) return false;
  const PointL controls[2] = {path.GetPoint(index), path.GetPoint(index + 1)};
  if (!path.InsertFlaggedPoints(index + 1, NODE_BEZIER_CONTROL, controls, 2)) return false;
  if (marks && marks->list) {
    (void)graphics::InsertMarks(markIndex, graphics::kControlPointMark, controls, 2, marks);
  }
  return true;
}

namespace {

// The run of curve-through or spline nodes around point index: from the nearest point at or
// before it of another kind (point 0 when none) to the first at or after it of another kind
// (the last point when none). False when index is no such node.
bool CurveRunAround(const CPathShape& path, int32_t index, int32_t& first, int32_t& end) {
  const int32_t last = int32_t{path.GetPointCount()} - 1;
  if (index < 0 || index > last) return false;
  const uint8_t kind = path.GetNodeKind(index);
  if (kind != NODE_CURVE_THROUGH && kind != NODE_SPLINE) return false;
  // Both ends start on the node itself, and the loops stop on the first node of another kind, so
  // the anchors beside the run belong to the range: for cusp, spline, spline, cusp and index 2 the
  // result is 0 to 3.
  first = end = index;
  while (first > 0 && path.GetNodeKind(first) == kind) --first;
  while (end < last && path.GetNodeKind(end) == kind) ++end;
  return true;
}

}  // namespace

bool ExpandCurveRun(ReshapeMarks* marks, int32_t& markIndex, CPathShape& path, int32_t& index,
                    uint8_t newKind) {
  int32_t first, end;
  if (!CurveRunAround(path, index, first, end)) return false;
  const int32_t last = int32_t{path.GetPointCount()} - 1;
  const uint8_t kind = path.GetNodeKind(index);
  // Only a run that covers the whole path can be smooth across its ends.
  const bool closed = first == 0 && end == last && path.HasClosedMark();
  // Marks lie parallel to the points, so this is the mark of point 0.
  const int32_t markBase = markIndex - index;
  if (!ConvertRun(path, kind, first, end, closed, marks, markBase)) return false;
  // ConvertRun gave the start of a closed run a symmetrical node; for a spline it becomes a locked
  // cusp.
  if (closed && kind == NODE_SPLINE) {
    path.SetNodeKind(0, KeepClosedBit(path.GetNodeKind(0), NODE_LOCKED_CUSP));
  }
  // Each point from first up to the named one gained two controls ahead of it: index 4 in a run
  // starting at 1 moves by 6 to 10.
  const int32_t shift = 2 * (index - first);
  index += shift;
  markIndex += shift;
  path.SetNodeKind(index, KeepClosedBit(path.GetNodeKind(index), newKind));
  return true;
}

int32_t ExpandAllCurveRuns(ReshapeMarks* marks, int32_t firstMark, CPathShape& path) {
  auto endsMeet = [&path] {
    const uint16_t n = path.GetPointCount();
    return n > 0 && path.GetPoint(0) == path.GetPoint(n - 1);
  };
  // Taken before any conversion, since that may move the end points.
  const bool closedExplicitly = path.HasClosedMark() && endsMeet();
  for (int32_t i = 0; i < path.GetPointCount(); ++i) {
    const uint8_t k = path.GetNodeKind(i);
    if (k != NODE_CURVE_THROUGH && k != NODE_SPLINE) continue;
    // Copies, because ExpandCurveRun moves them on to the new place of the point. The scan resumes
    // from there, and the rest of the run no longer has a kind that matches.
    int32_t index = i, mark = firstMark + i, first, end;
    if (!CurveRunAround(path, i, first, end)) continue;
    // A run that cannot be expanded (no room) is passed over whole.
    i = ExpandCurveRun(marks, mark, path, index, NODE_SYMMETRICAL) ? index : std::max(i, end - 1);
  }
  const int32_t n = path.GetPointCount();
  if (closedExplicitly && n > 0) {
    const uint8_t k = path.GetNodeKind(n - 1);
    // The bit survives only if the ends still coincide and more than two points remain.
    path.SetNodeKind(n - 1,
                     n > 2 && endsMeet() ? uint8_t(k | NODE_CLOSED) : uint8_t(k & ~NODE_CLOSED));
  }
  return firstMark + n - 1;
}

bool ConvertPathRunToBeziers(CPathShape& path, uint8_t kind, int32_t first, int32_t last) {
  if (kind != NODE_CURVE_THROUGH && kind != NODE_SPLINE) return false;
  // A spline run is never treated as closed here, so its first and last points become cusps.
  const bool closed = kind == NODE_CURVE_THROUGH && first == 0 &&
                      last == int32_t{path.GetPointCount()} - 1 && path.HasClosedMark();
  return ConvertRun(path, kind, first, last, closed, nullptr, -1);
}

bool ConvertPathRunsToBeziers(CPathShape& path) {
  const bool closed = path.HasClosedMark();
  bool ok = true;
  for (int32_t i = 0; i + 1 < path.GetPointCount(); ++i) {
    const uint8_t kind = path.GetNodeKind(i);
    if (kind != NODE_CURVE_THROUGH && kind != NODE_SPLINE) continue;
    // The anchor before the run belongs to it. After a converted run that anchor is the last point
    // of the one before, which is why the scan continues just behind it.
    const int32_t first = i > 0 ? i - 1 : 0;
    int32_t last = i;
    while (last + 1 < path.GetPointCount() && path.GetNodeKind(last) == kind) ++last;
    if (!ConvertPathRunToBeziers(path, kind, first, last)) {
      ok = false;
      i = last;
      continue;
    }
    // The run's points each gained two controls.
    i = last + 2 * (last - first);
  }
  // The conversion may have changed the last node's kind, so a closed path gets the bare closing
  // node back.
  if (closed && path.GetPointCount() > 0) path.SetNodeKind(path.GetPointCount() - 1, NODE_CLOSED);
  return ok;
}

namespace {

// Where the point lies along the polyline, by length.
double PositionAlong(const geometry::PathPiece& piece, uint16_t segment, PointL nearest) {
  // Pieces of 10, 10 and 20 with the nearest point 5 into the second give 15 / 40 = 0.375. For a
  // Bezier segment this is a share of the flattened length and not the curve parameter. A polyline
  // without length gives 0.
  double total = 0, before = 0;
  const PointList& p = piece.points;
  for (uint16_t i = 0; i + 1 < p.count; ++i) {
    const double length = geometry::PointDistanceDouble(p[i], p[uint16_t(i + 1)]);
    if (i < segment) before += length;
    if (i == segment) before += geometry::PointDistanceDouble(p[i], nearest);
    total += length;
  }
  return total > 0 ? std::clamp(before / total, 0.0, 1.0) : 0.0;
}

}  // namespace

bool FindNearestPathSegment(const CPathShape& path, PointL point, NearestPathSegment& out) {
  const uint16_t n = path.GetPointCount();
  if (n < 2) return false;
  const uint16_t last = static_cast<uint16_t>(n - 1);
  bool found = false;
  // Measures one candidate and keeps it if it is nearer. False means that the piece could not be
  // built and ends the whole search; a piece that merely yields no nearest segment returns true.
  // After a false result the caller must not rely on out, which may hold an earlier candidate.
  auto consider = [&](const PointL* points, uint16_t count, bool bezier, int32_t firstIndex) {
    geometry::Path piecePath;
    geometry::PathPiece* piece = geometry::AddPathPiece(piecePath);
    if (!piece) return false;
    geometry::InitPathPieceFromPoints(bezier ? geometry::PIECE_BEZIER : geometry::PIECE_POLYLINE,
                                      points, count, 0, bezier ? 3 : 0, 0, *piece);
    if (piece->points.count != count || (bezier && !geometry::FlattenPathPiece(*piece))) {
      return false;
    }
    uint16_t segment = 0;
    PointL nearest{0, 0};
    if (!geometry::FindNearestPolylineSegment(point, nullptr, &segment, &nearest, piecePath)) {
      return true;
    }
    const uint32_t distance = geometry::PointDistance(point, nearest);
    if (!found || distance < out.distance) {
      found = true;
      // In a flattened curve segment counts polyline pieces, which mean nothing in the path, so
      // the anchor's index is reported instead.
      out.segment = bezier ? firstIndex : firstIndex + segment;
      out.nearest = nearest;
      out.distance = distance;
      if (bezier) {
        out.position = PositionAlong(*piece, segment, nearest);
      } else {
        const double length = geometry::PointDistanceDouble(points[segment], points[segment + 1]);
        out.position =
            length > 0
                ? std::clamp(geometry::PointDistanceDouble(points[segment], nearest) / length, 0.0,
                             1.0)
                : 0.0;
      }
    }
    return true;
  };
  for (uint16_t s = 0; s < last;) {
    const geometry::PathRun run = geometry::NextPathRun(path.NodeKinds(), s, last);
    // Neighbouring runs share their joint, so the next one starts on the last point of this one.
    s = run.last;
    if (run.kind == geometry::RUN_POLYLINE) {
      if (!consider(path.Points() + run.first, run.PointCount(), false, run.first)) return false;
    } else if (run.kind == geometry::RUN_BEZIER) {
      // Segments share anchors: a run from 0 to 6 is tried at 0 and at 3.
      for (uint16_t a = run.first; a + 3 <= run.last; a = static_cast<uint16_t>(a + 3)) {
        if (!consider(path.Points() + a, 4, true, a)) return false;
      }
    }
  }
  return found;
}

bool FindNearestPathSegment(const CSymbol* symbol, PointL point, NearestPathSegment& out) {
  const CPathShape* path = AsPathShape(GetShapeOfShapeSymbol(symbol));
  return path && FindNearestPathSegment(*path, point, out);
}

}  // namespace document
