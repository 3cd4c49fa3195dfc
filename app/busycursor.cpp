#include "app/busycursor.h"

#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "platform/classlib/wnd.h"
#include "stream/drawingstream.h"

namespace app {

namespace {

HCURSOR g_frames[kBusyCursorFrames] = {};
int16_t g_count = -1;
int16_t g_index = 0;
uint32_t g_tick = 0;
HCURSOR g_current = 0;
bool g_inReaderDialog = false;

}  // namespace

void StepBusyCursor() {
  if (g_count < 0) {
    g_count = 0;
    while (g_count < int16_t(kBusyCursorFrames)) {
      HCURSOR frame =
          LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kFirstBusyCursor + g_count));
      if (!frame) break;
      g_frames[g_count++] = frame;
    }
    g_index = int16_t(g_count - 1);
    g_tick = GetTickCount() - kBusyCursorMilliseconds - 1;
  }
  if (g_count == 0) return;
  uint32_t now = GetTickCount();
  if (now - g_tick <= kBusyCursorMilliseconds) return;
  g_tick = now;
  g_index = int16_t((g_index + 1) % g_count);
  g_current = g_frames[g_index];
  SetCursor(g_current);
}

HCURSOR CurrentBusyCursor() {
  return g_current;
}

int16_t BusyCursorCount() {
  return g_count;
}

void DestroyBusyCursors() {
  for (int16_t i = g_count; i-- > 0;)
    if (g_frames[i]) {
      DestroyCursor(g_frames[i]);
      g_frames[i] = 0;
    }
  g_count = -1;
  g_index = 0;
  g_current = 0;
}

int16_t ReaderYieldCallback() {
  if (!g_inReaderDialog && foundation::GetWaitCursorNesting() > 0) StepBusyCursor();
  return 0;
}

bool InReaderDialog() {
  return g_inReaderDialog;
}

void SetInReaderDialog(bool open) {
  g_inReaderDialog = open;
}

void InstallBusyCursor() {
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.stepBusyCursor = &StepBusyCursor;
  foundation::SetUpcalls(calls);
  foundation::RegisterHandlerAs<stream::StreamYieldHandler>(stream::kStreamYieldKey,
                                                            &ReaderYieldCallback);
}

}  // namespace app
