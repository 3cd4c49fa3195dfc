// The bevelled 3-D frame of the program's own buttons (caption buttons, the main window's
// bitmap buttons, swatches): an outer frame, raised or pressed edges and the face, every
// length in system border widths.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace chrome {

enum : uint16_t {
  BEVEL_DOUBLE_FRAME = 0x01,   // a second outer frame
  BEVEL_EXTEND_FACE = 0x02,    // the raised face one pixel further left and up
  BEVEL_THIN = 0x04,           // one-line edges
  BEVEL_ROUND_CORNERS = 0x08,  // the outer corner cells in the corner colour
  BEVEL_NO_FRAME = 0x10,
};
enum : uint16_t { BEVEL_RAISED = 1, BEVEL_DOWN = 2, BEVEL_DOWN_DARK = 3 };

struct BevelStyle {
  uint16_t flags = 0;
  uint16_t state = BEVEL_RAISED;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  COLORREF face = 0;
  COLORREF shadow = 0;
  COLORREF highlight = 0;
  COLORREF frame = 0;
  // Used with BEVEL_ROUND_CORNERS only; the caller sets it.
  COLORREF corner = 0;
};

// The style of a rectangle in the system's button colours (on a display whose button shadow
// is white: a white face, light grey shadows and black frames).
BevelStyle InitBevelStyle(const RECT& rect, uint16_t flags, uint16_t state);
// What lies inside the frame and the edges (moved by one border when pressed).
RECT GetBevelInnerRect(const BevelStyle& style);
// The frame, edges and face; state 0 keeps the style's.
void DrawBevelFrame(HDC dc, uint16_t state, const BevelStyle& style);
// A strip of equal pictures side by side in one bitmap: count pictures of the enabled look,
// then as many of the greyed look.
struct PictureStrip {
  HBITMAP bitmap = 0;
  int16_t count = 0;
  int16_t width = 0;
  int16_t height = 0;
};
// The pictures of owner-drawn bitmap buttons: Count() pictures of the enabled look, then as
// many of the greyed look; Draw puts picture index into the bevel's inner rectangle.
class CButtonImageList {
 public:
  virtual ~CButtonImageList() = default;
  [[nodiscard]] virtual int16_t Count() const = 0;
  virtual void Draw(HDC dc, int index, const RECT& inner) const = 0;
};
// An owner-drawn bitmap button (also an owner-drawn item of a button's popup): a thin bevel
// without outer frame, pressed with the dark face while selected, and the picture of the item
// id's low byte (its greyed look for a greyed item) in the bevel; a picture beyond the list
// draws none.
void DrawBitmapButtonItem(const DRAWITEMSTRUCT& item, const CButtonImageList& pictures);
// The same with the pictures of a strip, each centred in the bevel.
void DrawBitmapButtonItem(const DRAWITEMSTRUCT& item, const PictureStrip& pictures);
// lines light strips down the left and along the top, dark ones up the right and along the
// bottom, each one border further in.
void DrawBevelEdges(HDC dc, COLORREF light, COLORREF dark, POINT topLeft, POINT bottomRight,
                    int16_t lines);

}  // namespace chrome
