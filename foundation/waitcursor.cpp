/*
 * Counts nested waits in one shared state, so the cursor changes at the first begin and comes back
 * when the count returns to exactly 0. Handles are loaded and shown through the upcall table.
 * Every begin therefore needs its own end.
 */
#include "foundation/waitcursor.h"

#include "foundation/upcalls.h"
#include "win/kernel.h"

namespace foundation {
namespace {

struct WaitCursorState {
  int16_t nesting = 0;
  uint32_t startTick = 0;
  bool hourglassLoaded = false;
  HCURSOR hourglass = 0;
  HCURSOR current = 0;   // the cursor shown as the wait cursor
  HCURSOR replaced = 0;  // the cursor shown before the outermost wait
};

WaitCursorState g_waitCursor;

}  // namespace

int16_t BeginWaitCursor() {
  int16_t previous = g_waitCursor.nesting;
  g_waitCursor.nesting = int16_t(previous + 1);
  if (previous != 0) return previous;
  g_waitCursor.startTick = GetTickCount();
  // The flag, not the handle, records the load, so a load that gave 0 is not tried again at the
  // next wait.
  if (!g_waitCursor.hourglassLoaded) {
    g_waitCursor.hourglass = GetUpcalls().loadWaitCursor();
    g_waitCursor.hourglassLoaded = true;
  }
  g_waitCursor.current = g_waitCursor.hourglass;
  // Kept because the last EndWaitCursor shows this handle again.
  g_waitCursor.replaced = GetUpcalls().setCursor(g_waitCursor.current);
  return int16_t(g_waitCursor.replaced);
}

int16_t EndWaitCursor() {
  g_waitCursor.nesting = int16_t(g_waitCursor.nesting - 1);
  if (g_waitCursor.nesting != 0) return 0;
  return int16_t(GetUpcalls().setCursor(g_waitCursor.replaced));
}

int16_t GetWaitCursorNesting() {
  return g_waitCursor.nesting;
}
uint32_t GetWaitCursorStartTick() {
  return g_waitCursor.startTick;
}
HCURSOR GetCurrentWaitCursor() {
  return g_waitCursor.current;
}
void SetCurrentWaitCursor(HCURSOR cursor) {
  g_waitCursor.current = cursor;
}

void ResetWaitCursor() {
  g_waitCursor = WaitCursorState();
}

}  // namespace foundation
