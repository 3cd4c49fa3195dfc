// Path pieces: one geometric primitive of a fixed kind that keeps either its control
// points or its defining rectangle and parameters. A piece owns its point storage.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"

namespace geometry {

enum : uint16_t {
  PIECE_ARC = 0,
  PIECE_BEZIER = 1,
  PIECE_SPLINE = 2,
  PIECE_ELLIPSE = 3,
  PIECE_POLYLINE = 4,
  PIECE_CURVE_THROUGH = 5,
  PIECE_RECT = 6,
  PIECE_ROUNDRECT = 7,
};

struct PathPiece {
  PointList points;
  uint16_t kind = PIECE_POLYLINE;
  int16_t closed = 0;
  int16_t option = 0;  // spline variant 0..3
  int16_t degree = 0;
  int16_t reserved1 = 0;
  int16_t pie = 0;        // arcs: closed through the centre rather than by a chord
  int16_t direction = 0;  // arcs: nonzero runs start to end in decreasing angle
  int16_t glyphStart = 0;
  BoundsL rect = {0, 0, 0, 0};
  PointL radii = {0, 0};  // horizontal and vertical corner radii
  PointL start = {0, 0};
  PointL end = {0, 0};
};

// The width and height of a rounded rectangle's corner ellipse: twice its radii.
inline int32_t RoundRectCornerSize(int32_t radius) {
  return ClampToLong(2 * int64_t{radius});
}
// Whether the piece's outline is closed: by its flag, or by its kind (ellipses and
// rectangles are always closed).
inline bool IsClosedPiece(const PathPiece& piece) {
  return piece.closed != 0 || piece.kind == PIECE_ELLIPSE || piece.kind == PIECE_RECT ||
         piece.kind == PIECE_ROUNDRECT;
}

PathPiece& InitArcPathPiece(const BoundsL& rect, PointL start, PointL end, int16_t closed,
                            int16_t direction, int16_t pie, PathPiece& piece);
// Any point kind; the list is grown to exactly n points (none when that fails).
PathPiece& InitPathPieceFromPoints(uint16_t kind, const PointL* points, int32_t n, int16_t closed,
                                   int16_t degree, int16_t option, PathPiece& piece);
PathPiece& InitSplinePathPiece(uint16_t kind, const PointL* points, int32_t n, int16_t closed,
                               int16_t option, PathPiece& piece);
PathPiece& InitPathPieceFromRect(uint16_t kind, const BoundsL& rect, PathPiece& piece);
// A zero radius makes a plain rectangle.
PathPiece& InitRoundRectPathPiece(uint16_t kind, const BoundsL& rect, PointL radii,
                                  PathPiece& piece);

// Reinitialisation: the points are released first, fields not named keep their values;
// the result is that of the append (or of the polygon builder).
[[nodiscard]] bool SetArcPathPiece(const BoundsL& rect, PointL start, PointL end, int16_t closed,
                                   int16_t direction, int16_t pie, PathPiece& piece);
[[nodiscard]] bool SetBezierPathPiece(const PointL* points, int32_t n, int16_t closed,
                                      int16_t degree, PathPiece& piece);
[[nodiscard]] bool SetSplinePathPiece(const PointL* points, int32_t n, int16_t closed,
                                      int16_t option, PathPiece& piece);
[[nodiscard]] bool SetEllipsePathPiece(const BoundsL& rect, PathPiece& piece);
[[nodiscard]] bool InitPathPieceFromPolygonPoints(const PointL* points, int32_t n, int16_t closed,
                                                  PathPiece& piece);
[[nodiscard]] bool SetRegularPolygonPathPiece(PointL centre, PointL first, uint16_t sides,
                                              int16_t onSide, PathPiece& piece);
[[nodiscard]] bool SetStarPathPiece(PointL centre, PointL first, uint16_t points,
                                    int32_t innerRadius, PathPiece& piece);
[[nodiscard]] bool SetCurveThroughPathPiece(const PointL* points, int32_t n, int16_t closed,
                                            int16_t option, PathPiece& piece);
[[nodiscard]] bool SetRectPathPiece(const BoundsL& rect, PathPiece& piece);
[[nodiscard]] bool SetRoundRectPathPiece(const BoundsL& rect, PointL radii, PathPiece& piece);

// Deep copies; when memory runs out the destination has no points but every other field.
PathPiece& CopyPathPiece(const PathPiece& source, PathPiece& destination);

}  // namespace geometry
