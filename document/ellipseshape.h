// The ellipse shape: a full ellipse, or an arc of it (open, closed by its chord or through
// the centre) between a start and an end point.
#pragma once

#include <cstdint>

#include "document/pathshape.h"
#include "document/shape.h"

namespace document {

// The arc kind word.
enum : int16_t {
  ARC_FULL = 0,
  ARC_OPEN_REVERSED = 1,  // from the end point back to the start point
  ARC_OPEN = 2,
  ARC_CHORD = 3,
  ARC_PIE = 4,
};

class CEllipseShape : public CShape {
 public:
  CEllipseShape(const geometry::BoundsL& rect, geometry::PointL start, geometry::PointL end,
                int16_t arcKind);
  // A full ellipse starting (and ending) at the top centre of the rectangle.
  explicit CEllipseShape(const geometry::BoundsL& rect = {0, 0, 0, 0});
  CEllipseShape(const CEllipseShape&) = default;

  // Read takes the records after the class token up to and including the class end token;
  // Write writes the records alone (WriteShape writes the frame). In shapestream.cpp.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  // Bezier nodes; a full ellipse's anchors are symmetrical.
  [[nodiscard]] CPathShape* ConvertToPath() const override;
  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const override;
  // 1 for a full ellipse, 2 for an open or chord arc, 3 for a pie; 0 for an unknown kind.
  uint16_t GetVertexCount() const override;
  [[nodiscard]] CShape* Duplicate() const override;
  uint16_t GetHandleCount() const override { return m_arcKind == ARC_FULL ? 1 : 2; }
  // The start point, and an arc's end point.
  uint16_t GetHandles(geometry::PointL* out, uint16_t room) const override;
  int16_t AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t value,
                       int16_t tolerance) const override;
  void Offset(geometry::PointL displacement) override;
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void Transform(const geometry::AffineMatrix& m) override;
  // A full ellipse, a chord and a pie.
  bool IsClosedFigure() const override;

  int16_t ArcKind() const { return m_arcKind; }
  geometry::PointL Start() const { return m_start; }
  geometry::PointL End() const { return m_end; }
  const geometry::BoundsL& Rect() const { return m_rect; }
  void SetArc(int16_t arcKind, geometry::PointL start, geometry::PointL end) {
    m_arcKind = arcKind;
    m_start = start;
    m_end = end;
  }
  void SetRect(const geometry::BoundsL& rect) { m_rect = rect; }

 private:
  bool IsOpen() const { return !IsClosedFigure(); }

  int16_t m_arcKind;
  geometry::PointL m_start;
  geometry::PointL m_end;
  geometry::BoundsL m_rect;
};

}  // namespace document
