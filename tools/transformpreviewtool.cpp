/*
 * Runs as the select tool with the Transform dialog's preview laid over it, the overrides building
 * on what CSelectTool does. Activation empties the global mark list, painting adds the dialog's
 * frames last, and release hides the preview before the select tool lets go. The dialog is looked
 * up afresh at each use, so the tool holds no pointer to it.
 */
#include "tools/transformpreviewtool.h"

#include "app/editcommands.h"
#include "app/transformdialog.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "tools/ribboncommands.h"

namespace tools {

void CTransformPreviewTool::Activate(HWND window) {
  CSelectTool::Activate(window);
  m_state = 0;
  framework::CToolView* view = View();
  {
    graphics::CMarkList& marks = framework::GlobalMarkList();
    graphics::CMarkListGuard guard(marks, view ? view->context : nullptr, 1);
    marks.Clear();
  }
  framework::SetModeText(&framework::GetStatusLine(), MODE_TRANSFORM_PREVIEW);
}

void CTransformPreviewTool::Release() {
  if (app::CTransformDialog* dialog = app::GetTransformDialog()) dialog->HidePreview();
  framework::CToolView* view = View();
  // Read before the base release, which overwrites the view's default; afterwards the earlier tool
  // could no longer be found.
  framework::CToolBase* keep = view ? view->DefaultTool() : nullptr;
  CSelectTool::Release();
  // The select tool's release names itself the view's default; the preview never is one.
  if (view && view->DefaultTool() == this) view->SetDefaultTool(keep != this ? keep : nullptr);
}

int16_t CTransformPreviewTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter* sender) {
  if (id == app::EDIT_DELETE) return HandleNoDeleteEvent(this, id, code);
  return CSelectTool::HandleEvent(id, code, control, sender);
}

void CTransformPreviewTool::PaintFeedback(framework::CToolView* view,
                                          graphics::CRenderContext* ctx) {
  CSelectTool::PaintFeedback(view, ctx);
  const app::CTransformDialog* dialog = app::GetTransformDialog();
  if (ctx && dialog && dialog->PreviewShown() && dialog->PreviewView() == view)
    dialog->DrawPreview(*ctx);
}

}  // namespace tools
