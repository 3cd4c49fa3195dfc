// The rectangle shape, with square or rounded corners.
#pragma once

#include <cstdint>

#include "document/pathshape.h"
#include "document/shape.h"

namespace document {

class CRectShape : public CShape {
 public:
  // A rounding of 0 makes square corners.
  explicit CRectShape(const geometry::BoundsL& rect = {0, 0, 0, 0}, int32_t rounding = 0);
  CRectShape(const CRectShape&) = default;

  // Read takes the records after the class token up to and including the class end token;
  // Write writes the records alone (WriteShape writes the frame). In shapestream.cpp.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  // Five points from the top-left corner down the left side, closed; a rounded rectangle as
  // Bezier nodes.
  [[nodiscard]] CPathShape* ConvertToPath() const override;
  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const override;
  uint16_t GetVertexCount() const override { return m_rounding != 0 ? 8 : 4; }
  [[nodiscard]] CShape* Duplicate() const override;
  uint16_t GetHandleCount() const override { return 1; }
  // The rounding handle, (left + rounding, top + rounding).
  uint16_t GetHandles(geometry::PointL* out, uint16_t room) const override;
  int16_t AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t value,
                       int16_t tolerance) const override;
  void Offset(geometry::PointL displacement) override;
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  // The rounding follows the matrix's scale along the smaller axis.
  void Transform(const geometry::AffineMatrix& m) override;
  bool IsClosedFigure() const override { return true; }

  const geometry::BoundsL& Rect() const { return m_rect; }
  int32_t Rounding() const { return m_rounding; }
  void SetRect(const geometry::BoundsL& rect) { m_rect = rect; }
  void SetRounding(int32_t rounding) { m_rounding = rounding; }

 private:
  int32_t m_rounding;
  geometry::BoundsL m_rect;
};

// Draws the symbol's outer bounds as a square-cornered rectangle, outlined with the stock
// black line and not filled (neither attribute copied): how a symbol stands as a box where it
// is not drawn itself. Nothing for a null symbol; else the rectangle's drawing result.
int16_t DrawSymbolBoundsBox(graphics::CRenderContext& ctx, const CSymbol* symbol);

}  // namespace document
