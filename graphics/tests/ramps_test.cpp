/*
 * Checks how colour ramps are computed from two end colours, with or without stops between them.
 * Both tests start from a black to white spec, change its stops or one end, and then compare the
 * bands sampled from it and the stop table built from it. Positions run from 0 to 100.
 */
#include "graphics/ramps.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace graphics {
namespace {

bool Same(const ColorSpec& a, const ColorSpec& b) {
  return EqualColorSpecs(a, b) != 0;
}

GradientSpec BlackToWhite() {
  GradientSpec spec;
  spec.start = MakeRgbColor(0, 0, 0);
  spec.end = MakeRgbColor(255, 255, 255);
  return spec;
}

TEST(Ramps, TwoColoursAndStops) {
  const ColorSpec black = MakeRgbColor(0, 0, 0), white = MakeRgbColor(255, 255, 255);
  std::vector<ColorSpec> r = BuildTwoColorRamp(5, black, white);
  ASSERT_EQ(r.size(), 5u);
  // Band i is i * 255 / 4 rounded to the nearest value: 63.75 gives 64, 127.5 gives 128 and 191.25
  // gives 191.
  const uint8_t grey[] = {0, 64, 128, 191, 255};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Same(r[i], MakeRgbColor(grey[i], grey[i], grey[i]))) << i;
  r = BuildTwoColorRamp(1, black, white);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(Same(r[0], black));
  GradientSpec spec = BlackToWhite();
  r = GetGradientBandColor(spec, 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(Same(r[0], black));
  EXPECT_TRUE(GetGradientBandColor(spec, 0).empty());

  spec.stopCount = 2;
  spec.stops = std::make_unique<GradientStop[]>(2);
  // Two stops at one position make a hard edge, and the middle one of three bands falls exactly on
  // it.
  spec.stops[0] = {MakeRgbColor(255, 0, 0), 50};
  spec.stops[1] = {MakeRgbColor(0, 0, 255), 50};
  r = GetGradientBandColor(spec, 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].value[0], 0);
  EXPECT_EQ(r[1].value[0], 255);  // the first of the equal stops
  EXPECT_EQ(r[2].value[0], 255);
  const std::vector<GradientStop> table = BuildStopTable(spec);
  // The table holds the start, both stops in their given order, and the end.
  ASSERT_EQ(table.size(), 4u);
  EXPECT_TRUE(Same(table[1].color, spec.stops[0].color));
  EXPECT_TRUE(Same(table[2].color, spec.stops[1].color));
  r = GetGradientBandColor(spec, 2);  // two bands ignore the stops
  EXPECT_TRUE(Same(r[1], spec.end));
}

// The ends keep their own records (a CMYK start stays CMYK); the colours between are RGB,
// mixed from the ends' RGB forms.
TEST(Ramps, EndsKeepTheirModelAndTheMiddleIsRgb) {
  GradientSpec spec = BlackToWhite();
  spec.start = MakeCmykColor(0, 100, 100, 0);  // red
  const std::vector<ColorSpec> r = GetGradientBandColor(spec, 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Model(), COLORMODEL_CMYK);
  EXPECT_EQ(r[1].Model(), COLORMODEL_RGB);
  const RgbColor start = ColorToRGB(spec.start);
  // The midpoint is rounded up at a half: from 0 to 255 it is 0 + 256 / 2 = 128.
  EXPECT_EQ(r[1].value[0], start.red + (255 - start.red + 1) / 2);
  EXPECT_EQ(r[1].value[1], start.green + (255 - start.green + 1) / 2);
  // A stop position beyond 100 sits at the end.
  spec.stopCount = 1;
  spec.stops = std::make_unique<GradientStop[]>(1);
  spec.stops[0] = {MakeRgbColor(0, 255, 0), 400};
  const std::vector<GradientStop> table = BuildStopTable(spec);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].position, 100);
}

}  // namespace
}  // namespace graphics
