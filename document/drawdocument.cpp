#include "document/drawdocument.h"

#include "foundation/alloc.h"
#include "win/kernel.h"

namespace document {
namespace {

CDrawDocument*& ActiveDocumentSlot() {
  static CDrawDocument* active = nullptr;
  return active;
}

}  // namespace

std::unique_ptr<CDrawing> NewEmptyDrawing() {
  std::unique_ptr<CDrawing> drawing = foundation::TryNew<CDrawing>();
  if (drawing) drawing->Props().SetFlagWord(PROP_SHOWN);
  return drawing;
}

void DeleteDrawing(std::unique_ptr<CDrawing>& drawing) {
  drawing.reset();
}

CDrawDocument* GetActiveDocument() {
  return ActiveDocumentSlot();
}

CDrawDocument::CDrawDocument(std::unique_ptr<CDrawing> drawing) : m_drawing(std::move(drawing)) {
  if (!m_drawing) m_drawing = NewEmptyDrawing();
  m_viewLists[0].clear();
  m_viewLists[1].clear();
}

CDrawDocument::~CDrawDocument() {
  // The records may hold the last references to symbols of the drawing; they go first.
  m_undo.ResetUndoHistory(0);
  DeleteDrawing(m_drawing);
  m_markRecords.clear();
  if (ActiveDocumentSlot() == this) ActiveDocumentSlot() = nullptr;
  if (m_heldFile != HFILE_ERROR) _lclose(m_heldFile);
  // The history leaves no active history behind when it was the active one (its own
  // destructor, which runs after this body).
}

void CDrawDocument::OnActivate(int16_t flag) {
  if (!flag) return;
  ActiveDocumentSlot() = this;
  SetActiveHistory(&m_undo);
  m_undo.UpdateUndoState();
}

void CDrawDocument::ReplaceDrawing(std::unique_ptr<CDrawing> drawing) {
  DeleteDrawing(m_drawing);
  m_drawing = std::move(drawing);
}

}  // namespace document
