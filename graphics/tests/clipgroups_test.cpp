// Clip groups and compound outlines on a render context: clips in force until PopClip,
// nested clips, the software clipper's life, the overlap-removal pass, aborted collections,
// the outline's bounds entry, and the pixels of software-clipped drawing against the slow
// reference of the span engine's pixel rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "buildpaths/testpaths.h"
#include "geometry/flatten.h"
#include "geometry/path.h"
#include "graphics/bitmapref.h"
#include "graphics/engine.h"
#include "graphics/gradient.h"
#include "graphics/imageref.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/outputdevice.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/span_test_util.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using test::Contours;
using test::PixelSet;
using test::ReferenceRegion;

// Pixels are masked to their low 24 bits before being compared with this, so the top byte never
// matters.
constexpr uint32_t kWhite = 0xFFFFFF;

// Shared ground for the clip tests: a reference context on the screen, from which each test makes
// its off-screen context, and helpers that turn contours into paths, clips and sets of painted
// pixels. Tests compare those sets with a predicate or a reference region.
class ClipFixture : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    // The GDI device would clip single polygons with regions itself: these tests are the
    // software clipper's.
    Engine().settings.forceXISClipping = 1;
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
  }
  void TearDown() override {
    // The reference context lets go of the screen DC before that DC is deleted; the other order
    // would leave it holding a dead handle.
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
    Engine().settings.forceXISClipping = 0;
  }

  // An off-screen context in device coordinates, cleared to white.
  void MakeOffscreen(COffscreenContext& ctx, int32_t w, int32_t h) {
    // A failed ASSERT in a helper returns only from the helper, so the calling test would go on
    // with an unprepared context.
    ASSERT_TRUE(ctx.InitOffscreen(m_ref, w, h));
    ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
    Clear(ctx, w, h);
  }
  // Painted means any colour other than white, so white drawn over white goes unseen. A missing
  // surface gives an empty set, which looks the same as nothing painted.
  static PixelSet Painted(COffscreenContext& ctx) {
    platform::Surface* s = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
    PixelSet out;
    if (!s) return out;
    const platform::RgbImage img = platform::SurfaceToRgb(*s);
    for (int32_t y = 0; y < img.height; ++y)
      for (int32_t x = 0; x < img.width; ++x)
        if ((img.pixels[size_t(y) * img.width + x] & 0xFFFFFF) != kWhite) out.insert({x, y});
    return out;
  }
  // The device fills polygons by pixel centres: the rectangle's far edges are left out.
  static void Clear(CRenderContext& ctx, int32_t w, int32_t h) {
    CSolidFill white(MakeRgbColor(255, 255, 255), 1);
    ctx.FillRectangle({0, 0, w, h}, &white);
  }
  // Makes one polyline piece of each contour. When a piece can't be allocated, the path built so
  // far is returned without an error, so the failure tests may draw a shorter shape.
  static geometry::Path PathOf(const Contours& contours) {
    geometry::Path path;
    for (const auto& c : contours) {
      geometry::PathPiece* piece = geometry::AddPathPiece(path);
      if (!piece) break;  // memory ran out
      geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, c.data(), int32_t(c.size()), 1, 0,
                                        0, *piece);
    }
    return path;
  }
  static int16_t Draw(CRenderContext& ctx, const Contours& contours) {
    geometry::Path path = PathOf(contours);
    return ctx.DrawPath(path);
  }
  // A clip group of the contours, ended: the result of EndClipPath.
  static int16_t Clip(CRenderContext& ctx, const Contours& contours) {
    // Zero stands for both a group that could not begin and a clip that could not be applied; in
    // either case no PopClip is owed. Between begin and end the drawing is collected, not painted.
    if (!ctx.BeginClipPath(1, PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS)) return 0;
    Draw(ctx, contours);
    return ctx.EndClipPath(false);
  }
  // Far edges count differently by route. Through the software clipper they are inside, so a clip
  // of Rect(0, 0, 19, 39) lets columns 0 to 19 through; the device's own fill leaves them out, so
  // an unclipped Rect(0, 0, 39, 39) paints 39 x 39 pixels.
  static Contours Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {{{l, t}, {r, t}, {r, b}, {l, b}}};
  }
  static PixelSet Where(int32_t w, int32_t h, const std::function<bool(int64_t, int64_t)>& f) {
    PixelSet out;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (f(x, y)) out.insert({x, y});
    return out;
  }

  HDC m_screen = 0;
  CRenderContext m_ref;
  // The two black fills differ only in their fill rule, so a test picks the rule of a shape or a
  // clip by choosing the fill.
  CSolidFill m_black{MakeRgbColor(0, 0, 0), FILLRULE_ALTERNATE};
  CSolidFill m_blackWinding{MakeRgbColor(0, 0, 0), FILLRULE_WINDING};
};

TEST_F(ClipFixture, SoftwareClippedFillsMatchTheReference) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 64, 64);
  // Without a line, each painted pixel comes from the interior, which is all that the reference
  // region describes.
  ctx.SetLineFill(StockInvisibleLine(), false);
  // The seed is fixed and the standard defines this generator's output, so a failing round can be
  // repeated; the trace gives its number.
  std::mt19937 rng(515);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    Clear(ctx, 64, 64);
    const bool clipWinding = rng() & 1, winding = rng() & 1;
    Contours clip = test::RandomContours(rng, 2, 8, -4, 68);
    for (auto& c : clip) {
      while (c.size() < 4) c.push_back({int32_t(rng() % 64), int32_t(rng() % 64)});
    }
    const Contours shape = test::RandomContours(rng, 3, 9, -4, 68);
    // The clip takes its rule from the interior fill in force while the group is collected, so the
    // fill is set before Clip and changed for the shape afterwards.
    ctx.SetInteriorFill(clipWinding ? &m_blackWinding : &m_black, false);
    ASSERT_EQ(Clip(ctx, clip), 1);
    ASSERT_NE(ctx.SoftwareClipper(), nullptr);
    ctx.SetInteriorFill(winding ? &m_blackWinding : &m_black, false);
    EXPECT_EQ(Draw(ctx, shape), 1);
    EXPECT_EQ(ctx.PopClip(), 1);
    // The clipper lives only as long as a software clip is in force: popping the last one removes
    // it, so the next round starts without one.
    EXPECT_EQ(ctx.SoftwareClipper(), nullptr);
    const ReferenceRegion c(clip, clipWinding), s(shape, winding);
    // The shape and the clip may follow different rules, so each gets its own reference region,
    // and a pixel must be painted exactly when both contain it.
    EXPECT_EQ(Painted(ctx), Where(64, 64, [&](int64_t x, int64_t y) {
                return c.Inside(x, y) && s.Inside(x, y);
              }));
  }
}

TEST_F(ClipFixture, NestedGroupsIntersectAndPopBackToTheOuterClip) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 40, 40);
  ctx.SetInteriorFill(&m_black, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  const Contours outer = Rect(0, 0, 19, 39), inner = Rect(10, 10, 39, 29), all = Rect(0, 0, 39, 39);
  ASSERT_EQ(Clip(ctx, outer), 1);
  ASSERT_EQ(Clip(ctx, inner), 1);
  EXPECT_EQ(ctx.SoftwareClipper()->Nesting(), 2);
  Draw(ctx, all);
  // The outer clip allows columns 0 to 19 and the inner one columns 10 to 39 and rows 10 to 29, so
  // their intersection is x 10 to 19 and y 10 to 29.
  EXPECT_EQ(Painted(ctx), Where(40, 40, [](int64_t x, int64_t y) {
              return x >= 10 && x <= 19 && y >= 10 && y <= 29;
            }));
  EXPECT_EQ(ctx.PopClip(), 1);
  // The outer clip is still in force here and limits this clear too. That is enough, because the
  // pixels painted so far all lie inside it.
  Clear(ctx, 40, 40);
  Draw(ctx, all);
  EXPECT_EQ(Painted(ctx), Where(40, 40, [](int64_t x, int64_t) { return x <= 19; }));
  EXPECT_EQ(ctx.PopClip(), 1);
  EXPECT_EQ(ctx.SoftwareClipper(), nullptr);
  Clear(ctx, 40, 40);
  Draw(ctx, all);
  EXPECT_EQ(Painted(ctx).size(), 39u * 39u);  // unclipped: the device's own fill
}

TEST_F(ClipFixture, WideLinesAreClippedToo) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 40, 40);
  ctx.SetInteriorFill(StockInvisibleFill(), false);
  CWideLineFill wide;
  wide.widthX = wide.widthY = 7;
  ctx.SetLineFill(&wide, false);
  const Contours clip = Rect(10, 0, 29, 39);
  ASSERT_EQ(Clip(ctx, clip), 1);
  // The line runs the full width of the bitmap, well past the clip's columns 10 to 29 on both
  // sides, so an unclipped line would show at once.
  const PointL line[2] = {{0, 20}, {39, 20}};
  EXPECT_EQ(ctx.DrawPolyline(line, 2, false), 1);
  EXPECT_EQ(ctx.PopClip(), 1);
  const PixelSet painted = Painted(ctx);
  // Without this check the loop below would also pass if the line had not been painted at all.
  EXPECT_FALSE(painted.empty());
  for (const auto& p : painted) {
    EXPECT_GE(p.first, 10);
    EXPECT_LE(p.first, 29);
  }
}

// Every kind of fill and line paints through the clipper, none past it: fills that paint
// themselves (hatches, images, gradients), dashed and wide lines, besides the solid ones.
TEST_F(ClipFixture, EveryKindOfFillAndLineStaysInsideTheClip) {
  // The colours named for the image, hatches and gradients avoid pure white, because Painted takes
  // white for unpainted and would miss a leak in that colour.
  BitmapRef bitmap;
  CreateBitmapRef(8, 8, 1, 32, nullptr, bitmap);
  FillBitmapRect({0, 0, 7, 7}, MakeRgbColor(240, 200, 40), bitmap);
  FillBitmapRect({0, 0, 3, 3}, MakeRgbColor(40, 60, 200), bitmap);
  CImageFill image(false, 100, false);
  image.TakeImage(CreateBitmapImageRef(bitmap, true));
  const HatchEntry lines[] = {{kHatchLineFamily, 300, 6, 0, 0, 0},
                              {kHatchLineFamily, 1200, 9, 0, 0, 0}};
  CPatternFill hatch(lines, 2, MakeRgbColor(20, 90, 40), MakeRgbColor(250, 240, 200));
  std::unique_ptr<CPatternFill> preset = NewPatternFill(40);
  ASSERT_NE(preset, nullptr);
  GradientSpec spec;
  InitGradientSpec(MakeRgbColor(250, 220, 40), MakeRgbColor(30, 40, 160), 0, 0, 0, 20, 300, 0,
                   spec);
  CGradientFill linear(spec);
  spec.kind = 1;
  CGradientFill elliptical(spec);
  spec.kind = 2;
  CGradientFill square(spec);
  const CSolidLineFill dashed(MakeRgbColor(200, 0, 0), 2);
  CWideLineFill wide;
  wide.widthX = wide.widthY = 9;
  wide.SetPaint(
      std::make_unique<CPatternFill>(lines, 2, MakeRgbColor(0, 0, 0), MakeRgbColor(255, 0, 0)));
  struct Case {
    const char* name;
    const CInteriorFill* fill;
    const CLineFill* line;
  } cases[] = {
      {"solid", &m_black, StockInvisibleLine()},
      {"hatch", &hatch, StockInvisibleLine()},
      {"preset pattern", preset.get(), StockInvisibleLine()},
      {"image", &image, StockInvisibleLine()},
      {"linear gradient", &linear, StockInvisibleLine()},
      {"elliptical gradient", &elliptical, StockInvisibleLine()},
      {"square gradient", &square, StockInvisibleLine()},
      {"dashed line", StockInvisibleFill(), &dashed},
      {"wide hatched line", StockInvisibleFill(), &wide},
  };
  // The slanted edges make this more than a rectangular clip and leave the four corners of the
  // bitmap outside it, where stray paint would land.
  const Contours diamond = {{{32, 2}, {62, 32}, {32, 62}, {2, 32}}};
  const ReferenceRegion inside(diamond, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COffscreenContext ctx;
    MakeOffscreen(ctx, 64, 64);
    // The clip is always collected with the plain black fill and no line; the fill and line under
    // test are set only once it is in force, so they can't change the clip's shape.
    ctx.SetInteriorFill(&m_black, false);
    ctx.SetLineFill(StockInvisibleLine(), false);
    ASSERT_EQ(Clip(ctx, diamond), 1);
    ASSERT_NE(ctx.SoftwareClipper(), nullptr);
    ctx.SetInteriorFill(c.fill, false);
    ctx.SetLineFill(c.line, false);
    // The rectangle and the line after it both reach beyond the bitmap, so whatever stops the
    // paint at the diamond must be the clip and not the shape's own edge.
    EXPECT_EQ(ctx.DrawRectangle({-20, -20, 84, 84}), 1);
    const PointL cross[2] = {{-10, 40}, {74, 20}};
    EXPECT_EQ(ctx.DrawPolyline(cross, 2, false), 1);
    ctx.SetInteriorFill(nullptr, false);
    ctx.SetLineFill(nullptr, false);
    EXPECT_EQ(ctx.PopClip(), 1);
    const PixelSet painted = Painted(ctx);
    // A fill that painted nothing would trivially stay inside the clip, so some pixels are
    // required. The threshold is low because a dashed line covers few.
    EXPECT_GT(painted.size(), 20u);
    size_t outside = 0;
    for (const auto& p : painted) outside += inside.Inside(p.first, p.second) ? 0 : 1;
    EXPECT_EQ(outside, 0u);
  }
}

// A device that clips to any collection by itself.
class ClippingDevice : public COutputDevice {
 public:
  // Answering 1 takes the clip over: the context then makes no software clipper, although the
  // fixture's setting forces one on the GDI device, and the matching PopClip goes to the device as
  // well.
  int16_t PushClip(PathCollection&, const DrawState&) override {
    ++pushes;
    return 1;
  }
  int16_t PopClip() override {
    ++pops;
    return 1;
  }
  int pushes = 0, pops = 0;
};

TEST_F(ClipFixture, ADeviceThatClipsNeverGetsAClipper) {
  CRenderContext ctx;
  auto* device = new ClippingDevice;
  ASSERT_EQ(ctx.AttachDevice(device), 1);
  ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
  EXPECT_EQ(Clip(ctx, Rect(0, 0, 5, 5)), 1);
  EXPECT_EQ(ctx.SoftwareClipper(), nullptr);
  EXPECT_EQ(device->pushes, 1);
  EXPECT_EQ(ctx.PopClip(), 1);
  EXPECT_EQ(device->pops, 1);
  // A device-only clip that the device refuses is not done in software.
  COffscreenContext gdi;
  MakeOffscreen(gdi, 8, 8);
  // PATHCOLL_DEVICE_CLIP rules out the software fallback, so the refusal comes back as 0 from
  // EndClipPath and there is nothing to pop.
  ASSERT_TRUE(gdi.BeginClipPath(1, PATHCOLL_AREAS | PATHCOLL_DEVICE_CLIP));
  Draw(gdi, Rect(0, 0, 3, 3));
  EXPECT_EQ(gdi.EndClipPath(false), 0);
  EXPECT_EQ(gdi.SoftwareClipper(), nullptr);
}

TEST_F(ClipFixture, TheOverlapPassHidesWhatLaterShapesWouldPaintOverEarlierOnes) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 30, 30);
  ctx.SetInteriorFill(&m_black, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  ASSERT_EQ(ctx.BeginSoftwareClip(), 1);
  // The pass does not nest: a second begin is refused with 0 and leaves the first running, so a
  // single end closes it.
  EXPECT_EQ(ctx.BeginSoftwareClip(), 0);
  ASSERT_NE(ctx.SoftwareClipper(), nullptr);
  EXPECT_EQ(ctx.SoftwareClipper()->GetMode(), 0x30);  // (0x13 AND 0x40) OR 0x30
  EXPECT_TRUE(ctx.GetFlags() & RCFLAG_OVERLAP_PASS);
  // Once painted, the square is shut out of later drawing, which is why the clear that follows
  // can't erase it.
  Draw(ctx, Rect(0, 0, 9, 9));
  Clear(ctx, 30, 30);  // the clear is clipped too: it paints around the first square
  EXPECT_EQ(Painted(ctx), Where(30, 30, [](int64_t x, int64_t y) { return x <= 9 && y <= 9; }));
  CSolidFill white(MakeRgbColor(255, 255, 255), 1);
  EXPECT_EQ(ctx.EndSoftwareClip(), 1);
  EXPECT_EQ(ctx.EndSoftwareClip(), 0);
  EXPECT_FALSE(ctx.GetFlags() & RCFLAG_OVERLAP_PASS);
  EXPECT_EQ(ctx.SoftwareClipper(), nullptr);
  // With the pass ended the same clear reaches every pixel, the first square included.
  Clear(ctx, 30, 30);
  EXPECT_TRUE(Painted(ctx).empty());
}

TEST_F(ClipFixture, AnAbortedCollectionLeavesNothing) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 20, 20);
  ctx.SetInteriorFill(&m_black, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  // Taken before the group begins, to check later that the bounds stack is back at the same depth.
  const uint16_t depth = ctx.BoundsDepth();
  ASSERT_EQ(ctx.BeginClipPath(1, 3), 1);
  // Begin answers with the nesting level. The inner begin adds no bounds entry of its own, so
  // after two begins the stack is only one deeper.
  EXPECT_EQ(ctx.BeginClipPath(1, 3), 2);
  EXPECT_EQ(ctx.ClipTransformMark(), -1);
  EXPECT_EQ(ctx.BoundsDepth(), depth + 1);
  Draw(ctx, Rect(0, 0, 3, 3));
  EXPECT_TRUE(Painted(ctx).empty());  // nothing is drawn while collecting
  // Aborting drops the whole collection, not just the innermost level: one call undoes both
  // begins, so the next end finds nothing open and returns 0.
  EXPECT_EQ(ctx.EndClipPath(true), 1);
  EXPECT_EQ(ctx.ClipCollection(), nullptr);
  // The mark is also -1 while a group is open with no transform pushed, as above, so -1 alone does
  // not tell whether one is being collected.
  EXPECT_EQ(ctx.ClipTransformMark(), -1);
  EXPECT_EQ(ctx.BoundsDepth(), depth);
  EXPECT_EQ(ctx.SoftwareClipper(), nullptr);
  EXPECT_EQ(ctx.EndClipPath(false), 0);
  Draw(ctx, Rect(0, 0, 19, 19));
  EXPECT_EQ(Painted(ctx).size(), 19u * 19u);
}

TEST_F(ClipFixture, AnEmptyGroupClipsToItsTwoPixels) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 10, 10);
  ctx.SetInteriorFill(&m_black, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  ASSERT_EQ(ctx.BeginClipPath(1, 3), 1);
  // A group in which nothing was drawn still succeeds as a clip. It does not switch clipping off
  // but lets through only the two pixels checked below, and it owes a PopClip like any other.
  ASSERT_EQ(ctx.EndClipPath(false), 1);
  Draw(ctx, Rect(0, 0, 9, 9));
  EXPECT_EQ(Painted(ctx), (PixelSet{{0, 0}, {0, 1}}));
  EXPECT_EQ(ctx.PopClip(), 1);
}

TEST_F(ClipFixture, CompoundOutlinesAreFilledOnlyWhenTheyEncloseAreas) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 30, 30);
  CSolidFill red(MakeRgbColor(255, 0, 0), 1);
  CSolidLineFill black(MakeRgbColor(0, 0, 0), 0);
  ctx.SetInteriorFill(&red, false);
  ctx.SetLineFill(&black, false);
  // Rect returns a list with a single contour, so index 0 takes that contour and the ring becomes
  // two contours of one path. Under the fill's even-odd rule the inner one is a hole.
  const Contours ring = {Rect(2, 2, 27, 27)[0], Rect(10, 10, 19, 19)[0]};
  for (const uint16_t flags : {2, 3}) {
    SCOPED_TRACE(flags);
    Clear(ctx, 30, 30);
    // With 0 as the first argument the collected outline is drawn when the group ends and no clip
    // is left behind, so no PopClip follows.
    ASSERT_EQ(ctx.BeginClipPath(0, flags), 1);
    Draw(ctx, ring);
    EXPECT_EQ(ctx.EndClipPath(false), 1);
    EXPECT_EQ(ctx.ClipCollection(), nullptr);
    platform::Surface* s = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
    const platform::RgbImage img = platform::SurfaceToRgb(*s);
    // The row length is the bitmap's width of 30. These pixels keep red in the high byte, so pure
    // red reads 0xFF0000, the reverse of a COLORREF.
    auto at = [&](int x, int y) { return img.pixels[size_t(y) * 30 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(2, 15), 0u);       // the outline
    EXPECT_EQ(at(10, 15), 0u);      // the hole's outline
    EXPECT_EQ(at(15, 15), kWhite);  // the hole
    // Bit 0 of the flags decides whether the outline encloses areas: with 3 the ring between the
    // outlines is red, with 2 only the black lines are drawn and it stays white.
    EXPECT_EQ(at(5, 15), flags & 1 ? 0xFF0000u : kWhite);
  }
}

TEST_F(ClipFixture, NestedGroupsDrawNothingUntilTheOutermostEnd) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 20, 20);
  ctx.SetInteriorFill(&m_black, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  geometry::Path collected;
  // With no group open there is nothing collected, and the answer is 0.
  EXPECT_EQ(ctx.GetCollectedPath(collected, geometry::FlattenParams{}), 0);
  ASSERT_EQ(ctx.BeginClipPath(0, 3), 1);
  ASSERT_EQ(ctx.BeginClipPath(0, 3), 2);
  Draw(ctx, Rect(2, 2, 9, 9));
  // Ending the inner group succeeds but only steps back a level: its rectangle stays in the shared
  // collection, and the next Draw still adds to it.
  EXPECT_EQ(ctx.EndClipPath(false), 1);
  Draw(ctx, Rect(12, 12, 17, 17));
  EXPECT_TRUE(Painted(ctx).empty());
  ASSERT_EQ(ctx.GetCollectedPath(collected, geometry::FlattenParams{}), 1);
  EXPECT_EQ(collected.count(), 2);  // one closed group per rectangle
  EXPECT_NE(ctx.ClipCollection(), nullptr);
  EXPECT_EQ(ctx.EndClipPath(false), 1);
  EXPECT_EQ(ctx.ClipCollection(), nullptr);
  // Both rectangles, filled once as one shape by the device.
  const PixelSet painted = Painted(ctx);
  EXPECT_TRUE(painted.count({5, 5}));
  EXPECT_TRUE(painted.count({14, 14}));
  // This pixel lies between the two rectangles, so the collection was filled as two separate
  // shapes and not as their common bounds.
  EXPECT_FALSE(painted.count({10, 10}));
}

TEST_F(ClipFixture, TheBoundsEntryGrowsInTheCoordinatesOfTheOutermostBegin) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 10, 10);
  // The device-coordinate flag is cleared so that the pushed transforms take effect.
  ctx.SetFlags(ctx.GetFlags() & ~RCFLAG_DEVICE_COORDS);
  geometry::AffineMatrix shift = geometry::kIdentityMatrix;
  shift.dx = 1000;  // a translation the outline's bounds must not include
  ASSERT_EQ(ctx.PushTransform(shift), 1);
  ASSERT_EQ(ctx.BeginClipPath(1, 3), 1);
  // The mark is the position of the topmost transform at the outermost begin: one transform had
  // been pushed, so it is 0.
  EXPECT_EQ(ctx.ClipTransformMark(), 0);
  geometry::AffineMatrix move = geometry::kIdentityMatrix;
  move.dx = 100;
  ASSERT_EQ(ctx.PushTransform(move), 1);
  Draw(ctx, Rect(0, 0, 10, 10));
  ASSERT_NE(ctx.TopBounds(), nullptr);
  // Only what was pushed after the begin counts: 0 to 10 moved by 100 gives 100 to 110, not 1100
  // to 1110.
  EXPECT_EQ(*ctx.TopBounds(), (BoundsL{100, 0, 110, 10}));
  ASSERT_EQ(ctx.PopTransform(), 1);
  Draw(ctx, Rect(50, 50, 60, 60));
  // With the inner transform popped the second rectangle enters unmoved, and the entry grows to
  // the union: left falls to 50 and bottom rises to 60, while top 0 and right 110 stay from the
  // first.
  EXPECT_EQ(*ctx.TopBounds(), (BoundsL{50, 0, 110, 60}));
  EXPECT_EQ(ctx.EndClipPath(true), 1);
  ctx.PopTransform();
}

// Every global allocation of a clip group made to fail in turn: a clip that was not
// applied returns 0 and needs no PopClip, and the context ends every round as it began.
TEST_F(ClipFixture, FailedAllocationsLeaveNoClipAndABalancedStack) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 20, 20);
  ctx.SetInteriorFill(&m_black, false);
  ctx.SetLineFill(StockInvisibleLine(), false);
  const uint16_t depth = ctx.BoundsDepth();
  bool finished = false;
  int failures = 0;
  // Each round fails a later allocation than the one before. The first round in which nothing
  // fails shows that the whole sequence has been covered and ends the loop; the limit of 200 only
  // keeps it from running on.
  for (int n = 1; n < 200 && !finished; ++n) {
    SCOPED_TRACE(n);
    Clear(ctx, 20, 20);
    // The fault is armed after the clear, so the count starts with the clip group's own
    // allocations.
    platform::FailNth(platform::FAULT_GLOBAL_ALLOC, n);
    const int16_t outer = Clip(ctx, Rect(0, 0, 9, 19));
    const int16_t inner = Clip(ctx, Rect(5, 5, 19, 14));
    Draw(ctx, Rect(0, 0, 19, 19));
    // This has to be read before the pops, since the clipper goes away with the last one. It
    // catches a round in which both clips were applied but an allocation failed during the
    // drawing.
    const bool failed = ctx.SoftwareClipper() && ctx.SoftwareClipper()->Failed();
    // Each pop answers one Clip that returned nonzero, the inner one first. Popping after a failed
    // Clip would take off a clip that belongs to somebody else.
    if (inner) {
      EXPECT_EQ(ctx.PopClip(), 1);
    }
    if (outer) {
      EXPECT_EQ(ctx.PopClip(), 1);
    }
    // Cleared before the checks, so that a fault not yet used up can't strike in the next round.
    platform::ClearFaults();
    EXPECT_EQ(ctx.SoftwareClipper(), nullptr);
    EXPECT_EQ(ctx.ClipCollection(), nullptr);
    EXPECT_EQ(ctx.BoundsDepth(), depth);
    EXPECT_EQ(ctx.ClipTransformMark(), -1);
    if (outer && inner && !failed) {
      // Nothing failed: the clips were in force.
      EXPECT_EQ(Painted(ctx), Where(20, 20, [](int64_t x, int64_t y) {
                  // The intersection of columns 0 to 9 with 5 to 19, and of rows 0 to 19 with 5 to
                  // 14.
                  return x >= 5 && x <= 9 && y >= 5 && y <= 14;
                }));
      finished = true;
    } else {
      ++failures;
    }
  }
  EXPECT_TRUE(finished);
  // Makes sure that the faults really struck; otherwise the first round could finish and the
  // balance checks would have shown nothing.
  EXPECT_GT(failures, 5);
  // Far-heap failures (pieces, the saved-clip stack, the collection) keep the same balance.
  for (int n = 1; n < 80; ++n) {
    SCOPED_TRACE(n);
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    const int16_t outer = Clip(ctx, Rect(0, 0, 9, 19));
    const int16_t inner = Clip(ctx, Rect(5, 5, 19, 14));
    Draw(ctx, Rect(0, 0, 19, 19));
    if (inner) {
      EXPECT_EQ(ctx.PopClip(), 1);
    }
    if (outer) {
      EXPECT_EQ(ctx.PopClip(), 1);
    }
    platform::ClearFaults();
    EXPECT_EQ(ctx.SoftwareClipper(), nullptr);
    EXPECT_EQ(ctx.ClipCollection(), nullptr);
    EXPECT_EQ(ctx.BoundsDepth(), depth);
  }
}

TEST_F(ClipFixture, AStarClippedToAnEllipseMatchesItsReferenceImage) {
  COffscreenContext ctx;
  ASSERT_TRUE(ctx.InitOffscreen(m_ref, 256, 256));
  CSolidFill white(MakeRgbColor(255, 255, 255), 1);
  ctx.FillRectangle({0, 0, 256, 256}, &white);
  ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
  ASSERT_TRUE(ctx.BeginClipPath(1, PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS));
  ctx.DrawEllipse({20, 50, 236, 206});
  ASSERT_EQ(ctx.EndClipPath(false), 1);
  CSolidFill gold(MakeRgbColor(230, 180, 30), FILLRULE_ALTERNATE);
  CSolidLineFill dashed(MakeRgbColor(20, 40, 160), 1);
  ctx.SetInteriorFill(&gold, false);
  ctx.SetLineFill(&dashed, false);
  ctx.DrawStar({128, 128}, {128, 8}, 5, 50);
  EXPECT_EQ(ctx.PopClip(), 1);
  platform::Surface* surface = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
  ASSERT_NE(surface, nullptr);
  const std::string path = std::string(INKSTRA_TEST_DATA) + "/graphics/clipped_star.png";
  // With the variable set to 1 the test writes the image as the new reference and returns without
  // comparing, so such a run passes whatever was drawn.
  if (const char* u = std::getenv("INKSTRA_UPDATE_REFERENCES"); u && *u == '1') {
    ASSERT_TRUE(platform::WritePng(*surface, path));
    return;
  }
  platform::RgbImage expected;
  ASSERT_TRUE(platform::ReadPng(path, expected)) << path;
  const platform::RgbImage got = platform::SurfaceToRgb(*surface);
  // The sizes must agree before the loop below, which uses one index for both pixel arrays.
  ASSERT_EQ(got.width, expected.width);
  ASSERT_EQ(got.height, expected.height);
  int wrong = 0;
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    // The counter is touched only for a pixel that differs, so it counts every mismatch while only
    // the first ten are reported.
    if (got.pixels[i] != expected.pixels[i] && wrong++ < 10) {
      ADD_FAILURE() << "pixel " << i % 256 << "," << i / 256 << " is " << std::hex << got.pixels[i]
                    << " not " << expected.pixels[i];
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace graphics
