// Regions: combine modes, clipping and the painting calls.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::CountBlack;
using gditest::MemDC;

// d is the destination of each combine and is overwritten by it, so the order of the blocks
// decides what it holds.
TEST(Regions, CombineModesAndClipping) {
  HRGN a = CreateRectRgn(0, 0, 20, 20), b = CreateRectRgn(10, 10, 30, 30);
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), COMPLEXREGION);
  // An L: the top band full width, the lower band only its left half.
  for (auto [x, y, in] : std::vector<std::tuple<int, int, bool>>{{0, 0, true},
                                                                 {19, 9, true},
                                                                 {9, 19, true},
                                                                 {10, 10, false},
                                                                 {19, 19, false},
                                                                 {20, 0, false},
                                                                 {0, 20, false}}) {
    EXPECT_EQ(PtInRegion(d, x, y) != 0, in) << x << "," << y;
  }
  RECT box;
  EXPECT_EQ(GetRgnBox(d, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 20);
  // a and b have 400 pixels each and share the 100 from (10, 10) to (19, 19): OR is 400 + 400 -
  // 100 = 700, XOR 600, DIFF 300, and COPY is a alone. The 32 x 32 scan below reaches past b's
  // edge at 30.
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
  // Left equals right, so it holds no pixels. The two calls after the AND fail on a source that is
  // not a region and on a mode outside RGN_AND to RGN_COPY.
  HRGN empty = CreateRectRgn(5, 5, 5, 9);
  EXPECT_EQ(CombineRgn(d, a, empty, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(d, a, HRGN(GetStockObject(BLACK_PEN)), RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
  HRGN e = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(e, 5, 5));
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  EXPECT_TRUE(PtInRegion(e, 0, 5));
  EXPECT_FALSE(PtInRegion(e, 10, 5));

  // A clip region stops drawing outside it.
  MemDC m(32, 32, 32);
  // The checks above left other contents in d, so the L is built again before it becomes the clip.
  EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(m.dc, d), COMPLEXREGION);
  DeleteObject(d);  // the DC keeps a copy
  PatBlt(m.dc, 0, 0, 32, 32, BLACKNESS);
  SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
  Ellipse(m.dc, 0, 0, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(m.Black(x, y), x < 20 && y < 20 && (x < 10 || y < 10)) << x << "," << y;
  EXPECT_EQ(GetPixel(m.dc, 15, 15), CLR_INVALID);
  EXPECT_EQ(SetPixel(m.dc, 15, 15, 0), CLR_INVALID);
  EXPECT_EQ(GetClipBox(m.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 20);
  ExcludeClipRect(m.dc, 0, 0, 5, 5);
  EXPECT_FALSE(PtVisible(m.dc, 2, 2));
  EXPECT_TRUE(PtVisible(m.dc, 7, 2));
  SelectClipRgn(m.dc, 0);
  EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 32);
  PatBlt(m.dc, 0, 0, 32, 32, BLACKNESS);
  // With no clip set, the intersection starts from the whole surface and leaves 4 x 4 pixels, so
  // the white fill reaches only 16 of the 1024.
  IntersectClipRect(m.dc, 4, 4, 8, 8);
  PatBlt(m.dc, 0, 0, 32, 32, WHITENESS);
  EXPECT_EQ(CountBlack(m, 32, 32), 32 * 32 - 16);
  for (HRGN r : {a, b, empty, e}) EXPECT_TRUE(DeleteObject(r));
}

// The painting calls take a region in logical units: device is logical minus the window origin, so
// columns 0 to 5 land on 4 to 9 and rows 0 to 3 on 2 to 5.
TEST(Regions, PaintingCallsFollowTheMapping) {
  MemDC m(24, 24, 32);
  SetWindowOrg(m.dc, -4, -2);  // logical (0, 0) is device (4, 2)
  HRGN r = CreateRectRgn(0, 0, 6, 4);
  HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(FillRgn(m.dc, r, black));
  EXPECT_TRUE(m.Black(4, 2));
  EXPECT_TRUE(m.Black(9, 5));
  EXPECT_FALSE(m.Black(10, 5));
  EXPECT_FALSE(m.Black(3, 2));
  EXPECT_TRUE(InvertRgn(m.dc, r));
  EXPECT_EQ(CountBlack(m, 24, 24), 0);
  // The region is now device (14, 12) to (19, 15); the frame leaves a 2 x 2 hole whose first pixel
  // is (16, 13).
  OffsetRgn(r, 10, 10);
  EXPECT_TRUE(FrameRgn(m.dc, r, black, 2, 1));
  // A frame 2 wide at the sides and 1 high at the top and bottom of a 6 x 4 box.
  EXPECT_EQ(CountBlack(m, 24, 24), 6 * 4 - 2 * 2);
  EXPECT_TRUE(m.Black(14, 12));
  EXPECT_FALSE(m.Black(16, 13));
  SelectObject(m.dc, black);
  PatBlt(m.dc, -4, -2, 24, 24, WHITENESS);
  EXPECT_TRUE(PaintRgn(m.dc, r));
  EXPECT_EQ(CountBlack(m, 24, 24), 24);
  SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(FillRgn(m.dc, r, HBRUSH(r)));
  // A solid brush has no use for lbHatch when it paints, yet GetObject must return the word
  // unchanged.
  LOGBRUSH lb{BS_SOLID, RGB(1, 2, 3), 0x1234};
  HBRUSH kept = CreateBrushIndirect(&lb);
  LOGBRUSH back{};
  GetObject(kept, sizeof back, &back);
  EXPECT_EQ(back.lbHatch, 0x1234) << "the hatch word survives";
  DeleteObject(kept);
  DeleteObject(r);
}

}  // namespace
