// The undo records of edited text: the text and selection of the edit as they were before a
// change (with the text's vertical alignment for text in a rectangle), exchanged with the
// present ones by undo and by redo alike, and the rule that joins consecutive changes of one
// kind (typing) into one undo step unless a step is forced.
//
// A record owns its snapshot; its clone has a copy of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "document/undohistory.h"

namespace text {

class CTextEditor;
struct TextSnapshot;

// The undo text ids of the text layer's steps (the redo text is the id plus one).
enum : uint16_t {
  UNDO_TEXT_TYPING = 24870,
  UNDO_TEXT_STYLE = 24872,
  UNDO_TEXT_CONTAINER = 24874,
  UNDO_TEXT_ADD_CONTAINER = 24876,
  UNDO_TEXT_KERNING = 24878,
  UNDO_TEXT_SPLIT = 24880,
  UNDO_TEXT_JOIN = 24882,
};

// The editor of the text being edited, which text undo records and restores (null: none).
CTextEditor* CurrentTextEditor();
void SetCurrentTextEditor(CTextEditor* editor);

class CUndoTextState : public document::CUndoRecord {
 public:
  // The present state of the current editor's text (none without an editor or memory); with
  // alignment, for text in a rectangle, its vertical alignment too.
  CUndoTextState(uint16_t nameId, bool withAlignment);
  ~CUndoTextState() override;
  [[nodiscard]] std::unique_ptr<document::CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 16; }
  // Both exchange the kept state with the editor's present one; 1 when the present state was
  // kept.
  int16_t Redo(document::CSelection* selection) override;
  int16_t Undo(document::CSelection* selection) override;

  const TextSnapshot* Snapshot() const { return m_snapshot.get(); }

 private:
  CUndoTextState(const CUndoTextState& other);
  int16_t Swap();

  std::unique_ptr<TextSnapshot> m_snapshot;
  int16_t m_withAlignment = 0;
  int16_t m_alignment = 0;
};

// Records the current edit's state as one undo step in the active history, unless force is
// 0 and the last step recorded was of the same id (the change then joins it). 1 when a
// record was added.
int16_t RecordTextUndo(uint16_t nameId, int16_t force, bool withAlignment);
// The next text step starts a record of its own.
void ForgetLastTextUndo();
// The id of the last text step recorded (0: none, or forgotten), and a step of another
// record kind noted as the last.
uint16_t LastTextUndoId();
void NoteLastTextUndo(uint16_t nameId);

}  // namespace text
