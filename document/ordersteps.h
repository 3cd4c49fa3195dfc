// Walk steps of the edit commands that record stacking-order changes, reverse the stacking
// order, collect copies, reset transforms, ask whether a symbol is selected or in a list, find
// the first selected position, and gather the text and path symbols that the Align dialog
// lines up. Called as the steps of walksteps.h are.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "document/walksteps.h"

namespace document {

// Records the move of the visited symbol one place towards the front; the result of
// AddRecord.
int16_t RecordMoveUpStep(CSelection& selection, const CSymbol* symbol);
// Appends the record of a move one place towards the back to the list; 1 when appended (no
// empty entry is ever appended: without memory the walk stops).
int16_t CollectMoveDownStep(CSelection& selection, const CSymbol* symbol, RecordList& list);
// The layer list and node of the first visited symbol; stops the walk.
struct SelectionPosition {
  SymbolList* list = nullptr;
  SymbolNode* node = nullptr;
};
int16_t TakeFirstPosition(CSelection& selection, const CSymbol* symbol, SelectionPosition* out);
// A copy of the visited symbol at the tail of the list; 0 (stop) when the copy or its node
// cannot be made.
int16_t CollectCopyAtTail(CSelection& selection, const CSymbol* symbol, SymbolList* list);
// Puts the symbol at the head of the list in the visited symbol's place, taking it out of the
// list; 0 when the list has run out.
int16_t ReverseStep(CSelection& selection, const CSymbol* symbol, SymbolList& list);
// The Reverse command's change: the selected symbols exchange places so that their stacking
// order is reversed over the positions they held, across layers as well. False, nothing
// changed, when memory runs out; nothing happens with one symbol selected.
bool ReverseSelection(CSelection& selection);
// 0 at the symbol: ForEachSelected then gives it when it is selected.
int16_t StopAtSymbol(CSelection& selection, const CSymbol* symbol, const CSymbol* target);
// A select filter: 1 when the list holds the symbol.
int16_t InListFilter(CSelection& selection, const CSymbol* symbol, const void* list);
int16_t ResetTransformStep(CSelection& selection, const CSymbol* symbol);

// What the Align dialog gathers when two symbols are selected: the text that runs along a
// path and the path.
enum : uint8_t {
  PAIR_TEXT = 0x01,
  PAIR_OPEN_PATH = 0x02,
  PAIR_CLOSED_PATH = 0x04,
  PAIR_PLACEMENT = 0x10,
};
struct TextPathPair {
  // The private path symbol that the dialog may change, or null.
  CSymbol* privatePath = nullptr;
  foundation::SharedRef<CSymbol> pathRef;
  foundation::SharedRef<CSymbol> textRef;
  // The symbol the text continues into.
  const CSymbol* textTarget = nullptr;
  uint8_t pairFlags = 0;
  // The text's path placement: placement bits 4-5, a value, placement bits 0-1, a value, a
  // group of four (zeros while unset) and a third value.
  uint16_t placement[10] = {};
};
int16_t GatherTextPathPair(CSelection& selection, const CSymbol* symbol, TextPathPair& pair);

}  // namespace document
