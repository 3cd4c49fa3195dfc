#include "framework/tool.h"

#include <algorithm>
#include <vector>

#include "document/selection.h"
#include "document/snappoints.h"
#include "foundation/waitcursor.h"
#include "framework/guidesettings.h"
#include "framework/rulergrid.h"
#include "framework/rulersnap.h"
#include "framework/selectionsummary.h"
#include "framework/toolcontexts.h"
#include "framework/upcalls.h"
#include "graphics/rendercontext.h"
#include "nativefile/profiledocument.h"
#include "win/user.h"

namespace framework {

using geometry::PointL;

namespace {

// The profile's display and input section, and its key that turns double clicks off.
constexpr uint16_t kProfileInputSection = 104;
constexpr uint16_t kDoubleClickOffKey = 1011;
// The polygon tool's options in the same section: the number of sides and the star switch.
constexpr uint16_t kPolygonSidesKey = 1054;
constexpr uint16_t kStarOptionKey = 1055;

CToolBase* g_currentTool = nullptr;
ToolState g_toolState;
DragState g_dragState;
GuideHitState g_guideHit;

// Every tool view alive, so that a tool that goes can be taken out of each. Never destroyed:
// tools built before the first view still go through it at the program's end.
std::vector<CToolView*>& LiveViews() {
  static auto* views = new std::vector<CToolView*>();
  return *views;
}

// Every tool alive, so that a view that goes can be taken out of each one that worked in it
// (a tool keeps its last view after leaving it). Never destroyed, as the list of views.
std::vector<CToolBase*>& LiveTools() {
  static auto* tools = new std::vector<CToolBase*>();
  return *tools;
}

// A selection that no walk holds: the tools rebuild its state only then.
bool SelectionIdle(const document::CSelection* selection) {
  return selection && !selection->walking && !selection->enumerating;
}

CToolView* ViewOfWindow(HWND window) {
  for (CToolView* view : LiveViews()) {
    if (window && view->Window() == window) return view;
  }
  return nullptr;
}

// The hint that follows the phase of a drag; a hint id of 0 leaves the shown one.
void UpdateToolCursorState(CToolBase* tool, int16_t phase) {
  uint16_t hint = 0;
  switch (phase) {
    case DRAG_BEGIN:
      hint = g_toolState.pressedHintId;
      break;
    case DRAG_MOVE:
      hint = g_toolState.draggingHintId;
      AutoScrollToPoint(Tracking().trackPoint.document, tool->View());
      break;
    case DRAG_END:
      hint = g_toolState.idleHintId;
      break;
    default:
      break;
  }
  if (hint) g_toolState.currentHintId = hint;
}

}  // namespace

// --- The current tool and the tool state ------------------------------------------------

CToolBase* GetCurrentTool() {
  return g_currentTool;
}

void SetCurrentTool(CToolBase* tool) {
  g_currentTool = tool;
}

int16_t IsCurrentTool(const CToolBase* tool) {
  return tool && tool == g_currentTool ? 1 : 0;
}

ToolState& GetToolState() {
  return g_toolState;
}

void LoadToolSettings() {
  LoadToolSettings(nativefile::GetProfileDocument());
}

void LoadToolSettings(nativefile::CProfileDocument& profile) {
  int16_t value = 0;
  nativefile::GetProfileEntryValue(kProfileInputSection, kDoubleClickOffKey, &value, profile);
  g_toolState.doubleClickTools = value == 0 ? 1 : 0;
  // The polygon options as the user last left them; what the profile lacks stays as it is.
  CShapeOptionsContext& shape = ShapeOptionsContext();
  const uint16_t sidesBefore = shape.polygonSides, starBefore = shape.starOptions;
  int16_t sides = int16_t(shape.polygonSides);
  if (nativefile::GetProfileEntryValue(kProfileInputSection, kPolygonSidesKey, &sides, profile))
    shape.polygonSides = uint16_t(std::clamp<int>(sides, kFewestPolygonSides, kMostPolygonSides));
  int16_t star = 0;
  if (nativefile::GetProfileEntryValue(kProfileInputSection, kStarOptionKey, &star, profile))
    shape.starOptions = uint16_t((shape.starOptions & ~1u) | (star != 0 ? 1u : 0u));
  if (shape.polygonSides != sidesBefore || shape.starOptions != starBefore)
    shape.NotifyChange(nullptr);
}

void SetPolygonSides(uint16_t sides) {
  CShapeOptionsContext& options = ShapeOptionsContext();
  const auto kept = uint16_t(std::clamp<int>(sides, kFewestPolygonSides, kMostPolygonSides));
  if (kept == options.polygonSides) return;
  options.polygonSides = kept;
  KeepPolygonOptions();
  options.NotifyChange(nullptr);
}

void ToggleStarOption() {
  CShapeOptionsContext& options = ShapeOptionsContext();
  options.starOptions ^= 1;
  KeepPolygonOptions();
  options.NotifyChange(nullptr);
}

void KeepPolygonOptions() {
  const CShapeOptionsContext& options = ShapeOptionsContext();
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  (void)nativefile::WriteSettingValue(kProfileInputSection, kPolygonSidesKey,
                                      int16_t(options.polygonSides), profile);
  (void)nativefile::WriteSettingValue(kProfileInputSection, kStarOptionKey,
                                      int16_t(options.starOptions & 1), profile);
}

DragState& GetDragState() {
  return g_dragState;
}

GuideHitState& GetGuideHitState() {
  return g_guideHit;
}

void ResetGuideHit() {
  g_guideHit = GuideHitState{};
}

namespace {
bool g_guidePressRunning = false;
}  // namespace

bool HandleGuidePress(HWND window, uint16_t flags, int16_t x, int16_t y) {
  if (g_guidePressRunning || g_guideHit.guideIndex < 0) return false;
  g_guidePressRunning = true;
  const bool taken = GetFrameworkUpcalls().guidePress(window, flags, x, y);
  g_guidePressRunning = false;
  return taken;
}

int16_t HandleHitPoint(CToolView* view, PointL& point) {
  if (!view) return 0;
  const PointL u = graphics::GlyphUnit();
  const geometry::BoundsL near{point.x - u.x / 2, point.y - u.y / 2, point.x + u.x / 2,
                               point.y + u.y / 2};
  // The marks saved with the view first, then the snap points added to the selection.
  if (graphics::CMarkList* saved = view->SavedPointMarks(); saved && saved->Count() > 0) {
    const int32_t hit = saved->HitTest(-1, near, -1);
    if (hit >= 0) {
      (void)saved->GetPathPointKind(static_cast<uint16_t>(hit), &point);
      return 1;
    }
  }
  graphics::CMarkList& marks = view->selection.marks;
  if (marks.Count() == 0) return 0;
  const int32_t hit = marks.HitTest(-1, near, graphics::MarkGlyph(document::kSnapPointMark));
  if (hit < 0 || marks.Kind(static_cast<uint16_t>(hit)) != document::kSnapPointMark) return 0;
  (void)marks.GetPathPointKind(static_cast<uint16_t>(hit), &point);
  return 1;
}

graphics::CMarkList& GlobalMarkList() {
  static graphics::CMarkList list;
  return list;
}

CToolView* GetActiveToolView() {
  return dynamic_cast<CToolView*>(document::GetActiveView());
}

bool IsLiveToolView(const CToolView* view) {
  const auto& views = LiveViews();
  return view && std::find(views.begin(), views.end(), view) != views.end();
}

// --- The tool base ----------------------------------------------------------------------

CToolBase::CToolBase(CToolOwner* owner, CInputTarget* secondaryTarget)
    : CInputTarget(0),
      m_toolFlags(TOOL_CONSTRUCTED),
      m_viewHolderRef(&m_ownViewHolder),
      m_owner(owner),
      m_secondaryTarget(secondaryTarget) {
  LiveTools().push_back(this);
}

CToolBase::~CToolBase() {
  auto& tools = LiveTools();
  tools.erase(std::remove(tools.begin(), tools.end(), this), tools.end());
  // The tools that shared this tool's view holder keep one of their own.
  for (CToolBase* tool : tools)
    if (tool->m_viewHolderRef == &m_ownViewHolder) tool->m_viewHolderRef = &tool->m_ownViewHolder;
  if (g_currentTool == this) g_currentTool = nullptr;
  if (g_toolState.stickyTool == this) g_toolState.stickyTool = nullptr;
  if (g_dragState.lastCreationTool == this) g_dragState.lastCreationTool = nullptr;
  std::vector<CToolView*> views = LiveViews();
  for (CToolView* view : views) view->ForgetTool(this);
}

void CToolBase::ForgetView(const CToolView* view) {
  if (m_view == view) {
    m_view = nullptr;
    m_selection = nullptr;
  }
  if (*m_viewHolderRef == view) *m_viewHolderRef = nullptr;
}

int16_t CToolBase::IsCurrent() const {
  return IsCurrentTool(this);
}

int16_t CToolBase::IsAvailable() const {
  return document::GetActiveView() ? 1 : 0;
}

int16_t IsToolAvailable(const CToolBase* tool) {
  return tool && tool->IsAvailable() ? 1 : 0;
}

void CToolBase::OnClick() {
  if (!m_view) return;
  m_view->SelectAtPoint(GetDragState().tracked, Tracking().ctrlDown);
  UpdateEditState();
  if (Tracking().ctrlDown && (!m_selection || document::CountSelected(*m_selection) == 0)) {
    m_view->RestoreDefaultTool();
  }
}

void CToolBase::OnDoubleClick() {
  if (!m_view) return;
  if (m_view->DoubleClickCommandAgrees()) {
    m_view->RunDoubleClickCommand();
  } else if (!m_selection || document::CountSelected(*m_selection) == 0) {
    m_view->RestoreDefaultTool();
  }
}

namespace {

// The view's paint draws the marks of its enabled tool: the areas they stand in are painted
// again, without them once the tool has gone from the view.
void RepaintMarkAreas(CToolView* view, const graphics::CMarkList& marks) {
  if (!view || !view->context || marks.Count() == 0) return;
  const graphics::CTransformState& transform = view->context->Transform();
  for (uint16_t i = 0; i < marks.Count(); ++i) {
    PointL p = marks.Position(i);
    transform.ObjectToDevicePoints(&p, 1);
    // One pixel around the square, for the pen's rounding.
    constexpr int32_t kReach = graphics::kMarkHalfSize + 2;
    const geometry::BoundsL box = {p.x - kReach, p.y - kReach, p.x + kReach, p.y + kReach};
    view->InvalidateChangedArea(transform.DeviceToWorldRect(box), 0);
  }
}

}  // namespace

void CToolBase::OnEnableChanged() {
  graphics::CMarkList& marks = GlobalMarkList();
  const bool enabled = HasInputFlag(INPUT_ENABLED);
  marks.SetFlags(static_cast<uint16_t>(enabled ? marks.Flags() | MARKLIST_TOOL_SHOWN
                                               : marks.Flags() & ~MARKLIST_TOOL_SHOWN));
  if (enabled && SelectionIdle(m_selection)) UpdateEditState();
}

void CToolBase::OnDrag(int16_t phase) {
  UpdateToolCursorState(this, phase);
}

void CToolBase::OnSecondDrag(int16_t phase) {
  if (phase == DRAG_MOVE) OnDrag(DRAG_MOVE);
}

HCURSOR CToolBase::GetCursor() {
  HCURSOR cursor = LoadCursor(0, IDC_ARROW);
  ResetGuideHit();
  DragState& drag = GetDragState();
  drag.tracked = Tracking().trackPoint.document;
  if (g_toolState.showHint) g_toolState.showHint(g_toolState.currentHintId);
  if (g_toolState.setHelpContext) g_toolState.setHelpContext(g_toolState.toolHelpId);
  if (!m_view || !HasInputFlag(INPUT_ENABLED)) return cursor;
  // The guides and marks are hit at the size this view shows them, whatever view or scale
  // measured them last.
  if (m_view->context) graphics::SetGlyphUnit(*m_view->context);
  // A guide under the pointer: its index for a press, its cursor, and with snapping to guides
  // the tracked point on it (on both where two cross).
  if (graphics::CMarkList* guides = m_view->ShownGuides(); guides && guides->Count() > 0) {
    const PointL p = Tracking().trackPoint.document;
    const PointL u = graphics::GlyphUnit();
    const geometry::BoundsL near{p.x - u.x / 2, p.y - u.y / 2, p.x + u.x / 2, p.y + u.y / 2};
    const int32_t hit = guides->HitTest(-1, near, -1);
    if (hit >= 0) {
      g_guideHit.guideIndex = static_cast<int16_t>(hit);
      const bool snap = (GuideSettings().flags & GUIDEFLAG_SNAP) != 0;
      PointL onGuide = drag.tracked;
      const uint16_t kind = guides->GetPathPointKind(static_cast<uint16_t>(hit), &onGuide);
      const int32_t second = guides->HitTest(hit, near, -1);
      if (second >= 0) {
        g_guideHit.flags = 1;
        (void)guides->GetPathPointKind(static_cast<uint16_t>(second), &onGuide);
      }
      if (snap) drag.tracked = onGuide;
      if (HCURSOR guideCursor = graphics::GetMarkCursor(kind, graphics::PointerCursors()))
        cursor = guideCursor;
    }
  }
  // Off a guide, a snap point under the pointer catches the tracked point.
  if (g_guideHit.guideIndex < 0) {
    g_guideHit.snapPointHit = HandleHitPoint(m_view, drag.tracked);
    if (g_guideHit.snapPointHit) cursor = LoadCursor(0, IDC_CROSS);
  }
  // A mark under the pointer overrides both: its cursor, and its point as the tracked point.
  graphics::CMarkList& marks = GlobalMarkList();
  if ((marks.Flags() & MARKLIST_TOOL_SHOWN) && marks.Count() > 0) {
    const PointL p = Tracking().trackPoint.document;
    const int32_t hit = marks.HitTest(-1, {p.x, p.y, p.x, p.y}, -1);
    if (hit >= 0) {
      g_guideHit.markIndex = static_cast<int16_t>(hit);
      g_guideHit.flags = 0;
      g_guideHit.guideIndex = -1;
      const uint16_t kind = marks.GetPathPointKind(static_cast<uint16_t>(hit), &drag.tracked);
      // Without the program's cursors loaded the pointer stays.
      if (HCURSOR markCursor = graphics::GetMarkCursor(kind, graphics::PointerCursors())) {
        cursor = markCursor;
      }
    }
  }
  // Off anything the lookup hit, the point goes onto the ruler grid of the page.
  if (GetRulerGridSettings().snapToRulers && !g_guideHit.snapPointHit &&
      g_guideHit.markIndex == -1 && g_guideHit.guideIndex == -1)
    drag.tracked = SnapToRulerGrid(drag.tracked, m_view->PageOrigin());
  return cursor;
}

int16_t CToolBase::OnKey(HWND, uint16_t message, uint16_t virtualKey, uint16_t, uint16_t) {
  return NudgeTrackedPoint(m_view, message, virtualKey);
}

void CToolBase::PaintFeedback(CToolView* view, graphics::CRenderContext* ctx) {
  if (!ctx || view != m_view || !HasInputFlag(INPUT_ENABLED)) return;
  const graphics::CMarkList& marks = GlobalMarkList();
  for (uint16_t i = 0; i < marks.Count(); ++i) marks.DrawMark(*ctx, i);
}

void CToolBase::Release() {
  ReleaseToolBase(this);
}

void CToolBase::Activate(HWND window) {
  ActivateToolInView(this, window);
}

void CToolBase::AccumulateSymbolState(const document::CSymbol*) {
  ++SelectionContext().symbolCount;
}

void CToolBase::UpdateEditState() {
  CSelectionContext& context = SelectionContext();
  // The listeners hear once, at the end.
  foundation::CStateContext::BatchToken token = context.BeginBatch();
  context.symbolCount = 0;
  SelectionSummary summary;
  if (m_selection) {
    if (m_selection->summaryKind != 0) m_selection->summaryKind = 0;
    document::ForEachSelected(
        [&](document::CSelection& s, const document::CSymbol* symbol) -> int16_t {
          AccumulateSymbolState(symbol);
          AccumulateSelectionSummary(summary, symbol, s.curLayer);
          return 1;
        },
        *m_selection);
    m_selection->summaryKind = summary.kind;
  }
  PublishSelectionSummary(context, summary);
  context.NotifyChange(nullptr);
  context.EndBatch(token, nullptr);
  if (m_view) m_view->RefreshFocusFrame();
  // The menus and panels that follow the selection ask again.
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

void CToolBase::Attach() {
  *m_viewHolderRef = m_view;
  if (m_view) m_view->SetAttachedTool(this);
}

void CToolBase::Detach() {
  if (m_view && m_view->AttachedTool() == this) m_view->SetAttachedTool(nullptr);
}

void CToolBase::SuspendFeedback(int16_t erase) {
  if (g_toolState.feedbackSuspendCount++ != 0) return;
  foundation::BeginWaitCursor();
  m_suspendedMarks = m_view ? m_view->SuspendSelectionMarks() : nullptr;
  m_enabledBeforeSuspend = HasInputFlag(INPUT_ENABLED);
  SetInputFlag(INPUT_ENABLED, false);
  if (!m_suspendedMarks) return;
  if (erase) {
    if (m_view->context) graphics::SetMarksDrawn(*m_view->context, false, m_suspendedMarks->marks);
  } else if (!geometry::IsRectEmptyL(m_suspendedMarks->selBounds)) {
    m_view->InvalidateChangedArea(m_suspendedMarks->selBounds, 0);
  }
}

void CToolBase::ResumeFeedback(int16_t argument) {
  // A resume without its suspension changes nothing.
  if (g_toolState.feedbackSuspendCount <= 0) return;
  if (g_toolState.feedbackSuspendCount == 1) {
    UpdateEditState();
    if (m_suspendedMarks && m_view && m_suspendedMarks->marks.Count() > 0 &&
        !geometry::IsRectEmptyL(m_suspendedMarks->selBounds)) {
      m_view->InvalidateChangedArea(m_suspendedMarks->selBounds, argument);
    }
    if (m_enabledBeforeSuspend) SetInputFlag(INPUT_ENABLED, true);
    if (m_suspendedMarks && m_view) m_view->ResumeSelectionMarks(m_suspendedMarks);
    m_suspendedMarks = nullptr;
    foundation::EndWaitCursor();
  }
  --g_toolState.feedbackSuspendCount;
}

void ActivateToolInView(CToolBase* tool, HWND window) {
  if (g_toolState.initialHintId) g_toolState.currentHintId = g_toolState.initialHintId;
  tool->SetInputFlag(INPUT_ACTIVE, true);
  g_currentTool = tool;
  // The view whose tracker activates the tool; the active view for a window of none.
  CToolView* view = ViewOfWindow(window);
  if (!view) view = GetActiveToolView();
  tool->m_view = view;
  tool->m_selection = view ? &view->selection : nullptr;
  SelectionContext().SetContextSelection(tool->m_selection, nullptr);
  if (tool->Owner()) tool->Owner()->OnToolActivated(tool);
  if (view) view->Tracker().SetSecondaryTarget(tool->SecondaryTarget(), window);
  tool->SetInputFlag(INPUT_DOUBLE_CLICKS, g_toolState.doubleClickTools != 0);
}

void ReleaseToolBase(CToolBase* tool) {
  g_toolState.initialHintId = 0;
  g_toolState.pressedHintId = 0;
  g_toolState.draggingHintId = 0;
  g_toolState.idleHintId = 0;
  // A tool that input still reaches (its view is the active one) leaves its selection.
  if (!tool->HasInputFlag(INPUT_ENABLED)) SelectionContext().SetContextSelection(nullptr, nullptr);
  // What its marks covered is painted again by the view, with the marks of the next tool.
  if (tool->HasInputFlag(INPUT_ACTIVE)) RepaintMarkAreas(tool->View(), GlobalMarkList());
  tool->SetInputFlag(INPUT_ACTIVE, false);
}

void ShareViewHolder(CToolBase* source, CToolBase* tool) {
  tool->m_viewHolderRef = source ? source->m_viewHolderRef : &tool->m_ownViewHolder;
}

// --- The view ---------------------------------------------------------------------------

CToolView::CToolView() {
  LiveViews().push_back(this);
}

CToolView::~CToolView() {
  // The render context was the derived view's and went with it: the tools that let go of the
  // view below draw nothing into it.
  context = nullptr;
  if (m_tracker.IsActive()) m_tracker.ActivateTracker(0, m_window);
  if (m_attachedTool) m_attachedTool->Detach();
  m_tracker.SetTrackerTarget(m_window, nullptr);
  m_tracker.SetSecondaryTarget(nullptr, m_window);
  // Every tool that worked in the view forgets it, the ones that have left it too.
  for (CToolBase* tool : LiveTools()) tool->ForgetView(this);
  if (SelectionContext().Selection() == &selection) {
    SelectionContext().SetContextSelection(nullptr, nullptr);
  }
  auto& views = LiveViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void CToolView::ForgetTool(CToolBase* tool) {
  if (m_tracker.CurrentTarget() == tool) m_tracker.SetTrackerTarget(m_window, nullptr);
  if (m_tracker.SecondaryTarget() == tool) m_tracker.SetSecondaryTarget(nullptr, m_window);
  // The tool's own menu of the other button goes with it.
  if (tool->SecondaryTarget() && m_tracker.SecondaryTarget() == tool->SecondaryTarget())
    m_tracker.SetSecondaryTarget(nullptr, m_window);
  if (m_selectedTool == tool) m_selectedTool = nullptr;
  if (m_attachedTool == tool) m_attachedTool = nullptr;
  if (m_defaultTool == tool) m_defaultTool = nullptr;
}

int16_t CToolView::SetTool(CToolBase* tool, int16_t rememberSticky) {
  if (!tool || tool == m_selectedTool) return 0;
  if (rememberSticky && m_selectedTool && (m_selectedTool->ToolFlags() & TOOL_STICKY)) {
    GetToolState().stickyTool = m_selectedTool;
  }
  // Tools that share one view holder take the attachment over silently.
  if (m_attachedTool && m_selectedTool &&
      tool->ViewHolderRef() == m_selectedTool->ViewHolderRef() && *tool->ViewHolderRef() == this) {
    m_tracker.SetTrackerTarget(m_window, tool);
    m_selectedTool = tool;
    m_attachedTool = tool;
    return 1;
  }
  if (m_selectedTool && m_attachedTool == m_selectedTool) {
    m_selectedTool->Detach();
    // The tool may have been working in another view since: the attachment goes in any case.
    if (m_attachedTool == m_selectedTool) m_attachedTool = nullptr;
  }
  m_selectedTool = tool;
  m_tracker.SetTrackerTarget(m_window, tool);
  // A tool whose activation handed the view on to another (a stand-in for the tool it
  // chooses) is not attached over the one it chose.
  if (m_selectedTool != tool) return 1;
  if (m_attachedTool != tool) tool->Attach();
  return 1;
}

void CToolView::RestoreDefaultTool() {
  if (m_defaultTool && m_selectedTool != m_defaultTool) SetTool(m_defaultTool, 0);
}

int16_t CToolView::DoubleClickCommandAgrees() const {
  return IsToolAvailable(m_defaultTool);
}

}  // namespace framework
