/*
 * Keeps a line as two points and treats it as an open two-point polyline for drawing, path output
 * and conversion. Its bounds come from running Draw, so a change to the drawing changes them as
 * well.
 */
#include "document/lineshape.h"

#include "document/shapeoutline.h"
#include "geometry/matrix.h"

namespace document {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;
using graphics::CRenderContext;

CLineShape::CLineShape(PointL start, PointL end) : CShape(SHAPE_LINE), m_points{start, end} {}

CPathShape* CLineShape::ConvertToPath() const {
  return NewPathShape(0, m_points, 2, 0);
}

int16_t CLineShape::CalcBounds(CRenderContext& ctx, BoundsL& out, int16_t, uint32_t flags) const {
  return GatherShapeBounds(ctx, out, [&] { return Draw(ctx, flags); });
}

CShape* CLineShape::Duplicate() const {
  return DuplicateShape(*this);
}

uint16_t CLineShape::GetHandles(PointL* out, uint16_t room) const {
  // All or nothing: with room for one handle nothing is written.
  if (room < 2) return 0;
  out[0] = m_points[0];
  out[1] = m_points[1];
  return 2;
}

int16_t CLineShape::AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t, int16_t) const {
  // Two points are already flat: only the Bezier form converts them.
  return AppendShapePiece(
      path, asBeziers,
      [&](PathPiece& piece) {
        geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, m_points, 2, 0, 0, 0, piece);
        // A piece that did not receive both points is reported as a failure.
        return piece.points.count == 2;
      },
      false);
}

void CLineShape::Offset(PointL displacement) {
  // Each end is clamped by itself, so a move against the coordinate limit can change the line's
  // length or direction.
  for (PointL& p : m_points) p = geometry::OffsetPointClamped(displacement, p);
}

int16_t CLineShape::Draw(CRenderContext& ctx, uint32_t) const {
  CDrawFlagsScope lineEnds(ctx, graphics::RCFLAG_LINE_ENDS);
  return ctx.DrawPolyline(m_points, 2, false);
}

void CLineShape::Transform(const geometry::AffineMatrix& m) {
  geometry::TransformPoints(m_points, 2, m);
}

}  // namespace document
