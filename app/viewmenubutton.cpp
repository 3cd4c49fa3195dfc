/*
 * Shows the view commands as a popup of picture items beside a toolbox button and hands the chosen
 * ones to the main window. The popup is built at the first press and kept; each press asks the
 * zoom command again which items can run and greys the rest. Executing an id other than the
 * button's sends the main window a WM_COMMAND of the 4608 group, and querying such an id returns
 * the zoom command's own answer.
 */
#include "app/viewmenubutton.h"

#include "app/commandmaps.h"
#include "chrome/bevelstyle.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

// The view commands' group: what the button's items and the View menu's ids become.
constexpr uint16_t kViewCommandBase = 4608;

framework::CEventTarget* ZoomCommand() {
  return BoundCommandTarget(CommandTarget::kZoomCommand);
}

}  // namespace

CViewMenuButton::CViewMenuButton() : dialogs::CPopupMenuButton(0, dialogs::POPUP_RIGHT) {}

CViewMenuButton::~CViewMenuButton() {
  if (m_pictures) DeleteObject(m_pictures);
}

// The menu is attached only once all its items are in, so a failure leaves m_hMenu empty and the
// next press tries again.
bool CViewMenuButton::BuildPopup() {
  HMENU popup = ::CreatePopupMenu();
  if (!popup) return false;
  for (uint16_t n = 0; n < kViewItemCount; ++n) {
    // Two items a column: every even position after the first starts a new one.
    const UINT flags = MF_OWNERDRAW | (n > 0 && n % 2 == 0 ? MF_MENUBARBREAK : 0);
    // The ids run from 4096 to 4103, so id % 256 gives back the position n.
    if (!AppendMenu(popup, flags, UINT(kViewItemGroup * 256 + n), nullptr)) {
      ::DestroyMenu(popup);
      return false;
    }
  }
  Attach(popup);
  m_pictures = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(kViewPicturesBitmap));
  return true;
}

int16_t CViewMenuButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // Only the low byte counts: 4196 % 256 is 100, well clear of the item positions 0 to 7.
  const bool isButton = id % 256 == kViewButtonId % 256;
  if (code == EVT_QUERY && !isButton) {
    // The View menu's items are enabled as their view commands are.
    framework::CEventTarget* zoom = ZoomCommand();
    return zoom ? zoom->HandleEvent(id, EVT_QUERY, nullptr, sender) : 0;
  }
  if (code != EVT_EXECUTE) return dialogs::CPopupMenuButton::HandleEvent(id, code, control, sender);
  if (!isButton) {
    HWND main = framework::GetMainWindow();
    if (!main) return 0;
    // Item 4098, for example, goes on as 4608 + 2 = 4610.
    SendMessage(main, WM_COMMAND, kViewCommandBase + id % 256, 0);
    return 1;
  }
  const HWND button = control ? control->m_hWnd : 0;
  if (!button) return 0;
  if (!m_hMenu && !BuildPopup()) return 0;
  framework::CEventTarget* zoom = ZoomCommand();
  for (uint16_t n = 0; n < kViewItemCount; ++n) {
    const uint16_t item = uint16_t(kViewItemGroup * 256 + n);
    const bool on = zoom && zoom->HandleEvent(item, EVT_QUERY, nullptr, nullptr) != 0;
    EnableMenuItem(m_hMenu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  }
  RECT r;
  GetWindowRect(button, &r);
  ::TrackPopupMenu(m_hMenu, 0, r.right - 1, r.top, 0, GetParent(button), nullptr);
  // The popup runs its own message loop, so the button may be gone by the time it closes.
  if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
  return 1;
}

void CViewMenuButton::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (!item) return;
  item->itemHeight = kViewItemSize;
  // Windows adds the width of a check mark to an owner-drawn menu item; taking it off first leaves
  // the item square.
  item->itemWidth = UINT(kViewItemSize - LOWORD(GetMenuCheckMarkDimensions()));
}

void CViewMenuButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC || item->itemID % 256 >= kViewItemCount) return;
  // The items are bitmap buttons: the enabled pictures, then the greyed ones, in bitmap 111.
  const chrome::PictureStrip pictures{m_pictures, int16_t(kViewItemCount), int16_t(kViewPictureSize),
                                      int16_t(kViewPictureSize)};
  chrome::DrawBitmapButtonItem(*item, pictures);
}

}  // namespace app
