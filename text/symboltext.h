// The small operations of a text symbol on its text: its block, and the justification and
// vertical alignment, which change a copy of the block so that every other holder of the old
// block (an undo record, a clipboard copy) keeps the old text.
#pragma once

#include <cstdint>

#include "document/textsymbol.h"

namespace text {

class CTextBlock;

// The symbol's block as the text layer's (null for a null symbol or a block of another kind).
CTextBlock* GetSymbolDataRef(const document::CSymbol* symbol);
// The justification of the block's text.
int16_t GetSymbolTextJustification(const CTextBlock& block);
// Nothing when the text already has the value; otherwise a copy of the symbol's block takes
// it and the symbol holds the copy. False when the copy could not be made (the text stays).
bool SetSymbolTextJustification(int16_t justification, document::CTextSymbol& symbol);
bool SetSymbolTextAlignment(int16_t alignment, document::CTextSymbol& symbol);

}  // namespace text
