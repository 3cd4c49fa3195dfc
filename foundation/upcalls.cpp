/*
 * Keeps one process-wide table of function pointers through which lower-level code reaches message
 * boxes, cursors, help and drawing units. The table starts out filled with the fallbacks defined
 * here, so calls work before anything is installed. SetUpcalls changes entries in place, and
 * GetUpcalls exposes that same table.
 */
#include "foundation/upcalls.h"

#include "win/kernel.h"
#include "win/user.h"

namespace foundation {
namespace {

// Shows no window: the text goes to the debugger output, and 0 matches none of the Win32 button
// ids.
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

// Swaps in the new context and returns the old one, so a caller can put it back afterwards.
int16_t DefaultExchangeHelpContext(int16_t context) {
  const int16_t previous = HelpContext();
  HelpContext() = context;
  return previous;
}

BOOL DefaultShowHelp(HWND, uint16_t, uint32_t) {
  return 0;
}

bool DefaultReadProfileValue(uint16_t, uint16_t, int16_t*) {
  return false;
}
void DefaultCheckTextTimer(HWND, UINT) {}

// Initialised by position, so the order must follow the members of Upcalls.
constexpr Upcalls kDefaults = {
    DefaultMessageBox,     DefaultLoadWaitCursor,     DefaultSetCursor,
    DefaultStepBusyCursor, DefaultActiveDrawingUnits, DefaultExchangeHelpContext,
    DefaultShowHelp,       DefaultReadProfileValue,   DefaultCheckTextTimer};

Upcalls& Table() {
  static Upcalls table = kDefaults;
  return table;
}

}  // namespace

const Upcalls& GetUpcalls() {
  return Table();
}

Upcalls SetUpcalls(const Upcalls& calls) {
  // Copied before the first change, since t refers to the live table.
  const Upcalls previous = Table();
  Upcalls& t = Table();
  TakeCall(t.messageBox, calls.messageBox, kDefaults.messageBox);
  TakeCall(t.loadWaitCursor, calls.loadWaitCursor, kDefaults.loadWaitCursor);
  TakeCall(t.setCursor, calls.setCursor, kDefaults.setCursor);
  TakeCall(t.stepBusyCursor, calls.stepBusyCursor, kDefaults.stepBusyCursor);
  TakeCall(t.activeDrawingUnits, calls.activeDrawingUnits, kDefaults.activeDrawingUnits);
  TakeCall(t.exchangeHelpContext, calls.exchangeHelpContext, kDefaults.exchangeHelpContext);
  TakeCall(t.showHelp, calls.showHelp, kDefaults.showHelp);
  TakeCall(t.readProfileValue, calls.readProfileValue, kDefaults.readProfileValue);
  TakeCall(t.checkTextTimer, calls.checkTextTimer, kDefaults.checkTextTimer);
  return previous;
}

}  // namespace foundation
