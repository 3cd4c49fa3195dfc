// Linked text symbols gathered from a selection, for the commands that act on text chains.
#pragma once

#include <cstdint>

#include "document/selection.h"

namespace document {

// A step of EnumSelection: a text symbol whose block belongs to a chain of linked blocks is
// appended to list, which takes a reference to it. Always 1, so that the walk goes on.
int16_t CollectLinkedTextSymbols(CSelection& selection, const CSymbol* symbol, SymbolList& list);

}  // namespace document
