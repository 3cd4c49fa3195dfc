/*
 * Borrows a view for one drag that adds, moves or deletes a guide, or sets the page's ruler
 * origin. The press callbacks find the program's one tool in the run state and call a Start
 * method, which records the kind of drag and goes through BeginRulerDrag to swap the view's tool
 * and replay the press. OnDrag follows the pointer with an inverted mark, changes the document
 * only at DRAG_END and gives the view back through ReturnToPreviousTool. m_dragView doubles as the
 * busy flag that keeps a second drag from starting. The free functions edit the document's guide
 * list and repaint its views.
 */
#include "tools/rulerdrag.h"

#include <memory>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/upcalls.h"
#include "app/viewtransform.h"
#include "framework/guidesettings.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "framework/upcalls.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "tools/creationtool.h"
#include "tools/runstate.h"

namespace tools {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct RulerDragKept : framework::CStatePart {
  std::unique_ptr<CRulerDragTool> tool;
  // Set while InvalidateOtherViews runs, so that a repaint which leads back into it returns at
  // once.
  bool invalidating = false;
};

RulerDragKept& Kept() {
  return RunState<RulerDragKept>(RunPart::kRulerDrag);
}

std::unique_ptr<CRulerDragTool>& Tool() {
  return Kept().tool;
}

// A press that is neither on the corner nor on the horizontal ruler starts a vertical guide. The
// result is false without a tool, during another drag, or when the view does not take the tool.
bool StartFromRuler(app::CDrawView& view, int16_t which, uint16_t flags, POINT client) {
  CRulerDragTool* tool = ProgramRulerDragTool();
  if (!tool) return false;
  if (which == app::RULERPRESS_CORNER) {
    if (HWND box = view.OriginButton()) SendMessage(box, WM_USER + 99, 0, 0);
    return tool->StartOriginDrag(view, flags, client);
  }
  return tool->StartGuideDrag(view, which == app::RULERPRESS_HORIZONTAL, flags, client);
}

bool StartOnGuide(HWND window, uint16_t flags, int16_t x, int16_t y) {
  CRulerDragTool* tool = ProgramRulerDragTool();
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  // The ruler drag tool must not be the view's tool already: BeginRulerDrag replays the press into
  // the same window, where it could otherwise be taken for a new press on a guide.
  if (!tool || !view || view->m_hWnd != window || view->SelectedTool() == tool) return false;
  return tool->StartGuideMove(*view, framework::GetGuideHitState().guideIndex, flags, {x, y});
}

uint16_t GuideKind(bool horizontal) {
  return horizontal ? graphics::MARKGLYPH_GUIDE_H : graphics::MARKGLYPH_GUIDE_V;
}

graphics::CMarkList* GuidesOf(app::CDrawView& view) {
  return view.Document() ? &view.Document()->GuideMarks() : nullptr;
}

}  // namespace

int32_t FindGuideAt(app::CDrawView& view, PointL point, PointL* found) {
  graphics::CMarkList* guides = GuidesOf(view);
  if (!guides) return -1;
  graphics::SetGlyphUnit(view.DisplayContext());
  const uint16_t flags = guides->Flags();
  // Hidden guides and guides with hit testing off are searched too: both flags are raised for the
  // tests, and the saved flags are put back before the return.
  guides->SetFlags(uint16_t(flags | graphics::MARKLIST_SHOWN | graphics::MARKLIST_HIT_TESTING));
  const BoundsL at{point.x, point.y, point.x, point.y};
  const int32_t first = guides->HitTest(-1, at, -1);
  if (first >= 0 && found) {
    (void)guides->GetPathPointKind(uint16_t(first), found);
    // Where two guides cross, the second one hit gives the other coordinate.
    const int32_t second = guides->HitTest(first, at, -1);
    if (second >= 0) (void)guides->GetPathPointKind(uint16_t(second), found);
  }
  guides->SetFlags(flags);
  return first;
}

// Compares just the coordinate that the guide fixes, and exactly: a horizontal guide at y = 500
// lies at {0, 500} and at {900, 500}, but not at {0, 501}.
bool IsGuideAt(app::CDrawView& view, PointL point, bool horizontal) {
  graphics::CMarkList* guides = GuidesOf(view);
  if (!guides) return false;
  for (uint16_t i = 0; i < guides->Count(); ++i) {
    if (guides->Kind(i) != GuideKind(horizontal)) continue;
    const PointL p = guides->Position(i);
    if (horizontal ? p.y == point.y : p.x == point.x) return true;
  }
  return false;
}

// The guides are shown before the test for a duplicate, so a drop on an existing guide still
// reveals hidden guides, while the list and the document's modified state stay as they are.
void AddGuide(app::CDrawView& view, PointL point, bool horizontal) {
  graphics::CMarkList* guides = GuidesOf(view);
  if (!guides) return;
  guides->SetFlags(uint16_t(guides->Flags() | graphics::MARKLIST_SHOWN));
  // Adding a guide shows the guides.
  framework::CGuideSettings& settings = framework::GuideSettings();
  if (!(settings.flags & framework::GUIDEFLAG_SHOW)) {
    settings.flags = uint16_t(settings.flags | framework::GUIDEFLAG_SHOW);
    settings.NotifyChange(nullptr);
  }
  if (IsGuideAt(view, point, horizontal)) return;
  // The new guide goes in after the last one, so the indices of the others do not change; for an
  // empty list the position is -1.
  if (!guides->InsertAfter(int32_t(guides->Count()) - 1, GuideKind(horizontal), &point, 1)) return;
  if (view.Document()) view.Document()->SetModified(1);
  app::InvalidateView(view);
  InvalidateOtherViews(view);
}

void RemoveGuide(app::CDrawView& view, uint16_t index) {
  graphics::CMarkList* guides = GuidesOf(view);
  // The index may have been taken when a drag began, so it is checked against the list as it is
  // now.
  if (!guides || index >= guides->Count()) return;
  guides->RemoveAt(index, 1);
  if (view.Document()) view.Document()->SetModified(1);
  app::InvalidateView(view);
  InvalidateOtherViews(view);
}

void InvalidateOtherViews(app::CDrawView& view) {
  if (Kept().invalidating || !view.Document()) return;
  Kept().invalidating = true;
  for (app::CMDIChildFrame* window : app::DocumentWindowList()) {
    if (!window || window->Document() != view.Document()) continue;
    app::CDrawView& other = window->View();
    if (&other != &view && other.position.page == view.position.page) app::InvalidateView(other);
  }
  Kept().invalidating = false;
}

// --- The drag ------------------------------------------------------------------------------

bool CRulerDragTool::StartGuideDrag(app::CDrawView& view, bool horizontal, uint16_t flags,
                                    POINT client) {
  // Refused before any member changes, so that a running drag keeps its mode and its guide.
  if (m_dragView) return false;
  m_horizontal = horizontal;
  m_addGuide = true;
  m_originMode = false;
  m_movedGuide = -1;
  return BeginRulerDrag(view, flags, client);
}

bool CRulerDragTool::StartOriginDrag(app::CDrawView& view, uint16_t flags, POINT client) {
  if (m_dragView) return false;
  m_horizontal = true;
  m_addGuide = false;
  m_originMode = true;
  m_movedGuide = -1;
  return BeginRulerDrag(view, flags, client);
}

bool CRulerDragTool::StartGuideMove(app::CDrawView& view, int32_t index, uint16_t flags,
                                    POINT client) {
  graphics::CMarkList* guides = GuidesOf(view);
  if (m_dragView || !guides || index < 0 || index >= guides->Count()) return false;
  // m_addGuide is set as for a new guide, because DRAG_END moves a guide by removing it here and
  // adding one at the drop point.
  m_movedGuide = index;
  m_addGuide = true;
  m_originMode = false;
  m_horizontal = guides->Kind(uint16_t(index)) == graphics::MARKGLYPH_GUIDE_H;
  return BeginRulerDrag(view, flags, client);
}

bool CRulerDragTool::BeginRulerDrag(app::CDrawView& view, uint16_t flags, POINT client) {
  framework::CToolBase* previous = view.SelectedTool();
  // Without a previous tool there would be nothing to give the view back to after the drag.
  if (!previous || previous == this) return false;
  m_previous = previous;
  // The drag tool uses the previous tool's view holder, so that the switch keeps the view.
  framework::ShareViewHolder(previous, this);
  // On failure m_previous is cleared and m_dragView has not been set yet, so the next press can
  // start a drag.
  if (!view.SetTool(this, 0)) {
    m_previous = nullptr;
    return false;
  }
  // Must be set before the press is replayed, since DRAG_BEGIN does nothing without m_dragView.
  m_dragView = &view;
  SetFocus(view.m_hWnd);
  view.Tracker().TrackButtonDown(view.m_hWnd, uint16_t(flags | MK_LBUTTON), int16_t(client.x),
                                 int16_t(client.y));
  return true;
}

void CRulerDragTool::Activate(HWND window) {
  SelectTool(this, window);
}

void CRulerDragTool::Release() {
  // Erasing needs View(), so it comes before the tool is released.
  if (m_shown) DrawDragFeedback();
  m_dragging = false;
  ReleaseTool(this);
}

// Inverts the mark at m_current and flips m_shown, so one call draws and the next erases. Both
// must see the same point, mode and orientation, or a stray mark stays on the screen. When the
// mark is skipped, m_shown stays false and nothing is erased later.
void CRulerDragTool::DrawDragFeedback() {
  framework::CToolView* view = View();
  if (!view || !view->context) return;
  CFeedback mark;
  const uint16_t kind =
      m_originMode ? uint16_t(graphics::MARKGLYPH_CROSSHAIR) : GuideKind(m_horizontal);
  InitFeedback(mark, m_current, int16_t(kind), 1);
  // A guide of that orientation already there shows the place.
  if (!m_originMode && !m_shown && m_dragView && IsGuideAt(*m_dragView, m_current, m_horizontal))
    return;
  const int16_t rop = view->context->RasterOp();
  view->context->SetRasterOp(R2_NOTXORPEN);
  DrawFeedback(mark, *view->context);
  view->context->SetRasterOp(rop);
  m_shown = !m_shown;
}

void CRulerDragTool::OnDrag(int16_t phase) {
  framework::DragState& drag = framework::GetDragState();
  app::CDrawView* view = m_dragView;
  switch (phase) {
    case framework::DRAG_BEGIN: {
      if (!view) break;
      RECT client;
      GetClientRect(view->m_hWnd, &client);
      // The right and bottom edges of a client rectangle lie outside it, so a pixel is taken off:
      // a client 800 wide ends at pixel 799. The result is put in order because the mapping may
      // turn an axis round.
      m_bounds = view->DisplayContext().Transform().DeviceToWorldRect(
          {client.left, client.top, client.right - 1, client.bottom - 1});
      geometry::NormalizeRect(m_bounds);
      m_current = drag.current = drag.origin = drag.tracked;
      m_dragging = true;
      DrawDragFeedback();
      break;
    }
    case framework::DRAG_MOVE: {
      if (!m_dragging) break;
      PointL next = drag.tracked;
      // A guide moves along one axis only. With a horizontal guide at {100, 200} and the pointer
      // at {140, 260}, the next point is {100, 260}; a pointer moving along the guide gives the
      // same point and no redraw.
      if (!m_originMode) {
        if (m_horizontal)
          next.x = m_current.x;
        else
          next.y = m_current.y;
      }
      if (next.x == m_current.x && next.y == m_current.y) break;
      // The old mark is erased before m_current changes, as it can only be erased at the point
      // where it was drawn.
      if (m_shown) DrawDragFeedback();
      m_current = drag.current = next;
      DrawDragFeedback();
      ShowTrackPosition(this);
      break;
    }
    case framework::DRAG_END: {
      if (!m_dragging) break;
      if (m_shown) DrawDragFeedback();
      m_dragging = false;
      const bool insideY = m_current.y >= m_bounds.top && m_current.y <= m_bounds.bottom;
      const bool insideX = m_current.x >= m_bounds.left && m_current.x <= m_bounds.right;
      // A guide is judged by the coordinate it fixes: a horizontal one released at a height inside
      // the view counts even to the left or right of it. The origin needs both coordinates inside.
      const bool inside = m_horizontal ? insideY : insideX;
      if (m_originMode && insideX && insideY && view) {
        // The page's ruler origin moves to the point.
        view->SetPageOrigin(m_current);
        app::UpdateRulers(*view, 0);
        if (view->RulersShown()) app::InvalidateView(*view);
        framework::SelectionContext().NotifyChange(nullptr);
      }
      // A moved guide leaves its place; a guide dropped back on the ruler is not made.
      if (m_movedGuide >= 0 && view) RemoveGuide(*view, uint16_t(m_movedGuide));
      m_movedGuide = -1;
      // The old guide is already gone here. In the other order a guide dropped on its own place
      // would be found by IsGuideAt, no new one would be added, and the removal would then lose
      // it.
      if (m_addGuide && inside && view) AddGuide(*view, m_current, m_horizontal);
      ReturnToPreviousTool();
      // The base class is skipped, because the view has been given back to its previous tool.
      return;
    }
    default:
      break;
  }
  CTool::OnDrag(phase);
}

void CRulerDragTool::OnSecondDrag(int16_t phase) {
  if (phase == framework::DRAG_MOVE) OnDrag(framework::DRAG_MOVE);
}

void CRulerDragTool::OnClick() {
  // Forgetting the index leaves the pressed guide where it was.
  m_movedGuide = -1;
  ReturnToPreviousTool();
}

void CRulerDragTool::OnCancel() {
  m_movedGuide = -1;
  if (m_shown) DrawDragFeedback();
  m_dragging = false;
  ReturnToPreviousTool();
}

void CRulerDragTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  CTool::PaintFeedback(view, ctx);
  // The repaint has wiped the mark, so m_shown is cleared first; otherwise the call would count as
  // an erase and leave the flag wrong.
  if (ctx && view == View() && m_shown) {
    m_shown = false;
    DrawDragFeedback();
  }
}

void CRulerDragTool::ReturnToPreviousTool() {
  app::CDrawView* view = m_dragView;
  framework::CToolBase* previous = m_previous;
  // Both members are cleared before SetTool, so that whatever the switch calls finds the drag
  // already over.
  m_dragView = nullptr;
  m_previous = nullptr;
  if (view && previous) view->SetTool(previous, 0);
}

void InstallRulerDrags() {
  if (Tool()) return;
  Tool() = std::make_unique<CRulerDragTool>();
}

void AddRulerDragCalls(app::AppUpcalls& appCalls, framework::FrameworkUpcalls& frameworkCalls) {
  appCalls.rulerPress = &StartFromRuler;
  frameworkCalls.guidePress = &StartOnGuide;
}

void RemoveRulerDrags() {
  if (!Tool()) return;
  // The current tool must not go on pointing at the object that is about to be destroyed.
  if (framework::GetCurrentTool() == Tool().get()) framework::SetCurrentTool(nullptr);
  Tool().reset();
}

CRulerDragTool* ProgramRulerDragTool() {
  return Tool().get();
}

}  // namespace tools
