#include "scene3d/scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "graphics/rendercontext.h"
#include "platform/platform.h"
#include "platform/testkit/cpuclock.h"
#include "scene3d/camera.h"
#include "scene3d/chunkstream.h"
#include "scene3d/groupnode.h"
#include "scene3d/material.h"
#include "scene3d/matrix.h"
#include "scene3d/primitives.h"
#include "scene3d/tests/scenetesthelpers.h"
#include "scene3d/typeregistry.h"

namespace scene3d {
namespace {

using testing::CPolygonNode;
using testing::CTestLight;
using testing::ProgressProbe;
using testing::TestFace;
using testing::Translation;

// A square in the plane z = depth, centred on (cx, cy).
TestFace Square(float cx, float cy, float depth, float half, SceneColour colour) {
  TestFace face;
  face.corners = {{cx - half, cy - half, depth},
                  {cx + half, cy - half, depth},
                  {cx + half, cy + half, depth},
                  {cx - half, cy + half, depth}};
  face.colour = colour;
  return face;
}

struct Output {
  std::vector<SceneColour> colours;
  std::vector<size_t> points;
  int refuseAt = -1;
};

bool Collect(const geometry::Path& path, const SceneColour& colour, void* data) {
  auto& out = *static_cast<Output*>(data);
  out.colours.push_back(colour);
  out.points.push_back(path.count() ? path.piece(0)->points.count : 0);
  return static_cast<int>(out.colours.size()) != out.refuseAt;
}

class SceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      return SceneTypeRegistry().RegisterSceneType(CPolygonNode::kTypeId, SCENEKIND_NODE,
                                                   testing::CreatePolygonNode) > 0 &&
             SceneTypeRegistry().RegisterSceneType(CTestLight::kTypeId, SCENEKIND_LIGHT,
                                                   testing::CreateTestLight) > 0;
    }();
    ASSERT_TRUE(registered);
  }

  void SetUp() override {
    m_node->Faces().push_back(Square(0, 0, 0, 20, {1, 0, 0}));
    m_node->Faces().push_back(Square(5, 5, 30, 20, {0, 1, 0}));
    m_scene.SetViewport(0, 0, 400, -400);
  }

  static foundation::CountedRef<CTestLight> NewLight(uint32_t value) {
    foundation::CountedRef<CTestLight> light(foundation::TryNew<CTestLight>().release());
    light->m_value = value;
    return light;
  }

  int RendersInMode(int16_t mode) const {
    int n = 0;
    for (const int16_t m : m_node->Renders()) n += m == mode;
    return n;
  }

  foundation::CountedRef<CPolygonNode> m_node{foundation::TryNew<CPolygonNode>().release()};
  C3DScene m_scene;
  Output m_out;
};

TEST_F(SceneTest, TheViewportIsKeptAsRoundedHalves) {
  const struct {
    int32_t left, top, right, bottom, halfWidth, halfHeight;
  } cases[] = {
      {0, 0, 101, -101, 51, -51},
      {0, 0, 0, 0, 0, 0},
      {10, 20, 30, 60, 10, 20},
      {0, 0, -3, 3, -2, 2},
      {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 0x7FFFFFFF, -0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    m_scene.SetViewport(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(m_scene.GetHalfWidth(), c.halfWidth);
    EXPECT_EQ(m_scene.GetHalfHeight(), c.halfHeight);
  }
  C3DScene fresh;
  EXPECT_EQ(fresh.GetHalfWidth(), 0x7FFFFFFF);
  EXPECT_EQ(fresh.GetFlags(), SCENEFLAG_DEPTHSORT);
  EXPECT_NE(fresh.GetCamera(), nullptr);
  EXPECT_NE(fresh.GetPolygonCache(), nullptr);
}

TEST_F(SceneTest, ASceneWithoutRootRendersNothingAndSucceeds) {
  EXPECT_TRUE(m_scene.RenderScene(nullptr, 0, 3, Collect, &m_out));
  for (const int16_t mode : {-2, -1, 0, 1, 2, 3, 4, 5})
    EXPECT_TRUE(m_scene.Render(nullptr, 0, mode));
  EXPECT_TRUE(m_out.colours.empty());
  C3DBounds bounds;
  EXPECT_FALSE(m_scene.GetBounds(SCENELEVEL_WORLD, bounds));

  m_scene.SetRootNode(m_node.Get());
  EXPECT_TRUE(m_scene.RenderScene(nullptr, 0, 3, nullptr, nullptr));
  EXPECT_TRUE(m_node->Renders().empty());
}

TEST_F(SceneTest, RenderSceneHandsOutSortedPolygonsInTheRequestedOrder) {
  m_scene.SetRootNode(m_node.Get());
  ASSERT_TRUE(m_scene.RenderScene(nullptr, 0, 9, Collect, &m_out));
  // The default camera looks from (150, 150, 150): the square at z = 30 is nearer.
  EXPECT_EQ(m_out.colours, (std::vector<SceneColour>{{1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(m_out.points, (std::vector<size_t>{4, 4}));
  EXPECT_EQ(m_node->Renders(), std::vector<int16_t>{RENDERMODE_POLYGONS});

  Output reversed;
  ASSERT_TRUE(m_scene.RenderScene(nullptr, RENDERFLAG_REVERSE, 3, Collect, &reversed));
  EXPECT_EQ(reversed.colours, (std::vector<SceneColour>{{0, 1, 0}, {1, 0, 0}}));
  Output listOrder;
  ASSERT_TRUE(m_scene.RenderScene(nullptr, 2, 3, Collect, &listOrder));
  EXPECT_EQ(listOrder.colours, m_out.colours);

  // Low detail is the wire frame, which puts nothing in the list.
  Output wire;
  ASSERT_TRUE(m_scene.RenderScene(nullptr, 0, 0, Collect, &wire));
  EXPECT_EQ(m_node->Renders().back(), RENDERMODE_WIREFRAME);
  EXPECT_TRUE(wire.colours.empty());

  Output refusing;
  refusing.refuseAt = 1;
  EXPECT_FALSE(m_scene.RenderScene(nullptr, 0, 3, Collect, &refusing));
  EXPECT_EQ(refusing.colours.size(), 1u);
}

TEST_F(SceneTest, ACancelledOrStarvedRenderHandsOutNothingAndFails) {
  m_node->Faces().clear();
  for (int k = 0; k < 150; ++k) {
    m_node->Faces().push_back(
        Square(static_cast<float>(k * 3), 0, static_cast<float>(k), 1, {0.5f, 0.5f, 0.5f}));
  }
  m_scene.SetRootNode(m_node.Get());
  m_scene.SetOptions(SCENEFLAG_DEPTHSORT | SCENEFLAG_RESOLVEOVERLAPS);
  graphics::CRenderContext context;
  context.SwapHookField(ProgressProbe::Callback);
  ProgressProbe::Reset(0);
  EXPECT_FALSE(m_scene.RenderScene(&context, 0, 3, Collect, &m_out));
  EXPECT_EQ(ProgressProbe::s_calls, 1);
  EXPECT_TRUE(m_out.colours.empty());

  // Without resolution nothing is examined, and nothing polls.
  ProgressProbe::Reset(0);
  EXPECT_TRUE(m_scene.RenderScene(&context, RENDERFLAG_NORESOLVE, 3, Collect, &m_out));
  EXPECT_EQ(ProgressProbe::s_calls, 0);
  EXPECT_EQ(m_out.colours.size(), 150u);
  EXPECT_EQ(m_scene.GetFlags() & SCENEFLAG_RESOLVEOVERLAPS, SCENEFLAG_RESOLVEOVERLAPS);

  Output starved;
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_FALSE(m_scene.RenderScene(nullptr, RENDERFLAG_NORESOLVE, 3, Collect, &starved));
  platform::ClearFaults();
  EXPECT_TRUE(starved.colours.empty());
}

// One cylinder of the finest tessellation (2,730 segments, caps of as many corners), shared
// 24 times by a group: every copy lies on every other, so the resolution of overlaps would
// test tens of millions of segment pairs for each pair of caps.
foundation::CountedRef<C3DGroupNode> SharedCylinderScene() {
  foundation::CountedRef<C3DNamedObject> object(CreateCylinderNode());
  auto* cylinder = static_cast<C3DShapeNode*>(object.Get());
  ScaleMatrix(1e6, 1e6, 1e6, 0, cylinder->GetMatrix());
  (void)cylinder->SetTolerance(1);
  foundation::CountedRef<C3DMaterial> material(foundation::TryNew<C3DMaterial>().release());
  cylinder->SetMaterial(material.Get());
  foundation::CountedRef<C3DGroupNode> group(foundation::TryNew<C3DGroupNode>().release());
  for (int k = 0; k < 24; ++k) EXPECT_TRUE(group->AddChild(cylinder));
  return group;
}

// The render runs on this thread: its own CPU time bounds the work, whatever the load.
using Clock = testkit::ThreadCpuClock;

// Answers 1 until the moment to cancel, then 0; keeps the longest gap between two polls (the
// building of the polygons before the first is not timed).
struct TimedCancel {
  static inline Clock::time_point s_cancelAt;
  static inline Clock::time_point s_last;
  static inline Clock::time_point s_cancelled;
  static inline Clock::duration s_longestGap{};
  static inline int s_polls = 0;
  static void Reset(Clock::duration after) {
    s_last = Clock::now();
    s_cancelAt = after == Clock::duration::max() ? Clock::time_point::max() : s_last + after;
    s_cancelled = Clock::time_point::max();
    s_longestGap = {};
    s_polls = 0;
  }
  static int16_t Callback(graphics::CRenderContext*) {
    const Clock::time_point now = Clock::now();
    if (s_polls > 0) s_longestGap = std::max(s_longestGap, now - s_last);
    s_last = now;
    ++s_polls;
    if (now < s_cancelAt) return 1;
    if (s_cancelled == Clock::time_point::max()) s_cancelled = now;
    return 0;
  }
};

TEST_F(SceneTest, SharedCopiesOfAFineCylinderRenderInBoundedTimeAndCancelPromptly) {
  const foundation::CountedRef<C3DGroupNode> group = SharedCylinderScene();
  m_scene.SetRootNode(group.Get());
  m_scene.SetOptions(SCENEFLAG_DEPTHSORT | SCENEFLAG_RESOLVEOVERLAPS);
  // Seen at a slant from far enough to show the whole of it, both caps overlapping.
  C3DCamera& camera = *m_scene.EditCamera();
  SetCameraEye(camera, {2e6f, 3e6f, 4e6f});
  SetCameraTarget(camera, {0, 0, 0});
  SetCameraViewWidth(camera, 3e6);
  ASSERT_TRUE(UpdateCameraTransform(camera));
  graphics::CRenderContext context;
  context.SwapHookField(TimedCancel::Callback);

  // Left alone, the render ends (here over its budget, so it fails and hands out nothing)
  // within a second or so, polling all along the ordering. It took minutes before the
  // budget. The bounds leave room for a slower machine than ours: an unoptimised build with
  // the sanitizers takes about 1 s here, and its longest gap (the depth sort of 30,000
  // polygons) about 30 ms.
  TimedCancel::Reset(Clock::duration::max());
  const Clock::time_point start = Clock::now();
  const bool rendered = m_scene.RenderScene(&context, 0, 3, Collect, &m_out);
  const Clock::duration took = Clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(4));
  EXPECT_LT(TimedCancel::s_longestGap, std::chrono::milliseconds(120));
  EXPECT_GT(TimedCancel::s_polls, 10);
  EXPECT_EQ(rendered, !m_out.colours.empty());

  // A cancel in the middle of the resolution is heard at once.
  m_out = {};
  TimedCancel::Reset(took / 4);
  EXPECT_FALSE(m_scene.RenderScene(&context, 0, 3, Collect, &m_out));
  const Clock::time_point returned = Clock::now();
  ASSERT_NE(TimedCancel::s_cancelled, Clock::time_point::max());
  EXPECT_LT(returned - TimedCancel::s_cancelled, std::chrono::milliseconds(120));
  EXPECT_TRUE(m_out.colours.empty());
}

TEST_F(SceneTest, AStackOfManyPolygonsApartInDepthStaysWithinTheBudget) {
  // Each square lies on all the others on the output but wholly behind the next: nothing
  // conflicts, and the search for conflicts stops at the first polygon beyond P's depth
  // rather than looking at all the thousands after it.
  m_node->Faces().clear();
  constexpr int kCount = 6000;
  for (int k = 0; k < kCount; ++k)
    m_node->Faces().push_back(Square(0, 0, static_cast<float>(k), 20, {0.5f, 0.5f, 0.5f}));
  m_scene.SetRootNode(m_node.Get());
  m_scene.SetOptions(SCENEFLAG_DEPTHSORT | SCENEFLAG_RESOLVEOVERLAPS);
  // Seen straight on, so that each square has one depth.
  C3DCamera& camera = *m_scene.EditCamera();
  SetCameraEye(camera, {0, 0, 10000});
  SetCameraTarget(camera, {0, 0, 0});
  SetCameraProjection(camera, PROJECTION_PARALLEL);
  ASSERT_TRUE(UpdateCameraTransform(camera));
  EXPECT_TRUE(m_scene.RenderScene(nullptr, 0, 3, Collect, &m_out));
  EXPECT_EQ(m_out.colours.size(), size_t{kCount});
}

TEST_F(SceneTest, ACancelWhileTheFacesAreGatheredIsHeardBeforeTheOrdering) {
  // The 24 copies give some 65,000 faces, which take a good part of a second to gather under
  // the sanitizers; the progress callback is asked along the way, so a cancel at the first
  // question returns at once.
  const foundation::CountedRef<C3DGroupNode> group = SharedCylinderScene();
  m_scene.SetRootNode(group.Get());
  m_scene.SetOptions(SCENEFLAG_DEPTHSORT | SCENEFLAG_RESOLVEOVERLAPS);
  C3DCamera& camera = *m_scene.EditCamera();
  SetCameraEye(camera, {2e6f, 3e6f, 4e6f});
  SetCameraTarget(camera, {0, 0, 0});
  SetCameraViewWidth(camera, 3e6);
  ASSERT_TRUE(UpdateCameraTransform(camera));
  graphics::CRenderContext context;
  context.SwapHookField(TimedCancel::Callback);
  TimedCancel::Reset(Clock::duration::zero());
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(m_scene.RenderScene(&context, 0, 3, Collect, &m_out));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(TimedCancel::s_polls, 1);
  EXPECT_TRUE(m_out.colours.empty());
}

TEST_F(SceneTest, ACameraWithoutAViewRendersNothing) {
  m_scene.SetRootNode(m_node.Get());
  SetCameraTarget(*m_scene.EditCamera(), m_scene.GetCamera()->Eye());
  EXPECT_FALSE(m_scene.RenderScene(nullptr, 0, 3, Collect, &m_out));
  EXPECT_FALSE(m_scene.Render(nullptr, 0, RENDERMODE_POLYGONS));
  EXPECT_TRUE(m_node->Renders().empty());
  m_scene.SetCamera(nullptr);
  EXPECT_FALSE(m_scene.RenderScene(nullptr, 0, 3, Collect, &m_out));
  C3DVector p;
  EXPECT_FALSE(m_scene.TransformPoint(SCENELEVEL_WORLD, SCENELEVEL_CAMERA, {1, 2, 3}, p));
  EXPECT_TRUE(m_scene.Render(nullptr, 0, RENDERMODE_RELEASE));
}

TEST_F(SceneTest, TheCacheIsRebuiltOnlyAfterAChange) {
  m_scene.SetRootNode(m_node.Get());
  (void)m_scene.Render(nullptr, 0, RENDERMODE_POLYGONS);
  (void)m_scene.Render(nullptr, 0, RENDERMODE_POLYGONS);
  EXPECT_EQ(RendersInMode(RENDERMODE_POLYGONS), 1);
  EXPECT_EQ(m_scene.GetPolygonCache()->GetCount(), 2);
  EXPECT_EQ(m_scene.GetFlags() & (SCENEFLAG_CHANGED | SCENEFLAG_LIGHTSCHANGED), 0);

  const foundation::CountedRef<CTestLight> light = NewLight(1);
  m_scene.AddLight(light.Get());
  (void)m_scene.Render(nullptr, 0, RENDERMODE_POLYGONS);
  EXPECT_EQ(RendersInMode(RENDERMODE_POLYGONS), 2);
  (void)m_scene.EditCamera();
  (void)m_scene.Render(nullptr, 0, RENDERMODE_POLYGONS);
  EXPECT_EQ(RendersInMode(RENDERMODE_POLYGONS), 3);

  // An order other than 0 or 1 draws nothing and fails, and keeps the cache.
  EXPECT_FALSE(m_scene.Render(nullptr, 2, RENDERMODE_POLYGONS));
  EXPECT_EQ(RendersInMode(RENDERMODE_POLYGONS), 3);
  // A release pass empties the cache, so the next drawing rebuilds it.
  EXPECT_TRUE(m_scene.Render(nullptr, 0, RENDERMODE_RELEASE));
  EXPECT_EQ(m_scene.GetPolygonCache()->GetCount(), 0);
  (void)m_scene.Render(nullptr, 0, RENDERMODE_POLYGONS);
  EXPECT_EQ(RendersInMode(RENDERMODE_POLYGONS), 4);
  // So does a render into symbols, and a null root.
  ASSERT_TRUE(m_scene.RenderScene(nullptr, 0, 3, Collect, &m_out));
  EXPECT_EQ(m_scene.GetPolygonCache()->GetCount(), 0);
  (void)m_scene.Render(nullptr, 0, RENDERMODE_POLYGONS);
  m_scene.SetRootNode(nullptr);
  EXPECT_EQ(m_scene.GetPolygonCache()->GetCount(), 0);
}

TEST_F(SceneTest, ModesReachTheNodesAsAsked) {
  m_scene.SetRootNode(m_node.Get());
  EXPECT_TRUE(m_scene.Render(nullptr, 0, RENDERMODE_SIZEQUERY));
  EXPECT_TRUE(m_scene.Render(nullptr, 0, RENDERMODE_BOXES));
  EXPECT_TRUE(m_scene.Render(nullptr, 0, RENDERMODE_WIREFRAME));
  EXPECT_EQ(m_node->Renders(), (std::vector<int16_t>{-2, 0, 1}));
  // The raster modes have no renderer here; no other value names a mode.
  for (const int16_t mode : {4, 5, 6, -3}) EXPECT_FALSE(m_scene.Render(nullptr, 0, mode));
  EXPECT_EQ(m_node->Renders().size(), 3u);
}

TEST_F(SceneTest, ACopyClonesRootAndCameraAndSharesTheLights) {
  m_scene.SetRootNode(m_node.Get());
  const foundation::CountedRef<CTestLight> light = NewLight(7);
  m_scene.AddLight(light.Get());
  m_scene.SetOptions(SCENEFLAG_RESOLVEOVERLAPS | SCENEFLAG_SORTOVERLAYS);
  {
    C3DScene copy(m_scene);
    EXPECT_NE(copy.GetRootNode(), m_node.Get());
    EXPECT_NE(dynamic_cast<CPolygonNode*>(copy.GetRootNode()), nullptr);
    EXPECT_NE(copy.GetCamera(), m_scene.GetCamera());
    EXPECT_EQ(copy.GetCamera()->Eye(), m_scene.GetCamera()->Eye());
    ASSERT_EQ(copy.GetLights().GetCount(), 1);
    EXPECT_EQ(copy.GetLights().GetAt(0), light.Get());
    EXPECT_EQ(light->RefCount(), 3);
    EXPECT_EQ(copy.GetFlags(), SCENEFLAG_RESOLVEOVERLAPS | SCENEFLAG_SORTOVERLAYS |
                                   SCENEFLAG_CHANGED | SCENEFLAG_LIGHTSCHANGED);
    EXPECT_EQ(copy.GetHalfHeight(), -200);
  }
  EXPECT_EQ(light->RefCount(), 2);
  EXPECT_EQ(m_node->RefCount(), 2);
}

TEST_F(SceneTest, ALightAddedTwiceGoesOneEntryPerRemoval) {
  const foundation::CountedRef<CTestLight> a = NewLight(1);
  const foundation::CountedRef<CTestLight> b = NewLight(2);
  for (CTestLight* light : {a.Get(), a.Get(), b.Get(), a.Get()}) m_scene.AddLight(light);
  EXPECT_EQ(a->RefCount(), 4);
  m_scene.RemoveLight(a.Get());
  // The first of the adjacent pair and the last entry go.
  ASSERT_EQ(m_scene.GetLights().GetCount(), 2);
  EXPECT_EQ(m_scene.GetLights().GetAt(0), a.Get());
  EXPECT_EQ(m_scene.GetLights().GetAt(1), b.Get());
  m_scene.RemoveLight(a.Get());
  EXPECT_EQ(m_scene.GetLights().GetCount(), 1);
  EXPECT_EQ(a->RefCount(), 1);
}

TEST_F(SceneTest, AWrittenSceneReadsBackMarkedChanged) {
  m_scene.SetRootNode(m_node.Get());
  m_scene.SetOptions(SCENEFLAG_RESOLVEOVERLAPS | SCENEFLAG_SORTOVERLAYS);
  SetCameraViewWidth(*m_scene.EditCamera(), 321.0);
  const foundation::CountedRef<CTestLight> one = NewLight(11);
  const foundation::CountedRef<CTestLight> two = NewLight(22);
  m_scene.AddLight(one.Get());
  m_scene.AddLight(two.Get());
  m_scene.AddLight(one.Get());

  CMemorySceneStream port;
  C3DChunkStream stream(port);
  ASSERT_TRUE(m_scene.Write(stream));
  const std::vector<uint8_t> head = testing::Longs({0xC000103Cu, 4156, 14});
  ASSERT_GE(port.Bytes().size(), 26u);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), port.Bytes().begin()));
  EXPECT_EQ(port.Bytes()[12], 3);  // the light count
  EXPECT_EQ(port.Bytes()[14], 6);  // resolve and sort overlays, no depth sort

  CMemorySceneStream input(port.Bytes());
  C3DChunkStream in(input);
  C3DScene read;
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(input.Remaining(), 0u);
  EXPECT_EQ(read.GetFlags(),
            SCENEFLAG_RESOLVEOVERLAPS | SCENEFLAG_SORTOVERLAYS | SCENEFLAG_CHANGED);
  EXPECT_EQ(read.GetHalfWidth(), 200);
  EXPECT_EQ(read.GetHalfHeight(), -200);
  EXPECT_NE(dynamic_cast<CPolygonNode*>(read.GetRootNode()), nullptr);
  EXPECT_EQ(read.GetCamera()->ViewWidth(), 321.0);
  ASSERT_EQ(read.GetLights().GetCount(), 3);
  EXPECT_EQ(static_cast<CTestLight*>(read.GetLights().GetAt(0))->m_value, 11u);
  EXPECT_EQ(static_cast<CTestLight*>(read.GetLights().GetAt(1))->m_value, 22u);
  // The light shared within the scene is one object again.
  EXPECT_EQ(read.GetLights().GetAt(2), read.GetLights().GetAt(0));
  EXPECT_EQ(read.GetPolygonCache()->GetCount(), 0);
}

TEST_F(SceneTest, DamagedStreamsAreRefused) {
  C3DScene read;
  CMemorySceneStream wrongTag(testing::Longs({0xC000103Du, 4156, 14}));
  C3DChunkStream stream(wrongTag);
  EXPECT_FALSE(read.Read(stream));
  EXPECT_EQ(wrongTag.Position(), 0u);

  // A negative light count.
  std::vector<uint8_t> bytes = testing::Longs({0xC000103Cu, 4156, 14});
  for (const uint8_t b : {0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
  CMemorySceneStream negative(bytes);
  C3DChunkStream negativeStream(negative);
  EXPECT_FALSE(read.Read(negativeStream));

  // A camera where the root node belongs.
  m_scene.SetRootNode(m_node.Get());
  CMemorySceneStream port;
  C3DChunkStream out(port);
  ASSERT_TRUE(m_scene.Write(out));
  std::vector<uint8_t> swapped(port.Bytes().begin(), port.Bytes().begin() + 26);
  CMemorySceneStream cameraPort;
  C3DChunkStream cameraOut(cameraPort);
  int32_t id;
  ASSERT_TRUE(WriteSceneObject(cameraOut, id, *m_scene.GetCamera()));
  swapped.insert(swapped.end(), cameraPort.Bytes().begin(), cameraPort.Bytes().end());
  CMemorySceneStream swappedPort(swapped);
  C3DChunkStream swappedStream(swappedPort);
  C3DScene other;
  EXPECT_FALSE(other.Read(swappedStream));

  // Without a root node there is nothing to write.
  C3DScene empty;
  CMemorySceneStream emptyPort;
  C3DChunkStream emptyOut(emptyPort);
  EXPECT_FALSE(empty.Write(emptyOut));
}

TEST_F(SceneTest, PointsAndBoundsRiseThroughTheLevels) {
  m_node->GetMatrix() = Translation(10, 0, 0);
  m_scene.SetRootNode(m_node.Get());
  C3DCamera& camera = *m_scene.EditCamera();
  ASSERT_TRUE(PrepareCamera(camera));
  const C3DVector p = {1, 2, 3};

  C3DVector expected = p;
  TransformPoint(expected, m_node->GetMatrix());
  TransformPoint(expected, camera.ViewMatrix());
  C3DVector camera2 = expected;
  ProjectSceneVertices(&expected, 1, m_scene.GetHalfWidth(), m_scene.GetHalfHeight(), camera);
  C3DVector out;
  ASSERT_TRUE(m_scene.TransformPoint(0, 3, p, out));
  EXPECT_EQ(out, expected);
  ASSERT_TRUE(m_scene.TransformPoint(2, 3, camera2, out));
  EXPECT_EQ(out, expected);
  ASSERT_TRUE(m_scene.TransformPoint(1, 1, p, out));
  EXPECT_EQ(out, p);
  ASSERT_TRUE(m_scene.TransformPoint(3, 0, p, out));
  EXPECT_EQ(out, p);

  C3DBounds model;
  ASSERT_TRUE(m_scene.GetBounds(SCENELEVEL_MODEL, model));
  EXPECT_EQ(model.minimum, (C3DVector{-20, -20, 0}));
  EXPECT_EQ(model.maximum, (C3DVector{25, 25, 30}));
  C3DBounds world;
  ASSERT_TRUE(m_scene.GetBounds(SCENELEVEL_WORLD, world));
  EXPECT_EQ(world.minimum, (C3DVector{-10, -20, 0}));
  EXPECT_EQ(world.maximum, (C3DVector{35, 25, 30}));

  C3DVectorArray corners;
  ASSERT_TRUE(m_scene.GetBoxCorners(SCENELEVEL_MODEL, corners));
  ASSERT_EQ(corners.GetCount(), 8);
  EXPECT_EQ(corners[0], (C3DVector{-20, -20, 30}));
  EXPECT_EQ(corners[2], (C3DVector{25, 25, 30}));
  EXPECT_EQ(corners[7], (C3DVector{-20, 25, 0}));
  C3DVectorArray projected;
  ASSERT_TRUE(m_scene.GetBoxCorners(SCENELEVEL_PROJECTED, projected));
  C3DBounds screen;
  ASSERT_TRUE(m_scene.GetBounds(SCENELEVEL_PROJECTED, screen));
  for (const C3DVector& c : projected) {
    EXPECT_GE(c.x, screen.minimum.x);
    EXPECT_LE(c.x, screen.maximum.x);
  }
  C3DVector raised;
  ASSERT_TRUE(m_scene.TransformPoint(0, 3, corners[6], raised));
  EXPECT_EQ(projected[6], raised);
}

}  // namespace
}  // namespace scene3d
