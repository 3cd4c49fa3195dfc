/*
 * Turns clicks and drags into changes of the selection and its symbols, for tools that work in
 * pairs. A click selects, or hands the view to the partner when it falls on what is already
 * selected. In the rotate and skew tool the press chooses between dragging the centre, a handle,
 * the selection or a rubber band, and later phases follow that choice until the release or a
 * cancel. The drag state and the mark list are global. The feedback box is drawn in XOR, so it
 * must be drawn again unchanged before its matrix, box or pen changes.
 */
#include "tools/ribbontool.h"

#include <algorithm>

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/handletransform.h"
#include "app/mainmenu.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/walksteps.h"
#include "foundation/statecontext.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/toolcontexts.h"
#include "framework/toolstate.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "tools/modetable.h"
#include "tools/ribboncommands.h"
#include "tools/runstate.h"
#include "tools/selectionhandles.h"
#include "tools/selecttool.h"

namespace tools {

using framework::GetDragState;

namespace {

bool PointInBounds(geometry::PointL p, const geometry::BoundsL& b) {
  return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
}

}  // namespace

// A missing partner is stored as the tool itself, so m_partner is not null and m_partner != this
// is the test for a real one. A nonzero pair flag makes a hit click select exclusively.
CRibbonTool::CRibbonTool(CRibbonTool* partner, uint16_t pairFlag)
    : m_partner(partner ? partner : this), m_pairFlag(pairFlag) {}

// The state context would otherwise keep a pointer to a destroyed listener.
CRibbonTool::~CRibbonTool() {
  FollowSelectionState(false);
}

void CRibbonTool::FollowSelectionState(bool follow) {
  if (follow == m_following) return;
  m_following = follow;
  if (follow) {
    foundation::SelectionStateContext().AddListener(this);
  } else {
    foundation::SelectionStateContext().RemoveListener(this);
  }
}

void CRibbonTool::OnToolContextChanged(foundation::CStateContext* context) {
  if (context == &framework::ReadoutContext()) {
    SetReadoutKind(framework::ReadoutContext().kind);
    return;
  }
  CTool::OnToolContextChanged(context);
}

void CRibbonTool::OnChange(foundation::CStateContext* context) {
  OnToolContextChanged(context);
  if (context == &foundation::SelectionStateContext() && !m_updating) Refresh();
}

// The earlier value is put back instead of false: a nested call saves true and restores true, so
// the guard holds until the outermost call returns.
void CRibbonTool::UpdateEditState() {
  const bool updating = m_updating;
  m_updating = true;
  CTool::UpdateEditState();
  m_updating = updating;
}

int16_t CRibbonTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter* sender) {
  if (int16_t answer = 0; AnswersOwnButtonQuery(this, id, code, answer)) return answer;
  return HandleRibbonToolEvent(this, id, code, control, sender);
}

// True means that an exclusive tool hit a symbol already selected; nothing has changed then, and
// OnClick may hand over to the partner. In the other cases the answer is false. A miss clears the
// selection when the pair flag is set and leaves it alone when it is not.
bool CRibbonTool::HitClick(framework::CToolView& view, document::CSelection& selection) {
  document::SymbolList* list = nullptr;
  const document::CSymbol* hit =
      app::HitSelectableSymbol(view, *view.context, GetDragState().tracked, &list);
  // A selected symbol hit by a tool that selects exclusively counts as a click on the
  // selection.
  if (hit && m_pairFlag && selection.IsSelected(hit)) return true;
  if (!hit && !m_pairFlag) return false;
  document::CSelection* held = view.SuspendSelectionMarks();
  if (!hit) {
    app::DeselectAllSymbols(selection);
  } else if (m_pairFlag) {
    app::SelectOnlySymbol(view, *list, hit);
  } else if (document::SymbolNode* node = list->Find(hit)) {
    selection.SelectInList(*list, node);
  }
  selection.Commit();
  view.ResumeSelectionMarks(held);
  return false;
}

void CRibbonTool::OnClick() {
  framework::CToolView* view = View();
  if (!view) return;
  UpdateEditState();
  const document::CSelection* selection = Selection();
  // Taken before the click can change the selection, so the test near the end of the method asks
  // about the old one: the click that first selects a symbol does not call the partner, a second
  // one on it can.
  const bool onSelection = selection && document::CountSelected(*selection) > 0 &&
                           PointInBounds(GetDragState().tracked, selection->selBounds);
  // Control with Shift is tried before Control alone, whose test holds for both; when no second
  // partner takes over, the click goes on to the plain Control case.
  const bool ctrl = framework::Tracking().ctrlDown != 0;
  // Control and Shift on the selection: the view's second partner takes over.
  if (onSelection && ctrl && framework::Tracking().shiftDown &&
      SwitchToSecondPartnerTool(view, 1)) {
    return;
  }
  // Control on the selection: the partner takes over, the selection stays.
  if (onSelection && ctrl && m_partner != this && m_partner->AgreesToTakeOver()) {
    view->SetTool(m_partner, 0);
    return;
  }
  // The hit mode, turned round while Alt is held: the frontmost symbol under the point.
  const bool alt = GetKeyState(VK_MENU) < 0;
  // The two differ when exactly one holds: mode on without Alt, or mode off with Alt, gives a hit
  // click.
  const bool hitMode = (framework::ClickHitMode() != 0) != alt;
  SetToolFlag(framework::TOOL_HIT_CLICK, m_pairFlag && hitMode);
  if (hitMode && view->context && Selection()) {
    if (HitClick(*view, *Selection()) && m_partner != this && m_partner->AgreesToTakeOver()) {
      view->SetTool(m_partner, 0);
      return;
    }
    UpdateEditState();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    if (View() == view && view->SelectedTool() == this) Refresh();
    return;
  }
  view->SelectAtPoint(GetDragState().tracked, ctrl ? 1 : 0);
  UpdateEditState();
  if (ctrl && (!Selection() || document::CountSelected(*Selection()) == 0)) {
    view->RestoreDefaultTool();
    return;
  }
  // SelectAtPoint may end with another tool in the view; this one must then leave the marks alone.
  if (View() != view || view->SelectedTool() != this) return;
  if (onSelection && m_partner != this && m_partner->AgreesToTakeOver()) {
    view->SetTool(m_partner, 0);
    return;
  }
  Refresh();
}

void CRibbonTool::OnDoubleClick() {
  framework::CToolView* view = View();
  if (!view) return;
  // The partner comes first, whether or not something is selected; if it declines, a selection
  // keeps this tool and an empty one leads to the select tool.
  if (m_partner != this && m_partner->AgreesToTakeOver()) {
    view->SetTool(m_partner, 0);
    return;
  }
  if (Selection() && document::CountSelected(*Selection()) > 0) return;
  // Without the program's select tool (a view of its own), the view's default tool.
  if (!SwitchToSelectTool(view) && !ProgramSelectTool()) view->RestoreDefaultTool();
}

// --- Rotate/Skew ------------------------------------------------------------------------

void CRotateSkewTool::Activate(HWND window) {
  ApplyModeHints(MODE_ROTATE_SKEW);
  // Refresh does nothing unless this is the view's selected tool, so SelectTool comes first.
  SelectTool(this, window);
  FollowSelectionState(true);
  Refresh();
  framework::SetModeText(&framework::GetStatusLine(), MODE_ROTATE_SKEW);
  // The panes' buttons show the ribbon tool pressed.
  app::ScheduleControlRefresh();
}

void CRotateSkewTool::Release() {
  // Listening stops before the marks are cleared, so that a selection change cannot make Refresh
  // put them back.
  FollowSelectionState(false);
  HideCentre();
  {
    graphics::CMarkList& marks = framework::GlobalMarkList();
    graphics::CMarkListGuard guard(marks, View() ? View()->context : nullptr, 1);
    marks.Clear();
  }
  ReleaseRibbonTool(this);
}

// The current tool agrees without a look at the selection. Otherwise refusing either rotation or
// skewing is enough for 0, as the tool shows handles for both.
int16_t CRotateSkewTool::AgreesToTakeOver() const {
  if (IsCurrent()) return 1;
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  if (!view || document::CountSelected(view->selection) == 0) return 0;
  return (document::SelectionRestrictionMask(view->selection) & (kRefusesRotate | kRefusesSkew))
             ? 0
             : 1;
}

// Moves and copies pass a null commitTo and use just the computed transform; a release without
// Duplicate passes the view, so that ComputeHandleTransform carries the change into it. Without a
// handle the answer is false and the transform stays untouched.
bool CRotateSkewTool::HandleDragTransform(geometry::TransformRecord& transform,
                                          document::CViewRecord* commitTo) {
  document::CSelection* selection = Selection();
  if (!selection || !m_handle) return false;
  framework::DragState& drag = GetDragState();
  app::HandleDragState d;
  d.origin = drag.origin;
  d.current = drag.current;
  // The box is the one from the press, not the last feedback, so each move is computed afresh and
  // rounding does not add up.
  d.anchor = m_dragBounds;
  d.selection = m_dragBounds;
  d.control = m_control;
  d.pivot = d.oldPivot = Pivot();
  d.constraint = app::RotationConstraintPreference();
  app::ComputeHandleTransform(d, m_handle, transform, commitTo);
  return true;
}

// The pen depends on m_plainDrag, so it has to be the same, like the matrix and m_feedbackBox, for
// the drawing that erases. If the push fails nothing is drawn and nothing popped.
void CRotateSkewTool::DrawTurnFeedback(const geometry::AffineMatrix& matrix) {
  framework::CToolView* view = View();
  if (!view || !view->context) return;
  // The box under the drag's transformation, in XOR: drawn again, it goes.
  SelectFeedbackPen(view, m_plainDrag == PLAIN_BAND ? 2 : 3);
  if (view->context->PushTransform(matrix)) {
    view->context->DrawRectangle(m_feedbackBox);
    (void)view->context->PopTransform();
  }
}

// The flag keeps a second call from drawing the box back onto the screen.
void CRotateSkewTool::EraseTurnFeedback() {
  if (!m_feedbackShown) return;
  DrawTurnFeedback(m_feedbackMatrix);
  m_feedbackShown = false;
}

void CRotateSkewTool::OnDrag(int16_t phase) {
  CRibbonTool::OnDrag(phase);
  framework::CToolView* view = View();
  document::CSelection* selection = Selection();
  if (!view || !selection) return;
  framework::DragState& drag = GetDragState();
  if (phase != framework::DRAG_BEGIN && m_centreDrag) {
    TrackCentreDrag(phase);
    return;
  }
  if (phase == framework::DRAG_BEGIN) {
    m_handle = 0;
    m_plainDrag = PLAIN_NONE;
    m_feedbackShown = false;
    graphics::CMarkList& marks = framework::GlobalMarkList();
    // No handle catches the pointer while it drags: the tracked point follows the grid.
    marks.SetFlags(static_cast<uint16_t>(marks.Flags() & ~framework::MARKLIST_TOOL_SHOWN));
    if (BeginCentreDrag(framework::Tracking().trackPoint.document)) return;
    const geometry::PointL p = framework::Tracking().trackPoint.document;
    // The global list may hold marks of another kind, whose positions and kinds mean nothing here;
    // a press that hits no handle becomes a plain drag.
    const bool handles =
        marks.ListKind() == HANDLES_ROTATE_SKEW && document::CountSelected(*selection) > 0;
    // The handles catch the press at the size this view shows them.
    if (view->context) graphics::SetGlyphUnit(*view->context);
    const int32_t hit = handles ? marks.HitTest(-1, {p.x, p.y, p.x, p.y}, -1) : -1;
    if (hit < 0) {
      BeginPlainDrag(p);
      return;
    }
    m_handle = marks.Kind(uint16_t(hit));
    // A corner turns from where it was pressed; a side skews about the opposite side, which
    // stays where it is.
    const uint8_t kind = uint8_t(m_handle >> 8);
    const bool side = kind == app::HANDLE_TOP || kind == app::HANDLE_BOTTOM ||
                      kind == app::HANDLE_LEFT || kind == app::HANDLE_RIGHT;
    // Eight handles run round the box, so the opposite one is four further: 1 gives 5, and 6 gives
    // 10 % 8 = 2. With another count the pressed handle's own position is the origin.
    drag.origin = side && marks.Count() == 8 ? marks.Position(uint16_t((hit + 4) % 8))
                                             : marks.Position(uint16_t(hit));
    m_control = framework::Tracking().ctrlDown != 0;
    selection->Commit();
    m_dragBounds = m_feedbackBox = selection->selBounds;
    // Shift at the start leaves turned copies (Duplicate Mode) for this drag.
    m_optionsAtDrag = SelectOptions();
    if (framework::Tracking().shiftDown) ToggleDuplicateOption();
    return;
  }
  if (m_plainDrag != PLAIN_NONE) {
    TrackPlainDrag(phase);
    return;
  }
  // Reached, for one, after OnCancel has dropped the handle while the button is still down: the
  // rest of the drag just keeps the handles shown.
  if (!m_handle) {
    ShowHandles();
    return;
  }
  // The grabbed handle follows the tracked point; Control acts on the turn itself.
  drag.current = drag.tracked;
  if (phase == framework::DRAG_MOVE) {
    // The turned or skewed box follows the pointer.
    geometry::TransformRecord transform;
    if (!HandleDragTransform(transform, nullptr)) return;
    EraseTurnFeedback();
    m_feedbackMatrix = transform.matrix;
    DrawTurnFeedback(m_feedbackMatrix);
    m_feedbackShown = true;
    geometry::FreeTransformExtras(transform.warps);
    return;
  }
  if (phase != framework::DRAG_END) return;
  EraseTurnFeedback();
  geometry::TransformRecord transform;
  if ((SelectOptions() & SELECTOPTION_DUPLICATE) != 0) {
    // Copies of the selection take the turn and the originals stay: the copies are recorded
    // after the change, as one step "&Undo Duplicate".
    document::SymbolList originals;
    // The originals are collected before PasteSymbols, after which the selection is the copies and
    // ApplyTransformToSelection turns those.
    document::ForEachSelected(
        [&](document::CSelection& s, const document::CSymbol* y) {
          return document::CollectSelectedAtTail(s, y, originals);
        },
        *selection);
    if (HandleDragTransform(transform, nullptr) && app::PasteSymbols(*view, originals) &&
        document::CountSelected(*selection) > 0) {
      document::CSelection* marks = view->SuspendSelectionMarks();
      SuspendFeedback(1);
      app::ApplyTransformToSelection(*view, transform);
      app::MarkTransformChanged(*view);
      app::RecordUndoBySymbolCopy(*selection, document::UNDO_DUPLICATE);
      ResumeFeedback(1);
      view->ResumeSelectionMarks(marks);
    }
    geometry::FreeTransformExtras(transform.warps);
  } else {
    (void)HandleDragTransform(transform, view);
  }
  // Cleared after the transform, which HandleDragTransform refuses to compute without a handle.
  m_handle = 0;
  // The Duplicate option is back as it was, Shift still held.
  if (framework::Tracking().shiftDown) ToggleDuplicateOption();
  ShowHandles();
  Refresh();
}

void CRotateSkewTool::BeginPlainDrag(geometry::PointL point) {
  framework::CToolView* view = View();
  document::CSelection* selection = Selection();
  if (!view || !selection) return;
  selection->Commit();
  m_plainStart = point;
  framework::DragState& drag = GetDragState();
  drag.origin = drag.current = point;
  m_optionsAtDrag = SelectOptions();
  // A rubber band is drawn through this matrix too and does not change it, so it has to start as
  // the identity.
  m_feedbackMatrix = geometry::kIdentityMatrix;
  const bool any = document::CountSelected(*selection) > 0;
  if (any && IsPointInSelectionBox(view, point, selection->selBounds)) {
    // A press on the selection moves it; with Shift it leaves copies.
    m_plainDrag = PLAIN_MOVE;
    m_dragBounds = m_feedbackBox = selection->selBounds;
    if (framework::Tracking().shiftDown) ToggleDuplicateOption();
  } else {
    // Elsewhere a rubber band selects; with Shift it adds to the selection.
    m_plainDrag = PLAIN_BAND;
    m_bandReplaces = !framework::Tracking().shiftDown;
    m_feedbackBox = {point.x, point.y, point.x, point.y};
  }
}

void CRotateSkewTool::TrackPlainDrag(int16_t phase) {
  framework::CToolView* view = View();
  document::CSelection* selection = Selection();
  if (!view || !selection) return;
  framework::DragState& drag = GetDragState();
  // The tracked point (on the grid when snapping), with Control on an angle step.
  const geometry::PointL p = ConstrainedDragPoint();
  drag.current = p;
  // The differences are taken in 64 bits: from -2,000,000,000 to 2,000,000,000 is 4,000,000,000,
  // more than 32 bits hold. They are clamped below for the move.
  const int64_t dx = int64_t{p.x} - m_plainStart.x, dy = int64_t{p.y} - m_plainStart.y;
  if (phase == framework::DRAG_MOVE) {
    EraseTurnFeedback();
    // A move keeps the box and shifts the matrix by the whole way from the press; a band keeps the
    // matrix and changes the box.
    if (m_plainDrag == PLAIN_MOVE) {
      m_feedbackMatrix = geometry::kIdentityMatrix;
      m_feedbackMatrix.dx = double(dx);
      m_feedbackMatrix.dy = double(dy);
    } else {
      m_feedbackBox = {std::min(m_plainStart.x, p.x), std::min(m_plainStart.y, p.y),
                       std::max(m_plainStart.x, p.x), std::max(m_plainStart.y, p.y)};
    }
    DrawTurnFeedback(m_feedbackMatrix);
    m_feedbackShown = true;
    return;
  }
  if (phase != framework::DRAG_END) return;
  // This must run before m_plainDrag is reset, since the pen for the band is chosen by it and
  // another pen would not cancel the box.
  EraseTurnFeedback();
  const int16_t kind = m_plainDrag;
  m_plainDrag = PLAIN_NONE;
  document::CSelection* marks = view->SuspendSelectionMarks();
  if (kind == PLAIN_BAND) {
    const geometry::BoundsL band = {std::min(m_plainStart.x, p.x), std::min(m_plainStart.y, p.y),
                                    std::max(m_plainStart.x, p.x), std::max(m_plainStart.y, p.y)};
    app::SelectInsideRectangle(*view, band, m_bandReplaces ? 1 : 0);
  } else {
    const bool duplicate = (SelectOptions() & SELECTOPTION_DUPLICATE) != 0;
    const int32_t mx = geometry::ClampToLong(dx), my = geometry::ClampToLong(dy);
    // A move back to its start changes and records nothing.
    if (duplicate) {
      SuspendFeedback(1);
      app::DuplicateSelection(*view, mx, my);
      ResumeFeedback(1);
    } else if (mx || my) {
      SuspendFeedback(0);
      app::RecordUndoByGeometry(*selection, document::UNDO_TRANSFORMATION);
      app::OffsetSelection(*view, mx, my);
      ResumeFeedback(0);
    }
    if (framework::Tracking().shiftDown) ToggleDuplicateOption();
  }
  view->ResumeSelectionMarks(marks);
  ShowHandles();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Refresh();
}

// A drag flips the option in pairs: a press with Shift held turns it over, and a release with
// Shift still held turns it back.
void CRotateSkewTool::ToggleDuplicateOption() {
  SetSelectOptions(uint16_t(SelectOptions() ^ SELECTOPTION_DUPLICATE));
  framework::SetModeText(&framework::GetStatusLine(), (SelectOptions() & SELECTOPTION_DUPLICATE)
                                                          ? MODE_DUPLICATE
                                                          : MODE_ROTATE_SKEW);
}

void CRotateSkewTool::OnModifierChanged(int16_t shift) {
  CRibbonTool::OnModifierChanged(shift);
  // Shift during a handle drag switches the copies on or off.
  if (shift && (m_handle || m_plainDrag == PLAIN_MOVE)) ToggleDuplicateOption();
}

void CRotateSkewTool::OnCancel() {
  if (m_handle || m_plainDrag != PLAIN_NONE) {
    // The drag goes; nothing changes, and the Duplicate option is as before the drag.
    EraseTurnFeedback();
    m_handle = 0;
    m_plainDrag = PLAIN_NONE;
    // Compared first, as Shift may have been let go during the drag and the option already be
    // back.
    if (SelectOptions() != m_optionsAtDrag) ToggleDuplicateOption();
    ShowHandles();
    return;
  }
  if (m_centreDrag) {
    // The marker goes back where it was, and the readout is as before the drag.
    CancelCentreDrag();
    return;
  }
  CRibbonTool::OnCancel();
}

void CRotateSkewTool::OnViewRepaint(framework::CToolView* view) {
  CRibbonTool::OnViewRepaint(view);
  // The repaint took the XOR box away: it is drawn again.
  if (view == View() && (m_handle || m_plainDrag != PLAIN_NONE) && m_feedbackShown)
    DrawTurnFeedback(m_feedbackMatrix);
}

void CRotateSkewTool::ShowHandles() {
  graphics::CMarkList& marks = framework::GlobalMarkList();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | framework::MARKLIST_TOOL_SHOWN));
}

void CRotateSkewTool::Refresh() {
  framework::CToolView* view = View();
  // The mark list is global, so a tool that is not the selected one would wipe the marks of
  // another.
  if (!view || view->SelectedTool() != this) return;
  graphics::CMarkList& marks = framework::GlobalMarkList();
  graphics::CMarkListGuard guard(marks, view->context, 1);
  marks.Clear();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED |
                                       framework::MARKLIST_TOOL_SHOWN));
  if (Selection() && document::CountSelected(*Selection()) > 0) {
    SetSelectionHandles(HANDLES_ROTATE_SKEW, this, marks);
  }
  PlaceRotationCentre();
}

// --- Crop click and the Edit ribbon's table ------------------------------------------------

int16_t ToggleHitClickFlag(framework::CToolBase* tool) {
  if (!tool) return 0;
  const bool was = (tool->ToolFlags() & framework::TOOL_HIT_CLICK) != 0;
  const bool now = (framework::ClickHitMode() & 1) != 0;
  tool->SetToolFlag(framework::TOOL_HIT_CLICK, now);
  return was != now ? framework::TOOL_HIT_CLICK : 0;
}

namespace {

// What this file keeps for the run, in the program's state.
struct RibbonToolKept : framework::CStatePart {
  // The tools start as null, so a lookup finds nothing until they are filled in; the last entry
  // has to stay null, as it ends the search.
  RibbonToolEntry editRibbonTools[kEditRibbonToolCount] = {{nullptr, 1554}, {nullptr, 1545},
                                                           {nullptr, 1555}, {nullptr, 1557},
                                                           {nullptr, 0},    {nullptr, 0}};
};

}  // namespace

RibbonToolEntry (&EditRibbonTools())[kEditRibbonToolCount] {
  return RunState<RibbonToolKept>(RunPart::kRibbonTool).editRibbonTools;
}

bool AnswersOwnButtonQuery(const framework::CToolBase* tool, uint16_t id, uint16_t code,
                           int16_t& answer) {
  // RibbonToolButton gives 0 for a tool outside the table, so without the id test a command 0
  // would match it. The answer is written only along with true.
  if (code != framework::EVT_QUERY || id == 0 || id != RibbonToolButton(EditRibbonTools(), tool))
    return false;
  answer = tool->IsAvailable();
  return true;
}

// The search ends at the first null tool, so an entry behind a gap is not found.
uint16_t RibbonToolButton(const RibbonToolEntry* table, const framework::CToolBase* tool) {
  if (!table || !tool) return 0;
  for (; table->tool; ++table) {
    if (table->tool == tool) return table->id;
  }
  return 0;
}

}  // namespace tools
