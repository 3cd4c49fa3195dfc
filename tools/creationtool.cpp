/*
 * Turns mouse input into new shapes: a drag is begun, followed and finished in the shared drag
 * state, with the feedback drawn before and after each change to it. Finishing asks the derived
 * tool for a shape, which replaces that of the one selected shape symbol or is inserted as a new
 * symbol. A shape of several steps keeps shapeInProgress set between drags, under one undo group
 * opened at its first press. The edit record, filled from the selection, supplies the open path
 * ends a press can continue and the end-point marks. Edit commands are intercepted so that they
 * fit in with a drawing in progress.
 */
#include "tools/creationtool.h"

#include <cstdlib>

#include "app/editcommands.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/symbollinks.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "framework/eventtarget.h"
#include "framework/mousetracker.h"
#include "framework/toolcontexts.h"
#include "framework/trackposition.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "text/linelengthlabel.h"
#include "tools/feedback.h"
#include "tools/runstate.h"
#include "tools/toolcursors.h"
#include "win/user.h"

namespace tools {

using framework::DRAG_BEGIN;
using framework::DRAG_END;
using framework::DRAG_MOVE;
using framework::GetDragState;
using framework::Tracking;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct CreationToolKept : framework::CStatePart {
  // While false, MoveCursorToPoint returns at once and the pointer stays where the user has it.
  bool positionCursor = true;
  // Set while a creation tool's command runs: the end-point marks then refresh the selection.
  bool inCommand = false;
  // Set while Cut or Delete runs: the end-point marks suspend the view's selection marks
  // around their rebuild, which the removal of the symbols calls.
  bool removing = false;
  // The drag values published last; ShowTrackPosition compares against them so that listeners hear
  // of real changes.
  CDragGeometryContext dragGeometry;
};

CreationToolKept& Kept() {
  return RunState<CreationToolKept>(RunPart::kCreationTool);
}

// The kind-1 probe around a point: the mark of the click tolerance and of path ends.
CFeedback Probe(PointL point) {
  CFeedback probe;
  return InitFeedback(probe, point, 1, 1);
}

document::CSelection* SelectionOf(CCreationTool* tool) {
  return tool->Selection();
}

// The one selected symbol when exactly one is selected and it is a shape symbol.
const document::CSymbol* SingleShapeSymbol(document::CSelection* selection) {
  if (!selection || document::CountSelected(*selection) != 1) return nullptr;
  const document::CSymbol* symbol = document::GetFirst(*selection);
  return document::GetSymbolType(symbol) == document::SYMTYPE_GROUP ? symbol : nullptr;
}

}  // namespace

CDragGeometryContext& DragGeometryContext() {
  return Kept().dragGeometry;
}

void SetCursorPositioning(bool on) {
  Kept().positionCursor = on;
}

bool CursorPositioning() {
  return Kept().positionCursor;
}

// Four option bits are kept, one for each option that SetToolOptionBits walks through. The edit
// record is the shared active one and is not owned by the tool.
CCreationTool::CCreationTool(uint8_t optionBits, framework::CToolOwner* owner)
    : CTool(owner),
      m_optionBits(static_cast<uint8_t>(optionBits & 0x0F)),
      m_record(&ActiveShapeEditRecord()) {}

CCreationTool::~CCreationTool() {
  // ActivateCreationTool registers the tool with both contexts; without the removal they would
  // notify a destroyed object.
  framework::SelectionContext().RemoveListener(this);
  document::ActiveViewContext().RemoveListener(this);
  for (graphics::CursorHolder& holder : m_cursors) graphics::DestroyCursorHandle(holder);
}

HCURSOR CCreationTool::GetCursor() {
  HCURSOR cursor = CTool::GetCursor();
  // The cursors are tried in order: a guide hit wins, then the tool's own cursor, and the entry's
  // cursor comes last, replacing just the plain arrow. The entry's handle is loaded at its first
  // use.
  if (ReplaceHitCursor(cursor, framework::GetGuideHitState(), {SnapCursor(), ControlMarkCursor()}))
    return cursor;
  if (OwnCursor().handle) return OwnCursor().handle;
  if (!m_cursorEntry || cursor != LoadCursor(0, IDC_ARROW)) return cursor;
  if (!m_cursorEntry->handle && m_cursorEntry->resourceId)
    graphics::LoadCursorHandle(*m_cursorEntry);
  return m_cursorEntry->handle ? m_cursorEntry->handle : cursor;
}

bool CCreationTool::Dragging() const {
  // The open group counts too: between the steps of one shape the button is up, yet the drawing
  // goes on.
  return HasInputFlag(framework::INPUT_DRAGGING) || m_groupOpen;
}

// --- The drag --------------------------------------------------------------------------------

void CCreationTool::OnDrag(int16_t phase) {
  framework::DragState& drag = GetDragState();
  switch (phase) {
    case DRAG_BEGIN:
      // This call toggles options when Ctrl or Shift is down at the press; the one at the end of
      // the drag passes zeros and so just reads them.
      drag.constraintMode = ComputeConstraintMode(Tracking().ctrlDown, Tracking().shiftDown);
      BeginCreationDrag();
      framework::ResetGuideHit();
      break;
    case DRAG_MOVE:
      ContinueCreationDrag();
      break;
    case DRAG_END:
      // A plain shape is finished at every release, a shape of several steps just when the tool
      // calls the step final. Otherwise its path and undo group stay open for the next press.
      if (!drag.shapeInProgress || IsStepFinal()) FinishCreation();
      drag.constraintMode = ComputeConstraintMode(0, 0);
      break;
    default:
      break;
  }
  CTool::OnDrag(phase);
}

void CCreationTool::BeginCreationDrag() {
  framework::DragState& drag = GetDragState();
  m_moved = 0;
  drag.raw = Tracking().trackPoint.document;
  drag.bounds = geometry::kEmptyBounds;
  int16_t keepOrigin = 1;
  int16_t continued = 0;
  drag.current = drag.tracked;
  drag.origin = drag.current;
  MoveCursorToPoint(View(), drag.origin);
  if (drag.shapeInProgress) {
    continued = ContinueShape(keepOrigin);
    drag.shapeInProgress = continued;
  } else {
    if (document::CUndoManager* history = document::GetActiveHistory()) {
      // Reached at the first press alone, since later steps take the branch above. One group thus
      // spans the whole shape until EndCreationUndoGroup closes it.
      history->BeginUndoGroup();
      m_groupOpen = true;
    }
    // The view comes back to this tool, not to its default, until the drag ends.
    if (framework::CToolView* view = View(); view && !m_defaultSaved) {
      // The saved flag guards the value: a second pass would store this tool as its own default
      // and lose the real one.
      m_savedDefault = view->DefaultTool();
      m_defaultSaved = true;
      view->SetDefaultTool(this);
    }
    // A press on an open end of the selected path goes on from there. FindOpenPathEnd has then put
    // that path into the record and moved the origin exactly onto its end.
    if (FindOpenPathEnd(drag.origin)) {
      continued = ContinueShape(keepOrigin);
      drag.shapeInProgress = continued ? 1 : 0;
    }
  }
  if (!drag.shapeInProgress) {
    // A new shape starts from an empty record. The selection is cleared as well, because
    // FinishCreation would otherwise find one selected shape symbol and replace its shape; a tool
    // that draws into the selection keeps it.
    ResetShapeEditRecord(*m_record);
    framework::CToolView* view = View();
    document::CSelection* selection = SelectionOf(this);
    if (view && selection && document::CountSelected(*selection) != 0 &&
        !ShapeGoesIntoSelection()) {
      document::CSelection* handle = view->SuspendSelectionMarks();
      selection->Clear();
      selection->Commit();
      view->InvalidateChangedArea(selection->TakeRepaintArea(), 0);
      view->ResumeSelectionMarks(handle);
    }
    UpdateEditState();
    drag.shapeInProgress = BeginsMultiStep();
  }
  if (continued && keepOrigin && m_record->path) {
    // The new segment starts at the path's current point, not at the spot pressed, so that it
    // joins without a gap.
    drag.origin = m_record->path->GetPoint(m_record->currentIndex);
  }
  if (drag.shapeInProgress) UpdateMultiStep();
  // The corners are kept in drag order, not sorted: from (500,300) to (200,100) the bounds are
  // {500,300,200,100}. They are set after the origin has its final value.
  drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
  DrawCreationFeedback(0);
  ShowTrackPosition(this);
}

void CCreationTool::ContinueCreationDrag() {
  framework::DragState& drag = GetDragState();
  const PointL p = ComputeTrackedPoint();
  // An unchanged point returns before any drawing, so the paired feedback calls below always
  // surround a real change.
  if (p == drag.current) return;
  DrawCreationFeedback(0);
  drag.raw = Tracking().trackPoint.document;
  drag.current = p;
  drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
  // Called for its effect: it sets m_moved as soon as the pointer leaves the start, which
  // FinishCreation asks about later.
  HasLeftClickTolerance();
  if (drag.shapeInProgress) UpdateMultiStep();
  DrawCreationFeedback(0);
  ShowTrackPosition(this);
}

PointL CCreationTool::ComputeTrackedPoint() {
  framework::DragState& drag = GetDragState();
  PointL p = Tracking().trackPoint.document;
  // The raw pointer position is tested against the path's other end first; without a hit the
  // tracked point is used. The angle constraint comes last and is measured from the drag's origin.
  if (!(m_record->path && SnapToPathEnd(p, *m_record))) p = drag.tracked;
  if (drag.constraintMode) p = ConstrainToAngleStep(drag.origin, p);
  return p;
}

int16_t SnapToPathEnd(PointL& point, const ShapeEditRecord& record) {
  const document::CPathShape* path = record.path;
  // Closing onto the far end needs at least three points; with two, the way back would lie on the
  // same line.
  if (!path || path->GetPointCount() <= 2) return 0;
  // The candidate is the end opposite the one being drawn. In a path of 5 points, current index 0
  // gives point 4, and current index 4 gives point 0. The caller's point changes just on a hit.
  const PointL candidate =
      record.currentIndex < 1 ? path->GetPoint(path->GetPointCount() - 1) : path->GetPoint(0);
  if (!IsPointOnMark(point, Probe(candidate))) return 0;
  point = candidate;
  return 1;
}

int16_t CCreationTool::HasLeftClickTolerance() {
  // Once set, the answer stays for the rest of the drag: going out and coming back to the start is
  // still a drag, not a click.
  if (m_moved) return 1;
  const framework::DragState& drag = GetDragState();
  m_moved = IsPointOnMark(drag.current, Probe(drag.origin)) ? 0 : 1;
  return m_moved;
}

void CCreationTool::DrawCreationFeedback(int16_t phase) {
  // The pen is selected on every call, since other drawing may have come between. Callers draw
  // once with the old state and once with the new, so nothing that affects the picture may change
  // outside such a pair.
  SelectFeedbackPen(View(), 0);
  if (GetDragState().shapeInProgress) {
    DrawDragFeedback(phase);
  } else {
    DrawIdleFeedback();
  }
}

void CCreationTool::DrawDragFeedback(int16_t) {
  if (View() && View()->context) DrawShapeEditFeedback(*m_record, 0, *View()->context);
}

void CCreationTool::EndCreationUndoGroup() {
  // Must run while shapeInProgress still has its drawing value, because that flag chooses which
  // feedback is drawn. FinishCreation and OnCancel therefore clear it after this call.
  DrawCreationFeedback(0);
  if (m_groupOpen) {
    m_groupOpen = false;
    // A group that took no record is dropped: the history stays as it was.
    if (document::CUndoManager* history = document::GetActiveHistory()) {
      history->EndUndoGroup();
      history->EnforceUndoLimits();
      history->UpdateUndoState();
    }
  }
  if (m_defaultSaved) {
    // The default is put back just when it is still this tool; one that was set in the meantime
    // stays.
    if (framework::CToolView* view = View(); view && view->DefaultTool() == this) {
      view->SetDefaultTool(m_savedDefault);
    }
    m_defaultSaved = false;
    m_savedDefault = nullptr;
  }
}

void CCreationTool::FinishCreation() {
  framework::DragState& drag = GetDragState();
  // A path that holds only the pending handles of a curve: their feedback goes first.
  if (drag.shapeInProgress && m_record->path) {
    const document::CPathShape* path = m_record->path;
    const int32_t n = path->GetPointCount();
    const uint8_t last = n > 0 ? path->GetNodeKind(n - 1) : 0;
    // The first point's kind is not looked at. With three points the test passes when the middle
    // kind is 3 and the last has all bits of 0x83 set; with two points the last alone decides.
    bool handlesOnly = n > 1 && (last & 0x83) == 0x83;
    for (int32_t i = 1; handlesOnly && i < n - 1; ++i) handlesOnly = path->GetNodeKind(i) == 3;
    if (handlesOnly && View() && View()->context) {
      SelectFeedbackPen(View(), 0);
      DrawShapeEditFeedback(*m_record, 1, *View()->context);
    }
  }
  // Closed before the shape is built and inserted: InsertCreatedShape opens a group of its own, so
  // the finished shape does not share one with its steps.
  EndCreationUndoGroup();
  MoveCursorToPoint(View(), drag.current);
  geometry::TransformRecord transform;
  if (drag.shapeInProgress) {
    // Cleared before the insertion changes the selection: OnToolContextChanged fills the record
    // from the selection just while no shape is in progress. From here on the recorded steps also
    // count as dead.
    drag.shapeInProgress = 0;
    // Held for the time of the insertion: a shape that nothing takes goes at the end.
    foundation::SharedRef<document::CShape> shape(BuildMultiStepShape(transform));
    EndMultiStep();
    if (shape) {
      // For a tool that does not draw into the selection, a new shape cleared it at the press, so
      // a single selected symbol here is the one whose path was continued.
      if (SingleShapeSymbol(SelectionOf(this)) && View()) {
        ReplaceSelectedShape(shape.Mutable(), transform);
      } else {
        InsertCreatedShape(shape.Mutable(), transform);
      }
    }
  } else if (HasLeftClickTolerance()) {
    foundation::SharedRef<document::CShape> shape(BuildSymbol(transform));
    if (!shape) return;
    if (ShapeGoesIntoSelection() && SingleShapeSymbol(SelectionOf(this)) && View()) {
      // Built in the selected symbol's own space, under the transform it keeps.
      ReplaceSelectedShape(shape.Mutable(), geometry::TransformRecord{});
    } else {
      InsertCreatedShape(shape.Mutable(), transform);
    }
  }
}

void CCreationTool::ReplaceSelectedShape(document::CShape* shape,
                                         const geometry::TransformRecord& transform) {
  document::CSelection* selection = SelectionOf(this);
  framework::CToolView* view = View();
  if (!selection || !view) return;
  // Selection marks and feedback stay suspended until the new shape is committed and the end marks
  // are rebuilt; they are resumed in reverse order.
  document::CSelection* handle = view->SuspendSelectionMarks();
  SuspendFeedback(0);
  // Recorded before the walk below changes anything, so that the step keeps the old shape.
  RecordUndoBySymbolState(*selection, kUndoAddTextId);
  // The undo step holds the symbol as it was: the new shape goes into a private copy that
  // takes its place in the layer and the selection.
  document::EnumSelection(
      [&](document::CSelection& walked, const document::CSymbol*) -> int16_t {
        document::CSymbol* own = document::ReplaceCurrentSymbol(walked);
        if (!own) return 0;
        document::SetSymbolShape(own, shape);
        // An identity transform is skipped; any other is applied after the new shape is in place,
        // so that it acts on that shape.
        if (!geometry::IsIdentityTransformRecord(transform)) own->Transform(transform);
        return 1;
      },
      *selection);
  selection->Commit();
  RebuildEndPointMarks();
  ResumeFeedback(0);
  view->ResumeSelectionMarks(handle);
}

void CCreationTool::InsertCreatedShape(document::CShape* shape,
                                       const geometry::TransformRecord& transform) {
  document::CGroupSymbol* made = foundation::TryNewShared<document::CGroupSymbol>(shape);
  if (!made) return;
  // Holds the symbol through the calls below; if the insertion fails, this reference is the one
  // that lets it go.
  foundation::SharedRef<document::CSymbol> symbol(made);
  if (!geometry::IsIdentityTransformRecord(transform)) made->Transform(transform);
  // The attributes the user chose last.
  if (const auto* line = foundation::CurrentLineContext().GetObjectAs<graphics::CLineFill>()) {
    made->SetAttr1(line, 0);
  }
  if (const auto* ends = foundation::CurrentLineEndsHolder().GetObjectAs<graphics::CLineEnds>()) {
    made->SetAttr2(ends, 0);
  }
  if (const auto* fill = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>()) {
    made->SetAttr3(fill, 0);
  }
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) history->BeginUndoGroup();
  ApplyOperationToOne(this, made, kUndoAddTextId, 1);
  if (history) {
    history->EndUndoGroup();
    history->UpdateUndoState();
  }
  // With the line-length display on, a straight line gets its length label.
  if (text::LabelFinishedLine(made, View()) && history) history->UpdateUndoState();
  // The inserted symbol was selected, so the record now holds its path and the next press on an
  // open end can continue it.
  SyncShapeEditRecord();
}

// --- The other operations ---------------------------------------------------------------------

void CCreationTool::OnClick() {
  // A click during a shape of several steps ends the shape instead of getting the base tool's
  // handling.
  if (GetDragState().shapeInProgress) {
    FinishCreation();
  } else {
    CTool::OnClick();
  }
}

void CCreationTool::TakeClickAsStep() {
  // Runs the begin and end of a drag at one spot with no move between. The dragging flag is on for
  // the begin and already off when the end phase runs.
  SetInputFlag(framework::INPUT_DRAGGING, true);
  OnDrag(DRAG_BEGIN);
  SetInputFlag(framework::INPUT_DRAGGING, false);
  OnDrag(DRAG_END);
}

void CCreationTool::OnDoubleClick() {
  if (View()) View()->RestoreDefaultTool();
}

void CCreationTool::OnSecondDrag(int16_t phase) {
  if (phase != DRAG_MOVE) return;
  framework::DragState& drag = GetDragState();
  PointL p = Tracking().trackPoint.document;
  // The same choice of point as in a normal move, without the angle constraint, since the whole
  // drag is shifted and not reshaped.
  if (!SnapToPathEnd(p, *m_record)) p = drag.tracked;
  const PointL delta = {p.x - drag.current.x, p.y - drag.current.y};
  if (delta.x == 0 && delta.y == 0) return;
  graphics::CMarkList& marks = framework::GlobalMarkList();
  {
    graphics::CMarkListGuard guard(marks, View() ? View()->context : nullptr, 1);
    // The end-point marks are cleared for the shift, and their shown flag is set again at the end
    // from the tool's enabled state.
    marks.Clear();
    marks.SetFlags(static_cast<uint16_t>(marks.Flags() & ~framework::MARKLIST_TOOL_SHOWN));
  }
  DrawCreationFeedback(0);
  drag.raw = Tracking().trackPoint.document;
  drag.current = p;
  // Origin and current point move by the same amount, so the size stays: origin (40,60) and
  // current (100,100), moved to (110,95), give a delta of (10,-5) and an origin of (50,55).
  drag.origin = {drag.origin.x + delta.x, drag.origin.y + delta.y};
  drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
  if (drag.shapeInProgress) OffsetPending(delta);
  DrawCreationFeedback(0);
  ShowTrackPosition(this);
  const bool enabled = HasInputFlag(framework::INPUT_ENABLED);
  marks.SetFlags(static_cast<uint16_t>(enabled ? marks.Flags() | framework::MARKLIST_TOOL_SHOWN
                                               : marks.Flags() & ~framework::MARKLIST_TOOL_SHOWN));
}

void CCreationTool::OnModifierChanged(int16_t key) {
  if (!HasInputFlag(framework::INPUT_DRAGGING)) return;
  framework::DragState& drag = GetDragState();
  DrawCreationFeedback(0);
  // Key 0 toggles the options that belong to Ctrl, any other key those of Shift. The current point
  // is then computed again, because the new mode can move it while the mouse stands still.
  drag.constraintMode = key == 0 ? ComputeConstraintMode(1, 0) : ComputeConstraintMode(0, 1);
  drag.current = ComputeTrackedPoint();
  drag.bounds = {drag.origin.x, drag.origin.y, drag.current.x, drag.current.y};
  if (drag.shapeInProgress) UpdateMultiStep();
  DrawCreationFeedback(0);
  ShowTrackPosition(this);
}

void CCreationTool::OnCancel() {
  framework::DragState& drag = GetDragState();
  // Cancelling during a drag discards the shape and fills the record from the selection again.
  // Between two steps the shape is finished instead, with the steps taken so far.
  if (HasInputFlag(framework::INPUT_DRAGGING)) {
    EndCreationUndoGroup();
    drag.constraintMode = ComputeConstraintMode(0, 0);
    if (drag.shapeInProgress) {
      drag.shapeInProgress = 0;
      EndMultiStep();
      ResetShapeEditRecord(*m_record);
      SyncShapeEditRecord();
    }
  } else if (drag.shapeInProgress) {
    FinishCreation();
  }
}

void CCreationTool::OnViewRepaint(framework::CToolView* view) {
  if (view != View()) return;
  // Drawn once, not as a pair: the repaint has already wiped the earlier feedback off the view.
  if (GetDragState().shapeInProgress || HasInputFlag(framework::INPUT_DRAGGING)) {
    DrawCreationFeedback(0);
  }
}

void CCreationTool::Release() {
  // Finishing needs the path in the record, so it comes before the reset, and the tool is released
  // last.
  if (GetDragState().shapeInProgress) FinishCreation();
  ResetShapeEditRecord(*m_record);
  framework::SelectionContext().RemoveListener(this);
  document::ActiveViewContext().RemoveListener(this);
  ReleaseTool(this);
}

void CCreationTool::Activate(HWND window) {
  ActivateCreationTool(this, window);
}

void ActivateCreationTool(CCreationTool* tool, HWND window) {
  framework::DragState& drag = GetDragState();
  SelectTool(tool, window);
  // A shape another tool left in progress is not taken over. The flag must be clear before
  // OnToolContextChanged is called below, which otherwise would not fill the record.
  drag.shapeInProgress = 0;
  tool->m_record = &ActiveShapeEditRecord();
  drag.constraintMode = tool->ComputeConstraintMode(0, 0);
  SetToolOptionBits(tool, tool->OptionBits());
  framework::SelectionContext().AddListenerOnce(tool);
  document::ActiveViewContext().AddListenerOnce(tool);
  // Called directly, so that the record and marks match the present selection without waiting for
  // it to change.
  tool->OnToolContextChanged(&framework::SelectionContext());
  drag.lastCreationTool = tool;
}

// --- The creation options ----------------------------------------------------------------------

uint16_t CreationOptionBits(CreationOption option) {
  // Each option has two bits, the low one for on and the high one for blocked. In the word 0x09
  // option 0 reads 1 (on) and option 1 reads 2 (off and blocked).
  return static_cast<uint16_t>((ShapeOptionsContext().creationOptions >> (2 * option)) & 3);
}

bool CreationOptionOn(CreationOption option) {
  // A blocked option counts as off even when its low bit is set, which reads as 3.
  return CreationOptionBits(option) == 1;
}

int32_t CornerRounding() {
  const CShapeOptionsContext& options = ShapeOptionsContext();
  if ((options.cornerOptions & 3) != 1) return 0;
  // Doubled in 64 bits and then clamped, so a very large radius cannot overflow; a radius of 50
  // gives 100.
  return geometry::ClampToLong(2 * int64_t{options.cornerRadius});
}

void SetToolOptionBits(CCreationTool* tool, uint8_t optionBits) {
  tool->SetOptionBits(optionBits);
  CShapeOptionsContext& options = ShapeOptionsContext();
  foundation::CStateContext::BatchToken token = options.BeginBatch();
  uint16_t word = options.creationOptions;
  for (int option = 0; option < 4; ++option) {
    // Just the blocked bit changes, so an option keeps its on state for the next tool that
    // declares it. A tool with bits 0011 blocks options 2 and 3, which sets 0x20 and 0x80 in the
    // word.
    const uint16_t blocked = static_cast<uint16_t>(2u << (2 * option));
    word = (tool->OptionBits() >> option) & 1 ? static_cast<uint16_t>(word & ~blocked)
                                              : static_cast<uint16_t>(word | blocked);
  }
  // Announced even when the word stays: the option buttons are the current tool's, and
  // another tool has become current.
  options.creationOptions = word;
  options.NotifyChange(tool);
  options.EndBatch(token, tool);
}

// Returns whether the drag is constrained and, for a key passed as down, first toggles the options
// tied to it. With both arguments 0 nothing is toggled and the current state is returned.
int16_t CCreationTool::ComputeConstraintMode(int16_t ctrl, int16_t shift) {
  CShapeOptionsContext& options = ShapeOptionsContext();
  auto declares = [this](CreationOption option) { return (m_optionBits >> option) & 1; };
  auto state = [](CreationOption option) -> int16_t { return CreationOptionBits(option) & 1; };
  auto plain = [&]() -> int16_t {
    if (declares(CREATION_ANGLE)) return state(CREATION_ANGLE);
    if (declares(CREATION_SQUARE)) return state(CREATION_SQUARE);
    // A tool that declares neither option is constrained for as long as Ctrl is held.
    return Tracking().ctrlDown ? 1 : 0;
  };
  const int16_t before = plain();
  if (!ctrl && !shift) return before;
  foundation::CStateContext::BatchToken token = options.BeginBatch();
  const uint16_t old = options.creationOptions;
  // The low bit becomes 1 only when both bits were 0: a blocked option goes off, never on.
  auto toggle = [&](CreationOption option) {
    if (!declares(option)) return;
    const uint16_t bits = CreationOptionBits(option);
    // The values 0, 1, 2 and 3 become 1, 0, 2 and 2.
    const uint16_t next = static_cast<uint16_t>((bits & 2) | (bits == 0 ? 1 : 0));
    const int shift2 = 2 * option;
    options.creationOptions =
        static_cast<uint16_t>((options.creationOptions & ~(3u << shift2)) | (next << shift2));
  };
  if (ctrl) {
    toggle(CREATION_ANGLE);
    toggle(CREATION_SQUARE);
  }
  if (shift) {
    toggle(CREATION_SIDE);
    toggle(CREATION_CENTRE);
  }
  // Listeners are told once for all toggles together, and not at all when the tool declares none
  // of the options concerned.
  if (options.creationOptions != old) options.NotifyChange(this);
  options.EndBatch(token, this);
  // Shift alone changes the side and centre options, which have no part in the constraint, so the
  // earlier answer still holds.
  if (!ctrl) return before;
  if (declares(CREATION_SQUARE)) return state(CREATION_SQUARE);
  if (declares(CREATION_ANGLE)) return state(CREATION_ANGLE);
  return 1;
}

void CCreationTool::OnToolContextChanged(foundation::CStateContext* context) {
  if (context == &framework::SelectionContext()) {
    // During a shape the record holds the path being built; filling it from the selection would
    // throw that path away.
    if (!GetDragState().shapeInProgress) SyncShapeEditRecord();
    return;
  }
  if (context == &document::ActiveViewContext()) {
    // Another drawing became active: the record starts again from its selection, so that no
    // entry of the drawing left behind can be continued into this one.
    if (document::GetActiveView() && !GetDragState().shapeInProgress &&
        !HasInputFlag(framework::INPUT_DRAGGING)) {
      m_record = &ActiveShapeEditRecord();
      SyncShapeEditRecord();
    }
    return;
  }
  CTool::OnToolContextChanged(context);
}

// --- The edit record and the end-point marks -------------------------------------------------

void CCreationTool::SyncShapeEditRecord() {
  const document::CSymbol* single = SingleShapeSymbol(SelectionOf(this));
  const document::CShape* shape = document::GetShapeOfShapeSymbol(single);
  // The record ends up with one entry for a single selected shape symbol and with none otherwise,
  // so path ends are offered just for that symbol.
  ResetShapeEditRecord(*m_record);
  if (shape) {
    auto entry = std::make_unique<EditEntry>();
    InitEditEntry(*m_record, const_cast<document::CShape*>(shape), *entry);
    InsertEditEntry(nullptr, std::move(entry), m_record->entries);
  }
  RebuildEndPointMarks();
}

void CCreationTool::RebuildEndPointMarks() {
  // Suspends the selection marks just while Cut or Delete runs. Declared before the mark-list
  // guard, it is destroyed after it, so the selection marks come back once the guard has ended.
  struct SelectionMarks {
    explicit SelectionMarks(framework::CToolView* v) : view(Kept().removing ? v : nullptr) {
      if (view) handle = view->SuspendSelectionMarks();
    }
    ~SelectionMarks() {
      if (view) view->ResumeSelectionMarks(handle);
    }
    framework::CToolView* view;
    document::CSelection* handle = nullptr;
  } selectionMarks(View());
  graphics::CMarkList& marks = framework::GlobalMarkList();
  graphics::CMarkListGuard guard(marks, View() ? View()->context : nullptr, 1);
  marks.Clear();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED));
  auto add = [&marks](PointL p) {
    // Ends that share a position get one mark, so a path that returns to its start without being
    // closed shows a single one.
    for (uint16_t i = 0; i < marks.Count(); ++i) {
      if (marks.Position(i) == p) return;
    }
    (void)marks.InsertAfter(int32_t(marks.Count()) - 1, graphics::MARKGLYPH_END_POINT, &p, 1);
  };
  for (const std::unique_ptr<EditEntry>& entry : m_record->entries) {
    const document::CPathShape* path = document::AsPathShape(entry->shape.Get());
    if (!path || document::IsShapeClosed(path) || path->GetPointCount() == 0) continue;
    add(path->GetPoint(0));
    add(path->GetPoint(path->GetPointCount() - 1));
    // The first open path with points supplies the marks; later entries are not looked at.
    break;
  }
  // No open path was found. One selected symbol is then marked at the top left of its bounds,
  // unless these are empty; with any other number selected, a running command commits the
  // selection again.
  if (marks.Count() == 0) {
    document::CSelection* selection = SelectionOf(this);
    if (selection && document::CountSelected(*selection) == 1) {
      const document::CSymbol* symbol = document::GetFirst(*selection);
      if (symbol) {
        const BoundsL& b = symbol->GetShapeBounds();
        if (!geometry::IsRectEmptyL(b)) add({b.left, b.top});
      }
    } else if (Kept().inCommand && selection && View()) {
      document::CSelection* handle = View()->SuspendSelectionMarks();
      selection->Commit();
      View()->ResumeSelectionMarks(handle);
    }
  }
  // Whether the marks show follows the tool's enabled state, whatever the flag was before.
  const bool enabled = HasInputFlag(framework::INPUT_ENABLED);
  marks.SetFlags(static_cast<uint16_t>(enabled ? marks.Flags() | framework::MARKLIST_TOOL_SHOWN
                                               : marks.Flags() & ~framework::MARKLIST_TOOL_SHOWN));
}

int16_t CCreationTool::FindOpenPathEnd(PointL& point) {
  for (const std::unique_ptr<EditEntry>& entry : m_record->entries) {
    const document::CPathShape* path = document::AsPathShape(entry->shape.Get());
    if (!path || document::IsShapeClosed(path) || path->GetPointCount() == 0) continue;
    // The first point is tried before the last, so a press within reach of both continues from
    // index 0.
    const int32_t ends[2] = {0, path->GetPointCount() - 1};
    for (int32_t index : ends) {
      const PointL end = path->GetPoint(index);
      if (!IsPointOnMark(point, Probe(end))) continue;
      document::CShape* own = entry->shape.Mutable();
      document::CPathShape* edited = own ? own->AsPath() : nullptr;
      if (!edited) return 0;
      // All three indices start at the end that was hit; a current index below 1 later tells
      // SnapToPathEnd to aim for the last point.
      m_record->startIndex = m_record->endIndex = m_record->currentIndex =
          static_cast<int16_t>(index);
      m_record->path = edited;
      m_record->pendingOffset = {0, 0};
      // The caller's point becomes the exact end, removing the small offset the click tolerance
      // allows.
      point = end;
      return 1;
    }
  }
  return 0;
}

// --- Commands ---------------------------------------------------------------------------------

int16_t CCreationTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  return CreationToolHandleEvent(this, id, code, control, sender);
}

int16_t CreationToolHandleEvent(CCreationTool* tool, uint16_t id, uint16_t code, CWnd* control,
                                framework::CEventRouter* sender) {
  using framework::EVT_EXECUTE;
  using framework::EVT_QUERY;
  using framework::EVT_QUERY_CHECKED;
  // The edit commands go to the edit pipeline; anything else to the tool base.
  auto handOn = [&]() {
    if (id / 256 == app::EditCommandGroup) return app::ExecuteEditCommand(tool, id, code);
    return tool->CToolBase::HandleEvent(id, code, control, sender);
  };
  // Needs an active view, this tool as the current one and one of three codes; everything else is
  // handed on with neither flag set.
  const bool taken = document::GetActiveView() && tool->IsCurrent() &&
                     (code == EVT_EXECUTE || code == EVT_QUERY || code == EVT_QUERY_CHECKED);
  if (!taken) return handOn();
  const foundation::CEditStateContext& edit = foundation::EditStateContext();
  CShapeOptionsContext& options = ShapeOptionsContext();
  // The destructor clears the flag on every return path, including those that hand the command on.
  // RebuildEndPointMarks reads it during the command.
  struct CommandScope {
    CommandScope() { Kept().inCommand = true; }
    ~CommandScope() { Kept().inCommand = false; }
  } scope;
  switch (id) {
    case app::EDIT_UNDO:
    case app::EDIT_REDO: {
      // Undo asks the active view and Redo the edit state. An execute that is not possible returns
      // 0 without reaching the pipeline, and a checked query is handed on.
      const int16_t can = id == app::EDIT_UNDO ? int16_t(app::CanUndoInActiveView()) : edit.canRedo;
      if (code != EVT_EXECUTE) return code == EVT_QUERY ? can : handOn();
      return can ? handOn() : 0;
    }
    case app::EDIT_CUT:
    case app::EDIT_DELETE: {
      if (code != EVT_EXECUTE) return handOn();
      // Set around the whole command, because the removal changes the selection and so leads back
      // into RebuildEndPointMarks.
      Kept().removing = true;
      const int16_t result = handOn();
      Kept().removing = false;
      return result;
    }
    case app::EDIT_SELECT_ALL:
      if (code != EVT_EXECUTE) return handOn();
      // Finished first, so that the shape is a symbol in the layer before everything is selected.
      if (framework::GetDragState().shapeInProgress) tool->FinishCreation();
      if (framework::CToolView* view = tool->View()) {
        document::CSelection* handle = view->SuspendSelectionMarks();
        view->SelectAll(Tracking().shiftDown);
        view->ResumeSelectionMarks(handle);
        view->RestoreDefaultTool();
      }
      return 1;
    case CMD_ROUNDED_CORNERS:
      if (code == EVT_QUERY_CHECKED) return static_cast<int16_t>(options.cornerOptions & 3);
      if (code == EVT_QUERY) return 1;
      // Replaces the two low bits and keeps the rest: 0 becomes 1, and 1, 2 or 3 becomes 0.
      options.cornerOptions = static_cast<uint16_t>((options.cornerOptions & ~3u) |
                                                    ((options.cornerOptions & 3) == 0 ? 1 : 0));
      options.NotifyChange(nullptr);
      return 1;
    case CMD_STAR:
      if (code == EVT_QUERY_CHECKED) return static_cast<int16_t>(options.starOptions & 1);
      if (code == EVT_QUERY) return 1;
      framework::ToggleStarOption();
      return 1;
    default:
      return handOn();
  }
}

// --- Shared operations ------------------------------------------------------------------------

int16_t ApplyOperationToOne(framework::CToolBase* target, document::CSymbol* symbol,
                            uint16_t textId, int16_t select) {
  // Gives 0, with nothing inserted, without a target, view, symbol or current layer. When the
  // insertion itself fails, the suspended marks and feedback are still resumed before 0 is
  // returned.
  framework::CToolView* view = target ? target->View() : nullptr;
  if (!view || !symbol) return 0;
  document::CLayer* layer = view->CurrentLayer();
  if (!layer) return 0;
  document::CSelection* handle = view->SuspendSelectionMarks();
  target->SuspendFeedback(0);
  document::SymbolNode* node =
      document::InsertSymbolInLayer(nullptr, symbol, &layer->Symbols(), nullptr, textId, view);
  if (node && select) {
    // The selection addresses a layer by its index, so the current layer is searched for in the
    // page; without a page the index stays 0.
    uint16_t index = 0;
    if (document::CPage* page = view->Page()) {
      while (index < page->LayerCount() && page->LayerAt(index) != layer) ++index;
    }
    view->selection.Clear();
    view->selection.SelectNode(index, layer->Symbols(), node);
    view->selection.Commit();
  }
  target->ResumeFeedback(0);
  view->ResumeSelectionMarks(handle);
  if (!node) return 0;
  if (document::CUndoManager* history = document::GetActiveHistory()) {
    // Set just when it is not yet set, and after a successful insertion.
    if (!history->Modified()) history->SetModified(1);
  }
  target->UpdateEditState();
  return 1;
}

void ShowTrackPosition(CTool* tool) {
  framework::CToolView* view = tool->View();
  const framework::DragState& drag = GetDragState();
  // The two corners are converted one by one and keep their drag order, so left may be greater
  // than right in the published bounds too.
  const PointL origin = framework::FromPageOrigin({drag.bounds.left, drag.bounds.top}, view);
  const PointL corner = framework::FromPageOrigin({drag.bounds.right, drag.bounds.bottom}, view);
  const BoundsL bounds = {origin.x, origin.y, corner.x, corner.y};
  framework::PublishTrackPosition(framework::FromPageOrigin(drag.tracked, view), bounds, view);
  framework::CReadoutContext& readout = framework::ReadoutContext();
  // The readout is announced when its kind changes, not on every move.
  if (readout.kind != tool->ReadoutKind()) {
    readout.kind = tool->ReadoutKind();
    readout.NotifyChange(tool);
  }
  CDragGeometryContext& geometryContext = DragGeometryContext();
  foundation::CStateContext::BatchToken token = geometryContext.BeginBatch();
  const PointL o = framework::FromPageOrigin(drag.origin, view);
  const PointL c = framework::FromPageOrigin(drag.current, view);
  // The first call while no drag is marked as running publishes even if the numbers equal those of
  // the last drag.
  if (o != geometryContext.origin || c != geometryContext.current ||
      !(bounds == geometryContext.bounds) || !geometryContext.dragRunning) {
    geometryContext.origin = o;
    geometryContext.current = c;
    geometryContext.bounds = bounds;
    geometryContext.dragRunning = 1;
    geometryContext.NotifyChange(nullptr);
  }
  geometryContext.EndBatch(token, nullptr);
}

int16_t HoverAsPress(CTool* tool) {
  framework::CToolView* view = tool->View();
  if (!view) return 0;
  uint16_t flags = 0;
  // The modifier keys are turned back into track flags, so that the simulated press sees the same
  // Ctrl and Shift state as a real one.
  if (Tracking().shiftDown) flags |= framework::TRACK_SHIFT;
  if (Tracking().ctrlDown) flags |= framework::TRACK_CONTROL;
  const framework::TrackPoints points = Tracking().trackPoint;
  framework::ButtonDown(view->Window(), 0, flags, points, tool);
  return 1;
}

void MoveCursorToPoint(framework::CToolView* view, PointL point) {
  if (!view || !Kept().positionCursor || Tracking().buttonJustPressed) return;
  // With any message waiting the pointer is left alone, so that it is not pulled back while newer
  // input is still to be handled.
  MSG waiting;
  // Looked at only: what waits stays in the queue for the loop.
  if (PeekMessage(&waiting, 0, 0, 0, PM_NOREMOVE)) return;
  PointL device = point;
  view->Tracker().Mapping().Transform().ObjectToDevicePoints(&device, 1);
  // The coordinates are narrowed to 16 bits below, where 40000 would become -25536 and throw the
  // pointer to the wrong side.
  if (!geometry::IsInDeviceRange(device)) return;
  POINT screen = {static_cast<int16_t>(device.x), static_cast<int16_t>(device.y)};
  ClientToScreen(view->Window(), &screen);
  SetCursorPos(screen.x, screen.y);
}

}  // namespace tools
