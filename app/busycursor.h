// The busy cursor: long operations under the wait cursor step it between
// their steps, and it shows its next frame at most every 100 ms. The drawing
// reader's two callbacks: its yield, which steps the busy cursor, and its
// question about a drawing of several pages.
#pragma once

#include <cstdint>

#include "foundation/upcalls.h"
#include "win/windows.h"

namespace app {

// The frames' cursor resources and the shortest time a frame is shown.
inline constexpr uint16_t kFirstBusyCursor = 14;
inline constexpr uint16_t kBusyCursorFrames = 9;
inline constexpr uint32_t kBusyCursorMilliseconds = 100;

// The next frame when 100 ms have passed since the last; the frames are
// loaded on the first call, and with none of them nothing ever changes.
void StepBusyCursor();
// The frame shown last, 0 before the first.
HCURSOR CurrentBusyCursor();
// The number of frames loaded, -1 before the first step.
int16_t BusyCursorCount();
// The exit handler: the frames are destroyed, last first.
void DestroyBusyCursors();

// The reader's yield (handler key 0x120004): the busy cursor steps while a
// wait cursor is up and the multi-page question is not open. Always 0.
int16_t ReaderYieldCallback();
// Whether the question's dialog is open (the yield leaves the cursor alone).
bool InReaderDialog();
void SetInReaderDialog(bool open);

// Serves StepBusyCursor in the upcall table the program's start installs.
void AddBusyCursorCall(foundation::Upcalls& calls);
// Puts the reader's yield into the handler registry of the task.
void InstallBusyCursor();

}  // namespace app
