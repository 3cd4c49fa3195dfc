// The hit codes of a strip that moves its window: the system-menu box at its left end, twice
// the edge width wide, the caption over the rest, nothing outside.
#include "chrome/captionhittest.h"

#include <gtest/gtest.h>

namespace chrome {
namespace {

TEST(CaptionHitTest, TheLeftEndIsTheBoxAndTheRestTheCaption) {
  const RECT strip{100, 50, 200, 58};
  const struct {
    int16_t x, y;
    int edge;
    LRESULT hit;
  } cases[] = {
      {100, 50, 8, HTSYSMENU},  {115, 57, 8, HTSYSMENU}, {116, 50, 8, HTCAPTION},
      {199, 57, 8, HTCAPTION},  {200, 54, 8, HTNOWHERE}, {150, 58, 8, HTNOWHERE},
      {99, 54, 8, HTNOWHERE},   {150, 49, 8, HTNOWHERE}, {101, 54, 0, HTCAPTION},
      {199, 54, 60, HTSYSMENU},  // a box wider than the strip covers it all
  };
  for (const auto& c : cases)
    EXPECT_EQ(CaptionHitTest(strip, POINT{c.x, c.y}, c.edge), c.hit) << c.x << "," << c.y;
}

}  // namespace
}  // namespace chrome
