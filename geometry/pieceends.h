// The open ends of path pieces and paths with their outward directions, for line ends.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/path.h"

namespace geometry {

// Angles point out of the piece at each end; an empty record has angles -1 and points 0.
struct PieceEnds {
  int16_t startAngle = -1;
  int16_t endAngle = -1;
  PointL start = {0, 0};
  PointL end = {0, 0};
};

// False (record empty) for closed pieces and ellipses.
bool GetPathPieceEnds(const PathPiece& piece, PieceEnds& ends);
// The ends of the first open piece; false when there is none.
bool GetPathEnds(const Path& path, PieceEnds& ends);
// From Q0 (start), Q1 (just after it), Q2 (just before the end) and Q3 (end).
void MakePieceEnds(PieceEnds& ends, const PointL* q);
void ArcPieceEnds(PieceEnds& ends, const BoundsL& rect, PointL start, PointL end,
                  int16_t clockwise);
void BezierPieceEnds(PieceEnds& ends, const PointL* points, uint16_t count);
void SplinePieceEnds(PieceEnds& ends, const PointL* points, uint16_t count);
void PolylinePieceEnds(PieceEnds& ends, const PointL* points, uint16_t count);
void CurveThroughPieceEnds(PieceEnds& ends, const PointL* points, uint16_t count);
void RectPieceEnds(PieceEnds& ends, const BoundsL& rect);
void RoundRectPieceEnds(PieceEnds& ends, const BoundsL& rect, int32_t xRadius, int32_t yRadius);

}  // namespace geometry
