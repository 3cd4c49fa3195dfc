// The program's 3-D button ("OnxBtn"): push buttons, check boxes, radio buttons and group
// boxes with the system button's styles, messages and notifications, in a sculpted look
// (light grey faces, white and dark grey bevels, embossed push-button text, green radio dots).
// Every frame but a group box's is drawn off screen and copied in one step. All windows of the
// class share one block of colours and pre-drawn check and radio glyphs through the class
// word. On a display that cannot tell the face colours apart the class is a copy of the
// system's button class instead.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace chrome {

inline constexpr const char* kOnxButtonClass = "OnxBtn";

// Button state bits (window word 0).
enum : uint16_t {
  ONX_CHECKMASK = 0x03,  // 0 unchecked, 1 checked, 2 indeterminate
  ONX_PRESSED = 0x04,
  ONX_FOCUS = 0x08,
  ONX_INCLICK = 0x10,  // the Space key, or a click in progress
  ONX_CAPTURED = 0x20,
  ONX_MOUSE = 0x40,
};
enum : int { ONXW_STATE = 0, ONXW_BITMAP = 2, ONXW_FONT = 4 };
inline constexpr int kOnxButtonExtra = 6;
// A click: a left button down and up sent to the button.
inline constexpr UINT ONXM_CLICK = WM_USER + 99;

// The colours of the shared block, in order.
enum : int {
  ONXC_HIGHLIGHT,
  ONXC_FACE,
  ONXC_SHADOW,
  ONXC_CHECK,
  ONXC_RADIODOT,
  ONXC_TEXT,
  ONXC_DISABLEDTEXT,
  ONXC_COUNT
};
inline constexpr int kOnxGlyphs = 7;

// The block shared by every window of the class (a movable global block; class word 0).
struct ButtonColorBlock {
  HBITMAP checkGlyphs[kOnxGlyphs];
  HBITMAP radioGlyphs[kOnxGlyphs];
  COLORREF colors[ONXC_COUNT];
  HDC memory;
  uint16_t references;
};

// Registers the class for the instance (CS_GLOBALCLASS with global), or counts one more user
// when it is registered already; nonzero when the class is available.
int RegisterOnxBtn(HINSTANCE instance, bool global = false);
// One user less; the last one frees the block and unregisters the class.
void UnregisterOnxBtn(HINSTANCE instance);
LRESULT CALLBACK OnxButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The glyph of a state (check bits, pressed, disabled): 0 to 5 for the check state times two
// plus pressed, 6 for a disabled button.
[[nodiscard]] int OnxGlyphIndex(uint16_t state, bool disabled);

}  // namespace chrome
