/*
 * Checks the bounding-box and vector-array helpers on small inputs whose results can be worked out
 * by hand. A box starts from the empty record, its minimum at FLT_MAX and its maximum at -FLT_MAX,
 * so the first point added becomes both. Several calls pass one object as input and as output,
 * which the helpers have to keep allowing.
 */
#include "scene3d/bounds.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "scene3d/vectorarray.h"

namespace scene3d {
namespace {

C3DVectorArray ArrayOf(std::initializer_list<C3DVector> points) {
  C3DVectorArray a;
  uint16_t i = 0;
  for (const C3DVector& p : points) EXPECT_TRUE(a.SetAtGrow(i++, p));
  return a;
}

TEST(Bounds, ExtendingTheEmptyRecord) {
  C3DBounds b;
  SetEmptyBounds(b);
  EXPECT_EQ(b.minimum, (C3DVector{FLT_MAX, FLT_MAX, FLT_MAX}));
  EXPECT_EQ(b.maximum, (C3DVector{-FLT_MAX, -FLT_MAX, -FLT_MAX}));
  EXPECT_EQ(&ExtendBounds(b, b, {1, 2, 3}), &b);
  EXPECT_EQ(b.minimum, (C3DVector{1, 2, 3}));
  EXPECT_EQ(b.maximum, (C3DVector{1, 2, 3}));
  EXPECT_EQ(b.centre, (C3DVector{0, 0, 0}));
  C3DBounds c;
  // With a separate output, (0, 5, 3) takes x of the minimum from 1 to 0 and y of the maximum from
  // 2 to 5.
  ExtendBounds(c, b, {0, 5, 3});
  EXPECT_EQ(c.minimum, (C3DVector{0, 2, 3}));
  EXPECT_EQ(c.maximum, (C3DVector{1, 5, 3}));

  // Points each below all earlier ones still raise the maximum from its empty value.
  C3DBounds d;
  SetEmptyBounds(d);
  // Extending touches only minimum and maximum; the centre keeps what the caller put there.
  d.centre = {9, 9, 9};
  for (const C3DVector& p : {C3DVector{5, 5, 5}, C3DVector{4, 4, 4}}) ExtendBounds(d, d, p);
  EXPECT_EQ(d.minimum, (C3DVector{4, 4, 4}));
  EXPECT_EQ(d.maximum, (C3DVector{5, 5, 5}));
  EXPECT_EQ(d.centre, (C3DVector{9, 9, 9}));
}

TEST(Bounds, FromPointsAndUnionWithABox) {
  const C3DVector points[] = {{1, 1, 1}, {-1, 4, 0}, {2, 0, 3}};
  C3DBounds b;
  SetEmptyBounds(b);
  BoundsFromPoints(points, 1, b);
  EXPECT_EQ(b.minimum, points[0]);
  EXPECT_EQ(b.maximum, points[0]);
  BoundsFromPoints(points, 3, b);
  EXPECT_EQ(b.minimum, (C3DVector{-1, 0, 0}));
  EXPECT_EQ(b.maximum, (C3DVector{2, 4, 3}));
  const C3DBounds before = b;
  // A count of 0 leaves the record as it was instead of emptying it.
  BoundsFromPoints(points, 0, b);
  EXPECT_EQ(b, before);

  C3DBounds same;
  UnionBoundsWithBox(same, b, b);
  EXPECT_EQ(same, b);
  // The members run minimum, centre, maximum. The union takes -3 for the lowest y and 6 for the
  // highest x from this box.
  C3DBounds other = {{5, -3, 1}, {0, 0, 0}, {6, -2, 1}};
  UnionBoundsWithBox(b, b, other);
  EXPECT_EQ(b.minimum, (C3DVector{-1, -3, 0}));
  EXPECT_EQ(b.maximum, (C3DVector{6, 4, 3}));
}

TEST(Bounds, CornersComeInTheirFixedOrder) {
  const C3DBounds b = {{0, 0, 0}, {0, 0, 0}, {1, 2, 3}};
  C3DVectorArray corners;
  ASSERT_TRUE(GetBoundsCornerArray(corners, b));
  ASSERT_EQ(corners.GetCount(), 8);
  // The face at the largest z comes first, counterclockwise in x and y, then the face at the
  // smallest z in the same order.
  const C3DVector expected[8] = {{0, 0, 3}, {1, 0, 3}, {1, 2, 3}, {0, 2, 3},
                                 {0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
  for (uint16_t i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << i;
  // An array holding more keeps exactly eight.
  ASSERT_TRUE(corners.SetSize(20));
  ASSERT_TRUE(GetBoundsCornerArray(corners, b));
  EXPECT_EQ(corners.GetCount(), 8);
}

TEST(Bounds, SignedAreaAndReversal) {
  // The area is taken in x and y alone, so z = 5 has no effect; counterclockwise counts as
  // positive.
  C3DVectorArray square = ArrayOf({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}});
  EXPECT_EQ(SignedArea(square), 1.0);
  ReverseVectorArray(square);
  EXPECT_EQ(SignedArea(square), -1.0);
  // A repeated first point changes nothing.
  C3DVectorArray closed = ArrayOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}});
  EXPECT_EQ(SignedArea(closed), 2.0);
  EXPECT_EQ(SignedArea(ArrayOf({{3, 4, 0}})), 0.0);
  EXPECT_EQ(SignedArea(C3DVectorArray()), 0.0);

  C3DVectorArray five = ArrayOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  ReverseVectorArray(five);
  // With an odd count the middle element, here index 2, stays in place.
  for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(five[i].x, 4 - i);
  C3DVectorArray one = ArrayOf({{7, 0, 0}});
  ReverseVectorArray(one);
  EXPECT_EQ(one[0].x, 7);
  C3DVectorArray none;
  ReverseVectorArray(none);
  EXPECT_EQ(none.GetCount(), 0);
}

TEST(Bounds, CrossProductOfTheAxes) {
  C3DVector out;
  CrossProduct({1, 0, 0}, {0, 1, 0}, out);
  EXPECT_EQ(out, (C3DVector{0, 0, 1}));
  CrossProduct({0, 1, 0}, {1, 0, 0}, out);
  EXPECT_EQ(out, (C3DVector{0, 0, -1}));
}

}  // namespace
}  // namespace scene3d
