#include "attrdialogs/undosteps.h"

#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"

namespace attrdialogs {

namespace {

int16_t RunStep(document::CUndoManager& history, bool undo) {
  document::CViewRecord* view = document::GetActiveView();
  // The current tool stays while the step leaves it something to work on (the path being
  // fitted, the symbol being warped keep their tool and its panel); its feedback is put away
  // while the records run and shown again on what they restored. A tool left without its
  // object gives the view back to its default tool.
  framework::CToolBase* tool = view ? framework::GetCurrentTool() : nullptr;
  if (tool) tool->SuspendFeedback(0);
  const int16_t result = undo ? history.Undo() : history.Redo();
  if (tool) tool->ResumeFeedback(0);
  if (view && tool && framework::IsCurrentTool(tool) && !tool->IsAvailable())
    view->RestoreDefaultTool();
  else if (tool)
    // The kept tool and whoever follows the selection show what the step restored.
    foundation::SelectionStateContext().NotifyChange(nullptr);
  return result;
}

}  // namespace

int16_t UndoStep(document::CUndoManager* history) {
  if (!history || !history->Current() || history->UndoLevels() <= 0) return 0;
  return RunStep(*history, true);
}

int16_t RedoStep(document::CUndoManager* history) {
  if (!history || history->RecordCount() == 0) return 0;
  const document::CUndoRecord* current = history->Current();
  if (current && current == history->Records().back().get()) return 0;
  return RunStep(*history, false);
}

}  // namespace attrdialogs
