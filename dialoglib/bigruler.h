// The big rulers ("QUILMAR:BIGRULERH" and "QUILMAR:BIGRULERV"): a scale in
// document units beside a view, with an origin and a floating-point scale,
// numbered labels, ticks in several levels, a cursor mark and two selection
// marks. Background, ticks and labels are kept in a bitmap of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialoglib/controlclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  BRS_CURSOR = 0x0001,
  BRS_SELECTION = 0x0002,
  BRS_NOLABELS = 0x0004,
  BRS_ABSLABELS = 0x0008,
  BRS_FLATTICKS = 0x0010,
};
enum : UINT {
  BRM_SETORIGIN = WM_USER + 1100,
  BRM_SETSCALE = WM_USER + 1101,
  BRM_SETCURSOR = WM_USER + 1102,
  BRM_SETSELSTART = WM_USER + 1103,
  BRM_SETSELEND = WM_USER + 1104,
  BRM_SETMAXSUBDIV = WM_USER + 1105,
  BRM_SETLABELSTEP = WM_USER + 1106,
  BRM_SETLABELMULTIPLE = WM_USER + 1107,
  BRM_SETEXTENT = WM_USER + 1108,
  BRM_GETCURSOR = WM_USER + 1109,
  BRM_GETORIGIN = WM_USER + 1110,
  BRM_GETSELSTART = WM_USER + 1111,
  BRM_GETSELEND = WM_USER + 1112,
  BRM_GETSCALE = WM_USER + 1113,
  BRM_GETMAXSUBDIV = WM_USER + 1114,
  BRM_GETLABELSTEP = WM_USER + 1115,
  BRM_GETLABELMULTIPLE = WM_USER + 1116,
  BRM_GETEXTENT = WM_USER + 1117,
};

// A ruler's mapping between document units and pixels. Pixels are rounded
// half away from zero and kept within -32767..32767; a scale that is zero
// (or not a number) maps every pixel to the value 0.
struct BigRulerMapping {
  int32_t origin = 0;
  double scale = 1.0 / 254;

  [[nodiscard]] int32_t PixelOf(double value) const;
  [[nodiscard]] int32_t LengthOf(double length) const;
  [[nodiscard]] int32_t ValueAt(int32_t pixel) const;
};

// The label text of a value: round(value / step), "%ld".
[[nodiscard]] std::string RulerLabel(double value, double labelStep, bool absolute);

// Where a ruler of `length` pixels puts its labels: the multiplier of the
// label step for the tick intervals, the label multiple, and each label's
// pixel and text. No labels (multiplier 0) while the scale or the label step
// is not positive. `measure` gives a label's extent along the ruler.
struct RulerPlan {
  int32_t multiplier = 0;
  int32_t labelMultiple = 0;
  struct Label {
    int32_t pixel;
    std::string text;
  };
  std::vector<Label> labels;
};
[[nodiscard]] RulerPlan PlanRuler(const BigRulerMapping& mapping, double labelStep,
                                  int32_t labelMultiple, int32_t length, bool absolute,
                                  const std::function<int(const std::string&)>& measure);

struct BigRulerData;

class CBigRulerClass : public CControlClass {
 public:
  CBigRulerClass();

  const char* GetClassName() override { return "QUILMAR:BIGRULERH"; }
  DWORD GetClassStyle() override { return CS_GLOBALCLASS | CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW; }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnEraseBkgnd(WPARAM dc) override;
  LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnPaint() override;
  LRESULT OnSetFont(WPARAM font, WORD redraw) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override;
  LRESULT SetColor(WPARAM code, LPARAM color) override;

 protected:
  [[nodiscard]] bool IsHorizontal() { return (GetClassStyle() & CS_HREDRAW) != 0; }

 private:
  [[nodiscard]] BigRulerData* Data() const;
  void FitWidth(BigRulerData& d);
  void Changed(BigRulerData& d, bool mapping, WPARAM redraw);
  void DrawScale(HDC dc, BigRulerData& d, const RECT& client);
  void DrawMark(HDC dc, const RECT& client, int32_t pixel, COLORREF color);

  int16_t m_rulerWords;
};

class CBigRulerVClass : public CBigRulerClass {
 public:
  const char* GetClassName() override { return "QUILMAR:BIGRULERV"; }
  DWORD GetClassStyle() override { return CS_GLOBALCLASS | CS_PARENTDC | CS_DBLCLKS | CS_VREDRAW; }
};

[[nodiscard]] CBigRulerClass& BigRulerClass();
[[nodiscard]] CBigRulerVClass& BigRulerVClass();

}  // namespace quilmar
