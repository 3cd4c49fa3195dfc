/*
 * Checks the stepper that turns a polygon edge into one pixel span per row, then the polygon that
 * stores corners, outline, depth range and surface, and last the blending and projection of single
 * vertices. For the stepper, Setup chooses a rule and its counters, and Step is called until
 * remaining reaches zero, giving a span and moving to the next row each time. The polygon tests
 * share a fixture whose surface has a reference count, which shows when the polygon holds it and
 * when it lets go.
 */
#include "scene3d/scenepolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/cpuclock.h"
#include "scene3d/camera.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::CTestSurface;

TEST(RowEdgeStepper, SetupPicksTheRuleAndItsCounts) {
  struct Case {
    int32_t x0, y0, x1, y1;
    RowEdgeStepper::Rule rule;
    int32_t remaining, error, dx, dy;
    int16_t xStep;
  };
  // Increasing and decreasing refer to y, while xStep carries the direction in x. In these cases
  // remaining is the longer distance plus one, and error starts at half that distance, rounded
  // down when y increases and up when it decreases: a distance of 5 gives 2 or 3. A single point
  // counts as steep and increasing, with one pixel left.
  const Case cases[] = {
      {0, 0, 5, 2, RowEdgeStepper::kShallowIncreasing, 6, 2, 5, 2, 1},
      {0, 0, 2, 5, RowEdgeStepper::kSteepIncreasing, 6, 2, 2, 5, 1},
      {0, 5, 2, 0, RowEdgeStepper::kSteepDecreasing, 6, 3, 2, 5, 1},
      {5, 2, 0, 0, RowEdgeStepper::kShallowDecreasing, 6, 3, 5, 2, -1},
      {3, 3, 3, 3, RowEdgeStepper::kSteepIncreasing, 1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    RowEdgeStepper s;
    s.Setup(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(s.rule, c.rule);
    EXPECT_EQ(s.remaining, c.remaining);
    EXPECT_EQ(s.error, c.error);
    EXPECT_EQ(s.dx, c.dx);
    EXPECT_EQ(s.dy, c.dy);
    EXPECT_EQ(s.xStep, c.xStep);
    EXPECT_EQ(s.x, c.x0);
    EXPECT_EQ(s.y, c.y0);
  }
}

// Walks an edge to its end and collects the covered pixels row by row.
std::map<int32_t, std::pair<int32_t, int32_t>> Walk(int32_t x0, int32_t y0, int32_t x1,
                                                    int32_t y1) {
  RowEdgeStepper s;
  s.Setup(x0, y0, x1, y1);
  std::map<int32_t, std::pair<int32_t, int32_t>> rows;
  // The guard ends the loop if a faulty Step never brings remaining down to zero.
  for (int guard = 0; s.remaining > 0 && guard < 1000; ++guard) {
    // Step moves y on to the next row, so the row that the span belongs to has to be noted first.
    const int32_t row = s.y;
    int32_t span[2];
    s.Step(span);
    EXPECT_LE(span[0], span[1]);
    EXPECT_FALSE(rows.count(row)) << "row " << row << " visited twice";
    rows[row] = {span[0], span[1]};
  }
  return rows;
}

TEST(RowEdgeStepper, WalksCoverEveryRowAndTheEndsOfTheEdge) {
  using Rows = std::map<int32_t, std::pair<int32_t, int32_t>>;
  // Error starts at 2 and loses dy = 2 per column: column 1 gives 0, column 2 gives -2 and ends
  // the row at column 1. Adding dx = 5 starts the next row with 3.
  EXPECT_EQ(Walk(0, 0, 5, 2), (Rows{{0, {0, 1}}, {1, {2, 3}}, {2, {4, 5}}}));
  EXPECT_EQ(Walk(0, 0, 2, 5),
            (Rows{{0, {0, 0}}, {1, {0, 0}}, {2, {1, 1}}, {3, {1, 1}}, {4, {2, 2}}, {5, {2, 2}}}));
  EXPECT_EQ(Walk(0, 5, 2, 0),
            (Rows{{5, {0, 0}}, {4, {0, 0}}, {3, {1, 1}}, {2, {1, 1}}, {1, {2, 2}}, {0, {2, 2}}}));
  // Shallow edges, both ways: every column of the edge lies in exactly one row.
  for (const auto& [from, to] :
       std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>{{{0, 0}, {9, 3}},
                                                                        {{9, 0}, {0, 3}},
                                                                        {{0, 3}, {9, 0}},
                                                                        {{9, 3}, {0, 0}},
                                                                        {{0, 0}, {7, 0}}}) {
    const Rows rows = Walk(from.first, from.second, to.first, to.second);
    std::set<int32_t> columns;
    for (const auto& [row, span] : rows) {
      // Inserting fails for a column already seen, so this catches rows that overlap; the count
      // below catches columns left out.
      for (int32_t x = span.first; x <= span.second; ++x) EXPECT_TRUE(columns.insert(x).second);
    }
    EXPECT_EQ(columns.size(), static_cast<size_t>(std::abs(to.first - from.first) + 1));
    EXPECT_EQ(rows.size(), static_cast<size_t>(std::abs(to.second - from.second) + 1));
  }
}

TEST(RowEdgeStepper, EndsAcrossTheWholeRangeGiveABoundedWalk) {
  RowEdgeStepper s;
  // Both distances are 4294967295, more than an int32_t holds. Equal distances take the steep
  // rule, and remaining must still exceed dy, which a wrapped count would not.
  s.Setup(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN);
  EXPECT_EQ(s.rule, RowEdgeStepper::kSteepDecreasing);
  EXPECT_EQ(s.dx, s.dy);
  EXPECT_GT(s.remaining, s.dy);
  int32_t span[2];
  s.Step(span);
  EXPECT_EQ(span[0], INT32_MIN);
  EXPECT_EQ(s.y, INT32_MAX - 1);
}

// The shallow walk one column at a time, as the rows are defined: a column a step until the
// error turns or the edge ends.
void StepColumnByColumn(RowEdgeStepper& s, int32_t span[2]) {
  const int32_t entry = s.x;
  int32_t last = s.x;
  const bool increasing = s.rule == RowEdgeStepper::kShallowIncreasing;
  for (;;) {
    // The edge's end is tested before x moves, so the last row stops on the end column. Once the
    // walk is over, each further call gives the single pixel at x.
    if (--s.remaining <= 0) {
      last = s.x;
      break;
    }
    s.x += s.xStep;
    s.error -= s.dy;
    // The error turns below zero when y increases but already at zero when it decreases, which
    // matches the different rounding of its start value. With these two rules the edge between
    // (0,0) and (5,2) covers the same pixels from either end.
    if (increasing ? s.error < 0 : s.error <= 0) {
      // x already stands on the first column of the next row, so this row ends one column earlier.
      last = s.x - s.xStep;
      break;
    }
  }
  s.error += s.dx;
  s.y += increasing ? 1 : -1;
  // An edge that runs to the left ends below its entry column, and the span must still be in
  // ascending order.
  span[0] = std::min(entry, last);
  span[1] = std::max(entry, last);
}

TEST(RowEdgeStepper, ShallowRowsAreThoseOfTheColumnByColumnWalk) {
  // Every shallow direction and slope over a small grid, up to and past the walk's end.
  for (int32_t x1 = -12; x1 <= 12; ++x1) {
    for (int32_t y1 = -5; y1 <= 5; ++y1) {
      RowEdgeStepper fast;
      fast.Setup(0, 0, x1, y1);
      if (fast.rule != RowEdgeStepper::kShallowIncreasing &&
          fast.rule != RowEdgeStepper::kShallowDecreasing) {
        continue;
      }
      RowEdgeStepper slow = fast;
      // These edges have at most 6 rows, so 16 steps run well past the end, where the counters of
      // both walks must still agree.
      for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE(::testing::Message() << "to " << x1 << "," << y1 << " step " << step);
        int32_t a[2], b[2];
        fast.Step(a);
        StepColumnByColumn(slow, b);
        ASSERT_EQ(a[0], b[0]);
        ASSERT_EQ(a[1], b[1]);
        ASSERT_EQ(fast.x, slow.x);
        ASSERT_EQ(fast.y, slow.y);
        ASSERT_EQ(fast.remaining, slow.remaining);
        ASSERT_EQ(fast.error, slow.error);
      }
    }
  }
}

// The error starts at 0x1FFFFFFF and loses 1 per column, so it turns at column 0x20000000 and the
// first row ends one before it. The clock counts the thread's own processor time, so that other
// load on the machine does not fail the limit.
TEST(RowEdgeStepper, AShallowEdgeOfABillionColumnsStepsARowAtOnce) {
  // Two rows of a billion columns each: a column-by-column walk takes seconds.
  const auto start = testkit::ThreadCpuClock::now();
  RowEdgeStepper s;
  s.Setup(0, 0, 0x3FFFFFFF, 1);
  int32_t span[2];
  s.Step(span);
  EXPECT_EQ(span[0], 0);
  EXPECT_EQ(span[1], 0x1FFFFFFF);
  EXPECT_EQ(s.y, 1);
  s.Step(span);
  EXPECT_EQ(span[0], 0x20000000);
  EXPECT_EQ(span[1], 0x3FFFFFFF);
  EXPECT_EQ(s.remaining, 0);
  EXPECT_LT(testkit::ThreadCpuClock::now() - start, std::chrono::milliseconds(100));
}

class ScenePolygonTest : public ::testing::Test {
 protected:
  // Lives in the list's pool in the renderer; here on the stack, released by hand.
  ScenePolygon m_polygon;
  // This reference is the test's own, so a count of 2 means that the polygon holds the surface as
  // well.
  foundation::CountedRef<CTestSurface> m_surface{foundation::TryNew<CTestSurface>().release()};

  // Also runs after tests that released the polygon themselves, so Release has to allow a second
  // call.
  void TearDown() override { m_polygon.Release(); }
};

// The empty range has its minimum above its maximum, so the first depth compared replaces both.
TEST_F(ScenePolygonTest, AnEmptyPolygonKeepsTheEmptyDepthRange) {
  m_polygon.Init(m_surface.Get());
  m_polygon.UpdateDepthRange();
  EXPECT_EQ(m_polygon.DepthMin(), 3.4028235e38f);
  EXPECT_EQ(m_polygon.DepthMax(), -3.4028235e38f);
  EXPECT_EQ(m_surface->RefCount(), 2);
  m_polygon.Release();
  EXPECT_EQ(m_surface->RefCount(), 1);
}

TEST_F(ScenePolygonTest, AFaceTakesItsCornersByIndexAndRecordsHiddenEdges) {
  const C3DVector world[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const C3DVector normals[] = {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}};
  const C3DVector view[] = {{0, 0, -5}, {1, 0, -7}, {1, 1, -6}, {0, 1, -9}};
  m_polygon.SetFlags(0x30 | POLYFLAG_MOVED | POLYFLAG_NORMAL);
  // A negative index names the corner of its absolute value and marks the edge: -3 takes corner 3,
  // and its position in the face, 2, goes into the edge list. Corner 0 cannot be marked this way,
  // as it has no negative.
  const int16_t indices[] = {0, 1, -3, 2};
  ASSERT_TRUE(m_polygon.SetFromFace(indices, 4, world, normals, view, 4, m_surface.Get(), true));
  // Bits 0x30 stay, the moved and normal flags are cleared, and the edge list flag is set because
  // an index was negative.
  EXPECT_EQ(m_polygon.Flags(), 0x30 | POLYFLAG_EDGELIST);
  ASSERT_EQ(m_polygon.Vertices().GetCount(), 4);
  EXPECT_EQ(m_polygon.Outline().GetCount(), 4);
  EXPECT_EQ(m_polygon.Vertices()[2].world, world[3]);
  EXPECT_EQ(m_polygon.Vertices()[2].normalOrColour, normals[3]);
  EXPECT_EQ(m_polygon.Vertices()[3].view, view[2]);
  ASSERT_EQ(m_polygon.EdgeList().GetCount(), 1);
  EXPECT_EQ(m_polygon.EdgeList()[0], 2);
  EXPECT_EQ(m_polygon.DepthMin(), -9.0f);
  EXPECT_EQ(m_polygon.DepthMax(), -5.0f);

  // Without the flag a negative index names no corner; neither does one past the arrays.
  const int16_t outside[] = {0, 4, 1};
  EXPECT_FALSE(m_polygon.SetFromFace(indices, 4, world, normals, view, 4, m_surface.Get(), false));
  EXPECT_FALSE(m_polygon.SetFromFace(outside, 3, world, normals, view, 4, m_surface.Get(), true));
  // The absolute value of -32768 does not fit in 16 bits, and negated there it would stay negative
  // and could slip past an upper limit check.
  const int16_t mostNegative[] = {0, -32768, 1};
  EXPECT_FALSE(
      m_polygon.SetFromFace(mostNegative, 3, world, normals, view, 4, m_surface.Get(), true));
  EXPECT_TRUE(m_polygon.Vertices().IsEmpty());
  EXPECT_EQ(m_polygon.DepthMin(), kEmptyDepthMin);
}

TEST_F(ScenePolygonTest, ArraysShareOneNormalAndTheDepthFollowsTheCorners) {
  const C3DVector world[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const C3DVector view[] = {{0, 0, -3}, {2, 0, -1}, {0, 2, -2}};
  ASSERT_TRUE(m_polygon.SetFromArrays(world, {0, 0, 1}, view, 3, m_surface.Get()));
  EXPECT_EQ(m_polygon.Vertices()[1].normalOrColour, (C3DVector{0, 0, 1}));
  EXPECT_EQ(m_polygon.DepthMin(), -3.0f);
  EXPECT_EQ(m_polygon.DepthMax(), -1.0f);
  m_polygon.Vertices()[0].view.z = -10;
  // Writing to a corner directly leaves the stored range as it was, so it has to be worked out
  // again by hand.
  m_polygon.UpdateDepthRange();
  EXPECT_EQ(m_polygon.DepthMin(), -10.0f);

  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(m_polygon.SetFromArrays(world, {0, 0, 1}, view, 3, m_surface.Get()));
  platform::ClearFaults();
  EXPECT_TRUE(m_polygon.Vertices().IsEmpty());
  // The polygon keeps its hold on the surface even when the call fails, so it still needs a
  // Release.
  EXPECT_EQ(m_surface->RefCount(), 2);
}

TEST_F(ScenePolygonTest, OutlineBoundsCompareTheMinimumFirst) {
  m_polygon.Init(m_surface.Get());
  ScenePoint lo = {99, 99};
  ScenePoint hi = {-99, -99};
  m_polygon.GetOutlineBounds(lo, hi);
  EXPECT_EQ(lo, (ScenePoint{99, 99}));

  ASSERT_TRUE(m_polygon.Outline().Append({3, 4}));
  m_polygon.GetOutlineBounds(lo, hi);
  EXPECT_EQ(lo, (ScenePoint{3, 4}));
  EXPECT_EQ(hi, (ScenePoint{3, 4}));

  // The first point sets the lowest x and highest y, the second the highest x and lowest y, and
  // the third lies inside and changes nothing.
  for (const ScenePoint p : {ScenePoint{-1, 9}, ScenePoint{7, -2}, ScenePoint{5, 5}}) {
    ASSERT_TRUE(m_polygon.Outline().Append(p));
  }
  m_polygon.GetOutlineBounds(lo, hi);
  EXPECT_EQ(lo, (ScenePoint{-1, -2}));
  EXPECT_EQ(hi, (ScenePoint{7, 9}));
}

TEST(SceneVertex, LerpTakesEveryFieldHalfway) {
  const SceneVertex a = {{0, 0, 0}, {0, 1, 0}, {0, 0, -10}};
  const SceneVertex b = {{2, 4, 6}, {1, 0, 0.5f}, {2, 2, -20}};
  SceneVertex out;
  LerpSceneVertex(a, b, 0.5, out);
  EXPECT_EQ(out.world, (C3DVector{1, 2, 3}));
  EXPECT_EQ(out.normalOrColour, (C3DVector{0.5f, 0.5f, 0.25f}));
  EXPECT_EQ(out.view, (C3DVector{1, 1, -15}));
  SceneVertex inPlace = a;
  // The output may be one of the inputs; a factor of 1 gives the second vertex.
  LerpSceneVertex(inPlace, b, 1.0, inPlace);
  EXPECT_EQ(inPlace.world, b.world);
}

TEST(SceneVertex, ProjectionMatchesTheCamerasAndLeavesPointsBehindTheEye) {
  foundation::CountedRef<C3DCamera> camera(static_cast<C3DCamera*>(CreateCamera()));
  ASSERT_TRUE(UpdateCameraTransform(*camera));
  // The view looks along negative z, so the last two records, at z 0 and 5, are not in front of
  // the eye. Their points keep the 7s, and the caller has to fill in such entries beforehand.
  const SceneVertex records[] = {
      {{}, {}, {10, -20, -100}}, {{}, {}, {3, 4, -50}}, {{}, {}, {1, 1, 0}}, {{}, {}, {1, 1, 5}}};
  ScenePoint points[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
  ProjectVertexRecords(records, points, 4, 200, -100, *camera);
  for (int k = 0; k < 2; ++k) {
    C3DVector expected = records[k].view;
    // This call projects in place, hence the copy of the view position.
    ProjectSceneVertices(&expected, 1, 200, -100, *camera);
    EXPECT_FLOAT_EQ(points[k].x, expected.x);
    EXPECT_FLOAT_EQ(points[k].y, expected.y);
  }
  EXPECT_EQ(points[2], (ScenePoint{7, 7}));
  EXPECT_EQ(points[3], (ScenePoint{7, 7}));

  // With the target on the eye there is no viewing direction, so the update fails and projecting
  // must leave the point untouched.
  SetCameraTarget(*camera, camera->Eye());
  EXPECT_FALSE(UpdateCameraTransform(*camera));
  ScenePoint unmoved = {1, 2};
  ProjectVertexRecords(records, &unmoved, 1, 200, -100, *camera);
  EXPECT_EQ(unmoved, (ScenePoint{1, 2}));
}

}  // namespace
}  // namespace scene3d
