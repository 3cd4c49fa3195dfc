/*
 * Supplies the default answers of an input target: ticks go to the tracker's hold timer, the
 * cursor is the arrow and keys stay unhandled.
 */
#include "framework/inputtarget.h"

#include "framework/mousetracker.h"
#include "win/user.h"

namespace framework {

int16_t CInputTarget::OnTimer(HWND window, uint16_t timerId) {
  return TrackerOnTimer(window, this, timerId);
}

HCURSOR CInputTarget::GetCursor() {
  return LoadCursor(0, IDC_ARROW);
}

int16_t CInputTarget::OnKey(HWND, uint16_t, uint16_t, uint16_t, uint16_t) {
  return 0;
}

}  // namespace framework
