// The palette swatch ("ZEVIVI:PALSWATCH"): a sunken, framed rectangle of a
// colour with the window's text on it in black or white, whichever reads
// better. By its style a plain display, a label edited in place, a toggle, or
// one of a group of mutually exclusive swatches. It is QUILMAR's colour
// swatch under the program's class, on the program's display palette.
#pragma once

#include "chrome/schemecontrol.h"
#include "dialoglib/colorswatch.h"

namespace chrome {

// Style bits (the low word): the text's alignment and the swatch's kind.
enum : uint16_t {
  PSS_BOTTOM = quilmar::CSS_BOTTOM,
  PSS_VCENTER = quilmar::CSS_VCENTER,
  PSS_RIGHT = quilmar::CSS_RIGHT,
  PSS_CENTER = quilmar::CSS_CENTER,
  PSS_EDITABLE = quilmar::CSS_EDITTEXT,
  PSS_TOGGLE = quilmar::CSS_CHECK,
  PSS_GROUP = quilmar::CSS_RADIO,
  PSS_KINDMASK = quilmar::CSS_KINDMASK,
};
// Messages besides the common ones: WM_USER+0 and +1 get and set the state
// of a toggle or group swatch.
enum : UINT { PSM_SETCOLOR = quilmar::CSM_SETCOLOR, PSM_GETCOLOR = quilmar::CSM_GETCOLOR };
// Colour kinds of WM_USER+102.
enum : uint16_t {
  PSCOLOR_FRAME = 6,     // scheme colour 15
  PSCOLOR_CONTRAST = 7,  // the text's colour on the swatch
  PSCOLOR_DARK = 8,      // the bevel's top and left; scheme colour 14
  PSCOLOR_LIGHT = 9,     // its right and bottom; scheme colour 12
};

class CPalSwatchClass : public CSchemeControlClass<quilmar::CColorSwatchClass> {
 public:
  const char* GetWndClassName() override { return "ZEVIVI:PALSWATCH"; }
  // CS_PARENTDC, CS_DBLCLKS, CS_HREDRAW, CS_VREDRAW.
  DWORD GetClassStyle() override { return 0x008B; }
  LRESULT GetPreferredSize() override { return CColorSwatchClass::GetMinSize(); }

  // DT_BOTTOM, DT_VCENTER or DT_TOP; DT_RIGHT, DT_CENTER or DT_LEFT; the kind
  // bits of the style.
  virtual UINT GetVerticalAlign() { return CColorSwatchClass::GetTextVAlign(); }
  virtual UINT GetHorizontalAlign() { return CColorSwatchClass::GetTextHAlign(); }
  UINT GetTextVAlign() final { return GetVerticalAlign(); }
  UINT GetTextHAlign() final { return GetHorizontalAlign(); }

 protected:
  // With the engine's display palette the swatch is painted (and its EDIT's
  // background brushed) with the palette realized and a dithered brush.
  HBRUSH CreateFillBrush(HDC dc, COLORREF color) override;
  HBRUSH CreateEditBrush(COLORREF color) override;
  void ReleaseBrush(HBRUSH brush) override;
};

[[nodiscard]] CPalSwatchClass& PalSwatchClass();

// Registers "ZEVIVI:PALSWATCH" and gives it QUILMAR class index 15, then
// "ZEVIVI:PALETTE" with index 14, for the instance; 1 when all four steps
// succeed, 0 at the first that fails.
int16_t RegisterPaletteControlClasses(HINSTANCE instance);

inline constexpr int16_t kPaletteClassIndex = 14;
inline constexpr int16_t kPalSwatchClassIndex = 15;

}  // namespace chrome
