/*
 * Fills and draws a combo box of origin points, each row showing a small selection frame with the
 * point marked on it and the point's name beside it. FillOriginCombo adds the items in order of
 * their numbers, and DrawItem passes the item index straight to DrawOriginPicture, so the combo
 * must not sort its items. It must also keep their strings, since DrawItem asks for the text and
 * leaves out the number at its start.
 */
#include "app/origincombo.h"

#include <cstdio>
#include <string>

#include "dialogs/transformsteps.h"
#include "foundation/format.h"

namespace app {

namespace {

constexpr uint16_t kOriginNames = 1536;
constexpr int16_t kPictureWidth = 20;
constexpr int16_t kPictureHeight = 16;
// The picture begins 4 pixels in and is 20 wide, which leaves a gap of 4 before the name.
constexpr int16_t kNameOffset = 28;

}  // namespace

void DrawOriginPicture(HDC dc, int16_t x, int16_t y, int16_t index, COLORREF ink) {
  // The frame of a selection, and the point as a filled square on it.
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HBRUSH brush = CreateSolidBrush(ink);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The empty brush keeps Rectangle from painting over the row's background.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int16_t l = int16_t(x + 3), t = int16_t(y + 3), r = int16_t(x + kPictureWidth - 3),
                b = int16_t(y + kPictureHeight - 3);
  Rectangle(dc, l, t, r, b);
  const int16_t cx = int16_t((l + r) / 2), cy = int16_t((t + b) / 2);
  int16_t px = cx, py = cy;
  // Index 0 and numbers out of range keep the centre.
  if (index >= 1 && index <= 8) {
    // Top row 1 to 3, middle row 4 and 5, bottom row 6 to 8.
    static constexpr int8_t kColumn[9] = {0, 0, 1, 2, 0, 2, 0, 1, 2};
    static constexpr int8_t kRow[9] = {0, 0, 0, 0, 1, 1, 2, 2, 2};
    // Rectangle leaves out its right and bottom edges, so the last line drawn is at r - 1. With x
    // and y at 0 the columns are 3, 10 and 16, the rows 3, 8 and 12, and index 5 lands on (16, 8).
    const int16_t xs[3] = {l, cx, int16_t(r - 1)};
    const int16_t ys[3] = {t, cy, int16_t(b - 1)};
    px = xs[kColumn[index]];
    py = ys[kRow[index]];
  }
  if (index == dialogs::kPivotOrigin) {
    // The pivot: a small cross in a circle.
    Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
    // LineTo does not draw its end point, so the arm reaches from cx - 4 to cx + 4.
    MoveTo(dc, cx - 4, cy);
    LineTo(dc, cx + 5, cy);
    MoveTo(dc, cx, cy - 4);
    LineTo(dc, cx, cy + 5);
  } else {
    // FillRect also leaves out the right and bottom edges: the mark is 5 by 5 pixels with the
    // point in its middle.
    RECT mark{int16_t(px - 2), int16_t(py - 2), int16_t(px + 3), int16_t(py + 3)};
    FillRect(dc, &mark, brush);
  }
  // The old objects go back first, because a pen or brush must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

int16_t COriginComboBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (!item) return 0;
  if (item->itemHeight < UINT(kOriginItemHeight)) item->itemHeight = kOriginItemHeight;
  return 1;
}

int16_t COriginComboBox::DrawItem(DRAWITEMSTRUCT* item) {
  // An item number of -1 means there is no item to draw, as in an empty combo.
  if (!item || int16_t(item->itemID) < 0) return 1;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const bool disabled =
      (item->itemState & ODS_DISABLED) != 0 || (item->hwndItem && !IsWindowEnabled(item->hwndItem));
  HBRUSH background =
      CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
  FillRect(item->hDC, &item->rcItem, background);
  DeleteObject(background);
  const auto index = int16_t(item->itemID);
  const int16_t top =
      int16_t(item->rcItem.top + (item->rcItem.bottom - item->rcItem.top - kPictureHeight) / 2);
  const COLORREF ink = disabled   ? RGB(128, 128, 128)
                       : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                  : RGB(0, 0, 0);
  DrawOriginPicture(item->hDC, int16_t(item->rcItem.left + 4), top, index, ink);
  // The item's text is its number and the name: the name is drawn beside the picture.
  char text[96] = "";
  // CB_GETLBTEXT takes no buffer size; FillOriginCombo's texts have at most 79 characters and fit.
  if (item->hwndItem) SendMessage(item->hwndItem, CB_GETLBTEXT, item->itemID, LPARAM(text));
  const char* name = text;
  while (*name && *name != ' ') ++name;
  while (*name == ' ') ++name;
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, ink);
  RECT r = item->rcItem;
  r.left = int16_t(r.left + kNameOffset);
  DrawText(item->hDC, name, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
  return 1;
}

void GiveComboListRoom(HWND combo, int items) {
  if (!combo) return;
  RECT r;
  GetWindowRect(combo, &r);
  const auto height = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  // A drop-down combo's window height includes its list. Ten items of 18 pixels add 182.
  const int list = (height > 0 ? height : kOriginItemHeight) * items + 2;
  SetWindowPos(combo, 0, 0, 0, r.right - r.left, (r.bottom - r.top) + list,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillOriginCombo(HWND combo, int16_t selected) {
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < dialogs::kOriginCount; ++i) {
    char text[80];
    std::snprintf(text, sizeof text, "%d  %s", i,
                  foundation::LoadProgramString(uint16_t(kOriginNames + i), "").c_str());
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(text));
  }
  // A selection out of range falls back to item 0.
  const bool valid = selected >= 0 && selected < dialogs::kOriginCount;
  SendMessage(combo, CB_SETCURSEL, WPARAM(valid ? selected : 0), 0);
  GiveComboListRoom(combo, dialogs::kOriginCount);
}

}  // namespace app
