// The window base of everything the program makes from the dialog library's
// templates: dialogs, panes, control members, the frame's windows. It ends a
// dialog through the library on OK and Cancel, and it talks to the library's
// controls through one-line wrappers, each of which sends one message to the
// object's window and hands the answer back (a member without a window sends
// nothing and answers 0).
#pragma once

#include <cstdint>

#include "platform/classlib/wnd.h"

namespace dialogs {

class CQmWnd : public CWnd {
 public:
  CQmWnd() = default;
  // An object that goes before the window made for it leaves the creation
  // binding: nobody may bind a window to it afterwards.
  ~CQmWnd() override;

  // 1 when a window built for the object is bound to it through the creation
  // hook, 0 when the object waits in the creation map instead.
  int16_t CreationHookFlag() const { return m_creationHook; }

  // End the dialog of the object's window with 1 (OK) or 2 (Cancel).
  virtual void OnOK();
  virtual void OnCancel();

  // The control messages. GetValue: WM_USER+0, a button's check state (2 for
  // the third state) or a value control's value; SetValue: WM_USER+1.
  int32_t GetValue() const;
  int32_t SetValue(int16_t value) const;
  // 1 when the low word of GetValue is 2 (a three-state box in its third state).
  int16_t IsIndeterminate() const;
  // The item of the program's list controls (WM_USER+6).
  int32_t SetListSelection(int16_t index) const;
  // A SPINNER's value after it took over the number typed into its edit
  // (WM_USER+709), and setting it (WM_USER+710).
  int32_t GetSpinnerValue() const;
  int32_t SetSpinnerValue(int16_t value) const;
  // The look of a SPINNER's arrows and of the framework's buttons (WM_USER+3).
  int32_t SetArrowLook(uint16_t look, int32_t extra = 0) const;
  // The low word of a library control's style, redrawn when asked (WM_USER+106).
  int32_t SetStyleBits(uint16_t bits, int16_t redraw) const;
  // The colour a COLSWATCH shows (WM_USER+801).
  int32_t SetSwatchColor(COLORREF color) const;
  // One item of a PICTLIST (WM_USER+1006): the data is what the control takes
  // for the item at that index, for the library's list the picture it shows.
  int32_t SetPictureListItem(uint16_t index, LPARAM data) const;

 protected:
  // The object's messages: WM_INITDIALOG answers 1 and WM_COMMAND goes to
  // OnCommand; everything else is the window's own.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // WM_COMMAND; TRUE when it was used. The class library's handling sends
  // IDOK and IDCANCEL to OnOK and OnCancel.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

  int32_t Send(UINT message, WPARAM wParam, LPARAM lParam) const;

  int16_t m_creationHook = 0;
};

// WM_USER+0 for controls that answer a value in the low word and two state
// bits in the high word: flagA receives bit 0, flagB bit 15 of the high word,
// each when given. The answer is the whole value.
int32_t GetControlValueFlags(const CQmWnd& control, int16_t* flagA, int16_t* flagB);

}  // namespace dialogs
