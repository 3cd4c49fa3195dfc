/*
 * Turns the step just closed into one cloned record or into none, leaving the list work to
 * CollapseLastStep and reading the outcome from its answer and the record count.
 */
#include "document/undocollapse.h"

#include "document/symbol.h"

namespace document {

std::unique_ptr<CUndoRecord> DropUndoRecords(const CUndoRecord&, const CUndoRecord&, int16_t,
                                             int16_t) {
  return nullptr;
}

std::unique_ptr<CUndoRecord> KeepOldestUndoRecord(const CUndoRecord& oldest, const CUndoRecord&,
                                                  int16_t, int16_t) {
  return oldest.Clone();
}

std::unique_ptr<CUndoRecord> KeepUndoRecordByKind(const CUndoRecord& oldest,
                                                  const CUndoRecord& newest, int16_t kind,
                                                  int16_t) {
  switch (kind) {
    case COLLAPSE_KEEP_OLDEST:
    case COLLAPSE_KEEP_OLDEST_TOO:
      return oldest.Clone();
    case COLLAPSE_KEEP_NEWEST:
      return newest.Clone();
    default:
      return nullptr;
  }
}

int16_t CollapseUndoStep(CUndoManager& history, CUndoManager::CollapseCallback builder,
                         int16_t value, int16_t value2) {
  if (history.MaxLevels() == 0) return 1;
  if (!history.JustClosed() || !history.Current()) return 0;
  // CollapseLastStep answers 0 both for a dropped step and for a failed insertion, so the count
  // tells them apart: 5 records that become 2 mean a dropped step, while a failed insertion leaves
  // 5.
  const uint32_t before = history.RecordCount();
  if (history.CollapseLastStep(builder, value, value2)) return 1;
  // A builder that makes no record drops the step's records.
  return history.RecordCount() < before ? 1 : 0;
}

int16_t CollapseTextStep(CUndoManager& history, int16_t kind) {
  // The group has to end first, because that sets the just-closed mark CollapseUndoStep asks for.
  history.EndUndoGroup();
  return CollapseUndoStep(history, &KeepUndoRecordByKind, kind, 0);
}

CSymbol& MarkSymbolChanged(CSymbol& symbol) {
  symbol.UpdateHasChildrenFlag();
  symbol.MarkModified();
  return symbol;
}

}  // namespace document
