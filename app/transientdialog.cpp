/*
 * Hands a command's event to a dialog object owned by a local unique_ptr, with m_dialog as the
 * borrowed pointer that nested calls find.
 */
#include "app/transientdialog.h"

namespace app {

int16_t CTransientDialogCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventRouter* sender) {
  if (code == framework::EVT_QUERY_CHECKED) return m_dialog ? 1 : 0;
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY) return 0;
  // A nested event reaches the object already running instead of making a second one.
  if (m_dialog) return m_dialog->HandleEvent(id, code, control, sender);
  std::unique_ptr<framework::CEventRouter> dialog = m_make ? m_make() : nullptr;
  if (!dialog) return 0;
  m_dialog = dialog.get();
  const int16_t answer = m_dialog->HandleEvent(id, code, control, sender);
  // Cleared before the return destroys the object, so no later event follows a dead pointer.
  m_dialog = nullptr;
  return answer;
}

}  // namespace app
