// The hit tests at a device point: the bounds test's one unit of slack, the crossing count of
// an edge list, and the interior of nested subpaths under the two fill rules.
#include "app/hittest.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"

namespace app {
namespace {

using geometry::PointL;

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::CreateTaskRegistry(m_registry); }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }
  static foundation::SharedRef<document::CSymbol> Rect(const geometry::BoundsL& r) {
    return foundation::SharedRef<document::CSymbol>(
        new document::CGroupSymbol(new document::CRectShape(r)));
  }

  graphics::CRenderContext ctx;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(HitTest, TheBoundsTestHasOneDeviceUnitOfSlack) {
  const foundation::SharedRef<document::CSymbol> symbol = Rect({0, 0, 100, 100});
  const geometry::BoundsL b = symbol->GetBounds(0x30);
  struct Case {
    PointL point;
    int16_t hit;
  };
  const Case cases[] = {
      {{b.right + 1, 50}, 1}, {{b.right + 2, 50}, 0},          {{50, b.top - 1}, 1},
      {{50, b.top - 2}, 0},   {{b.left - 1, b.bottom + 1}, 1}, {{50, 50}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTestBounds(ctx, c.point, *symbol), c.hit) << c.point.x << "," << c.point.y;
}

TEST(CrossingParityTest, CountsTheEdgesThatCrossThePositiveXAxis) {
  struct Case {
    std::vector<PointL> points;
    int16_t parity;
  };
  const Case cases[] = {
      // The square around the origin.
      {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}, 1},
      // The same square right of the origin, and left of it.
      {{{2, -1}, {4, -1}, {4, 1}, {2, 1}, {2, -1}}, 0},
      {{{-4, -1}, {-2, -1}, {-2, 1}, {-4, 1}, {-4, -1}}, 0},
      // An edge across the axis whose crossing lies right of the origin, and one left of it.
      {{{-1, -4}, {3, 4}}, 1},
      {{{-3, -4}, {1, 4}}, 0},
      // A vertex on the axis: the two edges meeting there count once.
      {{{5, 3}, {5, 0}, {5, -3}}, 1},
      // Nothing to count.
      {{{0, 0}}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CrossingParity(int32_t(c.points.size()) - 1, c.points.data()), c.parity)
        << c.points.size();
  EXPECT_EQ(CrossingParity(3, nullptr), 0);
  // Far apart ends do not overflow.
  const PointL wide[] = {{-2000000000, -2000000000}, {2000000000, 2000000000}};
  EXPECT_EQ(CrossingParity(1, wide), 0);
}

TEST_F(HitTest, NestedSubpathsAreInsideByTheWindingRuleAndOutsideByTheOther) {
  auto* compound = new document::CCompoundShape(1);
  const foundation::SharedRef<document::CSymbol> outer = Rect({0, 0, 1000, 1000});
  const foundation::SharedRef<document::CSymbol> inner = Rect({250, 250, 750, 750});
  ASSERT_TRUE(compound->AppendMember(outer.Get()));
  ASSERT_TRUE(compound->AppendMember(inner.Get()));
  const foundation::SharedRef<document::CShape> shape(compound);
  EXPECT_EQ(HitTestInterior(ctx, {500, 500}, graphics::FILLRULE_WINDING, *shape), 1);
  EXPECT_EQ(HitTestInterior(ctx, {500, 500}, graphics::FILLRULE_ALTERNATE, *shape), 0);
  EXPECT_EQ(HitTestInterior(ctx, {100, 500}, graphics::FILLRULE_ALTERNATE, *shape), 1);
  EXPECT_EQ(HitTestInterior(ctx, {2000, 500}, graphics::FILLRULE_WINDING, *shape), 0);
}

TEST_F(HitTest, AFilledShapeIsHitInsideAndAnUnfilledOneOnlyOnItsOutline) {
  const graphics::CSolidFill fill;
  const graphics::CSolidLineFill line;
  (void)ctx.SetLineFill(&line, false);
  (void)ctx.SetInteriorFill(&fill, false);
  const foundation::SharedRef<document::CSymbol> symbol = Rect({0, 0, 1000, 1000});
  EXPECT_EQ(HitTestSymbol(ctx, {500, 500}, *symbol, 0), 1);
  // The outline alone: the middle misses, the edge hits.
  EXPECT_EQ(HitTestSymbol(ctx, {500, 500}, *symbol, 1), 0);
  EXPECT_EQ(HitTestSymbol(ctx, {1000, 500}, *symbol, 1), 1);
  // Without a fill the interior is no target.
  const graphics::CInvisibleFill none;
  (void)ctx.SetInteriorFill(&none, false);
  EXPECT_EQ(HitTestSymbol(ctx, {500, 500}, *symbol, 0), 0);
  EXPECT_EQ(HitTestSymbol(ctx, {0, 500}, *symbol, 0), 1);
  // The pick test follows BoundsOnlyPick.
  PickContext pick;
  pick.ctx = &ctx;
  EXPECT_EQ(PickSymbolAt(pick, {500, 500}, *symbol), 0);
  BoundsOnlyPick() = 1;
  EXPECT_EQ(PickSymbolAt(pick, {500, 500}, *symbol), 1);
  EXPECT_EQ(pick.found, symbol.Get());
  BoundsOnlyPick() = 0;
  pick.remembered = symbol.Get();
  EXPECT_EQ(AcceptPickCandidate(pick, *symbol, {5000, 5000}), 1);
}

}  // namespace
}  // namespace app
