/*
 * Shows a popup menu of tool icons beside its button and passes the chosen tool to the main
 * window. The menu and its tiles are built at the first opening and kept, while the enabled states
 * are set afresh each time. An item's id is its group times 256 plus its index, so HandleEvent
 * tells the button from the items by the low byte alone. The menu is owner-drawn: MeasureItem
 * gives the size and DrawItem paints from the stored tiles.
 */
#include "dialogs/toolflyout.h"

#include <iterator>
#include <new>

#include "chrome/bevelstyle.h"
#include "framework/eventtarget.h"
#include "framework/mainwindow.h"

namespace dialogs {

using framework::EVT_EXECUTE;

namespace {

// Two cells for each possible item; BuildPopup reads the first 2 * m_count, and the constructor's
// limit on the count keeps that inside the table.
constexpr FlyoutTileCell kTileCells[2 * kToolFlyoutMaxItems] = {
    {1, 4}, {1, 0}, {1, 5}, {0, 8}, {1, 7}, {1, 6}, {1, 8}, {1, 1},
    {2, 2}, {3, 0}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}};

// Placement of an icon in its cell: one picture pixel per device pixel, centred both ways.
constexpr uint16_t kIconPlacement =
    chrome::BMP_ONE_TO_ONE | chrome::BMP_HCENTER | chrome::BMP_VCENTER;
static_assert(kIconPlacement == 0x4804);

}  // namespace

FlyoutTileCell ToolFlyoutTileCell(int tile) {
  return tile >= 0 && tile < int(std::size(kTileCells)) ? kTileCells[tile] : FlyoutTileCell{-1, -1};
}

CToolFlyoutButton::CToolFlyoutButton(uint16_t group, uint16_t count)
    : CPopupMenuButton(0, POPUP_RIGHT),
      m_group(group),
      m_count(count < kToolFlyoutMaxItems ? count : kToolFlyoutMaxItems) {}

CToolFlyoutButton::~CToolFlyoutButton() = default;

void CToolFlyoutButton::BuildPopup() {
  HMENU popup = ::CreatePopupMenu();
  if (!popup) return;
  // Attached before the tiles are made, so after a failure the menu still exists and Open does not
  // build it again.
  Attach(popup);
  bool made = true;
  try {
    // Room for all the tiles is taken at once; a failure here throws, while a failed tile gives
    // null, and both end in made being false.
    m_tiles.reserve(2u * m_count);
    for (int i = 0; i < 2 * m_count; ++i) {
      const FlyoutTileCell cell = kTileCells[i];
      auto tile = std::unique_ptr<chrome::CMaskBitmap>(new (std::nothrow) chrome::CMaskBitmap(
          kToolFlyoutKeyColor, kToolFlyoutTileSize, kToolFlyoutTileSize, cell.row, cell.column, 1));
      if (!tile) {
        made = false;
        break;
      }
      tile->SetDirectDrawing(true);
      (void)tile->LoadFromResource(AfxGetInstanceHandle(), MAKEINTRESOURCE(kToolFlyoutBitmap));
      m_tiles.push_back(std::move(tile));
    }
  } catch (const std::bad_alloc&) {
    made = false;
  }
  // Without its tiles the flyout stays empty: it still opens and lets its button up.
  if (!made) return;
  for (uint16_t i = 0; i < m_count; ++i) {
    // Two items a column: every even item after the first starts a new one.
    const UINT flags = MF_OWNERDRAW | (i > 0 && i % 2 == 0 ? MF_MENUBARBREAK : 0);
    // Item 2 of group 3 gets id 3 * 256 + 2 = 770, and 770 % 256 gives the index back.
    if (!AppendMenu(popup, flags, UINT(m_group * 256 + i), nullptr)) break;
  }
}

void CToolFlyoutButton::Open(HWND button) {
  if (!m_hMenu) BuildPopup();
  if (m_hMenu) {
    for (uint16_t i = 0; i < m_count; ++i) {
      const uint16_t item = uint16_t(m_group * 256 + i);
      EnableMenuItem(m_hMenu, item, MF_BYCOMMAND | (ItemEnabled(item) ? MF_ENABLED : MF_GRAYED));
    }
    RECT r;
    // The popup's left edge lies on the button's last pixel column, since r.right is just past it,
    // and their tops are level.
    GetWindowRect(button, &r);
    ::TrackPopupMenu(m_hMenu, 0, r.right - 1, r.top, 0, GetParent(button), nullptr);
  }
  // Tracking returns only when the menu has closed, and the button may be gone by then. The
  // message is also sent when no menu could be made, so the button does not stay down.
  if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
}

int16_t CToolFlyoutButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  if (code != EVT_EXECUTE) return CPopupMenuButton::HandleEvent(id, code, control, sender);
  if (id % 256 == kToolFlyoutButtonLowId) {
    const HWND button = control ? control->m_hWnd : 0;
    if (!button) return 0;
    Open(button);
    return 1;
  }
  HWND main = framework::GetMainWindow();
  if (!main) return 0;
  // The group is dropped here: id 770 is sent as kToolFlyoutCommandBase + 2.
  SendMessage(main, WM_COMMAND, kToolFlyoutCommandBase + id % 256, 0);
  return 1;
}

void CToolFlyoutButton::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (!item) return;
  item->itemHeight = kToolFlyoutItemSize;
  // Windows adds the check mark's width to an owner-drawn item, so it is taken off beforehand to
  // leave the item square.
  item->itemWidth = UINT(kToolFlyoutItemSize - LOWORD(GetMenuCheckMarkDimensions()));
}

namespace {

// The flyout's tiles as the bitmap buttons' pictures: each icon masked and centred.
class CFlyoutTiles : public chrome::CButtonImageList {
 public:
  CFlyoutTiles(const std::vector<std::unique_ptr<chrome::CMaskBitmap>>& tiles, uint16_t count)
      : m_tiles(tiles), m_count(count) {}
  int16_t Count() const override { return int16_t(m_count); }
  void Draw(HDC dc, int index, const RECT& inner) const override {
    if (index < 0 || size_t(index) >= m_tiles.size()) return;
    m_tiles[size_t(index)]->Draw(dc, inner, kIconPlacement, 1, 1);
  }

 private:
  // A reference to the button's own vector, so this object must not outlive the button; DrawItem
  // makes one for a single call.
  const std::vector<std::unique_ptr<chrome::CMaskBitmap>>& m_tiles;
  uint16_t m_count;
};

}  // namespace

void CToolFlyoutButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return;
  chrome::DrawBitmapButtonItem(*item, CFlyoutTiles(m_tiles, m_count));
}

}  // namespace dialogs
