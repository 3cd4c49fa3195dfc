// Repainting from change lists: an empty list, the block of a chain that shows a changed
// frame, an area that only went, and centred frame text that grows.
#include "text/editrepaint.h"

#include <gtest/gtest.h>

#include "document/rectshape.h"
#include "text/tests/editorfixture.h"
#include "text/textchain.h"
#include "textengine/changelist.h"

namespace text::test {
namespace {

using geometry::BoundsL;

class EditRepaintTest : public EditorTest {
 protected:
  foundation::SharedRef<CTextBlock> Flowed(const char* text, const BoundsL& rect) {
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    foundation::SharedRef<document::CShape> shape(new document::CRectShape(rect, 0));
    return foundation::SharedRef<CTextBlock>(foundation::TryNewShared<CTextBlock>(
        text, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  }
  // A list of one entry for the block's frame, and its terminator.
  static void OneEntry(textengine::FrameChange (&list)[2], const CTextBlock& block,
                       const textengine::EngineRect& old, const textengine::EngineRect& now) {
    const FrameDescriptor& d = *block.Record().frameLink->descriptor;
    list[0] = textengine::FrameChange{};
    list[0].frame = d.frame;
    list[0].width = d.width;
    list[0].height = d.height;
    list[0].updateArea = old;
    list[0].newArea = now;
    list[1] = textengine::FrameChange{};
  }
  // The repaint callback installed on a layout without an editor.
  void Listen(textengine::CTextLayout* layout) { layout->m_redraw = &Redraw; }
};

// An empty list and a missing one repaint nothing.
TEST_F(EditRepaintTest, AnEmptyListRepaintsNothing) {
  foundation::SharedRef<CTextBlock> block = Flowed("text", {0, 0, 6000, 6000});
  Listen(block->Layout());
  const textengine::FrameChange empty{};
  RepaintChangedFrames(block->Layout(), m_window, &empty, Own(block), 1);
  RepaintChangedFrames(block->Layout(), m_window, nullptr, Own(block), 1);
  EXPECT_TRUE(m_repaints.empty());
  EXPECT_EQ(block->Record().repaintCount, 0);
}

// A change of the frame of the chain's second block repaints in that block's frame and
// counts there; a new area of zeros repaints the old area alone.
TEST_F(EditRepaintTest, TheSecondBlocksFrameRepaintsThereAndCounts) {
  foundation::SharedRef<CTextBlock> a = Flowed("one two three four", {0, 0, 4000, 6000});
  foundation::SharedRef<CTextBlock> b = Flowed("", {5000, 1000, 9000, 7000});
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  Listen(a->Layout());
  const struct {
    textengine::EngineRect old, now;
    BoundsL expected;
  } cases[] = {
      {{100, 200, 300, 400}, {0, 0, 0, 0}, {5100, 1200, 5400, 1600}},
      {{100, 200, 300, 400}, {50, 300, 100, 500}, {5050, 1200, 5400, 1800}},
  };
  for (const auto& c : cases) {
    textengine::FrameChange list[2];
    OneEntry(list, *b, c.old, c.now);
    m_repaints.clear();
    RepaintChangedFrames(a->Layout(), m_window, list, Own(a), 1);
    ASSERT_EQ(m_repaints.size(), 1u);
    EXPECT_EQ(m_repaints[0], c.expected);
  }
  EXPECT_EQ(b->Record().repaintCount, 2);
  EXPECT_EQ(a->Record().repaintCount, 0);
}

// Centred frame text that grows by one character repaints an area centred on the old one,
// which holds the text before and after and not much more.
TEST_F(EditRepaintTest, CentredTextThatGrowsRepaintsAroundTheOldCentre) {
  foundation::SharedRef<CTextBlock> block = Composed("centre", kUnboundedFrameWidth, false);
  Own(block)->Record().anchor = geometry::PointL{8000, 1000};
  ASSERT_EQ(LayoutTextBlock(0, kDefaultAlignment, *Own(block)), 0);
  CTextEditor& editor = Edit(block);
  BoundsL before;
  ComputeTextBounds(m_context, *Own(block), 0, 0, before);
  Key(0x23);
  m_repaints.clear();
  Char('s');
  ApplyTextInput(editor);
  BoundsL after;
  ComputeTextBounds(m_context, *Own(block), 0, 0, after);
  ASSERT_EQ(m_repaints.size(), 1u);
  const BoundsL& r = m_repaints[0];
  for (const BoundsL& text : {before, after}) {
    EXPECT_LE(r.left, text.left);
    EXPECT_GE(r.right, text.right);
  }
  EXPECT_LT(r.right - r.left, 2 * (after.right - after.left));
  EXPECT_NEAR((before.left + before.right) / 2, 8000, 10);
}

}  // namespace
}  // namespace text::test
