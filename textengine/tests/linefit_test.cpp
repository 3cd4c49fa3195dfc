#include "textengine/linefit.h"

#include <gtest/gtest.h>

#include "textengine/codewidth.h"
#include "textengine/enginepool.h"
#include "textengine/tests/composefixture.h"
#include "textengine/tests/regionfixture.h"

namespace textengine::test {
namespace {

class LineFitTest : public ComposeFixture {
 protected:
  void Select(CTextRun* run) { ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0); }
};

TEST_F(LineFitTest, PlainAndAutoSizedFramesPlaceTheFirstLineAtTheFontSize) {
  struct Case {
    uint16_t mode;
    int32_t width;
    int32_t height;
    int32_t fontSize;
    int32_t leftMargin;
    int16_t fits;
    int32_t available;
  };
  const Case cases[] = {
      {FRAME_FIXED, 5000, 1000, 1200, 0, 0, 5000},
      {FRAME_FIXED, 5000, 1000, 800, 300, 1, 4700},
      // Zero and negative sizes: nothing fits below a font size.
      {FRAME_FIXED, 0, 0, 800, 0, 0, 0},
      {FRAME_FIXED, -50, -50, 800, 0, 0, -50},
      {FRAME_AUTO_WIDTH, 5000, 1000, 800, 0, 1, kUnboundedWidth},
      {FRAME_AUTO_WIDTH, 5000, 1000, 1200, 0, 0, kUnboundedWidth},
      {FRAME_AUTO_HEIGHT, 5000, 10, 1200, 0, 1, 5000},
      {FRAME_AUTO_HEIGHT, 300, 10, 1200, 300, 0, 0},
      {FRAME_AUTO_SIZE, -5, -5, 1200, 0, 1, kUnboundedWidth},
      {FRAME_FIXED, INT32_MAX, INT32_MAX, 800, -100, 1, INT32_MAX},
  };
  for (const Case& c : cases) {
    TextFrame* frame = NewFrame(c.width, c.height);
    frame->mode = c.mode;
    CTextRun* run = MakeStyle(c.fontSize);
    run->m_paragraph->leftMargin = c.leftMargin;
    Select(run);
    LineFitRecord fit;
    EXPECT_EQ(FitNextLine(&m_context, frame, &fit, 6, 0, nullptr), c.fits)
        << c.mode << " " << c.height;
    EXPECT_EQ(fit.y, c.fontSize);
    EXPECT_EQ(fit.x, c.leftMargin);
    EXPECT_EQ(fit.availableWidth, c.available) << c.mode;
    EXPECT_EQ(fit.modeCopy, c.mode);
  }
}

TEST_F(LineFitTest, NoFollowingPlaceAndTheFrameBreakStopAtOnce) {
  TextFrame* frame = NewFrame(5000, 5000);
  Select(m_style);
  LineFitRecord fit;
  fit.y = kNoPosition;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, 3, 0, nullptr), 0);
  fit.y = 2000;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, BREAK_FORCED_11, 0, nullptr), 0);
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, BREAK_SPACE, 0, nullptr), 1);
  EXPECT_EQ(fit.y, 2000);
  // A region frame whose region was never attached is fitted as a plain one.
  frame->mode = FRAME_REGION;
  CompositionState state;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, BREAK_SPACE, 0, &state), 1);
  EXPECT_EQ(fit.modeCopy, FRAME_FIXED);
}

constexpr int32_t kH = 100;

TEST_F(LineFitTest, BandSpansNeedRoomInTheRowBelowToo) {
  // Rows 0, 100, 200 are 1000 wide; row 400 after a gap; row 500 holds two spans.
  RegionPtr region = MakeRegion({{0, 1000, 0},
                                 {0, 1000, 100},
                                 {0, 1000, 200},
                                 {0, 1000, 400},
                                 {0, 300, 500},
                                 {600, 900, 500}},
                                kH);
  ASSERT_TRUE(region);
  struct Case {
    const char* what;
    int32_t y, x, step, width, height;
    EngineRect found;
  };
  const Case cases[] = {
      {"a line of one row at the top", 0, 0, 50, 200, 100, {0, 0, 1000, 100}},
      {"two rows", 0, 0, 50, 200, 200, {0, 0, 1000, 200}},
      {"step 0 in the gap", 320, 0, 0, 200, 50, {0, 320, 0, 0}},
      {"half a band in the last row", 500, 0, 0, 100, 50, {0, 500, 0, 0}},
      {"stepping over the gap", 250, 0, 100, 200, 50, {0, 450, 300, 50}},
      {"a negative step goes down by band heights", 230, 0, -7, 200, 50, {0, 430, 300, 50}},
      {"from above the region", -950, 40, 100, 100, 50, {0, 50, 1000, 50}},
      {"step 0 from above starts at the top", -1000, 40, 0, 100, 50, {40, 0, 960, 50}},
      {"the row below narrows the span", 420, 0, 0, 200, 50, {0, 420, 300, 50}},
  };
  for (const Case& c : cases) {
    EngineRect out{0, 0, c.width, c.height};
    FindBandSpan(&out, region.get(), c.y, c.x, c.step);
    if (c.found.width == 0) {
      EXPECT_EQ(out.width, 0) << c.what;
      EXPECT_EQ(out.height, 0) << c.what;
    } else {
      EXPECT_EQ(out, (EngineRect{c.found.left, c.found.top, c.found.width, c.height})) << c.what;
    }
  }
}

TEST_F(LineFitTest, ASpanRightOfTheLastOneIsFoundInTheSameRow) {
  // Two lobes side by side over four rows.
  RegionPtr region = MakeRegion({{0, 300, 0},
                                 {500, 900, 0},
                                 {0, 300, 100},
                                 {500, 900, 100},
                                 {0, 300, 200},
                                 {500, 900, 200},
                                 {0, 300, 300},
                                 {500, 900, 300}},
                                kH);
  ASSERT_TRUE(region);
  EngineRect out{0, 0, 100, 100};
  FindBandSpan(&out, region.get(), 0, 300, 100);
  EXPECT_EQ(out, (EngineRect{500, 0, 400, 100}));
  out = EngineRect{0, 0, 100, 100};
  FindBandSpan(&out, region.get(), 0, 900, 100);
  EXPECT_EQ(out, (EngineRect{0, 100, 300, 100}));
  // Spans of a row that overlap (a region nobody merged) still end the search.
  RegionPtr overlapping = MakeRegion({{0, 1000, 0}, {0, 250, 100}, {100, 600, 100}}, kH);
  out = EngineRect{0, 0, 300, 50};
  FindBandSpan(&out, overlapping.get(), 0, 200, 0);
  EXPECT_EQ(out, (EngineRect{200, 0, 400, 50}));
  // One band row: nothing below it.
  RegionPtr one = MakeRegion({{0, 1000, 0}}, kH);
  out = EngineRect{0, 0, 100, 10};
  FindBandSpan(&out, one.get(), 0, 0, 100);
  EXPECT_EQ(out.width, 0);
  out = EngineRect{0, 0, 100, 10};
  FindBandSpan(&out, nullptr, 0, 0, 100);
  EXPECT_EQ(out.width, 0);
}

TEST_F(LineFitTest, RegionLinesGoIntoSpansAndStepByTheLeading) {
  TextFrame* frame = NewFrame(10000, 10000);
  ASSERT_EQ(SetFrameMode(frame, FRAME_REGION), 0);
  // Bands of the default height: a 6000 wide rectangle from y 0 to 10530.
  frame->region = MakeRect(1000, 0, 6000, 10 * kTextBandHeight).release();
  CompositionState state;
  const uint32_t blocks = EngineBlockCount();
  ASSERT_EQ(AttachFrameRegion(&m_context, frame, nullptr, &state), 0);
  ASSERT_NE(state.workingRegion, nullptr);
  EXPECT_NE(state.workingRegion, frame->region);
  EXPECT_TRUE(frame->header.flags & FRAMEFLAG_WORK_REGION);
  EXPECT_EQ(m_context.composingFrame, frame);
  m_style->m_paragraph->leftMargin = 200;
  Select(m_style);
  LineFitRecord fit;
  fit.topOffset = -900;
  fit.bottomOffset = 300;
  fit.leading = 1200;
  ASSERT_EQ(FitNextLine(&m_context, frame, &fit, 6, 0, &state), 1);
  EXPECT_EQ(fit.y, 1000);
  EXPECT_EQ(fit.x, 1200);
  EXPECT_EQ(fit.availableWidth, 5800);
  EXPECT_EQ(fit.modeCopy, FRAME_REGION);
  EXPECT_EQ(state.rightEdge, 7000);
  // The next line: the row holds no span right of the first, so it goes a leading down.
  ASSERT_EQ(FitNextLine(&m_context, frame, &fit, 3, 0, &state), 1);
  EXPECT_EQ(fit.x, 1200);
  EXPECT_EQ(fit.y, 1000 + 1200);
  // Fitted again, taller: from the same place.
  fit.topOffset = -2000;
  ASSERT_EQ(FitNextLine(&m_context, frame, &fit, 3, 1, &state), 1);
  EXPECT_EQ(fit.y, 1300 + 2000);
  // Past the region's bottom nothing fits.
  fit.y = 10 * kTextBandHeight;
  fit.topOffset = -900;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, 3, 0, &state), 0);
  DetachFrameRegion(&m_context, frame, &state);
  EXPECT_EQ(state.workingRegion, nullptr);
  EXPECT_FALSE(frame->header.flags & FRAMEFLAG_WORK_REGION);
  EXPECT_EQ(m_context.composingFrame, nullptr);
  EXPECT_EQ(EngineBlockCount(), blocks);
}

TEST_F(LineFitTest, AShapeWithoutOutlineIsComposedAsAFixedFrame) {
  TextFrame* frame = NewFrame(3000, 3000);
  ASSERT_EQ(SetFrameMode(frame, FRAME_SHAPE), 0);
  CompositionState state;
  ASSERT_EQ(AttachFrameRegion(&m_context, frame, nullptr, &state), 0);
  EXPECT_EQ(state.workingRegion, nullptr);
  EXPECT_EQ(frame->mode, FRAME_FIXED);
  DetachFrameRegion(&m_context, frame, &state);
}

TEST_F(LineFitTest, LinesAreAlignedInTheWidthGiven) {
  TextFrame* frame = NewFrame(1000, 1000);
  ContentNode* p = AddParagraph(frame, "ab cd ef");
  struct Case {
    int16_t alignment;
    int16_t paragraphEnd;
    int32_t x;
    int32_t width;
  };
  for (const Case& c : {Case{LINEALIGN_CENTRE, 1, 350, 300}, Case{LINEALIGN_RIGHT, 1, 700, 300},
                        Case{LINEALIGN_LEFT, 1, 0, 300}, Case{-1, 1, 0, 300},
                        Case{LINEALIGN_JUSTIFY, 1, 0, 300}, Case{LINEALIGN_JUSTIFY, 0, 0, 1000}}) {
    TextLine* line = CreateLine(p, frame, nullptr);
    ASSERT_NE(line, nullptr);
    line->alignment = c.alignment;
    line->paragraphEnd = c.paragraphEnd;
    line->width = 300;
    line->start = 0;
    line->end = 8;
    line->bounds = EngineRect{0, 0, 300, 100};
    EXPECT_EQ(AlignLine(&m_context, line, 1000), nullptr);
    EXPECT_EQ(line->x, c.x) << c.alignment;
    EXPECT_EQ(line->bounds.left, c.x);
    EXPECT_EQ(line->width, c.width) << c.alignment;
    FreeFrameLines(frame, false);
  }
  // The justified line's two spaces share what the six letters leave.
  EXPECT_EQ(p->codes[2].value, 200);
  EXPECT_EQ(p->codes[5].value, 200);
}

TEST_F(LineFitTest, TrimmingFreesTheStaleLines) {
  TextFrame* frame = NewFrame(1000, 1000);
  ContentNode* p = AddParagraph(frame, "ab");
  ContentNode* q = AddParagraph(frame, "cd");
  auto fill = [&] {
    FreeFrameLines(frame, false);
    TextLine* a = CreateLine(p, frame, nullptr);
    TextLine* b = CreateLine(p, frame, a);
    CreateLine(q, frame, b);
    frame->header.flags = 0;
    return a;
  };
  TextLine* a = fill();
  TrimFrameLines(&m_context, frame, p, a, 0, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 1u);
  EXPECT_TRUE(frame->header.flags & NODEFLAG_REDRAW);
  fill();
  TrimFrameLines(&m_context, frame, q, nullptr, 0, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 3u);
  TrimFrameLines(&m_context, frame, p, nullptr, 0, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 0u);
  EXPECT_EQ(p->firstLine, nullptr);
  // With the retry flag a first line that still fits where it is stays.
  a = fill();
  a->y = 800;
  a->lineStyle = m_style;
  TrimFrameLines(&m_context, frame, p, nullptr, 1, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 3u);
  a->y = 1800;
  TrimFrameLines(&m_context, frame, p, nullptr, 1, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 0u);
}

}  // namespace
}  // namespace textengine::test
