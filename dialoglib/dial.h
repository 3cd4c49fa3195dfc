// The dial ("QUILMAR:DIAL"): a round knob, or the upper half of one, whose
// needle or filled sector stands for an integer value mapped onto the circle;
// clicked or dragged, it snaps to whole values.
#pragma once

#include <cstdint>

#include "dialoglib/controlclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  DLS_PIE = 0x0001,
  DLS_THICKRIM = 0x0002,
  DLS_RIDGERIM = 0x0004,
  DLS_SUNKEN = 0x0008,
  DLS_READONLY = 0x0010,
  DLS_HALF = 0x0020,
  DLS_TICKS = 0x0040,
  DLS_OWNERDRAW = 0x0080,
};
enum : UINT {
  DLM_GETVALUE = WM_USER + 600,
  DLM_SETVALUE = WM_USER + 601,
  DLM_GETMIN = WM_USER + 602,
  DLM_SETMIN = WM_USER + 603,
  DLM_GETMAX = WM_USER + 604,
  DLM_SETMAX = WM_USER + 605,
  DLM_SETTICKS = WM_USER + 606,
};
enum : uint16_t { DLN_CHANGED = 1, DLN_CHANGING = 2 };

// Integer angle arithmetic in tenths of a degree, counter-clockwise from the
// right-hand horizontal. Sine and cosine answer 16384 for 1; the screen sine
// grows downward.
[[nodiscard]] int32_t DialCosine(int32_t tenths);
[[nodiscard]] int32_t DialScreenSine(int32_t tenths);
// The angle of a vector in screen co-ordinates, 0 to 3600 (0 for no vector).
[[nodiscard]] int32_t DialAngleOf(int32_t dx, int32_t dy);

struct DialData;

class CDialClass : public CControlClass {
 public:
  CDialClass();

  const char* GetClassName() override { return "QUILMAR:DIAL"; }
  DWORD GetClassStyle() override { return CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW; }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnEnable(WPARAM enabled) override;
  LRESULT OnEraseBkgnd(WPARAM dc) override;
  LRESULT OnGetDlgCode() override;
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnMouseMove(WPARAM keys, LPARAM point) override;
  LRESULT OnPaint() override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override { return 0; }
  LRESULT SetColor(WPARAM code, LPARAM color) override;

  [[nodiscard]] bool IsPie() const { return Style() & DLS_PIE; }
  [[nodiscard]] bool HasThickRim() const { return Style() & DLS_THICKRIM; }
  [[nodiscard]] bool HasRidgeRim() const { return Style() & DLS_RIDGERIM; }
  [[nodiscard]] bool IsSunken() const { return Style() & DLS_SUNKEN; }
  [[nodiscard]] bool IsReadOnly() const { return Style() & DLS_READONLY; }
  [[nodiscard]] bool IsHalf() const { return Style() & DLS_HALF; }
  [[nodiscard]] bool HasTicks() const { return Style() & DLS_TICKS; }

 private:
  [[nodiscard]] DialData* Data() const;
  [[nodiscard]] int32_t Turn() const { return IsHalf() ? 180 : 360; }
  [[nodiscard]] int32_t ValueOf(const DialData& d) const;
  bool SetValue(DialData& d, int32_t value);
  void Track(DialData& d, POINT p, bool stickToEnds);
  void Repaint();
  void DrawFace(HDC dc, const DialData& d, int width, int height);

  int16_t m_dialWords;
};

[[nodiscard]] CDialClass& DialClass();

}  // namespace quilmar
