#include "dialogs/qmdialog.h"

#include "platform/module.h"
#include "quilmar.h"

namespace dialogs {

namespace {

RECT WindowRectInClient(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  ScreenToClient(hwnd, &topLeft);
  ScreenToClient(hwnd, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The nearest window from hwnd up through its parents that is a pop-up.
HWND PopupAncestor(HWND hwnd) {
  for (HWND w = hwnd; w; w = GetParent(w))
    if (DWORD(GetWindowLong(w, GWL_STYLE)) & WS_POPUP) return w;
  return 0;
}

}  // namespace

CQmDialog::CQmDialog(uint16_t templateId, const framework::EventMapEntry* eventMap,
                     int16_t /*keepPlacement*/)
    : framework::CEventRouter(eventMap), m_templateId(templateId) {}

void CQmDialog::Close(int16_t) {
  m_ended = 1;
  DestroyWindow();
}

CWnd* CQmDialog::GetOwnerAndRect(uint16_t, uint16_t, CWnd*, framework::CEventRouter*, RECT* rect) {
  HWND active = GetActiveWindow();
  if (!active) return nullptr;
  if (rect) *rect = WindowRectInClient(active);
  return CWnd::FromHandle(active);
}

CQmModalDialog::CQmModalDialog(uint16_t templateId, const framework::EventMapEntry* eventMap,
                               uint16_t anchor, int16_t menuDialog)
    : CQmDialog(templateId, eventMap, 1), m_anchor(anchor), m_menuDialog(menuDialog) {}

int16_t CQmModalDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventRouter* sender) {
  switch (code) {
    case framework::EVT_QUERY_CHECKED:
      return m_hWnd ? 1 : 0;
    case framework::EVT_QUERY:
      return 1;
    case framework::EVT_EXECUTE: {
      if (m_hWnd) return 0;
      RECT rect{0, 0, 0, 0};
      CWnd* owner = GetOwnerAndRect(id, code, control, sender, &rect);
      int16_t result = DoModal(id, owner, &rect);
      if (result < 0) return 0;
      return OnDialogEnded(result) ? 1 : 0;
    }
    default:
      return 0;
  }
}

CWnd* CQmModalDialog::GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window,
                                      framework::CEventRouter* router, RECT* rect) {
  CWnd* owner = CQmDialog::GetOwnerAndRect(id, code, window, router, rect);
  const uint16_t across = m_anchor & 0xF0, down = m_anchor & 0x0F;
  if (!window || !window->m_hWnd || !rect || (!across && !down)) return owner;
  RECT client;
  GetClientRect(window->m_hWnd, &client);
  if (across == 0x10) rect->left = rect->right = client.left;
  if (across == 0x20) rect->left = rect->right = int16_t((client.left + client.right) / 2);
  if (across == 0x30) rect->left = rect->right = client.right;
  if (down == 1) rect->top = rect->bottom = client.top;
  if (down == 2) rect->top = rect->bottom = int16_t((client.top + client.bottom) / 2);
  if (down == 3) rect->top = rect->bottom = client.bottom;
  return window;
}

int16_t CQmModalDialog::DoModal(uint16_t id, CWnd* owner, const RECT* rect) {
  HWND ownerWindow = owner ? owner->m_hWnd : m_owner ? m_owner->m_hWnd : 0;
  RECT place{0, 0, 0, 0};
  if (rect)
    place = *rect;
  else if (ownerWindow)
    GetClientRect(ownerWindow, &place);
  LPCSTR name = MAKEINTRESOURCE(m_templateId ? m_templateId : id % 256);
  HINSTANCE instance = platform_ThisModule();
  if (m_menuDialog)
    return QMMENUDIALOG(instance, ownerWindow, name, m_menuPlacement, &place, nullptr, 0);

  // The window the dialog stands over takes no input while it runs.
  HWND focus = GetFocus();
  HWND disabled = PopupAncestor(ownerWindow);
  if (disabled && IsWindowEnabled(disabled))
    EnableWindow(disabled, FALSE);
  else
    disabled = 0;
  int16_t result = QMDIALOGBOX(instance, ownerWindow, name, &place, nullptr, 0);
  if (disabled && IsWindow(disabled)) {
    EnableWindow(disabled, TRUE);
    if (focus && IsWindow(focus)) SetFocus(focus);
  }
  return result;
}

void CQmModalDialog::EndDialog(int16_t result) {
  m_ended = 1;
  QMENDDIALOG(m_hWnd, result);
}

int16_t CQmModalDialog::OnDialogEnded(int16_t) {
  return 1;
}

}  // namespace dialogs
