// The palette window's commands that take colours into the current palette, the greying of
// its sort-key menus, and the Color Picker's spot tint.
#pragma once

#include <cstdint>
#include <vector>

#include "document/drawelement.h"
#include "graphics/colorrecord.h"
#include "imaging/colorpalette.h"
#include "win/windows.h"

namespace dialogs {

// The commands that add the selected symbols' colours.
enum : uint16_t {
  CMD_ADD_FILL_COLOR = 365,         // the first colour of the area fill
  CMD_ADD_FILL_SECOND_COLOR = 366,  // its second colour
  CMD_ADD_LINE_COLOR = 367,         // the colour of the outline's paint
  CMD_ADD_ALL_COLORS = 368,         // the three
};

// Appends the colour, as RGB of its COLORREF without a name, to the set's current palette
// unless an equal entry is there or the palette is generated. The master palette is not
// changed in place: CopyMasterPalette asks for a copy, and without one nothing changes. 1 when
// the colour was added.
int16_t AddColorToCurrentPalette(const graphics::ColorSpec& color, imaging::CColorPalette& set,
                                 HWND owner, const imaging::PaletteNameProc& askName);

// The colours one of the commands takes from an element: 365 the area fill's first colour
// (none for an invisible fill);
// 366 its second, not for solid and invisible fills and for a pattern only when it is opaque;
// 367 the outline's colour (none for no outline; for a weighted line its paint's unless that
// is invisible, the stock black without a paint); 368 all three in that order.
std::vector<graphics::ColorSpec> ColorsForCommand(uint16_t command,
                                                  const document::CDrawElement& element);

// The command's colours of one selected element into the current palette; 1 (go on), or 0
// when the user refused the copy that the master palette needs, which ends the command.
int16_t AddSymbolColors(uint16_t command, const document::CDrawElement& element,
                        imaging::CColorPalette& set, HWND owner,
                        const imaging::PaletteNameProc& askName);

// Sorts the current palette of the program's set by the one key (the other keys 0) and tells
// the set's listeners; key 0 leaves the order as it is. Whether it sorted.
bool SortCurrentPalette(bool descending, int16_t key);
// The sort key of an item of the floating palette's menu (2562 no sorting to 2573 names), -1
// for another id.
int16_t FloatingSortKey(uint16_t id);

// Greys the items of a sort-key submenu whose key is key A or key B (positions 0-11 stand for
// the keys 2, 3, 4, 9, 10, 11, 5, 6, 7, 8, 1, 0) and enables the others.
void GraySortKeyItems(HMENU submenu, int16_t keyA, int16_t keyB);

// The Color Picker's tint control message: its tint in per cent.
inline constexpr UINT kTintGetValue = WM_USER + 651;
// A spot colour (model 3 or 4) takes the tint the control shows, keeping its index in the
// spot palette; other models are left unchanged.
void ApplySpotTint(graphics::ColorSpec& color, HWND tintControl);

}  // namespace dialogs
