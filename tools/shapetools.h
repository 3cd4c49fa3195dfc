// The creation tools whose shape is a box or is given by two or three points: the rectangles
// (Diagonal, Single Side, Height/Width), the ellipses (Diagonal, Height/Width), the circles
// (Diameter, 3-Point, with the 3-Point Arc as its option), the Quarter Arc and the Pie. Each is
// the creation drag machine with a few of its operations replaced: how the drag's origin and
// current point become the rubber band and the finished shape. Each activation sets its
// mode's hints and help, runs the activation every creation tool shares, and shows its mode.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "tools/creationtool.h"

namespace document {
class CSelection;
class CShape;
}  // namespace document

namespace tools {

// The mode texts of these tools.
enum : uint16_t {
  MODE_QUARTER_ARC = 5648,
  MODE_THREE_POINT_ARC = 5649,
  MODE_DIAMETER_CIRCLE = 5650,
  MODE_THREE_POINT_CIRCLE = 5651,
  MODE_PIE = 5652,
  MODE_DIAGONAL_ELLIPSE = 5653,
  MODE_HEIGHT_WIDTH_ELLIPSE = 5654,
  MODE_DIAGONAL_RECTANGLE = 5655,
  MODE_HEIGHT_WIDTH_RECTANGLE = 5656,
  MODE_SINGLE_SIDE_RECTANGLE = 5657,
};

// The activation of a creation tool in a mode: the mode's hints and help, the shared
// activation, the active-view context told when notifyView is set, then the mode text.
void ActivateCreationToolInMode(CCreationTool* tool, HWND window, uint16_t modeId,
                                bool notifyView = false);

// The box of the drag (origin to current), with the square and centre options the tool
// declares.
geometry::BoundsL DragBox();
// The box made the square of the circle around the box's centre through its corners.
geometry::BoundsL CircleSquareOfBox(const geometry::BoundsL& box);

// Diagonal Rectangle, Diagonal Ellipse and Diameter Circle: one drag spans the box.
class CBoxShapeTool : public CCreationTool {
 public:
  enum Kind : uint8_t { kRectangle, kEllipse, kDiameterCircle };
  explicit CBoxShapeTool(Kind kind);
  // The shape of the current drag: none for a drag without extent, a line along a drag
  // without area, else the rectangle with the tool's corner rounding.
  [[nodiscard]] document::CShape* MakeRectToolShape();

  void Activate(HWND window) override;
  void DrawIdleFeedback() override;
  document::CShape* BuildSymbol(geometry::TransformRecord& transform) override;

  Kind ShapeKind() const { return m_kind; }
  // The box the rubber band and the shape take.
  geometry::BoundsL FeedbackBox() const;

 private:
  Kind m_kind;
};

// Single Side Rectangle: the drag is one side of a square, turned to the side's angle.
class CSingleSideRectangleTool : public CCreationTool {
 public:
  CSingleSideRectangleTool();

  void Activate(HWND window) override;
  void DrawIdleFeedback() override;
  document::CShape* BuildSymbol(geometry::TransformRecord& transform) override;

  // The axis-parallel square on the dragged side, and the side's angle in -1800..1800.
  geometry::BoundsL Square() const;
  int16_t SideAngle() const;
};

// The three-point family: Height/Width Ellipse, Height/Width Rectangle, 3-Point Circle and
// 3-Point Arc. The first drag gives the first two points; the pointer then moves without a
// button (a hover that the tool turns into a press) to the third, and a click finishes.
class CThreePointTool : public CCreationTool {
 public:
  enum Kind : uint8_t { kHeightWidthEllipse, kHeightWidthRectangle, kCircle };
  explicit CThreePointTool(Kind kind);
  ~CThreePointTool() override;

  void Activate(HWND window) override;
  void OnHover() override;
  void OnDrag(int16_t phase) override;
  int16_t BeginsMultiStep() override;
  void UpdateMultiStep() override;
  int16_t IsStepFinal() override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void DrawDragFeedback(int16_t phase) override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;

  Kind ShapeKind() const { return m_kind; }
  // The circle tool's option: the arc through the three points instead of the circle. A
  // current tool shows its new mode at once.
  bool ArcOption() const { return m_arc; }
  void SetArcOption(bool arc);
  // 3-Point Arc (1300) and 3-Point Circle (1301).
  void TakeCommandChoice(uint16_t command) override;
  // The mode the tool is in.
  uint16_t ModeId() const;

 private:
  // The hint ids of the second step, which swap with the mode's after every drag.
  const uint16_t* SecondHints() const;
  void SwapHints();
  // The rotated box of the first three points; false for fewer or for a box without area.
  bool RotatedBox(geometry::BoundsL& box, geometry::TransformRecord& transform) const;
  // The path of the shape in progress as line shapes: a line for two points, else the path.
  document::CShape* LineShapes() const;
  void SetCornerRoundingApplies(bool applies);

  Kind m_kind;
  bool m_arc = false;
  // Whether this tool started the path in the record, and the entry that owns it.
  bool m_started = false;
};

// The quarter of an ellipse that joins two points, as a box of that ellipse: the centre is
// (second.x, first.y) when the drag's x and y go the same way (zero counting as positive),
// else (first.x, second.y); side swaps the two points' roles first.
geometry::BoundsL QuarterArcBox(geometry::PointL first, geometry::PointL second, bool side);
// The point squared against the anchor: the smaller offset takes the size of the larger, with
// its own sign (negative for an offset of 0).
geometry::PointL SquareDragVector(geometry::PointL anchor, geometry::PointL point);

// Quarter Arc: one drag from one end of the quarter to the other. A drag from an end of the
// selected open path continues that path with the quarter as a Bezier segment.
class CQuarterArcTool : public CCreationTool {
 public:
  CQuarterArcTool();

  void Activate(HWND window) override;
  void DrawIdleFeedback() override;
  document::CShape* BuildSymbol(geometry::TransformRecord& transform) override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void UpdateMultiStep() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;

  // The drag's end after the square option.
  geometry::PointL ArcEnd() const;

 private:
  // Whether the drag continues a path, and at its first point.
  bool m_continuing = false;
  bool m_atStart = false;
};

// The four points of the cubic Bezier segment along the quarter of the ellipse of box from a
// to b (a straight segment when the box has no area); out[0] is a, out[3] is b.
void QuarterArcBezier(const geometry::BoundsL& box, geometry::PointL a, geometry::PointL b,
                      geometry::PointL out[4]);

// Whether the angle lies outside the arc from start to end (tenths of a degree, 0..3599).
bool IsAngleOutsideArc(int16_t angle, int16_t start, int16_t end);

// Pie: cuts a pie from the one selected ellipse, the drag going around its edge; the ellipse
// symbol becomes the pie, keeping its attributes and its place.
class CPieTool : public CCreationTool {
 public:
  CPieTool();

  void Activate(HWND window) override;
  int16_t IsAvailable() const override;
  void Attach() override;
  void OnClick() override;
  int16_t BeginsMultiStep() override;
  void DrawIdleFeedback() override;
  document::CShape* BuildSymbol(geometry::TransformRecord& transform) override;
  // While the selection holds the ellipse taken up.
  bool ShapeGoesIntoSelection() const override;

  // Takes up the ellipse (its box, its symbol's transform, its angles) when the selection
  // holds exactly one ellipse symbol whose transform has no warps; nonzero when it did. A
  // click takes it up only while the tool is current.
  int16_t TakeUpSelectedEllipse();
  // The two points of the pie at the drag's current point.
  void PieArcPoints(geometry::PointL& first, geometry::PointL& second) const;

  const geometry::BoundsL& Box() const { return m_box; }
  int16_t StartAngle() const { return m_start; }
  int16_t EndAngle() const { return m_end; }

 private:
  // The angle of a document point around the box's centre, in the ellipse's coordinates, and
  // of a point given in those coordinates.
  int16_t AngleOfPoint(geometry::PointL point) const;
  int16_t AngleOfShapePoint(geometry::PointL point) const;
  geometry::PointL PointAtAngle(int16_t angle) const;

  geometry::BoundsL m_box = {0, 0, 0, 0};
  geometry::TransformRecord m_transform;
  int16_t m_start = 0;
  int16_t m_end = 0;
};

// The single selected symbol's ellipse when exactly one shape symbol is selected, its shape
// is an ellipse and its transform has no warps; null otherwise.
const document::CShape* SingleWarpFreeEllipse(const document::CSelection* selection);

}  // namespace tools
