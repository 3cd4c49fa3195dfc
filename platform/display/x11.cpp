// The X11 backend: the desktop in one window of its size, its mouse and
// keyboard fed into the queue (keys through XLookupString into virtual keys
// and Windows-1252 characters), the standard cursors as X core cursors,
// XBell for MessageBeep, and the clipboard through the CLIPBOARD selection: text both ways,
// and the program's pictures and bitmaps to other programs (PNG, BMP, placeable metafile),
// each rendered when a program asks.
// Closing the window ends the session as Windows' shut-down does, and so does the X server
// going away: from then on the backend makes no X call (the desktop is drawn for nobody) and
// the queue ends the session at its next look, without the questions nobody could answer.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"
#include "win/user.h"

namespace platform {
namespace {

uint16_t VkFromKeysym(KeySym k) {
  if (k >= XK_a && k <= XK_z) return uint16_t('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return uint16_t(k);
  if (k >= XK_0 && k <= XK_9) return uint16_t(k);
  if (k >= XK_F1 && k <= XK_F12) return uint16_t(VK_F1 + (k - XK_F1));
  if (k >= XK_KP_0 && k <= XK_KP_9) return uint16_t(VK_NUMPAD0 + (k - XK_KP_0));
  switch (k) {
    case XK_BackSpace:
      return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab:
      return VK_TAB;
    case XK_Return:
    case XK_KP_Enter:
      return VK_RETURN;
    case XK_Escape:
      return VK_ESCAPE;
    case XK_space:
      return VK_SPACE;
    case XK_Shift_L:
    case XK_Shift_R:
      return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
      return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
      return VK_MENU;
    case XK_Caps_Lock:
      return VK_CAPITAL;
    case XK_Pause:
      return VK_PAUSE;
    case XK_Prior:
    case XK_KP_Prior:
      return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next:
      return VK_NEXT;
    case XK_End:
    case XK_KP_End:
      return VK_END;
    case XK_Home:
    case XK_KP_Home:
      return VK_HOME;
    case XK_Left:
    case XK_KP_Left:
      return VK_LEFT;
    case XK_Up:
    case XK_KP_Up:
      return VK_UP;
    case XK_Right:
    case XK_KP_Right:
      return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down:
      return VK_DOWN;
    case XK_Insert:
    case XK_KP_Insert:
      return VK_INSERT;
    case XK_Delete:
    case XK_KP_Delete:
      return VK_DELETE;
    case XK_KP_Multiply:
      return VK_MULTIPLY;
    case XK_KP_Add:
      return VK_ADD;
    case XK_KP_Subtract:
      return VK_SUBTRACT;
    case XK_KP_Decimal:
      return VK_DECIMAL;
    case XK_KP_Divide:
      return VK_DIVIDE;
    case XK_Num_Lock:
      return VK_NUMLOCK;
    case XK_Scroll_Lock:
      return VK_SCROLL;
    case XK_semicolon:
    case XK_colon:
      return 0xBA;
    case XK_equal:
    case XK_plus:
      return 0xBB;
    case XK_comma:
    case XK_less:
      return 0xBC;
    case XK_minus:
    case XK_underscore:
      return 0xBD;
    case XK_period:
    case XK_greater:
      return 0xBE;
    case XK_slash:
    case XK_question:
      return 0xBF;
    case XK_grave:
    case XK_asciitilde:
      return 0xC0;
    case XK_bracketleft:
    case XK_braceleft:
      return 0xDB;
    case XK_backslash:
    case XK_bar:
      return 0xDC;
    case XK_bracketright:
    case XK_braceright:
      return 0xDD;
    case XK_apostrophe:
    case XK_quotedbl:
      return 0xDE;
    default:
      return 0;
  }
}

// The connection's loss is told through Xlib's exit handler, which returns instead of ending the
// process; the error handler before it stays quiet.
int QuietIOError(::Display*) {
  return 0;
}

class X11Backend : public DisplayBackend {
 public:
  bool Open() {
    // A server that is up but busy may refuse a connection while its queue of new ones is
    // full: the program asks again for a moment before it runs without a window.
    for (long waitMs = 100; !(m_dpy = XOpenDisplay(nullptr)) && waitMs <= 800; waitMs *= 2) {
      const timespec pause = {0, waitMs * 1000000L};
      nanosleep(&pause, nullptr);
    }
    if (!m_dpy) return false;
    XSetIOErrorHandler(&QuietIOError);
    XSetIOErrorExitHandler(m_dpy, &ConnectionLost, this);
    TakeScreenSize();
    Surface& s = DesktopSurface();
    m_width = s.Width();
    m_height = s.Height();
    int screen = DefaultScreen(m_dpy);
    Visual* visual = DefaultVisual(m_dpy, screen);
    int depth = DefaultDepth(m_dpy, screen);
    if (depth < 24 || visual->c_class != TrueColor) {
      XCloseDisplay(m_dpy);
      m_dpy = nullptr;
      return false;
    }
    m_win = XCreateSimpleWindow(m_dpy, RootWindow(m_dpy, screen), 0, 0, unsigned(m_width),
                                unsigned(m_height), 0, BlackPixel(m_dpy, screen),
                                BlackPixel(m_dpy, screen));
    XSelectInput(m_dpy, m_win,
                 ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask | StructureNotifyMask);
    XStoreName(m_dpy, m_win, "Inkstra");
    // The window may be resized and the desktop follows, unless the settings size the desktop.
    XSizeHints* hints = XAllocSizeHints();
    if (DesktopSizeIsFixed()) {
      hints->flags = PMinSize | PMaxSize;
      hints->min_width = hints->max_width = m_width;
      hints->min_height = hints->max_height = m_height;
    } else {
      hints->flags = PMinSize | PMaxSize;
      hints->min_width = hints->min_height = 64;
      hints->max_width = hints->max_height = 8192;
    }
    XSetWMNormalHints(m_dpy, m_win, hints);
    XFree(hints);
    m_deleteAtom = XInternAtom(m_dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(m_dpy, m_win, &m_deleteAtom, 1);
    m_clipboard = XInternAtom(m_dpy, "CLIPBOARD", False);
    m_utf8 = XInternAtom(m_dpy, "UTF8_STRING", False);
    m_targets = XInternAtom(m_dpy, "TARGETS", False);
    m_property = XInternAtom(m_dpy, "INKSTRA_CLIP", False);
    m_gc = XCreateGC(m_dpy, m_win, 0, nullptr);
    MakeImage();
    XMapWindow(m_dpy, m_win);
    XFlush(m_dpy);
    return m_image != nullptr;
  }

  ~X11Backend() override {
    if (!m_dpy) return;
    if (m_lost) {
      // Only the client's side is left to free: the image (its pixels are the vector's), the
      // graphics context and the connection's own records.
      if (m_image) {
        m_image->data = nullptr;
        XDestroyImage(m_image);
      }
      XFreeGC(m_dpy, m_gc);
      XCloseDisplay(m_dpy);
      return;
    }
    if (m_image) {
      m_image->data = nullptr;  // the pixels belong to the vector
      XDestroyImage(m_image);
    }
    XFreeGC(m_dpy, m_gc);
    XDestroyWindow(m_dpy, m_win);
    XCloseDisplay(m_dpy);
  }

  const char* Name() const override { return "x11"; }

  // The image the desktop's pixels are sent through, of the window's size.
  void MakeImage() {
    if (m_image) {
      m_image->data = nullptr;  // the pixels belong to the vector
      XDestroyImage(m_image);
      m_image = nullptr;
    }
    const int screen = DefaultScreen(m_dpy);
    m_pixels.assign(size_t(m_width) * size_t(m_height), 0);
    m_image = XCreateImage(
        m_dpy, DefaultVisual(m_dpy, screen), unsigned(DefaultDepth(m_dpy, screen)), ZPixmap, 0,
        reinterpret_cast<char*>(m_pixels.data()), unsigned(m_width), unsigned(m_height), 32, 0);
    m_sent.clear();
    m_exposed = true;
  }

  // The window took a new size: the desktop follows it and is sent whole.
  void Resized(int width, int height) {
    if (width == m_width && height == m_height) return;
    if (!ResizeDesktop(width, height)) return;
    const Surface& s = DesktopSurface();
    m_width = s.Width();
    m_height = s.Height();
    MakeImage();
  }

  // The desktop, unless platform.ini sizes it, takes the screen's size less what the window
  // manager keeps for its own bars (_NET_WORKAREA of the first desktop).
  void TakeScreenSize() {
    const int screen = DefaultScreen(m_dpy);
    int width = DisplayWidth(m_dpy, screen), height = DisplayHeight(m_dpy, screen);
    Atom area = XInternAtom(m_dpy, "_NET_WORKAREA", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (area &&
        XGetWindowProperty(m_dpy, RootWindow(m_dpy, screen), area, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
      const long* box = reinterpret_cast<const long*>(data);
      if (box[2] > 0 && box[3] > 0) {
        width = int(std::min<long>(box[2], width));
        height = int(std::min<long>(box[3], height));
      }
    }
    if (data) XFree(data);
    (void)SetDefaultDesktopSize(std::clamp(width, 64, 8192), std::clamp(height, 64, 8192));
  }

  void Present() override {
    if (m_lost) return;
    uint32_t serial = DesktopSerial();
    if (serial == m_shown && !m_exposed) return;
    m_shown = serial;
    Surface& s = DesktopSurface();
    int w = std::min(m_width, int(s.Width())), h = std::min(m_height, int(s.Height()));
    // Only the rows that changed since the last frame are converted and sent, unless the
    // window was uncovered or the colours of the pixels changed.
    const std::vector<uint8_t>& bits = s.Bytes();
    const uint32_t palette = SystemPaletteSerial();
    const bool whole = m_exposed || m_sent.size() != bits.size() || palette != m_sentPalette;
    m_exposed = false;
    m_sentPalette = palette;
    int first = 0, last = h - 1;
    if (!whole) {
      const size_t stride = s.Stride();
      while (first < h &&
             std::memcmp(s.Row(first), m_sent.data() + size_t(first) * stride, stride) == 0)
        ++first;
      while (last > first &&
             std::memcmp(s.Row(last), m_sent.data() + size_t(last) * stride, stride) == 0)
        --last;
      if (first >= h) return;
    }
    m_sent = bits;
    for (int y = first; y <= last; ++y)
      for (int x = 0; x < w; ++x) m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = s.Rgb(x, y);
    if (whole)
      XPutImage(m_dpy, m_win, m_gc, m_image, 0, 0, 0, 0, unsigned(m_width), unsigned(m_height));
    else
      XPutImage(m_dpy, m_win, m_gc, m_image, 0, first, 0, first, unsigned(m_width),
                unsigned(last - first + 1));
    XFlush(m_dpy);
  }

  bool Wait(int timeoutMs) override {
    if (m_lost) {
      // As the headless backend waits: nothing comes from outside.
      timespec ts{time_t(std::max(timeoutMs, 0) / 1000),
                  long(std::max(timeoutMs, 0) % 1000) * 1000000L};
      if (timeoutMs < 0) ts = {0, 50 * 1000000L};
      nanosleep(&ts, nullptr);
      return true;
    }
    Present();
    XFlush(m_dpy);
    if (!XPending(m_dpy)) {
      pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
      poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
    }
    Poll();
    return true;
  }

  void Poll() override {
    while (!m_lost && XPending(m_dpy)) {
      XEvent e;
      XNextEvent(m_dpy, &e);
      Handle(e);
    }
  }

  void SetCursorShape(uint16_t id, bool visible) override {
    if (m_lost) return;
    unsigned shape = XC_left_ptr;
    switch (id) {
      case 32513:
        shape = XC_xterm;
        break;
      case 32514:
        shape = XC_watch;
        break;
      case 32515:
        shape = XC_crosshair;
        break;
      case 32516:
        shape = XC_sb_up_arrow;
        break;
      case 32640:
      case 32646:
        shape = XC_fleur;
        break;
      case 32642:
        shape = XC_bottom_right_corner;
        break;
      case 32643:
        shape = XC_bottom_left_corner;
        break;
      case 32644:
        shape = XC_sb_h_double_arrow;
        break;
      case 32645:
        shape = XC_sb_v_double_arrow;
        break;
      default:
        break;
    }
    (void)visible;
    if (shape == m_cursorShape) return;
    m_cursorShape = shape;
    Cursor c = XCreateFontCursor(m_dpy, shape);
    XDefineCursor(m_dpy, m_win, c);
    XFreeCursor(m_dpy, c);
  }

  // A program's cursor as an X core cursor: two colours and a mask. Pixels the
  // AND mask keeps show their colour as black or white, whichever is nearer;
  // pixels that would invert the screen show black.
  void SetCursorImage(const CursorImage& image, bool visible) override {
    if (m_lost) return;
    (void)visible;
    int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.andMask.size() != size_t(w) * size_t(h) ||
        image.color.size() != image.andMask.size()) {
      SetCursorShape(0, visible);
      return;
    }
    int rowBytes = (w + 7) / 8;
    std::vector<char> source(size_t(rowBytes) * size_t(h), 0), mask(source.size(), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = size_t(y) * size_t(w) + size_t(x);
        uint32_t c = image.color[i];
        bool shown = image.andMask[i] == 0 || c != 0;
        int light = int((c >> 16) & 0xFF) * 30 + int((c >> 8) & 0xFF) * 59 + int(c & 0xFF) * 11;
        bool dark = image.andMask[i] != 0 || light < 128 * 100;
        char bit = char(1 << (x % 8));  // X bitmaps hold the leftmost pixel in bit 0
        size_t at = size_t(y) * size_t(rowBytes) + size_t(x / 8);
        if (shown) mask[at] = char(mask[at] | bit);
        if (shown && dark) source[at] = char(source[at] | bit);
      }
    Pixmap src = XCreateBitmapFromData(m_dpy, m_win, source.data(), unsigned(w), unsigned(h));
    Pixmap msk = XCreateBitmapFromData(m_dpy, m_win, mask.data(), unsigned(w), unsigned(h));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    black.flags = white.flags = DoRed | DoGreen | DoBlue;
    Cursor c = XCreatePixmapCursor(m_dpy, src, msk, &black, &white,
                                   unsigned(std::clamp(image.hotX, 0, w - 1)),
                                   unsigned(std::clamp(image.hotY, 0, h - 1)));
    XDefineCursor(m_dpy, m_win, c);
    XFreeCursor(m_dpy, c);
    XFreePixmap(m_dpy, src);
    XFreePixmap(m_dpy, msk);
    m_cursorShape = ~0u;  // the next standard cursor is defined again
  }

  void Bell() override {
    if (!m_lost) XBell(m_dpy, 0);
  }

  bool OfferClipboardText(const std::string& utf8) override {
    m_clipText = utf8;
    m_offer = {"UTF8_STRING", "STRING"};
    m_render = nullptr;
    return TakeSelection();
  }

  bool OfferClipboard(const std::vector<std::string>& targets, ClipboardRenderFn render) override {
    if (!render) return false;
    m_offer = targets;
    m_render = render;
    return TakeSelection();
  }

  bool ReadClipboardText(std::string& utf8) override {
    return ReadSelection(m_utf8, size_t(4) << 20, utf8);
  }

  bool ReadClipboardTargets(std::vector<std::string>& targets) override {
    if (m_lost) return false;
    std::string bytes;
    if (!ReadSelection(m_targets, 64 * 1024, bytes, 32)) return false;
    targets.clear();
    for (size_t at = 0; at + sizeof(long) <= bytes.size(); at += sizeof(long)) {
      long atom = 0;
      std::memcpy(&atom, bytes.data() + at, sizeof atom);
      if (char* name = XGetAtomName(m_dpy, Atom(atom))) {
        targets.emplace_back(name);
        XFree(name);
      }
    }
    return true;
  }

  bool ReadClipboardTarget(const std::string& target, size_t maxBytes,
                           std::string& bytes) override {
    if (m_lost) return false;
    return ReadSelection(XInternAtom(m_dpy, target.c_str(), False), maxBytes, bytes);
  }

 private:
  void Handle(XEvent& e) {
    switch (e.type) {
      case Expose:
        m_exposed = true;
        break;
      case ConfigureNotify:
        if (e.xconfigure.window == m_win) Resized(e.xconfigure.width, e.xconfigure.height);
        break;
      case MotionNotify:
        InputMouseMove(e.xmotion.x, e.xmotion.y);
        break;
      case ButtonPress:
      case ButtonRelease: {
        int b = e.xbutton.button;
        if (b < 1 || b > 3) break;
        MouseButton mb = b == 1 ? MOUSE_LEFT : b == 2 ? MOUSE_MIDDLE : MOUSE_RIGHT;
        InputMouseButton(mb, e.type == ButtonPress, e.xbutton.x, e.xbutton.y);
        break;
      }
      case KeyPress:
      case KeyRelease: {
        char buf[8] = {};
        KeySym sym = 0;
        int n = XLookupString(&e.xkey, buf, sizeof buf, &sym, nullptr);
        uint16_t vk = VkFromKeysym(sym);
        uint8_t ch = 0;
        // XLookupString gives Latin-1, which is Windows-1252 from 0xA0 up.
        if (n == 1 && (uint8_t(buf[0]) >= 0x20 && uint8_t(buf[0]) != 0x7F) &&
            !(uint8_t(buf[0]) >= 0x80 && uint8_t(buf[0]) < 0xA0))
          ch = uint8_t(buf[0]);
        if (!vk && ch) vk = 0xE5;
        if (vk) InputKey(vk, e.type == KeyPress, e.type == KeyPress ? ch : 0);
        break;
      }
      case SelectionRequest:
        AnswerSelectionRequest(e.xselectionrequest);
        break;
      case SelectionClear:
        // Another program owns the clipboard now.
        if (e.xselectionclear.selection == m_clipboard) {
          m_offer.clear();
          m_render = nullptr;
          HostClipboardTaken();
        }
        break;
      case ClientMessage:
        if (Atom(e.xclient.data.l[0]) == m_deleteAtom) EndSession();
        break;
      default:
        break;
    }
  }

  void EndSession() { platform::EndSession(); }

  // Converts the clipboard to the target and reads the property of at most maxBytes (a
  // larger one is refused) in the item format wanted (8, or 32 for atoms). The answer comes
  // as an event; other events that arrive meanwhile are handled as usual, and an owner that
  // does not answer soon is given up on.
  bool ReadSelection(Atom target, size_t maxBytes, std::string& bytes, int wantedFormat = 8) {
    if (m_lost) return false;
    ::Window owner = XGetSelectionOwner(m_dpy, m_clipboard);
    if (owner == None || owner == m_win) return false;
    XConvertSelection(m_dpy, m_clipboard, target, m_property, m_win, CurrentTime);
    XFlush(m_dpy);
    for (int tries = 0; tries < 40 && !m_lost; ++tries) {
      XEvent e;
      while (!m_lost && XPending(m_dpy)) {
        XNextEvent(m_dpy, &e);
        if (e.type == SelectionNotify && e.xselection.selection == m_clipboard) {
          if (e.xselection.property == None) return false;
          Atom type;
          int format;
          unsigned long count, after;
          unsigned char* data = nullptr;
          XGetWindowProperty(m_dpy, m_win, m_property, 0, long(maxBytes / 4 + 1), True,
                             AnyPropertyType, &type, &format, &count, &after, &data);
          const size_t unit = format == 32 ? sizeof(long) : format == 16 ? 2 : 1;
          const bool ok = data && format == wantedFormat && after == 0 &&
                          count * (format == 32 ? 4 : unit) <= maxBytes;
          if (ok) bytes.assign(reinterpret_cast<char*>(data), count * unit);
          if (data) XFree(data);
          return ok;
        }
        Handle(e);
      }
      pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
      poll(&p, 1, 25);
    }
    return false;
  }

  bool TakeSelection() {
    if (m_lost) return false;
    XSetSelectionOwner(m_dpy, m_clipboard, m_win, CurrentTime);
    XFlush(m_dpy);
    return XGetSelectionOwner(m_dpy, m_clipboard) == m_win;
  }

  // The bytes of an offered target: the text kept, or what the clipboard renders now.
  bool TargetBytes(const std::string& target, std::string& bytes) {
    if (std::find(m_offer.begin(), m_offer.end(), target) == m_offer.end()) return false;
    if (m_render) return m_render(target, bytes);
    bytes = m_clipText;
    return true;
  }

  void AnswerSelectionRequest(const XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = None;
    // Old clients name no property: the target's name serves.
    const Atom property = r.property != None ? r.property : r.target;
    if (r.target == m_targets) {
      std::vector<Atom> list = {m_targets};
      for (const std::string& t : m_offer) list.push_back(XInternAtom(m_dpy, t.c_str(), False));
      XChangeProperty(m_dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(list.data()), int(list.size()));
      reply.property = property;
    } else if (char* name = XGetAtomName(m_dpy, r.target)) {
      std::string bytes;
      const bool made = TargetBytes(name, bytes);
      XFree(name);
      // One property of at most the server's request size (no incremental transfer).
      long maxRequest = XExtendedMaxRequestSize(m_dpy);
      if (!maxRequest) maxRequest = XMaxRequestSize(m_dpy);
      const size_t limit = size_t(maxRequest) * 4 > 4096 ? size_t(maxRequest) * 4 - 4096 : 0;
      if (made && bytes.size() <= limit) {
        XChangeProperty(m_dpy, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
        reply.property = property;
      }
    }
    XSendEvent(m_dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_dpy);
  }

  // Xlib's exit handler for the connection: instead of the process's end, the session's.
  static void ConnectionLost(::Display*, void* backend) {
    static_cast<X11Backend*>(backend)->m_lost = true;
    RequestForcedSessionEnd();
  }

  ::Display* m_dpy = nullptr;
  bool m_lost = false;  // the X server went away
  ::Window m_win = 0;
  GC m_gc = nullptr;
  XImage* m_image = nullptr;
  std::vector<uint32_t> m_pixels;
  // The desktop's bytes as last sent, and the system palette they were sent with.
  std::vector<uint8_t> m_sent;
  uint32_t m_sentPalette = 0;
  int m_width = 0, m_height = 0;
  uint32_t m_shown = ~0u;
  bool m_exposed = true;
  Atom m_deleteAtom = 0, m_clipboard = 0, m_utf8 = 0, m_targets = 0, m_property = 0;
  unsigned m_cursorShape = ~0u;
  std::string m_clipText;
  std::vector<std::string> m_offer;
  ClipboardRenderFn m_render = nullptr;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeX11Backend() {
  auto b = std::make_unique<X11Backend>();
  if (!b->Open()) return nullptr;
  return b;
}

}  // namespace platform
