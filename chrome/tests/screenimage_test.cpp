// A photograph on a display of 256 colours: its screen form is dithered to the engine
// palette's cube and greys, and shows through the palette of the window it is drawn in.
#include <gtest/gtest.h>

#include <set>

#include "buildpaths/testpaths.h"
#include "graphics/bitmapref.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "imaging/devicebitmap.h"
#include "imaging/dibimage.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace chrome {
namespace {

TEST(ScreenImage, ADitheredPhotoOnTheEightBitDisplay) {
  testkit::CScopedDisplayDepth depth(8);
  graphics::AddEngineUser();
  constexpr int kW = 64, kH = 48;
  imaging::DibImage photo;
  ASSERT_TRUE(imaging::InitDibImage(kW, kH, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, photo));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      photo.FillRect(
          {x, y, x + 1, y + 1},
          graphics::MakeRgbColor(uint8_t(x * 4), uint8_t(40 + y * 4), uint8_t(200 - x - y)));
    }
  }
  graphics::ImageRef screenForm;
  ASSERT_EQ(imaging::SetScreenImage(screenForm,
                                    graphics::ImageRef(graphics::IMAGEKIND_DIB, photo.Clone())),
            1);
  ASSERT_EQ(screenForm.kind, graphics::IMAGEKIND_GDIBITMAP);
  const auto& bitmap = static_cast<const graphics::BitmapRef&>(*screenForm.image);

  HWND window = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, kW, kH, 0, 0, 0, nullptr);
  testkit::PumpMessages();
  HDC dc = GetDC(window);
  {
    // The window's context puts the engine palette in its DC, as a view's does.
    graphics::CRenderContext ctx;
    ASSERT_TRUE(ctx.InitFromDC(dc));
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap.bitmap);
    BitBlt(dc, 0, 0, kW, kH, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ctx.CloseDC();
  }
  ReleaseDC(window, dc);
  RECT r;
  GetWindowRect(window, &r);
  const platform::RgbImage shot = testkit::ScreenArea(r);
  std::set<uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
  EXPECT_GT(colours.size(), 20u) << "the cube's colours, not the twenty static ones alone";
  EXPECT_EQ(testkit::CompareWithReference(
                shot, std::string(INKSTRA_TEST_DATA) + "/chrome/dithered-photo-8.png"),
            "");
  DestroyWindow(window);
  screenForm = {};
  graphics::ReleaseEngineUser();
}

}  // namespace
}  // namespace chrome
