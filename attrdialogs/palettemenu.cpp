/*
 * Builds the palette menu and carries out its commands on a set of colour palettes. When the
 * button drops the menu, the palettes are inserted first and the checks and greying are set
 * afterwards. A chosen id comes back through HandleEvent, whose low byte selects the command in
 * Run. The sort key and order stay in the command object between calls, so a palette is sorted
 * again after a colour is added or another palette is chosen. Listeners are told of changes only
 * when the set is the global palette.
 */
#include "attrdialogs/palettemenu.h"

#include <algorithm>
#include <string>

#include "attrdialogs/upcalls.h"
#include "chrome/palettecontrol.h"
#include "dialogs/morepalettes.h"
#include "dialogs/palettecommands.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/units.h"
#include "foundation/waitcursor.h"
#include "framework/mainwindow.h"
#include "graphics/interiorfill.h"

namespace attrdialogs {

namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

// Group 28 with low byte 20 gives 28 x 256 + 20 = 7188. The mask keeps a larger low value from
// spilling into the next group.
uint16_t CommandId(uint16_t group, uint32_t low) {
  return uint16_t(group * 256 + (low & 0xFF));
}

// The sort items by key, in key order 0 to 11.
constexpr uint8_t kSortCommandOfKey[12] = {
    PALCMD_SORT_NONE,  PALCMD_SORT_NAMES, PALCMD_SORT_RED,       PALCMD_SORT_GREEN,
    PALCMD_SORT_BLUE,  PALCMD_SORT_CYAN,  PALCMD_SORT_MAGENTA,   PALCMD_SORT_YELLOW,
    PALCMD_SORT_BLACK, PALCMD_SORT_HUE,   PALCMD_SORT_LIGHTNESS, PALCMD_SORT_SATURATION};

// Another kind of set is changed without a notice, since only the global palette has listeners to
// call here.
void PublishChange(imaging::CColorPalette& set) {
  if (auto* global = dynamic_cast<imaging::CGlobalPalette*>(&set)) global->NotifyPaletteChange();
}

// Dialogs are owned by the control's parent, or by the control itself when it has none; without a
// control the main window serves.
HWND OwnerWindow(HWND control) {
  if (control) return GetParent(control) ? GetParent(control) : control;
  return framework::GetMainWindow();
}

// A plain function, so that its address can be passed as the callback that asks for a palette
// name.
std::string AskName() {
  return GetAttrDialogUpcalls().askPaletteName();
}

// The colour index the control has selected; -1 for none.
int32_t SelectedColor(HWND control) {
  if (!control || !IsWindow(control)) return -1;
  // The low word is read as signed, so an answer of 0xFFFF becomes -1, no selection.
  const auto value = int16_t(LOWORD(SendMessage(control, chrome::PALM_GETCURRENT, 0, 0)));
  return value < 0 ? -1 : value;
}

// The master palette is copied first; false when the user did not want that.
bool LeaveMasterPalette(imaging::CColorPalette& set, HWND owner) {
  if (!imaging::IsMasterPalette(-1, set)) return true;
  return imaging::CopyMasterPalette(set.CurrentPalette(), set, owner, &AskName) == 1;
}

}  // namespace

// Key and command byte run in different orders, hence the search: command 5 (green) is key 3,
// while command 4 (blue) is key 4.
int16_t SortKeyOfCommand(uint8_t command) {
  for (int16_t key = 0; key < 12; ++key)
    if (kSortCommandOfKey[key] == command) return key;
  return -1;
}

int32_t BuildPaletteMenu(HMENU menu, uint16_t group, const imaging::CColorPalette& set) {
  if (!menu) return 0;
  const int32_t count = set.PaletteCount();
  const int32_t current = set.CurrentPalette();
  // With 30 palettes and current 12 the list starts at 7 and shows 7 to 16. With current 28 it
  // starts at 20, so the last ten still fill the menu. With 6 palettes the minimum is negative and
  // the list starts at 0.
  const int32_t first = std::max<int32_t>(0, std::min(count - kPaletteMenuItems, current - 5));
  const uint16_t more = CommandId(group, PALCMD_MORE_PALETTES);
  int32_t inserted = 0;
  for (int32_t n = first; n < count && n - first < kPaletteMenuItems; ++n) {
    // A palette whose id would run into the group's first commands is left to More palettes.
    if (n > kLastListedPalette) break;
    const imaging::PaletteRecord* palette = set.PaletteAt(uint32_t(n));
    std::string name = palette ? palette->Name() : std::string();
    if (name.empty()) name = foundation::LoadProgramString(kUnnamedPaletteString, "(unnamed)");
    // Each palette goes in right before More palettes, which keeps them in ascending order. That
    // item is the anchor, so it can be deleted only after the loop. Palette 7 in group 28 gets id
    // 7196.
    InsertMenu(menu, more, MF_BYCOMMAND | MF_STRING, CommandId(group, PALCMD_FIRST_PALETTE + n),
               name.c_str());
    ++inserted;
  }
  // More palettes stays while some palette is not listed.
  if (inserted == count) DeleteMenu(menu, more, MF_BYCOMMAND);
  return first;
}

void CPaletteCommands::PrepareMenu(HMENU menu, uint16_t group,
                                   const imaging::CColorPalette& set) const {
  auto check = [&](uint8_t low, bool on) {
    CheckMenuItem(menu, CommandId(group, low), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  auto enable = [&](uint8_t low, bool on) {
    EnableMenuItem(menu, CommandId(group, low), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  check(PALCMD_SHOW_NAMES, showNames != 0);
  // Each sort item is set or cleared explicitly, so the menu shows one check at the current key;
  // key 0 checks the unsorted item.
  for (int16_t key = 0; key < 12; ++key) check(kSortCommandOfKey[key], key == sortKey);
  check(PALCMD_ASCENDING, sortOrder == 0);
  check(PALCMD_DESCENDING, sortOrder != 0);
  const int32_t current = set.CurrentPalette();
  // The limit matters because the low byte would wrap: palette 235 would give 256, which is 0, and
  // put the check on Add color.
  if (current <= kLastListedPalette) check(uint8_t(PALCMD_FIRST_PALETTE + current), true);
  enable(PALCMD_DELETE_COLOR, SelectedColor(m_control) >= 0);
  enable(PALCMD_FLOATING_PALETTE, document::GetActiveView() != nullptr);
  check(PALCMD_FLOATING_PALETTE, GetAttrDialogUpcalls().floatingPaletteShown() != 0);
}

void CPaletteCommands::SortCurrentPalette(imaging::CColorPalette& set) {
  // Returns without telling the listeners, so a command that switches palettes has to publish the
  // change itself.
  if (sortKey == 0) return;
  imaging::PaletteRecord* palette = set.PaletteAt(set.CurrentPalette());
  if (!palette) return;
  {
    // The inner block ends the wait cursor before the listeners are called.
    foundation::CWaitCursorScope wait;
    imaging::SortPalette(sortOrder != 0, sortKey, 0, 0, 0, *palette);
  }
  PublishChange(set);
}

// Gives 1 for a command it recognises, even if the user cancels or nothing can be done, and 0 for
// an unknown one. The floating palette command passes on the upcall's own answer.
int16_t CPaletteCommands::Run(uint8_t command, imaging::CColorPalette& set) {
  const HWND owner = OwnerWindow(m_control);
  const int16_t key = SortKeyOfCommand(command);
  // Sort commands are taken out first, so the switch has no cases for them. Choosing no sort
  // stores key 0, which leaves the colours in their present order.
  if (key >= 0) {
    sortKey = key;
    SortCurrentPalette(set);
    return 1;
  }
  switch (command) {
    case PALCMD_ADD_COLOR: {
      if (!LeaveMasterPalette(set, owner)) return 1;
      // Working copies, so that colours taken from the selection or the palette do not replace the
      // stored starting colour. They stay as they are if neither source has a colour.
      graphics::ColorSpec color = startColor;
      std::string name = startName;
      if (useSelection) {
        // The first selected symbol's fill, unless it is invisible; else the palette's colour.
        const graphics::CInteriorFill* fill = nullptr;
        if (document::CViewRecord* view = document::GetActiveView())
          if (const document::CSymbol* first = document::GetFirst(view->selection))
            fill = first->GetAttr3();
        if (fill && fill->Kind() != graphics::FILLKIND_NONE && fill->GetForeColor()) {
          color = *fill->GetForeColor();
          // The starting name belongs to the starting colour, so it is dropped when the fill's
          // colour takes over.
          name.clear();
        } else if (const imaging::PaletteRecord* palette = set.PaletteAt(set.CurrentPalette())) {
          const int32_t selected = SelectedColor(m_control);
          if (const imaging::PaletteEntry* entry =
                  selected >= 0 ? palette->Entry(uint32_t(selected)) : nullptr) {
            color = entry->color;
            name = entry->name;
          }
        }
      }
      if (GetAttrDialogUpcalls().runColorPicker(color, name, 0, owner) == 1)
        (void)dialogs::AddColorToCurrentPalette(color, set, owner, &AskName);
      // Puts a newly added colour in its sorted place; with key 0 it does nothing.
      SortCurrentPalette(set);
      return 1;
    }
    case PALCMD_DELETE_COLOR: {
      const int32_t selected = SelectedColor(m_control);
      if (selected < 0) return 1;
      if (!LeaveMasterPalette(set, owner)) return 1;
      // Looked up after LeaveMasterPalette, because making the copy may change which palette is
      // current.
      imaging::PaletteRecord* palette = set.PaletteAt(set.CurrentPalette());
      // A generated palette keeps its colours, and an entry that cannot be removed ends the
      // command without a notice.
      if (!palette || palette->IsGenerated() || !palette->RemoveEntry(uint32_t(selected))) return 1;
      PublishChange(set);
      // The selection moves to the colour before the removed one: 5 becomes 4, and 0 stays 0. An
      // empty palette has nothing to select.
      if (palette->Count() > 0 && m_control)
        SendMessage(m_control, chrome::PALM_SELECT, WPARAM(std::max<int32_t>(selected - 1, 0)), 0);
      return 1;
    }
    case PALCMD_ASCENDING:
    case PALCMD_DESCENDING:
      sortOrder = command == PALCMD_DESCENDING ? 1 : 0;
      SortCurrentPalette(set);
      return 1;
    case PALCMD_SHOW_NAMES: {
      showNames = showNames ? 0 : 1;
      if (m_control) {
        // The control gets the low word of its present style with only the list bit changed, so
        // its other style bits survive.
        const auto style = uint16_t(GetWindowLong(m_control, GWL_STYLE));
        const uint16_t shown =
            showNames ? uint16_t(style | chrome::PALS_LIST) : uint16_t(style & ~chrome::PALS_LIST);
        SendMessage(m_control, WM_USER + 106, shown, 1);
      }
      return 1;
    }
    case PALCMD_PALETTE_MANAGER:
      GetAttrDialogUpcalls().runPaletteManager(owner);
      return 1;
    case PALCMD_FLOATING_PALETTE:
      return GetAttrDialogUpcalls().toggleFloatingPalette();
    case PALCMD_MORE_PALETTES: {
      dialogs::CMorePalettesDialog more(&set);
      if (more.DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, nullptr) != IDOK) return 1;
      const int32_t chosen = more.ChosenPalette();
      // The set takes a 16-bit index, so a larger value is refused before the cast could turn
      // 65536 into palette 0.
      if (chosen < 0 || chosen > 0xFFFF) return 1;
      if (chosen >= set.PaletteCount()) return 1;
      set.SetCurrentPalette(uint16_t(chosen));
      SortCurrentPalette(set);
      // Needed even after the sort, which tells nobody when the key is 0.
      PublishChange(set);
      return 1;
    }
    default:
      break;
  }
  if (command >= PALCMD_FIRST_PALETTE) {
    // The reverse of the id built for the menu: low byte 28 is palette 7. The highest byte, 255,
    // gives palette 234, the last one listed.
    const int32_t n = command - PALCMD_FIRST_PALETTE;
    // The palette count may have shrunk since the menu was built, so the index is checked again.
    if (n >= set.PaletteCount()) return 1;
    set.SetCurrentPalette(uint16_t(n));
    SortCurrentPalette(set);
    PublishChange(set);
    return 1;
  }
  return 0;
}

int16_t CPaletteCommands::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  if (code == EVT_QUERY) return 1;
  // Only the low byte is used: id 7188 runs command 20 on the global palette.
  if (code == EVT_EXECUTE) return Run(uint8_t(id & 0xFF), imaging::GetGlobalPalette());
  return CEventTarget::HandleEvent(id, code, control, sender);
}

// The order matters: the check on the current palette can only be set once its item has been
// inserted.
void CPaletteMenuButton::PreparePopup(HMENU popup) {
  imaging::CColorPalette& set = imaging::GetGlobalPalette();
  BuildPaletteMenu(popup, kPaletteCommandGroup, set);
  m_commands.PrepareMenu(popup, kPaletteCommandGroup, set);
}

}  // namespace attrdialogs
