/*
 * Collects colours from drawing elements into the current palette, and serves the palette window
 * with sorting, sort-key menus and spot tints. For an element, AddSymbolColors gets the list from
 * ColorsForCommand, which draws on the fill and line helpers, and passes each colour to
 * AddColorToCurrentPalette. Both adding functions respect the master palette, which is copied
 * before anything is added. The sorting functions translate menu items to keys and act on the
 * global set, while the adding ones work on the set they are given.
 */
#include "dialogs/palettecommands.h"

#include <iterator>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"

namespace dialogs {

namespace {

using graphics::ColorSpec;

void AddIf(const ColorSpec* color, std::vector<ColorSpec>& out) {
  if (color) out.push_back(*color);
}

void FillFirstColor(const document::CDrawElement& element, std::vector<ColorSpec>& out) {
  // An invisible fill shows no colour (its colour fields are only the attribute's zeros).
  const graphics::CInteriorFill* fill = element.GetAttr3();
  if (fill && fill->Kind() != graphics::FILLKIND_NONE) AddIf(fill->GetForeColor(), out);
}

void FillSecondColor(const document::CDrawElement& element, std::vector<ColorSpec>& out) {
  const graphics::CInteriorFill* fill = element.GetAttr3();
  if (!fill) return;
  switch (fill->Kind()) {
    case graphics::FILLKIND_NONE:
    case graphics::FILLKIND_SOLID:
      return;
    case graphics::FILLKIND_PATTERN:
      // A pattern shows its second colour only when it is opaque.
      if (!(static_cast<const graphics::CPatternFill*>(fill)->Flags() &
            graphics::PATTERNFLAG_OPAQUE))
        return;
      break;
    default:
      break;
  }
  AddIf(fill->GetBackColor(), out);
}

void LineColor(const document::CDrawElement& element, std::vector<ColorSpec>& out) {
  const graphics::CLineFill* line = element.GetAttr1();
  if (!line || line->Kind() == graphics::LINEFILL_NONE) return;
  if (line->Kind() != graphics::LINEFILL_WIDE) {
    AddIf(line->GetForeColor(), out);
    return;
  }
  // A wide line has no colour of its own here: it takes that of its paint, then of the stock solid
  // fill, then black if that is missing too.
  const graphics::CInteriorFill* paint = static_cast<const graphics::CWideLineFill*>(line)->Paint();
  if (!paint) paint = graphics::StockSolidFill();
  if (!paint) {
    out.push_back(graphics::MakeRgbColor(0, 0, 0));
    return;
  }
  if (paint->Kind() != graphics::FILLKIND_NONE) AddIf(paint->GetForeColor(), out);
}

}  // namespace

int16_t AddColorToCurrentPalette(const ColorSpec& color, imaging::CColorPalette& set, HWND owner,
                                 const imaging::PaletteNameProc& askName) {
  // With -1 the test is about the set's current palette. The palette is fetched only afterwards,
  // as the copy may have made another one current.
  if (imaging::IsMasterPalette(-1, set) &&
      !imaging::CopyMasterPalette(set.CurrentPalette(), set, owner, askName)) {
    return 0;
  }
  imaging::PaletteRecord* palette = set.PaletteAt(set.CurrentPalette());
  if (!palette) return 0;
  // Going through COLORREF brings each colour model to RGB before the search for an equal entry,
  // so a colour given in another model still matches an RGB entry of the same value.
  const COLORREF ref = graphics::ColorToCOLORREF(color);
  const imaging::PaletteEntry entry{
      graphics::MakeRgbColor(GetRValue(ref), GetGValue(ref), GetBValue(ref)), {}};
  return palette->AddEntryIfNew(entry) ? 1 : 0;
}

std::vector<ColorSpec> ColorsForCommand(uint16_t command, const document::CDrawElement& element) {
  // Equal colours may appear twice in the list, for example with the same fill and outline colour;
  // AddEntryIfNew drops the second one later.
  std::vector<ColorSpec> colors;
  if (command == CMD_ADD_FILL_COLOR || command == CMD_ADD_ALL_COLORS)
    FillFirstColor(element, colors);
  if (command == CMD_ADD_FILL_SECOND_COLOR || command == CMD_ADD_ALL_COLORS)
    FillSecondColor(element, colors);
  if (command == CMD_ADD_LINE_COLOR || command == CMD_ADD_ALL_COLORS) LineColor(element, colors);
  return colors;
}

int16_t AddSymbolColors(uint16_t command, const document::CDrawElement& element,
                        imaging::CColorPalette& set, HWND owner,
                        const imaging::PaletteNameProc& askName) {
  // AddColorToCurrentPalette answers 0 both for a refused copy and for a colour already present,
  // so its result cannot end the loop; the copy is therefore settled here first. An element
  // without colours asks nothing and gives 1.
  for (const ColorSpec& color : ColorsForCommand(command, element)) {
    // A copy of the master palette refused ends the command: nothing more is asked.
    if (imaging::IsMasterPalette(-1, set) &&
        !imaging::CopyMasterPalette(set.CurrentPalette(), set, owner, askName))
      return 0;
    (void)AddColorToCurrentPalette(color, set, owner, askName);
  }
  return 1;
}

void GraySortKeyItems(HMENU submenu, int16_t keyA, int16_t keyB) {
  // Indexed by menu position. With keys 2 and 9, positions 0 and 3 are greyed; the same key passed
  // twice greys just one item.
  static constexpr int16_t kKeys[] = {2, 3, 4, 9, 10, 11, 5, 6, 7, 8, 1, 0};
  for (UINT position = 0; position < std::size(kKeys); ++position) {
    const bool grey = kKeys[position] == keyA || kKeys[position] == keyB;
    EnableMenuItem(submenu, position, MF_BYPOSITION | (grey ? MF_GRAYED : MF_ENABLED));
  }
}

bool SortCurrentPalette(bool descending, int16_t key) {
  if (key == imaging::SORTKEY_NONE) return false;
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  imaging::PaletteRecord* palette = set.PaletteAt(set.CurrentPalette());
  if (!palette || !imaging::SortPalette(descending, key, 0, 0, 0, *palette)) return false;
  // Listeners are told only after a sort that succeeded.
  set.NotifyPaletteChange();
  return true;
}

int16_t FloatingSortKey(uint16_t id) {
  // No sorting, red, blue, green, hue, lightness, saturation, cyan, magenta, yellow, black,
  // names.
  static const int16_t kKeys[12] = {
      imaging::SORTKEY_NONE,       imaging::SORTKEY_RED,   imaging::SORTKEY_BLUE,
      imaging::SORTKEY_GREEN,      imaging::SORTKEY_HUE,   imaging::SORTKEY_LIGHTNESS,
      imaging::SORTKEY_SATURATION, imaging::SORTKEY_CYAN,  imaging::SORTKEY_MAGENTA,
      imaging::SORTKEY_YELLOW,     imaging::SORTKEY_BLACK, imaging::SORTKEY_NAME};
  // Id 2566 has index 4 and gives the hue key. Id 2562 gives SORTKEY_NONE, which
  // SortCurrentPalette turns down, while -1 marks an id outside the menu.
  return id >= 2562 && id <= 2573 ? kKeys[id - 2562] : int16_t(-1);
}

void ApplySpotTint(ColorSpec& color, HWND tintControl) {
  const uint8_t model = color.Model();
  if (model != graphics::COLORMODEL_SPOT && model != graphics::COLORMODEL_SPOT2) return;
  const uint8_t tint = uint8_t(SendMessage(tintControl, kTintGetValue, 0, 0));
  const uint32_t spot = model == graphics::COLORMODEL_SPOT ? graphics::ColorToSpot(color)
                                                           : graphics::ColorToSpot2(color);
  // The low 16 bits, the index, go back low byte first and the third byte takes the tint: index
  // 0x0102 with tint 50 is stored as 2, 1, 50. The flag bits outside the model mask are kept.
  color.value[0] = uint8_t(spot);
  color.value[1] = uint8_t(spot >> 8);
  color.value[2] = tint;
  color.flags = uint8_t((color.flags & ~graphics::kColorModelMask) | model);
}

}  // namespace dialogs
