/*
 * Reduces a path piece to four points (the start, a point just after it, one just before the end,
 * and the end) and turns them into two outward angles. GetPathEnds picks the piece,
 * GetPathPieceEnds clears the record and chooses by kind, and a function per kind fills the four
 * points for MakePieceEnds. The functions that take a point list leave the record untouched when
 * the list is empty, so the clearing has to come first.
 */
#include "geometry/pieceends.h"

#include "geometry/fixedtrig.h"
#include "geometry/steppers.h"

namespace geometry {

namespace {

// The differences are taken in 64 bits and then clamped, since two 32-bit coordinates can lie
// further apart than 32 bits hold.
inline int16_t DirectionOf(PointL from, PointL to) {
  return VectorAngle(ClampToLong(int64_t{to.x} - from.x), ClampToLong(int64_t{to.y} - from.y), 1,
                     1);
}

}  // namespace

void MakePieceEnds(PieceEnds& e, const PointL* q) {
  // The direction from q[0] to q[1] runs into the piece, so half a turn (1800 tenths of a degree)
  // is added to make it point out; the end direction already does.
  e.startAngle = NormalizeAngleSum(DirectionOf(q[0], q[1]), 1800);
  e.endAngle = DirectionOf(q[2], q[3]);
  e.start = q[0];
  e.end = q[3];
}

void PolylinePieceEnds(PieceEnds& e, const PointL* p, uint16_t n) {
  if (n == 0) return;
  const PointL q[4] = {p[0], n > 1 ? p[1] : p[0], n > 1 ? p[n - 2] : p[0], p[n - 1]};
  MakePieceEnds(e, q);
}

void BezierPieceEnds(PieceEnds& e, const PointL* p, uint16_t n) {
  if (n == 0) return;
  PointL q[4];
  if (n == 1) {
    q[0] = q[1] = q[2] = q[3] = p[0];
  } else if (n == 2) {
    q[0] = q[2] = p[0];
    q[1] = q[3] = p[1];
  } else if (n == 3) {
    q[0] = p[0];
    q[1] = q[2] = p[1];
    q[3] = p[2];
  } else {
    // A control point on its end point gives no direction; the next one does.
    q[0] = p[0];
    q[1] = p[1] == p[0] ? p[2] : p[1];
    q[2] = p[n - 2] == p[n - 1] ? p[n - 3] : p[n - 2];
    q[3] = p[n - 1];
  }
  MakePieceEnds(e, q);
}

void SplinePieceEnds(PieceEnds& e, const PointL* p, uint16_t n) {
  BezierPieceEnds(e, p, n);
}

void CurveThroughPieceEnds(PieceEnds& e, const PointL* p, uint16_t n) {
  if (n <= 2) {
    BezierPieceEnds(e, p, n);
    return;
  }
  PointL q[4];
  q[0] = p[0];
  q[3] = p[n - 1];
  // Here n is at least 3, so p + n - 3 stays inside the list; with exactly three points both calls
  // read the same three.
  QuadSplinePointAt(p, 128, q[1]);
  QuadSplinePointAt(p + n - 3, 896, q[2]);
  MakePieceEnds(e, q);
}

void RectPieceEnds(PieceEnds& e, const BoundsL& r) {
  // The outline leaves the top-left corner downwards and returns to it along the top, so the
  // outward directions are up and left.
  const PointL q[4] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.left, r.top}};
  MakePieceEnds(e, q);
}

void RoundRectPieceEnds(PieceEnds& e, const BoundsL& r, int32_t xRadius, int32_t yRadius) {
  // The outline starts where the top-left corner's curve meets the left side, leaves it
  // downwards and comes back to it round that corner.
  const int64_t halfH = (int64_t{r.bottom} - r.top) / 2;
  // Widened before negating, as the lowest 32-bit value has no positive counterpart. With top 0,
  // bottom 100 and yRadius 80 the radius is cut to 50 and the start lies at y 50.
  int64_t ry = yRadius < 0 ? -int64_t{yRadius} : yRadius;
  if (ry > halfH) ry = halfH < 0 ? 0 : halfH;
  (void)xRadius;
  const PointL start{r.left, ClampToLong(r.top + ry)};
  const PointL q[4] = {
      start, {r.left, r.bottom}, ry > 0 ? PointL{r.left, r.top} : PointL{r.right, r.top}, start};
  MakePieceEnds(e, q);
}

void ArcPieceEnds(PieceEnds& e, const BoundsL& r, PointL startPoint, PointL endPoint,
                  int16_t clockwise) {
  const int64_t w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;
  const PointL c{ClampToLong(r.left + w / 2), ClampToLong(r.top + h / 2)};
  // Measured in the frame where the ellipse is a circle; the extents are scale factors.
  const int32_t sx = ClampToLong(w < 0 ? -w : (w == 0 ? 1 : w));
  const int32_t sy = ClampToLong(h < 0 ? -h : (h == 0 ? 1 : h));
  auto angleOf = [&](PointL p) {
    return VectorAngle(ClampToLong(int64_t{p.x} - c.x), ClampToLong(int64_t{p.y} - c.y), sx, sy);
  };
  int16_t s = angleOf(startPoint), en = angleOf(endPoint);
  // A point on the centre has no direction, so it takes the angle of the other end.
  if (startPoint == c) s = en;
  if (endPoint == c) en = s;
  const int32_t hw = ClampToLong(w / 2), hh = ClampToLong(h / 2);
  auto at = [&](int32_t g) {
    // A sum past the full turn wraps, 3560 + 80 giving 40, while a negative one such as 40 - 80
    // stays -40.
    const int16_t a = static_cast<int16_t>(g % 3600);
    return PointL{ClampToLong(int64_t{c.x} + MulDivRound(hw, FixedCos(a), 16384)),
                  ClampToLong(int64_t{c.y} + MulDivRound(hh, FixedSin(a), 16384))};
  };
  // Chords to points 8 degrees along the arc stand in for the tangents; the sign follows the
  // direction of travel.
  const int32_t along = clockwise ? -80 : 80;
  const PointL q[4] = {at(s), at(s + along), at(en - along), at(en)};
  MakePieceEnds(e, q);
}

bool GetPathPieceEnds(const PathPiece& piece, PieceEnds& e) {
  e = PieceEnds{};
  if (piece.closed) return false;
  const PointL* p = piece.points.points;
  const uint16_t n = piece.points.count;
  switch (piece.kind) {
    case PIECE_ARC:
      ArcPieceEnds(e, piece.rect, piece.start, piece.end, piece.direction);
      return true;
    case PIECE_BEZIER:
      BezierPieceEnds(e, p, n);
      return n > 0;
    case PIECE_SPLINE:
      SplinePieceEnds(e, p, n);
      return n > 0;
    case PIECE_POLYLINE:
      PolylinePieceEnds(e, p, n);
      return n > 0;
    case PIECE_CURVE_THROUGH:
      CurveThroughPieceEnds(e, p, n);
      return n > 0;
    case PIECE_RECT:
      RectPieceEnds(e, piece.rect);
      return true;
    case PIECE_ROUNDRECT:
      RoundRectPieceEnds(e, piece.rect, piece.radii.x, piece.radii.y);
      return true;
    default:
      return false;
  }
}

bool GetPathEnds(const Path& path, PieceEnds& e) {
  e = PieceEnds{};
  for (uint16_t i = 0; i < path.count(); ++i) {
    const PathPiece* piece = path.piece(i);
    // The first open piece decides: if it has no ends the result is false and later pieces are not
    // tried.
    if (piece && !piece->closed) return GetPathPieceEnds(*piece, e);
  }
  return false;
}

}  // namespace geometry
