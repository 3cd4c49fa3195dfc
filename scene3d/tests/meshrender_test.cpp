/*
 * Renders small hand-made meshes in several render modes and checks what comes out. The fixture
 * tests pass a mesh to RenderIn, which sets up the shared render state; lines are then read from
 * the recording context, polygons from the list and sums from the size query. Two tests do without
 * the fixture: one looks at the data of a marked mesh, the other sends a cube through a whole
 * scene onto the context.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene3d/bounds.h"
#include "scene3d/emit.h"
#include "scene3d/markedmesh.h"
#include "scene3d/polygonlist.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

// Vertex i of the square's corners in the plane z = 0: (0,0), (1,0), (1,1), (0,1), then the
// same at z = 1 for i + 4.
void AddCubeVertices(C3DPolygonMesh& mesh) {
  for (int i = 0; i < 8; ++i) {
    // For example, i = 6 gives i % 4 = 2, so x = 1 and y = 1, and z = 1 because i is at least 4.
    const float x = (i % 4 == 1 || i % 4 == 2) ? 1.0f : 0.0f;
    const float y = (i % 4 >= 2) ? 1.0f : 0.0f;
    ASSERT_TRUE(mesh.Vertices().Append({x, y, i >= 4 ? 1.0f : 0.0f}));
  }
}

void AddFace(C3DPolygonMesh& mesh, std::initializer_list<int16_t> indices) {
  const std::vector<int16_t> v(indices);
  ASSERT_TRUE(mesh.AddFace(v.data(), static_cast<uint16_t>(v.size()), false));
}

// The unit cube from (0,0,0) to (1,1,1), faces counter-clockwise from outside.
void BuildCube(C3DPolygonMesh& mesh) {
  AddCubeVertices(mesh);
  AddFace(mesh, {4, 5, 6, 7});  // +z
  AddFace(mesh, {3, 2, 1, 0});  // -z
  AddFace(mesh, {0, 1, 5, 4});  // -y
  AddFace(mesh, {2, 3, 7, 6});  // +y
  AddFace(mesh, {1, 2, 6, 5});  // +x
  AddFace(mesh, {0, 4, 7, 3});  // -x
  BoundsFromPoints(mesh.Vertices().Data(), mesh.GetVertexCount(), mesh.Bounds());
}

class MeshRenderTest : public ::testing::Test {
 protected:
  // Shapes and list are emptied on each call, so a test sees the output of its latest render only.
  // m_query is not cleared here, and no test makes more than one size query with it.
  bool RenderIn(C3DGeometry& mesh, int16_t mode, C3DCamera* camera) {
    m_root->SetMaterial(m_surface.Get());
    // The reference keeps the camera alive after the call; some tests pass the pointer of a
    // temporary that is gone once their statement ends.
    m_camera.Set(camera);
    m_recorder.Shapes().clear();
    m_list.Clear();
    EXPECT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &m_recorder.Context(), 100, 100,
                             &m_list, mode));
    m_state.SetSizeQuery(&m_query);
    return mesh.Render(m_state);
  }
  // m_flat owns the camera whose plain pointer is returned. Lines recorded through this camera
  // show a world unit as 100, so x = 0.25 appears as 25.
  C3DCamera* Flat() {
    m_flat = MakeFlatCamera({{-2, -2, -2}, {0, 0, 0}, {2, 2, 2}});
    return m_flat.Get();
  }

  foundation::CountedRef<CTestNode> m_root = Make<CTestNode>();
  foundation::CountedRef<CFixedSurface> m_surface = Make<CFixedSurface>();
  foundation::CountedRef<C3DCamera> m_camera;
  foundation::CountedRef<C3DCamera> m_flat;
  CRecordingContext m_recorder;
  C3DPolygonList m_list;
  C3DRenderState m_state;
  C3DSizeQuery m_query;
};

TEST_F(MeshRenderTest, WireFrameOfAClosedMeshDrawsSharedEdgesOnce) {
  C3DPolygonMesh mesh;
  AddCubeVertices(mesh);
  // The three lines drawn run from a lower index to a higher one. Edge 3-0 runs the other way; in
  // a closed mesh a neighbouring face would run it as 0-3, but this lone face has no neighbour. On
  // the cube below, 6 faces with 4 edges make 24, shared in pairs, hence 12 lines.
  AddFace(mesh, {0, 1, 2, 3});
  EXPECT_TRUE(RenderIn(mesh, RENDERMODE_WIREFRAME, Flat()));
  EXPECT_EQ(m_recorder.Lines(),
            (std::vector<std::string>{"0,0-100,0", "100,0-100,100", "100,100-0,100"}));

  C3DPolygonMesh cube;
  BuildCube(cube);
  EXPECT_TRUE(RenderIn(cube, RENDERMODE_WIREFRAME, Flat()));
  EXPECT_EQ(m_recorder.Lines().size(), 12u);

  // An open mesh: every edge of the last face, then the others without the one from
  // position 2.
  C3DPolygonMesh open(false);
  AddCubeVertices(open);
  AddFace(open, {0, 1, 2, 3});
  AddFace(open, {4, 5, 6, 7});
  EXPECT_TRUE(RenderIn(open, RENDERMODE_WIREFRAME, Flat()));
  EXPECT_EQ(m_recorder.Lines().size(), 7u);

  // The probe's state is static and so is set afresh here. As the context's hook it makes the
  // render return false before a line is recorded, and it is taken out again afterwards.
  ProgressProbe::Reset(0);
  m_recorder.Context().SwapHookField(ProgressProbe::Callback);
  EXPECT_FALSE(RenderIn(cube, RENDERMODE_WIREFRAME, Flat()));
  EXPECT_TRUE(m_recorder.Shapes().empty());
  m_recorder.Context().SwapHookField(nullptr);
}

TEST_F(MeshRenderTest, FlatPolygonsCullClampAndSkip) {
  C3DPolygonMesh cube;
  BuildCube(cube);
  // Seen from a corner three faces are in front; from inside none is.
  EXPECT_TRUE(RenderIn(cube, RENDERMODE_POLYGONS, MakePerspectiveCamera({5, 6, 7}).Get()));
  // The eye at (5, 6, 7) lies beyond x = 1, y = 1 and z = 1, so the +x, +y and +z faces show their
  // front.
  ASSERT_EQ(m_list.GetCount(), 3);
  EXPECT_EQ(m_list.GetAt(0)->Vertices()[0].normalOrColour, (C3DVector{1.0f, 0.5f, 0.2f}));
  EXPECT_FALSE(m_list.GetAt(0)->HasFlag(POLYFLAG_EDGELIST));
  m_state.GetMatrix() = kIdentity3DMatrix;
  EXPECT_TRUE(RenderIn(cube, RENDERMODE_POLYGONS, MakePerspectiveCamera({0.5f, 0.5f, 0.5f}).Get()));
  EXPECT_EQ(m_list.GetCount(), 0);

  // A camera of another projection kind sees every face.
  foundation::CountedRef<C3DCamera> other = MakePerspectiveCamera({5, 6, 7});
  // The eye is where it was for the first render, which listed three faces. The transform is
  // recomputed after the projection has changed.
  SetCameraProjection(*other, 2);
  (void)UpdateCameraTransform(*other);
  EXPECT_TRUE(RenderIn(cube, RENDERMODE_POLYGONS, other.Get()));
  EXPECT_EQ(m_list.GetCount(), 6);

  // An open surface gives all its faces, the back ones with the reversed normal.
  C3DPolygonMesh open(false);
  AddCubeVertices(open);
  AddFace(open, {0, 1, 2, 3});
  AddFace(open, {3, 2, 1, 0});
  // AddFace accepts a face of two indices, but it is no polygon, so the render skips it and lists
  // two.
  AddFace(open, {0, 1});
  EXPECT_TRUE(RenderIn(open, RENDERMODE_POLYGONS, MakePerspectiveCamera({0.5f, 0.5f, 5}).Get()));
  ASSERT_EQ(m_list.GetCount(), 2);
  EXPECT_GT(m_list.GetAt(0)->PlaneNormal().z + m_list.GetAt(0)->Vertices()[0].world.z, -1);

  // A polygon mesh answers these modes with false. The casts give the braced list a single element
  // type, which the loop needs to deduce it.
  for (const int16_t mode :
       {int16_t{RENDERMODE_RELEASE}, int16_t{RENDERMODE_OUTLINES}, int16_t{6}}) {
    EXPECT_FALSE(RenderIn(cube, mode, Flat()));
  }
  EXPECT_TRUE(RenderIn(cube, RENDERMODE_SIZEQUERY, Flat()));
  EXPECT_EQ(m_query.polygons, 6);
}

TEST_F(MeshRenderTest, BoxPreviewOfAMesh) {
  C3DPolygonMesh cube;
  BuildCube(cube);
  EXPECT_TRUE(RenderIn(cube, RENDERMODE_BOXES, MakePerspectiveCamera({5, 6, 7}).Get()));
  // Three sides of the box are in view. Of its 12 edges the three that meet at the far corner are
  // hidden, which leaves 9.
  EXPECT_EQ(m_recorder.Lines().size(), 9u);
  C3DPolygonMesh empty;
  EXPECT_TRUE(RenderIn(empty, RENDERMODE_BOXES, Flat()));
  EXPECT_TRUE(m_recorder.Shapes().empty());
}

TEST_F(MeshRenderTest, MarkedMeshHidesItsMarkedEdges) {
  // A square ring: the outer square 0..3 and the hole 4..7; -i marks a hidden edge from i.
  C3DMarkedMesh mesh;
  for (const C3DVector v : std::initializer_list<C3DVector>{{0, 0, 0},
                                                            {1, 0, 0},
                                                            {1, 1, 0},
                                                            {0, 1, 0},
                                                            {0.25f, 0.25f, 0},
                                                            {0.25f, 0.75f, 0},
                                                            {0.75f, 0.75f, 0},
                                                            {0.75f, 0.25f, 0}}) {
    ASSERT_TRUE(mesh.Vertices().Append(v));
  }
  // -3 hides the bridge 3-4 from the outer square to the hole, and -7 hides the way back 7-0.
  // Index 0 cannot carry the mark, since -0 equals 0.
  const int16_t face[] = {0, 1, 2, -3, 4, 5, 6, -7};
  const int16_t joins[] = {0, -3, -7};
  ASSERT_TRUE(mesh.AddFace(face, 8, true));
  ASSERT_TRUE(mesh.AddFace(joins, 3, true));
  EXPECT_EQ(mesh.GetTypeId(), 0u);

  EXPECT_TRUE(RenderIn(mesh, RENDERMODE_WIREFRAME, Flat()));
  // 0-1, 1-2, 2-3 and 4-5, 5-6, 6-7 from the face (hidden from -3 and -7, and 3 > |-3|
  // ends nothing); then 3-0 and 7-4 closing the contours from the joins.
  EXPECT_EQ(m_recorder.Lines(),
            (std::vector<std::string>{"0,0-100,0", "100,0-100,100", "100,100-0,100", "25,25-25,75",
                                      "25,75-75,75", "75,75-75,25", "0,100-0,0", "75,25-25,25"}));

  EXPECT_TRUE(RenderIn(mesh, RENDERMODE_POLYGONS, Flat()));
  // Two faces go in and one polygon comes out: the joins add none of their own.
  ASSERT_EQ(m_list.GetCount(), 1);
  EXPECT_TRUE(m_list.GetAt(0)->HasFlag(POLYFLAG_EDGELIST));

  EXPECT_TRUE(RenderIn(mesh, RENDERMODE_SIZEQUERY, Flat()));
  EXPECT_EQ(m_query.memory, 36 * 4 + 60);

  // Every edge hidden: nothing drawn, and still a success.
  C3DMarkedMesh hidden;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(hidden.Vertices().Append({float(i), float(i % 2), 0}));
  const int16_t all[] = {-0, -1, -2};
  const int16_t none[] = {-1, -2};
  ASSERT_TRUE(hidden.AddFace(all, 3, true));
  ASSERT_TRUE(hidden.AddFace(none, 2, true));
  EXPECT_TRUE(RenderIn(hidden, RENDERMODE_WIREFRAME, Flat()));
}

TEST(MarkedMesh, SizesIndicesCopiesAndNormals) {
  C3DMarkedMesh mesh;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(mesh.Vertices().Append({float(i), float(i * i), 0}));
  const int16_t a[] = {0, -1, 2};
  const int16_t b[] = {3, 4, -9};
  // With ten vertices the magnitudes 0 to 9 are valid. -9 in b is accepted and -10 here is
  // refused, so the range check has to look past the sign.
  const int16_t bad[] = {0, -10, 2};
  ASSERT_TRUE(mesh.AddFace(a, 3, true));
  ASSERT_TRUE(mesh.AddFace(b, 3, true));
  EXPECT_FALSE(mesh.AddFace(bad, 3, true));
  foundation::CountedRef<CTestNode> root = Make<CTestNode>();
  C3DRenderState state;
  // Sizing needs no camera, context or polygon list, so null is passed for them.
  ASSERT_TRUE(state.Init(*root, nullptr, nullptr, nullptr, 0, 0, nullptr, RENDERMODE_SIZEQUERY));
  C3DSizeQuery query;
  state.SetSizeQuery(&query);
  EXPECT_TRUE(mesh.Render(state));
  EXPECT_EQ(query.memory, 240);
  EXPECT_EQ(query.polygons, 2);
  EXPECT_EQ(query.vertices, 10);
  EXPECT_EQ(query.flagB, 1);

  foundation::CountedRef<C3DMarkedMesh> copy(mesh.Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetFaceCount(), 2);
  EXPECT_EQ(copy->GetFace(1).indices[2], -9);

  ASSERT_TRUE(ComputeVertexNormals(mesh));
  ASSERT_EQ(mesh.VertexNormals().GetCount(), 10);
  // Vertex 1 belongs to the first face only, where it is listed as -1, so its normal points the
  // way of that face. Vertex 5 is in no face and gets the zero vector.
  EXPECT_EQ(mesh.VertexNormals()[1].z, mesh.FaceNormals()[0].z > 0 ? 1.0f : -1.0f);
  EXPECT_EQ(mesh.VertexNormals()[5], (C3DVector{0, 0, 0}));
}

// A whole scene drawn straight onto a context: the mesh renders into the scene's polygon
// cache and the listed drawers put the polygons on the device.
TEST(MeshScene, RendersOntoTheContextInModesOneAndThree) {
  CRecordingContext recorder;
  foundation::CountedRef<C3DPolygonMesh> cube = Make<C3DPolygonMesh>();
  BuildCube(*cube);
  foundation::CountedRef<C3DShapeNode> shape = Make<C3DShapeNode>();
  shape->SetGeometry(cube.Get());
  foundation::CountedRef<CFixedSurface> surface =
      Make<CFixedSurface>(SceneColour{0.0f, 1.0f, 0.5f});
  shape->SetMaterial(surface.Get());
  C3DScene scene;
  scene.SetRootNode(shape.Get());
  foundation::CountedRef<C3DCamera> camera = MakePerspectiveCamera({5, 6, 7});
  scene.SetCamera(camera.Get());
  scene.SetViewport(0, 0, 200, 200);

  EXPECT_TRUE(scene.Render(&recorder.Context(), 0, RENDERMODE_POLYGONS));
  ASSERT_EQ(recorder.Shapes().size(), 3u);
  for (const DrawnShape& s : recorder.Shapes()) {
    EXPECT_TRUE(s.filled);
    EXPECT_EQ(s.points.size(), 4u);
    // The surface colour {0, 1, 0.5} is scaled to 255 and cut to whole numbers: 0.5 gives 127.5
    // and so 127.
    EXPECT_EQ(s.line[0], 0);
    EXPECT_EQ(s.line[1], 255);
    EXPECT_EQ(s.line[2], 127);
  }
  recorder.Shapes().clear();
  EXPECT_TRUE(scene.Render(&recorder.Context(), 0, RENDERMODE_WIREFRAME));
  EXPECT_EQ(recorder.Lines().size(), 12u);
  recorder.Shapes().clear();
  EXPECT_TRUE(scene.Render(&recorder.Context(), 0, RENDERMODE_BOXES));
  EXPECT_EQ(recorder.Lines().size(), 9u);
}

}  // namespace
}  // namespace scene3d::testing
