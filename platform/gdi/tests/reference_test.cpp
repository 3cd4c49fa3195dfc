// Reference images: one fixed scene of every primitive, pen style, hatch, fill
// mode and raster operation, drawn at each depth and compared pixel for pixel
// with the images in tests/data/gdi. INKSTRA_UPDATE_REFERENCES=1 rewrites them
// (look at them before committing).
#include <cstdlib>

#include "buildpaths/testpaths.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

// Coordinates assume a surface of at least 128 x 96. Later blocks rely on colours and modes set by
// earlier ones, so the order matters; the blue text colour, yellow background and WINDING mode are
// still set on return.
void DrawScene(HDC dc) {
  const COLORREF kColors[6] = {RGB(255, 0, 0),   RGB(0, 128, 0),   RGB(0, 0, 255),
                               RGB(255, 255, 0), RGB(128, 0, 128), RGB(0, 255, 255)};
  // Row 1: the shapes, each in a 20 x 20 cell.
  for (int i = 0; i < 6; ++i) {
    HBRUSH b = CreateSolidBrush(kColors[i]);
    HGDIOBJ old = SelectObject(dc, b);
    int x = 2 + i * 21, y = 2;
    switch (i) {
      case 0:
        Rectangle(dc, x, y, x + 19, y + 19);
        break;
      case 1:
        RoundRect(dc, x, y, x + 19, y + 19, 8, 8);
        break;
      case 2:
        Ellipse(dc, x, y, x + 19, y + 15);
        break;
      case 3:
        Arc(dc, x, y, x + 19, y + 19, x + 19, y + 10, x, y);
        break;
      case 4:
        Chord(dc, x, y, x + 19, y + 19, x + 19, y + 19, x, y);
        break;
      default:
        Pie(dc, x, y, x + 19, y + 19, x + 19, y + 10, x + 10, y);
        break;
    }
    SelectObject(dc, old);
    DeleteObject(b);
  }
  // Row 2: the cosmetic pen styles over an opaque red background, then a wide
  // polyline with round joins and an inside-frame rectangle.
  SetBkColor(dc, RGB(255, 0, 0));
  // The styles run from 0 to 5, giving rows 25, 27 and so on to 35. The mode is still OPAQUE, so
  // gaps come out red; the PS_NULL row stays empty.
  for (int style = PS_SOLID; style <= PS_NULL; ++style) {
    HPEN p = CreatePen(style, 0, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, p);
    MoveTo(dc, 2, 25 + style * 2);
    LineTo(dc, 60, 25 + style * 2);
    SelectObject(dc, old);
    DeleteObject(p);
  }
  SetBkMode(dc, TRANSPARENT);
  HPEN dash = CreatePen(PS_DASHDOT, 0, 0);
  HGDIOBJ oldPen = SelectObject(dc, dash);
  MoveTo(dc, 2, 37);
  LineTo(dc, 40, 47);
  HPEN dot = CreatePen(PS_DOT, 0, RGB(0, 0, 255));
  SelectObject(dc, dot);
  HGDIOBJ hollow = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, 43, 36, 63, 49);
  SelectObject(dc, hollow);
  SelectObject(dc, oldPen);
  DeleteObject(dot);
  DeleteObject(dash);
  SetBkMode(dc, OPAQUE);
  HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 128, 0));
  oldPen = SelectObject(dc, wide);
  POINT zig[4] = {{66, 26}, {80, 44}, {92, 28}, {104, 42}};
  Polyline(dc, zig, 4);
  SelectObject(dc, oldPen);
  DeleteObject(wide);
  HPEN frame = CreatePen(PS_INSIDEFRAME, 3, RGB(128, 0, 128));
  oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 108, 25, 126, 45);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(frame);
  // Row 3: the six hatches, opaque on yellow then transparent.
  SetBkColor(dc, RGB(255, 255, 0));
  for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h) {
    HBRUSH b = CreateHatchBrush(h, RGB(0, 0, 255));
    RECT r{int16_t(2 + h * 21), 50, int16_t(2 + h * 21 + 19), 60};
    FillRect(dc, &r, b);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, b);
    SelectObject(dc, GetStockObject(NULL_PEN));
    // A null pen makes the fill one smaller at the right and bottom, so right + 1 covers the same
    // 19 columns as the FillRect above, and 69 ends it at row 67.
    Rectangle(dc, r.left, 61, r.right + 1, 69);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, old);
    SetBkMode(dc, OPAQUE);
    DeleteObject(b);
  }
  // White also matters to the checker blit below: on a colour surface a monochrome source's 1 bits
  // take the background colour and its 0 bits the text colour, still black there.
  SetBkColor(dc, RGB(255, 255, 255));
  // Row 4: a star in both fill modes, XOR drawn twice over colour (restored),
  // BitBlt with SRCINVERT and a pattern operation with a pattern brush.
  POINT star[5] = {{12, 71}, {19, 94}, {1, 79}, {23, 79}, {5, 94}};
  SelectObject(dc, GetStockObject(GRAY_BRUSH));
  SetPolyFillMode(dc, ALTERNATE);
  Polygon(dc, star, 5);
  for (POINT& p : star) p.x = int16_t(p.x + 25);
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
  RECT band{52, 72, 76, 94};
  FillRect(dc, &band, cyan);
  SetROP2(dc, R2_XORPEN);
  HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
  oldPen = SelectObject(dc, red);
  // XOR undoes itself, (d ^ p) ^ p = d, so the second pass restores outline, line and the white
  // brush's fill alike.
  for (int pass = 0; pass < 2; ++pass) {
    Ellipse(dc, 50, 74, 70, 90);
    MoveTo(dc, 50, 92);
    LineTo(dc, 76, 72);
  }
  SetROP2(dc, R2_NOTXORPEN);
  // NOTXOR with the white brush leaves the inside as it was, so just the outline shows: at 32 bits
  // red FF0000 over cyan 00FFFF gives ~FFFFFF, which is black.
  Rectangle(dc, 54, 76, 74, 88);  // drawn once: stays
  SetROP2(dc, R2_COPYPEN);
  SelectObject(dc, oldPen);
  DeleteObject(red);
  // A checker bitmap blitted with SRCINVERT over the cyan band's neighbour.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP chk = CreateBitmap(8, 8, 1, 1, nullptr);
  HGDIOBJ oldBm = SelectObject(mem, chk);
  // The bitmap was created without bits, so every pixel is set here. Halving both coordinates
  // makes 2 x 2 squares: (0, 0) black, (2, 0) white, (2, 2) black.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      SetPixel(mem, x, y, ((x / 2 + y / 2) & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  band.left = 80;
  band.right = 100;
  FillRect(dc, &band, cyan);
  StretchBlt(dc, 80, 72, 20, 22, mem, 0, 0, 8, 8, SRCINVERT);
  HBRUSH pattern = CreatePatternBrush(chk);
  SelectObject(mem, oldBm);
  oldBrush = SelectObject(dc, pattern);
  // The monochrome pattern is painted blue for 0 bits and yellow for 1 bits. PATINVERT then XORs
  // it with the white underneath: at 32 bits 0000FF becomes FFFF00, so the two colours change
  // places.
  SetTextColor(dc, RGB(0, 0, 255));
  SetBkColor(dc, RGB(255, 255, 0));
  PatBlt(dc, 104, 72, 22, 10, PATCOPY);
  PatBlt(dc, 104, 84, 22, 10, PATINVERT);
  SelectObject(dc, oldBrush);
  DeleteObject(pattern);
  DeleteObject(chk);
  DeleteDC(mem);
  DeleteObject(cyan);
}

class Reference : public testing::TestWithParam<int> {};

TEST_P(Reference, SceneMatchesPixelForPixel) {
  int bpp = GetParam();
  MemDC m(128, 96, bpp);
  DrawScene(m.dc);
  std::string path = std::string(INKSTRA_TEST_DATA) + "/gdi/scene_" + std::to_string(bpp) + ".png";
  // Only a value starting with 1 rewrites the image; unset, empty or 0 compares. A rewriting run
  // returns early and so checks nothing but that the file was written.
  if (const char* u = std::getenv("INKSTRA_UPDATE_REFERENCES"); u && *u == '1') {
    ASSERT_TRUE(platform::WritePng(m.Surf(), path));
    return;
  }
  platform::RgbImage ref;
  ASSERT_TRUE(platform::ReadPng(path, ref)) << path;
  platform::RgbImage got = platform::SurfaceToRgb(m.Surf());
  // The sizes must stop the test when they differ, because the loop below indexes both images by
  // the reference's pixel count.
  ASSERT_EQ(ref.width, got.width);
  ASSERT_EQ(ref.height, got.height);
  int wrong = 0;
  // wrong goes up only on a mismatch, thanks to the short circuit, so every bad pixel is counted
  // but just the first ten are printed.
  for (size_t i = 0; i < ref.pixels.size(); ++i)
    if (ref.pixels[i] != got.pixels[i] && wrong++ < 10)
      ADD_FAILURE() << "pixel " << i % 128 << "," << i / 128 << " is " << std::hex << got.pixels[i]
                    << " not " << ref.pixels[i];
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, Reference, testing::Values(1, 4, 8, 32),
                         [](const auto& info) { return "Bpp" + std::to_string(info.param); });

// Pixels are stored row by row, so (1, 1) in a 5-wide image is index 1 * 5 + 1 = 6. They hold red
// in the high byte, unlike a COLORREF, where RGB(255, 0, 0) is 0x0000FF.
TEST(Png, WriteAndReadBack) {
  MemDC m(5, 3, 4);
  SetPixel(m.dc, 1, 1, RGB(255, 0, 0));
  std::string path = testkit::Home() + "/t.png";
  ASSERT_TRUE(platform::WritePng(m.Surf(), path));
  platform::RgbImage img;
  ASSERT_TRUE(platform::ReadPng(path, img));
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.height, 3);
  EXPECT_EQ(img.pixels[6], 0xFF0000u);
  EXPECT_EQ(img.pixels[0], 0xFFFFFFu);
  testkit::WriteHostFile(path, "not a png");
  EXPECT_FALSE(platform::ReadPng(path, img));
}

}  // namespace
