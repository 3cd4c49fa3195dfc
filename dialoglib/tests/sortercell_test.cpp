// The 3D cells and the bevel frame the controls draw with.
#include "dialoglib/sortercell.h"

#include <gtest/gtest.h>

#include "graphics/bevelframe.h"

namespace {

using namespace quilmar;

// Owns a white memory bitmap selected into its own DC, so that a test can draw into it and read
// pixels back without a window.
struct Canvas {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
  Canvas(int w, int h) {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and one
    // compatible with it would lose the colours.
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    // GDI does not delete a bitmap that is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

TEST(SorterCell, TheInnerRectangleFollowsFlagsAndMode) {
  // The rectangles below are worked out for a border one pixel wide.
  ASSERT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  const RECT r{10, 20, 50, 60};
  // A plain raised cell is inset by 4, so left 10 becomes 14 and right 50 becomes 46. Pressed and
  // checked keep that size but move one pixel right and down, to 15 and 47.
  struct Case {
    uint16_t flags;
    int16_t mode;
    RECT inner;
  } cases[] = {
      {0, CELL_RAISED, {14, 24, 46, 56}},
      {0, CELL_PRESSED, {15, 25, 47, 57}},
      {0, CELL_CHECKED, {15, 25, 47, 57}},
      {CELL_THIN, CELL_RAISED, {13, 23, 47, 57}},
      {CELL_NOFRAME, CELL_RAISED, {13, 23, 47, 57}},
      {CELL_NOFRAME | CELL_THIN, CELL_FLAT, {12, 22, 48, 58}},
      {CELL_DOUBLEFRAME | CELL_CORNERS, CELL_RAISED, {15, 25, 45, 55}},
  };
  for (const Case& c : cases) {
    RECT in = GetSorterCellInnerRect(InitSorterCellColors(r, c.flags, c.mode));
    EXPECT_TRUE(EqualRect(&in, &c.inner)) << c.flags << "/" << c.mode << ": " << in.left << ","
                                          << in.top << "," << in.right << "," << in.bottom;
  }
}

TEST(SorterCell, DrawsFrameBevelAndFace) {
  SorterCell c = InitSorterCellColors(RECT{0, 0, 20, 20}, CELL_CORNERS, CELL_RAISED);
  EXPECT_EQ(c.light, RGB(255, 255, 255));
  c.face = RGB(192, 192, 192), c.shadow = RGB(128, 128, 128), c.frame = RGB(0, 0, 0);
  c.background = RGB(0, 0, 255);
  Canvas canvas(20, 20);
  DrawSorterCell(canvas.dc, c);
  // With CELL_CORNERS the corner pixels keep the background. From the left come the frame, two
  // light columns at 1 and 2, the face, then two shadow columns at 17 and 18.
  struct Pixel {
    int x, y;
    COLORREF color;
  } raised[] = {{0, 0, c.background}, {5, 0, c.frame},   {1, 5, c.light},  {2, 5, c.light},
                {18, 5, c.shadow},    {17, 5, c.shadow}, {10, 10, c.face}, {19, 19, c.background}};
  for (const Pixel& p : raised)
    EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), p.color) << p.x << "," << p.y;
  // Checked: a frame-coloured edge on the top and left, the shadow as face.
  c.mode = CELL_CHECKED;
  DrawSorterCell(canvas.dc, c);
  EXPECT_EQ(GetPixel(canvas.dc, 1, 5), c.frame);
  EXPECT_EQ(GetPixel(canvas.dc, 10, 10), c.shadow);
}

TEST(BevelFrame, EllipticRingsAreLightOnTheUpperLeft) {
  const COLORREF light = RGB(255, 255, 255), dark = RGB(0, 0, 0);
  Canvas canvas(24, 24);
  // Grey differs from both ring colours, so pixels the bevel leaves alone count as neither.
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  RECT all{0, 0, 24, 24};
  FillRect(canvas.dc, &all, grey);
  DeleteObject(grey);
  graphics::BevelRecord b;
  b.flags = graphics::BEVEL_ROUND;
  b.steps = 2;
  b.left = b.top = 2;
  b.right = b.bottom = 22;
  b.rightBottom = dark;
  b.leftTop = light;
  b.dc = canvas.dc;
  graphics::DrawBevel(b);
  // Along the diagonal from the upper left: the light rings, then the dark
  // ones on the far side.
  int lightUpper = 0, darkUpper = 0, lightLower = 0, darkLower = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      COLORREF p = GetPixel(canvas.dc, x, y);
      // The square's pixels run from 2 to 21, so its other diagonal is x + y = 23. Light pixels
      // with sums of 22 to 24, where the rings change colour, are left out of the lower count.
      bool upper = x + y < 22;
      lightUpper += upper && p == light;
      darkUpper += upper && p == dark;
      lightLower += !upper && x + y > 24 && p == light;
      darkLower += !upper && p == dark;
    }
  EXPECT_GT(lightUpper, 20);
  EXPECT_GT(darkLower, 20);
  EXPECT_LE(darkUpper, 2);
  EXPECT_LE(lightLower, 2);
  // Ring two lies one pixel inside ring one.
  EXPECT_EQ(GetPixel(canvas.dc, 12, 2), light);
  EXPECT_EQ(GetPixel(canvas.dc, 12, 3), light);
  EXPECT_EQ(GetPixel(canvas.dc, 12, 4), RGB(128, 128, 128));
}

}  // namespace
