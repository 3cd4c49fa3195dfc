// The arithmetic of blends: numbers, angles, colours in each model and the fills built from
// them.
#include "graphics/interpolate.h"

#include <gtest/gtest.h>

#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

// A blend is a + (b - a) * i / n, rounded at the end: 0 to 10 at 1/4 is 2.5 and gives 3, and the
// negative mirror gives -3. Equal ends return their value even when n is 0. In the last row the
// difference is -4000000000, which does not fit in 32 bits, so the arithmetic needs a wider type;
// 2000000000 - 1333333333.3 rounds to 666666667.
TEST(Interpolate, NumbersRoundHalfAwayFromZero) {
  const struct {
    int32_t a, b;
    uint16_t i, n;
    int32_t out;
  } longs[] = {{0, 10, 1, 4, 3},  {0, -10, 1, 4, -3}, {0, 10, 0, 4, 0},
               {0, 10, 4, 4, 10}, {7, 7, 1, 0, 7},    {-5, 5, 1, 2, 0},
               {0, 1, 1, 2, 1},   {0, -1, 1, 2, -1},  {2000000000, -2000000000, 1, 3, 666666667}};
  for (auto c : longs) EXPECT_EQ(InterpolateLong(c.a, c.b, c.i, c.n), c.out) << c.a << " " << c.b;

  // Rounding applies to the result and not to the step: 255 to 0 at 1/2 is 127.5 and gives 128,
  // while rounding the step of -127.5 away from zero first would give 127. The last row starts at
  // 359, above the byte range, so inputs must keep their 16 bits: 359 / 255 is about 1.4 and gives
  // 1.
  const struct {
    uint16_t a, b, i, n, out;
  } bytes[] = {{0, 255, 1, 2, 128}, {255, 0, 1, 2, 128}, {10, 10, 1, 3, 10},
               {0, 100, 1, 3, 33},  {0, 100, 2, 3, 67},  {359, 0, 254, 255, 1}};
  for (auto c : bytes) EXPECT_EQ(InterpolateByte(c.a, c.b, c.i, c.n), c.out) << c.a << " " << c.b;

  EXPECT_DOUBLE_EQ(InterpolateDouble(1.0, 2.0, 1, 4), 1.25);
  const geometry::AffineMatrix m =
      InterpolateMatrix({1, 0, 0, 1, 0, 0}, {3, 2, -2, 1, 100, -50}, 1, 2);
  // The matrix is blended element by element without rounding, so m11 goes from 1 to 3 through 2
  // and dx from 0 to 100 through 50.
  EXPECT_DOUBLE_EQ(m.m11, 2.0);
  EXPECT_DOUBLE_EQ(m.m12, 1.0);
  EXPECT_DOUBLE_EQ(m.m21, -1.0);
  EXPECT_DOUBLE_EQ(m.m22, 1.0);
  EXPECT_DOUBLE_EQ(m.dx, 50.0);
  EXPECT_DOUBLE_EQ(m.dy, -25.0);
  // Points follow the integer rule on each axis: 2.5 becomes 3 and -2.5 becomes -3.
  const geometry::PointL p = InterpolatePoint({0, 0}, {10, -10}, 1, 4);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, -3);
}

// Angles count 3600 to the turn. The blend takes no shorter way round through 0: 3500 to 100 at
// half is 1800. Only the result is brought into range, so -900 becomes 2700, and 3000 to 5000 at
// 3/4 is 4500, which becomes 900.
TEST(Interpolate, AnglesRunThroughThePlainNumbers) {
  EXPECT_EQ(InterpolateAngle(3500, 100, 1, 2), 1800);
  EXPECT_EQ(InterpolateAngle(0, -900, 1, 1), 2700);
  EXPECT_EQ(InterpolateAngle(3000, 4000, 1, 2), 3500);
  EXPECT_EQ(InterpolateAngle(3000, 5000, 3, 4), 900);
}

// The spot colours come from the stand-in library beside the tests.
TEST(Interpolate, ColoursBlendInTheModelTheyShare) {
  // Two tints of one spot colour stay in the spot model and blend the tint, 100 and 0 giving 50.
  // Different colours of one palette meet in CMYK: magenta 95 and 24 average 59.5, hence 60.
  // Colours of two palettes, or RGB with CMYK, meet in RGB: red and pure yellow differ in green
  // alone, 0 and 255, hence 128.
  const ColorSpec spot100 = MakeSpotColor(COLORMODEL_SPOT, 2, 100);
  const ColorSpec spot0 = MakeSpotColor(COLORMODEL_SPOT, 2, 0);
  struct Case {
    const char* what;
    ColorSpec a, b;
    uint16_t i, n;
    ColorSpec out;
  } cases[] = {
      {"black and white", MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255), 1, 2,
       MakeRgbColor(128, 128, 128)},
      {"tints of one spot colour", spot100, spot0, 1, 2, MakeSpotColor(COLORMODEL_SPOT, 2, 50)},
      {"hls hues", MakeHlsColor(300, 50, 100), MakeHlsColor(340, 50, 60), 1, 2,
       MakeHlsColor(320, 50, 80)},
      {"cmyk", MakeCmykColor(0, 100, 0, 0), MakeCmykColor(100, 0, 0, 50), 1, 2,
       MakeCmykColor(50, 50, 0, 25)},
      {"rgb with cmyk", MakeRgbColor(255, 0, 0), MakeCmykColor(0, 0, 100, 0), 1, 2,
       MakeRgbColor(255, 128, 0)},
      // Ember Red 485 (0 95 100 0) and Saffron 123 (0 24 94 0) of the first palette.
      {"two spot colours", MakeSpotColor(COLORMODEL_SPOT, 2, 100),
       MakeSpotColor(COLORMODEL_SPOT, 3, 100), 1, 2, MakeCmykColor(0, 60, 97, 0)},
      {"spot colours of the two palettes", MakeSpotColor(COLORMODEL_SPOT, 2, 100),
       MakeSpotColor(COLORMODEL_SPOT2, 2, 100), 1, 2, MakeRgbColor(246, 139, 16)},
      {"more than 255 steps halved", MakeRgbColor(0, 0, 0), MakeRgbColor(255, 255, 255), 301, 600,
       MakeRgbColor(128, 128, 128)},
  };
  for (const Case& c : cases) {
    const ColorSpec out = InterpolateColor(c.a, c.b, c.i, c.n);
    EXPECT_EQ(out.Model(), c.out.Model()) << c.what;
    EXPECT_TRUE(EqualColorSpecs(out, c.out))
        << c.what << ": " << int(out.value[0]) << " " << int(out.value[1]) << " "
        << int(out.value[2]) << " " << int(out.value[3]);
  }
  // Halving: steps 600 and 601 of 1200 fall on the same step.
  const ColorSpec a = InterpolateColor(MakeRgbColor(0, 0, 0), MakeRgbColor(255, 0, 0), 600, 1200);
  const ColorSpec b = InterpolateColor(MakeRgbColor(0, 0, 0), MakeRgbColor(255, 0, 0), 601, 1200);
  EXPECT_TRUE(EqualColorSpecs(a, b));
  // Equal colours come back whole, identity fields and flags included.
  ColorSpec same = MakeCmykColor(1, 2, 3, 4);
  same.id = 7;
  same.idWord = 99;
  EXPECT_EQ(InterpolateColor(same, same, 1, 2).idWord, 99);
  // An index the spot library does not have falls back on its first colour.
  EXPECT_TRUE(EqualColorSpecs(InterpolateColor(MakeSpotColor(COLORMODEL_SPOT, 40, 100),
                                               MakeSpotColor(COLORMODEL_SPOT, 40, 0), 1, 2),
                              MakeSpotColor(COLORMODEL_SPOT, 0, 50)));
}

using InterpolateFills = test::EngineTest;

// The solid fill acts as a gradient with the other's kind, angle and centre and with its own
// colour at both ends. Red against a red to blue gradient therefore keeps a red start and gets the
// end (128, 0, 128).
TEST_F(InterpolateFills, ASolidFillBlendsAsTheGradientItMeets) {
  const ColorSpec red = MakeRgbColor(255, 0, 0), blue = MakeRgbColor(0, 0, 255);
  CSolidFill solid(red);
  GradientSpec spec;
  spec.kind = 1;
  spec.angle = 900;
  spec.centreX = 40;
  spec.centreY = 60;
  spec.start = red;
  spec.end = blue;
  CGradientFill gradient(spec);
  // At 1/2 both orders give the same colours, since 127.5 rounds to 128 from either side; another
  // fraction would need separate expectations for each order.
  for (bool solidFirst : {true, false}) {
    const CInteriorFill* a = solidFirst ? static_cast<const CInteriorFill*>(&solid) : &gradient;
    const CInteriorFill* b = solidFirst ? static_cast<const CInteriorFill*>(&gradient) : &solid;
    std::unique_ptr<CInteriorFill> out = InterpolateFill(a, b, 1, 2);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Kind(), FILLKIND_GRADIENT);
    const GradientSpec& s = static_cast<const CGradientFill&>(*out).Spec();
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.angle, 900);
    EXPECT_EQ(s.centreX, 40);
    EXPECT_TRUE(EqualColorSpecs(s.start, red));
    EXPECT_TRUE(EqualColorSpecs(s.end, MakeRgbColor(128, 0, 128)));
  }
  // Gradients blend their centre and angle, b's kind kept.
  GradientSpec other = spec;
  other.kind = 2;
  other.angle = 100;
  other.centreX = 100;
  other.centreY = 0;
  spec.angle = 3500;
  // The two temporary fills live until the end of this statement, long enough for the call. The
  // result is read afterwards, so it must not point into them.
  std::unique_ptr<CInteriorFill> out =
      InterpolateFill(std::make_unique<CGradientFill>(spec).get(),
                      std::make_unique<CGradientFill>(other).get(), 1, 2);
  const GradientSpec& s = static_cast<const CGradientFill&>(*out).Spec();
  EXPECT_EQ(s.kind, 2);
  // The angle takes the long way again, (3500 + 100) / 2 = 1800; the centre is (40 + 100) / 2 = 70
  // across and (60 + 0) / 2 = 30 down.
  EXPECT_EQ(s.angle, 1800);
  EXPECT_EQ(s.centreX, 70);
  EXPECT_EQ(s.centreY, 30);
}

TEST_F(InterpolateFills, FillsOfKindsThatDoNotBlendGiveTheSecond) {
  CSolidFill red(MakeRgbColor(255, 0, 0)), blue(MakeRgbColor(0, 0, 255), FILLRULE_WINDING);
  CInvisibleFill none;
  // The two hatches share a pattern and have their colours swapped, so halfway both the fore and
  // the back colour are the same grey.
  CPatternFill hatch(2);
  hatch.SetForeColor(MakeRgbColor(0, 0, 0));
  hatch.SetBackColor(MakeRgbColor(255, 255, 255));
  CPatternFill hatch2(2);
  hatch2.SetForeColor(MakeRgbColor(255, 255, 255));
  hatch2.SetBackColor(MakeRgbColor(0, 0, 0));

  std::unique_ptr<CInteriorFill> out = InterpolateFill(&red, &blue, 1, 2);
  ASSERT_EQ(out->Kind(), FILLKIND_SOLID);
  EXPECT_TRUE(EqualColorSpecs(*out->GetForeColor(), MakeRgbColor(128, 0, 128)));
  // The fill rule is not blended; it comes from the second fill.
  EXPECT_EQ(out->FillRule(), FILLRULE_WINDING);
  EXPECT_EQ(InterpolateFill(&red, &none, 1, 2)->Kind(), FILLKIND_NONE);
  EXPECT_EQ(InterpolateFill(&none, &red, 1, 2)->Kind(), FILLKIND_SOLID);
  // A null first fill still yields a fill, equal to the stock solid one, so the result can be used
  // without a null test.
  EXPECT_TRUE(InterpolateFill(nullptr, &red, 1, 2)->Equals(*StockSolidFill()));
  out = InterpolateFill(&hatch, &hatch2, 1, 2);
  ASSERT_EQ(out->Kind(), FILLKIND_PATTERN);
  EXPECT_TRUE(EqualColorSpecs(*out->GetForeColor(), MakeRgbColor(128, 128, 128)));
  EXPECT_TRUE(EqualColorSpecs(*out->GetBackColor(), MakeRgbColor(128, 128, 128)));
  out = InterpolateFill(&red, &hatch, 1, 2);  // the solid side stands as a red hatch
  // As a hatch, the solid fill has red for both of its colours: red to black gives (128, 0, 0) in
  // front, and red to white gives (255, 128, 128) behind.
  EXPECT_TRUE(EqualColorSpecs(*out->GetForeColor(), MakeRgbColor(128, 0, 0)));
  EXPECT_TRUE(EqualColorSpecs(*out->GetBackColor(), MakeRgbColor(255, 128, 128)));
}

TEST_F(InterpolateFills, LinesBlendTheirColourOrTheirWidthAngleAndPaint) {
  CSolidLineFill black(MakeRgbColor(0, 0, 0), 3), white(MakeRgbColor(255, 255, 255), 5);
  std::unique_ptr<CLineFill> out = InterpolateLineFill(&black, &white, 1, 2);
  ASSERT_EQ(out->Kind(), LINEFILL_SOLID);
  // The dash style is a choice and not a quantity, so it is the second line's 5 and not the 4
  // between 3 and 5.
  EXPECT_EQ(static_cast<const CSolidLineFill&>(*out).DashStyle(), 5);
  EXPECT_TRUE(EqualColorSpecs(*out->GetForeColor(), MakeRgbColor(128, 128, 128)));

  CWideLineFill thin, thick;
  thin.widthX = 0;
  thin.widthY = 10;
  thin.nibAngle = 3500;
  thin.flags = 0x01;
  thick.widthX = 10;
  thick.widthY = 30;
  thick.nibAngle = 100;
  thick.dashStyle = 4;
  thick.flags = WIDEFLAG_STROKE_FIRST | WIDEFLAG_SCALE_WITH_OBJECT | 0x0A;
  thick.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(255, 255, 255)));
  // At 1/4 the widths are 2.5, rounded to 3, and 10 + 5 = 15. The nib angle is 3500 - 850 = 2650,
  // while dash style and flags are taken over from the second line as they stand.
  out = InterpolateLineFill(&thin, &thick, 1, 4);
  ASSERT_EQ(out->Kind(), LINEFILL_WIDE);
  const auto& wide = static_cast<const CWideLineFill&>(*out);
  EXPECT_EQ(wide.widthX, 3);
  EXPECT_EQ(wide.widthY, 15);
  EXPECT_EQ(wide.nibAngle, NormalizeAngle(int16_t(InterpolateLong(3500, 100, 1, 4))));
  EXPECT_EQ(wide.dashStyle, 4);
  EXPECT_EQ(wide.flags, thick.flags);
  ASSERT_NE(wide.Paint(), nullptr);  // the missing paint stood in as the stock black
  // A quarter of the way from black to white is 63.75, hence 64.
  EXPECT_TRUE(EqualColorSpecs(*wide.Paint()->GetForeColor(), MakeRgbColor(64, 64, 64)));

  // A null second line gives a line equal to the stock black one and not a null result.
  EXPECT_TRUE(InterpolateLineFill(&black, nullptr, 1, 2)->Equals(*StockBlackLine()));
  // Lines of different kinds give a line of the second one's kind.
  EXPECT_EQ(InterpolateLineFill(&black, &thick, 1, 2)->Kind(), LINEFILL_WIDE);
  CInvisibleLineFill none;
  EXPECT_EQ(InterpolateLineFill(&none, &none, 1, 2)->Kind(), LINEFILL_NONE);
}

}  // namespace
}  // namespace graphics
