// The nested wait cursor. Long operations wrap themselves in BeginWaitCursor and
// EndWaitCursor; only the outermost pair shows the hourglass and brings the
// earlier cursor back, so nested operations never flicker.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace foundation {

// Gives the nesting count before the call, or on the outermost call the cursor
// that the hourglass replaced.
int16_t BeginWaitCursor();
// Gives the cursor that the earlier one replaced when the count reaches 0, else 0.
int16_t EndWaitCursor();

// What the busy-cursor animation reads and writes.
int16_t GetWaitCursorNesting();
uint32_t GetWaitCursorStartTick();
HCURSOR GetCurrentWaitCursor();
void SetCurrentWaitCursor(HCURSOR cursor);

// The window manager's cursor calls that the wait cursor uses: loading the
// system hourglass and showing a cursor (answering the one shown before). The
// defaults are the window manager's LoadCursor(0, IDC_WAIT) and SetCursor; tests
// install their own.
struct WaitCursorCalls {
  HCURSOR (*loadHourglass)();
  HCURSOR (*setCursor)(HCURSOR cursor);
};
// Null members fall back to the defaults. Also forgets the loaded hourglass and
// resets the nesting, so that tests start clean.
void SetWaitCursorCalls(const WaitCursorCalls& calls);

}  // namespace foundation
