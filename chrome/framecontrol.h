// The frame control ("FrameClass"): 3-D lines and frames in grey shades that dialog templates
// place beside their controls. A sunken or raised bevel, an etched groove or ridge, or a drop
// shadow along the bottom and right, chosen by the style; a frame may wrap itself around the
// window created just before it. Frames are transparent to the mouse and never erase.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace chrome {

inline constexpr const char* kFrameClass = "FrameClass";

// Style bits (the low word).
enum : uint16_t {
  FRS_THIN = 0x0002,
  FRS_THICK = 0x0004,   // when FRS_THIN is clear
  FRS_WRAP = 0x0008,    // around the previous sibling
  FRS_SHADOW = 0x0010,  // kind 1
  FRS_SUNKEN = 0x0020,  // kind 2, when FRS_SHADOW is clear
  FRS_RAISED = 0x0040,  // kind 2, when FRS_SHADOW is clear
  FRS_RIDGE = 0x0100,   // kind 3 as a ridge instead of a groove
};
// Kinds (window word 0); the line width in pixels is window word 2.
enum : uint16_t { FRAME_SHADOW = 1, FRAME_BEVEL = 2, FRAME_ETCHED = 3 };
enum : int { FRW_KIND = 0, FRW_WIDTH = 2 };
inline constexpr int kFrameExtra = 6;
// wParam the new low word of the style, lParam nonzero to repaint even when it is unchanged.
inline constexpr UINT FRM_SETSTYLE = WM_USER + 1;

// The kind and the line width of a style.
[[nodiscard]] uint16_t FrameKindOf(uint16_t style);
[[nodiscard]] uint16_t FrameWidthOf(uint16_t style);

// Registers the class for the instance (CS_GLOBALCLASS with global); the atom, 0 when it fails.
ATOM RegisterFrameClass(HINSTANCE instance, bool global = false);
LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace chrome
