/*
 * Carries out the fill status commands of the popup button by walking the selection between paired
 * suspend and resume calls, then tells the selection's listeners so that they can follow the
 * change.
 */
#include "app/filloptions.h"

#include "app/editcommands.h"
#include "document/attributesteps.h"
#include "document/fillstatus.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"

namespace app {

int16_t RunFillStatusCommand(uint16_t command) {
  document::CSelection* selection = framework::SelectionContext().Selection();
  if (!selection) return 1;
  document::CViewRecord* view = document::GetActiveView();
  document::CSelection* marks = view ? view->SuspendSelectionMarks() : nullptr;
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  // The undo record is made before the walk, while the symbols still have their old fill status.
  RecordUndoBySymbolState(*selection, kUndoStyleChange);
  document::EnumSelection(
      [command](document::CSelection& walk, const document::CSymbol* symbol) {
        return document::FillStatusStep(walk, symbol, &command);
      },
      *selection);
  selection->Commit();
  if (view) view->InvalidateChangedArea(selection->TakeRepaintArea(), 0);
  // Tool feedback and selection marks resume in the reverse of the order they were suspended,
  // after the changed area is invalidated.
  if (tool) tool->ResumeFeedback(0);
  if (view) view->ResumeSelectionMarks(marks);
  return 1;
}

int16_t CFillOptionsButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventRouter* sender) {
  if (id == kFillOptionsButton && code == framework::EVT_QUERY)
    return document::GetActiveView() ? 1 : 0;
  if (id >= document::FILLSTATUS_FILL_OVERLAPS && id <= document::FILLSTATUS_FILL_AFTER_LINE) {
    if (code != framework::EVT_EXECUTE) return 1;
    RunFillStatusCommand(id);
    // Sent whatever happened above, even when there was no selection to change.
    foundation::SelectionStateContext().NotifyChange(nullptr);
    return 1;
  }
  return CPopupMenuButton::HandleEvent(id, code, control, sender);
}

void CFillOptionsButton::PreparePopup(HMENU popup) {
  document::InitFillStatusMenu(popup, framework::SelectionContext().Selection());
}

}  // namespace app
