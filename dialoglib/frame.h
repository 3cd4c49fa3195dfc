// The controls that give dialogs their structure and colour: the group
// frame, the panel background and the combo box wrapper.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Frame styles (low word): bits 0-3 the kind (0 none, 1 drop shadow, 2 and
// 7 bevel, 3 bevel reversed, 4 etched, 5 etched reversed, 6 flat), bits 4-5
// the thickness (01 thin, 11 thick, else normal).
enum : uint16_t {
  FRS_KINDMASK = 0x000F,
  FRS_THIN = 0x0010,
  FRS_THICK = 0x0030,
  FRS_ATTACH = 0x0040,    // placed around the window before it
  FRS_CENTER = 0x0100,    // the caption centred
  FRS_RIGHT = 0x0200,     // the caption right-aligned
  FRS_FULLLINE = 0x0400,  // the caption's underline across the whole width
  FRS_FILL = 0x0800,      // the background in scheme colour 13
  FRS_TAKECLICKS = 0x1000,
};

// Background fills (style bits 0-2).
enum : uint16_t {
  BKS_SOLID = 0,
  BKS_HGRADIENT = 1,  // bands left to right
  BKS_VGRADIENT = 2,  // bands top to bottom
  BKS_HATCH = 3,
  BKS_PATTERN = 4,
  BKS_OWNERDRAW = 5,
};
// Rows of the background's 8 x 8 patterns, top first, bit 7 leftmost.
[[nodiscard]] const uint8_t* BackgroundPattern(int index);

// The combo box wrapper's own message: wParam the number of visible items.
#define CBW_SETVISIBLE (WM_USER + 1150)

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT BackgroundProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT ComboWrapperProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace quilmar
