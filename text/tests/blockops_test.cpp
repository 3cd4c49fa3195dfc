// Snapshots of an edit's text and selection, the copy of one block's text into another and
// the start of an empty text.
#include "text/blockops.h"

#include <gtest/gtest.h>

#include "text/tests/editorfixture.h"
#include "textengine/selection.h"

namespace text::test {
namespace {

using textengine::DecodeExternalPosition;

class BlockOpsTest : public EditorTest {
 protected:
  // The selection as (start index, end index).
  std::pair<int32_t, int32_t> Ends() const {
    const textengine::TextSelection s = Selection();
    return {s.start.index, s.end.index};
  }
};

TEST_F(BlockOpsTest, RestoringASnapshotGivesTheTextAndSelectionBack) {
  for (int16_t shown : {1, 0}) {
    CTextEditor& editor = Edit(Composed("Hello world"));
    SelectRangeByIndexes(0, 0, 0, 5, editor);
    if (!shown) textengine::HideTextSelection(editor.Layout());
    const auto saved = Ends();
    TextSnapshot snapshot;
    ASSERT_EQ(SaveTextSnapshot(snapshot, editor), 1);
    ASSERT_NE(snapshot.textCopy, nullptr);
    EXPECT_EQ(snapshot.shown, shown);
    // The selection is where it was, and the text unchanged.
    EXPECT_EQ(Ends(), saved);
    Type("Bye");
    ApplyTextInput(editor);
    ASSERT_EQ(Text(), "Bye world");
    EXPECT_EQ(RestoreTextSnapshot(snapshot, editor), 1);
    EXPECT_EQ(Text(), "Hello world");
    EXPECT_EQ(Ends(), saved);
    EXPECT_EQ(editor.Layout()->m_selectionShown, shown);
    // The copy is still whole: a second restore after another edit works as well.
    Type("!");
    ApplyTextInput(editor);
    EXPECT_EQ(RestoreTextSnapshot(snapshot, editor), 1);
    EXPECT_EQ(Text(), "Hello world");
    m_editor.reset();
  }
}

TEST_F(BlockOpsTest, SavingWithoutASelectionRecordsACaretAndLeavesNone) {
  CTextEditor& editor = Edit(Composed("Caret"));
  textengine::HideTextSelection(editor.Layout());
  editor.Layout()->m_selection = nullptr;
  TextSnapshot snapshot;
  ASSERT_EQ(SaveTextSnapshot(snapshot, editor), 1);
  EXPECT_EQ(editor.Layout()->m_selection, nullptr);
  const textengine::ExternalPosition a = DecodeExternalPosition(snapshot.first);
  const textengine::ExternalPosition b = DecodeExternalPosition(snapshot.second);
  EXPECT_EQ(a.paragraphNumber, b.paragraphNumber);
  EXPECT_EQ(a.index, b.index);
  EXPECT_NE(snapshot.textCopy, nullptr);
}

TEST_F(BlockOpsTest, ACopiedSnapshotOwnsItsOwnText) {
  CTextEditor& editor = Edit(Composed("Twice"));
  auto original = std::make_unique<TextSnapshot>();
  ASSERT_EQ(SaveTextSnapshot(*original, editor), 1);
  TextSnapshot copy;
  ASSERT_TRUE(CopyTextSnapshot(*original, copy));
  EXPECT_NE(copy.textCopy, original->textCopy);
  original.reset();
  Type("x");
  ApplyTextInput(editor);
  EXPECT_EQ(RestoreTextSnapshot(copy, editor), 1);
  EXPECT_EQ(Text(), "Twice");
  // Nothing to restore from an empty snapshot.
  TextSnapshot empty;
  EXPECT_EQ(RestoreTextSnapshot(empty, editor), 0);
  EXPECT_EQ(Text(), "Twice");
}

TEST_F(BlockOpsTest, CopyingBlockTextReplacesTheTargetsUnlessTheSourceHasNoCodes) {
  foundation::SharedRef<CTextBlock> target = Composed("Keep this");
  foundation::SharedRef<CTextBlock> empty = Composed("");
  EXPECT_EQ(CopyBlockText(*Own(empty), *Own(target)), 0);
  EXPECT_EQ(TextOf(*target), "Keep this");
  foundation::SharedRef<CTextBlock> source = Composed("New text");
  EXPECT_EQ(CopyBlockText(*Own(source), *Own(target)), 1);
  EXPECT_EQ(TextOf(*target), "New text");
  EXPECT_EQ(TextOf(*source), "New text");
}

TEST_F(BlockOpsTest, AnEmptyTextStartsWithACaretAndAFirstCode) {
  foundation::SharedRef<CTextBlock> block = Composed("");
  ASSERT_EQ(StartEmptyText(*Own(block)), 1);
  EXPECT_NE(block->Layout()->m_selection, nullptr);
  // A text with a selection is left alone.
  EXPECT_EQ(StartEmptyText(*Own(block)), 0);
}

}  // namespace
}  // namespace text::test
