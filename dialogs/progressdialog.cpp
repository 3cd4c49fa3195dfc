#include "dialogs/progressdialog.h"

#include <algorithm>

#include "quilmar.h"
#include "win/user.h"

namespace dialogs {

CProgressDialog::CProgressDialog() : CQmModelessDialog(kProgressTemplate, m_map) {
  framework::InitEventMapEntry(IDCANCEL, &m_cancel, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
}

CProgressDialog::CProgressDialog(uint32_t value) : CProgressDialog() {
  m_value = value;
}

CProgressDialog::~CProgressDialog() {
  if (m_gauge.m_hWnd) m_gauge.Detach();
  if (m_hWnd) DestroyWindow();
}

int16_t CProgressDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  if (code == framework::EVT_EXECUTE && m_hWnd) {
    BringWindowToTop(m_hWnd);
    return 0;
  }
  const int16_t answer = CQmModelessDialog::HandleEvent(id, code, control, sender);
  // The gauge's member is bound once the dialog's own window is.
  if (code == framework::EVT_EXECUTE && m_hWnd && !m_gauge.m_hWnd)
    if (HWND gauge = GetDlgItem(m_hWnd, kProgressGauge)) m_gauge.Attach(gauge);
  return answer;
}

int16_t CProgressDialog::OnInitDialog(HWND focus) {
  if (HWND gauge = GetDlgItem(m_hWnd, kProgressGauge)) {
    SendMessage(gauge, QCM_SETCOLOR, 17, LPARAM(0x00FF0000));
    SendMessage(gauge, QCM_SETCOLOR, 7, LPARAM(0x00FFFFFF));
  }
  return CQmModelessDialog::OnInitDialog(focus);
}

int16_t CProgressDialog::CCancel::HandleEvent(uint16_t, uint16_t code, CWnd*,
                                              framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  // Attaching and the other events of the program's own are not the button's.
  if (code >= framework::EVT_ATTACH) return 0;
  // A click asks the operation to stop; any notification of the button closes the dialog.
  if (code == framework::EVT_EXECUTE) CancelRequestFlag() = 1;
  if (m_dialog.m_hWnd) m_dialog.Close(IDCANCEL);
  return 1;
}

// --- For the length of an operation ------------------------------------------------------

CProgressScope::CProgressScope(const std::string& title) {
  CancelRequestFlag() = 0;
  (void)m_dialog.HandleEvent(kProgressTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
  SetTitle(title);
  SetProgress(0);
}

CProgressScope::~CProgressScope() {
  if (m_dialog.m_hWnd) m_dialog.Close(IDOK);
  // The request was this operation's: the next one starts without it.
  CancelRequestFlag() = 0;
}

void CProgressScope::SetTitle(const std::string& title) {
  if (m_dialog.m_hWnd && !title.empty()) SetWindowText(m_dialog.m_hWnd, title.c_str());
}

void CProgressScope::SetProgress(uint32_t percent) {
  if (HWND gauge = m_dialog.m_hWnd ? GetDlgItem(m_dialog.m_hWnd, kProgressGauge) : HWND(0))
    SendMessage(gauge, 0x613, WPARAM(std::min<uint32_t>(percent, 100)), 1);
}

void CProgressScope::Pump() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      CancelRequestFlag() = 1;
      return;
    }
    // Escape asks the operation to stop wherever the focus is; other input goes only to the
    // dialog, so that nothing else starts while the operation runs.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      CancelRequestFlag() = 1;
      continue;
    }
    const HWND dialog = m_dialog.m_hWnd;
    const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                       (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
    if (input && (!dialog || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)))) continue;
    if (dialog && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace dialogs
