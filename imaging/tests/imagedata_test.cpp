// The shared image data of bitmap symbols: copies are deep, and the context draws the
// image it holds.
#include "imaging/imagedata.h"

#include <gtest/gtest.h>

#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "platform/surface.h"

namespace imaging {
namespace {

using ImageDataTest = graphics::test::EngineTest;

TEST_F(ImageDataTest, CopiesAreDeepAndTheContextDrawsTheImage) {
  m_engine.RestartOnDefaultDesktop();
  auto dib = std::make_unique<DibImage>();
  ASSERT_TRUE(InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  dib->FillRect({0, 0, 3, 3}, graphics::MakeRgbColor(0, 128, 0));
  CImageData data(graphics::MakeImageRef(std::move(dib)));
  foundation::CountedRef<foundation::CSharedObject> copy(data.Clone());
  ASSERT_NE(copy.Get(), nullptr);
  const auto& other = static_cast<const CImageData&>(*copy.Get());
  EXPECT_NE(other.Image().image.get(), data.Image().image.get());
  EXPECT_TRUE(graphics::ImageRefsEqual(other.Image(), data.Image()));

  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  graphics::COffscreenContext off;
  ASSERT_TRUE(off.InitOffscreen(ref, 16, 16));
  off.SetFlags(off.GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
  PatBlt(off.GetDC(), 0, 0, 16, 16, WHITENESS);
  EXPECT_EQ(DrawImageData(off, nullptr, {2, 2, 10, 10}, SRCCOPY, &data), 1);
  const platform::Surface* s = platform::SurfaceOfBitmap(off.OffscreenBitmap());
  EXPECT_EQ(s->Rgb(9, 9) & 0xFFFFFF, 0x008000u);
  EXPECT_EQ(s->Rgb(10, 10) & 0xFFFFFF, 0xFFFFFFu);
  // No data draws no image.
  EXPECT_EQ(DrawImageData(off, nullptr, {12, 12, 14, 14}, SRCCOPY, nullptr), 1);
  EXPECT_EQ(s->Rgb(13, 13) & 0xFFFFFF, 0xFFFFFFu);
  // In bounds mode only the destination is gathered.
  off.SetFlags(off.GetFlags() | graphics::RCFLAG_GATHER_BOUNDS);
  off.ResetBounds();
  DrawImageData(off, nullptr, {12, 12, 14, 14}, SRCCOPY, &data);
  EXPECT_EQ(off.GetBounds(), (geometry::BoundsL{12, 12, 14, 14}));
  EXPECT_EQ(s->Rgb(13, 13) & 0xFFFFFF, 0xFFFFFFu);
  off.InitWithoutDevice();
  ref.InitWithoutDevice();
  DeleteDC(screen);
}

}  // namespace
}  // namespace imaging
