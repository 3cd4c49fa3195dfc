#include "graphics/attributesamples.h"

#include <gtest/gtest.h>

#include <memory>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

std::unique_ptr<CWideLineFill> Wide(int32_t wx, int32_t wy, int16_t dash,
                                    std::unique_ptr<CInteriorFill> paint = nullptr) {
  auto line = std::make_unique<CWideLineFill>();
  line->widthX = wx;
  line->widthY = wy;
  line->dashStyle = dash;
  line->SetPaint(std::move(paint));
  return line;
}

// The stock solid fill stands in for a missing paint: the engine's stock objects are made.
class CompareLineFillAspectTest : public test::EngineTest {};

TEST_F(CompareLineFillAspectTest, AspectByAspect) {
  const ColorSpec red = MakeRgbColor(255, 0, 0);
  const ColorSpec blue = MakeRgbColor(0, 0, 255);
  const CSolidLineFill solidRed(red, 3), solidRed2(red, 3), solidBlue(blue, 4);
  const auto wide = Wide(100, 100, 3, std::make_unique<CSolidFill>(red));
  const auto wideOther = Wide(100, 200, 4, std::make_unique<CSolidFill>(blue));
  const auto bare1 = Wide(50, 50, 0), bare2 = Wide(50, 50, 0);
  const CInvisibleLineFill none;
  struct Case {
    const CLineFill* a;
    const CLineFill* b;
    int16_t aspect;
    int16_t expected;
  } cases[] = {
      // Two solid lines agree in width whatever else differs; solid and wide never.
      {&solidRed, &solidBlue, LINEASPECT_WIDTH, 1},
      {&solidRed, wide.get(), LINEASPECT_WIDTH, 0},
      {wide.get(), wideOther.get(), LINEASPECT_WIDTH, 0},
      {bare1.get(), bare2.get(), LINEASPECT_WIDTH, 1},
      {&solidRed, &solidRed2, LINEASPECT_DASH, 1},
      {&solidRed, wide.get(), LINEASPECT_DASH, 1},
      {&solidRed, &solidBlue, LINEASPECT_DASH, 0},
      // Colour: the fore colours, the paints of two wide lines (none: the stock solid).
      {&solidRed, &solidRed2, LINEASPECT_COLOR, 1},
      {&solidRed, &solidBlue, LINEASPECT_COLOR, 0},
      {&solidRed, wide.get(), LINEASPECT_COLOR, 1},
      {&solidBlue, wide.get(), LINEASPECT_COLOR, 0},
      {wide.get(), wideOther.get(), LINEASPECT_COLOR, 0},
      {bare1.get(), bare2.get(), LINEASPECT_COLOR, 1},
      // Invisible, null and unknown aspects never agree.
      {&none, &none, LINEASPECT_DASH, 0},
      {&solidRed, nullptr, LINEASPECT_DASH, 0},
      {&solidRed, &solidRed2, 1, 0},
      {&solidRed, &solidRed2, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareLineFillAspect(c.a, c.b, c.aspect), c.expected) << (&c - cases);
    EXPECT_EQ(CompareLineFillAspect(c.b, c.a, c.aspect), c.expected) << (&c - cases);
  }
}

}  // namespace
}  // namespace graphics
