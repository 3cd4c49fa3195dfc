/*
 * Draws bevelled buttons from a BevelStyle that holds the rectangle, flags, state and colours.
 * DrawBevelFrame works from the outside in, shrinking its rectangle after each layer, while
 * GetBevelInnerRect works out the room for a picture on its own, so a change to the layer widths
 * has to be made in both. DrawBitmapButtonItem ties them together and gets its pictures through
 * CButtonImageList, for which an adapter over a bitmap strip stands at the end.
 */
#include "chrome/bevelstyle.h"

namespace chrome {

namespace {

int16_t BorderX() {
  return int16_t(GetSystemMetrics(SM_CXBORDER));
}
int16_t BorderY() {
  return int16_t(GetSystemMetrics(SM_CYBORDER));
}

void Paint(HDC dc, COLORREF colour, int x, int y, int w, int h) {
  // Drops rectangles that shrank to nothing or turned inside out, so DrawBevelFrame need not test
  // its strips and face on tiny buttons.
  if (w <= 0 || h <= 0) return;
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, x, y, w, h, PATCOPY);
  // A brush has to be out of the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(brush);
}

void FrameWith(HDC dc, COLORREF colour, const RECT& r) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

BevelStyle InitBevelStyle(const RECT& rect, uint16_t flags, uint16_t state) {
  BevelStyle style;
  style.flags = flags;
  style.state = state;
  // The style keeps 16-bit coordinates, so the rectangle must lie within -32768 to 32767.
  style.left = int16_t(rect.left);
  style.top = int16_t(rect.top);
  style.right = int16_t(rect.right);
  style.bottom = int16_t(rect.bottom);
  style.face = GetSysColor(COLOR_BTNFACE);
  style.shadow = GetSysColor(COLOR_BTNSHADOW);
  style.highlight = RGB(255, 255, 255);
  style.frame = GetSysColor(COLOR_WINDOWFRAME);
  // The highlight is white as well, so with a white shadow the light and dark edges could not be
  // told apart.
  if (style.shadow == RGB(255, 255, 255)) {
    style.face = RGB(255, 255, 255);
    style.shadow = RGB(192, 192, 192);
    style.highlight = RGB(255, 255, 255);
    style.frame = RGB(0, 0, 0);
  }
  return style;
}

RECT GetBevelInnerRect(const BevelStyle& style) {
  // Counts borders per side: two at least, one each for the frame, the second edge line and the
  // second frame. Flags 0 give 4: one of frame, two of edges and one of margin. With
  // BEVEL_NO_FRAME and BEVEL_THIN it is 2, so 0 to 100 becomes 2 to 98, or 3 to 99 when pressed,
  // with one-pixel borders.
  const int k = 2 + ((style.flags & BEVEL_NO_FRAME) ? 0 : 1) +
                ((style.flags & BEVEL_THIN) ? 0 : 1) + ((style.flags & BEVEL_DOUBLE_FRAME) ? 1 : 0);
  const int w = BorderX(), h = BorderY();
  RECT r;
  SetRect(&r, style.left + k * w, style.top + k * h, style.right - k * w, style.bottom - k * h);
  // Looks at the style's state; a different state passed to DrawBevelFrame does not move this
  // rectangle.
  if (style.state == BEVEL_DOWN || style.state == BEVEL_DOWN_DARK) OffsetRect(&r, w, h);
  return r;
}

void DrawBevelEdges(HDC dc, COLORREF light, COLORREF dark, POINT topLeft, POINT bottomRight,
                    int16_t lines) {
  const int w = BorderX(), h = BorderY();
  HBRUSH lightBrush = CreateSolidBrush(light);
  HBRUSH darkBrush = CreateSolidBrush(dark);
  HGDIOBJ old = SelectObject(dc, lightBrush);
  const int width = bottomRight.x - topLeft.x, height = bottomRight.y - topLeft.y;
  // Each pass lies one border further in. From 0,0 to 20,10 with one-pixel borders, the second
  // pass puts light strips at x 1 and y 1, dark ones at x 18 and y 8. Dark is painted last and so
  // wins the top right and bottom left corners, where the strips cross.
  for (int i = 0; i < lines; ++i) {
    SelectObject(dc, lightBrush);
    PatBlt(dc, topLeft.x + i * w, topLeft.y + i * h, w, height - 2 * i * h, PATCOPY);
    PatBlt(dc, topLeft.x + i * w, topLeft.y + i * h, width - 2 * i * w, h, PATCOPY);
    SelectObject(dc, darkBrush);
    PatBlt(dc, bottomRight.x - (i + 1) * w, topLeft.y + i * h, w, height - 2 * i * h, PATCOPY);
    PatBlt(dc, topLeft.x + i * w, bottomRight.y - (i + 1) * h, width - 2 * i * w, h, PATCOPY);
  }
  SelectObject(dc, old);
  DeleteObject(lightBrush);
  DeleteObject(darkBrush);
}

void DrawBevelFrame(HDC dc, uint16_t state, const BevelStyle& style) {
  if (state == 0) state = style.state;
  const int w = BorderX(), h = BorderY();
  RECT r{style.left, style.top, style.right, style.bottom};
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (!(style.flags & BEVEL_NO_FRAME)) {
    FrameWith(dc, style.frame, r);
    // Paints over the frame's four corner cells, so it has to come after the frame and before the
    // rectangle shrinks.
    if (style.flags & BEVEL_ROUND_CORNERS) {
      Paint(dc, style.corner, r.left, r.top, w, h);
      Paint(dc, style.corner, r.right - w, r.top, w, h);
      Paint(dc, style.corner, r.left, r.bottom - h, w, h);
      Paint(dc, style.corner, r.right - w, r.bottom - h, w, h);
    }
    InflateRect(&r, -w, -h);
    if (style.flags & BEVEL_DOUBLE_FRAME) {
      FrameWith(dc, style.frame, r);
      InflateRect(&r, -w, -h);
    }
  }
  COLORREF face = style.face;
  if (state == BEVEL_RAISED) {
    const int16_t lines = (style.flags & BEVEL_THIN) ? 1 : 2;
    const POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    DrawBevelEdges(dc, style.highlight, style.shadow, topLeft, bottomRight, lines);
    InflateRect(&r, -lines * w, -lines * h);
    // The face then covers a pixel of the inner light line. Thin edges are left out because their
    // single light line would be the one covered.
    if ((style.flags & BEVEL_EXTEND_FACE) && !(style.flags & BEVEL_THIN)) {
      r.left -= 1;
      r.top -= 1;
    }
  } else {
    // A pressed bevel has a strip only on the left and top; the face runs on to the right and
    // bottom edges. The dark variant takes the frame colour for the strip and the shadow colour
    // for the face.
    const COLORREF strip = state == BEVEL_DOWN_DARK ? style.frame : style.shadow;
    Paint(dc, strip, r.left, r.top, w, r.bottom - r.top);
    Paint(dc, strip, r.left, r.top, r.right - r.left, h);
    r.left += w;
    r.top += h;
    if (state == BEVEL_DOWN_DARK) face = style.shadow;
  }
  Paint(dc, face, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void DrawBitmapButtonItem(const DRAWITEMSTRUCT& item, const CButtonImageList& pictures) {
  if (!item.hDC) return;
  const bool greyed = (item.itemState & ODS_GRAYED) != 0;
  // Greyed wins over selected, so a greyed item never looks pressed.
  const uint16_t state = greyed                            ? BEVEL_RAISED
                         : (item.itemState & ODS_SELECTED) ? BEVEL_DOWN_DARK
                                                           : BEVEL_RAISED;
  const BevelStyle style = InitBevelStyle(item.rcItem, BEVEL_NO_FRAME | BEVEL_THIN, state);
  DrawBevelFrame(item.hDC, 0, style);
  const int count = pictures.Count();
  // With 6 pictures, id low byte 2 means picture 2, or 8 when greyed. The bevel is already drawn,
  // so a button without a picture still shows as one.
  const int index = int(item.itemID & 0xFF) + (greyed ? count : 0);
  if (count <= 0 || index >= 2 * count) return;
  pictures.Draw(item.hDC, index, GetBevelInnerRect(style));
}

namespace {

class CStripImageList : public CButtonImageList {
 public:
  explicit CStripImageList(const PictureStrip& strip) : m_strip(strip) {}
  // A strip without a bitmap counts as empty, which makes DrawBitmapButtonItem return before it
  // calls Draw.
  int16_t Count() const override { return m_strip.bitmap ? m_strip.count : 0; }
  void Draw(HDC dc, int index, const RECT& inner) const override {
    HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ old = SelectObject(source, m_strip.bitmap);
    // An inner rectangle from 2 to 26 and a picture 16 wide give x 6, with 4 free on either side.
    // Picture 8 is copied from column 128 of the strip.
    const int x = (inner.left + inner.right - m_strip.width) / 2;
    const int y = (inner.top + inner.bottom - m_strip.height) / 2;
    BitBlt(dc, x, y, m_strip.width, m_strip.height, source, index * m_strip.width, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  }

 private:
  // Only a reference: the strip must outlive this object, which here lasts for a single
  // DrawBitmapButtonItem call.
  const PictureStrip& m_strip;
};

}  // namespace

void DrawBitmapButtonItem(const DRAWITEMSTRUCT& item, const PictureStrip& pictures) {
  DrawBitmapButtonItem(item, CStripImageList(pictures));
}

}  // namespace chrome
