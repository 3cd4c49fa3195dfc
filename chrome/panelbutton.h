// The panel button ("ONX_PANELBUTTON"): a bitmap button of control panels.
// Every look is a frame of a bitmap strip of the program's resources, chosen
// by the button's state; a short hover animation plays when the mouse
// enters, and notifications repeat while the button is held. Three kinds by
// the low word of the style: toggle, radio (within a WS_GROUP run) and push.
// All state lives in the window words.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace chrome {

inline constexpr const char* kPanelButtonClass = "ONX_PANELBUTTON";

// Kinds (the low word of the style); any other value gets no mouse handling.
enum : uint16_t { PBS_TOGGLE = 1, PBS_RADIO = 2, PBS_PUSH = 4 };

// States, which are also the columns of the strip drawn for them; the hover
// animation's frames follow from column 5.
enum : uint8_t { PB_UP = 0, PB_PRESSED = 1, PB_DOWN = 2, PB_DISABLED = 3 };
inline constexpr int kPanelHoverColumn = 5;

// Messages: +0 answers 1 when a toggle or radio button is down; +1 sets it
// down (wParam nonzero) or up; +5 gives the button its look (lParam points
// at the packed record below).
enum : UINT {
  PBM_GETCHECK = WM_USER + 0,
  PBM_SETCHECK = WM_USER + 1,
  PBM_SETINFO = WM_USER + 5,
};

// Notification codes (the high word of WM_COMMAND's lParam).
enum : uint16_t { PBN_CLICKED = 0, PBN_ENTER = 10, PBN_HELD = 11, PBN_LEAVE = 12 };

// Window words, by byte offset.
enum : int {
  PBW_BITMAP = 0,  // low byte the bitmap id; high byte 1 while the button holds its bitmap
  PBW_HEIGHT = 2,
  PBW_WIDTH = 4,
  PBW_HOVERFRAMES = 6,
  PBW_ROW = 8,
  PBW_STATE = 10,  // low byte the state, high byte the previous state
  PBW_X = 12,
  PBW_Y = 14,
};
inline constexpr int kPanelButtonExtra = 16;

// The record of PBM_SETINFO as it is laid out in memory: 9 bytes, packed,
// 16-bit fields little-endian.
struct PanelButtonInfo {
  uint8_t bitmapId = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t row = 0;
  uint8_t hoverFrames = 0;
  uint16_t state = 0;
};
inline constexpr size_t kPanelButtonInfoSize = 9;
// The packed bytes of a record, and a record from packed bytes.
void PackPanelButtonInfo(const PanelButtonInfo& info, uint8_t out[kPanelButtonInfoSize]);
[[nodiscard]] PanelButtonInfo UnpackPanelButtonInfo(const uint8_t bytes[kPanelButtonInfoSize]);

// Registers the class for the instance whose bitmaps the buttons draw; the
// atom, 0 when it fails. The caller unregisters the class when it is done.
ATOM RegisterPanelButtonClass(HINSTANCE instance);
LRESULT CALLBACK PanelButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Whether a window is a panel button (its class name, ignoring case).
[[nodiscard]] bool IsPanelButton(HWND hwnd);

// The number of buttons that hold the cached bitmap of an id (0 when none
// is loaded); the bitmap is deleted with the last of them.
[[nodiscard]] int PanelBitmapUsers(uint8_t bitmapId);

}  // namespace chrome
