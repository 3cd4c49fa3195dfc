// What the drawing readers' fuzz targets share: a registry of its own for each input, and
// linked symbols taken apart before they go. Linked symbols hold each other, so a drawing's or
// a list's pairs are taken apart as the editor's teardown does, so that only real leaks are
// reported.
#pragma once

#include <memory>
#include <set>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/shape.h"
#include "document/sharedlist.h"
#include "document/symbol.h"
#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"

namespace fuzzteardown {

// A registry of its own for each input, with the file handlers, so that property names never
// pile up.
class CInputRegistry {
 public:
  CInputRegistry() {
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
  }
  ~CInputRegistry() { foundation::DestroyTaskRegistry(m_registry); }
  CInputRegistry(const CInputRegistry&) = delete;
  CInputRegistry& operator=(const CInputRegistry&) = delete;

 private:
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

inline void Unlink(const document::CSymbol* symbol, std::set<const document::CSymbol*>& seen);

inline void UnlinkList(const document::SharedList<document::CSymbol>* list,
                       std::set<const document::CSymbol*>& seen) {
  if (!list) return;
  for (auto pos = list->GetHeadPosition(); pos; pos = list->Next(pos))
    Unlink(list->GetAt(pos), seen);
}

inline void Unlink(const document::CSymbol* symbol, std::set<const document::CSymbol*>& seen) {
  if (!symbol || !seen.insert(symbol).second) return;
  while (symbol->Links() && symbol->Links()->GetCount() > 0) {
    const document::CSymbol* other =
        document::CSymbol::LinkList::GetAt(symbol->Links()->GetHeadPosition());
    const foundation::SharedRef<document::CSymbol> hold(const_cast<document::CSymbol*>(other));
    Unlink(other, seen);
    (void)const_cast<document::CSymbol*>(symbol)->RemoveChild(other);
  }
  UnlinkList(document::GetGroupMembers(symbol), seen);
  if (const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol))
    UnlinkList(shape->MemberSymbols(), seen);
}

inline void UnlinkDrawing(const document::CDrawing& drawing) {
  std::set<const document::CSymbol*> seen;
  for (const auto& part : drawing.Parts()) {
    if (!part || part->Kind() != document::PARTKIND_PAGELIST) continue;
    const auto& pages = static_cast<const document::CPageListPart&>(*part);
    for (uint32_t p = 0; p < pages.PageCount(); ++p) {
      const document::CPage* page = pages.PageAt(p);
      for (uint32_t l = 0; page && l < page->LayerCount(); ++l)
        UnlinkList(&page->LayerAt(l)->Symbols(), seen);
    }
  }
}

}  // namespace fuzzteardown
