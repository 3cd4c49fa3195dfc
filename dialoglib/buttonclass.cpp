#include "dialoglib/buttonclass.h"

namespace quilmar {

CButtonControlClass::CButtonControlClass()
    : m_buttonWords(int16_t(CBufferedControlClass::GetWindowExtra())) {}

int CButtonControlClass::GetWindowExtra() {
  return m_buttonWords + 2;
}

uint16_t CButtonControlClass::State() const {
  return GetWindowWord(Window(), m_buttonWords);
}

void CButtonControlClass::SetState(uint16_t state) {
  SetWindowWord(Window(), m_buttonWords, state);
}

bool CButtonControlClass::InClient(LPARAM point) const {
  RECT client;
  GetClientRect(Window(), &client);
  return PtInRect(&client, PointOf(point)) != 0;
}

LRESULT CButtonControlClass::OnUserMessage() {
  switch (Message()) {
    case WM_USER + 0:
      return GetCheck();
    case WM_USER + 1:
      return SetCheck(WParam());
    case WM_USER + 2:
      return GetButtonState();
    case WM_USER + 3:
      return SetPressed(WParam());
    case WM_USER + 99:
      return Click();
    default:
      return CBufferedControlClass::OnUserMessage();
  }
}

LRESULT CButtonControlClass::OnCreate(LPARAM create) {
  SetState(0);
  return CBufferedControlClass::OnCreate(create);
}

LRESULT CButtonControlClass::OnGetDlgCode() {
  return DLGC_BUTTON;
}

BOOL CButtonControlClass::TakesFocus() {
  return 1;
}
BOOL CButtonControlClass::FiresOnPress() {
  return 0;
}
void CButtonControlClass::Fire() {}

LRESULT CButtonControlClass::Click() {
  SendSelf(WM_LBUTTONDOWN, 0, 0);
  SendSelf(WM_LBUTTONUP, 0, 0);
  return 0;
}

LRESULT CButtonControlClass::GetCheck() {
  return State() & BTN_CHECKMASK;
}

LRESULT CButtonControlClass::GetButtonState() {
  uint16_t s = State();
  return (s & BTN_CHECKMASK) + ((s & BTN_PRESSED) ? 4 : 0) + ((s & BTN_FOCUS) ? 8 : 0);
}

LRESULT CButtonControlClass::SetCheck(WPARAM state) {
  uint16_t s = State();
  uint16_t now = uint16_t((s & ~BTN_CHECKMASK) | (state & BTN_CHECKMASK));
  if (now != s) {
    SetState(now);
    InvalidateRect(Window(), nullptr, FALSE);
  }
  return 0;
}

LRESULT CButtonControlClass::SetPressed(WPARAM flag) {
  uint16_t s = State();
  uint16_t now = flag ? uint16_t(s | BTN_PRESSED) : uint16_t(s & ~BTN_PRESSED);
  if (now != s) {
    SetState(now);
    InvalidateRect(Window(), nullptr, FALSE);
  }
  return 0;
}

void CButtonControlClass::BeginPress(bool mouse) {
  HWND hwnd = Window();
  uint16_t s = State();
  s = mouse ? uint16_t(s | BTN_MOUSE) : uint16_t(s & ~BTN_MOUSE);
  SetState(s);
  if (!(s & BTN_CAPTURE)) {
    SetCapture(hwnd);
    SetState(State() | BTN_CAPTURE);
  }
  if (mouse && TakesFocus()) {
    SetState(State() | BTN_FOCUSING);
    SetFocus(hwnd);
    SetState(State() & ~BTN_FOCUSING);
  }
}

void CButtonControlClass::EndPress(bool fire) {
  HWND hwnd = Window();
  bool fired = false;
  if (State() & BTN_PRESSED) {
    SendSelf(WM_USER + 3, 0, 0);
    if (fire) {
      uint16_t s = uint16_t(State() & ~(BTN_SHIFT | BTN_CONTROL));
      if (GetAsyncKeyState(VK_SHIFT) < 0) s |= BTN_SHIFT;
      if (GetAsyncKeyState(VK_CONTROL) < 0) s |= BTN_CONTROL;
      SetState(s);
      Fire();
      fired = true;
    }
  }
  if (State() & BTN_CAPTURE) {
    SetState(State() & ~(BTN_CAPTURE | BTN_MOUSE));
    ReleaseCapture();
  }
  if (fired && IsWindow(hwnd)) NotifyParentCommand(hwnd, 0);
}

LRESULT CButtonControlClass::OnLButtonDown(WPARAM keys, LPARAM point) {
  BeginPress(true);
  SendSelf(WM_USER + 3, InClient(point) ? 1 : 0, 0);
  if (FiresOnPress()) SendSelf(WM_LBUTTONUP, keys, point);
  return 0;
}

LRESULT CButtonControlClass::OnRButtonDown(WPARAM keys, LPARAM point) {
  BeginPress(true);
  SendSelf(WM_USER + 3, InClient(point) ? 1 : 0, 0);
  if (FiresOnPress()) SendSelf(WM_RBUTTONUP, keys, point);
  return 0;
}

LRESULT CButtonControlClass::OnMouseMove(WPARAM, LPARAM point) {
  uint16_t s = State();
  if ((s & BTN_MOUSE) && (s & BTN_CAPTURE)) {
    bool inside = InClient(point);
    if (inside != ((s & BTN_PRESSED) != 0)) SendSelf(WM_USER + 3, inside ? 1 : 0, 0);
  }
  return Default();
}

LRESULT CButtonControlClass::OnLButtonUp(WPARAM, LPARAM) {
  if (State() & BTN_MOUSE) {
    SetState(State() & ~BTN_RIGHT);
    EndPress(true);
  }
  return 0;
}

LRESULT CButtonControlClass::OnRButtonUp(WPARAM, LPARAM) {
  if (State() & BTN_MOUSE) {
    SetState(State() | BTN_RIGHT);
    EndPress(true);
  }
  return 0;
}

LRESULT CButtonControlClass::OnKeyDown(WPARAM key, WORD, WORD) {
  if (State() & BTN_MOUSE) return 0;
  if (key == VK_SPACE) {
    BeginPress(false);
    SendSelf(WM_USER + 3, 1, 0);
    if (FiresOnPress()) SendSelf(WM_KEYUP, VK_SPACE, 0);
    return 0;
  }
  EndPress(false);
  return Default();
}

LRESULT CButtonControlClass::OnKeyUp(WPARAM key, WORD, WORD) {
  if (!(State() & BTN_MOUSE) && key != VK_TAB) EndPress(key == VK_SPACE);
  return Default();
}

LRESULT CButtonControlClass::OnSysKeyUp(WPARAM key, WORD, WORD) {
  if (!(State() & BTN_MOUSE) && key != VK_TAB) EndPress(key == VK_SPACE);
  return Default();
}

LRESULT CButtonControlClass::OnKillFocus(WPARAM) {
  if (State() & BTN_CAPTURE) EndPress(true);
  SetState(State() & ~BTN_FOCUS);
  InvalidateRect(Window(), nullptr, FALSE);
  return Default();
}

LRESULT CButtonControlClass::OnSetFocus(WPARAM) {
  SetState(State() | BTN_FOCUS);
  InvalidateRect(Window(), nullptr, FALSE);
  return Default();
}

LRESULT CButtonControlClass::OnEnable(WPARAM) {
  InvalidateRect(Window(), nullptr, TRUE);
  return Default();
}

}  // namespace quilmar
