// Helpers the standard controls share.
#pragma once

#include <string>

#include "platform/user/internal.h"

namespace platform::user {

// Asks the parent for the control's colours (WM_CTLCOLOR in Win16 packing)
// and falls back to the system's.
HBRUSH CtlColor(Window* w, HDC dc, UINT type);
// WM_COMMAND(id, MAKELONG(hwnd, code)) to the parent.
void Notify(Window* w, UINT code);
HFONT ControlFont(Window* w);
void Redraw(Window* w);
void DrawLabel(HDC dc, const std::string& text, RECT r, UINT format);
// The mnemonic of a control's or a menu item's text: the character after a
// single '&', in lower case; 0 when there is none.
char Mnemonic(const std::string& text);

}  // namespace platform::user
