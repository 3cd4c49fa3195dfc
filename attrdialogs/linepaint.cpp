/*
 * Paints line attributes into owner-drawn items and passes chosen attributes on to the line
 * pickers' recent lists. The preview and list functions turn their input into a picker entry and
 * hand it, with the matching draw function, to one helper that works on an off-screen bitmap. The
 * nib dial is drawn straight onto the item's device context instead. Nothing is kept between
 * calls, so a caller can paint items in whatever order it likes.
 */
#include "attrdialogs/linepaint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "chrome/linepickers.h"

namespace attrdialogs {

namespace {

// Draws the entry on a white bitmap of the item's size and copies it into the item, inverted
// when the item is selected.
void PaintEntry(const DRAWITEMSTRUCT& item, const chrome::CPickerEntry& entry,
                void (*draw)(HDC, const chrome::CPickerEntry&, const chrome::PickerList&)) {
  const int width = item.rcItem.right - item.rcItem.left;
  const int height = item.rcItem.bottom - item.rcItem.top;
  // An empty rectangle has to stop here, because GDI does not make a bitmap of the requested size
  // from a zero width or height.
  if (width <= 0 || height <= 0 || !item.hDC) return;
  HDC memory = CreateCompatibleDC(item.hDC);
  // The bitmap is made from the item's context, not from the memory one: a new memory context
  // holds a monochrome bitmap, and a bitmap compatible with it would lose the colours.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(item.hDC, width, height) : 0;
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    return;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, width, height, WHITENESS);
  // Without a draw function the item stays blank: white, or black when selected, since the copy
  // below still inverts it.
  if (draw) {
    const chrome::PickerList list(1, 0, {int16_t(width), int16_t(height)});
    draw(memory, entry, list);
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory, 0, 0,
         selected ? NOTSRCCOPY : SRCCOPY);
  // The bitmap must leave the context before it is deleted, as GDI does not delete a bitmap that
  // is still selected.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// Stands in where there is nothing to draw: PaintEntry takes a reference, so even a blank item
// needs an entry.
class CNoEntry : public chrome::CPickerEntry {};

}  // namespace

// The kind decides which static_cast is valid, so it is tested before each one; a kind other than
// wide or solid gives a blank item.
void PaintLinePreview(const DRAWITEMSTRUCT& item, const graphics::CLineFill& line) {
  if (line.Kind() == graphics::LINEFILL_WIDE) {
    const auto& wide = static_cast<const graphics::CWideLineFill&>(line);
    chrome::PenPreview pen;
    pen.width = wide.widthX;
    pen.height = wide.widthY;
    pen.angle = wide.nibAngle;
    // Two three-bit styles share the flags: bits 0 to 2 and bits 3 to 5. Flags of 42 give styleA 2
    // and styleB 5. AddRecentLine unpacks them the same way, so the two must change together.
    pen.styleA = int16_t(wide.flags & 7);
    pen.styleB = int16_t((wide.flags >> 3) & 7);
    pen.scale = (wide.flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT) ? 1 : 0;
    PaintEntry(item, pen, &chrome::DrawPenPreview);
  } else if (line.Kind() == graphics::LINEFILL_SOLID) {
    chrome::LineStylePreview style;
    style.style = static_cast<const graphics::CSolidLineFill&>(line).DashStyle();
    PaintEntry(item, style, &chrome::DrawLineStylePreview);
  } else {
    PaintEntry(item, CNoEntry(), nullptr);
  }
}

void DrawDashStyleListItem(const DRAWITEMSTRUCT& item, int16_t style) {
  // An item scrolled partly out of its list is left alone: only whole items are drawn.
  if (item.hwndItem && IsWindow(item.hwndItem)) {
    RECT client;
    GetClientRect(item.hwndItem, &client);
    if (item.rcItem.right > client.right || item.rcItem.bottom > client.bottom ||
        item.rcItem.top < client.top)
      return;
  }
  if (style < 0) {
    PaintEntry(item, CNoEntry(), nullptr);
    return;
  }
  chrome::LineStylePreview entry;
  entry.style = style;
  PaintEntry(item, entry, &chrome::DrawLineStylePreview);
}

void DrawLineEndsListItem(const DRAWITEMSTRUCT& item, const graphics::CLineEnds* ends) {
  // Both null ends and a failed clone leave this null and paint a blank item.
  std::unique_ptr<graphics::CAttribute> copy = ends ? ends->Clone() : nullptr;
  if (!copy) {
    PaintEntry(item, CNoEntry(), nullptr);
    return;
  }
  chrome::LineEndsPreview entry;
  // Clone gives the base type, so the pointer is released and cast before the entry takes it over.
  // The entry needs its own copy because the caller keeps the original.
  entry.lineEnds.reset(static_cast<graphics::CLineEnds*>(copy.release()));
  PaintEntry(item, entry, &chrome::DrawLineEndsPreview);
}

void PaintPenNib(const DRAWITEMSTRUCT& item, const graphics::CWideLineFill& line) {
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  const int size = std::min(r.right - r.left, r.bottom - r.top);
  // The smallest size let through is 5, which gives a radius of 1.
  if (!dc || size <= 4) return;
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  const int radius = size / 2 - 1;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Ellipse leaves out the right and bottom edges of its box, so the added 1 keeps the circle
  // centred.
  Ellipse(dc, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
  // The longer side of the nib fills most of the face; the shorter keeps at least a pixel.
  const double longest = double(std::max<int32_t>({line.widthX, line.widthY, 1}));
  // The longer side becomes 0.75 of the radius. With radius 20 and a nib of 100 by 20 the scale is
  // 0.15, so the half sides a and b are 7.5 and 1.5. The 1 in the maximum above prevents a
  // division by zero.
  const double scale = 0.75 * radius / longest;
  const double a = std::max(0.5, 0.5 * std::max<int32_t>(line.widthX, 0) * scale);
  const double b = std::max(0.5, 0.5 * std::max<int32_t>(line.widthY, 0) * scale);
  // The factor is pi / 1800, so the angle is in tenths of a degree: 900 is a quarter turn.
  const double angle = line.nibAngle * 0.00174532925208822;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const bool round = (line.flags & graphics::WIDEFLAG_CAP_MASK) == 0;
  POINT points[32];
  int count = 0;
  // Turns a nib point by the angle and moves it to the centre. It does not check the array's
  // bounds: the callers below add 32 points or 4, and 32 is the limit.
  auto add = [&](double x, double y) {
    // Counter-clockwise on the screen, whose y grows downward.
    points[count].x = int32_t(std::lround(cx + x * c - y * s));
    points[count].y = int32_t(std::lround(cy - (x * s + y * c)));
    ++count;
  };
  if (round) {
    for (int i = 0; i < 32; ++i) {
      const double t = i * 6.283185307179586 / 32;
      add(a * std::cos(t), b * std::sin(t));
    }
  } else {
    add(-a, -b);
    add(a, -b);
    add(a, b);
    add(-a, b);
  }
  // The black pen is still selected and outlines the nib. The white brush returned here can be
  // dropped, since oldBrush already holds the one to put back.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Polygon(dc, points, count);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void AddRecentLine(uint16_t kind, const graphics::CSolidLineFill& plain,
                   const graphics::CWideLineFill& weighted) {
  if (kind == graphics::LINEFILL_SOLID) {
    // The plain line's style is the weighted line's after a choice in the list.
    (void)chrome::AddLineStylePreview(plain.DashStyle(), chrome::LineStylePickerList());
  } else if (kind == graphics::LINEFILL_WIDE) {
    (void)chrome::AddTextPreviewBitmap(
        weighted.widthX, weighted.widthY, weighted.nibAngle, int16_t(weighted.flags & 7),
        int16_t((weighted.flags >> 3) & 7),
        (weighted.flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT) ? 1 : 0, chrome::PenPickerList());
    (void)chrome::AddLineStylePreview(weighted.dashStyle, chrome::LineStylePickerList());
  }
}

void AddRecentLineEnds(const graphics::CLineEnds& ends) {
  chrome::AddStylePreviewBitmap(ends, chrome::LineEndsPickerList());
}

}  // namespace attrdialogs
