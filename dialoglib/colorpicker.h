// The colour picker ("QUILMAR:COLORPICKER"): a two-dimensional field for two
// colour components, a bar for the third and, in CMYK, a bar for black, all
// child sliders whose backgrounds the picker paints as gradients; it keeps
// the colour in one of four models and converts it on request.
#pragma once

#include <cstdint>

#include "dialoglib/controlclass.h"

namespace quilmar {

enum : int16_t { CPMODEL_RGB = 1, CPMODEL_HSL = 2, CPMODEL_CMY = 3, CPMODEL_CMYK = 4 };
// Style bits.
enum : uint16_t {
  CPS_FIELD = 0x0001,
  CPS_BAR = 0x0002,
  CPS_BLACKBAR = 0x0004,
  CPS_BARLEFT = 0x0010,
  CPS_BARTOP = 0x0020,
  CPS_BARRIGHT = 0x0040,
  CPS_BLACKLEFT = 0x0100,
  CPS_BLACKTOP = 0x0200,
  CPS_BLACKRIGHT = 0x0400,
  CPS_PAGECLICK = 0x0800,
  CPS_SNAPONRELEASE = 0x1000,
  CPS_SNAP = 0x2000,
  CPS_PAGECLICK2 = 0x4000,
  CPS_NOFOCUS = 0x8000,
};
enum : UINT {
  CPM_GETCOLOR = WM_USER + 820,
  CPM_SETCOLOR = WM_USER + 821,
  CPM_GETMODEL = WM_USER + 822,
  CPM_GETAXES = WM_USER + 823,
  CPM_SETMODEL = WM_USER + 824,
  CPM_SETSTEP = WM_USER + 825,
  CPM_GETSTEP = WM_USER + 826,
  CPM_SETPRECISION = WM_USER + 827,
  CPM_SETBLACKGEN = WM_USER + 828,
};

// The record of CPM_GETCOLOR and CPM_SETCOLOR: RGB as red, blue, green; HSL
// as hue, lightness, saturation; CMY and CMYK as cyan, yellow, magenta; black
// only for CMYK.
struct PickerColor {
  int16_t model;
  int16_t field[3];
  int16_t black;
};

// A colour in one model by its components 1 to 3 (RGB red, green, blue; HSL
// hue, lightness, saturation; CMY cyan, yellow, magenta) and black.
struct ModelColor {
  int16_t model = CPMODEL_RGB;
  int32_t c[3] = {0, 0, 0};
  int32_t black = 0;
};

[[nodiscard]] bool IsPickerModel(int32_t model);
// The largest value of a model's component (1 to 3).
[[nodiscard]] int32_t ComponentMaximum(int16_t model, int component);
// Components out of their ranges are taken at the nearer end first.
[[nodiscard]] ModelColor ConvertColor(const ModelColor& color, int16_t model,
                                      int32_t blackGeneration);
[[nodiscard]] COLORREF ToColorRef(const ModelColor& color);
[[nodiscard]] ModelColor FromRecord(const PickerColor& record);
[[nodiscard]] PickerColor ToRecord(const ModelColor& color);

struct PickerData;

class CColorPickerClass : public CControlClass {
 public:
  CColorPickerClass();

  const char* GetClassName() override { return "QUILMAR:COLORPICKER"; }
  DWORD GetClassStyle() override { return CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW; }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCommand(WPARAM id, WORD control, WORD code) override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnDrawItem(LPARAM item) override;
  LRESULT OnEraseBkgnd(WPARAM dc) override;
  LRESULT OnSetCursor(WPARAM window, WORD hitTest, WORD message) override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT GetMinSize() override;
  LRESULT SetStyle(WPARAM style, WORD redraw) override;

 private:
  [[nodiscard]] PickerData* Data() const;
  void AssignAxes(PickerData& d, int16_t x, int16_t y);
  void ApplyRanges(PickerData& d);
  [[nodiscard]] ModelColor Current(const PickerData& d) const;
  void MoveToColor(PickerData& d, const ModelColor& color);
  void DropBitmaps(PickerData& d, bool field, bool bar, bool black);
  void Layout(PickerData& d);
  [[nodiscard]] int LineHeight();
  void BuildGradient(PickerData& d, int which, const DRAWITEMSTRUCT& item, HDC dc);

  int16_t m_pickerWords;
};

[[nodiscard]] CColorPickerClass& ColorPickerClass();

}  // namespace quilmar
