// Frame text: the frame placed around its anchor, grown until the text fits, the alignments,
// and the switch between a flow shape and a frame.
#include "text/frametext.h"

#include <gtest/gtest.h>

#include <string>

#include "document/rectshape.h"
#include "text/framelink.h"
#include "text/tests/textfixture.h"
#include "textengine/entrypoints.h"
#include "textengine/framerecords.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"

namespace text {
namespace {

using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;
using test::TextBlockTest;

// The anchor is one point, and the two codes say which part of the frame touches it: justification
// picks the centre, right or left edge, alignment the middle, bottom or top.
TEST(PlaceTextFrame, TheJustificationPlacesTheWidthAndTheAlignmentTheHeight) {
  struct Case {
    int16_t justification;
    int16_t alignment;
    BoundsL rect;
  };
  const PointL anchor{1000, 2000};
  // The odd width 301 exposes the halving: centred, 301 / 2 = 150 goes to either side, so the
  // frame is 300 wide, while the edge-anchored cases keep the full 301. Alignments 4, 5 and the
  // unknown 9 act like 2 and hang the frame from its top.
  const Case cases[] = {
      {0, 2, {1000 - 150, 2000, 1000 + 150, 2000 + 80}},
      {2, 2, {1000 - 301, 2000, 1000, 2080}},
      {4, 2, {1000 - 301, 2000, 1000, 2080}},
      {1, 2, {1000, 2000, 1301, 2080}},
      {3, 2, {1000, 2000, 1301, 2080}},
      {5, 2, {1000, 2000, 1301, 2080}},
      {6, 2, {1000, 2000, 1301, 2080}},
      {5, 1, {1000, 2000 - 40, 1301, 2000 + 40}},
      {5, 3, {1000, 2000 - 80, 1301, 2000}},
      {5, 4, {1000, 2000, 1301, 2080}},
      {5, 5, {1000, 2000, 1301, 2080}},
      {5, 9, {1000, 2000, 1301, 2080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.justification << " " << c.alignment);
    const BoundsL r = PlaceTextFrame(anchor, 301, 80, c.justification, c.alignment);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
  // An unbounded frame centred on its anchor, and sums that would pass 32 bits.
  const BoundsL wide = PlaceTextFrame(anchor, kUnboundedFrameWidth, 100, 0, 2);
  EXPECT_EQ(wide.left, 1000 - 1000000000);
  EXPECT_EQ(wide.right, 1000 + 1000000000);
  // The right edge would lie near 4000000000, so it is held at the largest coordinate instead of
  // wrapping to a negative one.
  const BoundsL far = PlaceTextFrame(PointL{2000000000, 0}, kUnboundedFrameWidth, 100, 5, 2);
  EXPECT_EQ(far.right, geometry::kMaxCoord);
}

// Here 4 is folded into 5 on the way to the engine, whereas GetFrameAlignment reports a 4 found in
// a frame as it is. Values outside 1 to 5 become 2.
TEST(PlaceTextFrame, TheEngineFrameStoresFourAndFiveAsFive) {
  const int16_t values[] = {0, 1, 2, 3, 4, 5, 6, -3};
  const int16_t stored[] = {2, 1, 2, 3, 5, 5, 2, 2};
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(EngineFrameAlignment(values[i]), stored[i]);
}

// After composing, the getter answers from the engine frame, so an alignment of 4 comes back as 5.
// The record's own field still holds the 4, and code that needs the value as set must read that
// field.
TEST_F(TextBlockTest, ComposedFrameTextReadsBackTheAlignmentItWasPlacedWith) {
  const int16_t alignments[] = {1, 2, 3, 4, 5};
  const int16_t read[] = {1, 2, 3, 5, 5};
  for (size_t i = 0; i < std::size(alignments); ++i) {
    SCOPED_TRACE(alignments[i]);
    SharedRef<CTextBlock> block = Composed("Text", kUnboundedFrameWidth, false);
    CTextBlock& own = *Own(block);
    ASSERT_EQ(LayoutTextBlock(0, alignments[i], own), 0);
    EXPECT_EQ(GetTextAlignment(own.Record()), read[i]);
    EXPECT_EQ(GetTextJustification(own.Record()), 0);
    EXPECT_EQ(own.Record().alignment, alignments[i]);
    BoundsL frame;
    GetFrameRect(&frame, *own.Record().frameLink);
    EXPECT_EQ(frame.left, -1000000000);
    EXPECT_EQ(frame.right, 1000000000);
  }
}

// The height is not known when the frame is first placed, so growth has to move the top as well:
// half the gain for a middle frame, the whole gain for a bottom one. Growing downward alone would
// pull both off their anchor.
TEST_F(TextBlockTest, GrowingKeepsAMiddleFrameCentredAndABottomFrameOnItsAnchor) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word ";
  for (int16_t alignment : {int16_t(1), int16_t(2), int16_t(3)}) {
    SCOPED_TRACE(alignment);
    SharedRef<CTextBlock> block = Composed(text.c_str(), 20000, false);
    CTextBlock& own = *Own(block);
    // The anchor has to be set before the layout call, which places the frame by it.
    own.Record().anchor = PointL{5000, 100000};
    ASSERT_EQ(LayoutTextBlock(kDefaultJustification, alignment, own), 0);
    EXPECT_FALSE(FrameTextOverflows(own.Layout(), *own.Record().frameLink));
    BoundsL frame;
    GetFrameRect(&frame, *own.Record().frameLink);
    // The text needs many lines: the estimate of six sizes is far too short for it.
    EXPECT_GT(frame.bottom - frame.top, 6 * m_font.height);
    EXPECT_EQ(frame.left, 5000);
    EXPECT_EQ(frame.right, 25000);
    if (alignment == 1) {
      // Halving the sum of top and bottom drops a fraction when the height is odd, hence the
      // tolerance of one unit.
      EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - 100000), 1);
    } else if (alignment == 2) {
      EXPECT_EQ(frame.top, 100000);
    } else {
      EXPECT_EQ(frame.bottom, 100000);
    }
  }
}

TEST_F(TextBlockTest, AFrameThatCannotHoldItsTextStopsGrowing) {
  // Margins as wide as the frame leave no room for a character at any height.
  textengine::ParagraphRecord paragraph;
  // The margins add up to 10000 against a frame width of 8000, so no added height can make the
  // text fit and growth needs a limit of its own.
  paragraph.leftMargin = 5000;
  paragraph.rightMargin = 5000;
  // A font height of zero also tests growth from an estimate based on the font size, since six
  // times zero is zero.
  graphics::FontRecord sizeless = m_font;
  sizeless.height = 0;
  for (const graphics::FontRecord* font : {&m_font, &sizeless}) {
    SharedRef<CTextBlock> block(
        foundation::TryNewShared<CTextBlock>("No room here", font, nullptr, nullptr, nullptr,
                                             &paragraph, nullptr, nullptr, nullptr, true));
    CTextBlock& own = *Own(block);
    own.Record().frameWidth = 8000;
    // Text that does not fit is still a successful layout, with 0 returned.
    EXPECT_EQ(LayoutTextBlock(kDefaultJustification, kDefaultAlignment, own), 0);
    BoundsL frame;
    GetFrameRect(&frame, *own.Record().frameLink);
    // The height is taken in 64 bits, because the difference of two extreme 32-bit edges could
    // overflow. The limit is 1073741824.
    EXPECT_LE(int64_t(frame.bottom) - frame.top, int64_t(1) << 30);
  }
}

// The two setters take their arguments in opposite order: value then block for the alignment,
// block then value for the justification. Without a layout they write the record and do not
// compose the text.
TEST_F(TextBlockTest, SettingTheAlignmentOfPlainTextOnlyStoresIt) {
  SharedRef<CTextBlock> block = Plain("Plain");
  SetTextAlignment(3, *Own(block));
  SetTextJustification(*Own(block), 0);
  EXPECT_EQ(block->Layout(), nullptr);
  EXPECT_EQ(GetTextAlignment(block->Record()), 3);
  EXPECT_EQ(GetTextJustification(block->Record()), 0);
  // It is placed with them when it is composed.
  ASSERT_TRUE(BuildTextLayout(*Own(block)));
  EXPECT_EQ(GetTextAlignment(block->Record()), 3);
  EXPECT_EQ(GetTextJustification(block->Record()), 0);
}

// Justification 4 puts the right edge on the anchor, so with the anchor at 0 the frame must end at
// 0. The engine keeps the alignment in the paragraph record of a run's style, so a change has to
// reach the runs of both paragraphs.
TEST_F(TextBlockTest, TheJustificationOfComposedTextReachesEveryRunAndPlacesTheFrame) {
  SharedRef<CTextBlock> block = Composed("one\rtwo");
  CTextBlock& own = *Own(block);
  own.Record().anchor = PointL{0, 0};
  SetTextJustification(own, 4);
  EXPECT_EQ(GetTextJustification(own.Record()), 4);
  // Every run the text shows carries the new alignment.
  textengine::ContentNode* content = nullptr;
  ASSERT_EQ(textengine::GetFrameContent(own.Layout()->Context(),
                                        own.Record().frameLink->descriptor->frame, &content),
            0);
  int paragraphs = 0;
  for (const textengine::ContentNode* p = content; p;
       p = textengine::NextParagraph(p), ++paragraphs) {
    for (int32_t k = 0; k < p->runCount; ++k) {
      ASSERT_NE(p->runs[k].style, nullptr);
      EXPECT_EQ(p->runs[k].style->m_paragraph->alignment, 4);
    }
  }
  EXPECT_EQ(paragraphs, 2);
  BoundsL frame;
  GetFrameRect(&frame, *own.Record().frameLink);
  EXPECT_EQ(frame.right, 0);
  // The carriage return given at the start reads back as the paragraph mark 0x12.
  EXPECT_EQ(TextOf(own), "one\x12two");
}

// Without the shape, the text needs a point to hang from, and the top left corner of the shape's
// rectangle, 3000 and 4000, becomes its anchor. The text itself is kept.
TEST_F(TextBlockTest, TakingTheFlowShapeAwayAnchorsTheTextAtItsOutline) {
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(BoundsL{3000, 4000, 30000, 20000}, 0));
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "Was in a shape", &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, shape.Get()));
  CTextBlock& own = *Own(block);
  ASSERT_FALSE(IsFrameText(&own.Record()));
  EXPECT_TRUE(SetTextFlowShape(own.Record(), 0, nullptr, own.Layout()));
  EXPECT_TRUE(IsFrameText(&own.Record()));
  EXPECT_EQ(own.Record().anchor.x, 3000);
  EXPECT_EQ(own.Record().anchor.y, 4000);
  EXPECT_EQ(TextOf(own), "Was in a shape");
  // And back into a shape.
  const SharedRef<document::CShape> other(
      foundation::TryNewShared<document::CRectShape>(BoundsL{0, 0, 10000, 50000}, 0));
  // The new frame takes its width from the shape, 10000 - 0, and no longer from the record's frame
  // width.
  EXPECT_TRUE(SetTextFlowShape(own.Record(), 0, other.Get(), own.Layout()));
  EXPECT_FALSE(IsFrameText(&own.Record()));
  BoundsL frame;
  GetFrameRect(&frame, *own.Record().frameLink);
  EXPECT_EQ(frame.right - frame.left, 10000);
}

// Without a layout the count is 1. With one, two breaks give three paragraphs, and the counting
// leaves no selection behind in the layout.
TEST_F(TextBlockTest, ParagraphsAreCountedFromTheEngine) {
  SharedRef<CTextBlock> plain = Plain("x");
  EXPECT_EQ(CountTextParagraphs(nullptr, Own(plain)->Record()), 1);
  SharedRef<CTextBlock> block = Composed("a\rb\rc");
  EXPECT_EQ(CountTextParagraphs(block->Layout(), Own(block)->Record()), 3);
  EXPECT_EQ(block->Layout()->m_selection, nullptr);
}

// The layout has to exist before a frame can be made in it. The call also clears the plain flag
// and gives the record its runs, so the block is then handled as composed text.
TEST_F(TextBlockTest, ANewFrameAtAPointMakesThePlainRecordComposed) {
  SharedRef<CTextBlock> block = Plain("");
  CTextBlock& own = *Own(block);
  ASSERT_TRUE(own.EnsureLayout());
  EXPECT_TRUE(CreateTextFrameAt(own.Layout(), PointL{700, 800}, own.Record()));
  EXPECT_EQ(own.Record().plain, 0);
  ASSERT_NE(own.Record().runs, nullptr);
  BoundsL frame;
  GetFrameRect(&frame, *own.Record().frameLink);
  EXPECT_EQ(frame.left, 700);
  EXPECT_EQ(frame.top, 800);
}

}  // namespace
}  // namespace text
