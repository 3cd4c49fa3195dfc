/*
 * Checks that a polygon list comes out of sorting in painting order, farthest start first, with
 * piercing polygons cut so that such an order exists. The fixture ties a camera, a context and one
 * polygon list to a render pass; tests fill the list through Add, sort or cut it, then compare
 * pointers, counts, outlines and colours. Sorting uses up the vertices and leaves outlines and
 * final colours, so a test that sorts again clears and refills the list first. Other tests drive
 * the plane cutters and outline helpers directly, or disturb a sort with cancels, failed
 * allocations and non-finite input.
 */
#include "scene3d/depthsort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/rendercontext.h"
#include "platform/platform.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::CTestNode;
using testing::CTestSurface;
using testing::MakeFlatCamera;
using testing::ProgressProbe;

// A quadrilateral over x0..x1 and y -10..10 whose depth runs linearly with x: z(x0) = z0,
// z(x1) = z1.
std::vector<C3DVector> Slope(float x0, float x1, float z0, float z1) {
  return {{x0, -10, z0}, {x1, -10, z1}, {x1, 10, z1}, {x0, 10, z0}};
}

class DepthSortTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test runs with a pass that
  // failed to initialise.
  void SetUp() override {
    m_camera = MakeFlatCamera({{-200, -200, -300}, {}, {200, 200, -10}});
    ASSERT_TRUE(m_pass.Init(*m_root, m_camera.Get(), nullptr, &m_context, 1, 1, &m_list,
                            RENDERMODE_POLYGONS));
  }

  // The depth tolerance handed to the cutters, a hundred-thousandth of the camera's depth range: a
  // range of 290 gives 0.0029. Tests also scale it to place corners just inside or just outside
  // the tolerance.
  double Epsilon() const { return (m_camera->Far() - m_camera->Near()) * 0.00001; }

  // A polygon whose world and view positions are the corners, coloured at every corner.
  ScenePolygon* Add(const std::vector<C3DVector>& corners, SceneColour colour = {1, 1, 1},
                    C3DNamedObject* surface = nullptr, uint8_t flags = 0) {
    ScenePolygon* p = m_list.NewPolygon(surface);
    // EXPECT rather than ASSERT, because googletest's fatal assertions return without a value and
    // this method returns a pointer.
    EXPECT_NE(p, nullptr);
    const auto n = static_cast<uint16_t>(corners.size());
    EXPECT_TRUE(p->SetFromArrays(corners.data(), {colour.red, colour.green, colour.blue},
                                 corners.data(), n, surface));
    // Merged into the existing flags, so whatever the polygon already carries is kept.
    p->SetFlags(p->Flags() | flags);
    EXPECT_TRUE(m_list.Add(p));
    return p;
  }

  // Returns the list's own pointers, so comparing two orders checks object identity and not merely
  // equal geometry.
  std::vector<ScenePolygon*> Order() const {
    std::vector<ScenePolygon*> order;
    for (uint16_t k = 0; k < m_list.GetCount(); ++k) order.push_back(m_list.GetAt(k));
    return order;
  }

  foundation::CountedRef<CTestNode> m_root{foundation::TryNew<CTestNode>().release()};
  foundation::CountedRef<C3DCamera> m_camera;
  graphics::CRenderContext m_context;
  C3DPolygonList m_list;
  // Declared last and so destroyed first, before the camera, context and list it was initialised
  // with.
  C3DRenderState m_pass;
};

TEST_F(DepthSortTest, TheFarthestStartGoesFirstTiesKeepTheirOrderAndOverlaysGoLast) {
  ScenePolygon* nearer = Add(Slope(0, 10, -50, -50));
  // Both ties start at -100 and are added with the overlay between them, so their final order
  // tests stability across an element that is moved away.
  ScenePolygon* tieA = Add(Slope(20, 30, -100, -100));
  // An overlay that pierces the first polygon: left out of the ordering, never cut.
  ScenePolygon* overlay = Add(Slope(0, 10, -40, -60), {0, 1, 0}, nullptr, POLYFLAG_EDGELIST);
  ScenePolygon* tieB = Add(Slope(40, 50, -100, -100));
  // The second argument turns cutting on, the third orders overlays along with the rest. With the
  // third false, the overlay stays last although its far end at -60 lies behind the first
  // polygon's -50.
  ASSERT_TRUE(SortScenePolygons(m_pass, true, false, m_list));
  EXPECT_EQ(Order(), (std::vector<ScenePolygon*>{tieA, tieB, nearer, overlay}));
  EXPECT_TRUE(m_list.ColoursFinal());
  for (ScenePolygon* p : Order()) {
    // Sorting trades the vertices for a projected outline and a colour array, even for polygons
    // that were neither moved nor cut.
    EXPECT_TRUE(p->Vertices().IsEmpty());
    ASSERT_NE(p->Colours(), nullptr);
    EXPECT_EQ(p->Outline().GetCount(), 4);
  }
  EXPECT_EQ(overlay->Colours()[0], (SceneColour{0, 1, 0}));
  EXPECT_EQ(nearer->Outline()[1], (ScenePoint{10, -10}));
}

TEST_F(DepthSortTest, OverlaysSortedWithTheOthersAreOrderedToo) {
  // At -200 this is the farthest polygon, so it must come first here, whereas leaving overlays out
  // of the ordering would put it last.
  ScenePolygon* overlay = Add(Slope(0, 10, -200, -200), {0, 1, 0}, nullptr, POLYFLAG_EDGELIST);
  ScenePolygon* nearer = Add(Slope(0, 10, -50, -50));
  ASSERT_TRUE(SortScenePolygons(m_pass, true, true, m_list));
  EXPECT_EQ(Order(), (std::vector<ScenePolygon*>{overlay, nearer}));
}

TEST_F(DepthSortTest, ASeparationBelowTheEpsilonIsNoConflict) {
  // P slopes up to just in front of Q's plane; Q lies flat at -100 over the right half.
  for (const double factor : {0.5, 3.0}) {
    SCOPED_TRACE(factor);
    m_list.Clear();
    // P's near edge at x = 10 rises above Q's plane by this much, inside Q's range 5..15. Half an
    // epsilon counts as touching and leaves two polygons; three epsilons is a real crossing, so P
    // is cut and three remain.
    const auto delta = static_cast<float>(factor * Epsilon());
    Add(Slope(0, 10, -110, -100 + delta));
    Add(Slope(5, 15, -100, -100));
    ASSERT_TRUE(SortScenePolygons(m_pass, true, false, m_list));
    EXPECT_EQ(m_list.GetCount(), factor < 1 ? 2 : 3);
  }
}

TEST_F(DepthSortTest, BoxesThatOnlyTouchDoNotConflict) {
  for (const float centre : {20.0f, 18.0f}) {
    SCOPED_TRACE(centre);
    m_list.Clear();
    // Two slopes that would pierce each other where their boxes overlap.
    Add(Slope(-10, 10, -110, -90));
    // With centre 20 this spans 10..30 and shares just the edge x = 10 with the first slope. With
    // centre 18 it spans 8..28, and within the shared strip 8..10 the two depths meet near x =
    // 8.5, z = -91.5, which forces a cut.
    Add(Slope(centre - 10, centre + 10, -91, -109));
    ASSERT_TRUE(SortScenePolygons(m_pass, true, false, m_list));
    EXPECT_EQ(m_list.GetCount(), centre == 20.0f ? 2 : 3);
  }
}

// P has depth -100 + x and Q has -100 - 0.9x, so they meet at x = 0. P starts at -110 and Q at
// -109, which makes P the earlier one and therefore the one that is cut.
TEST_F(DepthSortTest, APiercingPairCutsTheEarlierAlongTheLaterPlane) {
  foundation::CountedRef<CTestSurface> pSurface(foundation::TryNew<CTestSurface>().release());
  foundation::CountedRef<CTestSurface> qSurface(foundation::TryNew<CTestSurface>().release());
  Add(Slope(-10, 10, -110, -90), {1, 0, 0}, pSurface.Get());
  ScenePolygon* q = Add(Slope(-10, 10, -91, -109), {0, 0, 1}, qSurface.Get());
  ASSERT_TRUE(SortScenePolygons(m_pass, true, false, m_list));
  ASSERT_EQ(m_list.GetCount(), 3);
  const std::vector<ScenePolygon*> order = Order();
  // The later polygon stays whole and remains the same object; the pieces of P end up on either
  // side of it. Left of x = 0 P lies behind Q, right of it in front, so no order of the uncut pair
  // would be right.
  EXPECT_EQ(order[1], q);
  for (const int k : {0, 2}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(order[k]->GetSurface(), pSurface.Get());
    ASSERT_NE(order[k]->Colours(), nullptr);
    EXPECT_EQ(order[k]->Colours()[0], (SceneColour{1, 0, 0}));
  }
  // The far half of P first, Q, then P's near half; they meet at x = 0.
  ScenePoint lo;
  ScenePoint hi;
  order[0]->GetOutlineBounds(lo, hi);
  // The outer edges are original corners and must match to float precision, while the cut edge is
  // computed and gets a tolerance.
  EXPECT_FLOAT_EQ(lo.x, -10);
  EXPECT_NEAR(hi.x, 0, 1e-3);
  order[2]->GetOutlineBounds(lo, hi);
  EXPECT_NEAR(lo.x, 0, 1e-3);
  EXPECT_FLOAT_EQ(hi.x, 10);
  EXPECT_EQ(order[1]->Colours()[0], (SceneColour{0, 0, 1}));
  // Without resolution the pair is only sorted.
  m_list.Clear();
  Add(Slope(-10, 10, -110, -90));
  Add(Slope(-10, 10, -91, -109));
  ASSERT_TRUE(SortScenePolygons(m_pass, false, false, m_list));
  EXPECT_EQ(m_list.GetCount(), 2);
}

TEST_F(DepthSortTest, AReversedDepthRangeCutsAsAnyOther) {
  // Fitted to a scene behind the eye, the camera's far distance lies before its near one.
  foundation::CountedRef<C3DCamera> reversed = MakeFlatCamera({{0, 0, 1e6f}, {}, {1, 1, 2e6f}});
  // Far minus near is negative here, so a tolerance taken straight from that difference would be
  // negative too. The same piercing pair must still give three polygons.
  ASSERT_LT(reversed->Far(), reversed->Near());
  C3DRenderState pass;
  ASSERT_TRUE(
      pass.Init(*m_root, reversed.Get(), nullptr, nullptr, 1, 1, &m_list, RENDERMODE_POLYGONS));
  Add(Slope(-10, 10, -110, -90));
  Add(Slope(-10, 10, -91, -109));
  ASSERT_TRUE(SortScenePolygons(pass, true, false, m_list));
  ASSERT_EQ(m_list.GetCount(), 3);
  for (const ScenePolygon* p : Order()) EXPECT_EQ(p->Outline().GetCount(), 4);
}

// The third argument of the cutter is the polygon's position in the list. On a cut the back piece
// takes that position and the front piece follows it; without a cut the list stays as it was.
TEST_F(DepthSortTest, CuttingAlongAPlaneMakesFrontAndBackPieces) {
  C3DPolygonList& list = m_list;
  ScenePolygon* cutter = Add(Slope(-10, 10, -100, -100));
  // Entirely in front of the cutter: no piece behind.
  ScenePolygon* apart = Add(Slope(-5, 5, -50, -50));
  EXPECT_EQ(SplitPolygonByPlane(*apart, *cutter, 1, m_pass, Epsilon(), list), SplitResult::kNoCut);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(1), apart);

  // Within the epsilon band it would give two copies of itself, to be cut again for ever.
  const auto band = static_cast<float>(Epsilon() / 2);
  // Its corners lie half an epsilon to either side of the cutter's plane, so the depth does change
  // sides but no corner leaves the tolerance.
  ScenePolygon* flat = Add(Slope(-5, 5, -100 + band, -100 - band));
  EXPECT_EQ(SplitPolygonByPlane(*flat, *cutter, 2, m_pass, Epsilon(), list), SplitResult::kNoCut);
  // So would one that only touches the band from one side.
  ScenePolygon* touching = Add(Slope(-5, 5, -100, -90));
  EXPECT_EQ(SplitPolygonByPlane(*touching, *cutter, 3, m_pass, Epsilon(), list),
            SplitResult::kNoCut);
  ASSERT_EQ(list.GetCount(), 4);

  // Across the plane: a crossing on each cut edge, in both pieces.
  ScenePolygon* across = Add(Slope(-5, 5, -120, -80));
  // Only the first corner turns green, the others stay white. A crossing interpolated halfway
  // would be {0.5, 1, 0.5}, so pure green in both pieces shows that the first colour was copied.
  across->Vertices()[0].normalOrColour = {0, 1, 0};
  ASSERT_EQ(SplitPolygonByPlane(*across, *cutter, 4, m_pass, Epsilon(), list), SplitResult::kCut);
  ASSERT_EQ(list.GetCount(), 6);
  const ScenePolygon& back = *list.GetAt(4);
  const ScenePolygon& front = *list.GetAt(5);
  // Each piece has two original corners and the two crossings at x = 0, where the depth passes
  // -100.
  EXPECT_EQ(back.Vertices().GetCount(), 4);
  EXPECT_EQ(front.Vertices().GetCount(), 4);
  EXPECT_FLOAT_EQ(back.DepthMin(), -120);
  EXPECT_NEAR(back.DepthMax(), -100, 1e-4);
  EXPECT_NEAR(front.DepthMin(), -100, 1e-4);
  EXPECT_EQ(front.Outline().GetCount(), 4);
  // Flat mode: the pieces take the cut polygon's first colour.
  EXPECT_EQ(front.Vertices()[0].normalOrColour, (C3DVector{0, 1, 0}));
  EXPECT_EQ(back.Vertices()[0].normalOrColour, (C3DVector{0, 1, 0}));
  // The cut polygon is not one of the pieces: its vertices are emptied, though the object can
  // still be read here.
  EXPECT_TRUE(across->Vertices().IsEmpty());
}

TEST_F(DepthSortTest, ALineIsCutAtTheCrossingIntoTwoLines) {
  ScenePolygon* plane = Add(Slope(-10, 10, -100, -100));
  // A line is stored as four vertices with each end doubled: 0 and 1 are one end, 2 and 3 the
  // other.
  const std::vector<C3DVector> ends = {{0, 0, -120}, {0, 0, -120}, {0, 0, -80}, {0, 0, -80}};
  ScenePolygon* line = Add(ends, {0.5f, 0.5f, 0}, nullptr, POLYFLAG_LINE);
  line->Vertices()[2].normalOrColour = {0, 0, 1};
  ASSERT_EQ(SplitLineByPlane(*line, *plane, 1, m_pass, Epsilon(), m_list), SplitResult::kCut);
  ASSERT_EQ(m_list.GetCount(), 3);
  const ScenePolygon& far = *m_list.GetAt(1);
  const ScenePolygon& near = *m_list.GetAt(2);
  for (const ScenePolygon* piece : {&far, &near}) {
    EXPECT_TRUE(piece->HasFlag(POLYFLAG_LINE));
    ASSERT_EQ(piece->Vertices().GetCount(), 4);
    // Both pieces keep their original end in vertices 0 and 1 and have the crossing from vertex 2
    // on, so the near piece runs from -80 back to -100.
    EXPECT_NEAR(piece->Vertices()[2].view.z, -100, 1e-4);
    EXPECT_EQ(piece->Vertices()[0].normalOrColour, (C3DVector{0.5f, 0.5f, 0}));
  }
  EXPECT_EQ(far.Vertices()[0].view.z, -120);
  EXPECT_EQ(near.Vertices()[1].view.z, -80);

  // A line that stays on one side is not cut.
  ScenePolygon* apart =
      Add({{0, 0, -50}, {0, 0, -50}, {1, 1, -60}, {1, 1, -60}}, {1, 1, 1}, nullptr, POLYFLAG_LINE);
  EXPECT_EQ(SplitLineByPlane(*apart, *plane, 3, m_pass, Epsilon(), m_list), SplitResult::kNoCut);
  EXPECT_EQ(m_list.GetCount(), 4);
}

// The first segment runs from 0 to 1000 along x, and the second crosses it at fraction s of the
// first and r of its own length. A crossing at 0.0005 is ignored and one at 0.002 counts, whereas
// at the other end 0.9999 still counts and exactly 1 does not.
TEST(OutlineTests, CrossingsNearAnEdgesStartAreIgnored) {
  const struct {
    float s, r;
    bool crosses;
  } cases[] = {
      {0.0005f, 0.5f, false}, {0.5f, 0.0005f, false}, {0.0005f, 0.0005f, false},
      {0.002f, 0.5f, true},   {0.5f, 0.002f, true},   {0.5f, 0.9999f, true},
      {0.5f, 1.0f, false},    {1.0f, 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.s << " " << c.r);
    const ScenePoint b1 = {1000 * c.s, -1000 * c.r};
    const ScenePoint b2 = {1000 * c.s, 1000 * (1 - c.r)};
    EXPECT_EQ(SegmentsCross({0, 0}, {1000, 0}, b1, b2), c.crosses);
  }
  // Parallel segments have no single crossing point and must give false.
  EXPECT_FALSE(SegmentsCross({0, 0}, {10, 0}, {0, 1}, {10, 1}));
  // These cross at the middle of both, yet are so short, 0.01 and 0.02 long, that the crossing is
  // not counted.
  EXPECT_FALSE(SegmentsCross({0, 0}, {0.01f, 0}, {0.005f, -0.01f}, {0.005f, 0.01f}));
}

// In the triangle, the corner (2, 0) is level with the origin, so a ray to the right meets two
// edges at one point and must count them once. In the U, such a ray crosses x = 1 and x = 3, an
// even number, so the origin is outside. An empty outline contains nothing.
TEST(OutlineTests, TheOriginIsInsideByTheEvenOddRule) {
  const struct {
    std::vector<double> xs, ys;
    bool inside;
  } cases[] = {
      {{-1, 1, 1, -1}, {-1, -1, 1, 1}, true},
      {{1, 3, 3, 1}, {-1, -1, 1, 1}, false},
      {{-3, -1, -1, -3}, {-1, -1, 1, 1}, false},
      {{-1, 2, -1}, {-1, 0, 1}, true},
      // A U whose gap holds the origin.
      {{-3, 3, 3, 1, 1, -1, -1, -3}, {-3, -3, 3, 3, -1, -1, 3, 3}, false},
      {{}, {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPointInOutline(static_cast<uint16_t>(c.xs.size()), c.xs.data(), c.ys.data()),
              c.inside);
  }
}

// An answer of 0 cancels: the sort returns false and the list ends up empty. With 101 polygons the
// callback is not reached, with 102 it is called once, which pins the first poll; 250 polygons
// reach a second one.
TEST_F(DepthSortTest, TheProgressCallbackIsPolledEveryHundredExaminations) {
  const struct {
    int polygons;
    int16_t answer;
    int calls;
    bool result;
    uint16_t left;
  } cases[] = {
      {150, 0, 1, false, 0}, {150, 1, 1, true, 150}, {101, 0, 0, true, 101},
      {102, 0, 1, false, 0}, {250, 1, 2, true, 250},
  };
  m_context.SwapHookField(ProgressProbe::Callback);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.polygons << " " << c.answer);
    m_list.Clear();
    for (int k = 0; k < c.polygons; ++k) {
      // Strips one unit wide at every second x, wrapping round after 200 polygons. Each is flat at
      // a depth of its own, so even strips sharing an x cannot pierce, nothing is cut and a
      // finished sort keeps the exact count.
      const auto x = static_cast<float>(k * 2 % 400 - 200);
      Add(Slope(x, x + 1, static_cast<float>(-20 - k), static_cast<float>(-20 - k)));
    }
    // Each case is a pass of its own: a cancel holds for the rest of its pass only.
    ASSERT_TRUE(m_pass.Init(*m_root, m_camera.Get(), nullptr, &m_context, 1, 1, &m_list,
                            RENDERMODE_POLYGONS));
    ProgressProbe::Reset(c.answer);
    EXPECT_EQ(SortScenePolygons(m_pass, true, false, m_list), c.result);
    EXPECT_EQ(ProgressProbe::s_calls, c.calls);
    EXPECT_EQ(m_list.GetCount(), c.left);
  }
  m_context.SwapHookField(nullptr);
}

TEST_F(DepthSortTest, EveryFailedAllocationEndsEmptyOrWithoutColours) {
  // Fails the first, second, ... allocation of an ordering with cuts, until one runs through.
  int n = 1;
  for (; n < 200; ++n) {
    SCOPED_TRACE(n);
    m_list.Clear();
    Add(Slope(-10, 10, -110, -90));
    Add(Slope(-10, 10, -91, -109));
    Add(Slope(-10, 10, -100, -100));
    // Armed after the polygons are added, so n counts the sort's own allocations, and disarmed
    // right after the sort so that the next round's setup cannot fail.
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    const bool sorted = SortScenePolygons(m_pass, true, false, m_list);
    platform::ClearFaults();
    if (sorted) break;
    bool missingColours = false;
    for (ScenePolygon* p : Order()) missingColours = missingColours || !p->Colours();
    // A failed sort leaves an empty list or at least one polygon without colours, so its result
    // can be told from a finished one.
    EXPECT_TRUE(m_list.GetCount() == 0 || missingColours);
  }
  // The loop must have seen at least three failures and then one success before its limit. The
  // list still holds the successful result, with more than the three polygons put in because of
  // the cuts.
  EXPECT_GT(n, 3);
  EXPECT_LT(n, 200);
  EXPECT_GT(m_list.GetCount(), 3);
}

TEST_F(DepthSortTest, NonFiniteAndHugeCoordinatesSortWithoutTrapping) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Add(Slope(-10, 10, -110, -90));
  Add({{kNaN, 0, kNaN}, {1, kNaN, -5}, {2, 2, kNaN}});
  Add({{-kInf, -kInf, -kInf}, {kInf, 0, -1}, {0, kInf, kInf}});
  // Each value fits in a float, but a difference such as 3e38 - (-3e38) overflows to infinity.
  Add({{-3e38f, -3e38f, -3e38f}, {3e38f, -3e38f, -100}, {3e38f, 3e38f, 3e38f}});
  Add(Slope(-10, 10, -91, -109));
  // A single point and an empty polygon span no plane that could cut another.
  Add({{0, 0, -100}});
  Add({});
  EXPECT_TRUE(SortScenePolygons(m_pass, true, false, m_list));
  // Seven polygons go in and none may be dropped; cuts can add more, so the exact number is left
  // open.
  EXPECT_GE(m_list.GetCount(), 7);
}

}  // namespace
}  // namespace scene3d
