#include "geometry/lineruns.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/polygonset.h"

namespace geometry {
namespace {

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
  EXPECT_EQ(r.runs, (std::vector<std::vector<int32_t>>{{0, -10, 0, 1}}));
  r.runs.clear();
  ASSERT_TRUE(StepLineRuns(&Runs::Callback, 0, &r, 0, 0, 10, 3));
  ASSERT_EQ(r.runs.size(), 4u);
  EXPECT_EQ(r.runs.front()[0], 0);
  EXPECT_EQ(r.runs.back()[1], 10);
  EXPECT_EQ(r.runs.back()[2], 3);
  for (size_t i = 1; i < r.runs.size(); ++i) EXPECT_EQ(r.runs[i][0], r.runs[i - 1][1] + 1);
  r.runs.clear();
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

  PolygonSet set;
  ASSERT_TRUE(MovePolygonIntoSet(set, l));
  EXPECT_EQ(l.points, nullptr);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(set.polygons[0].count, 2);
  EXPECT_TRUE(AddPolygonCopy(set, {}));
  EXPECT_EQ(set.count(), 1);
  seen.clear();
  ASSERT_TRUE(StepPolygonSetPoints(collect, &seen, set));
  EXPECT_EQ(seen, (std::vector<PointL>{{0, 0}, {1, 0}, {2, 0}}));
  FreePolygonSet(set);
  EXPECT_EQ(set.count(), 0);
}

}  // namespace
}  // namespace geometry
