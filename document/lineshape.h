// The straight line shape between two points (the base of dimension lines too).
#pragma once

#include <cstdint>

#include "document/pathshape.h"
#include "document/shape.h"

namespace document {

class CLineShape : public CShape {
 public:
  CLineShape(geometry::PointL start = {0, 0}, geometry::PointL end = {0, 0});
  CLineShape(const CLineShape&) = default;

  // Read takes the records after the class token up to and including the class end token;
  // Write writes the records alone (WriteShape writes the frame). In shapestream.cpp.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  // The two points as an open polyline path.
  [[nodiscard]] CPathShape* ConvertToPath() const override;
  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const override;
  uint16_t GetVertexCount() const override { return 2; }
  [[nodiscard]] CShape* Duplicate() const override;
  uint16_t GetHandleCount() const override { return 2; }
  // The start and the end; 0 without room for both.
  uint16_t GetHandles(geometry::PointL* out, uint16_t room) const override;
  int16_t AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t value,
                       int16_t tolerance) const override;
  void Offset(geometry::PointL displacement) override;
  // With line ends.
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void Transform(const geometry::AffineMatrix& m) override;

  geometry::PointL Start() const { return m_points[0]; }
  geometry::PointL End() const { return m_points[1]; }
  void SetPoints(geometry::PointL start, geometry::PointL end) {
    m_points[0] = start;
    m_points[1] = end;
  }

 private:
  geometry::PointL m_points[2];
};

}  // namespace document
