/*
 * Both setters take one path: they return early when there is nothing to change, and otherwise
 * pass ChangeCopy a lambda that edits a fresh copy before it is attached.
 */
#include "text/symboltext.h"

#include "foundation/sharedobject.h"
#include "text/textblock.h"
#include "text/textrecord.h"

namespace text {

namespace {

// A copy of the symbol's block changed by the step and attached to the symbol.
template <class Change>
bool ChangeCopy(document::CTextSymbol& symbol, Change change) {
  const CTextBlock* block = AsTextBlock(symbol.Block());
  // No text block counts as success, so false only ever means a failed copy.
  if (!block) return true;
  CTextBlock* copy = CopyTextBlock(*block);
  if (!copy) return false;
  // Keeps the copy alive through both the change and the attach.
  const foundation::SharedRef<document::CTextBlock> hold(copy);
  change(*copy);
  AttachTextBlock(copy, symbol);
  return true;
}

}  // namespace

CTextBlock* GetSymbolDataRef(const document::CSymbol* symbol) {
  const document::CTextBlock* block = document::GetSymbolTextBlock(symbol);
  // Writing through this pointer changes the block in place for every holder, unlike the setters.
  return const_cast<CTextBlock*>(AsTextBlock(block));
}

int16_t GetSymbolTextJustification(const CTextBlock& block) {
  return GetTextJustification(block.Record());
}

bool SetSymbolTextJustification(int16_t justification, document::CTextSymbol& symbol) {
  const CTextBlock* block = AsTextBlock(symbol.Block());
  // A Stored() block skips the comparison and is copied even when its record already has the
  // value.
  if (!block || (!block->Stored() && GetTextJustification(block->Record()) == justification))
    return true;
  return ChangeCopy(symbol, [&](CTextBlock& copy) { SetTextJustification(copy, justification); });
}

bool SetSymbolTextAlignment(int16_t alignment, document::CTextSymbol& symbol) {
  const CTextBlock* block = AsTextBlock(symbol.Block());
  if (!block || (!block->Stored() && GetTextAlignment(block->Record()) == alignment)) return true;
  return ChangeCopy(symbol, [&](CTextBlock& copy) { SetTextAlignment(alignment, copy); });
}

}  // namespace text
