#include "graphics/rendercontext.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using geometry::AffineMatrix;
using geometry::BoundsL;

using RenderContextTest = test::EngineTest;

// Which slots own their object: l the line fill, e the line ends, i the interior fill, s the
// line style.
std::string Owned(const CRenderContext& ctx) {
  const CRenderContext::Attributes& a = ctx.AttributeSlots();
  std::string owned;
  if (a.lineFill.Owns()) owned += 'l';
  if (a.lineEnds.Owns()) owned += 'e';
  if (a.interiorFill.Owns()) owned += 'i';
  if (a.lineStyle.Owns()) owned += 's';
  return owned;
}

TEST(BuildDeviceMatrix, LetterPageAt300Dpi) {
  AffineMatrix m;
  ASSERT_TRUE(BuildDeviceMatrix(2550, 3300, 300, 300, 0, 0, 25400, false, m));
  EXPECT_DOUBLE_EQ(m.m11, 2550.0 / 215900.0);
  EXPECT_DOUBLE_EQ(m.m22, 3300.0 / 279400.0);
  EXPECT_EQ(m.m12, 0);
  EXPECT_EQ(m.dx, 0);
  // The page offset moves the origin; the metric form takes units per centimetre.
  ASSERT_TRUE(BuildDeviceMatrix(2550, 3300, 300, 300, 75, 50, 1000, true, m));
  EXPECT_DOUBLE_EQ(m.m11, 2550.0 / ((2550LL * 254 * 1000 + 15000) / 30000));
  EXPECT_EQ(m.dx, -75);
  EXPECT_EQ(m.dy, -50);
}

TEST(BuildDeviceMatrix, RefusesWhatWouldDivideByZero) {
  AffineMatrix m = geometry::kIdentityMatrix;
  for (auto args : {std::array<int32_t, 5>{0, 3300, 300, 300, 25400},
                    std::array<int32_t, 5>{2550, 3300, 0, 300, 25400},
                    std::array<int32_t, 5>{2550, 3300, 300, -300, 25400},
                    std::array<int32_t, 5>{2550, 3300, 300, 300, 0},
                    std::array<int32_t, 5>{1, 1, 30000, 30000, 1}}) {
    EXPECT_FALSE(BuildDeviceMatrix(args[0], args[1], args[2], args[3], 0, 0, args[4], false, m));
  }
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
  EXPECT_EQ(Owned(ctx), "");

  // The copy flag clones once; an equal fill set again keeps the first clone.
  CSolidFill red(MakeRgbColor(255, 0, 0), 1);
  ctx.SetInteriorFill(&red, true);
  const CInteriorFill* clone = ctx.InteriorFill();
  EXPECT_NE(clone, &red);
  EXPECT_TRUE(clone->Equals(red));
  EXPECT_EQ(Owned(ctx), "i");
  CSolidFill red2(MakeRgbColor(255, 0, 0), 1);
  ctx.SetInteriorFill(&red2, true);
  EXPECT_EQ(ctx.InteriorFill(), clone);

  // Borrowing drops the clone and the ownership bit.
  ctx.SetInteriorFill(&red2, false);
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
  EXPECT_EQ(ctx.LineFill(), StockBlackLine());
}

TEST_F(RenderContextTest, ClipRectanglesFollowTheMatrices) {
  CRenderContext ctx;
  EXPECT_EQ(ctx.GetClipRectDevice(), geometry::kDeviceRange);
  EXPECT_EQ(ctx.GetClipRectWorld(), kFullWorldClip);
  ctx.SetViewToDevice({0.5, 0, 0, 0.5, 0, 0});
  ctx.SetClipRectDevice({0, 0, 100, 50});
  EXPECT_EQ(ctx.GetClipRectWorld(), (BoundsL{0, 0, 200, 100}));
  // A view change keeps the device clip and recomputes the world clip.
  ctx.SetWorldToView({1, 0, 0, 1, 40, 20});
  EXPECT_EQ(ctx.GetClipRectDevice(), (BoundsL{0, 0, 100, 50}));
  EXPECT_EQ(ctx.GetClipRectWorld(), (BoundsL{-40, -20, 160, 80}));
  // After the world clip is set, the device clip follows instead.
  ctx.SetClipRectWorld({0, 0, 1000, 1000});
  ctx.SetWorldToView(geometry::kIdentityMatrix);
  EXPECT_EQ(ctx.GetClipRectWorld(), (BoundsL{0, 0, 1000, 1000}));
  EXPECT_EQ(ctx.GetClipRectDevice(), (BoundsL{0, 0, 500, 500}));
}

TEST_F(RenderContextTest, ObjectTransformsApplyLastPushedFirst) {
  CRenderContext ctx;
  ctx.SetViewToDevice({2, 0, 0, 2, 0, 0});
  ASSERT_EQ(ctx.PushTransform({1, 0, 0, 1, 100, 0}), 1);  // group: move right
  ASSERT_EQ(ctx.PushTransform({3, 0, 0, 3, 0, 0}), 1);    // symbol: scale
  geometry::PointL p = {10, 10};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (geometry::PointL{(10 * 3 + 100) * 2, 10 * 3 * 2}));
  EXPECT_EQ(ctx.PopTransform(), 1);
  EXPECT_EQ(ctx.PopTransform(), 1);
  EXPECT_EQ(ctx.PopTransform(), 0);
  p = {10, 10};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (geometry::PointL{20, 20}));
}

TEST_F(RenderContextTest, BoundsAndBoundsStack) {
  CRenderContext ctx;
  EXPECT_EQ(ctx.SetFlags(RCFLAG_GATHER_BOUNDS), RCFLAG_OUTPUT);
  ctx.PushTransform({2, 0, 0, 2, 0, 0});
  ctx.SetBoundsRect({0, 0, 10, 20});
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{0, 0, 20, 40}));
  EXPECT_EQ(ctx.GetBoundsObject(), (BoundsL{0, 0, 10, 20}));
  ctx.SetFlags(RCFLAG_DEVICE_COORDS);
  ctx.SetBoundsPoint({5, 6});
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{5, 6, 5, 6}));

  ctx.PopBounds();  // nothing to pop
  EXPECT_EQ(ctx.BoundsDepth(), 0);
  EXPECT_EQ(ctx.TopBounds(), nullptr);
  ctx.PushBounds({1, 2, 3, 4});
  ctx.PushBounds({5, 6, 7, 8});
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
  record.warps.entries.push_back(std::move(warp));
  ASSERT_EQ(ctx.PushTransformRecord(record), 1);
  EXPECT_TRUE(ctx.Transform().HasNonlinear());
  geometry::PointL p = {500, 500};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (geometry::PointL{300, 250}));
  EXPECT_EQ(ctx.PopTransform(), 1);
  EXPECT_FALSE(ctx.Transform().HasNonlinear());
  p = {500, 500};
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  EXPECT_EQ(p, (geometry::PointL{250, 250}));
}

}  // namespace
}  // namespace graphics
