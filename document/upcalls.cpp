#include "document/upcalls.h"

#include "document/alignpath.h"

namespace document {
namespace {

void DefaultEmptyTextCache() {}
bool DefaultBuildLinkedTextUndoState(const CSymbol*, int16_t, int16_t, LinkedTextUndoState&) {
  return false;
}
void DefaultUpdateLinkedTextBeforeUndo(LinkedTextUndoState&) {}
// Gives 1 where the other defaults report nothing done, because 0 would end the walk at its first
// text symbol.
int16_t DefaultTextOperation(const CSymbol*, const CSymbol*, TextOperationContext&, CSelection*) {
  return 1;
}
void DefaultUnlinkText(const CSymbol&) {}
bool DefaultTextCurves(const CSymbol&, geometry::Path&) {
  return false;
}
void DefaultShowOleSymbol(const CSymbol*, int16_t) {}
COleItemRegistry* DefaultActiveOleItemRegistry() {
  return nullptr;
}
int16_t DefaultSortSlides(const SlideSortRange&, int16_t) {
  return 0;
}
int16_t DefaultPutSlideTransition(int16_t, const uint8_t*, uint32_t) {
  return 0;
}

// Entries are matched to members by position, so they follow the declaration order; a member added
// last without an entry here would stay null.
constexpr DocumentUpcalls kDefaults = {DefaultEmptyTextCache,
                                       DefaultBuildLinkedTextUndoState,
                                       DefaultUpdateLinkedTextBeforeUndo,
                                       DefaultTextOperation,
                                       DefaultUnlinkText,
                                       DefaultTextCurves,
                                       LayOutAlongPolyline,
                                       DefaultShowOleSymbol,
                                       DefaultActiveOleItemRegistry,
                                       DefaultSortSlides,
                                       DefaultPutSlideTransition};

// Built on first use, so a call made during static initialization already finds the defaults.
DocumentUpcalls& Table() {
  static DocumentUpcalls table = kDefaults;
  return table;
}

}  // namespace

const DocumentUpcalls& GetDocumentUpcalls() {
  return Table();
}

DocumentUpcalls SetDocumentUpcalls(const DocumentUpcalls& calls) {
  using foundation::TakeCall;
  // Copied by value before the writes below, as a reference would show the new calls.
  const DocumentUpcalls previous = Table();
  DocumentUpcalls& t = Table();
  TakeCall(t.emptyTextCache, calls.emptyTextCache, kDefaults.emptyTextCache);
  TakeCall(t.buildLinkedTextUndoState, calls.buildLinkedTextUndoState,
           kDefaults.buildLinkedTextUndoState);
  TakeCall(t.updateLinkedTextBeforeUndo, calls.updateLinkedTextBeforeUndo,
           kDefaults.updateLinkedTextBeforeUndo);
  TakeCall(t.textOperation, calls.textOperation, kDefaults.textOperation);
  TakeCall(t.unlinkText, calls.unlinkText, kDefaults.unlinkText);
  TakeCall(t.textCurves, calls.textCurves, kDefaults.textCurves);
  TakeCall(t.alongPathLayout, calls.alongPathLayout, kDefaults.alongPathLayout);
  TakeCall(t.showOleSymbol, calls.showOleSymbol, kDefaults.showOleSymbol);
  TakeCall(t.activeOleItemRegistry, calls.activeOleItemRegistry, kDefaults.activeOleItemRegistry);
  TakeCall(t.sortSlides, calls.sortSlides, kDefaults.sortSlides);
  TakeCall(t.putSlideTransition, calls.putSlideTransition, kDefaults.putSlideTransition);
  return previous;
}

}  // namespace document
