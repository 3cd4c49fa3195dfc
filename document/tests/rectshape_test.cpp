// The rectangle's counts and drawing, the sub-shape counts of the shape classes, and the box
// that stands for a symbol.
#include "document/rectshape.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/tests/docfixtures.h"
#include "graphics/stockattributes.h"

namespace document {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using RectShapeTest = test::PieceTest;

// A plain rectangle has its four corners as vertices. With a rounding each corner becomes an arc
// with two ends, which makes 4 * 2 = 8, and the one piece drawn changes its kind.
TEST_F(RectShapeTest, TheRoundingChoosesTheCountAndTheDrawing) {
  const struct {
    int32_t rounding;
    uint16_t vertices;
    uint16_t kind;
    PointL radii;
  } cases[] = {
      {0, 4, geometry::PIECE_RECT, {0, 0}},
      {300, 8, geometry::PIECE_ROUNDRECT, {300, 300}},
  };
  const BoundsL rect = {0, 0, 2000, 1000};
  for (const auto& c : cases) {
    // The pieces drawn by the previous row are still in the list, so it is emptied before the size
    // is checked.
    pieces.clear();
    const CRectShape shape(rect, c.rounding);
    EXPECT_EQ(shape.GetVertexCount(), c.vertices) << c.rounding;
    EXPECT_EQ(shape.GetSubShapeCount(), 0) << c.rounding;
    ASSERT_EQ(shape.Draw(ctx, 0), 1);
    ASSERT_EQ(pieces.size(), 1u) << c.rounding;
    EXPECT_EQ(pieces[0].kind, c.kind) << c.rounding;
    EXPECT_EQ(pieces[0].bounds, rect) << c.rounding;
    // The radii are compared just for the rounded row; a plain rectangle is told by its kind
    // alone.
    if (c.rounding) {
      EXPECT_EQ(pieces[0].radii, c.radii) << c.rounding;
    }
  }
}

TEST(ShapeSubShapes, OnlyACompoundCountsSubShapes) {
  const PointL points[3] = {{0, 0}, {10, 0}, {10, 10}};
  const CPathShape path(0, points, 3, 0);
  const CPathShape empty;
  const CEllipseShape ellipse(BoundsL{0, 0, 10, 10});
  CCompoundShape compound;
  // The count is the number of members appended, here two. A path, even an empty one, and an
  // ellipse have no members and answer 0.
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CRectShape({0, 0, 5, 5}))));
  ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CRectShape({5, 5, 9, 9}))));
  EXPECT_EQ(path.GetSubShapeCount(), 0);
  EXPECT_EQ(empty.GetSubShapeCount(), 0);
  EXPECT_EQ(ellipse.GetSubShapeCount(), 0);
  EXPECT_EQ(compound.GetSubShapeCount(), 2);
}

TEST_F(RectShapeTest, ASymbolStandsAsAnOutlinedBoxOfItsBounds) {
  // No symbol means nothing to draw, which still counts as success.
  EXPECT_EQ(DrawSymbolBoundsBox(ctx, nullptr), 1);
  EXPECT_TRUE(pieces.empty());

  // A fill is set beforehand because the box must be drawn without one: the function has to switch
  // the fill off for its piece and then put the caller's back.
  ctx.SetInteriorFill(graphics::StockSolidFill(), false);
  const foundation::SharedRef<CSymbol> symbol(
      new CGroupSymbol(new CRectShape({10, 20, 300, 400}, 50)));
  // The expected box is what the symbol itself reports as its bounds, and not the rectangle passed
  // to the constructor.
  const BoundsL bounds = symbol->GetBounds();
  ASSERT_EQ(DrawSymbolBoundsBox(ctx, symbol.Get()), 1);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].kind, geometry::PIECE_RECT);  // square corners whatever the symbol's
  EXPECT_EQ(pieces[0].bounds, bounds);
  EXPECT_FALSE(pieces[0].filled);
  // The caller's fill is back.
  EXPECT_EQ(ctx.InteriorFill(), graphics::StockSolidFill());
}

}  // namespace
}  // namespace document
