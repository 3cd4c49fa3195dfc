// Push-button behaviour on the buffered framework control: presses by either
// mouse button or the space bar, the pressed look following the pointer, the
// check state, and the modifier keys of the last firing, all in one state
// word per window.
#pragma once

#include "dialoglib/bufferedclass.h"

namespace quilmar {

// The state word.
enum : uint16_t {
  BTN_CHECKMASK = 0x0003,
  BTN_PRESSED = 0x0004,
  BTN_FOCUS = 0x0008,
  BTN_FOCUSING = 0x0010,
  BTN_CAPTURE = 0x0020,
  BTN_MOUSE = 0x0040,
  BTN_RIGHT = 0x1000,
  BTN_CONTROL = 0x2000,
  BTN_SHIFT = 0x4000,
};

class CButtonControlClass : public CBufferedControlClass {
 public:
  CButtonControlClass();

  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnGetDlgCode() override;
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnRButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnMouseMove(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnRButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnKeyDown(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKeyUp(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnSysKeyUp(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKillFocus(WPARAM next) override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnEnable(WPARAM enabled) override;

  virtual BOOL TakesFocus();
  virtual BOOL FiresOnPress();
  // What a firing does before the parent hears of it.
  virtual void Fire();
  virtual LRESULT Click();                  // WM_USER+99
  virtual LRESULT GetCheck();               // WM_USER+0
  virtual LRESULT GetButtonState();         // WM_USER+2
  virtual LRESULT SetCheck(WPARAM state);   // WM_USER+1
  virtual LRESULT SetPressed(WPARAM flag);  // WM_USER+3

 protected:
  [[nodiscard]] uint16_t State() const;
  void SetState(uint16_t state);

 private:
  void BeginPress(bool mouse);
  void EndPress(bool fire);
  bool InClient(LPARAM point) const;

  int16_t m_buttonWords;
};

}  // namespace quilmar
