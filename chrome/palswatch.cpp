/*
 * Gives the swatch its brushes and registers the two palette controls. Without a display palette,
 * both brushes come from the base class. With one, the palette is realized in the DC before the
 * brush is made from it.
 */
#include "chrome/palswatch.h"

#include "chrome/colorbrush.h"
#include "chrome/palettecontrol.h"
#include "quilmar.h"

namespace chrome {

CPalSwatchClass& PalSwatchClass() {
  static CPalSwatchClass s_class;
  return s_class;
}

HBRUSH CPalSwatchClass::CreateFillBrush(HDC dc, COLORREF color) {
  if (!HasDisplayPalette()) return CColorSwatchClass::CreateFillBrush(dc, color);
  RealizeDisplayPalette(dc);
  return CreateColorBrush(dc, color);
}

HBRUSH CPalSwatchClass::CreateEditBrush(COLORREF color) {
  if (!HasDisplayPalette()) return CColorSwatchClass::CreateEditBrush(color);
  // No DC is passed in here, so the window's own is borrowed just long enough to realize the
  // palette and make the brush.
  HDC dc = GetDC(Window());
  RealizeDisplayPalette(dc);
  HBRUSH brush = CreateColorBrush(dc, color);
  ReleaseDC(Window(), dc);
  return brush;
}

void CPalSwatchClass::ReleaseBrush(HBRUSH brush) {
  ReleaseColorBrush(brush);
}

int16_t RegisterPaletteControlClasses(HINSTANCE instance) {
  CPalSwatchClass& swatch = PalSwatchClass();
  if (!swatch.Register(instance)) return 0;
  if (!QMREGISTERCLASSINDEX(instance, kPalSwatchClassIndex, swatch.GetWndClassName(), 0, nullptr))
    return 0;
  CPaletteClass& palette = PaletteClass();
  if (!palette.Register(instance)) return 0;
  if (!QMREGISTERCLASSINDEX(instance, kPaletteClassIndex, palette.GetWndClassName(), 0, nullptr))
    return 0;
  return 1;
}

}  // namespace chrome
