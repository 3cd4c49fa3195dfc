/*
 * Answers a button's events from a menu it loads itself: a click prepares the first submenu,
 * places it by the button's rectangle, tracks it and then resets the button.
 */
#include "dialogs/popupmenubutton.h"

#include "dialogs/eventdispatch.h"

namespace dialogs {

using framework::EVT_DRAWITEM;
using framework::EVT_EXECUTE;
using framework::EVT_MEASUREITEM;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

int16_t CPopupMenuButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter*) {
  const HWND button = control ? control->m_hWnd : 0;
  switch (code) {
    case EVT_EXECUTE: {
      if (!button) return 0;
      // While m_hMenu is set it is used again, even when a later event carries another id.
      if (!m_hMenu && !LoadMenu(m_menuId ? m_menuId : id)) return 0;
      HMENU popup = GetSubMenu(0);
      if (!popup) return 0;
      // Asked before each showing: the menu is kept between drops, and with it the checks and
      // greyed items of the last one.
      PreparePopup(popup);
      RECT r;
      GetWindowRect(button, &r);
      int x, y;
      if (m_placement == POPUP_BELOW) {
        x = r.left;
        y = r.bottom - 1;
      } else if (m_placement == POPUP_RIGHT) {
        x = r.right - 1;
        y = r.top;
      } else {
        x = (int32_t(r.left) + r.right) / 2;
        y = (int32_t(r.top) + r.bottom) / 2;
      }
      ::TrackPopupMenu(popup, 0, x, y, 0, GetParent(button), nullptr);
      // The button may have been destroyed while the menu was up.
      if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
      return 1;
    }
    case EVT_QUERY:
      return 1;
    case EVT_QUERY_CHECKED:
      return button && SendMessage(button, WM_USER + 0, 0, 0) ? 1 : 0;
    case EVT_DRAWITEM:
      DrawItem(CurrentDrawItem());
      return 1;
    case EVT_MEASUREITEM:
      MeasureItem(CurrentMeasureItem());
      return 1;
    default:
      return 0;
  }
}

void CPopupMenuButton::PreparePopup(HMENU) {}

}  // namespace dialogs
