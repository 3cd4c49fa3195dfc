// The custom line style's copy of the path, placed about its anchor.

#include "graphics/linestyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/testdevices.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using test::LinePath;
using test::LogDevice;
using test::RecordingDevice;
using test::RectPath;
using LineStyleTest = test::EngineTest;

TEST_F(LineStyleTest, CustomStyleWithACollapsedMatrixStillDrawsThePath) {
  for (uint16_t anchor : {uint16_t{0x11}, uint16_t{0xFF}}) {
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    CCustomLineStyle style;
    style.anchor = anchor;
    style.matrix = {0, 0, 0, 0, 0, 0};
    style.SetFill(std::make_unique<CSolidFill>(MakeRgbColor(20, 0, 0), 1));
    style.SetLineFill(std::make_unique<CSolidLineFill>(MakeRgbColor(30, 0, 0), 0));
    CSolidFill fill(MakeRgbColor(200, 0, 0), 1);
    ctx.SetLineStyle(&style, false);
    ctx.SetInteriorFill(&fill, false);
    EXPECT_EQ(ctx.DrawRectangle({10, 10, 60, 40}), 1);
    // The collapsed copy is at most a point; the rectangle itself is filled and outlined.
    EXPECT_NE(device->log.find("R200 S0 "), std::string::npos) << device->log;
    EXPECT_EQ(ctx.LineStyle(), &style);
  }
}

// The style's copy is placed by its matrix about the anchor point of the path's bounds.
TEST_F(LineStyleTest, CustomStyleCopyIsPlacedAboutItsAnchor) {
  struct Case {
    uint16_t anchor;
    geometry::AffineMatrix matrix;
    BoundsL copy;  // where the copy of (0, 0, 100, 100) lands
  };
  const Case cases[] = {
      {0x11, {2, 0, 0, 2, 0, 0}, {-50, -50, 150, 150}},
      {0x00, {2, 0, 0, 2, 0, 0}, {0, 0, 200, 200}},
      {0x22, {2, 0, 0, 2, 0, 0}, {-100, -100, 100, 100}},
      {0x02, {1, 0, 0, 1, 5, -7}, {5, -7, 105, 93}},
  };
  for (const Case& c : cases) {
    CRenderContext ctx;
    ctx.AttachDevice(new LogDevice);
    CCustomLineStyle style;
    style.anchor = c.anchor;
    style.matrix = c.matrix;
    ctx.SetLineStyle(&style, false);
    ctx.SetFlags(RCFLAG_GATHER_BOUNDS);
    ASSERT_EQ(ctx.DrawRectangle({0, 0, 100, 100}), 1);
    BoundsL expected;
    geometry::UnionBounds(c.copy, BoundsL{0, 0, 100, 100}, expected);
    EXPECT_EQ(ctx.GetBounds(), expected) << c.anchor;
  }
}

}  // namespace
}  // namespace graphics
