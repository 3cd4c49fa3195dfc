#include "app/flyoutdialog.h"

#include "app/mainwindow.h"

namespace app {

// The anchor 0x11 and the menu-dialog run: a flyout opens like a menu from the
// button that asked for it.
CFlyoutDialog::CFlyoutDialog(uint16_t templateId) : CQmModalDialog(templateId, nullptr, 0x11, 1) {}

int16_t CFlyoutDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  int16_t answer = CQmModalDialog::HandleEvent(id, code, control, sender);
  for (uint16_t pane : kFramePaneIds)
    if (HWND window = GetMainWindowPane(pane)) CheckDlgButton(window, id, 0);
  return answer;
}

CWnd* CFlyoutDialog::GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window,
                                     framework::CEventRouter* router, RECT* rect) {
  CWnd* owner = CQmModalDialog::GetOwnerAndRect(id, code, window, router, rect);
  if (owner && owner->m_hWnd && rect) {
    RECT client;
    GetClientRect(owner->m_hWnd, &client);
    *rect = RECT{client.right, client.top, client.right, client.top};
  }
  return owner;
}

}  // namespace app
