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

constexpr OleUpcalls kDefaults = {DefaultInsertIntoEditedText, DefaultWindowPages,
                                  DefaultRedrawDocument, DefaultMainWindow};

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
  const OleUpcalls previous = Table();
  OleUpcalls& t = Table();
  TakeCall(t.insertIntoEditedText, calls.insertIntoEditedText, kDefaults.insertIntoEditedText);
  TakeCall(t.windowPages, calls.windowPages, kDefaults.windowPages);
  TakeCall(t.redrawDocument, calls.redrawDocument, kDefaults.redrawDocument);
  TakeCall(t.mainWindow, calls.mainWindow, kDefaults.mainWindow);
  return previous;
}

}  // namespace ole
