/*
 * Keeps the catalog's upcalls in one function static that starts as the defaults. The getter hands
 * out a reference to that table, so a later install shows through references already held.
 */
#include "catalog/upcalls.h"

#include "win/windows.h"

namespace catalog {
namespace {

int16_t DefaultMessageBox(const char* text, const char*, uint16_t style, HWND owner) {
  return foundation::GetUpcalls().messageBox(text, 0, style, owner);
}

void DefaultBeep() {
  MessageBeep(0);
}

constexpr CatalogUpcalls kDefaults = {DefaultMessageBox, DefaultBeep};

CatalogUpcalls& Table() {
  static CatalogUpcalls table = kDefaults;
  return table;
}

}  // namespace

const CatalogUpcalls& GetCatalogUpcalls() {
  return Table();
}

CatalogUpcalls SetCatalogUpcalls(const CatalogUpcalls& calls) {
  using foundation::TakeCall;
  // A copy, since the assignments below overwrite the table itself.
  const CatalogUpcalls previous = Table();
  CatalogUpcalls& t = Table();
  TakeCall(t.messageBox, calls.messageBox, kDefaults.messageBox);
  TakeCall(t.beep, calls.beep, kDefaults.beep);
  return previous;
}

}  // namespace catalog
