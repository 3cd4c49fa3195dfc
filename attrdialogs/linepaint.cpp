#include "attrdialogs/linepaint.h"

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
  if (width <= 0 || height <= 0 || !item.hDC) return;
  HDC memory = CreateCompatibleDC(item.hDC);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(item.hDC, width, height) : 0;
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    return;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, width, height, WHITENESS);
  if (draw) {
    const chrome::PickerList list(1, 0, {int16_t(width), int16_t(height)});
    draw(memory, entry, list);
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory, 0, 0,
         selected ? NOTSRCCOPY : SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

class CNoEntry : public chrome::CPickerEntry {};

}  // namespace

void PaintLinePreview(const DRAWITEMSTRUCT& item, const graphics::CLineFill& line) {
  if (line.Kind() == graphics::LINEFILL_WIDE) {
    const auto& wide = static_cast<const graphics::CWideLineFill&>(line);
    chrome::PenPreview pen;
    pen.width = wide.widthX;
    pen.height = wide.widthY;
    pen.angle = wide.nibAngle;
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

void PaintLineStyleItem(const DRAWITEMSTRUCT& item, int16_t style) {
  if (style < 0) {
    PaintEntry(item, CNoEntry(), nullptr);
    return;
  }
  chrome::LineStylePreview entry;
  entry.style = style;
  PaintEntry(item, entry, &chrome::DrawLineStylePreview);
}

void PaintLineEndsItem(const DRAWITEMSTRUCT& item, const graphics::CLineEnds* ends) {
  std::unique_ptr<graphics::CAttribute> copy = ends ? ends->Clone() : nullptr;
  if (!copy) {
    PaintEntry(item, CNoEntry(), nullptr);
    return;
  }
  chrome::LineEndsPreview entry;
  entry.lineEnds.reset(static_cast<graphics::CLineEnds*>(copy.release()));
  PaintEntry(item, entry, &chrome::DrawLineEndsPreview);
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
