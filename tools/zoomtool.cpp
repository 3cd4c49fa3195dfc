/*
 * Zooms the drawing view by a click, by a dragged frame or, with Shift, outwards at the press, and
 * then returns to the previous tool. DRAG_BEGIN either zooms out at once or opens a frame, the
 * moves resize or shift it, and DRAG_END hands it to PlaceInFrame. One tool object serves the
 * whole run, so Activate resets its flags.
 */
#include "tools/zoomtool.h"

#include <algorithm>
#include <memory>

#include "app/drawview.h"
#include "app/viewtransform.h"
#include "framework/tool.h"
#include "tools/creationtool.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/ribboncommands.h"
#include "tools/runstate.h"

namespace tools {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct ZoomToolKept : framework::CStatePart {
  std::unique_ptr<CZoomTool> tool;
};

ZoomToolKept& Kept() {
  return RunState<ZoomToolKept>(RunPart::kZoomTool);
}

std::unique_ptr<CZoomTool>& Tool() {
  return Kept().tool;
}

// Gives null for a null view and for a view of another kind, which callers take as nothing to
// zoom.
app::CDrawView* DrawViewOf(framework::CToolView* view) {
  return dynamic_cast<app::CDrawView*>(view);
}

}  // namespace

CZoomTool::~CZoomTool() {
  graphics::DestroyCursorHandle(m_inCursor);
  graphics::DestroyCursorHandle(m_outCursor);
}

// Each cursor is loaded on first use and kept until the destructor; if loading fails, the base
// tool's cursor is shown.
HCURSOR CZoomTool::GetCursor() {
  const HCURSOR cursor = CFrameDragTool::GetCursor();
  graphics::CursorHolder& holder = m_zoomOut ? m_outCursor : m_inCursor;
  if (!holder.handle) graphics::LoadCursorHandle(holder);
  return holder.handle ? holder.handle : cursor;
}

void CZoomTool::Activate(HWND window) {
  m_zoomOut = false;
  m_zoomedOut = false;
  ActivateInMode(this, window, kZoomMode);
}

void CZoomTool::OnModifierChanged(int16_t shift) {
  // The direction is fixed once a frame is being dragged.
  if (m_dragging) return;
  m_zoomOut = shift != 0;
  framework::GetToolState().pressedHintId = m_zoomOut ? kZoomOutHint : kZoomInHint;
}

void CZoomTool::OnDrag(int16_t phase) {
  const PointL at = framework::GetDragState().tracked;
  switch (phase) {
    case framework::DRAG_BEGIN:
      if (m_zoomOut || framework::Tracking().shiftDown) {
        // Shift held: out at once, without a frame.
        m_zoomedOut = true;
        if (app::CDrawView* view = DrawViewOf(View())) app::ZoomStep(*view, false, &at);
        ReturnToPreviousTool();
        return;
      }
      m_start = at;
      BeginFrame(at);
      framework::ResetGuideHit();
      ShowTrackPosition(this);
      break;
    case framework::DRAG_MOVE:
      if (MoveFrameCorner(at)) ShowTrackPosition(this);
      break;
    case framework::DRAG_END: {
      if (!m_dragging) break;
      PlaceInFrame(EndFrame());
      ReturnToPreviousTool();
      return;
    }
    default:
      break;
  }
  CTool::OnDrag(phase);
}

void CZoomTool::OnSecondDrag(int16_t phase) {
  if (phase != framework::DRAG_MOVE || !m_dragging) return;
  const PointL at = framework::GetDragState().tracked;
  // The frame's right and bottom corner is brought to the pointer and the rest follows, so the
  // size stays: a frame from 10 to 50 with the pointer at 60 moves to 20 to 60.
  const int64_t dx = int64_t(at.x) - m_frame.right, dy = int64_t(at.y) - m_frame.bottom;
  if (dx == 0 && dy == 0) return;
  DrawFrame();
  geometry::OffsetRectClamped({geometry::ClampToLong(dx), geometry::ClampToLong(dy)}, m_frame);
  DrawFrame();
  ShowTrackPosition(this);
}

void CZoomTool::PlaceInFrame(BoundsL frame) {
  app::CDrawView* view = DrawViewOf(View());
  if (!view) return;
  // Cut where the frame passes the window's right and bottom edges.
  RECT client;
  GetClientRect(view->m_hWnd, &client);
  // The client rectangle's right and bottom lie one past the last pixel, so a width of 800 ends at
  // 799.
  BoundsL edge = view->DisplayContext().Transform().DeviceToWorldRect(
      {client.left, client.top, client.right - 1, client.bottom - 1});
  geometry::NormalizeRect(edge);
  frame.right = std::min(frame.right, edge.right);
  frame.bottom = std::min(frame.bottom, edge.bottom);
  // Nothing is left of the frame, so it counts as a click: one step in at the point of the press.
  if (frame.right <= frame.left || frame.bottom <= frame.top) {
    app::ZoomStep(*view, true, &m_start);
    return;
  }
  geometry::AffineMatrix m;
  if (app::FitRectInView(frame, m, *view)) app::SetViewTransform(*view, app::VIEWKIND_FITTED, m);
}

int16_t CZoomTool::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  return HandleSelectAllSwitchEvent(this, id, code);
}

void CZoomTool::OnClick() {
  if (m_zoomedOut) {
    m_zoomedOut = false;
    return;
  }
  const PointL at = framework::GetDragState().tracked;
  if (app::CDrawView* view = DrawViewOf(View())) app::ZoomStep(*view, !m_zoomOut, &at);
  ReturnToPreviousTool();
}

void InstallZoomTool() {
  if (Tool()) return;
  Tool() = std::make_unique<CZoomTool>();
  app::SetZoomTool(Tool().get());
}

void RemoveZoomTool() {
  if (!Tool()) return;
  // The application's pointer and the current tool are cleared before the object goes, so neither
  // is left dangling.
  app::SetZoomTool(nullptr);
  if (framework::GetCurrentTool() == Tool().get()) framework::SetCurrentTool(nullptr);
  Tool().reset();
}

CZoomTool* ProgramZoomTool() {
  return Tool().get();
}

}  // namespace tools
