#include "graphics/clipbounds.h"

#include <gtest/gtest.h>

#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using geometry::BoundsL;

using ClipBoundsTest = test::EngineTest;

// Device pixels are half the world's units; the clip is (10,10)-(100,50) on the device; the
// object is drawn moved by (20,20) world units.
TEST_F(ClipBoundsTest, InsideOnlyWhenStrictlyWithinTheDeviceClip) {
  struct Case {
    BoundsL rect;
    int16_t answer;
  };
  const Case cases[] = {
      {{2, 2, 178, 78}, 0},       // device (11,11)-(99,49)
      {{0, 2, 178, 78}, 1},       // left touches the clip's edge
      {{2, 2, 180, 78}, 1},       // right touches it
      {{2, 2, 178, 80}, 1},       // bottom touches it
      {{-40, -40, -30, -30}, 1},  // wholly outside
      {{-20, 2, 178, 78}, 1},     // reaches out on the left
  };
  for (const Case& c : cases) {
    CRenderContext ctx;
    ctx.SetViewToDevice({0.5, 0, 0, 0.5, 0, 0});
    ctx.SetClipRectDevice({10, 10, 100, 50});
    ASSERT_NE(ctx.PushTransform({1, 0, 0, 1, 20, 20}), 0);
    ctx.ResetBounds();
    EXPECT_EQ(TestBoundsAgainstClip(ctx, c.rect), c.answer)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    // The rectangle, in world units, went into the accumulated bounds.
    EXPECT_EQ(ctx.GetBounds(),
              (BoundsL{c.rect.left + 20, c.rect.top + 20, c.rect.right + 20, c.rect.bottom + 20}));
  }
}

TEST_F(ClipBoundsTest, BoundsGrowWithEveryRectangleTested) {
  CRenderContext ctx;
  ctx.ResetBounds();
  (void)TestBoundsAgainstClip(ctx, {0, 0, 10, 10});
  (void)TestBoundsAgainstClip(ctx, {30, -5, 40, 5});
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{0, -5, 40, 10}));
}

}  // namespace
}  // namespace graphics
