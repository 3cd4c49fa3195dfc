#include "app/hintwindows.h"

#include "chrome/hintmanager.h"
#include "foundation/format.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "quilmar.h"
#include "win/user.h"

namespace app {

using framework::EVT_EXECUTE;

namespace {

// The options menu's commands that show a check.
enum : uint16_t {
  CMD_HINTS_WINDOW = 4372,
  CMD_HINTS_BAR = 2817,
  CMD_HINTS_OFF = 2818,
  CMD_BUTTON_HINTS = 10,
};

void AttachTo(HWND window, uint16_t title, uint16_t text, uint8_t mode) {
  chrome::CHintManager* m = chrome::GetHintManager();
  if (m && window) m->AttachHintLine(GetDlgItem(window, title), GetDlgItem(window, text), mode);
}

void ReleaseHintLine() {
  if (chrome::CHintManager* m = chrome::GetHintManager())
    m->AttachHintLine(0, 0, chrome::HINTLINE_OFF);
}

// The main window at its natural size again, in its parent's coordinates.
void ResizeMainWindow() {
  HWND main = framework::GetMainWindow();
  if (!main) return;
  RECT r;
  GetWindowRect(main, &r);
  if (HWND parent = GetParent(main)) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    r = RECT{a.x, a.y, b.x, b.y};
  }
  QMRESIZEDIALOG(main, &r);
}

}  // namespace

CHintLineWindow::CHintLineWindow() : dialogs::CQmModelessDialog(kHintWindowTemplate, nullptr) {}

int16_t CHintLineWindow::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // A small screen has no room for the help button.
  m_templateId =
      GetSystemMetrics(SM_CXSCREEN) <= 640 ? kSmallHintWindowTemplate : kHintWindowTemplate;
  const bool wasOpen = m_hWnd != 0;
  const int16_t answer = dialogs::CQmModelessDialog::HandleEvent(id, code, control, sender);
  if (code == EVT_EXECUTE && !wasOpen && m_hWnd)
    AttachTo(m_hWnd, kHintTitleControl, kHintTextControl, chrome::HINTLINE_WINDOW);
  return answer;
}

LRESULT CHintLineWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    chrome::CHintManager* m = chrome::GetHintManager();
    if (m && m->HintLineMode() == chrome::HINTLINE_WINDOW) ReleaseHintLine();
  }
  return dialogs::CQmModelessDialog::WindowProc(message, wParam, lParam);
}

BOOL CHintLineWindow::ShowOptionsMenu(POINT at) {
  if (!m_hWnd) return 0;
  HMENU bar = LoadMenu(foundation::GetMessageModule(), MAKEINTRESOURCE(kHintOptionsMenu));
  if (!bar) return 0;
  HMENU menu = GetSubMenu(bar, 0);
  chrome::CHintManager* m = chrome::GetHintManager();
  const uint8_t mode = m ? m->HintLineMode() : uint8_t(chrome::HINTLINE_OFF);
  CheckMenuItem(menu, CMD_HINTS_WINDOW,
                MF_BYCOMMAND | (mode == chrome::HINTLINE_WINDOW ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, CMD_HINTS_BAR,
                MF_BYCOMMAND | (mode == chrome::HINTLINE_BAR ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, CMD_HINTS_OFF,
                MF_BYCOMMAND | (mode == chrome::HINTLINE_OFF ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, CMD_BUTTON_HINTS,
                MF_BYCOMMAND | (m && m->EnableFloatingHints(3) ? MF_CHECKED : MF_UNCHECKED));
  // The chosen command comes to the window as WM_COMMAND, into its map.
  const BOOL shown = TrackPopupMenu(menu, TPM_LEFTALIGN, at.x, at.y, 0, m_hWnd, nullptr);
  DestroyMenu(bar);
  return shown;
}

CHintBarPane::CHintBarPane()
    : dialogs::CQmPaneDialog(kHintBarTemplate, kHintBarContainer, nullptr) {}

int16_t CHintBarPane::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  if (code != EVT_EXECUTE) return dialogs::CQmPaneDialog::HandleEvent(id, code, control, sender);
  HWND main = framework::GetMainWindow();
  int16_t answer = 1;
  if (m_hWnd) {
    chrome::CHintManager* m = chrome::GetHintManager();
    if (m && m->HintLineMode() == chrome::HINTLINE_BAR) ReleaseHintLine();
    if (!main || !QMDESTROYSUBDIALOG(main, kHintBarContainer)) ::DestroyWindow(m_hWnd);
  } else {
    answer = dialogs::CQmPaneDialog::HandleEvent(id, code, control, sender);
    if (m_hWnd) {
      AttachTo(m_hWnd, kHintBarTitleControl, kHintBarTextControl, chrome::HINTLINE_BAR);
      ShowWindow(m_hWnd, SW_SHOW);
    }
  }
  ResizeMainWindow();
  return answer;
}

}  // namespace app
