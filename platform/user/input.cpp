// Input: the raw input queue, mouse routing (capture, hit testing,
// HTTRANSPARENT, disabled windows, double clicks), the keyboard (key state,
// packing, the keyboard hook, the US layout), focus, activation and capture,
// and the cursors.
#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/display.h"
#include "platform/kernel/modules.h"
#include "platform/module.h"
#include "platform/user/internal.h"
#include "platform/user/resimages.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Once this many inputs wait, InputMouseButton and InputKey drop the new one, and InputMouseMove
// can still replace a move that is last in the queue.
constexpr size_t kMaxInput = 4096;

// Handles rather than pointers, since window procedures run between uses and may destroy the
// window. Readers pass them through Win(), so a stale handle counts as none.
HWND s_focus = 0, s_active = 0, s_capture = 0, s_sysModal = 0;
BYTE s_keys[256];   // as of the last input handed out: bit 7 down, bit 0 toggled
BYTE s_async[256];  // as of now: bit 7 down, bit 0 pressed since the last query
std::deque<RawInput> s_input;
POINT s_cursor{0, 0};
uint8_t s_keyChar[256];  // the character the keyboard gave for a held key

// The last button press, for double clicks.
UINT s_lastDownMsg = 0;
HWND s_lastDownWnd = 0;
uint32_t s_lastDownTime = 0;
POINT s_lastDownPt{0, 0};
UINT s_dblTime = 500;
bool s_swapButtons = false;
uint16_t s_menuKey = 0;  // Alt or F10 pressed alone, so far

// The answer of a hit test. A null w means nothing in the searched subtree took the point, and the
// caller then answers for itself.
struct Hit {
  Window* w = nullptr;
  int code = HTNOWHERE;
  bool stop = false;  // a disabled child: the parent takes the mouse
};

bool Contains(const RECT& r, POINT p) {
  return PtInRect(&r, p) != 0;
}

Hit HitChildren(Window* parent, POINT screen);

Hit HitWindow(Window* w, POINT screen) {
  // A minimised window skips its children and answers for itself. Children are asked before their
  // parent, so the deepest window that accepts the point wins.
  if (!(w->style & WS_MINIMIZE) && Contains(ScreenClientRect(w), screen)) {
    Hit h = HitChildren(w, screen);
    if (h.w) return h;
  }
  HWND hwnd = w->handle;
  int code = int16_t(Send(w, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
  // WM_NCHITTEST runs program code that may destroy the window, so w goes into the result only if
  // its handle is still live.
  if (!Win(hwnd)) return Hit{};
  return Hit{w, code};
}

Hit HitChildren(Window* parent, POINT screen) {
  // The handles are copied because WM_NCHITTEST handlers may create, destroy or reorder children
  // during the walk. Each one is looked up again before use.
  std::vector<HWND> kids;
  for (Window* c : parent->children) kids.push_back(c->handle);
  for (HWND h : kids) {
    Window* c = Win(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    if (!Contains(ScreenWindowRect(c), screen)) continue;
    if (c->style & WS_DISABLED) {
      // A disabled top-level window still stops the search, so the click cannot reach the window
      // behind it. HTERROR lets TakeInput swallow the event after WM_SETCURSOR.
      if (IsTopLevel(c)) return Hit{c, HTERROR};
      return Hit{};  // the parent answers for a disabled child
    }
    Hit hit = HitWindow(c, screen);
    // HTTRANSPARENT passes the point to the next sibling in z-order. If no sibling takes it, the
    // empty result below makes the parent answer.
    if (hit.w && hit.code != HTTRANSPARENT) return hit;
  }
  return Hit{};
}

Hit HitFromDesktop(POINT screen) {
  Window* d = Desktop();
  Hit h = HitChildren(d, screen);
  if (h.w) return h;
  return Hit{d, HTCLIENT};
}

WPARAM MouseKeys(const BYTE* k) {
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// Every message that is not a left or right button counts as the middle one, so callers must keep
// WM_MOUSEMOVE out, as TakeInput does.
uint16_t ButtonVk(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return VK_RBUTTON;
    default:
      return VK_MBUTTON;
  }
}

bool IsButtonDown(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
}

// The toggle bit flips only on the change from up to down, so auto-repeat leaves it alone. From
// 0x00, a press gives 0x81, a repeat 0x81, a release 0x01, the next press 0x80 and its release
// 0x00.
void ApplyKey(BYTE* k, uint16_t vk, bool down) {
  vk &= 0xFF;
  if (down) {
    if (!(k[vk] & 0x80)) k[vk] ^= 0x01;
    k[vk] |= 0x80;
  } else {
    k[vk] &= ~0x80;
  }
}

// The scan codes of the PC keyboard, for lParam bits 16-23.
uint8_t ScanCode(uint16_t vk) {
  static const char* const kLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  static const uint8_t kLetterScan[26] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                          0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                          0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
  // The letters stand in keyboard row order, and the two tables must stay parallel: 'A' is at
  // index 10 and gives 0x1E.
  if (vk >= 'A' && vk <= 'Z') return kLetterScan[strchr(kLetters, vk) - kLetters];
  if (vk >= '1' && vk <= '9') return uint8_t(0x02 + (vk - '1'));
  // Zero follows nine on the digit row, so it takes the code after '9', which is 0x0A.
  if (vk == '0') return 0x0B;
  if (vk >= VK_F1 && vk <= VK_F10) return uint8_t(0x3B + (vk - VK_F1));
  switch (vk) {
    case VK_ESCAPE:
      return 0x01;
    case VK_BACK:
      return 0x0E;
    case VK_TAB:
      return 0x0F;
    case VK_RETURN:
      return 0x1C;
    case VK_CONTROL:
      return 0x1D;
    case VK_SHIFT:
      return 0x2A;
    case VK_MENU:
      return 0x38;
    case VK_SPACE:
      return 0x39;
    case VK_CAPITAL:
      return 0x3A;
    case VK_F11:
      return 0x57;
    case VK_F12:
      return 0x58;
    case VK_HOME:
      return 0x47;
    case VK_UP:
      return 0x48;
    case VK_PRIOR:
      return 0x49;
    case VK_LEFT:
      return 0x4B;
    case VK_RIGHT:
      return 0x4D;
    case VK_END:
      return 0x4F;
    case VK_DOWN:
      return 0x50;
    case VK_NEXT:
      return 0x51;
    case VK_INSERT:
      return 0x52;
    case VK_DELETE:
      return 0x53;
    case 0xBA:
      return 0x27;
    case 0xBB:
      return 0x0D;
    case 0xBC:
      return 0x33;
    case 0xBD:
      return 0x0C;
    case 0xBE:
      return 0x34;
    case 0xBF:
      return 0x35;
    case 0xC0:
      return 0x29;
    case 0xDB:
      return 0x1A;
    case 0xDC:
      return 0x2B;
    case 0xDD:
      return 0x1B;
    case 0xDE:
      return 0x28;
    default:
      return 0;
  }
}

// These keys share scan codes with the numeric keypad, and RouteKey sets lParam bit 24 to tell
// them apart. The range from VK_LEFT to VK_DOWN covers the four arrows.
bool IsExtendedKey(uint16_t vk) {
  return vk == VK_INSERT || vk == VK_DELETE || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR ||
         vk == VK_NEXT || (vk >= VK_LEFT && vk <= VK_DOWN) || vk == VK_DIVIDE;
}

// The US layout's characters of the punctuation keys, plain and shifted.
struct OemKey {
  uint8_t vk;
  char plain, shifted;
};
// Read in both directions: CharForKey looks up the character of a key, and VkKeyScan the key of a
// character.
constexpr OemKey kOemKeys[] = {{0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'},
                               {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
                               {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'},
                               {0xDD, ']', '}'}, {0xDE, '\'', '"'}};
// Indexed by the digit, starting at zero, so '0' gives ')' and '2' gives '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Where the mouse goes and as what; null when nowhere.
struct MouseRoute {
  Window* w = nullptr;
  int hit = HTNOWHERE;
  UINT msg = 0;
  WPARAM wp = 0;
  LPARAM lp = 0;
};

// Works out the target and message without touching the queue or the click state, so a peek can
// call it repeatedly. It may still send WM_NCHITTEST. keysAfter is the key state with this event
// applied, so WM_LBUTTONDOWN carries MK_LBUTTON and WM_LBUTTONUP does not.
MouseRoute RouteMouse(const RawInput& in, const BYTE* keysAfter) {
  MouseRoute r;
  POINT pt{in.x, in.y};
  // The capture window gets the mouse wherever it is, as client input and without a hit test.
  if (Window* c = Win(s_capture)) {
    r.w = c;
    r.hit = HTCLIENT;
  } else {
    Hit h = HitFromDesktop(pt);
    if (!h.w) return r;
    r.w = h.w;
    r.hit = h.code;
  }
  UINT msg = in.message;
  // The second press must match the first in button and window, and lie close in time and place.
  // The unsigned time difference stays right when the clock wraps: 0x10 - 0xFFFFFFF0 is 0x20. Half
  // the metric is allowed on each side, so a metric of 4 accepts up to 2 pixels either way.
  if (IsButtonDown(msg) && s_lastDownMsg == msg && s_lastDownWnd == r.w->handle &&
      in.time - s_lastDownTime <= s_dblTime &&
      std::abs(in.x - s_lastDownPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
      std::abs(in.y - s_lastDownPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
    bool client = r.hit == HTCLIENT;
    // The double-click message is 2 above the press for each button, as in 0x201 to 0x203. Client
    // double clicks need CS_DBLCLKS on the class; non-client ones do not.
    if (!client || (r.w->cls->style & CS_DBLCLKS)) msg = msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
  }
  if (r.hit == HTCLIENT) {
    POINT c = ClientOrigin(r.w);
    r.msg = msg;
    r.wp = MouseKeys(keysAfter);
    // With the capture set, the point may lie left of or above the client area, so the differences
    // are signed: 10 pixels left of the origin gives -10.
    r.lp = MAKELPARAM(int16_t(in.x - c.x), int16_t(in.y - c.y));
  } else {
    // Non-client mouse messages run parallel to the client ones: 0x201 - 0x200 + 0xA0 is 0xA1,
    // WM_NCLBUTTONDOWN. They carry the hit code in wParam and screen coordinates in lParam.
    r.msg = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    r.wp = WPARAM(int16_t(r.hit));
    r.lp = MAKELPARAM(in.x, in.y);
  }
  return r;
}

struct KeyRoute {
  Window* w = nullptr;
  UINT msg = 0;
  LPARAM lp = 0;
};

// Must run before ApplyKey records this key in s_keys, because the previous-state bit and the Alt
// test read the state from before the event.
KeyRoute RouteKey(const RawInput& in) {
  KeyRoute r;
  bool down = in.message == WM_KEYDOWN;
  // An Alt press is not in s_keys yet, so it is tested for separately. On its release s_keys still
  // shows it down, so both ends become system key messages.
  bool alt = (s_keys[VK_MENU] & 0x80) || (in.vk == VK_MENU && down);
  bool ctrl = (s_keys[VK_CONTROL] & 0x80) != 0;
  bool wasDown = (s_keys[in.vk & 0xFF] & 0x80) != 0;
  Window* target = Win(s_focus);
  // Alt makes a system key unless Ctrl is held too, so Ctrl+Alt combinations arrive as ordinary
  // keys. F10 is a system key even by itself.
  bool sys = (alt && !ctrl) || in.vk == VK_F10;
  if (!target) {
    // Without a focus the active window gets the keys as system keys.
    target = Win(s_active);
    sys = true;
  }
  if (!target) return r;
  // The low word is a repeat count of 1 and bits 16-23 hold the scan code. For 'A' without Alt,
  // the first press gives 0x001E0001, a repeat 0x401E0001 and the release 0xC01E0001.
  uint32_t lp = 1u | (uint32_t(in.scan ? in.scan : ScanCode(in.vk)) << 16);
  if (IsExtendedKey(in.vk)) lp |= 1u << 24;
  if (alt) lp |= 1u << 29;
  if (down ? wasDown : true) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  r.w = target;
  r.msg = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  r.lp = LPARAM(uint32_t(lp));
  return r;
}

// A zero filter accepts any window and a zero range any message. A non-zero filter needs the exact
// window, so its children do not match.
bool MatchFilter(HWND filter, HWND hwnd, UINT first, UINT last, UINT msg) {
  if (filter && filter != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

// A button pressed over a child window is told to its parents, each with the
// point in its own client coordinates, up to the first that is not a child
// or is marked WS_EX_NOPARENTNOTIFY (an MDI client activates its child so).
void NotifyParentsOfPress(Window* w, UINT message, POINT screen) {
  // Kept as a handle so that the walk can stop once a WM_PARENTNOTIFY handler has destroyed the
  // pressed window, the parent or the child on the way up.
  HWND target = w->handle;
  for (Window* c = w; c && (c->style & WS_CHILD) && !(c->exStyle & WS_EX_NOPARENTNOTIFY);) {
    Window* p = c->parent;
    if (!p || p == Desktop()) break;
    POINT o = ClientOrigin(p);
    HWND ph = p->handle, ch = c->handle;
    Send(p, WM_PARENTNOTIFY, WPARAM(message), MAKELPARAM(screen.x - o.x, screen.y - o.y));
    if (!Win(ph) || !Win(ch) || !Win(target)) break;
    c = p;
  }
}

void SendSetCursor(Window* w, int hit, UINT mouseMsg) {
  HWND h = w->handle;
  // The high word is the client form of the mouse message even over a frame, because TakeInput
  // passes the raw message and not the routed one.
  Send(w, WM_SETCURSOR, h, MAKELPARAM(int16_t(hit), mouseMsg));
}

}  // namespace

bool HasInput() {
  return !s_input.empty();
}

// Returns 0 for a key without a character. It depends on the passed state alone, so ToAscii and
// MapVirtualKey can ask about states other than the current one.
uint8_t CharForKey(uint16_t vk, const BYTE* k) {
  bool shift = (k[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (k[VK_CONTROL] & 0x80) != 0;
  bool alt = (k[VK_MENU] & 0x80) != 0;
  bool caps = (k[VK_CAPITAL] & 0x01) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+A gives 1 and Ctrl+Z gives 26. With Alt held as well, the key falls through to its
    // plain letter.
    if (ctrl && !alt) return uint8_t(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other: either one alone gives upper case, and both together
    // give lower case.
    return uint8_t((shift != caps) ? vk : vk + 32);
  }
  // With Ctrl alone, only the keys listed here yield a character. Digits and the rest of the
  // punctuation give 0.
  if (ctrl && !alt) {
    if (vk == VK_RETURN) return 10;
    if (vk == VK_BACK) return 0x7F;
    if (vk == VK_ESCAPE) return 27;
    if (vk == 0xDB) return 27;
    if (vk == 0xDC) return 28;
    if (vk == 0xDD) return 29;
    return 0;
  }
  if (vk >= '0' && vk <= '9') return uint8_t(shift ? kShiftedDigits[vk - '0'] : vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return uint8_t('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_ESCAPE:
      return 27;
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DECIMAL:
      return '.';
    case VK_DIVIDE:
      return '/';
    default:
      break;
  }
  for (const OemKey& o : kOemKeys)
    if (o.vk == vk) return uint8_t(shift ? o.shifted : o.plain);
  return 0;
}

// There are three outcomes. True means msg is filled. False with consumed unset means the queue is
// empty or its front input stays there. False with consumed set means the input was removed
// without a message, and the next one may be tried. Only the front is examined, so a front input
// that fails the filter holds back those behind it.
bool TakeInput(MSG& msg, HWND filter, UINT first, UINT last, bool remove, bool* consumed) {
  *consumed = false;
  if (s_input.empty()) return false;
  RawInput in = s_input.front();
  bool mouse = in.message >= WM_MOUSEFIRST && in.message <= WM_MOUSELAST;
  if (mouse) {
    // The new key state is built in a copy, so a peek or a filter mismatch leaves s_keys as it
    // was.
    BYTE after[256];
    memcpy(after, s_keys, sizeof after);
    if (in.message != WM_MOUSEMOVE) ApplyKey(after, ButtonVk(in.message), IsButtonDown(in.message));
    MouseRoute r = RouteMouse(in, after);
    if (!r.w) {
      // Input with no target is still removed and its key state kept, or a button release lost
      // here would leave the button looking held.
      if (remove) {
        s_input.pop_front();
        memcpy(s_keys, after, sizeof after);
        *consumed = true;
      }
      return false;
    }
    // The filter is tested before any state changes or activation messages, so a rejected input
    // can be routed afresh later.
    if (!MatchFilter(filter, r.w->handle, first, last, r.msg)) return false;
    msg = MSG{r.w->handle, UINT(r.msg), r.wp, r.lp, in.time, POINT{in.x, in.y}};
    if (!remove) return true;
    s_input.pop_front();
    memcpy(s_keys, after, sizeof after);
    s_cursor = POINT{in.x, in.y};
    // Each Send below may destroy the target. The handle is tested after every one, and the input
    // is reported as consumed if the window has gone.
    HWND target = r.w->handle;
    // The cursor shape and, on a press, activation.
    if (!s_capture) {
      SendSetCursor(r.w, r.hit, in.message);
      if (!Win(target)) {
        *consumed = true;
        return false;
      }
    }
    if (r.hit == HTERROR) {
      *consumed = true;
      return false;
    }
    if (IsButtonDown(in.message)) {
      s_menuKey = 0;
      // The press became a double click if the routed message is neither the raw one nor its
      // non-client counterpart.
      bool dbl = r.msg != in.message && r.msg != in.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
      if (dbl) {
        // Forgetting the press after a double click makes the third quick press a plain one, and a
        // fourth can then form a new pair.
        s_lastDownMsg = 0;
        s_lastDownTime = 0;
      } else {
        s_lastDownMsg = in.message;
        s_lastDownWnd = target;
        s_lastDownTime = in.time;
        s_lastDownPt = POINT{in.x, in.y};
      }
      Window* top = TopLevelOf(r.w);
      // A press in another top-level window asks the window under the mouse whether to activate.
      // With a capture set, no activation is attempted.
      if (top && top != Desktop() && top->handle != s_active && !s_capture) {
        LRESULT ma =
            Send(r.w, WM_MOUSEACTIVATE, top->handle, MAKELPARAM(int16_t(r.hit), in.message));
        if (!Win(target)) {
          *consumed = true;
          return false;
        }
        if (ma != MA_NOACTIVATE) ActivateWindow(top, true);
        // MA_ACTIVATEANDEAT activates the window but drops the press that did it.
        if (ma == MA_ACTIVATEANDEAT || !Win(target)) {
          *consumed = true;
          return false;
        }
      }
      // Tested again because the handlers run above may have taken the capture.
      if (!s_capture) {
        NotifyParentsOfPress(r.w, in.message, POINT{in.x, in.y});
        if (!Win(target)) {
          *consumed = true;
          return false;
        }
      }
    }
    return true;
  }
  // Keys.
  KeyRoute r = RouteKey(in);
  bool down = in.message == WM_KEYDOWN;
  if (!r.w) {
    if (remove) {
      s_input.pop_front();
      // The key state follows the keyboard even when no window can receive the key.
      ApplyKey(s_keys, in.vk, down);
      *consumed = true;
    }
    return false;
  }
  if (!MatchFilter(filter, r.w->handle, first, last, r.msg)) return false;
  msg = MSG{r.w->handle, r.msg, WPARAM(in.vk), r.lp, in.time, s_cursor};
  if (!remove) return true;
  s_input.pop_front();
  ApplyKey(s_keys, in.vk, down);
  // The character is kept while the key is held, for KeyboardChar, and cleared on release.
  s_keyChar[in.vk & 0xFF] = down ? in.ch : 0;
  // Auto-repeat of the armed key leaves it armed, while any other key going down disarms it.
  // Releases do not disarm.
  if (down && in.vk != s_menuKey) s_menuKey = 0;
  // The hook runs after the state is updated, so a key it swallows still counts as down or up.
  if (HasHook(WH_KEYBOARD) && CallHook(WH_KEYBOARD, HC_ACTION, WPARAM(in.vk), r.lp)) {
    *consumed = true;
    return false;
  }
  return true;
}

void ArmMenuKey(uint16_t vk) {
  s_menuKey = vk;
}

bool TakeMenuKey(uint16_t vk) {
  // Zero is the disarmed value, so it must not match as a key.
  if (!vk || s_menuKey != vk) return false;
  s_menuKey = 0;
  return true;
}

uint8_t KeyboardChar(uint16_t vk) {
  return s_keyChar[vk & 0xFF];
}

// With a window, makes it the active one; with null, picks a successor to the active window.
// Messages go out in a fixed order, and since each may run code that destroys windows, the handles
// are tested again between steps. It does not set the focus to the new window; SetFocus calls this
// first and then moves the focus itself.
void ActivateWindow(Window* top, bool byMouse) {
  Window* d = Desktop();
  if (top && (top == d || top->dead)) return;
  if (top && top->handle == s_active) return;
  HWND oldActive = s_active;
  if (!top) {
    // The active window went away or was hidden: its owner, else the topmost
    // visible, enabled top-level window, takes over.
    Window* old = Win(oldActive);
    Window* next = nullptr;
    Window* owner = old ? Win(old->owner) : nullptr;
    if (owner && !owner->destroying && (owner->style & WS_VISIBLE) && IsEnabledWin(owner))
      next = owner;
    if (!next)
      for (Window* c : d->children)
        if (c != old && !c->destroying && (c->style & WS_VISIBLE) && IsEnabledWin(c)) {
          next = c;
          break;
        }
    if (!next) {
      // Cleared before the messages go out, so their handlers already find no active window.
      s_active = 0;
      if (old && !old->destroying) {
        Send(old, WM_NCACTIVATE, FALSE, 0);
        if (Win(oldActive)) Send(old, WM_ACTIVATE, WA_INACTIVE, 0);
      }
      Window* f = Win(s_focus);
      if (f && !f->destroying) SetFocus(0);
      s_focus = 0;
      return;
    }
    top = next;
  }
  HWND hwnd = top->handle;
  if (HasHook(WH_CBT)) {
    CBTACTIVATESTRUCT cas{BOOL(byMouse), oldActive};
    // A non-zero answer refuses the activation, and at this point nothing has changed yet.
    if (CallHook(WH_CBT, HCBT_ACTIVATE, hwnd, LPARAM(&cas))) return;
  }
  Window* old = Win(oldActive);
  if (old && !old->destroying) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    if (Win(oldActive))
      Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, (old->style & WS_MINIMIZE) ? 1 : 0));
  }
  // The old window's handlers may have destroyed the new one. The deactivation messages go out
  // while s_active still names the old window.
  if (!Win(hwnd)) return;
  s_active = hwnd;
  // The active window comes to the top with the windows it owns above it.
  if (top->parent && !top->parent->children.empty() && top->parent->children.front() != top) {
    SetZOrder(top, HWND_TOP);
    std::vector<Window*> owned;
    for (Window* c : d->children)
      if (c->owner == hwnd) owned.push_back(c);
    // Each call puts its window in front, so going from the back keeps the owned windows' order:
    // for A above B, raising B and then A gives A, B, top.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) SetZOrder(*it, HWND_TOP);
    if (IsVisibleChain(top)) {
      InvalidateWin(top, nullptr, true, true);
      InvalidateNc(top);
    }
  }
  Send(top, WM_NCACTIVATE, TRUE, 0);
  if (!Win(hwnd)) return;
  Send(top, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE,
       MAKELPARAM(oldActive, (top->style & WS_MINIMIZE) ? 1 : 0));
}

// Null asks for a new active window without any window being forgotten. Otherwise, references to w
// are dropped first and a successor is chosen last.
void OnWindowDestroyed(Window* w) {
  if (!w) {
    ActivateWindow(nullptr, false);
    return;
  }
  HWND hwnd = w->handle;
  if (s_capture == hwnd) s_capture = 0;
  if (s_sysModal == hwnd) s_sysModal = 0;
  if (s_lastDownWnd == hwnd) s_lastDownWnd = 0;
  if (s_focus) {
    Window* f = Win(s_focus);
    // The focus is affected if it is on w or on any of its descendants.
    bool inside = f == w;
    for (Window* a = f; a && !inside; a = a->parent) inside = a == w;
    if (inside) {
      Window* p = w->parent;
      // A child hands the focus to its parent if that is staying alive. Otherwise the focus is
      // just cleared, without WM_KILLFOCUS.
      if (p && !IsTopLevel(w) && !p->destroying && p != Desktop())
        SetFocus(p->handle);
      else
        s_focus = 0;
    }
  }
  if (s_active == hwnd) ActivateWindow(nullptr, false);
}

// Cursor position, double-click time and button swap survive a reset. Clearing s_lastDownMsg is
// enough to prevent a double click with an earlier press.
void ResetInput() {
  s_focus = s_active = s_capture = s_sysModal = 0;
  memset(s_keys, 0, sizeof s_keys);
  memset(s_async, 0, sizeof s_async);
  memset(s_keyChar, 0, sizeof s_keyChar);
  s_input.clear();
  s_lastDownMsg = 0;
  s_lastDownTime = 0;
  s_menuKey = 0;
}

}  // namespace platform::user

// ---------------------------------------------------------------------------
// The platform's input calls.
namespace platform {

using namespace platform;
using namespace platform::user;

void InputMouseMove(int x, int y) {
  RawInput in;
  in.message = WM_MOUSEMOVE;
  in.x = int16_t(x);
  in.y = int16_t(y);
  in.time = ClockNow();
  // Consecutive moves collapse into the latest. Only the last entry is replaced, so a move before
  // a button press keeps its place and the press keeps its order.
  if (!s_input.empty() && s_input.back().message == WM_MOUSEMOVE) {
    s_input.back() = in;
    return;
  }
  if (s_input.size() >= kMaxInput) return;
  s_input.push_back(in);
}

void InputMouseButton(MouseButton button, bool down, int x, int y) {
  if (s_input.size() >= kMaxInput) return;
  // Buttons are swapped on entry, so routing, key state and double clicks all see the logical
  // button.
  if (s_swapButtons && button != MOUSE_MIDDLE)
    button = button == MOUSE_LEFT ? MOUSE_RIGHT : MOUSE_LEFT;
  static const UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  RawInput in;
  // Each release message is one above its press, as in 0x201 and 0x202. This table and kVk are
  // indexed by button and must follow the order of MouseButton.
  in.message = down ? kDown[button] : kDown[button] + 1;
  in.x = int16_t(x);
  in.y = int16_t(y);
  in.time = ClockNow();
  s_input.push_back(in);
  static const uint16_t kVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  ApplyKey(s_async, kVk[button], down);
}

void InputKey(uint16_t vk, bool down, uint8_t ch) {
  if (s_input.size() >= kMaxInput || vk == 0 || vk > 0xFF) return;
  RawInput in;
  in.message = down ? WM_KEYDOWN : WM_KEYUP;
  in.vk = vk;
  in.ch = ch;
  in.x = s_cursor.x;
  in.y = s_cursor.y;
  in.time = ClockNow();
  // The scan code stays 0, so RouteKey takes it from ScanCode. s_async changes at once, while
  // s_keys waits until TakeInput hands the key out.
  s_input.push_back(in);
  ApplyKey(s_async, vk, down);
}

size_t PendingInput() {
  return s_input.size();
}

}  // namespace platform

// ---------------------------------------------------------------------------
// Cursors and icons: the standard ones by id, program ones from resources.
namespace {

struct CursorObject {
  uint16_t standardId = 0;  // 32512 ... for the system's own
  HINSTANCE module = 0;
  uint32_t loads = 1;  // loads not yet destroyed, of a module's own
  std::string name;    // resource name, or "#id"
  bool icon = false;
  std::shared_ptr<const platform::user::IconImage> image;  // a module's own
};

HCURSOR s_cursorHandle = 0;
// The cursor is visible while this is zero or more.
int s_cursorCount = 0;

void ShowCurrentCursor();
platform::HandleTable<CursorObject>& Cursors();

// A module going away takes its images with it: its handle may come back for another module,
// whose resources of the same names are other images.
void FreeModuleCursors(HMODULE module) {
  // The handles are collected first so that the table does not change while ForEach walks it.
  std::vector<uint16_t> gone;
  Cursors().ForEach([&](uint16_t h, CursorObject* c) {
    if (c->module == module) gone.push_back(h);
  });
  for (const uint16_t h : gone) Cursors().Remove(h);
  if (std::find(gone.begin(), gone.end(), s_cursorHandle) != gone.end()) {
    s_cursorHandle = 0;
    ShowCurrentCursor();
  }
}

// Never destroyed: modules unregister from static destructors, which may run after this
// unit's own would have.
platform::HandleTable<CursorObject>& Cursors() {
  // The first use builds the table and registers the listener, once for the process.
  static auto* t = [] {
    platform::internal::AddModuleGoneListener(FreeModuleCursors);
    return new platform::HandleTable<CursorObject>(0x6000, 0x61FE, 2);
  }();
  return *t;
}

HANDLE LoadCursorOrIcon(HINSTANCE instance, LPCSTR name, bool icon) {
  if (!name) return 0;
  // Integer 5 becomes "#5", while text names are folded so that look-ups ignore case.
  std::string key =
      IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : platform::user::Fold(name);
  uint16_t standard = 0;
  // Without a module, only the listed system ids are accepted; text names and unknown ids fail
  // with 0.
  if (!instance) {
    if (!IS_INTRESOURCE(name)) return 0;
    uint16_t id = uint16_t(uintptr_t(name));
    static const uint16_t kCursors[] = {32512, 32513, 32514, 32515, 32516, 32640,
                                        32641, 32642, 32643, 32644, 32645};
    static const uint16_t kIcons[] = {32512, 32513, 32514, 32515, 32516};
    bool ok = false;
    if (icon) {
      for (uint16_t c : kIcons) ok = ok || c == id;
    } else {
      for (uint16_t c : kCursors) ok = ok || c == id;
    }
    if (!ok) return 0;
    standard = id;
  }
  // The same cursor loaded twice is the same handle, as on Windows.
  HANDLE found = 0;
  Cursors().ForEach([&](uint16_t h, CursorObject* c) {
    if (!found && c->icon == icon && c->module == instance && c->name == key) found = h;
  });
  if (found) {
    CursorObject* c = Cursors().Get(found);
    // Each load of a module's image needs its own destroy. The count stops at the maximum instead
    // of wrapping to 0.
    if (c->module && c->loads < UINT32_MAX) ++c->loads;
    return found;
  }
  auto c = std::make_unique<CursorObject>();
  if (instance) {
    c->image = platform::user::LoadIconImage(instance, name, !icon);
    if (!c->image) return 0;
  }
  c->standardId = standard;
  c->module = instance;
  c->name = key;
  c->icon = icon;
  return Cursors().Add(std::move(c));
}

}  // namespace

namespace platform::user {
// Gives 0 for unknown handles, for cursors and for icons loaded from a module.
uint16_t StandardIconId(HICON icon) {
  CursorObject* c = Cursors().Get(icon);
  return c && c->icon ? c->standardId : 0;
}

// The pointer is borrowed from the table entry and must not outlive it. System images have none,
// so the result is null for them too.
const IconImage* IconImageOf(HICON icon) {
  CursorObject* c = Cursors().Get(icon);
  return c ? c->image.get() : nullptr;
}
}  // namespace platform::user

namespace {

void ShowCurrentCursor() {
  CursorObject* c = Cursors().Get(s_cursorHandle);
  bool visible = s_cursorCount >= 0 && c;
  if (c && c->image)
    platform::Display().SetCursorImage(c->image->shown, visible);
  else
    platform::Display().SetCursorShape(c ? c->standardId : 0, visible);
}

}  // namespace

using namespace platform;
using namespace platform::user;

WINAPI_BEGIN

HWND SetFocus(HWND hwnd) {
  if (hwnd == 0) {
    HWND old = s_focus;
    // Cleared before WM_KILLFOCUS, so the handler already finds no focus.
    s_focus = 0;
    if (Window* o = Win(old)) Send(o, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = Win(hwnd);
  if (!w || w == Desktop()) return 0;
  if (hwnd == s_focus) return hwnd;
  if (HasHook(WH_CBT) && CallHook(WH_CBT, HCBT_SETFOCUS, hwnd, LPARAM(s_focus))) return 0;
  HWND before = s_focus;
  Window* top = TopLevelOf(w);
  // The window's top-level ancestor must be active first. Handlers may destroy the window or a
  // hook may refuse, and then the focus does not move to it.
  if (top && top->handle != s_active) {
    ActivateWindow(top, false);
    if (!Win(hwnd)) return 0;
    if (s_active != top->handle) return 0;
  }
  // Read again because handlers run by the activation may have moved the focus themselves, perhaps
  // to this very window.
  HWND old = s_focus;
  if (old != hwnd) {
    s_focus = hwnd;
    if (Window* o = Win(old)) Send(o, WM_KILLFOCUS, hwnd, 0);
    // WM_KILLFOCUS may have moved the focus on, and then the stale WM_SETFOCUS is skipped.
    if (s_focus == hwnd && Win(hwnd)) Send(w, WM_SETFOCUS, Win(old) ? old : 0, 0);
  }
  return Win(before) ? before : 0;
}

HWND GetFocus(void) {
  return Win(s_focus) ? s_focus : 0;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = Win(s_active) ? s_active : 0;
  if (hwnd == 0) {
    // Deactivates without choosing a successor, unlike ActivateWindow with null.
    if (Window* o = Win(old)) {
      s_active = 0;
      Send(o, WM_NCACTIVATE, FALSE, 0);
      if (Win(old)) Send(o, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    return old;
  }
  Window* w = Win(hwnd);
  if (!w || !IsTopLevel(w)) return 0;
  ActivateWindow(w, false);
  return old;
}

HWND GetActiveWindow(void) {
  return Win(s_active) ? s_active : 0;
}

HWND SetCapture(HWND hwnd) {
  HWND old = Win(s_capture) ? s_capture : 0;
  // A handle that names no live window releases the capture.
  s_capture = Win(hwnd) ? hwnd : 0;
  return old;
}

void ReleaseCapture(void) {
  s_capture = 0;
}

HWND GetCapture(void) {
  return Win(s_capture) ? s_capture : 0;
}

HWND SetSysModalWindow(HWND hwnd) {
  HWND old = Win(s_sysModal) ? s_sysModal : 0;
  s_sysModal = Win(hwnd) ? hwnd : 0;
  return old;
}

HWND GetSysModalWindow(void) {
  return Win(s_sysModal) ? s_sysModal : 0;
}

int GetKeyState(int vk) {
  BYTE b = s_keys[vk & 0xFF];
  // The result is sign-extended, so a held key is negative: down and toggled gives 0xFF81, or
  // -127, and toggled alone gives 1.
  int16_t v = int16_t(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
  return v;
}

int GetAsyncKeyState(int vk) {
  BYTE& b = s_async[vk & 0xFF];
  int16_t v = int16_t(((b & 0x80) ? 0x8000 : 0) | ((b & 0x80) ? 1 : 0));
  return v;
}

void GetKeyboardState(BYTE* state) {
  if (state) memcpy(state, s_keys, 256);
}

void SetKeyboardState(BYTE* state) {
  // Replaces the state that later key routing reads, including whether Alt, Ctrl or Shift is down.
  // s_async is not affected.
  if (state) memcpy(s_keys, state, 256);
}

// The low byte is the key and the high byte the modifiers, 1 for Shift and 2 for Ctrl: 'a' gives
// 0x41, 'A' 0x141 and '!' 0x131. A character no key produces gives 0xFFFF.
UINT VkKeyScan(UINT ch) {
  ch &= 0xFF;
  if (ch >= 'a' && ch <= 'z') return ch - 32;
  if (ch >= 'A' && ch <= 'Z') return 0x100 | ch;
  if (ch >= '0' && ch <= '9') return ch;
  for (int d = 0; d < 10; ++d)
    if (kShiftedDigits[d] == char(ch)) return 0x100 | UINT('0' + d);
  switch (ch) {
    case ' ':
      return VK_SPACE;
    case '\r':
      return VK_RETURN;
    case '\n':
      return 0x200 | VK_RETURN;
    case 8:
      return VK_BACK;
    case 9:
      return VK_TAB;
    case 27:
      return VK_ESCAPE;
    default:
      break;
  }
  for (const OemKey& o : kOemKeys) {
    if (o.plain == char(ch)) return o.vk;
    if (o.shifted == char(ch)) return 0x100 | o.vk;
  }
  // Tested last, so that Backspace, Tab and Return keep their own keys. Character 3 gives 0x243,
  // Ctrl+C.
  if (ch >= 1 && ch <= 26) return 0x200 | UINT('A' + ch - 1);
  return 0xFFFF;
}

int ToAscii(UINT vk, UINT scan, BYTE* keyState, DWORD* out, UINT flags) {
  (void)scan;
  (void)flags;
  if (!keyState || !out) return 0;
  uint8_t c = CharForKey(uint16_t(vk), keyState);
  if (!c) return 0;
  *out = c;
  return 1;
}

UINT MapVirtualKey(UINT code, UINT type) {
  if (type == 0) return ScanCode(uint16_t(code));
  if (type == 1) {
    for (UINT vk = 1; vk < 256; ++vk)
      if (ScanCode(uint16_t(vk)) == code) return vk;
    return 0;
  }
  if (type == 2) {
    BYTE none[256] = {};
    return CharForKey(uint16_t(code), none);
  }
  return 0;
}

void GetCursorPos(LPPOINT pt) {
  if (pt) *pt = s_cursor;
}

void SetCursorPos(int x, int y) {
  RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  // Held to the screen, so x = 700 on a screen 640 wide becomes 639. The position is stored at
  // once and also queued as a move, so GetCursorPos is right before the move is taken.
  x = std::clamp(x, 0, screen.right - 1);
  y = std::clamp(y, 0, screen.bottom - 1);
  s_cursor = POINT{int16_t(x), int16_t(y)};
  platform::InputMouseMove(x, y);
}

UINT GetDoubleClickTime(void) {
  return s_dblTime;
}

void SetDoubleClickTime(UINT ms) {
  s_dblTime = ms ? ms : 500;
}

BOOL SwapMouseButton(BOOL swap) {
  bool old = s_swapButtons;
  s_swapButtons = swap != 0;
  return old;
}

void ClipCursor(const RECT* rect) {
  (void)rect;
}

HWND WindowFromPoint(POINT pt) {
  Window* d = Desktop();
  // This is the full hit test, so it sends WM_NCHITTEST and may run program code. A disabled child
  // yields its parent.
  Hit h = HitChildren(d, pt);
  if (!h.w) return d->handle;
  return h.w->handle;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  Window* p = Win(parent);
  if (!p) return 0;
  RECT c{0, 0, int16_t(p->rcClient.right - p->rcClient.left),
         int16_t(p->rcClient.bottom - p->rcClient.top)};
  // The point is in the parent's client coordinates, as are the children's rectangles. Only direct
  // children are tried, hidden and disabled ones included, and no message is sent.
  if (p != Desktop() && !PtInRect(&c, pt)) return 0;
  for (Window* ch : p->children)
    if (PtInRect(&ch->rcWindow, pt)) return ch->handle;
  return parent;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  return LoadCursorOrIcon(instance, name, false);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  return LoadCursorOrIcon(instance, name, true);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = s_cursorHandle;
  // An unknown handle leaves the cursor as it is, while 0 is accepted and shows none.
  if (cursor && !Cursors().Get(cursor)) return old;
  if (cursor != old) {
    s_cursorHandle = cursor;
    ShowCurrentCursor();
  }
  return old;
}

HCURSOR GetCursor(void) {
  return s_cursorHandle;
}

int ShowCursor(BOOL show) {
  // Calls nest: from 0, two hides give -2, and two shows are needed before the cursor is visible
  // again.
  s_cursorCount += show ? 1 : -1;
  ShowCurrentCursor();
  return s_cursorCount;
}

// Loaded cursors and icons are shared: a module's own goes when every load of it has been
// destroyed (the cursor on show stays until another replaces it or its module goes), the
// system's own stay.
BOOL DestroyCursor(HCURSOR cursor) {
  CursorObject* c = Cursors().Get(cursor);
  if (!c) return FALSE;
  // The test for loads above 0 keeps the count from wrapping when the cursor on show, whose entry
  // stays at 0, is destroyed again. A later load of that entry raises it back to 1.
  if (c->module && c->loads > 0 && --c->loads == 0 && cursor != s_cursorHandle)
    Cursors().Remove(cursor);
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  return DestroyCursor(icon);
}

WINAPI_END
