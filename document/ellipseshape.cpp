/*
 * Holds an ellipse, or an arc of one, as a rectangle, two points and an arc kind, and turns these
 * into drawing calls, path pieces or Bezier nodes on demand. The kind steers each conversion: a
 * full ellipse is made from the rectangle alone, an arc also needs both points and its closed, pie
 * and reversed flags. Measuring runs the drawing code, so the bounds follow whatever Draw does. A
 * move or a transform has to change the rectangle and both points together.
 */
#include "document/ellipseshape.h"

#include "document/shapeoutline.h"
#include "geometry/beziers.h"
#include "geometry/matrix.h"

namespace document {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;
using graphics::CRenderContext;

CEllipseShape::CEllipseShape(const BoundsL& rect, PointL start, PointL end, int16_t arcKind)
    : CShape(SHAPE_ELLIPSE), m_arcKind(arcKind), m_start(start), m_end(end), m_rect(rect) {}

CEllipseShape::CEllipseShape(const BoundsL& rect)
    : CShape(SHAPE_ELLIPSE), m_arcKind(ARC_FULL), m_rect(rect) {
  // The width is taken in 64 bits because it may not fit in 32: left -2000000000 and right
  // 2000000000 lie 4000000000 apart, and half of that added to left gives 0.
  const PointL top = {static_cast<int32_t>(rect.left + (int64_t{rect.right} - rect.left) / 2),
                      rect.top};
  m_start = m_end = top;
}

bool CEllipseShape::IsClosedFigure() const {
  return m_arcKind == ARC_FULL || m_arcKind == ARC_CHORD || m_arcKind == ARC_PIE;
}

CPathShape* CEllipseShape::ConvertToPath() const {
  geometry::PointList beziers;
  const bool full = m_arcKind == ARC_FULL;
  // The arc flags go in as pie, closed, reversed here, but as closed, reversed, pie in
  // FillEllipsePiece and as closed, pie, reversed in Draw. An argument list copied from one call
  // to another would still compile.
  const bool made = full ? geometry::EllipseToBeziers(beziers, m_rect)
                         : geometry::EllipticArcToBeziers(
                               beziers, m_rect, m_start, m_end, m_arcKind == ARC_PIE ? 1 : 0,
                               m_arcKind == ARC_CHORD || m_arcKind == ARC_PIE ? 1 : 0,
                               m_arcKind == ARC_OPEN_REVERSED ? 1 : 0);
  if (!made || beziers.count == 0) return nullptr;
  std::unique_ptr<CPathShape> path(
      NewPathShape(PATHKIND_BEZIER, beziers.points, beziers.count, IsClosedFigure() ? 1 : 0));
  if (!path) return nullptr;
  if (full) {
    // The anchors of a full ellipse are symmetrical.
    for (int32_t i = 0; i < path->GetPointCount(); i += 3) {
      // Points 0, 3, 6 and so on are the anchors, with two control points between neighbours. The
      // cusp bits are cleared before the symmetrical ones are set; the other bits of the node byte
      // stay.
      const uint8_t k = path->GetNodeKind(i);
      path->SetNodeKind(
          i, static_cast<uint8_t>((k & ~geometry::NODE_LOCKED_CUSP) | geometry::NODE_SYMMETRICAL));
    }
  }
  return path.release();
}

int16_t CEllipseShape::CalcBounds(CRenderContext& ctx, BoundsL& out, int16_t,
                                  uint32_t flags) const {
  return GatherShapeBounds(ctx, out, [&] { return Draw(ctx, flags); });
}

uint16_t CEllipseShape::GetVertexCount() const {
  switch (m_arcKind) {
    case ARC_FULL:
      return 1;
    case ARC_OPEN_REVERSED:
    case ARC_OPEN:
    case ARC_CHORD:
      return 2;
    case ARC_PIE:
      return 3;
    default:
      return 0;
  }
}

CShape* CEllipseShape::Duplicate() const {
  return DuplicateShape(*this);
}

uint16_t CEllipseShape::GetHandles(PointL* out, uint16_t room) const {
  if (room < 1) return 0;
  out[0] = m_start;
  // With room for one point an arc gives its start alone, so the result can be lower than
  // GetHandleCount.
  if (m_arcKind == ARC_FULL || room < 2) return 1;
  out[1] = m_end;
  return 2;
}

namespace {

void FillEllipsePiece(PathPiece& piece, const CEllipseShape& e) {
  const int16_t kind = e.ArcKind();
  if (kind == ARC_FULL) {
    geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, e.Rect(), piece);
    return;
  }
  geometry::InitArcPathPiece(e.Rect(), e.Start(), e.End(), kind == ARC_CHORD || kind == ARC_PIE,
                             kind == ARC_OPEN_REVERSED ? 1 : 0, kind == ARC_PIE ? 1 : 0, piece);
}

}  // namespace

int16_t CEllipseShape::AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t,
                                    int16_t) const {
  return AppendShapePiece(path, asBeziers, [&](PathPiece& piece) {
    FillEllipsePiece(piece, *this);
    return true;
  });
}

void CEllipseShape::Offset(PointL displacement) {
  geometry::OffsetRectClamped(displacement, m_rect);
  m_start = geometry::OffsetPointClamped(displacement, m_start);
  m_end = geometry::OffsetPointClamped(displacement, m_end);
}

int16_t CEllipseShape::Draw(CRenderContext& ctx, uint32_t) const {
  // Must stay a named local, so that the flag is in force until the draw call below has returned.
  CDrawFlagsScope lineEnds(ctx, IsOpen() ? graphics::RCFLAG_LINE_ENDS : 0);
  if (m_arcKind == ARC_FULL) return ctx.DrawEllipse(m_rect);
  return ctx.DrawArc(m_rect, m_start, m_end, m_arcKind == ARC_CHORD || m_arcKind == ARC_PIE ? 1 : 0,
                     m_arcKind == ARC_PIE ? 1 : 0, m_arcKind == ARC_OPEN_REVERSED ? 1 : 0);
}

void CEllipseShape::Transform(const geometry::AffineMatrix& m) {
  geometry::TransformRect(m_rect, m);
  geometry::TransformPoints(&m_start, 1, m);
  geometry::TransformPoints(&m_end, 1, m);
}

}  // namespace document
