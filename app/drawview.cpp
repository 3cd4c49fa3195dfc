/*
 * Paints a drawing page into a window and works out how much of it a paint must draw again. A
 * change reaches InvalidateChangedArea, which leaves a redraw flag or a count of new top symbols
 * and invalidates the same area in the document's other views on that page. WM_PAINT then leads
 * through PaintView, mostly as a background task, to DrawView, while ViewDrawPoll lets a newer
 * invalidation stop the draw between symbols. The display, feedback and tracker contexts must
 * share one view matrix, so changes to it go through ApplyViewMatrix. Settings and tables common
 * to the views live in the run's state, not in the views.
 */
#include "app/drawview.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/documentwindow.h"
#include "app/editoperations.h"
#include "app/olesite.h"
#include "app/runstate.h"
#include "app/upcalls.h"
#include "app/viewtransform.h"
#include "document/drawwalk.h"
#include "document/page.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "graphics/handlemarks.h"
#include "graphics/marklist.h"
#include "graphics/paintcontext.h"
#include "graphics/stockattributes.h"
#include "printing/targetprinter.h"
#include "quilmar.h"
#include "text/repeltext.h"
#include "win/gdi.h"
#include "win/user.h"

namespace app {

namespace {

// A tool that takes no input and draws nothing: the view's tool while none should act.
class CNeutralTool : public framework::CToolBase {
 public:
  int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 0; }
};

// The rulers whose presses the views hear of: the view and the ruler's own procedure.
struct RulerHook {
  // Null once the view is gone; the hook itself stays until the ruler window is destroyed.
  CDrawView* view;
  int16_t which;
  // The procedure the ruler had before the hook. Messages the view does not take are passed on to
  // it, and it is put back at destruction.
  WNDPROC proc;
};

// What this file keeps for the run, in the program's state.
struct DrawViewKept : framework::CStatePart {
  // On at start: paints run as a background task, and directly when no task can be created.
  int16_t backgroundDrawing = 1;
  framework::CToolBase* doubleClickTool = nullptr;
  void (*doubleClickChoose)(framework::CToolBase*, HWND) = nullptr;
  ViewPreviewOverlay previewOverlay = nullptr;
  // The keys are addresses of paint contexts on DrawView's stack, so an entry may exist only
  // between its registration there and the erase near the end of the same call.
  std::map<const graphics::CRenderContext*, CDrawView*> contextViews;
  CNeutralTool neutralTool;
  std::map<HWND, RulerHook> rulerHooks;
};

DrawViewKept& Kept() {
  return RunState<DrawViewKept>(RunPart::kDrawView);
}

// The views of the contexts that draw them, for the poll between symbols.
std::map<const graphics::CRenderContext*, CDrawView*>& ContextViews() {
  return Kept().contextViews;
}

// The task carries the view as a plain integer and keeps nothing alive, which is why WM_DESTROY
// and the destructor both cancel the paint task.
void PaintTaskEntry(uintptr_t argument) {
  reinterpret_cast<CDrawView*>(argument)->DrawView();
}

// Fills a device rectangle of the paint through the context, in world units.
void FillDeviceRect(graphics::CRenderContext& ctx, const CDrawView& view, const RECT& r,
                    const graphics::CInteriorFill* fill) {
  // A null fill or an empty or inverted rectangle draws nothing. DrawPageBackground relies on
  // this: with the page's top at -50 and the client's top at 0, the band above the page runs from
  // 0 to -50 and is skipped.
  if (!fill || r.right <= r.left || r.bottom <= r.top) return;
  (void)ctx.FillRectangle(view.DeviceToWorld({r.left, r.top, r.right, r.bottom}), fill);
}

}  // namespace

// One shared object for the run, so callers can compare its address to tell whether a view's tool
// is parked.
framework::CToolBase* NeutralTool() {
  return &Kept().neutralTool;
}

int16_t BackgroundDrawing() {
  return Kept().backgroundDrawing;
}

void SetBackgroundDrawing(int16_t on) {
  Kept().backgroundDrawing = on ? 1 : 0;
}

// Null when no view is active and also when the active view is of another class.
CDrawView* GetActiveDrawView() {
  return dynamic_cast<CDrawView*>(document::GetActiveView());
}

// --- The view ---------------------------------------------------------------------------

CDrawView::CDrawView(framework::CToolBase* defaultTool, framework::CToolBase* tool2,
                     framework::CToolBase* tool3)
    : m_tools{defaultTool, tool2, tool3} {
  SetDefaultTool(defaultTool);
  // Code that draws through the base record's context uses the feedback context, not the one that
  // measures the display.
  context = &m_feedback;
}

namespace {
void ForgetRulerHooks(const CDrawView* view);
}  // namespace

// Cuts the ties by which others could still reach the view: the ruler hooks, the paint task, the
// active view and the context table. The selection levels are released last.
CDrawView::~CDrawView() {
  ForgetRulerHooks(this);
  printing::CancelBackgroundTask(&m_paintTask);
  // Freed here only when no background task is current; when the destructor is reached from within
  // a task, it leaves the handle at the cancel.
  if (m_paintTask.task && !printing::CurrentBackgroundTask())
    printing::FreeBackgroundTask(m_paintTask.task);
  if (document::GetActiveView() == this) document::SetActiveView(nullptr);
  for (auto it = ContextViews().begin(); it != ContextViews().end();)
    it = it->second == this ? ContextViews().erase(it) : std::next(it);
  PopAllLevels(*this);
}

// The top index is -1 for an empty stack, so the first entry goes to slot 0 and the top becomes 0.
// PopLevel empties a slot without shrinking the vector, and the next push fills that slot again.
void CDrawView::PushLevel(std::unique_ptr<ViewLevelEntry> entry) {
  const size_t at = size_t(m_levels.top + 1);
  if (m_levels.entries.size() <= at) m_levels.entries.resize(at + 1);
  m_levels.entries[at] = std::move(entry);
  ++m_levels.top;
}

// Puts an entry back to its bare state and releases the items of its keyed lists and of its own
// symbol list. PopLevel uses it for a level about to be freed, PopAllLevels also for the base
// entry, which lives on and is used again.
void ReleaseLevelEntry(ViewLevelEntry& entry) {
  entry.state = 1;
  for (int16_t& value : entry.values) value = 0;
  // The counter has 32 bits while the map's keys have 16: with a highest key of 65535, a 16-bit
  // counter would wrap to 0 and the loop would not end. It stops early once no list is left.
  for (uint32_t key = entry.lowestKey; key <= entry.highestKey && !entry.lists.empty(); ++key) {
    auto it = entry.lists.find(uint16_t(key));
    if (it == entry.lists.end()) continue;
    // The list leaves the map before its items are released, so the map holds no half-released
    // list meanwhile.
    std::unique_ptr<document::SymbolList> list = std::move(it->second);
    entry.lists.erase(it);
    if (list) list->ReleaseListItems();
  }
  entry.symbols.ReleaseListItems();
}

// Lowers the top before releasing the entry, so the stack is already consistent while the items
// go. An empty stack is left as it is.
void PopLevel(CDrawView& view) {
  ViewLevelStack& levels = view.Levels();
  if (levels.top < 0) return;
  const size_t at = size_t(levels.top--);
  if (at >= levels.entries.size()) return;
  std::unique_ptr<ViewLevelEntry> entry = std::move(levels.entries[at]);
  if (entry) ReleaseLevelEntry(*entry);
}

void PopAllLevels(CDrawView& view) {
  ViewLevelStack& levels = view.Levels();
  while (levels.top >= 0) PopLevel(view);
  levels.entries.clear();
  levels.entries.shrink_to_fit();
  // The base entry is not in the vector and is not counted by the top index, so the loop above
  // does not reach it.
  ReleaseLevelEntry(levels.base);
}

namespace {

std::map<HWND, RulerHook>& RulerHooks() {
  return Kept().rulerHooks;
}

// Stands in front of the ruler's own procedure. A left press is offered to the view in the view's
// client coordinates, and if it is taken the ruler does not see it; everything else goes on to the
// ruler.
LRESULT CALLBACK RulerHookProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = RulerHooks().find(hwnd);
  if (it == RulerHooks().end()) return DefWindowProc(hwnd, msg, wp, lp);
  // A copy, because the erase below removes the map entry while its procedure is still needed for
  // the last call.
  const RulerHook hook = it->second;
  if (msg == WM_LBUTTONDOWN && hook.view && hook.view->m_hWnd) {
    // The halves are read as signed 16-bit values, so a captured mouse left of the ruler gives -10
    // and not 65526.
    POINT p{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
    ClientToScreen(hwnd, &p);
    ScreenToClient(hook.view->m_hWnd, &p);
    if (GetAppUpcalls().rulerPress(*hook.view, hook.which, uint16_t(wp), p)) return 0;
  }
  // Whichever of the two messages comes first restores the procedure and drops the entry; the
  // window then no longer calls this hook.
  if (msg == WM_NCDESTROY || msg == WM_DESTROY) {
    SetWindowPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook.proc));
    RulerHooks().erase(hwnd);
  }
  return CallWindowProc(hook.proc, hwnd, msg, wp, lp);
}

// Hooking a ruler again changes just the view. Installing the hook a second time would store
// RulerHookProc as its own predecessor, and it would call itself without end.
void HookRuler(HWND ruler, CDrawView* view, int16_t which) {
  if (!ruler) return;
  auto it = RulerHooks().find(ruler);
  if (it != RulerHooks().end()) {
    it->second.view = view;
    return;
  }
  const auto proc = reinterpret_cast<WNDPROC>(GetWindowPtr(ruler, GWL_WNDPROC));
  if (!proc) return;
  // The entry is stored before the procedure is swapped, so the first message through the hook
  // already finds where to pass it on.
  RulerHooks()[ruler] = {view, which, proc};
  SetWindowPtr(ruler, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RulerHookProc));
}

// Clears the view but leaves the hooks in place: the rulers may outlive the view and still need
// their messages forwarded.
void ForgetRulerHooks(const CDrawView* view) {
  for (auto& [ruler, hook] : RulerHooks())
    if (hook.view == view) hook.view = nullptr;
}

}  // namespace

// Hands the view the windows around it. Presses on the rulers and the origin button are hooked;
// the scroll bars are just remembered. Null windows are accepted and skipped by the hook.
void CDrawView::SetCompanions(HWND horizontalRuler, HWND verticalRuler, HWND horizontalScroll,
                              HWND verticalScroll, HWND originButton) {
  SetRulers(horizontalRuler, verticalRuler);
  HookRuler(horizontalRuler, this, RULERPRESS_HORIZONTAL);
  HookRuler(verticalRuler, this, RULERPRESS_VERTICAL);
  HookRuler(originButton, this, RULERPRESS_CORNER);
  m_hScroll = horizontalScroll;
  m_vScroll = verticalScroll;
  m_originButton = originButton;
}

const geometry::AffineMatrix& CDrawView::ViewMatrix() const {
  return m_display.Transform().WorldToView();
}

// Keeps the display, feedback and tracker contexts on one matrix. If one were left out, hits,
// feedback and the drawn page would no longer meet at the same pixel.
void CDrawView::ApplyViewMatrix(const geometry::AffineMatrix& m) {
  m_display.SetWorldToView(m);
  m_feedback.SetWorldToView(m);
  SyncTrackerMapping();
}

void CDrawView::SyncTrackerMapping() {
  // The mouse tracker converts the pointer's pixels into page points as the view shows them.
  graphics::CRenderContext& mapping = Tracker().Mapping();
  mapping.SetViewToDevice(m_display.Transform().ViewToDevice());
  mapping.SetWorldToView(m_display.Transform().WorldToView());
}

// The history is a ring of kViewHistorySize slots. Until it is full the count grows; after that
// the start moves on by one, and the oldest view is given up for the new one.
void CDrawView::StepHistoryForward() {
  if (m_historyCount < kViewHistorySize)
    ++m_historyCount;
  else
    m_historyStart = int16_t((m_historyStart + 1) % kViewHistorySize);
  m_historyCurrent = int16_t((m_historyCurrent + 1) % kViewHistorySize);
}

// Adding the size less one, instead of subtracting one, keeps the remainder from going negative:
// from slot 0 it leads to the last slot. The count drops without a test, so there must be a step
// to take back.
void CDrawView::StepHistoryBack() {
  m_historyCurrent = int16_t((m_historyCurrent + kViewHistorySize - 1) % kViewHistorySize);
  --m_historyCount;
}

// Without a window the client rectangle is taken as all zeros and still converted.
geometry::BoundsL CDrawView::ClientRectWorld() const {
  RECT r{0, 0, 0, 0};
  if (m_hWnd) GetClientRect(m_hWnd, &r);
  return DeviceToWorld({r.left, r.top, r.right, r.bottom});
}

geometry::BoundsL CDrawView::DeviceToWorld(const geometry::BoundsL& rect) const {
  return m_display.Transform().DeviceToWorldRect(rect);
}

geometry::BoundsL CDrawView::WorldToDevice(const geometry::BoundsL& rect) const {
  return m_display.Transform().WorldToDeviceRect(rect);
}

// Answers 0 without touching anything when there is no default tool or it is already selected;
// otherwise the answer is SetTool's.
int16_t CDrawView::RestoreTool(int16_t remember) {
  if (!DefaultTool() || SelectedTool() == DefaultTool()) return 0;
  return SetTool(DefaultTool(), remember);
}

// Suspensions nest by a count per selection: two calls give 1 and 2, and it takes two ResumeMarks
// to show the marks again. With onlyNested, a count of 0 stays 0, so the matching unforced resume
// does nothing either. The returned selection is the handle to resume with.
document::CSelection* CDrawView::SuspendMarks(document::CSelection* selection, int16_t onlyNested) {
  if (!selection) return nullptr;
  int16_t& count = m_markSuspension[selection];
  if (count > 0) {
    ++count;
  } else if (!onlyNested) {
    // The count says that the marks are off; the next paint's overlays put them back.
    count = 1;
  }
  return selection;
}

// Invalidates when the count falls back to 0, or at once when nothing was suspended and force is
// set. No erase is asked for; with no symbols pending, DrawView draws the page complete anyway.
void CDrawView::ResumeMarks(document::CSelection* selection, int16_t force) {
  if (!selection) return;
  int16_t& count = m_markSuspension[selection];
  if (count > 0) {
    --count;
    if (count <= 0 && m_hWnd) InvalidateRect(m_hWnd, nullptr, FALSE);
  } else if (force && m_hWnd) {
    InvalidateRect(m_hWnd, nullptr, FALSE);
  }
}

document::CSelection* CDrawView::SuspendSelectionMarks() {
  document::CViewRecord::SuspendSelectionMarks();
  return SuspendMarks(&selection, 0);
}

void CDrawView::ResumeSelectionMarks(document::CSelection* handle) {
  document::CViewRecord::ResumeSelectionMarks(handle);
  // A null handle stands for the view's own selection.
  ResumeMarks(handle ? handle : &selection, 0);
  // The marks are shown again: text that repelling symbols push away follows their changes.
  if (SuspendLevel() == 0 && m_document && position.page) {
    // Stays empty when no text moved, and InvalidatePageViews then does nothing.
    geometry::BoundsL repaint = geometry::kEmptyBounds;
    text::UpdateSelectionRepel(*position.page, selection, *m_document, repaint);
    InvalidatePageViews(position.page, repaint, *m_document);
  }
}

void InvalidatePageViews(const document::CPage* page, const geometry::BoundsL& area,
                         CWindowDocument& document) {
  if (geometry::IsRectEmptyL(area)) return;
  // A view's invalidation reaches every other view of its document on the same page.
  for (CDrawView* view : document.Views()) {
    if (view && view->position.page == page) {
      view->InvalidateChangedArea(area, 0);
      return;
    }
  }
}

// The count says how much is new: 0 asks for a complete redraw, a positive count says that so many
// symbols were put on top of the layer and drawing those is enough. An empty rectangle just
// records this for the next paint, without invalidating or telling other views. Counts add up: 2
// and then 3 leave 5 pending.
void CDrawView::InvalidateChangedArea(const geometry::BoundsL& rect, int16_t count) {
  document::CViewRecord::InvalidateChangedArea(rect, count);
  if (geometry::IsRectEmptyL(rect)) {
    if ((m_displayFlags & VIEWFLAG_REDRAW_ALL) || count == 0)
      m_displayFlags |= VIEWFLAG_REDRAW_ALL;
    else
      m_pending = uint16_t(m_pending + count);
    return;
  }
  const geometry::BoundsL d = WorldToDevice(rect);
  // At high zoom device coordinates can exceed 16 bits; a plain cast would turn 40000 into -25536
  // and invalidate the wrong place.
  const RECT r{int16_t(std::clamp<int32_t>(d.left, -32767, 32767)),
               int16_t(std::clamp<int32_t>(d.top, -32767, 32767)),
               int16_t(std::clamp<int32_t>(d.right, -32767, 32767)),
               int16_t(std::clamp<int32_t>(d.bottom, -32767, 32767))};
  InvalidateViewArea(*this, uint16_t(count), &r);
  CWindowDocument* doc = m_document;
  // The document's busy mark keeps this walk from starting inside another one; in that case just
  // this view is invalidated.
  if (!doc || doc->Views().size() < 2 || doc->Busy()) return;
  doc->SetBusy(1);
  // Walks a copy of the list, so linking or unlinking a view meanwhile cannot upset the loop. Each
  // view converts the world rectangle itself, since zoom and scroll position differ between them.
  for (CDrawView* other : std::vector<CDrawView*>(doc->Views()))
    if (other != this && other->position.page == position.page) {
      const geometry::BoundsL od = other->WorldToDevice(rect);
      const RECT orc{int16_t(std::clamp<int32_t>(od.left, -32767, 32767)),
                     int16_t(std::clamp<int32_t>(od.top, -32767, 32767)),
                     int16_t(std::clamp<int32_t>(od.right, -32767, 32767)),
                     int16_t(std::clamp<int32_t>(od.bottom, -32767, 32767))};
      InvalidateViewArea(*other, uint16_t(count), &orc);
    }
  doc->SetBusy(0);
}

// Messages that return here are finished; those that break also go to the dialog library's window
// procedure.
LRESULT CDrawView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The base handles the creation first; the contexts are set up afterwards on the existing
      // window, with the identity matrix until a page is fitted.
      const LRESULT result = dialogs::CQmWnd::WindowProc(message, wParam, lParam);
      SetWindow(m_hWnd);
      // Both contexts convert with 25400 world units to the inch.
      m_display.InitForWindow(m_hWnd);
      (void)m_display.SetUnitsPerInch(25400, false);
      m_feedback.InitForWindow(m_hWnd);
      (void)m_feedback.SetUnitsPerInch(25400, false);
      m_display.SetWorldToView(geometry::kIdentityMatrix);
      m_feedback.SetWorldToView(geometry::kIdentityMatrix);
      SyncTrackerMapping();
      return result;
    }
    case WM_DESTROY:
      // The task is stopped first, while the window it paints and the contexts it reads are still
      // there.
      printing::CancelBackgroundTask(&m_paintTask);
      if (SelectedTool() && AttachedTool() == SelectedTool()) SelectedTool()->Detach();
      m_display.ReleaseWindow();
      m_feedback.ReleaseWindow();
      break;
    case WM_PAINT:
      PaintView(*this);
      return 0;
    case WM_ERASEBKGND:
      // Nothing is erased here, since DrawPageBackground paints every part of the background. An
      // erase request means that old pixels were lost, so the next paint must be complete even if
      // symbols are pending.
      m_displayFlags |= VIEWFLAG_REDRAW_ALL;
      return 1;
    case WM_GETDLGCODE:
      // Keeps the dialog handling from using arrows, Tab and Enter for moving between controls;
      // they reach the view's tool instead.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A drag toward the edge scrolls the view as its scroll bars do.
      (void)ScrollViewByCode(message, uint16_t(wParam), int16_t(LOWORD(lParam)), *this);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Tracker().ForwardFocusToTarget(message == WM_SETFOCUS ? 1 : 0);
      break;
    case WM_MOUSEACTIVATE:
      // A click takes the focus so that the following keys come here; the activation answer itself
      // is left to the base.
      if (GetFocus() != m_hWnd) SetFocus(m_hWnd);
      break;
    case WM_CHAR:
      // Typed characters go to the tool (the text tools type them).
      Tracker().ForwardCharToTarget(m_hWnd, uint16_t(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    default: {
      LRESULT result = 0;
      // The range from WM_KEYFIRST to WM_MOUSELAST also spans messages such as WM_COMMAND and
      // WM_TIMER. What the tracker does not take falls through to the base.
      if (message >= WM_KEYFIRST && message <= WM_MOUSELAST &&
          Tracker().RouteMessage(m_hWnd, uint16_t(message), wParam, lParam, &result))
        return result;
      break;
    }
  }
  return dialogs::CQmWnd::WindowProc(message, wParam, lParam);
}

// --- What the Display menu changes -----------------------------------------------------

void CDrawView::SetGradientStep(uint8_t step) {
  // DrawView copies the step from the feedback context into its paint context, so setting the
  // display context alone would not change the picture.
  m_display.SetGradientBandSize(step);
  m_feedback.SetGradientBandSize(step);
}

// Showing or hiding is followed by a new layout of the parent at its present size, because the
// view's own area grows or shrinks with the rulers.
void CDrawView::ShowRulers(bool show) {
  m_rulersShown = show;
  for (HWND ruler : {HorizontalRuler(), VerticalRuler(), m_originButton})
    if (ruler) ShowWindow(ruler, show ? SW_SHOWNA : SW_HIDE);
  // The document window lays its template out again without (or with) them.
  if (HWND window = m_hWnd ? GetParent(m_hWnd) : 0) {
    RECT client;
    GetClientRect(window, &client);
    QMONSIZEDIALOG(window, int16_t(client.right), int16_t(client.bottom));
  }
  InvalidateView(*this);
}

void CDrawView::ShowRulerPositionMarker(bool show) {
  m_displayFlags = uint16_t(show ? m_displayFlags | VIEWFLAG_RULER_POSITION
                                 : m_displayFlags & ~VIEWFLAG_RULER_POSITION);
  for (HWND ruler : {HorizontalRuler(), VerticalRuler()}) {
    if (!ruler) continue;
    // The low word of a window style holds the control's own bits. Bit 0 alone is changed and the
    // rest is sent back as read: 0x0006 becomes 0x0007 when the marker is shown.
    const uint16_t style = uint16_t(GetWindowLong(ruler, GWL_STYLE));
    const uint16_t bits = uint16_t(show ? style | 0x0001 : style & ~0x0001);
    SendMessage(ruler, WM_USER + 106, bits, 1);
  }
}

void CDrawView::SetGuidesShown(bool show) {
  m_guidesShown = show;
  InvalidateView(*this);
}

// Null without a document and also while the guides are hidden, so a caller cannot work with
// guides the user does not see.
graphics::CMarkList* CDrawView::ShownGuides() {
  return m_document && m_guidesShown ? &m_document->GuideMarks() : nullptr;
}

graphics::CMarkList* CDrawView::SavedPointMarks() {
  return m_document ? &m_document->SnapPointMarks() : nullptr;
}

void CDrawView::SetUndoLevels(int16_t levels) {
  if (m_document) (void)m_document->Undo().SetUndoLevels(levels);
}

void CDrawView::Redraw() {
  InvalidateView(*this);
}

// A view with a document uses the document's history, so windows on the same drawing undo the same
// steps.
document::CUndoManager* CDrawView::History() {
  return m_document ? &m_document->Undo() : document::CViewRecord::History();
}

// An inverted rectangle means that the area is unknown and redraws the whole view.
void CDrawView::RedrawArea(const geometry::BoundsL& rect) {
  if (rect.left <= rect.right && rect.top <= rect.bottom)
    InvalidateChangedArea(rect, 0);
  else
    InvalidateView(*this);
}

// --- Binding and activation -------------------------------------------------------------

document::CPage* SetViewDocument(CDrawView& view, document::CPage* page) {
  // Groups open for editing are closed first, each as its one undo step.
  LeaveAllSelectionLevels(view);
  // From here the view is on the new page; the levels had to be left before this, while the old
  // page was still set. A null page leaves the view without a layer and goes no further.
  view.position.page = page;
  if (!page) {
    view.position.layer = nullptr;
    InvalidateView(view);
    return nullptr;
  }
  // The fit comes first, because ApplyPageTransform puts its result into effect.
  FitPageInView(view);
  ApplyPageTransform(view);
  document::CSelection* marks =
      view.SuspendMarks(&view.selection, document::GetActiveView() == &view ? 1 : 0);
  // The first layer becomes current, or none on a page without layers.
  view.position.layer = page->LayerCount() > 0 ? page->LayerAt(0) : nullptr;
  // The selected symbols belong to the page just left, so the selection must not survive the
  // change.
  view.selection.Clear();
  view.ResumeMarks(marks, 0);
  // The view's tool lets go of the handles of the selection that went with the old page.
  if (framework::CToolBase* tool = view.SelectedTool(); tool && tool->View() == &view)
    tool->UpdateEditState();
  if (CWindowDocument* document = view.Document()) {
    geometry::BoundsL repaint = geometry::kEmptyBounds;
    text::TrackPageRepel(*document, *page, repaint);
    InvalidatePageViews(page, repaint, *document);
  }
  return page;
}

// Activation makes the view current before its tool and tracker are started, so that what they ask
// of the active view is answered by this one. Deactivation stops the input and releases the tool.
void ActivateView(CDrawView& view, int16_t activate) {
  if (activate) {
    document::SetActiveView(&view);
    if (framework::CToolBase* tool = view.SelectedTool()) tool->Activate(view.m_hWnd);
    // The view's input port takes the input, so that its tool hears the mouse.
    view.Tracker().ActivateTracker(1, view.m_hWnd);
    if (CWindowDocument* doc = view.Document()) doc->OnActivate(1);
    // Undoes the parking below: a view left on the neutral tool, or with none, gets its default
    // tool back.
    if (view.SelectedTool() == NeutralTool() || !view.SelectedTool()) view.RestoreTool(0);
    document::ActiveViewContext().NotifyChange(nullptr);
    ShowZoomPercent();
    return;
  }
  // Fetched before the neutral tool may replace it, so that the release further down reaches the
  // tool that was in use.
  framework::CToolBase* tool = view.SelectedTool();
  CWindowDocument* doc = view.Document();
  // With a single open view the tool stays selected; with several it is parked, so that the
  // inactive views do not react.
  const bool many = doc && GetOpenViewCount(*doc) > 1;
  if (tool && tool != NeutralTool() && many) view.SetTool(NeutralTool(), 1);
  view.Tracker().ActivateTracker(0, view.m_hWnd);
  if (tool) tool->Release();
  // If another view has become active in the meantime, it must not be cleared by the late
  // deactivation of this one.
  if (document::GetActiveView() == &view) {
    document::SetActiveView(nullptr);
    document::ActiveViewContext().NotifyChange(nullptr);
  }
}

void CDrawView::SelectAll(int16_t shift) {
  SelectAllSymbols(*this, shift ? 0 : 1);
  InvalidateChangedArea(selection.TakeRepaintArea(), 0);
}

// A null tool also clears the function, so the pair is either usable or absent.
void SetDoubleClickTool(framework::CToolBase* tool, void (*choose)(framework::CToolBase*, HWND)) {
  Kept().doubleClickTool = tool;
  Kept().doubleClickChoose = tool ? choose : nullptr;
}

framework::CToolBase* DoubleClickTool() {
  return Kept().doubleClickTool;
}

// Without a double-click tool, verb 0 of the selected object is run instead. A tool that is not
// available leaves the double click without effect.
void CDrawView::RunDoubleClickCommand() {
  if (!Kept().doubleClickTool || !Kept().doubleClickChoose) {
    (void)RunSelectedObjectVerb(*this, 0);
    return;
  }
  // Asked before it becomes current, so that its members answer for the tool in use now.
  if (Kept().doubleClickTool->IsAvailable())
    Kept().doubleClickChoose(Kept().doubleClickTool, m_hWnd);
}

// Having no double-click tool counts as agreement, but the default tool must be available in both
// cases.
int16_t CDrawView::DoubleClickCommandAgrees() const {
  if (!framework::IsToolAvailable(DefaultTool())) return 0;
  return !Kept().doubleClickTool || Kept().doubleClickTool->IsAvailable() ? 1 : 0;
}

// The marks are off during the pick, so the handles of the old selection are not left on screen
// when the selection changes. The repaint area covers what the pick changed.
void CDrawView::SelectAtPoint(geometry::PointL point, int16_t extend) {
  document::CSelection* marks = SuspendSelectionMarks();
  PickSelectAt(*this, m_display, extend ? 0 : 1, point);
  InvalidateChangedArea(selection.TakeRepaintArea(), 0);
  ResumeSelectionMarks(marks);
}

// --- Painting ---------------------------------------------------------------------------

void PaintView(CDrawView& view) {
  // Chooses between three ways: a draw already under way is told to stop, a view without a page is
  // just validated, and otherwise DrawView runs as a task or directly. The task handle doubles as
  // the mark that a draw is going on.
  printing::BackgroundTaskHandle& task = view.PaintTask();
  if (task.task) {
    // The draw of the view's own task is still going (a loop inside it may paint): the
    // region is validated here so that the loop does not spin, and the draw, told to stop,
    // invalidates the whole view when it ends.
    ValidateRect(view.m_hWnd, nullptr);
    view.SetDisplayFlags(uint16_t(view.DisplayFlags() | VIEWFLAG_ABORT));
    printing::CancelBackgroundTask(&task);
    return;
  }
  if (!view.position.page) {
    // The empty pair validates the update region; without it Windows would send WM_PAINT again and
    // again.
    graphics::CPaintContext ctx;
    ctx.BeginPaint(view.m_hWnd, 0);
    ctx.EndPaint();
    return;
  }
  // The handle is filled in before the tasks run, so a paint arriving during the draw takes the
  // first branch above. If no task can be made, the draw falls through to the direct way under a
  // wait cursor.
  if (BackgroundDrawing() &&
      printing::CreateBackgroundTask(0, &PaintTaskEntry, reinterpret_cast<uintptr_t>(&view), &task,
                                     kPaintTaskStack)) {
    printing::RunBackgroundTasks();
    return;
  }
  foundation::CWaitCursorScope wait;
  view.DrawView();
}

// Called by the context between symbols; 1 lets the draw go on, 0 ends it. A context that is not
// in the table belongs to no view and is not held up.
int16_t ViewDrawPoll(graphics::CRenderContext* ctx) {
  auto& views = ContextViews();
  auto it = views.find(ctx);
  if (it == views.end()) return 1;
  CDrawView& view = *it->second;
  if (view.DisplayFlags() & VIEWFLAG_ABORT) return 0;
  if (!printing::PollAbortProc()) {
    // Recorded in the view, because DrawView looks at this flag at the end to decide whether the
    // picture is complete.
    view.SetDisplayFlags(uint16_t(view.DisplayFlags() | VIEWFLAG_ABORT));
    return 0;
  }
  // The view may have been invalidated while the task waited.
  if (view.DisplayFlags() & VIEWFLAG_ABORT) return 0;
  if (auto step = foundation::GetUpcalls().stepBusyCursor) step();
  return 1;
}

void SetViewPreviewOverlay(ViewPreviewOverlay overlay) {
  Kept().previewOverlay = overlay;
}

// Called once after a complete draw, and before and after a draw of just the new symbols. Both
// calls must draw the same things for the first to cancel what is on screen.
void CDrawView::DrawOverlays(graphics::CRenderContext& ctx) {
  // Each overlay is drawn inverted, so drawing them once takes them off and once more puts
  // them back.
  DrawHoverFrame(ctx, *this);
  // The preview belongs to the active view; other windows on the same page do not show it.
  if (Kept().previewOverlay && document::GetActiveView() == this) Kept().previewOverlay(*this, ctx);
  DrawSelectionHandles(ctx);
  if (framework::CToolBase* tool = SelectedTool()) tool->PaintFeedback(this, &ctx);
  if (!m_document) return;
  graphics::DrawMarkList(ctx, m_document->SnapPointMarks());
  const graphics::CMarkList& guides = m_document->GuideMarks();
  if (m_guidesShown && guides.Count() > 0) {
    // The inverting mode is needed for the guides to vanish on the second pass; the old mode is
    // restored because symbols are drawn later with the same context.
    const int16_t mode = ctx.RasterOp();
    ctx.SetRasterOp(R2_NOTXORPEN);
    for (uint16_t i = 0; i < guides.Count(); ++i) {
      const uint8_t glyph = graphics::MarkGlyph(guides.Kind(i));
      if (glyph == graphics::MARKGLYPH_GUIDE_H || glyph == graphics::MARKGLYPH_GUIDE_V)
        graphics::DrawGuideLine(ctx, guides.Position(i), glyph == graphics::MARKGLYPH_GUIDE_H);
    }
    ctx.SetRasterOp(mode);
  }
}

// Draws the box handles around the selection, rebuilt from its bounds at each call. They are left
// out, and the stored handles cleared, when a tool shows its own, when the marks are suspended,
// when nothing is selected or when the bounds are inverted.
void CDrawView::DrawSelectionHandles(graphics::CRenderContext& ctx) {
  // Suspended marks stay off until the resume repaints the view.
  const auto suspended = m_markSuspension.find(&selection);
  const geometry::BoundsL& b = selection.selBounds;
  // A tool that shows the selection's handles itself (the select and rotate tools) draws
  // them with its feedback.
  const graphics::CMarkList& toolMarks = framework::GlobalMarkList();
  const framework::CToolBase* tool = SelectedTool();
  const bool toolHandles = tool && tool->HasInputFlag(framework::INPUT_ENABLED) &&
                           (toolMarks.Flags() & framework::MARKLIST_TOOL_SHOWN) &&
                           toolMarks.Count() > 0 && toolMarks.ListKind() != 0;
  if (toolHandles || (suspended != m_markSuspension.end() && suspended->second > 0) ||
      document::CountSelected(selection) == 0 || b.left > b.right || b.top > b.bottom) {
    m_selectionHandles.Clear();
    return;
  }
  graphics::SetBoxHandles(b, m_selectionHandles);
  m_selectionHandles.SetFlags(uint16_t(m_selectionHandles.Flags() | graphics::MARKLIST_SHOWN));
  graphics::DrawMarkList(ctx, m_selectionHandles);
}

// One paint from BeginPaint to EndPaint, either complete or just the new top symbols. PaintView is
// its gate; it must not be entered twice for one view.
void CDrawView::DrawView() {
  m_feedbackEnabled = 0;
  graphics::CPaintContext ctx;
  ctx.BeginPaint(m_hWnd, 0);
  ctx.SetViewToDevice(m_display.Transform().ViewToDevice());
  ctx.SetWorldToView(m_display.Transform().WorldToView());
  // Lets ViewDrawPoll find the view from the context it is given.
  ContextViews()[&ctx] = this;
  // Taken and cleared before the drawing starts, so symbols reported during the draw count for the
  // next paint.
  const uint16_t pending = m_pending;
  m_pending = 0;
  // The invalidation that led to this paint also set the abort flag; left standing, it would stop
  // this draw at its first poll.
  m_displayFlags = uint16_t(m_displayFlags & ~VIEWFLAG_ABORT);
  ctx.SetGradientBandSize(m_feedback.GradientBandSize());
  // With 3 symbols pending and no redraw flag, the top 3 of the current layer are drawn. With none
  // pending, the cause is an uncovered window or resumed marks, and everything is drawn.
  const bool complete = (m_displayFlags & VIEWFLAG_REDRAW_ALL) || pending == 0;
  if (complete) {
    DrawPageBackground(ctx);
    m_displayFlags = uint16_t(m_displayFlags & ~VIEWFLAG_REDRAW_ALL);
  } else {
    // The overlays are still on screen here and are taken off by drawing them again, so that the
    // new symbols go onto the bare picture. A complete draw covers them with the background
    // instead.
    DrawOverlays(ctx);
  }
  (void)ctx.SwapHookField(&ViewDrawPoll);
  graphics::CRenderContext::AttributeSaver saved(ctx);
  if (m_drawFlags == kWireframeDrawFlags) {
    (void)ctx.SetLineFill(graphics::StockBlackLine(), false);
    (void)ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
  }
  const document::CPage* page = position.page;
  // Polled once before the first symbol, so a draw that is already out of date ends at once.
  if (page && ViewDrawPoll(&ctx)) {
    if (!complete) {
      if (const document::CLayer* layer = position.layer)
        (void)document::DrawLayerTop(ctx, *page, *layer, pending, m_drawFlags);
    } else {
      // The master page lies underneath and is drawn first. If its enumeration was stopped, the
      // page's own symbols are not begun.
      int16_t going = 1;
      if (const document::CPage* master = page->MasterPage())
        if (master != page) going = master->Enumerate(ctx, m_drawFlags);
      if (going && !(m_displayFlags & VIEWFLAG_ABORT)) (void)page->Enumerate(ctx, m_drawFlags);
    }
  }
  (void)ctx.SwapHookField(nullptr);
  // After a stop the pending count is already spent, so the whole view is asked for again. The
  // overlays are left off, since the complete redraw puts them back.
  if (m_displayFlags & VIEWFLAG_ABORT) {
    InvalidateView(*this);
  } else {
    DrawOverlays(ctx);
  }
  // Must come before the context leaves the scope; otherwise the table would keep the address of a
  // dead object.
  ContextViews().erase(&ctx);
  m_feedbackEnabled = 1;
  ctx.EndPaint();
}

// Paints the ground for a complete draw in layers: pasteboard, shadow, page, margins, grid and
// tile lines. With page display off, the whole window is light grey.
void CDrawView::DrawPageBackground(graphics::CRenderContext& ctx) {
  RECT client{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  const document::CPage* page = position.page;
  if (!(m_displayFlags & VIEWFLAG_PAGE) || !page) {
    FillDeviceRect(ctx, *this, client, graphics::StockLightGreyFill());
    return;
  }
  // A page size of zero or less falls back to the default, so there is a page to show in every
  // case.
  const int32_t width = page->Setup().width > 0 ? page->Setup().width : document::kDefaultPageWidth;
  const int32_t height =
      page->Setup().height > 0 ? page->Setup().height : document::kDefaultPageHeight;
  const geometry::BoundsL d = WorldToDevice({0, 0, width, height});
  // The limit of 32000 leaves room within 16 bits for the shadow's offset added below.
  const RECT pageRect{int16_t(std::clamp<int32_t>(d.left, -32000, 32000)),
                      int16_t(std::clamp<int32_t>(d.top, -32000, 32000)),
                      int16_t(std::clamp<int32_t>(d.right, -32000, 32000)),
                      int16_t(std::clamp<int32_t>(d.bottom, -32000, 32000))};
  // The pasteboard around the page, in four bands so that nothing is painted twice.
  FillDeviceRect(ctx, *this, {client.left, client.top, client.right, pageRect.top},
                 graphics::StockLightGreyFill());
  FillDeviceRect(ctx, *this, {client.left, pageRect.bottom, client.right, client.bottom},
                 graphics::StockLightGreyFill());
  FillDeviceRect(ctx, *this, {client.left, pageRect.top, pageRect.left, pageRect.bottom},
                 graphics::StockLightGreyFill());
  FillDeviceRect(ctx, *this, {pageRect.right, pageRect.top, client.right, pageRect.bottom},
                 graphics::StockLightGreyFill());
  // The shadow: half a scroll bar below and to the right.
  const int16_t sx = int16_t(std::max(1, GetSystemMetrics(SM_CXVSCROLL) / 2));
  const int16_t sy = int16_t(std::max(1, GetSystemMetrics(SM_CYHSCROLL) / 2));
  FillDeviceRect(ctx, *this,
                 {int16_t(pageRect.left + sx), pageRect.bottom, int16_t(pageRect.right + sx),
                  int16_t(pageRect.bottom + sy)},
                 graphics::StockDarkGreyFill());
  FillDeviceRect(
      ctx, *this,
      {pageRect.right, int16_t(pageRect.top + sy), int16_t(pageRect.right + sx), pageRect.bottom},
      graphics::StockDarkGreyFill());
  // The page with its fill (the master page's, or white) inside a one-pixel frame.
  const graphics::CInteriorFill* fill = page->GetAttr3();
  auto visible = [](const graphics::CInteriorFill* f) {
    return f && f->Kind() != graphics::FILLKIND_NONE;
  };
  if (!visible(fill)) {
    const document::CPage* master = page->MasterPage();
    fill = master ? master->GetAttr3() : nullptr;
  }
  if (!visible(fill)) fill = graphics::StockWhiteFill();
  // The full rectangle is painted solid, then the fill one pixel further in; what stays uncovered
  // is the frame.
  FillDeviceRect(ctx, *this, pageRect, graphics::StockSolidFill());
  FillDeviceRect(ctx, *this,
                 {int16_t(pageRect.left + 1), int16_t(pageRect.top + 1),
                  int16_t(pageRect.right - 1), int16_t(pageRect.bottom - 1)},
                 fill);
  HDC dc = ctx.GetDC();
  if ((m_displayFlags & VIEWFLAG_MARGINS) && dc) {
    // The margin lines across the page at the printable area's edges, inverted.
    const geometry::BoundsL p = WorldToDevice(page->Setup().printable);
    if (!geometry::IsRectEmptyL(page->Setup().printable) && p.right > p.left) {
      const int l = int(std::clamp<int32_t>(p.left, -32000, 32000));
      const int t = int(std::clamp<int32_t>(p.top, -32000, 32000));
      const int r = int(std::clamp<int32_t>(p.right, -32000, 32000));
      const int b = int(std::clamp<int32_t>(p.bottom, -32000, 32000));
      HBRUSH brush = HBRUSH(GetStockObject(GRAY_BRUSH));
      HGDIOBJ old = SelectObject(dc, brush);
      // Two pixels less keep the lines off the frame: for a page from 100 to 500 they run from 101
      // for 398 pixels and end at 498, while the frame lies at 100 and 499.
      const int w = pageRect.right - pageRect.left - 2, h = pageRect.bottom - pageRect.top - 2;
      PatBlt(dc, l, pageRect.top + 1, 1, h, PATINVERT);
      PatBlt(dc, r, pageRect.top + 1, 1, h, PATINVERT);
      PatBlt(dc, pageRect.left + 1, t, w, 1, PATINVERT);
      PatBlt(dc, pageRect.left + 1, b, w, 1, PATINVERT);
      SelectObject(dc, old);
    }
  }
  if (m_displayFlags & VIEWFLAG_GRID) DrawGrid(ctx, *this);
  if (m_displayFlags & VIEWFLAG_TILES) DrawTileLines(ctx, *this);
}

// --- Grid, tiles, highlight -------------------------------------------------------------

bool ComputeGridSpacing(double step, int32_t subdivisions, double pixelsPerUnit, GridSpacing& out) {
  // The step is rounded to whole world units, and a refusal leaves the result untouched. The
  // comparisons below are written negated so that a value that is not a number is refused too.
  step = std::floor(step + 0.5);
  // A step that rounds to nothing would be multiplied for ever.
  if (!(step >= 1) || !(pixelsPerUnit > 0) || !std::isfinite(step)) return false;
  // Steps must lie more than 6 pixels apart. An inch of 25400 units at 4.8 pixels becomes ten
  // inches at 48 pixels.
  while (step * pixelsPerUnit <= 6) {
    step *= 10;
    if (step > 1e12) return false;
  }
  // Dots must lie more than 4 pixels apart. With 24 pixels to the step and 16 subdivisions, 1.5
  // and 3 pixels are too close, so 16 is halved to 8 and then to 4, at 6 pixels.
  int32_t n = std::max(1, subdivisions);
  while (n > 1 && step / n * pixelsPerUnit <= 4) n /= 2;
  out.step = step;
  out.subdivisions = std::max(1, n);
  return true;
}

// Lines at the offset and at each whole tile after it, as far as they lie within start and end:
// tile 100, offset 10, range 50 to 320 gives 110, 210 and 310. A tile of zero or less would not
// advance and gives none.
std::vector<int32_t> TileLinePositions(int32_t tile, int32_t offset, int32_t start, int32_t end) {
  std::vector<int32_t> lines;
  if (tile <= 0) return lines;
  // Counted in 64 bits so that the last addition cannot overflow; at most 4096 lines are returned.
  for (int64_t x = int64_t(offset); x <= end && lines.size() < 4096; x += tile)
    if (x >= start) lines.push_back(int32_t(x));
  return lines;
}

void DrawGrid(graphics::CRenderContext& ctx, CDrawView& view) {
  const document::CPage* page = view.position.page;
  HDC dc = ctx.GetDC();
  if (!page || !dc) return;
  GridSpacing spacing[2];
  HWND rulers[2] = {view.HorizontalRuler(), view.VerticalRuler()};
  // Just the scale and offset of each axis are used here, so the grid is right for a view that is
  // not rotated.
  const geometry::AffineMatrix& m = ctx.Transform().WorldToDevice();
  const double scale[2] = {std::fabs(m.m11), std::fabs(m.m22)};
  for (int axis = 0; axis < 2; ++axis) {
    // Without a ruler, or when it returns no pointer, the step is one inch of 25400 units.
    double step = 25400;
    int32_t subdivisions = 1;
    if (rulers[axis]) {
      if (auto* p =
              reinterpret_cast<const double*>(SendMessage(rulers[axis], WM_USER + 1115, 0, 0)))
        step = *p;
      subdivisions = int32_t(SendMessage(rulers[axis], WM_USER + 1114, 0, 0));
    }
    if (!ComputeGridSpacing(step, subdivisions, scale[axis], spacing[axis])) return;
  }
  const int32_t width = page->Setup().width > 0 ? page->Setup().width : document::kDefaultPageWidth;
  const int32_t height =
      page->Setup().height > 0 ? page->Setup().height : document::kDefaultPageHeight;
  geometry::BoundsL area{};
  // The dots are limited to the part of the page that the window shows; with no overlap there is
  // nothing to draw.
  if (!geometry::RectsOverlap(view.ClientRectWorld(), {0, 0, width, height}, area)) return;
  const geometry::BoundsL pageDevice = view.WorldToDevice({0, 0, width, height});
  const geometry::BoundsL printable = view.WorldToDevice(page->Setup().printable);
  const double dotX = spacing[0].step / spacing[0].subdivisions;
  const double dotY = spacing[1].step / spacing[1].subdivisions;
  // Starting at a whole multiple of the step ties the dots to the page, not to the window: with
  // the left edge at 30000 and a step of 25400 the count starts at 25400, and dots left of the
  // edge are skipped.
  const double startX = std::floor(area.left / spacing[0].step) * spacing[0].step;
  const double startY = std::floor(area.top / spacing[1].step) * spacing[1].step;
  const geometry::BoundsL deviceArea = view.WorldToDevice(area);
  const int stripLeft = int(std::clamp<int32_t>(deviceArea.left, 0, 32000));
  const int stripRight = int(std::clamp<int32_t>(deviceArea.right, 0, 32000));
  if (stripRight <= stripLeft) return;
  const int stripWidth = stripRight - stripLeft;
  // Dots that would fall on the page's edges or the margin lines are left out, since inverting
  // there would break those lines up.
  auto isEdge = [](int v, int32_t a, int32_t b, int32_t c, int32_t d) {
    return v == a || v == b || v == c || v == d;
  };
  // One row of dots, drawn once into a strip and inverted onto every dot row.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP strip = CreateCompatibleBitmap(dc, stripWidth, 1);
  if (!memory || !strip) {
    if (strip) DeleteObject(strip);
    if (memory) DeleteDC(memory);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, strip);
  // Black changes nothing when inverted onto the page, so the dots alone leave a trace. Their
  // yellow turns a white page blue.
  PatBlt(memory, 0, 0, stripWidth, 1, BLACKNESS);
  for (double x = startX; x <= area.right; x += dotX) {
    if (x < area.left) continue;
    const int px = int(std::lround(x * m.m11 + m.dx));
    if (px < stripLeft || px >= stripRight) continue;
    if (isEdge(px, pageDevice.left, pageDevice.right, printable.left, printable.right)) continue;
    SetPixel(memory, px - stripLeft, 0, RGB(255, 255, 0));
  }
  for (double y = startY; y <= area.bottom; y += dotY) {
    if (y < area.top) continue;
    const int py = int(std::lround(y * m.m22 + m.dy));
    if (isEdge(py, pageDevice.top, pageDevice.bottom, printable.top, printable.bottom)) continue;
    BitBlt(dc, stripLeft, py, stripWidth, 1, memory, 0, 0, SRCINVERT);
  }
  // A bitmap cannot be deleted while it is selected, so the old one goes back first.
  SelectObject(memory, oldBitmap);
  DeleteObject(strip);
  DeleteDC(memory);
}

void DrawTileLines(graphics::CRenderContext& ctx, CDrawView& view) {
  const document::CPage* page = view.position.page;
  HDC dc = ctx.GetDC();
  if (!page || !dc) return;
  // A tile is the printable area of the target printer's sheet, from its offset.
  const printing::CTargetPrinter& printer = printing::GetTargetPrinter();
  const int32_t tileW = printer.printableSize.x;
  const int32_t tileH = printer.printableSize.y;
  // Just the left and top are used, as the starting points of the tile lines.
  const geometry::BoundsL tileArea{printer.printingOffset.x, printer.printingOffset.y, 0, 0};
  const geometry::BoundsL p = page->Setup().printable;
  const int32_t width = page->Setup().width;
  const int32_t height = page->Setup().height;
  HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
  // A page no wider than the tile needs no vertical lines; the height is judged separately below.
  if (width > tileW)
    for (int32_t x : TileLinePositions(tileW, tileArea.left, p.left, p.right)) {
      const geometry::BoundsL d = view.WorldToDevice({x, p.top, x, p.bottom});
      PatBlt(dc, int(std::clamp<int32_t>(d.left, -32000, 32000)),
             int(std::clamp<int32_t>(d.top, -32000, 32000)), 1,
             int(std::clamp<int32_t>(d.bottom - d.top, 0, 32000)), PATINVERT);
    }
  if (height > tileH)
    for (int32_t y : TileLinePositions(tileH, tileArea.top, p.top, p.bottom)) {
      const geometry::BoundsL d = view.WorldToDevice({p.left, y, p.right, y});
      PatBlt(dc, int(std::clamp<int32_t>(d.left, -32000, 32000)),
             int(std::clamp<int32_t>(d.top, -32000, 32000)),
             int(std::clamp<int32_t>(d.right - d.left, 0, 32000)), 1, PATINVERT);
    }
  SelectObject(dc, old);
}

// Inverts a frame 3 pixels thick just outside the highlighted rectangle, so a second call takes it
// off again. An empty rectangle means that nothing is highlighted.
void DrawHoverFrame(graphics::CRenderContext& ctx, CDrawView& view) {
  const geometry::BoundsL& h = view.HighlightRect();
  HDC dc = ctx.GetDC();
  if (geometry::IsRectEmptyL(h) || !dc) return;
  const geometry::BoundsL d = view.WorldToDevice(h);
  const int l = int(std::clamp<int32_t>(d.left, -32000, 32000));
  const int t = int(std::clamp<int32_t>(d.top, -32000, 32000));
  const int r = int(std::clamp<int32_t>(d.right, -32000, 32000));
  const int b = int(std::clamp<int32_t>(d.bottom, -32000, 32000));
  constexpr int kThick = 3;
  const COLORREF colour =
      (view.DisplayFlags() & VIEWFLAG_HIGHLIGHT_OTHER) ? RGB(0, 255, 255) : RGB(255, 0, 255);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ old = SelectObject(dc, brush);
  // The top and bottom strips include the corners and the side strips stop short of them; a corner
  // inverted twice would disappear. For 100 to 200 the frame reaches from 97 to 203.
  PatBlt(dc, l - kThick, t - kThick, r - l + 2 * kThick, kThick, PATINVERT);
  PatBlt(dc, l - kThick, b, r - l + 2 * kThick, kThick, PATINVERT);
  PatBlt(dc, l - kThick, t, kThick, b - t, PATINVERT);
  PatBlt(dc, r, t, kThick, b - t, PATINVERT);
  SelectObject(dc, old);
  DeleteObject(brush);
}

// --- Invalidation -----------------------------------------------------------------------

void InvalidateView(CDrawView& view) {
  // One flag makes the next paint complete, the other ends a draw that is still going at its next
  // poll.
  view.SetDisplayFlags(uint16_t(view.DisplayFlags() | VIEWFLAG_REDRAW_ALL | VIEWFLAG_ABORT));
  if (view.m_hWnd) InvalidateRect(view.m_hWnd, nullptr, TRUE);
}

void InvalidateViewArea(CDrawView& view, uint16_t count, const RECT* rect) {
  if (!rect) {
    InvalidateView(view);
    return;
  }
  // A running draw is stopped in both cases, because it works from a state that has just changed.
  uint16_t flags = uint16_t(view.DisplayFlags() | VIEWFLAG_ABORT);
  const bool complete = (flags & VIEWFLAG_REDRAW_ALL) || count == 0;
  if (complete) flags |= VIEWFLAG_REDRAW_ALL;
  view.SetDisplayFlags(flags);
  if (!complete) view.AddPendingSymbols(count);
  // Widened for rounding and for lines on the edge: 10 to 20 becomes 9 to 22 on both axes, held
  // within 16 bits.
  const RECT wide{
      int16_t(std::max(rect->left - 1, -32767)), int16_t(std::max(rect->top - 1, -32767)),
      int16_t(std::min(rect->right + 2, 32767)), int16_t(std::min(rect->bottom + 2, 32767))};
  // An erase request sets the redraw flag in WM_ERASEBKGND, so asking for one here would turn a
  // paint of the new symbols into a complete one.
  if (view.m_hWnd) InvalidateRect(view.m_hWnd, &wide, complete ? TRUE : FALSE);
}

}  // namespace app
