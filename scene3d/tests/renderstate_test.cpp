/*
 * Checks the two states that go with a walk over a scene graph. A C3DTraversalState starts on the
 * root with Init; a step down is Push followed by EnterNode, a step up is Pop, and the tests
 * follow its matrix, current node, reference counts and nearest-node lookups. A C3DRenderState
 * takes its clip, size, camera and mode through Init, which may refuse, so both the kept settings
 * and the return value are checked.
 */
#include "scene3d/renderstate.h"

#include <gtest/gtest.h>

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "scene3d/camera.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::CTestNode;
using testing::CTestSurface;
using testing::Translation;

// The point is taken by value because TransformPoint changes its argument in place.
C3DVector Apply(const C3DMatrix& m, C3DVector p) {
  TransformPoint(p, m);
  return p;
}

TEST(TraversalState, StacksFollowTheWalk) {
  foundation::CountedRef<CTestNode> root(foundation::TryNew<CTestNode>().release());
  foundation::CountedRef<CTestNode> child(foundation::TryNew<CTestNode>().release());
  foundation::CountedRef<CTestNode> grandchild(foundation::TryNew<CTestNode>().release());
  root->GetMatrix() = Translation(100, 0, 0);
  child->GetMatrix() = Translation(0, 10, 0);
  ScaleMatrix(2, 2, 2, 1, grandchild->GetMatrix());
  {
    C3DTraversalState state;
    state.Init(*root);
    EXPECT_EQ(state.GetNode(), root.Get());
    // One reference is the test's own, the other is held by the state for its current node.
    EXPECT_EQ(root->RefCount(), 2);
    EXPECT_EQ(Apply(state.GetMatrix(), {0, 0, 0}), (C3DVector{100, 0, 0}));

    ASSERT_TRUE(state.Push());
    state.EnterNode(*child);
    ASSERT_TRUE(state.Push());
    state.EnterNode(*grandchild);
    EXPECT_EQ(state.Depth(), 2u);
    EXPECT_EQ(state.GetNode(), grandchild.Get());
    // The innermost matrix applies first: scale, then the child's move, then the root's.
    EXPECT_EQ(Apply(state.GetMatrix(), {1, 1, 1}), (C3DVector{102, 12, 2}));
    // The new matrix applies before those already gathered, so the move of 5 is doubled by the
    // scale: z becomes 10, not 5.
    state.ApplyMatrix(Translation(0, 0, 5));
    EXPECT_EQ(Apply(state.GetMatrix(), {0, 0, 0}), (C3DVector{100, 10, 10}));

    // Pop drops the scale and the extra move together and releases the grandchild, which leaves
    // only the test's reference to it.
    state.Pop();
    EXPECT_EQ(state.GetNode(), child.Get());
    EXPECT_EQ(Apply(state.GetMatrix(), {0, 0, 0}), (C3DVector{100, 10, 0}));
    EXPECT_EQ(grandchild->RefCount(), 1);
    ASSERT_TRUE(state.Push());
    // Levels still pushed when the state ends are popped with it.
  }
  EXPECT_EQ(root->RefCount(), 1);
  EXPECT_EQ(child->RefCount(), 1);
  C3DTraversalState unbalanced;
  unbalanced.Init(*root);
  // A Pop without a Push must leave the root level in place.
  unbalanced.Pop();
  EXPECT_EQ(unbalanced.GetNode(), root.Get());
}

TEST(TraversalState, MaterialsAndEmbeddedObjectsComeFromTheNearestNode) {
  foundation::CountedRef<CTestNode> root(foundation::TryNew<CTestNode>().release());
  foundation::CountedRef<CTestNode> middle(foundation::TryNew<CTestNode>().release());
  foundation::CountedRef<CTestNode> leaf(foundation::TryNew<CTestNode>().release());
  foundation::CountedRef<CTestSurface> red(foundation::TryNew<CTestSurface>().release());
  foundation::CountedRef<CTestSurface> blue(foundation::TryNew<CTestSurface>().release());
  foundation::CountedRef<CTestSurface> fill(foundation::TryNew<CTestSurface>().release());
  root->SetMaterial(red.Get());
  root->SetEmbeddedObject(fill.Get());
  middle->SetMaterial(blue.Get());

  C3DTraversalState state;
  state.Init(*root);
  EXPECT_EQ(state.FindMaterial(), red.Get());
  ASSERT_TRUE(state.Push());
  state.EnterNode(*middle);
  ASSERT_TRUE(state.Push());
  state.EnterNode(*leaf);
  // The leaf has no material, so the search stops at the middle node; neither of the two has an
  // embedded object, so that search goes on to the root.
  EXPECT_EQ(state.FindMaterial(), blue.Get());
  EXPECT_EQ(state.FindEmbeddedObject(), fill.Get());
  // Lookups read the nodes when asked, so a material set after EnterNode is found.
  leaf->SetMaterial(red.Get());
  EXPECT_EQ(state.FindMaterial(), red.Get());
  root->SetEmbeddedObject(nullptr);
  EXPECT_EQ(state.FindEmbeddedObject(), nullptr);
  EXPECT_EQ(fill->RefCount(), 1);
}

TEST(RenderState, APassTakesTheContextsClipAndRefusesDegenerateCameras) {
  foundation::CountedRef<CTestNode> root(foundation::TryNew<CTestNode>().release());
  foundation::CountedRef<C3DCamera> camera(static_cast<C3DCamera*>(CreateCamera()));
  graphics::CRenderContext context;
  context.SetClipRectWorld({-10, -20, 30, 40});

  C3DRenderState pass;
  ASSERT_TRUE(
      pass.Init(*root, camera.Get(), nullptr, &context, 200, 100, nullptr, RENDERMODE_POLYGONS));
  EXPECT_EQ(pass.GetClipRect(), (geometry::BoundsL{-10, -20, 30, 40}));
  EXPECT_EQ(pass.GetMode(), RENDERMODE_POLYGONS);
  EXPECT_EQ(pass.GetHalfWidth(), 200);
  EXPECT_EQ(pass.GetHalfHeight(), 100);
  EXPECT_EQ(pass.GetRenderContext(), &context);
  EXPECT_EQ(pass.TakePolygonNumber(), 0u);
  EXPECT_EQ(pass.TakePolygonNumber(), 1u);
  EXPECT_EQ(pass.GetSizeQuery(), nullptr);

  C3DRenderState direct;
  ASSERT_TRUE(
      direct.Init(*root, camera.Get(), nullptr, nullptr, 1, 1, nullptr, RENDERMODE_WIREFRAME));
  // Without a context the clip is an inverted rectangle, its first pair at the high end of the
  // range and its second at the low end.
  EXPECT_EQ(direct.GetClipRect(),
            (geometry::BoundsL{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF}));
  EXPECT_EQ(direct.GetPolygonCounter(), 0u);

  // A changed camera is brought up to date; one without a view refuses every drawing mode.
  SetCameraTarget(*camera, camera->Eye());
  // With the target on the eye there is no direction to look in.
  C3DRenderState refused;
  EXPECT_FALSE(
      refused.Init(*root, camera.Get(), nullptr, &context, 1, 1, nullptr, RENDERMODE_BOXES));
  // The changed flag is cleared although Init refused, so the camera is updated before the
  // refusal.
  EXPECT_FALSE(camera->Flags() & CAMERAFLAG_CHANGED);
  EXPECT_FALSE(
      refused.Init(*root, nullptr, nullptr, &context, 1, 1, nullptr, RENDERMODE_RASTER_PIXELS));
  // Size queries and release passes draw nothing, so a degenerate or null camera does not stop
  // them.
  C3DRenderState query;
  EXPECT_TRUE(
      query.Init(*root, camera.Get(), nullptr, nullptr, 1, 1, nullptr, RENDERMODE_SIZEQUERY));
  EXPECT_TRUE(query.Init(*root, nullptr, nullptr, nullptr, 1, 1, nullptr, RENDERMODE_RELEASE));
}

}  // namespace
}  // namespace scene3d
