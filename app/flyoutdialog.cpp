#include "app/flyoutdialog.h"

#include "app/mainwindow.h"
#include "framework/mainwindow.h"

namespace app {

// The anchor 0x11 and the menu-dialog run: a flyout opens like a menu from the
// button that asked for it.
CFlyoutDialog::CFlyoutDialog(uint16_t templateId) : CQmModalDialog(templateId, &m_map[1], 0x11, 1) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_buttons;
}

int16_t CFlyoutDialog::CButtons::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                             framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE || !owner.m_hWnd) return 0;
  if (id != IDCANCEL && !GetDlgItem(owner.m_hWnd, id)) return 0;
  owner.EndDialog(int16_t(id));
  return 1;
}

int16_t CFlyoutDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  m_chosen = 0;
  int16_t answer = CQmModalDialog::HandleEvent(id, code, control, sender);
  for (uint16_t pane : kFramePaneIds)
    if (HWND window = GetMainWindowPane(pane)) CheckDlgButton(window, id, 0);
  // The chosen command reaches the main window like a command of its own menus.
  if (code == framework::EVT_EXECUTE && m_chosen)
    if (HWND main = framework::GetMainWindow()) SendMessage(main, WM_COMMAND, m_chosen, 0);
  return answer;
}

int16_t CFlyoutDialog::OnDialogEnded(int16_t result) {
  m_chosen = result > 0 && result != IDCANCEL ? uint16_t(result) : 0;
  return 1;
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
