/*
 * Keeps the state of a text edit in undo records and exchanges it with the editor's present state
 * on undo and redo. RecordTextUndo takes the state from the current editor, so it has to be called
 * before the change, with that editor set. Swap later works on the editor that is current then.
 */
#include "text/textundo.h"

#include <new>

#include "document/shape.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "text/blockops.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "text/textrecord.h"

namespace text {

namespace {

// Not owned: it has to be set to null or to another editor before this one is destroyed.
CTextEditor* g_editor = nullptr;
uint16_t g_lastTextUndo = 0;

// Whether the edited text stands in a rectangle shape.
bool InRectangle(const CTextEditor& editor) {
  const CTextBlock* block = editor.Block();
  const document::CShape* shape = block ? block->Record().flowShape.Get() : nullptr;
  return shape && shape->ShapeType() == document::SHAPE_RECT;
}

}  // namespace

CTextEditor* CurrentTextEditor() {
  return g_editor;
}

void SetCurrentTextEditor(CTextEditor* editor) {
  g_editor = editor;
}

CUndoTextState::CUndoTextState(uint16_t nameId, bool withAlignment) : CUndoRecord(nameId) {
  CTextEditor* editor = CurrentTextEditor();
  if (!editor || !editor->Block()) return;
  m_withAlignment = withAlignment && InRectangle(*editor) ? 1 : 0;
  if (m_withAlignment) m_alignment = GetTextBlockAlignment(*editor->Block());
  std::unique_ptr<TextSnapshot> snapshot = foundation::TryNew<TextSnapshot>(editor->Layout());
  // A snapshot that could not be saved is dropped; m_snapshot then stays null and Swap returns 0.
  if (snapshot && SaveTextSnapshot(*snapshot, *editor)) m_snapshot = std::move(snapshot);
}

// The snapshot is left out here because copying it can fail; Clone adds it and can return null.
CUndoTextState::CUndoTextState(const CUndoTextState& other)
    : CUndoRecord(other), m_withAlignment(other.m_withAlignment), m_alignment(other.m_alignment) {}

CUndoTextState::~CUndoTextState() = default;

std::unique_ptr<document::CUndoRecord> CUndoTextState::Clone() const {
  std::unique_ptr<CUndoTextState> copy(new (std::nothrow) CUndoTextState(*this));
  if (!copy) return nullptr;
  if (m_snapshot) {
    // The copy's own text: two records never free one.
    copy->m_snapshot = foundation::TryNew<TextSnapshot>();
    if (!copy->m_snapshot || !CopyTextSnapshot(*m_snapshot, *copy->m_snapshot)) return nullptr;
  }
  return copy;
}

// If the record holds "ab" and the text is now "abc", the first call restores "ab" and keeps
// "abc"; the next does the reverse.
int16_t CUndoTextState::Swap() {
  g_lastTextUndo = 0;
  CTextEditor* editor = CurrentTextEditor();
  if (!editor || !m_snapshot) return 0;
  std::unique_ptr<TextSnapshot> present = foundation::TryNew<TextSnapshot>(editor->Layout());
  // Saved before anything is restored, so a failure leaves both the editor and the record as they
  // were.
  if (!present || !SaveTextSnapshot(*present, *editor)) return 0;
  RestoreTextSnapshot(*m_snapshot, *editor);
  m_snapshot = std::move(present);
  if (m_withAlignment && editor->Block()) {
    const int16_t was = GetTextBlockAlignment(*editor->Block());
    SetTextAlignment(m_alignment, *editor->Block());
    m_alignment = was;
  }
  return 1;
}

int16_t CUndoTextState::Redo(document::CSelection*) {
  return Swap();
}

int16_t CUndoTextState::Undo(document::CSelection*) {
  return Swap();
}

int16_t RecordTextUndo(uint16_t nameId, int16_t force, bool withAlignment) {
  // Two unforced typing steps in a row make one record, which already holds the state before both.
  if (!force && nameId == g_lastTextUndo) return 0;
  g_lastTextUndo = nameId;
  document::CUndoManager* history = document::GetActiveHistory();
  if (!history) return 0;
  foundation::CEditStateContext& state = foundation::EditStateContext();
  const auto batch = state.BeginBatch();
  const CUndoTextState record(nameId, withAlignment);
  history->BeginUndoGroup();
  // The result is kept so that the group and the batch are closed whether or not the record was
  // added.
  const int16_t added = history->AddRecord(record);
  history->EndUndoGroup();
  state.EndBatch(batch, nullptr);
  return added;
}

void ForgetLastTextUndo() {
  g_lastTextUndo = 0;
}

uint16_t LastTextUndoId() {
  return g_lastTextUndo;
}

void NoteLastTextUndo(uint16_t nameId) {
  g_lastTextUndo = nameId;
}

}  // namespace text
