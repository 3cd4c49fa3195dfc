// Attribute changes on the edited text: at a caret for the next typed character, on a range
// for the selected runs only, paragraphs as a whole, refused drop caps, and the contexts that
// follow the editor's reports.
#include "text/editattributes.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/attribute.h"
#include "text/applytext.h"
#include "text/tests/editorfixture.h"
#include "text/textattrs.h"
#include "text/textchain.h"
#include "textengine/entrypoints.h"
#include "textengine/textrun.h"

namespace text::test {
namespace {

class EditAttributesTest : public EditorTest {
 protected:
  // The run of each code of the first paragraph.
  std::vector<const textengine::CTextRun*> Runs() {
    textengine::ContentNode* content = nullptr;
    textengine::GetFrameContent(m_editor->Layout()->Context(), m_editor->Frame(), &content);
    std::vector<const textengine::CTextRun*> runs;
    for (int32_t i = 0; content && i < content->codeCount; ++i)
      runs.push_back(GetRunAtIndex(content, i + 1));  // the run at the position behind it
    return runs;
  }
  std::vector<int32_t> Sizes() {
    std::vector<int32_t> sizes;
    for (const textengine::CTextRun* run : Runs())
      sizes.push_back(run && run->m_font ? run->m_font->height : -1);
    return sizes;
  }
  static graphics::FontRecord Sized(const graphics::FontRecord& font, int32_t size) {
    graphics::FontRecord f = font;
    f.height = size;
    return f;
  }
  static inline std::vector<int16_t> s_kinds;
  static void Record(textengine::CTextLayout*, int16_t kind, const textengine::LayoutFeedback&) {
    s_kinds.push_back(kind);
  }
};

const uint16_t kSizeMask = textengine::FONTMASK_SIZE;

// A font at a caret changes no character; the next typed one takes it.
TEST_F(EditAttributesTest, AFontAtACaretChangesOnlyTheNextTypedCharacter) {
  CTextEditor& editor = Edit(Composed("abc"));
  Key(0x23);
  ApplyFontToEdit(Sized(m_font, 4800), &kSizeMask, editor);
  EXPECT_EQ(Sizes(), (std::vector<int32_t>{2400, 2400, 2400}));
  Char('d');
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(Sizes(), (std::vector<int32_t>{2400, 2400, 2400, 4800}));
}

// A font on a range replaces the selected runs only.
TEST_F(EditAttributesTest, AFontOnARangeChangesOnlyTheSelectedRuns) {
  CTextEditor& editor = Edit(Composed("abcd"));
  Key(0x27);
  Key(0x27, 1);
  Key(0x27, 1);
  Key(0x10);
  ApplyFontToEdit(Sized(m_font, 3600), &kSizeMask, editor);
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(Sizes(), (std::vector<int32_t>{2400, 3600, 3600, 2400}));
  const textengine::TextSelection s = Selection();
  EXPECT_EQ(s.start.index, 1);
  EXPECT_EQ(s.end.index, 3);
}

// A paragraph setting at a caret in the middle of a paragraph changes the whole paragraph and
// not the next; margins are limited to 250,000,000.
TEST_F(EditAttributesTest, AParagraphAtACaretChangesTheWholeParagraph) {
  CTextEditor& editor = Edit(Composed("first"));
  Key(0x23);
  Char(13);
  Type("second");
  ApplyTextInput(editor);
  SelectRangeByIndexes(0, 2, 0, 2, editor);
  ASSERT_EQ(GetCaretParagraphIndex(editor), 0);
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  paragraph.leftMargin = 1200;
  paragraph.rightMargin = 300000000;
  const uint16_t mask = textengine::PARAMASK_LEFT_MARGIN | textengine::PARAMASK_RIGHT_MARGIN;
  ApplyParagraphToEdit(paragraph, &mask, editor);
  for (const textengine::CTextRun* run : Runs()) {
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->m_paragraph, nullptr);
    EXPECT_EQ(run->m_paragraph->leftMargin, 1200);
    EXPECT_EQ(run->m_paragraph->rightMargin, kMaxParagraphMargin);
  }
  textengine::ParagraphRecord second;
  ASSERT_EQ(GetParagraphRecordAt(second, 2, editor), 1);
  EXPECT_EQ(second.leftMargin, 0);
  EXPECT_EQ(ChainHeadOf(*Own(m_block)).Record().paragraph->rightMargin, kMaxParagraphMargin);
  EXPECT_TRUE(EditorHasCaretOnly(editor));
  EXPECT_EQ(Text(), "first\x12second");
}

// A drop cap taller than the frame is refused: the callback hears kind 7 and the chain's drop
// cap font goes; one that fits is set on the runs of the whole paragraph.
TEST_F(EditAttributesTest, ADropCapTallerThanTheFrameIsRefused) {
  CTextEditor& editor = Edit(Composed("drop"));
  editor.Layout()->m_feedback = &Record;
  Key(0x27, 1);
  Key(0x10);
  const FrameDescriptor& frame = *m_block->Record().frameLink->descriptor;
  const int32_t height = frame.rect.bottom - frame.rect.top;
  const struct {
    int32_t size;
    bool refused;
  } cases[] = {{height + 1, true}, {height / 2, false}};
  for (const auto& c : cases) {
    textengine::TextStyleRecord style;
    const graphics::FontRecord dropCap = Sized(m_font, c.size);
    textengine::SetStyleFont(&dropCap, style);
    auto chainStyle = std::make_unique<textengine::TextStyleRecord>();
    textengine::SetStyleFont(&dropCap, *chainStyle);
    ChainHeadOf(*Own(m_block)).Record().style = std::move(chainStyle);
    const uint16_t mask = textengine::STYLEMASK_DROP_CAP;
    s_kinds.clear();
    ApplyStyleToEdit(style, &mask, editor);
    const textengine::TextStyleRecord* chain = ChainHeadOf(*Own(m_block)).Record().style.get();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->dropCapFont == nullptr, c.refused) << c.size;
    EXPECT_EQ(s_kinds == std::vector<int16_t>{textengine::FEEDBACK_CHANGED_ATTRIBUTES}, c.refused)
        << c.size;
    const textengine::CTextRun* first = Runs().front();
    EXPECT_EQ(first->m_dropCap != 0, !c.refused) << c.size;
  }
}

// The editor's reports move the current contexts: the caret's font size shows in the
// character context.
TEST_F(EditAttributesTest, TheContextsFollowTheEditorsReports) {
  ResetTextAttributeContexts();
  CTextEditor& editor = Edit(Composed("abc"));
  editor.Layout()->m_feedback = &OnEditorAttributes;
  Key(0x27, 1);
  Key(0x10);
  ApplyFontToEdit(Sized(m_font, 3000), &kSizeMask, editor);
  Key(0x23);
  ApplyTextInput(editor);
  Key(0x25);
  ApplyTextInput(editor);
  EXPECT_EQ(CharAttrContext().size, 2400);
  Key(0x24);
  Key(0x27);
  ApplyTextInput(editor);
  EXPECT_EQ(CharAttrContext().size, 3000);
  ResetTextAttributeContexts();
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// A text of more than 450 paragraphs still takes typing everywhere; a selection that ends
// beyond paragraph 450 keeps its runs when a font is applied (the record takes it).
TEST_F(EditAttributesTest, ASelectionBeyondParagraph450KeepsItsRuns) {
  std::string text;
  for (int i = 0; i < 452; ++i) text += "p\r";
  CTextEditor& editor = Edit(Composed(text.c_str()));
  ASSERT_GT(GetParagraphCount(editor), 451);
  SelectRangeByIndexes(451, 0, 451, 0, editor);
  Char('x');
  ApplyTextInput(editor);
  EXPECT_EQ(GetCaretParagraphIndex(editor), 451);
  SelectRangeByIndexes(451, 0, 451, 1, editor);
  EXPECT_FALSE(SelectionRunsEditable(editor));
  ApplyFontToEdit(Sized(m_font, 3600), &kSizeMask, editor);
  EXPECT_EQ(ChainHeadOf(*Own(m_block)).Record().font->height, 3600);
  SelectRangeByIndexes(0, 0, 0, 1, editor);
  EXPECT_TRUE(SelectionRunsEditable(editor));
  ApplyFontToEdit(Sized(m_font, 3600), &kSizeMask, editor);
  EXPECT_EQ(Sizes(), (std::vector<int32_t>{3600}));
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// The dispatcher: a change of the paragraph context reaches the paragraphs of the selection
// (its leading divided by the symbol's scale), one of the current fill the characters' fill
// of the selected runs.
TEST_F(EditAttributesTest, ContextChangesReachTheEditedText) {
  ResetTextAttributeContexts();
  CTextEditor& editor = Edit(Composed("ctx"));
  Key(0x27, 1);
  Key(0x10);
  SetLeading(4000);
  ApplyContextChangeToEdit(ParagraphAttrContext(), &editor, 2.0);
  ASSERT_NE(Runs().front()->m_paragraph, nullptr);
  EXPECT_EQ(Runs().front()->m_paragraph->leading, 2000);
  graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0), 1);
  foundation::CurrentFillContext().SetObject(
      graphics::CloneOf(static_cast<const graphics::CInteriorFill&>(red)));
  ApplyContextChangeToEdit(foundation::CurrentFillContext(), &editor, 1.0);
  foundation::CurrentFillContext().ClearObject();
  const std::vector<const textengine::CTextRun*> runs = Runs();
  ASSERT_EQ(runs.size(), 3u);
  ASSERT_NE(runs[0]->m_interiorFill, nullptr);
  EXPECT_TRUE(runs[0]->m_interiorFill->Equals(red));
  EXPECT_EQ(runs[1]->m_interiorFill, nullptr);
  ApplyContextChangeToEdit(ParagraphAttrContext(), nullptr, 1.0);
  ResetTextAttributeContexts();
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// The fields that differ across a range's runs: its sizes after one of its runs was resized;
// a caret adds nothing to the difference of two records.
TEST_F(EditAttributesTest, TheMixedMaskOfARangeNamesTheFieldsThatDiffer) {
  CTextEditor& editor = Edit(Composed("abcd"));
  Key(0x27);
  Key(0x27, 1);
  Key(0x10);
  ApplyFontToEdit(Sized(m_font, 3600), &kSizeMask, editor);
  SelectRangeByIndexes(0, 0, 0, 4, editor);
  uint16_t mask = 0;
  EXPECT_EQ(MixedAttributeMask(editor, 0, mask), 0);
  EXPECT_EQ(mask, textengine::FONTMASK_SIZE);
  EXPECT_EQ(MixedAttributeMask(editor, 1, mask), 1);
  EXPECT_EQ(mask, 0);
  EXPECT_EQ(DiffRunAttribute(&m_font, &m_font, mask, editor), 0);
  EXPECT_EQ(mask, textengine::FONTMASK_SIZE);
  SelectRangeByIndexes(0, 0, 0, 0, editor);
  EXPECT_EQ(DiffRunAttribute(&m_font, &m_font, mask, editor), 1);
  const graphics::FontRecord bigger = Sized(m_font, 9000);
  EXPECT_EQ(DiffRunAttribute(&m_font, &bigger, mask, editor), 0);
  EXPECT_EQ(mask, textengine::FONTMASK_SIZE);
}

}  // namespace
}  // namespace text::test
