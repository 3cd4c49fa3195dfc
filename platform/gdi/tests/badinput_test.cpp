// What bad input does to the drawing calls: 16-bit coordinates, huge and
// negative sizes, stale handles and random calls with wild arguments.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

// Feeds the drawing calls extreme coordinates, dead handles and wrong arguments, and checks that
// they fail cleanly or leave the surface usable. The first test is a fixed list of awkward calls,
// some with a known answer and some that only have to return. The second makes seeded random calls
// at five depths, then resets the DC and draws a plain rectangle to show that it still works.
// Created pens and brushes are swapped for stock ones before they are deleted, because a selected
// object cannot be deleted.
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
  PatBlt(m.dc, 10, 10, -30000, -30000, BLACKNESS);
  POINT far[3] = {{-32768, 0}, {32767, 16}, {0, 32767}};
  Polygon(m.dc, far, 3);
  HPEN dashed = CreatePen(PS_DASH, 1, 0);
  SelectObject(m.dc, dashed);
  Pie(m.dc, -30000, -30000, 30000, 30000, 30000, 0, 0, -30000);
  Chord(m.dc, -30000, -30000, 30000, 30000, 30000, 30000, -30000, -30000);
  // Start and end are the same point, so the arc has no angle between them to go by.
  Arc(m.dc, -30000, -30000, 30000, 30000, 1, 1, 1, 1);
  // In sixteen bits 60000 becomes 60000 - 65536 = -5536, so both corner sizes arrive negative.
  RoundRect(m.dc, -30000, -30000, 30000, 30000, 60000, -5);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dashed);
  HPEN wide = CreatePen(PS_SOLID, 30000, 0);
  SelectObject(m.dc, wide);
  MoveTo(m.dc, 8, 8);
  LineTo(m.dc, 9, 9);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
  // Shrinking a source rectangle far larger than its surface visits only the surface.
  MemDC big(64, 64, 1);
  StretchBlt(m.dc, 0, 0, 2, 2, big.dc, -30000, -30000, 32767, 32767, SRCCOPY);
  // 40 is past the 16 x 16 surface, so there is no pixel to read.
  EXPECT_EQ(GetPixel(m.dc, 40, 40), CLR_INVALID);
  EXPECT_EQ(SetPixel(m.dc, -1, 0, 0), CLR_INVALID);
  // Deleted and wrong-kind handles fail and draw nothing.
  HDC gone = CreateCompatibleDC(0);
  DeleteDC(gone);
  // The variable still holds the old handle value. It must be refused as a destination here and as
  // a source in the next call.
  EXPECT_FALSE(Rectangle(gone, 0, 0, 4, 4));
  EXPECT_FALSE(BitBlt(m.dc, 0, 0, 4, 4, gone, 0, 0, SRCCOPY));
  // The cast satisfies the compiler, so only a check of the object's kind at run time can tell
  // that this is a brush and not a region.
  EXPECT_FALSE(
      FillRgn(m.dc, HRGN(GetStockObject(BLACK_BRUSH)), HBRUSH(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(FillRect(m.dc, nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
  // far holds three valid points, but one point makes no polygon.
  EXPECT_FALSE(Polygon(m.dc, far, 1));
  EXPECT_FALSE(Polyline(m.dc, nullptr, 3));
  EXPECT_FALSE(PatBlt(m.dc, 0, 0, 4, 4, SRCCOPY)) << "PatBlt reads no source";
  // Zero stands for failure here and below: valid mapping modes and raster operations are numbered
  // from 1.
  EXPECT_EQ(SetMapMode(m.dc, 99), 0);
  EXPECT_EQ(SetROP2(m.dc, 0), 0);
}

// Random drawing calls with wild arguments at every depth: nothing may crash or
// write outside a surface (the sanitizers watch), and the surface stays the size it was.
TEST(BadInput, RandomCallsStayInsideTheSurface) {
  // A fixed seed makes a failing run repeatable. It is declared outside the depth loop, so the
  // sequence carries on and each depth gets different calls.
  uint32_t seed = 12345;
  auto rnd = [&](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    // Both ends are included: rnd(-2, 42) picks from 45 values. The low bits of this kind of
    // generator repeat quickly, so they are shifted out.
    return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
  };
  auto coord = [&]() {
    switch (rnd(0, 3)) {
      case 0:
        // Goes past the sixteen-bit range on purpose: 40000 wraps to -25536. The other ranges stay
        // near the 40 x 30 surface, so that many calls really draw.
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
        // The extents may come out zero or negative, which the mapping has to survive in the
        // scalable modes.
        SetWindowExt(m.dc, coord(), coord());
        SetViewportExt(m.dc, coord(), coord());
      }
      // IntersectClipRect can only shrink the clip. Without this reset the clip would soon be
      // empty and the remaining calls would draw nothing.
      if (rnd(0, 19) == 0) SelectClipRgn(m.dc, 0);
      if (rnd(0, 19) == 0) IntersectClipRect(m.dc, coord(), coord(), coord(), coord());
      POINT pts[6];
      for (POINT& p : pts) p = POINT{int16_t(coord()), int16_t(coord())};
      // Two triangles use up exactly the six points in pts.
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
          // The operation code sits in the high word. Codes that need a source are included, and
          // PatBlt has to refuse those.
          PatBlt(m.dc, coord(), coord(), coord(), coord(), DWORD(rnd(0, 255)) << 16);
          break;
        case 10:
          StretchBlt(m.dc, coord(), coord(), coord(), coord(), src.dc, coord(), coord(), coord(),
                     coord(), DWORD(rnd(0, 255)) << 16);
          break;
        case 11:
          SetStretchBltMode(m.dc, rnd(1, 4));
          // Source and destination are the same DC, so the two areas may overlap.
          BitBlt(m.dc, coord(), coord(), coord(), coord(), m.dc, coord(), coord(),
                 DWORD(rnd(0, 255)) << 16);
          break;
        case 12: {
          RECT r{int16_t(coord()), int16_t(coord()), int16_t(coord()), int16_t(coord())};
          HRGN u = CreateRectRgn(0, 0, 0, 0);
          // r is the scrolled area, sometimes also the clip, and receives the update box as well,
          // so the call has to cope with its output overwriting its input.
          ScrollDC(m.dc, coord(), coord(), &r, rnd(0, 1) ? &r : nullptr, u, &r);
          DeleteObject(u);
          break;
        }
        default: {
          const COLORREF set = SetPixel(m.dc, coord(), coord(), RGB(rnd(0, 255), 0, 0));
          // CLR_INVALID is larger than 0xFFFFFF, so it needs its own test beside the colour range.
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
    SelectClipRgn(m.dc, 0);
    SetROP2(m.dc, R2_COPYPEN);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_LE(GetPixel(m.dc, x, y), 0xFFFFFFu) << x << "," << y;
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(m.dc, 10, 10, 20, 20);
    EXPECT_TRUE(m.Black(15, 15)) << bpp;
    // (10, 10) is drawn by the pen and (15, 15) by the brush, so both are proved to work.
    EXPECT_TRUE(m.Black(10, 10)) << bpp;
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    // Both arrays end in a stock object, for which DeleteObject does nothing.
    for (HPEN p : pens) DeleteObject(p);
    for (HBRUSH b : brushes) DeleteObject(b);
    DeleteObject(pat);
  }
}

}  // namespace
