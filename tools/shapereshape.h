// The shape reshape tools: Rectangle Reshape rounds a rectangle's corners by one marker, the
// rounding taken from where the marker is dragged; and the arithmetic of Ellipse Reshape,
// which tells a whole ellipse, an arc and a pie apart by its two markers. While a shape
// reshape tool stays attached, everything it commits undoes as one step.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "tools/tool.h"

namespace document {
class CSymbol;
}

namespace tools {

inline constexpr uint16_t MODE_RECTANGLE_RESHAPE = 5644;
// The ellipse kinds a reshape gives: whole, arc, pie.
enum : int16_t {
  ELLIPSE_WHOLE = 0,
  ELLIPSE_ARC = 2,
  ELLIPSE_PIE = 4,
};

// The rounding the marker gives the rectangle: twice the smaller of its distances right of
// the left edge and below the top edge (none when above or left of the corner), at most
// twice the smaller of width and height.
int32_t RoundingFromMarker(const geometry::BoundsL& rect, geometry::PointL marker);
// The marker of a rounding: half of it in from the top-left corner.
geometry::PointL RoundingMarker(const geometry::BoundsL& rect, int32_t rounding);

// The kind of an ellipse reshaped by its two markers once the grabbed one (0 or 1) has gone
// to the drag's origin: equal markers make the whole ellipse (both then at the top centre), a
// grabbed marker on or inside the outline a pie, outside it an arc.
int16_t EllipseKindFromMarkers(const geometry::BoundsL& rect, geometry::PointL markers[2],
                               int16_t grabbed, geometry::PointL origin);
// The reshape ribbon's state of an ellipse kind: 50 whole, 51 pie, 52 arc.
int16_t EllipseRibbonState(int16_t kind);

class CRectangleReshapeTool : public CTool {
 public:
  CRectangleReshapeTool();
  ~CRectangleReshapeTool() override;

  // One selected shape symbol whose shape is a rectangle under a simple matrix.
  int16_t IsAvailable() const override;
  void Activate(HWND window) override;
  void Attach() override;
  void Detach() override;
  void OnDrag(int16_t phase) override;
  void OnCancel() override;
  void OnDoubleClick() override;
  void OnViewRepaint(framework::CToolView* view) override;

  // The rectangle and the marker, in the symbol's own coordinates.
  const geometry::BoundsL& Rect() const { return m_rect; }
  geometry::PointL Marker() const { return m_marker; }
  int32_t Rounding() const { return m_rounding; }

 private:
  bool TakeUpRectangle();
  void ShowMarker();
  void DrawFeedback();
  // The document point in the symbol's coordinates.
  geometry::PointL ToShape(geometry::PointL point) const;

  foundation::SharedRef<document::CSymbol> m_symbol;
  geometry::BoundsL m_rect = {0, 0, 0, 0};
  geometry::PointL m_marker = {0, 0};
  geometry::PointL m_pressMarker = {0, 0};
  int32_t m_rounding = 0;
  int32_t m_drawnRounding = -1;
  bool m_dragging = false;
  bool m_groupOpen = false;
};

}  // namespace tools
