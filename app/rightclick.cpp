#include "app/rightclick.h"

#include "app/displaymenu.h"
#include "app/mainframe.h"
#include "app/runstate.h"
#include "app/variantflyout.h"
#include "dialogs/qmdialog.h"
#include "framework/mainwindow.h"
#include "win/windows.h"

namespace app {

namespace {

// The mouse menu: any button ends it with its id. Its buttons show the state of the commands
// they stand for (a picture button's pressed look follows WM_USER + 1).
class CMouseMenu : public dialogs::CQmModalDialog {
 public:
  explicit CMouseMenu(uint16_t templateId)
      : dialogs::CQmModalDialog(templateId, SharedFlyoutMap(), 0, 1) {}

  int16_t OnInitDialog(HWND focus) override {
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->m_hWnd && m_hWnd) {
      for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const uint16_t id = uint16_t(GetWindowWord(child, GWW_ID));
        if (!id || id == 0xFFFF) continue;
        const bool enabled =
            frame->DispatchControlEvent(id, framework::EVT_QUERY, frame->m_hWnd) != 0;
        EnableWindow(child, enabled);
        if (enabled)
          SendMessage(child, WM_USER + 1,
                      WPARAM(frame->DispatchControlEvent(id, framework::EVT_QUERY_CHECKED,
                                                         frame->m_hWnd) != 0),
                      0);
      }
    }
    return dialogs::CQmModalDialog::OnInitDialog(focus);
  }
};

}  // namespace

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
  // The menu's place is given in its owner's client area: the main window's.
  if (main) ScreenToClient(main, &at);
  const RECT place{int16_t(at.x), int16_t(at.y), int16_t(at.x), int16_t(at.y)};
  CMouseMenu menu(m_menuTemplate);
  if (view) EnableWindow(view, FALSE);
  const int16_t chosen = menu.DoModal(0, nullptr, &place);
  if (view && IsWindow(view)) {
    EnableWindow(view, TRUE);
    SetFocus(view);
  }
  if (chosen >= 1 && chosen != 2) PostMessage(main, WM_COMMAND, WPARAM(chosen), 0);
}

namespace {

// What this file keeps for the run, in the program's state.
struct RightClickKept : framework::CStatePart {
  CRightClickTarget rightClickTarget;
};

RightClickKept& Kept() {
  return RunState<RightClickKept>(RunPart::kRightClick);
}

}  // namespace

CRightClickTarget& RightClickTarget() {
  return Kept().rightClickTarget;
}

}  // namespace app
