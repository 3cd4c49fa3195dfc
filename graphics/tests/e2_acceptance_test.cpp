// Exact values of the render context's attribute handling and path drawing, and how the
// drawing copes with attributes read from damaged files.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;

class AcceptanceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AddEngineUser();
    ASSERT_TRUE(CreateStockAttributes());
  }
  void TearDown() override {
    ReleaseEngineUser();
    DestroyStockAttributes();
  }
};

// Paints nothing itself and logs each run of rectangle fills and pixels as the red byte of
// the colour used ('R' rectangles, 'S' pixels).
class LogDevice : public COutputDevice {
 public:
  explicit LogDevice(int32_t dpi = 300) { m_caps.logPixelsX = m_caps.logPixelsY = dpi; }
  int16_t FillRect(const BoundsL& r, const DrawState& state) override {
    rects.push_back(r);
    Note('R', state.fill ? state.fill->GetForeColor()->value[0] : 0);
    return 1;
  }
  void SetPixel(PointL p, const ColorSpec& color) override {
    pixels.push_back(p);
    Note('S', color.value[0]);
  }
  std::string log;
  std::vector<BoundsL> rects;
  std::vector<PointL> pixels;

 private:
  void Note(char op, uint8_t red) {
    const std::string run = std::string(1, op) + std::to_string(red) + " ";
    if (log.size() >= run.size() && log.compare(log.size() - run.size(), run.size(), run) == 0) {
      return;
    }
    log += run;
  }
};

geometry::Path LinePath(PointL a, PointL b) {
  geometry::Path path;
  auto* piece = geometry::AddPathPiece(path);
  const PointL points[2] = {a, b};
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, 2, 0, 0, 0, *piece);
  return path;
}

TEST_F(AcceptanceFixture, TheSameFillSetTwiceWithCopyIsClonedOnce) {
  CRenderContext ctx;
  CSolidFill red(MakeRgbColor(255, 0, 0), 1);
  ASSERT_EQ(ctx.SetInteriorFill(&red, true), 1);
  const CInteriorFill* clone = ctx.InteriorFill();
  ASSERT_NE(clone, &red);
  ASSERT_EQ(ctx.SetInteriorFill(&red, true), 1);
  EXPECT_EQ(ctx.InteriorFill(), clone);
  EXPECT_TRUE(ctx.AttributeSlots().interiorFill.Owns());
  // A different fill replaces the clone by a clone of its own.
  CSolidFill blue(MakeRgbColor(0, 0, 255), 1);
  ctx.SetInteriorFill(&blue, true);
  EXPECT_NE(ctx.InteriorFill(), &blue);
  EXPECT_TRUE(ctx.InteriorFill()->Equals(blue));
}

TEST(AcceptanceStreams, StatedBodySizes) {
  EXPECT_EQ(CSolidFill(MakeRgbColor(255, 0, 0), 1).GetStreamSize(), 11u);
  EXPECT_EQ(CInvisibleFill(1).GetStreamSize(), 4u);
  EXPECT_EQ(CPlainLineStyle(0).GetStreamSize(), 2u);
}

// The paint of a wide pen is red 90, the interior red 200: the log shows which is painted
// first.
TEST_F(AcceptanceFixture, WidePenCanAskForTheStrokeBeforeTheInterior) {
  struct Case {
    uint8_t penFlags;
    uint16_t contextFlags;
    const char* order;
  };
  const Case cases[] = {
      {0, RCFLAG_OUTPUT, "R200 R90 "},
      {WIDEFLAG_STROKE_FIRST, RCFLAG_OUTPUT, "R90 R200 "},
      // The overlap pass strokes first; the pen's request turns that round again.
      {0, RCFLAG_OUTPUT | RCFLAG_OVERLAP_PASS, "R90 R200 "},
      {WIDEFLAG_STROKE_FIRST, RCFLAG_OUTPUT | RCFLAG_OVERLAP_PASS, "R200 R90 "},
  };
  for (const Case& c : cases) {
    auto* device = new LogDevice;
    CRenderContext ctx;
    ctx.AttachDevice(device);
    CSolidFill fill(MakeRgbColor(200, 0, 0), 1);
    CWideLineFill pen;
    pen.widthX = pen.widthY = 8;
    pen.flags = c.penFlags;
    pen.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(90, 0, 0), 1));
    ctx.SetInteriorFill(&fill, false);
    ctx.SetLineFill(&pen, false);
    ctx.SetFlags(c.contextFlags);
    EXPECT_EQ(ctx.DrawRectangle({10, 10, 60, 40}), 1);
    EXPECT_EQ(device->log, c.order) << int(c.penFlags) << " " << c.contextFlags;
  }
}

// The bounds gathered for a line from (0, 0) to (100, 0) with an arrowhead (shape 2) at its
// end: the head reaches back from the tip by its box length and to each side by half its
// box width.
struct EndBoxCase {
  const char* name;
  int32_t widthX, widthY;  // 0: a thin line
  int16_t nibAngle;
  double box;  // expected; 0 = no head drawn
};

class LineEndBoxTest : public AcceptanceFixture,
                       public ::testing::WithParamInterface<EndBoxCase> {};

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

TEST_F(AcceptanceFixture, DamagedLineEndSizesDrawNoHeads) {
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
    const int32_t h = c.width ? c.width / 2 + 1 : 0;  // the pen's own extent
    EXPECT_EQ(ctx.GetBounds(), (BoundsL{-h, -h, 100 + h, h}))
        << c.baseSize << " " << c.sizeFactor << " " << c.width;
  }
}

TEST_F(AcceptanceFixture, DamagedWidePenWidths) {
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

TEST_F(AcceptanceFixture, DashesOnADeviceWithoutAResolutionUse96Dpi) {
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

TEST_F(AcceptanceFixture, PatternSamplesWithoutUsableSpacingKeepTheView) {
  // Spacing 0 or negative, and a spacing scale of 0 read from a file: no view scaling and
  // no division by zero.
  HatchEntry zero{6, 0, 0, 0, 0, 0};
  HatchEntry negative{6, 0, -3175, 0, 0, 0};
  std::vector<std::unique_ptr<CInteriorFill>> fills;
  fills.push_back(
      std::make_unique<CPatternFill>(&zero, 1, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255)));
  fills.push_back(std::make_unique<CPatternFill>(&negative, 1, MakeRgbColor(0, 0, 0),
                                                 MakeRgbColor(255, 255, 255)));
  {
    AttrStreamWriter w;
    NewPatternFill(0)->Write(w);
    std::vector<uint8_t> bytes = w.Bytes();
    bytes[bytes.size() - 8] = 0;  // the spacing scale
    bytes[bytes.size() - 7] = 0;
    AttrStreamReader r(bytes);
    fills.push_back(ReadInteriorFill(r));
    ASSERT_TRUE(fills.back());
  }
  for (const auto& fill : fills) {
    CRenderContext ctx;
    ctx.AttachDevice(new LogDevice);
    ctx.SetUnitsPerInch(25400, false);
    const geometry::AffineMatrix view = ctx.Transform().WorldToView();
    EXPECT_EQ(fill->DrawSample(ctx, {0, 0, 40, 30}, nullptr), 1);
    EXPECT_EQ(std::memcmp(&view, &ctx.Transform().WorldToView(), sizeof view), 0);
  }
}

TEST_F(AcceptanceFixture, CustomStyleWithACollapsedMatrixStillDrawsThePath) {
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

// A thin red-50 line along +x ending at device (100, 0) with one end shape: closed shapes
// are filled in the line's colour except the hollow ones, open shapes are only stroked,
// and unknown shape numbers draw nothing.
TEST_F(AcceptanceFixture, EachBuiltInEndShapeIsFilledOrOutlined) {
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
TEST_F(AcceptanceFixture, SlashFlagGivesTheMirrorImage) {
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

// The dash pattern runs on across the corners of a polyline instead of starting afresh.
TEST_F(AcceptanceFixture, DashPatternRunsOnAcrossSegments) {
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

// The style's copy is placed by its matrix about the anchor point of the path's bounds.
TEST_F(AcceptanceFixture, CustomStyleCopyIsPlacedAboutItsAnchor) {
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
