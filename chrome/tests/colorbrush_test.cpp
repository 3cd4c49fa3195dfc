// The pointer glyph: where it paints, and the DC left as it was.
#include "chrome/colorbrush.h"

#include <gtest/gtest.h>

#include "win/gdi.h"
#include "win/user.h"

namespace {

TEST(PointerGlyph, FillsItsSevenCornersAndRestoresTheContext) {
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a 1 x 1 monochrome bitmap, and one
  // compatible with that could not show red.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 120);
  ReleaseDC(0, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, 120, 120};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ pen = GetStockObject(BLACK_PEN), brush = GetStockObject(GRAY_BRUSH);
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
  SetPolyFillMode(dc, ALTERNATE);
  // Corners of 0,0-100,100: (0,100) (0,50) (20,30) (20,80) (100,0) (100,20) (20,100).
  chrome::DrawPointerGlyph(dc, RECT{0, 0, 100, 100}, RGB(255, 0, 0));
  struct Case {
    int x, y;
    bool painted;
  };
  // The slanting stroke lies between the edges x + y = 100 and x + y = 120: (50,55) sums to 105
  // and is painted, (60,90) sums to 150 and stays white.
  const Case cases[] = {
      {5, 90, true},  {10, 60, true},  {90, 20, true},  {50, 55, true},
      {90, 5, false}, {60, 90, false}, {30, 20, false}, {110, 110, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(GetPixel(dc, c.x, c.y), c.painted ? RGB(255, 0, 0) : RGB(255, 255, 255));
  }
  // SelectObject returns the object it replaces, so putting the old pen back also tells whether
  // the glyph left the black pen selected.
  EXPECT_EQ(SelectObject(dc, oldPen), pen);
  EXPECT_EQ(SelectObject(dc, oldBrush), brush);
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
