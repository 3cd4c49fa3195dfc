/*
 * Checks the stage between a node's geometry and the drawing context: rounding and projecting
 * points, drawing lines and filled polygons at once, and emitting faces by render mode. The
 * fixture ties one render state to a node, a camera, a recording context and a polygon list, and a
 * test starts its pass by initialising that state for a mode. Immediate modes are then judged by
 * the shapes the context recorded, and polygon mode by what landed in the list. Changing the mode
 * or the clip goes with a new Init on the same state.
 */
#include "scene3d/renderdraw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "scene3d/camera.h"
#include "scene3d/emit.h"
#include "scene3d/polygonlist.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"
#include "scene3d/surface.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

class RenderDrawTest : public ::testing::Test {
 protected:
  // Must run before the state is used, since it gives the node its surface and fills m_camera,
  // which later Init calls in the tests reuse. A camera passed in is held by a counted reference,
  // so the caller may hand over a temporary's pointer; without one a perspective camera is made.
  void Begin(int16_t mode, C3DCamera* camera = nullptr) {
    m_root->SetMaterial(m_surface.Get());
    m_camera =
        camera ? foundation::CountedRef<C3DCamera>(camera) : MakePerspectiveCamera({0, 0, 10});
    ASSERT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &m_recorder.Context(), 100, 100,
                             &m_list, mode));
  }

  foundation::CountedRef<CTestNode> m_root = Make<CTestNode>();
  foundation::CountedRef<CFixedSurface> m_surface = Make<CFixedSurface>();
  foundation::CountedRef<C3DCamera> m_camera;
  CRecordingContext m_recorder;
  C3DPolygonList m_list;
  // Declared last, so it is destroyed before the list, context and camera it was initialised with.
  C3DRenderState m_state;
};

TEST(RenderDraw, RoundingAndDeviceDepth) {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN becomes 0 and a value too
  // large for a coordinate is held at kMaxCoord.
  struct Case {
    double value;
    int32_t rounded;
  } cases[] = {{0.5, 1},   {0.49, 0},    {-0.5, -1},
               {-0.49, 0}, {0.00001, 0}, {2.5, 3},
               {-2.5, -3}, {NAN, 0},     {1e300, geometry::kMaxCoord}};
  for (const Case& c : cases) EXPECT_EQ(RoundSceneValue(c.value), c.rounded) << c.value;

  foundation::CountedRef<CTestNode> root = Make<CTestNode>();
  C3DRenderState state;
  // Points already at the projected level need no camera, context or list, which leaves only
  // rounding and depth scaling to test.
  ASSERT_TRUE(state.Init(*root, nullptr, nullptr, nullptr, 0, 0, nullptr, RENDERMODE_RELEASE));
  const C3DVector projected[2] = {{10.4f, -3.5f, 0.5f}, {0, 0, 1.0f}};
  C3DVector out[2];
  int32_t device[6];
  EXPECT_TRUE(ProjectToDevice(projected, out, device, 2, SCENELEVEL_PROJECTED, state));
  EXPECT_EQ(device[0], 10);
  EXPECT_EQ(device[1], -4);
  // Each point fills three slots: x, y, depth. Depth is scaled by 2^30, so 0.5 gives 536870912,
  // and slot 5, the second point's depth of 1.0, gives 1073741824.
  EXPECT_EQ(device[2], 536870912);
  EXPECT_EQ(device[5], 1073741824);
}

TEST_F(RenderDrawTest, ShadedPolygonTakesTheFirstColourAndGivesTheLineFillBack) {
  Begin(RENDERMODE_POLYGONS);
  graphics::CRenderContext& context = m_recorder.Context();
  const graphics::CSolidLineFill before(graphics::MakeRgbColor(9, 8, 7));
  ASSERT_TRUE(context.SetLineFill(&before, true));
  // Drawing swaps in a line fill of its own for the outline. The same pointer and the same
  // ownership must be back afterwards, or the context would lose or leak the fill it held.
  const graphics::CLineFill* held = context.LineFill();
  ASSERT_TRUE(context.AttributeSlots().lineFill.Owns());

  const geometry::PointL square[3] = {{0, 0}, {50, 0}, {50, 50}};
  const SceneColour colours[3] = {{1.0f, 0.5f, 0.0f}, {0, 0, 1}, {0, 1, 0}};
  EXPECT_TRUE(DrawSceneShadedPolygon(m_state, 3, square, colours));
  ASSERT_FALSE(m_recorder.Shapes().empty());
  const DrawnShape& outline = m_recorder.Shapes().back();
  EXPECT_EQ(outline.line[0], 255);
  // 0.5 * 255 is 127.5, cut down to 127 rather than rounded. The blue and green of the other
  // corners play no part.
  EXPECT_EQ(outline.line[1], 127);
  EXPECT_EQ(outline.line[2], 0);
  EXPECT_EQ(context.LineFill(), held);
  EXPECT_TRUE(context.AttributeSlots().lineFill.Owns());

  // Wholly outside the clip, or in another mode: nothing, and the render goes on.
  m_recorder.Shapes().clear();
  context.SetClipRectWorld({0, 0, 10, 10});
  // Init runs again after the clip is narrowed, so the new pass starts with it; the triangle from
  // 100 to 150 lies wholly outside 0 to 10.
  ASSERT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &context, 100, 100, &m_list,
                           RENDERMODE_POLYGONS));
  const geometry::PointL far[3] = {{100, 100}, {150, 100}, {150, 150}};
  EXPECT_TRUE(DrawSceneShadedPolygon(m_state, 3, far, colours));
  EXPECT_TRUE(DrawSceneCompoundShadedPolygon(m_state, nullptr, 0, far, 3, colours));
  EXPECT_TRUE(m_recorder.Shapes().empty());
  ASSERT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &context, 100, 100, &m_list,
                           RENDERMODE_WIREFRAME));
  // This triangle does reach into the clip, so only the wireframe mode can be what keeps it from
  // being drawn.
  EXPECT_TRUE(DrawSceneShadedPolygon(m_state, 3, square, colours));
  EXPECT_TRUE(m_recorder.Shapes().empty());
}

TEST_F(RenderDrawTest, CompoundPolygonIsOneAreaAndCancellingStops) {
  Begin(RENDERMODE_POLYGONS);
  // An outer square and a hole: ends at 3 and 7.
  const geometry::PointL points[8] = {{0, 0},   {40, 0},  {40, 40}, {0, 40},
                                      {10, 10}, {10, 30}, {30, 30}, {30, 10}};
  // Each end is the index of a contour's last point, inclusive: points 0 to 3 are the outer square
  // and 4 to 7 the hole, which runs the other way round.
  const uint16_t ends[2] = {3, 7};
  // One colour serves all eight points, so the call must not read past the first entry.
  const SceneColour colours[1] = {{0.0f, 1.0f, 0.0f}};
  EXPECT_TRUE(DrawSceneCompoundShadedPolygon(m_state, ends, 2, points, 8, colours));
  ASSERT_EQ(m_recorder.Shapes().size(), 2u);
  for (const DrawnShape& s : m_recorder.Shapes()) {
    EXPECT_TRUE(s.filled);
    EXPECT_EQ(s.points.size(), 4u);
  }

  // The probe asks to stop at its first call, which the line below triggers; both polygon calls
  // then fail without reaching the callback.
  ProgressProbe::Reset(0);
  m_recorder.Context().SwapHookField(ProgressProbe::Callback);
  EXPECT_FALSE(DrawSceneLine(0, 0, 5, 5, m_state));
  EXPECT_FALSE(DrawScenePolygon(points, 4, m_state));
  EXPECT_FALSE(DrawSceneCompoundPolygon(points, 8, ends, 2, m_state));
  // Once cancelled, the pass stays cancelled and asks no more.
  EXPECT_EQ(ProgressProbe::s_calls, 1);
  EXPECT_TRUE(m_state.IsCancelled());
  m_recorder.Context().SwapHookField(nullptr);
}

TEST_F(RenderDrawTest, TransformToLevel) {
  Begin(RENDERMODE_POLYGONS);
  m_state.GetMatrix() = Translation(1, 2, 3);
  const C3DVector source[1] = {{1, 1, 1}};
  C3DVector copy[1];
  // Levels only run forward. Asked to go back from camera to world, the call returns false and
  // hands the points over unchanged.
  EXPECT_FALSE(TransformToLevel(source, copy, 1, SCENELEVEL_CAMERA, SCENELEVEL_WORLD, m_state));
  EXPECT_EQ(copy[0], source[0]);

  C3DVector projected[1];
  EXPECT_TRUE(
      TransformToLevel(source, projected, 1, SCENELEVEL_MODEL, SCENELEVEL_PROJECTED, m_state));
  // (1, 1, 1) moved by the matrix (1, 2, 3) is (2, 3, 4). The view and projection steps follow in
  // the same order as in the call, as the results are compared exactly.
  C3DVector expected = {2, 3, 4};
  TransformPoint(expected, m_camera->ViewMatrix());
  ProjectSceneVertices(&expected, 1, 100, 100, *m_camera);
  EXPECT_EQ(projected[0], expected);
}

TEST_F(RenderDrawTest, FlatEmissionCullsAndTurnsTwoSidedFaces) {
  Begin(RENDERMODE_POLYGONS);
  // The normal is a by-value copy because emission may overwrite it; normalOut lets a test see
  // what it became.
  const auto emit = [&](C3DVector normal, bool twoSided, C3DVector* normalOut = nullptr) {
    C3DVector vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    C3DVector scratch[3];
    const bool result = EmitPolygonByMode(vertices, &normal, scratch, normal, 3, SCENELEVEL_MODEL,
                                          false, false, twoSided, m_state);
    if (normalOut) *normalOut = normal;
    return result;
  };
  EXPECT_TRUE(emit({0, 0, 1}, false));
  EXPECT_EQ(m_list.GetCount(), 1);
  // A culled face is not a failure: the call returns true and the list stays at one polygon.
  EXPECT_TRUE(emit({0, 0, -1}, false));
  EXPECT_EQ(m_list.GetCount(), 1);
  C3DVector turned;
  EXPECT_TRUE(emit({0, 0, -1}, true, &turned));
  EXPECT_EQ(m_list.GetCount(), 2);
  EXPECT_EQ(turned, (C3DVector{0, 0, 1}));
  // Three although the list holds two: the culled face used up a number as well.
  EXPECT_EQ(m_state.GetPolygonCounter(), 3u);
  // Shaded once, at the first corner, and kept within 1.0.
  const SceneVertex& corner = m_list.GetAt(0)->Vertices()[0];
  // The surface's shade is (1.4, 0.5, 0.2), so only red is cut back.
  EXPECT_EQ(corner.normalOrColour, (C3DVector{1.0f, 0.5f, 0.2f}));
  EXPECT_FALSE(m_list.GetAt(0)->HasFlag(POLYFLAG_LINE));

  C3DVector line[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  C3DVector n = {0, 0, 1};
  C3DVector scratch[3];
  EXPECT_TRUE(
      EmitPolygonByMode(line, &n, scratch, n, 3, SCENELEVEL_MODEL, false, true, false, m_state));
  EXPECT_TRUE(m_list.GetAt(2)->HasFlag(POLYFLAG_LINE));
}

TEST_F(RenderDrawTest, EmissionByMode) {
  // Init starts the polygon counter afresh and the shapes are cleared, so each call is judged
  // alone.
  const auto emitIn = [&](int16_t mode, uint16_t count, bool line) {
    EXPECT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &m_recorder.Context(), 100, 100,
                             &m_list, mode));
    m_recorder.Shapes().clear();
    C3DVector vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    C3DVector n = {0, 0, 1};
    C3DVector scratch[4];
    return EmitPolygonByMode(vertices, &n, scratch, n, count, SCENELEVEL_MODEL, false, line, false,
                             m_state);
  };
  Begin(RENDERMODE_WIREFRAME, MakeFlatCamera({{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}}).Get());
  // The flat camera maps view x and y to the outline with a viewport half-size of 1; with
  // 100 a unit is 100 drawing units.
  EXPECT_TRUE(emitIn(RENDERMODE_WIREFRAME, 4, true));
  // As a line piece the face shrinks to one stroke from vertex 0 to vertex 2; outline mode below
  // ignores the line flag and draws all four sides.
  EXPECT_EQ(m_recorder.Lines(), (std::vector<std::string>{"0,0-100,100"}));
  EXPECT_TRUE(emitIn(RENDERMODE_OUTLINES, 4, true));
  EXPECT_EQ(m_recorder.Lines(),
            (std::vector<std::string>{"0,0-100,0", "100,0-100,100", "100,100-0,100", "0,100-0,0"}));
  // A single vertex is joined to itself, giving a line of no length instead of reading a second
  // vertex.
  EXPECT_TRUE(emitIn(RENDERMODE_OUTLINES, 1, false));
  EXPECT_EQ(m_recorder.Lines(), (std::vector<std::string>{"0,0-0,0"}));

  for (const int16_t mode : {int16_t{6}, int16_t{7}}) {
    EXPECT_FALSE(emitIn(mode, 4, false));
    EXPECT_TRUE(m_recorder.Shapes().empty());
  }
  EXPECT_FALSE(emitIn(RENDERMODE_RELEASE, 4, false));
  for (const int16_t mode : {RENDERMODE_RASTER_VERTICES, RENDERMODE_RASTER_PIXELS}) {
    (void)emitIn(mode, 4, false);
    // The result is left unchecked here; what counts is that the face takes exactly one number in
    // either raster mode.
    EXPECT_EQ(m_state.GetPolygonCounter(), 1u);
  }
}

TEST_F(RenderDrawTest, DegenerateFacesDrawNothing) {
  Begin(RENDERMODE_OUTLINES);
  C3DVector vertices[3] = {{NAN, 0, 0}, {INFINITY, 0, 0}, {0, 1, 0}};
  C3DVector n = {0, 0, 1};
  C3DVector scratch[3];
  // Unusable coordinates drop the face but still return true, so one bad face does not end the
  // render.
  EXPECT_TRUE(EmitPolygonByMode(vertices, &n, scratch, n, 3, SCENELEVEL_MODEL, false, false, false,
                                m_state));
  EXPECT_TRUE(m_recorder.Shapes().empty());
  ASSERT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &m_recorder.Context(), 100, 100,
                           &m_list, RENDERMODE_POLYGONS));
  C3DVector again[3] = {{NAN, 0, 0}, {INFINITY, 0, 0}, {0, 1, 0}};
  // Emitted as two-sided, so the empty list cannot be put down to culling.
  EXPECT_TRUE(
      EmitPolygonByMode(again, &n, scratch, n, 3, SCENELEVEL_MODEL, false, false, true, m_state));
  EXPECT_EQ(m_list.GetCount(), 0);
}

TEST_F(RenderDrawTest, UnprojectIsTheWayBack) {
  Begin(RENDERMODE_POLYGONS);
  m_state.GetMatrix() = Translation(0, 0, 2);
  C3DVector vertex[1] = {{0.25f, -0.5f, 0}};
  C3DVector projected[1];
  (void)TransformToLevel(vertex, projected, 1, SCENELEVEL_MODEL, SCENELEVEL_PROJECTED, m_state);
  geometry::PointL point[1] = {{RoundSceneValue(projected[0].x), RoundSceneValue(projected[0].y)}};
  C3DVector back[1];
  // Only x and y go in, so depth has to come from the model plane z = 0. The result is in model
  // space, with the matrix's shift of 2 undone.
  UnprojectDevicePoints(point, back, 1, false, m_state);
  // Rounding to whole drawing units loses up to half a unit, hence the wide tolerance for x and y;
  // z does not suffer from it and is held to 1e-4.
  EXPECT_NEAR(back[0].x, 0.25, 0.02);
  EXPECT_NEAR(back[0].y, -0.5, 0.02);
  EXPECT_NEAR(back[0].z, 0, 1e-4);
}

}  // namespace
}  // namespace scene3d::testing
