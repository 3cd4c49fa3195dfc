// The check box and the radio button.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Check box styles (low word); bits 0-2 the look: 0-2 classic boxes, 3
// push-like with an embossed check mark, 4 push-like with a small square,
// 5 owner-drawn, 6 and 7 classic without box edges.
enum : uint16_t {
  CBS_3STATE = 0x08,    // check values 0, 1, 2
  CBS_AUTO = 0x10,      // each firing advances the check
  CBS_LEFTTEXT = 0x20,  // the mark at the right
  CBS_FOCUSRECT = 0x80,
};
// Radio button styles (low word); bits 0x700 the look: 0 classic round,
// 0x100 and 0x500-0x700 classic diamond, 0x200 push-like round, 0x300
// push-like diamond, 0x400 owner-drawn.
enum : uint16_t {
  RBS_AUTO = 0x01,  // firing checks this one and unchecks the rest of its group
  RBS_AUTO2 = 0x08,
  RBS_LEFTTEXT = 0x20,
  RBS_DIAMOND = 0x100,
  RBS_PUSHLIKE = 0x200,
  RBS_OWNERDRAW = 0x400,
  RBS_FOCUSRECT = 0x800,
};

LRESULT CheckBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT RadioButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace quilmar
