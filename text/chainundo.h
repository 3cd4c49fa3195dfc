// Linked text and the undo history: the state of a whole chain, kept as copies of every text
// symbol of the chain holding a copy of the chain, so that undo puts the chain back as one;
// and the calls up of the document model that the text layer serves.
#pragma once

#include <cstdint>

#include "document/undorecords.h"
#include "document/upcalls.h"

namespace text {

struct TextChainCell;

// Fills the state with one item per text symbol of the symbol's chain on the active page
// (each with its list, its index and a copy of the symbol; the copies hold a copy of the
// chain), the recorded symbol's item marked as added when added is set. A chain already
// recorded since the history last cleared the chains recorded is not recorded again: the
// state is marked covered and, when added is set, the symbol's item in the earlier state is
// marked as added. False when the symbol is not chained, no page is active, not every block
// of the chain was found on the page, or memory ran out.
bool RecordTextChainForUndo(const document::CSymbol* symbol, int16_t forward, int16_t added,
                            document::LinkedTextUndoState& state);
// Forgets the chains recorded (at each begin and end of an undo group, and before undo and
// redo).
void ForgetRecordedChains();
// A chain that goes is no chain recorded: its cell may be made again for another.
void ForgetRecordedChain(const TextChainCell* cell);
// Before the addition of linked text is undone: the saved copies of the added items go (the
// symbols in the drawing are the ones taken out).
void UpdateLinkedTextBeforeUndo(document::LinkedTextUndoState& state);
// Takes a text symbol's block out of its chain.
void UnlinkTextSymbol(const document::CSymbol& symbol);

// Serves the calls up of the document model that text serves (the undo state of linked
// text, unlinking, the emptied text cache) in a table the program's start installs.
void AddTextDocumentCalls(document::DocumentUpcalls& calls);

}  // namespace text
