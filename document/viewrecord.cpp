/*
 * Keeps one program-wide pointer to the active view, from which the lookups of page, page list and
 * layer at the end start, and the stack of selections that nested group editing builds. A view's
 * `selection` remains the same object at every level: its contents are swapped with those of a
 * stacked one. Suspensions of the marks are counted, so they nest as long as each is paired with a
 * resume.
 */
#include "document/viewrecord.h"

#include "document/undohistory.h"
#include "foundation/alloc.h"
#include "graphics/marklist.h"

namespace document {

namespace {

CViewRecord*& ActiveViewSlot() {
  static CViewRecord* view = nullptr;
  return view;
}

}  // namespace

CViewRecord::~CViewRecord() {
  // A view destroyed while active empties the slot, or the lookups below would follow a dangling
  // pointer.
  if (ActiveViewSlot() == this) ActiveViewSlot() = nullptr;
}

bool CViewRecord::NewViewSelection(SymbolList& list) {
  std::unique_ptr<CSelection> outer = foundation::TryNew<CSelection>();
  // Room is reserved before the swap, so that push_back cannot run out of memory once the
  // selections are exchanged.
  if (!outer || !foundation::TryReserve(m_outer, m_outer.size() + 1)) return false;
  SwapSelectionContents(selection, *outer);
  if (!SelectLayerOnly(0, list, selection)) {
    // The second swap puts the old contents back, and no level is opened.
    SwapSelectionContents(selection, *outer);
    return false;
  }
  m_outer.push_back(Level{std::move(outer), 0});
  return true;
}

void CViewRecord::PopViewSelection() {
  if (m_outer.empty()) return;
  SwapSelectionContents(selection, *m_outer.back().replaced);
  m_outer.pop_back();
}

void CViewRecord::InvalidateChangedArea(const geometry::BoundsL& rect, int16_t) {
  geometry::UnionBounds(m_invalidated, rect, m_invalidated);
}

CUndoManager* CViewRecord::History() {
  return GetActiveHistory();
}

CSelection* CViewRecord::SuspendSelectionMarks() {
  if (m_suspended++ == 0) {
    // Remembers whether the marks were drawn at all, so that resuming does not show marks that
    // were off before.
    m_marksHidden = context && (selection.marks.Flags() & graphics::MARKLIST_DRAWN);
    if (m_marksHidden) graphics::SetMarksDrawn(*context, false, selection.marks);
  }
  return &selection;
}

void CViewRecord::ResumeSelectionMarks(CSelection*) {
  if (m_suspended == 0) return;
  if (--m_suspended == 0 && m_marksHidden && context) {
    graphics::SetMarksDrawn(*context, true, selection.marks);
  }
  if (m_suspended == 0) m_marksHidden = false;
}

CViewRecord* GetActiveView() {
  return ActiveViewSlot();
}

void SetActiveView(CViewRecord* view) {
  ActiveViewSlot() = view;
}

CPage* GetActivePage() {
  CViewRecord* view = GetActiveView();
  return view ? GetViewPage(view->position) : nullptr;
}

CPageListPart* GetActivePageList(int16_t role) {
  const CViewRecord* view = GetActiveView();
  if (!view || !view->position.drawing) return nullptr;
  return FindPageList(*view->position.drawing, role);
}

int16_t GetCurrentLayerIndex() {
  const CPage* page = GetActivePage();
  return page ? page->CurrentLayer() : 0;
}

foundation::CStateContext& ActiveViewContext() {
  // Never destroyed: tools built before it leave it in their destructors at the program's end.
  static auto* context = new foundation::CStateContext;
  return *context;
}

}  // namespace document
