/*
 * Saves a whole text chain as one undo state and serves the document model's calls for linked
 * text. RecordTextChainForUndo walks the active page's layers, pairs each block of the chain with
 * the symbol that holds it, then copies the symbols and has the copies linked among themselves. A
 * map shared by the functions here remembers which chains already have a state, so further symbols
 * of a chain find the first state instead of copying again. That map has to be emptied between
 * undo groups, or a later change would count as covered by an old state.
 */
#include "text/chainundo.h"

#include <unordered_map>
#include <vector>

#include "document/page.h"
#include "document/textsymbol.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "text/textblock.h"
#include "text/textchain.h"

namespace text {

using document::LinkedTextUndoItem;
using document::LinkedTextUndoState;

namespace {

// The chains recorded since the history last cleared them, each with the state that holds it.
std::unordered_map<const TextChainCell*, foundation::CountedRef<LinkedTextUndoState>>& Recorded() {
  // The key is the cell's address alone, so an entry must go before the address can be used again.
  // The counted reference keeps the state alive while it is listed.
  static std::unordered_map<const TextChainCell*, foundation::CountedRef<LinkedTextUndoState>>
      recorded;
  return recorded;
}

CTextBlock* ChainedBlockOf(const document::CSymbol* symbol) {
  const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol));
  // A text block is never copied on write: the symbol's block is the chain's member.
  return block && block->ChainCell() ? const_cast<CTextBlock*>(block) : nullptr;
}

// The position of the block in its chain, or -1.
int32_t ChainPosition(const TextChainCell* cell, const CTextBlock* block) {
  uint32_t at = 0;
  int32_t k = 0;
  for (const CTextBlock* b = ChainHead(&at, cell); b; b = ChainNext(at, cell), ++k) {
    if (b == block) return k;
  }
  return -1;
}

}  // namespace

bool RecordTextChainForUndo(const document::CSymbol* symbol, int16_t forward, int16_t added,
                            LinkedTextUndoState& state) {
  state.items.clear();
  state.forward = forward;
  state.covered = 0;
  CTextBlock* block = ChainedBlockOf(symbol);
  if (!block) return false;
  const TextChainCell* cell = block->ChainCell();
  auto& recorded = Recorded();
  if (auto found = recorded.find(cell); found != recorded.end()) {
    state.covered = 1;
    if (added) {
      for (LinkedTextUndoItem& item : found->second->items) {
        if (item.source == symbol) item.present = 1;
      }
    }
    return true;
  }
  document::CPage* page = document::GetActivePage();
  if (!page) return false;
  const uint32_t count = ChainCount(cell);
  std::vector<LinkedTextUndoItem> items;
  std::vector<const document::CSymbol*> byPosition;
  // One slot for each block, in chain order, empty until its symbol turns up on the page.
  if (!foundation::TryAllocate([&] { byPosition.assign(count, nullptr); })) return false;
  uint32_t found = 0;
  for (const auto& layer : page->Layers()) {
    if (found == count) break;
    document::SymbolList& list = layer->Symbols();
    int32_t index = 0;
    for (auto node = list.GetHeadPosition(); node && found < count;
         node = document::SymbolList::Next(node), ++index) {
      const document::CSymbol* member = document::SymbolList::GetAt(node);
      const CTextBlock* memberBlock = AsTextBlock(document::GetSymbolTextBlock(member));
      if (!memberBlock || memberBlock->ChainCell() != cell) continue;
      const int32_t position = ChainPosition(cell, memberBlock);
      // A filled slot is not filled twice, so found equals count only when each position has its
      // symbol.
      if (position < 0 || byPosition[size_t(position)]) continue;
      LinkedTextUndoItem item;
      item.list = &list;
      item.index = index;
      item.present = int16_t(member == symbol && added ? 1 : 0);
      item.source = member;
      if (!foundation::TryAppend(items, std::move(item))) return false;
      byPosition[size_t(position)] = member;
      ++found;
    }
  }
  if (found != count) return false;
  // The saved state: a copy of each symbol, the copies holding a copy of the chain.
  std::vector<foundation::SharedRef<document::CSymbol>> copies;
  std::vector<document::CTextSymbol*> owners;
  // Reserved first, so the appends below need no memory and cannot fail halfway.
  if (!foundation::TryReserve(copies, count) || !foundation::TryReserve(owners, count))
    return false;
  for (const document::CSymbol* member : byPosition) {
    auto* copy = dynamic_cast<document::CTextSymbol*>(member->Copy());
    if (!copy) return false;
    copies.emplace_back(copy);
    owners.push_back(copy);
  }
  if (!CopyTextChain(owners, cell)) return false;
  // Items stand in page order and copies in chain order, so they are matched by symbol. For a
  // chain A, B, C met on the page as C, A, B, the first item takes copies[2].
  for (LinkedTextUndoItem& item : items) {
    for (uint32_t k = 0; k < count; ++k) {
      if (byPosition[k] == item.source) item.symbol = copies[k];
    }
  }
  // The last step that can fail comes before the items are handed over: on a false answer
  // state.items is still empty and the chain is not listed.
  if (!foundation::TryAllocate(
          [&] { recorded.emplace(cell, foundation::CountedRef<LinkedTextUndoState>(&state)); }))
    return false;
  state.items = std::move(items);
  return true;
}

void ForgetRecordedChains() {
  Recorded().clear();
}

void ForgetRecordedChain(const TextChainCell* cell) {
  Recorded().erase(cell);
}

void UpdateLinkedTextBeforeUndo(LinkedTextUndoState& state) {
  for (LinkedTextUndoItem& item : state.items) {
    // Only the copy goes; the item keeps its list and index.
    if (item.present) item.symbol.Release();
  }
}

void UnlinkTextSymbol(const document::CSymbol& symbol) {
  if (CTextBlock* block = ChainedBlockOf(&symbol)) UnlinkTextBlock(*block);
}

void AddTextDocumentCalls(document::DocumentUpcalls& calls) {
  calls.emptyTextCache = &ForgetRecordedChains;
  calls.buildLinkedTextUndoState = &RecordTextChainForUndo;
  calls.updateLinkedTextBeforeUndo = &UpdateLinkedTextBeforeUndo;
  calls.unlinkText = &UnlinkTextSymbol;
}

}  // namespace text
