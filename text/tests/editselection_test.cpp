// The edited text's selection on the screen and the selection commands: showing and hiding,
// what counts as a caret, paragraphs by index, and the content commands.
#include "text/editselection.h"

#include <gtest/gtest.h>

#include "text/tests/editorfixture.h"
#include "text/typingqueue.h"
#include "textengine/paragraph.h"
#include "textengine/selection.h"

namespace text::test {
namespace {

using EditSelectionTest = EditorTest;

// Showing a shown selection and hiding a hidden one change neither the flag nor the screen.
TEST_F(EditSelectionTest, ShowAndHideAreIdempotent) {
  CTextEditor& editor = Edit(Composed("shown"));
  Key(0x24, 1);
  Key(0x27, 1);
  Key(0x27, 1);
  Key(0x10);
  textengine::CTextLayout* layout = editor.Layout();
  textengine::HideTextSelection(layout);
  const platform::RgbImage hidden = Pixels();
  EXPECT_EQ(textengine::HideTextSelection(layout), 0);
  EXPECT_EQ(layout->m_selectionShown, 0);
  EXPECT_EQ(Pixels().pixels, hidden.pixels);
  textengine::ShowTextSelection(layout);
  const platform::RgbImage shown = Pixels();
  EXPECT_NE(shown.pixels, hidden.pixels);
  EXPECT_EQ(textengine::ShowTextSelection(layout), 0);
  EXPECT_EQ(layout->m_selectionShown, 1);
  EXPECT_EQ(Pixels().pixels, shown.pixels);
}

// A selection whose ends differ in x only is a caret; a missing record is none.
TEST_F(EditSelectionTest, EndsDifferingInXOnlyAreACaret) {
  Edit(Composed("caret"));
  textengine::TextSelection s = Selection();
  s.end.x += 100;
  s.end.desiredX += 100;
  EXPECT_TRUE(IsCaretSelection(&s));
  s.end.index += 1;
  EXPECT_FALSE(IsCaretSelection(&s));
  EXPECT_FALSE(IsCaretSelection(nullptr));
}

// The paragraph record at an index: -1 is the caret's, an index past the last paragraph
// gives 0 and leaves the record as it was.
TEST_F(EditSelectionTest, ParagraphRecordsByIndex) {
  CTextEditor& editor = Edit(Composed("one"));
  Key(0x23);
  Char(13);
  Type("two");
  ApplyTextInput(editor);
  EXPECT_EQ(GetParagraphCount(editor), 2);
  EXPECT_EQ(GetCaretParagraphIndex(editor), 1);
  textengine::ParagraphRecord record;
  record.leftMargin = 777;
  EXPECT_EQ(GetParagraphRecordAt(record, 3, editor), 0);
  EXPECT_EQ(record.leftMargin, 777);
  EXPECT_EQ(GetParagraphRecordAt(record, -1, editor), 1);
  EXPECT_EQ(record.leftMargin, 0);
  EXPECT_EQ(record.attachedB, 15);
  EXPECT_EQ(SelectParagraph(2, editor), 0);
  EXPECT_EQ(SelectParagraph(0, editor), 1);
  const textengine::TextSelection s = Selection();
  EXPECT_EQ(s.start.paragraphNumber, 0);
  EXPECT_EQ(s.end.index, 3);
}

// DeleteSelection on a caret gives null and changes nothing; on a range it hands the cut
// content over and leaves a caret.
TEST_F(EditSelectionTest, DeleteSelectionCutsARangeAndNotACaret) {
  CTextEditor& editor = Edit(Composed("cut this"));
  EXPECT_EQ(DeleteSelection(editor), nullptr);
  EXPECT_EQ(Text(), "cut this");
  EXPECT_EQ(CopySelectedContent(editor), nullptr);
  for (int i = 0; i < 4; ++i) Key(0x27, 1);
  Key(0x10);
  textengine::ContentNode* copy = CopySelectedContent(editor);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Text(), "cut this");
  textengine::ContentNode* cut = DeleteSelection(editor);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(Text(), "this");
  EXPECT_TRUE(EditorHasCaretOnly(editor));
  Key(0x23);
  EXPECT_EQ(InsertContent(copy, editor), 1);
  EXPECT_EQ(Text(), "thiscut ");
  FreeEditContent(editor, cut);
  FreeEditContent(editor, copy);
}

// A range by paragraph and code indexes is selected and shown; the range kept across an
// applied edit is the selection after it.
TEST_F(EditSelectionTest, RangesByIndexesAndTheRangeKeptAcrossAnEdit) {
  CTextEditor& editor = Edit(Composed("one two"));
  SelectRangeByIndexes(0, 1, 0, 3, editor);
  textengine::TextSelection s = Selection();
  EXPECT_EQ(s.start.index, 1);
  EXPECT_EQ(s.end.index, 3);
  EXPECT_EQ(editor.Layout()->m_selectionShown, 1);
  EXPECT_EQ(editor.Queue()->rangeFrame, nullptr);
  editor.Layout()->m_keepEditRange = 1;
  Char('X');
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "oX two");
  EXPECT_EQ(editor.Layout()->m_keepEditRange, 0);
  s = Selection();
  EXPECT_TRUE(IsCaretSelection(&s));
  EXPECT_EQ(s.start.index, 2);
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// Units at a point: a word, the whole text, a paragraph; the caret to a line's start.
TEST_F(EditSelectionTest, UnitsAtAPointAndTheStartOfALine) {
  CTextEditor& editor = Edit(Composed("alpha beta"));
  const struct {
    int16_t kind;
    int32_t start, end;
  } cases[] = {{0, 6, 10}, {5, 0, 10}, {2, 0, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(SelectUnitAtPoint(c.kind, {7500, 1200}, editor), 1) << c.kind;
    textengine::TextSelection s = Selection();
    textengine::NormaliseSelection(&s);
    EXPECT_EQ(s.start.index, c.start) << c.kind;
    EXPECT_EQ(s.end.index, c.end) << c.kind;
  }
  MoveCaretToLine(0, editor);
  EXPECT_EQ(Selection().start.index, 0);
  geometry::BoundsL bounds;
  int16_t caret = 1;
  EXPECT_EQ(SelectAndMeasure(bounds, 0, &caret, editor), 1);
  EXPECT_FALSE(geometry::IsRectEmptyL(bounds));
}

// The editor moves to another block of the window: its caret goes to the new text's start.
TEST_F(EditSelectionTest, RetargetingMovesTheEditorToAnotherBlock) {
  CTextEditor& editor = Edit(Composed("first"));
  foundation::SharedRef<CTextBlock> other = Composed("second");
  RetargetEditor(Own(other), editor);
  EXPECT_EQ(editor.Block(), other.Get());
  EXPECT_EQ(editor.Window(), m_window);
  Char('>');
  ApplyTextInput(editor);
  EXPECT_EQ(TextOf(*other), ">second");
  RetargetEditor(Own(m_block), editor);
  m_editor.reset();
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// Highlight rectangles are moved by the offset and united; a caret-thin one keeps a width.
TEST(AccumulateHighlightRect, UnitesMovedRectanglesAndWidensThinOnes) {
  const int32_t offset[2] = {100, 200};
  const struct {
    textengine::EngineRect rect;
    geometry::BoundsL before, after;
  } cases[] = {
      {{10, 20, 30, 40}, geometry::kEmptyBounds, {110, 220, 140, 260}},
      {{10, 20, 0, 40}, geometry::kEmptyBounds, {110, 220, 111, 260}},
      {{10, 20, 1, 40}, geometry::kEmptyBounds, {110, 220, 112, 260}},
      {{10, 20, 2, 40}, geometry::kEmptyBounds, {110, 220, 112, 260}},
      {{10, 20, 30, 40}, {0, 0, 120, 230}, {0, 0, 140, 260}},
      {{-200, -300, 5, 5}, {0, 0, 10, 10}, {-100, -100, 10, 10}},
  };
  for (const auto& c : cases) {
    geometry::BoundsL b = c.before;
    AccumulateHighlightRect(b, c.rect, offset);
    EXPECT_EQ(b.left, c.after.left) << c.rect.left << "," << c.rect.width;
    EXPECT_EQ(b.top, c.after.top);
    EXPECT_EQ(b.right, c.after.right) << c.rect.width;
    EXPECT_EQ(b.bottom, c.after.bottom);
  }
}

}  // namespace
}  // namespace text::test
