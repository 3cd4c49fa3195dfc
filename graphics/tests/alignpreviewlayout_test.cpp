/*
 * Checks the arithmetic that places the three preview boxes, or the wave, inside a given area.
 * Each test first calls InitAlignPreviewLayout, which sets the starting places; the align calls
 * then move the boxes of that layout and report the guide position in x and y, with -1 for no
 * line. Expected values are written out for a 160 by 80 area.
 */
#include "graphics/alignpreviewlayout.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using geometry::BoundsL;

// Each box is a quarter of the area, 160 / 4 = 40 wide and 80 / 4 = 20 high. In an area of 3 by 3
// the division gives 0, so the boxes collapse but the call still works.
TEST(AlignPreviewLayoutTest, TheBoxesStartAQuarterOfTheAreaEachWay) {
  AlignPreviewLayout layout;
  InitAlignPreviewLayout(ALIGNLAYOUT_SYMBOLS, {0, 0, 160, 80}, layout);
  EXPECT_EQ(layout.box1, (BoundsL{20, 10, 60, 30}));
  EXPECT_EQ(layout.box2, (BoundsL{60, 50, 100, 70}));
  EXPECT_EQ(layout.box3, (BoundsL{100, 30, 140, 50}));
  EXPECT_EQ(layout.wave, nullptr);
  // No choice: the starting places stay and there is no line.
  int32_t x = 0, y = 0;
  AlignPreviewToSymbols(ALIGNCHOICE_NONE, ALIGNCHOICE_NONE, x, y, layout);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(layout.box2, (BoundsL{60, 50, 100, 70}));
  // An area under 4 units wide or high gives zero-wide or zero-high boxes.
  InitAlignPreviewLayout(ALIGNLAYOUT_SYMBOLS, {0, 0, 3, 3}, layout);
  EXPECT_EQ(layout.box1.right - layout.box1.left, 0);
  EXPECT_EQ(layout.box3.bottom - layout.box3.top, 0);
}

// Boxes keep their 40 by 20 size and only move: LAST to the symbols puts the right edge at 140, so
// the left one is 140 - 40 = 100. JUSTIFY leaves the outer boxes at the two ends and centres the
// middle one. That is box2 across but box3 down, since box3 starts between the others in height.
// The last case gives choices outside the known ones, which act like no choice.
TEST(AlignPreviewLayoutTest, EachChoiceMovesTheBoxesAndGivesItsLine) {
  struct Case {
    int16_t kind, horizontal, vertical;
    BoundsL box1, box2, box3;
    int32_t x, y;
  } cases[] = {
      // To the symbols: L 20, R 140, T 10, B 70, centre 80, 40.
      {ALIGNLAYOUT_SYMBOLS,
       ALIGNCHOICE_FIRST,
       ALIGNCHOICE_NONE,
       {20, 10, 60, 30},
       {20, 50, 60, 70},
       {20, 30, 60, 50},
       20,
       -1},
      {ALIGNLAYOUT_SYMBOLS,
       ALIGNCHOICE_LAST,
       ALIGNCHOICE_CENTER,
       {100, 30, 140, 50},
       {100, 30, 140, 50},
       {100, 30, 140, 50},
       140,
       40},
      {ALIGNLAYOUT_SYMBOLS,
       ALIGNCHOICE_JUSTIFY,
       ALIGNCHOICE_JUSTIFY,
       {20, 10, 60, 30},
       {60, 50, 100, 70},
       {100, 30, 140, 50},
       80,
       40},
      {ALIGNLAYOUT_SYMBOLS,
       ALIGNCHOICE_CENTER,
       ALIGNCHOICE_LAST,
       {60, 50, 100, 70},
       {60, 50, 100, 70},
       {60, 50, 100, 70},
       80,
       70},
      {ALIGNLAYOUT_SYMBOLS,
       ALIGNCHOICE_NONE,
       ALIGNCHOICE_FIRST,
       {20, 10, 60, 30},
       {60, 10, 100, 30},
       {100, 10, 140, 30},
       -1,
       10},
      // To the page: the frame less a tenth on each side, 16..144 by 8..72, centre 80, 40.
      {ALIGNLAYOUT_PAGE,
       ALIGNCHOICE_JUSTIFY,
       ALIGNCHOICE_JUSTIFY,
       {16, 8, 56, 28},
       {60, 52, 100, 72},
       {104, 30, 144, 50},
       80,
       40},
      {ALIGNLAYOUT_PAGE,
       ALIGNCHOICE_FIRST,
       ALIGNCHOICE_LAST,
       {16, 52, 56, 72},
       {16, 52, 56, 72},
       {16, 52, 56, 72},
       16,
       72},
      {ALIGNLAYOUT_PAGE, 7, -1, {20, 10, 60, 30}, {60, 50, 100, 70}, {100, 30, 140, 50}, -1, -1},
  };
  for (const Case& c : cases) {
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the case.
    SCOPED_TRACE(&c - cases);
    AlignPreviewLayout layout;
    InitAlignPreviewLayout(c.kind, {0, 0, 160, 80}, layout);
    // No case expects 0, so a position the call failed to write shows up as a mismatch.
    int32_t x = 0, y = 0;
    if (c.kind == ALIGNLAYOUT_SYMBOLS)
      AlignPreviewToSymbols(c.horizontal, c.vertical, x, y, layout);
    else
      AlignPreviewToPage(c.horizontal, c.vertical, x, y, layout);
    EXPECT_EQ(layout.box1, c.box1);
    EXPECT_EQ(layout.box2, c.box2);
    EXPECT_EQ(layout.box3, c.box3);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// The wave starts a tenth of the width in, at 16, and steps by 16, so its ninth point is at 144, a
// tenth from the right edge. The first two heights lie 4 above and 4 below the centre line at 40.
TEST(AlignPreviewLayoutTest, ThePathKindHasAWaveAndNoBoxes) {
  AlignPreviewLayout layout;
  InitAlignPreviewLayout(ALIGNLAYOUT_PATH, {0, 0, 160, 80}, layout);
  ASSERT_NE(layout.wave, nullptr);
  EXPECT_EQ(layout.wave[0].x, 16);
  EXPECT_EQ(layout.wave[8].x, 16 + 8 * 16);
  EXPECT_EQ(layout.wave[0].y, 36);
  EXPECT_EQ(layout.wave[1].y, 44);
  EXPECT_EQ(layout.box1, (BoundsL{}));
}

}  // namespace
}  // namespace graphics
