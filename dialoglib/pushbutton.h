// The push button and the pop button, which cycles through the choices of
// its text on a push button child.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Push button styles (low word).
enum : uint16_t {
  PBS_PUSH = 0,
  PBS_DEFAULT = 1,        // a double outer frame; the dialog's default button
  PBS_TOGGLE = 2,         // each firing flips the check state between 0 and 1
  PBS_THIN = 0x08,        // a bevel one border unit wide
  PBS_SQUARE = 0x10,      // square corners
  PBS_FOCUSRECT = 0x20,   // a dotted focus rectangle
  PBS_NODEFAULT = 0x100,  // takes no part in default-button switching
};

LRESULT PushButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT PopButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace quilmar
