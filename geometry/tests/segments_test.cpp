/*
 * Checks two segment predicates against tables of labelled cases. SegmentsCross takes integer
 * points and counts some touches as crossings, while SegmentsCrossInside takes doubles and a
 * margin that leaves out crossings near an end of either segment.
 */
#include "geometry/segments.h"

#include <gtest/gtest.h>

namespace geometry {
namespace {

TEST(Segments, CrossOrTouch) {
  struct Case {
    const char* what;
    PointL a1, a2, b1, b2;
    bool cross;
  } cases[] = {
      {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
      {"apart", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
      {"one beyond the other's end", {0, 0}, {10, 0}, {20, -5}, {20, 5}, false},
      // An end on the other's line is a crossing only when it is the segment's second end.
      {"starting at the other's end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, false},
      {"ending at the other's end", {0, 0}, {10, 0}, {10, 10}, {10, 0}, true},
      {"a T standing on it", {0, 0}, {10, 0}, {5, 0}, {5, 10}, false},
      {"a T hanging from it", {0, 0}, {10, 0}, {5, 10}, {5, 0}, true},
      {"running back over each other", {0, 0}, {10, 0}, {10, 0}, {5, 0}, true},
      {"overlapping on one line", {0, 0}, {10, 0}, {5, 0}, {20, 0}, true},
      {"apart on one line", {0, 552}, {100, 552}, {200, 552}, {300, 552}, false},
      {"apart on one upright line", {7, 0}, {7, 100}, {7, -1}, {7, -50}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsCross(c.a1, c.a2, c.b1, c.b2), c.cross) << c.what;
  }
}

TEST(Segments, CrossInsideBeyondTheMargin) {
  struct Case {
    const char* what;
    PointD b1, b2;
    // The margin acts as a share of a segment's length, not as a distance: x = 0.5 on a length of
    // 10 is 0.05, which fails 0.1 but passes 0.001. It also bounds the determinant: the tiny case
    // crosses at both midpoints, yet 10 * 0.002 = 0.02 is below 0.1.
    double margin;
    bool cross;
  } cases[] = {
      // Against a = (0, 0) -> (10, 0).
      {"in the middle", {5, -5}, {5, 5}, 0.1, true},
      {"near a's start, within the margin", {0.5, -5}, {0.5, 5}, 0.1, false},
      {"near a's start, beyond a smaller margin", {0.5, -5}, {0.5, 5}, 0.001, true},
      {"near b's start", {5, -0.2}, {5, 9.8}, 0.1, false},
      {"at a's end", {10, -5}, {10, 5}, 0.1, false},
      {"parallel", {0, 1}, {10, 1}, 0.001, false},
      {"a tiny crossing within the determinant's margin", {5, -0.001}, {5, 0.001}, 0.1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsCrossInside({0, 0}, {10, 0}, c.b1, c.b2, c.margin), c.cross) << c.what;
  }
}

}  // namespace
}  // namespace geometry
