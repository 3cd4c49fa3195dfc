/*
 * Checks the drawing of polygons kept in a polygon list, and the model and edge preview of a
 * bounding box. Begin stores the camera and starts a pass on the recording context; it has to run
 * before anything is drawn with m_state. MakePolygon fills in polygons made by the list, the draw
 * functions turn them into shapes on the context, and the tests read these back as points, colours
 * or a set of edges without direction.
 */
#include "scene3d/listeddraw.h"

#include <gtest/gtest.h>

#include <set>

#include "graphics/interiorfill.h"
#include "scene3d/emit.h"
#include "scene3d/polygonlist.h"
#include "scene3d/primitives.h"
#include "scene3d/renderstate.h"
#include "scene3d/scenepolygon.h"
#include "scene3d/surface.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

class ListedDrawTest : public ::testing::Test {
 protected:
  void Begin(C3DCamera* camera, int16_t mode = RENDERMODE_POLYGONS) {
    // Callers pass the raw pointer of a temporary reference, so m_camera takes a count here to
    // keep the camera alive for the draws that follow. A failed ASSERT below leaves this helper
    // but not the calling test.
    m_camera.Set(camera);
    ASSERT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &m_recorder.Context(), 100, 100,
                             &m_list, mode));
  }
  // A polygon of the list with the outline and one colour.
  ScenePolygon* MakePolygon(C3DNamedObject* surface, std::initializer_list<ScenePoint> outline) {
    ScenePolygon* polygon = m_list.NewPolygon(surface);
    EXPECT_NE(polygon, nullptr);
    // The outline has to be sized before its points are written by index.
    EXPECT_TRUE(polygon->Outline().SetSize(static_cast<uint16_t>(outline.size())));
    uint16_t i = 0;
    for (const ScenePoint& p : outline) polygon->Outline()[i++] = p;
    polygon->SetColours(&m_colour);
    return polygon;
  }
  // The edges drawn, each as the pair of its ends in either order.
  std::multiset<std::string> Edges() {
    // A multiset keeps repeats, so an edge drawn twice can be told from one drawn once.
    std::multiset<std::string> edges;
    for (const DrawnShape& s : m_recorder.Shapes()) {
      EXPECT_EQ(s.points.size(), 2u);
      // The check above does not stop the loop, so a shape with another number of points is
      // skipped before its second point is read.
      if (s.points.size() != 2) continue;
      auto a = s.points[0], b = s.points[1];
      // Orders the ends by x, then by y, so that both directions of an edge give the same string.
      if (a.x > b.x || (a.x == b.x && a.y > b.y)) std::swap(a, b);
      edges.insert(std::to_string(a.x) + "," + std::to_string(a.y) + "-" + std::to_string(b.x) +
                   "," + std::to_string(b.y));
    }
    return edges;
  }

  foundation::CountedRef<CTestNode> m_root = Make<CTestNode>();
  foundation::CountedRef<C3DCamera> m_camera;
  CRecordingContext m_recorder;
  C3DPolygonList m_list;
  C3DRenderState m_state;
  SceneColour m_colour = {1.0f, 0.5f, 0.0f};
};

TEST_F(ListedDrawTest, LinesOnPlainSurfacesKeepTheContextsAttributes) {
  Begin(MakePerspectiveCamera({0, 0, 10}).Get());
  foundation::CountedRef<C3DNamedObject> plain(CreatePlainSurface());
  foundation::CountedRef<CFixedSurface> material = Make<CFixedSurface>();
  graphics::CRenderContext& context = m_recorder.Context();
  const graphics::CSolidLineFill black(graphics::MakeRgbColor(1, 2, 3));
  ASSERT_TRUE(context.SetLineFill(&black, true));
  // Noted by address, to check below that drawing in a polygon's own colour puts back these very
  // objects.
  const graphics::CInteriorFill* fill = context.InteriorFill();
  const graphics::CLineFill* line = context.LineFill();

  ScenePolygon* onPlain = MakePolygon(plain.Get(), {{0, 0}, {5, 5}, {10.5f, -2.5f}});
  onPlain->SetFlags(onPlain->Flags() | POLYFLAG_LINE);
  ScenePolygon* onMaterial = MakePolygon(material.Get(), {{0, 0}, {5, 5}, {10, 20}});
  onMaterial->SetFlags(onMaterial->Flags() | POLYFLAG_LINE);
  EXPECT_TRUE(DrawListedPolygon(*onPlain, 0, m_state));
  EXPECT_TRUE(DrawListedPolygon(*onMaterial, 0, m_state));
  ASSERT_EQ(m_recorder.Shapes().size(), 2u);
  // Outline point 0 to outline point 2, rounded half away from zero.
  EXPECT_EQ(m_recorder.Lines(), (std::vector<std::string>{"0,0-11,-3", "0,0-10,20"}));
  // Red 1 is from the context's own line fill (1, 2, 3), which the plain surface leaves in use.
  // The polygon on the material takes its own colour, where 0.5 x 255 = 127.5 is cut to 127.
  EXPECT_EQ(m_recorder.Shapes()[0].line[0], 1);
  EXPECT_EQ(m_recorder.Shapes()[1].line[0], 255);
  EXPECT_EQ(m_recorder.Shapes()[1].line[1], 127);
  EXPECT_EQ(m_recorder.Shapes()[1].line[2], 0);
  EXPECT_EQ(context.InteriorFill(), fill);
  EXPECT_EQ(context.LineFill(), line);
  EXPECT_TRUE(context.AttributeSlots().lineFill.Owns());
}

TEST_F(ListedDrawTest, AreasPlainShadedAndWithEdgeLists) {
  Begin(MakePerspectiveCamera({0, 0, 10}).Get());
  foundation::CountedRef<C3DNamedObject> plain(CreatePlainSurface());
  foundation::CountedRef<CFixedSurface> material = Make<CFixedSurface>();
  // Ten points fit the local buffer, eleven take a heap block: both draw alike.
  for (const uint16_t n : {uint16_t{10}, uint16_t{11}}) {
    m_recorder.Shapes().clear();
    ScenePolygon* polygon = MakePolygon(material.Get(), {});
    ASSERT_TRUE(polygon->Outline().SetSize(n));
    for (uint16_t i = 0; i < n; ++i) polygon->Outline()[i] = {float(i * 3), float(i % 2 * 7)};
    EXPECT_TRUE(DrawListedPolygon(*polygon, 0, m_state));
    ASSERT_EQ(m_recorder.Shapes().size(), 1u);
    EXPECT_EQ(m_recorder.Shapes()[0].points.size(), n);
    EXPECT_EQ(m_recorder.Shapes()[0].line[0], 255);
  }
  m_recorder.Shapes().clear();
  ScenePolygon* ring = MakePolygon(
      plain.Get(), {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {10, 10}, {10, 30}, {30, 30}, {30, 10}});
  ring->SetFlags(ring->Flags() | POLYFLAG_EDGELIST);
  // Each entry is the last outline index of one contour: points 0 to 3 form the outer square, 4 to
  // 7 the inner one.
  ASSERT_TRUE(ring->EdgeList().Append(3));
  ASSERT_TRUE(ring->EdgeList().Append(7));
  EXPECT_TRUE(DrawListedEdgeListPolygon(*ring, 0, m_state));
  ASSERT_EQ(m_recorder.Shapes().size(), 2u);
  EXPECT_TRUE(m_recorder.Shapes()[0].filled);
  // The second contour starts right after the end of the first, at outline point 4.
  EXPECT_EQ(m_recorder.Shapes()[1].points[0], (geometry::PointL{10, 10}));
}

TEST_F(ListedDrawTest, BoxModelFacesPointOutward) {
  C3DBoxGeometry box;
  C3DVectorArray corners;
  C3DBoxEdgeArray edges;
  C3DBoxFaceArray faces;
  ASSERT_TRUE(BuildBoundsBox(box, corners, edges, faces));
  ASSERT_EQ(corners.GetCount(), 8);
  EXPECT_EQ(corners[0], (C3DVector{-0.5f, -0.5f, -0.5f}));
  EXPECT_EQ(corners[6], (C3DVector{0.5f, 0.5f, 0.5f}));
  for (const C3DBoxEdge& e : edges) EXPECT_NE(e.first, 0);
  const C3DVector outward[6] = {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0},
                                {1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (uint16_t f = 0; f < 6; ++f) {
    const auto corner = [&](int16_t ref, bool end) {
      // A face names an edge by its index, negated when the edge is walked from second to first.
      // Index 0 has no negative form, so that edge can only be walked forward.
      const C3DBoxEdge& e = edges[ref < 0 ? -ref : ref];
      return corners[(ref >= 0) != end ? e.first : e.second];
    };
    // Three successive corners of the face: the start and end of its first edge, then the end of
    // its second.
    const C3DVector a = corner(faces[f * 4], false), b = corner(faces[f * 4], true),
                    c = corner(faces[f * 4 + 1], true);
    C3DVector n;
    // (a - b) x (a - c) equals (b - a) x (c - a), so the order in which a face lists its edges
    // decides the side its normal points to.
    CrossProduct({a.x - b.x, a.y - b.y, a.z - b.z}, {a.x - c.x, a.y - c.y, a.z - c.z}, n);
    (void)NormalizeVector(n);
    EXPECT_EQ(n, outward[f]) << f;
  }
}

TEST_F(ListedDrawTest, BoxPreviewDrawsEachVisibleEdgeOnce) {
  C3DBoxGeometry box;
  // Along the axis, parallel: only the face toward the camera.
  Begin(MakeFlatCamera({{-1, -1, -6}, {0, 0, -5}, {1, 1, -4}}).Get(), RENDERMODE_BOXES);
  m_state.GetMatrix() = Translation(0, 0, -5);
  EXPECT_TRUE(DrawBoundsBoxPreview(box, m_state));
  // The box reaches 0.5 to each side of its middle, and the pass was started with 100 by 100, so
  // the face comes out from -50 to 50.
  EXPECT_EQ(Edges(), (std::multiset<std::string>{"-50,-50--50,50", "-50,-50-50,-50", "-50,50-50,50",
                                                 "50,-50-50,50"}));

  // From a corner, three faces: nine edges, none twice.
  m_recorder.Shapes().clear();
  Begin(MakePerspectiveCamera({10, 10, 10}).Get(), RENDERMODE_BOXES);
  EXPECT_TRUE(DrawBoundsBoxPreview(box, m_state));
  const std::multiset<std::string> edges = Edges();
  // Three faces have 12 edges, but 3 of these are shared between two faces, which leaves 9. The
  // set below then shows that the nine are distinct.
  EXPECT_EQ(edges.size(), 9u);
  EXPECT_EQ(std::set<std::string>(edges.begin(), edges.end()).size(), 9u);

  // A cancelled preview stops at its first line.
  m_recorder.Shapes().clear();
  ProgressProbe::Reset(0);
  m_recorder.Context().SwapHookField(ProgressProbe::Callback);
  EXPECT_FALSE(DrawBoundsBoxPreview(box, m_state));
  EXPECT_EQ(m_recorder.Shapes().size(), 1u);
  // Taken out again so that the probe cannot cancel later drawing on this context.
  m_recorder.Context().SwapHookField(nullptr);
}

}  // namespace
}  // namespace scene3d::testing
