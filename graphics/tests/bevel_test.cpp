/*
 * Draws bevel frames on a small white bitmap and reads the pixels back to see which colour landed
 * on which side. Each drawing gets a Canvas of its own, which holds the memory DC and its bitmap
 * and releases them at the end of the round. The rectangular frame is checked at exact pixels,
 * raised and pressed, together with the DC's brush. The round and diamond frames are checked by
 * which side of a dividing line each coloured pixel falls on.
 */
#include <gtest/gtest.h>

#include "graphics/bevelframe.h"
#include "win/user.h"
#include "win/windows.h"

namespace graphics {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

struct Canvas {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
  Canvas() {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The bitmap is made compatible with the screen because a fresh memory DC holds a monochrome
    // bitmap, and one compatible with that would lose the colours.
    bitmap = CreateCompatibleBitmap(screen, 20, 20);
    DeleteDC(screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 20, 20, WHITENESS);
  }
  ~Canvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

TEST(Bevel, RectangularStepsInsetByOneBorder) {
  ASSERT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  for (bool pressed : {false, true}) {
    Canvas c;
    // SelectObject returns the object it replaces, so this pair of calls only reads the DC's
    // current brush and leaves it selected.
    HGDIOBJ brush = SelectObject(c.dc, GetStockObject(LTGRAY_BRUSH));
    SelectObject(c.dc, brush);
    BevelRecord b;
    b.flags = pressed ? BEVEL_PRESSED : 0;
    b.steps = 2;
    b.left = b.top = 2;
    b.right = b.bottom = 18;
    b.rightBottom = kBlack;
    b.leftTop = kRed;
    b.dc = c.dc;
    DrawBevel(b);
    // Pressing swaps the two colours and leaves the geometry alone.
    COLORREF lt = pressed ? kBlack : kRed, rb = pressed ? kRed : kBlack;
    const struct {
      int x, y;
      COLORREF expected;
    } pixels[] = {{2, 10, lt},  {3, 10, lt},    {4, 10, kWhite},  {10, 2, lt},  {10, 3, lt},
                  {17, 10, rb}, {16, 10, rb},   {15, 10, kWhite}, {10, 17, rb}, {10, 16, rb},
                  {17, 2, rb},  {1, 1, kWhite}, {10, 10, kWhite}};
    // Right and bottom are exclusive: with an edge at 18 and two steps, columns 17 and 16 are
    // painted and 15 stays white. The corner (17,2) belongs to the right side.
    for (auto p : pixels) EXPECT_EQ(GetPixel(c.dc, p.x, p.y), p.expected) << p.x << "," << p.y;
    EXPECT_EQ(SelectObject(c.dc, brush), brush);  // the DC's brush is back
  }
}

TEST(Bevel, RoundAndDiamondFramesPaintBothColours) {
  for (uint8_t shape : {BEVEL_ROUND, BEVEL_DIAMOND}) {
    Canvas c;
    BevelRecord b;
    b.flags = shape;
    b.steps = 2;
    b.left = b.top = 1;
    b.right = b.bottom = 19;
    b.rightBottom = kBlack;
    b.leftTop = kRed;
    b.dc = c.dc;
    DrawBevel(b);
    int red = 0, black = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        COLORREF px = GetPixel(c.dc, x, y);
        red += px == kRed;
        black += px == kBlack;
        // Round: the upper-left half is red; diamond: the two left sides are.
        int side = shape == BEVEL_ROUND ? x + y - 20 : x - 10;
        // One pixel of overlap across the dividing line is allowed for either colour. Pixels of
        // other colours are ignored, and the counts below make sure that both colours really
        // appear.
        if (px == kRed) {
          EXPECT_LE(side, 1) << int(shape) << ": " << x << "," << y;
        }
        if (px == kBlack) {
          EXPECT_GE(side, -1) << int(shape) << ": " << x << "," << y;
        }
      }
    EXPECT_GT(red, 10) << int(shape);
    EXPECT_GT(black, 10) << int(shape);
  }
}

}  // namespace
}  // namespace graphics
