// Windows: creation and destruction, the window tree and z-order, positions,
// showing and hiding, window words and longs, text and properties.
//
// Sections: the tables and helpers; CreateWindowEx; DestroyWindow; SetWindowPos
// and its relatives (ShowWindow, MoveWindow, deferred positioning); queries of
// the tree; window words, longs, text and properties.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"
#include "platform/user/controls.h"
#include "platform/user/internal.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Window handles are even values in a range of their own, so that a handle of
// another USER kind (a menu, a cursor) is never taken for a window.
HandleTable<Window>& Table() {
  static HandleTable<Window> t(0x0A00, 0x3FFE, 2);
  return t;
}

// Never destroyed: a module's hook may leave while the program's statics go.
std::vector<void (*)(uint16_t)>& WindowGoneHooks() {
  static auto* hooks = new std::vector<void (*)(uint16_t)>;
  return *hooks;
}

// Records of destroyed windows. DestroyImpl moves a window here from the handle table because a
// CallProc further up the stack may still hold its pointer; PurgeDeadWindows frees it once no such
// call is left.
std::vector<std::unique_ptr<Window>>& Graveyard() {
  static std::vector<std::unique_ptr<Window>> g;
  return g;
}

// The root of the window tree, made on the first call of Desktop() and owned by Table(). The tree
// walks below stop at it, and a window is top-level when this is its parent.
Window* s_desktop = nullptr;
// Counts the overlapped windows created at a default position; CreateWindowEx takes it modulo 8 to
// stagger them.
int s_cascade = 0;

// The pending moves between BeginDeferWindowPos and EndDeferWindowPos, with one entry for each
// window, since DeferWindowPos merges repeats.
struct DeferList {
  std::vector<WINDOWPOS> entries;
};
HandleTable<DeferList>& DeferTable() {
  static HandleTable<DeferList> t(0x6200, 0x62FE, 2);
  return t;
}

// Saturates instead of wrapping, since coordinates are kept in 16 bits: 40000 becomes 32767, where
// a plain cast would give -25536 and throw the window to the other side.
int16_t Clamp16(int v) {
  return int16_t(std::clamp(v, -32768, 32767));
}

// Takes w out of its parent's child list but leaves w->parent set, so that SetZOrder can put it
// back at another place. A caller that detaches for good must change w->parent itself.
void UnlinkFromParent(Window* w) {
  if (!w->parent) return;
  auto& c = w->parent->children;
  c.erase(std::remove(c.begin(), c.end(), w), c.end());
}

bool IsTopmost(const Window* w) {
  return (w->exStyle & WS_EX_TOPMOST) != 0;
}

// Where a new or raised top-level window goes: below the topmost ones unless
// it is topmost itself.
size_t TopInsertIndex(Window* parent, const Window* w) {
  // The front of the child list is the top of the z-order. With children [T1, T2, A, B], where T1
  // and T2 are topmost, an ordinary window gets index 2 and a topmost one index 0. Under any
  // parent but the desktop there is no topmost group, so the answer is 0.
  if (parent != s_desktop || IsTopmost(w)) return 0;
  size_t i = 0;
  while (i < parent->children.size() && IsTopmost(parent->children[i])) ++i;
  return i;
}

// Tells the ancestors of a child window about its creation or destruction. Each message names the
// original window w, not the ancestor it has reached. The walk ends after the first ancestor that
// is not itself a child or that has WS_EX_NOPARENTNOTIFY; that one has still been told.
void SendParentNotify(Window* w, UINT event) {
  if (!(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  Window* child = w;
  for (Window* p = w->parent; p && p != s_desktop; p = p->parent) {
    HWND ph = p->handle;
    Send(p, WM_PARENTNOTIFY, WPARAM(event), MAKELPARAM(w->handle, w->id));
    // The parent's procedure may have destroyed the parent, so its style is read only while the
    // handle still resolves.
    if (!Win(ph)) break;
    if (!(p->style & WS_CHILD) || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    child = p;
  }
  (void)child;
}

// Fills in the defaults that a window may then change in WM_GETMINMAXINFO. The maximised size is
// the screen, or the parent's client area for a child, plus the frame on both sides. With a
// 640x480 screen and a frame of 4 this gives 648x488 at (-4, -4), so the frame lies just outside
// the edges.
void FillMinMax(Window* w, MINMAXINFO& mmi) {
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (w->parent && w->parent != s_desktop) {
    cx = w->parent->rcClient.right - w->parent->rcClient.left;
    cy = w->parent->rcClient.bottom - w->parent->rcClient.top;
  }
  // A trial rectangle at the origin: the left edge of the client area computed from it is the
  // thickness of the frame. The top edge would not do for by, as a caption is included there.
  RECT probe{0, 0, 100, 100};
  RECT client = NcCalcClient(probe, w->style & ~(WS_MINIMIZE | WS_VSCROLL | WS_HSCROLL), w->exStyle,
                             false, (w->style & WS_CHILD) != 0);
  int bx = client.left, by = client.left;  // the frame on one side
  mmi.ptReserved = POINT{0, 0};
  mmi.ptMaxSize = POINT{Clamp16(cx + 2 * bx), Clamp16(cy + 2 * by)};
  mmi.ptMaxPosition = POINT{Clamp16(-bx), Clamp16(-by)};
  mmi.ptMinTrackSize =
      POINT{int16_t(GetSystemMetrics(SM_CXMINTRACK)), int16_t(GetSystemMetrics(SM_CYMINTRACK))};
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
}

// Asks the window for its client area. With wParam FALSE, lParam points to a single RECT that
// holds the window rectangle on the way in and the client rectangle on the way out, both in the
// parent's client coordinates.
RECT ClientFor(Window* w, const RECT& win) {
  RECT r = win;
  Send(w, WM_NCCALCSIZE, FALSE, LPARAM(&r));
  return r;
}

}  // namespace

// Turns a handle into its window, or null for 0 and for a handle no longer in the table. Code that
// has sent a message calls this again before it touches the window, because the receiver may have
// destroyed it.
Window* Win(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  Desktop();
  return Table().Get(hwnd);
}

// Creates the desktop on first use. A size in the configuration takes precedence over the one from
// DefaultDesktopSize, and 1024x768 is the starting value of the latter.
Window* Desktop() {
  if (s_desktop) return s_desktop;
  RegisterSystemClasses();
  auto w = std::make_unique<Window>();
  Window* d = w.get();
  d->cls = FindClass("#32769", 0);
  d->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  int defaultWidth = 1024, defaultHeight = 768;
  DefaultDesktopSize(defaultWidth, defaultHeight);
  int cx = ConfigInt("display", "Width", defaultWidth),
      cy = ConfigInt("display", "Height", defaultHeight);
  d->rcWindow = RECT{0, 0, Clamp16(cx), Clamp16(cy)};
  d->rcClient = d->rcWindow;
  d->proc = d->cls ? d->cls->proc : DesktopProc;
  d->created = true;
  // The table takes ownership here; d stays usable because the record itself does not move.
  d->handle = Table().Add(std::move(w));
  if (d->cls) ++d->cls->windows;
  // Set before the invalidation below, so that a nested call of Desktop() or Win() finds this
  // desktop instead of starting to create a second one.
  s_desktop = d;
  // The desktop paints its background first thing.
  InvalidateWin(d, nullptr, true, false);
  return d;
}

}  // namespace platform::user

namespace platform {

// Registers a function that DestroyImpl calls with the handle of each window it has destroyed.
// Null and a hook already present are ignored, so registering twice still gives one call per
// window.
void AddWindowGoneHook(void (*hook)(uint16_t window)) {
  auto& hooks = user::WindowGoneHooks();
  if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void RemoveWindowGoneHook(void (*hook)(uint16_t window)) {
  auto& hooks = user::WindowGoneHooks();
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

// Changes the desktop's rectangles only: the surface keeps its size, no window is moved and
// nothing is sent or repainted.
bool SetScreenSizeForTests(int width, int height) {
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return false;
  user::Window* d = user::Desktop();
  d->rcWindow = RECT{0, 0, int16_t(width), int16_t(height)};
  d->rcClient = d->rcWindow;
  return true;
}

// -1 stands for a missing setting. Either dimension alone is enough to fix the size, and
// ResizeDesktop then refuses.
bool DesktopSizeIsFixed() {
  return ConfigInt("display", "Width", -1) != -1 || ConfigInt("display", "Height", -1) != -1;
}

// Gives the desktop a new size and fits the top-level windows to it. False means that nothing was
// changed: the size is fixed by configuration, outside 64 to 8192, or the surface could not be
// resized. Asking for the present size succeeds without any work.
bool ResizeDesktop(int width, int height) {
  if (DesktopSizeIsFixed()) return false;
  if (width < 64 || width > 8192 || height < 64 || height > 8192) return false;
  user::Window* d = user::Desktop();
  if (d->rcWindow.right == width && d->rcWindow.bottom == height &&
      DesktopSurface().Width() == width && DesktopSurface().Height() == height)
    return true;
  const RECT old = d->rcWindow;
  // The surface goes first, since it is the step that can fail; the rectangles still match the old
  // surface if it does.
  if (!ResizeDesktopSurface(width, height)) return false;
  d->rcWindow = RECT{0, 0, int16_t(width), int16_t(height)};
  d->rcClient = d->rcWindow;
  // A maximised window fills the screen again, as when its parent is resized.
  std::vector<HWND> maximised, others;
  // Handles are collected before anything moves, because the messages sent by SetWindowPos can
  // create, destroy or restack windows and so change this list. Windows still inside
  // CreateWindowEx, with created unset, are left out.
  for (user::Window* w : d->children) {
    if (!w->created || (w->style & WS_CHILD)) continue;
    ((w->style & WS_MAXIMIZE) ? maximised : others).push_back(w->handle);
  }
  for (HWND hwnd : others) {
    user::Window* w = user::Win(hwnd);
    if (!w || (w->style & WS_MINIMIZE)) continue;
    const RECT r = w->rcWindow;
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    if (EqualRect(&r, &old)) {
      // A window over the whole screen (a full-screen view, a show) covers the new one.
      SetWindowPos(hwnd, 0, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
      continue;
    }
    // Any other keeps its size and comes back on the screen as far as it fits: its right
    // and bottom edges inside the new screen, or its top left corner at the screen's.
    const int x = std::max(0, std::min<int>(r.left, width - cx)),
              y = std::max(0, std::min<int>(r.top, height - cy));
    // On a new width of 640, a window 300 wide at 500 moves to 340, while one 800 wide goes to 0.
    // A window that already began left of or above the screen is left where it is.
    if ((x != r.left || y != r.top) && r.left >= 0 && r.top >= 0)
      SetWindowPos(hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The maximised size is worked out afresh, and the window may adjust it just as in ShowWindow.
  // SWP_FRAMECHANGED has the client area recomputed even if the rectangle turns out the same.
  for (HWND hwnd : maximised) {
    user::Window* w = user::Win(hwnd);
    if (!w) continue;
    MINMAXINFO mmi;
    user::FillMinMax(w, mmi);
    user::Send(w, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    if (!user::Win(hwnd)) continue;
    SetWindowPos(hwnd, 0, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                 mmi.ptMaxSize.y, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  RedrawWindow(d->handle, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  DesktopChanged();
  return true;
}

}  // namespace platform

namespace platform::user {

bool IsTopLevel(const Window* w) {
  return w && w->parent == s_desktop;
}

// Climbs to the ancestor directly below the desktop. A top-level window gives itself, as does the
// desktop, and null gives null.
Window* TopLevelOf(Window* w) {
  while (w && w->parent && w->parent != s_desktop) w = w->parent;
  return w;
}

// A window shows only if it and each of its ancestors, the desktop included, have WS_VISIBLE. A
// child can therefore keep the flag and still be invisible here because its parent is hidden.
bool IsVisibleChain(const Window* w) {
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

// Looks at the window's own flag only; a disabled parent makes no difference.
bool IsEnabledWin(const Window* w) {
  return w && !(w->style & WS_DISABLED);
}

// The screen position of the client area's top left corner. Each rcClient is relative to the
// parent's client area, so the offsets add up: a child client at (10, 20) in a top-level client at
// (104, 120) gives (114, 140). The sum is clamped only at the end, so that an intermediate value
// cannot distort it.
POINT ClientOrigin(const Window* w) {
  int x = 0, y = 0;
  for (; w && w != s_desktop; w = w->parent) {
    x += w->rcClient.left;
    y += w->rcClient.top;
  }
  return POINT{Clamp16(x), Clamp16(y)};
}

POINT WindowOrigin(const Window* w) {
  if (!w || w == s_desktop) return POINT{0, 0};
  POINT p = w->parent ? ClientOrigin(w->parent) : POINT{0, 0};
  return POINT{Clamp16(p.x + w->rcWindow.left), Clamp16(p.y + w->rcWindow.top)};
}

// rcWindow is relative to the parent's client area, so the parent's client origin is added, not
// the window's own. The desktop has no parent and is in screen coordinates already.
RECT ScreenWindowRect(const Window* w) {
  RECT r = w->rcWindow;
  if (w != s_desktop && w->parent) {
    POINT p = ClientOrigin(w->parent);
    OffsetRect(&r, p.x, p.y);
  }
  return r;
}

RECT ScreenClientRect(const Window* w) {
  RECT r = w->rcClient;
  if (w != s_desktop && w->parent) {
    POINT p = ClientOrigin(w->parent);
    OffsetRect(&r, p.x, p.y);
  }
  return r;
}

// Frees the records in the graveyard that no CallProc is still using. A window that was destroyed
// inside its own procedure stays until that call has returned and a later purge finds its count at
// zero.
void PurgeDeadWindows() {
  auto& g = Graveyard();
  g.erase(std::remove_if(g.begin(), g.end(),
                         [](const std::unique_ptr<Window>& w) { return w->inCall == 0; }),
          g.end());
}

// Runs a window procedure and counts the call in w->inCall, nested calls included. The count is
// what keeps the record alive when the procedure destroys its own window: w is still written to
// after proc returns.
LRESULT CallProc(Window* w, WNDPROC proc, UINT msg, WPARAM wp, LPARAM lp) {
  if (!proc) return 0;
  ++w->inCall;
  LRESULT r = proc(w->handle, msg, wp, lp);
  --w->inCall;
  return r;
}

void SetZOrder(Window* w, HWND after) {
  Window* parent = w->parent;
  if (!parent) return;
  // The topmost flag is changed before the insertion, since TopInsertIndex reads it to choose the
  // group. Child windows never gain or lose it here.
  if (after == HWND_TOPMOST && parent == s_desktop) w->exStyle |= WS_EX_TOPMOST;
  if (after == HWND_NOTOPMOST && parent == s_desktop) w->exStyle &= ~DWORD(WS_EX_TOPMOST);
  UnlinkFromParent(w);
  auto& c = parent->children;
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    c.insert(c.begin() + long(TopInsertIndex(parent, w)), w);
    return;
  }
  if (after == HWND_BOTTOM) {
    c.push_back(w);
    return;
  }
  // Places w directly below the window given: in [A, B, C], moving C after A gives [A, C, B]. As w
  // has been unlinked already, naming w itself finds nothing, like a dead handle or a window with
  // another parent, and w then goes to the top of its group.
  Window* a = Win(after);
  auto it = a ? std::find(c.begin(), c.end(), a) : c.end();
  if (it == c.end()) {
    c.insert(c.begin() + long(TopInsertIndex(parent, w)), w);
    return;
  }
  c.insert(it + 1, w);
}

void ResetWindows() {
  // Only for tests that start over: every window goes, without messages.
  Table().Clear();
  Graveyard().clear();
  s_desktop = nullptr;
  s_cascade = 0;
}

}  // namespace platform::user

using namespace platform::user;

namespace {

bool SetWindowPosImpl(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags);

void DestroyImpl(Window* w);

}  // namespace

WINAPI_BEGIN

// ---------------------------------------------------------------------------
// CreateWindowEx.

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parentHandle, HMENU menu, HINSTANCE instance,
                    LPVOID param) {
  // Must come before FindClass, because making the desktop also registers the system classes that
  // className may name.
  Window* desktop = Desktop();
  WndClass* cls = FindClass(className, instance);
  if (!cls) return 0;
  Window* parent = desktop;
  HWND owner = 0;
  bool child = (style & WS_CHILD) && !(style & WS_POPUP);
  if (child) {
    parent = Win(parentHandle);
    if (!parent) return 0;
  } else if (parentHandle) {
    // WS_POPUP with WS_CHILD is accepted as an owned pop-up; the owner is the
    // top-level ancestor of the window given.
    Window* o = Win(parentHandle);
    if (!o) return 0;
    // The desktop as parentHandle means no owner. Any other window is replaced by its top-level
    // ancestor, so owners are always top-level windows at creation.
    if (o != desktop) owner = TopLevelOf(o)->handle;
    if (style & WS_CHILD) style &= ~DWORD(WS_CHILD);
  }

  // Default positions and sizes for overlapped windows; elsewhere they mean 0.
  bool overlapped = !(style & (WS_POPUP | WS_CHILD));
  int16_t sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
  // Compared in 16 bits, so the default is recognised whether or not the caller's value was
  // sign-extended. A default x overrides y as well, whatever was passed for it.
  if (int16_t(x) == CW_USEDEFAULT) {
    if (overlapped) {
      // Each default window goes one caption and frame further down and right than the last. With
      // a step of 24 they land at 0, 24 and so on up to 168, and the ninth is back at 0.
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      x = y = (s_cascade++ % 8) * step;
    } else {
      x = y = 0;
    }
  }
  if (int16_t(cx) == CW_USEDEFAULT) {
    if (overlapped) {
      // Three quarters of the screen each way: 480x360 on a 640x480 screen. A default cx decides
      // cy too.
      cx = sx * 3 / 4;
      cy = sy * 3 / 4;
    } else {
      cx = cy = 0;
    }
  }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  if (!(style & WS_CHILD) && !(style & WS_POPUP)) style |= WS_CLIPSIBLINGS | WS_CAPTION;

  // This one structure goes to the CBT hook, WM_NCCREATE and WM_CREATE. Its style still has the
  // visible, minimised and maximised bits that the window itself does not get yet.
  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = child ? parent->handle : owner;
  cs.x = Clamp16(x);
  cs.y = Clamp16(y);
  cs.cx = Clamp16(cx);
  cs.cy = Clamp16(cy);
  cs.style = LONG(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  auto holder = std::make_unique<Window>();
  Window* w = holder.get();
  w->cls = cls;
  // The window starts hidden and in its normal state. ShowWindow applies the three bits at the
  // end; if WS_VISIBLE were set already, it would take the window as shown and send no
  // WM_SHOWWINDOW.
  w->style = style & ~DWORD(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->parent = parent;
  w->owner = owner;
  w->proc = cls->proc;
  w->instance = instance;
  w->extra.assign(size_t(cls->wndExtra), 0);
  // Remembers a menu loaded here from the class, so that the early failures can destroy it. The
  // caller's own menu is left alone on those paths.
  HMENU classMenu = 0;
  // The menu argument has two meanings: for a child it is the control's id, for other windows a
  // real menu.
  if (child) {
    w->id = menu;
  } else {
    // Without a menu of its own a window takes its class's, from the module
    // that registered the class.
    if (!menu && (cls->menuId || !cls->menuName.empty()))
      menu = classMenu = LoadMenu(
          cls->instance, cls->menuId ? MAKEINTRESOURCE(cls->menuId) : cls->menuName.c_str());
    w->menu = menu;
    cs.hMenu = menu;
  }
  w->rcWindow = RECT{cs.x, cs.y, Clamp16(cs.x + cs.cx), Clamp16(cs.y + cs.cy)};
  w->rcClient = w->rcWindow;
  w->handle = Table().Add(std::move(holder));
  if (!w->handle) {
    if (classMenu) DestroyMenu(classMenu);
    return 0;
  }
  ++cls->windows;

  // The CBT hook may refuse the window before anything is sent to it.
  if (HasHook(WH_CBT)) {
    CBT_CREATEWND cbt{&cs, child ? HWND_BOTTOM : HWND_TOP};
    // A non-zero answer refuses the window. It has a handle by now but is not in its parent's list
    // and has received no message, so taking back the class count and the table entry is enough,
    // and DestroyImpl is not needed.
    if (CallHook(WH_CBT, HCBT_CREATEWND, w->handle, LPARAM(&cbt))) {
      --cls->windows;
      Table().Remove(w->handle);
      if (classMenu) DestroyMenu(classMenu);
      return 0;
    }
  }

  // Into the z-order: a child below its siblings (tab order is creation
  // order), a top-level window on top.
  if (child)
    parent->children.push_back(w);
  else
    parent->children.insert(parent->children.begin() + long(TopInsertIndex(parent, w)), w);

  // A copy of the handle, to check after each message below: the receiver may destroy the window,
  // and then 0 has to be returned without going on to use it.
  HWND hwnd = w->handle;
  // Only framed or captioned top-level windows are limited, and only by the maximum tracking size:
  // a request for 1000 with a limit of 648 gives 648. The creation structure keeps the size that
  // was asked for.
  if (!child && (style & (WS_THICKFRAME | WS_CAPTION))) {
    MINMAXINFO mmi;
    FillMinMax(w, mmi);
    Send(w, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    if (!Win(hwnd)) return 0;
    int wcx = std::min<int>(cs.cx, mmi.ptMaxTrackSize.x);
    int wcy = std::min<int>(cs.cy, mmi.ptMaxTrackSize.y);
    w->rcWindow.right = Clamp16(w->rcWindow.left + wcx);
    w->rcWindow.bottom = Clamp16(w->rcWindow.top + wcy);
  }
  // Zero from WM_NCCREATE refuses the window. As created is still false, DestroyImpl then tidies
  // up without sending WM_DESTROY, WM_NCDESTROY or a notice to the parent.
  if (!Send(w, WM_NCCREATE, 0, LPARAM(&cs)) || !Win(hwnd)) {
    if (Win(hwnd)) DestroyImpl(w);
    return 0;
  }
  // Set before WM_CREATE, so that a window refused there with -1 does get WM_DESTROY and
  // WM_NCDESTROY and can release what it set up in WM_NCCREATE.
  w->created = true;
  w->rcClient = ClientFor(w, w->rcWindow);
  if (!Win(hwnd)) return 0;
  if (Send(w, WM_CREATE, 0, LPARAM(&cs)) == -1 || !Win(hwnd)) {
    if (Win(hwnd)) DestroyImpl(w);
    return 0;
  }
  // The first size and position, as if the window had just been placed.
  Send(w, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top));
  if (!Win(hwnd)) return 0;
  Send(w, WM_MOVE, 0, MAKELPARAM(w->rcClient.left, w->rcClient.top));
  if (!Win(hwnd)) return 0;
  SendParentNotify(w, WM_CREATE);
  if (!Win(hwnd)) return 0;
  if (style & WS_MINIMIZE)
    ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE)
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  // The style argument says what was asked for, w->style what is so now. The window is not shown
  // again if its own handlers or the minimise or maximise step have already done so. A child
  // appears without being activated.
  if (Win(hwnd) && (style & WS_VISIBLE) && !(w->style & WS_VISIBLE))
    ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
  return Win(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, cx, cy, parent, menu, instance,
                        param);
}

// ---------------------------------------------------------------------------
// DestroyWindow.

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Win(hwnd);
  // The destroying test turns away a second DestroyWindow made from a handler while the first is
  // under way, which would otherwise run the teardown twice.
  if (!w || w == Desktop() || w->destroying) return FALSE;
  if (HasHook(WH_CBT) && CallHook(WH_CBT, HCBT_DESTROYWND, hwnd, 0)) return FALSE;
  DestroyImpl(w);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Positions.

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Win(hwnd);
  if (!w || w == Desktop()) return FALSE;
  return SetWindowPosImpl(w, after, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, 0, x, y, cx, cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void BringWindowToTop(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w || w == Desktop()) return;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | (IsTopLevel(w) ? 0 : SWP_NOACTIVATE));
}

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) return 0;
  auto d = std::make_unique<DeferList>();
  // count is only a hint for reserving space, capped at 256; the list grows past it if more
  // windows are added.
  d->entries.reserve(size_t(std::min(count, 256)));
  return DeferTable().Add(std::move(d));
}

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  DeferList* d = DeferTable().Get(dwp);
  if (!d) return 0;
  // Any failure discards the whole list, earlier entries included, and the handle is no longer
  // valid. The caller must stop there and not call EndDeferWindowPos with it.
  if (!Win(hwnd) || d->entries.size() >= 4096) {
    DeferTable().Remove(dwp);
    return 0;
  }
  // Merging keeps what each call asks for. If the first moves with SWP_NOSIZE and the second sizes
  // with SWP_NOMOVE, the entry ends up doing both. Of the second call's other flags only show,
  // hide and frame-changed are added.
  for (auto& e : d->entries) {
    if (e.hwnd == hwnd) {
      // A second entry for the same window merges into the first.
      if (!(flags & SWP_NOMOVE)) {
        e.x = Clamp16(x);
        e.y = Clamp16(y);
        e.flags &= ~UINT(SWP_NOMOVE);
      }
      if (!(flags & SWP_NOSIZE)) {
        e.cx = Clamp16(cx);
        e.cy = Clamp16(cy);
        e.flags &= ~UINT(SWP_NOSIZE);
      }
      if (!(flags & SWP_NOZORDER)) {
        e.hwndInsertAfter = after;
        e.flags &= ~UINT(SWP_NOZORDER);
      }
      e.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED);
      return dwp;
    }
  }
  d->entries.push_back(
      WINDOWPOS{hwnd, after, Clamp16(x), Clamp16(y), Clamp16(cx), Clamp16(cy), flags});
  return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp) {
  // Taken out of the table first, so the handle is dead before any window is moved and a handler
  // cannot add to the list while it is being walked. A window that has gone makes the result
  // FALSE, but the others are still placed.
  std::unique_ptr<DeferList> d = DeferTable().Remove(dwp);
  if (!d) return FALSE;
  BOOL ok = TRUE;
  for (auto& e : d->entries) {
    Window* w = Win(e.hwnd);
    if (!w) {
      ok = FALSE;
      continue;
    }
    if (!SetWindowPosImpl(w, e.hwndInsertAfter, e.x, e.y, e.cx, e.cy, e.flags)) ok = FALSE;
  }
  return ok;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Win(hwnd);
  if (!w || w == Desktop()) return FALSE;
  // The result of ShowWindow is this earlier state of the window's own flag, not whether the call
  // succeeded.
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool child = !IsTopLevel(w);
  // Makes the window visible where it is. WM_SHOWWINDOW is sent only if it was hidden, and a child
  // or an inactive show leaves the z-order and activation untouched.
  auto show = [&](bool activate) {
    if (!(w->style & WS_VISIBLE)) {
      Send(w, WM_SHOWWINDOW, TRUE, 0);
      if (!Win(hwnd)) return;
    }
    UINT f = SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW;
    if (!activate || child) f |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPosImpl(w, HWND_TOP, 0, 0, 0, 0, f);
  };
  // Changes between the normal, minimised and maximised states: setStyle is the new state bit, or
  // 0 for normal, and r the rectangle to take. A CBT hook can refuse the change before anything is
  // altered.
  auto place = [&](const RECT& r, DWORD setStyle, bool activate) {
    if (HasHook(WH_CBT) && CallHook(WH_CBT, HCBT_MINMAX, hwnd, cmd)) return;
    // The normal rectangle is saved only when leaving the normal state. A maximised window that is
    // then minimised keeps its original rectangle, not the maximised one.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->rcNormal = w->rcWindow;
    // The new state goes in before the window is placed, so that the WM_NCCALCSIZE sent from
    // SetWindowPosImpl computes the client area for the new state.
    w->style = (w->style & ~DWORD(WS_MINIMIZE | WS_MAXIMIZE)) | setStyle;
    if (!(w->style & WS_VISIBLE)) {
      Send(w, WM_SHOWWINDOW, TRUE, 0);
      if (!Win(hwnd)) return;
    }
    UINT f = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
    if (!activate || child) f |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPosImpl(w, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, f);
  };
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      Send(w, WM_SHOWWINDOW, FALSE, 0);
      if (Win(hwnd))
        SetWindowPosImpl(w, 0, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
      if (w->style & WS_MINIMIZE) {
        show(cmd == SW_SHOWMINIMIZED);
        return wasVisible;
      }
      // Icons line up along the bottom of the parent's client area.
      RECT pc = w->parent->rcClient;
      // The position follows from the number of siblings already minimised. With a spacing of 75
      // each way and a parent 480 high, the first icon is at (20, 413) and the second at (95,
      // 413).
      int16_t ch = pc.bottom - pc.top;
      int n = 0;
      for (Window* s : w->parent->children)
        if (s != w && (s->style & WS_MINIMIZE)) ++n;
      int16_t ix = int16_t(n * GetSystemMetrics(SM_CXICONSPACING) + 20);
      int16_t iy = int16_t(ch - GetSystemMetrics(SM_CYICONSPACING) + 8);
      RECT r{ix, iy, int16_t(ix + GetSystemMetrics(SM_CXICON)),
             int16_t(iy + GetSystemMetrics(SM_CYICON))};
      place(r, WS_MINIMIZE, cmd == SW_SHOWMINIMIZED);
      // The focus would otherwise stay on a child that the minimised window no longer shows, so it
      // moves up to the window itself.
      if (Win(hwnd) && cmd == SW_MINIMIZE && GetFocus() && IsChild(hwnd, GetFocus()))
        SetFocus(hwnd);
      return wasVisible;
    }
    case SW_SHOWMAXIMIZED: {
      MINMAXINFO mmi;
      FillMinMax(w, mmi);
      Send(w, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
      if (!Win(hwnd)) return wasVisible;
      RECT r{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y,
             Clamp16(mmi.ptMaxPosition.x + mmi.ptMaxSize.x),
             Clamp16(mmi.ptMaxPosition.y + mmi.ptMaxSize.y)};
      place(r, WS_MAXIMIZE, true);
      return wasVisible;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        // place receives a reference to rcNormal itself. That works because it overwrites rcNormal
        // only when the window is in the normal state, which is ruled out here.
        place(w->rcNormal, 0, cmd != SW_SHOWNOACTIVATE);
        return wasVisible;
      }
      show(cmd != SW_SHOWNOACTIVATE);
      return wasVisible;
    case SW_SHOW:
      show(true);
      return wasVisible;
    case SW_SHOWNA:
      show(false);
      return wasVisible;
    default:
      return wasVisible;
  }
}

BOOL OpenIcon(HWND hwnd) {
  if (!IsIconic(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

void CloseWindow(HWND hwnd) {
  if (Win(hwnd)) ShowWindow(hwnd, SW_MINIMIZE);
}

BOOL GetWindowPlacement(HWND hwnd, LPWINDOWPLACEMENT p) {
  Window* w = Win(hwnd);
  if (!w || !p) return FALSE;
  p->length = sizeof(WINDOWPLACEMENT);
  p->flags = 0;
  // Hidden is tested first, so a hidden window reports SW_HIDE even when it is also minimised or
  // maximised.
  p->showCmd = !(w->style & WS_VISIBLE)   ? SW_HIDE
               : (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
               : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                          : SW_SHOWNORMAL;
  p->ptMinPosition = POINT{-1, -1};
  p->ptMaxPosition = POINT{-1, -1};
  p->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->rcNormal : w->rcWindow;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* p) {
  Window* w = Win(hwnd);
  if (!w || !p) return FALSE;
  const RECT& r = p->rcNormalPosition;
  // A minimised or maximised window is not moved now; the rectangle is stored for its next
  // restore, which may be the ShowWindow call just below. Of the structure only rcNormalPosition
  // and showCmd are read.
  if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
    w->rcNormal = r;
  else
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, p->showCmd);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Rectangles and coordinates.

void GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Win(hwnd);
  if (!rect) return;
  *rect = w ? ScreenWindowRect(w) : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Win(hwnd);
  if (!rect) return;
  if (!w) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  *rect = RECT{0, 0, int16_t(std::max(0, w->rcClient.right - w->rcClient.left)),
               int16_t(std::max(0, w->rcClient.bottom - w->rcClient.top))};
}

void ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = Win(hwnd);
  if (!w || !pt) return;
  POINT o = ClientOrigin(w);
  pt->x = Clamp16(pt->x + o.x);
  pt->y = Clamp16(pt->y + o.y);
}

void ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = Win(hwnd);
  if (!w || !pt) return;
  POINT o = ClientOrigin(w);
  pt->x = Clamp16(pt->x - o.x);
  pt->y = Clamp16(pt->y - o.y);
}

// Converts from one client area to another by way of the screen. A handle of 0 has the origin (0,
// 0) and so stands for the screen. From origin (114, 140) to origin (50, 60), the point (5, 5)
// becomes (69, 85).
void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  if (!points) return;
  POINT a{0, 0}, b{0, 0};
  if (Window* f = Win(from)) a = ClientOrigin(f);
  if (Window* t = Win(to)) b = ClientOrigin(t);
  for (UINT i = 0; i < count; ++i) {
    points[i].x = Clamp16(points[i].x + a.x - b.x);
    points[i].y = Clamp16(points[i].y + a.y - b.y);
  }
}

void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return;
  RECT probe{0, 0, 200, 200};
  // Measures the frame on a trial rectangle and adds it around rect. If the trial client area is
  // (4, 24, 196, 196), then (0, 0, 100, 50) grows to (-4, -24, 104, 54). The scroll bar styles are
  // masked out, so the result leaves no room for scroll bars.
  RECT c = NcCalcClient(probe, style & ~DWORD(WS_VSCROLL | WS_HSCROLL), exStyle, menu != 0,
                        (style & WS_CHILD) != 0);
  rect->left = Clamp16(rect->left - c.left);
  rect->top = Clamp16(rect->top - c.top);
  rect->right = Clamp16(rect->right + (probe.right - c.right));
  rect->bottom = Clamp16(rect->bottom + (probe.bottom - c.bottom));
}

void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  AdjustWindowRectEx(rect, style, menu, 0);
}

// ---------------------------------------------------------------------------
// The tree.

BOOL IsWindow(HWND hwnd) {
  // Still true while the window handles WM_DESTROY and WM_NCDESTROY; the handle leaves the table
  // only near the end of DestroyImpl.
  return Win(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && IsVisibleChain(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && IsEnabledWin(w);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  // No change means no WM_ENABLE. Here as below, the result is whether the window was disabled
  // before the call.
  if (bool(enable) == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~DWORD(WS_DISABLED);
  } else {
    w->style |= WS_DISABLED;
    HWND focus = GetFocus();
    // A disabled window must not go on receiving input: the focus is dropped if it is on the
    // window or anywhere inside it, the capture only if the window itself holds it.
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(0);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  Send(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = Win(parent);
  Window* w = Win(hwnd);
  if (!p || !w) return FALSE;
  // Starts at the parent, so a window is not its own child, and stops before the desktop, so the
  // answer is FALSE when the desktop is given as parent.
  for (Window* a = w->parent; a && a != Desktop(); a = a->parent)
    if (a == p) return TRUE;
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

HWND GetParent(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w || w == Desktop()) return 0;
  // For a top-level window the answer is its owner, not the desktop, and 0 if the owner is missing
  // or gone.
  if (IsTopLevel(w)) return Win(w->owner) ? w->owner : 0;
  return w->parent->handle;
}

HWND SetParent(HWND hwnd, HWND parentHandle) {
  Window* w = Win(hwnd);
  Window* d = Desktop();
  if (!w || w == d) return 0;
  Window* np = parentHandle ? Win(parentHandle) : d;
  if (!np) return 0;
  // Without this check the parent links could form a ring, and the walks that climb them would
  // never end.
  for (Window* a = np; a; a = a->parent)
    if (a == w) return 0;  // a window cannot go inside itself
  Window* old = w->parent;
  HWND oldHandle = old == d ? 0 : old->handle;
  if (!(w->style & WS_CHILD) && old == d) {
    // A pop-up or overlapped window stays a top-level window: the window given becomes its
    // owner (that window's top-level ancestor, as at its creation), not a parent that would
    // clip it. Given the desktop, it keeps the owner it has.
    HWND oldOwner = Win(w->owner) ? w->owner : 0;
    if (np == d) return oldOwner;
    Window* top = TopLevelOf(np);
    for (Window* o = top; o; o = Win(o->owner))
      if (o == w) return 0;  // a window cannot come to own itself
    w->owner = top->handle;
    return oldOwner;
  }
  if (np == old) return oldHandle;
  // Visibility and the screen area must be read before the links change; afterwards both would be
  // worked out from the new parent.
  bool visible = IsVisibleChain(w);
  RECT before = ScreenWindowRect(w);
  UnlinkFromParent(w);
  w->parent = np;
  if (np == d) {
    np->children.insert(np->children.begin() + long(TopInsertIndex(np, w)), w);
  } else {
    // Goes to the top among its new siblings. rcWindow is not changed, so the window keeps the
    // same offset, now measured from the new parent. A window inside another has no owner.
    np->children.insert(np->children.begin(), w);
    w->owner = 0;
  }
  if (visible) ExposeScreenArea(before, w);
  if (IsVisibleChain(w)) {
    InvalidateWin(w, nullptr, true, true);
    InvalidateNc(w);
  }
  return oldHandle;
}

HWND GetDesktopWindow(void) {
  return Desktop()->handle;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front()->handle;
  if (cmd == GW_OWNER) return IsTopLevel(w) && Win(w->owner) ? w->owner : 0;
  // The desktop has no siblings; only the child and owner queries above apply to it.
  if (!w->parent) return 0;
  auto& sib = w->parent->children;
  auto it = std::find(sib.begin(), sib.end(), w);
  if (it == sib.end()) return 0;
  switch (cmd) {
    case GW_HWNDFIRST:
      return sib.front()->handle;
    case GW_HWNDLAST:
      return sib.back()->handle;
    case GW_HWNDNEXT:
      return (it + 1) == sib.end() ? 0 : (*(it + 1))->handle;
    case GW_HWNDPREV:
      return it == sib.begin() ? 0 : (*(it - 1))->handle;
    default:
      return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  Window* w = hwnd ? Win(hwnd) : Desktop();
  if (!w || w->children.empty()) return 0;
  return w->children.front()->handle;
}

HWND GetNextWindow(HWND hwnd, UINT cmd) {
  if (cmd != GW_HWNDNEXT && cmd != GW_HWNDPREV) return 0;
  return GetWindow(hwnd, cmd);
}

HWND GetLastActivePopup(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  HWND active = GetActiveWindow();
  Window* a = Win(active);
  // Recognises only the active window, and only if hwnd owns it directly; otherwise hwnd itself is
  // the answer.
  if (a && a != w && a->owner == hwnd) return active;
  return hwnd;
}

BOOL EnumChildWindows(HWND parentHandle, WNDENUMPROC proc, LPARAM lParam) {
  Window* p = Win(parentHandle);
  if (!p || !proc) return FALSE;
  // All handles are gathered before the first callback, since the callback may destroy or move
  // windows while it runs. Those that have gone by their turn are skipped, and those created
  // meanwhile are not reported.
  std::vector<HWND> list;
  std::vector<Window*> stack;
  // Depth first, each window ahead of its own children and siblings from the top down. The lambda
  // gets itself as an argument because it cannot call itself by name.
  auto walk = [&](auto&& self, Window* w) -> void {
    for (Window* c : w->children) {
      list.push_back(c->handle);
      self(self, c);
    }
  };
  walk(walk, p);
  for (HWND h : list) {
    if (!Win(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  for (Window* c : Desktop()->children) list.push_back(c->handle);
  for (HWND h : list) {
    if (!Win(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam) {
  (void)task;
  return EnumWindows(proc, lParam);
}

HTASK GetWindowTask(HWND hwnd) {
  return Win(hwnd) ? GetCurrentTask() : 0;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  WndClass* cls = nullptr;
  if (className) {
    cls = FindClass(className, 0);
    if (!cls) return 0;
  }
  std::string title = windowName ? Fold(windowName) : std::string();
  for (Window* c : Desktop()->children) {
    // Classes are compared by folded name, not by pointer, so a class of the same name registered
    // by another module matches too. A null class name or title matches everything, and the search
    // runs from the top of the z-order down.
    if (cls && c->cls->folded != cls->folded) continue;
    if (windowName && Fold(c->text.c_str()) != title) continue;
    return c->handle;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Text.

void SetWindowText(HWND hwnd, LPCSTR text) {
  Window* w = Win(hwnd);
  if (!w) return;
  Send(w, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Win(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // Ends the string up front, so the caller gets an empty text if the window's procedure writes
  // nothing.
  buffer[0] = 0;
  return int(Send(w, WM_GETTEXT, WPARAM(std::min(size, 0xFFFF)), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  return int(Send(w, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------------------------
// Window words and longs.

WORD GetWindowWord(HWND hwnd, int offset) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  switch (offset) {
    case GWW_HINSTANCE:
      return w->instance;
    case GWW_HWNDPARENT:
      return GetParent(hwnd);
    case GWW_ID:
      return WORD(w->id);
    default:
      break;
  }
  // The whole word must lie in the extra bytes: with 4 of them, offsets 0 to 2 are valid and 3 is
  // not, as 3 + 2 exceeds 4. Negative offsets are caught before the cast to size_t would make them
  // huge. memcpy copes with odd offsets.
  if (offset < 0 || size_t(offset) + 2 > w->extra.size()) return 0;
  WORD v;
  memcpy(&v, w->extra.data() + offset, 2);
  return v;
}

WORD SetWindowWord(HWND hwnd, int offset, WORD value) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  WORD old = GetWindowWord(hwnd, offset);
  switch (offset) {
    case GWW_HINSTANCE:
      w->instance = value;
      return old;
    case GWW_ID:
      w->id = value;
      return old;
    case GWW_HWNDPARENT:
      // Changes the owner of a top-level window. For a child nothing happens; SetParent is what
      // moves it.
      if (IsTopLevel(w)) w->owner = value;
      return old;
    default:
      break;
  }
  if (offset < 0 || size_t(offset) + 2 > w->extra.size()) return 0;
  memcpy(w->extra.data() + offset, &value, 2);
  return old;
}

LONG GetWindowLong(HWND hwnd, int offset) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  switch (offset) {
    case GWL_STYLE:
      return LONG(w->style);
    case GWL_EXSTYLE:
      return LONG(w->exStyle);
    case GWL_WNDPROC:
      return 0;  // a pointer: GetWindowPtr reads it
    default:
      break;
  }
  // The other negative offsets, such as the id and the instance, are kept as words and answered by
  // GetWindowWord.
  if (offset < 0) return GetWindowWord(hwnd, offset);
  if (size_t(offset) + 4 > w->extra.size()) return 0;
  LONG v;
  memcpy(&v, w->extra.data() + offset, 4);
  return v;
}

LONG SetWindowLong(HWND hwnd, int offset, LONG value) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, offset);
  switch (offset) {
    case GWL_STYLE:
      // Only stores the bits: no message, no repaint and no new client area. To have a changed
      // frame take effect, follow up with SetWindowPos and SWP_FRAMECHANGED, which sends
      // WM_NCCALCSIZE.
      w->style = DWORD(value);
      return old;
    case GWL_EXSTYLE:
      w->exStyle = DWORD(value);
      return old;
    case GWL_WNDPROC:
      return 0;
    default:
      break;
  }
  if (offset < 0) return SetWindowWord(hwnd, offset, WORD(value));
  if (size_t(offset) + 4 > w->extra.size()) return 0;
  memcpy(w->extra.data() + offset, &value, 4);
  return old;
}

LONG_PTR GetWindowPtr(HWND hwnd, int offset) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  if (offset == GWL_WNDPROC) return LONG_PTR(w->proc);
  // A pointer takes sizeof(LONG_PTR) extra bytes, 8 in a 64-bit build, so a class that stores one
  // must reserve that many.
  if (offset < 0 || size_t(offset) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  LONG_PTR v;
  memcpy(&v, w->extra.data() + offset, sizeof v);
  return v;
}

LONG_PTR SetWindowPtr(HWND hwnd, int offset, LONG_PTR value) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowPtr(hwnd, offset);
  if (offset == GWL_WNDPROC) {
    // Zero is refused, so the procedure in place stays and the window does not go silent.
    if (!value) return 0;
    w->proc = reinterpret_cast<WNDPROC>(value);
    return old;
  }
  if (offset < 0 || size_t(offset) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  memcpy(w->extra.data() + offset, &value, sizeof value);
  return old;
}

// ---------------------------------------------------------------------------
// Properties: names are compared case-insensitively; an atom names itself.

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = Win(hwnd);
  if (!w || !name) return FALSE;
  // An atom becomes "#" and its number, for instance "#49152", which lets atoms and folded strings
  // share one list of keys.
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : Fold(name);
  for (auto& p : w->props)
    if (p.first == key) {
      p.second = data;
      return TRUE;
    }
  w->props.emplace_back(key, data);
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
  Window* w = Win(hwnd);
  if (!w || !name) return 0;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : Fold(name);
  for (auto& p : w->props)
    if (p.first == key) return p.second;
  return 0;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  Window* w = Win(hwnd);
  if (!w || !name) return 0;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : Fold(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (it->first == key) {
      // The stored handle is given back and not freed; whatever it refers to remains the caller's
      // to release.
      HANDLE h = it->second;
      w->props.erase(it);
      return h;
    }
  return 0;
}

int EnumProps(HWND hwnd, PROPENUMPROC proc) {
  Window* w = Win(hwnd);
  if (!w || !proc) return -1;
  // Works on a copy, so the callback may add or remove properties. One removed during the walk is
  // still reported. The result is the callback's last value, or -1 if there was nothing to call it
  // for.
  auto props = w->props;
  int last = -1;
  for (auto& p : props) {
    last = proc(hwnd, p.first.c_str(), p.second);
    if (!last) break;
  }
  return last;
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  (void)invert;
  return hwnd == GetActiveWindow();
}

WINAPI_END

namespace {

// The common path for placing, stacking, showing and hiding. The window first gets to amend the
// request, then its client area is computed, then the state changes, then come repainting, focus
// and activation, and last WM_WINDOWPOSCHANGED. False means that the window was destroyed by one
// of the messages on the way.
bool SetWindowPosImpl(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  HWND hwnd = w->handle;
  WINDOWPOS wp{hwnd, after, Clamp16(x), Clamp16(y), Clamp16(cx), Clamp16(cy), flags};
  const RECT oldWin = w->rcWindow, oldClient = w->rcClient;
  // With SWP_NOMOVE or SWP_NOSIZE the caller's numbers are meaningless, so the present ones are
  // put in. The handler of WM_WINDOWPOSCHANGING and the comparisons below then see real values.
  if (flags & SWP_NOMOVE) {
    wp.x = oldWin.left;
    wp.y = oldWin.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = int16_t(oldWin.right - oldWin.left);
    wp.cy = int16_t(oldWin.bottom - oldWin.top);
  }
  bool wasVisibleSelf = (w->style & WS_VISIBLE) != 0;
  // Showing a visible window or hiding a hidden one is dropped, so from here on these flags mean
  // an actual change.
  if ((wp.flags & SWP_SHOWWINDOW) && wasVisibleSelf) wp.flags &= ~UINT(SWP_SHOWWINDOW);
  if ((wp.flags & SWP_HIDEWINDOW) && !wasVisibleSelf) wp.flags &= ~UINT(SWP_HIDEWINDOW);

  // The window may edit the position, size, order and flags. From here on wp is what counts, not
  // the arguments, and the size has to be checked again for negative values.
  Send(w, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
  if (!Win(hwnd)) return false;
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;

  RECT newWin{wp.x, wp.y, Clamp16(wp.x + wp.cx), Clamp16(wp.y + wp.cy)};
  bool sized = (newWin.right - newWin.left) != (oldWin.right - oldWin.left) ||
               (newWin.bottom - newWin.top) != (oldWin.bottom - oldWin.top);
  bool moved = newWin.left != oldWin.left || newWin.top != oldWin.top;
  RECT newClient = oldClient;
  if (sized || moved || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    // On the way in: the new window rectangle, the old one and the old client area. The window
    // replaces the first with its new client area.
    p.rgrc[0] = newWin;
    p.rgrc[1] = oldWin;
    p.rgrc[2] = oldClient;
    p.lppos = &wp;
    Send(w, WM_NCCALCSIZE, TRUE, LPARAM(&p));
    if (!Win(hwnd)) return false;
    newClient = p.rgrc[0];
  }
  bool clientSized = (newClient.right - newClient.left) != (oldClient.right - oldClient.left) ||
                     (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
  bool clientMoved = newClient.left != oldClient.left || newClient.top != oldClient.top;

  // Taken before the rectangles, order and style change, to know what was on the screen and where.
  bool wasVisible = IsVisibleChain(w);
  RECT oldScreen = ScreenWindowRect(w);
  Window* oldAbove = nullptr;
  (void)oldAbove;
  size_t oldIndex = 0;
  if (w->parent) {
    auto& sib = w->parent->children;
    oldIndex = size_t(std::find(sib.begin(), sib.end(), w) - sib.begin());
  }

  w->rcWindow = newWin;
  w->rcClient = newClient;
  if (!(wp.flags & SWP_NOZORDER)) SetZOrder(w, wp.hwndInsertAfter);
  if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (wp.flags & SWP_HIDEWINDOW) w->style &= ~DWORD(WS_VISIBLE);
  size_t newIndex = oldIndex;
  if (w->parent) {
    auto& sib = w->parent->children;
    newIndex = size_t(std::find(sib.begin(), sib.end(), w) - sib.begin());
  }
  bool restacked = newIndex != oldIndex;
  bool nowVisible = IsVisibleChain(w);

  if (!(wp.flags & SWP_NOREDRAW)) {
    // Repaints what the window used to cover, when it has moved, changed size, gone or been
    // restacked. The block after it repaints the window and its frame at the new place.
    if (wasVisible && (moved || sized || !nowVisible || restacked))
      ExposeScreenArea(oldScreen, nowVisible ? w : nullptr);
    if (nowVisible &&
        (moved || sized || (wp.flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || restacked)) {
      InvalidateWin(w, nullptr, true, true);
      InvalidateNc(w);
    }
  }

  if (wp.flags & SWP_HIDEWINDOW) {
    HWND focus = GetFocus();
    // The focus must not stay in a hidden window: a child hands it to its parent, a top-level
    // window gives it up.
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
      Window* p = w->parent;
      SetFocus(IsTopLevel(w) || !p ? 0 : p->handle);
    }
    if (IsTopLevel(w) && GetActiveWindow() == hwnd) OnWindowDestroyed(nullptr);
  }
  // Activation needs a visible top-level window that is being shown or restacked; a plain move
  // with SWP_NOZORDER does not activate.
  if (IsTopLevel(w) && nowVisible && !(wp.flags & SWP_NOACTIVATE) &&
      ((wp.flags & SWP_SHOWWINDOW) || !(wp.flags & SWP_NOZORDER)))
    ActivateWindow(w, false);
  if (!Win(hwnd)) return false;
  // A child placed without SWP_NOACTIVATE is told, so that an MDI child
  // becomes the active one.
  if (!IsTopLevel(w) && nowVisible && !(wp.flags & SWP_NOACTIVATE)) {
    Send(w, WM_CHILDACTIVATE, 0, 0);
    if (!Win(hwnd)) return false;
  }

  // The final flags report what really happened, not what was asked for: a move to the same place
  // is marked SWP_NOMOVE. A changed client area counts as well, even if the outer rectangle is
  // unchanged.
  if (!moved && !clientMoved) wp.flags |= SWP_NOMOVE;
  if (!sized && !clientSized) wp.flags |= SWP_NOSIZE;
  wp.x = newWin.left;
  wp.y = newWin.top;
  wp.cx = int16_t(newWin.right - newWin.left);
  wp.cy = int16_t(newWin.bottom - newWin.top);
  Send(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&wp));
  return Win(hwnd) != nullptr;
}

// Tears a window down: owned windows, WM_DESTROY, children, WM_NCDESTROY, then its resources and
// links. WM_DESTROY thus arrives while the children still exist, and WM_NCDESTROY after they are
// gone. Handlers may re-enter at any message, so windows are listed by handle and looked up again.
void DestroyImpl(Window* w) {
  HWND hwnd = w->handle;
  w->destroying = true;
  Window* d = Desktop();
  bool visible = IsVisibleChain(w);
  RECT area = ScreenWindowRect(w);
  if (w->style & WS_VISIBLE) {
    // Hidden directly, without WM_SHOWWINDOW. Visibility and area were read beforehand, since
    // clearing the flag makes IsVisibleChain false.
    w->style &= ~DWORD(WS_VISIBLE);
    if (visible) ExposeScreenArea(area, nullptr);
  }
  if (w->created) SendParentNotify(w, WM_DESTROY);
  // Windows it owns go first.
  std::vector<HWND> owned;
  for (Window* c : d->children)
    if (c->owner == hwnd && c != w) owned.push_back(c->handle);
  for (HWND h : owned)
    if (Window* o = Win(h))
      if (!o->destroying) DestroyImpl(o);
  ClipboardWindowDestroyed(w);
  OnWindowDestroyed(w);
  if (w->created) Send(w, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND h : kids)
    if (Window* c = Win(h))
      if (!c->destroying) DestroyImpl(c);
  OnWindowDestroyed(w);
  if (w->created) Send(w, WM_NCDESTROY, 0, 0);
  // Done after the last message, so that timers and posted messages which the handlers created on
  // the way out are removed too.
  KillWindowTimers(hwnd);
  RemoveWindowMessages(hwnd);
  CaretWindowDestroyed(hwnd);
  // A window takes its menus with it.
  if (w->sysMenu) DestroyMenu(w->sysMenu);
  // Only a top-level window has a menu here, as a child keeps its number in id. IsMenu guards
  // against a handler having destroyed the menu already.
  if (IsTopLevel(w) && w->menu && IsMenu(w->menu)) DestroyMenu(w->menu);
  w->sysMenu = w->menu = 0;
  ReleaseWindowDCs(w);
  // Anything created during the messages above is an orphan now.
  kids.clear();
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND h : kids)
    if (Window* c = Win(h)) {
      if (!c->destroying) {
        DestroyImpl(c);
      } else {
        // This child's own destruction is still running further up the stack. It is cut loose so
        // that it does not point to a parent about to be freed; its DestroyImpl accepts a null
        // parent when it resumes.
        UnlinkFromParent(c);
        c->parent = nullptr;
      }
    }
  UnlinkFromParent(w);
  // Any window that still names this one as owner loses the link, so no stale handle stays behind.
  for (Window* c : d->children)
    if (c->owner == hwnd) c->owner = 0;
  if (w->cls) --w->cls->windows;
  w->dead = true;
  // From here the handle no longer resolves, but the record lives on in the graveyard for callers
  // still holding w.
  std::unique_ptr<Window> rec = Table().Remove(hwnd);
  if (rec) Graveyard().push_back(std::move(rec));
  // A hook may take itself out while it is told.
  const std::vector<void (*)(uint16_t)> hooks = WindowGoneHooks();
  // The hooks run last and get only the handle, which is already invalid: it serves to find their
  // own data, not to reach the window.
  for (auto hook : hooks) hook(hwnd);
}

}  // namespace
