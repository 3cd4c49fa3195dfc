/*
 * Drags a rectangle drawn inverted, so a second draw of the same frame erases it. Beginning draws
 * it, each move erases and redraws it, and ending erases it and returns the normalised bounds.
 * m_dragging tells release, cancel and repaint whether a frame is on screen.
 */
#include "tools/frametool.h"

#include "framework/tool.h"
#include "tools/feedback.h"

namespace tools {

namespace {

constexpr int16_t kFramePen = 2;

}  // namespace

void CFrameDragTool::Attach() {
  framework::CToolBase* current = framework::GetCurrentTool();
  // Attaching the tool while it is already current stores null, so leaving it restores the view's
  // default tool.
  m_previous = current != this ? current : nullptr;
  CTool::Attach();
}

void CFrameDragTool::Release() {
  if (m_dragging) DrawFrame();
  m_dragging = false;
  ReleaseTool(this);
}

void CFrameDragTool::DrawFrame() {
  DrawShapeFeedback(View(), nullptr, &m_frame, kFramePen);
}

void CFrameDragTool::BeginFrame(const geometry::PointL& at) {
  m_frame = {at.x, at.y, at.x, at.y};
  DrawFrame();
  m_dragging = true;
}

bool CFrameDragTool::MoveFrameCorner(const geometry::PointL& at) {
  if (!m_dragging || (at.x == m_frame.right && at.y == m_frame.bottom)) return false;
  DrawFrame();
  m_frame.right = at.x;
  m_frame.bottom = at.y;
  DrawFrame();
  return true;
}

geometry::BoundsL CFrameDragTool::EndFrame() {
  DrawFrame();
  m_dragging = false;
  // Until here left and top hold the anchor: a drag from (100, 100) to (40, 60) gives {40, 60,
  // 100, 100}.
  geometry::BoundsL frame = m_frame;
  geometry::NormalizeRect(frame);
  return frame;
}

void CFrameDragTool::OnCancel() {
  if (m_dragging) {
    DrawFrame();
    m_dragging = false;
    return;
  }
  ReturnToPreviousTool();
}

void CFrameDragTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  CTool::PaintFeedback(view, ctx);
  if (ctx && view == View() && m_dragging) DrawFrame();
}

void CFrameDragTool::ReturnToPreviousTool() {
  framework::CToolView* view = View();
  if (!view) return;
  if (m_previous && m_previous != this)
    view->SetTool(m_previous, 0);
  else
    view->RestoreDefaultTool();
}

}  // namespace tools
