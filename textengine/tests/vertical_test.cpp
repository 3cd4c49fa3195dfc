/*
 * Checks how the lines of a composed frame are shifted vertically for bottom, centred and
 * justified alignment. A test composes text into a frame, which places its lines as well, and then
 * reads the offset stored in the lines, sometimes after changing the frame and placing the lines
 * again. Expected values follow from the free space, meaning the frame's height less the height of
 * its text. The last test works on the gap list behind justification directly, without a frame.
 */
#include "textengine/vertical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "textengine/enginepool.h"
#include "textengine/fontcache.h"
#include "textengine/tests/composefixture.h"

namespace textengine::test {
namespace {

using Ints = std::vector<int32_t>;

class VerticalTest : public ComposeFixture {
 protected:
  static Ints Offsets(const TextFrame* frame) {
    Ints out;
    for (TextLine* line : LinesOf(frame)) out.push_back(line->offset);
    return out;
  }
  // Composing leaves redraw marks and an update area behind. They are wiped so that whatever is
  // found after the next placement was set by that placement.
  static void ClearMarks(TextFrame* frame) {
    frame->header.flags = 0;
    frame->updateArea = EngineRect{};
    for (TextLine* line : LinesOf(frame)) line->header.flags = 0;
  }
  // A frame with the alignment and the paragraphs composed into it.
  TextFrame* Composed(int32_t height, int32_t alignment, const std::vector<std::string>& texts) {
    TextFrame* frame = NewFrame(1000, height);
    frame->verticalAlignment = alignment;
    for (const std::string& text : texts) AddParagraph(frame, text);
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns a frame.
    EXPECT_EQ(ComposeChain(frame), 0);
    return frame;
  }
};

TEST_F(VerticalTest, BottomAlignmentMovesTheLinesByTheFreeSpace) {
  TextFrame* frame = Composed(5000, VALIGN_BOTTOM, {"aaa bbb ccc ddd"});
  // The text wraps to two lines and is 2200 high, so 5000 - 2200 = 2800 is free and both lines
  // move down by all of it.
  EXPECT_EQ(Offsets(frame), (Ints{2800, 2800}));
  EXPECT_EQ(frame->textBounds.top, 1000 - 963 + 2800);
  // Text that fills the frame exactly stays, and nothing is repainted.
  frame->height = 2200;
  ASSERT_EQ(ComposeChain(frame), 0);
  EXPECT_EQ(Offsets(frame), (Ints{0, 0}));
  ClearMarks(frame);
  EXPECT_EQ(PlaceLinesVertically(&m_context, frame), 0);
  EXPECT_EQ(Offsets(frame), (Ints{0, 0}));
  EXPECT_EQ(frame->updateArea, EngineRect{});
  EXPECT_FALSE(frame->header.flags & NODEFLAG_REDRAW);
}

TEST_F(VerticalTest, OneCentredLineMovesByHalfTheFreeSpaceCorrectedByItsAscent) {
  m_style = MakeStyle(12000);
  TextFrame* frame = Composed(50000, VALIGN_CENTRE, {"aaa"});
  ASSERT_EQ(Ys(frame), (Ints{12000}));
  int32_t ascent = 0;
  GetFontEmMetrics(&m_layout, RunMeasure{m_style->m_font.get(), m_style}, &ascent, nullptr, nullptr,
                   nullptr, nullptr);
  ASSERT_GT(ascent, 0);
  // Scales the ascent to the font height of 12000 and rounds to the nearest whole unit. Adding a
  // half and truncating rounds correctly for positive values, which the assertion above secures.
  const int32_t emAscent = int32_t(std::trunc(12.0 * ascent + 0.5));
  // The free space is corrected by the difference between ascent and font height before it is
  // halved. An ascent of 11000, for example, would give (38000 - 1000) / 2 = 18500.
  EXPECT_EQ(Offsets(frame), (Ints{(50000 - 12000 + emAscent - 12000) / 2}));
}

TEST_F(VerticalTest, RegionFramesAndTheLastFrameOfAChainStayAtTheTop) {
  TextFrame* frame = Composed(5000, VALIGN_BOTTOM, {"aaa bbb ccc ddd"});
  // A stale offset, which shows that staying at the top means writing 0 and not merely leaving the
  // lines alone.
  for (TextLine* line : LinesOf(frame)) line->offset = 77;
  frame->mode = FRAME_SHAPE;
  EXPECT_EQ(PlaceLinesVertically(&m_context, frame), 0);
  EXPECT_EQ(Offsets(frame), (Ints{0, 0}));
  frame->mode = FRAME_FIXED;
  frame->verticalAlignment = VALIGN_JUSTIFY_CHAINED;
  for (TextLine* line : LinesOf(frame)) line->offset = 77;
  EXPECT_EQ(PlaceLinesVertically(&m_context, frame), 0);
  EXPECT_EQ(Offsets(frame), (Ints{0, 0}));
  // With a frame behind it, the same alignment justifies.
  TextFrame* next = NewFrame(1000, 1000);
  Chain({frame, next});
  EXPECT_EQ(PlaceLinesVertically(&m_context, frame), 0);
  // There is a single gap between the two lines, so the first line stays and the second takes all
  // 2800.
  EXPECT_EQ(Offsets(frame), (Ints{0, 2800}));
}

TEST_F(VerticalTest, JustifiedFramesSpreadTheFreeSpaceOverTheGaps) {
  struct Case {
    const char* what;
    int32_t height;
    std::vector<std::string> texts;
    Ints offsets;
  };
  // The offsets add up from line to line. In the second case each of the two gaps is due 500.5 and
  // gets 500, so the last line moves by 1000 and one unit stays unused. In the third case 5000 -
  // 3400 = 1600 goes to the gap before the second paragraph, and the line gap within the first
  // gets nothing.
  const Case cases[] = {
      {"one line", 5000, {"aaa"}, {0}},
      // Line gaps of leading 1200 share 1001 by their weights, truncated.
      {"line gaps only", 3400 + 1001, {"aaa bbb ccc ddd eee"}, {0, 500, 1000}},
      // The paragraph gap (weight 1) takes it all within its limit.
      {"a paragraph gap first", 5000, {"aaa bbb ccc", "ddd"}, {0, 0, 1600}},
      {"text that fills the frame", 3400, {"aaa bbb ccc", "ddd"}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    DestroyAllFrames(&m_context);
    // The fixture's pointer must not outlive the frames destroyed just before.
    m_last = nullptr;
    TextFrame* frame = Composed(c.height, VALIGN_JUSTIFY, c.texts);
    EXPECT_EQ(Offsets(frame), c.offsets) << c.what;
  }
  // Gaps of no weight: nothing moves.
  DestroyAllFrames(&m_context);
  m_last = nullptr;
  m_style = MakeStyle(1000, 0);
  TextFrame* frame = Composed(5000, VALIGN_JUSTIFY, {"aaa bbb ccc"});
  ASSERT_EQ(CountFrameLines(frame), 2u);
  EXPECT_EQ(Offsets(frame), (Ints{0, 0}));
}

TEST_F(VerticalTest, GapListsGrowAndAGapWithoutWeightHasNoRoom) {
  GapList list;
  // The array has to come from the engine pool, since AppendGap enlarges it there and its block
  // size is queried below.
  list.entries = static_cast<LineGap*>(AllocEngineArray(kGapBlockEntries, sizeof(LineGap)));
  ASSERT_NE(list.entries, nullptr);
  ASSERT_EQ(AppendGap(&list, 1200, kGapLimitValue, 0), 0);
  EXPECT_EQ(list.entries[0].limitRatio, 29.0);
  // A gap of weight 0 gets the ratio 0 and no division. That one entry brings the factor of the
  // whole list down to 0.
  ASSERT_EQ(AppendGap(&list, 0, kGapLimitValue, 1), 0);
  EXPECT_EQ(list.entries[1].limitRatio, 0.0);
  EXPECT_EQ(GetGapLimitFactor(&list), 0.0);
  for (int32_t i = 2; i < 70; ++i) ASSERT_EQ(AppendGap(&list, 7, kGapLimitValue, i), 0);
  EXPECT_EQ(list.count, 70);
  // The block has room for one entry more than the 70 in use.
  EXPECT_GE(EngineBlockSize(list.entries), 71 * sizeof(LineGap));
  EXPECT_EQ(list.entries[69].limitRatio, 5014.0);
  // At a factor of 2.0 a gap grows by its own weight, 1676 in total. A single share is truncated:
  // 1200 * 0.4999 = 599.88 gives 599.
  EXPECT_EQ(GetGapsGrowth(&list, 2.0), 1200 + 0 + 68 * 7);
  EXPECT_EQ(GetGapShare(1200, 1.4999), 599);
  FreeEngineBlock(list.entries);
  GapList empty;
  EXPECT_EQ(GetGapLimitFactor(&empty), 0.0);
}

}  // namespace
}  // namespace textengine::test
