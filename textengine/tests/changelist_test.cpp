/*
 * Checks the context's list of changed frames and its batch of edit entries. An operation resets
 * the change list, appends frames and terminates the list; an entry with a null frame marks the
 * end, and appending a frame again updates the entry it already has. Both arrays grow on demand
 * from the engine pool, so the tests also make an allocation fail and check that what was held
 * before is still intact.
 */
#include "textengine/changelist.h"

#include <vector>

#include "platform/platform.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textframe.h"

namespace textengine {
namespace {

class ChangeListTest : public test::TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    // No layout is passed: the change list and the edit batch are tested without one.
    ASSERT_EQ(InitEngineContext(&m_context, nullptr), 0);
  }
  void TearDown() override {
    DestroyEngineContext(&m_context);
    TextEngineTest::TearDown();
  }
  TextFrame* NewFrame(uintptr_t id) {
    TextFrame* frame = nullptr;
    // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in
    // a function that returns a pointer.
    EXPECT_EQ(CreateTextFrame(&m_context, id, &frame, 1000, 2000), 0);
    return frame;
  }
  EngineContext m_context;
};

TEST_F(ChangeListTest, AnEmptyListIsOneTerminator) {
  ASSERT_EQ(m_context.changeCapacity, kChangeListCapacity);
  // A stale pointer in the first entry shows that the null found below was really written.
  m_context.changeList[0].frame = reinterpret_cast<TextFrame*>(8);
  ResetChangeList(&m_context);
  ASSERT_EQ(TerminateChangeList(&m_context), 0);
  EXPECT_EQ(m_context.changeCount, 0);
  EXPECT_EQ(m_context.changeList[0].frame, nullptr);
  EXPECT_EQ(m_context.changeList[1].frame, nullptr);
}

TEST_F(ChangeListTest, EntriesDescribeTheFrameAndTheListGrowsPastTen) {
  std::vector<TextFrame*> frames;
  for (uintptr_t i = 0; i < 12; ++i) {
    frames.push_back(NewFrame(100 + i));
    // The argument goes 0, 1, 2 round the frames. Frame 2 gets 2 and so has the first line that is
    // marked below.
    test::FillFrame(frames.back(), uint32_t(i % 3));
  }
  MarkLine(frames[2]->firstLine, NODEFLAG_REDRAW, 0);
  AddFrameUpdateArea(frames[1], EngineRect{5, 6, 7, 8});
  ResetChangeList(&m_context);
  for (TextFrame* f : frames) ASSERT_EQ(AppendChangedFrame(&m_context, f), 0);
  ASSERT_EQ(TerminateChangeList(&m_context), 0);
  // Twelve entries need at least thirteen places, because the terminator takes one too.
  EXPECT_GT(m_context.changeCapacity, 12);
  EXPECT_EQ(m_context.changeCount, 12);
  for (size_t i = 0; i < frames.size(); ++i) {
    const FrameChange& e = m_context.changeList[i];
    EXPECT_EQ(e.frame, frames[i]);
    EXPECT_EQ(e.frameId, 100 + i);
    EXPECT_EQ(e.width, 1000);
    EXPECT_EQ(e.height, 2000);
    EngineRect bounds;
    // The bounds are worked out afresh and compared with both copies: appending stores them in the
    // entry and in the frame.
    GetFrameTextBounds(&m_context, frames[i], &bounds);
    EXPECT_EQ(e.textBounds, bounds);
    EXPECT_EQ(frames[i]->textBounds, bounds);
    EXPECT_EQ(e.continues, TextContinues(frames[i]));
    EXPECT_EQ(e.extraPresent, 0);
  }
  EXPECT_EQ(m_context.changeList[12].frame, nullptr);
  EXPECT_EQ(m_context.changeList[1].updateArea, (EngineRect{5, 6, 7, 8}));
  // The lines marked for redraw join the new area and lose their marks.
  EXPECT_EQ(m_context.changeList[2].newArea, LineArea(*frames[2]->firstLine));
  EXPECT_FALSE(frames[2]->firstLine->header.flags & NODEFLAG_REDRAW);
  EXPECT_EQ(IsFrameInChangeList(&m_context, frames[5]), 1);

  ChangeExtra extra{2, 3, EngineRect{1, 2, 3, 4}};
  EXPECT_EQ(SetChangeExtra(&m_context, frames[4], extra), 0);
  EXPECT_EQ(m_context.changeList[4].extraPresent, 1);
  EXPECT_EQ(m_context.changeList[4].extra.lastLine, 3);
  TextFrame* other = NewFrame(999);
  // A frame that is not on the list is answered with 1 and is not added by the call.
  EXPECT_EQ(SetChangeExtra(&m_context, other, extra), 1);
  EXPECT_EQ(IsFrameInChangeList(&m_context, other), 0);

  // A new operation starts an empty list.
  ResetChangeList(&m_context);
  // The reset alone already ends the list; no call to TerminateChangeList is needed before it can
  // be searched.
  EXPECT_EQ(m_context.changeList[0].frame, nullptr);
  EXPECT_EQ(IsFrameInChangeList(&m_context, frames[0]), 0);
}

TEST_F(ChangeListTest, AListThatCannotGrowStaysTerminated) {
  ResetChangeList(&m_context);
  // The nine frames share the id 1 and still get nine entries, so entries are matched by frame and
  // not by id.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(AppendChangedFrame(&m_context, NewFrame(1)), 0);
  // The frame is made before the fault is set, so that the allocation that fails is the one made
  // by the append.
  TextFrame* frame = NewFrame(2);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(AppendChangedFrame(&m_context, frame), ENGINE_NO_MEMORY);
  platform::ClearFaults();
  EXPECT_EQ(m_context.changeCount, 9);
  EXPECT_EQ(m_context.changeList[9].frame, nullptr);
}

TEST_F(ChangeListTest, TheEditBatchGrowsByFourAndResetsEveryEntry) {
  ASSERT_EQ(m_context.editBatchCount, kEditBatchCount);
  auto* text = reinterpret_cast<ContentNode*>(0x10);
  auto* style = reinterpret_cast<CTextRun*>(0x20);
  // Start is twice the paragraph number, so the two fields cannot be swapped unnoticed. The text
  // and style pointers are bare markers and lead to no objects.
  for (int32_t i = 0; i < 9; ++i) ASSERT_EQ(AddBatchEntry(&m_context, text, i, 2 * i, style), 0);
  EXPECT_EQ(m_context.editBatchUsed, 9);
  EXPECT_EQ(m_context.editBatchCount, 12);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(m_context.editBatch[i].paragraphNumber, i);
    EXPECT_EQ(m_context.editBatch[i].start, 2 * i);
    EXPECT_EQ(m_context.editBatch[i].reserved, 0);
  }
  // Fills the batch to its 12 places, so the next entry has to allocate.
  for (int32_t i = 9; i < 12; ++i) ASSERT_EQ(AddBatchEntry(&m_context, text, i, 0, nullptr), 0);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(AddBatchEntry(&m_context, text, 12, 0, style), ENGINE_NO_MEMORY);
  platform::ClearFaults();
  EXPECT_EQ(m_context.editBatchUsed, 12);
  ResetEditBatch(&m_context);
  EXPECT_EQ(m_context.editBatchUsed, 0);
  // The loop includes the index editBatchCount itself: the array has one entry beyond its count,
  // and the reset clears that one too.
  for (int32_t i = 0; i <= m_context.editBatchCount; ++i) {
    EXPECT_EQ(m_context.editBatch[i].text, nullptr);
    EXPECT_EQ(m_context.editBatch[i].style, nullptr);
  }
}

TEST_F(ChangeListTest, AFrameEnteredTwiceKeepsOneEntryWithBothChanges) {
  TextFrame* a = NewFrame(1);
  TextFrame* b = NewFrame(2);
  test::FillFrame(a, 3);
  ResetChangeList(&m_context);
  MarkLine(a->firstLine, NODEFLAG_REDRAW, 0);
  ASSERT_EQ(AppendChangedFrame(&m_context, a), 0);
  // With b entered in between, a is no longer the last entry when it comes again, so the whole
  // list has to be searched.
  ASSERT_EQ(AppendChangedFrame(&m_context, b), 0);
  ASSERT_EQ(SetChangeExtra(&m_context, a, ChangeExtra{1, 2, EngineRect{0, 0, 5, 5}}), 0);
  // Appending took the mark off the first line, so only the last line is marked now. The first
  // line's area can reach the final newArea only from the existing entry.
  MarkLine(GetFrameLastLine(a), NODEFLAG_REDRAW, 0);
  a->width = 4321;
  ASSERT_EQ(AppendChangedFrame(&m_context, a), 0);
  ASSERT_EQ(TerminateChangeList(&m_context), 0);
  EXPECT_EQ(m_context.changeCount, 2);
  EXPECT_EQ(m_context.changeList[0].frame, a);
  EXPECT_EQ(m_context.changeList[1].frame, b);
  EXPECT_EQ(m_context.changeList[2].frame, nullptr);
  // The size is refreshed by the second append, while the extra set between the two appends is
  // kept.
  EXPECT_EQ(m_context.changeList[0].width, 4321);
  EXPECT_EQ(m_context.changeList[0].extraPresent, 1);
  EngineRect both;
  UnionRect(LineArea(*a->firstLine), LineArea(*GetFrameLastLine(a)), both);
  EXPECT_EQ(m_context.changeList[0].newArea, both);
}

}  // namespace
}  // namespace textengine
