/*
 * Animates a busy cursor during long work. StepBusyCursor loads the frames on first use and moves
 * on by at most one frame per interval; it is reached through an upcall and through the stream
 * reader's yield handler, which steps only inside a wait cursor scope and outside a reader dialog.
 */
#include "app/busycursor.h"

#include "app/runstate.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "platform/classlib/wnd.h"
#include "stream/drawingstream.h"

namespace app {

namespace {

// What this file keeps for the run, in the program's state.
struct BusyCursorKept : framework::CStatePart {
  HCURSOR frames[kBusyCursorFrames] = {};
  int16_t count = -1;
  int16_t index = 0;
  uint32_t tick = 0;
  HCURSOR current = 0;
  bool inReaderDialog = false;
};

BusyCursorKept& Kept() {
  return RunState<BusyCursorKept>(RunPart::kBusyCursor);
}

}  // namespace

void StepBusyCursor() {
  if (Kept().count < 0) {
    Kept().count = 0;
    while (Kept().count < int16_t(kBusyCursorFrames)) {
      HCURSOR frame =
          LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kFirstBusyCursor + Kept().count));
      if (!frame) break;
      Kept().frames[Kept().count++] = frame;
    }
    // Starting on the last frame with an expired interval makes this same call show frame 0: with
    // 4 frames, (3 + 1) % 4 is 0.
    Kept().index = int16_t(Kept().count - 1);
    Kept().tick = GetTickCount() - kBusyCursorMilliseconds - 1;
  }
  // A count of 0 means that loading failed; it is not tried again until DestroyBusyCursors sets
  // the count to -1.
  if (Kept().count == 0) return;
  uint32_t now = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps round to zero.
  if (now - Kept().tick <= kBusyCursorMilliseconds) return;
  Kept().tick = now;
  Kept().index = int16_t((Kept().index + 1) % Kept().count);
  Kept().current = Kept().frames[Kept().index];
  SetCursor(Kept().current);
}

HCURSOR CurrentBusyCursor() {
  return Kept().current;
}

int16_t BusyCursorCount() {
  return Kept().count;
}

void DestroyBusyCursors() {
  for (int16_t i = Kept().count; i-- > 0;)
    if (Kept().frames[i]) {
      DestroyCursor(Kept().frames[i]);
      Kept().frames[i] = 0;
    }
  Kept().count = -1;
  Kept().index = 0;
  Kept().current = 0;
}

int16_t ReaderYieldCallback() {
  if (!Kept().inReaderDialog && foundation::GetWaitCursorNesting() > 0) StepBusyCursor();
  return 0;
}

bool InReaderDialog() {
  return Kept().inReaderDialog;
}

void SetInReaderDialog(bool open) {
  Kept().inReaderDialog = open;
}

void AddBusyCursorCall(foundation::Upcalls& calls) {
  calls.stepBusyCursor = &StepBusyCursor;
}

void InstallBusyCursor() {
  foundation::RegisterHandlerAs<stream::StreamYieldHandler>(stream::kStreamYieldKey,
                                                            &ReaderYieldCallback);
}

}  // namespace app
