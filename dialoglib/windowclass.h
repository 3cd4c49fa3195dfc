// The window-class framework of the library's newer controls: one static
// object per window class describes the class and handles its messages
// through virtual operations, one per message, and one window procedure,
// WNDCLASSPROC, serves every such class. The object keeps no per-window
// state: what a window needs lives in its extra bytes, and the object only
// holds the message being handled (saved and restored around each dispatch,
// so a handler may send messages to any window of its class).
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

class CWindowClass {
 public:
  CWindowClass() = default;
  CWindowClass(const CWindowClass&) = delete;
  CWindowClass& operator=(const CWindowClass&) = delete;
  virtual ~CWindowClass() = default;

  // What the class is registered with.
  virtual const char* GetClassName() = 0;
  virtual HBRUSH GetBackgroundBrush();
  virtual HCURSOR GetCursor();
  virtual HICON GetIcon();
  virtual DWORD GetClassStyle();
  virtual const char* GetMenuName();  // not used at registration
  virtual int GetWindowExtra();
  virtual int GetClassExtra();
  virtual WNDPROC GetWindowProc();
  // Nonzero when it handled the message and stored the result.
  virtual BOOL PreTranslate(LRESULT* result);
  // Every message from WM_USER up.
  virtual LRESULT OnUserMessage();

  // One handler per message; each default hands the current message to
  // DefWindowProc. Points arrive as the whole lParam.
  virtual LRESULT OnCancelMode();
  virtual LRESULT OnChar(WPARAM ch, WORD repeat, WORD flags);
  virtual LRESULT OnCharToItem(WPARAM ch, WORD list, WORD caret);
  virtual LRESULT OnChildActivate();
  virtual LRESULT OnCommand(WPARAM id, WORD control, WORD code);
  virtual LRESULT OnCompareItem(LPARAM item);
  virtual LRESULT OnCreate(LPARAM create);
  virtual LRESULT OnCtlColor(WPARAM dc, WORD control, WORD type);
  virtual LRESULT OnDeleteItem(LPARAM item);
  virtual LRESULT OnDestroy();
  virtual LRESULT OnDrawItem(LPARAM item);
  virtual LRESULT OnEnable(WPARAM enabled);
  virtual LRESULT OnEraseBkgnd(WPARAM dc);
  virtual LRESULT OnGetDlgCode();
  virtual LRESULT OnGetFont();
  virtual LRESULT OnGetMinMaxInfo(LPARAM info);
  virtual LRESULT OnGetText(WPARAM size, LPARAM buffer);
  virtual LRESULT OnGetTextLength();
  virtual LRESULT OnHScroll(WPARAM code, WORD position, WORD bar);
  virtual LRESULT OnInitMenu(WPARAM menu);
  virtual LRESULT OnInitMenuPopup(WPARAM menu, WORD index, WORD system);
  virtual LRESULT OnKeyDown(WPARAM key, WORD repeat, WORD flags);
  virtual LRESULT OnKeyUp(WPARAM key, WORD repeat, WORD flags);
  virtual LRESULT OnKillFocus(WPARAM next);
  virtual LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point);
  virtual LRESULT OnLButtonDown(WPARAM keys, LPARAM point);
  virtual LRESULT OnLButtonUp(WPARAM keys, LPARAM point);
  virtual LRESULT OnMeasureItem(LPARAM item);
  virtual LRESULT OnMenuSelect(WPARAM id, WORD flags, WORD menu);
  virtual LRESULT OnMouseActivate(WPARAM top, WORD hitTest, WORD message);
  virtual LRESULT OnMouseMove(WPARAM keys, LPARAM point);
  virtual LRESULT OnMove(WORD x, WORD y);
  virtual LRESULT OnNcActivate(WPARAM active);
  virtual LRESULT OnNcCalcSize(LPARAM params);
  virtual LRESULT OnNcCreate(LPARAM create);
  virtual LRESULT OnNcDestroy();
  virtual LRESULT OnNcHitTest(LPARAM point);
  virtual LRESULT OnNcLButtonDblClk(WPARAM hitTest, LPARAM point);
  virtual LRESULT OnNcLButtonDown(WPARAM hitTest, LPARAM point);
  virtual LRESULT OnNcLButtonUp(WPARAM hitTest, LPARAM point);
  virtual LRESULT OnNcMouseMove(WPARAM hitTest, LPARAM point);
  virtual LRESULT OnNcPaint();
  virtual LRESULT OnNcRButtonDblClk(WPARAM hitTest, LPARAM point);
  virtual LRESULT OnNcRButtonDown(WPARAM hitTest, LPARAM point);
  virtual LRESULT OnNcRButtonUp(WPARAM hitTest, LPARAM point);
  virtual LRESULT OnPaint();
  virtual LRESULT OnPaletteChanged(WPARAM window);
  virtual LRESULT OnParentNotify(WPARAM event, LPARAM data);
  virtual LRESULT OnRButtonDblClk(WPARAM keys, LPARAM point);
  virtual LRESULT OnRButtonDown(WPARAM keys, LPARAM point);
  virtual LRESULT OnRButtonUp(WPARAM keys, LPARAM point);
  virtual LRESULT OnSetCursor(WPARAM window, WORD hitTest, WORD message);
  virtual LRESULT OnSetFocus(WPARAM previous);
  virtual LRESULT OnSetFont(WPARAM font, WORD redraw);
  virtual LRESULT OnSetRedraw(WPARAM redraw);
  virtual LRESULT OnSetText(LPARAM text);
  virtual LRESULT OnShowWindow(WPARAM show, WORD status);
  virtual LRESULT OnSize(WPARAM type, WORD cx, WORD cy);
  virtual LRESULT OnSysChar(WPARAM ch, WORD repeat, WORD flags);
  virtual LRESULT OnSysColorChange();
  virtual LRESULT OnSysCommand(WPARAM command, LPARAM point);
  virtual LRESULT OnSysKeyDown(WPARAM key, WORD repeat, WORD flags);
  virtual LRESULT OnSysKeyUp(WPARAM key, WORD repeat, WORD flags);
  virtual LRESULT OnTimer(WPARAM id);
  virtual LRESULT OnVKeyToItem(WPARAM key, WORD list, WORD caret);
  virtual LRESULT OnVScroll(WPARAM code, WORD position, WORD bar);
  virtual LRESULT OnVScrollClipboard(WPARAM viewer, WORD code, WORD position);

  // Registers the class for an instance and enters it in the class-name map,
  // from which the first message of its first window takes it into the
  // class's extra bytes. The class atom, or 0.
  ATOM Register(HINSTANCE instance);

  // Handles one message for a window of this class (WNDCLASSPROC's work once
  // it found the object).
  LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

  // The message being handled.
  HWND Window() const { return m_hwnd; }
  UINT Message() const { return m_message; }
  WPARAM WParam() const { return m_wParam; }
  LPARAM LParam() const { return m_lParam; }
  HINSTANCE Instance() const { return m_hInstance; }

 protected:
  // DefWindowProc of the message being handled.
  LRESULT Default();
  // Sends the message being handled again to this window (with other
  // parameters): for handlers that turn one message into another.
  LRESULT SendSelf(UINT message, WPARAM wp, LPARAM lp);

 private:
  LRESULT Handle();

  HINSTANCE m_hInstance = 0;
  HWND m_hwnd = 0;
  UINT m_message = 0;
  WPARAM m_wParam = 0;
  LPARAM m_lParam = 0;
};

// The class object a window of a framework class is served by: its class
// long, or the class-name map's entry; null for none.
[[nodiscard]] CWindowClass* ClassObjectOf(HWND hwnd);

// WM_COMMAND(id, MAKELONG(control, code)) to the control's parent; nothing
// without a parent.
void NotifyParentCommand(HWND control, uint16_t code);

// The point of a mouse message's lParam.
inline POINT PointOf(LPARAM lp) {
  return POINT{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
}

}  // namespace quilmar
