// Pixel rules of lines, shapes, regions, clipping, palettes and blits, and
// what bad input does.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

// Shapes, regions, palettes and blits are drawn into small memory surfaces, and the pixels are
// compared with results worked out by hand, with regions or with truth tables. Counting the black
// pixels of a whole surface catches stray ones that spot checks miss. A test that selects its own
// pen or brush puts a stock object back before deleting it, because a DC must not be left holding
// a deleted object. The palette test also changes the display depth, which is shared state, and
// leaves it at 32. The random-call test starts from a fixed seed and checks that the DC still
// draws properly afterwards.
int CountBlack(const MemDC& m, int w, int h) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += m.Black(x, y);
  return n;
}

// The right and bottom coordinates are not drawn: corners 10 and 20 cover pixels 10 to 19.
// Comparing the full surface also catches pixels drawn outside the rectangle.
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
  // The border of a 10 x 10 square is 100 - 8 * 8 = 36 pixels.
  EXPECT_EQ(CountBlack(m, 32, 32), 36);
  EXPECT_FALSE(m.Black(15, 15));
  PatBlt(m.dc, 0, 0, 32, 32, WHITENESS);
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(m.dc, 10, 10, 20, 20);
  // Without a pen the fill covers 10 to 18 on both axes, 9 * 9 = 81 pixels, so 18 is the last
  // black row and column.
  EXPECT_EQ(CountBlack(m, 32, 32), 81);
  EXPECT_TRUE(m.Black(18, 18));
  EXPECT_FALSE(m.Black(19, 19));
  // Reversed corners give the same rectangle.
  PatBlt(m.dc, 0, 0, 32, 32, WHITENESS);
  // The black brush is still selected from the previous step, so border and fill together make 10
  // * 10 = 100 pixels again.
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  Rectangle(m.dc, 20, 20, 10, 10);
  EXPECT_EQ(CountBlack(m, 32, 32), 100);
}

TEST(Lines, BresenhamWithoutTheLastPixelAndDashes) {
  MemDC m(40, 40, 32);
  MoveTo(m.dc, 2, 3);
  LineTo(m.dc, 12, 3);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(m.Black(x, 3), x >= 2 && x <= 11) << x;
  // The position moves to the end point although that pixel was not drawn, so a following LineTo
  // starts there and leaves no gap and no pixel drawn twice.
  EXPECT_EQ(GetCurrentPosition(m.dc), DWORD(MAKELONG(12, 3)));
  MoveTo(m.dc, 0, 10);
  LineTo(m.dc, 10, 20);  // a diagonal: one pixel a row
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(m.Black(i, 10 + i)) << i;
  EXPECT_FALSE(m.Black(10, 20));
  // A dotted pen: three on, three off, continuing across LineTo calls.
  HPEN dot = CreatePen(PS_DOT, 1, 0);
  // The previous pen is kept so that it can be selected again before the dotted one is deleted.
  HGDIOBJ old = SelectObject(m.dc, dot);
  SetBkMode(m.dc, TRANSPARENT);
  MoveTo(m.dc, 0, 30);
  LineTo(m.dc, 4, 30);
  LineTo(m.dc, 12, 30);
  std::string row;
  for (int x = 0; x < 12; ++x) row += m.Black(x, 30) ? '#' : '.';
  // The first call draws pixels 0 to 3 and the second 4 to 11. Had the pattern started again at 4,
  // the row would read "###.###...##".
  EXPECT_EQ(row, "###...###...");
  // Opaque gaps take the background colour.
  SetBkMode(m.dc, OPAQUE);
  SetBkColor(m.dc, RGB(255, 0, 0));
  MoveTo(m.dc, 0, 32);
  LineTo(m.dc, 6, 32);
  // Pixel 4 lies in the first gap, which spans 3 to 5.
  EXPECT_EQ(m.Rgb(4, 32), 0xFF0000u);
  SelectObject(m.dc, old);
  DeleteObject(dot);
  // LineDDA visits the same points.
  std::vector<std::pair<int, int>> pts;
  LineDDA(
      0, 0, 3, 1,
      [](int16_t x, int16_t y, LPARAM d) {
        // The callback is a plain function pointer, so the lambda cannot capture; the vector
        // travels through the LPARAM instead.
        reinterpret_cast<std::vector<std::pair<int, int>>*>(d)->emplace_back(x, y);
      },
      reinterpret_cast<LPARAM>(&pts));
  // The longer axis spans 3 steps, which gives x = 0, 1 and 2; the end point (3, 1) is left out as
  // LineTo does.
  EXPECT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts.front(), std::make_pair(0, 0));
}

// The three modes undo themselves: (D ^ P) ^ P = D, inverting twice gives D, and the inverted XOR
// cancels the same way. This holds where shapes overlap too, since both passes touch a pixel the
// same number of times.
TEST(Lines, XorDrawnTwiceRestoresAndWidePensAreRound) {
  MemDC m(40, 40, 8);
  HBRUSH grey = CreateSolidBrush(RGB(128, 0, 128));
  RECT all{0, 0, 40, 40};
  FillRect(m.dc, &all, grey);
  std::vector<uint8_t> before = m.Surf().Bytes();
  for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
    SetROP2(m.dc, rop);
    for (int pass = 0; pass < 2; ++pass) {
      // Selected inside the loop because the polygon below leaves the grey brush in place. With
      // that brush still selected, the second pass would fill the rectangle and ellipse and not
      // cancel the first.
      SelectObject(m.dc, GetStockObject(NULL_BRUSH));
      Rectangle(m.dc, 3, 3, 30, 25);
      MoveTo(m.dc, 0, 0);
      LineTo(m.dc, 39, 17);
      Ellipse(m.dc, 5, 5, 35, 35);
      POINT tri[3] = {{1, 1}, {30, 5}, {10, 38}};
      SelectObject(m.dc, GetStockObject(GRAY_BRUSH));
      Polygon(m.dc, tri, 3);
    }
    // Comparing raw bytes checks the stored palette indices, so a different index with a similar
    // colour would fail.
    EXPECT_EQ(m.Surf().Bytes(), before) << "rop2 " << rop;
  }
  DeleteObject(grey);

  MemDC w(40, 40, 32);
  // A width of 9 is 4 pixels on either side of the centre line, so the line at y = 20 covers 16 to
  // 24.
  HPEN wide = CreatePen(PS_SOLID, 9, 0);
  SelectObject(w.dc, wide);
  MoveTo(w.dc, 10, 20);
  LineTo(w.dc, 30, 20);
  // Round ends: the cap reaches 4 pixels beyond each end on the axis, less off it.
  EXPECT_TRUE(w.Black(6, 20));
  EXPECT_FALSE(w.Black(5, 20));
  EXPECT_TRUE(w.Black(34, 20));
  // The corner of the cap's bounding box stays white; a square cap would have filled it.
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
    // Without a pen the outline adds no pixels, so the polygon can be compared with its region
    // pixel for pixel.
    SelectObject(m->dc, GetStockObject(NULL_PEN));
    SelectObject(m->dc, GetStockObject(BLACK_BRUSH));
    Polygon(m->dc, star, 5);
  }
  HRGN a = CreatePolygonRgn(star, 5, ALTERNATE), w = CreatePolygonRgn(star, 5, WINDING);
  // CombineRgn writes into a region that already exists, so an empty one is made first to receive
  // the result.
  HRGN overlap = CreateRectRgn(0, 0, 0, 0);
  // SIMPLEREGION + 1 equals COMPLEXREGION. WINDING minus ALTERNATE leaves the part the star's
  // stroke goes round twice.
  EXPECT_EQ(CombineRgn(overlap, w, a, RGN_DIFF), SIMPLEREGION + 1);
  int differ = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      bool inOverlap = PtInRegion(overlap, x, y);
      EXPECT_EQ(alt.Black(x, y), PtInRegion(a, x, y) != 0) << x << "," << y;
      EXPECT_EQ(win.Black(x, y), PtInRegion(w, x, y) != 0) << x << "," << y;
      // Where the modes disagree, the pixel has to lie in the overlap and be filled by WINDING,
      // not by ALTERNATE.
      if (alt.Black(x, y) != win.Black(x, y)) {
        ++differ;
        EXPECT_TRUE(inOverlap) << x << "," << y;
        EXPECT_TRUE(win.Black(x, y));
      }
    }
  // Guards against an empty comparison: if both modes filled alike, the checks inside the loop
  // would never run.
  EXPECT_GT(differ, 50);
  // Independent of the regions: the star's centre is filled only with WINDING, its points
  // in both modes.
  EXPECT_FALSE(alt.Black(30, 22));
  EXPECT_TRUE(win.Black(30, 22));
  // These pixels lie in three of the star's arms, which the outline goes round once, so both rules
  // count them as inside.
  for (auto [x, y] : {std::pair{30, 6}, std::pair{44, 17}, std::pair{20, 35}}) {
    EXPECT_TRUE(alt.Black(x, y)) << x << "," << y;
    EXPECT_TRUE(win.Black(x, y)) << x << "," << y;
  }
  RECT box;
  GetRgnBox(overlap, &box);
  // The star spans x from 12 to 48; its centre has to lie strictly within that.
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
  // The square does not cross itself, so the two fill rules have nothing to disagree about.
  EXPECT_EQ(s1.Surf().Bytes(), s2.Surf().Bytes());
  // The outline adds the right and bottom lines to the pixel-centre fill.
  EXPECT_TRUE(s1.Black(20, 20));
  EXPECT_FALSE(s1.Black(21, 20));
  // The fill covers 4 to 19 and the outline adds row and column 20, which makes 17 pixels a side.
  EXPECT_EQ(CountBlack(s1, 24, 24), 17 * 17);
}

TEST(Regions, CombineModesAndClipping) {
  HRGN a = CreateRectRgn(0, 0, 20, 20), b = CreateRectRgn(10, 10, 30, 30);
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), COMPLEXREGION);
  // An L: the top band full width, the lower band only its left half.
  for (auto [x, y, in] : std::vector<std::tuple<int, int, bool>>{
           {0, 0, true}, {19, 9, true}, {9, 19, true}, {10, 10, false}, {19, 19, false},
           {20, 0, false}, {0, 20, false}}) {
    EXPECT_EQ(PtInRegion(d, x, y) != 0, in) << x << "," << y;
  }
  RECT box;
  // GetRgnBox returns the kind of region as well as its box, whose right and bottom are exclusive
  // like those of the rectangles.
  EXPECT_EQ(GetRgnBox(d, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 20);
  // Both squares have 400 pixels and share 100. So OR gives 400 + 400 - 100 = 700, XOR 700 - 100 =
  // 600 and DIFF 400 - 100 = 300; RGN_COPY takes the first region and ignores the second.
  struct Case {
    int mode, type;
    int area;
  } cases[] = {{RGN_AND, SIMPLEREGION, 100},
               {RGN_OR, COMPLEXREGION, 700},
               {RGN_XOR, COMPLEXREGION, 600},
               {RGN_DIFF, COMPLEXREGION, 300},
               {RGN_COPY, SIMPLEREGION, 400}};
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.type) << c.mode;
    int area = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) area += PtInRegion(d, x, y) ? 1 : 0;
    EXPECT_EQ(area, c.area) << c.mode;
  }
  // Left equals right, so the region has no width and holds no pixels, whatever its height.
  HRGN empty = CreateRectRgn(5, 5, 5, 9);
  EXPECT_EQ(CombineRgn(d, a, empty, RGN_AND), NULLREGION);
  // A pen handle in place of a region, and below it a mode outside RGN_AND to RGN_COPY, both give
  // ERROR.
  EXPECT_EQ(CombineRgn(d, a, HRGN(GetStockObject(BLACK_PEN)), RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
  // The ellipse touches the left edge of its box at mid height, leaves out the corner, and stops
  // before the right coordinate 10.
  HRGN e = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(e, 5, 5));
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  EXPECT_TRUE(PtInRegion(e, 0, 5));
  EXPECT_FALSE(PtInRegion(e, 10, 5));

  // A clip region stops drawing outside it.
  MemDC m(32, 32, 32);
  // Built again because the cases above left other contents in d.
  EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(m.dc, d), COMPLEXREGION);
  DeleteObject(d);  // the DC keeps a copy
  PatBlt(m.dc, 0, 0, 32, 32, BLACKNESS);
  // The ellipse covers (15, 15), which the clip region leaves out, so this checks that shapes are
  // clipped as well as PatBlt.
  SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
  Ellipse(m.dc, 0, 0, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(m.Black(x, y), x < 20 && y < 20 && (x < 10 || y < 10)) << x << "," << y;
  // The pixel is on the surface but outside the clip, and that alone makes reading and writing it
  // fail.
  EXPECT_EQ(GetPixel(m.dc, 15, 15), CLR_INVALID);
  EXPECT_EQ(SetPixel(m.dc, 15, 15, 0), CLR_INVALID);
  EXPECT_EQ(GetClipBox(m.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 20);
  ExcludeClipRect(m.dc, 0, 0, 5, 5);
  EXPECT_FALSE(PtVisible(m.dc, 2, 2));
  EXPECT_TRUE(PtVisible(m.dc, 7, 2));
  // A null region removes the clip, so the box becomes the full surface again.
  SelectClipRgn(m.dc, 0);
  EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 32);
  PatBlt(m.dc, 0, 0, 32, 32, BLACKNESS);
  IntersectClipRect(m.dc, 4, 4, 8, 8);
  PatBlt(m.dc, 0, 0, 32, 32, WHITENESS);
  // The clip from 4 to 8 lets 4 * 4 = 16 pixels turn white.
  EXPECT_EQ(CountBlack(m, 32, 32), 32 * 32 - 16);
  // d is missing from this list because it was deleted once the DC had its copy.
  for (HRGN r : {a, b, empty, e}) EXPECT_TRUE(DeleteObject(r));
}

TEST(Regions, PaintingCallsFollowTheMapping) {
  MemDC m(24, 24, 32);
  SetWindowOrg(m.dc, -4, -2);  // logical (0, 0) is device (4, 2)
  HRGN r = CreateRectRgn(0, 0, 6, 4);
  HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
  // The region is in logical units: its corners (0, 0) and (6, 4) land on device (4, 2) and (10,
  // 6), the latter excluded.
  EXPECT_TRUE(FillRgn(m.dc, r, black));
  EXPECT_TRUE(m.Black(4, 2));
  EXPECT_TRUE(m.Black(9, 5));
  EXPECT_FALSE(m.Black(10, 5));
  EXPECT_FALSE(m.Black(3, 2));
  EXPECT_TRUE(InvertRgn(m.dc, r));
  EXPECT_EQ(CountBlack(m, 24, 24), 0);
  // The region moves to logical (10, 10), so its first device pixel becomes (14, 12).
  OffsetRgn(r, 10, 10);
  EXPECT_TRUE(FrameRgn(m.dc, r, black, 2, 1));
  // A frame 2 wide at the sides and 1 high at the top and bottom of a 6 x 4 box.
  EXPECT_EQ(CountBlack(m, 24, 24), 6 * 4 - 2 * 2);
  EXPECT_TRUE(m.Black(14, 12));
  EXPECT_FALSE(m.Black(16, 13));
  SelectObject(m.dc, black);
  // Logical (-4, -2) is device (0, 0), so this clears the full surface despite the shifted origin.
  PatBlt(m.dc, -4, -2, 24, 24, WHITENESS);
  EXPECT_TRUE(PaintRgn(m.dc, r));
  EXPECT_EQ(CountBlack(m, 24, 24), 24);
  SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
  // A region handle passed as a brush has to be refused.
  EXPECT_FALSE(FillRgn(m.dc, r, HBRUSH(r)));
  LOGBRUSH lb{BS_SOLID, RGB(1, 2, 3), 0x1234};
  HBRUSH kept = CreateBrushIndirect(&lb);
  // Zeroed first, so the hatch value checked below must have been written by GetObject.
  LOGBRUSH back{};
  GetObject(kept, sizeof back, &back);
  EXPECT_EQ(back.lbHatch, 0x1234) << "the hatch word survives";
  DeleteObject(kept);
  DeleteObject(r);
}

TEST(Dibs, GetDIBitsAtPaletteDepths) {
  MemDC mono(16, 2, 1);
  SetPixel(mono.dc, 3, 0, 0);
  // Room for 256 table entries, more than the 2 and 16 that the depths read here need.
  std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * 4);
  auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
  bi->bmiHeader = BITMAPINFOHEADER{40, 0, 0, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  // A row of 16 one-bit pixels takes 2 bytes and is padded to 4, so two rows need 8.
  uint8_t bits[8] = {};
  EXPECT_EQ(GetDIBits(mono.dc, mono.bm, 0, 2, bits, bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bi->bmiColors[0].rgbRed, 0);
  // Entry 1 is white, so set bits in the result are white pixels.
  EXPECT_EQ(bi->bmiColors[1].rgbRed, 255);
  // Row 0 of the bitmap is stored second, at offset 4. Pixel 3 counts from the high bit: 0xFF
  // without 0x10 is 0xEF.
  EXPECT_EQ(bits[4], 0xEF) << "the top row is last, pixel 3 black";
  EXPECT_EQ(bits[0], 0xFF);
  // A colour bitmap read as 4 bits takes the 16 colours.
  MemDC col(4, 1, 32);
  SetPixel(col.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(col.dc, 1, 0, RGB(0, 0, 130));
  bi->bmiHeader = BITMAPINFOHEADER{40, 0, 0, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(GetDIBits(col.dc, col.bm, 0, 1, bits, bi, DIB_RGB_COLORS), 1);
  EXPECT_EQ(bits[0], 0x94) << "bright red 9, dark blue 4";
  // Pixels 2 and 3 were not drawn on and stay white, which is entry 15 in both nibbles.
  EXPECT_EQ(bits[1], 0xFF);
  // 7 is neither DIB_RGB_COLORS nor DIB_PAL_COLORS; the next line passes a DC handle as a bitmap.
  // Both return 0 lines.
  EXPECT_EQ(GetDIBits(col.dc, col.bm, 0, 1, bits, bi, 7), 0);
  EXPECT_EQ(GetDIBits(col.dc, HBITMAP(col.dc), 0, 1, bits, bi, DIB_RGB_COLORS), 0);
}

TEST(Palettes, PaletteIndexOnAnEightBitDisplay) {
  gditest::SetDisplayDepth(8);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 236 * sizeof(PALETTEENTRY));
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  // 256 entries less the 20 static colours leave 236, so this palette can be realised in full.
  lp->palNumEntries = 236;
  for (int i = 0; i < 236; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i * 7 + 1), 0};
  HPALETTE pal = CreatePalette(lp);
  ASSERT_NE(pal, 0);
  HPALETTE old = SelectPalette(dc, pal, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(dc), 236u);
  // Entry 43 is (43, 212, 46), because 43 * 7 + 1 = 302 and its low byte is 46. The near misses
  // further down, with blue 47 and 45, have to find this same entry.
  COLORREF want = RGB(43, 255 - 43, (43 * 7 + 1) & 0xFF);
  EXPECT_EQ(SetPixel(dc, 3, 3, PALETTEINDEX(43)), want);
  EXPECT_EQ(GetPixel(dc, 3, 3), want);
  EXPECT_EQ(platform::SurfaceOfDC(dc)->Get(3, 3), 10u + 43u) << "after the 10 low static colours";
  EXPECT_EQ(GetNearestColor(dc, PALETTERGB(43, 212, 47)), want);
  // A plain RGB colour falls on the static colours.
  EXPECT_EQ(GetNearestColor(dc, RGB(250, 5, 5)), RGB(255, 0, 0));
  PALETTEENTRY sys[256];
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, sys), 256u);
  EXPECT_EQ(sys[53].peRed, 43);
  EXPECT_EQ(sys[255].peRed, 255);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(43, 212, 45)), 43u);
  // An 8 x 8 DIB of palette indices turned into a pattern brush keeps the
  // realised entries (the dither brushes are made so).
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 256 * 2 + 64);
  auto* bi = reinterpret_cast<BITMAPINFO*>(dib.data());
  bi->bmiHeader = BITMAPINFOHEADER{40, 8, 8, 1, 8, BI_RGB, 64, 0, 0, 0, 0};
  for (uint16_t i = 0; i < 256; ++i) std::memcpy(dib.data() + 40 + i * 2, &i, 2);
  uint8_t* px = dib.data() + 40 + 512;
  // Odd columns get 43 and even ones 100. The rows are alike, so bottom-up storage makes no
  // difference to the checks.
  for (int i = 0; i < 64; ++i) px[i] = uint8_t(i % 2 ? 43 : 100);
  HBITMAP pbm = CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, px, bi, DIB_PAL_COLORS);
  ASSERT_NE(pbm, 0);
  HBRUSH pb = CreatePatternBrush(pbm);
  RECT r{0, 0, 8, 8};
  FillRect(dc, &r, pb);
  EXPECT_EQ(GetPixel(dc, 1, 0), want);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(100, 155, (100 * 7 + 1) & 0xFF));
  DeleteObject(pb);
  DeleteObject(pbm);
  // The same through a DIB pattern brush in global memory.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, DWORD(dib.size()));
  std::memcpy(GlobalLock(mem), dib.data(), dib.size());
  GlobalUnlock(mem);
  // For BS_DIBPATTERN the colour field carries the kind of colour table and the hatch field the
  // memory handle, which is narrowed to 16 bits to fit.
  LOGBRUSH lb{BS_DIBPATTERN, DIB_PAL_COLORS, int16_t(mem)};
  HBRUSH db = CreateBrushIndirect(&lb);
  ASSERT_NE(db, 0);
  // Painted white first, because the previous brush left the same colours here and would hide a
  // brush that draws nothing.
  FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  FillRect(dc, &r, db);
  EXPECT_EQ(GetPixel(dc, 1, 0), want);
  DeleteObject(db);
  // A block too small for what its header states is refused.
  HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 60);
  // 60 bytes hold the 40-byte header and ten table entries, while the header calls for 256 entries
  // and 64 bytes of pixels.
  std::memcpy(GlobalLock(small), dib.data(), 60);
  GlobalUnlock(small);
  EXPECT_EQ(CreateDIBPatternBrush(small, DIB_PAL_COLORS), 0);
  GlobalFree(small);
  GlobalFree(mem);
  // The old palette goes back into the DC first, so that pal is no longer selected when it is
  // deleted.
  SelectPalette(dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(pal));
  DeleteDC(dc);
  // On a true-colour display a palette index is the entry's colour.
  gditest::SetDisplayDepth(32);
  pal = CreatePalette(lp);
  MemDC m(8, 8, 32);
  SelectPalette(m.dc, pal, FALSE);
  // A true-colour display has no palette entries to change, so the count is 0, yet PALETTEINDEX
  // still yields the entry's colour.
  EXPECT_EQ(RealizePalette(m.dc), 0u);
  EXPECT_EQ(SetPixel(m.dc, 1, 1, PALETTEINDEX(43)), want);
  SelectPalette(m.dc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(pal);
  // CreatePalette accepts version 0x300; this changes just that field, so the refusal has one
  // cause.
  lp->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(lp), 0);
}

TEST(Blits, MonoColourRulesAndRasterOperations) {
  MemDC mono(8, 1, 1), colour(8, 1, 32);
  SetPixel(mono.dc, 0, 0, 0);  // bit 0 (black); the rest stay 1 (white)
  SetTextColor(colour.dc, RGB(255, 0, 0));
  SetBkColor(colour.dc, RGB(0, 0, 255));
  BitBlt(colour.dc, 0, 0, 8, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(colour.Rgb(0, 0), 0xFF0000u) << "0 bits take the text colour";
  EXPECT_EQ(colour.Rgb(1, 0), 0x0000FFu) << "1 bits take the background colour";
  // Colour to mono: the source's background colour becomes 1, the rest 0.
  SetBkColor(colour.dc, RGB(255, 0, 0));
  BitBlt(mono.dc, 0, 0, 8, 1, colour.dc, 0, 0, SRCCOPY);
  // Pixel 0 was turned red by the blit above and now matches the background colour; the blue
  // pixels do not and become 0.
  EXPECT_EQ(mono.Surf().Get(0, 0), 1u);
  EXPECT_EQ(mono.Surf().Get(1, 0), 0u);
  // SRCINVERT twice restores; a pattern operation uses the brush.
  MemDC a(16, 16, 32), b(16, 16, 32);
  PatBlt(b.dc, 0, 0, 16, 16, BLACKNESS);
  SetPixel(b.dc, 3, 3, RGB(255, 255, 255));
  SetPixel(a.dc, 5, 5, RGB(10, 20, 30));
  std::vector<uint8_t> before = a.Surf().Bytes();
  // b is black but for (3, 3). XOR with black keeps a pixel, and white XOR white gives black at
  // (3, 3).
  BitBlt(a.dc, 0, 0, 16, 16, b.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(a.Rgb(3, 3), 0u);
  EXPECT_EQ(a.Rgb(5, 5), 0x0A141Eu);
  EXPECT_EQ(a.Rgb(0, 0), 0xFFFFFFu);
  BitBlt(a.dc, 0, 0, 16, 16, b.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(a.Surf().Bytes(), before);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(a.dc, red);
  PatBlt(a.dc, 0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(a.Rgb(3, 3), 0xFF0000u);
  EXPECT_EQ(a.Rgb(4, 3), 0xFFFFFFu) << "PatBlt of width 4 covers 4 pixels";
  BitBlt(a.dc, 0, 0, 16, 16, b.dc, 0, 0, MERGECOPY);  // pattern AND source
  // The source is white only at (3, 3), so the red brush comes through there and black results
  // elsewhere.
  EXPECT_EQ(a.Rgb(3, 3), 0xFF0000u);
  EXPECT_EQ(a.Rgb(4, 4), 0u);
  // Every raster operation computes its truth table bit by bit.
  for (int rop = 0; rop < 256; ++rop) {
    MemDC d(1, 1, 1), s(1, 1, 1);
    for (int bits = 0; bits < 8; ++bits) {
      // The three bits number a row of the truth table: brush 4, source 2, destination 1. For
      // SRCCOPY, code 0xCC, rows 2, 3, 6 and 7 are set, those where the source bit is 1.
      int p = (bits >> 2) & 1, sv = (bits >> 1) & 1, dv = bits & 1;
      SetPixel(d.dc, 0, 0, dv ? RGB(255, 255, 255) : 0);
      SetPixel(s.dc, 0, 0, sv ? RGB(255, 255, 255) : 0);
      SelectObject(d.dc, GetStockObject(p ? WHITE_BRUSH : BLACK_BRUSH));
      // The operation's number sits in bits 16 to 23 of the code, hence the shift.
      BitBlt(d.dc, 0, 0, 1, 1, s.dc, 0, 0, DWORD(rop) << 16);
      ASSERT_EQ(d.Surf().Get(0, 0), uint32_t((rop >> bits) & 1)) << rop << " " << bits;
    }
    SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
  }
  SelectObject(a.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(Blits, StretchAndScroll) {
  MemDC src(4, 4, 32), dst(16, 16, 32);
  SetPixel(src.dc, 0, 0, 0);
  SetPixel(src.dc, 3, 3, RGB(255, 0, 0));
  StretchBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, 4, 4, SRCCOPY);
  // Source pixels become 4 x 4 blocks: 0 to 3 come from source pixel 0, and 4 is the first taken
  // from source pixel 1.
  EXPECT_EQ(dst.Rgb(3, 3), 0u);
  EXPECT_EQ(dst.Rgb(4, 4), 0xFFFFFFu);
  EXPECT_EQ(dst.Rgb(15, 15), 0xFF0000u);
  // A negative width mirrors.
  StretchBlt(dst.dc, 15, 0, -16, 16, src.dc, 0, 0, 4, 4, SRCCOPY);
  // Starting at 15 with width -16 covers 15 down to 0, so the black source corner lands on the
  // right and the red one on the left.
  EXPECT_EQ(dst.Rgb(15, 0), 0u);
  EXPECT_EQ(dst.Rgb(0, 15), 0xFF0000u);
  // Shrinking black on white keeps thin black lines.
  MemDC lines(8, 8, 1), small(2, 2, 1);
  MoveTo(lines.dc, 1, 0);
  LineTo(lines.dc, 1, 8);
  // The 4 x 4 source block of the left pixels has black in column 1 alone. The default stretch
  // mode ANDs the pixels it merges, so that one column is enough to turn the result black.
  StretchBlt(small.dc, 0, 0, 2, 2, lines.dc, 0, 0, 8, 8, SRCCOPY);
  EXPECT_EQ(small.Surf().Get(0, 0), 0u);
  EXPECT_EQ(small.Surf().Get(1, 0), 1u);

  MemDC sc(10, 10, 32);
  SetPixel(sc.dc, 2, 2, 0);
  RECT all{0, 0, 10, 10};
  HRGN upd = CreateRectRgn(0, 0, 0, 0);
  RECT ur;
  EXPECT_TRUE(ScrollDC(sc.dc, 3, 1, &all, &all, upd, &ur));
  EXPECT_TRUE(sc.Black(5, 3));
  // Moving right by 3 and down by 1 uncovers the left three columns and the top row. The region
  // holds that L shape, while the rectangle is its bounding box and spans the full width.
  EXPECT_TRUE(PtInRegion(upd, 0, 5));
  EXPECT_TRUE(PtInRegion(upd, 5, 0));
  EXPECT_FALSE(PtInRegion(upd, 5, 5));
  EXPECT_EQ(ur.left, 0);
  EXPECT_EQ(ur.right, 10);
  DeleteObject(upd);
}

// Lays out header, colour table and bits without gaps in a block of exactly that size. biClrUsed
// states the real number of entries, which a reader needs to find the bits when an 8-bit image
// brings fewer than 256.
std::vector<uint8_t> Dib(int w, int h, int bpp, uint32_t compression,
                         const std::vector<RGBQUAD>& colors, const std::vector<uint8_t>& bits) {
  std::vector<uint8_t> out(sizeof(BITMAPINFOHEADER) + colors.size() * 4 + bits.size());
  BITMAPINFOHEADER hd{};
  hd.biSize = sizeof hd;
  hd.biWidth = w;
  hd.biHeight = h;
  hd.biPlanes = 1;
  hd.biBitCount = WORD(bpp);
  hd.biCompression = compression;
  hd.biSizeImage = DWORD(bits.size());
  hd.biClrUsed = DWORD(colors.size());
  std::memcpy(out.data(), &hd, sizeof hd);
  if (!colors.empty()) std::memcpy(out.data() + sizeof hd, colors.data(), colors.size() * 4);
  std::memcpy(out.data() + sizeof hd + colors.size() * 4, bits.data(), bits.size());
  return out;
}

TEST(Dibs, RoundTripRunLengthAndBadHeaders) {
  // The bytes of an RGBQUAD run blue, green, red, so the entries are black, red, green and blue.
  const std::vector<RGBQUAD> pal = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  // 4 x 2, 8 bits, bottom-up: the first row in memory is the bottom row.
  std::vector<uint8_t> dib = Dib(4, 2, 8, BI_RGB, pal, {1, 2, 3, 0, 0, 0, 3, 3});
  auto* bi = reinterpret_cast<BITMAPINFO*>(dib.data());
  const uint8_t* bits = dib.data() + sizeof(BITMAPINFOHEADER) + 16;
  MemDC m(8, 8, 32);
  EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 2, 0, 0, 4, 2, bits, bi, DIB_RGB_COLORS, SRCCOPY), 2);
  // The bottom memory row 1 2 3 0 appears at y = 1 as red, green, blue, black, and the second row
  // 0 0 3 3 at y = 0.
  EXPECT_EQ(m.Rgb(0, 1), 0xFF0000u);
  EXPECT_EQ(m.Rgb(1, 1), 0x00FF00u);
  EXPECT_EQ(m.Rgb(2, 1), 0x0000FFu);
  EXPECT_EQ(m.Rgb(2, 0), 0x0000FFu);
  EXPECT_EQ(m.Rgb(0, 0), 0u);
  EXPECT_EQ(SetDIBitsToDevice(m.dc, 4, 4, 4, 2, 0, 0, 0, 2, bits, bi, DIB_RGB_COLORS), 2);
  // The 4 x 2 image placed at (4, 4) has its bottom row at y = 5, so entry 1 shows up there and
  // not at y = 4.
  EXPECT_EQ(m.Rgb(4, 5), 0xFF0000u);
  EXPECT_EQ(m.Rgb(7, 4), 0x0000FFu);

  // CreateDIBitmap and GetDIBits at 24 bits give the colours back.
  HBITMAP hb = CreateDIBitmap(m.dc, &bi->bmiHeader, CBM_INIT, bits, bi, DIB_RGB_COLORS);
  ASSERT_NE(hb, 0);
  std::vector<uint8_t> out(sizeof(BITMAPINFOHEADER) + 1024);
  auto* oi = reinterpret_cast<BITMAPINFO*>(out.data());
  oi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oi->bmiHeader.biBitCount = 24;
  // With a null bits pointer the call fills in the header without copying pixels; the second call
  // then reuses that header.
  EXPECT_EQ(GetDIBits(m.dc, hb, 0, 2, nullptr, oi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(oi->bmiHeader.biSizeImage, 24u);
  std::vector<uint8_t> got(24);
  EXPECT_EQ(GetDIBits(m.dc, hb, 0, 2, got.data(), oi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(got[0], 0);  // bottom row, first pixel: blue component of red
  EXPECT_EQ(got[2], 255);
  // 12 skips the bottom row, 9 skips three pixels of 3 bytes, and 2 reaches the red component.
  EXPECT_EQ(got[12 + 9 + 2], 0);
  EXPECT_EQ(got[12 + 9], 255) << "top row, last pixel: blue";
  DeleteObject(hb);

  // Run-length 8: a run, a literal, end of line, a delta, end of image.
  std::vector<uint8_t> rle = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1};
  // The codes read: two pixels of entry 1, a literal 2 3 2 with a pad byte, end of line, move one
  // right, one pixel of entry 3, end of image.
  std::vector<uint8_t> rdib = Dib(6, 2, 8, BI_RLE8, pal, rle);
  auto* ri = reinterpret_cast<BITMAPINFO*>(rdib.data());
  const uint8_t* rbits = rdib.data() + sizeof(BITMAPINFOHEADER) + 16;
  MemDC r(8, 8, 32);
  EXPECT_EQ(StretchDIBits(r.dc, 0, 0, 6, 2, 0, 0, 6, 2, rbits, ri, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(r.Rgb(0, 1), 0xFF0000u);
  EXPECT_EQ(r.Rgb(1, 1), 0xFF0000u);
  EXPECT_EQ(r.Rgb(2, 1), 0x00FF00u);
  EXPECT_EQ(r.Rgb(3, 1), 0x0000FFu);
  EXPECT_EQ(r.Rgb(4, 1), 0x00FF00u);
  EXPECT_EQ(r.Rgb(1, 0), 0x0000FFu) << "after a delta of one pixel on the second line";
  EXPECT_EQ(r.Rgb(0, 0), 0u) << "skipped pixels take entry 0";
  // Run-length 4: a run alternates its two nibbles; a literal is padded to a word.
  std::vector<uint8_t> r4 = Dib(6, 1, 4, BI_RLE4, pal, {3, 0x12, 0, 3, 0x31, 0x20, 0, 1});
  auto* r4i = reinterpret_cast<BITMAPINFO*>(r4.data());
  EXPECT_EQ(SetDIBitsToDevice(r.dc, 0, 4, 6, 1, 0, 0, 0, 1,
                              r4.data() + sizeof(BITMAPINFOHEADER) + 16, r4i, DIB_RGB_COLORS),
            1);
  std::string got4;
  // Whatever is neither red nor green is noted as 'b'. The run supplies "rgr" from nibbles 1 2 1
  // and the literal "brg" from 3 1 2.
  for (int x = 0; x < 6; ++x)
    got4 += r.Rgb(x, 4) == 0xFF0000u ? 'r' : r.Rgb(x, 4) == 0x00FF00u ? 'g' : 'b';
  EXPECT_EQ(got4, "rgrbrg");
  // Run-length data that overruns its size or the image is cut off, never read past.
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>{255, 1, 0, 2, 255, 255, 40, 2},
                                   std::vector<uint8_t>{0, 200, 1, 2}, std::vector<uint8_t>{0}}) {
    std::vector<uint8_t> bd = Dib(6, 2, 8, BI_RLE8, pal, bad);
    auto* bh = reinterpret_cast<BITMAPINFO*>(bd.data());
    // The return value is not compared: these inputs can stop at different points, and the case is
    // about where reading and writing end.
    StretchDIBits(r.dc, 0, 0, 6, 2, 0, 0, 6, 2, bd.data() + sizeof(BITMAPINFOHEADER) + 16, bh,
                  DIB_RGB_COLORS, SRCCOPY);
  }
  // Headers that make no sense are refused.
  for (auto change : std::vector<void (*)(BITMAPINFOHEADER&)>{
           [](BITMAPINFOHEADER& h) { h.biWidth = -4; },
           [](BITMAPINFOHEADER& h) { h.biHeight = 0; },
           [](BITMAPINFOHEADER& h) { h.biBitCount = 7; },
           [](BITMAPINFOHEADER& h) { h.biSize = 12; },
           [](BITMAPINFOHEADER& h) { h.biClrUsed = 1000; },
           [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 20; },
           [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }}) {
    // A new copy for each change keeps the faults from adding up, while bits still points into the
    // intact original.
    std::vector<uint8_t> copy = dib;
    auto* ci = reinterpret_cast<BITMAPINFO*>(copy.data());
    change(ci->bmiHeader);
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 4, 2, 0, 0, 4, 2, bits, ci, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(CreateDIBitmap(m.dc, &ci->bmiHeader, CBM_INIT, bits, ci, DIB_RGB_COLORS), 0);
  }
}

TEST(BadInput, CoordinatesAreSixteenBitAndDrawingStaysInside) {
  MemDC m(16, 16, 32);
  SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
  // 65536 + 4 arrives as 4.
  Rectangle(m.dc, 65536 + 4, 4, 8, 8);
  EXPECT_TRUE(m.Black(4, 4));
  PatBlt(m.dc, 0, 0, 16, 16, WHITENESS);
  // Far outside, huge and negative sizes: nothing is written outside the surface.
  Rectangle(m.dc, -32768, -32768, 32767, 32767);
  Ellipse(m.dc, -30000, -30000, 30000, 30000);
  // Negative sizes extend to the left and up from (10, 10), far past the surface's origin.
  PatBlt(m.dc, 10, 10, -30000, -30000, BLACKNESS);
  POINT far[3] = {{-32768, 0}, {32767, 16}, {0, 32767}};
  Polygon(m.dc, far, 3);
  HPEN dashed = CreatePen(PS_DASH, 1, 0);
  SelectObject(m.dc, dashed);
  Pie(m.dc, -30000, -30000, 30000, 30000, 30000, 0, 0, -30000);
  Chord(m.dc, -30000, -30000, 30000, 30000, 30000, 30000, -30000, -30000);
  Arc(m.dc, -30000, -30000, 30000, 30000, 1, 1, 1, 1);
  RoundRect(m.dc, -30000, -30000, 30000, 30000, 60000, -5);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dashed);
  // A pen far wider than the surface, on a line one pixel long: its outline lies almost entirely
  // outside.
  HPEN wide = CreatePen(PS_SOLID, 30000, 0);
  SelectObject(m.dc, wide);
  MoveTo(m.dc, 8, 8);
  LineTo(m.dc, 9, 9);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
  // Shrinking a source rectangle far larger than its surface visits only the surface.
  MemDC big(64, 64, 1);
  StretchBlt(m.dc, 0, 0, 2, 2, big.dc, -30000, -30000, 32767, 32767, SRCCOPY);
  EXPECT_EQ(GetPixel(m.dc, 40, 40), CLR_INVALID);
  EXPECT_EQ(SetPixel(m.dc, -1, 0, 0), CLR_INVALID);
  // Deleted and wrong-kind handles fail and draw nothing.
  HDC gone = CreateCompatibleDC(0);
  // The handle is kept after deletion on purpose, to be used as a destination and as a source
  // below.
  DeleteDC(gone);
  EXPECT_FALSE(Rectangle(gone, 0, 0, 4, 4));
  EXPECT_FALSE(BitBlt(m.dc, 0, 0, 4, 4, gone, 0, 0, SRCCOPY));
  EXPECT_FALSE(FillRgn(m.dc, HRGN(GetStockObject(BLACK_BRUSH)), HBRUSH(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(FillRect(m.dc, nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
  // One point does not make a polygon, and the next line passes a count of 3 with no points.
  EXPECT_FALSE(Polygon(m.dc, far, 1));
  EXPECT_FALSE(Polyline(m.dc, nullptr, 3));
  EXPECT_FALSE(PatBlt(m.dc, 0, 0, 4, 4, SRCCOPY)) << "PatBlt reads no source";
  EXPECT_EQ(SetMapMode(m.dc, 99), 0);
  EXPECT_EQ(SetROP2(m.dc, 0), 0);
}

}  // namespace

namespace {

// Random drawing calls with wild arguments at every depth: nothing may crash or
// write outside a surface (the sanitizers watch), and the surface stays the size it was.
TEST(BadInput, RandomCallsStayInsideTheSurface) {
  // The fixed seed makes a failure come back on the next run of the same build. The order in which
  // one call's arguments are evaluated is up to the compiler, so another build may see other
  // calls.
  uint32_t seed = 12345;
  auto rnd = [&](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    // Both ends are included: rnd(0, 3) takes the remainder of 4 and gives 0 to 3. The shift drops
    // the low bits, which repeat with short periods in this kind of generator.
    return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
  };
  // A quarter of the values range up to 40000, past what 16 bits hold, a quarter reach slightly
  // outside the 40 x 30 surface, and half stay close to it so that calls really draw.
  auto coord = [&]() {
    switch (rnd(0, 3)) {
      case 0:
        return rnd(-40000, 40000);
      case 1:
        return rnd(-5, 45);
      default:
        return rnd(-2, 42);
    }
  };
  for (int bpp : {1, 4, 8, 24, 32}) {
    MemDC m(40, 30, bpp);
    MemDC src(17, 9, rnd(0, 1) ? 1 : 32);
    size_t bytes = m.Surf().Bytes().size();
    HPEN pens[4] = {CreatePen(PS_DASHDOT, 0, RGB(255, 0, 0)), CreatePen(PS_SOLID, 7, 0),
                    CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 255)), HPEN(GetStockObject(NULL_PEN))};
    HBITMAP pat = CreateBitmap(3, 5, 1, 1, nullptr);
    HBRUSH brushes[4] = {CreateHatchBrush(HS_DIAGCROSS, RGB(0, 255, 0)), CreatePatternBrush(pat),
                         CreateSolidBrush(RGB(90, 90, 200)), HBRUSH(GetStockObject(NULL_BRUSH))};
    for (int i = 0; i < 400; ++i) {
      SelectObject(m.dc, pens[rnd(0, 3)]);
      SelectObject(m.dc, brushes[rnd(0, 3)]);
      SetROP2(m.dc, rnd(1, 16));
      SetBkMode(m.dc, rnd(1, 2));
      if (rnd(0, 9) == 0) SetMapMode(m.dc, rnd(1, 8));
      if (rnd(0, 9) == 0) {
        // Extents may come out zero or negative, which the mapping has to cope with.
        SetWindowExt(m.dc, coord(), coord());
        SetViewportExt(m.dc, coord(), coord());
      }
      // Clips are only ever intersected below, so without this occasional reset they would shrink
      // to nothing and later calls would draw no pixels.
      if (rnd(0, 19) == 0) SelectClipRgn(m.dc, 0);
      if (rnd(0, 19) == 0) IntersectClipRect(m.dc, coord(), coord(), coord(), coord());
      POINT pts[6];
      // POINT has 16-bit members, and brace initialisation does not compile with a plain int,
      // hence the casts.
      for (POINT& p : pts) p = POINT{int16_t(coord()), int16_t(coord())};
      int16_t counts[2] = {3, 3};
      switch (rnd(0, 13)) {
        case 0:
          Rectangle(m.dc, coord(), coord(), coord(), coord());
          break;
        case 1:
          Ellipse(m.dc, coord(), coord(), coord(), coord());
          break;
        case 2:
          RoundRect(m.dc, coord(), coord(), coord(), coord(), coord(), coord());
          break;
        case 3:
          Pie(m.dc, coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord());
          break;
        case 4:
          Chord(m.dc, coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord());
          break;
        case 5:
          Arc(m.dc, coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord());
          break;
        case 6:
          Polygon(m.dc, pts, rnd(2, 6));
          break;
        case 7:
          PolyPolygon(m.dc, pts, counts, 2);
          break;
        case 8:
          MoveTo(m.dc, coord(), coord());
          LineTo(m.dc, coord(), coord());
          break;
        case 9:
          // The codes include those that ask for a source, which PatBlt does not have.
          PatBlt(m.dc, coord(), coord(), coord(), coord(), DWORD(rnd(0, 255)) << 16);
          break;
        case 10:
          StretchBlt(m.dc, coord(), coord(), coord(), coord(), src.dc, coord(), coord(), coord(),
                     coord(), DWORD(rnd(0, 255)) << 16);
          break;
        case 11:
          // The mode stays in the DC and so affects later StretchBlt calls. The blit itself copies
          // the surface onto itself, where source and destination may overlap.
          SetStretchBltMode(m.dc, rnd(1, 4));
          BitBlt(m.dc, coord(), coord(), coord(), coord(), m.dc, coord(), coord(),
                 DWORD(rnd(0, 255)) << 16);
          break;
        case 12: {
          RECT r{int16_t(coord()), int16_t(coord()), int16_t(coord()), int16_t(coord())};
          HRGN u = CreateRectRgn(0, 0, 0, 0);
          // r is the area to scroll, at times also the clip, and receives the update box too, so
          // input and output share one variable.
          ScrollDC(m.dc, coord(), coord(), &r, rnd(0, 1) ? &r : nullptr, u, &r);
          DeleteObject(u);
          break;
        }
        default: {
          const COLORREF set = SetPixel(m.dc, coord(), coord(), RGB(rnd(0, 255), 0, 0));
          ASSERT_TRUE(set == CLR_INVALID || set <= 0xFFFFFFu) << std::hex << set;
          const COLORREF got = GetPixel(m.dc, coord(), coord());
          ASSERT_TRUE(got == CLR_INVALID || got <= 0xFFFFFFu) << std::hex << got;
          break;
        }
      }
    }
    EXPECT_EQ(m.Surf().Bytes().size(), bytes);
    // The DC survives: back in plain pixels, every pixel reads as a colour and
    // a plain rectangle lands where it should.
    SetMapMode(m.dc, MM_TEXT);
    // With the clip gone and the mapping plain, the loop below can read the complete surface; a
    // clip left over would give CLR_INVALID, which exceeds 0xFFFFFF.
    SelectClipRgn(m.dc, 0);
    SetROP2(m.dc, R2_COPYPEN);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_LE(GetPixel(m.dc, x, y), 0xFFFFFFu) << x << "," << y;
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(m.dc, 10, 10, 20, 20);
    EXPECT_TRUE(m.Black(15, 15)) << bpp;
    EXPECT_TRUE(m.Black(10, 10)) << bpp;
    // Stock objects go in first because the loops below delete the pens and brushes that were
    // selected.
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    for (HPEN p : pens) DeleteObject(p);
    for (HBRUSH b : brushes) DeleteObject(b);
    DeleteObject(pat);
  }
}

}  // namespace

namespace {

TEST(Brushes, SolidColoursBetweenDeviceColoursAreDithered) {
  // The count follows from where the colour lies between its two neighbours: grey 192 of 255 gives
  // about 48 white pixels in 64, and blue 192, halfway between 128 and 255, gives 32 of each.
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
    // Together the two colours have to fill the tile, so a third colour in the mix fails even if
    // the first count is right.
    EXPECT_EQ(na + nb, 64) << c.bpp << " " << std::hex << c.color;
    DeleteObject(b);
    // Pens stay solid.
    HPEN p = CreatePen(PS_SOLID, 1, c.color);
    SelectObject(m.dc, p);
    MoveTo(m.dc, 0, 0);
    LineTo(m.dc, 8, 0);
    // The colour itself is left open; the row just has to be uniform, which a dithered pen would
    // break.
    for (int x = 1; x < 8; ++x) EXPECT_EQ(m.Rgb(x, 0), m.Rgb(0, 0));
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(p);
  }
}

}  // namespace
