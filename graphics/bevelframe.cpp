/*
 * Paints a bevelled frame in two colours straight onto a DC, as concentric outlines that move
 * inwards step by step. Round and diamond shapes are drawn with pens, rectangular ones with
 * brush-filled strips as thick as the system border. Each path selects its own GDI objects, then
 * puts the old ones back before deleting them.
 */
#include "graphics/bevelframe.h"

#include "win/user.h"

namespace graphics {

void DrawBevel(const BevelRecord& bevel) {
  HDC dc = bevel.dc;
  if (!dc || bevel.steps == 0) return;
  bool pressed = bevel.flags & BEVEL_PRESSED;
  COLORREF first = pressed ? bevel.leftTop : bevel.rightBottom;
  COLORREF second = pressed ? bevel.rightBottom : bevel.leftTop;
  int32_t l = bevel.left, t = bevel.top, r = bevel.right, b = bevel.bottom;

  if (bevel.flags & (BEVEL_ROUND | BEVEL_DIAMOND)) {
    HPEN firstPen = CreatePen(PS_SOLID, 1, first);
    HPEN secondPen = CreatePen(PS_SOLID, 1, second);
    HGDIOBJ oldPen = SelectObject(dc, firstPen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Stops once the outline has no width or height left: between 0 and 10, step 4 still spans 4
    // to 6, while step 5 would span 5 to 5.
    for (int32_t i = 0; i < bevel.steps && l + i < r - i && t + i < b - i; ++i) {
      // The round shape wins when both shape flags are set.
      if (bevel.flags & BEVEL_ROUND) {
        int x0 = l + i, y0 = t + i, x1 = r - i, y1 = b - i;
        SelectObject(dc, secondPen);  // upper-left half, counter-clockwise from top right
        Arc(dc, x0, y0, x1, y1, x1, y0, x0, y1);
        SelectObject(dc, firstPen);
        Arc(dc, x0, y0, x1, y1, x0, y1, x1, y0);
      } else {
        int cx = (l + r) / 2, cy = (t + b) / 2;
        SelectObject(dc, firstPen);  // the two right sides: top, right, bottom
        // LineTo leaves out its end pixel, which the next side then draws as its first; the last
        // side ends on the starting pixel.
        MoveTo(dc, cx, t + i);
        LineTo(dc, r - i, cy);
        LineTo(dc, cx, b - i);
        SelectObject(dc, secondPen);  // and back up the left
        LineTo(dc, l + i, cy);
        LineTo(dc, cx, t + i);
      }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(firstPen);
    DeleteObject(secondPen);
    return;
  }

  int16_t bw = int16_t(GetSystemMetrics(SM_CXBORDER)), bh = int16_t(GetSystemMetrics(SM_CYBORDER));
  HBRUSH firstBrush = CreateSolidBrush(first);
  HBRUSH secondBrush = CreateSolidBrush(second);
  HGDIOBJ oldBrush = SelectObject(dc, secondBrush);
  for (int32_t i = 0; i < bevel.steps; ++i) {
    int x0 = l + i * bw, y0 = t + i * bh, x1 = r - i * bw, y1 = b - i * bh;
    // Ends the loop when less than one border thickness remains, so strips never get a negative
    // size.
    if (x1 - x0 < bw || y1 - y0 < bh) break;
    SelectObject(dc, secondBrush);
    PatBlt(dc, x0, y0, bw, y1 - y0, PATCOPY);
    PatBlt(dc, x0, y0, x1 - x0, bh, PATCOPY);
    // The right and bottom strips are painted last and so take the top right and bottom left
    // corners, where they overlap the other two.
    SelectObject(dc, firstBrush);
    PatBlt(dc, x1 - bw, y0, bw, y1 - y0, PATCOPY);
    PatBlt(dc, x0, y1 - bh, x1 - x0, bh, PATCOPY);
  }
  SelectObject(dc, oldBrush);
  DeleteObject(firstBrush);
  DeleteObject(secondBrush);
}

}  // namespace graphics
