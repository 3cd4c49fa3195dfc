// The regular polygon or star shape: a centre and one vertex (a corner, or the middle of a
// side), a number of sides, and for a star the inset of its inner vertices in percent of the
// distance from the centre to the vertex.
#pragma once

#include <cstdint>

#include "document/pathshape.h"
#include "document/shape.h"

namespace document {

class CPolygonShape : public CShape {
 public:
  // A star inset of 0 makes a regular polygon; toSide makes the vertex the middle of a side.
  CPolygonShape(geometry::PointL centre = {0, 0}, geometry::PointL vertex = {0, 0},
                uint16_t starInset = 0, uint16_t sides = 0, int16_t toSide = 0);
  CPolygonShape(const CPolygonShape&) = default;

  // Read takes the records after the class token up to and including the class end token;
  // Write writes the records alone (WriteShape writes the frame). In shapestream.cpp.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  // The corners, closed.
  [[nodiscard]] CPathShape* ConvertToPath() const override;
  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const override;
  // The sides, twice as many for a star (at most 65535).
  uint16_t GetVertexCount() const override;
  [[nodiscard]] CShape* Duplicate() const override;
  uint16_t GetHandleCount() const override { return IsStar() ? 2 : 1; }
  // The vertex, and a star's inner handle.
  uint16_t GetHandles(geometry::PointL* out, uint16_t room) const override;
  int16_t AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t value,
                       int16_t tolerance) const override;
  void Offset(geometry::PointL displacement) override;
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void Transform(const geometry::AffineMatrix& m) override;
  bool IsClosedFigure() const override { return true; }

  geometry::PointL Centre() const { return m_centre; }
  geometry::PointL Vertex() const { return m_vertex; }
  uint16_t StarInset() const { return m_starInset; }
  uint16_t Sides() const { return m_sides; }
  int16_t ToSide() const { return m_toSide; }
  bool IsStar() const { return m_starInset != 0; }
  void SetGeometry(geometry::PointL centre, geometry::PointL vertex, uint16_t starInset,
                   uint16_t sides, int16_t toSide) {
    m_centre = centre;
    m_vertex = vertex;
    m_starInset = starInset;
    m_sides = sides;
    m_toSide = toSide;
  }
  // The distance of the inner vertices from the centre.
  int32_t InnerRadius() const;
  // The inner handle: on the line from the centre to the vertex, at the inset's percentage.
  geometry::PointL InnerHandle() const;

 private:
  int16_t m_toSide;
  uint16_t m_starInset;
  uint16_t m_sides;
  geometry::PointL m_centre;
  geometry::PointL m_vertex;
};

}  // namespace document
