// Clipped symbols drawn to pixels, and the point test of compound outlines.
#include "document/clipping.h"

#include <gtest/gtest.h>

#include "document/drawwalk.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/tests/docfixtures.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace document {
namespace {

using foundation::SharedRef;
using geometry::BoundsL;

// Draws into a 128 by 128 offscreen bitmap that starts white, then judges the clip by which pixels
// have changed.
class ClippingTest : public graphics::test::EngineTest {
 protected:
  // The order matters: the screen DC is made after the engine restart, the reference context takes
  // it, and the offscreen context is set up from the reference.
  void SetUp() override {
    EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
    ASSERT_TRUE(m_ctx.InitOffscreen(m_ref, 128, 128));
    // Painted takes every pixel that is not white as drawn, so the bitmap has to be white first.
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255));
    m_ctx.FillRectangle({0, 0, 128, 128}, &white);
  }
  // Both contexts let go of their device before the DC is deleted.
  void TearDown() override {
    m_ctx.InitWithoutDevice();
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  // The bounding box of the pixels that are not white, and their number.
  BoundsL Painted(int& count) {
    // The count starts anew on each call but the bitmap is not wiped, so a second call in one test
    // also sees what was drawn earlier.
    count = 0;
    BoundsL box = geometry::kEmptyBounds;
    platform::Surface* s = platform::SurfaceOfBitmap(m_ctx.OffscreenBitmap());
    if (!s) return box;
    const platform::RgbImage img = platform::SurfaceToRgb(*s);
    for (int32_t y = 0; y < img.height; ++y) {
      for (int32_t x = 0; x < img.width; ++x) {
        // Only the low 24 bits hold the colour; the top byte is left out of the comparison.
        if ((img.pixels[size_t(y) * img.width + x] & 0xFFFFFF) == 0xFFFFFF) continue;
        ++count;
        const geometry::PointL p = {x, y};
        geometry::ExtendBoundsByPoints(box, &p, 1);
      }
    }
    return box;
  }
  // A red 100 by 100 square at the origin without outline.
  CGroupSymbol* Square() {
    CGroupSymbol* s = test::RectSymbol({0, 0, 100, 100});
    s->SetAttr3(m_red.get(), 0);
    // A visible outline could add pixels beyond the edge of the fill and blur the limits tested.
    s->SetAttr1(graphics::StockInvisibleLine(), 0);
    return s;
  }

  HDC m_screen = 0;
  graphics::CRenderContext m_ref;
  graphics::COffscreenContext m_ctx;
  std::unique_ptr<graphics::CSolidFill> m_red = test::RedFill(255);
};

TEST_F(ClippingTest, ClippedPicturesPaintOnlyInsideTheirRectangle) {
  SharedRef<CClippedMetafileSymbol> picture(new CClippedMetafileSymbol({20, 30, 60, 50}));
  ASSERT_TRUE(picture.Mutable()->AppendChild(Square()));
  // The clip rectangle moves with the picture, from {20, 30, 60, 50} to {30, 30, 70, 50}. The
  // square moves to {10, 0, 110, 100} and still covers all of it.
  picture.Mutable()->OffsetL({10, 0});
  ASSERT_EQ(picture->Enumerate(m_ctx, 0), 1);
  int count = 0;
  const BoundsL box = Painted(count);
  EXPECT_GE(box.left, 30);
  EXPECT_LE(box.right, 70);
  EXPECT_GE(box.top, 30);
  EXPECT_LE(box.bottom, 50);
  // The clip is 40 by 20 pixels; one column and one row are allowed to be missing.
  EXPECT_GE(count, 39 * 19);
  // The clip is gone afterwards.
  SharedRef<CGroupSymbol> square(Square());
  // Drawn into the same context. If the clip had stayed, the count would remain near 800 instead
  // of reaching 9801.
  ASSERT_EQ(square->Enumerate(m_ctx, 0), 1);
  Painted(count);
  EXPECT_GE(count, 99 * 99);
  EXPECT_EQ(m_ctx.ClipCollection(), nullptr);
}

TEST_F(ClippingTest, ClippedGroupsAndEmptyRectangles) {
  SharedRef<CClippedGroupSymbol> group(
      new CClippedGroupSymbol(new test::CTestRect({0, 0, 100, 100}), {0, 0, 10, 10}));
  group.Mutable()->SetAttr3(m_red.get(), 0);
  group.Mutable()->SetAttr1(graphics::StockInvisibleLine(), 0);
  ASSERT_EQ(group->Enumerate(m_ctx, 0), 1);
  int count = 0;
  BoundsL box = Painted(count);
  EXPECT_LE(box.right, 10);
  EXPECT_LE(box.bottom, 10);
  // The box limits alone do not show that the group painted at all; the count does.
  EXPECT_GT(count, 0);
  // An empty rectangle clips nothing.
  SharedRef<CClippedMetafileSymbol> open(new CClippedMetafileSymbol());
  // The group's small corner is still in the bitmap, but it ends at 10, so a right edge of 98 or
  // more can only come from this square.
  ASSERT_TRUE(open.Mutable()->AppendChild(Square()));
  ASSERT_EQ(open->Enumerate(m_ctx, 0), 1);
  box = Painted(count);
  EXPECT_GE(box.right, 98);
}

TEST_F(ClippingTest, CompoundPointTestFollowsTheMembers) {
  SharedList<CSymbol> members;
  members.InsertSharedInList(nullptr, test::RectSymbol({0, 0, 100, 100}));
  CGroupSymbol* moved = test::RectSymbol({0, 0, 10, 10});
  // The offset places this rectangle at 500 to 510. The point (505, 505) is hit only if the
  // member's transform is applied, and (200, 200) lies in neither member.
  moved->OffsetL({500, 500});
  members.InsertSharedInList(nullptr, moved);
  EXPECT_EQ(CompoundContainsPoint({50, 50}, members, 1), 1);
  EXPECT_EQ(CompoundContainsPoint({505, 505}, members, 1), 1);
  EXPECT_EQ(CompoundContainsPoint({200, 200}, members, 1), 0);
  SharedList<CSymbol> none;
  // A list without members contains no point.
  EXPECT_EQ(CompoundContainsPoint({0, 0}, none, 1), 0);
}

TEST_F(ClippingTest, SymbolsVisitedWhileCollectingAreNotCulled) {
  // While an outline is collected every symbol is visited, whatever the clip rectangle.
  SharedList<CSymbol> members;
  CGroupSymbol* far = test::RectSymbol({0, 0, 10, 10});
  // The rectangle now spans 100000 to 100010, far off the 128 pixel bitmap. If it were skipped as
  // not visible, the point in its middle would give 0.
  far->OffsetL({100000, 100000});
  members.InsertSharedInList(nullptr, far);
  EXPECT_EQ(CompoundContainsPoint({100005, 100005}, members, 1), 1);
}

}  // namespace
}  // namespace document
