/*
 * These handlers answer a query with whether the command can run and an execute by running it, 1
 * meaning yes or done and 0 meaning no. The tool, view and windows they act on are looked up
 * afresh on each event, except the tool a CToolCommand is built with.
 */
#include "app/commandobjects.h"

#include "app/documentwindow.h"
#include "app/editoperations.h"
#include "framework/mainwindow.h"
#include "nativefile/savedocument.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

int16_t CCurrentToolForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter* sender) {
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (!tool) return 0;
  return tool->EventPart().HandleEvent(id, code, control, sender);
}

int16_t CToolCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  // Without a tool every code goes to the base class, so the cases below can use m_tool unchecked.
  if (!m_tool) return CEventTarget::HandleEvent(id, code, control, sender);
  switch (code) {
    case EVT_EXECUTE: {
      framework::CToolView* view = framework::GetActiveToolView();
      if (!view) return 0;
      // The levels are left first, so that SetTool already finds the view back on the page.
      if (m_leavesLevels) LeaveAllSelectionLevels(*view);
      view->SetTool(m_tool, 1);
      return 1;
    }
    case EVT_QUERY:
      return m_tool->IsAvailable() ? 1 : 0;
    case EVT_QUERY_CHECKED:
      return m_tool->IsCurrent() ? 1 : 0;
    default:
      return CEventTarget::HandleEvent(id, code, control, sender);
  }
}

int16_t CExitCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  HWND main = framework::GetMainWindow();
  // SendMessage returns only after the close was handled, so a nonzero answer, like a missing main
  // window, gives 0.
  return main && SendMessage(main, WM_CLOSE, 0, 0) == 0 ? 1 : 0;
}

int16_t CSaveCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  CMDIChildFrame* window = ActiveDocumentWindow();
  if (code == EVT_QUERY) return window && window->Document() ? 1 : 0;
  if (code != EVT_EXECUTE || !window || !window->Document()) return 0;
  return nativefile::SaveDocument(*window->Document()) ? 1 : 0;
}

}  // namespace app
