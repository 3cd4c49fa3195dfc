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
class CShape;
class CSymbol;
}  // namespace document

namespace graphics {
class CRenderContext;
}  // namespace graphics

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

// What the shape and dimension reshape tools share: attached to one selected symbol, they
// keep one undo group open; a press on one of their markers drags it (the
// feedback in XOR), the release gives the symbol a new shape as an undo step in that group
// (nothing when the shape would not change), Escape during a drag puts the marker back.
class CShapeReshapeTool : public CTool {
 public:
  ~CShapeReshapeTool() override;

  void Attach() override;
  void Detach() override;
  void OnDrag(int16_t phase) override;
  void OnCancel() override;
  void OnDoubleClick() override;
  void OnViewRepaint(framework::CToolView* view) override;
  // The family's cursor, or the tool's own (ShapeCursor) when it has one.
  HCURSOR GetCursor() override;
  // While current: the reshape family's point commands (1537-1544) are off, there being no
  // points to edit; Reshape Wireframe switches as in the point reshape tools.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 protected:
  // The tool's cursor with the pointer over a marker or not; 0 for the family's.
  virtual HCURSOR ShapeCursor(bool) const { return 0; }
  // Takes up the selected symbol; false when the tool cannot reshape it.
  virtual bool TakeUpSymbol(const document::CSymbol& symbol) = 0;
  // The markers, in the symbol's own coordinates.
  virtual int16_t MarkerCount() const = 0;
  virtual geometry::PointL MarkerAt(int16_t index) const = 0;
  // The grabbed marker follows the point (the symbol's coordinates).
  virtual void MoveMarker(int16_t index, geometry::PointL point) = 0;
  // The document point a drag is at: the tracked point, which a tool may constrain.
  virtual geometry::PointL DragPoint() const;
  virtual void DrawShapeFeedback(graphics::CRenderContext& ctx) = 0;
  // Whether the markers change the symbol; then the change for the symbol's private copy.
  virtual bool PrepareChange() = 0;
  virtual void ApplyChange(document::CSymbol& own) = 0;
  // Between drags: the markers from the shape that the symbol now has.
  virtual void Restore() = 0;
  const document::CSymbol* Symbol() const { return m_symbol.Get(); }
  int16_t Grabbed() const { return m_grabbed; }
  void DrawFeedback();
  geometry::PointL ToShape(geometry::PointL point) const;
  // The held symbol draws as a wireframe while the Reshape Wireframe switch says so (on);
  // off: no symbol does.
  void FollowWireframe(bool on);

 private:
  void ShowMarkers();

  foundation::SharedRef<document::CSymbol> m_symbol;
  int16_t m_grabbed = -1;
  bool m_groupOpen = false;
};

// The reshape tools of one shape symbol: the change is a new shape.
class CShapeSymbolReshapeTool : public CShapeReshapeTool {
 protected:
  virtual bool TakeUp(const document::CShape& shape) = 0;
  // The shape the markers give; null when it is the symbol's as it stands.
  virtual document::CShape* BuildShape() = 0;
  bool TakeUpSymbol(const document::CSymbol& symbol) override;
  bool PrepareChange() override;
  void ApplyChange(document::CSymbol& own) override;

 private:
  foundation::SharedRef<document::CShape> m_built;
};

class CRectangleReshapeTool : public CShapeSymbolReshapeTool {
 public:
  // One selected shape symbol whose shape is a rectangle under a simple matrix.
  int16_t IsAvailable() const override;
  void Activate(HWND window) override;

  // The rectangle and the marker, in the symbol's own coordinates.
  const geometry::BoundsL& Rect() const { return m_rect; }
  geometry::PointL Marker() const { return m_marker; }
  int32_t Rounding() const { return m_rounding; }

 protected:
  bool TakeUp(const document::CShape& shape) override;
  int16_t MarkerCount() const override { return 1; }
  geometry::PointL MarkerAt(int16_t) const override { return m_marker; }
  void MoveMarker(int16_t, geometry::PointL point) override { m_marker = point; }
  void DrawShapeFeedback(graphics::CRenderContext& ctx) override;
  document::CShape* BuildShape() override;
  void Restore() override { m_marker = RoundingMarker(m_rect, m_rounding); }
  HCURSOR ShapeCursor(bool overMarker) const override;

 private:
  geometry::BoundsL m_rect = {0, 0, 0, 0};
  geometry::PointL m_marker = {0, 0};
  int32_t m_rounding = 0;
};

inline constexpr uint16_t MODE_ELLIPSE_RESHAPE = 5643;

// Ellipse Reshape: two markers on the outline give the start and end of an arc or a pie; a
// marker dragged onto the other makes the whole ellipse again.
class CEllipseReshapeTool : public CShapeSymbolReshapeTool {
 public:
  // One selected shape symbol whose shape is an ellipse under a simple matrix.
  int16_t IsAvailable() const override;
  void Activate(HWND window) override;

  const geometry::BoundsL& Rect() const { return m_rect; }
  int16_t Kind() const { return m_kind; }
  // The markers as they sit on the outline (one for the whole ellipse).
  geometry::PointL OutlineMarker(int16_t index) const;

 protected:
  bool TakeUp(const document::CShape& shape) override;
  int16_t MarkerCount() const override { return m_kind == ELLIPSE_WHOLE ? 1 : 2; }
  geometry::PointL MarkerAt(int16_t index) const override;
  void MoveMarker(int16_t index, geometry::PointL point) override;
  void DrawShapeFeedback(graphics::CRenderContext& ctx) override;
  document::CShape* BuildShape() override;
  void Restore() override;
  HCURSOR ShapeCursor(bool overMarker) const override;

 private:
  void ShowSubModeHints(int16_t kind);
  // The kind the markers give with the grabbed one at the point, into the ribbon's state.
  int16_t KindAt(geometry::PointL point, geometry::PointL markers[2]) const;
  geometry::BoundsL m_rect = {0, 0, 0, 0};
  geometry::PointL m_markers[2] = {{0, 0}, {0, 0}};
  geometry::PointL m_dragged = {0, 0};
  int16_t m_kind = ELLIPSE_WHOLE;
  bool m_dragging = false;
};

inline constexpr uint16_t MODE_DIMENSION_RESHAPE = 5683;

// Dimension Reshape: the selected dimension's two measured points and its text point are
// markers; a dragged one moves that point ("&Undo Reshape").
class CDimensionReshapeTool : public CShapeReshapeTool {
 public:
  // Exactly one dimension selected.
  int16_t IsAvailable() const override;
  void Activate(HWND window) override;
  void Attach() override;
  void Detach() override;
  // Ctrl during a drag toggles the angle option and the point follows it.
  void OnModifierChanged(int16_t key) override;
  geometry::PointL Point(int16_t index) const { return m_points[index]; }

 protected:
  bool TakeUpSymbol(const document::CSymbol& symbol) override;
  int16_t MarkerCount() const override { return 3; }
  geometry::PointL MarkerAt(int16_t index) const override { return m_points[index]; }
  void MoveMarker(int16_t index, geometry::PointL point) override;
  // A measured point held to 15 degrees from the press while the angle option is on.
  geometry::PointL DragPoint() const override;
  void DrawShapeFeedback(graphics::CRenderContext& ctx) override;
  bool PrepareChange() override;
  void ApplyChange(document::CSymbol& own) override;
  void Restore() override;

 private:
  // The two anchors and the text point: as taken up, and as the markers put them.
  geometry::PointL m_taken[3] = {{0, 0}, {0, 0}, {0, 0}};
  geometry::PointL m_points[3] = {{0, 0}, {0, 0}, {0, 0}};
};

}  // namespace tools
