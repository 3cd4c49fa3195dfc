// The static controls: the text control, the status bar and the path
// control.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Text control styles (low word).
enum : uint16_t {
  TXS_CENTER = 0x01,
  TXS_RIGHT = 0x02,
  TXS_TOP = 0x04,
  TXS_BOTTOM = 0x08,  // neither: centred vertically
  TXS_WRAP = 0x10,    // several lines with word wrap
  TXS_ENGRAVED = 0x20,
  TXS_EMBOSSED = 0x40,
  TXS_SHADOWED = 0x80,
  TXS_TRANSPARENT = 0x100,
  TXS_NOPREFIX = 0x200,
  TXS_TAKECLICKS = 0x400,
};

// Status control styles (low word).
enum : uint16_t {
  STS_FROMRIGHT = 0x01,
  STS_FROMTOP = 0x02,
  STS_FROMBOTTOM = 0x04,  // none of the three: from the left
  STS_PERCENT = 0x08,
  STS_FLAT = 0x10,
  STS_SUNKEN = 0x20,
  STS_RAISED = 0x40,
  STS_INVERSE = 0x80,
};
#define STM_GETVALUE (WM_USER + 530)
#define STM_SETVALUE (WM_USER + 531)

// Path control styles (low word).
enum : uint16_t { PTS_CENTER = 0x01, PTS_RIGHT = 0x02 };

// The DrawText format of a text control's style.
[[nodiscard]] UINT TextFormat(uint16_t style);

LRESULT TextProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT StatusProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT PathProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace quilmar
