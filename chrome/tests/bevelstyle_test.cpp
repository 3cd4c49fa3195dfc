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

// A strip of two enabled pictures (red, green) and their two greyed ones (blue, yellow), each
// 4 x 4, drawn as owner-drawn bitmap buttons of 20 x 20.
TEST_F(BevelPaint, BitmapButtonItemsPickTheirPictureByIdAndState) {
  const COLORREF kPictures[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  HDC screen = GetDC(0);
  HDC stripDC = CreateCompatibleDC(screen);
  HBITMAP stripBitmap = CreateCompatibleBitmap(screen, 16, 4);
  ReleaseDC(0, screen);
  HGDIOBJ oldStrip = SelectObject(stripDC, stripBitmap);
  for (int i = 0; i < 4; ++i) {
    HBRUSH brush = CreateSolidBrush(kPictures[i]);
    RECT cell{int16_t(i * 4), 0, int16_t(i * 4 + 4), 4};
    FillRect(stripDC, &cell, brush);
    DeleteObject(brush);
  }
  SelectObject(stripDC, oldStrip);
  DeleteDC(stripDC);
  const PictureStrip strip{stripBitmap, 2, 4, 4};
  const BevelStyle colours = InitBevelStyle(RECT{0, 0, 20, 20}, 0, BEVEL_RAISED);
  const auto rgb = [&](int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; };
  struct Case {
    UINT id, state;
    int64_t picture;  // -1: none
    COLORREF face;
    int shift;  // the pressed look moves the picture by a border
  };
  const Case cases[] = {
      {0x1000, 0, 0, colours.face, 0},
      {0x1001, 0, 1, colours.face, 0},
      {0x1001, ODS_SELECTED, 1, colours.shadow, 1},
      {0x1000, ODS_GRAYED, 2, colours.face, 0},
      {0x1001, ODS_GRAYED | ODS_SELECTED, 3, colours.face, 0},
      {0x1002, 0, 2, colours.face, 0},  // the third id shows the first greyed picture
      {0x1002, ODS_GRAYED, -1, colours.face, 0},
      {0x10FF, 0, -1, colours.face, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.state);
    PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemID = c.id;
    item.itemState = c.state;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 20, 20};
    DrawBitmapButtonItem(item, strip);
    // No outer frame: the thin edge is the outermost line.
    EXPECT_EQ(rgb(0, 5), (c.shift ? colours.frame : colours.highlight) & 0xFFFFFF);
    EXPECT_EQ(rgb(3, 3), c.face & 0xFFFFFF);
    const COLORREF centre = rgb(9 + c.shift, 9 + c.shift);
    if (c.picture < 0) {
      EXPECT_EQ(centre, c.face & 0xFFFFFF);
    } else {
      EXPECT_EQ(centre, kPictures[c.picture]);
      EXPECT_EQ(rgb(8 + c.shift, 8 + c.shift), kPictures[c.picture]);
      EXPECT_EQ(rgb(7 + c.shift, 7 + c.shift), c.face & 0xFFFFFF);
    }
  }
  DeleteObject(stripBitmap);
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
