/*
 * Routes a window's messages and carries values to and from the dialog library's controls.
 * Commands pass from WindowProc to OnCommand, which answers OK and Cancel through virtual methods
 * and leaves the others to CWnd. The control wrappers share Send, whose window check covers them
 * all.
 */
#include "dialogs/qmwnd.h"

#include "dialogs/windowbinding.h"
#include "quilmar.h"

namespace dialogs {

CQmWnd::~CQmWnd() {
  ForgetCreatingObject(this);
}

void CQmWnd::OnOK() {
  QMENDDIALOG(m_hWnd, IDOK);
}

void CQmWnd::OnCancel() {
  QMENDDIALOG(m_hWnd, IDCANCEL);
}

LRESULT CQmWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return 1;
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The whole wParam is compared, so a command matches only when its high word is 0: 0x00000001 runs
// OnOK, while id 1 with notification 0x0300 (0x03000001) gives FALSE.
BOOL CQmWnd::OnCommand(WPARAM wParam, LPARAM) {
  switch (wParam) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return FALSE;
  }
}

// A 0 can mean a missing window as well as the control's own answer; callers cannot tell the two
// apart.
int32_t CQmWnd::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd ? int32_t(SendMessage(m_hWnd, message, wParam, lParam)) : 0;
}

int32_t CQmWnd::GetValue() const {
  return Send(WM_USER + 0, 0, 0);
}

int32_t CQmWnd::SetValue(int16_t value) const {
  return Send(WM_USER + 1, WPARAM(value), 0);
}

int16_t CQmWnd::IsIndeterminate() const {
  return LOWORD(DWORD(GetValue())) == 2 ? 1 : 0;
}

int32_t CQmWnd::SetListSelection(int16_t index) const {
  return Send(WM_USER + 6, WPARAM(index), 0);
}

int32_t CQmWnd::GetSpinnerValue() const {
  return Send(WM_USER + 709, 0, 0);
}

int32_t CQmWnd::SetSpinnerValue(int16_t value) const {
  return Send(WM_USER + 710, WPARAM(value), 0);
}

int32_t CQmWnd::SetArrowLook(uint16_t look, int32_t extra) const {
  return Send(WM_USER + 3, look, LPARAM(extra));
}

int32_t CQmWnd::SetStyleBits(uint16_t bits, int16_t redraw) const {
  return Send(QCM_SETSTYLE, bits, LPARAM(redraw));
}

int32_t CQmWnd::SetSwatchColor(COLORREF color) const {
  return Send(WM_USER + 801, 0, LPARAM(color));
}

int32_t CQmWnd::SetPictureListItem(uint16_t index, LPARAM data) const {
  return Send(WM_USER + 1006, index, data);
}

// An answer of 0x80010005 has the high word 0x8001, so both flags become 1, and the value in the
// low word is 5.
int32_t GetControlValueFlags(const CQmWnd& control, int16_t* flagA, int16_t* flagB) {
  int32_t answer = control.GetValue();
  uint16_t high = HIWORD(DWORD(answer));
  if (flagA) *flagA = int16_t(high & 1);
  if (flagB) *flagB = int16_t((high >> 15) & 1);
  return answer;
}

}  // namespace dialogs
