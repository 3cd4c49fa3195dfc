// The spinner ("QUILMAR:SPINNER"): a 16-bit value in a range, stepped by two
// arrow buttons that repeat with acceleration while held, by the keyboard,
// or typed into an optional edit field; shown through its window text as a
// format.
#pragma once

#include <memory>

#include "dialoglib/bufferedclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  // The low three bits hold one number from 0 to 7, so they must be masked out and compared as a
  // whole, while the styles below are single bits that can be tested alone. A style of 0x002B
  // reads as glyph set 3 plus SPS_SIDEBYSIDE and SPS_EDIT.
  SPS_GLYPHSET = 0x0007,
  SPS_SIDEBYSIDE = 0x0008,
  SPS_VALUE = 0x0010,
  SPS_EDIT = 0x0020,
  SPS_CENTER = 0x0040,
  SPS_NOFOCUS = 0x0080,
  SPS_ONEARROW = 0x0100,
  SPS_NOTIFYEND = 0x0200,
};

// Messages and notifications.
enum : UINT {
  // Numbering from WM_USER+701 keeps this set apart from the low WM_USER messages noted beside the
  // virtual methods of CSpinnerClass. Each setter is one above its getter.
  SPM_GETREPEATCOUNTS = WM_USER + 701,
  SPM_SETREPEATCOUNTS = WM_USER + 702,
  SPM_GETREPEATRATES = WM_USER + 703,
  SPM_SETREPEATRATES = WM_USER + 704,
  SPM_GETMIN = WM_USER + 705,
  SPM_SETMIN = WM_USER + 706,
  SPM_GETMAX = WM_USER + 707,
  SPM_SETMAX = WM_USER + 708,
  SPM_GETVALUE = WM_USER + 709,
  SPM_SETVALUE = WM_USER + 710,
  SPM_GETSTEP = WM_USER + 711,
  SPM_SETSTEP = WM_USER + 712,
};
// 0x300 is also the platform's EN_CHANGE, so a notification code alone does not tell a spinner
// from an edit field; the sender has to be looked at too.
enum : uint16_t { SPN_COMMITTED = 0x300, SPN_STEPPED = 0x301 };
inline constexpr int kSpinnerEditId = 11;

// Only declared here, so code that sees just this header can hold a pointer to it but cannot read
// its members or take its size.
struct SpinnerData;

class CSpinnerClass : public CBufferedControlClass {
 public:
  CSpinnerClass();

  const char* GetClassName() override { return "QUILMAR:SPINNER"; }
  // The two redraw bits invalidate the whole client area when its width or height changes, and
  // CS_GLOBALCLASS lets other modules in the process create windows of this class.
  DWORD GetClassStyle() override { return CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW; }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCommand(WPARAM id, WORD control, WORD code) override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnCtlColor(WPARAM dc, WORD control, WORD type) override;
  LRESULT OnDestroy() override;
  LRESULT OnEnable(WPARAM enabled) override;
  LRESULT OnGetDlgCode() override;
  LRESULT OnKeyDown(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKeyUp(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKillFocus(WPARAM next) override;
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnMouseMove(WPARAM keys, LPARAM point) override;
  LRESULT OnSetCursor(WPARAM window, WORD hitTest, WORD message) override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnSetFont(WPARAM font, WORD redraw) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT OnSysKeyUp(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnTimer(WPARAM id) override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override;
  LRESULT SetColor(WPARAM code, LPARAM color) override;
  void Draw(HDC dc, const RECT& client) override;

  virtual void Fire();
  virtual LRESULT Click();                              // WM_USER+99
  virtual LRESULT GetPart();                            // WM_USER+0
  virtual LRESULT GetState();                           // WM_USER+2
  virtual LRESULT SetPart(WPARAM arrow);                // WM_USER+1
  virtual LRESULT SetRepeat(WPARAM start, LPARAM dir);  // WM_USER+3

  // The edit field's procedure (SPINEDITSUBCLASSPROC's work).
  LRESULT EditMessage(HWND edit, UINT message, WPARAM wp, LPARAM lp);

 private:
  // The const covers only the class object: the pointer leads to data that the caller can modify.
  SpinnerData* Data() const;
  void Step(int direction);
  void StopRepeat();
  void EndPress();
  void TakeOverEdit(bool notify);
  void Typed();
  void ShowValue(bool select);
  void SetEditText(const char* text);
  void PlaceEdit(bool creating);
  void MeasureExtent();
  int HitArrow(LPARAM point);
  // Works on the value passed in, so a caller can format a number without making it current first.
  // The caller ends up owning the buffer, which the array form of unique_ptr frees with delete[].
  void Format(int16_t value, std::unique_ptr<char[]>* text, size_t* length);
  COLORREF ColorOf(int type);

  int16_t m_spinnerWords;
};

// The class object the library registers.
[[nodiscard]] CSpinnerClass& SpinnerClass();

}  // namespace quilmar
