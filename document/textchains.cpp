#include "document/textchains.h"

#include "document/textsymbol.h"

namespace document {

int16_t CollectLinkedTextSymbols(CSelection&, const CSymbol* symbol, SymbolList& list) {
  const CTextBlock* block = GetSymbolTextBlock(symbol);
  // A symbol the list cannot take is left out: the walk itself goes on.
  if (block && block->Link()) (void)list.InsertSharedInList(nullptr, const_cast<CSymbol*>(symbol));
  return 1;
}

}  // namespace document
