// The drawing primitives the library's controls share. Each draws into the
// device context it is given with pens and brushes of its own, and leaves the
// context's selected objects and fill mode as it found them. Sizes in "border
// units" are multiples of SM_CXBORDER and SM_CYBORDER.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Bevel flags.
enum : uint16_t {
  BEVEL_SUNKEN = 0x01,   // the dark colour on the top and left
  BEVEL_ELLIPSE = 0x04,  // elliptic rings
  BEVEL_DIAMOND = 0x08,  // diamond rings
};

// `width` nested rings inward from the rectangle: light on the top and left,
// dark on the bottom and right. Rectangular rings are one border unit each,
// elliptic and diamond rings one pixel.
void DrawBevel(uint16_t flags, int16_t width, const RECT& rect, COLORREF dark, COLORREF light,
               HDC dc);
// The same rings with the colours changing places from ring width / 2 on: a
// groove (with BEVEL_SUNKEN a ridge).
void DrawEtchedBevel(uint16_t flags, int16_t width, const RECT& rect, COLORREF dark, COLORREF light,
                     HDC dc);

// Face flags.
enum : uint16_t {
  FACE_DOUBLEFRAME = 0x01,  // a second frame inside the first
  FACE_ROUNDED = 0x02,      // the corner pixels in the background brush
  FACE_THICK = 0x08,        // a bevel two units wide
  FACE_MEASURE = 0x10,      // compute the content rectangle only
};
// Face types.
enum : int16_t { FACE_RAISED = 0, FACE_PRESSED = 1, FACE_PRESSEDFRAMED = 2 };
// A whole button face in `rect`, which becomes the content area inside it.
// colors are face, shadow, highlight and frame, or null for the system's.
void Draw3DFace(HDC dc, RECT& rect, uint16_t flags, int16_t type, HBRUSH background,
                const COLORREF* colors);

void DrawCheckMark(HDC dc, COLORREF color, const RECT& rect);
void DrawDiamond(HDC dc, COLORREF color, const RECT& rect);
// A filled ellipse, with a white glint over its upper left quarter.
void DrawDot(bool glint, const RECT& rect, COLORREF color, HDC dc);
// Shadow flags.
enum : uint16_t { SHADOW_OUTSIDE = 0x01 };  // grow the rectangle by the shadow first
// A shadow `width` border units wide along the bottom and right edges.
void DrawDropShadow(uint16_t flags, int16_t width, const RECT& rect, COLORREF color, HDC dc);

// The average character width and line height (height and external leading)
// of a font (0: the system font) on the screen.
void GetFontMetrics(HFONT font, int16_t* averageWidth, int16_t* lineHeight);

}  // namespace quilmar
