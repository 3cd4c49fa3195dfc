// Line ends drawn through a render context: their shapes, their size from the line fill, and
// damaged sizes read from files.

#include "graphics/lineends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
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

// The automatic size (base size 0xFFFF): the head's box is 2 x the line width + 2381 units.
TEST_F(LineEndsTest, AutomaticSizeFollowsTheLineWidth) {
  struct Case {
    int32_t width;  // 0: a thin line
    double box;
  };
  for (const Case& c : {Case{0, 2381}, Case{1000, 4381}, Case{300, 2981}}) {
    CRenderContext ctx;
    ctx.AttachDevice(new LogDevice);
    CSolidLineFill thin(MakeRgbColor(0, 0, 0), 0);
    CWideLineFill wide;
    wide.widthX = wide.widthY = c.width;
    ctx.SetLineFill(c.width ? static_cast<const CLineFill*>(&wide) : &thin, false);
    CShapeLineEnds ends(0, 2);
    ends.baseSize = kAutoLineEndSize;
    ends.end.useLineFill = 0;
    ctx.SetLineEnds(&ends, false);
    ctx.SetFlags(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS);
    geometry::Path path = LinePath({0, 0}, {100000, 0});
    ASSERT_EQ(ctx.DrawPath(path), 1);
    const BoundsL b = ctx.GetBounds();
    EXPECT_NEAR(b.top, -c.box / 2, 1) << c.width;
    EXPECT_NEAR(b.bottom, c.box / 2, 1) << c.width;
    EXPECT_NEAR(
        LineEndUnitFor(kAutoLineEndSize, 4, c.width ? static_cast<const CLineFill*>(&wide) : &thin),
        c.box / 200, 1e-9);
  }
  // An invisible line still gets no ends.
  CInvisibleLineFill none;
  EXPECT_EQ(LineEndUnitFor(kAutoLineEndSize, 4, &none), 0);
}

// Widths at the 32-bit limit with the automatic size: huge heads that stay in the coordinate
// range and draw without fault.
TEST_F(LineEndsTest, AutomaticSizeOfExtremeWidths) {
  for (int32_t width : {INT32_MAX, INT32_MIN, -1}) {
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetClipRectDevice({0, 0, 99, 99});
    CWideLineFill wide;
    wide.widthX = wide.widthY = width;
    ctx.SetLineFill(&wide, false);
    CShapeLineEnds ends(4, 14);
    ends.baseSize = kAutoLineEndSize;
    ctx.SetLineEnds(&ends, false);
    ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
    geometry::Path path = LinePath({10, 50}, {90, 50});
    EXPECT_EQ(ctx.DrawPath(path), 1) << width;
    for (const BoundsL& r : device->rects) {
      EXPECT_GE(r.left, -3) << width;
      EXPECT_LE(r.right, 102) << width;
    }
  }
}

// The bar of shapes 4 to 7 at the end of a line along +x, tip at device x = 1000: thin lines
// put it on the tip, wide ones 50 units of the shape's frame forward (a wide line of 1000 has
// the unit 20, so 1000 world units, 10 pixels, further on).
TEST_F(LineEndsTest, TheBarOfAWideLineStandsForward) {
  CSolidLineFill thin(MakeRgbColor(0, 0, 0), 0);
  CWideLineFill wide;
  wide.widthX = wide.widthY = 1000;
  struct Case {
    const CLineFill* line;
    uint16_t shape;
    int32_t barX;
  } cases[] = {{&thin, 7, 1000}, {&wide, 7, 1010}, {&wide, 4, 1010}, {&thin, 5, 1000}};
  for (const Case& c : cases) {
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    ctx.SetViewToDevice({0.01, 0, 0, 0.01, 0, 0});
    LineEndRecord record;
    record.shape = c.shape;
    record.useLineFill = 0;  // a thin black outline: pixels only
    ASSERT_EQ(DrawLineEndShape(ctx, record, {100000, 0}, 0, true, c.line, 3175, 4), 1);
    // The bar is the column with the most pixels; the arrow's sides are slanted.
    std::map<int32_t, int> columns;
    for (const PointL& p : device->pixels) ++columns[p.x];
    int32_t barX = INT32_MIN;
    int most = 0;
    for (const auto& [x, n] : columns) {
      if (n > most) {
        most = n;
        barX = x;
      }
    }
    EXPECT_NEAR(barX, c.barX, 1) << c.shape;
  }
}

// Style 0 at both ends draws nothing and leaves the context as it was.
TEST_F(LineEndsTest, NoStyleAtEitherEndLeavesTheContextAlone) {
  auto* device = new LogDevice;
  CRenderContext ctx;
  ctx.AttachDevice(device);
  CSolidLineFill line(MakeRgbColor(7, 0, 0), 0);
  CSolidFill fill(MakeRgbColor(8, 0, 0));
  ctx.SetLineFill(&line, false);
  ctx.SetInteriorFill(&fill, false);
  CShapeLineEnds ends(0, 0);
  ctx.SetLineEnds(&ends, false);
  ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS | RCFLAG_DEVICE_COORDS);
  const geometry::AffineMatrix before = ctx.Transform().ObjectToDevice();
  LineEndPlacement placement;
  placement.startAngle = 0;
  placement.endAngle = 1800;
  placement.end = {100, 0};
  ASSERT_EQ(ends.DrawEnds(ctx, placement, &line), 1);
  EXPECT_TRUE(device->pixels.empty());
  EXPECT_TRUE(device->rects.empty());
  EXPECT_EQ(ctx.LineFill(), &line);
  EXPECT_EQ(ctx.InteriorFill(), &fill);
  EXPECT_EQ(ctx.LineEnds(), &ends);
  EXPECT_EQ(ctx.GetFlags(), RCFLAG_OUTPUT | RCFLAG_LINE_ENDS | RCFLAG_DEVICE_COORDS);
  EXPECT_EQ(std::memcmp(&before, &ctx.Transform().ObjectToDevice(), sizeof before), 0);
}

TEST_F(LineEndsTest, ShorteningOfWideStrokes) {
  CWideLineFill wide;
  wide.widthX = wide.widthY = 400;
  CSolidLineFill thin(MakeRgbColor(0, 0, 0), 0);
  struct Case {
    uint16_t startShape, endShape;
    uint8_t startPad, endPad;  // the modes: start bits 0 to 2, end bits 3 to 5
    int16_t startScale;
    double start, end;
  } cases[] = {
      {2, 2, 0, 0, 100, 200, 200},               // mode 0: half the width
      {1, 6, 1, 1 << 3, 100, 100, 100},          // mode 1: a quarter
      {2, 0, 2, 0, 100, 400 / (2 * 0.4472), 0},  // mode 2: arrow of half angle atan(1/2)
      {7, 14, 0, 0, 100, 0, 0},                  // bars and triangles shorten nothing
      {2, 3, 0, 7 << 3, 0, 0, 200},              // a length scale of 0; mode 7 counts as 0
  };
  for (const Case& c : cases) {
    CShapeLineEnds ends(c.startShape, c.endShape);
    ends.start.pad = c.startPad;
    ends.end.pad = c.endPad;
    ends.start.lengthScale = c.startScale;
    const StrokeShortening s = ends.ShorteningFor(&wide);
    EXPECT_NEAR(s.start, c.start, 1) << c.startShape << " " << c.endShape;
    EXPECT_NEAR(s.end, c.end, 1e-9) << c.startShape << " " << c.endShape;
    EXPECT_EQ(s.any, c.start != 0 || c.end != 0);
    EXPECT_FALSE(ends.ShorteningFor(&thin).any);
    EXPECT_FALSE(ends.ShorteningFor(nullptr).any);
  }
  // An arrowhead of width 0 has no angle to divide by.
  CShapeLineEnds flat(2, 0);
  flat.start.pad = 2;
  flat.start.widthScale = 0;
  EXPECT_FALSE(flat.ShorteningFor(&wide).any);
  EXPECT_FALSE(CNoLineEnds().ShorteningFor(&wide).any);
}

TEST_F(LineEndsTest, ShortenedStraightStrokes) {
  struct Case {
    PointL a, b;
    double start, end;
    PointL a2, b2;
  } cases[] = {
      {{0, 0}, {1000, 0}, 100, 50, {100, 0}, {950, 0}},
      {{0, 0}, {0, -1000}, 10, 20, {0, -10}, {0, -980}},
      {{0, 0}, {300, 400}, 50, 0, {30, 40}, {300, 400}},
      {{0, 0}, {100, 0}, 150, 50, {75, 0}, {75, 0}},  // longer than the stroke: they meet
      {{5, 5}, {5, 5}, 10, 10, {5, 5}, {5, 5}},
      {{0, 0}, {60000, 7}, 20000, 20000, {20000, 2}, {40000, 5}},  // stays on its line
      {{-2000000000, 0}, {2000000000, 0}, 1000, 1000, {-1999999000, 0}, {1999999000, 0}},
  };
  for (const Case& c : cases) {
    PointL a = c.a;
    PointL b = c.b;
    ShortenStraightStroke(a, b, {c.start, c.end, true});
    EXPECT_NEAR(a.x, c.a2.x, 1) << c.b.x << "," << c.b.y;
    EXPECT_NEAR(a.y, c.a2.y, 1) << c.b.x << "," << c.b.y;
    EXPECT_NEAR(b.x, c.b2.x, 1) << c.b.x << "," << c.b.y;
    EXPECT_NEAR(b.y, c.b2.y, 1) << c.b.x << "," << c.b.y;
  }
}

}  // namespace
}  // namespace graphics
