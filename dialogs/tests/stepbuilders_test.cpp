// The builders of transform steps: defaults by kind, the steps that map one rectangle onto
// another, the steps of a fit, and a blocked list.
#include "dialogs/stepbuilders.h"

#include <gtest/gtest.h>

#include <vector>

namespace dialogs {
namespace {

// Spells out expected transform steps by position and compares them with what the builders append
// to a caller's vector. The tests check the builders' answers as well as the list, because an
// answer of 1 means success and not the number of steps. A blocking flag, reached through a
// function, is shared by the builders and stays as set until it is written again.
TransformStep S(int16_t kind, int32_t v1, int32_t v2, int16_t w1, int16_t w2, int16_t w3) {
  TransformStep s;
  s.kind = kind;
  s.value1 = v1;
  s.value2 = v2;
  s.flag = w1;
  s.origin = w2;
  s.cartesian = w3;
  return s;
}

TEST(StepBuilders, DefaultsByKind) {
  EXPECT_EQ(MakeDefaultStep(TRANSFORM_MOVE), S(TRANSFORM_MOVE, 0, 0, 1, 0, 1));
  EXPECT_EQ(MakeDefaultStep(TRANSFORM_SCALE), S(TRANSFORM_SCALE, 100, 100, 1, 0, 0));
  EXPECT_EQ(MakeDefaultStep(TRANSFORM_FLIP), S(TRANSFORM_FLIP, 900, 0, 0, 0, 0));
  EXPECT_EQ(MakeDefaultStep(TRANSFORM_ROTATE), S(TRANSFORM_ROTATE, 0, 0, 0, 0, 0));
  EXPECT_EQ(MakeDefaultStep(TRANSFORM_SKEW), S(TRANSFORM_SKEW, 0, 0, 0, 0, 0));
  // An unknown kind gives an untouched default step, so the 7 is not even kept as its kind.
  EXPECT_EQ(MakeDefaultStep(7), TransformStep());
}

TEST(StepBuilders, RectangleMapsTakeTheCornerThatStays) {
  // The extent from c2 to c4, here 200, gives value1 and the one from c1 to c3, here 100, gives
  // value2. Origin 1 keeps c3 and c4 in place, origin 8 keeps c1 and c2. If neither corner stays,
  // the centre moves first: from (50, 100) to (110, 220) is 60 and 120, stored as 120, 60, and the
  // scale then uses origin 0.
  const StepRect from = {0, 0, 100, 200};
  const struct {
    StepRect to;
    std::vector<TransformStep> steps;
  } cases[] = {
      {from, {S(TRANSFORM_SCALE, 100, 100, 0, 1, 0)}},
      {{50, 0, 100, 200}, {S(TRANSFORM_SCALE, 100, 50, 0, 1, 0)}},  // bottom and right stay
      {{0, 100, 100, 200}, {S(TRANSFORM_SCALE, 50, 100, 0, 1, 0)}},
      {{0, 0, 50, 100}, {S(TRANSFORM_SCALE, 50, 50, 0, 8, 0)}},
      {{10, 20, 210, 420},
       {S(TRANSFORM_MOVE, 120, 60, 1, 0, 1), S(TRANSFORM_SCALE, 200, 200, 0, 0, 0)}},
      {{-50, -100, 150, 300}, {S(TRANSFORM_SCALE, 200, 200, 0, 0, 0)}},  // same centre
  };
  for (const auto& c : cases) {
    std::vector<TransformStep> list;
    EXPECT_EQ(AddRectMapSteps(from, c.to, list), 1);
    EXPECT_EQ(list, c.steps) << c.to.c1 << " " << c.to.c2 << " " << c.to.c3 << " " << c.to.c4;
  }
  // A zero-sized source divides by 1.
  std::vector<TransformStep> list;
  // With 1 as the divisor, 4 gives 400 percent for value1 and 3 gives 300 for value2, both
  // expected with a minus sign.
  EXPECT_EQ(AddRectMapSteps({0, 0, 0, 0}, {0, 0, 3, 4}, list), 1);
  EXPECT_EQ(list.back(), S(TRANSFORM_SCALE, -400, -300, 0, 8, 0));
}

TEST(StepBuilders, FitsReflectScaleAndSkewByTheNormalisedAngle) {
  // Half turns of 1800 come off until the angle is at most 900: 901 becomes -899, and 3000 becomes
  // 1200 and then -600.
  const struct {
    int32_t angle, skew;
  } angles[] = {{0, 0}, {900, 900}, {901, -899}, {2000, 200}, {2700, 900}, {3000, -600}, {3600, 0}};
  for (const auto& a : angles) {
    std::vector<TransformStep> list;
    EXPECT_EQ(AddFitSteps(list, 5, false, false, {0, 0, 10, 10}, {0, 0, 10, 10}, false, a.angle, 9),
              1);
    // The skew is appended even when its angle is 0, so every case leaves one step.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], S(TRANSFORM_SKEW, a.skew, 0, 0, 5, 0)) << a.angle;
  }
  std::vector<TransformStep> list;
  // The order is flip, scale, skew, each with the origin 3 passed in. 40 to 20 gives 50 percent,
  // 10 to 20 gives 200.
  EXPECT_EQ(AddFitSteps(list, 3, true, true, {0, 0, 10, 40}, {0, 0, 20, 20}, true, 100, 9), 1);
  EXPECT_EQ(list, (std::vector<TransformStep>{S(TRANSFORM_FLIP, 900, 0, 0, 3, 0),
                                              S(TRANSFORM_SCALE, 50, 200, 0, 3, 0),
                                              S(TRANSFORM_SKEW, 0, 100, 0, 3, 0)}));
  list.clear();
  EXPECT_EQ(AddFitSteps(list, 0, true, false, {0, 0, 10, 40}, {0, 0, 20, 40}, false, 0, 9), 1);
  EXPECT_EQ(list[0], S(TRANSFORM_FLIP, 0, 0, 0, 0, 0));
  // The second step is the skew by 0.
  EXPECT_EQ(list.size(), 2u);  // the widths agree: no scale
}

TEST(StepBuilders, ABlockedListTakesNothing) {
  std::vector<TransformStep> list;
  TransformStepListBlocked() = 1;
  EXPECT_EQ(AddReflectStep(true, list), nullptr);
  // When blocked, AddMoveStep and AddFitSteps hand back their last argument, here 7 and 8, while
  // AddRectMapSteps answers 0.
  EXPECT_EQ(AddMoveStep(list, 1, 2, 7), 7);
  EXPECT_EQ(AddRectMapSteps({0, 0, 1, 1}, {0, 0, 2, 2}, list), 0);
  EXPECT_EQ(AddFitSteps(list, 0, true, true, {}, {}, true, 0, 8), 8);
  EXPECT_TRUE(list.empty());
  // Must be cleared again, or later builder calls in this process would add nothing either.
  TransformStepListBlocked() = 0;
  ASSERT_NE(AddReflectStep(true, list), nullptr);
  EXPECT_EQ(AddMoveStep(list, 1, 2, 7), 1);
  EXPECT_EQ(list, (std::vector<TransformStep>{S(TRANSFORM_FLIP, 900, 0, 0, 0, 0),
                                              S(TRANSFORM_MOVE, 1, 2, 1, 0, 1)}));
}

}  // namespace
}  // namespace dialogs
