// Collapsing the last step of an undo history when a tool lets go or a text command ends:
// the builders that make the one record replacing the step's records (or none, which drops
// them), the collapse that answers whether it replaced or dropped anything, and the mark a
// tool leaves on the symbol it finished.
#pragma once

#include <cstdint>
#include <memory>

#include "document/undohistory.h"

namespace document {

class CSymbol;

// The kinds KeepUndoRecordByKind knows: 5 and 6 keep the step's oldest record, 9 its newest.
enum : int16_t {
  COLLAPSE_KEEP_OLDEST = 5,
  COLLAPSE_KEEP_OLDEST_TOO = 6,
  COLLAPSE_KEEP_NEWEST = 9,
};

// Builders for CollapseUndoStep (oldest and newest record of the step, the two values).
// DropUndoRecords makes none: the step's records go without replacement.
std::unique_ptr<CUndoRecord> DropUndoRecords(const CUndoRecord& oldest, const CUndoRecord& newest,
                                             int16_t value, int16_t value2);
// A clone of the oldest record.
std::unique_ptr<CUndoRecord> KeepOldestUndoRecord(const CUndoRecord& oldest,
                                                  const CUndoRecord& newest, int16_t value,
                                                  int16_t value2);
// By the kind in value: a clone of the oldest (5, 6) or of the newest (9) record; none for any
// other kind.
std::unique_ptr<CUndoRecord> KeepUndoRecordByKind(const CUndoRecord& oldest,
                                                  const CUndoRecord& newest, int16_t kind,
                                                  int16_t value2);

// The step that the last EndUndoGroup closed, collapsed by the builder: 1 when the history
// keeps no levels; 0 when there is no such step; else 1 when its records were replaced or
// dropped.
int16_t CollapseUndoStep(CUndoManager& history, CUndoManager::CollapseCallback builder,
                         int16_t value, int16_t value2);
// The end of a text command: its open undo group closed and its step collapsed by the kind.
int16_t CollapseTextStep(CUndoManager& history, int16_t kind);

// A symbol a tool finished: its has-children flag brought up to date and its rectangles
// marked stale.
CSymbol& MarkSymbolChanged(CSymbol& symbol);

}  // namespace document
