#include "app/rightclick.h"

#include "app/displaymenu.h"
#include "dialogs/qmdialog.h"
#include "framework/mainwindow.h"
#include "win/windows.h"

namespace app {

void CRightClickTarget::OnClick() {
  if (!ActiveDisplayedView()) return;
  const ApplicationSettings& settings = GetApplicationSettings();
  const int16_t alt = GetKeyState(VK_MENU) < 0 ? 1 : 0;
  HWND main = framework::GetMainWindow();
  if (alt == settings.mouseMenu) {
    if (settings.rightButtonCommand) PostMessage(main, WM_COMMAND, settings.rightButtonCommand, 0);
    return;
  }
  if (!m_menuTemplate) return;
  HWND view = GetFocus();
  POINT at{};
  GetCursorPos(&at);
  const RECT place{int16_t(at.x), int16_t(at.y), int16_t(at.x), int16_t(at.y)};
  dialogs::CQmModalDialog menu(m_menuTemplate, nullptr, 0, 1);
  if (view) EnableWindow(view, FALSE);
  const int16_t chosen = menu.DoModal(0, nullptr, &place);
  if (view && IsWindow(view)) {
    EnableWindow(view, TRUE);
    SetFocus(view);
  }
  if (chosen >= 1 && chosen != 2) PostMessage(main, WM_COMMAND, WPARAM(chosen), 0);
}

CRightClickTarget& RightClickTarget() {
  static CRightClickTarget target;
  return target;
}

}  // namespace app
