// The tests that start the real program on an X server end it as a window manager's close box
// does: every top-level window of the display is asked to close.
#pragma once

#include <cstring>
#include <string>

// Last: its macros (None, Bool, Status) would change the names of what comes before.
#include <X11/Xlib.h>

namespace app::test {

// Sends WM_DELETE_WINDOW to every top-level window of the display; false when the display
// does not open.
inline bool CloseTopLevelWindows(const std::string& display) {
  ::Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(d, root, &root, &parent, &children, &count);
  Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  for (unsigned i = 0; i < count; ++i) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = children[i];
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, children[i], False, NoEventMask, &e);
  }
  if (children) XFree(children);
  XCloseDisplay(d);
  return true;
}

}  // namespace app::test
