// The colour palette control ("ZEVIVI:PALETTE"): the colours of a palette as
// a grid of swatches, or in list mode as rows of a swatch, the colour's values
// and its name. The caller hands it a palette (and keeps it alive while the
// control shows it), reads and sets the selection with the messages below and
// hears of clicks, selection, focus and hovering through WM_COMMAND.
//
// Items and colour indices: with PALS_NOCOLOR the grid has one item more than
// the palette has colours; item 0 is the no-colour item, colour index -2, and
// item k is colour k - 1. Without it item k is colour k. -1 is no item either
// way, and a negative colour index given to a message means item 0.
#pragma once

#include <cstdint>

#include "chrome/cellgrid.h"
#include "imaging/colorpalette.h"

namespace chrome {

// Window style bits (the low word).
enum : uint16_t {
  PALS_ACROSS = 0x0001,         // items run across (else down)
  PALS_WRAP = 0x0002,           // wrap into several rows or columns
  PALS_FITWIDTH = 0x0004,       // stretch cells to the width, cut the window to whole cells
  PALS_FITHEIGHT = 0x0008,      // the same down
  PALS_MULTIPLE = 0x0010,       // multiple selection (unless PALS_EXTENDED)
  PALS_EXTENDED = 0x0020,       // extended selection
  PALS_LIST = 0x0040,           // list mode
  PALS_SCROLLBARS = 0x0080,     // keep the scroll bars up to date
  PALS_RECTRANGES = 0x0100,     // a range is a rectangle of rows and columns (else linear)
  PALS_KEEPSCROLLBAR = 0x0200,  // a scroll bar of range 0..1 even with nothing to scroll
  PALS_NOCOLOR = 0x0400,        // an extra first item, the no-colour item
  PALS_NOFOCUS = 0x0800,        // a click does not take the focus (not in list mode)
  PALS_MARKEDNOCOLOR = 0x1000,  // entries with 100 in the colour record's byte 1 show as no colour
};

// The control's messages.
enum : UINT {
  PALM_GETCURRENT = WM_USER + 0,  // low word the current item's colour, high word the select flags
  PALM_GETPALETTE = WM_USER + 1,  // the palette shown
  PALM_GETTOP = WM_USER + 2,      // colour of the first visible item
  PALM_REMEASURE = WM_USER + 3,   // wParam clear; lParam low word repaint
  PALM_SETCELLWIDTH = WM_USER + 4,   // wParam size; lParam low word 0 pixels, 1 stretch, 2 count
  PALM_SETCELLHEIGHT = WM_USER + 5,  // the same down
  PALM_SELECT = WM_USER + 6,         // wParam colour
  PALM_SETGAP = WM_USER + 7,         // wParam gap in border units
  PALM_SETPALETTE = WM_USER + 8,     // lParam the palette (the selection is cleared)
  PALM_SETCARET = WM_USER + 9,       // wParam colour: the caret moves there, scrolled into view
  PALM_GETCOUNT = WM_USER + 10,      // the number of colours
  PALM_GETSTATE = WM_USER + 11,      // wParam colour: its selection state
  PALM_SETSTATE = WM_USER + 12,      // wParam state, lParam low word colour
  PALM_GETSELCOUNT = WM_USER + 13,   // selected items (multiple and extended modes)
  PALM_GETSELECTED = WM_USER + 14,   // wParam maximum, lParam int16_t array: selected colours
  PALM_GETCARET = WM_USER + 15,      // colour of the caret item
  PALM_SHOWCARET = WM_USER + 16,     // as PALM_SETCARET
  PALM_GETHOVER = WM_USER + 17,      // colour under the mouse
};

// Notification codes (WM_COMMAND to the parent, the code in lParam's high word).
enum : uint16_t {
  PALN_DBLCLK = 1,
  PALN_SELECTED = 2,
  PALN_SETFOCUS = 3,
  PALN_KILLFOCUS = 4,
  PALN_RELEASED = 5,
  PALN_HOVER = 6,
};

// Colour kinds of WM_USER+102 and +103.
enum : uint16_t {
  PALCOLOR_BACKGROUND = 1,  // scheme colour 13 by default
  PALCOLOR_FRAME = 3,       // frames and text; scheme colour 15
  PALCOLOR_LIST = 4,        // list background and gaps; scheme colour 11
};

// The colour index of the no-colour item.
inline constexpr int16_t kNoColorIndex = -2;

// The per-window record.
struct PaletteViewData {
  const imaging::PaletteRecord* palette = nullptr;
  int16_t gapUnits = 1;
  uint16_t cellWidthRequest = CELLGRID_COUNT | 1;
  uint16_t cellHeightRequest = CELLGRID_COUNT | 1;
  int16_t valueTextWidth = 0, valueTextHeight = 0;
  int16_t nameTextWidth = 0, nameTextHeight = 0;
  int16_t avgCharWidth = 0;
  int16_t hoverColor = -1;
  uint8_t realizePending = 1;
};

class CPaletteClass : public CCellGridClass {
 public:
  CPaletteClass();

  const char* GetWndClassName() override { return "ZEVIVI:PALETTE"; }
  // CS_PARENTDC, CS_DBLCLKS, CS_HREDRAW, CS_VREDRAW.
  DWORD GetClassStyle() override { return 0x008B; }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnChar(WPARAM ch, WORD repeat, WORD flags) override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnPaint() override;
  LRESULT OnSetCursor(WPARAM window, WORD hitTest, WORD message) override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnKillFocus(WPARAM next) override;
  LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnRButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnRButtonUp(WPARAM keys, LPARAM point) override;

  LRESULT GetSchemeColor(WPARAM kind) override;
  LRESULT SetSchemeColor(WPARAM kind, LPARAM color) override;
  LRESULT GetPreferredSize() override { return 0; }

  int16_t GetSelectionMode() override;
  BOOL IsVertical() override;
  BOOL FocusOnClick() override;
  BOOL Wraps() override;
  BOOL HasScrollBars() override;
  BOOL KeepsScrollBar() override;
  BOOL FitsWidth() override;
  BOOL FitsHeight() override;
  uint16_t GetCellWidth() override;
  uint16_t GetCellHeight() override;
  int16_t GetGapUnits() override;
  COLORREF GetGapColor() override;
  COLORREF GetEmptyColor() override;
  BOOL IsRangeLinear() override;
  int16_t GetItemCount() override;
  void DrawCell(HDC dc, int16_t item, const RECT& cell, uint16_t state) override;
  void OnSelectionChanged(int16_t item, int16_t state) override;
  void OnHoverItem(int16_t item) override;

  // The current window's record (null when it has none).
  [[nodiscard]] PaletteViewData* GetViewData() const;

 private:
  [[nodiscard]] uint16_t StyleBits() const { return LOWORD(Style()); }
  [[nodiscard]] int16_t Extra() const;
  [[nodiscard]] int16_t ColorOfItem(int item) const;
  // The item of a colour index given to a message, or -1 when it is out of range.
  [[nodiscard]] int16_t ItemOfColor(int16_t color);
  [[nodiscard]] const imaging::PaletteEntry* EntryOfItem(int item) const;
  [[nodiscard]] COLORREF KindColor(int kind) const;
  void MeasureTexts();
  void Invalidate(bool erase);
  int16_t SelectedCount();
  LRESULT CopySelected(WPARAM maximum, LPARAM buffer);
  void DrawNoColor(HDC dc, const RECT& cell, bool selected);
  void DrawColor(HDC dc, const imaging::PaletteEntry& entry, const RECT& cell, bool selected);
  void FrameSelection(HDC dc, const RECT& cell);

  int16_t m_paletteWords;
};

[[nodiscard]] CPaletteClass& PaletteClass();

// What the name display of a palette control needs of a palette's texts in a font: the
// font's average character width, and the widest and tallest value text (its description)
// and name over the palette's colours, no lower than the font's height. A generated palette,
// or none, measures 0 wide.
struct PaletteTextMeasures {
  int16_t avgCharWidth = 0;
  int16_t valueWidth = 0, valueHeight = 0;
  int16_t nameWidth = 0, nameHeight = 0;
};
PaletteTextMeasures MeasurePaletteTexts(const imaging::PaletteRecord* palette, HWND window,
                                        HFONT font);

}  // namespace chrome
