// Gradient fills: band sizes, counts and colours of linear, elliptical and square gradients,
// how the bands are kept inside the shape on each kind of device, aborts and damaged
// descriptions, and pictures of the three kinds through an off-screen context.
#include "graphics/gradient.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/pathops.h"
#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/picturetest.h"

namespace graphics {
namespace {

using geometry::BoundsL;

struct Piece {
  BoundsL rect;
  ColorSpec color;
};

// Fills rectangles and solid paths itself (recording them), refuses gradients, and clips
// when allowed to.
class CBandDevice : public COutputDevice {
 public:
  CBandDevice() {
    m_caps.technology = DT_RASDISPLAY;
    m_caps.aspectX = m_caps.aspectY = 1;
  }
  uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill*, int16_t) override {
    uint16_t r = DEVICE_DRAWS_LINE;
    if (!fill || fill->Kind() != FILLKIND_GRADIENT) r |= DEVICE_DRAWS_FILL;
    return r;
  }
  int16_t FillRect(const BoundsL& rect, const DrawState& state) override {
    rects.push_back({rect, *state.fill->GetForeColor()});
    return 1;
  }
  int16_t FillPath(const geometry::Path& path, const DrawState& state) override {
    if (!state.fill || state.fill->Kind() != FILLKIND_SOLID) return 1;
    Piece p{geometry::kEmptyBounds, *state.fill->GetForeColor()};
    geometry::GetPathBounds(p.rect, path);
    paths.push_back(p);
    return 1;
  }
  int16_t PushClip(PathCollection&, const DrawState&) override {
    ++pushes;
    return clips ? 1 : 0;
  }
  int16_t PopClip() override { return 1; }
  BoundsL GetClipBounds() override { return clipBounds; }

  BoundsL clipBounds = kFullClipBounds;
  std::vector<Piece> rects;
  std::vector<Piece> paths;
  int pushes = 0;
  bool clips = true;
};

ColorSpec Red() {
  return MakeRgbColor(255, 0, 0);
}
ColorSpec Blue() {
  return MakeRgbColor(0, 0, 255);
}

class GradientTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    device = new CBandDevice();
    ASSERT_EQ(ctx.AttachDevice(device), 1);
    ctx.SetLineFill(StockInvisibleLine(), false);
    ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
  }
  GradientSpec Spec(uint16_t kind, uint8_t position = 0, uint16_t angle = 0, uint8_t step = 0) {
    GradientSpec s;
    InitGradientSpec(Red(), Blue(), kind, 0, 0, position, angle, step, s);
    return s;
  }
  int16_t Paint(const GradientSpec& spec, const BoundsL& rect) {
    CGradientFill fill(spec);
    ctx.SetInteriorFill(&fill, false);
    const int16_t r = ctx.DrawRectangle(rect);
    ctx.SetInteriorFill(nullptr, false);
    return r;
  }
  // The distinct colours painted, in order of first appearance.
  std::vector<uint32_t> Colors(const std::vector<Piece>& pieces) const {
    std::vector<uint32_t> out;
    std::set<uint32_t> seen;
    for (const Piece& p : pieces) {
      const uint32_t c = p.color.value[0] | (p.color.value[1] << 8) | (p.color.value[2] << 16);
      if (seen.insert(c).second) out.push_back(c);
    }
    return out;
  }

  CBandDevice* device = nullptr;
  CRenderContext ctx;
};

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

TEST_F(GradientTest, LinearColoursFollowTheStartPosition) {
  ASSERT_EQ(Paint(Spec(0, 0), {0, 0, 100, 39}), 1);
  std::vector<uint32_t> c = Colors(device->rects);
  ASSERT_EQ(c.size(), 10u);  // 40 rows in bands of 4
  EXPECT_EQ(c.front(), kRed);
  EXPECT_EQ(c.back(), kBlue);
  EXPECT_EQ(device->rects.front().rect.top, 0);

  device->rects.clear();
  ASSERT_EQ(Paint(Spec(0, 100), {0, 0, 100, 39}), 1);
  c = Colors(device->rects);
  EXPECT_EQ(c.front(), kBlue);
  EXPECT_EQ(c.back(), kRed);

  // Start position 50 with an even count: one band more, symmetric about the middle.
  device->rects.clear();
  ASSERT_EQ(Paint(Spec(0, 50), {0, 0, 100, 39}), 1);
  EXPECT_EQ(device->rects.size(), 11u);
  EXPECT_EQ(device->rects.front().color.value[2], device->rects.back().color.value[2]);
  EXPECT_EQ(device->rects[5].color.value[0], 255);
}

TEST_F(GradientTest, BandSizes) {
  struct Case {
    uint8_t contextBand, step;
    bool metafile;
    int32_t height;
    size_t bands;
  };
  const Case cases[] = {
      {0, 0, false, 2, 1},    // a shape 3 high with bands of 4
      {0, 0, false, 39, 10},  // no size anywhere: 4 device units
      {8, 0, false, 39, 5},   // the context's size first
      {0, 20, false, 39, 2},  // then the description's step
      {8, 20, true, 199, 2},  // a metafile: WMFGradientRes, 100
  };
  for (const Case& c : cases) {
    device->rects.clear();
    SetDevCap(device->m_caps, DEVCAPS_METAFILE, c.metafile);
    ctx.SetGradientBandSize(c.contextBand);
    ASSERT_EQ(Paint(Spec(0, 0, 0, c.step), {0, 0, 50, c.height}), 1);
    EXPECT_EQ(device->rects.size(), c.bands) << int(c.contextBand) << " " << int(c.step);
  }
  SetDevCap(device->m_caps, DEVCAPS_METAFILE, false);
  ctx.SetGradientBandSize(0);
}

TEST_F(GradientTest, AxisAnglesAreSlicedWithoutAClip) {
  int calls = 0;
  static int* s_calls;
  s_calls = &calls;
  ctx.SetBandCallback([](CRenderContext*, const ColorSpec*, uint16_t n) { *s_calls += n > 0; });
  for (uint16_t angle : {0, 900, 1800, 2700}) {
    device->rects.clear();
    ASSERT_EQ(Paint(Spec(0, 0, angle), {0, 0, 40, 40}), 1);
    std::vector<uint32_t> c = Colors(device->rects);
    ASSERT_EQ(c.size(), 11u) << angle;
    // 0 and 900 run from red, their opposites from blue.
    EXPECT_EQ(c.front(), angle < 1800 ? kRed : kBlue) << angle;
  }
  EXPECT_EQ(device->pushes, 0);
  EXPECT_EQ(calls, 4);
  // Another angle is clipped on a display, and drawn as band outlines.
  device->rects.clear();
  ASSERT_EQ(Paint(Spec(0, 0, 450), {0, 0, 40, 40}), 1);
  EXPECT_EQ(device->pushes, 1);
  EXPECT_TRUE(device->rects.empty());
  EXPECT_GE(device->paths.size(), 10u);
  ctx.SetBandCallback(nullptr);
}

// On a device whose clip is a rectangle from its origin (a window, a bitmap) the bands of the
// angles turned by a quarter still paint the whole shape, in columns, and nothing outside it.
TEST_F(GradientTest, QuarterTurnedBandsInsideADevicesClip) {
  device->clipBounds = {0, 0, 200, 100};
  for (uint16_t angle : {900, 2700, 0, 1800}) {
    device->rects.clear();
    ASSERT_EQ(Paint(Spec(0, 0, angle), {20, 10, 60, 50}), 1);
    ASSERT_FALSE(device->rects.empty()) << angle;
    int64_t area = 0;
    for (const Piece& p : device->rects) {
      EXPECT_GE(p.rect.left, 20) << angle;
      EXPECT_LE(p.rect.right, 60) << angle;
      EXPECT_GE(p.rect.top, 10) << angle;
      EXPECT_LE(p.rect.bottom, 50) << angle;
      area += int64_t{p.rect.right - p.rect.left + 1} * (p.rect.bottom - p.rect.top + 1);
    }
    EXPECT_EQ(area, 40 * 40) << angle;  // the slicer leaves out the right column and bottom row
  }
  device->rects.clear();
  ASSERT_EQ(Paint(Spec(0, 0, 900), {20, 10, 60, 50}), 1);
  EXPECT_EQ(Colors(device->rects).size(), 11u);
  EXPECT_EQ(device->rects.front().rect.bottom - device->rects.front().rect.top, 39);  // a column
  device->clipBounds = kFullClipBounds;
}

TEST_F(GradientTest, ExclusiveOrWhenNoClipCanBeSet) {
  device->clips = false;
  Engine().settings.forceXISClipping = 0;
  ASSERT_EQ(Paint(Spec(0, 0, 300), {0, 0, 40, 40}), 1);
  // Bands, the black shape, the bands again.
  ASSERT_GE(device->paths.size(), 3u);
  size_t black = 0;
  for (size_t i = 0; i < device->paths.size(); ++i) {
    const ColorSpec& c = device->paths[i].color;
    if (c.value[0] == 0 && c.value[1] == 0 && c.value[2] == 0) black = i;
  }
  EXPECT_EQ(black * 2 + 1, device->paths.size());
}

TEST_F(GradientTest, EllipticalRadiusAndRings) {
  GradientSpec spec = Spec(1);
  spec.centreX = 0;
  spec.centreY = 0;
  ASSERT_EQ(Paint(spec, {0, 0, 100, 40}), 1);
  ASSERT_FALSE(device->paths.empty());
  // The outermost ring reaches the farthest point: isqrt(100^2 + 40^2) = 107.
  EXPECT_EQ(device->paths[0].rect.left, -107);
  EXPECT_EQ(device->paths[0].rect.right, 107);
  EXPECT_EQ(Colors(device->paths).front(), kBlue);
  EXPECT_EQ(Colors(device->paths).back(), kRed);
  EXPECT_EQ(device->paths.size(), 27u);  // 107 / 4 rounded up

  // Without a clip the rings are sliced into pieces of the shape.
  device->paths.clear();
  device->clips = false;
  ASSERT_EQ(Paint(spec, {0, 0, 100, 40}), 1);
  EXPECT_TRUE(device->paths.empty());
  ASSERT_FALSE(device->rects.empty());
  for (const Piece& p : device->rects) {
    EXPECT_GE(p.rect.left, 0);
    EXPECT_LE(p.rect.right, 99);
  }
  // A shape that is all centre paints nothing.
  device->rects.clear();
  spec.centreX = spec.centreY = 50;
  const geometry::PointL dot[3] = {{5, 5}, {5, 5}, {5, 5}};
  CGradientFill fill(spec);
  ctx.SetInteriorFill(&fill, false);
  EXPECT_EQ(ctx.DrawPolyline(dot, 3, true), 1);
  ctx.SetInteriorFill(nullptr, false);
  EXPECT_TRUE(device->rects.empty());
}

// Without a clip, a device with wide lines gets the rings wholly inside the shape as
// ellipses, painted over the sliced pieces of the rings that cross the outline; a centre
// outside the shape leaves every ring sliced.
TEST_F(GradientTest, EllipticalRingsInsideTheShapeAreDrawnWhole) {
  device->clips = false;
  SetDevCap(device->m_caps, DEVCAPS_WIDE_LINES, true);
  GradientSpec spec = Spec(1);
  spec.centreX = spec.centreY = 50;
  ASSERT_EQ(Paint(spec, {0, 0, 200, 200}), 1);
  ASSERT_FALSE(device->paths.empty());
  ASSERT_FALSE(device->rects.empty());
  for (const Piece& p : device->paths) {
    EXPECT_GT(p.rect.left, 0);
    EXPECT_LT(p.rect.right, 200);
    EXPECT_GT(p.rect.top, 0);
    EXPECT_LT(p.rect.bottom, 200);
  }
  // The outermost whole ring is the largest that fits: the one before it is sliced.
  const int32_t whole = device->paths.front().rect.right - 100;
  EXPECT_GE(whole, 90);
  EXPECT_EQ(Colors(device->paths).back(), kRed);
  for (const Piece& p : device->rects) {
    EXPECT_GE(p.rect.left, 0);
    EXPECT_LE(p.rect.right, 199);
  }

  // A U whose bounds' middle lies in its notch.
  device->paths.clear();
  device->rects.clear();
  const geometry::PointL u[9] = {{0, 0},   {60, 0},    {60, 140}, {140, 140}, {140, 0},
                                 {200, 0}, {200, 200}, {0, 200},  {0, 0}};
  CGradientFill fill(spec);
  ctx.SetInteriorFill(&fill, false);
  EXPECT_EQ(ctx.DrawPolyline(u, 9, true), 1);
  ctx.SetInteriorFill(nullptr, false);
  EXPECT_TRUE(device->paths.empty());
  EXPECT_FALSE(device->rects.empty());
  SetDevCap(device->m_caps, DEVCAPS_WIDE_LINES, false);
}

TEST_F(GradientTest, SquareBands) {
  // Smaller than half the band size: still one band.
  ASSERT_EQ(Paint(Spec(2, 0, 0, 100), {0, 0, 4, 4}), 1);
  EXPECT_EQ(device->paths.size(), 1u);
  device->paths.clear();
  GradientSpec spec = Spec(2);
  spec.centreX = spec.centreY = 50;
  ASSERT_EQ(Paint(spec, {0, 0, 80, 80}), 1);
  std::vector<uint32_t> c = Colors(device->paths);
  ASSERT_GE(c.size(), 5u);
  EXPECT_EQ(c.front(), kBlue);  // outermost first
  EXPECT_EQ(c.back(), kRed);
  // Sliced, the centre pixel is the start colour and a corner the end colour.
  device->paths.clear();
  device->clips = false;
  ASSERT_TRUE(ctx.PushTransform({-1, 0, 0, 1, 80, 0}));
  ASSERT_EQ(Paint(spec, {0, 0, 80, 80}), 1);
  ctx.PopTransform();
  ASSERT_FALSE(device->rects.empty());
  bool centreRed = false;
  for (const Piece& p : device->rects) {
    if (p.rect.top == 40 && p.rect.left <= 40 && p.rect.right >= 40)
      centreRed = p.color.value[0] == 255;
  }
  EXPECT_TRUE(centreRed);
}

TEST_F(GradientTest, StopsInterpolateInRgbBetweenCmykEnds) {
  GradientSpec spec = Spec(0, 0);
  spec.start = MakeCmykColor(0, 100, 100, 0);  // red
  spec.end = MakeCmykColor(100, 100, 0, 0);    // blue
  spec.stopCount = 1;
  spec.stops = std::make_unique<GradientStop[]>(1);
  spec.stops[0] = {MakeRgbColor(0, 255, 0), 50};
  ASSERT_EQ(Paint(spec, {0, 0, 100, 39}), 1);
  ASSERT_EQ(device->rects.size(), 10u);
  // Every band between the ends is RGB, green in the middle.
  for (size_t i = 1; i + 1 < device->rects.size(); ++i) {
    EXPECT_EQ(device->rects[i].color.Model(), COLORMODEL_RGB) << i;
  }
  EXPECT_GT(device->rects[5].color.value[1], 200);
}

TEST_F(GradientTest, AbortsAndDamagedDescriptions) {
  ctx.SwapHookField([](CRenderContext*) -> int16_t { return 0; });
  EXPECT_EQ(Paint(Spec(0, 0), {0, 0, 1000, 1000}), 0);
  EXPECT_LE(device->rects.size(), 21u);
  ctx.SwapHookField(nullptr);
  // Angles, positions and stop counts out of range; a band of one unit over a huge shape.
  for (uint16_t kind : {0, 1, 2, 7}) {
    device->rects.clear();
    device->paths.clear();
    GradientSpec spec = Spec(kind, 255, 65535, 1);
    spec.centreX = 255;
    spec.stopCount = 200;  // no stops behind it
    EXPECT_EQ(Paint(spec, {-200000, -200000, 200000, 200000}), 1) << kind;
    EXPECT_LT(device->rects.size() + device->paths.size(), 1u << 20);
  }
}

class GradientPicture : public test::PictureTest {
 protected:
  void Draw(const GradientSpec& spec, const char* name) {
    COffscreenContext ctx;
    MakeOffscreen(ctx);
    CGradientFill fill(spec);
    ctx.SetInteriorFill(&fill, false);
    ctx.SetLineFill(StockBlackLine(), false);
    ASSERT_EQ(ctx.DrawStar({128, 128}, {128, 12}, 5, 52), 1);
    ExpectReference(ctx, name);
  }
};

TEST_F(GradientPicture, SoftwareClippedBandsStayInsideTheShape) {
  Engine().settings.forceXISClipping = 1;
  COffscreenContext ctx;
  MakeOffscreen(ctx);
  GradientSpec spec;
  InitGradientSpec(MakeRgbColor(250, 220, 40), MakeRgbColor(30, 40, 160), 0, 0, 0, 0, 450, 0, spec);
  CGradientFill fill(spec);
  ctx.SetInteriorFill(&fill, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  ASSERT_EQ(ctx.DrawEllipse({60, 60, 196, 196}), 1);
  Engine().settings.forceXISClipping = 0;
  platform::Surface* surface = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
  ASSERT_NE(surface, nullptr);
  const platform::RgbImage image = platform::SurfaceToRgb(*surface);
  auto at = [&](int x, int y) { return image.pixels[size_t(y) * image.width + x] & 0xFFFFFF; };
  EXPECT_EQ(at(40, 40), 0xFFFFFFu);
  EXPECT_EQ(at(70, 70), 0xFFFFFFu);  // inside the bounds, outside the ellipse
  EXPECT_NE(at(128, 128), 0xFFFFFFu);
  EXPECT_NE(at(128, 190), 0xFFFFFFu);
}

// A display that cannot clip to a path, counting the fills that reach it.
class CUnclippedDisplay : public CGdiDevice {
 public:
  int16_t PushClip(PathCollection&, const DrawState&) override { return 0; }
  int16_t FillPath(const geometry::Path& path, const DrawState& state) override {
    ++fills;
    return CGdiDevice::FillPath(path, state);
  }
  int fills = 0;
};

// Without a clip the bands of a turned linear gradient are drawn twice with exclusive-or
// around the shape in black: on a copy of the area, so the device shows only the result.
TEST_F(GradientPicture, ExclusiveOrPassesRunOffScreen) {
  Engine().settings.forceXISClipping = 0;
  COffscreenContext ctx;
  MakeOffscreen(ctx);
  CUnclippedDisplay* display = foundation::TryNewShared<CUnclippedDisplay>();
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(display->OpenDC(ctx.GetDC()));
  ASSERT_EQ(ctx.AttachDevice(display), 1);
  GradientSpec spec;
  InitGradientSpec(MakeRgbColor(250, 220, 40), MakeRgbColor(30, 40, 160), 0, 0, 0, 0, 300, 0, spec);
  CGradientFill fill(spec);
  ctx.SetInteriorFill(&fill, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  ASSERT_EQ(ctx.DrawEllipse({40, 40, 216, 216}), 1);
  ctx.SetInteriorFill(nullptr, false);
  EXPECT_EQ(display->fills, 0);  // no band, and not the black shape, reached the device
  platform::Surface* surface = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
  ASSERT_NE(surface, nullptr);
  const platform::RgbImage image = platform::SurfaceToRgb(*surface);
  auto at = [&](int x, int y) { return image.pixels[size_t(y) * image.width + x] & 0xFFFFFF; };
  EXPECT_EQ(at(20, 20), 0xFFFFFFu);  // outside the bounds
  EXPECT_EQ(at(50, 50), 0xFFFFFFu);  // inside the bounds, outside the ellipse
  const uint32_t start = at(128, 45), end = at(128, 210);
  for (uint32_t c : {start, end, at(128, 128)}) {
    EXPECT_NE(c, 0xFFFFFFu);
    EXPECT_NE(c, 0u);
  }
  EXPECT_NE(start, end);
  ExpectReference(ctx, "gradient_xor");
}

TEST_F(GradientPicture, ThreeKinds) {
  GradientSpec spec;
  InitGradientSpec(MakeRgbColor(250, 220, 40), MakeRgbColor(30, 40, 160), 0, 0, 0, 20, 300, 0,
                   spec);
  Draw(spec, "gradient_linear");
  InitGradientSpec(MakeRgbColor(255, 255, 255), MakeRgbColor(160, 20, 40), 1, 0, 40, 35, 0, 6,
                   spec);
  Draw(spec, "gradient_elliptical");
  InitGradientSpec(MakeRgbColor(20, 160, 80), MakeRgbColor(240, 240, 200), 2, 0, 50, 50, 150, 8,
                   spec);
  Draw(spec, "gradient_square");
}

}  // namespace
}  // namespace graphics
