// Who draws the fill and the line of a path, and the adaptation of wide pens to the device.

#include "graphics/drawjob.h"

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
using DrawJobTest = test::EngineTest;

TEST_F(DrawJobTest, ThinWidePenBecomesACosmeticLine) {
  std::string log;
  CRenderContext ctx;
  auto* device = new RecordingDevice(0, &log);
  ctx.AttachDevice(device);
  // 20 units to the pixel.
  ctx.SetViewToDevice({0.05, 0, 0, 0.05, 0, 0});
  CWideLineFill pen;
  pen.widthX = pen.widthY = 20;
  pen.dashStyle = 7;
  pen.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(90, 0, 0), 1));
  ctx.SetLineFill(&pen, false);
  geometry::Path path = LinePath({0, 0}, {2000, 0});
  ASSERT_EQ(ctx.DrawPath(path), 1);
  // The device is asked again with the replacement: a solid line of the pen's colour and
  // dash.
  ASSERT_EQ(device->asked.size(), 2u);
  EXPECT_EQ(device->asked[0], LINEFILL_WIDE);
  EXPECT_EQ(device->asked[1], LINEFILL_SOLID);
  EXPECT_EQ(device->askedRed[1], 90);
  EXPECT_EQ(device->askedDash[1], 7);
  EXPECT_EQ(log, "S90 ");
  // The context still holds the wide pen.
  EXPECT_EQ(ctx.LineFill(), &pen);
}

TEST_F(DrawJobTest, DeviceThatDrawsBothGetsOneFillPath) {
  std::string log;
  CRenderContext ctx;
  auto* device = new RecordingDevice(3, &log);
  ctx.AttachDevice(device);
  ctx.SetInteriorFill(StockGreyFill(), false);
  geometry::Path rect = RectPath({0, 0, 10, 10});
  ASSERT_EQ(ctx.DrawPath(rect), 1);
  EXPECT_EQ(log, "P128 ");
  EXPECT_EQ(device->lastLineKind, LINEFILL_SOLID);
  EXPECT_EQ(device->lastFillKind, FILLKIND_SOLID);
}

}  // namespace
}  // namespace graphics
