// The Line dialog's dash-style items: an item wholly inside its list is painted, one that the
// list shows only in part is left as it stands.
#include "attrdialogs/linepaint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testkit/testkit.h"

namespace attrdialogs {
namespace {

struct ItemCase {
  const char* what;
  RECT item;
  bool drawn;
};

TEST(DashStyleListItem, OnlyItemsWhollyInsideTheListAreDrawn) {
  HWND list = CreateWindow("LISTBOX", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, 0, 0, 0, nullptr);
  ASSERT_TRUE(list);
  RECT client;
  // The list's size is read back, not assumed to be 100 by 40, because a list box without
  // LBS_NOINTEGRALHEIGHT may shrink to whole rows.
  GetClientRect(list, &client);
  const int w = client.right;
  const int h = client.bottom;
  auto rect = [](int l, int t, int r, int b) {
    return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
  };
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // It is 20 larger each way so that items reaching past the list (w + 10, h + 8) still fall on
  // real pixels. It is made from the screen DC because a new memory DC holds a monochrome bitmap,
  // which would lose the grey.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w + 20, h + 20);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF grey = RGB(128, 128, 128);
  for (const ItemCase& c : {
           ItemCase{"inside", rect(0, 0, w, 16), true},
           ItemCase{"the last whole row", rect(0, h - 16, w, h), true},
           ItemCase{"cut at the bottom", rect(0, h - 8, w, h + 8), false},
           ItemCase{"wider than the list", rect(0, 0, w + 10, 16), false},
           ItemCase{"scrolled above the top", rect(0, -8, w, 8), false},
       }) {
    SCOPED_TRACE(c.what);
    // The ground is greyed again for each case, so a pixel painted by the case before cannot
    // count.
    HBRUSH brush = CreateSolidBrush(grey);
    RECT all = rect(-10, -10, w + 20, h + 20);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = list;
    item.hDC = dc;
    item.rcItem = c.item;
    DrawDashStyleListItem(item, 1);
    const int x = c.item.left + 2;
    // An item at top -8 is probed at y = 1: outside the bitmap GetPixel gives CLR_INVALID, which
    // differs from grey and would pass for drawn.
    const int y = std::max<int>(c.item.top, 0) + 1;
    EXPECT_EQ(GetPixel(dc, int16_t(x), int16_t(y)) != grey, c.drawn);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyWindow(list);
}

}  // namespace
}  // namespace attrdialogs
