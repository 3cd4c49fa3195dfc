#include "document/symbollistops.h"

#include "document/symbol.h"

namespace document {

namespace {

// The two keys of a symbol's outer bounds in the order the insertion compares them.
struct SortKey {
  int32_t first;
  int32_t second;
};

bool ComesBefore(const SortKey& a, const SortKey& b) {
  return a.first < b.first || (a.first == b.first && a.second < b.second);
}

template <class KeyOf>
int16_t InsertSorted(const CSymbol* symbol, SymbolList& list, KeyOf keyOf) {
  SymbolNode* node = list.GetHeadPosition();
  if (!node) return list.InsertSharedInList(nullptr, symbol) ? 1 : 0;
  const SortKey key = keyOf(symbol);
  // The walk stops at the first symbol that does not come before the new one, or at the last.
  while (SymbolList::Next(node) && ComesBefore(keyOf(SymbolList::GetAt(node)), key))
    node = SymbolList::Next(node);
  SymbolNode* inserted = ComesBefore(key, keyOf(SymbolList::GetAt(node)))
                             ? list.InsertSharedInList(node, symbol)
                             : list.InsertSharedAfter(node, symbol);
  return inserted ? 1 : 0;
}

SortKey LeftThenTop(const CSymbol* symbol) {
  if (!symbol) return {0, 0};
  const geometry::BoundsL& b = symbol->GetBounds();
  return {b.left, b.top};
}

SortKey TopThenLeft(const CSymbol* symbol) {
  if (!symbol) return {0, 0};
  const geometry::BoundsL& b = symbol->GetBounds();
  return {b.top, b.left};
}

}  // namespace

int16_t InsertSortedByLeft(const CSymbol* symbol, SymbolList& list) {
  return InsertSorted(symbol, list, LeftThenTop);
}

int16_t InsertSortedByTop(const CSymbol* symbol, SymbolList& list) {
  return InsertSorted(symbol, list, TopThenLeft);
}

}  // namespace document
