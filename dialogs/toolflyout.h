// The tool flyouts: a popup menu button whose popup is a grid of owner-drawn icons, two to a
// column, opened at the button's top right corner. Choosing an icon sends the main window
// the command 4608 + its index; an item whose command cannot run is greyed and shows its
// greyed icon. The icons are 26 x 26 cells of one bitmap resource of 4 rows and 9 columns
// of cells, each with a one-pixel border; the colour (128, 0, 128) is transparent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chrome/controlbitmaps.h"
#include "dialogs/popupmenubutton.h"

namespace dialogs {

inline constexpr uint16_t kToolFlyoutBitmap = 111;
inline constexpr uint16_t kToolFlyoutCommandBase = 4608;
inline constexpr COLORREF kToolFlyoutKeyColor = RGB(128, 0, 128);
inline constexpr int kToolFlyoutTileSize = 26;
inline constexpr int kToolFlyoutItemSize = 30;
// The id low byte of the button that opens the flyout.
inline constexpr uint16_t kToolFlyoutButtonLowId = 100;
// The tile table holds two icons (enabled, greyed) for at most this many items.
inline constexpr uint16_t kToolFlyoutMaxItems = 8;

// The (row, column) of tile i of the bitmap: the icons of items 0 to N - 1, then the same
// items greyed (tile N + i).
struct FlyoutTileCell {
  int16_t row, column;
};
[[nodiscard]] FlyoutTileCell ToolFlyoutTileCell(int tile);

class CToolFlyoutButton : public CPopupMenuButton {
 public:
  // Items group x 256 + 0 .. count - 1 (count at most 8).
  CToolFlyoutButton(uint16_t group, uint16_t count);
  ~CToolFlyoutButton() override;

  // Code EVT_EXECUTE with the button's id (low byte 100) opens the flyout (1); with any other
  // id sends the main window WM_COMMAND 4608 + the id's low byte, lParam 0 (1). Every other
  // code is the popup menu button's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Each item 30 x 30 pixels (the menu adds the check mark's width).
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  // A raised cell, pressed while the item is selected and not greyed, and the item's icon
  // centred in it (its greyed icon while greyed).
  void DrawItem(DRAWITEMSTRUCT* item) override;

  uint16_t Group() const { return m_group; }
  uint16_t ItemCount() const { return m_count; }
  // The popup, 0 until the button first opened it; the tiles made then.
  HMENU Popup() const { return m_hMenu; }
  size_t TileCount() const { return m_tiles.size(); }

 protected:
  // Whether the item's command can run now: each opening greys the items it refuses.
  virtual bool ItemEnabled(uint16_t id) = 0;

 private:
  // The menu and its tiles, made on the first opening.
  void BuildPopup();
  void Open(HWND button);

  uint16_t m_group;
  uint16_t m_count;
  std::vector<std::unique_ptr<chrome::CMaskBitmap>> m_tiles;
};

}  // namespace dialogs
