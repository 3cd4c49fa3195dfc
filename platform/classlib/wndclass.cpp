// The window classes the class library registers by their attributes. Kept
// apart from the window objects: it needs the module's handle, which only a
// module with a resource unit has.
#include <cstdio>
#include <set>
#include <string>

#include "platform/classlib/wnd.h"
#include "platform/module.h"

HINSTANCE AfxGetInstanceHandle() {
  return platform_ThisModule();
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  HINSTANCE instance = AfxGetInstanceHandle();
  char name[96];
  std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x:%x", unsigned(instance), unsigned(classStyle),
                unsigned(cursor), unsigned(background), unsigned(icon));
  // The names live as long as the module: callers keep the pointer.
  static std::set<std::string>* names = new std::set<std::string>;
  WNDCLASS existing{};
  if (!GetClassInfo(instance, name, &existing)) {
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    if (!RegisterClass(&wc)) return nullptr;
  }
  return names->insert(name).first->c_str();
}
