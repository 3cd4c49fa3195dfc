// Path and bounds utilities the engine keeps beside its drawing code: deep copy,
// bounds and transformation of whole paths, the bounds of a spline's control polygon,
// the anchor points of a rectangle, the accessors of a piece's header, and the
// flattening of one group of a path collection into a single piece.
#pragma once

#include <cstdint>

#include "geometry/matrix.h"
#include "geometry/path.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::Path;
using geometry::PathPiece;
using geometry::PointL;
using geometry::PointList;

struct PathGroup;

// How curves are flattened: fast steps cubics by forward differences, keepRepeats keeps
// repeated points, tolerance is the allowed deviation in the points' units.
struct FlattenParams {
  bool fast = false;
  bool keepRepeats = false;
  int32_t tolerance = 1;
};

// The destination becomes a deep copy; a piece that cannot be copied is a null entry.
void CopyPath(const Path& source, Path& destination);
// Unites the control bounds of every piece (the rectangle of arcs, ellipses and
// rectangles, the points of the other kinds) into bounds.
void ForEachPathPiece(const Path& path, BoundsL& bounds);
// Transforms every piece in place; rectangles, ellipses and arcs that the matrix rotates
// or skews become point pieces. 0 when a piece could not be converted (memory).
int16_t TransformPath(const AffineMatrix& matrix, Path& path);
// Appends a piece the path then owns; 0 when memory runs out (the path unchanged and
// the piece still the caller's).
int16_t AppendPathPiece(PathPiece* piece, Path& path);

// The bounding box of the points, from the empty rectangle.
BoundsL ComputePointsBounds(const PointL* points, uint16_t count);
// The bounds of the spline of a control polygon.
BoundsL ComputeSplineBounds(const PointL* points, uint16_t count);
// Bits 0 to 3: 0 top, 2 bottom, else the middle; bits 4 to 7: 0 left, 2 right, else
// the centre.
PointL GetRectAnchor(uint8_t anchor, const BoundsL& rect);

// Appends the polyline approximation of a piece with the given parameters.
bool FlattenPieceInto(PointList& list, const PathPiece& piece, const FlattenParams& params);

// Header accessors.
void InitPathPieceHeader(uint16_t kind, int16_t closed, int16_t option, PathPiece& piece);
inline uint16_t GetPieceKind(const PathPiece& p) {
  return p.kind;
}
inline int16_t GetPieceClosed(const PathPiece& p) {
  return p.closed;
}
inline int16_t GetPieceOption(const PathPiece& p) {
  return p.option;
}
inline BoundsL* GetPieceRect(PathPiece& p) {
  return &p.rect;
}
inline PointL* GetPieceRadii(PathPiece& p) {
  return &p.radii;
}
inline PointL* GetPieceArcStart(PathPiece& p) {
  return &p.start;
}
inline PointL* GetPieceArcEnd(PathPiece& p) {
  return &p.end;
}
void FreePieceStorage(PathPiece& piece);

// Flatten one group of a path collection into the out piece: a polygon or polyline,
// or one poly-Bezier outline. 1 when a piece was made, 0 when the group gives too few
// points for one, -1 when memory ran out.
int16_t GroupToPolylinePiece(PathPiece& out, int16_t closed, bool applyMatrices,
                             const FlattenParams& params, const PathGroup& group);
int16_t GroupToBezierPiece(PathPiece& out, int16_t closed, bool applyMatrices,
                           const PathGroup& group);

}  // namespace graphics
