// The slider ("QUILMAR:SLIDER"), a thumb on a horizontal or vertical track
// standing for one integer value, and its twin the two-dimensional slider
// ("QUILMAR:SLIDER2D"), a thumb over a field standing for a pair of values.
// Both paint through the buffered controls' shared bitmap.
#pragma once

#include <cstdint>

#include "dialoglib/bufferedclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  SLS_HORZ = 0x0001,
  SLS_SNAPONRELEASE = 0x0002,
  SLS_SNAP = 0x0004,
  SLS_PAGECLICK = 0x0008,
  SLS_REVERSED = 0x0010,
  SLS_TICKSBELOW = 0x0020,
  SLS_CROSSHAIR = 0x0040,
  SLS_OWNERDRAW = 0x4000,
  SLS_NOFOCUS = 0x8000,
};
enum : UINT {
  SLM_GETRANGE = WM_USER + 650,
  SLM_GETPOS = WM_USER + 651,
  SLM_GETTHUMBSIZE = WM_USER + 653,
  SLM_GETTICKS = WM_USER + 654,
  SLM_SETALL = WM_USER + 655,
  SLM_SETRANGE = WM_USER + 657,
  SLM_SETPOS = WM_USER + 658,
  SLM_SETSTEP = WM_USER + 659,
  SLM_SETTHUMBSIZE = WM_USER + 660,
  SLM_SETTICKS = WM_USER + 661,
  SLM_GETRANGEX = WM_USER + 671,
  SLM_GETRANGEY = WM_USER + 672,
  SLM_SETRANGEX = WM_USER + 673,
  SLM_SETRANGEY = WM_USER + 674,
};
enum : uint16_t { SLN_CHANGE = 1, SLN_ENDCHANGE = 2, SLN_DBLCLK = 5 };

// One axis of a slider's travel: the value range in steps mapped onto the
// pixels from start to end. A step below 1 counts as 1; a range narrower than
// one step, or a travel of no length, maps everything onto its first end.
struct SliderAxis {
  int32_t start = 0, end = 0;
  int32_t minimum = 0, maximum = 100, step = 1;
  bool reversed = false;

  [[nodiscard]] int32_t Step() const { return step > 0 ? step : 1; }
  [[nodiscard]] int32_t Steps() const;  // whole steps in the range
  [[nodiscard]] int32_t PositionOf(int32_t value) const;
  [[nodiscard]] int32_t ValueAt(int32_t position) const;
  [[nodiscard]] int32_t Clamp(int32_t position) const;
  // The value one step down or up, or the value itself at the range's end.
  [[nodiscard]] int32_t Decrement(int32_t value) const;
  [[nodiscard]] int32_t Increment(int32_t value) const;
};

struct SliderData;

// What the two sliders share: the record, the mouse, the timer and the thumb.
class CSliderBase : public CBufferedControlClass {
 public:
  CSliderBase();

  DWORD GetClassStyle() override {
    return CS_GLOBALCLASS | CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  }
  int GetWindowExtra() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnGetDlgCode() override;
  LRESULT OnKeyDown(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKeyUp(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKillFocus(WPARAM next) override;
  LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnMouseMove(WPARAM keys, LPARAM point) override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT OnTimer(WPARAM id) override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override;
  LRESULT SetColor(WPARAM code, LPARAM color) override;
  LRESULT SetStyle(WPARAM style, WORD redraw) override;
  LRESULT OnUserMessage() override;
  void Draw(HDC dc, const RECT& client) override;

 protected:
  [[nodiscard]] virtual bool IsTwoDimensional() const = 0;
  [[nodiscard]] SliderData* Data() const;

 private:
  void Layout(SliderData& d);
  void PlaceThumb(SliderData& d);
  bool SetFromPoint(SliderData& d, POINT p, bool snap);
  bool PageToward(SliderData& d, POINT p);
  void Changed();
  void DrawTrack(HDC dc, const RECT& client, const SliderData& d);
  void DrawField(HDC dc, const RECT& client, const SliderData& d);
  void DrawThumb(HDC dc, const SliderData& d);

  int16_t m_sliderWords;
};

class CSliderClass : public CSliderBase {
 public:
  const char* GetClassName() override { return "QUILMAR:SLIDER"; }

 protected:
  bool IsTwoDimensional() const override { return false; }
};

class CSlider2DClass : public CSliderBase {
 public:
  const char* GetClassName() override { return "QUILMAR:SLIDER2D"; }

 protected:
  bool IsTwoDimensional() const override { return true; }
};

[[nodiscard]] CSliderClass& SliderClass();
[[nodiscard]] CSlider2DClass& Slider2DClass();

}  // namespace quilmar
