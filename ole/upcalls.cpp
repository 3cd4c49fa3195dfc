/*
 * Holds the one table of function pointers through which the exchange code calls up into the
 * application. It starts as a copy of the defaults, so a call made before anything is installed
 * does nothing or answers 0, null or an empty list. Installing replaces the members in place and
 * hands back the earlier table, which the caller can install again to undo the change.
 */
#include "ole/upcalls.h"

namespace ole {
namespace {

int16_t DefaultInsertIntoEditedText(const char*, size_t, int16_t) {
  return 0;
}

std::vector<WindowPage> DefaultWindowPages() {
  return {};
}
void DefaultRedrawDocument(document::CDrawDocument&) {}
HWND DefaultMainWindow() {
  return 0;
}

std::vector<HWND> DefaultDocumentWindows() {
  return {};
}
document::CDrawDocument* DefaultDocumentOf(HWND) {
  return nullptr;
}
HWND DefaultOpenDocumentWindow(const std::string&, const std::string&) {
  return 0;
}
void DefaultShowWindowPage(HWND, int16_t) {}
void DefaultRedrawWindow(HWND) {}
HMENU DefaultFrameMenu() {
  return 0;
}

constexpr OleUpcalls kDefaults = {DefaultInsertIntoEditedText, DefaultWindowPages,
                                  DefaultRedrawDocument,       DefaultMainWindow,
                                  DefaultDocumentWindows,      DefaultDocumentOf,
                                  DefaultOpenDocumentWindow,   DefaultShowWindowPage,
                                  DefaultRedrawWindow,         DefaultFrameMenu};

// Built on first use, so even a static initialiser in another file finds the defaults in place.
OleUpcalls& Table() {
  static OleUpcalls table = kDefaults;
  return table;
}

}  // namespace

const OleUpcalls& GetOleUpcalls() {
  return Table();
}

OleUpcalls SetOleUpcalls(const OleUpcalls& calls) {
  using foundation::TakeCall;
  // A copy, not a reference: t below names the same object, whose members are about to be
  // overwritten.
  const OleUpcalls previous = Table();
  OleUpcalls& t = Table();
  TakeCall(t.insertIntoEditedText, calls.insertIntoEditedText, kDefaults.insertIntoEditedText);
  TakeCall(t.windowPages, calls.windowPages, kDefaults.windowPages);
  TakeCall(t.redrawDocument, calls.redrawDocument, kDefaults.redrawDocument);
  TakeCall(t.mainWindow, calls.mainWindow, kDefaults.mainWindow);
  TakeCall(t.documentWindows, calls.documentWindows, kDefaults.documentWindows);
  TakeCall(t.documentOf, calls.documentOf, kDefaults.documentOf);
  TakeCall(t.openDocumentWindow, calls.openDocumentWindow, kDefaults.openDocumentWindow);
  TakeCall(t.showWindowPage, calls.showWindowPage, kDefaults.showWindowPage);
  TakeCall(t.redrawWindow, calls.redrawWindow, kDefaults.redrawWindow);
  TakeCall(t.frameMenu, calls.frameMenu, kDefaults.frameMenu);
  return previous;
}

}  // namespace ole
