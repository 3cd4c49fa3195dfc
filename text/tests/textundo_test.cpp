// Text undo: consecutive steps of one kind join, and undo and redo exchange the edit's text
// and selection exactly, each record with a copy of its own.
#include "text/textundo.h"

#include <gtest/gtest.h>

#include "text/blockops.h"
#include "text/tests/editorfixture.h"

namespace text::test {
namespace {

class TextUndoTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    document::SetActiveHistory(&m_history);
    ForgetLastTextUndo();
  }
  void TearDown() override {
    SetCurrentTextEditor(nullptr);
    document::SetActiveHistory(nullptr);
    EditorTest::TearDown();
  }
  CTextEditor& EditCurrent(const char* text) {
    CTextEditor& editor = Edit(Composed(text));
    SetCurrentTextEditor(&editor);
    return editor;
  }
  // A typed string applied, after its undo step was recorded.
  void TypeStep(const char* text, uint16_t id = UNDO_TEXT_TYPING) {
    RecordTextUndo(id, 0, false);
    Type(text);
    ApplyTextInput(*m_editor);
  }
  std::pair<int32_t, int32_t> Ends() const {
    const textengine::TextSelection s = Selection();
    return {s.start.index, s.end.index};
  }

  document::CUndoManager m_history;
};

TEST_F(TextUndoTest, StepsOfOneKindJoinUnlessForcedOrAnotherKindCame) {
  EditCurrent("abc");
  struct Case {
    uint16_t id;
    int16_t force;
    uint32_t records;
  } cases[] = {
      {UNDO_TEXT_TYPING, 0, 1}, {UNDO_TEXT_TYPING, 0, 1}, {UNDO_TEXT_KERNING, 0, 2},
      {UNDO_TEXT_TYPING, 0, 3}, {UNDO_TEXT_TYPING, 1, 4},
  };
  for (const Case& c : cases) {
    RecordTextUndo(c.id, c.force, false);
    EXPECT_EQ(m_history.RecordCount(), c.records) << c.id << " " << c.force;
  }
  EXPECT_EQ(m_history.Current()->nameId, UNDO_TEXT_TYPING);
}

TEST_F(TextUndoTest, UndoRedoUndoCycleExactly) {
  CTextEditor& editor = EditCurrent("abc");
  SelectRangeByIndexes(0, 1, 0, 2, editor);
  const auto before = Ends();
  TypeStep("XY");
  ASSERT_EQ(Text(), "aXYc");
  const auto after = Ends();
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(Ends(), before);
  ASSERT_EQ(m_history.Redo(), 1);
  EXPECT_EQ(Text(), "aXYc");
  EXPECT_EQ(Ends(), after);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Text(), "abc");
  // Undo forgets the last step: the next typing is a step of its own.
  TypeStep("Z");
  EXPECT_EQ(m_history.RecordCount(), 1u);
}

TEST_F(TextUndoTest, AClonedRecordOwnsItsOwnText) {
  EditCurrent("abc");
  const CUndoTextState record(UNDO_TEXT_TYPING, false);
  ASSERT_NE(record.Snapshot(), nullptr);
  std::unique_ptr<document::CUndoRecord> copy = record.Clone();
  ASSERT_NE(copy, nullptr);
  const auto* state = static_cast<const CUndoTextState*>(copy.get());
  ASSERT_NE(state->Snapshot(), nullptr);
  EXPECT_NE(state->Snapshot()->textCopy, record.Snapshot()->textCopy);
  // Without an editor a record keeps nothing and undoes nothing.
  SetCurrentTextEditor(nullptr);
  CUndoTextState empty(UNDO_TEXT_TYPING, false);
  EXPECT_EQ(empty.Snapshot(), nullptr);
  EXPECT_EQ(empty.Undo(nullptr), 0);
}

TEST_F(TextUndoTest, WithoutLevelsNothingIsKept) {
  EditCurrent("abc");
  m_history.SetUndoLevels(0);
  RecordTextUndo(UNDO_TEXT_TYPING, 1, false);
  EXPECT_EQ(m_history.RecordCount(), 0u);
}

}  // namespace
}  // namespace text::test
