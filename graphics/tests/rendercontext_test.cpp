/*
 * Exercises the render context from its matrices, clips and bounds to complete drawings. Tests set
 * attributes, flags and transforms on a context, draw through it, and then read back the log of a
 * recording device, the gathered bounds or the pixels of an off-screen bitmap. In the logs a paint
 * is known by its red value, so the order of entries shows the order of painting. Attributes set
 * without the copy flag are only borrowed, and the tests keep those objects alive while they draw.
 */
#include "graphics/rendercontext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "geometry/path.h"
#include "geometry/tests/support/pathtext.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/testdevices.h"
#include "platform/surface.h"

namespace graphics {
namespace {

using geometry::AffineMatrix;
using geometry::BoundsL;

using RenderContextTest = test::EngineTest;

// Which slots own their object: l the line fill, e the line ends, i the interior fill, s the
// line style.
std::string Owned(const CRenderContext& ctx) {
  const CRenderContext::Attributes& a = ctx.AttributeSlots();
  // The letters come in the fixed order l, e, i, s, so one string comparison checks all four
  // slots. An empty string means that every slot holds a stock or borrowed object.
  std::string owned;
  if (a.lineFill.Owns()) owned += 'l';
  if (a.lineEnds.Owns()) owned += 'e';
  if (a.interiorFill.Owns()) owned += 'i';
  if (a.lineStyle.Owns()) owned += 's';
  return owned;
}

TEST(BuildDeviceMatrix, LetterPageAt300Dpi) {
  AffineMatrix m;
  // 2550 pixels at 300 per inch are 8.5 inches, or 215900 units at 25400 per inch; 3300 pixels are
  // 11 inches, or 279400 units. Each scale is pixels divided by units.
  ASSERT_TRUE(BuildDeviceMatrix(2550, 3300, 300, 300, 0, 0, 25400, false, m));
  EXPECT_DOUBLE_EQ(m.m11, 2550.0 / 215900.0);
  EXPECT_DOUBLE_EQ(m.m22, 3300.0 / 279400.0);
  EXPECT_EQ(m.m12, 0);
  EXPECT_EQ(m.dx, 0);
  // The page offset moves the origin; the metric form takes units per centimetre.
  ASSERT_TRUE(BuildDeviceMatrix(2550, 3300, 300, 300, 75, 50, 1000, true, m));
  // The divisor is the page width in units: pixels * 254 * units per centimetre over 300 * 100,
  // with half the divisor added to round. Here it comes to 21590, which is 21.59 cm.
  EXPECT_DOUBLE_EQ(m.m11, 2550.0 / ((2550LL * 254 * 1000 + 15000) / 30000));
  // The offset is in device pixels and is subtracted unscaled.
  EXPECT_EQ(m.dx, -75);
  EXPECT_EQ(m.dy, -50);
}

TEST(BuildDeviceMatrix, RefusesWhatWouldDivideByZero) {
  AffineMatrix m = geometry::kIdentityMatrix;
  // The last case has no zero among its arguments: one pixel at 30000 per inch with one unit per
  // inch is a page of 1/30000 unit, which rounds to 0 and would become the divisor.
  for (auto args : {std::array<int32_t, 5>{0, 3300, 300, 300, 25400},
                    std::array<int32_t, 5>{2550, 3300, 0, 300, 25400},
                    std::array<int32_t, 5>{2550, 3300, 300, -300, 25400},
                    std::array<int32_t, 5>{2550, 3300, 300, 300, 0},
                    std::array<int32_t, 5>{1, 1, 30000, 30000, 1}}) {
    EXPECT_FALSE(BuildDeviceMatrix(args[0], args[1], args[2], args[3], 0, 0, args[4], false, m));
  }
  // A refused call leaves the caller's matrix as it was.
  EXPECT_TRUE(geometry::IsIdentityMatrix(m));
}

TEST_F(RenderContextTest, NewContextAndSetterProtocol) {
  CRenderContext ctx;
  EXPECT_EQ(ctx.InteriorFill(), StockInvisibleFill());
  EXPECT_EQ(ctx.LineFill(), StockBlackLine());
  EXPECT_EQ(ctx.LineEnds(), StockNoLineEnds());
  EXPECT_EQ(ctx.LineStyle(), StockPlainStyle());
  EXPECT_EQ(ctx.GetFlags(), RCFLAG_OUTPUT);
  EXPECT_EQ(Owned(ctx), "");

  // Null selects the solid black fill, not the invisible one a context starts with.
  EXPECT_EQ(ctx.SetInteriorFill(nullptr, true), 1);
  EXPECT_EQ(ctx.InteriorFill(), StockSolidFill());
  // The copy flag was set, yet nothing is owned: a null argument selects a stock object, and that
  // is not cloned.
  EXPECT_EQ(Owned(ctx), "");

  // The copy flag clones once; an equal fill set again keeps the first clone.
  CSolidFill red(MakeRgbColor(255, 0, 0), 1);
  ctx.SetInteriorFill(&red, true);
  const CInteriorFill* clone = ctx.InteriorFill();
  EXPECT_NE(clone, &red);
  EXPECT_TRUE(clone->Equals(red));
  EXPECT_EQ(Owned(ctx), "i");
  // red2 is another object with equal contents, so the clone can only survive if the setter
  // compares by value and not by address.
  CSolidFill red2(MakeRgbColor(255, 0, 0), 1);
  ctx.SetInteriorFill(&red2, true);
  EXPECT_EQ(ctx.InteriorFill(), clone);

  // Borrowing drops the clone and the ownership bit.
  ctx.SetInteriorFill(&red2, false);
  // Equal contents do not keep the clone when the caller lends its object: the slot must then
  // point at that very object.
  EXPECT_EQ(ctx.InteriorFill(), &red2);
  EXPECT_EQ(Owned(ctx), "");
  ctx.SetInteriorFill(&red2, false);
  EXPECT_EQ(ctx.InteriorFill(), &red2);

  // The other slots follow the same protocol with their own bits.
  CSolidLineFill blue(MakeRgbColor(0, 0, 255), 2);
  ctx.SetLineFill(&blue, true);
  CShapeLineEnds arrows(2, 2);
  ctx.SetLineEnds(&arrows, true);
  // Plain styles of any index are equal, so the stock style stays.
  CPlainLineStyle style(3);
  ctx.SetLineStyle(&style, true);
  EXPECT_EQ(ctx.LineStyle(), StockPlainStyle());
  EXPECT_EQ(Owned(ctx), "le");
  CCustomLineStyle custom;
  ctx.SetLineStyle(&custom, true);
  EXPECT_EQ(Owned(ctx), "les");
  ctx.SetLineFill(nullptr, false);
  // For the line fill, null selects the same stock line that a new context starts with, unlike
  // null for the interior fill.
  EXPECT_EQ(ctx.LineFill(), StockBlackLine());
}

TEST_F(RenderContextTest, ClipRectanglesFollowTheMatrices) {
  CRenderContext ctx;
  EXPECT_EQ(ctx.GetClipRectDevice(), geometry::kDeviceRange);
  EXPECT_EQ(ctx.GetClipRectWorld(), kFullWorldClip);
  ctx.SetViewToDevice({0.5, 0, 0, 0.5, 0, 0});
  ctx.SetClipRectDevice({0, 0, 100, 50});
  // The device clip is taken back through the view scale: 100 / 0.5 = 200 and 50 / 0.5 = 100.
  EXPECT_EQ(ctx.GetClipRectWorld(), (BoundsL{0, 0, 200, 100}));
  // A view change keeps the device clip and recomputes the world clip.
  ctx.SetWorldToView({1, 0, 0, 1, 40, 20});
  EXPECT_EQ(ctx.GetClipRectDevice(), (BoundsL{0, 0, 100, 50}));
  // The left edge is 0 / 0.5 - 40 = -40 and the right edge 100 / 0.5 - 40 = 160; vertically the
  // shift is 20.
  EXPECT_EQ(ctx.GetClipRectWorld(), (BoundsL{-40, -20, 160, 80}));
  // After the world clip is set, the device clip follows instead.
  ctx.SetClipRectWorld({0, 0, 1000, 1000});
  ctx.SetWorldToView(geometry::kIdentityMatrix);
  EXPECT_EQ(ctx.GetClipRectWorld(), (BoundsL{0, 0, 1000, 1000}));
  // The clip set last is the one that is kept, and the other is derived from it: 1000 * 0.5 = 500.
  EXPECT_EQ(ctx.GetClipRectDevice(), (BoundsL{0, 0, 500, 500}));
}

TEST_F(RenderContextTest, ObjectTransformsApplyLastPushedFirst) {
  CRenderContext ctx;
  ctx.SetViewToDevice({2, 0, 0, 2, 0, 0});
  ASSERT_EQ(ctx.PushTransform({1, 0, 0, 1, 100, 0}), 1);  // group: move right
  ASSERT_EQ(ctx.PushTransform({3, 0, 0, 3, 0, 0}), 1);    // symbol: scale
  geometry::PointL p = {10, 10};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  // x runs 10 * 3 = 30, then + 100 = 130, then * 2 = 260. Applying the first push first would give
  // (10 + 100) * 3 * 2 = 660 instead.
  EXPECT_EQ(p, (geometry::PointL{(10 * 3 + 100) * 2, 10 * 3 * 2}));
  EXPECT_EQ(ctx.PopTransform(), 1);
  EXPECT_EQ(ctx.PopTransform(), 1);
  // Popping an empty stack returns 0 and changes nothing; the view matrix still applies to the
  // point converted below.
  EXPECT_EQ(ctx.PopTransform(), 0);
  p = {10, 10};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (geometry::PointL{20, 20}));
}

// Distances in world units become the drawn object's: the inverse of the object transforms'
// linear part, never their translation and never the view's zoom; a transform that collapses
// an axis is used as it stands rather than inverted.
TEST_F(RenderContextTest, VectorsToObjectUndoTheObjectTransformsLinearPart) {
  struct Case {
    geometry::AffineMatrix pushed;
    geometry::PointL in, want;
  };
  // In the first case 20 / 2 and 40 / 4 both give 10, and the shift by 500, -70 plays no part. The
  // quarter turn takes (10, 0) to (0, 10), so its inverse leads from (0, 10) back to (10, 0).
  const Case cases[] = {
      {{2, 0, 0, 4, 500, -70}, {20, 40}, {10, 10}},
      {{0, 1, -1, 0, 9, 9}, {0, 10}, {10, 0}},  // a quarter turn
      {{1, 0, 0, 1, 0, 0}, {-8, 4}, {-8, 4}},
      {{1, 0, 0, 0, 0, 0}, {6, 4}, {6, 0}},  // no inverse: the linear part itself
  };
  for (const Case& c : cases) {
    CRenderContext ctx;
    // The zoom by 8 is there to be ignored: none of the expected vectors contains it.
    ctx.SetWorldToView({8, 0, 0, 8, 0, 0});
    ASSERT_EQ(ctx.PushTransform(c.pushed), 1);
    // The zero vector would come back changed if a translation were applied to it.
    geometry::PointL v[2] = {c.in, {0, 0}};
    ctx.VectorsToObject(v, 2);
    EXPECT_EQ(v[0], c.want) << c.in.x << "," << c.in.y;
    EXPECT_EQ(v[1], (geometry::PointL{0, 0}));
    // A transform pushed later is seen by the next conversion (the matrix was stale): the
    // conversion then halves what it gave before.
    ASSERT_EQ(ctx.PushTransform({2, 0, 0, 2, 0, 0}), 1);
    geometry::PointL again = c.in;
    ctx.VectorsToObject(&again, 1);
    // The collapsed transform is applied and not inverted, so doubling it does not halve the
    // result, and this check is left out for that case.
    if (c.pushed.m22 != 0) {
      EXPECT_EQ(again, (geometry::PointL{c.want.x / 2, c.want.y / 2})) << c.in.x << "," << c.in.y;
    }
    EXPECT_EQ(ctx.PopTransform(), 1);
  }
}

TEST_F(RenderContextTest, BoundsAndBoundsStack) {
  CRenderContext ctx;
  // SetFlags returns the flags that were in force before the call.
  EXPECT_EQ(ctx.SetFlags(RCFLAG_GATHER_BOUNDS), RCFLAG_OUTPUT);
  ASSERT_EQ(ctx.PushTransform({2, 0, 0, 2, 0, 0}), 1);
  // The rectangle is given in object coordinates. GetBounds returns it after the pushed scale, 10
  // * 2 = 20, and GetBoundsObject takes it back to 10.
  ctx.SetBoundsRect({0, 0, 10, 20});
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{0, 0, 20, 40}));
  EXPECT_EQ(ctx.GetBoundsObject(), (BoundsL{0, 0, 10, 20}));
  // With this flag the point is recorded as it stands, although the scale by 2 is still pushed;
  // otherwise it would become 10, 12.
  ctx.SetFlags(RCFLAG_DEVICE_COORDS);
  ctx.SetBoundsPoint({5, 6});
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{5, 6, 5, 6}));

  // A pop too many is ignored and does not take the depth below 0, so the pushes that follow start
  // from a clean count.
  ctx.PopBounds();  // nothing to pop
  EXPECT_EQ(ctx.BoundsDepth(), 0);
  EXPECT_EQ(ctx.TopBounds(), nullptr);
  ASSERT_EQ(ctx.PushBounds({1, 2, 3, 4}), 1);
  ASSERT_EQ(ctx.PushBounds({5, 6, 7, 8}), 1);
  EXPECT_EQ(*ctx.TopBounds(), (BoundsL{5, 6, 7, 8}));
  ctx.PopBounds();
  EXPECT_EQ(*ctx.TopBounds(), (BoundsL{1, 2, 3, 4}));
  ctx.PopBounds();
  EXPECT_EQ(ctx.BoundsDepth(), 0);
}

}  // namespace
}  // namespace graphics

namespace graphics {
namespace {

TEST_F(RenderContextTest, WarpedTransformsMapPointsAndPaths) {
  CRenderContext ctx;
  ctx.SetViewToDevice({0.5, 0, 0, 0.5, 0, 0});
  geometry::TransformRecord record;
  auto warp = std::make_unique<geometry::MeshWarp>();
  warp->patchesAcross = warp->patchesDown = 1;
  ASSERT_TRUE(geometry::InitMeshWarpFromRect({0, 0, 1000, 1000}, *warp));
  // Every grid point moved right by 100: the warp shifts what lies inside its rectangle.
  for (uint16_t i = 0; i < warp->columns * warp->rows; ++i) warp->grid[i].x += 100;
  // The record takes over the warp here, and the local pointer is null afterwards.
  record.warps.entries.push_back(std::move(warp));
  ASSERT_EQ(ctx.PushTransformRecord(record), 1);
  EXPECT_TRUE(ctx.Transform().HasNonlinear());
  geometry::PointL p = {500, 500};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  // The warp comes before the view: (500 + 100) * 0.5 = 300, while y is only scaled to 250.
  EXPECT_EQ(p, (geometry::PointL{300, 250}));
  EXPECT_EQ(ctx.PopTransform(), 1);
  // The context counts as nonlinear only while the warp is on the stack; the same point then maps
  // by the view alone.
  EXPECT_FALSE(ctx.Transform().HasNonlinear());
  p = {500, 500};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (geometry::PointL{250, 250}));
}

using geometry::BoundsL;
using geometry::PointL;
using test::LinePath;
using test::LogDevice;
using test::RecordingDevice;
using test::RectPath;
TEST_F(RenderContextTest, TheSameFillSetTwiceWithCopyIsClonedOnce) {
  CRenderContext ctx;
  CSolidFill red(MakeRgbColor(255, 0, 0), 1);
  ASSERT_EQ(ctx.SetInteriorFill(&red, true), 1);
  const CInteriorFill* clone = ctx.InteriorFill();
  ASSERT_NE(clone, &red);
  // The slot holds the clone and not &red, so comparing addresses would miss the match and clone
  // again.
  ASSERT_EQ(ctx.SetInteriorFill(&red, true), 1);
  EXPECT_EQ(ctx.InteriorFill(), clone);
  EXPECT_TRUE(ctx.AttributeSlots().interiorFill.Owns());
  // A different fill replaces the clone by a clone of its own.
  CSolidFill blue(MakeRgbColor(0, 0, 255), 1);
  ctx.SetInteriorFill(&blue, true);
  EXPECT_NE(ctx.InteriorFill(), &blue);
  EXPECT_TRUE(ctx.InteriorFill()->Equals(blue));
}

// The paint of a wide pen is red 90, the interior red 200: the log shows which is painted
// first.
TEST_F(RenderContextTest, WidePenCanAskForTheStrokeBeforeTheInterior) {
  struct Case {
    uint8_t penFlags;
    uint16_t contextFlags;
    const char* order;
  };
  // The pen's flag and the overlap pass combine like an exclusive or: either one alone puts the
  // stroke first, both together give the usual order again.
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
    // The log belongs to the device, so it is read while the context that holds the device is
    // still alive.
    EXPECT_EQ(device->log, c.order) << int(c.penFlags) << " " << c.contextFlags;
  }
}

TEST_F(RenderContextTest, UnitsPerInchBuildsTheDeviceScale) {
  CRenderContext ctx;
  // The scale is derived from the device's page size and resolution, so without a device the call
  // returns 0.
  EXPECT_EQ(ctx.SetUnitsPerInch(25400, false), 0);
  std::string log;
  ASSERT_EQ(ctx.AttachDevice(new RecordingDevice(0, &log)), 1);
  // The context holds the one reference to the device, so the test never deletes it.
  EXPECT_EQ(ctx.Device()->RefCount(), 1);
  EXPECT_EQ(ctx.SetUnitsPerInch(25400, false), 1);
  // The expected figures are those of a letter page at 300 dpi, 8.5 by 11 inches, as reported by
  // the recording device.
  EXPECT_DOUBLE_EQ(ctx.Transform().ViewToDevice().m11, 2550.0 / 215900.0);
  EXPECT_DOUBLE_EQ(ctx.Transform().ViewToDevice().m22, 3300.0 / 279400.0);
  // Attaching null is refused and keeps the current device, which is why the first release below
  // still finds one and the second does not.
  EXPECT_EQ(ctx.AttachDevice(nullptr), 0);
  EXPECT_EQ(ctx.ReleaseDevice(), 1);
  EXPECT_EQ(ctx.ReleaseDevice(), 0);
}

// Passed untyped through InitForDeviceType to the factory, which casts it back, so both sides must
// agree on this type.
struct FactorySetup {
  std::string* log;
  bool makeNone;
};
// Logs the context's device type at the moment of the call, which shows that the type is already
// set when the factory runs. With makeNone it returns null, to act out a device that can't be
// created.
COutputDevice* MakeRecordingDevice(CRenderContext& ctx, const void* setup) {
  const auto* s = static_cast<const FactorySetup*>(setup);
  *s->log += "made for type " + std::to_string(ctx.DeviceType()) + ";";
  return s->makeNone ? nullptr : new RecordingDevice(0, s->log);
}

TEST_F(RenderContextTest, ADeviceTypeGetsItsDeviceFromTheFactoryInstalledForIt) {
  std::string log;
  CRenderContext ctx;
  FactorySetup setup{&log, false};
  EXPECT_FALSE(ctx.InitForDeviceType(DEVTYPE_VECTOR_EXPORT, &setup));  // none installed
  EXPECT_EQ(ctx.Device(), nullptr);
  // Returns the factory installed before, here none.
  EXPECT_EQ(SetDeviceFactory(DEVTYPE_VECTOR_EXPORT, &MakeRecordingDevice), nullptr);
  ASSERT_TRUE(ctx.InitForDeviceType(DEVTYPE_VECTOR_EXPORT, &setup));
  EXPECT_EQ(log, "made for type 1;");
  EXPECT_EQ(ctx.DeviceType(), DEVTYPE_VECTOR_EXPORT);
  ASSERT_NE(ctx.Device(), nullptr);
  EXPECT_EQ(ctx.Device()->RefCount(), 1);
  setup.makeNone = true;
  EXPECT_FALSE(ctx.InitForDeviceType(DEVTYPE_VECTOR_EXPORT, &setup));
  // A factory that yields nothing leaves the context without a device; the one from the earlier
  // successful call is gone as well.
  EXPECT_EQ(ctx.Device(), nullptr);
  // An unknown type fails both ways: no device can be made for it and no factory can be installed.
  EXPECT_FALSE(ctx.InitForDeviceType(99, &setup));
  EXPECT_EQ(SetDeviceFactory(99, &MakeRecordingDevice), nullptr);
  // The factories are kept outside the context, so this one is removed again to keep later tests
  // from finding it.
  EXPECT_EQ(SetDeviceFactory(DEVTYPE_VECTOR_EXPORT, nullptr), &MakeRecordingDevice);
}

// Colours: the style's copy green 20, the fill red 200, the line blue 50 (red byte used
// as the tag), the ends in the line's colour.
struct OrderTest : RenderContextTest {
  // The context only borrows the four attributes, so the fixture owns them. A further call
  // replaces them, so a context prepared earlier must not draw after that.
  void Prepare(CRenderContext& ctx, std::string& log) {
    ctx.AttachDevice(new RecordingDevice(0, &log));
    fill = std::make_unique<CSolidFill>(MakeRgbColor(200, 0, 0), 1);
    line = std::make_unique<CSolidLineFill>(MakeRgbColor(50, 0, 0), 0);
    style = std::make_unique<CCustomLineStyle>();
    style->SetFill(std::make_unique<CSolidFill>(MakeRgbColor(20, 0, 0), 1));
    // With an invisible line the style's copy adds a single fill entry, R20, and no stroke of its
    // own.
    style->SetLineFill(std::make_unique<CInvisibleLineFill>());
    style->matrix = {1, 0, 0, 1, 5, 5};
    ends = std::make_unique<CShapeLineEnds>(2, 2);
    ctx.SetInteriorFill(fill.get(), false);
    ctx.SetLineFill(line.get(), false);
    ctx.SetLineStyle(style.get(), false);
    ctx.SetLineEnds(ends.get(), false);
    // 1 unit per pixel: the end shapes are 3175 pixels big, so a short open polyline with
    // a closed second piece shows every step.
    ctx.SetViewToDevice({0.01, 0, 0, 0.01, 0, 0});
  }
  // Only the open piece carries line ends, one at each of its two ends; the closed rectangle has
  // none but is still filled and stroked.
  geometry::Path OpenAndClosed() {
    return geometry::test::PathFromText("poly 0,0 5000,0; rect 0 1000 3000 4000");
  }
  std::unique_ptr<CSolidFill> fill;
  std::unique_ptr<CSolidLineFill> line;
  std::unique_ptr<CCustomLineStyle> style;
  std::unique_ptr<CShapeLineEnds> ends;
};

TEST_F(OrderTest, StyleFillLineEndsAndTheReversedPass) {
  struct Case {
    uint16_t flags;
    const char* order;
  };
  // In the first case R20 R200 S50 is the path itself: style copy, interior, line. Two groups of
  // R20 R50 S50 follow, one for each end shape. The overlap pass gives exactly the same nine
  // entries backwards.
  const Case cases[] = {
      // The end shapes are drawn through the pipeline too, with the style's copy of each.
      {RCFLAG_OUTPUT | RCFLAG_LINE_ENDS, "R20 R200 S50 R20 R50 S50 R20 R50 S50 "},
      {RCFLAG_OUTPUT | RCFLAG_LINE_ENDS | RCFLAG_OVERLAP_PASS,
       "S50 R50 R20 S50 R50 R20 S50 R200 R20 "},
      // Without flag 0x10 the ends are not drawn.
      {RCFLAG_OUTPUT, "R20 R200 S50 "},
      {RCFLAG_GATHER_BOUNDS, ""},
  };
  for (const Case& c : cases) {
    std::string log;
    CRenderContext ctx;
    Prepare(ctx, log);
    ctx.SetFlags(c.flags);
    geometry::Path path = OpenAndClosed();
    EXPECT_EQ(ctx.DrawPath(path), 1);
    EXPECT_EQ(log, c.order) << c.flags;
    // The end shapes are drawn by nested calls, so the drawing depth, the bounds stack and the
    // flags must all be back at their outer values once DrawPath returns.
    EXPECT_EQ(ctx.DrawingDepth(), 0);
    EXPECT_EQ(ctx.BoundsDepth(), 0);
    EXPECT_EQ(ctx.GetFlags(), c.flags);
    // The context's own attributes are back in place.
    EXPECT_EQ(ctx.InteriorFill(), fill.get());
    EXPECT_EQ(ctx.LineFill(), line.get());
    EXPECT_EQ(ctx.LineStyle(), style.get());
    EXPECT_EQ(ctx.LineEnds(), ends.get());
  }
}

TEST_F(RenderContextTest, GatheredBoundsIncludeLineEndsAndStyleCopies) {
  std::string log;
  CRenderContext ctx;
  ctx.AttachDevice(new RecordingDevice(0, &log));
  CShapeLineEnds ends(0, 2);
  ctx.SetLineEnds(&ends, false);
  ctx.SetFlags(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS);
  geometry::Path path = LinePath({0, 0}, {10000, 0});
  ASSERT_EQ(ctx.DrawPath(path), 1);
  // A device is attached, but without the output flag nothing reaches it; the bounds are still
  // worked out.
  EXPECT_EQ(log, "");
  // The arrowhead: 3175 long behind the tip and 1587.5 to each side.
  const BoundsL b = ctx.GetBounds();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 10000);
  // The half width of 1587.5 has to be rounded to whole units, hence the tolerance of 1.
  EXPECT_NEAR(b.top, -1588, 1);
  EXPECT_NEAR(b.bottom, 1588, 1);

  // Output and gathering together draw and gather; an outer call resets the bounds.
  ctx.SetFlags(RCFLAG_GATHER_BOUNDS | RCFLAG_OUTPUT);
  geometry::Path rect = RectPath({100, 200, 300, 400});
  ctx.SetInteriorFill(StockSolidFill(), false);
  ASSERT_EQ(ctx.DrawPath(rect), 1);
  // Had the bounds of the first path been kept, the right edge would still be 10000.
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{100, 200, 300, 400}));
  EXPECT_NE(log, "");
}

TEST_F(RenderContextTest, NoDeviceOrNoOutputDrawsNothing) {
  CRenderContext ctx;
  geometry::Path rect = RectPath({0, 0, 10, 10});
  // Drawing nothing counts as success: the result is 1 without a device and, further down, with
  // the output flag cleared. A caller can't tell from it whether anything was painted.
  EXPECT_EQ(ctx.DrawPath(rect), 1);
  std::string log;
  ctx.AttachDevice(new RecordingDevice(0, &log));
  ctx.SetInteriorFill(StockSolidFill(), false);
  ctx.SetFlags(0);
  EXPECT_EQ(ctx.DrawPath(rect), 1);
  EXPECT_EQ(log, "");
}

TEST_F(RenderContextTest, ConvenienceShapesGatherTheirBounds) {
  CRenderContext ctx;
  std::string log;
  ctx.AttachDevice(new RecordingDevice(0, &log));
  ctx.SetFlags(RCFLAG_GATHER_BOUNDS);
  struct Case {
    const char* name;
    std::function<int16_t()> draw;
    BoundsL bounds;
  };
  // As Bezier control points these give a curve that goes no further right than 3/8 * 100 + 3/8 *
  // 100 = 75, at its middle. The expected bounds are thus those of the curve, not of its control
  // points.
  const PointL poly[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  const Case cases[] = {
      {"Circle",
       [&] {
         return ctx.DrawCircle({100, 100}, 50);
       },
       {50, 50, 150, 150}},
      {"OnDiameter",
       [&] {
         // The centre lies halfway, at 100, 0, with radius 100, so the circle reaches 100 above
         // and below the line between the points.
         return ctx.DrawCircleOnDiameter({0, 0}, {200, 0});
       },
       {0, -100, 200, 100}},
      {"ThroughPoints",
       [&] {
         // The three points lie on the circle of radius 10 around the origin. Its top at -10 is
         // not among them, so the bounds must come from the whole circle.
         return ctx.DrawCircleThroughPoints({10, 0}, {0, 10}, {-10, 0});
       },
       {-10, -10, 10, 10}},
      {"RoundRect",
       [&] {
         return ctx.DrawRoundRect({0, 0, 80, 40}, 10, 10);
       },
       {0, 0, 80, 40}},
      {"Polyline", [&] { return ctx.DrawPolyline(poly, 4, true); }, {0, 0, 100, 50}},
      {"Bezier", [&] { return ctx.DrawBezier(poly, 4, false); }, {0, 0, 75, 50}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.draw(), 1) << c.name;
    const BoundsL b = ctx.GetBounds();
    // One unit of tolerance allows for rounding where curves are turned into points.
    EXPECT_NEAR(b.left, c.bounds.left, 1) << c.name;
    EXPECT_NEAR(b.top, c.bounds.top, 1) << c.name;
    EXPECT_NEAR(b.right, c.bounds.right, 1) << c.name;
    EXPECT_NEAR(b.bottom, c.bounds.bottom, 1) << c.name;
  }
  EXPECT_EQ(log, "");
}

TEST_F(RenderContextTest, FeedbackInvertsTwiceToNothingAndRestoresTheContext) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  {
    // The contexts live in an inner block, so both are gone before the screen DC they were set up
    // from is deleted.
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 64, 64));
    CSolidFill grey(MakeRgbColor(100, 120, 140), 1);
    off.FillRectangle({0, 0, 63, 63}, &grey);
    // FillRectangle was handed its own fill; the context's stock attributes must be in place again
    // afterwards.
    EXPECT_EQ(off.InteriorFill(), StockInvisibleFill());
    EXPECT_EQ(off.LineFill(), StockBlackLine());
    platform::Surface* s = platform::SurfaceOfBitmap(off.OffscreenBitmap());
    ASSERT_NE(s, nullptr);
    const platform::RgbImage before = platform::SurfaceToRgb(*s);
    CSolidLineFill red(MakeRgbColor(255, 0, 0), 0);
    off.SetLineFill(&red, true);
    off.DrawFeedbackRect({10, 10, 40, 30});
    // Makes sure that the first call really changed pixels; otherwise the comparison after the
    // second call would prove nothing.
    EXPECT_NE(platform::SurfaceToRgb(*s).pixels, before.pixels);
    // Inverting the same pixels again restores them, so erasing feedback takes a second call with
    // exactly the same arguments.
    off.DrawFeedbackRect({10, 10, 40, 30});
    EXPECT_EQ(platform::SurfaceToRgb(*s).pixels, before.pixels);
    const PointL v[3] = {{5, 5}, {50, 20}, {20, 50}};
    off.DrawFeedbackPolyline(v, 3, false);
    off.DrawFeedbackPolyline(v, 3, false);
    EXPECT_EQ(platform::SurfaceToRgb(*s).pixels, before.pixels);
    // Feedback needs another raster operation and pen while it draws. The copy mode and the owned
    // red line must both be back, or later drawing would invert as well.
    EXPECT_EQ(off.RasterOp(), R2_COPYPEN);
    ASSERT_NE(off.LineFill(), nullptr);
    // The line was set with the copy flag, so the slot holds a clone and is compared by value.
    EXPECT_TRUE(off.LineFill()->Equals(red));
    EXPECT_TRUE(off.AttributeSlots().lineFill.Owns());
  }
  DeleteDC(screen);
}

TEST_F(RenderContextTest, PrinterContextsOwnTheirDC) {
  CRenderContext printer;
  // A driver that can't be found makes the call fail and leaves the context without a device.
  EXPECT_FALSE(printer.InitForDevice("NOSUCH", "Printer", "LPT1:", nullptr));
  EXPECT_EQ(printer.Device(), nullptr);
  ASSERT_TRUE(printer.InitForDevice("RASTER", "Raster Printer", "LPT2:", nullptr));
  ASSERT_NE(printer.Device(), nullptr);
  EXPECT_EQ(printer.Device()->m_caps.technology, DT_RASPRINTER);
  EXPECT_EQ(printer.SetUnitsPerInch(25400, false), 1);
  const auto& caps = printer.Device()->m_caps;
  ASSERT_GT(caps.logPixelsX, 0);
  // The page width in units, with half the resolution added so that the division rounds to
  // nearest. It repeats the calculation expected of SetUnitsPerInch, as the printer's resolution
  // isn't fixed here.
  const int64_t sx = (int64_t{caps.horzRes} * 25400 + caps.logPixelsX / 2) / caps.logPixelsX;
  EXPECT_DOUBLE_EQ(printer.Transform().ViewToDevice().m11, double(caps.horzRes) / double(sx));
  // A path draws in the same order as on screen; hatches paint themselves on a printer.
  auto hatch = NewPatternFill(4);
  printer.SetInteriorFill(hatch.get(), false);
  CShapeLineEnds ends(2, 2);
  printer.SetLineEnds(&ends, false);
  printer.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
  // At 25400 units per inch this is a one inch square, one inch in from the left and top of the
  // page.
  EXPECT_EQ(printer.DrawRectangle({25400, 25400, 50800, 50800}), 1);
  const PointL line[2] = {{25400, 76200}, {101600, 76200}};
  EXPECT_EQ(printer.DrawPolyline(line, 2, false), 1);
  // Takes the borrowed hatch out of the slot while it still exists; locals are destroyed in
  // reverse order, so the hatch goes before the printer context.
  printer.SetInteriorFill(nullptr, false);
}

// A rectangle with a hatch, a dashed outline and an arrowed open line, drawn into a
// 200 x 200 off-screen bitmap at 96 dpi.
void DrawReferenceScene(CRenderContext& ctx) {
  ctx.SetUnitsPerInch(25400, false);
  CSolidFill white(MakeRgbColor(255, 255, 255), 1);
  CInvisibleLineFill noLine;
  ctx.SetInteriorFill(&white, false);
  ctx.SetLineFill(&noLine, false);
  // 200 pixels at 96 per inch are 52916 units, so the white rectangle covers the bitmap and no
  // pixel depends on what was there before.
  ctx.DrawRectangle({0, 0, 52916, 52916});

  CPatternFill hatch(5);
  hatch.SetForeColor(MakeRgbColor(0, 0, 160));
  hatch.SetBackColor(MakeRgbColor(255, 255, 200));
  CSolidLineFill dashed(MakeRgbColor(200, 0, 0), 6);
  ctx.SetInteriorFill(&hatch, false);
  ctx.SetLineFill(&dashed, false);
  ctx.DrawRectangle({5000, 5000, 30000, 25000});

  CShapeLineEnds arrows(1, 2);
  ctx.SetLineEnds(&arrows, false);
  // Line ends are switched on only for the last shape; the rectangles before it are drawn without
  // them.
  ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
  const PointL line[3] = {{8000, 40000}, {30000, 32000}, {46000, 46000}};
  ctx.DrawPolyline(line, 3, false);
}

TEST_F(RenderContextTest, ReferenceImageMatchesPixelForPixel) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  {
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 200, 200));
    DrawReferenceScene(off);
    platform::Surface* surface = platform::SurfaceOfBitmap(off.OffscreenBitmap());
    ASSERT_NE(surface, nullptr);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/graphics/drawpath_scene.png";
    // When the variable starts with 1, the reference is rewritten from the current output and
    // nothing is compared in that run.
    if (const char* u = std::getenv("INKSTRA_UPDATE_REFERENCES"); u && *u == '1') {
      ASSERT_TRUE(platform::WritePng(*surface, path));
    } else {
      platform::RgbImage expected;
      ASSERT_TRUE(platform::ReadPng(path, expected)) << path;
      const platform::RgbImage got = platform::SurfaceToRgb(*surface);
      // The sizes must agree before the loop, which uses one index for both images.
      ASSERT_EQ(got.width, expected.width);
      ASSERT_EQ(got.height, expected.height);
      int wrong = 0;
      for (size_t i = 0; i < got.pixels.size(); ++i) {
        // The counter rises only for pixels that differ, because && skips the right side
        // otherwise. It counts all of them, but only the first ten are reported one by one.
        if (got.pixels[i] != expected.pixels[i] && wrong++ < 10) {
          // The index is split by the bitmap's width of 200: 405 is column 5 in row 2.
          ADD_FAILURE() << "pixel " << i % 200 << "," << i / 200 << " is " << std::hex
                        << got.pixels[i] << " not " << expected.pixels[i];
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
  DeleteDC(screen);
}

}  // namespace
}  // namespace graphics
