#include "tools/ribbontool.h"

#include "app/arrangecommands.h"
#include "app/handletransform.h"
#include "app/editoperations.h"
#include "app/mainmenu.h"
#include "document/page.h"
#include "document/selection.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/toolcontexts.h"
#include "framework/toolstate.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "tools/modetable.h"
#include "tools/ribboncommands.h"
#include "tools/selectionhandles.h"

namespace tools {

using framework::GetDragState;

namespace {

bool PointInBounds(geometry::PointL p, const geometry::BoundsL& b) {
  return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
}

}  // namespace

CRibbonTool::CRibbonTool(CRibbonTool* partner, uint16_t pairFlag)
    : m_partner(partner ? partner : this), m_pairFlag(pairFlag) {}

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

bool CRibbonTool::HitClick(framework::CToolView& view, document::CSelection& selection) {
  document::CLayer* layer = nullptr;
  const document::CSymbol* hit =
      app::HitSelectableSymbol(view, *view.context, GetDragState().tracked, &layer);
  // A selected symbol hit by a tool that selects exclusively counts as a click on the
  // selection.
  if (hit && m_pairFlag && selection.IsSelected(hit)) return true;
  if (!hit && !m_pairFlag) return false;
  document::CSelection* held = view.SuspendSelectionMarks();
  if (!hit) {
    app::DeselectAllSymbols(selection);
  } else if (m_pairFlag) {
    app::SelectOnlySymbol(view, layer->Symbols(), hit);
  } else if (document::SymbolNode* node = layer->Symbols().Find(hit)) {
    selection.SelectInList(layer->Symbols(), node);
  }
  selection.Commit();
  view.ResumeSelectionMarks(held);
  return false;
}

void CRibbonTool::OnClick() {
  framework::CToolView* view = View();
  if (!view) return;
  const document::CSelection* selection = Selection();
  const bool onSelection = selection && document::CountSelected(*selection) > 0 &&
                           PointInBounds(GetDragState().tracked, selection->selBounds);
  // Control on the selection: the partner takes over, the selection stays.
  if (onSelection && framework::Tracking().ctrlDown && m_partner != this &&
      m_partner->AgreesToTakeOver()) {
    view->SetTool(m_partner, 0);
    return;
  }
  // The hit mode, turned round while Alt is held: the frontmost symbol under the point.
  const bool alt = GetKeyState(VK_MENU) < 0;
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
  CTool::OnClick();
  if (View() != view || view->SelectedTool() != this) return;
  if (onSelection && m_partner != this && m_partner->AgreesToTakeOver()) {
    view->SetTool(m_partner, 0);
    return;
  }
  Refresh();
}

// --- Rotate/Skew ------------------------------------------------------------------------

void CRotateSkewTool::Activate(HWND window) {
  ApplyModeHints(MODE_ROTATE_SKEW);
  SelectTool(this, window);
  FollowSelectionState(true);
  Refresh();
  framework::SetModeText(&framework::GetStatusLine(), MODE_ROTATE_SKEW);
  // The panes' buttons show the ribbon tool pressed.
  app::ScheduleControlRefresh();
}

void CRotateSkewTool::Release() {
  FollowSelectionState(false);
  HideCentre();
  {
    graphics::CMarkList& marks = framework::GlobalMarkList();
    graphics::CMarkListGuard guard(marks, View() ? View()->context : nullptr, 1);
    marks.Clear();
  }
  ReleaseRibbonTool(this);
}

int16_t CRotateSkewTool::AgreesToTakeOver() const {
  if (IsCurrent()) return 1;
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  if (!view || document::CountSelected(view->selection) == 0) return 0;
  return (document::SelectionRestrictionMask(view->selection) & (kRefusesRotate | kRefusesSkew))
             ? 0
             : 1;
}

bool CRotateSkewTool::HandleDragTransform(geometry::TransformRecord& transform,
                                          document::CViewRecord* commitTo) {
  document::CSelection* selection = Selection();
  if (!selection || !m_handle) return false;
  framework::DragState& drag = GetDragState();
  app::HandleDragState d;
  d.origin = drag.origin;
  d.current = drag.current;
  d.anchor = m_dragBounds;
  d.selection = m_dragBounds;
  d.control = m_control;
  d.pivot = d.oldPivot = Pivot();
  d.constraint = app::RotationConstraintPreference();
  app::ComputeHandleTransform(d, m_handle, transform, commitTo);
  return true;
}

void CRotateSkewTool::DrawTurnFeedback(const geometry::AffineMatrix& matrix) {
  framework::CToolView* view = View();
  if (!view || !view->context) return;
  // The selection's box under the drag's transformation, in XOR: drawn again, it goes.
  SelectFeedbackPen(view, 3);
  if (view->context->PushTransform(matrix)) {
    view->context->DrawRectangle(m_dragBounds);
    (void)view->context->PopTransform();
  }
}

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
    m_feedbackShown = false;
    if (BeginCentreDrag(framework::Tracking().trackPoint.document)) return;
    graphics::CMarkList& marks = framework::GlobalMarkList();
    if (marks.ListKind() != HANDLES_ROTATE_SKEW || document::CountSelected(*selection) == 0)
      return;
    const geometry::PointL p = framework::Tracking().trackPoint.document;
    const int32_t hit = marks.HitTest(-1, {p.x, p.y, p.x, p.y}, -1);
    if (hit < 0) return;
    m_handle = marks.Kind(uint16_t(hit));
    // A corner turns from where it was pressed; a side skews about the opposite side, which
    // stays where it is.
    const uint8_t kind = uint8_t(m_handle >> 8);
    const bool side = kind == app::HANDLE_TOP || kind == app::HANDLE_BOTTOM ||
                      kind == app::HANDLE_LEFT || kind == app::HANDLE_RIGHT;
    drag.origin =
        side && marks.Count() == 8 ? marks.Position(uint16_t((hit + 4) % 8)) : marks.Position(uint16_t(hit));
    m_control = framework::Tracking().ctrlDown != 0;
    selection->Commit();
    m_dragBounds = selection->selBounds;
    return;
  }
  if (!m_handle) return;
  drag.current = framework::Tracking().trackPoint.document;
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
  (void)HandleDragTransform(transform, view);
  m_handle = 0;
  Refresh();
}

void CRotateSkewTool::OnCancel() {
  if (m_handle) {
    // The drag goes; nothing changes.
    EraseTurnFeedback();
    m_handle = 0;
    return;
  }
  CRibbonTool::OnCancel();
}

void CRotateSkewTool::OnViewRepaint(framework::CToolView* view) {
  CRibbonTool::OnViewRepaint(view);
  // The repaint took the XOR box away: it is drawn again.
  if (view == View() && m_handle && m_feedbackShown) DrawTurnFeedback(m_feedbackMatrix);
}

void CRotateSkewTool::Refresh() {
  framework::CToolView* view = View();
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

RibbonToolEntry (&EditRibbonTools())[kEditRibbonToolCount] {
  static RibbonToolEntry table[kEditRibbonToolCount] = {
      {nullptr, 1554}, {nullptr, 1545}, {nullptr, 1555}, {nullptr, 1557}, {nullptr, 0}, {nullptr, 0}};
  return table;
}

bool AnswersOwnButtonQuery(const framework::CToolBase* tool, uint16_t id, uint16_t code,
                           int16_t& answer) {
  if (code != framework::EVT_QUERY || id == 0 || id != RibbonToolButton(EditRibbonTools(), tool))
    return false;
  answer = tool->IsAvailable();
  return true;
}

uint16_t RibbonToolButton(const RibbonToolEntry* table, const framework::CToolBase* tool) {
  if (!table || !tool) return 0;
  for (; table->tool; ++table) {
    if (table->tool == tool) return table->id;
  }
  return 0;
}

}  // namespace tools
