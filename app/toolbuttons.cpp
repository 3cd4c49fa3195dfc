/*
 * Passes button and pane events on to tools, so that a tool answers queries itself and the active
 * view is what changes tools. A bound button asks its own tool, while the pane's control looks up
 * the current tool afresh for each event it forwards and keeps no pointer to it.
 */
#include "app/toolbuttons.h"

#include "app/runstate.h"

namespace app {

using framework::EVT_ATTACH;
using framework::EVT_DETACH;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

int16_t CToolButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter* sender) {
  // The cases below call through m_tool, so an unbound button has to leave here.
  if (!m_tool) return CQmOwnerDrawControl::HandleEvent(id, code, control, sender);
  switch (code) {
    case EVT_EXECUTE: {
      framework::CToolView* view = framework::GetActiveToolView();
      if (!view) return 0;
      if (!m_tool->IsCurrent()) return view->SetTool(m_tool, 1);
      view->RestoreDefaultTool();
      return 0;
    }
    case EVT_QUERY:
      return m_tool->HandleEvent(id, EVT_QUERY, nullptr, nullptr);
    case EVT_QUERY_CHECKED:
      return m_tool->IsCurrent() ? 1 : 0;
    default:
      return CQmOwnerDrawControl::HandleEvent(id, code, control, sender);
  }
}

int16_t CCurrentToolControl::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  // Taken before the tool lookup, so that attaching and detaching reach the base even while no
  // tool is current.
  if (code == EVT_ATTACH || code == EVT_DETACH)
    return CQmOwnerDrawControl::HandleEvent(id, code, control, sender);
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (!tool) return 0;
  return tool->EventPart().HandleEvent(id, code, control, sender) ? 1 : 0;
}

namespace {

// What this file keeps for the run, in the program's state.
struct ToolButtonsKept : framework::CStatePart {
  CCurrentToolControl currentToolControl;
};

}  // namespace

CCurrentToolControl& CurrentToolControl() {
  return RunState<ToolButtonsKept>(RunPart::kToolButtons).currentToolControl;
}

}  // namespace app
