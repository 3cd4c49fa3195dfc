// The class library's window objects. A CWnd stands for one window. A window
// that belongs to an object is filed in the permanent handle map, through which
// the class library's window procedure and FromHandlePermanent find the object
// from the handle. A window without an object gets a temporary one from
// FromHandle: it lives in a map of its own until the next idle time frees it,
// and it is never filed as permanent, so that nobody mistakes it for an object
// that outlives the message being handled.
//
// The library is linked statically into each module that uses it, so each
// module keeps maps of its own. Everything runs on the one thread of the
// message loop.
#pragma once

#include "win/windows.h"

class CWnd {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  // Destroys a window that is still bound to the object (only its own, never
  // that of a temporary object) and takes the object out of the maps.
  virtual ~CWnd();

  // The window, 0 while none is bound.
  HWND m_hWnd = 0;
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The permanent object of a window, else a temporary object made for it (null
  // for a null handle, or when no memory is left for one).
  static CWnd* FromHandle(HWND hwnd);
  // The permanent object of a window; null for a window without one.
  static CWnd* FromHandlePermanent(HWND hwnd);
  // The temporary object that FromHandle made for a window, null when none.
  static CWnd* LookupTemporary(HWND hwnd);
  // Frees every temporary object; the application calls it at idle time.
  static void DeleteTempMap();

  // Binds a window to the object and files it as permanent. Refused (FALSE) for
  // a null or dead handle, a window that already has a permanent object, or an
  // object that is already bound.
  BOOL Attach(HWND hwnd);
  // Unbinds the window and takes it out of the permanent map; answers it.
  HWND Detach();

  // Creates a window that belongs to this object from its first message on:
  // the object is bound and subclassed before WM_NCCREATE reaches the window.
  // FALSE when the window was not created (the object stays without one).
  virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                        int y, int cx, int cy, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
  // Destroys the bound window; the object is unbound afterwards.
  virtual BOOL DestroyWindow();
  // A message of the application's loop before it is translated and dispatched:
  // TRUE when the object used it up. The default takes nothing.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // Binds an existing window and puts the class library's window procedure in
  // front of the one it has, which then gets every message the object passes
  // on. FALSE when Attach refuses.
  BOOL SubclassWindow(HWND hwnd);
  // The same for the child with that id of a parent window.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Puts the previous window procedure back and unbinds; answers the window.
  HWND UnsubclassWindow();

  // The procedure every subclassed window has; it hands each message to the
  // window's object.
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // Every message of the window. The default handles WM_NCDESTROY (OnNcDestroy)
  // and passes everything else to DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // What happens to a message the object does not take: the window procedure
  // that was in place before the class library's, else the system's default.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Where the previous window procedure is kept. Each object keeps its own, so
  // that objects of one class can subclass windows of different classes.
  virtual WNDPROC* GetSuperWndProcAddr() { return &m_superProc; }
  // Called last, after the window is gone and the object unbound; an object
  // made on the heap for its window's lifetime deletes itself here.
  virtual void PostNcDestroy() {}

  // WM_NCDESTROY: the previous procedure sees the message, the window gets that
  // procedure back, the object is unbound, then PostNcDestroy.
  void OnNcDestroy();
  // The message being handled, passed to DefWindowProc.
  LRESULT Default();

 private:
  friend struct CWndGoneHook;
  // The platform's word that a window is gone: an object still bound to it (one
  // only attached never hears WM_NCDESTROY) lets go of it, so that a window made
  // later under the same handle has no object and the object can take another.
  static void WindowGone(HWND hwnd);

  WNDPROC m_superProc = nullptr;
};

// The module the calling code is linked into: the instance that the class
// library registers window classes for.
HINSTANCE AfxGetInstanceHandle();
// Registers a window class of the module with these attributes and answers
// its generated name ("Afx:" and the attributes in hexadecimal), the same name
// for the same attributes. Windows of the class are meant to be created
// through CreateEx, which gives them their object; the class's own procedure
// is the system's default. Null when the class cannot be registered.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = 0, HBRUSH background = 0,
                           HICON icon = 0);
