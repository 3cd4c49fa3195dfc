/*
 * Keeps four popup menu buttons and two colour swatches of a ribbon in step with the shared
 * BitmapToolState. Changes arrive through OnChange, which compares the state with the values last
 * shown and calls the setters with publish false. Commands arrive through HandleEvent: trace
 * quality, line type and visibility are shown and then stored in the state, while background mode
 * and colours are first applied to the selected bitmap. Start must supply the ribbon window before
 * OnChange does anything, and Stop ends the listening.
 */
#include "app/bitmapribbon.h"

#include "app/drawview.h"
#include "dialogs/palettebar.h"
#include "document/bitmapcolors.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"

namespace app {

namespace {

using document::BitmapToolState;
using document::GetBitmapToolState;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

// The pictures of the buttons by value: quality fine, average, coarse; lines, curves; hide,
// show; opaque, transparent.
constexpr int16_t kQualityPictures[3] = {4, 2, 0};
constexpr int16_t kLinePictures[2] = {0, 2};
// Indexed by the shown flag, so the order is reversed against the other tables: hidden (0) sends
// picture 2, shown (1) sends picture 0.
constexpr int16_t kShowPictures[2] = {2, 0};
constexpr int16_t kBackgroundPictures[2] = {0, 2};

}  // namespace

// Window, menus and listener registration are left to Start.
CBitmapRibbonControls::CBitmapRibbonControls(CBitmapRibbon&) {
  document::FollowSelectionInBitmapToolState();
}

// Stop takes this object off the state's listeners, which would otherwise keep a pointer to a
// destroyed object.
CBitmapRibbonControls::~CBitmapRibbonControls() {
  Stop();
}

// May run again for another window: a menu that already has a handle is not reloaded and the
// listener is added once, but the remembered values are reset so that the new buttons receive
// their pictures.
void CBitmapRibbonControls::Start(HWND ribbon) {
  m_window = ribbon;
  for (dialogs::CPopupMenuButton* menu :
       {&m_transparencyMenu, &m_qualityMenu, &m_linesMenu, &m_showMenu})
    if (!menu->GetSafeHmenu()) (void)menu->LoadMenu(menu->MenuId());
  // -1 means nothing shown yet. It also differs from both shown values, 0 and 1, so the OnChange
  // call at the end is sure to set the show button.
  m_quality = m_lineType = m_shown = -1;
  // These are only starting values; publish is false so that they do not overwrite the state,
  // whose own values OnChange brings in below.
  SetTraceQuality(document::TRACEQUALITY_AVERAGE, false);
  SetTraceLineType(document::TRACELINES_LINES, false);
  // Set to the opposite of the mode shown next, so that CheckItem clears the transparent item's
  // mark before marking the opaque one.
  m_transparent = true;
  ShowBackgroundMode(false, false);
  EnableWindow(Item(BMPRIBBON_SHOW), FALSE);
  m_swatchesOn = true;
  EnableColourSwatches(false);
  if (!m_listening) {
    m_listening = true;
    GetBitmapToolState().AddListener(this);
  }
  // The complement makes every flag count as changed in OnChange: flags 0x0005 give 0xFFFA here,
  // and their XOR is 0xFFFF. Without it a button could keep an enabled state that no longer fits.
  m_lastFlags = uint16_t(~GetBitmapToolState().flags);
  OnChange(&GetBitmapToolState());
}

// Harmless when repeated or called before Start. Clearing the window also makes a later OnChange
// return at once.
void CBitmapRibbonControls::Stop() {
  if (m_listening) {
    m_listening = false;
    GetBitmapToolState().RemoveListener(this);
  }
  m_window = 0;
}

// Moves the check mark within one menu from item before to item. An unknown menu id or a menu not
// yet loaded changes nothing.
void CBitmapRibbonControls::CheckItem(uint16_t menuId, uint16_t item, uint16_t before) {
  dialogs::CPopupMenuButton* menus[] = {&m_transparencyMenu, &m_qualityMenu, &m_linesMenu,
                                        &m_showMenu};
  for (dialogs::CPopupMenuButton* menu : menus) {
    if (menu->MenuId() != menuId) continue;
    HMENU popup = menu->GetSafeHmenu() ? menu->GetSubMenu(0) : 0;
    if (!popup) return;
    // Both are equal when no earlier value is known; then there is no old mark to clear.
    if (before != item) CheckMenuItem(popup, before, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(popup, item, MF_BYCOMMAND | MF_CHECKED);
  }
}

// Any id other than the first three buttons yields the show menu; the result is null while that
// menu is not loaded.
HMENU CBitmapRibbonControls::PopupOf(uint16_t button) const {
  const dialogs::CPopupMenuButton* menu = button == BMPRIBBON_TRANSPARENCY ? &m_transparencyMenu
                                          : button == BMPRIBBON_QUALITY    ? &m_qualityMenu
                                          : button == BMPRIBBON_LINES      ? &m_linesMenu
                                                                           : &m_showMenu;
  return menu->GetSafeHmenu() ? menu->GetSubMenu(0) : 0;
}

// Values outside 0 to 2 are ignored, which matters because HandleEvent passes the low byte of a
// command id unchecked. Going from 0 to 2 unchecks BMPITEM_FINE, checks BMPITEM_FINE + 2 and sends
// picture 0.
void CBitmapRibbonControls::SetTraceQuality(int16_t value, bool publish) {
  if (value < 0 || value > 2) return;
  CheckItem(BMPRIBBON_QUALITY, uint16_t(BMPITEM_FINE + value),
            uint16_t(BMPITEM_FINE + (m_quality < 0 ? value : m_quality)));
  // Remembered before publishing, so an OnChange that comes back with the same value finds no
  // difference and does not call this setter again.
  m_quality = value;
  SendMessage(Item(BMPRIBBON_QUALITY), kSetButtonPicture, 1, kQualityPictures[value]);
  if (publish) (void)document::StoreTraceQuality(value);
}

void CBitmapRibbonControls::SetTraceLineType(int16_t value, bool publish) {
  if (value < 0 || value > 1) return;
  CheckItem(BMPRIBBON_LINES, uint16_t(BMPITEM_LINES + value),
            uint16_t(BMPITEM_LINES + (m_lineType < 0 ? value : m_lineType)));
  m_lineType = value;
  SendMessage(Item(BMPRIBBON_LINES), kSetButtonPicture, 1, kLinePictures[value]);
  if (publish) (void)document::StoreTraceLineType(value);
}

void CBitmapRibbonControls::SetBitmapShown(int16_t value, bool publish) {
  if (value < 0 || value > 1) return;
  CheckItem(BMPRIBBON_SHOW, uint16_t(BMPITEM_HIDE + value),
            uint16_t(BMPITEM_HIDE + (m_shown < 0 ? value : m_shown)));
  m_shown = value;
  SendMessage(Item(BMPRIBBON_SHOW), kSetButtonPicture, 1, kShowPictures[value]);
  if (publish) (void)document::StoreBitmapStateFlag(document::BITMAPSTATE_SHOWN, value != 0);
}

// Updates only the menu, the button and, with publish, the state flag; the image itself is changed
// by ChangeSelectedBitmap.
void CBitmapRibbonControls::ShowBackgroundMode(bool transparent, bool publish) {
  CheckItem(kTransparencyMenu, transparent ? BMPITEM_TRANSPARENT : BMPITEM_OPAQUE,
            m_transparent ? BMPITEM_TRANSPARENT : BMPITEM_OPAQUE);
  m_transparent = transparent;
  SendMessage(Item(BMPRIBBON_TRANSPARENCY), kSetButtonPicture, 1,
              kBackgroundPictures[transparent ? 1 : 0]);
  if (publish) (void)document::StoreBitmapStateFlag(document::BITMAPSTATE_TRANSPARENT, transparent);
}

void CBitmapRibbonControls::SetPreviewObject(uint16_t control, const graphics::CAttribute* object,
                                             bool repaint) {
  CSwatch& swatch = control == BMPRIBBON_FOREGROUND ? m_foreground : m_background;
  // The swatch owns a clone, so callers may pass a fill that lives on their stack, as
  // EnableColourSwatches does. A null object empties the swatch.
  swatch.object = object ? object->Clone() : nullptr;
  // The assignment above destroyed the former clone, so the swatch must get the new pointer before
  // it paints again.
  swatch.SetAttribute(swatch.object.get());
  HWND window = Item(control);
  // The window test is needed because InvalidateRect with a null handle repaints every window on
  // the screen.
  if (repaint && window) InvalidateRect(window, nullptr, FALSE);
}

// The pointer belongs to the swatch and lasts until the next SetPreviewObject for the same
// control; it may be null.
const graphics::CAttribute* CBitmapRibbonControls::GetPreviewObject(uint16_t control) const {
  const CSwatch& swatch = control == BMPRIBBON_FOREGROUND ? m_foreground : m_background;
  return swatch.object.get();
}

void CBitmapRibbonControls::EnableColourSwatches(bool enable) {
  const BitmapToolState& state = GetBitmapToolState();
  // The background colour needs an opaque image as well. With enable true and the transparent flag
  // set, the foreground shows its colour while the background is disabled and shows the invisible
  // fill.
  const bool backgroundOn = enable && !(state.flags & document::BITMAPSTATE_TRANSPARENT);
  m_swatchesOn = enable;
  for (uint16_t id : {BMPRIBBON_FOREGROUND_LABEL, BMPRIBBON_BACKGROUND_LABEL, BMPRIBBON_FOREGROUND,
                      BMPRIBBON_TRANSPARENCY})
    EnableWindow(Item(id), enable);
  EnableWindow(Item(BMPRIBBON_BACKGROUND), backgroundOn);
  const graphics::CSolidFill fore(state.foreground), back(state.background);
  SetPreviewObject(
      BMPRIBBON_FOREGROUND,
      enable ? static_cast<const graphics::CAttribute*>(&fore) : graphics::StockInvisibleFill(),
      true);
  SetPreviewObject(BMPRIBBON_BACKGROUND,
                   backgroundOn ? static_cast<const graphics::CAttribute*>(&back)
                                : graphics::StockInvisibleFill(),
                   true);
}

void CBitmapRibbonControls::OnChange(foundation::CStateContext* context) {
  // A null context is accepted as a request to synchronise, which HandleEvent uses when the image
  // refused a background mode.
  if (!m_window || (context && context != &GetBitmapToolState())) return;
  const BitmapToolState& state = GetBitmapToolState();
  const uint16_t changed = uint16_t(state.flags ^ m_lastFlags);
  m_lastFlags = state.flags;
  if (changed & document::BITMAPSTATE_SINGLE)
    EnableWindow(Item(CBitmapRibbon::kImageInfoButton),
                 (state.flags & document::BITMAPSTATE_SINGLE) != 0);
  if (changed & document::BITMAPSTATE_TRACE_HIDDEN)
    EnableWindow(Item(BMPRIBBON_SHOW), (state.flags & document::BITMAPSTATE_TRACE_HIDDEN) != 0);
  if (state.traceQuality != m_quality) SetTraceQuality(state.traceQuality, false);
  if (state.traceLineType != m_lineType) SetTraceLineType(state.traceLineType, false);
  const int16_t shown = (state.flags & document::BITMAPSTATE_SHOWN) ? 1 : 0;
  if (shown != m_shown) SetBitmapShown(shown, false);
  const bool oneBit = (state.flags & document::BITMAPSTATE_ONE_BIT) != 0;
  const bool transparent = (state.flags & document::BITMAPSTATE_TRANSPARENT) != 0;
  bool swatchesDone = false;
  // Handled before the one-bit test because a change of mode also switches the background swatch.
  // EnableColourSwatches(true) sets m_swatchesOn, so the test below does not run it a second time.
  if (transparent != m_transparent) {
    ShowBackgroundMode(transparent, false);
    if (oneBit) {
      EnableColourSwatches(true);
      swatchesDone = true;
    }
  }
  if (oneBit != m_swatchesOn) {
    EnableColourSwatches(oneBit);
  } else if (oneBit && !swatchesDone) {
    // The colours the swatches show follow the state's.
    auto shows = [&](uint16_t control, const graphics::ColorSpec& color) {
      // A missing or non-solid preview counts as not showing the colour and is therefore replaced.
      const graphics::CAttribute* object = GetPreviewObject(control);
      const graphics::ColorSpec* now =
          object && object->Kind() == graphics::FILLKIND_SOLID
              ? static_cast<const graphics::CInteriorFill*>(object)->GetForeColor()
              : nullptr;
      return now && graphics::EqualColorSpecs(*now, color);
    };
    if (!shows(BMPRIBBON_FOREGROUND, state.foreground)) {
      const graphics::CSolidFill fill(state.foreground);
      SetPreviewObject(BMPRIBBON_FOREGROUND, &fill, true);
    }
    // While transparent, the background swatch holds the invisible fill, which must not be
    // replaced by the stored colour.
    if (!transparent && !shows(BMPRIBBON_BACKGROUND, state.background)) {
      const graphics::CSolidFill fill(state.background);
      SetPreviewObject(BMPRIBBON_BACKGROUND, &fill, true);
    }
  }
}

// Answers from the state's flags, not from the windows, by the same conditions that OnChange and
// EnableColourSwatches apply. Ids not listed are enabled.
bool CBitmapRibbonControls::Enabled(uint16_t id) const {
  const uint16_t flags = GetBitmapToolState().flags;
  switch (id) {
    case BMPRIBBON_SHOW:
      return (flags & document::BITMAPSTATE_TRACE_HIDDEN) != 0;
    case BMPRIBBON_TRANSPARENCY:
    case BMPRIBBON_FOREGROUND:
    case BMPRIBBON_FOREGROUND_LABEL:
    case BMPRIBBON_BACKGROUND_LABEL:
      return (flags & document::BITMAPSTATE_ONE_BIT) != 0;
    case BMPRIBBON_BACKGROUND:
      return (flags & document::BITMAPSTATE_ONE_BIT) &&
             !(flags & document::BITMAPSTATE_TRANSPARENT);
    default:
      return true;
  }
}

// Returns true only when the image changed; without an active view nothing is attempted.
bool CBitmapRibbonControls::ChangeSelectedBitmap(uint16_t change,
                                                 const graphics::ColorSpec& color) {
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return false;
  // Marks and tool feedback are suspended around the change and resumed in reverse order. An early
  // return between these calls would leave them suspended.
  document::CSelection* marks = view->SuspendSelectionMarks();
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  const int16_t changed = document::ChangeSingleBitmapColors(view->selection, change, color);
  if (tool) tool->ResumeFeedback(0);
  view->ResumeSelectionMarks(marks);
  // Sent only after a real change, and once marks and feedback are back.
  if (changed) foundation::SelectionStateContext().NotifyChange(nullptr);
  return changed != 0;
}

void CBitmapRibbonControls::ChooseSwatchColor(uint16_t control) {
  if (!(GetBitmapToolState().flags & document::BITMAPSTATE_ONE_BIT) || !Enabled(control)) return;
  const BitmapToolState& state = GetBitmapToolState();
  const graphics::ColorSpec start =
      control == BMPRIBBON_FOREGROUND ? state.foreground : state.background;
  std::unique_ptr<graphics::CInteriorFill> chosen;
  dialogs::CPaletteBar popup(&chosen, 0, false, start);
  RECT at{0, 0, 0, 0};
  HWND swatch = Item(control);
  HWND main = framework::GetMainWindow();
  if (swatch && main) {
    GetWindowRect(swatch, &at);
    // The popup is placed by an empty rectangle at the swatch's lower left corner, in the main
    // window's client coordinates. A corner at screen (300, 220) with the client origin at (100,
    // 50) becomes (200, 170).
    POINT corner{at.left, at.bottom};
    ScreenToClient(main, &corner);
    at = RECT{corner.x, corner.y, corner.x, corner.y};
  }
  // A cancelled popup or the choice of no colour leaves both swatch and image as they were.
  if (popup.RunPalettePopup(main, main ? &at : nullptr) && !popup.NoColor()) {
    SetPreviewObject(control, chosen.get(), true);
    ChangeSelectedBitmap(control == BMPRIBBON_FOREGROUND ? document::BITMAPCHANGE_FOREGROUND
                                                         : document::BITMAPCHANGE_BACKGROUND,
                         popup.Color());
  }
  // Focus goes back to the drawing whether or not a colour was chosen.
  if (CDrawView* view = GetActiveDrawView())
    if (view->m_hWnd) SetFocus(view->m_hWnd);
}

int16_t CBitmapRibbonControls::CSwatch::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                    framework::CEventRouter* sender) {
  if (code == EVT_EXECUTE) {
    // The swatch passes its own m_id, not the id of the event, so the owner knows which colour is
    // meant.
    m_owner.ChooseSwatchColor(m_id);
    return 1;
  }
  if (code == EVT_QUERY) return m_owner.Enabled(m_id) ? 1 : 0;
  if (code == EVT_QUERY_CHECKED) return 0;
  return dialogs::CSubDialog::HandleEvent(id, code, control, sender);
}

int16_t CBitmapRibbonControls::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter* sender) {
  // The high byte of a command id is the group and the low byte the item: 0x2301 is item 1 of
  // group 0x23. The four button ids are matched whole first, and those drop their menus.
  const uint16_t group = uint16_t(id >> 8);
  if (code == EVT_QUERY) return Enabled(id) ? 1 : 0;
  if (code == EVT_QUERY_CHECKED) return 0;
  if (code != EVT_EXECUTE) return 0;
  switch (id) {
    case BMPRIBBON_TRANSPARENCY:
      return m_transparencyMenu.HandleEvent(id, code, control, sender);
    case BMPRIBBON_QUALITY:
      return m_qualityMenu.HandleEvent(id, code, control, sender);
    case BMPRIBBON_LINES:
      return m_linesMenu.HandleEvent(id, code, control, sender);
    case BMPRIBBON_SHOW:
      return m_showMenu.HandleEvent(id, code, control, sender);
    default:
      break;
  }
  const int16_t item = int16_t(id & 0xFF);
  switch (group) {
    case BMPGROUP_TRANSPARENCY:
      // The image is checked again here, since a command can arrive without a query before it.
      // Returning 1 marks the event as handled although nothing changes.
      if (item > 1 || !(GetBitmapToolState().flags & document::BITMAPSTATE_ONE_BIT)) return 1;
      // The mode is published only when the image took it; else the menu shows the image's.
      if (ChangeSelectedBitmap(
              item ? document::BITMAPCHANGE_TRANSPARENT : document::BITMAPCHANGE_OPAQUE,
              graphics::ColorSpec{}))
        ShowBackgroundMode(item != 0, true);
      else
        OnChange(nullptr);
      return 1;
    case BMPGROUP_QUALITY:
      // An item beyond the range is dropped by the setter but still reported as handled; the next
      // two groups behave alike.
      SetTraceQuality(item, true);
      return 1;
    case BMPGROUP_LINES:
      SetTraceLineType(item, true);
      return 1;
    case BMPGROUP_SHOW:
      SetBitmapShown(item, true);
      return 1;
    default:
      return 0;
  }
}

}  // namespace app
