// Pixel rules of lines and filled shapes: the covered pixels, dashes, raster
// operations, wide pens and fill modes.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::CountBlack;
using gditest::MemDC;

TEST(Shapes, RectangleCoversLeftTopToRightBottomExclusive) {
  for (int bpp : {1, 4, 8, 24, 32}) {
    MemDC m(32, 32, bpp);
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(m.dc, 10, 10, 20, 20);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(m.Black(x, y), x >= 10 && x <= 19 && y >= 10 && y <= 19)
            << bpp << " bpp at " << x << "," << y << "\n"
            << gditest::Picture(m.Surf(), 0, 0, 32, 32);
  }
  // With a hollow brush only the border; with a null pen the fill is one smaller.
  MemDC m(32, 32, 32);
  SelectObject(m.dc, GetStockObject(NULL_BRUSH));
  Rectangle(m.dc, 10, 10, 20, 20);
  EXPECT_EQ(CountBlack(m, 32, 32), 36);
  EXPECT_FALSE(m.Black(15, 15));
  PatBlt(m.dc, 0, 0, 32, 32, WHITENESS);
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(m.dc, 10, 10, 20, 20);
  EXPECT_EQ(CountBlack(m, 32, 32), 81);
  EXPECT_TRUE(m.Black(18, 18));
  EXPECT_FALSE(m.Black(19, 19));
  // Reversed corners give the same rectangle.
  PatBlt(m.dc, 0, 0, 32, 32, WHITENESS);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  Rectangle(m.dc, 20, 20, 10, 10);
  EXPECT_EQ(CountBlack(m, 32, 32), 100);
}

TEST(Lines, BresenhamWithoutTheLastPixelAndDashes) {
  MemDC m(40, 40, 32);
  MoveTo(m.dc, 2, 3);
  LineTo(m.dc, 12, 3);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(m.Black(x, 3), x >= 2 && x <= 11) << x;
  EXPECT_EQ(GetCurrentPosition(m.dc), DWORD(MAKELONG(12, 3)));
  MoveTo(m.dc, 0, 10);
  LineTo(m.dc, 10, 20);  // a diagonal: one pixel a row
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(m.Black(i, 10 + i)) << i;
  EXPECT_FALSE(m.Black(10, 20));
  // A dotted pen: three on, three off, continuing across LineTo calls.
  HPEN dot = CreatePen(PS_DOT, 1, 0);
  HGDIOBJ old = SelectObject(m.dc, dot);
  SetBkMode(m.dc, TRANSPARENT);
  MoveTo(m.dc, 0, 30);
  LineTo(m.dc, 4, 30);
  LineTo(m.dc, 12, 30);
  std::string row;
  for (int x = 0; x < 12; ++x) row += m.Black(x, 30) ? '#' : '.';
  EXPECT_EQ(row, "###...###...");
  // Opaque gaps take the background colour.
  SetBkMode(m.dc, OPAQUE);
  SetBkColor(m.dc, RGB(255, 0, 0));
  MoveTo(m.dc, 0, 32);
  LineTo(m.dc, 6, 32);
  EXPECT_EQ(m.Rgb(4, 32), 0xFF0000u);
  SelectObject(m.dc, old);
  DeleteObject(dot);
  // LineDDA visits the same points.
  std::vector<std::pair<int, int>> pts;
  LineDDA(
      0, 0, 3, 1,
      [](int16_t x, int16_t y, LPARAM d) {
        reinterpret_cast<std::vector<std::pair<int, int>>*>(d)->emplace_back(x, y);
      },
      reinterpret_cast<LPARAM>(&pts));
  EXPECT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts.front(), std::make_pair(0, 0));
}

// Solid lines in every direction cover exactly the points LineDDA visits: lines inside one
// clip rectangle are stored along their walk, lines the clip cuts go through the clip.
TEST(Lines, SolidLinesCoverTheWalkInEveryDirection) {
  constexpr int kW = 90, kH = 70;
  MemDC m(kW, kH, 32);
  HRGN around = CreateRectRgn(0, 0, kW, kH);
  HRGN cutting = CreateRectRgn(20, 15, 70, 55);
  HRGN clips[] = {0, around, cutting};
  uint32_t seed = 99;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % uint32_t(n));
  };
  for (int round = 0; round < 60; ++round) {
    const int x0 = next(kW), y0 = next(kH), x1 = next(kW), y1 = next(kH);
    HRGN clip = clips[round % 3];
    PatBlt(m.dc, 0, 0, kW, kH, WHITENESS);
    SelectClipRgn(m.dc, clip);
    MoveTo(m.dc, x0, y0);
    LineTo(m.dc, x1, y1);
    SelectClipRgn(m.dc, 0);
    std::vector<std::pair<int, int>> walk;
    LineDDA(
        x0, y0, x1, y1,
        [](int16_t x, int16_t y, LPARAM d) {
          reinterpret_cast<std::vector<std::pair<int, int>>*>(d)->emplace_back(x, y);
        },
        reinterpret_cast<LPARAM>(&walk));
    std::vector<bool> want(size_t(kW) * kH);
    for (auto [x, y] : walk)
      if (!clip || PtInRegion(clip, x, y)) want[size_t(y) * kW + size_t(x)] = true;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(m.Black(x, y), want[size_t(y) * kW + size_t(x)])
            << "line " << x0 << "," << y0 << " to " << x1 << "," << y1 << " at " << x << "," << y;
  }
  DeleteObject(around);
  DeleteObject(cutting);
}

TEST(Lines, XorDrawnTwiceRestoresAndWidePensAreRound) {
  MemDC m(40, 40, 8);
  HBRUSH grey = CreateSolidBrush(RGB(128, 0, 128));
  RECT all{0, 0, 40, 40};
  FillRect(m.dc, &all, grey);
  std::vector<uint8_t> before = m.Surf().Bytes();
  for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
    SetROP2(m.dc, rop);
    for (int pass = 0; pass < 2; ++pass) {
      SelectObject(m.dc, GetStockObject(NULL_BRUSH));
      Rectangle(m.dc, 3, 3, 30, 25);
      MoveTo(m.dc, 0, 0);
      LineTo(m.dc, 39, 17);
      Ellipse(m.dc, 5, 5, 35, 35);
      POINT tri[3] = {{1, 1}, {30, 5}, {10, 38}};
      SelectObject(m.dc, GetStockObject(GRAY_BRUSH));
      Polygon(m.dc, tri, 3);
    }
    EXPECT_EQ(m.Surf().Bytes(), before) << "rop2 " << rop;
  }
  DeleteObject(grey);

  MemDC w(40, 40, 32);
  HPEN wide = CreatePen(PS_SOLID, 9, 0);
  SelectObject(w.dc, wide);
  MoveTo(w.dc, 10, 20);
  LineTo(w.dc, 30, 20);
  // Round ends: the cap reaches 4 pixels beyond each end on the axis, less off it.
  EXPECT_TRUE(w.Black(6, 20));
  EXPECT_FALSE(w.Black(5, 20));
  EXPECT_TRUE(w.Black(34, 20));
  EXPECT_FALSE(w.Black(6, 16));
  EXPECT_TRUE(w.Black(20, 16));
  EXPECT_TRUE(w.Black(20, 24));
  EXPECT_FALSE(w.Black(20, 25));
  SelectObject(w.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

TEST(Shapes, FillModesDifferExactlyInTheOverlap) {
  // A square is the same in both modes.
  POINT square[4] = {{4, 4}, {20, 4}, {20, 20}, {4, 20}};
  // A five-pointed star drawn in one stroke overlaps itself in its centre.
  POINT star[5] = {{30, 2}, {42, 38}, {12, 16}, {48, 16}, {18, 38}};
  MemDC alt(64, 48, 32), win(64, 48, 32);
  for (MemDC* m : {&alt, &win}) {
    SetPolyFillMode(m->dc, m == &alt ? ALTERNATE : WINDING);
    SelectObject(m->dc, GetStockObject(NULL_PEN));
    SelectObject(m->dc, GetStockObject(BLACK_BRUSH));
    Polygon(m->dc, star, 5);
  }
  HRGN a = CreatePolygonRgn(star, 5, ALTERNATE), w = CreatePolygonRgn(star, 5, WINDING);
  HRGN overlap = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(overlap, w, a, RGN_DIFF), SIMPLEREGION + 1);
  int differ = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      bool inOverlap = PtInRegion(overlap, x, y);
      EXPECT_EQ(alt.Black(x, y), PtInRegion(a, x, y) != 0) << x << "," << y;
      EXPECT_EQ(win.Black(x, y), PtInRegion(w, x, y) != 0) << x << "," << y;
      if (alt.Black(x, y) != win.Black(x, y)) {
        ++differ;
        EXPECT_TRUE(inOverlap) << x << "," << y;
        EXPECT_TRUE(win.Black(x, y));
      }
    }
  EXPECT_GT(differ, 50);
  // Independent of the regions: the star's centre is filled only with WINDING, its points
  // in both modes.
  EXPECT_FALSE(alt.Black(30, 22));
  EXPECT_TRUE(win.Black(30, 22));
  for (auto [x, y] : {std::pair{30, 6}, std::pair{44, 17}, std::pair{20, 35}}) {
    EXPECT_TRUE(alt.Black(x, y)) << x << "," << y;
    EXPECT_TRUE(win.Black(x, y)) << x << "," << y;
  }
  RECT box;
  GetRgnBox(overlap, &box);
  EXPECT_GT(box.left, 12);
  EXPECT_LT(box.right, 48);
  DeleteObject(a);
  DeleteObject(w);
  DeleteObject(overlap);

  MemDC s1(24, 24, 32), s2(24, 24, 32);
  for (MemDC* m : {&s1, &s2}) {
    SetPolyFillMode(m->dc, m == &s1 ? ALTERNATE : WINDING);
    SelectObject(m->dc, GetStockObject(BLACK_BRUSH));
    Polygon(m->dc, square, 4);
  }
  EXPECT_EQ(s1.Surf().Bytes(), s2.Surf().Bytes());
  // The outline adds the right and bottom lines to the pixel-centre fill.
  EXPECT_TRUE(s1.Black(20, 20));
  EXPECT_FALSE(s1.Black(21, 20));
  EXPECT_EQ(CountBlack(s1, 24, 24), 17 * 17);
}

}  // namespace
