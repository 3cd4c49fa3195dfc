#include "app/commandobjects.h"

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
  if (!m_tool) return CEventTarget::HandleEvent(id, code, control, sender);
  switch (code) {
    case EVT_EXECUTE: {
      framework::CToolView* view = framework::GetActiveToolView();
      if (!view) return 0;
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

}  // namespace app
