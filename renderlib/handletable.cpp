#include "renderlib/handletable.h"

#include <new>
#include <set>
#include <utility>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/shape.h"
#include "foundation/alloc.h"

namespace renderlib {

namespace {

void Unlink(const document::CSymbol* symbol, std::set<const document::CSymbol*>& seen);

void UnlinkList(const document::SharedList<document::CSymbol>* list,
                std::set<const document::CSymbol*>& seen) {
  if (!list) return;
  for (auto pos = list->GetHeadPosition(); pos; pos = list->Next(pos))
    Unlink(list->GetAt(pos), seen);
}

// Linked symbols hold each other: every link of the symbol and of what it holds is taken
// apart, so that nothing of a freed drawing outlives it.
void Unlink(const document::CSymbol* symbol, std::set<const document::CSymbol*>& seen) {
  if (!symbol || !seen.insert(symbol).second) return;
  while (symbol->Links() && symbol->Links()->GetCount() > 0) {
    const document::CSymbol* other =
        document::CSymbol::LinkList::GetAt(symbol->Links()->GetHeadPosition());
    const foundation::SharedRef<document::CSymbol> hold(const_cast<document::CSymbol*>(other));
    Unlink(other, seen);
    if (!const_cast<document::CSymbol*>(symbol)->RemoveChild(other)) break;
  }
  UnlinkList(document::GetGroupMembers(symbol), seen);
  if (const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol))
    UnlinkList(shape->MemberSymbols(), seen);
}

void UnlinkDrawing(const document::CDrawing& drawing) {
  std::set<const document::CSymbol*> seen;
  for (const auto& part : drawing.Parts()) {
    if (!part || part->Kind() != document::PARTKIND_PAGELIST) continue;
    const auto* pages = dynamic_cast<const document::CPageListPart*>(part.get());
    for (uint32_t p = 0; pages && p < pages->PageCount(); ++p) {
      const document::CPage* page = pages->PageAt(p);
      for (uint32_t l = 0; page && l < page->LayerCount(); ++l) {
        if (const document::CLayer* layer = page->LayerAt(l)) UnlinkList(&layer->Symbols(), seen);
      }
    }
  }
}

}  // namespace

uint32_t CHandleTable::NextId() {
  // One counter for both kinds, so that a drawing id never names a symbol and the other way
  // round; ids are not used again until the counter has gone all the way round.
  for (uint32_t tries = 0; tries < 0xFFFFFFFFu; ++tries) {
    m_next = m_next == 0xFFFFFFFFu ? 1 : m_next + 1;
    if (!m_drawings.count(m_next) && !m_symbols.count(m_next)) return m_next;
  }
  return 0;
}

DrawingId CHandleTable::AddDrawing(std::unique_ptr<document::CDrawing> drawing) {
  if (!drawing) return 0;
  const DrawingId id = NextId();
  if (!id) return 0;
  bool added = foundation::TryAllocate([&] { m_drawings[id].drawing = std::move(drawing); });
  return added ? id : 0;
}

document::CDrawing* CHandleTable::FindDrawing(DrawingId id) const {
  const auto it = m_drawings.find(id);
  return it == m_drawings.end() ? nullptr : it->second.drawing.get();
}

bool CHandleTable::FreeDrawing(DrawingId id) {
  const auto it = m_drawings.find(id);
  if (it == m_drawings.end()) return false;
  for (const auto& [symbol, symbolId] : it->second.handedOut) m_symbols.erase(symbolId);
  // The symbols' last references go with the drawing's parts.
  std::unique_ptr<document::CDrawing> drawing = std::move(it->second.drawing);
  m_drawings.erase(it);
  if (drawing) UnlinkDrawing(*drawing);
  drawing.reset();
  return true;
}

void CHandleTable::Clear() {
  while (!m_drawings.empty()) FreeDrawing(m_drawings.begin()->first);
  m_symbols.clear();
}

SymbolId CHandleTable::IdOfSymbol(DrawingId drawing, const document::CSymbol* symbol) {
  if (!symbol) return 0;
  const auto it = m_drawings.find(drawing);
  if (it == m_drawings.end()) return 0;
  const auto known = it->second.handedOut.find(symbol);
  if (known != it->second.handedOut.end()) return known->second;
  const SymbolId id = NextId();
  if (!id) return 0;
  const bool added = foundation::TryAllocate([&] {
    SymbolEntry& entry = m_symbols[id];
    entry.drawing = drawing;
    entry.symbol.Share(symbol);
    it->second.handedOut[symbol] = id;
  });
  if (!added) {
    m_symbols.erase(id);
    return 0;
  }
  return id;
}

const document::CSymbol* CHandleTable::FindSymbol(DrawingId drawing, SymbolId id) const {
  const auto it = m_symbols.find(id);
  if (it == m_symbols.end() || it->second.drawing != drawing) return nullptr;
  return it->second.symbol.Get();
}

CHandleTable& Handles() {
  // Never destroyed, as the library's state is not: the shut-down empties it. A process that
  // ends with the library still loaded keeps its drawings to the end, and no destructor frees
  // them through code whose statics may be gone by then.
  alignas(CHandleTable) static unsigned char storage[sizeof(CHandleTable)];
  static CHandleTable* table = new (storage) CHandleTable;
  return *table;
}

}  // namespace renderlib
