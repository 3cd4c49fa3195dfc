// The floating colour palette (template 172), opened and closed by Display > Show Floating
// Palette (4357): the current palette's colours in a palette control, a click on a cell giving
// the current interior fill (the right button) or the current line its colour, and the cell
// under the pointer named in the hint line. It is a small-caption window: the box at the left
// of its caption (like its Options button) drops its menu (42). Its settings live in section
// 104 of the profile.
#pragma once

#include <cstdint>

#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "dialogs/smallcaption.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "graphics/colorrecord.h"

namespace app {

inline constexpr uint16_t kFloatingPaletteTemplate = 172;
inline constexpr uint16_t kFloatingPaletteMenu = 42;
inline constexpr uint16_t kShowFloatingPalette = 4357;
inline constexpr uint16_t kNoColorString = 23;

// The items of the panel and of its menu.
enum : uint16_t {
  FLOATPAL_CONTROL = 10,
  FLOATPAL_OPTIONS = 110,
  FLOATPAL_BY_ROWS = 100,
  FLOATPAL_BY_COLUMNS = 101,
  FLOATPAL_SMALL = 103,
  FLOATPAL_MEDIUM = 104,
  FLOATPAL_LARGE = 105,
  FLOATPAL_SHOW_NAMES = 2576,
  FLOATPAL_ADD_COLOR = 2560,
  FLOATPAL_DELETE_COLOR = 2561,
  FLOATPAL_NO_SORTING = 2562,  // 2562 to 2573: the sort keys
  FLOATPAL_ASCENDING = 2574,
  FLOATPAL_DESCENDING = 2575,
  FLOATPAL_PALETTE_MANAGER = 2577,
  FLOATPAL_MORE_PALETTES = 2580,
  FLOATPAL_FIRST_PALETTE = 2581,  // 2581 on: the palettes by position
};
// The command group of menu 42 (ids 2560 to 2815).
inline constexpr uint16_t kFloatingPaletteGroup = 10;
// Keys of section 104.
enum : uint16_t {
  FLOATPAL_KEY_CELL_SIZE = 1006,
  FLOATPAL_KEY_BY_ROWS = 1007,
  FLOATPAL_KEY_SHOW_NAMES = 1008,
  FLOATPAL_KEY_OPEN = 1032,
};
// The no-colour cell, and no cell.
inline constexpr uint16_t kNoColorCell = 0xFFFE;
inline constexpr uint16_t kNoCell = 0xFFFF;

// The cell size of a size command (103 small 15 pixels, 104 medium 20, 105 large 25); any
// other value 15.
int16_t PaletteCellSize(int16_t command);

// A click on a palette cell: with a colour of the current palette, the fill button (bit 0 of
// the flags) gives the current interior fill the colour and the other button the current
// line; the modifier (bit 15) gives their second colour instead. The no-colour cell makes the
// fill or the line invisible. The selected symbols take the new attribute as one undo step.
void ApplyPaletteClick(uint16_t cell, uint16_t flags);
// The hint of the cell under the pointer: nothing when the cell and the control are the ones
// named last.
void ShowPaletteCellHint(HWND dialog, uint16_t controlId, HWND palette);
// What the hint line said last, and how many hints were shown.
const char* LastPaletteHint();
int PaletteHintsShown();
// The fill colour of the symbol selected first, null when there is none or it has none.
const graphics::ColorSpec* SelectedFillColor();

class CFloatingPalette;
// Menu 42 made ready for the panel: the palettes around the current one listed before
// "&More palettes..." (which goes when every palette is listed), the current one, the sort
// key and order, the names option, the arrangement and the cell size checked.
void CheckPaletteMenu(HMENU popup, const CFloatingPalette& palette);

class CFloatingPalette : public dialogs::CSmallCaptionDialog, public foundation::CStateListener {
 public:
  friend void CheckPaletteMenu(HMENU popup, const CFloatingPalette& palette);
  CFloatingPalette();
  ~CFloatingPalette() override;

  // Show Floating Palette: EVT_EXECUTE opens or closes the panel, EVT_QUERY_CHECKED whether
  // it is open.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  void Close(int16_t result) override;
  void StopListeningOnDestroy() override;
  // The program's palettes changed: the control shows the current one.
  void OnChange(foundation::CStateContext* context) override;

  HWND Control() const;
  // The colour shown as current: the first cell of the current palette equal to it is
  // selected (none when no cell is).
  void SetFloatingPaletteColor(const graphics::ColorSpec& color);
  int16_t SortKey() const { return m_sortKey; }
  bool SortDescending() const { return m_descending; }
  int16_t CellSize() const { return m_cellSize; }
  // Arrangement by rows (style bit 0) on or off, stored in key 1007.
  void SetPaletteStyleBit(bool byRows);
  // Menu 42 made ready (CheckPaletteMenu) and shown at a screen point; its commands come to
  // the panel. False when the menu cannot be loaded.
  bool ShowPaletteMenu(POINT screenPoint);

 protected:
  // WM_GETMINMAXINFO (LimitMinTrackSize): after the default, the smallest size the panel
  // can be tracked to is the size its cells need, once the panel was placed; 0 by 0 before.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The box of the caption drops the menu at its lower left.
  void OnSystemBox(POINT screenPoint) override;

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CFloatingPalette& owner) : palette(owner) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CFloatingPalette& palette;
  };
  class COptionsButton : public dialogs::CPopupMenuButton {
   public:
    explicit COptionsButton(CFloatingPalette& owner)
        : dialogs::CPopupMenuButton(kFloatingPaletteMenu, dialogs::POPUP_BELOW), palette(owner) {}
    void PreparePopup(HMENU popup) override;
    CFloatingPalette& palette;
  };

  using dialogs::CQmDialog::OnCommand;
  int16_t OnCommand(uint16_t id, uint16_t code);
  // The menu's colour and palette commands; false for another id.
  bool OnPaletteCommand(uint16_t id);
  void DeleteCurrentColor();
  void MakePaletteCurrent(uint32_t index);
  void SetCellSize(int16_t command);
  void ApplyStyle();
  void Place();
  SIZE NaturalSize() const;

  Commands m_commands{*this};
  COptionsButton m_options{*this};
  framework::EventMapEntry m_map[3];
  int16_t m_cellSize = 15;
  bool m_byRows = false;
  bool m_showNames = false;
  bool m_listening = false;
  // The sort settings of the menu.
  int16_t m_sortKey = 0;
  bool m_descending = false;
  // Set while the control takes a changed palette up.
  bool m_refreshing = false;
  // The minimum tracking size, kept when the panel is placed or its cells change size.
  SIZE m_minTrack{0, 0};
  bool m_limitTrack = false;
};

}  // namespace app
