#include "app/viewmenubutton.h"

#include "app/commandmaps.h"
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

bool CViewMenuButton::BuildPopup() {
  HMENU popup = ::CreatePopupMenu();
  if (!popup) return false;
  for (uint16_t n = 0; n < kViewItemCount; ++n) {
    // Two items a column: every even position after the first starts a new one.
    const UINT flags = MF_OWNERDRAW | (n > 0 && n % 2 == 0 ? MF_MENUBARBREAK : 0);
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
  if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
  return 1;
}

void CViewMenuButton::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (!item) return;
  item->itemHeight = kViewItemSize;
  item->itemWidth = UINT(kViewItemSize - LOWORD(GetMenuCheckMarkDimensions()));
}

void CViewMenuButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  const uint16_t n = uint16_t(item->itemID % 256);
  if (n >= kViewItemCount) return;
  HDC dc = item->hDC;
  const RECT r = item->rcItem;
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF light = RGB(255, 255, 255);
  if (shadow == RGB(255, 255, 255)) {
    face = RGB(255, 255, 255);
    shadow = RGB(0xC0, 0xC0, 0xC0);
    frame = RGB(0, 0, 0);
  }
  const bool grayed = (item->itemState & ODS_GRAYED) != 0;
  const bool pressed = (item->itemState & ODS_SELECTED) && !grayed;
  HBRUSH faceBrush = CreateSolidBrush(face);
  FillRect(dc, &r, faceBrush);
  DeleteObject(faceBrush);
  auto edge = [&](int x0, int y0, int x1, int y1, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  const int left = r.left, top = r.top, right = r.right - 1, bottom = r.bottom - 1;
  // The frame, then the bevel: raised, or sunken while the item is chosen.
  edge(left, top, right, top, frame);
  edge(right, top, right, bottom, frame);
  edge(right, bottom, left, bottom, frame);
  edge(left, bottom, left, top, frame);
  const COLORREF upper = pressed ? shadow : light;
  const COLORREF lower = pressed ? light : shadow;
  edge(left + 1, top + 1, right - 1, top + 1, upper);
  edge(left + 1, top + 1, left + 1, bottom - 1, upper);
  edge(left + 1, bottom - 1, right - 1, bottom - 1, lower);
  edge(right - 1, top + 1, right - 1, bottom - 1, lower);
  if (!m_pictures) return;
  const int shift = pressed ? 1 : 0;
  const int x = (left + right + 1 - kViewPictureSize) / 2 + shift;
  const int y = (top + bottom + 1 - kViewPictureSize) / 2 + shift;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, m_pictures);
  const int picture = grayed ? n + kViewItemCount : n;
  BitBlt(dc, x, y, kViewPictureSize, kViewPictureSize, source, picture * kViewPictureSize, 0,
         SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace app
