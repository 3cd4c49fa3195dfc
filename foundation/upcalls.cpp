#include "foundation/upcalls.h"

#include "win/kernel.h"
#include "win/user.h"

namespace foundation {
namespace {

int16_t DefaultMessageBox(const char* text, int16_t, uint16_t, HWND) {
  OutputDebugString(text);
  OutputDebugString("\r\n");
  return 0;
}

HCURSOR DefaultLoadWaitCursor() {
  return LoadCursor(0, IDC_WAIT);
}
HCURSOR DefaultSetCursor(HCURSOR cursor) {
  return SetCursor(cursor);
}
void DefaultStepBusyCursor() {}
CUnitCollection* DefaultActiveDrawingUnits() {
  return nullptr;
}

int16_t& HelpContext() {
  static int16_t context = 0;
  return context;
}

int16_t DefaultExchangeHelpContext(int16_t context) {
  const int16_t previous = HelpContext();
  HelpContext() = context;
  return previous;
}

BOOL DefaultShowHelp(HWND, uint16_t, uint32_t) {
  return 0;
}

void DefaultEmptyTextCache() {}
bool DefaultBuildLinkedTextUndoState(const document::CSymbol*, int16_t, int16_t,
                                     document::LinkedTextUndoState&) {
  return false;
}
void DefaultUpdateLinkedTextBeforeUndo(document::LinkedTextUndoState&) {}
int16_t DefaultTextOperation(const document::CSymbol*, const document::CSymbol*,
                             document::TextOperationContext&, document::CSelection*) {
  return 1;
}
void DefaultShowOleSymbol(const document::CSymbol*, int16_t) {}
document::COleItemRegistry* DefaultActiveOleItemRegistry() {
  return nullptr;
}
int16_t DefaultSortSlides(const document::SlideSortRange&, int16_t) {
  return 0;
}
int16_t DefaultPutSlideTransition(int16_t, const uint8_t*, uint32_t) {
  return 0;
}
bool DefaultReadProfileValue(uint16_t, uint16_t, int16_t*) {
  return false;
}
void DefaultCheckTextTimer(HWND, UINT) {}

constexpr Upcalls kDefaults = {DefaultMessageBox,
                               DefaultLoadWaitCursor,
                               DefaultSetCursor,
                               DefaultStepBusyCursor,
                               DefaultActiveDrawingUnits,
                               DefaultExchangeHelpContext,
                               DefaultShowHelp,
                               DefaultEmptyTextCache,
                               DefaultBuildLinkedTextUndoState,
                               DefaultUpdateLinkedTextBeforeUndo,
                               DefaultTextOperation,
                               DefaultShowOleSymbol,
                               DefaultActiveOleItemRegistry,
                               DefaultSortSlides,
                               DefaultPutSlideTransition,
                               DefaultReadProfileValue,
                               DefaultCheckTextTimer};

Upcalls& Table() {
  static Upcalls table = kDefaults;
  return table;
}

template <class F>
void Take(F& member, F given, F fallback) {
  member = given ? given : fallback;
}

}  // namespace

const Upcalls& GetUpcalls() {
  return Table();
}

Upcalls SetUpcalls(const Upcalls& calls) {
  const Upcalls previous = Table();
  Upcalls& t = Table();
  Take(t.messageBox, calls.messageBox, kDefaults.messageBox);
  Take(t.loadWaitCursor, calls.loadWaitCursor, kDefaults.loadWaitCursor);
  Take(t.setCursor, calls.setCursor, kDefaults.setCursor);
  Take(t.stepBusyCursor, calls.stepBusyCursor, kDefaults.stepBusyCursor);
  Take(t.activeDrawingUnits, calls.activeDrawingUnits, kDefaults.activeDrawingUnits);
  Take(t.exchangeHelpContext, calls.exchangeHelpContext, kDefaults.exchangeHelpContext);
  Take(t.showHelp, calls.showHelp, kDefaults.showHelp);
  Take(t.emptyTextCache, calls.emptyTextCache, kDefaults.emptyTextCache);
  Take(t.buildLinkedTextUndoState, calls.buildLinkedTextUndoState,
       kDefaults.buildLinkedTextUndoState);
  Take(t.updateLinkedTextBeforeUndo, calls.updateLinkedTextBeforeUndo,
       kDefaults.updateLinkedTextBeforeUndo);
  Take(t.textOperation, calls.textOperation, kDefaults.textOperation);
  Take(t.showOleSymbol, calls.showOleSymbol, kDefaults.showOleSymbol);
  Take(t.activeOleItemRegistry, calls.activeOleItemRegistry, kDefaults.activeOleItemRegistry);
  Take(t.sortSlides, calls.sortSlides, kDefaults.sortSlides);
  Take(t.putSlideTransition, calls.putSlideTransition, kDefaults.putSlideTransition);
  Take(t.readProfileValue, calls.readProfileValue, kDefaults.readProfileValue);
  Take(t.checkTextTimer, calls.checkTextTimer, kDefaults.checkTextTimer);
  return previous;
}

}  // namespace foundation
