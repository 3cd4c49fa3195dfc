/*
 * Checks how a line set is stroked, measured, size-queried, read back and cloned, and which fill
 * its node sets. The fixture puts a line set in a node, renders it through a flat camera onto a
 * recording context and compares the recorded lines or the context's fill. Strokes reach the
 * context during the render itself, so the polygon list stays empty. The recorder, list and query
 * belong to the fixture and are shared by the renders of one test.
 */
#include "scene3d/lineset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/interiorfill.h"
#include "scene3d/embeddedobject.h"
#include "scene3d/polygonlist.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

class LineSetTest : public ::testing::Test {
 protected:
  // Renders the node as the root of a pass through the flat camera (a view point's outline
  // is its x and y) onto the recording context.
  bool RenderNode(C3DNode& node, int16_t mode) {
    // The recorder accumulates, so it is emptied here to let each check see one render alone.
    m_recorder.Shapes().clear();
    C3DRenderState state;
    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(
        state.Init(node, m_camera.Get(), nullptr, &m_recorder.Context(), 1, 1, &m_list, mode));
    state.SetSizeQuery(&m_query);
    return node.Render(state);
  }
  foundation::CountedRef<C3DLineSetNode> NodeOf(C3DLineSet& lines) {
    auto node = Make<C3DLineSetNode>();
    node->SetGeometry(&lines);
    return node;
  }

  foundation::CountedRef<C3DCamera> m_camera =
      MakeFlatCamera({{-20, -20, -20}, {0, 0, 0}, {20, 20, 20}});
  CRecordingContext m_recorder;
  C3DPolygonList m_list;
  C3DSizeQuery m_query;
};

TEST_F(LineSetTest, StrokesPairsRoundedHalfAwayFromZero) {
  auto lines = Make<C3DLineSet>();
  ASSERT_TRUE(lines->AddSegment({10.5f, -10.5f, -1}, {3.2f, 4.7f, -1}));
  ASSERT_TRUE(lines->AddSegment2D(-1.5, 0.4, 2, -2.5));
  // A fifth point has no partner: it is measured but not stroked.
  ASSERT_TRUE(lines->AddSegment({9, 9, -9}, {0, 0, 0}));
  // Segments add points in pairs, so the odd count is made by cutting the array itself from six
  // points to five.
  C3DVectorArray& points = const_cast<C3DVectorArray&>(lines->GetPoints());
  ASSERT_TRUE(points.SetSize(5));
  const auto node = NodeOf(*lines);
  for (const int16_t mode : {RENDERMODE_WIREFRAME, RENDERMODE_POLYGONS}) {
    ASSERT_TRUE(RenderNode(*node, mode)) << mode;
    // (10.5, -10.5) to (3.2, 4.7) becomes 11,-11 to 3,5, and (-1.5, 0.4) to (2, -2.5) becomes -2,0
    // to 2,-3.
    EXPECT_EQ(m_recorder.Lines(), (std::vector<std::string>{"11,-11-3,5", "-2,0-2,-3"})) << mode;
    EXPECT_EQ(m_list.GetCount(), 0) << mode;
  }
  C3DBounds bounds;
  ASSERT_EQ(lines->GetBounds(bounds), 5);
  // The unpaired point (9, 9, -9) sets the minimum z and the maximum y; the 2D points lie at z 0,
  // which sets the maximum z.
  EXPECT_EQ(bounds.minimum, (C3DVector{-1.5f, -10.5f, -9}));
  EXPECT_EQ(bounds.maximum, (C3DVector{10.5f, 9, 0}));
  // Neither a release pass nor a line set without points draws anything.
  EXPECT_TRUE(RenderNode(*node, RENDERMODE_RELEASE));
  EXPECT_TRUE(m_recorder.Lines().empty());
  auto empty = Make<C3DLineSet>();
  // Having nothing to draw answers false, with an empty geometry as with none, whereas the release
  // pass above answers true.
  EXPECT_FALSE(RenderNode(*NodeOf(*empty), RENDERMODE_POLYGONS));
  EXPECT_FALSE(RenderNode(*Make<C3DLineSetNode>(), RENDERMODE_POLYGONS));
}

TEST_F(LineSetTest, SizeQueryCountsThePoints) {
  auto lines = Make<C3DLineSet>();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(lines->AddSegment2D(i, 0, i, 1));
  const auto node = NodeOf(*lines);
  m_query = C3DSizeQuery{};
  ASSERT_TRUE(RenderNode(*node, RENDERMODE_SIZEQUERY));
  // Ten points of three 4-byte floats: 10 x 12 = 120.
  EXPECT_EQ(m_query.memory, 120);
  EXPECT_EQ(m_query.polygons, 0);
  EXPECT_EQ(m_query.vertices, 10);
  EXPECT_EQ(m_query.flagA, 0);
  EXPECT_EQ(m_query.flagB, 1);
  EXPECT_EQ(m_query.flagC, 1);
  EXPECT_TRUE(m_recorder.Lines().empty());
}

TEST_F(LineSetTest, ReadBuildsTheBoundsFromThePoints) {
  auto lines = Make<C3DLineSet>();
  ASSERT_TRUE(lines->AddSegment({1, 2, 3}, {-1, 5, 0}));
  const std::vector<uint8_t> bytes = WrittenObjects({lines.Get()});
  // Tag and id, the vector array chunk, the end marker.
  EXPECT_EQ(bytes.size(), 8u + 10 + 24 + 4);
  const auto read = ReadObject(bytes, SCENEKIND_GEOMETRY);
  ASSERT_TRUE(read);
  auto& back = static_cast<C3DLineSet&>(*read);
  C3DBounds bounds;
  ASSERT_EQ(back.GetBounds(bounds), 2);
  // The bytes hold just the points, so the box has to be worked out again on reading.
  EXPECT_EQ(bounds.minimum, (C3DVector{-1, 2, 0}));
  EXPECT_EQ(bounds.maximum, (C3DVector{1, 5, 3}));
  EXPECT_EQ(bounds.centre, (C3DVector{0, 0, 0}));
  const foundation::CountedRef<C3DNamedObject> clone(back.Clone());
  ASSERT_TRUE(clone);
  EXPECT_EQ(WrittenObjects({clone.Get()}), bytes);
}

TEST_F(LineSetTest, TheNodeLendsItsEmbeddedFillOrTheInvisibleOne) {
  auto lines = Make<C3DLineSet>();
  ASSERT_TRUE(lines->AddSegment2D(0, 0, 1, 1));
  const auto node = NodeOf(*lines);
  EXPECT_TRUE(node->SetTolerance(0));
  // A tolerance of 0 is accepted but raised to 1.
  EXPECT_EQ(node->GetTolerance(), 1);

  const graphics::CSolidFill solid;
  // A visible fill goes in first, so that finding the invisible one afterwards shows that the node
  // replaced it.
  m_recorder.Context().SetInteriorFill(&solid, false);
  // No surface is needed to draw.
  ASSERT_TRUE(RenderNode(*node, RENDERMODE_POLYGONS));
  ASSERT_NE(m_recorder.Context().InteriorFill(), nullptr);
  EXPECT_EQ(m_recorder.Context().InteriorFill()->Kind(), graphics::FILLKIND_NONE);

  auto embedded = Make<C3DEmbeddedObject>();
  node->SetEmbeddedObject(embedded.Get());
  ASSERT_TRUE(RenderNode(*node, RENDERMODE_POLYGONS));
  const graphics::CInteriorFill* first = m_recorder.Context().InteriorFill();
  ASSERT_NE(EmbeddedObjectOfFill(first), nullptr);
  // The context keeps a copy of its own, and takes a new one at every render.
  EXPECT_NE(EmbeddedObjectOfFill(first), embedded.Get());
  // After this render the pointer in first may be stale, so the fill is fetched from the context
  // again.
  ASSERT_TRUE(RenderNode(*node, RENDERMODE_POLYGONS));
  EXPECT_NE(EmbeddedObjectOfFill(m_recorder.Context().InteriorFill()), nullptr);
}

}  // namespace
}  // namespace scene3d::testing
