#include "attrdialogs/undosteps.h"

#include "document/viewrecord.h"
#include "framework/tool.h"

namespace attrdialogs {

namespace {

int16_t RunStep(document::CUndoManager& history, bool undo) {
  document::CViewRecord* view = document::GetActiveView();
  // The default tool first, so that the tool whose feedback goes away is the one that shows
  // it again afterwards.
  if (view) view->RestoreDefaultTool();
  framework::CToolBase* tool = view ? framework::GetCurrentTool() : nullptr;
  if (tool) tool->SuspendFeedback(0);
  const int16_t result = undo ? history.Undo() : history.Redo();
  if (tool) tool->ResumeFeedback(0);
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
