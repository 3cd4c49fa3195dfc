// Hatch and image fills painting themselves: line families over the shape's bounds, the
// background before or after the lines, tiles of the image, the metafile's grey stand-in,
// damaged fields, gradients and hatches under steep views, and pictures through an
// off-screen context.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "foundation/bytestream.h"
#include "geometry/pathops.h"
#include "graphics/bitmapref.h"
#include "graphics/engine.h"
#include "graphics/gradient.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/picturetest.h"
#include "platform/testkit/cpuclock.h"

namespace graphics {
namespace {

using geometry::BoundsL;

struct Painted {
  uint8_t red;
  BoundsL bounds;
};

// Paints solid fills and solid lines itself (recording them), clips to whatever it is
// given and records the images it is asked to draw.
class CPaintDevice : public COutputDevice {
 public:
  uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill* line, int16_t) override {
    uint16_t r = 0;
    if (!fill || fill->Kind() == FILLKIND_SOLID || fill->Kind() == FILLKIND_NONE)
      r |= DEVICE_DRAWS_FILL;
    if (!line || line->Kind() != LINEFILL_WIDE) r |= DEVICE_DRAWS_LINE;
    return r;
  }
  int16_t FillPath(const geometry::Path& path, const DrawState& state) override {
    Painted p{0, geometry::kEmptyBounds};
    geometry::GetPathBounds(p.bounds, path);
    if (state.fill && state.fill->Kind() == FILLKIND_SOLID) {
      p.red = state.fill->GetForeColor()->value[0];
      fills.push_back(p);
    } else if (state.line && state.line->Kind() == LINEFILL_SOLID) {
      lines.push_back(p);
    }
    return 1;
  }
  int16_t PushClip(PathCollection&, const DrawState&) override { return 1; }
  int16_t PopClip() override { return 1; }
  int16_t StretchImage(const BoundsL& dest, const ImageRef&, const BoundsL&, DWORD,
                       const DrawState&) override {
    images.push_back(dest);
    return 1;
  }

  std::vector<Painted> fills;
  std::vector<Painted> lines;
  std::vector<BoundsL> images;
};

class FillPaintTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    device = new CPaintDevice();
    ASSERT_EQ(ctx.AttachDevice(device), 1);
    ctx.SetLineFill(StockInvisibleLine(), false);
  }
  void Paint(const CInteriorFill& fill, const BoundsL& rect) {
    ctx.SetInteriorFill(&fill, false);
    ASSERT_EQ(ctx.DrawRectangle(rect), 1);
    ctx.SetInteriorFill(nullptr, false);
  }
  static bool Horizontal(const BoundsL& b) { return b.right - b.left > b.bottom - b.top; }

  CPaintDevice* device = nullptr;
  CRenderContext ctx;
};

TEST_F(FillPaintTest, BuiltInPatternFortyOverTwoInches) {
  std::unique_ptr<CPatternFill> fill = NewPatternFill(40);
  ASSERT_TRUE(fill);
  fill->SetFlags(PATTERNFLAG_FOLLOWS_OBJECT);
  fill->SetForeColor(MakeRgbColor(7, 0, 0));
  // Twenty device units an inch: minor lines 8.8 wide, major ones 17.6.
  ctx.SetViewToDevice({0.05, 0, 0, 0.05, 0, 0});
  Paint(*fill, {0, 0, 50800, 50800});
  int minorH = 0, majorH = 0, minorV = 0, majorV = 0;
  for (const Painted& p : device->fills) {
    ASSERT_EQ(p.red, 7);
    const int32_t thickness =
        std::min(p.bounds.right - p.bounds.left, p.bounds.bottom - p.bounds.top);
    const bool major = thickness > 13;
    (Horizontal(p.bounds) ? (major ? majorH : minorH) : (major ? majorV : minorV))++;
  }
  EXPECT_EQ(minorH, 9);
  EXPECT_EQ(majorH, 3);
  EXPECT_EQ(minorV, 9);
  EXPECT_EQ(majorV, 3);
}

TEST_F(FillPaintTest, AnglesBackgroundAndDeviceHatches) {
  // Angle 1800 is horizontal; a line family of hairlines.
  const HatchEntry entry{kHatchLineFamily, 1800, 100, 0, 0, 0};
  CPatternFill fill(&entry, 1, MakeRgbColor(1, 0, 0), MakeRgbColor(200, 0, 0));
  Paint(fill, {0, 0, 1000, 500});
  ASSERT_EQ(device->lines.size(), 6u);
  for (const Painted& p : device->lines) EXPECT_TRUE(Horizontal(p.bounds));
  ASSERT_EQ(device->fills.size(), 1u);
  EXPECT_EQ(device->fills[0].red, 200);  // the opaque background first

  // A device hatch draws in device pixels at dpi / 12.
  device->lines.clear();
  device->m_caps.logPixelsX = device->m_caps.logPixelsY = 96;
  CPatternFill cross(4);
  cross.SetFlags(0);
  Paint(cross, {0, 0, 80, 40});
  int h = 0, v = 0;
  for (const Painted& p : device->lines) (Horizontal(p.bounds) ? h : v)++;
  EXPECT_EQ(h, 5);   // rows 4, 12, 20, 28, 36
  EXPECT_EQ(v, 10);  // columns 4 .. 76
}

TEST_F(FillPaintTest, OverlapPassPaintsTheBackgroundLast) {
  const HatchEntry entry{kHatchLineFamily, 0, 100, 0, 0, 0};
  CPatternFill fill(&entry, 1, MakeRgbColor(1, 0, 0), MakeRgbColor(200, 0, 0));
  ctx.SetFlags(ctx.GetFlags() | RCFLAG_OVERLAP_PASS);
  Paint(fill, {0, 0, 1000, 500});
  ASSERT_FALSE(device->fills.empty());
  EXPECT_EQ(device->fills.back().red, 200);
  EXPECT_FALSE(device->lines.empty());
}

TEST_F(FillPaintTest, ImageTilesAndTheMetafileStandIn) {
  BitmapRef bitmap;
  CreateBitmapRef(32, 32, 1, 32, nullptr, bitmap);
  CImageFill fill(true, 100, false);
  fill.TakeImage(CreateBitmapImageRef(bitmap, true));
  ASSERT_TRUE(fill.Image().image);
  SetDevCap(device->m_caps, DEVCAPS_RASTER, true);
  device->m_caps.technology = DT_RASDISPLAY;
  // A 96 dpi device at 25400 units per inch: a tile is a third of an inch, 32 pixels.
  device->m_caps.logPixelsX = device->m_caps.logPixelsY = 96;
  geometry::AffineMatrix m{96.0 / 25400, 0, 0, 96.0 / 25400, 0, 0};
  ctx.SetViewToDevice(m);
  Paint(fill, {0, 0, 25400, 12700});
  ASSERT_EQ(device->images.size(), 4u * 2);
  EXPECT_EQ(device->images[1].left - device->images[0].left, 32);
  EXPECT_EQ(device->images[0].right - device->images[0].left, 32);

  // Mirrored and turned objects still tile, in bounded time; a scale of 0 tiles nothing.
  for (const geometry::AffineMatrix& object :
       {geometry::AffineMatrix{-1, 0, 0, 1, 25400, 0}, geometry::AffineMatrix{0, 1, -1, 0, 0, 0}}) {
    device->images.clear();
    ASSERT_TRUE(ctx.PushTransform(object));
    geometry::TempPath temp;
    ASSERT_TRUE(geometry::InitTempPath(temp));
    geometry::InitPathPieceFromRect(geometry::PIECE_RECT, {0, 0, 96, 48}, temp.piece());
    EXPECT_EQ(fill.PaintPath(ctx, temp.path), 1);
    ctx.PopTransform();
    EXPECT_EQ(device->images.size(), 8u);
  }
  device->images.clear();
  CImageFill none(true, 0, false);
  none.TakeImage(ImageRef(fill.Image()));
  Paint(none, {0, 0, 25400, 12700});
  EXPECT_TRUE(device->images.empty());

  // On a metafile with WMFImageFill 0: a grey rectangle, no tiles.
  device->m_caps.technology = DT_METAFILE;
  Engine().settings.wmfImageFill = 0;
  device->fills.clear();
  Paint(fill, {0, 0, 25400, 12700});
  Engine().settings.wmfImageFill = 1;
  EXPECT_TRUE(device->images.empty());
  ASSERT_EQ(device->fills.size(), 1u);
  EXPECT_EQ(device->fills[0].red, 0x80);
}

TEST_F(FillPaintTest, DamagedHatchEntriesStayBounded) {
  const HatchEntry entries[] = {{kHatchLineFamily, 32767, 0, 32767, -32768, 99},
                                {kHatchLineFamily, -1, -5, 0, 0, 0},
                                {kHatchLineFamily, 450, INT32_MAX, 1, 32767, 43},
                                {77, 0, 0, 0, 0, 0}};
  CPatternFill fill(entries, 4, MakeRgbColor(1, 0, 0), MakeRgbColor(2, 0, 0));
  Paint(fill, {0, 0, 1000, 1000});
  EXPECT_LT(device->lines.size() + device->fills.size(), 70000u);
}

TEST_F(FillPaintTest, LineFamiliesStayWithinThePixelsTheyCover) {
  // Each case squeezes one axis of the view and stretches the other, or puts a small swatch
  // under a large clip: the lines drawn never outnumber the swatch's device pixels across
  // them, however fine the spacing.
  struct Case {
    geometry::AffineMatrix viewToDevice;
    int16_t angle;
    int32_t spacing;
    BoundsL rect;  // world units: 100 by 56 device pixels in each case
  };
  const Case cases[] = {
      {{100, 0, 0, 0.01, 0, 0}, 0, 1, {0, 0, 1, 5600}},
      {{100, 0, 0, 0.01, 0, 0}, 450, 1, {0, 0, 1, 5600}},
      {{0.01, 0, 0, 100, 0, 0}, 900, 1, {0, 0, 10000, 1}},
      {{0.01, 0, 0, 100, 0, 0}, 1350, 0, {0, 0, 10000, 1}},
      {{0, 0.01, 100, 0, 0, 0}, 300, 1, {0, 0, 1, 10000}},
      {{1, 0, 0, 1, 0, 0}, 450, 0, {4000, 4000, 4100, 4056}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    device->lines.clear();
    ctx.SetViewToDevice(c.viewToDevice);
    const HatchEntry entry{kHatchLineFamily, c.angle, c.spacing, 0, 0, 0};
    CPatternFill fill(&entry, 1, MakeRgbColor(1, 0, 0), MakeRgbColor(200, 0, 0));
    fill.SetFlags(0);
    Paint(fill, c.rect);
    EXPECT_GE(device->lines.size(), 5u);
    EXPECT_LE(device->lines.size(), 160u);  // the swatch's width and height in pixels, and a few
  }
}

TEST_F(FillPaintTest, WideLinesJustOutsideTheShapeStillReachIntoIt) {
  // Lines 120 units wide, 30 apart, from 50 above the shape: the first one's lower half
  // paints the shape's top rows although its middle lies outside the shape, more than one
  // spacing away.
  const HatchEntry entry{kHatchLineFamily, 0, 30, 120, -50, 0};
  CPatternFill fill(&entry, 1, MakeRgbColor(1, 0, 0), MakeRgbColor(200, 0, 0));
  fill.SetFlags(0);
  Paint(fill, {0, 0, 1000, 250});
  std::vector<int32_t> middles;
  for (const Painted& p : device->fills) {
    if (p.red == 1) middles.push_back((p.bounds.top + p.bounds.bottom) / 2);
  }
  ASSERT_FALSE(middles.empty());
  EXPECT_EQ(*std::min_element(middles.begin(), middles.end()), -50);
}

// Clips nothing itself, so that the context's software clipper scans every request; records
// how far from the swatch the pieces it is handed reach.
class CScanDevice : public COutputDevice {
 public:
  CScanDevice() {
    m_caps.logPixelsX = m_caps.logPixelsY = 96;
    m_caps.horzRes = m_caps.vertRes = 1024;
  }
  int16_t FillRect(const BoundsL& rect, const DrawState&) override {
    ++pieces;
    geometry::UnionBounds(reached, rect, reached);
    return 1;
  }
  void SetPixel(geometry::PointL p, const ColorSpec&) override {
    ++pieces;
    geometry::UnionBounds(reached, BoundsL{p.x, p.y, p.x, p.y}, reached);
  }

  uint64_t pieces = 0;
  BoundsL reached = geometry::kEmptyBounds;
};

TEST_F(FillPaintTest, SwatchUnderASteepViewScansOnlyItsOwnPixels) {
  // A swatch of side by side pixels under a view that stretches, shears and squeezes: the
  // shape mapped back and forth reaches tens of thousands of rows past it, and so does each
  // hatch line. Only the swatch's rows (and a pixel or two) are scanned, in well under a
  // second each.
  struct Case {
    const char* what;
    geometry::AffineMatrix view;
    int32_t side;
    HatchEntry entries[2];
    uint16_t count;
    uint16_t deviceStyle;  // a device hatch instead, when the entries are none
  };
  const Case cases[] = {
      {"sheared lines",
       {100.25, 43, 0, 3 / 256.0, 0, 0},
       49,
       {{kHatchLineFamily, 0, 1, 0, 0, 0}, {kHatchLineFamily, 0, 3, 0, 1, 0}},
       2,
       0},
      {"turned lines",
       {0.25, 100, 0, 3 / 256.0, 0, 0},
       49,
       {{kHatchLineFamily, 300, 2, 0, 0, 0}, {kHatchLineFamily, 1350, 1, 0, 0, 0}},
       2,
       0},
      {"wide dashed lines",
       {96, 0, 40, 1 / 256.0, 0, 0},
       56,
       {{kHatchLineFamily, 450, 2, 3, 0, 2}, {kHatchLineFamily, 900, 1, 0, 0, 1}},
       2,
       0},
      {"device diagonals", {100.25, 43, 0, 3 / 256.0, 0, 0}, 40, {}, 0, 5},
      {"device cross", {0.25, 100, 0, 3 / 256.0, 0, 0}, 40, {}, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRenderContext scan;
    auto* target = new CScanDevice();
    ASSERT_EQ(scan.AttachDevice(target), 1);
    scan.SetClipRectDevice({0, 0, c.side, c.side});
    scan.SetViewToDevice(c.view);
    geometry::AffineMatrix back;
    geometry::InvertMatrix(back, c.view);
    BoundsL swatch = {0, 0, c.side, c.side};
    geometry::TransformRect(swatch, back);
    const CPatternFill fill =
        c.count ? CPatternFill(c.entries, c.count, MakeRgbColor(1, 0, 0), MakeRgbColor(200, 0, 0))
                : CPatternFill(c.deviceStyle);
    scan.SetLineFill(StockInvisibleLine(), false);
    scan.SetInteriorFill(&fill, false);
    scan.SetFlags(RCFLAG_OUTPUT);
    const auto start = testkit::ThreadCpuClock::now();
    ASSERT_EQ(scan.DrawRectangle(swatch), 1);
    const double seconds =
        std::chrono::duration<double>(testkit::ThreadCpuClock::now() - start).count();
    scan.SetInteriorFill(nullptr, false);
    EXPECT_LT(seconds, 0.5);
    ASSERT_GT(target->pieces, 0u);
    // The pieces stay within the swatch and the two pixels around it fills may paint.
    EXPECT_GE(target->reached.left, -2);
    EXPECT_GE(target->reached.top, -2);
    EXPECT_LE(target->reached.right, c.side + 2);
    EXPECT_LE(target->reached.bottom, c.side + 2);
  }
}

TEST_F(FillPaintTest, GradientUnderASteepViewScansOnlyItsOwnPixels) {
  // Gradients of every kind in a swatch under views that stretch, shear and squeeze:
  // the bands and rings cover the whole shape mapped back and forth, tens of thousands of
  // rows past the swatch. Painting through the clip path scans only the swatch's rows (and a
  // pixel or two), in well under a second each, and still covers the swatch.
  struct Case {
    const char* what;
    geometry::AffineMatrix view;
    uint16_t kind;  // 0 linear, 1 elliptical, 2 square
    uint16_t angle;
    uint16_t caps;  // device capabilities beyond the plain ones
  };
  const geometry::AffineMatrix sheared{100.25, 43, 0, 3 / 256.0, 0, 0};
  const geometry::AffineMatrix leaning{8, 3, 0, 0.25, 0, 0};
  const geometry::AffineMatrix squeezed{30, 0, 0, 0.1, 0, 0};
  const Case cases[] = {
      {"linear, sheared", sheared, 0, 0, 0},
      {"linear at 30 degrees, leaning", leaning, 0, 300, 0},
      {"linear upright, squeezed", squeezed, 0, 900, 0},
      {"elliptical, sheared", sheared, 1, 0, 0},
      {"elliptical with wide lines, leaning", leaning, 1, 0, DEVCAPS_WIDE_LINES},
      {"square, sheared", sheared, 2, 0, 0},
      {"square at 30 degrees, squeezed", squeezed, 2, 300, 0},
  };
  constexpr int32_t side = 49;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRenderContext scan;
    auto* target = new CScanDevice();
    SetDevCap(target->m_caps, static_cast<DevCap>(c.caps), c.caps != 0);
    ASSERT_EQ(scan.AttachDevice(target), 1);
    scan.SetClipRectDevice({0, 0, side, side});
    scan.SetViewToDevice(c.view);
    geometry::AffineMatrix back;
    geometry::InvertMatrix(back, c.view);
    BoundsL swatch = {0, 0, side, side};
    geometry::TransformRect(swatch, back);
    GradientSpec spec;
    InitGradientSpec(MakeRgbColor(250, 10, 10), MakeRgbColor(10, 10, 250), c.kind, 0, 30, 60,
                     c.angle, 3, spec);
    const CGradientFill fill(spec);
    scan.SetLineFill(StockInvisibleLine(), false);
    scan.SetInteriorFill(&fill, false);
    scan.SetFlags(RCFLAG_OUTPUT);
    const auto start = testkit::ThreadCpuClock::now();
    ASSERT_EQ(scan.DrawRectangle(swatch), 1);
    const double seconds =
        std::chrono::duration<double>(testkit::ThreadCpuClock::now() - start).count();
    scan.SetInteriorFill(nullptr, false);
    EXPECT_LT(seconds, 0.5);
    ASSERT_GT(target->pieces, 0u);
    EXPECT_GE(target->reached.left, -2);
    EXPECT_GE(target->reached.top, -2);
    EXPECT_LE(target->reached.right, side + 2);
    EXPECT_LE(target->reached.bottom, side + 2);
    // The swatch is covered to within a pixel of its edges (the shape's corners are rounded
    // in the view's units).
    EXPECT_LE(target->reached.left, 1);
    EXPECT_LE(target->reached.top, 1);
    EXPECT_GE(target->reached.right, side - 2);
    EXPECT_GE(target->reached.bottom, side - 2);
  }
}

class FillPicture : public test::PictureTest {};

TEST_F(FillPicture, HatchOfTwoFamilies) {
  COffscreenContext ctx;
  MakeOffscreen(ctx);
  const HatchEntry entries[] = {{kHatchLineFamily, 300, 14, 0, 0, 0},
                                {kHatchLineFamily, 1200, 24, 4, 6, 0}};
  CPatternFill fill(entries, 2, MakeRgbColor(20, 90, 40), MakeRgbColor(250, 240, 200));
  ctx.SetInteriorFill(&fill, false);
  ctx.SetLineFill(StockBlackLine(), false);
  ASSERT_EQ(ctx.DrawStar({128, 128}, {128, 10}, 6, 60), 1);
  ExpectReference(ctx, "hatch_fill");
}

TEST_F(FillPicture, ImageFillTiles) {
  COffscreenContext ctx;
  MakeOffscreen(ctx);
  BitmapRef bitmap;
  CreateBitmapRef(20, 20, 1, 32, nullptr, bitmap);
  FillBitmapRect({0, 0, 19, 19}, MakeRgbColor(240, 200, 40), bitmap);
  FillBitmapRect({0, 0, 9, 9}, MakeRgbColor(40, 60, 200), bitmap);
  FillBitmapRect({10, 10, 19, 19}, MakeRgbColor(200, 40, 60), bitmap);
  CImageFill fill(false, 100, false);
  fill.TakeImage(CreateBitmapImageRef(bitmap, true));
  ctx.SetInteriorFill(&fill, false);
  ctx.SetLineFill(StockBlackLine(), false);
  ASSERT_EQ(ctx.DrawEllipse({20, 40, 236, 216}), 1);
  ExpectReference(ctx, "image_fill");
}

// Keeps the colour of the last fill of each pixel of a small grid (red, green, blue).
class CGridDevice : public COutputDevice {
 public:
  CGridDevice(int32_t dpi, int32_t side) : side(side), pixels(size_t(side) * side, 0xFFFFFF) {
    m_caps.logPixelsX = m_caps.logPixelsY = dpi;
    m_caps.horzRes = m_caps.vertRes = 1024;
  }
  int16_t FillRect(const BoundsL& rect, const DrawState& state) override {
    ++calls;
    const ColorSpec* color = state.fill ? state.fill->GetForeColor() : nullptr;
    const uint32_t rgb =
        color ? uint32_t(color->value[0]) << 16 | color->value[1] << 8 | color->value[2] : 0;
    for (int32_t y = std::max(rect.top, 0); y <= std::min(rect.bottom, side - 1); ++y) {
      for (int32_t x = std::max(rect.left, 0); x <= std::min(rect.right, side - 1); ++x) {
        pixels[size_t(y) * side + x] = rgb;
      }
    }
    return 1;
  }
  void SetPixel(geometry::PointL p, const ColorSpec& c) override {
    if (p.x >= 0 && p.y >= 0 && p.x < side && p.y < side) {
      pixels[size_t(p.y) * side + p.x] = uint32_t(c.value[0]) << 16 | c.value[1] << 8 | c.value[2];
    }
  }

  int32_t side;
  std::vector<uint32_t> pixels;
  uint64_t calls = 0;
};

// The swatch painted with the fill: the device square under the view, on a grid device of
// the resolution; with reference, on one that draws wide lines itself and so has every line
// drawn. The pixels, and how often the abort callback was asked (after each line and each
// polygon of a wide line's stroke).
std::pair<std::vector<uint32_t>, uint64_t> PaintSwatch(const CInteriorFill& fill,
                                                       const geometry::AffineMatrix& view,
                                                       int32_t dpi, int32_t side, bool reference) {
  auto* device = new CGridDevice(dpi, side);
  const foundation::SharedRef<CGridDevice> hold(device);
  if (reference) SetDevCap(device->m_caps, DEVCAPS_WIDE_LINES, true);
  CRenderContext scan;
  EXPECT_EQ(scan.AttachDevice(device), 1);
  scan.SetClipRectDevice({0, 0, side, side});
  scan.SetViewToDevice(view);
  geometry::AffineMatrix back;
  geometry::InvertMatrix(back, view);
  BoundsL swatch = {0, 0, side, side};
  geometry::TransformRect(swatch, back);
  scan.SetLineFill(StockInvisibleLine(), false);
  scan.SetInteriorFill(&fill, false);
  scan.SetFlags(RCFLAG_OUTPUT);
  static uint64_t asked;
  asked = 0;
  scan.SwapHookField([](CRenderContext*) -> int16_t { return ++asked > 0; });
  EXPECT_EQ(scan.DrawRectangle(swatch), 1);
  scan.SetInteriorFill(nullptr, false);
  return {device->pixels, asked};
}

// Hatch lines far wider than the swatch, a pixel apart: each covers the swatch whole, so the
// picture is the one a solid fill of the shape gives, and it is painted by a line or two
// instead of the hundreds that cross the swatch (under a squeezed view that took a second).
TEST_F(FillPaintTest, WideLinesThatCoverTheSwatchPaintItOnce) {
  struct Case {
    const char* what;
    geometry::AffineMatrix view;
    HatchEntry entry;
  };
  const Case cases[] = {
      {"plain", {1, 0, 0, 1, 0, 0}, {kHatchLineFamily, 0, 1, 20000, 0, 0}},
      {"turned", {1, 0, 0, 1, 0, 0}, {kHatchLineFamily, 300, 1, 20000, 0, 0}},
      {"squeezed and sheared", {8, 1, 0, 0.25, 0, 0}, {kHatchLineFamily, 456, 1, 30000, 0, 0}},
  };
  constexpr int32_t side = 96;
  const ColorSpec ink = MakeRgbColor(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto paint = [&](const CInteriorFill& fill) {
      auto* device = new CGridDevice(96, side);
      const foundation::SharedRef<CGridDevice> hold(device);
      CRenderContext scan;
      EXPECT_EQ(scan.AttachDevice(device), 1);
      scan.SetClipRectDevice({0, 0, side, side});
      scan.SetViewToDevice(c.view);
      geometry::AffineMatrix back;
      geometry::InvertMatrix(back, c.view);
      BoundsL swatch = {0, 0, side, side};
      geometry::TransformRect(swatch, back);
      scan.SetLineFill(StockInvisibleLine(), false);
      scan.SetInteriorFill(&fill, false);
      scan.SetFlags(RCFLAG_OUTPUT);
      EXPECT_EQ(scan.DrawRectangle(swatch), 1);
      scan.SetInteriorFill(nullptr, false);
      return std::make_pair(device->pixels, device->calls);
    };
    CPatternFill hatch(&c.entry, 1, ink, MakeRgbColor(200, 0, 0));
    hatch.SetFlags(0);
    const auto [lines, calls] = paint(hatch);
    const auto [solid, solidCalls] = paint(CSolidFill(ink, FILLRULE_ALTERNATE));
    // The same pixels, but for a few on the shape's slanted edges, where the lines' outline
    // and the shape's meet the pixel centres apart.
    size_t differ = 0;
    for (size_t i = 0; i < lines.size(); ++i) differ += lines[i] != solid[i];
    EXPECT_LE(differ, size_t(side));
    EXPECT_GT(std::count(lines.begin(), lines.end(), 0x010203u), side * side / 4);
    EXPECT_LE(calls, 4 * solidCalls);
  }
}

// Wide lines that each cover the swatch: only the first of them is drawn, and the swatch
// shows what every line drawn gives (a device that draws wide lines itself has them all drawn,
// the reference here). A line turned under the view gets a long thin pen whose ends are cut
// aslant: a short one leaves a corner of the swatch to the lines after it. A dashed line of a
// huge pen covers the swatch with one dash (the round dot each line of dash style 2 starts
// with, or a dash of style 20 under the squeezed view).
TEST_F(FillPaintTest, WideLinesCoveringTheSwatchPaintWhatAllOfThemPaint) {
  struct Case {
    const char* what;
    geometry::AffineMatrix view;
    int32_t side;
    HatchEntry entry;
    bool fewer;  // whether lines are left out
  };
  const Case cases[] = {
      {"turned, cut aslant",
       {1, -1 / 256.0, 0, 1.03125, 0, 0},
       55,
       {kHatchLineFamily, 450, 1, 1003, 0, 0},
       false},
      {"turned, a dash style of no pattern",
       {1, -1 / 256.0, 0, 1.03125, 0, 0},
       55,
       {kHatchLineFamily, 450, 1, 1003, 0, 255},
       false},
      {"plain", {1, 0, 0, 1, 0, 0}, 96, {kHatchLineFamily, 0, 1, 20000, 0, 0}, true},
      {"squeezed and sheared",
       {8, 1, 0, 0.25, 0, 0},
       96,
       {kHatchLineFamily, 456, 1, 30000, 0, 0},
       true},
      {"dashed: a dot at each line's start",
       {1, 0, 0, 1, 0, 0},
       96,
       {kHatchLineFamily, 0, 1, 20000, 0, 2},
       true},
      {"dashed, squeezed and sheared",
       {8, 1, 0, 0.25, 0, 0},
       96,
       {kHatchLineFamily, 456, 1, 30000, 0, 20},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPatternFill hatch(&c.entry, 1, MakeRgbColor(1, 2, 3), MakeRgbColor(200, 0, 0));
    hatch.SetFlags(PATTERNFLAG_OPAQUE);
    const auto [pixels, asked] = PaintSwatch(hatch, c.view, 96, c.side, false);
    const auto [all, allAsked] = PaintSwatch(hatch, c.view, 96, c.side, true);
    EXPECT_EQ(pixels, all);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0x010203u), 0);
    if (c.fewer) {
      EXPECT_LT(asked * 10, allAsked);
    } else {
      EXPECT_LE(asked, allAsked);
    }
  }
}

// Stored hatches under steep views, each painted as every line drawn paints it. The bytes:
// the device's resolution, the view's linear part in 256ths and the swatch's side, then the
// stored fill.
// - A view that stretches the lines far past the device's coordinates: drawing has each
//   line's far end stop at their range, so a line judged by where it would run seems to cover
//   the swatch while the one drawn runs beside its corner (two pixels lost on the left edge).
// - Lines a pixel apart whose nib, 262 pixels wide and 3.6 million tall, reaches the swatch
//   from far above and below it: their bands slide across it by a twentieth of a pixel a line,
//   four thousand of them before one covers it and as many after (a second to paint). The one
//   that covers it is drawn alone.
// - The same with a nib 86 pixels wide, so that no band covers the swatch: sixteen thousand
//   bands, each one of four polygons moved by whole pixels, and for each run of lines that meet
//   the swatch's rows with the same two edges of the polygon the first and last ones drawn.
TEST_F(FillPaintTest, StoredHatchesUnderSteepViewsPaintWhatAllOfThemPaint) {
  static const uint8_t pastTheRange[] = {
      0x00, 0x04, 0x01, 0x00, 0x00, 0x39, 0x00, 0x00, 0x02, 0x00, 0xf3, 0x03, 0x00, 0x0a,
      0x3d, 0x01, 0x00, 0x06, 0x00, 0x5d, 0x00, 0x00, 0x00, 0x43, 0x93, 0xff, 0x41, 0xf3,
      0x0b, 0x00, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x02, 0x03, 0x0a, 0x3d, 0x01,
      0x00, 0x00, 0x06, 0x0a, 0x00, 0x02, 0x00, 0x00, 0x34, 0x00, 0x00, 0x7e, 0x7e, 0x7e,
      0x03, 0x3d, 0x01, 0x00, 0x37, 0x00, 0x00, 0x06, 0x00, 0x00, 0xfa};
  static const uint8_t slidingBands[] = {
      0x00, 0x00, 0x01, 0x00, 0x00, 0x39, 0x02, 0x00, 0x02, 0x44, 0xc3, 0x03, 0x00,
      0x0a, 0x3d, 0x01, 0x00, 0x06, 0x00, 0x00, 0x5d, 0xff, 0x1a, 0x3d, 0xff, 0x2e,
      0x33, 0x00, 0x80, 0x32, 0x00, 0x06, 0x00, 0x00, 0x33, 0x00, 0xea, 0xea, 0xea,
      0x00, 0x02, 0x44, 0xc3, 0x03, 0x00, 0x0a, 0x3d, 0x01, 0xea, 0xea, 0xea, 0xea,
      0xea, 0xea, 0xea, 0xea, 0xea, 0xea, 0xea, 0x5d, 0x6a, 0x00, 0x0a, 0xfa};
  static const uint8_t slidingNarrowBands[] = {
      0x00, 0x00, 0x01, 0x00, 0x00, 0x39, 0x00, 0x00, 0x02, 0x44, 0xc3, 0x03, 0x00, 0x0a,
      0x3d, 0x01, 0x00, 0x06, 0x00, 0x92, 0x01, 0xf5, 0x1a, 0x3d, 0xff, 0x2e, 0x13, 0x00,
      0x80, 0x31, 0x00, 0x06, 0x00, 0x00, 0x33, 0x00, 0xea, 0xea, 0xea, 0x00, 0x02, 0x44,
      0xc3, 0x03, 0x06, 0x0a, 0x3d, 0x01, 0xea, 0xea, 0xea, 0xea, 0x00, 0x00, 0xfa};
  struct Case {
    const char* what;
    std::span<const uint8_t> stored;
    uint64_t fewerBy;  // how many times fewer the abort callback is asked, 0 for no bound
  };
  const Case cases[] = {{"ends past the device's range", pastTheRange, 0},
                        {"bands sliding across the swatch", slidingBands, 500},
                        {"narrow bands sliding across the swatch", slidingNarrowBands, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    foundation::ByteReader in(c.stored.data(), uint32_t(c.stored.size()));
    const int32_t dpi = int16_t(in.ReadU16());
    double m[4];
    for (double& v : m) v = in.ReadI16() / 256.0;
    const int32_t side = in.ReadU8();
    const std::unique_ptr<CInteriorFill> fill = ReadInteriorFill(in);
    ASSERT_TRUE(fill);
    const geometry::AffineMatrix view{m[0], m[1], m[2], m[3], 0, 0};
    const auto [pixels, asked] = PaintSwatch(*fill, view, dpi, side, false);
    const auto [all, allAsked] = PaintSwatch(*fill, view, dpi, side, true);
    EXPECT_EQ(pixels, all);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()), std::ssize(pixels));
    if (c.fewerBy) {
      EXPECT_LT(asked * c.fewerBy, allAsked) << asked << " of " << allAsked;
    }
  }
}

// Wide dotted lines a pixel apart under a squeezed view: each dot is three pixels square and
// every pixel of a dotted column is painted by three lines' dots, twelve thousand dots in
// all. Their outlines reach the scan converter as their corners, and the swatch shows
// columns of ink three pixels wide with a column of paper between them.
TEST_F(FillPaintTest, AWideDottedHatchAPixelApartPaintsColumnsOfDots) {
  constexpr int32_t side = 219;
  const geometry::AffineMatrix view{63 / 256.0, 0, 0, 3 / 256.0, 0, 0};
  auto* device = new CGridDevice(21344, side);
  const foundation::SharedRef<CGridDevice> hold(device);
  CRenderContext scan;
  ASSERT_EQ(scan.AttachDevice(device), 1);
  scan.SetClipRectDevice({0, 0, side, side});
  scan.SetViewToDevice(view);
  geometry::AffineMatrix back;
  geometry::InvertMatrix(back, view);
  BoundsL swatch = {0, 0, side, side};
  geometry::TransformRect(swatch, back);
  const HatchEntry dotted{kHatchLineFamily, 0, 1, 8, 0, 2};
  CPatternFill hatch(&dotted, 1, MakeRgbColor(1, 2, 3), MakeRgbColor(200, 0, 0));
  hatch.SetFlags(0);
  scan.SetLineFill(StockInvisibleLine(), false);
  scan.SetInteriorFill(&hatch, false);
  scan.SetFlags(RCFLAG_OUTPUT);
  const auto start = testkit::ThreadCpuClock::now();
  ASSERT_EQ(scan.DrawRectangle(swatch), 1);
  const double seconds =
      std::chrono::duration<double>(testkit::ThreadCpuClock::now() - start).count();
  scan.SetInteriorFill(nullptr, false);
  // About half a second of the thread's time in the sanitizer build (more on a loaded
  // machine); the merged outlines themselves are counted by the wide stroke tests.
  EXPECT_LT(seconds, 2.0);
  // The first dot is centred on the swatch's left edge, the next four pixels on.
  size_t wrong = 0;
  for (int32_t y = 1; y < side - 1; ++y) {
    for (int32_t x = 0; x < side - 1; ++x) {
      const uint32_t expected = x % 4 == 2 ? 0xFFFFFFu : 0x010203u;
      wrong += device->pixels[size_t(y) * side + x] != expected;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// Under a steep view an elliptical gradient's swatch is sliced into single rows, each crossed
// by hundreds of rings. Through the software clipper the rings then go in one pass each over
// all rows instead of one pass per row and ring: the picture is still the one that painting
// the swatch eight rows at a time (a few hundred passes each) gives.
TEST_F(FillPaintTest, AnEllipticalGradientUnderASteepViewPaintsAsInBandsOfRows) {
  constexpr int32_t side = 128;
  const geometry::AffineMatrix view{100.25, -1.0, 0.99609375, 1.17578125, 0, 0};
  geometry::AffineMatrix back;
  geometry::InvertMatrix(back, view);
  BoundsL swatch = {0, 0, side, side};
  geometry::TransformRect(swatch, back);
  GradientSpec spec;
  InitGradientSpec(MakeRgbColor(250, 10, 10), MakeRgbColor(10, 10, 250), 1, 0, 30, 60, 0, 1, spec);
  const CGradientFill fill(spec);
  auto paint = [&](CGridDevice* device, const BoundsL& clip) {
    CRenderContext scan;
    EXPECT_EQ(scan.AttachDevice(device), 1);
    scan.SetClipRectDevice(clip);
    scan.SetViewToDevice(view);
    scan.SetLineFill(StockInvisibleLine(), false);
    scan.SetInteriorFill(&fill, false);
    scan.SetFlags(RCFLAG_OUTPUT);
    EXPECT_EQ(scan.DrawRectangle(swatch), 1);
    scan.SetInteriorFill(nullptr, false);
  };
  auto* whole = new CGridDevice(24576, side);
  auto* rows = new CGridDevice(24576, side);
  const foundation::SharedRef<CGridDevice> holdWhole(whole), holdRows(rows);
  paint(whole, {0, 0, side, side});
  for (int32_t y = 0; y < side; y += 8) paint(rows, {0, y, side, y + 8});
  // Where both painted, the colours are the same but on seams, where they are a ring or two
  // apart; the edge of the painted wedge may differ by a pixel.
  const std::vector<uint32_t>& a = whole->pixels;
  const std::vector<uint32_t>& b = rows->pixels;
  size_t painted = 0, edge = 0, differ = 0;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    painted += a[i] != 0xFFFFFF;
    if (a[i] == b[i]) continue;
    if (a[i] == 0xFFFFFF || b[i] == 0xFFFFFF) {
      ++edge;
      continue;
    }
    ++differ;
    for (int shift : {0, 8, 16}) {
      worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
  }
  EXPECT_GT(painted, a.size() / 2);
  EXPECT_LE(edge, size_t(side));
  EXPECT_LT(differ, a.size() / 16);
  EXPECT_LE(worst, 8);
}

}  // namespace
}  // namespace graphics
