// The show panel's volume slider ("ZEVIVI:SLIDER"): a horizontal track with a thumb between a
// minimum and a maximum. The mouse drags or clicks the thumb to a place, the arrow keys move it
// by the line step and Page Up and Page Down by the page step. The parent hears WM_COMMAND with
// code 1 while the position changes and code 2 when a change ends. All state lives in the
// window words.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace chrome {

inline constexpr const char* kShowSliderClass = "ZEVIVI:SLIDER";

enum : UINT {
  SLM_GETPOS = WM_USER + 101,
  SLM_SETRANGE = WM_USER + 105,  // lParam: low word minimum, high word maximum
  SLM_SETPOS = WM_USER + 106,    // wParam
  SLM_SETLINE = WM_USER + 107,   // wParam: the line step
  SLM_SETPAGE = WM_USER + 108,   // lParam: low word the page step, high word the tick spacing
};

enum : uint16_t { SLN_CHANGING = 1, SLN_CHANGED = 2 };

// Window words, by byte offset.
enum : int {
  SLW_MIN = 0,
  SLW_MAX = 2,
  SLW_POS = 4,
  SLW_LINE = 6,
  SLW_PAGE = 8,
  SLW_TICKS = 10,
  SLW_TRACKING = 12,
};
inline constexpr int kShowSliderExtra = 14;

// Registers the class for the instance; the atom, 0 when it fails.
ATOM RegisterShowSliderClass(HINSTANCE instance);
LRESULT CALLBACK ShowSliderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The thumb's rectangle in the client area for the slider's state.
RECT ShowSliderThumb(HWND hwnd);

}  // namespace chrome
