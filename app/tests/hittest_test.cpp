// The hit tests at a device point: the bounds test's one unit of slack, the crossing count of
// an edge list, and the interior of nested subpaths under the two fill rules.
#include "app/hittest.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "geometry/transform.h"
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

// What drawings read from files may hold: a path of one point, an empty path, a symbol whose
// transform maps everything to one point, a picture of one member, an empty picture. Each is
// tested without a fault and answers as its bounds allow.
TEST_F(HitTest, DegenerateSymbolsAreTestedWithoutFault) {
  const graphics::CSolidFill fill;
  (void)ctx.SetInteriorFill(&fill, false);
  const geometry::PointL one[] = {{10, 10}};
  const foundation::SharedRef<document::CSymbol> dot(
      new document::CGroupSymbol(new document::CPathShape(0, one, 1, 1)));
  const foundation::SharedRef<document::CSymbol> empty(
      new document::CGroupSymbol(new document::CPathShape()));
  foundation::SharedRef<document::CSymbol> flat = Rect({0, 0, 100, 100});
  geometry::TransformRecord zero;
  zero.matrix.m11 = zero.matrix.m22 = 0;
  flat.Mutable()->SetTransform(zero);
  auto* picture = new document::CMetafileSymbol();
  ASSERT_TRUE(picture->AppendChild(dot.Get()));
  const foundation::SharedRef<document::CSymbol> single(picture);
  const foundation::SharedRef<document::CSymbol> none(new document::CMetafileSymbol());
  for (const document::CSymbol* symbol :
       {dot.Get(), empty.Get(), flat.Get(), single.Get(), none.Get()}) {
    for (const geometry::PointL p : {geometry::PointL{10, 10}, geometry::PointL{500, 500}}) {
      const int16_t hit = HitTestSymbol(ctx, p, *symbol, 0);
      EXPECT_LE(hit, HitTestBounds(ctx, p, *symbol));
    }
  }
  EXPECT_EQ(HitTestSymbol(ctx, {500, 500}, *dot, 0), 0);
}

}  // namespace
}  // namespace app
