/*
 * Checks the conversion of metafiles into symbols by its result on the screen. One recorded scene
 * is rendered twice at the same size, once by PlayMetaFile onto a bitmap and once as converted
 * symbols in an offscreen context, and the two images are compared pixel by pixel within a
 * tolerance. A second test covers zero and negative extents.
 */
#include "nativefile/metafilepicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/walkflags.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "win/font.h"

namespace nativefile {
namespace {

// Size of both images and also the extents given to the converter, so one metafile unit is one
// pixel in either rendering.
constexpr int kWidth = 160, kHeight = 120;

// A metafile of what pictures hold: pens, brushes, a polygon, an ellipse, an arc, a pie,
// text and a DIB stretched over its box.
HMETAFILE RecordScene() {
  HDC rec = CreateMetaFile(nullptr);
  HPEN red = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  HPEN thin = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(40, 60, 220));
  HBRUSH yellow = CreateSolidBrush(RGB(240, 220, 40));
  // Selections are recorded too and hold for what follows: the star gets the wide red pen on blue,
  // the closed shapes after it the thin pen on yellow.
  SelectObject(rec, red);
  SelectObject(rec, blue);
  const POINT star[5] = {{10, 10}, {60, 20}, {50, 60}, {20, 50}, {15, 30}};
  Polygon(rec, star, 5);
  SelectObject(rec, thin);
  SelectObject(rec, yellow);
  Ellipse(rec, 70, 10, 150, 50);
  Arc(rec, 10, 70, 60, 110, 60, 90, 10, 90);
  Pie(rec, 70, 60, 110, 100, 110, 80, 90, 60);
  Rectangle(rec, 120, 60, 150, 80);
  // A 2 x 2 DIB stretched to 30 x 30.
  struct {
    BITMAPINFOHEADER h;
    uint8_t bits[16];
  } dib{};
  // A row of two 24-bit pixels takes 6 bytes and is padded to 8, hence 16 bytes for the two rows.
  // The bits are passed separately from the header.
  dib.h.biSize = 40;
  dib.h.biWidth = 2;
  dib.h.biHeight = 2;
  dib.h.biPlanes = 1;
  dib.h.biBitCount = 24;
  const uint8_t pixels[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  std::memcpy(dib.bits, pixels, 16);
  StretchDIBits(rec, 120, 85, 30, 30, 0, 0, 2, 2, dib.bits,
                reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS, SRCCOPY);
  LOGFONT lf{};
  // A negative height asks for the character height, without the internal leading.
  lf.lfHeight = -14;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  SelectObject(rec, font);
  SetBkMode(rec, TRANSPARENT);
  SetTextColor(rec, RGB(0, 100, 0));
  TextOut(rec, 70, 100, "Ink", 3);
  HMETAFILE mf = CloseMetaFile(rec);
  // The metafile holds its own records for creating these objects, so they can go once the
  // recording is closed.
  for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(thin), HGDIOBJ(blue), HGDIOBJ(yellow), HGDIOBJ(font)}) {
    DeleteObject(o);
  }
  return mf;
}

platform::RgbImage Played(HMETAFILE mf) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  HGDIOBJ old = SelectObject(mem, bitmap);
  // A new bitmap has no defined content and the scene leaves much of it unpainted, so the ground
  // is made white first.
  PatBlt(mem, 0, 0, kWidth, kHeight, WHITENESS);
  EXPECT_TRUE(PlayMetaFile(mem, mf));
  // The bitmap has to be out of the DC before it can be deleted.
  SelectObject(mem, old);
  platform::RgbImage image = platform::SurfaceToRgb(*platform::SurfaceOfBitmap(bitmap));
  DeleteObject(bitmap);
  DeleteDC(mem);
  DeleteDC(screen);
  return image;
}

using MetafilePicture = graphics::test::EngineTest;

TEST_F(MetafilePicture, ConvertedSymbolsDrawWhatPlayingTheMetafileDraws) {
  m_engine.RestartOnDefaultDesktop();
  HMETAFILE mf = RecordScene();
  ASSERT_NE(mf, HMETAFILE(0));
  const platform::RgbImage played = Played(mf);

  std::unique_ptr<document::CMetafileSymbol> picture(ConvertMetafileToSymbols(mf, kWidth, kHeight));
  ASSERT_NE(picture, nullptr);
  // One child for each drawing call: polygon, ellipse, arc, pie, rectangle, DIB and text.
  // Selections and text settings make none.
  EXPECT_EQ(picture->Children().GetCount(), 7u);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  platform::RgbImage drawn;
  {
    graphics::COffscreenContext ctx;
    ASSERT_TRUE(ctx.InitOffscreen(ref, kWidth, kHeight));
    // With both matrices at identity, symbol coordinates are pixels, as they are when the metafile
    // is played.
    ctx.SetWorldToView(geometry::kIdentityMatrix);
    ctx.SetViewToDevice(geometry::kIdentityMatrix);
    // The same white ground as in Played; otherwise unpainted pixels would count as differences.
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    ctx.FillRectangle({0, 0, kWidth, kHeight}, &white);
    EXPECT_EQ(picture->Enumerate(ctx, 0), 1);
    // Read inside the block, while the offscreen context and its bitmap still exist.
    drawn = platform::SurfaceToRgb(*platform::SurfaceOfBitmap(ctx.OffscreenBitmap()));
  }
  ref.InitWithoutDevice();
  DeleteDC(screen);
  DeleteMetaFile(mf);

  // Within the tolerance: few pixels differ much (edges of wide lines and the glyphs'
  // rasterisation), and the mean difference is small.
  ASSERT_EQ(drawn.pixels.size(), played.pixels.size());
  // A pixel is far when its worst channel differs by more than 96. White against RGB(200, 0, 0)
  // differs by 55, 255 and 255: it counts once here and adds 565 to the sum.
  size_t far = 0;
  double sum = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      const int d =
          std::abs(int((drawn.pixels[i] >> shift) & 255) - int((played.pixels[i] >> shift) & 255));
      worst = std::max(worst, d);
      sum += d;
    }
    if (worst > 96) ++far;
  }
  // The image has 19200 pixels, so the limit of 2 % allows 384 far ones.
  const double farShare = double(far) / double(drawn.pixels.size());
  const double mean = sum / (3.0 * double(drawn.pixels.size()));
  // Measured: 1.2 % and 2.4 (the joins of the wide outline).
  if (farShare > 0.02 || mean > 3.0) {
    // The images are saved only when a limit is exceeded, so they can be compared by eye.
    platform::WritePng(drawn, testkit::Home() + "/converted.png");
    platform::WritePng(played, testkit::Home() + "/played.png");
  }
  EXPECT_LE(farShare, 0.02) << testkit::Home();
  EXPECT_LE(mean, 3.0);
}

TEST_F(MetafilePicture, ZeroExtentsMakeNoPicture) {
  // The conversion leaves the metafile to its caller, so one handle serves all four calls and is
  // deleted at the end.
  HMETAFILE mf = RecordScene();
  EXPECT_EQ(ConvertMetafileToSymbols(mf, 0, 100), nullptr);
  EXPECT_EQ(ConvertMetafileToSymbols(mf, 100, 0), nullptr);
  // Negative extents map like positive ones.
  std::unique_ptr<document::CMetafileSymbol> a(ConvertMetafileToSymbols(mf, -kWidth, -kHeight));
  std::unique_ptr<document::CMetafileSymbol> b(ConvertMetafileToSymbols(mf, kWidth, kHeight));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Children().GetCount(), b->Children().GetCount());
  DeleteMetaFile(mf);
}

}  // namespace
}  // namespace nativefile
