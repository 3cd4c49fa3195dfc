// Blits: mono-colour rules, raster operations, stretching and scrolling.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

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
  EXPECT_EQ(mono.Surf().Get(0, 0), 1u);
  EXPECT_EQ(mono.Surf().Get(1, 0), 0u);
  // SRCINVERT twice restores; a pattern operation uses the brush.
  MemDC a(16, 16, 32), b(16, 16, 32);
  PatBlt(b.dc, 0, 0, 16, 16, BLACKNESS);
  SetPixel(b.dc, 3, 3, RGB(255, 255, 255));
  SetPixel(a.dc, 5, 5, RGB(10, 20, 30));
  std::vector<uint8_t> before = a.Surf().Bytes();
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
  EXPECT_EQ(a.Rgb(3, 3), 0xFF0000u);
  EXPECT_EQ(a.Rgb(4, 4), 0u);
  // Every raster operation computes its truth table bit by bit.
  for (int rop = 0; rop < 256; ++rop) {
    MemDC d(1, 1, 1), s(1, 1, 1);
    for (int bits = 0; bits < 8; ++bits) {
      int p = (bits >> 2) & 1, sv = (bits >> 1) & 1, dv = bits & 1;
      SetPixel(d.dc, 0, 0, dv ? RGB(255, 255, 255) : 0);
      SetPixel(s.dc, 0, 0, sv ? RGB(255, 255, 255) : 0);
      SelectObject(d.dc, GetStockObject(p ? WHITE_BRUSH : BLACK_BRUSH));
      BitBlt(d.dc, 0, 0, 1, 1, s.dc, 0, 0, DWORD(rop) << 16);
      ASSERT_EQ(d.Surf().Get(0, 0), uint32_t((rop >> bits) & 1)) << rop << " " << bits;
    }
    SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
  }
  SelectObject(a.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

// PatBltRects paints each rectangle as PatBlt does: solid and hatched brushes, copied and
// combined, under a clip region and a moved viewport, with empty, mirrored, overlapping and
// partly outside rectangles, on 32 and on 8 bits, and more of them than one batch holds.
TEST(Blits, PatBltRectsPaintsWhatPatBltPaints) {
  struct Case {
    int bpp;
    bool hatched;
    DWORD rop;
    bool clipped;
    bool moved;
    bool scaled;
  };
  const Case cases[] = {
      {32, false, PATCOPY, false, false, false},  {32, false, PATCOPY, true, true, false},
      {32, false, PATCOPY, false, true, true},    {32, true, PATCOPY, true, false, false},
      {32, false, PATINVERT, false, true, false}, {8, false, PATCOPY, true, false, false},
  };
  std::vector<platform::PatBltRect> rects = {
      {1, 1, 5, 4},   {3, 2, 9, 9},   {-4, 10, 8, 3}, {20, 20, 10, 10}, {6, 6, 0, 5},
      {12, 3, -4, 6}, {2, 15, 7, -3}, {0, 0, 1, 1},   {9, 0, 3, 24},
  };
  // Then the one-row runs of a shape's rows, as the software clipper hands them over, some
  // of them across the surface's edges.
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % n);
  };
  for (int i = 0; i < 150; ++i) rects.push_back({next(30) - 4, next(30) - 4, next(12), 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bpp << " " << c.hatched << " " << c.rop << " "
                                      << c.clipped << " " << c.moved << " " << c.scaled);
    MemDC one(24, 24, c.bpp), all(24, 24, c.bpp);
    HBRUSH brush = c.hatched ? CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0))
                             : CreateSolidBrush(RGB(0, 90, 200));
    HRGN clip = CreateEllipticRgn(2, 1, 21, 19);
    for (HDC dc : {one.dc, all.dc}) {
      SelectObject(dc, brush);
      if (c.clipped) SelectClipRgn(dc, clip);
      if (c.moved) SetViewportOrg(dc, 3, -2);
      if (c.scaled) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, 10, 10);
        SetViewportExt(dc, 17, 12);
      }
    }
    for (const platform::PatBltRect& r : rects) PatBlt(one.dc, r.x, r.y, r.width, r.height, c.rop);
    EXPECT_TRUE(platform::PatBltRects(all.dc, rects.data(), rects.size(), c.rop));
    EXPECT_EQ(all.Surf().Bytes(), one.Surf().Bytes());
    for (HDC dc : {one.dc, all.dc}) SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(clip);
    DeleteObject(brush);
  }
  EXPECT_FALSE(platform::PatBltRects(0, rects.data(), rects.size(), PATCOPY));
}

// Black and white blits store what a pixel of either keeps: a 32-bit surface that keeps fewer
// colour bits keeps fewer of white's.
TEST(Blits, BlacknessAndWhitenessKeepTheSurfaceColourBits) {
  MemDC full(6, 4, 32), fewer(6, 4, 32);
  fewer.Surf().SetColorMask(0x00F8FCF8);
  for (MemDC* m : {&full, &fewer}) {
    PatBlt(m->dc, 0, 0, 6, 4, BLACKNESS);
    PatBlt(m->dc, 1, 1, 3, 2, WHITENESS);
  }
  EXPECT_EQ(full.Surf().Get(0, 0), 0u);
  EXPECT_EQ(full.Surf().Get(1, 1), 0x00FFFFFFu);
  EXPECT_EQ(full.Surf().Get(3, 2), 0x00FFFFFFu);
  EXPECT_EQ(full.Surf().Get(4, 2), 0u);
  EXPECT_EQ(fewer.Surf().Get(2, 1), 0x00F8FCF8u);
  EXPECT_EQ(fewer.Surf().Get(5, 3), 0u);
}

TEST(Blits, StretchAndScroll) {
  MemDC src(4, 4, 32), dst(16, 16, 32);
  SetPixel(src.dc, 0, 0, 0);
  SetPixel(src.dc, 3, 3, RGB(255, 0, 0));
  StretchBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(dst.Rgb(3, 3), 0u);
  EXPECT_EQ(dst.Rgb(4, 4), 0xFFFFFFu);
  EXPECT_EQ(dst.Rgb(15, 15), 0xFF0000u);
  // A negative width mirrors.
  StretchBlt(dst.dc, 15, 0, -16, 16, src.dc, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(dst.Rgb(15, 0), 0u);
  EXPECT_EQ(dst.Rgb(0, 15), 0xFF0000u);
  // Shrinking black on white keeps thin black lines.
  MemDC lines(8, 8, 1), small(2, 2, 1);
  MoveTo(lines.dc, 1, 0);
  LineTo(lines.dc, 1, 8);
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
  EXPECT_TRUE(PtInRegion(upd, 0, 5));
  EXPECT_TRUE(PtInRegion(upd, 5, 0));
  EXPECT_FALSE(PtInRegion(upd, 5, 5));
  EXPECT_EQ(ur.left, 0);
  EXPECT_EQ(ur.right, 10);
  DeleteObject(upd);
}

}  // namespace
