// The shared image data of bitmap symbols: copies are deep, and the context draws the
// image it holds.
#include "imaging/imagedata.h"

#include <gtest/gtest.h>

#include "graphics/bitmapref.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/rasterrecord.h"
#include "platform/surface.h"

namespace imaging {
namespace {

using ImageDataTest = graphics::test::EngineTest;

// The clone is compared with its source first, then the source itself is drawn into a 16 x 16
// offscreen bitmap whose pixels are read back straight from the surface.
TEST_F(ImageDataTest, CopiesAreDeepAndTheContextDrawsTheImage) {
  m_engine.RestartOnDefaultDesktop();
  auto dib = std::make_unique<DibImage>();
  ASSERT_TRUE(InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  // The right and bottom edges are inclusive: 0 to 3 covers all four columns and rows. The check
  // of pixel (9, 9) below relies on this, as it shows image pixel (3, 3).
  dib->FillRect({0, 0, 3, 3}, graphics::MakeRgbColor(0, 128, 0));
  CImageData data(graphics::MakeImageRef(std::move(dib)));
  foundation::CountedRef<foundation::CSharedObject> copy(data.Clone());
  ASSERT_NE(copy.Get(), nullptr);
  const auto& other = static_cast<const CImageData&>(*copy.Get());
  // Both checks are needed: different pointers alone would also pass for a clone with other
  // content, and equal content alone for a clone sharing the image.
  EXPECT_NE(other.Image().image.get(), data.Image().image.get());
  EXPECT_TRUE(graphics::ImageRefsEqual(other.Image(), data.Image()));

  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  graphics::COffscreenContext off;
  ASSERT_TRUE(off.InitOffscreen(ref, 16, 16));
  // The rectangles below are compared with surface pixels one for one, so the context must take
  // them as device coordinates.
  off.SetFlags(off.GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
  // A white ground tells pixels that were never drawn from the green of the image.
  PatBlt(off.GetDC(), 0, 0, 16, 16, WHITENESS);
  EXPECT_EQ(DrawImageData(off, nullptr, {2, 2, 10, 10}, SRCCOPY, &data), 1);
  const platform::Surface* s = platform::SurfaceOfBitmap(off.OffscreenBitmap());
  // The 4 x 4 image is stretched over 8 x 8 pixels, 2 to 9 each way. So (9, 9) is the last pixel
  // inside and (10, 10) the first outside; unlike the fill above, this rectangle excludes its
  // right and bottom edges. The mask drops the top byte, leaving red, green and blue.
  EXPECT_EQ(s->Rgb(9, 9) & 0xFFFFFF, 0x008000u);
  EXPECT_EQ(s->Rgb(10, 10) & 0xFFFFFF, 0xFFFFFFu);
  // No data draws no image.
  EXPECT_EQ(DrawImageData(off, nullptr, {12, 12, 14, 14}, SRCCOPY, nullptr), 1);
  EXPECT_EQ(s->Rgb(13, 13) & 0xFFFFFF, 0xFFFFFFu);
  // In bounds mode only the destination is gathered.
  off.SetFlags(off.GetFlags() | graphics::RCFLAG_GATHER_BOUNDS);
  // Emptied first, so that the bounds compared below come from the next draw alone.
  off.ResetBounds();
  DrawImageData(off, nullptr, {12, 12, 14, 14}, SRCCOPY, &data);
  EXPECT_EQ(off.GetBounds(), (geometry::BoundsL{12, 12, 14, 14}));
  // Still white although this call had an image, so gathering paints nothing.
  EXPECT_EQ(s->Rgb(13, 13) & 0xFFFFFF, 0xFFFFFFu);
  // Both contexts let go of their devices before the screen DC, which ref was initialised from, is
  // deleted.
  off.InitWithoutDevice();
  ref.InitWithoutDevice();
  DeleteDC(screen);
}

TEST_F(ImageDataTest, MonoColoursLiveWhereTheKindKeepsThem) {
  using graphics::ColorSpec;
  using graphics::MakeRgbColor;
  const ColorSpec black = MakeRgbColor(0, 0, 0), white = MakeRgbColor(255, 255, 255);
  const ColorSpec red = MakeRgbColor(255, 0, 0), yellow = MakeRgbColor(255, 255, 0);
  auto dib = [](uint16_t bits) {
    auto d = std::make_unique<DibImage>();
    EXPECT_TRUE(InitDibImage(8, 2, bits, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *d));
    return graphics::MakeImageRef(std::move(d));
  };
  // The return type is deduced as a value, so the image reference outlives the temporary data
  // object it is read from.
  auto frame = [] {
    FrameImage f;
    EXPECT_TRUE(CreateFrameImage(FRAMETYPE_MONO, 8, 2, 72, f));
    return CImageData(f, true).Image();
  };
  auto raster = [](uint8_t bits) {
    RasterRecord r;
    EXPECT_TRUE(InitRasterRecord(8, 2, 1, bits, r));
    return CImageData(r, true).Image();
  };
  auto gdi = [] {
    auto b = std::make_unique<graphics::BitmapRef>();
    graphics::CreateBitmapRef(8, 2, 1, 1, nullptr, *b);
    return graphics::MakeImageRef(std::move(b));
  };
  // Each case passes through the same calls. A kind that cannot keep a setting must ignore the
  // setter and go on answering with the defaults, black foreground and white background.
  struct Case {
    const char* what;
    graphics::ImageRef image;
    bool changes;       // the colours can be set
    bool transparency;  // the flag can be set
  };
  Case cases[] = {
      {"1-bit DIB", dib(1), true, false},
      {"8-bit DIB", dib(8), false, false},
      {"1-bit frame", frame(), false, false},
      {"1-bit raster", raster(1), true, true},
      {"8-bit raster", raster(8), false, false},
      {"1-bit GDI bitmap", gdi(), true, false},
      {"no image", graphics::ImageRef(), false, false},
  };
  // Taken by non-const reference because the image is moved out of the case into the data object.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImageData data(std::move(c.image));
    SetMonoImageForeground(&data, red);
    SetMonoImageBackground(&data, yellow);
    EXPECT_TRUE(graphics::EqualColorSpecs(GetMonoImageForeground(&data), c.changes ? red : black));
    EXPECT_TRUE(
        graphics::EqualColorSpecs(GetMonoImageBackground(&data), c.changes ? yellow : white));
    // The result tells whether the image can carry the flag, not the flag's new state: clearing it
    // on a 1-bit raster also returns true.
    EXPECT_EQ(SetImageTransparent(&data, true), c.transparency);
    EXPECT_EQ(IsImageTransparent(&data), c.transparency);
    EXPECT_EQ(SetImageTransparent(&data, false), c.transparency);
    EXPECT_FALSE(IsImageTransparent(&data));
  }
  // Where each kind keeps them: a DIB's entry 0 is the foreground, a raster record's entry 1.
  CImageData d(dib(1));
  SetMonoImageForeground(&d, red);
  EXPECT_TRUE(graphics::EqualColorSpecs(static_cast<DibImage&>(*d.Image().image).colors[0], red));
  CImageData r(raster(1));
  SetMonoImageForeground(&r, red);
  // The raster's table holds COLORREF values, so it is compared with RGB() and not as a ColorSpec.
  EXPECT_EQ(static_cast<RasterRecord&>(*r.Image().image).bitmap->colors[1], RGB(255, 0, 0));
  // Null data is accepted and answers with the same defaults as an image without settable colours.
  EXPECT_TRUE(graphics::EqualColorSpecs(GetMonoImageForeground(nullptr), black));
  EXPECT_TRUE(graphics::EqualColorSpecs(GetMonoImageBackground(nullptr), white));
}

}  // namespace
}  // namespace imaging
