// The calls from the lower layers up to services of the application: one typed
// table, one member per service. Every member has a harmless default, so tests
// and the rendering library run without an application; the application's
// start-up installs its own. Handlers that the Parts key by number (factories,
// progress, yield, error reports) stay in the task registry.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace foundation {

class CUnitCollection;

struct Upcalls {
  // The program's message box: shows text with the help context (0 for none), the
  // MB_ style bits and the owner; gives the button that closed it (1 OK, 6 Yes,
  // 7 No). Default: the text goes to the debugger output and 0 comes back, which
  // no caller takes for a Yes. ShowMessageFmt shows messages by id through it.
  int16_t (*messageBox)(const char* text, int16_t helpContext, uint16_t style, HWND owner);
  // The wait cursor: the cursor an outermost wait shows (default: the system
  // hourglass), showing a cursor and answering the one shown before (default:
  // SetCursor), and one step of the busy-cursor animation while a wait cursor is
  // shown (default: nothing).
  HCURSOR (*loadWaitCursor)();
  HCURSOR (*setCursor)(HCURSOR cursor);
  void (*stepBusyCursor)();
  // The custom units of the active drawing window; null (the default) while no
  // drawing window of the program is active.
  CUnitCollection* (*activeDrawingUnits)();
  // Help: makes context the application's current help context and answers the
  // one before (default: kept here, starting at 0); shows help (a WinHelp
  // command and its data) for the owner (default: nothing, 0).
  int16_t (*exchangeHelpContext)(int16_t context);
  BOOL (*showHelp)(HWND owner, uint16_t command, uint32_t data);
};

// The table in force.
const Upcalls& GetUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
Upcalls SetUpcalls(const Upcalls& calls);

// Installs calls for its lifetime and then brings the earlier table back.
class CScopedUpcalls {
 public:
  explicit CScopedUpcalls(const Upcalls& calls) : m_previous(SetUpcalls(calls)) {}
  CScopedUpcalls(const CScopedUpcalls&) = delete;
  CScopedUpcalls& operator=(const CScopedUpcalls&) = delete;
  ~CScopedUpcalls() { SetUpcalls(m_previous); }

 private:
  Upcalls m_previous;
};

}  // namespace foundation
