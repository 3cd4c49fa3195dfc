// The palette commands of the dialogs that show a colour palette control: a menu button next
// to the palette drops menu 34 (add or delete a colour, sort the colours, show their names,
// switch palettes, the Palette Manager and the floating palette); CPaletteCommands carries
// out the chosen command on the program's palettes. The commands' ids are a command group
// (28 for menu 34: ids 7168 to 7423) whose low byte names the command.
#pragma once

#include <cstdint>

#include "dialogs/popupmenubutton.h"
#include "framework/eventtarget.h"
#include "imaging/colorpalette.h"
#include "win/windows.h"

namespace attrdialogs {

inline constexpr uint16_t kPaletteMenu = 34;
inline constexpr uint16_t kPaletteCommandGroup = 28;
// The low bytes of the commands.
enum : uint8_t {
  PALCMD_ADD_COLOR = 0,
  PALCMD_DELETE_COLOR = 1,
  PALCMD_SORT_NONE = 2,
  PALCMD_SORT_RED = 3,
  PALCMD_SORT_BLUE = 4,
  PALCMD_SORT_GREEN = 5,
  PALCMD_SORT_HUE = 6,
  PALCMD_SORT_LIGHTNESS = 7,
  PALCMD_SORT_SATURATION = 8,
  PALCMD_SORT_CYAN = 9,
  PALCMD_SORT_MAGENTA = 10,
  PALCMD_SORT_YELLOW = 11,
  PALCMD_SORT_BLACK = 12,
  PALCMD_SORT_NAMES = 13,
  PALCMD_ASCENDING = 14,
  PALCMD_DESCENDING = 15,
  PALCMD_SHOW_NAMES = 16,
  PALCMD_PALETTE_MANAGER = 17,
  PALCMD_FLOATING_PALETTE = 18,
  PALCMD_MORE_PALETTES = 20,
  PALCMD_FIRST_PALETTE = 21,  // palette n is 21 + n
};
// At most this many palettes are listed, around the current one.
inline constexpr uint16_t kPaletteMenuItems = 10;
// Palettes beyond this one have no command id of their own (their low byte would run past
// 255): the menu lists them only through More palettes.
inline constexpr int32_t kLastListedPalette = 255 - PALCMD_FIRST_PALETTE;
// The unnamed palette's text.
inline constexpr uint16_t kUnnamedPaletteString = 51;

// The sort key of a sort command (2 to 13); -1 for another command.
int16_t SortKeyOfCommand(uint8_t command);

// Inserts the palettes around the current one before the group's More palettes item: from
// F = max(0, min(count - 10, current - 5)) at most ten, each under the id group x 256 +
// 21 + n with the palette's name or "(unnamed)"; with fewer than ten More palettes goes.
// Gives F.
int32_t BuildPaletteMenu(HMENU menu, uint16_t group,
                         const imaging::CColorPalette& set = imaging::GetGlobalPalette());

class CPaletteCommands : public framework::CEventTarget {
 public:
  // The palette control whose colours the commands act on (null: none).
  void SetPaletteControl(HWND control) { m_control = control; }
  HWND PaletteControl() const { return m_control; }

  // EVT_EXECUTE runs the command of the id's low byte; EVT_QUERY answers 1 for the group.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Runs one command on the set.
  int16_t Run(uint8_t command, imaging::CColorPalette& set);
  // Sorts the current palette by the key and order (nothing for key 0) and tells the
  // palette's listeners.
  void SortCurrentPalette(imaging::CColorPalette& set);
  // The checks and greying of the built menu.
  void PrepareMenu(HMENU menu, uint16_t group, const imaging::CColorPalette& set) const;

  int16_t showNames = 0;
  int16_t sortOrder = 0;  // 0 ascending, 1 descending
  int16_t sortKey = 0;
  // When set, Add color starts from the colour of the selection; the Fill dialog sets the
  // starting colour itself.
  int16_t useSelection = 0;
  // The colour and name Add color starts from.
  graphics::ColorSpec startColor;
  std::string startName;

 private:
  HWND m_control = 0;
};

// The menu button: drops menu 34, built and checked for the host's commands.
class CPaletteMenuButton : public dialogs::CPopupMenuButton {
 public:
  explicit CPaletteMenuButton(CPaletteCommands& commands)
      : CPopupMenuButton(kPaletteMenu, dialogs::POPUP_BELOW), m_commands(commands) {}
  void PreparePopup(HMENU popup) override;

 private:
  CPaletteCommands& m_commands;
};

}  // namespace attrdialogs
