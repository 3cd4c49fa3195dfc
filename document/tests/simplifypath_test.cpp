// Point reduction of path shapes: which runs are refitted or thinned, what stays around them,
// the closed marker, and the merging distance.
#include "document/simplifypath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/tests/docfixtures.h"
#include "foundation/taskregistry.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"

namespace document {
namespace {

using geometry::PointL;

TEST(SimplifyPath, SplineAndCurveThroughRunsStayAsTheyAre) {
  const std::vector<PointL> points = {{0, 0}, {10, 1}, {20, 0}, {30, 1}, {40, 0}, {50, 1}};
  for (uint8_t kind : {uint8_t(0x20), uint8_t(3)}) {
    CPathShape path = test::MakePath(points, {0, kind, kind, kind, kind, 0});
    const std::vector<uint8_t> kinds = test::KindsOf(path);
    EXPECT_TRUE(SimplifyPathShape(10, path));
    EXPECT_EQ(test::PointsOf(path), points);
    EXPECT_EQ(test::KindsOf(path), kinds);
  }
  CPathShape empty;
  EXPECT_TRUE(SimplifyPathShape(10, empty));
}

TEST(SimplifyPath, AThinnedMiddleRunKeepsThePointsAroundIt) {
  // One Bezier segment, a polyline of right-angled corners with a needless point, and another
  // Bezier segment.
  const std::vector<PointL> points = {{0, 0},     {30, -30}, {70, -30},  {100, 0},
                                      {150, 1},   {200, 0},  {200, 100}, {100, 100},
                                      {100, 200}, {70, 230}, {30, 230},  {0, 200}};
  CPathShape path = test::MakePath(points, {0, 16, 16, 0, 0, 0, 0, 0, 0, 16, 16, 0});
  EXPECT_TRUE(SimplifyPathShape(10, path));
  std::vector<PointL> expected = points;
  expected.erase(expected.begin() + 4);
  EXPECT_EQ(test::PointsOf(path), expected);
  EXPECT_EQ(test::KindsOf(path), (std::vector<uint8_t>{0, 16, 16, 0, 0, 0, 0, 0, 16, 16, 0}));
}

TEST(SimplifyPath, RunsRefitWithFewerPointsAndTheClosedMarkerStays) {
  // A closed polygon of 64 points on a circle becomes a few Bezier segments.
  std::vector<PointL> circle;
  for (int i = 0; i < 64; ++i) {
    const double a = i * 2 * 3.14159265358979 / 64;
    circle.push_back(
        {int32_t(std::lround(1000 * std::cos(a))), int32_t(std::lround(1000 * std::sin(a)))});
  }
  circle.push_back(circle.front());
  CPathShape closed(0, circle.data(), int32_t(circle.size()), 0);
  ASSERT_TRUE(closed.HasClosedMark());
  EXPECT_TRUE(SimplifyPathShape(5, closed));
  const int32_t n = closed.GetPointCount();
  EXPECT_LT(n, 40);
  EXPECT_EQ((n - 1) % 3, 0);
  EXPECT_EQ(closed.GetPoint(0), closed.GetPoint(n - 1));
  EXPECT_EQ(closed.GetNodeKind(n - 1), 0x80);
  EXPECT_EQ(closed.GetNodeKind(1), 0x10);
  EXPECT_EQ(closed.GetNodeKind(0), 0);
  // A long Bezier chain of a straight line becomes one segment.
  std::vector<PointL> line;
  for (int i = 0; i <= 30; ++i) line.push_back({i * 100, 0});
  CPathShape chain(PATHKIND_BEZIER, line.data(), int32_t(line.size()), 0);
  EXPECT_TRUE(SimplifyPathShape(5, chain));
  EXPECT_EQ(chain.GetPointCount(), 4);
  EXPECT_EQ(chain.GetPoint(3), (PointL{3000, 0}));
}

TEST(SimplifyPath, MergingDistanceIsOneDeviceUnitOrTheToleranceUpTo300) {
  ASSERT_EQ(graphics::GetTaskRenderContext(), nullptr);
  EXPECT_EQ(SimplifyFittingTolerance(5000), 300);
  EXPECT_EQ(SimplifyFittingTolerance(120), 120);
  EXPECT_EQ(SimplifyFittingTolerance(-4), -4);
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  ASSERT_TRUE(registry);
  graphics::CRenderContext ctx;
  // 100 world units a device unit across, 50 down: the shorter counts.
  ctx.SetViewToDevice({0.01, 0, 0, 0.02, 0, 0});
  graphics::SetTaskRenderContext(&ctx);
  EXPECT_EQ(SimplifyFittingTolerance(5000), 50);
  EXPECT_EQ(SimplifyFittingTolerance(1), 50);
  graphics::SetTaskRenderContext(nullptr);
  foundation::DestroyTaskRegistry(registry);
}

}  // namespace
}  // namespace document
