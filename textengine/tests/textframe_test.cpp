/*
 * Checks text frames: their creation and modes, the chains they form, the lines they hold and the
 * areas they ask to have repainted. Frames hang in two structures at once, the context's list of
 * frames and the chain through which one text flows. The frames of a chain share one content
 * pointer, and each line points back to its paragraph. Several tests compare EngineBlockCount
 * before and after, so that a region or paragraph left behind shows up as a difference.
 */
#include "textengine/textframe.h"

#include <vector>

#include "platform/platform.h"
#include "textengine/bandregion.h"
#include "textengine/enginepool.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textcode.h"

namespace textengine {
namespace {

using test::AddLine;
using test::TextEngineTest;

// Gives each test a context of its own, set up after the base fixture and destroyed before it.
class TextFrameTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    ASSERT_EQ(InitEngineContext(&m_context, nullptr), 0);
  }
  void TearDown() override {
    DestroyEngineContext(&m_context);
    TextEngineTest::TearDown();
  }
  TextFrame* NewFrame(int32_t width = 1000, int32_t height = 2000) {
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_context, 77, &frame, width, height), 0);
    return frame;
  }
  // Frames linked into one chain in the order given.
  static void Chain(const std::vector<TextFrame*>& frames) {
    // Hangs each frame directly behind the one before it, so an empty or one-element list links
    // nothing.
    for (size_t i = 1; i < frames.size(); ++i)
      InsertNodesAfter(&frames[i - 1]->header, &frames[i]->header);
  }
  EngineContext m_context;
};

TEST_F(TextFrameTest, NewFramesTakeTheirFieldsAndJoinTheHeadOfTheList) {
  // The default has to be set first, since a new frame takes it over when it is created.
  SetFrameDefault(&m_context, 42);
  TextFrame* first = NewFrame(300, 400);
  TextFrame* second = NewFrame();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->header.kind, NODE_FRAME);
  EXPECT_EQ(first->header.size, kFrameNodeSize);
  EXPECT_EQ(first->field3, 3);
  EXPECT_EQ(first->field1, 1);
  EXPECT_EQ(first->width, 300);
  EXPECT_EQ(first->height, 400);
  EXPECT_EQ(first->defaultValue, 42);
  EXPECT_EQ(first->frameId, 77u);
  EXPECT_EQ(first->chainIndex, 0);
  EXPECT_EQ(first->content, nullptr);
  EXPECT_EQ(m_context.frames, second);
  EXPECT_EQ(second->nextInContext, first);
  EXPECT_EQ(FindTextFrame(&m_context, first), first);

  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // Starts as a non-null value, so the null found afterwards shows that the failed call cleared
  // it.
  TextFrame* none = reinterpret_cast<TextFrame*>(1);
  EXPECT_EQ(CreateTextFrame(&m_context, 1, &none, 10, 10), -3);
  platform::ClearFaults();
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(m_context.frames, second);
  EXPECT_EQ(CreateTextFrame(nullptr, 1, &none, 10, 10), -7);
}

TEST_F(TextFrameTest, ModesKeepRegionKindsAndAutoSizeBitsApart) {
  TextFrame* frame = NewFrame();
  const uint32_t blocks = EngineBlockCount();
  struct Step {
    uint8_t set;
    uint16_t mode;
  };
  frame->mode = FRAME_AUTO_SIZE;
  // The steps build on each other, as the mode is carried over. A region or shape kind drops the
  // auto-size bits, and an auto-size bit drops the kind. Height then width add up to 0x10 + 0x20 =
  // 0x30. The values 0x07 and 0x40 leave the mode as it was.
  for (const Step s :
       {Step{FRAME_REGION, 0x04}, Step{FRAME_AUTO_HEIGHT, 0x10}, Step{FRAME_AUTO_WIDTH, 0x30},
        Step{0x07, 0x30}, Step{0x40, 0x30}, Step{FRAME_FIXED, 0x00}, Step{FRAME_SHAPE, 0x01},
        Step{FRAME_AUTO_WIDTH, 0x20}}) {
    frame->modeWord = 9;
    if (s.set == FRAME_AUTO_HEIGHT) {
      // The region the frame holds in mode 4 goes with it.
      frame->region = CreateBandRegion(kTextBandHeight);
      frame->regionParameter = 5;
    }
    SetFrameMode(frame, s.set);
    EXPECT_EQ(frame->mode, s.mode) << int(s.set);
    if (s.set == FRAME_AUTO_HEIGHT) {
      EXPECT_EQ(frame->region, nullptr);
      EXPECT_EQ(frame->regionParameter, 0);
    }
  }
  // The region created in the loop was released by the mode change, not merely unhooked from the
  // frame.
  EXPECT_EQ(EngineBlockCount(), blocks);
  // A point array is not taken for a band region when the kind changes.
  SetFrameMode(frame, FRAME_SHAPE);
  // In shape mode the pointer leads to plain bytes. The old mode must decide how they are freed,
  // before the new one is stored.
  frame->region = AllocEngineBytes(50);
  SetFrameMode(frame, FRAME_REGION);
  EXPECT_EQ(frame->region, nullptr);
  EXPECT_EQ(EngineBlockCount(), blocks);
  frame->region = CreateBandRegion(kTextBandHeight);
  ClearFrameModeBits(frame, 0x04);
  EXPECT_EQ(frame->mode, 0);
  frame->mode = FRAME_REGION;  // freed with the frame
}

TEST_F(TextFrameTest, SizesReportWhetherTheyChanged) {
  TextFrame* frame = NewFrame(100, 200);
  // 0 means the size was already so, 1 that it changed. Setting the width alone keeps the height
  // of 250.
  EXPECT_EQ(StoreFrameSize(frame, 100, 200), 0);
  EXPECT_EQ(StoreFrameSize(frame, 100, 250), 1);
  EXPECT_EQ(SetFrameWidth(frame, 100), 0);
  EXPECT_EQ(SetFrameWidth(frame, 101), 1);
  EXPECT_EQ(frame->width, 101);
  EXPECT_EQ(frame->height, 250);
}

TEST_F(TextFrameTest, BoundsUniteTheLinesAndCountAnEmptyLineOneHigh) {
  TextFrame* frame = NewFrame();
  EngineRect bounds{1, 2, 3, 4};
  // Without lines the result is an empty rectangle, written over what the caller had there.
  EXPECT_EQ(GetFrameTextBounds(&m_context, frame, &bounds), 0);
  EXPECT_EQ(bounds, (EngineRect{0, 0, 0, 0}));
  TextLine* empty = CreateLine(nullptr, frame, nullptr);
  empty->bounds = EngineRect{10, 30, 200, 0};
  EXPECT_EQ(GetFrameTextBounds(&m_context, frame, &bounds), 0);
  EXPECT_EQ(bounds, (EngineRect{10, 30, 200, 1}));
  TextLine* line = AddLine(frame, 180);
  // The line covers 100 to 200 and the offset moves it to 150 to 250. United with the empty line
  // at 30 that is 250 - 30 = 220 high.
  line->offset = 50;
  EXPECT_EQ(GetFrameTextBounds(&m_context, frame, &bounds), 0);
  EXPECT_EQ(bounds, (EngineRect{0, 30, 500, 120 + 100}));
  // This frame was never entered in the context's list, so it is refused with -4.
  TextFrame stranger{};
  EXPECT_EQ(GetFrameTextBounds(&m_context, &stranger, &bounds), -4);
}

TEST_F(TextFrameTest, ChainsAreNumberedAndWalkedAcrossFramesWithLines) {
  TextFrame* a = NewFrame();
  TextFrame* b = NewFrame();
  TextFrame* c = NewFrame();
  TextFrame* d = NewFrame();
  Chain({a, b, c, d});
  // Numbering starts from the head of the chain, whichever frame is passed in.
  RenumberChain(c);
  EXPECT_EQ(a->chainIndex, 0);
  EXPECT_EQ(d->chainIndex, 3);
  EXPECT_EQ(IsFrameInChain(d, a), 1);
  EXPECT_EQ(IsFrameInChain(a, NewFrame()), 0);
  TextLine* a1 = AddLine(a, 80);
  TextLine* a2 = AddLine(a, 180);
  TextLine* c1 = AddLine(c, 80);
  // b has no lines and is passed over; the line walks below cross it in the same way.
  EXPECT_EQ(NextFrameWithLines(a), c);
  EXPECT_EQ(PrevFrameWithLines(d), c);
  EXPECT_EQ(PrevFrameWithLines(a), nullptr);
  EXPECT_EQ(NextLineInChain(a1), a2);
  EXPECT_EQ(NextLineInChain(a2), c1);
  EXPECT_EQ(NextLineInChain(c1), nullptr);
  EXPECT_EQ(PrevLineInChain(c1), a2);
  TextLine* before = CreateLineBefore(nullptr, a, a1);
  EXPECT_EQ(a->firstLine, before);
  EXPECT_EQ(PrevLineInChain(a1), before);
  // Only the address matters here. It is set through b and must reach the whole chain, and it is
  // taken out again below before cleanup could treat it as a paragraph.
  ContentNode* content = reinterpret_cast<ContentNode*>(&m_context);
  SetChainContent(b, content);
  EXPECT_EQ(a->content, content);
  EXPECT_EQ(d->content, content);
  SetChainContent(b, nullptr);
  // Discarding a frame takes it out of its chain as well.
  EXPECT_EQ(DiscardFrame(&m_context, b), 0);
  EXPECT_EQ(NextFrameInChain(a), c);
  EXPECT_EQ(FindTextFrame(&m_context, b), nullptr);
  // The first call removed the frame from the context, so a second one no longer finds it.
  EXPECT_EQ(DiscardFrame(&m_context, b), -4);
}

TEST_F(TextFrameTest, UpdateAreasCollectWhatMustBeRepainted) {
  TextFrame* frame = NewFrame();
  AddFrameUpdateArea(frame, EngineRect{0, 0, 10, 10});
  AddFrameUpdateArea(frame, EngineRect{20, 5, 10, 10});
  EXPECT_EQ(frame->updateArea, (EngineRect{0, 0, 30, 15}));
  EXPECT_TRUE(frame->header.flags & NODEFLAG_REDRAW);

  TextLine* line = AddLine(frame, 80);
  frame->updateArea = EngineRect{};
  // An offset equal to the present one changes nothing and asks for no repaint.
  EXPECT_EQ(SetLineOffset(line, 0), 0);
  EXPECT_EQ(frame->updateArea, (EngineRect{}));
  // Moving a line repaints where it was and where it goes.
  EXPECT_EQ(SetLineOffset(line, 300), 0);
  EXPECT_EQ(frame->updateArea, (EngineRect{0, 0, 500, 400}));
  // The second area, 600 to 610 across, is united with the first on collection, which also clears
  // the redraw flags of the frame and its line.
  frame->secondArea = EngineRect{600, 0, 10, 10};
  EngineRect collected;
  CollectFrameUpdateArea(frame, &collected);
  EXPECT_EQ(collected, (EngineRect{0, 0, 610, 400}));
  EXPECT_FALSE(line->header.flags & NODEFLAG_REDRAW);
  EXPECT_FALSE(frame->header.flags & NODEFLAG_REDRAW);

  int visited = 0;
  auto count = [](EngineContext*, TextLine*, uintptr_t value) { ++*reinterpret_cast<int*>(value); };
  AddLine(frame, 1080);
  // The first line now lies from 300 to 400, so this rectangle from 900 to 910 falls between the
  // two lines.
  EXPECT_EQ(WalkLinesInRect(&m_context, frame, EngineRect{0, 900, 10, 10}, count,
                            reinterpret_cast<uintptr_t>(&visited)),
            0);
  EXPECT_EQ(visited, 0);  // the second line lies from 1000 to 1100
  EXPECT_EQ(WalkLinesInRect(&m_context, frame, EngineRect{0, 1050, 10, 10}, count,
                            reinterpret_cast<uintptr_t>(&visited)),
            0);
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(WalkFrameLines(&m_context, frame, count, reinterpret_cast<uintptr_t>(&visited)), 0);
  // One visit from the rectangle walk plus both lines from the full walk.
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(frame->updateArea, (EngineRect{}));
  EngineRect range;
  // Lines are counted from 1, so 2 to 2 is the second line alone.
  GetLineRangeBounds(frame, 2, 2, &range);
  EXPECT_EQ(range, (EngineRect{0, 1000, 500, 100}));
}

TEST_F(TextFrameTest, AutoSizedFramesTakeTheSizeOfTheirText) {
  TextFrame* frame = NewFrame(1000, 2000);
  // An auto width takes the widest line, 700, from the width field and not from the bounds. An
  // auto height gives 180, where the last line was placed, not 200, where its bounds end.
  // Directions that are not automatic keep the frame's own size.
  AddLine(frame, 80)->width = 700;
  AddLine(frame, 180)->width = 300;
  struct Case {
    uint16_t mode;
    EngineRect extent;
  };
  for (const Case c :
       {Case{FRAME_FIXED, {0, 0, 1000, 2000}}, Case{FRAME_REGION, {0, 0, 1000, 2000}},
        Case{FRAME_AUTO_HEIGHT, {0, 0, 1000, 180}}, Case{FRAME_AUTO_WIDTH, {0, 0, 700, 2000}},
        Case{FRAME_AUTO_SIZE, {0, 0, 700, 180}}}) {
    frame->mode = c.mode;
    EngineRect extent;
    EXPECT_EQ(GetFrameExtent(&m_context, frame, &extent), 0);
    EXPECT_EQ(extent, c.extent) << c.mode;
  }
  frame->mode = FRAME_FIXED;
}

TEST_F(TextFrameTest, FreeingAFrameReleasesTheRegionItOwns) {
  const uint32_t blocks = EngineBlockCount();
  TextFrame* frame = NewFrame();
  SetFrameMode(frame, FRAME_REGION);
  frame->region = CreateBandRegion(kTextBandHeight);
  AddLine(frame, 80);
  // The frame leaves the context's list first; otherwise the list would still lead to it after it
  // is freed.
  UnlinkFrameFromContext(&m_context, frame);
  FreeTextFrame(frame);
  EXPECT_EQ(EngineBlockCount(), blocks);
}

// A paragraph of the given codes.
ContentNode* Paragraph(EngineContext* context, ContentNode* previous, const char* text) {
  // Returns null if the node or its codes cannot be made. Passing the paragraph before links the
  // new one behind it.
  ContentNode* node = CreateContentNode(context, nullptr, previous, 0, 0);
  if (!node) return nullptr;
  std::vector<TextCode> codes;
  // Going through uint8_t keeps a character above 127 from being sign-extended into a different
  // 16-bit code.
  for (const char* c = text; *c; ++c) codes.push_back(TextCode{uint16_t(uint8_t(*c)), 0, 100});
  if (InsertCodeRange(node->codes, node->codeCount, node->codeCapacity, codes.data(),
                      int32_t(codes.size()), 0) != 0)
    return nullptr;
  return node;
}

TEST_F(TextFrameTest, FreeingAParagraphsFirstLineHandsItOnAcrossTheChain) {
  TextFrame* a = NewFrame();
  TextFrame* b = NewFrame();
  Chain({a, b});
  ContentNode* p = Paragraph(&m_context, nullptr, "hello world");
  SetChainContent(a, p);
  TextLine* first = AddLine(a, 80);
  TextLine* second = AddLine(b, 80);
  // The paragraph runs from a line in a to a line in b, so its first line has a successor in
  // another frame.
  first->content = second->content = p;
  p->firstLine = first;
  a->updateArea = EngineRect{};
  FreeLine(first);
  EXPECT_EQ(p->firstLine, second);
  EXPECT_EQ(a->firstLine, nullptr);
  EXPECT_EQ(a->updateArea, (EngineRect{0, 0, 500, 100}));
  // Freeing a frame's lines clears the pointers of paragraphs that start on them.
  TextLine* again = AddLine(a, 80);
  again->content = p;
  p->firstLine = again;
  again->bounds.height = 0;
  a->updateArea = EngineRect{};
  // Unlike FreeLine, this does not pass the paragraph on to its line in b: firstLine becomes null.
  // The line of height 0 still leaves an area one high to repaint.
  FreeFrameLines(a, true);
  EXPECT_EQ(p->firstLine, nullptr);
  EXPECT_EQ(a->firstLine, nullptr);
  EXPECT_EQ(a->updateArea, (EngineRect{0, 0, 500, 1}));
}

TEST_F(TextFrameTest, TextContinuesWhileAParagraphOrAFrameWithLinesFollows) {
  TextFrame* a = NewFrame();
  TextFrame* b = NewFrame();
  Chain({a, b});
  ContentNode* p1 = Paragraph(&m_context, nullptr, "one");
  ContentNode* p2 = Paragraph(&m_context, p1, "two");
  SetChainContent(a, p1);
  EXPECT_EQ(TextContinues(a), 1);  // the first frame, with content, not composed yet
  // b shares the content and has no lines either, but it is not the first frame, so nothing
  // continues from it.
  EXPECT_EQ(TextContinues(b), 0);
  TextLine* line = AddLine(a, 80);
  line->content = p1;
  line->paragraphEnd = 0;
  EXPECT_EQ(TextContinues(a), 1);  // the paragraph goes on
  line->paragraphEnd = 1;
  EXPECT_EQ(TextContinues(a), 1);  // another paragraph follows
  line->content = p2;
  EXPECT_EQ(TextContinues(a), 0);  // the last paragraph ended
  AddLine(b, 80)->content = p2;
  SetChainContent(a, nullptr);
  TextFrame* empty = NewFrame();
  Chain({b, empty});
  EXPECT_EQ(TextContinues(empty), 0);
  FreeFrameLines(a, false);
  SetChainContent(a, p1);
  // Asked for the second paragraph, the search still returns the head of the chain whose content
  // leads to it.
  EXPECT_EQ(FindChainOfContent(&m_context, p2), a);
  // Releasing through any frame of the chain clears the content pointer of the others, and the
  // lines that remain lose theirs too.
  EXPECT_EQ(ReleaseChainContent(&m_context, b), 0);
  EXPECT_EQ(a->content, nullptr);
  EXPECT_EQ(b->firstLine->content, nullptr);
  EXPECT_EQ(TextContinues(a), 1);  // no lines and no content, but a later frame has lines
}

TEST_F(TextFrameTest, HyphensAndStylesAreReadFromTheLinesCodes) {
  TextFrame* frame = NewFrame();
  ContentNode* p = Paragraph(&m_context, nullptr, "well-known ab");
  SetChainContent(frame, p);
  TextLine* line = AddLine(frame, 80);
  line->content = p;
  struct Case {
    int32_t start, end;
    int16_t hyphen;
  };
  // The hyphen is code 4, so only a line ending at 5 has it last. An empty line and an end of 99,
  // past the 13 codes, both give 0.
  for (const Case c :
       {Case{0, 5, 1}, Case{0, 4, 0}, Case{5, 11, 0}, Case{0, 0, 0}, Case{0, 99, 0}}) {
    line->start = c.start;
    line->end = c.end;
    EXPECT_EQ(LineEndsWithHyphen(line), c.hyphen) << c.end;
  }
  // Code 12 is the final "b". A flagged hyphen point at the end of the line counts like a written
  // hyphen.
  p->codes[12].flags = CODEFLAG_HYPHEN_POINT;
  line->end = 13;
  EXPECT_EQ(LineEndsWithHyphen(line), 1);
  EXPECT_EQ(GetLineStyle(line), nullptr);  // the paragraph's run has no style
}

TEST_F(TextFrameTest, DestroyingTheContextFreesEveryChainsContent) {
  EngineContext context;
  ASSERT_EQ(InitEngineContext(&context, nullptr), 0);
  // Taken after the context is set up, so the count covers only the frames, lines and paragraphs
  // made below.
  const uint32_t blocks = EngineBlockCount();
  TextFrame* a = nullptr;
  TextFrame* b = nullptr;
  ASSERT_EQ(CreateTextFrame(&context, 1, &a, 100, 100), 0);
  ASSERT_EQ(CreateTextFrame(&context, 2, &b, 100, 100), 0);
  Chain({a, b});
  ContentNode* p = Paragraph(&context, nullptr, "text");
  // This paragraph is reached only through p, so it must be freed by following the chain of
  // paragraphs.
  Paragraph(&context, p, "more");
  SetChainContent(a, p);
  AddLine(b, 80)->content = p;
  EXPECT_GT(EngineBlockCount(), blocks);
  // Both frames share the content, which must be freed once and not once for each frame.
  DestroyAllFrames(&context);
  EXPECT_EQ(context.frames, nullptr);
  EXPECT_EQ(EngineBlockCount(), blocks);
  DestroyEngineContext(&context);
}

}  // namespace
}  // namespace textengine
