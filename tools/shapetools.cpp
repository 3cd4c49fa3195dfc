/*
 * Turns mouse drags into rectangles, ellipses, circles, arcs and pies. The tools read the shared
 * drag state and the creation options, write the current extent to the drag's bounds for feedback,
 * and derive the finished shape from the same geometry, so preview and result agree. One-step
 * tools work from the drag's origin and current point alone. Tools with further steps grow a path
 * in the shape edit record: a step adds points, later moves rewrite them, and the end of the shape
 * clears the step flags. Rotation travels in a separate transform record, while the shape itself
 * stays aligned to the axes.
 */
#include "tools/shapetools.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/toolshapes.h"
#include "document/viewrecord.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"
#include "geometry/pathruns.h"
#include "geometry/toolgeometry.h"
#include "graphics/arcpoints.h"
#include "graphics/rendercontext.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/toolcursors.h"

namespace tools {

using framework::GetDragState;
using framework::Tracking;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The sum is taken in 64 bits, since two large coordinates could overflow 32. The division
// truncates toward zero, so edges 0 and 5 give 2, and -5 and 0 give -2.
PointL BoxCentre(const BoundsL& box) {
  return {static_cast<int32_t>((int64_t{box.left} + box.right) / 2),
          static_cast<int32_t>((int64_t{box.top} + box.bottom) / 2)};
}

// Tests for equality alone, so a box whose edges are reversed still counts as having area.
bool HasArea(const BoundsL& box) {
  return box.right != box.left && box.bottom != box.top;
}

// False just when both dimensions are zero, as after a click without movement. A flat box passes
// here but fails HasArea, and callers use that difference to choose a line.
bool HasExtent(const BoundsL& box) {
  return box.right != box.left || box.bottom != box.top;
}

// Null without a view, so callers must test the result before they draw.
graphics::CRenderContext* ContextOf(const CCreationTool* tool) {
  return tool->View() ? tool->View()->context : nullptr;
}

// The rounded rectangle of the rubber band, a plain one without rounding.
void DrawBoxOutline(graphics::CRenderContext& ctx, const BoundsL& box, int32_t rounding) {
  if (rounding != 0) {
    ctx.DrawRoundRect(box, rounding, rounding);
  } else {
    ctx.DrawRectangle(box);
  }
}

// Draws under the transform pushed on the context; without room for it, not at all (the same
// call then erases nothing either, so the XOR feedback stays balanced).
template <class Draw>
void DrawUnder(graphics::CRenderContext& ctx, const geometry::TransformRecord& transform,
               Draw draw) {
  // An identity transform needs no push, so this path also draws when the context has no room for
  // another transform.
  if (geometry::IsIdentityTransformRecord(transform)) {
    draw();
    return;
  }
  if (!ctx.PushTransformRecord(transform)) return;
  draw();
  ctx.PopTransform();
}

// Adds a turn in tenths of a degree to the record's matrix. The centre is the fixed point of the
// turn: a shape that has a corner there keeps that corner in place.
void RotateAbout(geometry::TransformRecord& transform, int16_t tenths, PointL centre) {
  geometry::RotateMatrixTenths(transform.matrix, tenths,
                               geometry::PointD{double(centre.x), double(centre.y)});
}

}  // namespace

void ActivateCreationToolInMode(CCreationTool* tool, HWND window, uint16_t modeId,
                                bool notifyView) {
  ApplyModeHints(modeId);
  // A mode without a cursor leaves the tool's cursor entry as it was. The entry is set before the
  // activation below, so the tool is activated with its new cursor already in place.
  if (graphics::CursorHolder* entry = ShapeModeCursor(modeId)) tool->SetCursorEntry(entry);
  ActivateCreationTool(tool, window);
  if (notifyView) document::ActiveViewContext().NotifyChange(nullptr);
  framework::SetModeText(&framework::GetStatusLine(), modeId);
}

// The square and centre options are read on each call, so changing one in the middle of a drag
// takes effect at the next feedback.
BoundsL DragBox() {
  const framework::DragState& drag = GetDragState();
  BoundsL box;
  ConstrainDragRect(box, drag.origin.x, drag.origin.y, drag.current.x, drag.current.y,
                    CreationOptionOn(CREATION_SQUARE) ? 1 : 0,
                    CreationOptionOn(CREATION_CENTRE) ? 1 : 0);
  return box;
}

// Works on a copy because the geometry call changes its argument in place, and the caller's box
// must stay as the drag gave it.
BoundsL CircleSquareOfBox(const BoundsL& box) {
  BoundsL square = box;
  geometry::CircleBoundsThroughCorner(square);
  return square;
}

// --- Diagonal Rectangle, Diagonal Ellipse, Diameter Circle -----------------------------------

CBoxShapeTool::CBoxShapeTool(Kind kind)
    : CCreationTool(kind == kDiameterCircle
                        ? OptionBit(CREATION_ANGLE) | OptionBit(CREATION_CENTRE)
                        : OptionBit(CREATION_SQUARE) | OptionBit(CREATION_CENTRE)),
      m_kind(kind) {}

void CBoxShapeTool::Activate(HWND window) {
  switch (m_kind) {
    case kRectangle:
      ActivateCreationToolInMode(this, window, MODE_DIAGONAL_RECTANGLE, true);
      break;
    case kEllipse:
      ActivateCreationToolInMode(this, window, MODE_DIAGONAL_ELLIPSE);
      break;
    case kDiameterCircle:
      ActivateCreationToolInMode(this, window, MODE_DIAMETER_CIRCLE);
      break;
  }
}

BoundsL CBoxShapeTool::FeedbackBox() const {
  if (m_kind != kDiameterCircle) return DragBox();
  // The circle ignores the square option: the box becomes its circle's square.
  const framework::DragState& drag = GetDragState();
  BoundsL box;
  // The zero switches the square constraint off whatever the option says. The centre option still
  // applies and is resolved before the box becomes a square.
  ConstrainDragRect(box, drag.origin.x, drag.origin.y, drag.current.x, drag.current.y, 0,
                    CreationOptionOn(CREATION_CENTRE) ? 1 : 0);
  return CircleSquareOfBox(box);
}

void CBoxShapeTool::DrawIdleFeedback() {
  const BoundsL box = FeedbackBox();
  // The bounds are stored before the context is tested, so they follow the drag even when nothing
  // can be drawn.
  GetDragState().bounds = box;
  graphics::CRenderContext* ctx = ContextOf(this);
  if (!ctx) return;
  if (m_kind == kRectangle) {
    DrawBoxOutline(*ctx, box, CornerRounding());
  } else {
    ctx->DrawEllipse(box);
  }
}

// Leaves the transform untouched, as these shapes are never rotated. A null result means that the
// drag had no extent or that the shape could not be allocated.
document::CShape* CBoxShapeTool::BuildSymbol(geometry::TransformRecord&) {
  const framework::DragState& drag = GetDragState();
  if (m_kind == kDiameterCircle) {
    BoundsL box;
    ConstrainDragRect(box, drag.origin.x, drag.origin.y, drag.current.x, drag.current.y, 0,
                      CreationOptionOn(CREATION_CENTRE) ? 1 : 0);
    // The test is made on the box before it is squared. A drag along one axis, say 100 by 0, has
    // extent and still yields a circle, whereas the ellipse kind below turns such a drag into a
    // line.
    if (!HasExtent(box)) return nullptr;
    return foundation::TryNewShared<document::CEllipseShape>(CircleSquareOfBox(box));
  }
  if (m_kind == kRectangle) return MakeRectToolShape();
  const BoundsL box = DragBox();
  if (!HasExtent(box)) return nullptr;
  // A drag along one axis only is a line, not an ellipse without area.
  if (!HasArea(box))
    return foundation::TryNewShared<document::CLineShape>(drag.origin, drag.current);
  return foundation::TryNewShared<document::CEllipseShape>(box);
}

// Uses the same DragBox and corner rounding as the feedback, so the finished rectangle matches the
// last outline drawn.
document::CShape* CBoxShapeTool::MakeRectToolShape() {
  const framework::DragState& drag = GetDragState();
  const BoundsL box = DragBox();
  if (!HasExtent(box)) return nullptr;
  // A drag along one axis only is a line, not a rectangle without area.
  if (!HasArea(box))
    return foundation::TryNewShared<document::CLineShape>(drag.origin, drag.current);
  return foundation::TryNewShared<document::CRectShape>(box, CornerRounding());
}

// --- Single Side Rectangle ----------------------------------------------------------------------

CSingleSideRectangleTool::CSingleSideRectangleTool()
    : CCreationTool(OptionBit(CREATION_ANGLE) | OptionBit(CREATION_SIDE)) {}

void CSingleSideRectangleTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, MODE_SINGLE_SIDE_RECTANGLE, true);
}

// The drag's length becomes the side of an unrotated square with one corner on the origin;
// SideAngle supplies the turn separately. A drag from (100,100) to (130,140) has length 50 and
// gives 100,100,150,150, or 100,50,150,100 with the side option, which puts the square on the
// other side of the dragged edge. The sums are made in 64 bits and clamped, so a long drag cannot
// wrap around.
BoundsL CSingleSideRectangleTool::Square() const {
  const framework::DragState& drag = GetDragState();
  const int64_t side = geometry::PointDistance(drag.origin, drag.current);
  const PointL o = drag.origin;
  if (CreationOptionOn(CREATION_SIDE)) {
    return {o.x, geometry::ClampToLong(o.y - side), geometry::ClampToLong(o.x + side), o.y};
  }
  return {o.x, o.y, geometry::ClampToLong(o.x + side), geometry::ClampToLong(o.y + side)};
}

int16_t CSingleSideRectangleTool::SideAngle() const {
  const framework::DragState& drag = GetDragState();
  int16_t angle =
      geometry::VectorAngle(drag.current.x - drag.origin.x, drag.current.y - drag.origin.y, 1, 1);
  // Folds angles above half a turn into negative ones: 2700 becomes -900, while 1800 stays as it
  // is.
  if (angle > 1800) angle = static_cast<int16_t>(angle - 3600);
  return angle;
}

void CSingleSideRectangleTool::DrawIdleFeedback() {
  const BoundsL square = Square();
  framework::DragState& drag = GetDragState();
  drag.bounds = square;
  graphics::CRenderContext* ctx = ContextOf(this);
  if (!ctx) return;
  geometry::TransformRecord turn;
  // The turn is about the drag's origin, the corner from which Square lays out its box. This keeps
  // that corner under the point where the drag began.
  if (const int16_t angle = SideAngle(); angle != 0) RotateAbout(turn, angle, drag.origin);
  const int32_t rounding = CornerRounding();
  DrawUnder(*ctx, turn, [&] { DrawBoxOutline(*ctx, square, rounding); });
}

// The angle goes into the caller's transform and the rectangle is stored unrotated, which lets it
// keep a plain box and its corner rounding.
document::CShape* CSingleSideRectangleTool::BuildSymbol(geometry::TransformRecord& transform) {
  const BoundsL square = Square();
  // Both sides have the same length, so a drag without length is the usual way to fail this test.
  if (!HasArea(square)) return nullptr;
  if (const int16_t angle = SideAngle(); angle != 0) {
    RotateAbout(transform, angle, GetDragState().origin);
  }
  return foundation::TryNewShared<document::CRectShape>(square, CornerRounding());
}

// --- The three-point family ---------------------------------------------------------------------

namespace {

// The second set of hints of the tools whose hints swap after each drag.
constexpr uint16_t kEllipseSecondHints[3] = {31752, 31753, 31754};
constexpr uint16_t kCircleSecondHints[3] = {31763, 31764, 31765};
constexpr uint16_t kArcSecondHints[3] = {31774, 31775, 31776};
// The Height/Width Rectangle's hints while its second step runs, and its first step's.
constexpr uint16_t kRectangleSecondHints[3] = {31712, 31713, 31714};
constexpr uint16_t kRectangleFirstHints[3] = {31709, 31710, 31711};

// The array must hold three ids in the order pressed, dragging, idle. They replace the hints in
// the shared tool state, so whoever sets a step's hints must also see that the earlier ones come
// back.
void SetStepHints(const uint16_t* hints) {
  framework::ToolState& state = framework::GetToolState();
  state.pressedHintId = hints[0];
  state.draggingHintId = hints[1];
  state.idleHintId = hints[2];
}

}  // namespace

CThreePointTool::CThreePointTool(Kind kind)
    : CCreationTool(OptionBit(CREATION_ANGLE)), m_kind(kind) {}

CThreePointTool::~CThreePointTool() = default;

// The circle kind stands for two modes, and the arc option picks between them. For the other kinds
// the option has no effect on the mode.
uint16_t CThreePointTool::ModeId() const {
  switch (m_kind) {
    case kHeightWidthEllipse:
      return MODE_HEIGHT_WIDTH_ELLIPSE;
    case kHeightWidthRectangle:
      return MODE_HEIGHT_WIDTH_RECTANGLE;
    case kCircle:
      break;
  }
  return m_arc ? MODE_THREE_POINT_ARC : MODE_THREE_POINT_CIRCLE;
}

void CThreePointTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, ModeId());
}

// Command 1300 selects the arc and 1301 the full circle; other commands leave the option alone.
void CThreePointTool::TakeCommandChoice(uint16_t command) {
  if (command == 1300 || command == 1301) SetArcOption(command == 1300);
}

void CThreePointTool::SetArcOption(bool arc) {
  if (arc == m_arc) return;
  m_arc = arc;
  // The choice is already stored at this point. If the tool is not current, its hints and mode
  // text wait for the next Activate, which asks ModeId again.
  if (m_kind != kCircle || !IsCurrent()) return;
  ApplyModeHints(ModeId());
  framework::SetModeText(&framework::GetStatusLine(), ModeId());
}

// Null for the rectangle, whose hints do not swap here: ContinueShape and EndMultiStep set them
// directly.
const uint16_t* CThreePointTool::SecondHints() const {
  switch (m_kind) {
    case kHeightWidthEllipse:
      return kEllipseSecondHints;
    case kHeightWidthRectangle:
      return nullptr;
    case kCircle:
      break;
  }
  return m_arc ? kArcSecondHints : kCircleSecondHints;
}

void CThreePointTool::SwapHints() {
  const uint16_t* second = SecondHints();
  if (!second) return;
  // The second step's hints while a shape waits for its third point, the mode's otherwise.
  if (GetDragState().shapeInProgress && m_started) {
    SetStepHints(second);
  } else if (const ToolMode* mode = FindToolMode(ModeId())) {
    // The three step hints begin at index 1 of the mode's list, in the order SetStepHints expects.
    SetStepHints(&mode->hintIds[1]);
  }
}

void CThreePointTool::OnHover() {
  // Between the steps the button is up: the move to the third point is a drag of its own.
  if (m_started && Record()->path && GetDragState().shapeInProgress && HoverAsPress(this)) return;
  // Reached when no third point is pending, or when HoverAsPress did not take the move.
  CCreationTool::OnHover();
}

void CThreePointTool::OnDrag(int16_t phase) {
  CCreationTool::OnDrag(phase);
  // The base class handles the phase first, because SwapHints chooses by the state that is left
  // once the drag has ended.
  if (phase == framework::DRAG_END) SwapHints();
}

// Starts a path with both points on the origin; UpdateMultiStep then pulls the second one along
// with the pointer. If the path cannot be allocated, the record and m_started stay unchanged and 0
// is returned.
int16_t CThreePointTool::BeginsMultiStep() {
  ShapeEditRecord& record = *Record();
  const PointL origin = GetDragState().origin;
  const PointL points[2] = {origin, origin};
  document::CPathShape* path = foundation::TryNewShared<document::CPathShape>(0, points, 2, 0);
  if (!path) return 0;
  auto entry = std::make_unique<EditEntry>();
  InitEditEntry(record, path, *entry);
  InsertEditEntry(nullptr, std::move(entry), record.entries);
  record.path = path;
  record.startIndex = 0;
  // Index 1 is the point that moves during the first drag, while index 0 stays fixed at the
  // origin.
  record.currentIndex = record.endIndex = 1;
  m_started = true;
  return 1;
}

// With two points the third is still to come, so the step is not final. A missing path or a longer
// one ends the shape.
int16_t CThreePointTool::IsStepFinal() {
  const document::CPathShape* path = Record()->path;
  return path && path->GetPointCount() == 2 ? 0 : 1;
}

int16_t CThreePointTool::ContinueShape(int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!m_started || !path) return 0;
  // Must run before the path grows: XOR feedback has to be drawn over the same points again to
  // come off cleanly, and the insertions below change those points.
  DrawCreationFeedback(0);
  const PointL current = GetDragState().current;
  const int32_t n = path->GetPointCount();
  if (!path->InsertFlaggedPoint(n, 0, current)) return 0;
  // The old point count is the index of the point just added: with two points before, the third
  // one at index 2 now follows the pointer.
  record.currentIndex = record.endIndex = static_cast<int16_t>(n);
  if (m_kind == kHeightWidthRectangle) {
    // The parallelogram's two further corners, the last back on the first point and closed.
    if (!path->InsertFlaggedPoint(n + 1, 0, current) ||
        !path->InsertFlaggedPoint(n + 2, 0x80, path->GetPoint(0))) {
      return 0;
    }
    // The path now has five points. Index 2 follows the pointer, 3 is derived from it by
    // UpdateMultiStep, and 4 repeats the first point, so the moving range is 2 to 4.
    record.currentIndex = static_cast<int16_t>(n);
    record.endIndex = static_cast<int16_t>(n + 2);
    SetStepHints(kRectangleSecondHints);
  }
  // Set on success alone; the early returns leave the caller's value as it was.
  keepOrigin = 1;
  return 1;
}

void CThreePointTool::UpdateMultiStep() {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path) return;
  const PointL current = GetDragState().current;
  const int32_t n = path->GetPointCount();
  if (m_kind == kHeightWidthRectangle && n > 2) {
    const PointL p0 = path->GetPoint(0), p1 = path->GetPoint(1);
    path->SetPoint(2, current);
    // The fourth corner is the first point moved by the same vector that leads from the second
    // point to the pointer. With corners (0,0) and (100,0) and the pointer at (120,40), it lands
    // on (20,40). The closing point needs no update, as the first point does not move.
    path->SetPoint(3, {geometry::ClampToLong(int64_t{p0.x} + current.x - p1.x),
                       geometry::ClampToLong(int64_t{p0.y} + current.y - p1.y)});
    return;
  }
  // The index comes from the record, not from this path, so it is checked against the point count
  // before use.
  if (record.currentIndex >= 0 && record.currentIndex < n) {
    path->SetPoint(record.currentIndex, current);
  }
  if (m_kind == kHeightWidthRectangle && n == 2) path->SetNodeKind(1, 0);
}

// Needs three points. On false the caller must not use the box or the transform.
bool CThreePointTool::RotatedBox(BoundsL& box, geometry::TransformRecord& transform) const {
  const document::CPathShape* path = Record()->path;
  if (!path || path->GetPointCount() < 3) return false;
  if (!document::ThreePointRectangle(*path, box, transform)) return false;
  return true;
}

// Builds the shape straight from the path's points, without a box or a transform. Two points give
// a line, or null if they coincide; with the rectangle's five points the result is the closed
// parallelogram.
document::CShape* CThreePointTool::LineShapes() const {
  const document::CPathShape* path = Record()->path;
  if (!path || path->GetPointCount() < 2) return nullptr;
  if (path->GetPointCount() == 2) {
    if (path->GetPoint(0) == path->GetPoint(1)) return nullptr;
    return foundation::TryNewShared<document::CLineShape>(path->GetPoint(0), path->GetPoint(1));
  }
  // A path whose last point is its first comes out closed.
  return foundation::TryNewShared<document::CPathShape>(0, path->Points(), path->GetPointCount(),
                                                        0);
}

// The flag is inverted: bit 2 set means that rounding does not apply, so an option word of 5
// becomes 7 when it is switched off. DrawDragFeedback calls this on each redraw for the rectangle,
// and the comparison keeps an unchanged word from notifying the listeners again.
void CThreePointTool::SetCornerRoundingApplies(bool applies) {
  CShapeOptionsContext& options = ShapeOptionsContext();
  const uint16_t word = applies ? static_cast<uint16_t>(options.cornerOptions & ~2u)
                                : static_cast<uint16_t>(options.cornerOptions | 2u);
  if (word == options.cornerOptions) return;
  options.cornerOptions = word;
  options.NotifyChange(this);
}

void CThreePointTool::DrawDragFeedback(int16_t phase) {
  const document::CPathShape* path = Record()->path;
  graphics::CRenderContext* ctx = ContextOf(this);
  const int32_t n = path ? path->GetPointCount() : 0;
  bool rotated = false;
  if (m_kind == kHeightWidthRectangle) {
    // The rotated rectangle exists from the third point on and with the angle option set. In all
    // other cases the base class draws the path, and rounding is switched off because a
    // parallelogram has no use for it.
    rotated = n > 2 && CreationOptionOn(CREATION_ANGLE);
    SetCornerRoundingApplies(rotated);
    if (!rotated) {
      CCreationTool::DrawDragFeedback(phase);
      return;
    }
  }
  if (n <= 2 || !ctx) {
    CCreationTool::DrawDragFeedback(phase);
    return;
  }
  // The construction lines through the three points (the rectangle's box is its own), then
  // the shape they define.
  if (!rotated) {
    SelectFeedbackPen(View(), 1);
    ctx->DrawPolyline(path->Points(), 3, false);
  }
  geometry::TransformRecord transform;
  // The preview comes from the function that also builds the final shape, so both follow the same
  // rules for degenerate points. The reference holds this temporary shape while it is drawn.
  foundation::SharedRef<document::CShape> shape(BuildMultiStepShape(transform));
  if (m_kind != kCircle) {
    BoundsL box;
    geometry::TransformRecord unused;
    // Here just the box is wanted, for the drag's bounds; the transform for drawing was already
    // filled in by BuildMultiStepShape. This comes before the null test, so the bounds also follow
    // a box too flat to make a shape.
    if (RotatedBox(box, unused)) GetDragState().bounds = box;
  }
  if (!shape) return;
  SelectFeedbackPen(View(), 0);
  DrawUnder(*ctx, transform, [&] { shape->Draw(*ctx, 0); });
}

document::CShape* CThreePointTool::BuildMultiStepShape(geometry::TransformRecord& transform) {
  const document::CPathShape* path = Record()->path;
  if (!path) return nullptr;
  // Until the third point exists, each kind yields the line between its two points.
  if (path->GetPointCount() <= 2) return LineShapes();
  const PointL* p = path->Points();
  switch (m_kind) {
    case kHeightWidthEllipse: {
      BoundsL box;
      // An ellipse needs area, so a flat box gives nothing. The rectangle below is content with
      // extent and is still built when its third point lies on the first side.
      if (!RotatedBox(box, transform) || !HasArea(box)) return nullptr;
      return foundation::TryNewShared<document::CEllipseShape>(box);
    }
    case kHeightWidthRectangle: {
      // Without the angle option the corners stay where they were dragged, so the result is the
      // parallelogram and takes no transform.
      if (!CreationOptionOn(CREATION_ANGLE)) return LineShapes();
      BoundsL box;
      if (!RotatedBox(box, transform) || !HasExtent(box)) return nullptr;
      return foundation::TryNewShared<document::CRectShape>(box, CornerRounding());
    }
    case kCircle:
      break;
  }
  BoundsL square;
  // Points too close to one line make no circle: the line from the first to the third.
  if (!graphics::CircleThroughThreePoints(p, square)) {
    // If the third point also falls on the first, even the substitute line would have no length.
    if (p[0] == p[2]) return nullptr;
    return foundation::TryNewShared<document::CLineShape>(p[0], p[2]);
  }
  if (!m_arc) return foundation::TryNewShared<document::CEllipseShape>(square);
  // The arc from the first to the third point through the second: kind 2 runs the way the
  // three points turn when that turn is clockwise, kind 1 the other way.
  const int16_t kind = geometry::TriangleOrientation(p);
  return foundation::TryNewShared<document::CEllipseShape>(square, p[0], p[2], kind);
}

// Clearing m_started makes the next SwapHints fall back to the mode's own hints. The rectangle
// takes no part in that swap, so it restores its first hints here, along with the rounding flag
// its feedback may have switched off.
void CThreePointTool::EndMultiStep() {
  m_started = false;
  ResetShapeEditRecord(*Record());
  if (m_kind == kHeightWidthRectangle) {
    SetCornerRoundingApplies(true);
    SetStepHints(kRectangleFirstHints);
  }
}

// --- Quarter Arc --------------------------------------------------------------------------------

PointL SquareDragVector(PointL anchor, PointL point) {
  // Keeps the longer component of the drag and stretches the shorter one to match, with its
  // direction preserved. From (0,0), the point (30,-10) becomes (30,-30) and (10,40) becomes
  // (40,40). A shorter component of zero counts as negative, so (30,0) becomes (30,-30).
  const int64_t dx = int64_t{point.x} - anchor.x, dy = int64_t{point.y} - anchor.y;
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (ax >= ay) {
    return {point.x, geometry::ClampToLong(anchor.y + (dy > 0 ? ax : -ax))};
  }
  return {geometry::ClampToLong(anchor.x + (dx > 0 ? ay : -ay)), point.y};
}

// Finds the box of the ellipse on which both points are ends of an axis. Its centre is one of the
// two remaining corners of the rectangle spanned by the points, and swapping them for the side
// option selects the other corner. For (0,0) and (100,50) the centre is (100,0) and the box
// 0,-50,200,50; with the side option the centre is (0,50) and the box -100,0,100,100.
BoundsL QuarterArcBox(PointL first, PointL second, bool side) {
  if (side) std::swap(first, second);
  const int64_t dx = int64_t{second.x} - first.x, dy = int64_t{second.y} - first.y;
  const bool sameSign = (dx >= 0) == (dy >= 0);
  const PointL centre = sameSign ? PointL{second.x, first.y} : PointL{first.x, second.y};
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  return {geometry::ClampToLong(centre.x - ax), geometry::ClampToLong(centre.y - ay),
          geometry::ClampToLong(centre.x + ax), geometry::ClampToLong(centre.y + ay)};
}

CQuarterArcTool::CQuarterArcTool()
    : CCreationTool(OptionBit(CREATION_SQUARE) | OptionBit(CREATION_SIDE)) {}

void CQuarterArcTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, MODE_QUARTER_ARC);
}

// Feedback, finished shape and path continuation all take their end point from here, so the square
// option acts alike on them.
PointL CQuarterArcTool::ArcEnd() const {
  const framework::DragState& drag = GetDragState();
  return CreationOptionOn(CREATION_SQUARE) ? SquareDragVector(drag.origin, drag.current)
                                           : drag.current;
}

void CQuarterArcTool::DrawIdleFeedback() {
  framework::DragState& drag = GetDragState();
  const PointL end = ArcEnd();
  const bool side = CreationOptionOn(CREATION_SIDE);
  const BoundsL box = QuarterArcBox(drag.origin, end, side);
  drag.bounds = box;
  graphics::CRenderContext* ctx = ContextOf(this);
  if (!ctx) return;
  // A flat box has no arc to draw; the straight line shown instead is also what BuildSymbol
  // returns.
  if (HasArea(box)) {
    ctx->DrawArc(box, drag.origin, end, 0, 0, side ? 1 : 0);
  } else {
    const PointL line[2] = {drag.origin, end};
    ctx->DrawPolyline(line, 2, false);
  }
}

document::CShape* CQuarterArcTool::BuildSymbol(geometry::TransformRecord&) {
  const framework::DragState& drag = GetDragState();
  const PointL end = ArcEnd();
  const bool side = CreationOptionOn(CREATION_SIDE);
  const BoundsL box = QuarterArcBox(drag.origin, end, side);
  if (!HasExtent(box)) return nullptr;
  if (!HasArea(box)) return foundation::TryNewShared<document::CLineShape>(drag.origin, end);
  return foundation::TryNewShared<document::CEllipseShape>(
      box, drag.origin, end, side ? document::ARC_OPEN_REVERSED : document::ARC_OPEN);
}

// Fills out with start, two controls and end. For the box 0,-50,200,50 with a at (0,0) and b at
// (100,50), the centre is (100,0) and the controls round to (0,28) and (45,50).
void QuarterArcBezier(const BoundsL& box, PointL a, PointL b, PointL out[4]) {
  out[0] = a;
  out[3] = b;
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  // Without area the controls sit at the thirds of the segment, which makes the curve a straight
  // line.
  if (!HasArea(box)) {
    out[1] = {geometry::RoundToLong(ax + (bx - ax) / 3), geometry::RoundToLong(ay + (by - ay) / 3)};
    out[2] = {geometry::RoundToLong(ax + 2 * (bx - ax) / 3),
              geometry::RoundToLong(ay + 2 * (by - ay) / 3)};
    return;
  }
  // Each end lies on an axis of the ellipse, so its tangent runs along the other end's
  // radius: the controls go that way by the standard fraction of a quarter circle.
  constexpr double kQuarter = 0.5522847498307936;
  const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
  out[1] = {geometry::RoundToLong(ax + kQuarter * (bx - cx)),
            geometry::RoundToLong(ay + kQuarter * (by - cy))};
  out[2] = {geometry::RoundToLong(bx + kQuarter * (ax - cx)),
            geometry::RoundToLong(by + kQuarter * (ay - cy))};
}

// Extends an existing path by one curve at whichever end is current. The three new points begin on
// that end, so the path looks unchanged until UpdateMultiStep spreads them out. An empty path
// cannot be continued.
int16_t CQuarterArcTool::ContinueShape(int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path || path->GetPointCount() == 0) return 0;
  const int32_t n = path->GetPointCount();
  m_atStart = record.currentIndex == 0;
  const PointL end = path->GetPoint(m_atStart ? 0 : n - 1);
  const PointL node[3] = {end, end, end};
  // A Bezier node: two controls and an anchor, before the first point or after the last.
  if (!path->InsertFlaggedPoints(m_atStart ? 0 : n, geometry::NODE_BEZIER_CONTROL, node, 3)) {
    return 0;
  }
  if (m_atStart) {
    // All three points went in as controls, so the outermost one is turned back into an anchor.
    // The former first point has moved to index 3.
    path->SetNodeKind(0, 0);
    record.startIndex = 3;
    record.currentIndex = record.endIndex = 0;
  } else {
    // At the far end the order is reversed: the old last point stays at n - 1, the controls follow
    // at n and n + 1, and the new anchor is n + 2.
    path->SetNodeKind(n + 2, 0);
    record.startIndex = static_cast<int16_t>(n - 1);
    record.currentIndex = record.endIndex = static_cast<int16_t>(n + 2);
  }
  m_continuing = true;
  keepOrigin = 1;
  return 1;
}

void CQuarterArcTool::UpdateMultiStep() {
  document::CPathShape* path = Record()->path;
  if (!m_continuing || !path || path->GetPointCount() < 4) return;
  const PointL from = GetDragState().origin;
  const PointL to = ArcEnd();
  const bool side = CreationOptionOn(CREATION_SIDE);
  // At the first point the path runs the other way: the points change roles and the side
  // option is inverted, which keeps the same quarter.
  PointL segment[4];
  if (m_atStart) {
    QuarterArcBezier(QuarterArcBox(to, from, !side), to, from, segment);
  } else {
    QuarterArcBezier(QuarterArcBox(from, to, side), from, to, segment);
  }
  // The four points of the segment include the anchor the path already had. It is rewritten too,
  // with the drag's origin.
  const int32_t first = m_atStart ? 0 : path->GetPointCount() - 4;
  for (int32_t i = 0; i < 4; ++i) path->SetPoint(first + i, segment[i]);
}

document::CShape* CQuarterArcTool::BuildMultiStepShape(geometry::TransformRecord&) {
  const document::CPathShape* path = Record()->path;
  if (!m_continuing || !path) return nullptr;
  // The result is a copy of the whole path, earlier points included, not just the new segment.
  return foundation::TryNewShared<document::CPathShape>(*path);
}

void CQuarterArcTool::EndMultiStep() {
  m_continuing = false;
  m_atStart = false;
}

// --- Pie ----------------------------------------------------------------------------------------

bool IsAngleOutsideArc(int16_t angle, int16_t start, int16_t end) {
  // When start is not below end, the arc runs through zero: from 2700 to 900, the angle 3000 is
  // inside and 1800 outside. With equal ends no angle counts as outside, which leaves a full
  // ellipse open to any pointer position.
  if (start < end) return angle < start || angle > end;
  return angle > end && angle < start;
}

// Callers cast the result to an ellipse, and the shape type test here is what makes that cast
// valid.
const document::CShape* SingleWarpFreeEllipse(const document::CSelection* selection) {
  if (!selection || document::CountSelected(*selection) != 1) return nullptr;
  const document::CSymbol* symbol = document::GetFirst(*selection);
  if (document::GetSymbolType(symbol) != document::SYMTYPE_GROUP) return nullptr;
  const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
  if (!shape || shape->ShapeType() != document::SHAPE_ELLIPSE) return nullptr;
  // The pie tool maps points back through the matrix alone, which could not undo a warp.
  if (symbol->GetTransform().warps.count() != 0) return nullptr;
  return shape;
}

CPieTool::CPieTool() : CCreationTool(OptionBit(CREATION_ANGLE) | OptionBit(CREATION_SIDE)) {}

void CPieTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, MODE_PIE);
}

int16_t CPieTool::IsAvailable() const {
  // The current tool stays available even if the selection no longer holds a suitable ellipse.
  if (IsCurrent()) return 1;
  const framework::CToolView* view = framework::GetActiveToolView();
  return view && SingleWarpFreeEllipse(&view->selection) ? 1 : 0;
}

void CPieTool::Attach() {
  CCreationTool::Attach();
  TakeUpSelectedEllipse();
}

void CPieTool::OnClick() {
  CCreationTool::OnClick();
  // The click may have changed the selection or the tool, so the ellipse is read again afterwards,
  // and just while this tool is still current.
  if (IsCurrent()) TakeUpSelectedEllipse();
}

bool CPieTool::ShapeGoesIntoSelection() const {
  const document::CSelection* selection = Selection();
  if (!selection && View()) selection = &View()->selection;
  const auto* ellipse =
      static_cast<const document::CEllipseShape*>(SingleWarpFreeEllipse(selection));
  return ellipse && ellipse->Rect() == m_box;
}

// Copies the ellipse's transform, box and arc angles into the tool. Without a suitable selection
// it returns 0 and keeps the values from before.
int16_t CPieTool::TakeUpSelectedEllipse() {
  const document::CSelection* selection = Selection();
  if (!selection && View()) selection = &View()->selection;
  const auto* ellipse =
      static_cast<const document::CEllipseShape*>(SingleWarpFreeEllipse(selection));
  if (!ellipse) return 0;
  const document::CSymbol* symbol = document::GetFirst(*selection);
  geometry::CopyTransform(symbol->GetTransform(), m_transform);
  // Has to precede the angles below, which are measured from the centre of this box.
  m_box = ellipse->Rect();
  if (ellipse->ArcKind() == document::ARC_FULL) {
    // Equal angles mark a full ellipse with no arc chosen yet; BeginsMultiStep replaces them with
    // the angle of the press.
    m_start = m_end = 0;
  } else {
    m_start = AngleOfShapePoint(ellipse->Start());
    m_end = AngleOfShapePoint(ellipse->End());
  }
  return 1;
}

int16_t CPieTool::AngleOfShapePoint(PointL point) const {
  const PointL centre = BoxCentre(m_box);
  return geometry::VectorAngle(point.x - centre.x, point.y - centre.y, 1, 1);
}

int16_t CPieTool::AngleOfPoint(PointL point) const {
  // Back into the ellipse's own coordinates, where its box lies.
  geometry::TransformPointsInverse(&point, 1, m_transform.matrix);
  return AngleOfShapePoint(point);
}

// The point lies on a circle whose radius is half the longer side, not necessarily on the ellipse.
// In a 200 by 100 box, the angle 900 gives a point 100 from the centre, though the ellipse's edge
// is 50 away; what it carries is the direction.
PointL CPieTool::PointAtAngle(int16_t angle) const {
  const PointL centre = BoxCentre(m_box);
  const int32_t radius =
      std::max(geometry::ClampedRectWidthL(m_box), geometry::ClampedRectHeightL(m_box)) / 2;
  return {geometry::ClampToLong(int64_t{centre.x} + geometry::MulCos(angle, radius)),
          geometry::ClampToLong(int64_t{centre.y} + geometry::MulSin(angle, radius))};
}

int16_t CPieTool::BeginsMultiStep() {
  framework::DragState& drag = GetDragState();
  // Reads the press position and must come before the next line, which overwrites the drag's
  // origin with the centre.
  if (m_start == m_end) m_start = m_end = AngleOfPoint(drag.origin);
  drag.origin = BoxCentre(m_box);
  return 0;
}

// One end of the arc stays fixed and the other follows the pointer; the side option makes the
// start the moving one. A pointer outside the arc puts the moving end back where it was, so a pie
// can shrink the arc but not extend it: with 0 to 900, the pointer at 450 gives 0 to 450, and at
// 1200 it stays 0 to 900.
void CPieTool::PieArcPoints(PointL& first, PointL& second) const {
  const bool side = CreationOptionOn(CREATION_SIDE);
  const int16_t fixed = side ? m_end : m_start;
  int16_t moving = AngleOfPoint(GetDragState().current);
  if (IsAngleOutsideArc(moving, m_start, m_end)) moving = side ? m_start : m_end;
  first = PointAtAngle(fixed);
  second = PointAtAngle(moving);
  // Restores the order of start before end, which the arc's direction depends on.
  if (side) std::swap(first, second);
}

void CPieTool::DrawIdleFeedback() {
  if (!HasArea(m_box)) return;
  PointL first, second;
  PieArcPoints(first, second);
  GetDragState().bounds = {first.x, first.y, second.x, second.y};
  graphics::CRenderContext* ctx = ContextOf(this);
  if (!ctx) return;
  SelectFeedbackPen(View(), 5);
  DrawUnder(*ctx, m_transform, [&] { ctx->DrawArc(m_box, first, second, 0, 1); });
}

document::CShape* CPieTool::BuildSymbol(geometry::TransformRecord& transform) {
  if (!HasArea(m_box)) return nullptr;
  PointL first, second;
  // Must run before the angles are stored below, since it reads the old ones to decide whether the
  // pointer is inside the arc.
  PieArcPoints(first, second);
  const bool side = CreationOptionOn(CREATION_SIDE);
  // Repeats the choice made in PieArcPoints, this time to keep the angle itself. Storing it
  // narrows the arc, so the next drag starts from what this one left.
  int16_t moving = AngleOfPoint(GetDragState().current);
  if (IsAngleOutsideArc(moving, m_start, m_end)) moving = side ? m_start : m_end;
  (side ? m_end : m_start) = moving;
  // A closed-up arc is widened to a whole turn, so no pointer angle is outside it next time. Its
  // two points still coincide for this drag, and null is returned below.
  if (m_start == m_end) {
    m_start = 0;
    m_end = 3600;
  }
  geometry::CopyTransform(m_transform, transform);
  if (first == second) return nullptr;
  return foundation::TryNewShared<document::CEllipseShape>(m_box, first, second, document::ARC_PIE);
}

}  // namespace tools
