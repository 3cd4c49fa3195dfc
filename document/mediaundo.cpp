/*
 * Puts item swaps, slide sorts and transition changes into the active undo history and carries out
 * their undo and redo. An item record holds the item that is out of use and trades it with the
 * live one, so one routine serves both directions. A sort runs its range again with a direction
 * flag, and a transition record holds the bytes of both states. The Record functions answer 1 when
 * no history is active.
 */
#include "document/mediaundo.h"

#include "document/upcalls.h"
#include "foundation/alloc.h"

namespace document {

namespace {

COleItemRegistry* ActiveRegistry() {
  return GetDocumentUpcalls().activeOleItemRegistry();
}

}  // namespace

CUndoOleChange::CUndoOleChange(COleSymbol* symbol, COleItem* item, uint16_t nameId)
    : CUndoRecord(nameId) {
  COleItemRegistry* registry = ActiveRegistry();
  if (!registry || !symbol) return;
  m_symbol.Set(symbol);
  m_item.Set(item);
  (void)registry->Take(item);
}

std::unique_ptr<CUndoRecord> CUndoOleChange::Clone() const {
  return foundation::TryNew<CUndoOleChange>(*this);
}

int16_t CUndoOleChange::Exchange() {
  COleItemRegistry* registry = ActiveRegistry();
  if (!registry || !m_symbol) return 0;
  // The symbol is changed in place: the item belongs to this very object.
  foundation::SharedRef<COleItem> leaving;
  // This reference is taken before SetItem replaces the symbol's item, so the outgoing item is
  // still held when it moves into the record.
  leaving.Share(m_symbol->GetItem());
  (void)registry->Take(leaving.Get());
  m_symbol->SetItem(m_item);
  (void)registry->Register(m_item.Get());
  // The record now holds what the symbol held, so the next call swaps back: symbol A and record B
  // become B and A, then A and B again.
  m_item = leaving;
  return 1;
}

int16_t RecordOleChange(COleSymbol* symbol, COleItem* item, uint16_t nameId) {
  CUndoManager* history = GetActiveHistory();
  if (!history) return 1;
  history->BeginUndoGroup();
  const int16_t result = history->AddRecord(CUndoOleChange(symbol, item, nameId));
  history->EndUndoGroup();
  return result;
}

std::unique_ptr<CUndoRecord> CUndoSlideSort::Clone() const {
  return foundation::TryNew<CUndoSlideSort>(*this);
}

int16_t CUndoSlideSort::Redo(CSelection*) {
  // The last argument is the direction: 0 repeats the sort, 1 takes it back.
  return GetDocumentUpcalls().sortSlides(range, 0);
}

int16_t CUndoSlideSort::Undo(CSelection*) {
  return GetDocumentUpcalls().sortSlides(range, 1);
}

int16_t RecordSlideSort(const SlideSortRange& range) {
  CUndoManager* history = GetActiveHistory();
  if (!history) return 1;
  const int16_t result = history->AddRecord(CUndoSlideSort(range));
  history->SetModified(1);
  return result;
}

CUndoTransitionEffect::CUndoTransitionEffect(int16_t slide, std::vector<uint8_t> before,
                                             std::vector<uint8_t> after)
    : CUndoRecord(UNDO_TRANSITION_EFFECT),
      m_slide(slide),
      m_before(std::move(before)),
      m_after(std::move(after)) {}

std::unique_ptr<CUndoRecord> CUndoTransitionEffect::Clone() const {
  std::unique_ptr<CUndoTransitionEffect> copy;
  // Copying the object also copies both byte vectors, so the whole step runs under TryAllocate and
  // any failed allocation gives null.
  if (!foundation::TryAllocate([&] { copy = std::make_unique<CUndoTransitionEffect>(*this); })) {
    return nullptr;
  }
  return copy;
}

int16_t CUndoTransitionEffect::Redo(CSelection*) {
  return GetDocumentUpcalls().putSlideTransition(m_slide, m_after.data(),
                                                 static_cast<uint32_t>(m_after.size()));
}

int16_t CUndoTransitionEffect::Undo(CSelection*) {
  return GetDocumentUpcalls().putSlideTransition(m_slide, m_before.data(),
                                                 static_cast<uint32_t>(m_before.size()));
}

}  // namespace document
