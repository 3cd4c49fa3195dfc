#include "tools/ribboncommands.h"

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "tools/selecttool.h"

namespace tools {

namespace {

// Home keeps the topmost selected symbol, End the lowest; with the Duplicate option End also
// puts it at the bottom of its layer.
int16_t KeepOneSelected(framework::CToolBase* tool, bool home, uint16_t code) {
  framework::CToolView* view = tool->View();
  document::CSelection* selection = tool->Selection();
  if (!view || !selection || document::CountSelected(*selection) < 2) return 0;
  if (code == framework::EVT_QUERY) return 1;
  document::SymbolList* list = nullptr;
  const document::CSymbol* keep = home ? app::GetTopSelectedSymbol(*selection, &list)
                                       : document::GetFirst(*selection, &list);
  if (!keep || !list) return 0;
  {
    document::CSelection* held = view->SuspendSelectionMarks();
    app::SelectOnlySymbol(*view, *list, keep);
    view->ResumeSelectionMarks(held);
  }
  const bool duplicate = (SelectOptions() & SELECTOPTION_DUPLICATE) != 0;
  if (duplicate && !home) {
    tool->SuspendFeedback(1);
    document::CSelection* held = view->SuspendSelectionMarks();
    app::MoveSelection(*view, app::STACK_TO_BOTTOM, document::UNDO_MOVE_BOTTOM);
    view->ResumeSelectionMarks(held);
    tool->ResumeFeedback(1);
  }
  tool->UpdateEditState();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

}  // namespace

int16_t HandleRibbonToolEvent(framework::CToolBase* tool, uint16_t id, uint16_t code,
                              CWnd* control, framework::CEventRouter* sender) {
  (void)control, (void)sender;
  if (id == RIBBONCMD_DUPLICATE && code == framework::EVT_QUERY_CHECKED)
    return (SelectOptions() & SELECTOPTION_DUPLICATE) ? 1 : 0;
  if (!tool || (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY))
    return app::ExecuteEditCommand(tool, id, code);
  switch (id) {
    case app::EDIT_DELETE:
      if (code == framework::EVT_EXECUTE && tool->View()) app::MarkTransformChanged(*tool->View());
      break;
    case RIBBONCMD_HOME:
    case RIBBONCMD_END:
      return KeepOneSelected(tool, id == RIBBONCMD_HOME, code);
    case RIBBONCMD_DUPLICATE:
      if (code == framework::EVT_EXECUTE) {
        SetSelectOptions(uint16_t(SelectOptions() ^ SELECTOPTION_DUPLICATE));
        // The select tool names the mode it is in.
        if (dynamic_cast<CSelectTool*>(tool) && framework::IsCurrentTool(tool))
          framework::SetModeText(&framework::GetStatusLine(),
                                 (SelectOptions() & SELECTOPTION_DUPLICATE) ? MODE_DUPLICATE
                                                                           : MODE_SELECT);
      }
      return 1;
    default:
      break;
  }
  return app::ExecuteEditCommand(tool, id, code);
}

}  // namespace tools
