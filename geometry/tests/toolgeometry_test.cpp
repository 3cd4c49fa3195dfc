/*
 * Checks the drawing-tool geometry on small figures whose answers can be worked out by hand, then
 * on degenerate and extreme input. Each test calls the functions directly and shares no state with
 * the others. Where trigonometry and truncation may cost a unit, the result is compared within a
 * small margin.
 */
#include "geometry/toolgeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/matrix.h"

namespace geometry {
namespace {

// With an axis-aligned edge just one coordinate of the third point counts: the 70 of (50, 70) sets
// the bottom and its 50 is ignored; in the vertical case the 60 of (60, 0) sets the right side.
TEST(ThreePointRectangle, AxisAlignedEdgesGiveTheBoxAndNoRotation) {
  AffineMatrix m = kIdentityMatrix;
  BoundsL r;
  const PointL horizontal[3] = {{10, 20}, {110, 20}, {50, 70}};
  ThreePointRectangle(horizontal, r, m);
  EXPECT_EQ(r, (BoundsL{10, 20, 110, 70}));
  const PointL vertical[3] = {{10, 20}, {10, -80}, {60, 0}};
  ThreePointRectangle(vertical, r, m);
  EXPECT_EQ(r, (BoundsL{10, -80, 60, 20}));
  EXPECT_TRUE(IsIdentityMatrix(m));
}

TEST(ThreePointRectangle, SlantedEdgeRotatesTheRectangleIntoPlace) {
  // A 3-4-5 edge and a third point 20 units off it, on either side.
  for (int side : {1, -1}) {
    AffineMatrix m = kIdentityMatrix;
    BoundsL r;
    // The edge (30, 40) is 50 long, and (-16, 12) is perpendicular to it and 20 long. Side 1 gives
    // (84, 112), side -1 gives (116, 88).
    const PointL p[3] = {{100, 100}, {130, 140}, {100 - side * 16, 100 + side * 12}};
    ThreePointRectangle(p, r, m);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_LE(r.top, r.bottom);
    // The top edge lies along the first edge; the far side passes through the third point.
    PointL corners[2] = {{r.right, 100}, {100, 100 + side * 20}};
    TransformPoints(corners, 2, m);
    EXPECT_EQ(corners[0], p[1]);
    EXPECT_NEAR(corners[1].x, p[2].x, 1);
    EXPECT_NEAR(corners[1].y, p[2].y, 1);
  }
}

TEST(RegularPolygonCentre, SquareOnItsSideAndDegenerateInput) {
  const PointL below = RegularPolygonCentre({0, 0}, {100, 0}, 4, false);
  const PointL above = RegularPolygonCentre({0, 0}, {100, 0}, 4, true);
  EXPECT_NEAR(below.x, 50, 1);
  EXPECT_NEAR(below.y, 50, 1);
  EXPECT_NEAR(above.x, 50, 1);
  EXPECT_NEAR(above.y, -50, 1);
  // A triangle on a side going left: the centre at the inradius from the midpoint.
  const PointL t = RegularPolygonCentre({100, 0}, {0, 0}, 3, false);
  EXPECT_NEAR(std::hypot(t.x - 50.0, double(t.y)), 100 / (2 * std::sqrt(3.0)), 1.5);
  for (uint16_t sides : {0, 1})
    EXPECT_EQ(RegularPolygonCentre({0, 0}, {9, 9}, sides, false), (PointL{9, 9}));
  EXPECT_EQ(RegularPolygonCentre({5, 5}, {5, 5}, 6, false), (PointL{5, 5}));
  // The radius is about 100 * 65535 / (2 * pi), some 1,043,000, so the near-zero cosine for this
  // many sides must still give a usable centre.
  const PointL many = RegularPolygonCentre({0, 0}, {100, 0}, 65535, false);
  EXPECT_GT(many.y, 1000000);
}

TEST(AspectRectFromDrag, KeepsTheReferenceRatio) {
  // A 2:1 reference follows the drag's x: 50 across gives 25 down, and the 10 supplies just the
  // direction. The 1:2 reference below follows y, and the square one takes the longer reach, 30.
  EXPECT_EQ(AspectRectFromDrag({0, 0, 200, 100}, {0, 0}, {-50, 10}), (BoundsL{-50, 0, 0, 25}));
  EXPECT_EQ(AspectRectFromDrag({0, 0, 100, 200}, {10, 10}, {20, -90}), (BoundsL{10, -90, 60, 10}));
  EXPECT_EQ(AspectRectFromDrag({0, 0, 50, 50}, {0, 0}, {-30, 10}), (BoundsL{-30, 0, 0, 30}));
  // A reference without size and drags across the whole range stay in range.
  EXPECT_EQ(AspectRectFromDrag({0, 0, 0, 0}, {0, 0}, {0, 0}), (BoundsL{0, 0, 0, 0}));
  const BoundsL far = AspectRectFromDrag({0, 0, 3, 1}, {kMinCoord, 0}, {kMaxCoord, 0});
  EXPECT_EQ(far.right, kMaxCoord);
  EXPECT_LE(far.left, far.right);
}

TEST(ToolGeometry, InsetOrientationCornerCircleAndPolarPairs) {
  EXPECT_EQ(InsetPercentFromPoint({0, 0}, {100, 0}, {50, 0}), 50);
  EXPECT_EQ(InsetPercentFromPoint({10, 10}, {10, 10}, {50, 0}), 0);
  EXPECT_EQ(InsetPercentFromPoint({0, 0}, {3, 0}, {1, 0}), 33);
  const PointL cw[3] = {{0, 0}, {10, 0}, {0, 10}};
  const PointL ccw[3] = {{0, 0}, {0, 10}, {10, 0}};
  EXPECT_NE(TriangleOrientation(cw), TriangleOrientation(ccw));
  // The centre is (30, 40), and its distance to the corner (0, 0) is 50, which is then taken to
  // all four sides.
  BoundsL r = {0, 0, 60, 80};
  CircleBoundsThroughCorner(r);
  EXPECT_EQ(r, (BoundsL{-20, -10, 80, 90}));
  // The angle of a zero vector is left unchecked; the radius alone is compared.
  EXPECT_EQ(ConvertCoordinates(false, true, {0, 0}).x, 0);
  EXPECT_EQ(ConvertCoordinates(false, true, {0, -100}), (PointL{100, 900}));
  EXPECT_EQ(ConvertCoordinates(true, false, {100, 900}), (PointL{0, -100}));
  EXPECT_EQ(ConvertCoordinates(true, true, {7, 8}), (PointL{7, 8}));
  // 5400 tenths of a degree wrap to 1800, half a turn, so the point lies on the negative x axis.
  EXPECT_EQ(ConvertCoordinates(true, false, {100, 3600 + 1800}), (PointL{-100, 0}));
}

}  // namespace
}  // namespace geometry
