/*
 * Checks that copying a gradient spec gives the copy a stop array of its own, and that the
 * position and number of stops count in equality.
 */
#include <gtest/gtest.h>

#include "graphics/interiorfill.h"

namespace graphics {
namespace {

TEST(GradientSpecTest, StopsAreCopiedAndTakePartInEquality) {
  const GradientStop stops[2] = {{MakeRgbColor(255, 0, 0), 30}, {MakeRgbColor(0, 0, 255), 70}};
  GradientSpec a;
  a.start = MakeRgbColor(255, 255, 255);
  ASSERT_TRUE(SetGradientStops(a, stops, 2));
  ASSERT_EQ(a.stopCount, 2);
  GradientSpec b(a);
  EXPECT_NE(b.stops.get(), a.stops.get());
  EXPECT_TRUE(EqualGradientSpecs(a, b));
  b.stops[1].position = 71;
  EXPECT_FALSE(EqualGradientSpecs(a, b));
  // b's one remaining stop matches a's first, so the count alone makes them differ.
  ASSERT_TRUE(SetGradientStops(b, stops, 1));
  EXPECT_FALSE(EqualGradientSpecs(a, b));
  // No stops at all: an empty array, equal to another without.
  ASSERT_TRUE(SetGradientStops(a, nullptr, 0));
  ASSERT_TRUE(SetGradientStops(b, stops, 0));
  EXPECT_EQ(a.stops, nullptr);
  EXPECT_TRUE(EqualGradientSpecs(a, b));
}

}  // namespace
}  // namespace graphics
