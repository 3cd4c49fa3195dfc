// The small owner-drawn displays of attributes outside the dialogs' previews: the sample
// of one attribute in a dialog's control, the current line as a sample stroke in a ribbon,
// and the items of the bitmap menus. The two displays stop drawing 1500 ms after they
// start, so a slow sample (a tiled symbol fill, a gradient of many bands) never holds up
// the window; what is left undrawn shows at the next repaint.
#pragma once

#include <cstdint>
#include <vector>

#include "win/user.h"

namespace graphics {
class CAttribute;
class CLineFill;
class CRenderContext;
}  // namespace graphics

namespace chrome {

// How long a display may draw, in milliseconds.
inline constexpr uint32_t kPreviewTimeLimit = 1500;

// Starts the display's time limit: from now the context's progress callback is
// PreviewDeadlinePoll.
void StartPreviewDeadline(graphics::CRenderContext& ctx);
// 1 (go on) while the tick count has not passed the deadline, 0 (stop) after it.
int16_t PreviewDeadlinePoll(graphics::CRenderContext* ctx);

// The attribute preview control: the attribute's sample over the item, without a frame (an
// area fill is the item filled with it, the empty fill a white box crossed by two black
// diagonals; a line, its ends or its style a stroke across the middle). Nothing for a
// missing attribute or a disabled control. 1.
int16_t DrawAttributeSample(const DRAWITEMSTRUCT& item, const graphics::CAttribute* attribute);

// The current-line display: the line as a stroke across the item (horizontal, or down its
// middle), an invisible line as a white box with a black cross. With showWidth a weighted
// pen sits at a quarter of the item's height and its width is written under it. Nothing
// for a disabled control. 1.
int16_t DrawCurrentLineItem(const DRAWITEMSTRUCT& item, const graphics::CLineFill* line,
                            bool horizontal, bool showWidth);

// A popup menu whose items are small bitmaps in five groups of entries: the item with id
// low byte 10 to 14 shows entry 0 to 4 of group 0, 20 to 24 of group 1, and so on to 54.
class CBitmapMenu {
 public:
  // The item size from the system font and the menu's check marks.
  CBitmapMenu();
  ~CBitmapMenu();
  CBitmapMenu(const CBitmapMenu&) = delete;
  CBitmapMenu& operator=(const CBitmapMenu&) = delete;

  // Takes the bitmap over; false when the group is not 0 to 4 or memory runs out.
  bool AddEntry(uint16_t group, uint32_t header, HBITMAP bitmap);
  // The bitmap of an item id, or 0 when the id has no entry.
  HBITMAP EntryBitmap(UINT itemId) const;
  int16_t ItemWidth() const { return m_itemWidth; }
  int16_t ItemHeight() const { return m_itemHeight; }

  // The item's background (the highlight when it is selected, else the menu's colour) and
  // the entry's bitmap after the check mark's column; nothing for an item whose state is
  // exactly "checked".
  void DrawBitmapMenuItem(const DRAWITEMSTRUCT& item) const;
  void MeasureItem(MEASUREITEMSTRUCT& item) const;

 private:
  struct Entry {
    uint32_t header = 0;
    HBITMAP bitmap = 0;
  };
  std::vector<Entry> m_groups[5];
  int16_t m_itemWidth = 0;
  int16_t m_itemHeight = 0;
};

}  // namespace chrome
