/*
 * Implements a rectangle that keeps its box and one corner rounding, where a rounding of 0 selects
 * the square-cornered route in drawing, path building and conversion. Draw also serves CalcBounds,
 * which passes it as a callback, so measured bounds follow what is drawn. Offset and Transform
 * change the stored box in place, and Transform derives a new rounding as well.
 * DrawSymbolBoundsBox borrows a temporary shape to outline a symbol.
 */
#include "document/rectshape.h"

#include <algorithm>
#include <cmath>

#include "document/shapeoutline.h"
#include "document/symbol.h"
#include "geometry/beziers.h"
#include "geometry/matrix.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace document {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;
using graphics::CRenderContext;

CRectShape::CRectShape(const BoundsL& rect, int32_t rounding)
    : CShape(SHAPE_RECT), m_rounding(rounding), m_rect(rect) {}

CPathShape* CRectShape::ConvertToPath() const {
  if (m_rounding != 0) {
    geometry::PointList beziers;
    const int32_t corner = geometry::RoundRectCornerSize(m_rounding);
    // When no Bezier outline can be made, control falls through to the five square corners, so a
    // rounded rectangle still converts.
    if (geometry::RoundRectToBeziers(beziers, m_rect, corner, corner)) {
      return NewPathShape(PATHKIND_BEZIER, beziers.points, beziers.count, 0);
    }
  }
  const BoundsL& r = m_rect;
  const PointL corners[5] = {
      {r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
  return NewPathShape(0, corners, 5, 0);
}

int16_t CRectShape::CalcBounds(CRenderContext& ctx, BoundsL& out, int16_t, uint32_t flags) const {
  return GatherShapeBounds(ctx, out, [&] { return Draw(ctx, flags); });
}

CShape* CRectShape::Duplicate() const {
  return DuplicateShape(*this);
}

uint16_t CRectShape::GetHandles(PointL* out, uint16_t room) const {
  if (room < 1) return 0;
  // The same rounding serves both axes: a corner at (100, 200) with rounding 30 puts the handle at
  // (130, 230).
  out[0] = geometry::OffsetPointClamped({m_rounding, m_rounding}, {m_rect.left, m_rect.top});
  return 1;
}

namespace {

void FillRectPiece(PathPiece& piece, const BoundsL& rect, int32_t rounding) {
  if (rounding != 0) {
    geometry::InitRoundRectPathPiece(geometry::PIECE_ROUNDRECT, rect, {rounding, rounding}, piece);
  } else {
    geometry::InitPathPieceFromRect(geometry::PIECE_RECT, rect, piece);
  }
  // Set after either initialiser has run, so square and rounded pieces both end up closed.
  piece.closed = 1;
}

}  // namespace

int16_t CRectShape::AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t, int16_t) const {
  return AppendShapePiece(path, asBeziers, [&](PathPiece& piece) {
    FillRectPiece(piece, m_rect, m_rounding);
    return true;
  });
}

void CRectShape::Offset(PointL displacement) {
  geometry::OffsetRectClamped(displacement, m_rect);
}

int16_t CRectShape::Draw(CRenderContext& ctx, uint32_t) const {
  if (m_rounding == 0) return ctx.DrawRectangle(m_rect);
  return ctx.DrawRoundRect(m_rect, m_rounding, m_rounding);
}

void CRectShape::Transform(const geometry::AffineMatrix& m) {
  // The corner point (left + rounding, bottom + rounding) measured from the image of the
  // top-left corner, so that a mirror keeps the rounding (the new left is then the image of
  // the old right).
  const double rx = m_rounding;
  const double ry = (double(m_rect.bottom) - m_rect.top) + m_rounding;
  // The matrix's dx and dy are left out because this is a displacement, not a position. With
  // height 100, rounding 10 and a uniform scale of 2 it is (20, 220), and the smaller part gives
  // the new rounding 20.
  const double vx = rx * m.m11 + ry * m.m21, vy = rx * m.m12 + ry * m.m22;
  // This overwrites m_rect, so the old height must already have been read into ry.
  geometry::TransformRect(m_rect, m);
  m_rounding = geometry::RoundToLong(std::min(std::fabs(vx), std::fabs(vy)));
}

int16_t DrawSymbolBoundsBox(CRenderContext& ctx, const CSymbol* symbol) {
  if (!symbol) return 1;
  const CRectShape box(symbol->GetBounds(), 0);
  // The caller's attributes come back afterwards.
  CRenderContext::AttributeSaver saver(ctx);
  // Both attributes are replaced after the saver exists; set any earlier, they would be what it
  // saves.
  ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
  ctx.SetLineFill(graphics::StockBlackLine(), false);
  return box.Draw(ctx, 0);
}

}  // namespace document
