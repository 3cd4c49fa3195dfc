/*
 * Keeps the one table of calls from the translators to the application's windows, filled with
 * defaults until SetTranslateUpcalls installs others. GetTranslateUpcalls gives a reference to the
 * live table, so later installs show through it.
 */
#include "translate/upcalls.h"

#include "document/page.h"
#include "translate/translationstatus.h"

namespace translate {
namespace {

HWND DefaultCreateStatusWindow(HWND, int16_t) {
  return 0;
}

void DefaultShowTranslatorsWindow(int16_t) {}

std::unique_ptr<document::CPage> DefaultImportTextFile(const char*, int16_t) {
  return nullptr;
}

int16_t DefaultShowMessage(const char* text, uint16_t style) {
  return foundation::GetUpcalls().messageBox(text, 0, style, GetStatusOwner());
}

constexpr TranslateUpcalls kDefaults = {DefaultCreateStatusWindow, DefaultShowTranslatorsWindow,
                                        DefaultImportTextFile, DefaultShowMessage};

// Built on first use, so that a call during start-up finds the defaults in place.
TranslateUpcalls& Table() {
  static TranslateUpcalls table = kDefaults;
  return table;
}

}  // namespace

const TranslateUpcalls& GetTranslateUpcalls() {
  return Table();
}

TranslateUpcalls SetTranslateUpcalls(const TranslateUpcalls& calls) {
  // A copy, taken before the first member changes; passing it back to SetTranslateUpcalls restores
  // the earlier calls.
  const TranslateUpcalls previous = Table();
  foundation::TakeCall(Table().createStatusWindow, calls.createStatusWindow,
                       kDefaults.createStatusWindow);
  foundation::TakeCall(Table().showTranslatorsWindow, calls.showTranslatorsWindow,
                       kDefaults.showTranslatorsWindow);
  foundation::TakeCall(Table().importTextFile, calls.importTextFile, kDefaults.importTextFile);
  foundation::TakeCall(Table().showMessage, calls.showMessage, kDefaults.showMessage);
  return previous;
}

}  // namespace translate
