/*
 * Checks the layout object and its engine context: what a layout creates and releases with and
 * without an owner, what it reports when a paragraph is freed, and how its timer, line count and
 * frame calls treat their arguments. A layout with an owner block makes a context, and paragraphs
 * and frames are created through that context. Freeing a paragraph runs the layout's hooks, which
 * record into globals that the tests reset first. Block counts taken before and after a layout's
 * life show whether it gave everything back.
 */
#include "textengine/layoutobject.h"

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "foundation/upcalls.h"
#include "platform/platform.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace textengine {
namespace {

using test::TextEngineTest;

using test::COwnerBlock;

class LayoutObjectTest : public TextEngineTest {};

TEST_F(LayoutObjectTest, OnlyALayoutWithAnOwnerHasAnEngineContext) {
  {
    CTextLayout plain;
    EXPECT_EQ(plain.Context(), nullptr);
    EXPECT_EQ(plain.m_owner, nullptr);
    EXPECT_EQ(plain.DirectionMode(), 1);
    EXPECT_EQ(plain.m_caretDrawing, 1);
    EXPECT_EQ(plain.m_selectionShown, 1);
    EXPECT_EQ(plain.m_selection, nullptr);
    EXPECT_EQ(plain.m_bounds, geometry::kEmptyBounds);
    EXPECT_EQ(plain.m_typingTimer, &CheckTextTimer);
    EXPECT_EQ(TextLayoutsExist(), 1);
  }
  // Taken before the layout exists. The inner scope destroys the layout before the count is
  // compared again.
  const uint32_t blocks = EngineBlockCount();
  COwnerBlock block;
  {
    CTextLayout layout(&block);
    ASSERT_NE(layout.Context(), nullptr);
    EXPECT_EQ(layout.Context()->owner, &layout);
    EXPECT_EQ(layout.Context()->composition, 1);
    EXPECT_EQ(layout.m_owner, &block);
    EXPECT_EQ(layout.m_editedBlock, &block);
    EXPECT_GT(EngineBlockCount(), blocks);
  }
  EXPECT_EQ(EngineBlockCount(), blocks);

  // A part that cannot be made leaves the context with composition off, and it still goes
  // with the layout.
  for (int n = 1; n <= 4; ++n) {
    // Makes a different pool allocation fail in each round. The context is there in all four
    // rounds, so callers must look at composition and not just at the pointer.
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    {
      CTextLayout layout(&block);
      // Cleared straight after construction, so that a pending failure cannot hit a later
      // allocation.
      platform::ClearFaults();
      ASSERT_NE(layout.Context(), nullptr);
      EXPECT_EQ(layout.Context()->composition, 0) << n;
    }
    EXPECT_EQ(EngineBlockCount(), blocks) << n;
  }
}

struct FreedReports {
  std::vector<geometry::BoundsL> areas;
  // Starts true and is cleared when the hook still sees a selection, so one bad call is enough to
  // fail the check.
  bool selectionSetAside = true;
  HWND window = 0;
  uint32_t hookValue = 0;
  std::vector<LayoutFeedback> feedback;
  CTextLayout* layout = nullptr;
};
// The hooks are lambdas without captures, so they have nowhere else to record.
FreedReports g_freed;

TEST_F(LayoutObjectTest, AFreedParagraphIsReportedByTheRunItEndsIn) {
  g_freed = {};
  COwnerBlock block;
  // Held by pointer because the test destroys the layout itself at the end, while the runs still
  // exist.
  auto layout = std::make_unique<CTextLayout>(&block);
  EngineContext* context = layout->Context();
  ASSERT_NE(context, nullptr);
  TextSelection shown;
  layout->m_selection = &shown;
  // Merely a value to recognise in the hook; no window is behind it.
  layout->m_editWindow = HWND(uintptr_t(0x55));
  layout->m_hookValue = 9;
  layout->m_objectAreaHook = [](HWND window, const geometry::BoundsL& bounds, int16_t flag,
                                uint32_t value) {
    EXPECT_EQ(flag, 1);
    g_freed.areas.push_back(bounds);
    g_freed.window = window;
    g_freed.hookValue = value;
    if (g_freed.layout->m_selection) g_freed.selectionSetAside = false;
  };
  layout->m_feedback = [](CTextLayout* l, int16_t kind, const LayoutFeedback& what) {
    EXPECT_EQ(l, g_freed.layout);
    EXPECT_EQ(kind, FEEDBACK_PARAGRAPH_FREED);
    g_freed.feedback.push_back(what);
  };
  // Must be set before a paragraph is freed, because the area hook reads the layout through it.
  // Later resets of the record put it back for the same reason.
  g_freed.layout = layout.get();

  CTextRun plain;
  plain.m_font = std::make_unique<graphics::FontRecord>();
  CTextRun placed;
  placed.m_objectFlags = RUNOBJ_PLACED;
  placed.m_symbol.Set(new document::CGroupSymbol(new document::CRectShape({0, 0, 1000, 400})));
  const geometry::BoundsL symbolBounds = placed.m_symbol.Get()->GetBounds();

  // The last run decides: the hook hears of the placed symbol's cached area, then of its own
  // bounds once the cache is stale; the selection is set aside only during the call.
  struct Case {
    uint16_t flags;
    geometry::BoundsL cached;
    geometry::BoundsL reported;
  };
  // The second case keeps a usable cached area but asks for remeasuring; the third has an all-zero
  // area, which counts as no cache. Both fall back to the symbol's bounds.
  for (const Case c : {Case{RUNOBJ_PLACED, {10, 20, 30, 40}, {10, 20, 30, 40}},
                       Case{RUNOBJ_PLACED | RUNOBJ_REMEASURE, {10, 20, 30, 40}, symbolBounds},
                       Case{RUNOBJ_PLACED, {0, 0, 0, 0}, symbolBounds}}) {
    placed.m_objectFlags = c.flags;
    placed.m_objectBounds = c.cached;
    ContentNode* p = CreateContentNode(context, &plain, nullptr, 0, 0);
    ASSERT_NE(p, nullptr);
    const TextCode codes[] = {{'a', 0, 10}, {15, 0, 0}};
    ASSERT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, codes, 2, 0), 0);
    // Gives the second code to the placed run, leaving 'a' in the plain one, so the two runs would
    // lead to different reports.
    ASSERT_EQ(SetCodeRunStyle(p->runs, p->runCount, p->runCapacity, 2, 1, 2, &placed), 0);
    ASSERT_EQ(p->runCount, 2);
    // The areas start afresh each round, while the feedback piles up to the three entries counted
    // after the loop.
    g_freed.areas.clear();
    FreeContentNode(context, p);
    ASSERT_EQ(g_freed.areas.size(), 1u);
    EXPECT_EQ(g_freed.areas[0], c.reported);
  }
  EXPECT_EQ(g_freed.window, layout->m_editWindow);
  EXPECT_EQ(g_freed.hookValue, 9u);
  EXPECT_TRUE(g_freed.selectionSetAside);
  // The pointer is back in place once the calls are over.
  EXPECT_EQ(layout->m_selection, &shown);
  ASSERT_EQ(g_freed.feedback.size(), 3u);
  EXPECT_EQ(g_freed.feedback[0].run, &placed);

  // A run without a placed symbol only feeds back its attributes; a position handed out in
  // the freed paragraph is forgotten, one in another paragraph kept.
  ContentNode* kept = CreateContentNode(context, &plain, nullptr, 0, 0);
  ContentNode* freed = CreateContentNode(context, &plain, nullptr, 0, 0);
  ASSERT_TRUE(kept && freed);
  context->handedOut.start.content = kept;
  context->handedOut.end.content = kept;
  context->drag.start.content = kept;
  // One end of the drag lies in each paragraph. Losing either would leave half a range, so both
  // ends are emptied below, while the handed-out pair, wholly in the kept paragraph, survives.
  context->drag.end.content = freed;
  g_freed = {.layout = layout.get()};
  FreeContentNode(context, freed);
  EXPECT_TRUE(g_freed.areas.empty());
  ASSERT_EQ(g_freed.feedback.size(), 1u);
  EXPECT_EQ(g_freed.feedback[0].run, &plain);
  EXPECT_EQ(g_freed.feedback[0].font, plain.m_font.get());
  EXPECT_EQ(context->handedOut.start.content, kept);
  EXPECT_EQ(context->drag.start.content, nullptr);
  EXPECT_EQ(context->drag.end.content, nullptr);

  // A layout going away reports nothing of the text it frees.
  TextFrame* frame = nullptr;
  ASSERT_EQ(CreateTextFrame(context, 1, &frame, 1000, 1000), 0);
  // Hangs the paragraph in a frame of the layout's context, so that destroying the layout has text
  // to free.
  SetChainContent(frame, kept);
  g_freed = {.layout = layout.get()};
  layout.reset();
  EXPECT_TRUE(g_freed.feedback.empty());
  EXPECT_TRUE(g_freed.areas.empty());
}

struct TimerCall {
  HWND window = 0;
  UINT id = 0;
  int calls = 0;
};
TimerCall g_timer;

TEST_F(LayoutObjectTest, TheTypingTimerReachesTheEditorThroughTheUpcalls) {
  g_timer = TimerCall{};
  CTextLayout layout;
  // Without an editor the timer does nothing.
  layout.m_typingTimer(HWND(0x1234), WM_TIMER, 51, 0);
  foundation::Upcalls calls{};
  calls.checkTextTimer = [](HWND window, UINT id) {
    g_timer.window = window;
    g_timer.id = id;
    ++g_timer.calls;
  };
  foundation::CScopedUpcalls scoped(calls);
  layout.m_typingTimer(HWND(0x1234), WM_TIMER, 51, 0);
  EXPECT_EQ(g_timer.calls, 1);
  EXPECT_EQ(g_timer.window, HWND(0x1234));
  EXPECT_EQ(g_timer.id, 51u);
}

TEST_F(LayoutObjectTest, LineCountsAndTheLayoutWord) {
  CTextLayout layout;
  TextFrame* frame = test::MakeFrame(1000, 1000);
  ASSERT_NE(frame, nullptr);
  test::FillFrame(frame, 3);
  // Without a layout, or with the last argument true, the answer is 1 whatever the frame holds;
  // otherwise its three lines are counted.
  EXPECT_EQ(GetTextLineCount(nullptr, frame, false), 1);
  EXPECT_EQ(GetTextLineCount(&layout, frame, true), 1);
  EXPECT_EQ(GetTextLineCount(&layout, frame, false), 3);
  FreeTextFrame(frame);

  EXPECT_EQ(SetLayoutWord(42, &layout), 42);
  EXPECT_EQ(layout.m_layoutWord, 42);
  // The value comes back even when there is no layout to store it in.
  EXPECT_EQ(SetLayoutWord(-3, nullptr), -3);
}

TEST_F(LayoutObjectTest, FrameCallsCheckTheirArguments) {
  COwnerBlock block;
  CTextLayout layout(&block);
  EngineContext* context = layout.Context();
  TextFrame* frame = nullptr;
  struct Size {
    int32_t width, height;
    int16_t result;
  };
  // Negative sizes give -7 and leave the pointer null, while 0 is accepted. The last case has to
  // succeed, because the rest of the test works on its frame.
  for (const Size s : {Size{-1, 10, -7}, Size{10, -1, -7}, Size{0, 0, 0}, Size{300, 200, 0}}) {
    frame = nullptr;
    EXPECT_EQ(CreateCheckedTextFrame(context, 9, &frame, s.width, s.height), s.result);
    EXPECT_EQ(frame != nullptr, s.result == 0);
  }
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 300);

  // Setting the alignment the frame already has does not mark it as changed; the 3 below does.
  EXPECT_EQ(SetFrameVerticalAlignment(context, frame, 0), 0);
  EXPECT_FALSE(frame->header.flags & FRAMEFLAG_VALIGN_CHANGED);
  EXPECT_EQ(SetFrameVerticalAlignment(context, frame, 3), 0);
  EXPECT_EQ(frame->verticalAlignment, 3);
  EXPECT_TRUE(frame->header.flags & FRAMEFLAG_VALIGN_CHANGED);

  int16_t flag = -1;
  frame->mode = FRAME_AUTO_WIDTH;
  EXPECT_EQ(IsFrameAutoHeight(context, frame, &flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(IsFrameAutoWidth(context, frame, &flag), 0);
  EXPECT_EQ(flag, 1);

  // Frames of another context are refused.
  TextFrame* stranger = test::MakeFrame(10, 10);
  EXPECT_EQ(SetFrameVerticalAlignment(context, stranger, 1), -4);
  EXPECT_EQ(stranger->verticalAlignment, 0);
  EXPECT_EQ(IsFrameAutoHeight(context, stranger, &flag), -4);
  EXPECT_EQ(IsFrameAutoWidth(context, stranger, &flag), -4);
  // Freed by hand, as it does not belong to the layout's context.
  FreeTextFrame(stranger);

  ContentNode* p = CreateContentNode(context, nullptr, nullptr, 0, 0);
  ASSERT_NE(p, nullptr);
  SetChainContent(frame, p);
  const TextCode codes[] = {{CODE_MARKER, 0, 0}, {'a', 0, 10}};
  ASSERT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, codes, 2, 0), 0);
  TextLine* line = CreateLine(p, frame, nullptr);
  ASSERT_NE(line, nullptr);
  struct Range {
    int32_t start, end;
    int16_t breakCode;
  };
  // The line's first code decides, and it must exist: an empty range at the marker gives 0, and so
  // does a start of 5 in a paragraph of two codes.
  for (const Range r : {Range{0, 2, 1}, Range{0, 0, 0}, Range{1, 2, 0}, Range{5, 9, 0}}) {
    line->start = r.start;
    line->end = r.end;
    EXPECT_EQ(IsBreakCodeLine(line), r.breakCode) << r.start << " " << r.end;
  }
}

}  // namespace
}  // namespace textengine
