// The creation tools that build paths point by point: Line, Parallel Line, Perpendicular
// Line, Parabola, Jointed Line and Irregular Polygon, Bezier Curve, Curved Line, B-Spline and
// Freehand. Each runs on the creation drag machine with the path under construction in the
// shape edit record; a drag that starts on an end of the selected open path extends that
// path. The multi-step tools record each further step as an undo step of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "document/pathshape.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "tools/creationtool.h"

namespace tools {

// The mode texts of these tools.
enum : uint16_t {
  MODE_PARABOLA = 5659,
  MODE_LINE = 5660,
  MODE_PARALLEL_LINE = 5661,
  MODE_PERPENDICULAR_LINE = 5662,
  MODE_BEZIER = 5663,
  MODE_FREEHAND = 5664,
  MODE_IRREGULAR_POLYGON = 5665,
  MODE_JOINTED_LINE = 5666,
  MODE_BSPLINE = 5667,
  MODE_CURVED_LINE = 5668,
};

// Node kinds of a path being built.
enum : uint8_t {
  NODEKIND_LINE = 0,
  NODEKIND_SMOOTH = 1,
  NODEKIND_CORNER = 2,
  NODEKIND_CURVE = 3,
  NODEKIND_CONTROL = 16,
  NODEKIND_SPLINE = 32,
  NODEKIND_CLOSED = 0x80,
};

// With more than 2 points the closed bit of the last node says whether the last point is the
// first; with 2 or fewer it is clear.
void MarkClosedIfEndsMeet(document::CPathShape& path);
// Adds a node next to the record's current point, a copy of it: one point of kind 0, 3 or
// 32, or for 16 a Bezier segment (two controls and an anchor of kind 0). At the path's end the
// current index advances past the new points; at its start (current index 0) the start index
// does. keepEnd makes the end index the former current point's; otherwise it is the current
// index. 0 without a path or when the points cannot be added.
int16_t AddCreationNode(ShapeEditRecord& record, uint8_t kind, bool keepEnd);
// A new path of two points at the point in the record (its only entry, start 0, current 1).
int16_t StartCreationPath(ShapeEditRecord& record, geometry::PointL point, uint8_t kind);
// The shape a finished path becomes: a line for two distinct points, nothing for two equal
// ones, else a copy of the path (closed when its ends meet).
document::CShape* PathLineShapes(const document::CPathShape* path);

// Line: one drag from the press point, or with the centre option centred on it.
class CLineTool : public CCreationTool {
 public:
  CLineTool();
  // The line of the current drag, marking the tool as having made a segment; none when the
  // constrained ends coincide.
  [[nodiscard]] document::CShape* MakeLineToolShape();
  void Activate(HWND window) override;
  void DrawIdleFeedback() override;
  document::CShape* BuildSymbol(geometry::TransformRecord& transform) override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void UpdateMultiStep() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;

  // The line's start: origin, or 2 origin - current with the centre option.
  geometry::PointL LineStart() const;
  // Whether a segment was made by the last drag.
  bool SegmentCreated() const { return m_segmentCreated != 0; }

 protected:
  CLineTool(uint8_t optionBits, uint16_t modeId);
  // The segment the drag stands for; the line tools that adjust it replace this.
  virtual void AdjustSegment(geometry::PointL& start, geometry::PointL& end) {
    (void)start, (void)end;
  }
  uint16_t ModeId() const { return m_modeId; }
  int16_t m_segmentCreated = 0;

 private:
  uint16_t m_modeId;
};

// The reference of a Parallel or Perpendicular line: a copy of the reference symbol's shape
// and its transform.
struct LineReference {
  foundation::SharedRef<document::CShape> shape;
  geometry::AffineMatrix matrix = geometry::kIdentityMatrix;
};

// Parallel Line and Perpendicular Line: the line of the drag is made parallel (perpendicular)
// to the reference, an edge of the symbol selected when the tool was attached or clicked, or
// the last segment of the path it continues.
class CAdjustedLineTool : public CLineTool {
 public:
  enum Kind : uint8_t { kParallel, kPerpendicular };
  explicit CAdjustedLineTool(Kind kind);
  ~CAdjustedLineTool() override;

  void Attach() override;
  void Detach() override;
  void OnClick() override;

  // The tool the view changes to when attached without one selected shape symbol.
  void SetFallbackTool(framework::CToolBase* tool) { m_fallback = tool; }
  // Takes the reference from exactly one selected shape symbol; false (the reference kept)
  // otherwise.
  bool TakeReference();
  bool HasReference() const { return m_reference.shape.Get() != nullptr; }
  // The reference segment nearest to the point (document coordinates); false without one.
  bool ReferenceSegment(geometry::PointL point, geometry::PointL& e1, geometry::PointL& e2,
                        bool& edgeKind) const;
  // The adjustment of the drag's points: origin and current, changed in place.
  void AdjustParallelLine(geometry::PointL& current, geometry::PointL& origin) const;
  void AdjustPerpendicularLine(geometry::PointL& current, geometry::PointL& origin) const;

 protected:
  void AdjustSegment(geometry::PointL& start, geometry::PointL& end) override;

 private:
  // The end of the path being continued and its neighbour; false when none.
  bool ContinuedEnd(geometry::PointL& end, geometry::PointL& neighbour) const;
  // Continuing a path: origin goes onto its end and current is held to its last segment.
  bool ConstrainContinued(geometry::PointL& current, geometry::PointL& origin) const;

  Kind m_kind;
  LineReference m_reference;
  framework::CToolBase* m_fallback = nullptr;
};

// Parabola: a drag sets its two ends, a second drag pulls its middle node.
class CParabolaTool : public CCreationTool {
 public:
  CParabolaTool();
  void Activate(HWND window) override;
  void OnHover() override;
  int16_t BeginsMultiStep() override;
  void UpdateMultiStep() override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  int16_t IsStepFinal() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;
  bool Pulling() const { return m_pulling != 0; }

 private:
  int16_t m_placing = 0;
  int16_t m_pulling = 0;
  int16_t m_middle = -1;
  bool m_started = false;
};

// Jointed Line and, with its closed option, Irregular Polygon: every drag or click adds a side.
class CJointedLineTool : public CCreationTool {
 public:
  explicit CJointedLineTool(bool closed);
  ~CJointedLineTool() override;
  void Activate(HWND window) override;
  // Click by click: each click adds a point (the first starts the path); a double click, a
  // click on the point placed last or Enter finishes the shape, a click on the first point
  // closes it.
  void OnClick() override;
  void OnDoubleClick() override;
  int16_t OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                uint16_t keyFlags) override;
  int16_t BeginsMultiStep() override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void UpdateMultiStep() override;
  void DrawDragFeedback(int16_t phase) override;
  int16_t IsStepFinal() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;
  bool Closed() const { return m_closed; }

 private:
  bool m_closed;
  bool m_started = false;
};

// Bezier Curve: a drag after a placed anchor pulls out its handle, later drags place an anchor
// at the press and pull its handle; a click or a drag with Shift places an anchor joined by a
// straight segment, as the Jointed Line does. Shift pressed or let go in the middle of a drag
// takes the drag's step again the other way: a half-pulled handle becomes a straight segment
// to the pointer, or back.
class CBezierTool : public CCreationTool {
 public:
  CBezierTool();
  ~CBezierTool() override;
  void Activate(HWND window) override;
  void OnModifierChanged(int16_t key) override;
  void OnClick() override;
  void OnCancel() override;
  int16_t BeginsMultiStep() override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void UpdateMultiStep() override;
  void DrawDragFeedback(int16_t phase) override;
  int16_t IsStepFinal() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;
  void OnStepRestored() override;

  bool PlacingAnchor() const { return m_placing != 0; }
  bool PullingHandle() const { return m_pulling != 0; }
  geometry::PointL Handle() const { return m_handle; }

 private:
  void DrawPendingHandles();
  // The step of a drag from the press at the drag's origin: straight, or the curve's own.
  int16_t TakeStep(bool straight, int16_t& keepOrigin);
  // The state before the drag's step, kept while the drag goes on.
  struct StepStart {
    foundation::SharedRef<document::CPathShape> path;
    int16_t startIndex = 0;
    int16_t endIndex = 0;
    int16_t currentIndex = 0;
    int16_t placing = 0;
    int16_t pulling = 0;
    geometry::PointL handle = {0, 0};
    geometry::PointL origin = {0, 0};
    bool straight = false;
  };
  StepStart m_stepStart;
  int16_t m_placing = 0;
  int16_t m_pulling = 0;
  geometry::PointL m_handle = {0, 0};
  bool m_clickStep = false;
  bool m_started = false;
};

// Curved Line (curve-through nodes, kind 3) and B-Spline (kind 32): every drag or click adds a
// node; with Shift a straight segment, as the Jointed Line draws it. Shift pressed or let go in
// the middle of a drag turns the segment being dragged straight or back.
class CSplineTool : public CCreationTool {
 public:
  enum Kind : uint8_t { kCurvedLine, kBSpline };
  explicit CSplineTool(Kind kind);
  ~CSplineTool() override;
  void Activate(HWND window) override;
  // Click by click as the Jointed Line.
  void OnClick() override;
  void OnDoubleClick() override;
  int16_t OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                uint16_t keyFlags) override;
  void OnModifierChanged(int16_t key) override;
  int16_t BeginsMultiStep() override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void UpdateMultiStep() override;
  int16_t IsStepFinal() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;
  uint8_t NodeKind() const { return m_kind == kCurvedLine ? NODEKIND_CURVE : NODEKIND_SPLINE; }

 private:
  Kind m_kind;
  int16_t m_shapeFlag = 0;
  // The last step was a straight segment: its end stays a straight anchor.
  int16_t m_straight = 0;
  bool m_started = false;
};

// Freehand: one drag is the stroke, fitted with Bezier curves when it ends. While Shift is
// held in the stroke it draws as the Jointed Line does: a straight segment from where Shift
// went down to the pointer, kept straight in the fitted path; on letting Shift go the stroke
// goes on freehand from the segment's end.
class CFreehandTool : public CCreationTool {
 public:
  // The most points a stroke keeps: further points replace its last one.
  static constexpr int32_t kMaxStrokePoints = 32000;
  CFreehandTool();
  void Activate(HWND window) override;
  void OnModifierChanged(int16_t key) override;
  void OnViewRepaint(framework::CToolView* view) override;
  int16_t BeginsMultiStep() override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void UpdateMultiStep() override;
  void DrawDragFeedback(int16_t phase) override;
  int16_t IsStepFinal() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;
  const std::vector<geometry::PointL>& Stroke() const { return m_points; }
  // Whether the stroke draws a straight segment now (Shift held).
  bool DrawsStraight() const { return m_straightNow; }

 private:
  void BeginStroke(bool continuing);
  void DrawStroke();
  void FinishStroke();
  // The stroke fitted: freehand runs with curves, straight segments as straight Bezier
  // segments. Empty when nothing could be fitted.
  std::vector<geometry::PointL> FitStroke(const std::vector<geometry::PointL>& points,
                                          const std::vector<uint8_t>& straight) const;
  std::vector<geometry::PointL> m_points;
  // For each point, whether the segment that ends at it is straight.
  std::vector<uint8_t> m_straight;
  bool m_straightNow = false;
  bool m_continuing = false;
  bool m_strokeShown = false;
  foundation::SharedRef<document::CShape> m_result;
};

}  // namespace tools
