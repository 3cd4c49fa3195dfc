/*
 * Checks node headers, the lists they form, the table that finds headers by id, engine contexts,
 * frame snapshots and rectangle unions. Header and list tests use plain stack memory, while tests
 * that allocate run on the engine fixture, where pool blocks can be counted and pool failures
 * injected. The snapshot tests follow one cycle: SnapshotFrameLines records the lines, the test
 * edits the frame, and InvalidateChangedLines compares, marks and drops the snapshot. Refused
 * calls return small negative codes, and the tests pin the state left behind as well as the code.
 */
#include "textengine/enginenode.h"

#include <cstring>

#include "platform/platform.h"
#include "textengine/enginecontext.h"
#include "textengine/tests/enginefixture.h"

namespace textengine {
namespace {

using test::TextEngineTest;

// The extra field makes the block larger than its header, so the size checks can tell the two
// apart.
struct Node {
  EngineNodeHeader header;
  int32_t field = 0;
};

TEST(NodeHeaders, KindsAboveFourAreRefusedAndLeaveTheBlockAlone) {
  Node node;
  // The pattern shows up a write anywhere in the block, including the field behind the header.
  std::memset(static_cast<void*>(&node), 0x5A, sizeof node);
  EXPECT_EQ(InitNodeHeader(&node.header, 5, sizeof node), -7);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&node);
  for (size_t i = 0; i < sizeof node; ++i) ASSERT_EQ(bytes[i], 0x5A) << i;

  // The block still holds 0x5A in every byte, so the zeros and null links expected below must have
  // been written by InitNodeHeader itself.
  EXPECT_EQ(InitNodeHeader(&node.header, NODE_SPARE, sizeof node), 0);
  EXPECT_EQ(node.header.tag, kEngineNodeTag);
  EXPECT_EQ(node.header.kind, NODE_SPARE);
  EXPECT_EQ(node.header.valid, 1);
  EXPECT_EQ(node.header.size, sizeof node);
  EXPECT_EQ(node.header.id, 0);
  EXPECT_EQ(node.header.flags, 0);
  EXPECT_EQ(node.header.next, nullptr);
  EXPECT_EQ(node.header.prev, nullptr);
}

TEST(NodeHeaders, ValidityTagAndIds) {
  Node node;
  ASSERT_EQ(InitNodeHeader(&node.header, NODE_LINE, sizeof node), 0);
  // A count of 3 is planted because IsValidNode is more than a query: on a valid node it also
  // resets attachCount to 0.
  node.header.attachCount = 3;
  EXPECT_EQ(IsValidNode(&node.header), 1);
  EXPECT_EQ(node.header.attachCount, 0);
  node.header.valid = 0;
  EXPECT_EQ(IsValidNode(&node.header), 0);
  EXPECT_EQ(IsEngineNode(&node.header), 1);  // the valid flag is not looked at
  node.header.tag = kSelectionTag;
  EXPECT_EQ(IsEngineNode(&node.header), 0);
  EXPECT_EQ(IsEngineNode(nullptr), 0);
  EXPECT_EQ(IsValidNode(nullptr), 0);
  // An id with all sixteen bits set must come back as 65535, without sign extension.
  node.header.id = 0xFFFF;
  EXPECT_EQ(GetNodeId(&node.header), 0xFFFFu);
  EXPECT_EQ(GetNodeId(nullptr), 0u);
  EXPECT_EQ(SetNodeNext(nullptr, &node.header), -5);
  EXPECT_EQ(SetNodePrev(nullptr, &node.header), -5);
}

TEST(NodeLists, InsertUnlinkAndWalk) {
  Node n[5];
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(InitNodeHeader(&n[i].header, NODE_LINE, sizeof(Node)), 0);
    // Ids start at 1, because 0 stands for "no neighbour" once links are turned into ids.
    n[i].header.id = uint16_t(i + 1);
  }
  // 0 - 1, then the chain 2 - 3 goes between them, then 4 in front of 1.
  ASSERT_EQ(InsertNodesAfter(&n[0].header, &n[1].header), 0);
  ASSERT_EQ(InsertNodesAfter(&n[2].header, &n[3].header), 0);
  // Node 2 brings its successor along, so node 1 must end up behind node 3, the tail of the
  // inserted chain, or node 3 would be lost.
  ASSERT_EQ(InsertNodesAfter(&n[0].header, &n[2].header), 0);
  ASSERT_EQ(InsertNodeBefore(&n[4].header, &n[1].header), 0);
  const EngineNodeHeader* order[] = {&n[0].header, &n[2].header, &n[3].header, &n[4].header,
                                     &n[1].header};
  // Starting in the middle makes GetFirstNode follow prev back to the head, while the loop below
  // follows next, so both link directions are checked.
  const EngineNodeHeader* at = GetFirstNode(&n[3].header);
  for (const EngineNodeHeader* want : order) {
    ASSERT_EQ(at, want);
    at = at->next;
  }
  EXPECT_EQ(at, nullptr);
  EXPECT_EQ(GetLastNode(&n[0].header), &n[1].header);
  EXPECT_EQ(GetLastNode(nullptr), nullptr);

  UnlinkNode(&n[3].header);
  EXPECT_EQ(n[3].header.next, nullptr);
  EXPECT_EQ(n[3].header.prev, nullptr);
  EXPECT_EQ(n[2].header.next, &n[4].header);
  EXPECT_EQ(n[4].header.prev, &n[2].header);

  // Links become the neighbours' ids; the last node's next is 0.
  n[1].header.attachCount = 2;
  // Of the two bits set here, the conversion clears 0x0004 and keeps 0x0001.
  n[1].header.state = 0x0005;
  // After this call the link fields hold ids instead of addresses, so the list can no longer be
  // walked through this node.
  ASSERT_EQ(NodeLinksToIds(&n[1].header), 0);
  EXPECT_EQ(LinkIdOf(n[1].header.next), 0u);
  // Node 4 stands before node 1 and carries the id 4 + 1 = 5.
  EXPECT_EQ(LinkIdOf(n[1].header.prev), 5u);
  EXPECT_EQ(n[1].header.attachCount, 0);
  EXPECT_EQ(n[1].header.state, 0x0001);
  EXPECT_EQ(NodeLinksToIds(nullptr), -5);
}

TEST_F(TextEngineTest, NodeTableGrowsByTheExactShortfall) {
  EngineContext ctx;
  ASSERT_EQ(InitNodeTable(&ctx), 0);
  EXPECT_EQ(ctx.nodeCapacity, 100u);
  Node a, b;
  // Id 99 is the last slot of a table of 100, so nothing grows yet.
  ASSERT_EQ(RegisterNode(&ctx, &a.header, 99), 0);
  EXPECT_EQ(ctx.nodeCapacity, 100u);
  // Id 250 needs slots 0 to 250. The table has 100, so it grows by 151 entries to 251, with no
  // spare room added.
  ASSERT_EQ(RegisterNode(&ctx, &b.header, 250), 0);
  EXPECT_EQ(ctx.nodeCapacity, 251u);
  EXPECT_EQ(EngineBlockSize(ctx.nodeTable), 251 * sizeof(void*));
  // The working pointer must follow the table whenever growing gives it a new address.
  EXPECT_EQ(ctx.nodeTableWork, ctx.nodeTable);
  // The slots added by growing must read as null; stale pool contents would look like registered
  // nodes.
  for (uint32_t i = 100; i < 250; ++i) ASSERT_EQ(LookupNode(&ctx, i), nullptr) << i;
  EXPECT_EQ(LookupNode(&ctx, 99), &a.header);
  EXPECT_EQ(LookupNode(&ctx, 250), &b.header);
  // An id at or beyond the capacity gives null instead of a read past the end of the table.
  EXPECT_EQ(LookupNode(&ctx, 251), nullptr);
  // The largest id fits: the capacity does not wrap at 16 bits.
  ASSERT_EQ(RegisterNode(&ctx, &a.header, 0xFFFF), 0);
  EXPECT_EQ(ctx.nodeCapacity, 0x10000u);
  EXPECT_EQ(LookupNode(&ctx, 0xFFFF), &a.header);

  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EngineContext small;
  EXPECT_EQ(InitNodeTable(&small), -3);
  platform::ClearFaults();
  ASSERT_EQ(InitNodeTable(&small), 0);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // Id 100 is the first that makes a fresh table grow, so this call reaches the failing
  // allocation. The capacity must not change when that happens.
  EXPECT_EQ(RegisterNode(&small, &a.header, 100), -3);
  platform::ClearFaults();
  EXPECT_EQ(small.nodeCapacity, 100u);
  FreeNodeTable(&small);
  FreeNodeTable(&ctx);
  EXPECT_EQ(ctx.nodeTable, nullptr);
  EXPECT_EQ(ctx.nodeCapacity, 0u);
}

TEST_F(TextEngineTest, ContextsMakeTheirPartsAndEndWithoutLeavingBlocks) {
  const uint32_t before = EngineBlockCount();
  EngineContext ctx;
  ASSERT_EQ(InitEngineContext(&ctx, nullptr), 0);
  EXPECT_EQ(ctx.composition, 1);
  EXPECT_EQ(ctx.changeCapacity, kChangeListCapacity);
  EXPECT_EQ(ctx.editBatchCount, kEditBatchCount);
  ASSERT_NE(ctx.widthCache, nullptr);
  EXPECT_EQ(ctx.widthCache[0], kUnmeasuredWidth);
  EXPECT_EQ(ctx.widthCache[255], kUnmeasuredWidth);
  EXPECT_EQ(ctx.widthCacheWork, ctx.widthCache);
  EXPECT_EQ(ctx.positionsScratch[0], 0);
  ASSERT_EQ(InitNodeTable(&ctx), 0);
  TextFrame* frame = test::MakeFrame(1000, 1000);
  ASSERT_NE(frame, nullptr);
  test::FillFrame(frame, 3);
  // Hanging the frame into the context hands it over: DestroyEngineContext frees it and its lines
  // along with the context's own parts, as the block count below confirms.
  ctx.frames = frame;
  EXPECT_EQ(DestroyEngineContext(&ctx), 0);
  EXPECT_EQ(ctx.frames, nullptr);
  EXPECT_EQ(EngineBlockCount(), before);

  // Each failed part: the code, the switch off, and the end still frees what was made.
  for (int n = 1; n <= 4; ++n) {
    // With n from 1 to 4 the failure strikes one allocation later each time, so the context is
    // left with a different set of finished parts in each round.
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    EngineContext partial;
    EXPECT_EQ(InitEngineContext(&partial, nullptr), -3) << n;
    platform::ClearFaults();
    EXPECT_EQ(partial.composition, 0);
    EXPECT_EQ(DestroyEngineContext(&partial), 0);
    EXPECT_EQ(EngineBlockCount(), before) << n;
  }
}

// Gives each test a context that owns one tall frame, with helpers to reset and count the redraw
// marks.
class SnapshotTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    ASSERT_EQ(InitEngineContext(&m_ctx, nullptr), 0);
    m_frame = test::MakeFrame(2000, 30000);
    ASSERT_NE(m_frame, nullptr);
    m_ctx.frames = m_frame;
  }
  void TearDown() override {
    // The context goes first, before the base class takes down what its own SetUp made.
    DestroyEngineContext(&m_ctx);
    TextEngineTest::TearDown();
  }
  // Clears every flag of the frame and its lines as well as the update area, so that whatever is
  // found afterwards comes from the next invalidation alone.
  void ClearMarks() {
    for (TextLine* l = m_frame->firstLine; l; l = NextLine(l)) l->header.flags = 0;
    m_frame->updateArea = {};
    m_frame->header.flags = 0;
  }
  uint32_t Marked() const {
    uint32_t n = 0;
    for (const TextLine* l = m_frame->firstLine; l; l = NextLine(l))
      n += (l->header.flags & NODEFLAG_REDRAW) ? 1 : 0;
    return n;
  }

  EngineContext m_ctx;
  TextFrame* m_frame = nullptr;
};

TEST_F(SnapshotTest, FewerThan200LinesUseTheBufferAndMoreASeparateBlock) {
  // 199 is the largest number of lines that still goes into the shared buffer; the line added
  // later makes 200 and forces a block of its own.
  test::FillFrame(m_frame, 199);
  ASSERT_EQ(SnapshotFrameLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(TextEngine().snapshotInBuffer, 1);
  EXPECT_EQ(TextEngine().snapshot, TextEngine().snapshotBuffer);
  EXPECT_EQ(TextEngine().snapshotCount, 199);
  ASSERT_EQ(InvalidateChangedLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(TextEngine().snapshot, nullptr);

  test::AddLine(m_frame, 199 * 100 + 80);
  const uint32_t blocks = EngineBlockCount();
  ASSERT_EQ(SnapshotFrameLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(TextEngine().snapshotInBuffer, 0);
  EXPECT_NE(TextEngine().snapshot, TextEngine().snapshotBuffer);
  EXPECT_EQ(TextEngine().snapshotCount, 200);
  EXPECT_EQ(EngineBlockCount(), blocks + 1);
  // Comparing also ends the snapshot, so the separate block goes back to the pool here and the
  // count returns to its earlier value.
  ASSERT_EQ(InvalidateChangedLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(EngineBlockCount(), blocks);

  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(SnapshotFrameLines(&m_ctx, m_frame), -3);
  platform::ClearFaults();
  EXPECT_EQ(TextEngine().snapshotCount, 0);
  // Without a snapshot the whole frame is redrawn.
  ClearMarks();
  ASSERT_EQ(InvalidateChangedLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(m_frame->updateArea, (EngineRect{0, 0, 2000, 30000}));
}

TEST_F(SnapshotTest, OnlyWhatChangedIsMarked) {
  test::FillFrame(m_frame, 5);
  ClearMarks();
  // Unchanged: nothing marked, no area.
  ASSERT_EQ(SnapshotFrameLines(&m_ctx, m_frame), 0);
  ASSERT_EQ(InvalidateChangedLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(Marked(), 0u);
  EXPECT_EQ(m_frame->updateArea, EngineRect{});
  EXPECT_EQ(m_frame->header.flags & NODEFLAG_REDRAW, 0);

  // The last line removed: its old bounds alone.
  ASSERT_EQ(SnapshotFrameLines(&m_ctx, m_frame), 0);
  TextLine* last = GetFrameLastLine(m_frame);
  // The bounds are copied because the line is freed before the comparison. The area expected below
  // can therefore only come from values the snapshot kept itself.
  const EngineRect old = last->bounds;
  // Unlinking has to come before clearing and freeing, while the line's links still lead to its
  // neighbours.
  UnlinkNode(&last->header);
  ClearEngineNode(&last->header, kLineNodeSize);
  FreeEngineBlock(last);
  ASSERT_EQ(InvalidateChangedLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(Marked(), 0u);
  EXPECT_EQ(m_frame->updateArea, old);

  // The second line moved down by its offset: the old and the new area.
  ClearMarks();
  ASSERT_EQ(SnapshotFrameLines(&m_ctx, m_frame), 0);
  TextLine* second = NextLine(m_frame->firstLine);
  const EngineRect before = second->bounds;
  // Only the offset changes and the bounds stay as they are. The old and new positions together
  // keep left, top and width and are 30 taller.
  second->offset = 30;
  ASSERT_EQ(InvalidateChangedLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(Marked(), 1u);
  EXPECT_NE(second->header.flags & NODEFLAG_REDRAW, 0);
  EXPECT_EQ(m_frame->updateArea,
            (EngineRect{before.left, before.top, before.width, before.height + 30}));

  // A line added at the end is marked.
  ClearMarks();
  ASSERT_EQ(SnapshotFrameLines(&m_ctx, m_frame), 0);
  // Four lines are left after the removal, so the new one has index 4 and continues the spacing at
  // 480.
  TextLine* added = test::AddLine(m_frame, 4 * 100 + 80);
  ASSERT_EQ(InvalidateChangedLines(&m_ctx, m_frame), 0);
  EXPECT_EQ(Marked(), 1u);
  EXPECT_NE(added->header.flags & NODEFLAG_REDRAW, 0);
}

TEST(EngineRects, UnionLeavesOutEmptyRectanglesAndDoesNotWrap) {
  EngineRect out;
  // The right edge is 20 + 10 = 30 and the bottom edge 5 + 10 = 15, measured from the corner at 0,
  // 0.
  UnionRect({0, 0, 10, 10}, {20, 5, 10, 10}, out);
  EXPECT_EQ(out, (EngineRect{0, 0, 30, 15}));
  UnionRect({0, 0, 0, 10}, {20, 5, 10, 10}, out);
  EXPECT_EQ(out, (EngineRect{20, 5, 10, 10}));
  UnionRect({1, 2, 3, 4}, {20, 5, 10, 0}, out);
  EXPECT_EQ(out, (EngineRect{1, 2, 3, 4}));
  // With both rectangles empty the second one is returned as it is.
  UnionRect({0, 0, 0, 0}, {7, 7, 0, 0}, out);
  EXPECT_EQ(out, (EngineRect{7, 7, 0, 0}));
  // The true width is 4294967300, more than 32 bits hold, so it is capped at INT32_MAX while the
  // left edge stays exact.
  UnionRect({INT32_MIN, 0, 10, 10}, {INT32_MAX - 5, 0, 10, 10}, out);
  EXPECT_EQ(out.left, INT32_MIN);
  EXPECT_EQ(out.width, INT32_MAX);
}

}  // namespace
}  // namespace textengine
