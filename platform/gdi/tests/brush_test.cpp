// Brushes: solid colours between the device colours are dithered.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

TEST(Brushes, SolidColoursBetweenDeviceColoursAreDithered) {
  struct Case {
    int bpp;
    COLORREF color;
    uint32_t a, b;  // the two colours mixed
    int countA;     // pixels of the first in 8 x 8
  } cases[] = {
      {1, RGB(192, 192, 192), 0xFFFFFF, 0x000000, 48},
      {1, RGB(128, 128, 128), 0xFFFFFF, 0x000000, 32},
      {4, RGB(0, 0, 192), 0x0000FF, 0x000080, 32},
      {4, RGB(192, 192, 192), 0xC0C0C0, 0, 64},  // a device colour stays solid
  };
  for (const Case& c : cases) {
    MemDC m(8, 8, c.bpp);
    HBRUSH b = CreateSolidBrush(c.color);
    RECT r{0, 0, 8, 8};
    FillRect(m.dc, &r, b);
    int na = 0, nb = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        na += m.Rgb(x, y) == c.a;
        nb += m.Rgb(x, y) == c.b;
      }
    EXPECT_NEAR(na, c.countA, 1) << c.bpp << " " << std::hex << c.color;
    EXPECT_EQ(na + nb, 64) << c.bpp << " " << std::hex << c.color;
    DeleteObject(b);
    // Pens stay solid.
    HPEN p = CreatePen(PS_SOLID, 1, c.color);
    SelectObject(m.dc, p);
    MoveTo(m.dc, 0, 0);
    LineTo(m.dc, 8, 0);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(m.Rgb(x, 0), m.Rgb(0, 0));
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(p);
  }
}

}  // namespace
