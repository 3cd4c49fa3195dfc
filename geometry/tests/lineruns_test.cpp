/*
 * Checks how a straight segment breaks into pixel runs and single positions, and how point lists
 * enter contour sets. The stepping functions report through a callback and pass a user pointer
 * along; the callbacks here cast it back to a collector or counter and return nonzero to go on,
 * zero to stop. Positions wraps one segment in a point list, so that a segment can be compared
 * with its reverse. The set tests follow which list owns a block of points after a copy and after
 * a move.
 */
#include "geometry/lineruns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "geometry/polygonset.h"

namespace geometry {
namespace {

// One entry per run, in the order start, end, cross, vertical: start and end lie along the run,
// cross is the fixed coordinate on the other axis.
struct Runs {
  std::vector<std::vector<int32_t>> runs;
  static int16_t Callback(uint16_t, void* p, int32_t start, int32_t end, int32_t cross,
                          int16_t vertical) {
    static_cast<Runs*>(p)->runs.push_back({start, end, cross, vertical});
    return 1;
  }
};

TEST(LineRuns, RunsAndPoints) {
  Runs r;
  ASSERT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 0, 0, 10, 0));
  EXPECT_EQ(r.runs, (std::vector<std::vector<int32_t>>{{0, 10, 0, 0}}));
  r.runs.clear();
  ASSERT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 0, 0, 0, -10));
  // An upward run keeps its direction of travel, so start 0 is greater than end -10; vertical is 1
  // and cross holds x.
  EXPECT_EQ(r.runs, (std::vector<std::vector<int32_t>>{{0, -10, 0, 1}}));
  r.runs.clear();
  ASSERT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 0, 0, 10, 3));
  // y takes the four values 0 to 3, which gives four runs. Run ends are inclusive, so the next run
  // starts one past the last and no x is stepped twice.
  ASSERT_EQ(r.runs.size(), 4u);
  EXPECT_EQ(r.runs.front()[0], 0);
  EXPECT_EQ(r.runs.back()[1], 10);
  EXPECT_EQ(r.runs.back()[2], 3);
  for (size_t i = 1; i < r.runs.size(); ++i) EXPECT_EQ(r.runs[i][0], r.runs[i - 1][1] + 1);
  r.runs.clear();
  // A segment of no length succeeds without reporting a run.
  EXPECT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 5, 5, 5, 5));
  EXPECT_TRUE(r.runs.empty());

  PointList l;
  const PointL pts[] = {{0, 0}, {2, 0}};
  ASSERT_TRUE(CPointList::Append(l, pts, 2));
  std::vector<PointL> seen;
  auto collect = [](void* u, int32_t x, int32_t y) -> int16_t {
    static_cast<std::vector<PointL>*>(u)->push_back({x, y});
    return 1;
  };
  ASSERT_TRUE(StepPolylinePoints(collect, &seen, l));
  EXPECT_EQ(seen, (std::vector<PointL>{{0, 0}, {1, 0}, {2, 0}}));

  // The move leaves the list empty and its points in the set. The empty polygon added next is
  // accepted but makes no entry, so the count stays 1.
  PolygonSet set;
  ASSERT_TRUE(MovePolygonIntoSet(set, l));
  EXPECT_EQ(l.points, nullptr);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(set.polygons[0].count, 2);
  EXPECT_TRUE(AddPolygonCopy(set, {}));
  EXPECT_EQ(set.count(), 1);
  seen.clear();
  ASSERT_TRUE(StepContourListPoints(collect, &seen, set));
  EXPECT_EQ(seen, (std::vector<PointL>{{0, 0}, {1, 0}, {2, 0}}));
  FreePolygonSet(set);
  EXPECT_EQ(set.count(), 0);
}

std::vector<PointL> Positions(const PointL& a, const PointL& b) {
  PointList l;
  const PointL pts[] = {a, b};
  EXPECT_TRUE(CPointList::Append(l, pts, 2));
  std::vector<PointL> seen;
  auto collect = [](void* u, int32_t x, int32_t y) -> int16_t {
    static_cast<std::vector<PointL>*>(u)->push_back({x, y});
    return 1;
  };
  EXPECT_TRUE(StepPolylinePoints(collect, &seen, l));
  return seen;
}

// Every position lies within half a step of the ideal line, and a segment and its reverse
// take the same positions (an upward segment's error term starts one lower for that).
TEST(LineRuns, ASegmentAndItsReverseTakeTheSamePositions) {
  for (int32_t x = -9; x <= 9; ++x) {
    for (int32_t y = -9; y <= 9; ++y) {
      if (x == 0 && y == 0) continue;
      const PointL a{3, -2}, b{3 + x, -2 + y};
      const std::vector<PointL> forward = Positions(a, b);
      std::vector<PointL> backward = Positions(b, a);
      const int32_t major = std::max(std::abs(x), std::abs(y));
      ASSERT_EQ(forward.size(), size_t(major) + 1) << x << "," << y;
      EXPECT_EQ(forward.front(), a);
      EXPECT_EQ(forward.back(), b);
      for (int32_t k = 0; k <= major; ++k) {
        // One position per step of the major axis, within half a step of the ideal line
        // across it (the distance doubled and scaled by major).
        const PointL& p = forward[size_t(k)];
        // On an exact diagonal alongX is false and y serves as the major axis; the limit below
        // then allows no deviation at all.
        const bool alongX = std::abs(x) > std::abs(y);
        const int32_t step = (alongX ? x : y) < 0 ? -1 : 1;
        EXPECT_EQ(alongX ? p.x : p.y, (alongX ? a.x : a.y) + k * step);
        // With x = 9, y = 4 and k = 1 the ideal offset is 4/9. Staying at 0 gives 2 * (0 - 4) =
        // -8, within 9; moving to 1 would give 2 * (9 - 4) = 10 and fail.
        const int64_t off = alongX ? 2 * (int64_t{p.y - a.y} * major - int64_t{k} * y)
                                   : 2 * (int64_t{p.x - a.x} * major - int64_t{k} * x);
        EXPECT_LE(std::abs(off), major) << x << "," << y << " at " << k;
      }
      std::reverse(backward.begin(), backward.end());
      EXPECT_EQ(forward, backward) << x << "," << y;
    }
  }
}

// A zero from the callback stops the stepping of every contour after it.
TEST(LineRuns, ACallbackStopsTheContourList) {
  PolygonSet contours;
  const PointL first[] = {{0, 0}, {4, 4}, {8, 0}};
  const PointL second[] = {{0, 10}, {10, 10}};
  ASSERT_TRUE(AddContourCopy(contours, first, 3));
  ASSERT_TRUE(AddContourCopy(contours, second, 2));
  struct Budget {
    int left;
    int calls = 0;
    static int16_t Callback(uint16_t, void* p, int32_t, int32_t, int32_t, int16_t) {
      auto* b = static_cast<Budget*>(p);
      ++b->calls;
      // The budget is tested before it is lowered: with left = 3, three calls return 1 and the
      // fourth returns 0.
      return b->left-- > 0;
    }
  };
  Budget all{1000};
  ASSERT_TRUE(StepContourListRuns(&Budget::Callback, 0, &all, contours));
  // If the full walk makes N calls, N - 2 are accepted here and call N - 1 returns 0. Call N is
  // then not made, so the count ends at N - 1.
  Budget some{all.calls - 2};
  EXPECT_FALSE(StepContourListRuns(&Budget::Callback, 0, &some, contours));
  EXPECT_EQ(some.calls, all.calls - 1);
  EXPECT_TRUE(StepContourListRuns(&Budget::Callback, 0, &all, PolygonSet()));
  FreeContourList(contours);
}

// A contour list copies points or a point list, or takes a point list over.
TEST(ContourList, CopiesAndTakesOver) {
  PolygonSet contours;
  PointL* none = nullptr;
  EXPECT_TRUE(AddContourCopy(contours, none, 0));
  EXPECT_EQ(contours.count(), 0);
  // This empty entry takes index 0, so the copied list and the moved list below land at 1 and 2.
  PointList* entry = AddContourEntry(contours);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->count, 0);

  PointList list;
  const PointL pts[] = {{1, 2}, {3, 4}, {5, 6}};
  ASSERT_TRUE(CPointList::Append(list, pts, 3));
  ASSERT_TRUE(AddContourFromPointList(contours, list));
  EXPECT_EQ(list.count, 3);
  EXPECT_NE(contours.polygons[1].points, list.points);
  // The address is saved first because the move clears list.points. Finding it again in the set
  // shows that the block changed hands without being copied.
  const PointL* block = list.points;
  ASSERT_TRUE(MoveContourFromPointList(contours, list));
  EXPECT_EQ(list.points, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.capacity, 0);
  EXPECT_EQ(contours.polygons[2].points, block);
  EXPECT_EQ(contours.polygons[2].count, 3);
  FreeContourList(contours);
  EXPECT_EQ(contours.count(), 0);
}

}  // namespace
}  // namespace geometry
