// The Edit menu's Undo and Redo: one step of the active document's history back or forward,
// with the current tool's feedback put away while the records run. The tool stays the view's
// while it is still available afterwards; else the view goes back to its default tool.
#pragma once

#include <cstdint>

#include "document/undohistory.h"

namespace attrdialogs {

// 1 when a step was undone (redone). 0 for no history, an empty history, no undoable group
// (nothing left to redo), or a record that failed: the history then stays as it was and its
// state is published all the same.
int16_t UndoStep(document::CUndoManager* history);
int16_t RedoStep(document::CUndoManager* history);

}  // namespace attrdialogs
