// Image references and the GDI bitmap wrapper: the kind-independent operations, the
// wrapper's own, the image device, and the render context's raster entry points (on
// devices with and without raster output, and through the software clipper).
#include "graphics/imageref.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bitmapref.h"
#include "graphics/engine.h"
#include "graphics/imagedevice.h"
#include "graphics/offscreencontext.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/testdevices.h"
#include "platform/surface.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;

uint32_t Rgb(const ColorSpec& c) {
  const COLORREF r = ColorToCOLORREF(c);
  return (uint32_t(GetRValue(r)) << 16) | (uint32_t(GetGValue(r)) << 8) | GetBValue(r);
}

// A kind-1 reference to a new 32-bit bitmap, white.
ImageRef NewBitmap(int32_t w, int32_t h) {
  auto ref = std::make_unique<BitmapRef>();
  CreateBitmapRef(w, h, 1, 32, nullptr, *ref);
  FillBitmapRect({0, 0, w - 1, h - 1}, MakeRgbColor(255, 255, 255), *ref);
  return MakeImageRef(std::move(ref));
}

BitmapRef& Wrapper(ImageRef& ref) {
  return static_cast<BitmapRef&>(*ref.image);
}

using ImageRefTest = test::EngineTest;

TEST_F(ImageRefTest, KindIndependentOperations) {
  ImageRef ref = NewBitmap(10, 6);
  EXPECT_EQ(ref.kind, IMAGEKIND_GDIBITMAP);
  EXPECT_EQ(GetImageRefWidth(ref), 10);
  EXPECT_EQ(GetImageRefHeight(ref), 6);
  // The point (width, height) itself lies in the image.
  EXPECT_EQ(PointInImage({10, 6}, ref), 1);
  EXPECT_EQ(PointInImage({11, 6}, ref), 0);
  EXPECT_EQ(PointInImage({-1, 0}, ref), 0);
  BoundsL r = {5, 2, 40, 40};
  EXPECT_EQ(ClipRectToImage(r, ref), 1);
  EXPECT_EQ(r, (BoundsL{5, 2, 10, 6}));
  BoundsL outside = {20, 20, 30, 30};
  EXPECT_EQ(ClipRectToImage(outside, ref), 0);
  // A rectangle wholly outside changes nothing.
  FillImageRect(ref, MakeRgbColor(255, 0, 0), {20, 20, 30, 30});
  InvertImageRect(ref, {20, 20, 30, 30});
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(Rgb(GetImagePixel({x, y}, ref)), 0xFFFFFFu);
  FillImageRect(ref, MakeRgbColor(255, 0, 0), {8, 4, 30, 30});
  EXPECT_EQ(Rgb(GetImagePixel({9, 5}, ref)), 0xFF0000u);
  EXPECT_EQ(Rgb(GetImagePixel({7, 5}, ref)), 0xFFFFFFu);
  InvertImageRect(ref, {9, 5, 9, 5});
  EXPECT_EQ(Rgb(GetImagePixel({9, 5}, ref)), 0x00FFFFu);
  SetImagePixel({0, 0}, MakeRgbColor(0, 0, 255), ref);
  EXPECT_EQ(Rgb(GetImagePixel({0, 0}, ref)), 0x0000FFu);
  EXPECT_EQ(Rgb(GetImagePixel({10, 0}, ref)), 0xFFFFFFu);  // outside: white
  // Another kind has no size; kinds compare first, then the images.
  const ImageRef other{4, nullptr};
  EXPECT_EQ(GetImageRefWidth(other), 0);
  EXPECT_FALSE(ImageRefsEqual(ref, other));
  EXPECT_TRUE(ImageRefsEqual(ref, ImageRef{IMAGEKIND_GDIBITMAP, nullptr}));
  ImageRef copy = ref;
  ASSERT_NE(copy.image, nullptr);
  EXPECT_NE(Wrapper(copy).bitmap, Wrapper(ref).bitmap);
  EXPECT_TRUE(ImageRefsEqual(copy, ref));
  SetImagePixel({1, 1}, MakeRgbColor(0, 0, 0), copy);
  EXPECT_FALSE(ImageRefsEqual(copy, ref));
  ReleaseImageRef(copy);
  EXPECT_EQ(copy.kind, IMAGEKIND_GDIBITMAP);
  EXPECT_EQ(copy.image, nullptr);
}

TEST_F(ImageRefTest, BitmapWrapperCopiesTakesAndPatterns) {
  uint8_t bits[2 * 2 * 4] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  BitmapRef src;
  CreateBitmapRef(2, 2, 1, 32, bits, src);
  ASSERT_NE(src.bitmap, 0);
  EXPECT_EQ(src.owned, 1);
  EXPECT_EQ(src.bytesPerLine, 8);
  BitmapRef copy;
  CopyBitmapWrapper(src, false, copy);
  ASSERT_NE(copy.bitmap, 0);
  EXPECT_NE(copy.bitmap, src.bitmap);
  uint8_t back[sizeof bits] = {};
  EXPECT_EQ(GetBitmapBits(copy.bitmap, sizeof back, back), LONG(sizeof back));
  EXPECT_EQ(std::memcmp(back, bits, sizeof bits), 0);
  BitmapRef taken;
  CopyBitmapWrapper(src, true, taken);
  EXPECT_EQ(taken.bitmap, src.bitmap);
  EXPECT_EQ(taken.owned, 1);
  EXPECT_EQ(src.owned, 0);
  // A wrapper whose fields ask for more bits than the bitmap has gets no bitmap.
  BitmapRef bad;
  InitBitmapRef(taken.bitmap, 0, bad);
  bad.bytesPerLine = 4000;
  BitmapRef none;
  CopyBitmapWrapper(bad, false, none);
  EXPECT_EQ(none.bitmap, 0);
  EXPECT_EQ(none.owned, 0);
  // Patterns: 32 is no pattern and leaves the wrapper as it was.
  const HBITMAP before = copy.bitmap;
  EXPECT_FALSE(MakePatternBitmapRef(32, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255), copy));
  EXPECT_EQ(copy.bitmap, before);
  EXPECT_TRUE(MakePatternBitmapRef(10, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255), copy));
  EXPECT_EQ(copy.width, 8);
  EXPECT_TRUE(copy.IsOneBit());
  EXPECT_EQ(Rgb(GetBitmapPixel({0, 0}, copy)) == 0, Rgb(GetBitmapPixel({1, 0}, copy)) != 0);
  // Without a bitmap: the default colour, and nothing set.
  BitmapRef empty;
  EXPECT_EQ(Rgb(GetBitmapPixel({0, 0}, empty)), 0xFFFFFFu);
  EXPECT_EQ(SetBitmapBitsOfRef(bits, sizeof bits, empty), 0);
  // A kind-1 reference holds a copy, or takes the bitmap over.
  ImageRef dup = CreateBitmapImageRef(copy, false);
  EXPECT_NE(Wrapper(dup).bitmap, copy.bitmap);
  ImageRef own = CreateBitmapImageRef(copy, true);
  EXPECT_EQ(Wrapper(own).bitmap, copy.bitmap);
  EXPECT_EQ(copy.owned, 0);
  std::unique_ptr<BitmapRef> made = MakeBitmapFromImage(own);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->bitmap, Wrapper(own).bitmap);
  EXPECT_EQ(MakeBitmapFromImage(ImageRef{IMAGEKIND_FRAME, nullptr}), nullptr);
  EXPECT_TRUE(IsMemoryDC(Engine().memoryDC));
}

TEST_F(ImageRefTest, ImageDeviceDrawsIntoItsImage) {
  const ImageRef target = NewBitmap(8, 8);
  CRenderContext ctx;
  ASSERT_EQ(ctx.AttachDevice(foundation::TryNewShared<CImageDevice>(target, 0, 0)), 1);
  auto& device = static_cast<CImageDevice&>(*ctx.Device());
  EXPECT_EQ(device.m_caps.horzRes, 8);
  EXPECT_TRUE(HasDevCap(device.m_caps, DEVCAPS_RASTER));
  ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
  CSolidFill red(MakeRgbColor(255, 0, 0));
  ctx.SetInteriorFill(&red, false);
  EXPECT_EQ(device.FillRect({0, 0, 1, 1}, ctx.MakeDrawState(&red, nullptr)), 1);
  EXPECT_EQ(Rgb(device.GetPixel({1, 1})), 0xFF0000u);
  // Only the white and black pattern blits change the image.
  EXPECT_EQ(ctx.PatBltRect({4, 4, 5, 5}, PATCOPY), 1);
  EXPECT_EQ(Rgb(device.GetPixel({4, 4})), 0xFFFFFFu);
  EXPECT_EQ(ctx.PatBltRect({4, 4, 5, 5}, BLACKNESS), 1);
  EXPECT_EQ(Rgb(device.GetPixel({5, 5})), 0u);
  // Images are copied pixel by pixel; equal sizes stretch pixel for pixel.
  ImageRef source = NewBitmap(2, 2);
  SetImagePixel({1, 0}, MakeRgbColor(0, 255, 0), source);
  EXPECT_EQ(ctx.BlitImage({6, 0, 8, 2}, source, {0, 0}, SRCCOPY), 1);
  EXPECT_EQ(Rgb(device.GetPixel({7, 0})), 0x00FF00u);
  EXPECT_EQ(ctx.DrawImage({6, 6, 8, 8}, source, nullptr, SRCCOPY), 1);
  EXPECT_EQ(Rgb(device.GetPixel({7, 6})), 0x00FF00u);
  EXPECT_EQ(Rgb(device.GetPixel({6, 6})), 0xFFFFFFu);
  EXPECT_EQ(ctx.SetPixelColor({3, 3}, MakeRgbColor(0, 0, 255)), 1);
  EXPECT_EQ(Rgb(device.GetPixel({3, 3})), 0x0000FFu);
  // Filled paths reach the image through the base device's bands and rectangles.
  geometry::Path path = test::RectPath({0, 5, 2, 7});
  ctx.SetLineFill(StockInvisibleLine(), false);
  ctx.DrawPath(path);
  EXPECT_EQ(Rgb(device.GetPixel({1, 6})), 0xFF0000u);
}

TEST_F(ImageRefTest, AnImageContextDrawsIntoItsOwnCopyOfTheImage) {
  const ImageRef target = NewBitmap(4, 4);
  CRenderContext ctx;
  ASSERT_TRUE(ctx.InitForImage(target, 96, 96));
  EXPECT_EQ(ctx.DeviceType(), DEVTYPE_IMAGE);
  auto& device = static_cast<CImageDevice&>(*ctx.Device());
  EXPECT_EQ(device.m_caps.logPixelsX, 96);
  ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
  EXPECT_EQ(ctx.SetPixelColor({2, 2}, MakeRgbColor(0, 0, 255)), 1);
  EXPECT_EQ(Rgb(GetImagePixel({2, 2}, device.Image())), 0x0000FFu);
  EXPECT_EQ(Rgb(GetImagePixel({2, 2}, target)), 0xFFFFFFu);
}

TEST_F(ImageRefTest, ContextRasterOutputFollowsTheDevice) {
  // A device without raster output (a plotter) is skipped without failing.
  CRenderContext plotter;
  auto* log = new test::LogDevice;
  ASSERT_EQ(plotter.AttachDevice(log), 1);
  ImageRef image = NewBitmap(4, 4);
  EXPECT_EQ(plotter.DrawImage({0, 0, 4, 4}, image, nullptr, SRCCOPY), 1);
  EXPECT_EQ(plotter.SetPixelColor({1, 1}, MakeRgbColor(0, 0, 0)), 1);
  EXPECT_TRUE(log->pixels.empty());
  // Bounds mode gathers the destination only.
  plotter.SetFlags(plotter.GetFlags() | RCFLAG_GATHER_BOUNDS);
  plotter.PatBltRect({10, 20, 30, 40}, PATCOPY);
  EXPECT_EQ(plotter.GetBounds(), (BoundsL{10, 20, 30, 40}));
}

class ClippedRasterTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    Engine().settings.forceXISClipping = 1;
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
    ASSERT_TRUE(m_off.InitOffscreen(m_ref, 32, 32));
    m_off.SetFlags(m_off.GetFlags() | RCFLAG_DEVICE_COORDS);
    PatBlt(m_off.GetDC(), 0, 0, 32, 32, WHITENESS);
  }
  void TearDown() override {
    m_off.InitWithoutDevice();
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
    Engine().settings.forceXISClipping = 0;
  }
  // Clips the context to the left half, x 0 to 16 (the outline's own pixels are inside),
  // in software.
  void ClipLeftHalf() {
    ASSERT_TRUE(m_off.BeginClipPath(1, PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS));
    const PointL square[4] = {{0, 0}, {16, 0}, {16, 32}, {0, 32}};
    m_off.DrawPolyline(square, 4, true);
    ASSERT_EQ(m_off.EndClipPath(false), 1);
    ASSERT_NE(m_off.SoftwareClipper(), nullptr);
  }
  uint32_t At(int32_t x, int32_t y) {
    return platform::SurfaceOfBitmap(m_off.OffscreenBitmap())->Rgb(x, y) & 0xFFFFFF;
  }
  HDC m_screen = 0;
  CRenderContext m_ref;
  COffscreenContext m_off;
};

TEST_F(ClippedRasterTest, CopiesPatternsAndPixelsGoThroughTheClipper) {
  ClipLeftHalf();
  ImageRef image = NewBitmap(32, 32);
  FillImageRect(image, MakeRgbColor(0, 0, 255), {0, 0, 31, 31});
  m_off.BlitImage({0, 0, 32, 8}, image, {0, 0}, SRCCOPY);
  EXPECT_EQ(At(15, 4), 0x0000FFu);
  EXPECT_EQ(At(17, 4), 0xFFFFFFu);
  m_off.DrawImage({0, 8, 32, 16}, image, nullptr, SRCCOPY);
  EXPECT_EQ(At(15, 12), 0x0000FFu);
  EXPECT_EQ(At(17, 12), 0xFFFFFFu);
  // The pattern blit includes its far edges; the pixel is a one-pixel blit of its colour.
  CSolidFill red(MakeRgbColor(255, 0, 0));
  m_off.SetInteriorFill(&red, false);
  m_off.PatBltRect({10, 20, 20, 21}, PATCOPY);
  EXPECT_EQ(At(16, 21), 0xFF0000u);
  EXPECT_EQ(At(17, 20), 0xFFFFFFu);
  EXPECT_EQ(At(9, 20), 0xFFFFFFu);
  m_off.SetPixelColor({3, 30}, MakeRgbColor(0, 255, 0));
  m_off.SetPixelColor({20, 30}, MakeRgbColor(0, 255, 0));
  EXPECT_EQ(At(3, 30), 0x00FF00u);
  EXPECT_EQ(At(20, 30), 0xFFFFFFu);
  // A copy from another context.
  COffscreenContext other;
  ASSERT_TRUE(other.InitOffscreen(m_ref, 32, 32));
  PatBlt(other.GetDC(), 0, 0, 32, 32, BLACKNESS);
  m_off.CopyFromContext({0, 24, 32, 26}, other, {0, 0}, SRCCOPY);
  EXPECT_EQ(At(15, 25), 0u);
  EXPECT_EQ(At(17, 25), 0xFFFFFFu);
  m_off.StretchFromContext({0, 26, 32, 28}, other, {0, 0, 8, 8}, SRCCOPY);
  EXPECT_EQ(At(15, 27), 0u);
  EXPECT_EQ(At(17, 27), 0xFFFFFFu);
  EXPECT_EQ(m_off.PopClip(), 1);
}

}  // namespace
}  // namespace graphics
