// The class library's MDI frame and child windows. A CMDIFrameWnd makes its
// MDI client when its window is created and keeps an accelerator table that
// its PreTranslateMessage translates; WM_COMMAND goes to OnCommand, whose
// default offers the command to the active MDI child's object. A CMDIChildWnd
// passes what it does not take to the MDI child default.
#pragma once

#include "platform/classlib/wnd.h"

class CMDIFrameWnd : public CWnd {
 public:
  CMDIFrameWnd() = default;
  ~CMDIFrameWnd() override;

  // The MDI client, 0 while the frame has no window.
  HWND m_hWndMDIClient = 0;
  // The accelerator table the frame translates, 0 for none.
  HACCEL m_hAccelTable = 0;

  // Loads an accelerator table of the module; FALSE when it has none of that
  // name (the frame then keeps none).
  BOOL LoadAccelTable(LPCSTR resourceName);
  // The active MDI child's window, 0 when none is open.
  HWND MDIGetActive() const;

  // The MDI client's accelerators of the active child's system menu, then the
  // frame's table.
  BOOL PreTranslateMessage(MSG* msg) override;

  // WM_COMMAND. The default hands it to the active child's object and answers
  // whether it took it.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

 protected:
  // WM_CREATE makes the MDI client, WM_COMMAND goes to OnCommand.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // What the frame does not take goes to the MDI frame default.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMDIChildWnd : public CWnd {
 public:
  // Makes the child through the MDI client (WM_MDICREATE) at the client's default place and
  // size, the object bound to the window before its first message. FALSE when the client
  // made none.
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style, HWND mdiClient);

  // WM_COMMAND of the child. Nothing by default.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
