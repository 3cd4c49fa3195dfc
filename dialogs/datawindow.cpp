/*
 * Passes a control's execute and query events on to a dialog object, and derives the control's
 * checked state from whether that object has a window.
 */
#include "dialogs/datawindow.h"

#include "dialogs/qmdialog.h"

namespace dialogs {

int16_t CDataWindow::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter* sender) {
  switch (code) {
    case framework::EVT_EXECUTE: {
      if (!m_hWnd || !m_target) return 0;
      const int16_t answer = m_target->HandleEvent(id, code, this, sender);
      // The target's handler may have destroyed this control, so the window is tested again.
      if (answer && m_hWnd) SendMessage(m_hWnd, WM_USER + 1, 0, 0);
      return answer;
    }
    case framework::EVT_QUERY:
      return m_target ? m_target->HandleEvent(id, code, this, sender) : 0;
    case framework::EVT_QUERY_CHECKED:
      return m_target && m_target->m_hWnd ? 1 : 0;
    default:
      return CControlMember::HandleEvent(id, code, control, sender);
  }
}

}  // namespace dialogs
