// Operations on path pieces and whole paths: bounds, conversion to Bezier form,
// transformation, hit tests, refitting, segment walks and scan conversion of the flattened
// outline, and temporary paths. Flattening itself is flatten.h's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/polygonset.h"
#include "geometry/slicesinks.h"

namespace geometry {

struct TransformRecord;

// Widen bounds (the caller initialises them, normally empty).
void GetPathPieceBounds(BoundsL& bounds, const PathPiece& piece);
void GetPathPieceControlBounds(BoundsL& bounds, const PathPiece& piece);
// Exact bounds of a poly-Bezier; fewer than 4 points leave them empty.
void GetBezierBounds(BoundsL& bounds, const PointL* points, uint16_t count);

// In place: to a cubic poly-Bezier (kind PIECE_BEZIER, degree 3); straight segments whose
// controls sit on their ends get them at the thirds.
[[nodiscard]] bool PathPieceToBeziers(PathPiece& piece);
// Arcs, ellipses and rounded rectangles to Bezier form, rectangles to polygons.
[[nodiscard]] bool SimplifyPathPiece(PathPiece& piece);
[[nodiscard]] bool AppendPathPieceBeziers(PointList& list, const PathPiece& piece);
[[nodiscard]] bool TransformPathPieceByMatrix(const AffineMatrix& matrix, PathPiece& piece);
void SnapArcEndsToEllipse(PointL& startOut, PointL& endOut, const BoundsL& rect, PointL start,
                          PointL end);
// mode 0: bounds only; 1: interior with the fill rule (2 = winding); 2: outline.
[[nodiscard]] bool HitTestPathPiece(PointL point, int16_t mode, int16_t fillRule, int32_t tolerance,
                                    PathPiece& piece);

[[nodiscard]] bool PathToBeziers(Path& path);
[[nodiscard]] bool SimplifyPath(Path& path);
void GetPathControlBounds(BoundsL& bounds, const Path& path);
// Unites the bounds of every piece into bounds (the caller initialises them, normally
// empty).
void GetPathBounds(BoundsL& bounds, const Path& path);
// Two or more pieces, or a closed first piece.
[[nodiscard]] bool HasDrawablePath(const Path& path);
[[nodiscard]] bool TransformPathByRecord(Path& path, bool refit, const TransformRecord& record);
[[nodiscard]] bool FitBeziersToPath(int32_t reductionTolerance, int32_t tolerance, Path& path);
[[nodiscard]] bool HitTestPath(PointL point, int16_t mode, int16_t fillRule, int32_t tolerance,
                               Path& path);

// Over the flattened outline: flatten into a temporary polygon set, run the operation.
[[nodiscard]] bool WalkPathPieceSegments(const PathPiece& piece, SegmentCallback callback,
                                         void* user);
[[nodiscard]] bool WalkPathSegments(const Path& path, SegmentCallback callback, void* user);
[[nodiscard]] bool WalkPathSegmentsInRect(const Path& path, const BoundsL& rect,
                                          SegmentCallback callback, void* user);
[[nodiscard]] bool ScanConvertPath(const Path& path, bool winding, const BoundsL* clip,
                                   SpanCallback callback, void* user);
[[nodiscard]] bool BuildPathRegion(const Path& path, bool winding, std::vector<BoundsL>& rects);

// A one-piece path for the drawing primitives.
struct TempPath {
  Path path;
  PathPiece& piece() { return *path.pieces[0]; }
};
[[nodiscard]] bool InitTempPath(TempPath& temp);
void FreeTempPath(TempPath& temp);

}  // namespace geometry
