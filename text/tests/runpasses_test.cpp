// The run passes of attribute changes: composed texts' runs take a whole text's new font,
// style, paragraph and attribute objects; very long texts change only in their record; long
// run lists are pruned of unused runs; the visitor and the listener's report.
#include "text/runpasses.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/ellipseshape.h"
#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "graphics/rendercontext.h"
#include "text/applytext.h"
#include "text/frametext.h"
#include "text/pathsettings.h"
#include "text/pathtext.h"
#include "text/tests/textfixture.h"
#include "textengine/enginecontext.h"
#include "textengine/framerecords.h"
#include "textengine/textcode.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace text::test {
namespace {

using foundation::SharedRef;
using textengine::CTextRun;

class RunPassTest : public TextBlockTest {
 protected:
  // A composed text of n paragraphs.
  SharedRef<CTextBlock> Paragraphs(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += i + 1 < n ? "ab\r" : "ab";
    return Composed(text.c_str());
  }
  // A text flowing in a rectangle.
  SharedRef<CTextBlock> Shaped(const char* text) {
    textengine::ParagraphRecord paragraph;
    const SharedRef<document::CShape> shape(
        new document::CRectShape(geometry::BoundsL{0, 0, 40000, 40000}, 0));
    return SharedRef<CTextBlock>(foundation::TryNewShared<CTextBlock>(
        text, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  }
  // The runs the characters of the text use, each once.
  static std::vector<const CTextRun*> UsedRuns(const CTextBlock& block) {
    std::vector<const CTextRun*> runs;
    const textengine::EngineContext* context = block.Layout() ? block.Layout()->Context() : nullptr;
    const textengine::ContentNode* p =
        context && context->frames ? context->frames->content : nullptr;
    for (; p; p = textengine::NextParagraph(p))
      for (int32_t i = 0; i < p->runCount; ++i)
        if (std::find(runs.begin(), runs.end(), p->runs[i].style) == runs.end())
          runs.push_back(p->runs[i].style);
    return runs;
  }
  static std::set<int32_t> UsedHeights(const CTextBlock& block) {
    std::set<int32_t> heights;
    for (const CTextRun* run : UsedRuns(block)) heights.insert(run->m_font->height);
    return heights;
  }
};

// A whole text's font reaches its runs with the runs flag, unless the text ends past paragraph
// 450 (numbered from 0), which changes only in its record.
TEST_F(RunPassTest, AFontReachesTheRunsOfTextsUpTo451Paragraphs) {
  graphics::FontRecord font = m_font;
  font.height = 3600;
  const uint16_t mask = textengine::FONTMASK_SIZE;
  const struct {
    int paragraphs;
    bool withRuns;
    int32_t runHeight;
  } cases[] = {{1, true, 3600}, {451, true, 3600}, {452, true, 2400}, {3, false, 2400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paragraphs);
    SharedRef<CTextBlock> block = Paragraphs(c.paragraphs);
    ASSERT_EQ(CountTextParagraphs(block->Layout(), Own(block)->Record()), c.paragraphs);
    ApplyChainFont(font, &mask, true, *Own(block), c.withRuns);
    EXPECT_EQ(block->Record().font->height, 3600);
    EXPECT_EQ(UsedHeights(*block), std::set<int32_t>{c.runHeight});
    EXPECT_EQ(block->Layout()->m_selection, nullptr);
  }
}

// A record listing more than 200 runs loses those its text does not use at the next check.
TEST_F(RunPassTest, MoreThan200RunsArePrunedOfTheUnusedOnes) {
  for (const auto& [listed, after] : {std::pair{200u, 200u}, std::pair{201u, 1u}}) {
    SharedRef<CTextBlock> block = Composed("one run");
    TextRecord& r = Own(block)->Record();
    ASSERT_EQ(r.runs->Count(), 1u);
    while (r.runs->Count() < listed)
      ASSERT_NE(textengine::NewTextRunCopy(*r.runs->At(0), *r.runs), nullptr);
    EXPECT_TRUE(CheckSelectionEditable(block->Layout(), r));
    EXPECT_EQ(r.runs->Count(), after) << listed;
    EXPECT_EQ(r.runs->At(0), UsedRuns(*block).at(0));
  }
}

// Word spacing goes into the runs' space width; 0 gives the natural space of the record's font
// and leaves the runs' own setting.
TEST_F(RunPassTest, WordSpacing0GivesTheNaturalSpace) {
  SharedRef<CTextBlock> block = Composed("a few words");
  const uint16_t mask = textengine::STYLEMASK_WORD_SPACING;
  textengine::TextStyleRecord style;
  style.wordSpacing = 500;
  ApplyTextStyle(style, &mask, true, true, *Own(block));
  ASSERT_EQ(UsedRuns(*block).size(), 1u);
  EXPECT_EQ(UsedRuns(*block)[0]->m_spaceWidth, 500);
  EXPECT_EQ(block->Record().style->wordSpacing, 500);

  style.wordSpacing = 0;
  ApplyTextStyle(style, &mask, true, true, *Own(block));
  geometry::PointL space{0, 0};
  textengine::MeasureCharAdvance(&space, ' ', &m_font, nullptr);
  ASSERT_GT(space.x, 0);
  const CTextRun* run = UsedRuns(*block).at(0);
  EXPECT_EQ(run->m_spaceWidth, space.x);
  EXPECT_EQ(run->m_style->wordSpacing, 500);
  EXPECT_EQ(block->Record().style->wordSpacing, 0);
}

// Justified alignment reaches the runs of text in a shape, not those of frame text; leading
// and margins reach both.
TEST_F(RunPassTest, TheParagraphPassKeepsFrameTextUnjustified) {
  textengine::ParagraphRecord paragraph;
  paragraph.alignment = textengine::ALIGN_JUSTIFY;
  paragraph.leading = 3000;
  paragraph.leftMargin = 300000000;
  const uint16_t mask = textengine::PARAMASK_ALIGNMENT | textengine::PARAMASK_LEADING |
                        textengine::PARAMASK_LEFT_MARGIN;
  for (const bool shaped : {false, true}) {
    SCOPED_TRACE(shaped ? "in a shape" : "frame text");
    SharedRef<CTextBlock> block = shaped ? Shaped("some text") : Composed("some text");
    ApplyChainParagraph(paragraph, &mask, true, *Own(block), true);
    const std::vector<const CTextRun*> runs = UsedRuns(*block);
    ASSERT_FALSE(runs.empty());
    for (const CTextRun* run : runs) {
      EXPECT_EQ(run->m_paragraph->alignment == textengine::ALIGN_JUSTIFY, shaped);
      EXPECT_EQ(run->m_paragraph->leading, 3000);
      EXPECT_EQ(run->m_lineHeight, 3000);
      EXPECT_EQ(run->m_paragraph->leftMargin, kMaxParagraphMargin);
    }
  }
}

// Frame text stands around its anchor by its alignment: a new alignment places it again, with
// a mask or without.
TEST_F(RunPassTest, FrameTextIsPlacedAgainWhenItsRunsTakeANewAlignment) {
  textengine::ParagraphRecord paragraph;
  paragraph.alignment = textengine::ALIGN_CENTRE;
  const uint16_t mask = textengine::PARAMASK_ALIGNMENT;
  for (const uint16_t* m : {&mask, static_cast<const uint16_t*>(nullptr)}) {
    SharedRef<CTextBlock> block = Composed("centred");
    ASSERT_EQ(block->Record().justification, kDefaultJustification);
    ApplyChainParagraph(paragraph, m, true, *Own(block), true);
    EXPECT_EQ(block->Record().justification, textengine::ALIGN_CENTRE) << (m ? "mask" : "none");
    for (const CTextRun* run : UsedRuns(*block))
      EXPECT_EQ(run->m_paragraph->alignment, textengine::ALIGN_CENTRE);
  }
}

// The symbol's paint and outline style reach every run; the record keeps its copies.
TEST_F(RunPassTest, TheAttributeReferencesReachEveryRun) {
  SharedRef<CTextBlock> block = Paragraphs(3);
  const graphics::CSolidFill fill(graphics::MakeRgbColor(0, 90, 0), 1);
  Own(block)->SetTextInteriorFill(&fill);
  ASSERT_NE(block->Record().attribute1, nullptr);
  EXPECT_TRUE(block->Record().attribute1->Equals(fill));
  for (const CTextRun* run : UsedRuns(*block)) {
    ASSERT_NE(run->m_interiorFill, nullptr);
    EXPECT_TRUE(run->m_interiorFill->Equals(fill));
  }
  // The background is the record's alone.
  const graphics::CSolidFill box(graphics::MakeRgbColor(200, 0, 0), 1);
  SetRecordAttributeRef2(&box, Own(block)->Record());
  EXPECT_TRUE(block->Record().attribute2->Equals(box));
  for (const CTextRun* run : UsedRuns(*block)) EXPECT_EQ(run->m_background, nullptr);
}

// The visitor sees every run (the last with mode 4) and changes those it answers for; a
// plain text shows it its record once.
TEST_F(RunPassTest, TheVisitorSeesAndChangesEveryRun) {
  std::vector<int16_t> modes;
  const TextAttributeVisitor grow = [&](graphics::FontRecord* font, textengine::ParagraphRecord*,
                                        textengine::TextStyleRecord*, int16_t mode,
                                        VisitedAttributes&) -> uint16_t {
    modes.push_back(mode);
    if (!font) return VISIT_UNCHANGED;
    font->height = 4000;
    return VISIT_FONT;
  };
  SharedRef<CTextBlock> composed = Paragraphs(2);
  EXPECT_EQ(VisitTextAttributes(grow, *Own(composed)), VISIT_FONT);
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.back(), VISIT_LAST);
  for (size_t i = 0; i + 1 < modes.size(); ++i) EXPECT_EQ(modes[i], VISIT_MORE);
  EXPECT_EQ(UsedHeights(*composed), std::set<int32_t>{4000});
  EXPECT_EQ(composed->Record().font->height, 2400);

  modes.clear();
  SharedRef<CTextBlock> plain = Plain("plain");
  EXPECT_EQ(VisitTextAttributes(grow, *Own(plain)), VISIT_FONT);
  EXPECT_EQ(modes, std::vector<int16_t>{VISIT_LAST});
  EXPECT_EQ(plain->Record().font->height, 4000);
}

// The listener hears kind 7 with the record's attributes while nothing is selected; without
// a listener nothing is reported.
TEST_F(RunPassTest, TheListenerIsToldTheAttributesInEffect) {
  SharedRef<CTextBlock> block = Composed("text");
  textengine::CTextLayout* layout = block->Layout();
  EXPECT_FALSE(NotifyTextAttributes(layout, Own(block)->Record()));
  static int16_t heard;
  static const graphics::FontRecord* font;
  heard = -1;
  layout->m_feedback = [](textengine::CTextLayout*, int16_t kind,
                          const textengine::LayoutFeedback& what) {
    heard = kind;
    font = what.font;
  };
  EXPECT_TRUE(NotifyTextAttributes(layout, Own(block)->Record()));
  EXPECT_EQ(heard, textengine::FEEDBACK_CHANGED_ATTRIBUTES);
  EXPECT_EQ(font, block->Record().font.get());
  layout->m_feedback = nullptr;
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// Text along a path is placed again after its runs take a new size: its line is as high as
// twice the new size, from the start point it had.
TEST_F(RunPassTest, APathTextIsPlacedAgainInItsNewSize) {
  SharedRef<CTextBlock> block = Composed("Round");
  TextRecord& r = Own(block)->Record();
  const SharedRef<document::CShape> circle(new document::CEllipseShape({0, 0, 20000, 20000}));
  ASSERT_TRUE(AttachTextToPath(block->Layout(), *circle.Get(), PATHSTART_FIRST, 1, 0, 0, 0, 0, r));
  ASSERT_TRUE(IsPathText(&r));
  r.pathText->startPoint = {1, 1};
  graphics::FontRecord larger = m_font;
  larger.height = 2 * m_font.height;
  const uint16_t mask = textengine::FONTMASK_SIZE;
  ASSERT_TRUE(ApplyFontToSelectionRuns(block->Layout(), larger, &mask, r));
  const geometry::BoundsL rect = r.frameLink->descriptor->rect;
  EXPECT_EQ(rect.bottom - rect.top, 2 * larger.height);
  EXPECT_EQ(r.pathText->startPoint.x, r.pathStart.x);
  EXPECT_EQ(r.pathText->startPoint.y, r.pathStart.y);
  FreePathText(r);
}

// The style pass puts the layout's context back in the state it found it.
TEST_F(RunPassTest, TheStylePassLeavesTheContextsFlagsAsTheyWere) {
  SharedRef<CTextBlock> block = Composed("Flags");
  textengine::CTextLayout* layout = block->Layout();
  ASSERT_NE(layout, nullptr);
  graphics::CRenderContext* kept = layout->RenderContext();
  graphics::CRenderContext context;
  layout->SetRenderContext(&context);
  textengine::TextStyleRecord style;
  style.tracking = 120;
  const uint16_t mask = textengine::STYLEMASK_TRACKING;
  for (const uint16_t flags : {uint16_t(0), uint16_t(graphics::RCFLAG_TEXT_MEASURING),
                               uint16_t(graphics::RCFLAG_OUTPUT | graphics::RCFLAG_LINE_ENDS)}) {
    (void)context.SetFlags(flags);
    EXPECT_TRUE(ApplyStyleToSelectionRuns(layout, style, &mask, Own(block)->Record()));
    EXPECT_EQ(context.GetFlags(), flags);
  }
  layout->SetRenderContext(kept);
}

}  // namespace
}  // namespace text::test
