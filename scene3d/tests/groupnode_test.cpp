/*
 * Checks how a group node writes, reads, renders, measures and clones its children, and how it
 * counts references to them. The rendering cases hang logging nodes under a group, start a pass
 * with InitPass, call RenderNode, then read the shared log to learn which nodes were rendered and
 * under which matrix. A state has to be initialised with the root before it is walked. The
 * serialisation cases work on raw bytes from WrittenObjects, some edited at computed offsets, and
 * feed them back through ReadObject.
 */
#include "scene3d/groupnode.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/alloc.h"
#include "platform/platform.h"
#include "scene3d/chunkstream.h"
#include "scene3d/material.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::CRecordingGeometry;
using testing::Longs;
using testing::Make;
using testing::ReadObject;
using testing::Translation;
using testing::WrittenObjects;

// A node that notes, in a log shared by all of them, its name and the matrix it rendered
// under, and measures a fixed box.
class CLoggingNode : public testing::CTestNode {
 public:
  struct Entry {
    int id;
    C3DMatrix matrix;
  };
  CLoggingNode(int id, std::vector<Entry>* log) : m_id(id), m_log(log) {}
  // The copy takes over the log pointer too, so a clone appends to the same vector as its source.
  CLoggingNode* Clone() const override { return foundation::TryNew<CLoggingNode>(*this).release(); }
  bool Render(C3DRenderState& state) override {
    // Logged before the answer is given, so a node told to fail still shows up in the log.
    m_log->push_back({m_id, state.GetMatrix()});
    return m_answer;
  }
  bool GetBounds(C3DTraversalState&, C3DBounds& out) override {
    out = m_box;
    return m_measures;
  }

  int m_id;
  // Borrowed from the fixture, which has to outlive the node.
  std::vector<Entry>* m_log;
  bool m_answer = true;
  bool m_measures = true;
  C3DBounds m_box = {{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}};
};

class GroupNodeTest : public ::testing::Test {
 protected:
  foundation::CountedRef<CLoggingNode> Logging(int id) {
    return foundation::CountedRef<CLoggingNode>(
        foundation::TryNew<CLoggingNode>(id, &m_log).release());
  }
  bool InitPass(C3DRenderState& state, C3DNode& root, int16_t mode) {
    return state.Init(root, m_camera.Get(), nullptr, nullptr, 1, 1, &m_list, mode);
  }

  std::vector<CLoggingNode::Entry> m_log;
  foundation::CountedRef<C3DCamera> m_camera =
      testing::MakeFlatCamera({{-10, -10, -10}, {0, 0, 0}, {10, 10, 10}});
  C3DPolygonList m_list;
};

TEST_F(GroupNodeTest, AnEmptyGroupWritesNoChildrenRendersAndMeasuresNothing) {
  auto group = Make<C3DGroupNode>();
  const std::vector<uint8_t> bytes = WrittenObjects({group.Get()});
  // Tag and id, matrix, node chunk, group chunk with count 0, end marker.
  ASSERT_EQ(bytes.size(), 8 + 104 + 14 + 10 + 4u);
  // Skips the 4-byte end marker and takes the 10 bytes before it: four bytes of chunk id, a
  // little-endian length of 2 and a 16-bit count of 0.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 14, bytes.end() - 4),
            (std::vector<uint8_t>{0x1E, 0x10, 0, 0, 2, 0, 0, 0, 0, 0}));
  C3DRenderState state;
  ASSERT_TRUE(InitPass(state, *group, RENDERMODE_POLYGONS));
  EXPECT_TRUE(RenderNode(*group, state));
  C3DBounds out;
  EXPECT_FALSE(group->GetBounds(state, out));
  const auto read = ReadObject(bytes, SCENEKIND_NODE);
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<C3DGroupNode&>(*read).GetChildCount(), 0);
}

TEST_F(GroupNodeTest, ChildrenRenderInOrderUnderTheirMatricesAndTheStateComesBack) {
  auto group = Make<C3DGroupNode>();
  group->GetMatrix() = Translation(100, 0, 0);
  auto a = Logging(1);
  auto b = Logging(2);
  a->GetMatrix() = Translation(0, 1, 0);
  b->GetMatrix() = Translation(0, 0, 2);
  ASSERT_TRUE(group->AddChild(a.Get()));
  ASSERT_TRUE(group->AddChild(b.Get()));
  // A failing child does not stop the others; the answer is the last child's.
  a->m_answer = false;
  C3DRenderState state;
  ASSERT_TRUE(InitPass(state, *group, RENDERMODE_POLYGONS));
  EXPECT_TRUE(RenderNode(*group, state));
  ASSERT_EQ(m_log.size(), 2u);
  EXPECT_EQ(m_log[0].id, 1);
  // The child's translation combines with the group's: (0, 1, 0) + (100, 0, 0) = (100, 1, 0). The
  // second entry carries no y from the first child, so the matrix is put back between siblings.
  EXPECT_EQ(m_log[0].matrix, Translation(100, 1, 0));
  EXPECT_EQ(m_log[1].id, 2);
  EXPECT_EQ(m_log[1].matrix, Translation(100, 0, 2));
  EXPECT_EQ(state.Depth(), 0u);
  EXPECT_EQ(state.GetNode(), group.Get());
  EXPECT_EQ(state.GetMatrix(), Translation(100, 0, 0));
  b->m_answer = false;
  EXPECT_FALSE(RenderNode(*group, state));

  // The release pass does not move down the matrices.
  m_log.clear();
  C3DRenderState release;
  ASSERT_TRUE(InitPass(release, *group, RENDERMODE_RELEASE));
  (void)RenderNode(*group, release);
  ASSERT_EQ(m_log.size(), 2u);
  EXPECT_EQ(m_log[0].matrix, Translation(100, 0, 0));
  EXPECT_EQ(m_log[1].matrix, Translation(100, 0, 0));
}

TEST_F(GroupNodeTest, BoundsAreTheUnionOfTheChildrenInTheGroupsCoordinates) {
  auto group = Make<C3DGroupNode>();
  auto a = Logging(1);
  auto b = Logging(2);
  auto none = Logging(3);
  none->m_measures = false;
  a->GetMatrix() = Translation(10, 0, 0);
  b->m_box = {{0, 0, 0}, {1, 1, 1}, {2, 3, 4}};
  b->GetMatrix() = Translation(0, -5, 0);
  C3DTraversalState state;
  state.Init(*group);
  C3DBounds out;
  ASSERT_TRUE(group->AddChild(none.Get()));
  // A child that cannot be measured is skipped, and with no other child the group has no box
  // either.
  EXPECT_FALSE(group->GetBounds(state, out));
  ASSERT_TRUE(group->AddChild(a.Get()));
  ASSERT_TRUE(group->AddChild(b.Get()));
  ASSERT_TRUE(group->GetBounds(state, out));
  // Child a covers (9, -1, -1) to (11, 1, 1) and b covers (0, -5, 0) to (2, -2, 4); the lowest and
  // highest of each coordinate give this box.
  EXPECT_EQ(out.minimum, (C3DVector{0, -5, -1}));
  EXPECT_EQ(out.maximum, (C3DVector{11, 1, 4}));
  // The centre stays zero and is not the midpoint, which would be (5.5, -2, 1.5).
  EXPECT_EQ(out.centre, (C3DVector{0, 0, 0}));
  EXPECT_EQ(state.Depth(), 0u);
  // Recomputed on every call: a change in a child shows at once.
  b->m_measures = false;
  ASSERT_TRUE(group->GetBounds(state, out));
  EXPECT_EQ(out.minimum, (C3DVector{9, -1, -1}));
  EXPECT_EQ(out.maximum, (C3DVector{11, 1, 1}));
}

TEST_F(GroupNodeTest, ANodeAddedTwiceIsWrittenOnceInFullThenAsAReference) {
  auto group = Make<C3DGroupNode>();
  auto shape = Make<C3DShapeNode>();
  auto material = Make<C3DMaterial>();
  shape->SetMaterial(material.Get());
  shape->GetMatrix() = Translation(1, 2, 3);
  ASSERT_TRUE(group->AddChild(shape.Get()));
  ASSERT_TRUE(group->AddChild(shape.Get()));
  EXPECT_EQ(group->GetChildCount(), 2);
  // One count for the local reference and one for each of the two list entries.
  EXPECT_EQ(shape->RefCount(), 3);
  EXPECT_FALSE(group->AddChild(nullptr));
  // Holding itself would make the group its own descendant and keep its count from ever reaching
  // zero.
  EXPECT_FALSE(group->AddChild(group.Get()));

  const std::vector<uint8_t> alone = WrittenObjects({shape.Get()});
  const std::vector<uint8_t> bytes = WrittenObjects({group.Get()});
  // Group head (8 + 104 + 14 + 10), the child in full, a 12-byte reference, end marker.
  ASSERT_EQ(bytes.size(), 136 + alone.size() + 12 + 4);
  // The last 4 bytes are the group's end marker; the 12 before them are the reference: a tag, an
  // id and an end marker with no chunks between.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 16, bytes.end() - 4),
            Longs({SCENETYPE_SHAPENODE | kObjectTagBits, 0xFFFFFFFFu,
                   SCENETYPE_SHAPENODE | kObjectEndBits}));

  const auto read = ReadObject(bytes, SCENEKIND_NODE);
  ASSERT_TRUE(read);
  const auto& back = static_cast<const C3DGroupNode&>(*read);
  ASSERT_EQ(back.GetChildCount(), 2);
  // Both entries must lead to one object, not to two equal copies.
  EXPECT_EQ(back.GetChild(0), back.GetChild(1));
  EXPECT_EQ(back.GetChild(0)->GetMatrix(), Translation(1, 2, 3));
  EXPECT_NE(back.GetChild(0)->GetMaterial(), nullptr);
  // The group's two entries are the only holders, so reading leaves no extra count behind.
  EXPECT_EQ(back.GetChild(0)->RefCount(), 2);
}

TEST_F(GroupNodeTest, ACloneSharesTheChildren) {
  auto group = Make<C3DGroupNode>();
  auto a = Logging(1);
  auto b = Logging(2);
  ASSERT_TRUE(group->AddChild(a.Get()));
  ASSERT_TRUE(group->AddChild(b.Get()));
  group->GetMatrix() = Translation(0, 0, 7);
  foundation::CountedRef<C3DGroupNode> copy(group->Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetMatrix(), Translation(0, 0, 7));
  ASSERT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(copy->GetChild(0), a.Get());
  EXPECT_EQ(copy->GetChild(1), b.Get());
  EXPECT_EQ(a->RefCount(), 3);
  // Of the three counts on the first child, these two calls drop the original group's and the
  // local one; the copy's alone keeps it alive.
  group.Release();
  a.Release();
  EXPECT_EQ(copy->GetChild(0)->RefCount(), 1);
  C3DRenderState state;
  ASSERT_TRUE(InitPass(state, *copy, RENDERMODE_POLYGONS));
  EXPECT_TRUE(RenderNode(*copy, state));
  EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(GroupNodeTest, WithoutMemoryTheListStaysAsItWas) {
  auto group = Make<C3DGroupNode>();
  auto a = Logging(1);
  ASSERT_TRUE(group->AddChild(a.Get()));
  int n = 1;
  for (; n < 20; ++n) {
    // Fails the n-th pool allocation, one later in each round, until AddChild gets through without
    // reaching the failing one. A failed round must leave the list and the child's count
    // untouched, so the next starts from the same state.
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    const bool added = group->AddChild(a.Get());
    platform::ClearFaults();
    if (added) break;
    EXPECT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(a->RefCount(), 2);
  }
  EXPECT_LT(n, 20);
  EXPECT_EQ(group->GetChildCount(), 2);
  EXPECT_EQ(a->RefCount(), 3);
  // A copy that cannot grow its list stops copying there, and what it holds is counted.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 2);
  foundation::CountedRef<C3DGroupNode> copy(group->Clone());
  platform::ClearFaults();
  ASSERT_TRUE(copy);
  // Holds whether the copy took none, one or two children: three counts were there before, and
  // each copied entry adds one.
  EXPECT_EQ(a->RefCount(), 3 + copy->GetChildCount());
}

TEST_F(GroupNodeTest, DamagedChildListsFailOrLeaveOutWhatIsNotThere) {
  auto group = Make<C3DGroupNode>();
  auto shape = Make<C3DShapeNode>();
  ASSERT_TRUE(group->AddChild(shape.Get()));
  shape.Release();
  std::vector<uint8_t> bytes = WrittenObjects({group.Get()});
  // Offset of the low byte of the child count: tag and id, matrix, node chunk, then the 8-byte
  // head of the group chunk, 134 in all.
  const size_t countAt = 8 + 104 + 14 + 8;
  ASSERT_EQ(bytes[countAt], 1);
  // A negative count is refused, and so is a count beyond the chunks that follow.
  for (const uint8_t high : {uint8_t{0xFF}, uint8_t{0x80}}) {
    std::vector<uint8_t> negative = bytes;
    // The count is a signed 16-bit number, low byte first: 01 FF reads as -255 and 01 80 as
    // -32767.
    negative[countAt + 1] = high;
    EXPECT_FALSE(ReadObject(negative, SCENEKIND_NODE));
  }
  std::vector<uint8_t> more = bytes;
  more[countAt] = 2;
  EXPECT_FALSE(ReadObject(more, SCENEKIND_NODE));
  // A child of another kind fails.
  std::vector<uint8_t> material = bytes;
  // Keeps everything up to and including the count, which drops the shape and the group's end
  // marker. The marker is put back after the material, so that the kind of the child is the one
  // thing wrong.
  material.resize(countAt + 2);
  // The temporary material lives until the end of this full expression, long enough for the writer
  // to use the raw pointer.
  const std::vector<uint8_t> notANode = WrittenObjects({Make<C3DMaterial>().Get()});
  material.insert(material.end(), notANode.begin(), notANode.end());
  const std::vector<uint8_t> end = Longs({SCENETYPE_GROUPNODE | kObjectEndBits});
  material.insert(material.end(), end.begin(), end.end());
  EXPECT_FALSE(ReadObject(material, SCENEKIND_NODE));
  // A child that is a reference to nothing is left out.
  std::vector<uint8_t> dangling = bytes;
  dangling.resize(countAt + 2);
  const std::vector<uint8_t> nothing =
      Longs({SCENETYPE_SHAPENODE | kObjectTagBits, 0xFFFFFF00u,
             SCENETYPE_SHAPENODE | kObjectEndBits, SCENETYPE_GROUPNODE | kObjectEndBits});
  dangling.insert(dangling.end(), nothing.begin(), nothing.end());
  const auto read = ReadObject(dangling, SCENEKIND_NODE);
  ASSERT_TRUE(read);
  // The count in the bytes still says 1; the list holds what was found, not what was announced.
  EXPECT_EQ(static_cast<C3DGroupNode&>(*read).GetChildCount(), 0);
}

TEST_F(GroupNodeTest, AGraphThatNamesTooManyVisitsEndsInBoundedTime) {
  // Each level holds the one below twice: 2^30 visits named by 30 nodes.
  auto leaf = Logging(0);
  // Holds the top of the chain. It needs a count of its own because the group made in each round
  // goes out of scope there, while the lower levels live on through the entries above them.
  foundation::CountedRef<C3DNode> below(leaf.Get());
  for (int level = 0; level < 30; ++level) {
    auto group = Make<C3DGroupNode>();
    ASSERT_TRUE(group->AddChild(below.Get()));
    ASSERT_TRUE(group->AddChild(below.Get()));
    below = foundation::CountedRef<C3DNode>(group.Get());
  }
  auto material = Make<C3DMaterial>();
  below->SetMaterial(material.Get());
  C3DRenderState state;
  ASSERT_TRUE(InitPass(state, *below, RENDERMODE_POLYGONS));
  EXPECT_FALSE(RenderNode(*below, state));
  EXPECT_LE(m_log.size(), C3DTraversalState::kMaxNodeVisits);
  // Such a pass is no picture of the scene: its polygons do not go out.
  EXPECT_TRUE(m_list.RanOutOfMemory());
  C3DBounds out;
  // A separate state with its own visit count, so the bounds walk is limited independently of the
  // render pass.
  C3DTraversalState walk;
  walk.Init(*below);
  (void)below->GetBounds(walk, out);
  // A walk that is cut short must still unwind each level it entered.
  EXPECT_EQ(walk.Depth(), 0u);
  EXPECT_LE(walk.GetNodeVisits(), C3DTraversalState::kMaxNodeVisits);
}

}  // namespace
}  // namespace scene3d
