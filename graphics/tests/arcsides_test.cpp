// Open arcs, chords and pies with the same rectangle and ends lie on the same side of the
// line between the ends: each is checked against the pixels a device draws.
#include <gtest/gtest.h>

#include <string>

#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"

namespace graphics {
namespace {

using geometry::PointL;

class ArcSides : public test::EngineTest {};

// Whether the pixel is painted (anything but the white it starts as).
bool Painted(const platform::RgbImage& image, int32_t x, int32_t y) {
  return (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFF) != 0xFFFFFF;
}

TEST_F(ArcSides, ChordsPiesAndArcsTakeTheSameSide) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  CSolidFill white(MakeRgbColor(255, 255, 255), 1);
  CSolidFill black(MakeRgbColor(0, 0, 0), 1);
  // The circle in (0, 0, 200, 200), from east (200, 100) to north (100, 0), counter-clockwise
  // on the screen: the upper right quarter; reversed, the other three quarters.
  const struct {
    const char* what;
    int16_t closed, pie, reversed;
    bool segment, wedge, across;  // (170, 30) by the arc, (120, 80) near the centre, (40, 160)
  } cases[] = {
      {"chord", 1, 0, 0, true, false, false},
      {"pie", 1, 1, 0, true, true, false},
      {"reversed chord", 1, 0, 1, false, true, true},
      {"reversed pie", 1, 1, 1, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 220, 220));
    off.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
    off.SetInteriorFill(&white, false);
    off.SetLineFill(StockInvisibleLine(), false);
    off.DrawRectangle({0, 0, 219, 219});
    off.SetInteriorFill(&black, false);
    ASSERT_EQ(off.DrawArc({0, 0, 200, 200}, {200, 100}, {100, 0}, c.closed, c.pie, c.reversed), 1);
    const platform::RgbImage got =
        platform::SurfaceToRgb(*platform::SurfaceOfBitmap(off.OffscreenBitmap()));
    EXPECT_EQ(Painted(got, 170, 30), c.segment);
    EXPECT_EQ(Painted(got, 120, 80), c.wedge);
    EXPECT_EQ(Painted(got, 40, 160), c.across);
  }
  // The open arc with a pen runs through the upper right quarter only.
  for (const int16_t reversed : {0, 1}) {
    SCOPED_TRACE(reversed ? "reversed arc" : "arc");
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 220, 220));
    off.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
    off.SetInteriorFill(&white, false);
    off.SetLineFill(StockInvisibleLine(), false);
    off.DrawRectangle({0, 0, 219, 219});
    off.SetInteriorFill(StockInvisibleFill(), false);
    off.SetLineFill(StockBlackLine(), false);
    ASSERT_EQ(off.DrawArc({0, 0, 200, 200}, {200, 100}, {100, 0}, 0, 0, reversed), 1);
    const platform::RgbImage got =
        platform::SurfaceToRgb(*platform::SurfaceOfBitmap(off.OffscreenBitmap()));
    // On the circle at 45 degrees up right, and at 225 degrees down left.
    bool upRight = false, downLeft = false;
    for (int d = -2; d <= 2; ++d)
      for (int e = -2; e <= 2; ++e) {
        upRight = upRight || Painted(got, 171 + d, 29 + e);
        downLeft = downLeft || Painted(got, 29 + d, 171 + e);
      }
    EXPECT_EQ(upRight, reversed == 0);
    EXPECT_EQ(downLeft, reversed != 0);
  }
  DeleteDC(screen);
}

}  // namespace
}  // namespace graphics
