// The picture control and the picture button.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Picture control styles (low word).
enum : uint16_t {
  PCS_KINDMASK = 0x07,
  PCS_BITMAP = 1,
  PCS_ICON = 2,
  PCS_METAFILE = 4,
  PCS_TILE = 0x08,     // with PCS_NATURAL or PCS_ZOOMED
  PCS_NATURAL = 0x10,  // neither this nor PCS_ZOOMED: stretched to the control
  PCS_ZOOMED = 0x20,   // the natural size times the zoom
  PCS_HCENTER = 0x100,
  PCS_RIGHT = 0x200,
  PCS_VCENTER = 0x400,
  PCS_BOTTOM = 0x800,
  PCS_TAKECLICKS = 0x1000,
};
#define PCM_SETZOOM (WM_USER + 520)     // lParam MAKELONG(numerator, denominator)
#define PCM_SETPICTURE (WM_USER + 521)  // wParam style word, lParam creation data or null

// Picture button styles: the whole low word.
enum : uint16_t { PBNS_TOGGLE = 1, PBNS_GROUP = 2 };
#define PBNM_SETBITMAP (WM_USER + 500)  // lParam new creation data
// Picture button notifications.
enum : uint16_t { PBNN_HOVER = 10, PBNN_LEFT = 11, PBNN_PRESSED = 12 };

LRESULT PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT PictureButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace quilmar
