// Control arm drags: symmetrical arms mirrored, a locked cusp's arm turned with the dragged
// one, and the arms of no length.
#include "document/armdrag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace document {
namespace {

using geometry::PointL;

TEST(ArmDrag, SymmetricalArmsStayOppositeAndEqual) {
  ArmDragState s;
  InitArmDragPoints({0, 0}, {100, 0}, {-100, 0}, s);
  EXPECT_EQ(MirrorArmForDrag({0, 50}, s), (PointL{0, -50}));
  EXPECT_EQ(MirrorArmForDrag({30, 40}, s), (PointL{-30, -40}));
  // Dragged onto the anchor: the opposite control goes there too.
  EXPECT_EQ(MirrorArmForDrag({0, 0}, s), (PointL{0, 0}));
  // Unequal arms keep their ratio.
  InitArmDragPoints({0, 0}, {100, 0}, {-50, 0}, s);
  EXPECT_EQ(MirrorArmForDrag({0, 200}, s), (PointL{0, -100}));
}

TEST(ArmDrag, ArmsOfNoLength) {
  ArmDragState s;
  // Both of no length: the opposite arm follows the mouse distance.
  InitArmDragPoints({10, 10}, {10, 10}, {10, 10}, s);
  EXPECT_EQ(s.draggedZero, 1);
  EXPECT_EQ(s.angleFixed, 1);
  EXPECT_EQ(MirrorArmForDrag({10, 40}, s), (PointL{10, -20}));
  // Only the dragged one: the opposite keeps its length.
  InitArmDragPoints({10, 10}, {10, 10}, {-20, 10}, s);
  EXPECT_EQ(MirrorArmForDrag({10, 100}, s), (PointL{10, -20}));
  // And a locked cusp's opposite arm holds still.
  EXPECT_EQ(RotateArmForDrag({50, 50}, 0, s), (PointL{-20, 10}));
}

TEST(ArmDrag, LockedCuspTurnsTheOppositeArmTheSameWay) {
  ArmDragState s;
  // Arms at a right angle: dragged along +x, opposite along +y (page down).
  InitArmDragPoints({0, 0}, {100, 0}, {0, 60}, s);
  // The dragged arm turned by 90 degrees, from +x to -y.
  const PointL turned = RotateArmForDrag({0, -100}, 0, s);
  EXPECT_NEAR(turned.x, 60, 1);
  EXPECT_NEAR(turned.y, 0, 1);
  // And with the length following the dragged arm (half as long: 30).
  const PointL scaled = RotateArmForDrag({0, -50}, 1, s);
  EXPECT_NEAR(scaled.x, 30, 1);
  EXPECT_NEAR(scaled.y, 0, 1);
  // Without a turn the opposite arm stays put.
  EXPECT_EQ(RotateArmForDrag({200, 0}, 0, s), (PointL{0, 60}));
}

TEST(ArmDrag, ReadsThePointsFromTheMarks) {
  graphics::CMarkList marks;
  const PointL points[3] = {{100, 0}, {0, 0}, {-100, 0}};
  ASSERT_TRUE(marks.InsertAfter(-1, 1, points, 3));
  ArmDragState s;
  const int16_t angle = InitArmDrag(marks, 1, 0, 2, s);
  EXPECT_EQ(angle, s.startAngle);
  EXPECT_EQ(s.angleFixed, 0);
  EXPECT_DOUBLE_EQ(s.draggedLength, 100);
  EXPECT_DOUBLE_EQ(s.oppositeLength, 100);
}

}  // namespace
}  // namespace document
