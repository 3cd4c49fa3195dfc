/*
 * Tests scene nodes: what they write to a stream and read back, and how they render, measure and
 * clone themselves. The stream tests work on raw bytes at known offsets, and one patches a surface
 * chunk by hand. The render tests start a pass with InitPass and call RenderNode on a node whose
 * geometry only records what it is asked. Reference counts matter to the bytes as well: an object
 * with more than one holder is written with an id, so some tests release their own references
 * first.
 */
#include "scene3d/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/material.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/scenetesthelpers.h"
#include "scene3d/typeregistry.h"

namespace scene3d {
namespace {

using testing::CRecordingGeometry;
using testing::CTestSurface;
using testing::Longs;
using testing::Make;
using testing::ReadObject;
using testing::Translation;
using testing::WrittenObjects;

// An embedded object stand-in, registered under its kind for the round trips.
class CTestEmbedded : public CTestSurface {
 public:
  static constexpr uint32_t kTypeId = 0x3106;
  // The factory registered below makes its objects by cloning a temporary, so this override
  // decides which class comes out of the stream.
  CTestEmbedded* Clone() const override {
    return foundation::TryNew<CTestEmbedded>(*this).release();
  }
  uint32_t GetTypeId() const override { return kTypeId; }
};

constexpr uint32_t kShapeTag = 0xC000103Eu;
// Tag and id, the matrix chunk, then the node chunk's header: the flags follow.
constexpr size_t kNodeFlagsAt = 8 + 104 + 8;

// Reads four bytes, lowest first: 01 02 00 00 gives 0x201. Each byte is widened to uint32_t before
// the shift, because a promoted int shifted by 24 could reach the sign bit. The caller has to make
// sure that four bytes are there.
uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

// Gives the offset of the first match at any byte position, or bytes.size() when the value does
// not occur, so the result must not be used as an index unchecked.
size_t Find(const std::vector<uint8_t>& bytes, uint32_t value) {
  const std::vector<uint8_t> pattern = Longs({value});
  return static_cast<size_t>(
      std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin());
}

class NodeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The static local registers the type once per process, even if the suite is set up again when
    // tests are repeated. The cast gives the lambda the base pointer as its return type.
    static const bool registered = [] {
      return SceneTypeRegistry().RegisterSceneType(CTestEmbedded::kTypeId, SCENEKIND_EMBEDDED, [] {
        return static_cast<C3DNamedObject*>(CTestEmbedded().Clone());
      }) > 0;
    }();
    ASSERT_TRUE(registered);
  }

  // A pass over the node in the mode, through a flat camera.
  bool InitPass(C3DRenderState& state, C3DNode& root, int16_t mode) {
    return state.Init(root, m_camera.Get(), nullptr, nullptr, 1, 1, &m_list, mode);
  }

  foundation::CountedRef<C3DCamera> m_camera =
      testing::MakeFlatCamera({{-10, -10, -10}, {0, 0, 0}, {10, 10, 10}});
  C3DPolygonList m_list;
};

TEST_F(NodeTest, FlagsAnnounceTheSurfaceBeforeTheEmbeddedObject) {
  auto bare = Make<C3DShapeNode>();
  std::vector<uint8_t> bytes = WrittenObjects({bare.Get()});
  ASSERT_GT(bytes.size(), kNodeFlagsAt + 4);
  EXPECT_EQ(LongAt(bytes, 0), kShapeTag);
  EXPECT_EQ(LongAt(bytes, kNodeFlagsAt - 8), SCENECHUNK_NODE);
  EXPECT_EQ(LongAt(bytes, kNodeFlagsAt - 4), 6u);
  EXPECT_EQ(LongAt(bytes, kNodeFlagsAt), 0u);
  // Matrix, node chunk (8 + 6), shape chunk (8 + 8), the end marker: nothing nested.
  EXPECT_EQ(bytes.size(), 8 + 104 + 14 + 16 + 4u);

  auto full = Make<C3DShapeNode>();
  auto material = Make<C3DMaterial>();
  auto embedded = Make<CTestEmbedded>();
  full->SetMaterial(material.Get());
  full->SetEmbeddedObject(embedded.Get());
  full->SetStoredValue(-7);
  full->GetMatrix() = Translation(1, 2, 3);
  // Held by the node alone, as they are after reading: an object held twice carries an id.
  material.Release();
  embedded.Release();
  bytes = WrittenObjects({full.Get()});
  EXPECT_EQ(LongAt(bytes, kNodeFlagsAt), 3u);
  const size_t surfaceAt = Find(bytes, SCENETYPE_MATERIAL | kObjectTagBits);
  const size_t embeddedAt = Find(bytes, CTestEmbedded::kTypeId | kObjectTagBits);
  EXPECT_LT(surfaceAt, embeddedAt);
  // Together with the order check above this proves that both tags were found, since Find gives
  // bytes.size() for a missing one.
  EXPECT_LT(embeddedAt, bytes.size());

  const auto read = ReadObject(bytes, SCENEKIND_NODE);
  ASSERT_TRUE(read);
  const auto& node = static_cast<const C3DShapeNode&>(*read);
  EXPECT_EQ(node.GetTypeId(), SCENETYPE_SHAPENODE);
  EXPECT_EQ(node.GetMatrix(), Translation(1, 2, 3));
  EXPECT_EQ(node.GetStoredValue(), -7);
  ASSERT_NE(dynamic_cast<C3DMaterial*>(node.GetMaterial()), nullptr);
  ASSERT_NE(dynamic_cast<CTestEmbedded*>(node.GetEmbeddedObject()), nullptr);
  // This would fail if a stored field were lost in reading, or if a nested object had gained a
  // second holder and with it an id.
  EXPECT_EQ(WrittenObjects({read.Get()}), bytes);
}

TEST_F(NodeTest, ASharedSurfaceIsWrittenOnceThenReferredTo) {
  auto material = Make<C3DMaterial>();
  auto a = Make<C3DShapeNode>();
  auto b = Make<C3DShapeNode>();
  a->SetMaterial(material.Get());
  b->SetMaterial(material.Get());
  // Written alone, b contains the whole material. The length of both nodes less this one is what
  // the second node takes when it can refer back to the first.
  const size_t alone = WrittenObjects({b.Get()}).size();
  const std::vector<uint8_t> both = WrittenObjects({a.Get(), b.Get()});
  // The first node holds the material's whole chunk (36 bytes); the second a reference of
  // 12: tag, negative id, end marker.
  const size_t second = both.size() - alone;
  EXPECT_EQ(alone - second, 36u - 12u);
  // After the second node's matrix and node chunk, before its shape chunk.
  // The first node's chunk is as long as the second's written alone.
  const auto referenceAt = both.begin() + static_cast<std::ptrdiff_t>(alone + kNodeFlagsAt + 6);
  // The offset steps over the first node, the 120 bytes up to the second node's flags and the 6
  // bytes of its node chunk. 0xFFFFFFFF is -1 as a signed number, the negative of the id 1.
  const std::vector<uint8_t> reference(referenceAt, referenceAt + 12);
  EXPECT_EQ(reference, Longs({SCENETYPE_MATERIAL | kObjectTagBits, 0xFFFFFFFFu,
                              SCENETYPE_MATERIAL | kObjectEndBits}));

  // Both reads go through one C3DChunkStream, because the second node's reference can be resolved
  // only among the objects already read.
  CMemorySceneStream port(both);
  C3DChunkStream stream(port);
  foundation::CountedRef<C3DNamedObject> first;
  foundation::CountedRef<C3DNamedObject> again;
  ASSERT_TRUE(ReadSceneObject(stream, first, SCENEKIND_NODE));
  ASSERT_TRUE(ReadSceneObject(stream, again, SCENEKIND_NODE));
  EXPECT_EQ(static_cast<C3DNode&>(*first).GetMaterial(),
            static_cast<C3DNode&>(*again).GetMaterial());
}

TEST_F(NodeTest, ADanglingSurfaceReferenceLeavesTheNodeWithout) {
  auto node = Make<C3DShapeNode>();
  auto material = Make<C3DMaterial>();
  node->SetMaterial(material.Get());
  std::vector<uint8_t> bytes = WrittenObjects({node.Get()});
  // The material's chunk becomes a reference to a number that holds nothing.
  const size_t at = Find(bytes, SCENETYPE_MATERIAL | kObjectTagBits);
  const std::vector<uint8_t> dangling = Longs(
      {SCENETYPE_MATERIAL | kObjectTagBits, 0xFFFFFFF0u, SCENETYPE_MATERIAL | kObjectEndBits});
  // The 36 bytes of the material give way to the 12 of the reference, whose number is -16 when
  // read as signed. No length has to be adjusted, as the surface stands between the node chunk and
  // the shape chunk and inside neither.
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
              bytes.begin() + static_cast<std::ptrdiff_t>(at + 36));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), dangling.begin(), dangling.end());
  const auto read = ReadObject(bytes, SCENEKIND_NODE);
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<C3DNode&>(*read).GetMaterial(), nullptr);
  // A cut chunk fails.
  bytes.resize(bytes.size() - 20);
  // The 20 bytes cut off are the 16 of the shape chunk and the 4 of the end marker, so the data
  // stops right after the reference.
  EXPECT_FALSE(ReadObject(bytes, SCENEKIND_NODE));
}

TEST_F(NodeTest, TolerancesAreRefusedByShapeNodesAndAlwaysTakenByProfileNodes) {
  auto geometry = Make<CRecordingGeometry>();
  struct Case {
    const char* what;
    foundation::CountedRef<C3DShapeNode> node;
    bool refusesZero;
  };
  Case cases[] = {
      {"shape", foundation::CountedRef<C3DShapeNode>(static_cast<C3DShapeNode*>(CreateShapeNode())),
       true},
      {"extrude",
       foundation::CountedRef<C3DShapeNode>(static_cast<C3DShapeNode*>(CreateExtrudeNode())),
       false},
      {"revolve",
       foundation::CountedRef<C3DShapeNode>(static_cast<C3DShapeNode*>(CreateRevolveNode())),
       false},
  };
  const uint32_t types[] = {SCENETYPE_SHAPENODE, SCENETYPE_EXTRUDENODE, SCENETYPE_REVOLVENODE};
  for (size_t i = 0; i < 3; ++i) {
    Case& c = cases[i];
    ASSERT_TRUE(c.node) << c.what;
    EXPECT_EQ(c.node->GetTypeId(), types[i]) << c.what;
    EXPECT_EQ(c.node->GetGeometry(), nullptr) << c.what;
    EXPECT_EQ(c.node->GetTolerance(), 1) << c.what;
    c.node->SetGeometry(geometry.Get());
    // Zero and negative values change nothing on any of the nodes: the tolerance stays 1 and the
    // geometry is not told. Only the answer differs, false from the plain shape and true from the
    // two profile nodes.
    EXPECT_EQ(c.node->SetTolerance(0), !c.refusesZero) << c.what;
    EXPECT_EQ(c.node->SetTolerance(-3), !c.refusesZero) << c.what;
    EXPECT_EQ(c.node->GetTolerance(), 1) << c.what;
    EXPECT_EQ(geometry->m_tolerance, 0) << c.what;
    EXPECT_TRUE(c.node->SetTolerance(6)) << c.what;
    EXPECT_EQ(c.node->GetTolerance(), 6) << c.what;
    EXPECT_EQ(geometry->m_tolerance, 6) << c.what;
    // One geometry serves all three cases, so its value goes back to 0 for the checks of the next
    // one.
    geometry->m_tolerance = 0;
    // A copy is of the node's own class and shares the geometry.
    foundation::CountedRef<C3DShapeNode> copy(c.node->Clone());
    ASSERT_TRUE(copy) << c.what;
    EXPECT_EQ(copy->GetTypeId(), types[i]) << c.what;
    EXPECT_EQ(copy->GetGeometry(), geometry.Get()) << c.what;
    EXPECT_EQ(copy->GetTolerance(), 6) << c.what;
  }
  // One reference is held here and one by each of the three nodes; the copies ended with their
  // loop pass.
  EXPECT_EQ(geometry->RefCount(), 4);
}

TEST_F(NodeTest, AShapeWithoutSurfaceIsOnlyMeasuredAndReleased) {
  auto geometry = Make<CRecordingGeometry>();
  auto node = Make<C3DShapeNode>();
  node->SetGeometry(geometry.Get());
  for (int16_t mode = RENDERMODE_SIZEQUERY; mode <= RENDERMODE_RASTER_PIXELS; ++mode) {
    C3DRenderState state;
    ASSERT_TRUE(InitPass(state, *node, mode)) << mode;
    // Without a surface only the modes below RENDERMODE_BOXES succeed. The list checked after the
    // loop shows that in the others the geometry was not even called.
    EXPECT_EQ(RenderNode(*node, state), mode < RENDERMODE_BOXES) << mode;
  }
  EXPECT_EQ(geometry->m_renders, (std::vector<int16_t>{RENDERMODE_SIZEQUERY, RENDERMODE_RELEASE}));

  // A surface on the way down is enough: here on a parent below which the walk stands.
  auto parent = Make<testing::CTestNode>();
  auto surface = Make<CTestSurface>();
  parent->SetMaterial(surface.Get());
  geometry->m_renders.clear();
  C3DRenderState state;
  ASSERT_TRUE(InitPass(state, *parent, RENDERMODE_POLYGONS));
  // Push saves the parent's level before EnterNode takes the node in, and Pop returns to it. The
  // node has no surface of its own, so the render succeeds through the one met at the parent.
  ASSERT_TRUE(state.Push());
  state.EnterNode(*node);
  EXPECT_TRUE(RenderNode(*node, state));
  state.Pop();
  EXPECT_EQ(geometry->m_renders, (std::vector<int16_t>{RENDERMODE_POLYGONS}));
  // Without a geometry nothing renders in any mode.
  node->SetGeometry(nullptr);
  C3DRenderState query;
  ASSERT_TRUE(InitPass(query, *node, RENDERMODE_SIZEQUERY));
  EXPECT_FALSE(RenderNode(*node, query));
}

TEST_F(NodeTest, ASizeQueryFillsTheNodesSumsAndKeepsFlagB) {
  auto geometry = Make<CRecordingGeometry>();
  auto node = Make<C3DShapeNode>();
  node->SetGeometry(geometry.Get());
  geometry->m_report = {582, 6, 24, 3, 1, 1, 1, 1};
  C3DSizeQuery outer;
  const auto query = [&] {
    C3DRenderState state;
    EXPECT_TRUE(InitPass(state, *node, RENDERMODE_SIZEQUERY));
    // outer is the caller's record. RenderNode lets the geometry count into another one and puts
    // outer back before it returns; the zero in outer.memory further down shows that nothing was
    // added to it.
    state.SetSizeQuery(&outer);
    EXPECT_TRUE(RenderNode(*node, state));
    // The pass's record is the caller's again.
    EXPECT_EQ(state.GetSizeQuery(), &outer);
  };
  query();
  C3DSizeQuery sums = node->GetQueryCounts();
  EXPECT_EQ(sums.memory, 582);
  EXPECT_EQ(sums.polygons, 6);
  EXPECT_EQ(sums.vertices, 24);
  EXPECT_EQ(sums.fourthCount, 3);
  EXPECT_EQ(sums.overflow, 1);
  EXPECT_EQ(sums.flagA, 1);
  EXPECT_EQ(sums.flagB, 1);
  EXPECT_EQ(sums.flagC, 1);
  // The next query starts the counts again; flag B stays although the geometry reports 0.
  geometry->m_report = {100, 1, 3, 0, 0, 0, 0, 0};
  query();
  sums = node->GetQueryCounts();
  // A query replaces the earlier sums: 100 here, and not 582 + 100 = 682.
  EXPECT_EQ(sums.memory, 100);
  EXPECT_EQ(sums.polygons, 1);
  EXPECT_EQ(sums.vertices, 3);
  EXPECT_EQ(sums.overflow, 0);
  EXPECT_EQ(sums.flagA, 1);
  EXPECT_EQ(sums.flagB, 1);
  EXPECT_EQ(sums.flagC, 0);
  EXPECT_EQ(outer.memory, 0);
  // Other modes leave the sums alone.
  C3DRenderState state;
  ASSERT_TRUE(InitPass(state, *node, RENDERMODE_RELEASE));
  (void)RenderNode(*node, state);
  EXPECT_EQ(node->GetQueryCounts().memory, 100);
}

TEST_F(NodeTest, BoundsComeFromTheGeometryAndTakeTheSurfacesMargin) {
  auto geometry = Make<CRecordingGeometry>();
  geometry->m_box = {{-1, -2, -3}, {0, 0, 0}, {1, 2, 3}};
  auto node = Make<C3DShapeNode>();
  C3DTraversalState state;
  state.Init(*node);
  C3DBounds out = {};
  EXPECT_FALSE(node->GetBounds(state, out));
  node->SetGeometry(geometry.Get());
  ASSERT_TRUE(node->GetBounds(state, out));
  EXPECT_EQ(out, geometry->m_box);
  EXPECT_EQ(node->GetBoundsCache(), geometry->m_box);
  // Every surface here has a zero margin.
  auto material = Make<C3DSpecularMaterial>();
  node->SetMaterial(material.Get());
  ASSERT_TRUE(node->GetBoundsWithMargin(state, out));
  EXPECT_EQ(out, geometry->m_box);
  geometry->m_measures = false;
  out = {};
  EXPECT_FALSE(node->GetBounds(state, out));
  EXPECT_FALSE(node->GetBoundsWithMargin(state, out));
  // A failed measurement leaves the caller's bounds untouched: out was zeroed before the two calls
  // and is still zero.
  EXPECT_EQ(out, C3DBounds{});
}

TEST_F(NodeTest, ACloneCopiesTheFieldsAndSharesTheLinks) {
  auto mesh = Make<C3DPolygonMesh>();
  auto material = Make<C3DMaterial>();
  auto node = Make<C3DShapeNode>();
  node->SetGeometry(mesh.Get());
  node->SetMaterial(material.Get());
  node->GetMatrix() = Translation(4, 5, 6);
  node->SetStoredValue(9);
  node->SetToleranceSetMark(1);
  ASSERT_TRUE(node->SetTolerance(12));
  node->GetQueryCounts().memory = 77;
  foundation::CountedRef<C3DShapeNode> copy(node->Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->RefCount(), 1);
  EXPECT_EQ(copy->GetMatrix(), Translation(4, 5, 6));
  EXPECT_EQ(copy->GetStoredValue(), 9);
  EXPECT_EQ(copy->GetToleranceSetMark(), 1);
  EXPECT_EQ(copy->GetTolerance(), 12);
  EXPECT_EQ(copy->GetQueryCounts().memory, 77);
  EXPECT_EQ(copy->GetGeometry(), mesh.Get());
  EXPECT_EQ(copy->GetMaterial(), material.Get());
  // Three holders: the local reference, the node and its clone. Releasing the node takes one away,
  // so the clone's links do not depend on the original.
  EXPECT_EQ(mesh->RefCount(), 3);
  EXPECT_EQ(material->RefCount(), 3);
  node.Release();
  EXPECT_EQ(mesh->RefCount(), 2);
  // The stream keeps the tolerance as it is; reading does not hand it to the geometry.
  mesh.Release();
  // With the clone as their only holder, mesh and material are written without ids. The node read
  // back holds its own in the same way, so the two byte sequences can match at the end.
  material.Release();
  std::vector<uint8_t> bytes = WrittenObjects({copy.Get()});
  const auto read = ReadObject(bytes, SCENEKIND_NODE);
  ASSERT_TRUE(read);
  const auto& back = static_cast<const C3DShapeNode&>(*read);
  EXPECT_EQ(back.GetTolerance(), 12);
  EXPECT_NE(back.GetGeometry(), nullptr);
  EXPECT_EQ(WrittenObjects({read.Get()}), bytes);
}

}  // namespace
}  // namespace scene3d
