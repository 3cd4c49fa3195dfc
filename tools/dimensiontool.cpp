/*
 * Makes a dimension in two drags: the first stretches a line between the measured ends, the second
 * places the text, and only then is the dimension added through an operation. m_step (0 idle, 1
 * line, 2 text) decides what the handlers do, and the shared drag state carries the points between
 * them. Feedback is drawn by inversion, so a handler draws before and after it changes a point.
 * Ctrl and Shift flip the angle and direction options for the length of a drag.
 */
#include "tools/dimensiontool.h"

#include "document/dimensiondirection.h"
#include "document/dimensionunits.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/symbolstream.h"
#include "foundation/taskregistry.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "geometry/matrix.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "text/textpage.h"
#include "tools/creationtool.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/runstate.h"
#include "tools/toolcursors.h"

namespace tools {

using framework::GetDragState;
using framework::GetToolState;
using framework::Tracking;
using geometry::PointL;

namespace {

// Entry 0 is shown at once when the steps start over; entries 1 to 3 become the pressed, dragging
// and idle hints.
constexpr uint16_t kFirstHints[4] = {32123, 32124, 32125, 32126};

void SetHints(uint16_t pressed, uint16_t dragging, uint16_t idle) {
  framework::ToolState& state = GetToolState();
  state.pressedHintId = pressed;
  state.draggingHintId = dragging;
  state.idleHintId = idle;
}

// The angle option's state bit becomes 1 exactly when both its bits were 0.
void ToggleAngleOption() {
  // 0 becomes 1 and 1 becomes 0, but 2 and 3 both become 2, so a second toggle undoes the first
  // only while the bit of value 2 is clear.
  CShapeOptionsContext& options = ShapeOptionsContext();
  const uint16_t bits = options.creationOptions & 3;
  const uint16_t next = static_cast<uint16_t>((bits & 2) | (bits == 0 ? 1 : 0));
  options.creationOptions = static_cast<uint16_t>((options.creationOptions & ~3u) | next);
  options.NotifyChange(nullptr);
}

// The bits above the low two are dropped from the result, so the caller has to put them back, as
// ToggleDimensionDirection does.
uint16_t NextOptionBits(uint16_t bits) {
  return static_cast<uint16_t>((bits & 2) | ((bits & 3) == 0 ? 1 : 0));
}

CFeedback Probe(PointL point) {
  CFeedback probe;
  return InitFeedback(probe, point, 1, 1);
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct DimensionToolKept : framework::CStatePart {
  foundation::CStateContext optionsContext;
  uint16_t optionsWord = 0;
};

DimensionToolKept& Kept() {
  return RunState<DimensionToolKept>(RunPart::kDimensionTool);
}

}  // namespace

foundation::CStateContext& DimensionOptionsContext() {
  return Kept().optionsContext;
}

// Writing through this reference tells no listener: code that changes the word has to call
// NotifyChange on DimensionOptionsContext itself.
uint16_t& DimensionOptionsWord() {
  return Kept().optionsWord;
}

// The low two bits must be exactly 1. A value of 3 reads as off until MakeDimensionDirectionApply
// turns it into 1.
bool DimensionDirectionOn() {
  return (DimensionOptionsWord() & 3) == 1;
}

void ToggleDimensionDirection() {
  uint16_t& word = DimensionOptionsWord();
  word = static_cast<uint16_t>((word & ~3u) | NextOptionBits(word & 3));
  DimensionOptionsContext().NotifyChange(nullptr);
}

// Clearing the bit of value 2 brings back the choice kept in the lowest bit: 3 becomes 1 (on), 2
// becomes 0 (off). Listeners are told only when the bit was set.
void MakeDimensionDirectionApply(const foundation::CStateListener* sender) {
  uint16_t& word = DimensionOptionsWord();
  if (!(word & 2)) return;
  word = static_cast<uint16_t>(word & ~2u);
  DimensionOptionsContext().NotifyChange(sender);
}

// Only the low four bits count: 0x12 gives 2, while 0x13 falls back to the aligned kind.
int16_t DimensionKindOfOption(uint16_t option) {
  const uint16_t kind = option & 0x0F;
  return kind == 1 || kind == 2 ? static_cast<int16_t>(kind) : int16_t{document::DIMKIND_ALIGNED};
}

CDimensionTool::CDimensionTool() = default;

CDimensionTool::~CDimensionTool() {
  for (graphics::CursorHolder& holder : m_cursors) graphics::DestroyCursorHandle(holder);
  graphics::DestroyCursorHandle(m_snapCursor);
  graphics::DestroyCursorHandle(m_controlCursor);
}

HCURSOR CDimensionTool::GetCursor() {
  // A kind without a cursor of the tool's own shows the dimension table's (loaded on first use).
  graphics::CursorHolder kinds[3];
  for (size_t i = 0; i < 3; ++i)
    kinds[i] = m_cursors[i].handle
                   ? m_cursors[i]
                   : graphics::CursorHolder{ToolCursor(ToolCursorFamily::kDimension, i), 0};
  return ModeToolCursor(CTool::GetCursor(), framework::GetGuideHitState(),
                        {m_snapCursor, m_controlCursor},
                        static_cast<uint8_t>(DimensionKindOfOption(m_option)), kinds);
}

void CDimensionTool::Activate(HWND window) {
  m_step = 0;
  ApplyModeHints(MODE_DIMENSION);
  // The angle option applies to this tool.
  CShapeOptionsContext& options = ShapeOptionsContext();
  // With this bit set, a key toggle could not be taken back by a second one, so it is cleared
  // before a drag can start.
  if (options.creationOptions & 2) {
    options.creationOptions = static_cast<uint16_t>(options.creationOptions & ~2u);
    options.NotifyChange(this);
  }
  MakeDimensionDirectionApply(this);
  SelectTool(this, window);
  UpdateEditState();
  framework::SetModeText(&framework::GetStatusLine(), MODE_DIMENSION);
}

void CDimensionTool::Release() {
  if (m_step != 0) OnCancel();
  ReleaseTool(this);
}

// Each rule needs something to measure from: step 1 the first end in drag.origin, step 2 the
// dimension already made. Otherwise the tracked point passes unchanged.
PointL CDimensionTool::DimensionPoint() const {
  const framework::DragState& drag = GetDragState();
  if (m_step == 1 && CreationOptionOn(CREATION_ANGLE))
    return ConstrainToAngleStep(drag.origin, drag.tracked);
  if (m_step == 2 && m_dimension.Get() && DimensionDirectionOn())
    return document::ConstrainToDimensionDirection(*m_dimension.Get(), drag.tracked);
  return drag.tracked;
}

// Each flip is recorded in its member, modulo two. Passing those members back as arguments
// therefore restores the options and clears the record: with 1 and 0, the angle option flips back
// and m_toggledAngle returns to 0. DRAG_END and OnCancel rely on this.
void CDimensionTool::ToggleOptions(int16_t ctrl, int16_t shift) {
  if (ctrl) {
    ToggleAngleOption();
    m_toggledAngle = static_cast<int16_t>(m_toggledAngle ^ 1);
  }
  if (shift) {
    ToggleDimensionDirection();
    m_toggledDirection = static_cast<int16_t>(m_toggledDirection ^ 1);
  }
}

// A second call takes off what the first drew, provided m_step, the drag points and the dimension
// are the same in both. At step 0 nothing is drawn.
void CDimensionTool::DrawFeedback() {
  framework::CToolView* view = View();
  graphics::CRenderContext* ctx = view ? view->context : nullptr;
  if (!ctx) return;
  SelectFeedbackPen(view, 2);
  const framework::DragState& drag = GetDragState();
  if (m_step == 1) {
    const PointL line[2] = {drag.origin, drag.current};
    ctx->DrawPolyline(line, 2, false);
    return;
  }
  document::CDimensionSymbol* dimension = m_step == 2 ? m_dimension.Mutable() : nullptr;
  if (!dimension) return;
  // The dimension with its text at the pointer, and the pointer's mark.
  dimension->SetTextPosition(drag.current);
  dimension->Enumerate(*ctx, 0);
  graphics::DrawMark(*ctx, graphics::MARKGLYPH_END_POINT, drag.current);
}

document::CDimensionSymbol* CDimensionTool::CreateDimensionSymbol() const {
  const framework::DragState& drag = GetDragState();
  const document::DimensionSettings& settings = document::DimensionUnitSettings().settings;
  // The value's text: a label of the current text attributes in the settings' unit, drawn in
  // the current fill (black when there is none).
  const graphics::CSolidFill black(graphics::ColorSpec{}, graphics::FILLRULE_ALTERNATE);
  // Without a current fill the label is drawn black, but the dimension's SetAttr3 is then skipped.
  const auto* fill = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>();
  foundation::SharedRef<document::CSymbol> text = text::NewMeasureLabelFromContexts(
      document::DimensionUnit(settings.format), settings.format.prefix, settings.format.suffix,
      fill ? *fill : static_cast<const graphics::CInteriorFill&>(black));
  auto* dimension = foundation::TryNewShared<document::CDimensionSymbol>(
      DimensionKindOfOption(m_option), text.Mutable(), drag.origin, drag.current, drag.raw,
      settings.orientation, settings.angle, settings.hpos, settings.vpos, settings.showText,
      settings.extension, settings.gap, settings.outsideArrowLength, settings.showExtensions,
      settings.outsideArrows);
  // The dimension holds the label alone, so that it takes its format without a copy.
  text.Release();
  if (!dimension) return nullptr;
  dimension->SetTextFormat(settings.format);
  if (const auto* line = foundation::CurrentLineContext().GetObjectAs<graphics::CLineFill>()) {
    dimension->SetAttr1(line, 0);
  }
  if (fill) dimension->SetAttr3(fill, 0);
  return dimension;
}

void CDimensionTool::OnDrag(int16_t phase) {
  framework::DragState& drag = GetDragState();
  switch (phase) {
    case framework::DRAG_BEGIN: {
      // Keys already down at the press count as toggles, just as if they were pressed during the
      // drag.
      ToggleOptions(Tracking().ctrlDown, Tracking().shiftDown);
      if (m_step == 0) {
        if (framework::CToolView* view = View()) {
          document::CSelection* handle = view->SuspendSelectionMarks();
          view->selection.Clear();
          view->selection.Commit();
          view->InvalidateChangedArea(view->selection.TakeRepaintArea(), 0);
          view->ResumeSelectionMarks(handle);
        }
        // The selection is empty by now, so this rebuild leaves the mark list empty too.
        UpdateEditState();
        // What the selection left to repaint is painted before the rubber band is drawn over
        // it: painted later, it would take away a part of the band that the next move then
        // draws back, inverted.
        if (framework::CToolView* view = View(); view && view->Window())
          UpdateWindow(view->Window());
        // Set only after the repaint: if that reaches OnViewRepaint, step 0 draws nothing, whereas
        // step 1 would draw a band from points not yet set for this drag.
        m_step = 1;
      }
      m_moved = 0;
      drag.raw = Tracking().trackPoint.document;
      // The text point keeps to the direction rule from the press on.
      drag.current = m_step == 2 ? DimensionPoint() : drag.tracked;
      if (m_step == 1) drag.origin = drag.current;
      drag.bounds = {drag.current.x, drag.current.y, drag.current.x, drag.current.y};
      MoveCursorToPoint(View(), drag.origin);
      DrawFeedback();
      ShowTrackPosition(this);
      framework::ResetGuideHit();
      break;
    }
    case framework::DRAG_MOVE: {
      const PointL p = DimensionPoint();
      if (p == drag.current) break;
      DrawFeedback();
      drag.raw = Tracking().trackPoint.document;
      drag.bounds = {drag.origin.x, drag.origin.y, p.x, p.y};
      drag.current = p;
      // Once the pointer has left the mark around the origin, coming back does not reset this. A
      // still press leaves it 0 and begins no dimension in step 1; step 2 does not look at it, so
      // a plain click places the text.
      if (!m_moved) m_moved = IsPointOnMark(p, Probe(drag.origin)) ? 0 : 1;
      DrawFeedback();
      ShowTrackPosition(this);
      break;
    }
    case framework::DRAG_END: {
      DrawFeedback();
      if (m_step == 1) {
        // Two ends on one place measure nothing: the dimension is not begun.
        document::CDimensionSymbol* dimension =
            m_moved && drag.origin != drag.current ? CreateDimensionSymbol() : nullptr;
        // A drag out and back onto the origin has m_moved 1 but equal points, so it gives null
        // here, as does a failed creation; both return the tool to step 0.
        if (dimension) {
          m_dimension.Set(dimension);
          m_step = 2;
          SetHints(kDimensionTextHints[0], kDimensionTextHints[1], kDimensionTextHints[2]);
        } else {
          EndSteps();
        }
      } else if (m_step == 2 && m_dimension.Get()) {
        document::CDimensionSymbol* dimension = m_dimension.Mutable();
        if (dimension) {
          dimension->SetTextPosition(drag.current);
          // This reference is taken before the tool drops its own, so the dimension outlives the
          // Release and is still there for the operation.
          foundation::SharedRef<document::CSymbol> held(dimension);
          m_dimension.Release();
          ApplyOperationToOne(this, dimension, kUndoAddTextId, 1);
        }
        EndSteps();
      }
      MoveCursorToPoint(View(), drag.current);
      // Undoes this drag's key toggles once the options are no longer needed, so the next drag
      // starts from the lasting settings.
      ToggleOptions(m_toggledAngle, m_toggledDirection);
      break;
    }
    default:
      break;
  }
  CTool::OnDrag(phase);
  // Back at the first step, its first hint shows.
  if (phase == framework::DRAG_END && m_step == 0) GetToolState().currentHintId = kFirstHints[0];
}

// Draws nothing itself, so the feedback must already be off the screen: once m_dimension is
// released, DrawFeedback cannot repeat the figure to remove it.
void CDimensionTool::EndSteps() {
  m_dimension.Release();
  m_step = 0;
  framework::ToolState& state = GetToolState();
  state.currentHintId = kFirstHints[0];
  SetHints(kFirstHints[1], kFirstHints[2], kFirstHints[3]);
}

// Shifts the whole figure, not one end. With tracked (120, 80) and grip (5, -3) the target is
// (125, 77); from a current point of (100, 70) delta is (25, 7), so an origin of (40, 40) goes to
// (65, 47). Sums are made in 64 bits and clamped, so they cannot overflow.
void CDimensionTool::OnSecondDrag(int16_t phase) {
  if (phase != framework::DRAG_MOVE) return;
  framework::DragState& drag = GetDragState();
  const PointL p = {geometry::ClampToLong(int64_t{drag.tracked.x} + drag.grip.x),
                    geometry::ClampToLong(int64_t{drag.tracked.y} + drag.grip.y)};
  const PointL delta = {geometry::ClampToLong(int64_t{p.x} - drag.current.x),
                        geometry::ClampToLong(int64_t{p.y} - drag.current.y)};
  if (delta.x == 0 && delta.y == 0) return;
  DrawFeedback();
  auto move = [&](PointL q) {
    return PointL{geometry::ClampToLong(int64_t{q.x} + delta.x),
                  geometry::ClampToLong(int64_t{q.y} + delta.y)};
  };
  drag.origin = move(drag.origin);
  drag.current = move(drag.current);
  drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
  if (m_step == 2 && m_dimension.Get()) {
    if (document::CDimensionSymbol* dimension = m_dimension.Mutable()) {
      // The dimension keeps its own anchors, so they get the same delta as drag.origin; its text
      // follows when DrawFeedback places it at drag.current.
      dimension->SetAnchors(move(dimension->GetAnchor1()), move(dimension->GetAnchor2()));
    }
  }
  DrawFeedback();
  ShowTrackPosition(this);
}

// Key 0 flips the angle option, key 1 the direction. The toggle comes before DimensionPoint, so
// the figure takes the new rule at once, without waiting for a move.
void CDimensionTool::OnModifierChanged(int16_t key) {
  if (!HasInputFlag(framework::INPUT_DRAGGING)) return;
  DrawFeedback();
  ToggleOptions(key == 0 ? 1 : 0, key == 1 ? 1 : 0);
  framework::DragState& drag = GetDragState();
  drag.current = DimensionPoint();
  if (m_step == 2) drag.raw = drag.current;
  DrawFeedback();
}

void CDimensionTool::OnCancel() {
  if (HasInputFlag(framework::INPUT_DRAGGING) || m_step == 2) DrawFeedback();
  EndSteps();
  ToggleOptions(m_toggledAngle, m_toggledDirection);
}

void CDimensionTool::OnHover() {
  // Between the two drags the text point follows the pointer as a drag of its own.
  if (m_step == 2 && HoverAsPress(this)) return;
  CTool::OnHover();
}

void CDimensionTool::OnDoubleClick() {
  if (framework::CToolView* view = View()) {
    document::CSelection* handle = view->SuspendSelectionMarks();
    view->selection.Commit();
    view->ResumeSelectionMarks(handle);
  }
}

// The repaint has wiped the feedback, so one call brings it back; without it, the next call meant
// to remove the figure would draw it instead.
void CDimensionTool::OnViewRepaint(framework::CToolView* view) {
  if (view == View() && (m_step == 2 || HasInputFlag(framework::INPUT_DRAGGING))) DrawFeedback();
}

void CDimensionTool::UpdateEditState() {
  CTool::UpdateEditState();
  // The marks the dimension's ends may be placed on: up to two points of the one selected
  // symbol.
  graphics::CMarkList& marks = framework::GlobalMarkList();
  framework::CToolView* view = View();
  {
    graphics::CMarkListGuard guard(marks, view ? view->context : nullptr, 1);
    marks.Clear();
    marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED));
    const document::CSelection* selection = view ? &view->selection : nullptr;
    if (selection && document::CountSelected(*selection) == 1) {
      const document::CSymbol* symbol = document::GetFirst(*selection);
      PointL points[3];
      uint16_t count = 0;
      if (const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol)) {
        if (const document::CPathShape* path = shape->AsPath()) {
          if (path->GetPointCount() > 0) points[count++] = path->GetPoint(0);
          // A closed path offers its first point alone; an open one adds its last, unless that is
          // the same single point.
          if (path->GetPointCount() > 1 && !path->HasClosedMark()) {
            points[count++] = path->GetPoint(path->GetPointCount() - 1);
          }
        } else {
          PointL handles[3];
          const uint16_t n = shape->GetHandles(handles, 3);
          // Handle counts of 1, 2 and 3 yield 1, 2 and 1 marks: beyond two, just the first is
          // used.
          const uint16_t take = n > 2 ? 1 : n;
          for (uint16_t i = 0; i < take; ++i) points[count++] = handles[i];
        }
        // Points read from the shape go through the symbol's transform; those of the branches
        // below are used as they come.
        geometry::TransformPoints(points, count, symbol->GetTransform().matrix);
      } else if (symbol && document::DimensionSnapPoints(*symbol, points)) {
        count = 2;
      } else if (symbol) {
        const geometry::BoundsL& b = symbol->GetShapeBounds();
        if (!geometry::IsRectEmptyL(b)) points[count++] = {b.left, b.top};
      }
      // Points are appended in order: the index is -1 for the empty list, then 0 for a second
      // point.
      for (uint16_t i = 0; i < count; ++i) {
        (void)marks.InsertAfter(int32_t(marks.Count()) - 1, 1, &points[i], 1);
      }
    }
  }
  const bool enabled = HasInputFlag(framework::INPUT_ENABLED);
  marks.SetFlags(static_cast<uint16_t>(enabled ? marks.Flags() | framework::MARKLIST_TOOL_SHOWN
                                               : marks.Flags() & ~framework::MARKLIST_TOOL_SHOWN));
}

}  // namespace tools
