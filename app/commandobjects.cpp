#include "app/commandobjects.h"

#include "foundation/upcalls.h"
#include "quilmar.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

namespace {

// The dialog that holds a control: its first ancestor with the pop-up style.
HWND DialogOf(HWND control) {
  for (HWND w = control ? GetParent(control) : 0; w; w = GetParent(w))
    if (DWORD(GetWindowLong(w, GWL_STYLE)) & WS_POPUP) return w;
  return 0;
}

}  // namespace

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

int16_t CEndDialogCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                       framework::CEventRouter* sender) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE || !sender) return 0;
  sender->Close(int16_t(id));
  return 1;
}

int16_t CHelpButtonCommand::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                        framework::CEventRouter*) {
  if (code != EVT_EXECUTE || !control) return 0;
  // The dialog's own help value; the program's help shows its topic.
  if (HWND dialog = DialogOf(control->m_hWnd)) {
    uint16_t topic = LOWORD(QMGETHELPHINT(dialog, 0));
    foundation::GetUpcalls().showHelp(dialog, HELP_CONTEXT, topic);
  }
  return 1;
}

}  // namespace app
