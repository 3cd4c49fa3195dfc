/*
 * Keeps a polygon or star as two points, a side count and an inset, and derives the rest when
 * asked. A nonzero inset selects the star calls for drawing and for path pieces, and adds the
 * inner vertices and a second handle. Conversion to a path and appending to one share the same
 * piece builder, while bounds come from running the drawing code.
 */
#include "document/polygonshape.h"

#include "document/shapeoutline.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"
#include "geometry/pathpiece.h"

namespace document {

using geometry::BoundsL;
using geometry::PathPiece;
using geometry::PointL;
using graphics::CRenderContext;

CPolygonShape::CPolygonShape(PointL centre, PointL vertex, uint16_t starInset, uint16_t sides,
                             int16_t toSide)
    : CShape(SHAPE_POLYGON),
      m_toSide(toSide),
      m_starInset(starInset),
      m_sides(sides),
      m_centre(centre),
      m_vertex(vertex) {}

// The division drops the fraction, whereas InnerHandle rounds: inset 50 at distance 101 gives 50
// here and 51 there.
int32_t CPolygonShape::InnerRadius() const {
  // In 64 bits: a long radius times a large inset passes 32 bits.
  const uint64_t r = uint64_t{m_starInset} * geometry::PointDistance(m_centre, m_vertex) / 100;
  return r > uint64_t{geometry::kMaxCoord} ? geometry::kMaxCoord : static_cast<int32_t>(r);
}

PointL CPolygonShape::InnerHandle() const {
  auto along = [this](int32_t c, int32_t v) {
    // The magnitude is rounded and the sign put back afterwards, so opposite directions round
    // alike: from 0 to -101 at inset 50, d is -5050, q is 51 and the result -51.
    const int64_t d = (int64_t{v} - c) * m_starInset;
    const int64_t q = (d < 0 ? -d + 50 : d + 50) / 100;
    return geometry::ClampToLong(int64_t{c} + (d < 0 ? -q : q));
  };
  return {along(m_centre.x, m_vertex.x), along(m_centre.y, m_vertex.y)};
}

namespace {

bool FillPolygonPiece(PathPiece& piece, const CPolygonShape& p) {
  // The toSide flag has no part in a star, here or in Draw.
  if (p.IsStar())
    return geometry::SetStarPathPiece(p.Centre(), p.Vertex(), p.Sides(), p.InnerRadius(), piece);
  return geometry::SetRegularPolygonPathPiece(p.Centre(), p.Vertex(), p.Sides(), p.ToSide(), piece);
}

}  // namespace

CPathShape* CPolygonShape::ConvertToPath() const {
  PathPiece piece;
  if (!FillPolygonPiece(piece, *this)) return nullptr;
  return NewPathShape(0, piece.points.points, piece.points.count, 1);
}

int16_t CPolygonShape::CalcBounds(CRenderContext& ctx, BoundsL& out, int16_t,
                                  uint32_t flags) const {
  // Measuring through Draw keeps the bounds in step with what is drawn, so a change to Draw
  // changes them too.
  return GatherShapeBounds(ctx, out, [&] { return Draw(ctx, flags); });
}

uint16_t CPolygonShape::GetVertexCount() const {
  // Doubling in 32 bits lets the cap work: a star of 40000 sides gives 80000, returned as 65535.
  const uint32_t n = IsStar() ? 2u * m_sides : m_sides;
  return n > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(n);
}

CShape* CPolygonShape::Duplicate() const {
  return DuplicateShape(*this);
}

uint16_t CPolygonShape::GetHandles(PointL* out, uint16_t room) const {
  if (room < 1) return 0;
  // The vertex is handle 0 and the inner handle 1; with room for one, a star gives just its
  // vertex.
  out[0] = m_vertex;
  if (!IsStar() || room < 2) return 1;
  out[1] = InnerHandle();
  return 2;
}

int16_t CPolygonShape::AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t,
                                    int16_t) const {
  return AppendShapePiece(path, asBeziers,
                          [&](PathPiece& piece) { return FillPolygonPiece(piece, *this); });
}

void CPolygonShape::Offset(PointL displacement) {
  m_centre = geometry::OffsetPointClamped(displacement, m_centre);
  m_vertex = geometry::OffsetPointClamped(displacement, m_vertex);
}

int16_t CPolygonShape::Draw(CRenderContext& ctx, uint32_t) const {
  if (IsStar()) return ctx.DrawStar(m_centre, m_vertex, m_sides, InnerRadius());
  return ctx.DrawRegularPolygon(m_centre, m_vertex, m_sides, m_toSide);
}

// Only the two defining points are mapped, so the result is again a regular figure: an uneven
// scale changes its radius and direction but does not squash it.
void CPolygonShape::Transform(const geometry::AffineMatrix& m) {
  geometry::TransformPoints(&m_centre, 1, m);
  geometry::TransformPoints(&m_vertex, 1, m);
}

}  // namespace document
