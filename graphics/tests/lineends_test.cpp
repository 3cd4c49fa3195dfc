// Line ends drawn through a render context: their shapes, their size from the line fill, and
// damaged sizes read from files.

#include "graphics/lineends.h"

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
using LineEndsTest = test::EngineTest;

// The bounds gathered for a line from (0, 0) to (100, 0) with an arrowhead (shape 2) at its
// end: the head reaches back from the tip by its box length and to each side by half its
// box width.
struct EndBoxCase {
  const char* name;
  int32_t widthX, widthY;  // 0: a thin line
  int16_t nibAngle;
  double box;  // expected; 0 = no head drawn
};

class LineEndBoxTest : public test::EngineTest, public ::testing::WithParamInterface<EndBoxCase> {};

TEST_P(LineEndBoxTest, GatheredHeadMeasuresItsBox) {
  const EndBoxCase& c = GetParam();
  CRenderContext ctx;
  ctx.AttachDevice(new LogDevice);
  CSolidLineFill thin(MakeRgbColor(0, 0, 0), 0);
  CWideLineFill wide;
  wide.widthX = c.widthX;
  wide.widthY = c.widthY;
  wide.nibAngle = c.nibAngle;
  ctx.SetLineFill(c.widthX || c.widthY ? static_cast<const CLineFill*>(&wide) : &thin, false);
  CShapeLineEnds ends(0, 2);
  ends.end.useLineFill = 0;  // outlined thin: only the head itself adds to the bounds
  ctx.SetLineEnds(&ends, false);
  ctx.SetFlags(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS);
  geometry::Path path = LinePath({0, 0}, {100, 0});
  ASSERT_EQ(ctx.DrawPath(path), 1);
  const BoundsL b = ctx.GetBounds();
  if (c.box == 0) {
    EXPECT_GE(b.left, -1000);
    EXPECT_GE(b.top, -1000);
    return;
  }
  EXPECT_NEAR(b.left, 100 - c.box, 1);
  EXPECT_NEAR(b.top, -c.box / 2, 1);
  EXPECT_NEAR(b.bottom, c.box / 2, 1);
  EXPECT_LE(b.right, 1000);  // the head points outwards, not back over the line
}

INSTANTIATE_TEST_SUITE_P(Ends, LineEndBoxTest,
                         ::testing::Values(EndBoxCase{"Thin", 0, 0, 0, 3175},
                                           EndBoxCase{"Wide1000", 1000, 1000, 0, 4000},
                                           EndBoxCase{"NibTurnedHalfRound", 1000, 1000, 1800, 4000},
                                           EndBoxCase{"NibUpright", 1000, 1000, 900, 4000},
                                           EndBoxCase{"NegativeWidth", -1000, -1000, 0, 4000},
                                           EndBoxCase{"ZeroWidth", 0, 1, 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LineEndsTest, DamagedLineEndSizesDrawNoHeads) {
  struct Case {
    int16_t baseSize, sizeFactor;
    int32_t width;  // 0: a thin line
  };
  for (const Case& c : {Case{3175, 0, 0}, Case{-3175, 4, 0}, Case{0, 4, 0}, Case{3175, 0, 40},
                        Case{3175, -4, 40}}) {
    CRenderContext ctx;
    ctx.AttachDevice(new LogDevice);
    CShapeLineEnds ends(2, 2);
    ends.baseSize = c.baseSize;
    ends.sizeFactor = c.sizeFactor;
    ends.start.useLineFill = ends.end.useLineFill = 0;
    ctx.SetLineEnds(&ends, false);
    CWideLineFill wide;
    wide.widthX = wide.widthY = c.width;
    if (c.width) ctx.SetLineFill(&wide, false);
    ctx.SetFlags(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS);
    geometry::Path path = LinePath({0, 0}, {100, 0});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    const int32_t h = c.width ? (c.width + 1) / 2 : 0;  // the pen's half width, round caps
    EXPECT_EQ(ctx.GetBounds(), (BoundsL{-h, -h, 100 + h, h}))
        << c.baseSize << " " << c.sizeFactor << " " << c.width;
  }
}

// A thin red-50 line along +x ending at device (100, 0) with one end shape: closed shapes
// are filled in the line's colour except the hollow ones, open shapes are only stroked,
// and unknown shape numbers draw nothing.
TEST_F(LineEndsTest, EachBuiltInEndShapeIsFilledOrOutlined) {
  const char* kFilled =
      "-FFO"
      "FFOO"
      "OHFH"
      "FHF";  // shape 0 to 14
  for (uint16_t shape = 0; shape <= 16; ++shape) {
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetViewToDevice({0.01, 0, 0, 0.01, 0, 0});
    CSolidLineFill line(MakeRgbColor(50, 0, 0), 0);
    ctx.SetLineFill(&line, false);
    CShapeLineEnds ends(0, shape);
    ctx.SetLineEnds(&ends, false);
    ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
    geometry::Path path = LinePath({0, 0}, {10000, 0});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    const char kind = shape <= 14 ? kFilled[shape] : '-';
    bool beyondLine = false;  // pixels off the line itself
    for (const PointL& p : device->pixels) beyondLine |= p.y != 0;
    EXPECT_EQ(device->log.find("R50") != std::string::npos, kind == 'F') << shape;
    EXPECT_EQ(beyondLine, kind != '-') << shape;
    // A hollow shape is not filled with anything.
    if (kind == 'H') {
      EXPECT_TRUE(device->rects.empty()) << shape;
    }
  }
}

// The slash is mirrored by default; flag bit 0 keeps it as drawn.
TEST_F(LineEndsTest, SlashFlagGivesTheMirrorImage) {
  std::vector<PointL> slashes[2];
  for (uint8_t flags : {uint8_t{0}, uint8_t{ENDFLAG_KEEP_Y}}) {
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetViewToDevice({0.01, 0, 0, 0.01, 0, 0});
    CShapeLineEnds ends(0, 8);
    ends.end.flags = flags;
    ctx.SetLineEnds(&ends, false);
    ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
    geometry::Path path = LinePath({0, 0}, {10000, 0});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    for (const PointL& p : device->pixels) {
      if (p.y != 0) slashes[flags].push_back(p);
    }
  }
  ASSERT_FALSE(slashes[0].empty());
  ASSERT_EQ(slashes[0].size(), slashes[1].size());
  // Beyond the tip (page y runs down): mirrored above the line, kept below it.
  for (int i = 0; i < 2; ++i) {
    for (const PointL& p : slashes[i]) {
      if (p.x > 101) {
        EXPECT_EQ(p.y < 0, i == 0) << p.x << "," << p.y;
      }
      if (p.x < 99) {
        EXPECT_EQ(p.y > 0, i == 0) << p.x << "," << p.y;
      }
    }
  }
}

}  // namespace
}  // namespace graphics
