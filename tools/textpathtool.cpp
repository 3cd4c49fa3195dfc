#include "tools/textpathtool.h"

#include "document/symbol.h"
#include "framework/tool.h"
#include "graphics/rendercontext.h"
#include "tools/modetable.h"
#include "tools/pathfeedback.h"

namespace tools {

namespace {

// The tool whose click timer runs (one click waits at a time).
CTextPathTool* g_waiting = nullptr;

void CALLBACK ClickTimerProc(HWND, UINT, UINT id, DWORD) {
  if (g_waiting && g_waiting->PendingTimer() == id) g_waiting->OnClickTimer();
}

// The anchor's mark: the feedback mark of alignment points.
constexpr int16_t kAnchorMarkKind = 17;

}  // namespace

CTextPathTool::~CTextPathTool() {
  KillClickTimer();
}

void CTextPathTool::SetPath(const document::CSymbol* path, bool explicitPath) {
  m_path = path;
  m_flags = uint8_t(explicitPath ? (m_flags | TEXTPATH_EXPLICIT_PATH)
                                 : (m_flags & ~TEXTPATH_EXPLICIT_PATH));
  // The text's own path shows as a wireframe while the tool works on it.
  if (path && !explicitPath) m_flags |= TEXTPATH_WIREFRAME;
}

void DrawTextPathFeedback(CTextPathTool& tool) {
  DrawPathFeedback(tool.View(), tool.Path());
}

void CTextPathTool::Activate(HWND window) {
  ActivateInMode(this, window, kTextAlongCurveMode);
  if (!m_feedbackShown && m_path && View()) {
    DrawTextPathFeedback(*this);
    m_feedbackShown = true;
  }
}

void CTextPathTool::Release() {
  KillClickTimer();
  ErasePathFeedback();
  ReleaseTool(this);
}

void CTextPathTool::OnClick() {
  const geometry::PointL p = framework::GetDragState().tracked;
  m_clickRect = {p.x, p.y, p.x, p.y};
  if (m_timer) {
    // The second click within the wait: one double click.
    OnDoubleClick();
    return;
  }
  g_waiting = this;
  m_timer =
      SetTimer(0, kTextPathTimerId, GetDoubleClickTime() + kTextPathClickSlack, &ClickTimerProc);
}

void CTextPathTool::OnClickTimer() {
  KillClickTimer();
  ++m_singleClicks;
  // The text's start moves to the click: its anchor mark follows.
  graphics::CRenderContext* ctx = View() ? View()->context : nullptr;
  if (ctx) DrawFeedback(m_anchor, *ctx);
  InitFeedback(
      m_anchor,
      {(m_clickRect.left + m_clickRect.right) / 2, (m_clickRect.top + m_clickRect.bottom) / 2},
      kAnchorMarkKind, 1);
  if (ctx) DrawFeedback(m_anchor, *ctx);
}

void CTextPathTool::OnCancel() {
  if (framework::GetGuideHitState().guideIndex >= 0) return;
  KillClickTimer();
  ErasePathFeedback();
  EndPathWireframe();
  if (View()) View()->RestoreDefaultTool();
}

void CTextPathTool::OnDoubleClick() {
  KillClickTimer();
  ErasePathFeedback();
  EndPathWireframe();
  m_pathBounds = m_path ? m_path->GetShapeBounds() : geometry::kEmptyBounds;
  if (!m_path || geometry::IsRectEmptyL(m_pathBounds)) {
    m_position = -1;
    m_companion = -1;
  } else {
    m_companion = 0;
  }
  if (View()) View()->RestoreDefaultTool();
}

void CTextPathTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  if (!view || view != View() || !m_feedbackShown) return;
  DrawPathFeedback(view, m_path);
  if (ctx) DrawFeedback(m_anchor, *ctx);
}

void CTextPathTool::EndPathWireframe() {
  m_flags &= uint8_t(~TEXTPATH_WIREFRAME);
}

void CTextPathTool::KillClickTimer() {
  if (m_timer) KillTimer(0, m_timer);
  m_timer = 0;
  if (g_waiting == this) g_waiting = nullptr;
}

void CTextPathTool::ErasePathFeedback() {
  if (!m_feedbackShown) return;
  DrawPathFeedback(View(), m_path);
  if (View() && View()->context) DrawFeedback(m_anchor, *View()->context);
  m_feedbackShown = false;
}

}  // namespace tools
