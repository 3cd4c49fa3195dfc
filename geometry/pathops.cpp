/*
 * Computes bounds, converts to Bezier form, transforms, hit-tests and walks path pieces, branching
 * on the piece's kind. Point kinds work from their list, the others from the rectangle and
 * parameters. A conversion rewrites the piece in place and changes its kind, so later steps look
 * at the kind again. Loops over a path's entries skip null ones, and the walks over a const path
 * flatten into a local polygon set. A false result can leave earlier pieces of a path already
 * changed.
 */
#include "geometry/pathops.h"

#include <cmath>
#include <new>
#include <utility>

#include "geometry/beziers.h"
#include "geometry/fitting.h"
#include "geometry/fixedtrig.h"
#include "geometry/flatten.h"
#include "geometry/reduce.h"
#include "geometry/splines.h"
#include "geometry/steppers.h"
#include "geometry/transform.h"

namespace geometry {

namespace {

inline void UnionInto(BoundsL& bounds, const BoundsL& r) {
  UnionBounds(bounds, r, bounds);
}

inline BoundsL OrderedRect(BoundsL r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

// Bounds of the outline a flattening gives (what was flattened when memory ran out).
void FlattenedBounds(BoundsL& bounds, const PathPiece& piece) {
  PointList temp;
  (void)AppendFlattenedPathPiece(temp, piece);
  ExtendBoundsByPoints(bounds, temp.points, temp.count);
}

// The straight segments of a cubic poly-Bezier get their controls at the thirds.
void NormaliseStraightSegments(PointList& list) {
  // Neighbouring segments share an end, hence steps of three: 7 points give segments at 0 and 3.
  // Points after the last whole segment are left alone.
  for (uint32_t i = 0; i + 3 < list.count; i += 3) {
    PointL* p = list.points + i;
    const bool straight = (p[1] == p[0] && p[2] == p[3]) || (p[1] == p[2] && p[1] == p[0]) ||
                          (p[1] == p[2] && p[1] == p[3]);
    if (!straight) continue;
    // From x 0 to 10 the controls land at 3 and 6, as the second multiplies before it divides; 64
    // bits keep far-apart ends from overflowing.
    const int64_t dx = int64_t{p[3].x} - p[0].x, dy = int64_t{p[3].y} - p[0].y;
    p[1] = PointL{ClampToLong(p[0].x + dx / 3), ClampToLong(p[0].y + dy / 3)};
    p[2] = PointL{ClampToLong(p[0].x + 2 * dx / 3), ClampToLong(p[0].y + 2 * dy / 3)};
  }
}

// Moves the piece's points into a list of their own and empties the piece's.
PointList TakePoints(PathPiece& piece) {
  PointList taken = std::move(piece.points);
  CPointList::InitEmpty(piece.points);
  return taken;
}

// A quadratic poly-Bezier (chunks of three points sharing their ends) raised to cubics; a
// last chunk of two points is a straight segment.
bool QuadraticsToBeziers(PointList& out, const PointL* p, int32_t n) {
  if (n <= 0) return true;
  // The first point goes in once and each chunk adds three, so 5 points (two chunks) give 7.
  if (!CPointList::AppendPoint(out, p[0])) return false;
  for (int32_t i = 0; i + 1 < n; i += 2) {
    PointL c[4] = {p[i], p[i + 1], i + 2 < n ? p[i + 2] : p[i + 1]};
    if (i + 2 < n) {
      ElevateQuadratic(c);
    } else {
      c[1] = c[0];
      c[2] = c[3] = p[i + 1];
    }
    if (!CPointList::Append(out, c + 1, 3)) return false;
  }
  return true;
}

// The points come apart from the piece because PathPieceToBeziers has moved them out of it by
// then, while AppendPathPieceBeziers passes the piece's own list.
bool BezierForm(PointList& out, const PathPiece& piece, const PointList& points) {
  switch (piece.kind) {
    case PIECE_ARC:
      return EllipticArcToBeziers(out, piece.rect, piece.start, piece.end, piece.pie, piece.closed,
                                  piece.direction);
    case PIECE_BEZIER:
      // One segment has one control point more than its degree: 5 for degree 4. Degree 3 and
      // degrees of zero or less reach the plain append below.
      if (piece.degree > 3) {
        return ReduceBezierDegree(out, points.points, points.count, piece.degree + 1);
      }
      if (piece.degree == 1) return PolylineToBeziers(out, points.points, points.count);
      if (piece.degree == 2) return QuadraticsToBeziers(out, points.points, points.count);
      return CPointList::Append(out, points.points, points.count);
    case PIECE_SPLINE:
      return BSplineToBeziers(out, points.points, points.count);
    case PIECE_ELLIPSE:
      return EllipseToBeziers(out, piece.rect);
    case PIECE_POLYLINE:
      return PolylineToBeziers(out, points.points, points.count);
    case PIECE_CURVE_THROUGH:
      return InterpolatingSplineToBeziers(out, points.points, points.count, piece.closed);
    case PIECE_RECT:
      return RectangleToBeziers(out, piece.rect);
    case PIECE_ROUNDRECT:
      return RoundRectToBeziers(out, piece.rect, RoundRectCornerSize(piece.radii.x),
                                RoundRectCornerSize(piece.radii.y));
    default:
      return false;
  }
}

}  // namespace

// A cubic reaches its extremes on an axis at its ends or where the derivative is zero, so those
// points are added, not the controls. Unlike the piece functions it resets bounds instead of
// widening them.
void GetBezierBounds(BoundsL& bounds, const PointL* p, uint16_t count) {
  bounds = kEmptyBounds;
  if (count < 4) return;
  for (uint32_t i = 0; i + 3 < count; i += 3) {
    const PointL* s = p + i;
    ExtendBoundsByPoints(bounds, s, 1);
    ExtendBoundsByPoints(bounds, s + 3, 1);
    for (int axis = 0; axis < 2; ++axis) {
      const double c0 = axis ? s[0].y : s[0].x, c1 = axis ? s[1].y : s[1].x;
      const double c2 = axis ? s[2].y : s[2].x, c3 = axis ? s[3].y : s[3].x;
      // The derivative's quadratic a t^2 + b t + c, t in 1/1024 steps.
      const double a = -c0 + 3 * c1 - 3 * c2 + c3;
      // The derivative's common factor 3 is left out, as it does not move the roots. For x values
      // 0, 100, 100, 0 this gives a = 0, b = -200, c = 100.
      const double b = 2 * (c0 - 2 * c1 + c2);
      const double c = c1 - c0;
      int32_t roots[2];
      int n = 0;
      if (a != 0) {
        const double disc = b * b - 4 * a * c;
        // A negative discriminant has no real root: nothing to add (its square root is NaN).
        if (disc >= 0) {
          const double r = std::sqrt(disc);
          // The lone a in the numerator adds one half to 1024 t, so the truncation rounds to the
          // nearest step.
          roots[n++] = static_cast<int16_t>(TruncToLong((a + 1024 * (-b + r)) / (2 * a)));
          roots[n++] = static_cast<int16_t>(TruncToLong((a + 1024 * (-b - r)) / (2 * a)));
        }
      } else if (b != 0) {
        // Linear case with the same rounding: b = -200 and c = 100 give 512.5, cut to 512, the
        // middle of the curve, where x is 75 although the controls are at 100.
        roots[n++] = static_cast<int16_t>(TruncToLong((0.5 * b - 1024 * c) / b));
      }
      for (int k = 0; k < n; ++k) {
        // Step 0 is the start point, already added, and steps outside the segment are not on the
        // curve. A double root is evaluated once.
        if (roots[k] < 1 || roots[k] > 1024 || (k == 1 && roots[1] == roots[0])) continue;
        PointL q;
        EvaluateCubicBezier(q, roots[k], s[0], s[1], s[2], s[3]);
        ExtendBoundsByPoints(bounds, &q, 1);
      }
    }
  }
}

void GetPathPieceBounds(BoundsL& bounds, const PathPiece& piece) {
  switch (piece.kind) {
    case PIECE_BEZIER:
      // Zero and negative degrees count as cubic, as in BezierForm. Fewer than four points make no
      // whole segment and are measured by flattening.
      if (piece.points.count >= 4 && (piece.degree == 3 || piece.degree <= 0)) {
        BoundsL b;
        GetBezierBounds(b, piece.points.points, piece.points.count);
        UnionInto(bounds, b);
      } else {
        FlattenedBounds(bounds, piece);
      }
      return;
    case PIECE_ARC:
    case PIECE_SPLINE:
    case PIECE_CURVE_THROUGH:
      // An arc's rectangle frames the whole ellipse, so it takes the flattened outline to show how
      // far the arc itself reaches.
      FlattenedBounds(bounds, piece);
      return;
    case PIECE_ELLIPSE:
    case PIECE_RECT:
    case PIECE_ROUNDRECT:
      UnionInto(bounds, OrderedRect(piece.rect));
      return;
    case PIECE_POLYLINE:
      ExtendBoundsByPoints(bounds, piece.points.points, piece.points.count);
      return;
    default:
      return;
  }
}

// Needs no flattening but is coarser: an arc counts with its whole ellipse and a Bezier with its
// controls, even where the curve stays inside them.
void GetPathPieceControlBounds(BoundsL& bounds, const PathPiece& piece) {
  switch (piece.kind) {
    case PIECE_ARC:
    case PIECE_ELLIPSE:
    case PIECE_RECT:
    case PIECE_ROUNDRECT:
      UnionInto(bounds, OrderedRect(piece.rect));
      return;
    default:
      ExtendBoundsByPoints(bounds, piece.points.points, piece.points.count);
  }
}

bool PathPieceToBeziers(PathPiece& piece) {
  if (piece.kind > PIECE_ROUNDRECT) return false;
  if (piece.kind == PIECE_BEZIER && (piece.degree == 3 || piece.degree <= 0)) {
    NormaliseStraightSegments(piece.points);
    piece.degree = 3;
    return true;
  }
  // The old points wait in source while out is built and go back if that fails, so kind and points
  // are then as before.
  PointList source = TakePoints(piece);
  PointList out;
  if (!BezierForm(out, piece, source)) {
    // The piece keeps its old kind and what was converted so far.
    piece.points = std::move(source);
    return false;
  }
  piece.points = std::move(out);
  // closed is left as it is: an ellipse or rectangle counts as closed by its kind, but once it is
  // a Bezier only the flag says so.
  piece.kind = PIECE_BEZIER;
  piece.degree = 3;
  return true;
}

// After success the piece holds points rather than a rectangle; kinds that already do are left
// alone, and an unknown kind gives false.
bool SimplifyPathPiece(PathPiece& piece) {
  switch (piece.kind) {
    case PIECE_ARC:
    case PIECE_ELLIPSE:
    case PIECE_ROUNDRECT:
      return PathPieceToBeziers(piece);
    case PIECE_RECT:
      return FlattenPathPiece(piece);
    default:
      return piece.kind <= PIECE_ROUNDRECT;
  }
}

bool AppendPathPieceBeziers(PointList& list, const PathPiece& piece) {
  // A polyline's points go in as they are, not as cubics, so the caller must know the kind to read
  // the list.
  if (piece.kind == PIECE_POLYLINE ||
      (piece.kind == PIECE_BEZIER && (piece.degree == 3 || piece.degree <= 0))) {
    return CPointList::Append(list, piece.points.points, piece.points.count);
  }
  return BezierForm(list, piece, piece.points);
}

// Projects both points onto the ellipse in rect along their angle from its centre, with 3600 units
// to a turn.
void SnapArcEndsToEllipse(PointL& startOut, PointL& endOut, const BoundsL& rect, PointL start,
                          PointL end) {
  const int64_t w = int64_t{rect.right} - rect.left, h = int64_t{rect.bottom} - rect.top;
  const PointL c{ClampToLong(rect.left + w / 2), ClampToLong(rect.top + h / 2)};
  // The angle is measured against absolute extents of at least 1, so a mirrored or flat rectangle
  // yields no negative or zero scale.
  const int32_t sx = ClampToLong(w < 0 ? -w : (w == 0 ? 1 : w));
  const int32_t sy = ClampToLong(h < 0 ? -h : (h == 0 ? 1 : h));
  auto angleOf = [&](PointL p) {
    return VectorAngle(ClampToLong(int64_t{p.x} - c.x), ClampToLong(int64_t{p.y} - c.y), sx, sy);
  };
  // The end comes first because a start on the centre has no direction and borrows the end's
  // angle.
  const int16_t e = angleOf(end);
  const int16_t s = start == c ? e : angleOf(start);
  auto onEllipse = [&](int16_t a) {
    a = static_cast<int16_t>(a % 3600);
    return PointL{ClampToLong(c.x + int64_t{MulCos(a, ClampToLong(w / 2))}),
                  ClampToLong(c.y + int64_t{MulSin(a, ClampToLong(h / 2))})};
  };
  startOut = onEllipse(s);
  endOut = onEllipse(e);
}

bool TransformPathPieceByMatrix(const AffineMatrix& m, PathPiece& piece) {
  // An upright rectangle cannot express a rotated or sheared shape, so such pieces first become
  // points, and the switch below then sees their new kind.
  if (ClassifyMatrix(m) == MATRIXKIND_GENERAL) {
    if (piece.kind == PIECE_RECT) {
      if (!FlattenPathPiece(piece)) return false;
    } else if (piece.kind == PIECE_ARC || piece.kind == PIECE_ELLIPSE ||
               piece.kind == PIECE_ROUNDRECT) {
      if (!PathPieceToBeziers(piece)) return false;
    }
  }
  switch (piece.kind) {
    case PIECE_ARC: {
      // Remembered before the mapping, so that an arc whose ends already coincided is not taken
      // for one that shrank.
      const bool wereEqual = piece.start == piece.end;
      PointL ends[2] = {piece.start, piece.end};
      TransformPoints(ends, 2, m);
      // Mapped corner by corner, so that a mirror shows as left > right or bottom < top.
      PointL corners[2] = {{piece.rect.left, piece.rect.top},
                           {piece.rect.right, piece.rect.bottom}};
      TransformPoints(corners, 2, m);
      BoundsL r{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
      // Each mirrored axis reverses the sense of rotation, and two reversals cancel: a half turn
      // keeps the direction.
      if (r.left > r.right) piece.direction = !piece.direction;
      if (r.bottom < r.top) piece.direction = !piece.direction;
      r = OrderedRect(r);
      piece.rect = r;
      SnapArcEndsToEllipse(piece.start, piece.end, r, ends[0], ends[1]);
      const int64_t ddx = int64_t{piece.start.x} - piece.end.x;
      const int64_t ddy = int64_t{piece.start.y} - piece.end.y;
      // Ends at most one unit apart on both axes count as met: (50, 20) and (51, 19) do.
      if (!wereEqual && ddx >= -1 && ddx <= 1 && ddy >= -1 && ddy <= 1) {
        // The arc has shrunk to its chord: a polyline of its ends (and the centre of a pie).
        PointL line[4] = {piece.start, piece.end};
        int32_t n = 2;
        if (piece.pie) {
          line[n++] = PointL{ClampToLong((int64_t{r.left} + r.right) / 2),
                             ClampToLong((int64_t{r.top} + r.bottom) / 2)};
        }
        // A closed pie gives start, end, centre, start and fills all four slots.
        if (piece.closed) line[n++] = piece.start;
        PointList pts;
        if (!CPointList::Append(pts, line, n)) return false;
        piece.points = std::move(pts);
        piece.kind = PIECE_POLYLINE;
        piece.pie = 0;
      }
      return true;
    }
    case PIECE_ELLIPSE:
    case PIECE_RECT:
      TransformRect(piece.rect, m);
      piece.rect = OrderedRect(piece.rect);
      return true;
    case PIECE_ROUNDRECT: {
      TransformRect(piece.rect, m);
      piece.rect = OrderedRect(piece.rect);
      PointL radii[1] = {piece.radii};
      TransformVectors(radii, 1, m);
      // A mirror can make a radius negative. Negating in 64 bits also covers the smallest 32-bit
      // value, which has no positive counterpart.
      piece.radii = PointL{radii[0].x < 0 ? ClampToLong(-int64_t{radii[0].x}) : radii[0].x,
                           radii[0].y < 0 ? ClampToLong(-int64_t{radii[0].y}) : radii[0].y};
      if (piece.radii.x == 0 || piece.radii.y == 0) piece.kind = PIECE_RECT;
      return true;
    }
    default:
      if (piece.kind > PIECE_ROUNDRECT) return false;
      TransformPoints(piece.points.points, piece.points.count, m);
      return true;
  }
}

namespace {

// Passed as the user pointer of a walk: the callbacks set hit and return 0 to end it at the first
// match.
struct HitContext {
  BoundsL rect;
  bool hit = false;
};

int16_t StopOnSpan(void* user, const BoundsL& span) {
  auto* h = static_cast<HitContext*>(user);
  BoundsL unused;
  if (RectsOverlap(span, h->rect, unused)) {
    h->hit = true;
    return 0;
  }
  return 1;
}

int16_t StopOnSegment(void* user, const PointL&, const PointL&) {
  static_cast<HitContext*>(user)->hit = true;
  return 0;
}

// The answer comes from the context, not from the walk's result, so a walk that fails before a
// match counts as a miss.
bool HitTestPolygons(std::span<const PolygonView> polygons, int16_t mode, int16_t fillRule,
                     const BoundsL& rect) {
  HitContext h{rect};
  if (mode == 1) {
    ScanConvertPolygons(polygons, fillRule == 2, &rect, &StopOnSpan, &h);
  } else {
    WalkPolygonSegmentsInRect(polygons, rect, &StopOnSegment, &h);
  }
  return h.hit;
}

// Point (10, 20) with tolerance 3 gives 7, 17, 13, 23. A negative tolerance counts as 0.
BoundsL ToleranceRect(PointL p, int32_t tolerance) {
  const int64_t t = tolerance < 0 ? 0 : tolerance;
  return BoundsL{ClampToLong(p.x - t), ClampToLong(p.y - t), ClampToLong(p.x + t),
                 ClampToLong(p.y + t)};
}

}  // namespace

bool HitTestPathPiece(PointL point, int16_t mode, int16_t fillRule, int32_t tolerance,
                      PathPiece& piece) {
  const BoundsL rect = ToleranceRect(point, tolerance);
  // Modes other than 0 flatten the caller's piece itself, so its original form is lost even when
  // the test then misses.
  if (mode != 0 && !FlattenPathPiece(piece)) return false;
  BoundsL bounds = kEmptyBounds, unused;
  GetPathPieceBounds(bounds, piece);
  if (!RectsOverlap(bounds, rect, unused)) return false;
  if (mode == 0) return true;
  if (mode != 1 && mode != 2) return false;
  const PolygonView outline = ViewOf(piece.points);
  return HitTestPolygons({&outline, 1}, mode, fillRule, rect);
}

bool HitTestPath(PointL point, int16_t mode, int16_t fillRule, int32_t tolerance, Path& path) {
  const BoundsL rect = ToleranceRect(point, tolerance);
  if (mode != 0 && !FlattenPath(path)) return false;
  BoundsL bounds = kEmptyBounds, unused;
  GetPathBounds(bounds, path);
  if (!RectsOverlap(bounds, rect, unused)) return false;
  if (mode == 0) return true;
  if (mode != 1 && mode != 2) return false;
  // The pieces go into one set, so the fill rule sees them together and an inner outline can cut a
  // hole.
  PolygonSet set;
  if (!FlattenPathToPointLists(path, set)) return false;
  return HitTestPolygons(ViewsOf(set), mode, fillRule, rect);
}

bool PathToBeziers(Path& path) {
  for (auto& p : path.pieces) {
    if (p && !PathPieceToBeziers(*p)) return false;
  }
  return true;
}

bool SimplifyPath(Path& path) {
  for (auto& p : path.pieces) {
    if (p && !SimplifyPathPiece(*p)) return false;
  }
  return true;
}

void GetPathControlBounds(BoundsL& bounds, const Path& path) {
  for (const auto& p : path.pieces) {
    if (p) GetPathPieceControlBounds(bounds, *p);
  }
}

void GetPathBounds(BoundsL& bounds, const Path& path) {
  for (const auto& p : path.pieces) {
    if (p) GetPathPieceBounds(bounds, *p);
  }
}

// The count includes null entries. A single piece is judged by its closed flag alone, not by its
// kind as IsClosedPiece would.
bool HasDrawablePath(const Path& path) {
  if (path.count() >= 2) return true;
  return path.count() == 1 && path.piece(0) && path.piece(0)->closed;
}

bool TransformPathByRecord(Path& path, bool refit, const TransformRecord& record) {
  bool ok = true;
  for (auto& p : path.pieces) {
    // After a failure ok stays false, and the remaining pieces are passed over untransformed.
    if (p && ok) ok = TransformPathPiece(*p, true, record);
  }
  // Without warps no refit is made, even if asked for.
  if (ok && refit && !TransformExtrasEmpty(record.warps)) ok = FitBeziersToPath(10, 800, path);
  return ok;
}

// Refitting keeps turns sharper than 70 degrees as corners (the middle row of the table).
constexpr int16_t kRefitMode = 10;

bool FitBeziersToPath(int32_t reductionTolerance, int32_t tolerance, Path& path) {
  for (auto& p : path.pieces) {
    if (!p) continue;
    p->points.count = RemoveRepeatedPoints(p->points.points, p->points.count);
    // Pieces defined by a rectangle have no points and keep their kind.
    if (p->points.count == 0) continue;
    std::unique_ptr<PointList> fit = FitCurveWithReduction(
        p->points.points, p->points.count, reductionTolerance, kRefitMode, tolerance);
    if (!fit) return false;
    p->points = std::move(*fit);
    p->kind = PIECE_BEZIER;
    p->degree = 3;
  }
  return true;
}

// The piece is const, so a flattened copy is walked; flat owns it until the walk is over.
bool WalkPathPieceSegments(const PathPiece& piece, SegmentCallback callback, void* user) {
  std::unique_ptr<PathPiece> flat = GetFlattenedPathPiece(piece);
  if (!flat) return false;
  const PolygonView outline = ViewOf(flat->points);
  return WalkPolygonSegments({&outline, 1}, callback, user);
}

bool WalkPathSegments(const Path& path, SegmentCallback callback, void* user) {
  PolygonSet set;
  return FlattenPathToPointLists(path, set) && WalkPolygonSegments(ViewsOf(set), callback, user);
}

bool WalkPathSegmentsInRect(const Path& path, const BoundsL& rect, SegmentCallback callback,
                            void* user) {
  PolygonSet set;
  return FlattenPathToPointLists(path, set) &&
         WalkPolygonSegmentsInRect(ViewsOf(set), rect, callback, user);
}

bool ScanConvertPath(const Path& path, bool winding, const BoundsL* clip, SpanCallback callback,
                     void* user) {
  PolygonSet set;
  return FlattenPathToPointLists(path, set) &&
         ScanConvertPolygons(ViewsOf(set), winding, clip, callback, user);
}

bool BuildPathRegion(const Path& path, bool winding, std::vector<BoundsL>& rects) {
  PolygonSet set;
  return FlattenPathToPointLists(path, set) &&
         BuildRegionFromPolygons(ViewsOf(set), winding, nullptr, rects);
}

// Freeing first lets one TempPath be used again. piece() reads entry 0 unchecked, so it may be
// called only after this returned true and before FreeTempPath.
bool InitTempPath(TempPath& temp) {
  FreePath(temp.path);
  return AddPathPiece(temp.path) != nullptr;
}

void FreeTempPath(TempPath& temp) {
  FreePath(temp.path);
}

}  // namespace geometry
