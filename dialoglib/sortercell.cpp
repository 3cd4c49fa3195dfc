/*
 * Builds, measures and paints one 3D cell. A record starts with colours and a mode, which the
 * caller may change; the drawing then works inward from the outer rectangle, shrinking it after
 * each frame and edge, and fills what is left. The content rectangle is computed apart from the
 * painting, so a change to the drawn thicknesses has to be made in both functions.
 */
#include "dialoglib/sortercell.h"

#include "graphics/bevelframe.h"

namespace quilmar {

namespace {

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(color);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// A cell smaller than its insets yields crossed sides, which FillColor and Frame skip.
RECT Inset(const RECT& r, int dx, int dy) {
  return RECT{int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right - dx),
              int16_t(r.bottom - dy)};
}

}  // namespace

SorterCell InitSorterCellColors(const RECT& rect, uint16_t flags, int16_t mode) {
  SorterCell c;
  c.rect = rect;
  c.flags = flags;
  c.mode = mode;
  c.face = GetSysColor(COLOR_BTNFACE);
  c.shadow = GetSysColor(COLOR_BTNSHADOW);
  c.light = RGB(255, 255, 255);
  c.frame = GetSysColor(COLOR_WINDOWFRAME);
  c.background = GetSysColor(COLOR_WINDOW);
  // A display that cannot show the bevel (white face or white shadow): white, light grey, black.
  if (c.light == c.face || c.shadow == c.light) {
    c.face = RGB(255, 255, 255);
    c.shadow = RGB(0xC0, 0xC0, 0xC0);
    c.frame = RGB(0, 0, 0);
  }
  return c;
}

RECT GetSorterCellInnerRect(const SorterCell& c) {
  // Counted in border widths: a framed thin cell has 2 + 1 + 0 = 3, one each for frame, bevel and
  // clearance; without CELL_THIN it has 4.
  const int units = 2 + ((c.flags & CELL_NOFRAME) ? 0 : 1) + ((c.flags & CELL_THIN) ? 0 : 1) +
                    ((c.flags & CELL_DOUBLEFRAME) ? 1 : 0);
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  RECT r = Inset(c.rect, units * bx, units * by);
  // Content of a pressed cell moves one border right and down.
  if (c.mode == CELL_PRESSED || c.mode == CELL_CHECKED) OffsetRect(&r, bx, by);
  return r;
}

void DrawSorterCell(HDC dc, const SorterCell& c) {
  RECT r = c.rect;
  if (!(c.flags & CELL_NOFRAME)) {
    Frame(dc, r, c.frame);
    if (c.flags & CELL_CORNERS) {
      SetPixel(dc, r.left, r.top, c.background);
      SetPixel(dc, r.right - 1, r.top, c.background);
      SetPixel(dc, r.left, r.bottom - 1, c.background);
      SetPixel(dc, r.right - 1, r.bottom - 1, c.background);
    }
    r = Inset(r, 1, 1);
    if (c.flags & CELL_DOUBLEFRAME) {
      Frame(dc, r, c.frame);
      r = Inset(r, 1, 1);
    }
  }
  COLORREF fill = c.face;
  if (c.mode == CELL_RAISED) {
    graphics::BevelRecord bevel;
    bevel.steps = (c.flags & CELL_THIN) ? 1 : 2;
    bevel.left = r.left, bevel.top = r.top, bevel.right = r.right, bevel.bottom = r.bottom;
    bevel.rightBottom = c.shadow;
    bevel.leftTop = c.light;
    bevel.dc = dc;
    graphics::DrawBevel(bevel);
    r = Inset(r, bevel.steps * GetSystemMetrics(SM_CXBORDER),
              bevel.steps * GetSystemMetrics(SM_CYBORDER));
  } else if (c.mode == CELL_PRESSED || c.mode == CELL_CHECKED) {
    // The pressed edge is a line at left and top. For CELL_PRESSED it has the face colour and
    // merges with the fill; for CELL_CHECKED it shows in the frame colour against the shadow.
    COLORREF line = c.mode == CELL_PRESSED ? c.face : c.frame;
    if (c.mode == CELL_CHECKED) fill = c.shadow;
    FillColor(dc, RECT{r.left, r.top, int16_t(r.left + 1), r.bottom}, line);
    FillColor(dc, RECT{r.left, r.top, r.right, int16_t(r.top + 1)}, line);
    r.left = int16_t(r.left + 1);
    r.top = int16_t(r.top + 1);
  }
  FillColor(dc, r, fill);
}

}  // namespace quilmar
