// The shapes the drawing tools place.
#include "document/toolshapes.h"

#include <gtest/gtest.h>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/rectshape.h"
#include "document/tests/docfixtures.h"
#include "geometry/matrix.h"

namespace document {
namespace {

using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;

SharedRef<CShape> PathPiece(std::initializer_list<PointL> points) {
  const std::vector<PointL> p(points);
  return SharedRef<CShape>(new CPathShape(0, p.data(), int32_t(p.size()), 0));
}

// The tool's clicks so far.
void SetClicks(ShapeBuilder& builder, const PointL* points, int32_t n) {
  // The old points go first, so a second call replaces the earlier clicks instead of adding to
  // them. A failed ASSERT here leaves only this helper; the calling test goes on.
  builder.currentPath.DeleteFlaggedPoints(0, builder.currentPath.GetPointCount());
  ASSERT_TRUE(builder.currentPath.InsertFlaggedPoints(0, 0, points, n));
}

TEST(ToolShapes, OnePieceIsItsShapeATwoPointPathALine) {
  ShapeBuilder builder;
  // With no pieces there is no shape.
  EXPECT_FALSE(BuildToolShape(builder));
  // Both points are (5, 5), so the line would have no length and nothing is built.
  builder.pieces.push_back(PathPiece({{5, 5}, {5, 5}}));
  EXPECT_FALSE(BuildToolShape(builder));
  builder.pieces[0] = PathPiece({{5, 5}, {50, 5}});
  const SharedRef<CShape> line = BuildToolShape(builder);
  ASSERT_TRUE(line);
  ASSERT_EQ(line->ShapeType(), SHAPE_LINE);
  EXPECT_EQ(static_cast<const CLineShape*>(line.Get())->End(), (PointL{50, 5}));
  // A path of three points is handed back as the same object, neither converted nor copied.
  builder.pieces[0] = PathPiece({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_EQ(BuildToolShape(builder).Get(), builder.pieces[0].Get());
}

TEST(ToolShapes, SeveralPiecesMakeACompoundOfShapeSymbols) {
  ShapeBuilder builder;
  builder.closed = 1;
  // The builder is given plain pointers from get(), so these locals must outlive the builds that
  // read them.
  const auto line = test::RedLine(10);
  const auto fill = test::RedFill(20);
  builder.lineFill = line.get();
  builder.interiorFill = fill.get();
  builder.pieces.push_back(SharedRef<CShape>(new CRectShape({0, 0, 10, 10})));
  builder.pieces.push_back(PathPiece({{0, 0}, {1, 1}}));
  // The flag asks for a fresh compound; the build clears it, which lets the next call return the
  // same one.
  builder.stale = 1;
  const SharedRef<CShape> built = BuildToolShape(builder);
  ASSERT_TRUE(built);
  EXPECT_EQ(builder.stale, 0);
  const CCompoundShape* compound = built->AsCompound();
  ASSERT_TRUE(compound);
  EXPECT_TRUE(compound->IsClosedFigure());
  ASSERT_EQ(compound->MemberCount(), 2u);
  const CSymbol* first = SharedList<CSymbol>::GetAt(compound->Members().GetHeadPosition());
  // The member symbol wraps the piece itself, so the pointers match.
  EXPECT_EQ(GetShapeOfShapeSymbol(first), builder.pieces[0].Get());
  ASSERT_TRUE(first->GetAttr1() && first->GetAttr3());
  EXPECT_TRUE(first->GetAttr1()->Equals(*line));
  // Not stale: the compound built before.
  EXPECT_EQ(BuildToolShape(builder).Get(), built.Get());
  // The first compound is still held by built, so a new one can't reuse its address and the
  // pointer comparison is reliable.
  builder.stale = 1;
  EXPECT_NE(BuildToolShape(builder).Get(), built.Get());
}

TEST(ToolShapes, ThreeClicksMakeRectanglesAndEllipses) {
  ShapeBuilder builder;
  // The first two clicks give the top edge, from x 10 to 110 at y 20. The third sets only the
  // depth, 70 - 20 = 50; its x of 60 leaves the sides alone.
  const PointL clicks[3] = {{10, 20}, {110, 20}, {60, 70}};
  SetClicks(builder, clicks, 3);
  RectRibbonState ribbon;
  ribbon.threePointState = 2;
  ribbon.roundState = 1;
  ribbon.radius = 5;
  geometry::TransformRecord transform;
  const SharedRef<CShape> rect = BuildRectangleToolShape(builder, ribbon, transform);
  ASSERT_TRUE(rect);
  ASSERT_EQ(rect->ShapeType(), SHAPE_RECT);
  EXPECT_EQ(static_cast<const CRectShape*>(rect.Get())->Rect(), (BoundsL{10, 20, 110, 70}));
  // The radius of 5 is stored doubled, as a rounding of 10.
  EXPECT_EQ(static_cast<const CRectShape*>(rect.Get())->Rounding(), 10);
  // The first edge is level, so no rotation is needed.
  EXPECT_TRUE(geometry::IsIdentityMatrix(transform.matrix));
  const SharedRef<CShape> ellipse = BuildEllipseToolShape(builder, transform);
  ASSERT_TRUE(ellipse);
  EXPECT_EQ(static_cast<const CEllipseShape*>(ellipse.Get())->Rect(), (BoundsL{10, 20, 110, 70}));
  // A slanted first edge rotates the shape through the transform.
  const PointL slanted[3] = {{0, 0}, {30, 40}, {0, 50}};
  // The edge from (0, 0) to (30, 40) is 50 long and not level, so the slant has to show up in the
  // matrix.
  SetClicks(builder, slanted, 3);
  ASSERT_TRUE(BuildEllipseToolShape(builder, transform));
  EXPECT_FALSE(geometry::IsIdentityMatrix(transform.matrix));
  // Three clicks on one point place nothing; three-point drawing off builds from the pieces.
  const PointL same[3] = {{4, 4}, {4, 4}, {4, 4}};
  SetClicks(builder, same, 3);
  EXPECT_FALSE(BuildRectangleToolShape(builder, ribbon, transform));
  EXPECT_FALSE(BuildEllipseToolShape(builder, transform));
  // The three equal clicks are still in the path, yet a shape now results: with the state at 0 the
  // single piece is used, and its two distinct points make a line.
  ribbon.threePointState = 0;
  builder.pieces.push_back(PathPiece({{0, 0}, {7, 7}}));
  const SharedRef<CShape> fromPieces = BuildRectangleToolShape(builder, ribbon, transform);
  ASSERT_TRUE(fromPieces);
  EXPECT_EQ(fromPieces->ShapeType(), SHAPE_LINE);
}

}  // namespace
}  // namespace document
