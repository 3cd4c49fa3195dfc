#include "tools/alignselecttool.h"

#include "document/symbol.h"
#include "framework/tool.h"
#include "graphics/rendercontext.h"
#include "tools/pathfeedback.h"

namespace tools {

void CAlignSelectTool::Activate(HWND window) {
  CSelectTool::Activate(window);
  if (!m_shown && TakeDialogData()) {
    DrawAlignmentFeedback(View());
    m_shown = true;
  }
}

void CAlignSelectTool::Release() {
  Erase();
  framework::CToolView* view = View();
  framework::CToolBase* keep = view ? view->DefaultTool() : nullptr;
  CSelectTool::Release();
  if (view) view->SetDefaultTool(keep);
}

void CAlignSelectTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  CSelectTool::PaintFeedback(view, ctx);
  // The repaint took the feedback away where it painted: it is drawn again there, in the
  // paint's context, whose clip keeps it off what the repaint left as it was (drawn over the
  // whole view it would take the feedback away there).
  if (ctx && view == View() && m_shown) {
    graphics::CRenderContext* own = view->context;
    view->context = ctx;
    DrawAlignmentFeedback(view);
    view->context = own;
  }
}

void CAlignSelectTool::RedrawAlignmentFeedback() {
  if (!IsCurrent()) return;
  Erase();
  if (TakeDialogData()) {
    DrawAlignmentFeedback(View());
    m_shown = true;
  }
}

void CAlignSelectTool::HideAlignmentFeedback() {
  if (IsCurrent()) Erase();
}

bool CAlignSelectTool::TakeDialogData() {
  const AlignmentDialogData& dialog = AlignmentDialog();
  if (!dialog.open || !dialog.path) return false;
  m_drawn.path.Share(dialog.path);
  m_drawn.pieces = dialog.pieces;
  InitFeedback(m_drawn.marker, dialog.point, kAlignMarkerKind, 1);
  return true;
}

void CAlignSelectTool::DrawAlignmentFeedback(framework::CToolView* view) {
  if (!view || !view->context || !m_drawn.path) return;
  DrawPathFeedback(view, m_drawn.path.Get());
  DrawAlignmentBoxes(view, m_drawn.pieces);
  DrawFeedback(m_drawn.marker, *view->context);
}

void CAlignSelectTool::Erase() {
  if (!m_shown) return;
  DrawAlignmentFeedback(View());
  m_shown = false;
  m_drawn = Drawn{};
}

}  // namespace tools
