// Operations on path pieces and whole paths: bounds, conversion to Bezier form and to
// polylines, transformation, hit tests, refitting, point-list sets and temporary paths.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/pointlistset.h"

namespace geometry {

struct TransformRecord;

// Widen bounds (the caller initialises them, normally empty).
void GetPathPieceBounds(BoundsL& bounds, const PathPiece& piece);
void GetPathPieceControlBounds(BoundsL& bounds, const PathPiece& piece);
// Exact bounds of a poly-Bezier; fewer than 4 points leave them empty.
void GetBezierBounds(BoundsL& bounds, const PointL* points, uint16_t count);

// In place: to a cubic poly-Bezier (kind PIECE_BEZIER, degree 3); straight segments whose
// controls sit on their ends get them at the thirds.
bool PathPieceToBeziers(PathPiece& piece);
// In place: to a polyline.
bool FlattenPathPiece(bool fast, bool keepRepeats, PathPiece& piece);
bool FlattenBezierPathPiece(int32_t tolerance, bool fast, bool keepRepeats, PathPiece& piece);
// Arcs, ellipses and rounded rectangles to Bezier form, rectangles to polygons.
bool SimplifyPathPiece(PathPiece& piece);
bool AppendPathPieceBeziers(PointList& list, const PathPiece& piece);
bool AppendFlattenedPathPiece(PointList& list, bool fast, bool keepRepeats, const PathPiece& piece);
// A flattened copy (explicitly closed when the piece is closed); null when memory runs out.
std::unique_ptr<PathPiece> GetFlattenedPathPiece(const PathPiece& piece);
bool TransformPathPieceByMatrix(const AffineMatrix& matrix, PathPiece& piece);
void SnapArcEndsToEllipse(PointL& startOut, PointL& endOut, const BoundsL& rect, PointL start,
                          PointL end);
// mode 0: bounds only; 1: interior with the fill rule (2 = winding); 2: outline.
bool HitTestPathPiece(PointL point, int16_t mode, int16_t fillRule, int32_t tolerance,
                      PathPiece& piece);

bool FlattenPath(bool fast, bool keepRepeats, Path& path);
bool PathToBeziers(Path& path);
bool SimplifyPath(Path& path);
bool FlattenBezierPath(int32_t tolerance, bool fast, bool keepRepeats, Path& path);
void GetPathControlBounds(BoundsL& bounds, const Path& path);
void GetPathBounds(BoundsL& bounds, const Path& path);
bool FlattenPathToPointLists(const Path& path, PointListSet& set);
void FreePointListArrayOf(PointListSet& set);
// Two or more pieces, or a closed first piece.
bool HasDrawablePath(const Path& path);
bool TransformPathByRecord(Path& path, bool refit, const TransformRecord& record);
bool FitBeziersToPath(int32_t reductionTolerance, int32_t tolerance, Path& path);
bool HitTestPath(PointL point, int16_t mode, int16_t fillRule, int32_t tolerance, Path& path);

// Point-list-set wrappers: flatten, run the operation, release the temporary set.
bool WalkPathPieceSegments(const PathPiece& piece, SegmentCallback callback, void* user);
bool WalkPathSegments(const Path& path, SegmentCallback callback, void* user);
bool WalkPathSegmentsInRect(const Path& path, const BoundsL& rect, SegmentCallback callback,
                            void* user);
bool ScanConvertPath(const Path& path, bool winding, const BoundsL* clip, SpanCallback callback,
                     void* user);
bool BuildPathRegion(const Path& path, bool winding, std::vector<BoundsL>& rects);

// A one-piece path for the drawing primitives.
struct TempPath {
  Path path;
  PathPiece& piece() { return *path.pieces[0]; }
};
bool InitTempPath(TempPath& temp);
void FreeTempPath(TempPath& temp);

}  // namespace geometry
