// The bevel of the program's own buttons: the inner rectangle by flags and state, the frame,
// edges and face painted, and the colours of a display whose button shadow is white.
#include "chrome/bevelstyle.h"

#include <gtest/gtest.h>

#include "win/windows.h"

namespace chrome {
namespace {

TEST(BevelStyle, TheInnerRectangleLosesTheFrameAndEdgesAndMovesWhenPressed) {
  const struct {
    uint16_t flags, state;
    RECT inner;
  } cases[] = {
      {0, BEVEL_RAISED, {4, 4, 36, 16}},
      {BEVEL_NO_FRAME | BEVEL_THIN, BEVEL_RAISED, {2, 2, 38, 18}},
      {BEVEL_DOUBLE_FRAME, BEVEL_RAISED, {5, 5, 35, 15}},
      {0, BEVEL_DOWN, {5, 5, 37, 17}},
      {BEVEL_NO_FRAME | BEVEL_THIN, BEVEL_DOWN_DARK, {3, 3, 39, 19}},
  };
  const RECT r{0, 0, 40, 20};
  for (const auto& c : cases) {
    const RECT inner = GetBevelInnerRect(InitBevelStyle(r, c.flags, c.state));
    EXPECT_EQ(inner.left, c.inner.left) << c.flags << "/" << c.state;
    EXPECT_EQ(inner.top, c.inner.top) << c.flags << "/" << c.state;
    EXPECT_EQ(inner.right, c.inner.right) << c.flags << "/" << c.state;
    EXPECT_EQ(inner.bottom, c.inner.bottom) << c.flags << "/" << c.state;
  }
}

class BevelPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
};

TEST_F(BevelPaint, RaisedAndPressedPaintFrameEdgesAndFace) {
  const BevelStyle style = InitBevelStyle(RECT{0, 0, 20, 20}, 0, BEVEL_RAISED);
  const auto rgb = [&](int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; };
  DrawBevelFrame(dc, 0, style);
  EXPECT_EQ(rgb(0, 0), style.frame & 0xFFFFFF);
  EXPECT_EQ(rgb(1, 1), style.highlight & 0xFFFFFF);
  EXPECT_EQ(rgb(2, 5), style.highlight & 0xFFFFFF);  // two lines of edge
  EXPECT_EQ(rgb(18, 18), style.shadow & 0xFFFFFF);
  EXPECT_EQ(rgb(10, 10), style.face & 0xFFFFFF);
  // Pressed: one shadow strip left and top, the face from there on.
  DrawBevelFrame(dc, BEVEL_DOWN, style);
  EXPECT_EQ(rgb(1, 10), style.shadow & 0xFFFFFF);
  EXPECT_EQ(rgb(10, 1), style.shadow & 0xFFFFFF);
  EXPECT_EQ(rgb(2, 2), style.face & 0xFFFFFF);
  EXPECT_EQ(rgb(18, 18), style.face & 0xFFFFFF);
  // Pressed dark: frame-coloured strips and a shadow face.
  DrawBevelFrame(dc, BEVEL_DOWN_DARK, style);
  EXPECT_EQ(rgb(1, 10), style.frame & 0xFFFFFF);
  EXPECT_EQ(rgb(10, 10), style.shadow & 0xFFFFFF);
}

TEST(BevelStyle, AWhiteButtonShadowGivesGreyShadowsAndBlackFrames) {
  const int index = COLOR_BTNSHADOW;
  const DWORD kept = GetSysColor(index);
  const DWORD white = RGB(255, 255, 255);
  SetSysColors(1, &index, &white);
  const BevelStyle mono = InitBevelStyle(RECT{0, 0, 10, 10}, 0, BEVEL_RAISED);
  SetSysColors(1, &index, &kept);
  EXPECT_EQ(mono.face, RGB(255, 255, 255));
  EXPECT_EQ(mono.shadow, RGB(192, 192, 192));
  EXPECT_EQ(mono.highlight, RGB(255, 255, 255));
  EXPECT_EQ(mono.frame, RGB(0, 0, 0));
  const BevelStyle normal = InitBevelStyle(RECT{0, 0, 10, 10}, 0, BEVEL_RAISED);
  EXPECT_EQ(normal.shadow, GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(normal.face, GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace chrome
