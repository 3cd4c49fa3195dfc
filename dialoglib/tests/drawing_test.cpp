// The drawing primitives the controls share: the pixels each one covers, and
// one picture of them all compared with references at 32 and 4 bits.
#include "dialoglib/drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "buildpaths/testpaths.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace {

using gditest::MemDC;
using quilmar::DrawBevel;
using Pixels = std::set<std::pair<int, int>>;

// The pixels that are no longer white.
Pixels Drawn(const MemDC& m, int w, int h) {
  Pixels out;
  // White paint leaves no trace here, so the tests that call this draw in other colours. Two
  // results compare as sets, and a mismatch in either direction, a missing or an extra pixel,
  // makes them unequal.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (m.Rgb(x, y) != 0xFFFFFF) out.insert({x, y});
  return out;
}

TEST(Drawing, CheckMarkFillsItsSevenPointPolygon) {
  // Both bitmaps are two pixels larger than the mark's rectangle, so paint that spills past its
  // right or bottom edge shows up as well.
  MemDC mark(12, 12, 32), polygon(12, 12, 32);
  quilmar::DrawCheckMark(mark.dc, RGB(0, 0, 0), RECT{0, 0, 10, 10});
  const POINT p[7] = {{0, 10}, {0, 5}, {2, 3}, {2, 8}, {10, 0}, {10, 2}, {2, 10}};
  // Without a pen Polygon only fills, so the reference holds the interior and no outline that
  // would widen it.
  SelectObject(polygon.dc, GetStockObject(NULL_PEN));
  SelectObject(polygon.dc, GetStockObject(BLACK_BRUSH));
  SetPolyFillMode(polygon.dc, WINDING);
  Polygon(polygon.dc, p, 7);
  Pixels got = Drawn(mark, 12, 12);
  // Two blank bitmaps would also compare equal, so the mark has to have drawn something.
  EXPECT_FALSE(got.empty());
  EXPECT_EQ(got, Drawn(polygon, 12, 12));
}

TEST(Drawing, FaceMeasuresWithoutDrawing) {
  MemDC m(40, 20, 32);
  RECT r{0, 0, 40, 20};
  // No brush and no colours are needed when a face is only measured. The content rectangle comes
  // back in r itself: 40 by 20 loses 5 at the left and top and 3 at the right and bottom, which
  // leaves 5, 5, 37, 17.
  quilmar::Draw3DFace(m.dc, r, 0x18, quilmar::FACE_PRESSED, 0, nullptr);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 37);
  EXPECT_EQ(r.bottom, 17);
  EXPECT_TRUE(Drawn(m, 40, 20).empty());
  // The content of a raised face: inset by 3 units, plus one for a double frame.
  RECT raised{0, 0, 40, 20};
  quilmar::Draw3DFace(m.dc, raised, quilmar::FACE_DOUBLEFRAME | quilmar::FACE_MEASURE,
                      quilmar::FACE_RAISED, 0, nullptr);
  // 3 + 1 = 4 on each side, so left goes from 0 to 4 and bottom from 20 to 16.
  EXPECT_EQ(raised.left, 4);
  EXPECT_EQ(raised.bottom, 16);
}

TEST(Drawing, DropShadowCoversTwoStrips) {
  MemDC m(24, 14, 32);
  quilmar::DrawDropShadow(0, 2, RECT{0, 0, 20, 10}, RGB(0, 0, 0), m.dc);
  // For a depth of 2 the strips are the last two rows and columns inside the rectangle, and they
  // start 2 * 2 = 4 pixels from its top left. They overlap in the bottom right corner, where the
  // set keeps each pixel once.
  Pixels want;
  for (int y = 8; y <= 9; ++y)
    for (int x = 4; x <= 19; ++x) want.insert({x, y});
  for (int y = 4; y <= 9; ++y)
    for (int x = 18; x <= 19; ++x) want.insert({x, y});
  EXPECT_EQ(Drawn(m, 24, 14), want);
  // Grown by the shadow first, the strips lie outside the rectangle.
  MemDC o(24, 14, 32);
  // Grown by 1 on each side, the rectangle becomes 1, 1, 21, 11. The strips are then row 10 and
  // column 20, and start at 1 + 2 * 1 = 3, so position 2 stays white in both.
  quilmar::DrawDropShadow(quilmar::SHADOW_OUTSIDE, 1, RECT{2, 2, 20, 10}, RGB(0, 0, 0), o.dc);
  EXPECT_EQ(o.Rgb(20, 10), 0u);
  EXPECT_EQ(o.Rgb(3, 10), 0u);
  EXPECT_EQ(o.Rgb(2, 10), 0xFFFFFFu);
  EXPECT_EQ(o.Rgb(20, 3), 0u);
  EXPECT_EQ(o.Rgb(20, 2), 0xFFFFFFu);
}

TEST(Drawing, BevelRingsAndTheirColours) {
  const COLORREF dark = RGB(0, 0, 255), light = RGB(255, 0, 0);
  MemDC none(20, 20, 32);
  // A width of 0 is allowed and draws no ring, for the plain bevel and the etched one alike.
  DrawBevel(0, 0, RECT{0, 0, 20, 20}, dark, light, none.dc);
  quilmar::DrawEtchedBevel(0, 0, RECT{0, 0, 20, 20}, dark, light, none.dc);
  EXPECT_TRUE(Drawn(none, 20, 20).empty());

  MemDC m(20, 20, 32);
  DrawBevel(0, 2, RECT{0, 0, 10, 10}, dark, light, m.dc);
  // Rgb puts red in the high byte, while a COLORREF has it in the low one: light, RGB(255, 0, 0),
  // reads back as 0xFF0000 and dark as 0x0000FF.
  EXPECT_EQ(m.Rgb(0, 0), 0xFF0000u);  // top left: light
  EXPECT_EQ(m.Rgb(0, 9), 0xFF0000u);  // the left edge runs the full height
  EXPECT_EQ(m.Rgb(9, 0), 0x0000FFu);  // so does the right, in dark
  EXPECT_EQ(m.Rgb(5, 9), 0x0000FFu);
  EXPECT_EQ(m.Rgb(1, 1), 0xFF0000u);  // second ring
  EXPECT_EQ(m.Rgb(8, 8), 0x0000FFu);
  EXPECT_EQ(m.Rgb(2, 2), 0xFFFFFFu);  // inside
  MemDC sunken(20, 20, 32);
  // The sunken flag swaps the two sides: the top left turns dark and the right edge light, with
  // the arguments in the same order as before.
  DrawBevel(quilmar::BEVEL_SUNKEN, 1, RECT{0, 0, 10, 10}, dark, light, sunken.dc);
  EXPECT_EQ(sunken.Rgb(0, 0), 0x0000FFu);
  EXPECT_EQ(sunken.Rgb(9, 5), 0xFF0000u);
  // Etched: the inner half swaps the colours.
  MemDC etched(20, 20, 32);
  quilmar::DrawEtchedBevel(0, 2, RECT{0, 0, 10, 10}, dark, light, etched.dc);
  // A width of 2 splits into one outer and one inner ring. The outer is light at the top left, the
  // inner dark there and light at its bottom right, pixel 8, 8.
  EXPECT_EQ(etched.Rgb(0, 0), 0xFF0000u);
  EXPECT_EQ(etched.Rgb(1, 1), 0x0000FFu);
  EXPECT_EQ(etched.Rgb(8, 8), 0xFF0000u);
}

TEST(Drawing, PrimitivesLeaveTheContextAsTheyFoundIt) {
  MemDC m(40, 40, 32);
  // The pen and brush are created here rather than taken from stock, so their handles can't be
  // mistaken for a stock object that a primitive left selected.
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  SelectObject(m.dc, pen);
  SelectObject(m.dc, brush);
  SetPolyFillMode(m.dc, ALTERNATE);
  // Draw3DFace takes its rectangle by reference and can change it, so it gets one of its own and r
  // stays the same for the other calls.
  RECT face{0, 0, 30, 20};
  RECT r{2, 2, 30, 30};
  quilmar::DrawCheckMark(m.dc, 0, r);
  quilmar::DrawDiamond(m.dc, 0, r);
  quilmar::DrawDot(true, r, 0, m.dc);
  DrawBevel(quilmar::BEVEL_ELLIPSE, 2, r, 0, 0, m.dc);
  DrawBevel(quilmar::BEVEL_DIAMOND, 2, r, 0, 0, m.dc);
  DrawBevel(0, 2, r, 0, 0, m.dc);
  quilmar::Draw3DFace(m.dc, face, quilmar::FACE_ROUNDED, quilmar::FACE_RAISED,
                      HBRUSH(GetStockObject(WHITE_BRUSH)), nullptr);
  quilmar::DrawDropShadow(0, 1, r, 0, m.dc);
  // SelectObject returns what was selected before, which does the check and also frees the pen and
  // brush from the context. That has to come before DeleteObject, since an object must not be
  // deleted while selected.
  EXPECT_EQ(SelectObject(m.dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(SelectObject(m.dc, GetStockObject(WHITE_BRUSH)), brush);
  EXPECT_EQ(SetPolyFillMode(m.dc, WINDING), ALTERNATE);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(Drawing, FontMetricsOfTheSystemFont) {
  int16_t width = 0, height = 0;
  quilmar::GetFontMetrics(0, &width, &height);
  HDC screen = GetDC(0);
  // A fresh screen context has the system font selected, so its metrics are what font 0 should
  // give. The height includes the external leading.
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  ReleaseDC(0, screen);
  EXPECT_EQ(width, tm.tmAveCharWidth);
  EXPECT_EQ(height, tm.tmHeight + tm.tmExternalLeading);
  // Width and metrics would also agree if both stayed 0, so a real width is asked for.
  EXPECT_GT(width, 0);
}

// Every primitive in its forms, in the colours the controls use.
void DrawPrimitives(HDC dc) {
  // Positions, sizes and colours here are fixed by the reference pictures; a change to any of them
  // needs new references for both depths.
  const COLORREF grey = RGB(128, 128, 128), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  const COLORREF face = RGB(212, 208, 200), blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
  const COLORREF steel = RGB(64, 128, 192);
  RECT back{0, 0, 160, 96};
  HBRUSH faceBrush = CreateSolidBrush(face);
  FillRect(dc, &back, faceBrush);
  // Row 1: bevels, raised, sunken, etched, ridged, elliptic, diamond.
  DrawBevel(0, 2, RECT{4, 4, 24, 24}, grey, white, dc);
  DrawBevel(quilmar::BEVEL_SUNKEN, 2, RECT{28, 4, 48, 24}, grey, white, dc);
  quilmar::DrawEtchedBevel(0, 4, RECT{52, 4, 72, 24}, grey, white, dc);
  quilmar::DrawEtchedBevel(quilmar::BEVEL_SUNKEN, 4, RECT{76, 4, 96, 24}, grey, white, dc);
  DrawBevel(quilmar::BEVEL_ELLIPSE, 3, RECT{100, 4, 124, 24}, black, white, dc);
  DrawBevel(quilmar::BEVEL_DIAMOND, 3, RECT{128, 4, 152, 24}, black, white, dc);
  // Row 2: faces raised, thick, pressed, pressed and framed, double and rounded.
  const COLORREF colors[4] = {face, grey, white, black};
  struct Face {
    uint16_t flags;
    int16_t type;
  } faces[] = {{0, quilmar::FACE_RAISED},
               {quilmar::FACE_THICK, quilmar::FACE_RAISED},
               {0, quilmar::FACE_PRESSED},
               {0, quilmar::FACE_PRESSEDFRAMED},
               {quilmar::FACE_DOUBLEFRAME | quilmar::FACE_ROUNDED, quilmar::FACE_RAISED}};
  for (int i = 0; i < 5; ++i) {
    // Faces are 26 wide at a step of 30, so the fifth runs from 124 to 150, inside the 160 of the
    // bitmap. That last one gets no colour array, which covers the null case too.
    RECT r{int16_t(4 + i * 30), 30, int16_t(30 + i * 30), 50};
    quilmar::Draw3DFace(dc, r, faces[i].flags, faces[i].type, HBRUSH(GetStockObject(WHITE_BRUSH)),
                        i == 4 ? nullptr : colors);
  }
  // Row 3: marks, diamonds, dots with and without a glint, a drop shadow.
  quilmar::DrawCheckMark(dc, black, RECT{4, 58, 16, 70});
  quilmar::DrawCheckMark(dc, blue, RECT{20, 58, 27, 70});
  quilmar::DrawDiamond(dc, red, RECT{32, 58, 44, 70});
  quilmar::DrawDiamond(dc, blue, RECT{48, 58, 51, 61});
  quilmar::DrawDot(false, RECT{56, 58, 68, 70}, blue, dc);
  quilmar::DrawDot(true, RECT{72, 56, 90, 74}, red, dc);
  RECT box{96, 58, 120, 74};
  FillRect(dc, &box, HBRUSH(GetStockObject(WHITE_BRUSH)));
  quilmar::DrawDropShadow(0, 2, box, black, dc);
  quilmar::DrawDropShadow(quilmar::SHADOW_OUTSIDE, 1, RECT{128, 58, 148, 72}, steel, dc);
  DeleteObject(faceBrush);
}

// The parameter is the bitmap's depth in bits per pixel.
class PrimitivesReference : public testing::TestWithParam<int> {};

TEST_P(PrimitivesReference, MatchesPixelForPixel) {
  const int bpp = GetParam();
  MemDC m(160, 96, bpp);
  DrawPrimitives(m.dc);
  const std::string path =
      std::string(INKSTRA_TEST_DATA) + "/dialoglib/primitives_" + std::to_string(bpp) + ".png";
  // The comparison returns a message that is empty on a match, so a failure prints what differed.
  // Converting the surface to RGB first lets both depths go through the same check.
  EXPECT_EQ(testkit::CompareWithReference(platform::SurfaceToRgb(m.Surf()), path), "");
}

// The lambda names the runs Bpp32 and Bpp4 in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Depths, PrimitivesReference, testing::Values(32, 4),
                         [](const auto& info) { return "Bpp" + std::to_string(info.param); });

}  // namespace
