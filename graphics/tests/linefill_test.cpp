// Line fills stroking by themselves: dash patterns pixel by pixel and damaged wide pens.

#include "graphics/linefill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/path.h"
#include "geometry/pathops.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linestyle.h"
#include "graphics/offscreencontext.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/testdevices.h"
#include "graphics/widestroke.h"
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
using LineFillTest = test::EngineTest;

TEST_F(LineFillTest, DamagedWidePenWidths) {
  struct Case {
    int32_t width;
    bool thin;  // drawn as a one-pixel line
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{-1000, false}, Case{INT32_MIN, false},
                        Case{INT32_MAX, false}}) {
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetClipRectDevice({0, 0, 99, 99});
    CWideLineFill pen;
    pen.widthX = pen.widthY = c.width;
    ctx.SetLineFill(&pen, false);
    geometry::Path path = LinePath({10, 50}, {90, 50});
    ASSERT_EQ(ctx.DrawPath(path), 1) << c.width;
    if (c.thin) {
      EXPECT_TRUE(device->rects.empty()) << c.width;
      EXPECT_EQ(device->pixels.size(), 81u) << c.width;
      continue;
    }
    EXPECT_TRUE(device->pixels.empty()) << c.width;
    ASSERT_FALSE(device->rects.empty()) << c.width;
    for (const BoundsL& r : device->rects) {
      EXPECT_GE(r.top, -3) << c.width;
      EXPECT_LE(r.bottom, 102) << c.width;
    }
  }
}

// A wide dashed line on a device that shows a small area: however far the context's clip
// reaches, only the dashes near what the device shows are stroked, and they paint what a
// clip of the device's own area paints.
TEST_F(LineFillTest, WideDashesAreStrokedOnlyWhereTheDeviceShows) {
  struct SmallDevice : LogDevice {
    BoundsL GetClipBounds() override { return {0, 0, 47, 39}; }
    int16_t DrawPolyline(const PointL* points, uint16_t count, int16_t fill,
                         const DrawState& state) override {
      ++polylines;
      return LogDevice::DrawPolyline(points, count, fill, state);
    }
    int polylines = 0;
  };
  CWideLineFill pen;
  pen.widthX = pen.widthY = 3;
  pen.dashStyle = 2;
  pen.flags = static_cast<uint8_t>(CAP_ROUND | (JOIN_ROUND << 3));
  auto draw = [&](const BoundsL& clip, int& polylines) {
    auto* device = new SmallDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetClipRectDevice(clip);
    ctx.SetLineFill(&pen, false);
    geometry::Path path = LinePath({-4000000, 20}, {4000000, 20});
    EXPECT_EQ(ctx.DrawPath(path), 1);
    polylines = device->polylines;
    return device->rects;
  };
  int wide = 0, own = 0;
  const std::vector<BoundsL> far = draw({-2000000000, -2000000000, 2000000000, 2000000000}, wide);
  const std::vector<BoundsL> near = draw({0, 0, 47, 39}, own);
  ASSERT_FALSE(near.empty());
  EXPECT_EQ(far, near);
  EXPECT_LE(wide, own + 8);
}

// A wide dash is stroked when its caps and joins could reach what shows, but filled only
// when its own points come near it: a wide dashed line running beside a small clip, within
// the reach of its miters, fills nothing; through the clip, each dash filled meets it.
TEST_F(LineFillTest, WideDashesBesideTheClipAreNotFilled) {
  struct FillingDevice : LogDevice {
    uint16_t SelectAttributes(const CInteriorFill*, const CLineFill*, int16_t) override {
      return DEVICE_DRAWS_FILL;
    }
    int16_t FillPath(const geometry::Path& path, const DrawState&) override {
      BoundsL b = geometry::kEmptyBounds;
      geometry::GetPathBounds(b, path);
      filled.push_back(b);
      return 1;
    }
    std::vector<BoundsL> filled;
  };
  CWideLineFill pen;
  pen.widthX = pen.widthY = 20;
  pen.dashStyle = 2;
  const BoundsL clip = {0, 0, 47, 39};
  const BoundsL limits = {clip.left - 2, clip.top - 2, clip.right + 2, clip.bottom + 2};
  struct Case {
    const char* what;
    PointL from, to;
    bool fills;
  };
  const Case cases[] = {
      {"through", {-4000, 20}, {4000, 20}, true},
      {"slanted through", {-3000, -3000}, {3000, 3000}, true},
      {"below", {-4000, 100}, {4000, 100}, false},
      {"beside", {120, -4000}, {120, 4000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* device = new FillingDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetClipRectDevice(clip);
    ctx.SetLineFill(&pen, false);
    geometry::Path path = LinePath(c.from, c.to);
    ASSERT_EQ(ctx.DrawPath(path), 1);
    EXPECT_EQ(!device->filled.empty(), c.fills);
    for (const BoundsL& b : device->filled) EXPECT_TRUE(geometry::RectsOverlap(b, limits));
  }
}

TEST_F(LineFillTest, AWidePensColourIsTheOneItPaints) {
  const struct {
    const char* name;
    ColorSpec paint;
    bool ownPaint;
  } cases[] = {
      {"without a paint of its own", MakeRgbColor(0, 0, 0), false},
      {"with a red paint", MakeRgbColor(200, 0, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetClipRectDevice({0, 0, 99, 99});
    CWideLineFill pen;
    pen.widthX = pen.widthY = 500;
    if (c.ownPaint) pen.SetPaint(std::make_unique<CSolidFill>(c.paint));
    EXPECT_TRUE(EqualColorSpecs(*pen.GetForeColor(), c.paint));
    EXPECT_TRUE(EqualColorSpecs(*pen.GetBackColor(), c.paint));
    ctx.SetLineFill(&pen, false);
    geometry::Path path = LinePath({10, 50}, {90, 50});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    EXPECT_EQ(device->log, "R" + std::to_string(pen.GetForeColor()->value[0]) + " ");
  }
}

TEST_F(LineFillTest, DashesOnADeviceWithoutAResolutionUse96Dpi) {
  for (int32_t dpi : {0, -300}) {
    auto* device = new LogDevice(dpi);
    CRenderContext ctx;
    ctx.AttachDevice(device);
    CSolidLineFill dashed(MakeRgbColor(0, 0, 0), 1);  // 16 on, 4 off at 96 dpi
    ctx.SetLineFill(&dashed, false);
    geometry::Path path = LinePath({0, 0}, {39, 0});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    std::vector<PointL> expected;
    for (int32_t x = 0; x <= 39; ++x) {
      if (x % 20 < 16) expected.push_back({x, 0});
    }
    EXPECT_EQ(device->pixels, expected) << dpi;
  }
}

// The dash pattern runs on across the corners of a polyline instead of starting afresh.
TEST_F(LineFillTest, DashPatternRunsOnAcrossSegments) {
  auto* device = new LogDevice(96);
  CRenderContext ctx;
  ctx.AttachDevice(device);
  CSolidLineFill dashed(MakeRgbColor(0, 0, 0), 2);  // 4 on, 4 off
  ctx.SetLineFill(&dashed, false);
  const PointL corner[3] = {{0, 0}, {10, 0}, {10, 9}};
  ASSERT_EQ(ctx.DrawPolyline(corner, 3, false), 1);
  // 20 pixels walked in order: 0..9 along x, then 0..9 down from the corner.
  std::vector<PointL> expected;
  for (int32_t i = 0; i < 20; ++i) {
    if (i % 8 >= 4) continue;
    expected.push_back(i < 10 ? PointL{i, 0} : PointL{10, i - 10});
  }
  EXPECT_EQ(device->pixels, expected);
}

TEST_F(LineFillTest, DashesAdvancePixelByPixelAtTheDeviceResolution) {
  // A 300-dpi pixel device: dash style 1 is 50 on, 12 off.
  struct Pixels : COutputDevice {
    Pixels() { m_caps.logPixelsX = 300; }
    void SetPixel(PointL p, const ColorSpec&) override { xs.push_back(p.x); }
    std::vector<int32_t> xs;
  };
  auto* device = new Pixels;
  CRenderContext ctx;
  ctx.AttachDevice(device);
  for (int16_t dash : {1, 44}) {
    device->xs.clear();
    CSolidLineFill line(MakeRgbColor(0, 0, 0), dash);
    ctx.SetLineFill(&line, false);
    geometry::Path path = LinePath({0, 0}, {123, 0});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    if (dash == 44) {
      EXPECT_EQ(device->xs.size(), 124u);  // solid, end point included
      continue;
    }
    std::vector<int32_t> expected;
    for (int32_t x = 0; x <= 123; ++x) {
      if (x % 62 < 50) expected.push_back(x);
    }
    EXPECT_EQ(device->xs, expected);
  }
  // A line far outside the clip costs nothing and draws nothing.
  device->xs.clear();
  CSolidLineFill dashed(MakeRgbColor(0, 0, 0), 3);
  ctx.SetLineFill(&dashed, false);
  geometry::Path far = LinePath({-2000000000, 50000}, {2000000000, 50000});
  ASSERT_EQ(ctx.DrawPath(far), 1);
  EXPECT_TRUE(device->xs.empty());
}

}  // namespace
}  // namespace graphics
