// What attribute painting reaches of a shape far larger than the device.

#include "graphics/attrpaint.h"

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
#include "graphics/linestyle.h"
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
using AttrPaintTest = test::EngineTest;

TEST_F(AttrPaintTest, HugeShapesArePaintedOnlyWhereTheyCanBeSeen) {
  struct Rects : COutputDevice {
    int16_t FillRect(const BoundsL& r, const DrawState&) override {
      rects.push_back(r);
      return 1;
    }
    std::vector<BoundsL> rects;
  };
  auto* device = new Rects;
  CRenderContext ctx;
  ctx.AttachDevice(device);
  ctx.SetClipRectDevice({0, 0, 99, 99});
  ctx.SetInteriorFill(StockSolidFill(), false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  geometry::Path huge = RectPath({-2000000000, -2000000000, 2000000000, 2000000000});
  ASSERT_EQ(ctx.DrawPath(huge), 1);
  ASSERT_FALSE(device->rects.empty());
  BoundsL covered = geometry::kEmptyBounds;
  for (const BoundsL& r : device->rects) geometry::UnionBounds(covered, r, covered);
  EXPECT_LE(covered.left, 0);
  EXPECT_LE(covered.top, 0);
  EXPECT_GE(covered.right, 99);
  EXPECT_GE(covered.bottom, 99);
  EXPECT_LT(covered.right, 110);
  // A wide line across the same range is cut down the same way.
  device->rects.clear();
  CWideLineFill pen;
  pen.widthX = pen.widthY = 9;
  ctx.SetLineFill(&pen, false);
  geometry::Path line = LinePath({-2000000000, 50}, {2000000000, 50});
  ASSERT_EQ(ctx.DrawPath(line), 1);
  ASSERT_FALSE(device->rects.empty());
  for (const BoundsL& r : device->rects) {
    EXPECT_GE(r.left, -3);
    EXPECT_LE(r.right, 102);
    EXPECT_GE(r.top, 44);
    EXPECT_LE(r.bottom, 56);
  }
}

}  // namespace
}  // namespace graphics
