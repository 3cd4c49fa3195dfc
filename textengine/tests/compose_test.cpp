/*
 * Checks how paragraphs are broken into lines and placed in frames, by composing small texts and
 * reading back line ranges, positions and flags. A test builds frames, links them with Chain where
 * text should flow on, adds paragraphs to the first and calls ComposeChain; some then alter a
 * frame or its text and compose again to see which lines are reused, marked or freed. In the plain
 * style a character takes 100, the font size is 1000 and baselines lie 1200 apart, which gives
 * most expected numbers. EngineBlockCount shows whether lines were allocated or released.
 */
#include "textengine/compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testkit/cpuclock.h"
#include "textengine/coderuns.h"
#include "textengine/curveexpand.h"
#include "textengine/enginepool.h"
#include "textengine/tests/composefixture.h"
#include "textengine/tests/regionfixture.h"

namespace textengine::test {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

class ComposeTest : public ComposeFixture {
 protected:
  // Wipes whole flag words, not just the redraw bit, and empties the update area, so that marks
  // found later come from the next step alone.
  void ClearMarks(TextFrame* frame) {
    frame->header.flags = 0;
    frame->updateArea = EngineRect{};
    for (TextLine* line : LinesOf(frame)) line->header.flags = 0;
  }
};

TEST_F(ComposeTest, AParagraphFillsLinesFromTheTopOneLeadingApart) {
  TextFrame* frame = NewFrame(1000, 5000);
  ContentNode* p = AddParagraph(frame, "aaa bbb ccc ddd");
  ASSERT_EQ(ComposeChain(frame), 0);
  // "aaa bbb ccc" would need 1100 of the 1000 available, so the line breaks after the second
  // space. That space belongs to the line's range but not to its width: 8 codes, yet 700 below.
  EXPECT_EQ(Ranges(frame), (Strings{"0-8", "8-15"}));
  // The first baseline lies at the font size below the top.
  EXPECT_EQ(Ys(frame), (Ints{1000, 2200}));
  const auto lines = LinesOf(frame);
  EXPECT_EQ(p->firstLine, lines[0]);
  EXPECT_EQ(lines[0]->paragraphEnd, 0);
  EXPECT_EQ(lines[1]->paragraphEnd, 1);
  EXPECT_EQ(lines[0]->lineNumber, 0);
  EXPECT_EQ(lines[1]->lineNumber, 1);
  EXPECT_EQ(lines[0]->width, 700);
  // Top and bottom are measured from the baseline: 963 above it and 378 below.
  EXPECT_EQ(lines[0]->top, 1000 - 963);
  EXPECT_EQ(lines[0]->bottom, 1000 + 378);
  EXPECT_EQ(lines[0]->lineStyle, m_style);
  EXPECT_EQ(lines[0]->spanWidth, 1000);
  EXPECT_FALSE(p->header.flags & NODEFLAG_CHANGED);
  EXPECT_EQ(LastLineOfParagraph(p), lines[1]);
  // Position 8 is both the end of the first line and the start of the second, and the earlier line
  // is returned. 16 lies past the paragraph's 15 codes and finds none.
  EXPECT_EQ(FindLineContaining(p, 8), lines[0]);
  EXPECT_EQ(FindLineContaining(p, 9), lines[1]);
  EXPECT_EQ(FindLineContaining(p, 16), nullptr);
}

TEST_F(ComposeTest, RecomposingAnUnchangedParagraphReusesItsLinesUnmarked) {
  TextFrame* frame = NewFrame(1000, 5000);
  AddParagraph(frame, "aaa bbb ccc ddd");
  AddParagraph(frame, "eee fff");
  ASSERT_EQ(ComposeChain(frame), 0);
  const auto before = LinesOf(frame);
  ASSERT_EQ(before.size(), 3u);
  // The first composition leaves its own marks, which would hide whether the second one sets any.
  ClearMarks(frame);
  const uint32_t blocks = EngineBlockCount();
  ASSERT_EQ(ComposeChain(frame), 0);
  // The same line pointers and an unchanged block count show that the lines were kept and not
  // built again.
  EXPECT_EQ(LinesOf(frame), before);
  EXPECT_EQ(EngineBlockCount(), blocks);
  EXPECT_FALSE(frame->header.flags & NODEFLAG_REDRAW);
  for (TextLine* line : LinesOf(frame)) EXPECT_FALSE(line->header.flags & NODEFLAG_REDRAW);
  EXPECT_EQ(frame->updateArea, EngineRect{});

  // A longer first paragraph moves the second one down: its line is reused and marked.
  ContentNode* p = frame->content;
  std::vector<TextCode> more;
  for (char c : std::string(" ggg hhh"))
    more.push_back(TextCode{uint8_t(c), 0, c == ' ' ? 0 : kCharWidth});
  // The eight codes go in at the end of the paragraph, which grows from 15 to 23 codes and from
  // two lines to three.
  ASSERT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, more.data(), 8, p->codeCount),
            0);
  ASSERT_EQ(ComposeChain(frame), 0);
  EXPECT_EQ(Ranges(frame), (Strings{"0-8", "8-16", "16-23", "0-7"}));
  EXPECT_EQ(Ys(frame), (Ints{1000, 2200, 3400, 4600}));
  const auto after = LinesOf(frame);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[3], before[2]);
  EXPECT_FALSE(after[0]->header.flags & NODEFLAG_REDRAW);
  // This line is the same object as before, but it now runs from 8 to 16 instead of 15 and no
  // longer ends the paragraph, so it is marked. The first line did not change and stays unmarked.
  EXPECT_TRUE(after[1]->header.flags & NODEFLAG_REDRAW);
  EXPECT_TRUE(after[3]->header.flags & NODEFLAG_REDRAW);
  EXPECT_TRUE(frame->header.flags & NODEFLAG_REDRAW);
}

TEST_F(ComposeTest, TheNextParagraphStartsBelowTheFrameThePreviousEndedIn) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 5000);
  Chain({a, b});
  CTextRun* spaced = MakeStyle(1000);
  spaced->m_paragraph->spaceBefore = 500;
  m_style->m_paragraph->spaceAfter = 300;
  ContentNode* p = AddParagraph(a, "aaa bbb ccc ddd eee");
  ContentNode* q = AddParagraph(a, "fff", spaced);
  ASSERT_EQ(ComposeChain(a), 0);
  // Baselines at 1000 and 2200 fit the height of 2500; the next, at 3400, does not, so the
  // paragraph goes on in frame b.
  EXPECT_EQ(Ranges(a), (Strings{"0-8", "8-16"}));
  EXPECT_EQ(Ranges(b), (Strings{"16-19", "0-3"}));
  // Space before and space after add up and take the place of the leading: 1000 + 500 + 300 =
  // 1800.
  EXPECT_EQ(Ys(b), (Ints{1000, 1000 + 500 + 300}));
  EXPECT_EQ(LastLineOfParagraph(p), b->firstLine);
  EXPECT_EQ(LastLineInChainOfParagraph(p), b->firstLine);
  EXPECT_EQ(q->firstLine, NextLine(b->firstLine));
  TextFrame* at = a;
  EXPECT_EQ(FirstParagraphLineInFrames(p, &at), a->firstLine);
  at = a;
  // q does have a line, but it stands in b. The search that begins in a finds nothing there and
  // leaves at where it was.
  EXPECT_EQ(FirstParagraphLineInFrames(q, &at), nullptr);
  EXPECT_EQ(at, a);

  // Without spacing of its own the paragraph keeps a leading's distance.
  spaced->m_paragraph->spaceBefore = 0;
  ASSERT_EQ(ComposeChain(a), 0);
  EXPECT_EQ(Ys(b), (Ints{1000, 1000 + 1200 + 300}));
}

TEST_F(ComposeTest, AFullLastFrameEndsTheCompositionAndFreesTheLaterLines) {
  TextFrame* frame = NewFrame(1000, 5000);
  ContentNode* p = AddParagraph(frame, "aaa bbb ccc ddd eee fff");
  ContentNode* q = AddParagraph(frame, "ggg");
  ASSERT_EQ(ComposeChain(frame), 0);
  EXPECT_EQ(Ranges(frame), (Strings{"0-8", "8-16", "16-23", "0-3"}));
  const uint32_t blocks = EngineBlockCount();
  frame->height = 2500;
  ASSERT_EQ(ComposeChain(frame), 0);
  EXPECT_EQ(Ranges(frame), (Strings{"0-8", "8-16"}));
  // Each line takes one block, so dropping from four lines to two returns two of them.
  EXPECT_EQ(EngineBlockCount(), blocks - 2);
  // p still has lines, but its end no longer fits in the chain, so it has no last line.
  EXPECT_EQ(LastLineOfParagraph(p), nullptr);
  EXPECT_EQ(q->firstLine, nullptr);
  // A frame that takes no line at all keeps none.
  frame->height = 999;
  ASSERT_EQ(ComposeChain(frame), 0);
  EXPECT_EQ(CountFrameLines(frame), 0u);
  EXPECT_EQ(p->firstLine, nullptr);
}

TEST_F(ComposeTest, ATallerLineIsFittedAgainOrMovesOn) {
  CTextRun* tall = MakeStyle(1000, 3000);
  auto compose = [&](int32_t height) {
    // The fixture's m_last and m_paragraphs are not part of what DestroyAllFrames clears, so they
    // are reset by hand before new frames are built.
    DestroyAllFrames(&m_context);
    m_last = nullptr;
    m_paragraphs = 0;
    TextFrame* a = NewFrame(1000, height);
    TextFrame* b = NewFrame(1000, 5000);
    Chain({a, b});
    ContentNode* p = AddParagraph(a, "aaa bbb ccc ddd");
    // The second line's last word in the tall style.
    EXPECT_EQ(SetCodeRunStyle(p->runs, p->runCount, p->runCapacity, p->codeCount, 12, 15, tall), 0);
    EXPECT_EQ(ComposeChain(a), 0);
    return std::vector<TextFrame*>{a, b};
  };
  auto frames = compose(5000);
  // The tallest leading on a line counts for the whole line: one word with 3000 moves the second
  // baseline from 2200 to 4000.
  EXPECT_EQ(Ys(frames[0]), (Ints{1000, 1000 + 3000}));
  EXPECT_EQ(CountFrameLines(frames[1]), 0u);
  const TextLine* second = NextLine(frames[0]->firstLine);
  EXPECT_EQ(second->top, 4000 - 963);
  EXPECT_EQ(second->bounds.top, 4000 - 963);
  // Where the taller line no longer fits it starts the next frame.
  frames = compose(3500);
  // A baseline at 2200 would have fitted into 3500, but 4000 does not. In frame b the line is the
  // first one, so it sits at 1000 and its leading has no effect.
  EXPECT_EQ(Ys(frames[0]), (Ints{1000}));
  EXPECT_EQ(Ranges(frames[1]), (Strings{"8-15"}));
  EXPECT_EQ(Ys(frames[1]), (Ints{1000}));
}

TEST_F(ComposeTest, AFrameBreakContinuesInTheNextFrame) {
  TextFrame* a = NewFrame(5000, 5000);
  TextFrame* b = NewFrame(5000, 5000);
  Chain({a, b});
  // The literal is split because a hex escape takes in all hex digits that follow, and b is one of
  // them.
  AddParagraph(a,
               "aaa\x0b"
               "bbb");
  ASSERT_EQ(ComposeChain(a), 0);
  // The break code belongs to the line it ends. Both the width and the height of frame a would
  // have had room for the rest.
  EXPECT_EQ(Ranges(a), (Strings{"0-4"}));
  EXPECT_EQ(Ranges(b), (Strings{"4-7"}));
  EXPECT_EQ(Ys(b), (Ints{1000}));
}

TEST_F(ComposeTest, AutoSizedFramesTakeTheSizeOfTheirLines) {
  TextFrame* tall = NewFrame(1000, 10);
  ASSERT_EQ(SetFrameMode(tall, FRAME_AUTO_HEIGHT), 0);
  AddParagraph(tall, "aaa bbb ccc ddd eee");
  ASSERT_EQ(ComposeChain(tall), 0);
  EXPECT_EQ(Ys(tall), (Ints{1000, 2200, 3400}));
  // The height of 10 is replaced by the last baseline, 3400, not by the bottom of the last line.
  EXPECT_EQ(tall->height, 3400);

  m_last = nullptr;
  TextFrame* wide = NewFrame(10, 10000);
  ASSERT_EQ(SetFrameMode(wide, FRAME_AUTO_WIDTH), 0);
  CTextRun* centred = MakeStyle(1000);
  centred->m_paragraph->alignment = ALIGN_CENTRE;
  AddParagraph(wide, "aaaaa\nbbb", centred);
  ASSERT_EQ(ComposeChain(wide), 0);
  EXPECT_EQ(Ranges(wide), (Strings{"0-6", "6-9"}));
  // The width follows the longest line, five characters of 100. The second line is centred in that
  // final width and not in the initial 10: (500 - 300) / 2 = 100.
  EXPECT_EQ(wide->width, 500);
  const auto lines = LinesOf(wide);
  EXPECT_EQ(lines[0]->x, 0);
  EXPECT_EQ(lines[1]->x, 100);
}

TEST_F(ComposeTest, TextFlowsThroughTheSpansOfARegionFrame) {
  TextFrame* frame = NewFrame(10000, 10000);
  ASSERT_EQ(SetFrameMode(frame, FRAME_REGION), 0);
  // Two columns side by side, five rows of bands deep.
  frame->region = MakeRegion({}, kTextBandHeight).release();
  auto* region = static_cast<BandRegion*>(frame->region);
  for (int row = 0; row < 5; ++row) {
    ASSERT_EQ(AddBand(region, 0, 1500, row * kTextBandHeight), 0);
    ASSERT_EQ(AddBand(region, 3000, 4500, row * kTextBandHeight), 0);
  }
  // Set by hand once all the bands are in, because the extent is complete only then.
  region->bounds = region->extent;
  AddParagraph(frame, "aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll");
  ASSERT_EQ(ComposeChain(frame), 0);
  const auto lines = LinesOf(frame);
  ASSERT_GE(lines.size(), 3u);
  // The first row takes a line in each column, then the next row (a leading down).
  EXPECT_EQ(lines[0]->x, 0);
  EXPECT_EQ(lines[1]->x, 3000);
  EXPECT_EQ(lines[1]->y, lines[0]->y);
  EXPECT_EQ(lines[0]->spanWidth, 1500);
  EXPECT_EQ(lines[2]->x, 0);
  EXPECT_EQ(lines[2]->y, lines[0]->y + 1200);
  for (TextLine* line : lines) EXPECT_LE(line->bottom, region->extent.height);
}

TEST_F(ComposeTest, AShapeFrameComposesIntoTheRegionOfItsOutline) {
  TextFrame* frame = NewFrame(100000, 100000);
  ASSERT_EQ(SetFrameMode(frame, FRAME_SHAPE), 0);
  // A rectangle from (2000, 0) to (4000, 10 band rows).
  const PathPoint outline[] = {{2000, 0, POINT_FIGURE},
                               {4000, 0, POINT_CORNER},
                               {4000, 10 * kTextBandHeight, POINT_CORNER},
                               {2000, 10 * kTextBandHeight, POINT_CORNER},
                               {2000, 0, POINT_CORNER},
                               {0, 0, POINT_END}};
  // In shape mode the region field holds the outline points themselves, not bands, in a block from
  // the engine's pool. It is allocated before the blocks are counted below, so it does not disturb
  // the comparison.
  auto* points = static_cast<PathPoint*>(AllocEngineBytes(sizeof outline));
  ASSERT_NE(points, nullptr);
  std::copy(std::begin(outline), std::end(outline), points);
  frame->region = points;
  AddParagraph(frame, "aaa bbb ccc ddd eee fff ggg");
  const uint32_t blocks = EngineBlockCount();
  ASSERT_EQ(ComposeChain(frame), 0);
  const auto lines = LinesOf(frame);
  ASSERT_GE(lines.size(), 2u);
  for (TextLine* line : lines) {
    // Both follow from the outline: its left side is at 2000 and it is 4000 - 2000 wide.
    EXPECT_EQ(line->x, 2000);
    EXPECT_EQ(line->spanWidth, 2000);
  }
  EXPECT_EQ(lines[0]->y, 1000);
  EXPECT_EQ(lines[1]->y, 2200);
  // Composing leaves the frame in shape mode, so it can be composed again from the same outline.
  EXPECT_EQ(frame->mode, FRAME_SHAPE);
  // Only the lines stay: the working region went with the composition.
  EXPECT_EQ(EngineBlockCount(), blocks + lines.size());

  // A region of one band row has no room for a line (the row below is asked for too).
  DestroyAllFrames(&m_context);
  m_last = nullptr;
  TextFrame* flat = NewFrame(100000, 100000);
  ASSERT_EQ(SetFrameMode(flat, FRAME_REGION), 0);
  flat->region = MakeRect(0, 0, 50000, kTextBandHeight).release();
  AddParagraph(flat, std::string(100000, 'x'));
  ASSERT_EQ(ComposeChain(flat), 0);
  EXPECT_EQ(CountFrameLines(flat), 0u);
}

TEST_F(ComposeTest, BadFramesAndHugeParagraphsComposeInLinearTime) {
  // Frames of no size take nothing, whatever the text.
  TextFrame* a = NewFrame(0, 0);
  TextFrame* b = NewFrame(-500, -500);
  // This frame is high enough for lines, so it is the width of 0 that keeps them out.
  TextFrame* c = NewFrame(0, 100000);
  Chain({a, b, c});
  ContentNode* p = AddParagraph(a, "aaa bbb ccc");
  ASSERT_EQ(ComposeChain(a), 0);
  EXPECT_EQ(CountFrameLines(a) + CountFrameLines(b) + CountFrameLines(c), 0u);
  EXPECT_EQ(p->firstLine, nullptr);

  // A negative width is measured at the fallback width; the widest frame is unbounded.
  for (int32_t width : {-500, INT32_MAX}) {
    DestroyAllFrames(&m_context);
    m_last = nullptr;
    TextFrame* frame = NewFrame(width, 100000);
    AddParagraph(frame, "aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp");
    ASSERT_EQ(ComposeChain(frame), 0);
    // No text left over and a last line that ends the paragraph show that the whole text was
    // placed at either width.
    EXPECT_EQ(TextContinues(frame), 0) << width;
    EXPECT_EQ(GetFrameLastLine(frame)->paragraphEnd, 1);
  }

  // A million codes without a break point, and a negative leading, in an auto-height frame.
  DestroyAllFrames(&m_context);
  m_last = nullptr;
  TextFrame* frame = NewFrame(100000, 10);
  ASSERT_EQ(SetFrameMode(frame, FRAME_AUTO_HEIGHT), 0);
  CTextRun* upwards = MakeStyle(1000, 0);
  // Set on the run after MakeStyle, so that composition meets a leading that would move each line
  // up.
  upwards->m_lineHeight = -5000;
  ContentNode* huge = AddParagraph(frame, std::string(1000000, 'x'), upwards);
  // Measured in CPU time of this thread, so other load on the machine counts little. Ten seconds
  // is a loose limit, there to catch time that grows with the square of the text.
  const auto start = testkit::ThreadCpuClock::now();
  ASSERT_EQ(ComposeChain(frame), 0);
  const double seconds =
      std::chrono::duration<double>(testkit::ThreadCpuClock::now() - start).count();
  EXPECT_LT(seconds, 10.0);
  const uint32_t n = CountFrameLines(frame);
  // 100000 holds 1000 characters of 100, so a million codes need at least 1000 lines.
  EXPECT_GE(n, 1000u);
  EXPECT_EQ(GetFrameLastLine(frame)->end, huge->codeCount);
  // The leading counts as 0: every line on the first baseline.
  EXPECT_EQ(GetFrameLastLine(frame)->y, 1000);

  // Three hundred thousand words on one unbounded line.
  DestroyAllFrames(&m_context);
  m_last = nullptr;
  TextFrame* wide = NewFrame(10, 10000);
  ASSERT_EQ(SetFrameMode(wide, FRAME_AUTO_WIDTH), 0);
  std::string words;
  for (int i = 0; i < 300000; ++i) words += "ab ";
  AddParagraph(wide, words);
  const auto wideStart = testkit::ThreadCpuClock::now();
  ASSERT_EQ(ComposeChain(wide), 0);
  EXPECT_LT(std::chrono::duration<double>(testkit::ThreadCpuClock::now() - wideStart).count(),
            10.0);
  // Three codes per word times 300000 words, all on a single line because an auto-width frame sets
  // no limit.
  EXPECT_EQ(Ranges(wide), (Strings{"0-900000"}));
}

TEST_F(ComposeTest, TabStopsBeyondTheFrameStillEndTheParagraph) {
  // Both stops are close to the largest 32-bit value, 2147483647, and far outside a frame of 1000.
  const TabStop far[] = {{2000000000, 0, ' '}, {2100000000, 2, ' '}};
  ASSERT_EQ(SetParagraphTabs(far, 2, *m_style->m_paragraph), 0);
  // The tabs were set on the paragraph; the run has its own list of stops, which is rebuilt from
  // it before composing.
  RebuildRunTabStops(*m_style, *m_style->m_paragraph);
  TextFrame* frame = NewFrame(1000, 100000);
  AddParagraph(frame, "a\tb\tc\td\te\tf\tg");
  ASSERT_EQ(ComposeChain(frame), 0);
  ASSERT_GT(CountFrameLines(frame), 0u);
  // Seven letters and six tabs make 13 codes, so the text was placed to its end.
  EXPECT_EQ(GetFrameLastLine(frame)->end, 13);
  EXPECT_EQ(GetFrameLastLine(frame)->paragraphEnd, 1);
}

TEST_F(ComposeTest, LinesOfAParagraphAreFreedAndMarkedByRange) {
  TextFrame* a = NewFrame(1000, 2500);
  TextFrame* b = NewFrame(1000, 5000);
  Chain({a, b});
  ContentNode* p = AddParagraph(a, "aaa bbb ccc ddd eee fff");
  ASSERT_EQ(ComposeChain(a), 0);
  ASSERT_EQ(Ranges(b), (Strings{"16-23"}));
  ClearMarks(a);
  ClearMarks(b);
  // The range from 8 to 9 touches the second line alone. The first line ends at 8 and is not
  // marked.
  MarkParagraphLines(p, 8, 9);
  EXPECT_FALSE(a->firstLine->header.flags & NODEFLAG_REDRAW);
  EXPECT_TRUE(NextLine(a->firstLine)->header.flags & NODEFLAG_REDRAW);
  EXPECT_FALSE(b->firstLine->header.flags & NODEFLAG_REDRAW);
  // Kept before frame b, freed from there on.
  FreeLinesAfter(p, nullptr, b);
  EXPECT_EQ(CountFrameLines(a), 2u);
  EXPECT_EQ(CountFrameLines(b), 0u);
  // The line passed in is kept and those after it are freed; with no frame given, the line alone
  // sets the start.
  FreeLinesAfter(p, a->firstLine, nullptr);
  EXPECT_EQ(Ranges(a), (Strings{"0-8"}));
}

}  // namespace
}  // namespace textengine::test

namespace textengine::test {
namespace {

class LineStartTest : public ComposeFixture {};

TEST_F(LineStartTest, LaterLinesStartWhereCodeSevenStood) {
  TextFrame* frame = NewFrame(900, 100000);
  m_style->m_paragraph->leftMargin = 50;
  // Split like the literal with the frame break: c and d are hex digits and would become part of
  // the escape.
  AddParagraph(frame,
               "ab\x07"
               "cd ef gh ij kl mn");
  ASSERT_EQ(ComposeChain(frame), 0);
  const auto lines = LinesOf(frame);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]->x, 50);
  // The code stood after two characters, so later lines start at 50 + 2 * 100 = 250.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i]->x, 250) << i;
  // The later lines are narrower by what the position takes.
  EXPECT_EQ(Ranges(frame)[0], "0-9");
  // From 250 there are 650 left of the 900, enough for "gh ij" at 500 but not for "gh ij kl" at
  // 800. At the first line's 850 the third word would still have fitted.
  EXPECT_EQ(Ranges(frame)[1], "9-15");

  // A new paragraph starts at the margin again.
  AddParagraph(frame, "op qr");
  ASSERT_EQ(ComposeChain(frame), 0);
  EXPECT_EQ(GetFrameLastLine(frame)->x, 50);
}

TEST_F(LineStartTest, ADropCapitalIndentsTheLinesBesideIt) {
  CTextRun* dropped = MakeStyle(1000);
  dropped->m_style->dropCapFont =
      std::make_unique<graphics::FontRecord>(FaceRecord("Liberation Sans", 3000));
  dropped->m_dropCap = 1;
  TextFrame* frame = NewFrame(3000, 100000);
  ContentNode* p =
      AddParagraph(frame, "Abc def ghi jkl mno pqr stu vwx yza bcd efg hij klm nop", dropped);
  ASSERT_EQ(ComposeChain(frame), 0);
  EXPECT_TRUE(p->codes[0].flags & CODEFLAG_DROP_CAP);
  // The line breaker still holds the box measured during composition, and the lines are compared
  // with it instead of with fixed font numbers.
  const DropCapRecord& drop = LineBreaker()->DropCap();
  ASSERT_GT(drop.rightEdge, 0);
  const auto lines = LinesOf(frame);
  ASSERT_GE(lines.size(), 4u);
  // The drop capital takes no room in its line's width: the line starts beside it.
  EXPECT_EQ(lines[0]->start, 0);
  EXPECT_EQ(lines[0]->x, drop.rightEdge);
  size_t beside = 0;
  for (TextLine* line : lines) {
    // The baseline decides: a line at or above the bottom of the indent starts at the capital's
    // right edge, one below it at the margin.
    if (line->y <= drop.indentBottom) {
      EXPECT_EQ(line->x, drop.rightEdge) << line->y;
      ++beside;
    } else {
      EXPECT_EQ(line->x, 0) << line->y;
    }
  }
  // At least two lines stand beside the capital and at least one below it, so both branches of the
  // loop were taken.
  EXPECT_GE(beside, 2u);
  EXPECT_LT(beside, lines.size());
  // Its box is part of the first line's bounds.
  EXPECT_LE(lines[0]->bounds.left, drop.left);
  // Added in 64 bits, so the sum of top and height cannot overflow.
  EXPECT_GE(int64_t(lines[0]->bounds.top) + lines[0]->bounds.height, drop.indentBottom);
}

}  // namespace
}  // namespace textengine::test
