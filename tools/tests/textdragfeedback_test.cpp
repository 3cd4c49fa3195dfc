// The feedback of a text handle drag: the rectangle each mode shows for the mouse point, the
// value in the hint, and nothing at all for a point already handled.
#include "tools/textdragfeedback.h"

#include <gtest/gtest.h>

#include "foundation/units.h"
#include "framework/toolcontexts.h"

namespace tools {
namespace {

CTextDragContext Across(int32_t divisor, int32_t base, int32_t reference) {
  CTextDragContext drag;
  drag.mode = TEXTFEEDBACK_ACROSS;
  drag.origin = {1000, 2000};
  drag.extent = 500;
  drag.divisor = divisor;
  drag.base = base;
  drag.reference = reference;
  drag.format = "%i%%";
  return drag;
}

TEST(TextDragFeedback, PercentagesAcrossAndTheRectangleNormalised) {
  const int32_t w = 4000;
  const struct {
    const char* what;
    CTextDragContext drag;
    int32_t x;
    const char* hint;
    geometry::BoundsL rect;
  } cases[] = {
      {"right by the width", Across(1, 0, w), 5000 + w, "200%", {1000, 2000, 5000 + w, 2500}},
      {"left by half the width", Across(1, 0, w), 5000 - w / 2, "50%", {1000, 2000, 3000, 2500}},
      {"left of the origin", Across(1, 0, w), 0, "-25%", {0, 2000, 1000, 2500}},
      {"a divisor and a base", Across(4, 100, 400), 5000 + 400, "150%", {1000, 2000, 5400, 2500}},
      {"a divisor of 0 counts as 1", Across(0, 0, w), 5000 + w, "200%", {1000, 2000, 9000, 2500}},
  };
  for (const auto& c : cases) {
    TextDragPoints points;
    points.anchor = points.last = {5000, 2000};
    points.current = {c.x, 2300};
    geometry::BoundsL previous;
    std::string hint;
    ASSERT_TRUE(StepTextDragFeedback(c.drag, points, previous, hint)) << c.what;
    EXPECT_EQ(hint, c.hint) << c.what;
    EXPECT_EQ(points.rect.left, c.rect.left) << c.what;
    EXPECT_EQ(points.rect.top, c.rect.top) << c.what;
    EXPECT_EQ(points.rect.right, c.rect.right) << c.what;
    EXPECT_EQ(points.rect.bottom, c.rect.bottom) << c.what;
    EXPECT_LT(points.rect.left, points.rect.right) << c.what;
  }
}

TEST(TextDragFeedback, DistancesDownMovesAndTheSamePoint) {
  CTextDragContext down;
  down.mode = TEXTFEEDBACK_DOWN;
  down.origin = {100, 200};
  down.extent = 3000;
  down.divisor = 2;
  down.base = 0;
  down.format = "leading %s";
  ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_POINTS, down.unit));
  TextDragPoints points;
  points.anchor = points.last = {100, 200};
  points.current = {150, 200 + 2 * 3528};  // half of it: 10 points
  geometry::BoundsL previous;
  std::string hint;
  ASSERT_TRUE(StepTextDragFeedback(down, points, previous, hint));
  EXPECT_EQ(hint.rfind("leading 10", 0), 0u) << hint;
  EXPECT_EQ(points.rect.right, 3100);
  EXPECT_EQ(points.rect.bottom, 200 + 2 * 3528);
  // The same point again: nothing changes, not even the hint.
  const geometry::BoundsL kept = points.rect;
  EXPECT_FALSE(StepTextDragFeedback(down, points, previous, hint));
  EXPECT_TRUE(hint.empty());
  EXPECT_EQ(points.rect.bottom, kept.bottom);
  // A move keeps the size and follows the mouse, without a value.
  CTextDragContext move;
  move.mode = TEXTFEEDBACK_MOVE;
  move.firstCorner = {0, 0};
  move.secondCorner = {300, 200};
  points.current = {1000, 1000};
  ASSERT_TRUE(StepTextDragFeedback(move, points, previous, hint));
  EXPECT_TRUE(hint.empty());
  EXPECT_EQ(previous.bottom, kept.bottom);
  EXPECT_EQ(points.rect.left, 1000);
  EXPECT_EQ(points.rect.right, 1300);
  EXPECT_EQ(points.rect.bottom, 1200);
}

// Each handled move publishes the tracked point and the feedback rectangle; the same point
// again publishes nothing new.
TEST(TextDragFeedback, AMovePublishesTheTrackedPosition) {
  CTextDragContext move;
  move.mode = TEXTFEEDBACK_MOVE;
  move.firstCorner = {0, 0};
  move.secondCorner = {40, 30};
  BeginTextDragFeedback({10, 10}, {10, 10, 50, 40});
  ASSERT_TRUE(UpdateTextDragFeedback(move, {25, 35}, nullptr));
  EXPECT_EQ(framework::PositionContext().point, (geometry::PointL{25, 35}));
  EXPECT_EQ(framework::PositionContext().rect, (geometry::BoundsL{25, 35, 65, 65}));
  EXPECT_FALSE(UpdateTextDragFeedback(move, {25, 35}, nullptr));
}

}  // namespace
}  // namespace tools
