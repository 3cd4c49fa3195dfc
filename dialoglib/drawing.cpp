/*
 * Paints bevels, button faces, check marks, dots and drop shadows into a caller's device context,
 * and measures fonts on a screen context. Both bevel entry points run one ring loop and differ
 * only in the ring at which the two colours change places. The button face builds on that bevel
 * and on solid fills, working inwards from the outer frame. Nothing is kept between calls: old
 * pens and brushes are selected back before the ones made here are deleted, because GDI objects
 * must not be deleted while selected.
 */
#include "dialoglib/drawing.h"

#include <utility>

namespace quilmar {

namespace {

// Selects an object for a scope and deletes it afterwards when it is ours.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object, bool own) : m_dc(dc), m_object(object), m_own(own) {
    m_old = SelectObject(dc, object);
  }
  ~Selected() {
    SelectObject(m_dc, m_old);
    if (m_own) DeleteObject(m_object);
  }
  // A copy would select the old object back and delete the owned one a second time.
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_object, m_old;
  bool m_own;
};

int16_t Border(int index) {
  return int16_t(GetSystemMetrics(index));
}

// PATCOPY paints with the brush currently selected, so the caller selects the colour first. Empty
// sizes are skipped; the bottom edge of a ring one border unit wide comes here with w = 0.
void Fill(HDC dc, int x, int y, int w, int h) {
  if (w > 0 && h > 0) PatBlt(dc, x, y, w, h, PATCOPY);
}

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Negative distances grow the rectangle, which DrawDropShadow uses. Results are cut to 16 bits,
// and nothing stops the edges from crossing, so callers that fill the result check it.
RECT Inset(const RECT& r, int dx, int dy) {
  return RECT{int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right - dx),
              int16_t(r.bottom - dy)};
}

// The diamond of a rectangle, as DrawDiamond and the diamond bevel draw it:
// top, right, bottom, left.
void DiamondPoints(const RECT& r, POINT p[4]) {
  // Half extents round down and are at least 1, so a tiny rectangle still gives four distinct
  // points. A rectangle from 0 to 9 across has c = 4 and its points at x = 4, 8, 4 and 0.
  int c = (r.right - r.left) / 2, d = (r.bottom - r.top) / 2;
  if (c < 1) c = 1;
  if (d < 1) d = 1;
  p[0] = POINT{int16_t(r.left + c), r.top};
  p[1] = POINT{int16_t(r.left + 2 * c), int16_t(r.top + d)};
  p[2] = POINT{int16_t(r.left + c), int16_t(r.top + 2 * d)};
  p[3] = POINT{r.left, int16_t(r.top + d)};
}

// The rings of both bevels; swapAt is the first ring whose colours change
// places (width or more: none).
void BevelRings(uint16_t flags, int16_t width, const RECT& rect, COLORREF dark, COLORREF light,
                HDC dc, int swapAt) {
  if (width <= 0) return;
  // Only the local copies of the colours change places, so a sunken bevel needs no drawing code of
  // its own.
  if (flags & BEVEL_SUNKEN) std::swap(dark, light);
  HPEN lightPen = CreatePen(PS_SOLID, 0, light), darkPen = CreatePen(PS_SOLID, 0, dark);
  HBRUSH lightBrush = CreateSolidBrush(light), darkBrush = CreateSolidBrush(dark);
  HGDIOBJ oldPen = SelectObject(dc, lightPen), oldBrush = SelectObject(dc, lightBrush);
  const bool rectangular = !(flags & (BEVEL_ELLIPSE | BEVEL_DIAMOND));
  const int bx = rectangular ? Border(SM_CXBORDER) : 1, by = rectangular ? Border(SM_CYBORDER) : 1;
  RECT r = rect;
  // Stops early once the rectangle is used up: with one-pixel units a width of 5 shrinks to 3, 1
  // and then -1, so at most three rings are drawn whatever width asks for.
  for (int ring = 0; ring < width && r.right > r.left && r.bottom > r.top; ++ring) {
    bool swap = ring >= swapAt;
    HPEN topLeftPen = swap ? darkPen : lightPen, bottomRightPen = swap ? lightPen : darkPen;
    HBRUSH topLeft = swap ? darkBrush : lightBrush, bottomRight = swap ? lightBrush : darkBrush;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (flags & BEVEL_ELLIPSE) {
      // Counter-clockwise arcs: from the top right round the upper left to the
      // bottom left, and from there round the lower right back.
      SelectObject(dc, topLeftPen);
      Arc(dc, r.left, r.top, r.right, r.bottom, r.right, r.top, r.left, r.bottom);
      SelectObject(dc, bottomRightPen);
      Arc(dc, r.left, r.top, r.right, r.bottom, r.left, r.bottom, r.right, r.top);
    } else if (flags & BEVEL_DIAMOND) {
      POINT p[4];
      DiamondPoints(r, p);
      // Polyline leaves out its last point, so each half starts at the point where the other one
      // stops and the outline closes.
      POINT left[3] = {p[2], p[3], p[0]}, right[3] = {p[0], p[1], p[2]};
      SelectObject(dc, topLeftPen);
      Polyline(dc, left, 3);
      SelectObject(dc, bottomRightPen);
      Polyline(dc, right, 3);
    } else {
      // The order settles the corners. The right edge is painted after the top and takes the top
      // right corner, while the bottom edge starts bx further in and leaves the bottom left corner
      // to the left edge's colour.
      SelectObject(dc, topLeft);
      Fill(dc, r.left, r.top, bx, h);
      Fill(dc, r.left, r.top, w, by);
      SelectObject(dc, bottomRight);
      Fill(dc, r.right - bx, r.top, bx, h);
      Fill(dc, r.left + bx, r.bottom - by, w - bx, by);
    }
    r = Inset(r, bx, by);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(lightPen);
  DeleteObject(darkPen);
  DeleteObject(lightBrush);
  DeleteObject(darkBrush);
}

}  // namespace

void DrawBevel(uint16_t flags, int16_t width, const RECT& rect, COLORREF dark, COLORREF light,
               HDC dc) {
  // No ring index reaches width, so the colours never change places.
  BevelRings(flags, width, rect, dark, light, dc, width);
}

void DrawEtchedBevel(uint16_t flags, int16_t width, const RECT& rect, COLORREF dark, COLORREF light,
                     HDC dc) {
  // Width 4 changes colours from ring 2 on, two rings each way; width 3 from ring 1 on, one ring
  // and then two.
  BevelRings(flags, width, rect, dark, light, dc, width / 2);
}

void Draw3DFace(HDC dc, RECT& rect, uint16_t flags, int16_t type, HBRUSH background,
                const COLORREF* colors) {
  COLORREF face, shadow, highlight, frame;
  if (colors) {
    face = colors[0], shadow = colors[1], highlight = colors[2], frame = colors[3];
  } else {
    face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
    highlight = RGB(255, 255, 255), frame = GetSysColor(COLOR_WINDOWFRAME);
  }
  // A monochrome screen cannot tell the highlight from the shadow.
  if (highlight == shadow) {
    face = RGB(255, 255, 255), shadow = RGB(0xC0, 0xC0, 0xC0);
    highlight = RGB(255, 255, 255), frame = RGB(0, 0, 0);
  }
  const int bx = Border(SM_CXBORDER), by = Border(SM_CYBORDER);
  RECT outer = rect;
  // In border units: one for the frame, one for the bevel and one spare, plus one for each flag
  // that adds a line. With one-pixel units a plain raised face of 0,0,100,30 has the content
  // 3,3,97,27.
  int inset = 3 + ((flags & FACE_THICK) ? 1 : 0) + ((flags & FACE_DOUBLEFRAME) ? 1 : 0);
  RECT content = Inset(outer, inset * bx, inset * by);
  // A pressed face moves its content one unit right and down, here to 4,4,98,28. The caller's
  // rectangle is set before the measuring return, so measuring and drawing give the same content
  // area.
  if (type == FACE_PRESSED || type == FACE_PRESSEDFRAMED) OffsetRect(&content, bx, by);
  rect = content;
  if (flags & FACE_MEASURE) return;

  HBRUSH frameBrush = CreateSolidBrush(frame);
  FrameRect(dc, &outer, frameBrush);
  // Painted after the frame, since it covers the frame's own corner pixels; with no background
  // brush the corners stay square.
  if ((flags & FACE_ROUNDED) && background) {
    RECT corners[4] = {
        {outer.left, outer.top, int16_t(outer.left + bx), int16_t(outer.top + by)},
        {int16_t(outer.right - bx), outer.top, outer.right, int16_t(outer.top + by)},
        {outer.left, int16_t(outer.bottom - by), int16_t(outer.left + bx), outer.bottom},
        {int16_t(outer.right - bx), int16_t(outer.bottom - by), outer.right, outer.bottom}};
    for (const RECT& c : corners) FillRect(dc, &c, background);
  }
  RECT r = Inset(outer, bx, by);
  if (flags & FACE_DOUBLEFRAME) {
    FrameRect(dc, &r, frameBrush);
    r = Inset(r, bx, by);
  }
  DeleteObject(frameBrush);
  COLORREF fill = face;
  if (type == FACE_RAISED) {
    int16_t width = (flags & FACE_THICK) ? 2 : 1;
    DrawBevel(0, width, r, shadow, highlight, dc);
    r = Inset(r, width * bx, width * by);
  } else {
    // A pressed face has a line on the top and left only. The framed kind draws it in the frame
    // colour and fills the face with the shadow colour.
    COLORREF line = type == FACE_PRESSEDFRAMED ? frame : shadow;
    if (type == FACE_PRESSEDFRAMED) fill = shadow;
    FillColor(dc, RECT{r.left, r.top, int16_t(r.left + bx), r.bottom}, line);
    FillColor(dc, RECT{r.left, r.top, r.right, int16_t(r.top + by)}, line);
    r.left = int16_t(r.left + bx);
    r.top = int16_t(r.top + by);
  }
  if (r.right > r.left && r.bottom > r.top) FillColor(dc, r, fill);
}

void DrawCheckMark(HDC dc, COLORREF color, const RECT& rect) {
  // 16-bit unsigned arithmetic, as the mark was first computed.
  uint16_t l = uint16_t(rect.left), t = uint16_t(rect.top), r = uint16_t(rect.right),
           b = uint16_t(rect.bottom);
  uint16_t w = uint16_t(r - l), h = uint16_t(b - t);
  auto at = [](uint32_t v) { return int16_t(uint16_t(v)); };
  // Each product is cut to 16 bits before the division by 10, and the added 5 rounds to nearest.
  // For 0,0,20,10 the points are (0,10), (0,5), (4,3), (4,8), (20,0), (20,2) and (4,10). The
  // largest product, 8 * h + 5, fits up to h = 8191.
  const POINT p[7] = {
      {at(l), at(b)},
      {at(l), at(t + h / 2)},
      {at(l + uint16_t(2 * w + 5) / 10), at(t + uint16_t(3 * h + 5) / 10)},
      {at(l + uint16_t(2 * w + 5) / 10), at(t + uint16_t(8 * h + 5) / 10)},
      {at(r), at(t)},
      {at(r), at(t + h / 5)},
      {at(l + w / 5), at(b)},
  };
  // With no outline pen only the interior is painted; the stock pen is not ours to delete.
  Selected pen(dc, GetStockObject(NULL_PEN), false);
  Selected brush(dc, CreateSolidBrush(color), true);
  int oldMode = SetPolyFillMode(dc, WINDING);
  Polygon(dc, p, 7);
  SetPolyFillMode(dc, oldMode);
}

void DrawDiamond(HDC dc, COLORREF color, const RECT& rect) {
  POINT p[4];
  DiamondPoints(rect, p);
  Selected pen(dc, CreatePen(PS_SOLID, 0, color), true);
  Selected brush(dc, CreateSolidBrush(color), true);
  Polygon(dc, p, 4);
}

void DrawDot(bool glint, const RECT& rect, COLORREF color, HDC dc) {
  {
    Selected pen(dc, CreatePen(PS_SOLID, 0, color), true);
    Selected brush(dc, CreateSolidBrush(color), true);
    Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  if (!glint) return;
  // From twelve o'clock counter-clockwise to nine, two pixels inside the edge.
  RECT r = Inset(rect, 2, 2);
  // The arc's end points: for 0,0,12,12 the inner rectangle is 2,2,10,10, so it runs from (6,2) to
  // (2,6).
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  Selected pen(dc, CreatePen(PS_SOLID, 0, RGB(255, 255, 255)), true);
  Arc(dc, r.left, r.top, r.right, r.bottom, cx, r.top, r.left, cy);
}

void DrawDropShadow(uint16_t flags, int16_t width, const RECT& rect, COLORREF color, HDC dc) {
  if (width <= 0) return;
  const int dx = width * Border(SM_CXBORDER), dy = width * Border(SM_CYBORDER);
  // With width 2, one-pixel units and SHADOW_OUTSIDE, 10,10,50,30 grows to 8,8,52,32. The bars
  // then cover x 12 to 52 at y 30 to 32, and x 50 to 52 at y 12 to 32, just outside the original.
  // Without the flag they lie inside the rectangle.
  RECT r = (flags & SHADOW_OUTSIDE) ? Inset(rect, -dx, -dy) : rect;
  FillColor(dc, RECT{int16_t(r.left + 2 * dx), int16_t(r.bottom - dy), r.right, r.bottom}, color);
  FillColor(dc, RECT{int16_t(r.right - dx), int16_t(r.top + 2 * dy), r.right, r.bottom}, color);
}

void GetFontMetrics(HFONT font, int16_t* averageWidth, int16_t* lineHeight) {
  HDC screen = GetDC(0);
  HGDIOBJ old = font ? SelectObject(screen, font) : HGDIOBJ(0);
  // Starts at zero, so a query that writes nothing gives 0 for both measures.
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  if (font) SelectObject(screen, old);
  ReleaseDC(0, screen);
  if (averageWidth) *averageWidth = int16_t(tm.tmAveCharWidth);
  if (lineHeight) *lineHeight = int16_t(tm.tmHeight + tm.tmExternalLeading);
}

}  // namespace quilmar
