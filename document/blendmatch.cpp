/*
 * Gives two paths matching point sequences so that they can be blended point by point.
 * MatchBlendEntries takes the shapes in pairs and passes each to MatchPathStructure, which first
 * evens out the number of runs with SpreadSplits and then the segments inside each run with
 * MatchSegmentRange. A run is a stretch between nodes of kind 0, and positions in it are compared
 * as fractions of its length. Splitting inserts points, so every index behind a split moves and
 * the end of a run has to be carried along.
 */
#include "document/blendmatch.h"

#include <algorithm>
#include <cmath>

#include "document/pathnodes.h"
#include "document/reshapelist.h"
#include "foundation/alloc.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "geometry/beziers.h"
#include "geometry/bounds.h"
#include "geometry/fixedtrig.h"
#include "geometry/flatten.h"
#include "geometry/pathpiece.h"
#include "geometry/pathruns.h"

namespace document {

using geometry::NODE_BEZIER_CONTROL;
using geometry::PointL;

namespace {

constexpr double kLengthEpsilon = 2.220446049250313e-16;

int32_t Last(const CPathShape& path) {
  return int32_t{path.GetPointCount()} - 1;
}

// The index must be a segment's start node; a cubic takes the four points i to i + 3.
bool IsCubicAt(const CPathShape& path, int32_t i) {
  return i + 3 <= Last(path) && path.GetNodeKind(i + 1) == NODE_BEZIER_CONTROL;
}

PointL Lerp(PointL a, PointL b, double t) {
  return {geometry::TruncToLong(a.x + (double(b.x) - a.x) * t),
          geometry::TruncToLong(a.y + (double(b.y) - a.y) * t)};
}

double CubicLength(const CPathShape& path, int32_t i) {
  double polygon = 0;
  for (int k = 0; k < 3; ++k) {
    polygon += geometry::PointDistanceDouble(path.GetPoint(i + k), path.GetPoint(i + k + 1));
  }
  geometry::PathPiece piece;
  piece.kind = geometry::PIECE_BEZIER;
  piece.degree = 3;
  // Lengths are compared as fractions: a tolerance in proportion to the segment keeps huge
  // segments from being cut into millions of steps.
  geometry::FlattenParams params;
  // A control polygon 40960 long gives a tolerance of 10; below 4096 it stays at 1.
  params.tolerance = static_cast<int32_t>(std::clamp(polygon / 4096, 1.0, 1e9));
  geometry::PointList flat;
  if (geometry::CPointList::Append(piece.points, path.Points() + i, 4) &&
      geometry::AppendFlattenedPathPiece(flat, piece, params)) {
    double length = 0;
    for (uint16_t k = 1; k < flat.count; ++k) {
      length += geometry::PointDistanceDouble(flat[uint16_t(k - 1)], flat[k]);
    }
    return length;
  }
  // Without memory for the flattened points the control polygon stands in.
  return polygon;
}

void StepBusyCursorWhenWaiting() {
  if (foundation::GetWaitCursorNesting() > 0) foundation::GetUpcalls().stepBusyCursor();
}

}  // namespace

// Counts the kind 0 nodes strictly between a and b, plus one. From 0 to 5 with such nodes at 2 and
// 3 there are three runs; an empty stretch has none.
int32_t CountRuns(const CPathShape& path, int32_t a, int32_t b) {
  int32_t runs = 0;
  for (int32_t i = a + 1; i < b; ++i) {
    if (path.GetNodeKind(i) == 0) ++runs;
  }
  return b > a ? runs + 1 : runs;
}

// The last node ends a run whatever its kind, and starting from it gives it back.
int32_t NextRunNode(const CPathShape& path, int32_t a) {
  for (int32_t i = a + 1; i <= Last(path); ++i) {
    if (path.GetNodeKind(i) == 0) return i;
  }
  return Last(path);
}

// The direction must be 1 or -1. Node a itself is not counted.
int32_t CountPlainNodes(const CPathShape& path, int32_t a, int32_t direction) {
  int32_t n = 0;
  for (int32_t i = a + direction; i >= 0 && i <= Last(path) && path.GetNodeKind(i) == 0;
       i += direction) {
    ++n;
  }
  return n;
}

// Writes one running total per segment, not per point: lengths 30, 10 and 40 give 0.375, 0.5 and
// 1. A stretch without length keeps its zeros, which callers meet by splitting at 0.5. After a
// failure the output is incomplete and not yet divided.
bool SegmentLengthFractions(const CPathShape& path, int32_t a, int32_t b,
                            std::vector<double>& out) {
  out.clear();
  double total = 0;
  for (int32_t i = a; i < b && i < Last(path);) {
    const bool cubic = IsCubicAt(path, i);
    total += cubic ? CubicLength(path, i)
                   : geometry::PointDistanceDouble(path.GetPoint(i), path.GetPoint(i + 1));
    if (!foundation::TryAppend(out, total)) return false;
    i += cubic ? 3 : 1;
  }
  if (total > kLengthEpsilon) {
    for (double& f : out) f /= total;
  }
  return true;
}

bool SplitBezierAt(CPathShape& path, int32_t index, double t, uint8_t newKind) {
  if (index < 0 || !IsCubicAt(path, index)) return false;
  // Reserved before any point moves, so running out of memory leaves the curve intact.
  if (!path.ReservePoints(path.GetPointCount() + 3)) return false;
  geometry::PointD p[7];
  for (int k = 0; k < 4; ++k) {
    p[k] = {double(path.GetPoint(index + k).x), double(path.GetPoint(index + k).y)};
  }
  // Yields seven points for two cubics that share p[3]. In one dimension 0, 0, 8, 8 at 0.5 becomes
  // 0, 0, 2, 4, 6, 8, 8. The outer two are the old end nodes and are not written back; the old end
  // moves from index + 3 to index + 6.
  geometry::SplitBezierAtParameter(p, t);
  PointL q[7];
  for (int k = 0; k < 7; ++k) q[k] = {geometry::TruncToLong(p[k].x), geometry::TruncToLong(p[k].y)};
  path.SetPoint(index + 1, q[1]);
  path.SetPoint(index + 2, q[2]);
  // Room was reserved: the insertions cannot fail.
  (void)path.InsertFlaggedPoint(index + 3, newKind, q[3]);
  (void)path.InsertFlaggedPoints(index + 4, NODE_BEZIER_CONTROL, q + 4, 2);
  return true;
}

// The new node has kind 0, so it is also a run boundary.
bool SplitLineAt(CPathShape& path, int32_t index, double t) {
  if (index < 0 || index >= Last(path)) return false;
  return path.InsertFlaggedPoint(index + 1, 0,
                                 Lerp(path.GetPoint(index), path.GetPoint(index + 1), t));
}

// Control points at the thirds leave the course of the line unchanged apart from truncation: 0 to
// 10 gets 3 and 6. Later indices grow by 2.
bool LineToCurveAtThirds(CPathShape& path, int32_t index) {
  if (index < 0 || index >= Last(path)) return false;
  const PointL a = path.GetPoint(index), b = path.GetPoint(index + 1);
  const PointL thirds[2] = {Lerp(a, b, 1.0 / 3), Lerp(a, b, 2.0 / 3)};
  return path.InsertFlaggedPoints(index + 1, NODE_BEZIER_CONTROL, thirds, 2);
}

// Divides the stretch into splits + 1 parts of about equal length by making boundaries. One line
// with two splits is cut at 1/3, and then its remainder at (2/3 - 1/3) / (1 - 1/3) = 0.5. The
// caller's end grows with the inserted points.
bool SpreadSplits(CPathShape& path, int32_t start, int32_t& end, int32_t splits) {
  if (splits <= 0) return true;
  std::vector<double> fractions;
  if (!SegmentLengthFractions(path, start, end, fractions) || fractions.empty()) return false;
  const int32_t parts = splits + 1;
  const double tolerance =
      1.0 / std::max<double>(parts, 4.0 * static_cast<double>(fractions.size()));
  double target = 1.0 / parts, prev = 0;
  size_t f = 0;
  double x = fractions[0];
  bool previousPlaced = false;
  for (int32_t i = start; splits > 0 && i < end;) {
    const bool cubic = IsCubicAt(path, i);
    const int32_t step = cubic ? 3 : 1;
    const bool last = splits == 1 && i + step >= end;
    // A target close to the segment's end is left for the next segment, which can turn the shared
    // node into the boundary. For fractions 0.45 and 1 with target 0.5 the tolerance is 0.125, so
    // the node at 0.45 is used and no point is added.
    const bool inside = last || x - tolerance > target;
    // A target within the tolerance of the segment's start node makes that node a boundary,
    // unless it is one already (the stretch's start, or a node just placed).
    const bool snap = inside && !previousPlaced && i > start && path.GetNodeKind(i) != 0 &&
                      prev + tolerance > target;
    if (snap) {
      path.SetNodeKind(i, 0);
    } else if (inside) {
      const double t = x > prev ? (target - prev) / (x - prev) : 0.5;
      if (!(cubic ? SplitBezierAt(path, i, t, 0) : SplitLineAt(path, i, t))) return false;
      end += step;
      i += step;
    } else {
      i += step;
    }
    // After a placement the same segment is looked at again, since its remainder may hold the next
    // target. For this reason x and f advance only in the other branch.
    previousPlaced = inside;
    if (inside) {
      prev = target;
      --splits;
      target = static_cast<double>(parts - splits) / parts;
    } else {
      prev = x;
      if (++f >= fractions.size()) break;
      x = fractions[f];
    }
  }
  return true;
}

// Both runs start at index g, and at each turn the parts before h already match, so one index
// serves both paths. With fractions 1 against 0.4 and 1, the single segment is split at 0.4 and
// the remainders then pair up. Returns the common end, or -1 on failure, when the paths may
// already be partly changed.
int32_t MatchSegmentRange(int32_t g, CPathShape& a, int32_t endA, CPathShape& b, int32_t endB) {
  std::vector<double> fa, fb;
  if (!SegmentLengthFractions(a, g, endA, fa) || !SegmentLengthFractions(b, g, endB, fb) ||
      fa.empty() || fb.empty()) {
    return -1;
  }
  const double tolerance = 1.0 / (4.0 * static_cast<double>(std::min(fa.size(), fb.size())));
  double prev = 0;
  size_t ia = 0, ib = 0;
  int32_t h = g;
  while (h < endA && h < endB && ia < fa.size() && ib < fb.size()) {
    const bool cubicA = IsCubicAt(a, h), cubicB = IsCubicAt(b, h);
    if (cubicA != cubicB) {
      if (!LineToCurveAtThirds(cubicA ? b : a, h)) return -1;
      (cubicA ? endB : endA) += 2;
    }
    const int32_t step = cubicA || cubicB ? 3 : 1;
    const double xa = fa[ia], xb = fb[ib];
    // Close fractions are paired only if the ends already agree or both runs have segments left.
    // Otherwise one run would be used up while the other still had segments without a partner.
    if (std::fabs(xa - xb) <= tolerance && (endA == endB || (h + step < endA && h + step < endB))) {
      prev = xa;
      ++ia;
      ++ib;
    } else {
      const bool splitA = xa > xb;
      CPathShape& longer = splitA ? a : b;
      const double larger = splitA ? xa : xb, smaller = splitA ? xb : xa;
      const double t = larger > prev ? (smaller - prev) / (larger - prev) : 0.5;
      const bool ok = step == 3 ? SplitBezierAt(longer, h, t, geometry::NODE_SYMMETRICAL)
                                : SplitLineAt(longer, h, t);
      if (!ok) return -1;
      (splitA ? endA : endB) += step;
      // The split segment's remainder still ends at the larger fraction, so only the other path's
      // index advances.
      if (splitA) {
        ++ib;
      } else {
        ++ia;
      }
      prev = smaller;
    }
    h += step;
  }
  // The run that ended first is padded by halving its first segment until the ends meet.
  for (int guard = 0; endA != endB; ++guard) {
    // Cubic splits add 3 points, so ends that differ by 1 would pass each other for ever; the
    // guard ends that.
    if (guard > 64) return -1;
    const bool padA = endA < endB;
    CPathShape& padded = padA ? a : b;
    const bool cubic = IsCubicAt(padded, g);
    if (!(cubic ? SplitBezierAt(padded, g, 0.5, geometry::NODE_SYMMETRICAL)
                : SplitLineAt(padded, g, 0.5))) {
      return -1;
    }
    (padA ? endA : endB) += cubic ? 3 : 1;
  }
  return endA;
}

bool MatchPathStructure(CPathShape& a, CPathShape& b) {
  const bool closedA = IsShapeClosed(&a), closedB = IsShapeClosed(&b);
  // When just one path is closed, the end nodes of both become run boundaries.
  if (closedA != closedB) {
    for (CPathShape* p : {&a, &b}) {
      if (p->GetPointCount() == 0) continue;
      p->SetNodeKind(0, 0);
      p->SetNodeKind(Last(*p), 0);
    }
  }
  if (a.GetPointCount() < 2 || b.GetPointCount() < 2) return false;
  const int32_t runsA = CountRuns(a, 0, Last(a)), runsB = CountRuns(b, 0, Last(b));
  CPathShape& more = runsA >= runsB ? a : b;
  CPathShape& fewer = runsA >= runsB ? b : a;
  const int32_t n = std::abs(runsA - runsB);
  if (n > 0) {
    const int32_t lastF = Last(fewer);
    // Plain nodes that both paths have at their start or end already correspond, so the extra runs
    // go into the stretch between them. If they cover the whole shorter path, all of it is used.
    const int32_t lead = std::min(CountPlainNodes(more, 0, 1), CountPlainNodes(fewer, 0, 1));
    const int32_t trail =
        std::min(CountPlainNodes(more, Last(more), -1), CountPlainNodes(fewer, lastF, -1));
    int32_t start = 0, end = lastF;
    if (lead + trail < lastF) {
      start = lead;
      end = lastF - trail;
    }
    const int32_t k = std::max<int32_t>(1, CountRuns(fewer, start, end));
    int32_t s = start;
    for (int32_t r = 0; r < k && s < end; ++r) {
      int32_t e = std::min(NextRunNode(fewer, s), end);
      // The remainder goes to the first runs: 5 splits over 3 runs are shared out as 2, 2 and 1.
      const int32_t splits = n / k + (r < n % k ? 1 : 0);
      const int32_t before = e;
      if (!SpreadSplits(fewer, s, e, splits)) return false;
      // SpreadSplits moved e by the points it inserted, so the end of the stretch moves as far.
      // The next run starts at the moved e.
      end += e - before;
      s = e;
    }
  }
  const int32_t runs = std::max(CountRuns(a, 0, Last(a)), CountRuns(b, 0, Last(b)));
  int32_t g = 0;
  for (int32_t r = 0; r < runs; ++r) {
    if (g >= Last(a) || g >= Last(b)) break;
    const int32_t na = NextRunNode(a, g), nb = NextRunNode(b, g);
    // Equal end indices mean equally many points in the run, so it is left alone. The new g is
    // valid in both paths, as the next turn requires.
    g = na == nb ? na : MatchSegmentRange(g, a, na, b, nb);
    if (g < 0) return false;
  }
  return true;
}

bool MatchBlendEntries(ReshapeEditState& listA, ReshapeEditState& listB) {
  // Surplus entries of the longer list are left untouched.
  const size_t pairs = std::min(listA.entries.size(), listB.entries.size());
  for (size_t i = 0; i < pairs; ++i) {
    if (i > 0) StepBusyCursorWhenWaiting();
    ReshapeEntry& ea = *listA.entries[i];
    ReshapeEntry& eb = *listB.entries[i];
    CShape* sa = ea.shape.Mutable();
    CShape* sb = eb.shape.Mutable();
    CPathShape* pa = sa ? sa->AsPath() : nullptr;
    CPathShape* pb = sb ? sb->AsPath() : nullptr;
    if (!pa || !pb) return false;
    if (!ConvertPathRunsToBeziers(*pa) || !ConvertPathRunsToBeziers(*pb)) return false;
    // The result is held until both shapes are stored back, because matching can change the paths
    // even when it fails.
    const bool matched = MatchPathStructure(*pa, *pb);
    (void)SetEntryShape(pa, ea);
    (void)SetEntryShape(pb, eb);
    if (!matched) return false;
  }
  return true;
}

}  // namespace document
