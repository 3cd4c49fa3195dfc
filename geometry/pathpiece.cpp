/*
 * Fills PathPiece values of the various kinds and copies them. The initialisers empty the old
 * points first, so a points argument must not lie in the piece's own list. Those that return the
 * piece also reset a number of fields the kind does not use, while the bool ones write little
 * beyond what they are given and report whether the points were stored.
 */
#include "geometry/pathpiece.h"

#include <cstring>

#include "geometry/fixedtrig.h"

namespace geometry {

// Of all the fields only radii keeps its old value.
PathPiece& InitArcPathPiece(const BoundsL& rect, PointL start, PointL end, int16_t closed,
                            int16_t direction, int16_t pie, PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_ARC;
  piece.rect = rect;
  piece.start = start;
  piece.end = end;
  piece.closed = closed;
  piece.direction = direction;
  piece.pie = pie;
  piece.degree = 0;
  piece.option = 0;
  piece.reserved1 = 0;
  piece.glyphStart = 0;
  return piece;
}

PathPiece& InitPathPieceFromPoints(uint16_t kind, const PointL* points, int32_t n, int16_t closed,
                                   int16_t degree, int16_t option, PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  // Null points, n of zero or less, or a failed growth leave the list empty, yet the kind and
  // flags are still set. The returned reference tells nothing of this; compare points.count with
  // n.
  if (points && n > 0 && CPointList::Grow(piece.points, n)) {
    std::memcpy(piece.points.points, points, static_cast<size_t>(n) * sizeof(PointL));
    piece.points.count = static_cast<uint16_t>(n);
  }
  piece.kind = kind;
  piece.closed = closed;
  piece.degree = degree;
  piece.option = option;
  piece.pie = 0;
  piece.direction = 0;
  piece.reserved1 = 0;
  piece.glyphStart = 0;
  return piece;
}

// Stores degree 2, where SetSplinePathPiece leaves that field alone.
PathPiece& InitSplinePathPiece(uint16_t kind, const PointL* points, int32_t n, int16_t closed,
                               int16_t option, PathPiece& piece) {
  return InitPathPieceFromPoints(kind, points, n, closed, 2, option, piece);
}

PathPiece& InitPathPieceFromRect(uint16_t kind, const BoundsL& rect, PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = kind;
  piece.rect = rect;
  // The flag still matters once the piece has become a Bezier and its kind no longer implies a
  // closed outline. degree, option and radii keep their old values.
  piece.closed = 1;
  piece.pie = 0;
  piece.direction = 0;
  piece.reserved1 = 0;
  piece.glyphStart = 0;
  return piece;
}

PathPiece& InitRoundRectPathPiece(uint16_t kind, const BoundsL& rect, PointL radii,
                                  PathPiece& piece) {
  // Radii of (0, 5) give a PIECE_RECT, but they are stored all the same.
  InitPathPieceFromRect(radii.x == 0 || radii.y == 0 ? uint16_t{PIECE_RECT} : kind, rect, piece);
  piece.radii = radii;
  return piece;
}

// Unlike InitArcPathPiece it leaves degree, option and glyphStart alone. With no points to store
// it always returns true.
bool SetArcPathPiece(const BoundsL& rect, PointL start, PointL end, int16_t closed,
                     int16_t direction, int16_t pie, PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_ARC;
  piece.rect = rect;
  piece.start = start;
  piece.end = end;
  piece.closed = closed;
  piece.direction = direction;
  piece.pie = pie;
  return true;
}

bool SetBezierPathPiece(const PointL* points, int32_t n, int16_t closed, int16_t degree,
                        PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_BEZIER;
  piece.closed = closed;
  piece.degree = degree;
  // The kind and degree are already set, so after a false result the piece is a Bezier that lacks
  // its points.
  return CPointList::Append(piece.points, points, n);
}

bool SetSplinePathPiece(const PointL* points, int32_t n, int16_t closed, int16_t option,
                        PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_SPLINE;
  piece.closed = closed;
  piece.option = option;
  return CPointList::Append(piece.points, points, n);
}

bool SetEllipsePathPiece(const BoundsL& rect, PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_ELLIPSE;
  piece.closed = 1;
  piece.rect = rect;
  return true;
}

bool InitPathPieceFromPolygonPoints(const PointL* points, int32_t n, int16_t closed,
                                    PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_POLYLINE;
  piece.closed = closed;
  return CPointList::Append(piece.points, points, n);
}

bool SetRegularPolygonPathPiece(PointL centre, PointL first, uint16_t sides, int16_t onSide,
                                PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_POLYLINE;
  piece.closed = 1;
  return BuildRegularPolygon(piece.points, centre, first, sides, onSide != 0);
}

// Here points is a count, not an array.
bool SetStarPathPiece(PointL centre, PointL first, uint16_t points, int32_t innerRadius,
                      PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_POLYLINE;
  piece.closed = 1;
  return BuildStarPolygon(piece.points, centre, first, points, innerRadius);
}

bool SetCurveThroughPathPiece(const PointL* points, int32_t n, int16_t closed, int16_t option,
                              PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_CURVE_THROUGH;
  piece.closed = closed;
  piece.option = option;
  piece.degree = 2;
  // Duplicates are skipped, so the piece can hold fewer than n points.
  return CPointList::AppendSkipDuplicates(piece.points, points, n);
}

bool SetRectPathPiece(const BoundsL& rect, PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  piece.kind = PIECE_RECT;
  piece.closed = 1;
  piece.rect = rect;
  return true;
}

bool SetRoundRectPathPiece(const BoundsL& rect, PointL radii, PathPiece& piece) {
  CPointList::InitEmpty(piece.points);
  // One zero radius is enough for a plain rectangle, the rule TransformPathPieceByMatrix also
  // applies to mapped radii.
  piece.kind = radii.x == 0 || radii.y == 0 ? uint16_t{PIECE_RECT} : uint16_t{PIECE_ROUNDRECT};
  piece.closed = 1;
  piece.rect = rect;
  piece.radii = radii;
  return true;
}

PathPiece& CopyPathPiece(const PathPiece& source, PathPiece& destination) {
  // Copying a piece onto itself must stop here, before CopyFrom replaces the points it would read.
  if (&source == &destination) return destination;
  // Out of memory the copy has no points but every other field.
  (void)CPointList::CopyFrom(destination.points, source.points);
  // The fields are copied one by one, so a field added to PathPiece must be added here too, or
  // copies keep the old value.
  destination.kind = source.kind;
  destination.closed = source.closed;
  destination.rect = source.rect;
  destination.radii = source.radii;
  destination.start = source.start;
  destination.end = source.end;
  destination.degree = source.degree;
  destination.pie = source.pie;
  destination.direction = source.direction;
  destination.reserved1 = source.reserved1;
  destination.glyphStart = source.glyphStart;
  destination.option = source.option;
  return destination;
}

}  // namespace geometry
