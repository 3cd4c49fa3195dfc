// Painting: update regions, WM_PAINT/WM_NCPAINT/WM_ERASEBKGND, the window
// device contexts clipped to their visible regions, and scrolling.
//
// Windows paint straight into the desktop surface. A window's visible region
// is its rectangle less what covers it: siblings above it (always for
// top-level windows, with WS_CLIPSIBLINGS for children), the same for each
// ancestor, and its own children when it has WS_CLIPCHILDREN.
#include <algorithm>
#include <map>

#include "platform/display.h"
#include "platform/surface.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/gdi.h"

namespace platform::user {
namespace {

// Keeps each window's pending update region and turns it into paint messages and clipped device
// contexts. Invalidation adds client area to a window and to the children beneath it;
// FindPaintWindow or PaintWindowNow later sends WM_NCPAINT for a marked frame, then the window's
// WM_PAINT follows. BeginPaint takes over the pending region, clears it and returns a DC limited
// to it, and EndPaint gives that DC back. Window and screen DCs are recorded in one table, which
// ReleaseDC, WindowFromDC and ReleaseWindowDCs look up.
struct DCInfo {
  HWND hwnd;
  bool cached;  // made for this GetDC, deleted by ReleaseDC
};
// A screen DC has the window handle 0 here. The entry of an own or class DC stays after ReleaseDC
// and is overwritten when MakeDC hands the DC out again, so a class DC names the window that got
// it last.
std::map<HDC, DCInfo> s_dcs;

RECT ClientBox(const Window* w) {
  // A client rectangle turned inside out counts as empty: left 10 and right 4 give a width of 0,
  // not -6.
  return RECT{0, 0, int16_t(std::max(0, w->rcClient.right - w->rcClient.left)),
              int16_t(std::max(0, w->rcClient.bottom - w->rcClient.top))};
}

HRGN RectRgn(const RECT& r) {
  return CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

void SubtractRect(HRGN rgn, const RECT& r) {
  HRGN t = RectRgn(r);
  CombineRgn(rgn, rgn, t, RGN_DIFF);
  DeleteObject(t);
}

void IntersectWith(HRGN rgn, const RECT& r) {
  HRGN t = RectRgn(r);
  CombineRgn(rgn, rgn, t, RGN_AND);
  DeleteObject(t);
}

// The children list runs from the top of the stack down, so the walk stops at w and leaves the
// siblings below it alone.
void SubtractSiblingsAbove(HRGN rgn, const Window* w) {
  const Window* p = w->parent;
  if (!p) return;
  for (const Window* s : p->children) {
    if (s == w) break;
    if (s->style & WS_VISIBLE) SubtractRect(rgn, ScreenWindowRect(s));
  }
}

// Whether an ancestor of the window was told not to redraw (WM_SETREDRAW FALSE): what lies in
// it is not drawn, as in a hidden window, until it may redraw again.
bool UnderHeldRedraw(const Window* w) {
  // The walk starts at the parent: the window's own redraw flag is left for the caller to test.
  for (const Window* a = w ? w->parent : nullptr; a; a = a->parent)
    if (!a->redraw) return true;
  return false;
}

}  // namespace

// The visible region in screen coordinates of a window's client area or
// whole window.
HRGN VisibleRegion(Window* w, bool whole, bool clipChildren, bool clipSiblings, bool parentClip) {
  Window* d = Desktop();
  // The caller must delete the region returned, also this empty one.
  if (!IsVisibleChain(w) || UnderHeldRedraw(w)) return CreateRectRgn(0, 0, 0, 0);
  RECT base = whole ? ScreenWindowRect(w) : ScreenClientRect(w);
  // With parentClip the region starts from the parent's client area and the walk below starts at
  // the parent, so neither the window's own bounds nor its siblings cut it.
  if (parentClip && w->parent && w->parent != d) base = ScreenClientRect(w->parent);
  HRGN rgn = RectRgn(base);
  // Climbs to the top-level window. At each step the region is cut to the parent's client area and
  // then loses the siblings lying above, so a window covering any ancestor covers w too.
  for (Window* a = parentClip && w->parent && w->parent != d ? w->parent : w; a && a != d;
       a = a->parent) {
    if (a->parent && a->parent != d) IntersectWith(rgn, ScreenClientRect(a->parent));
    // clipSiblings speaks for w alone; ancestors go by their own style.
    if (a->parent == d || (a->style & WS_CLIPSIBLINGS) || (a == w && clipSiblings))
      SubtractSiblingsAbove(rgn, a);
  }
  // The children of a window that holds its redraw are not drawn: they do not clip it.
  if (w == d || (clipChildren && w->redraw))
    for (Window* c : w->children)
      if (c->style & WS_VISIBLE) SubtractRect(rgn, ScreenWindowRect(c));
  return rgn;
}

namespace {

// Picks the window's own DC, its class's DC or a new one, then sets origin and clipping afresh on
// every call, since a kept DC may have served a moved window or another window of the class. A
// whole-window DC is a new one whatever the class style.
HDC MakeDC(Window* w, bool whole, HRGN intersectScreen, DWORD flags) {
  UINT cs = w->cls ? w->cls->style : 0;
  HDC dc = 0;
  bool cached = true;
  if (!whole && (cs & CS_OWNDC)) {
    // Made on first use and kept until ReleaseWindowDCs deletes it.
    if (!w->ownDC) w->ownDC = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc = w->ownDC;
    cached = false;
  } else if (!whole && (cs & CS_CLASSDC)) {
    if (!w->cls->classDC) w->cls->classDC = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc = w->cls->classDC;
    cached = false;
  } else {
    dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  }
  if (!dc) return 0;
  POINT o = whole ? WindowOrigin(w) : ClientOrigin(w);
  platform::SetDCOrigin(dc, o.x, o.y);
  bool clipChildren = (w->style & WS_CLIPCHILDREN) || (flags & DCX_CLIPCHILDREN);
  bool clipSiblings = (w->style & WS_CLIPSIBLINGS) || (flags & DCX_CLIPSIBLINGS);
  bool parentClip = !whole && ((cs & CS_PARENTDC) || (flags & DCX_PARENTCLIP));
  HRGN vis = VisibleRegion(w, whole, clipChildren, clipSiblings, parentClip);
  // Both regions are in screen coordinates. intersectScreen still belongs to the caller, and 0
  // means no further limit.
  if (intersectScreen) CombineRgn(vis, vis, intersectScreen, RGN_AND);
  platform::SetDCVisibleRegion(dc, vis);
  DeleteObject(vis);
  s_dcs[dc] = DCInfo{w->handle, cached};
  return dc;
}

// Sends WM_NCPAINT where the frame was marked for painting.
void NcPaintIfNeeded(Window* w) {
  if (!w->ncPaint) return;
  // Cleared before the message goes out, so that a frame marked again by the handler keeps its new
  // mark.
  w->ncPaint = false;
  if (!IsVisibleChain(w)) return;
  RECT wr = ScreenWindowRect(w), cr = ScreenClientRect(w);
  // Equal rectangles mean the window has no frame to draw.
  if (EqualRect(&wr, &cr)) return;
  Send(w, WM_NCPAINT, 1, 0);
}

// updateBox keeps its old value, so it means something only while hasUpdate is set.
void ClearUpdate(Window* w) {
  if (w->update) DeleteObject(w->update);
  w->update = 0;
  w->hasUpdate = false;
  w->erase = false;
}

// Searches depth first, a parent before its children, so that a parent's background is painted
// before what lies on it. The search itself sends WM_NCPAINT to the marked windows it passes, so
// it can run window procedures.
Window* FindIn(Window* w) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  NcPaintIfNeeded(w);
  if (w->hasUpdate) return w;
  // What lies in a window that holds its redraw waits until it may redraw again.
  if (!w->redraw) return nullptr;
  for (Window* c : w->children)
    if (Window* f = FindIn(c)) return f;
  return nullptr;
}

}  // namespace

// The rectangle is in client coordinates, and null means the whole client area. With children
// false the area still reaches the children, unless the window has WS_CLIPCHILDREN.
void InvalidateWin(Window* w, const RECT* clientRect, bool erase, bool children) {
  if (!w || !IsVisibleChain(w) || !w->redraw) return;
  RECT box = ClientBox(w);
  RECT r = box;
  // A rectangle outside the client area adds nothing to this window, but the walk over the
  // children still goes on.
  if (clientRect && !IntersectRect(&r, clientRect, &box)) r = RECT{0, 0, 0, 0};
  if (!IsRectEmpty(&r)) {
    HRGN add = RectRgn(r);
    if (!w->update) {
      // The window now owns the region; in the other branch it is merged and deleted.
      w->update = add;
    } else {
      CombineRgn(w->update, w->update, add, RGN_OR);
      DeleteObject(add);
    }
    GetRgnBox(w->update, &w->updateBox);
    w->hasUpdate = true;
    // Only ever switched on here: a later call without erase does not cancel an erase already
    // asked for.
    if (erase) w->erase = true;
  }
  if (!children && (w->style & WS_CLIPCHILDREN)) return;
  // The children under the area are painted again after the parent.
  RECT screen = clientRect ? *clientRect : ClientBox(w);
  // The area goes through screen coordinates into each child's own. With the parent's client
  // origin at 100,50, a left edge of 10 becomes 110; for a child whose client origin is at 120,70
  // that is -10, which the child's own call cuts to 0.
  POINT o = ClientOrigin(w);
  OffsetRect(&screen, o.x, o.y);
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    RECT cw = ScreenWindowRect(c), hit;
    if (!IntersectRect(&hit, &cw, &screen)) continue;
    RECT cc = ScreenClientRect(c);
    // Only a child whose window and client rectangles differ has a frame to mark.
    if (!EqualRect(&cw, &cc)) c->ncPaint = true;
    POINT co = ClientOrigin(c);
    OffsetRect(&hit, -co.x, -co.y);
    InvalidateWin(c, &hit, erase, true);
  }
}

// Sets a mark only; WM_NCPAINT goes out at the next search for a paint window, PaintWindowNow or
// BeginPaint.
void InvalidateNc(Window* w) {
  if (w) w->ncPaint = true;
}

// Children keep their own updates. After a partial validation the erase flag stays set for the
// rest.
void ValidateWin(Window* w, const RECT* clientRect) {
  if (!w || !w->hasUpdate) return;
  if (!clientRect) {
    ClearUpdate(w);
    return;
  }
  HRGN sub = RectRgn(*clientRect);
  int kind = CombineRgn(w->update, w->update, sub, RGN_DIFF);
  DeleteObject(sub);
  // An empty result must drop the region altogether, or the window would go on receiving WM_PAINT
  // with nothing to paint.
  if (kind == NULLREGION || kind == ERROR) {
    ClearUpdate(w);
    return;
  }
  GetRgnBox(w->update, &w->updateBox);
}

void ExposeScreenArea(const RECT& screen, Window* except) {
  (void)except;
  Window* d = Desktop();
  InvalidateWin(d, &screen, true, true);
  // Frames of the windows under the area are drawn again too.
  auto mark = [&](auto&& self, Window* w) -> void {
    for (Window* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      RECT cw = ScreenWindowRect(c), hit;
      if (!IntersectRect(&hit, &cw, &screen)) continue;
      c->ncPaint = true;
      self(self, c);
    }
  };
  mark(mark, d);
}

Window* FindPaintWindow(HWND filter) {
  // With a filter only that window is looked at, not its children.
  if (filter) {
    Window* w = Win(filter);
    if (!w) return nullptr;
    NcPaintIfNeeded(w);
    return w->hasUpdate ? w : nullptr;
  }
  return FindIn(Desktop());
}

void ReleaseWindowDCs(Window* w) {
  for (auto it = s_dcs.begin(); it != s_dcs.end();) {
    if (it->second.hwnd == w->handle) {
      // An own DC is recorded as not cached, so it is only dropped from the table here and deleted
      // once below. A class DC just loses its entry, because other windows of the class may use
      // it.
      if (it->second.cached) DeleteDC(it->first);
      it = s_dcs.erase(it);
    } else {
      ++it;
    }
  }
  if (w->ownDC) {
    DeleteDC(w->ownDC);
    w->ownDC = 0;
  }
  ClearUpdate(w);
}

void PaintWindowNow(Window* w) {
  if (!w || UnderHeldRedraw(w)) return;
  HWND hwnd = w->handle;
  NcPaintIfNeeded(w);
  // The WM_NCPAINT handler may have destroyed the window, so the handle is looked up again before
  // w is used.
  if (!Win(hwnd)) return;
  if (w->hasUpdate) Send(w, WM_PAINT, 0, 0);
}

void PresentPaintedNow() {
  Window* desktop = Desktop();
  if (desktop->hasUpdate) PaintWindowNow(desktop);
  platform::Display().Present();
}

void ResetPaint() {
  s_dcs.clear();
}

}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  if (!hwnd) {
    // The screen's DC draws over every window, as tracking feedback does.
    if (platform::ShouldFail(platform::FAULT_SCREEN_DC)) return 0;
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // No visible region is set, and the handle 0 makes WindowFromDC answer 0 for this DC.
    if (dc) s_dcs[dc] = DCInfo{0, true};
    return dc;
  }
  Window* w = Win(hwnd);
  if (!w) return 0;
  HRGN inter = 0;
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    // The region is in the window's client (or window) coordinates.
    inter = CreateRectRgn(0, 0, 0, 0);
    // Works on a copy, so the caller's region is neither moved nor given up.
    CombineRgn(inter, clip, 0, RGN_COPY);
    POINT o = (flags & DCX_WINDOW) ? WindowOrigin(w) : ClientOrigin(w);
    OffsetRgn(inter, o.x, o.y);
    // MakeDC can only intersect, so an exclusion becomes its complement: everything less the
    // region. The region must already be in screen coordinates by then.
    if (flags & DCX_EXCLUDERGN) {
      HRGN all = CreateRectRgn(-32768, -32768, 32767, 32767);
      CombineRgn(inter, all, inter, RGN_DIFF);
      DeleteObject(all);
    }
  }
  HDC dc = MakeDC(w, (flags & DCX_WINDOW) != 0, inter, flags);
  if (inter) DeleteObject(inter);
  return dc;
}

HDC GetDC(HWND hwnd) {
  return GetDCEx(hwnd, 0, 0);
}

HDC GetWindowDC(HWND hwnd) {
  return GetDCEx(hwnd, 0, DCX_WINDOW);
}

int ReleaseDC(HWND hwnd, HDC dc) {
  auto it = s_dcs.find(dc);
  if (it == s_dcs.end()) return 0;
  (void)hwnd;
  // Comes before the cached test, so drawing through own and class DCs is reported as well.
  platform::DesktopChanged();
  // Own and class DCs survive the release, along with their table entries.
  if (it->second.cached) {
    DeleteDC(dc);
    s_dcs.erase(it);
  }
  return 1;
}

HWND WindowFromDC(HDC dc) {
  auto it = s_dcs.find(dc);
  return it == s_dcs.end() ? 0 : it->second.hwnd;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = Win(hwnd);
  if (!w || !ps) return 0;
  // The frame comes before the client area, and its handler may destroy the window, hence the
  // second lookup.
  NcPaintIfNeeded(w);
  if (!Win(hwnd)) return 0;
  HideCaretForPaint(hwnd);
  HRGN area = 0;
  RECT box{0, 0, 0, 0};
  // Must be read before ClearUpdate resets it.
  bool erase = w->erase;
  if (w->hasUpdate && w->update) {
    area = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(area, w->update, 0, RGN_COPY);
    box = w->updateBox;
    POINT o = ClientOrigin(w);
    // MakeDC clips in screen coordinates, while rcPaint keeps the client coordinates held in box.
    OffsetRgn(area, o.x, o.y);
  } else {
    // An empty region, not 0: without an update nothing may be drawn, whereas 0 would open the
    // whole visible area.
    area = CreateRectRgn(0, 0, 0, 0);
  }
  // Cleared before WM_ERASEBKGND is sent, so that anything invalidated during erasing or painting
  // stays pending for another WM_PAINT.
  ClearUpdate(w);
  HDC dc = MakeDC(w, false, area, 0);
  DeleteObject(area);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = box;
  ps->fErase = FALSE;
  // fErase tells the program whether the background is still its job: TRUE when the handler
  // returned 0 or no DC could be made.
  if (erase && dc)
    ps->fErase = Send(w, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  else if (erase)
    ps->fErase = TRUE;
  if (Win(hwnd)) w->inPaint = true;
  return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  Window* w = Win(hwnd);
  if (w) w->inPaint = false;
  // The DC is released even when the window was destroyed while painting, and before the caret
  // comes back.
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  ShowCaretAfterPaint(hwnd);
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = hwnd ? Win(hwnd) : Desktop();
  if (!w) return;
  // Without a window the area of the whole screen is painted again, frames and all windows
  // included.
  if (!hwnd) {
    ExposeScreenArea(rect ? *rect : ScreenWindowRect(w), nullptr);
    return;
  }
  InvalidateWin(w, rect, erase != 0, false);
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window* w = Win(hwnd);
  if (!w) return;
  if (!region) {
    InvalidateWin(w, nullptr, erase != 0, false);
    return;
  }
  RECT box;
  if (GetRgnBox(region, &box) == NULLREGION || box.left >= box.right) return;
  if (!IsVisibleChain(w) || !w->redraw) return;
  // The window may keep this region, so it is a copy of the caller's, cut to the client area.
  HRGN add = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(add, region, 0, RGN_COPY);
  RECT cb = RECT{0, 0, int16_t(w->rcClient.right - w->rcClient.left),
                 int16_t(w->rcClient.bottom - w->rcClient.top)};
  HRGN clip = CreateRectRgn(cb.left, cb.top, cb.right, cb.bottom);
  CombineRgn(add, add, clip, RGN_AND);
  DeleteObject(clip);
  if (!w->update) {
    w->update = add;
  } else {
    CombineRgn(w->update, w->update, add, RGN_OR);
    DeleteObject(add);
  }
  // A region lying wholly outside the client area leaves nothing to paint, and the window must not
  // be marked.
  if (GetRgnBox(w->update, &w->updateBox) == NULLREGION) {
    DeleteObject(w->update);
    w->update = 0;
    return;
  }
  w->hasUpdate = true;
  if (erase) w->erase = true;
  if (!(w->style & WS_CLIPCHILDREN)) {
    // Children get the bounding box of the region, not its exact shape.
    RECT r = box;
    for (Window* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      // A child's rectangles are in its parent's client coordinates, so they compare directly with
      // the box. A hit at 25 in a child whose client starts at 20 becomes 5.
      RECT cw = c->rcWindow, hit;
      if (!IntersectRect(&hit, &cw, &r)) continue;
      OffsetRect(&hit, -c->rcClient.left, -c->rcClient.top);
      InvalidateWin(c, &hit, erase != 0, true);
    }
  }
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Win(hwnd);
  if (!w) return;
  ValidateWin(w, rect);
}

void ValidateRgn(HWND hwnd, HRGN region) {
  Window* w = Win(hwnd);
  if (!w || !w->hasUpdate) return;
  if (!region) {
    ValidateWin(w, nullptr);
    return;
  }
  // The region is only read, and remains the caller's.
  int kind = CombineRgn(w->update, w->update, region, RGN_DIFF);
  if (kind == NULLREGION || kind == ERROR) {
    ValidateWin(w, nullptr);
    return;
  }
  GetRgnBox(w->update, &w->updateBox);
}

// A paint asked for now is on the screen at once, as a paint straight to the screen would be:
// what a long task shows of its progress (a start's steps, a status panel) is seen while the
// task runs, not only once the program waits again. The desktop's background is the system's
// to paint and is painted first, so that the screen shown never holds an unpainted desktop
// around the window (a start's herald over a white screen).
void UpdateWindow(HWND hwnd) {
  // A handle without a window paints nothing of its own, but the desktop is still painted and
  // shown.
  PaintWindowNow(Win(hwnd));
  PresentPaintedNow();
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = Win(hwnd);
  if (!w) return FALSE;
  if (!w->hasUpdate) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (rect) *rect = w->updateBox;
  if (erase && w->erase) {
    // This DC is not limited to the update region, so the erase may cover the whole visible client
    // area. The region itself stays pending for BeginPaint.
    HDC dc = MakeDC(w, false, 0, 0);
    // Cleared first, so that BeginPaint does not erase a second time.
    w->erase = false;
    Send(w, WM_ERASEBKGND, dc, 0);
    ReleaseDC(hwnd, dc);
  }
  return TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window* w = Win(hwnd);
  if (!w || !region) return ERROR;
  if (!w->hasUpdate || !w->update) {
    SetRectRgn(region, 0, 0, 0, 0);
    return NULLREGION;
  }
  // Copied before the erase message, whose handler may change the update region. The region passed
  // in must already exist.
  int kind = CombineRgn(region, w->update, 0, RGN_COPY);
  if (erase && w->erase) {
    HDC dc = MakeDC(w, false, 0, 0);
    w->erase = false;
    Send(w, WM_ERASEBKGND, dc, 0);
    ReleaseDC(hwnd, dc);
  }
  return kind;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  Window* w = hwnd ? Win(hwnd) : Desktop();
  if (!w) return FALSE;
  bool children = (flags & RDW_ALLCHILDREN) != 0;
  // A region takes precedence over the rectangle. Validation comes after invalidation, so with
  // both flags it has the last word.
  if (flags & RDW_INVALIDATE) {
    if (region)
      InvalidateRgn(w->handle, region, (flags & RDW_ERASE) != 0);
    else
      InvalidateWin(w, rect, (flags & RDW_ERASE) != 0, children);
    if (flags & RDW_FRAME) InvalidateNc(w);
  }
  if (flags & RDW_VALIDATE) {
    if (region)
      ValidateRgn(w->handle, region);
    else
      ValidateWin(w, rect);
    if (flags & RDW_NOFRAME) w->ncPaint = false;
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    auto paint = [&](auto&& self, Window* x) -> void {
      HWND h = x->handle;
      PaintWindowNow(x);
      if (!Win(h) || !children) return;
      // Handles are collected first because painting may destroy windows or reorder the children;
      // each is looked up again before use.
      std::vector<HWND> kids;
      for (Window* c : x->children) kids.push_back(c->handle);
      for (HWND k : kids)
        if (Window* c = Win(k)) self(self, c);
    };
    paint(paint, w);
    PresentPaintedNow();
  }
  return TRUE;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags) {
  Window* w = Win(hwnd);
  if (!w) return ERROR;
  RECT area = scroll ? *scroll
                     : RECT{0, 0, int16_t(w->rcClient.right - w->rcClient.left),
                            int16_t(w->rcClient.bottom - w->rcClient.top)};
  // Stays empty for a hidden window, which then reports NULLREGION but still has its children
  // moved.
  HRGN exposed = CreateRectRgn(0, 0, 0, 0);
  if (IsVisibleChain(w)) {
    HDC dc = MakeDC(w, false, 0, 0);
    if (dc) {
      ScrollDC(dc, dx, dy, &area, clip, exposed, nullptr);
      ReleaseDC(hwnd, dc);
    }
  }
  // What was waiting to be painted moves with the contents.
  if (w->update) {
    OffsetRgn(w->update, dx, dy);
    GetRgnBox(w->update, &w->updateBox);
  }
  // Both rectangles move by the same amount, so a child keeps its size and frame. No message tells
  // it of the move.
  if (!scroll || (flags & SW_SCROLLCHILDREN)) {
    for (Window* c : w->children) {
      OffsetRect(&c->rcWindow, dx, dy);
      OffsetRect(&c->rcClient, dx, dy);
    }
  }
  RECT box{0, 0, 0, 0};
  // Scrolling a client area 200 high by a dy of -16 uncovers the rows from 184 to 200, and that
  // strip is the box returned.
  int kind = GetRgnBox(exposed, &box);
  if (update) CombineRgn(update, exposed, 0, RGN_COPY);
  if (updateRect) *updateRect = box;
  if (flags & SW_INVALIDATE) {
    InvalidateRgn(hwnd, exposed, (flags & SW_ERASE) != 0);
    // After a scroll of the whole client area each child is painted anew, frame included.
    if (!scroll)
      for (Window* c : w->children) {
        InvalidateWin(c, nullptr, true, true);
        InvalidateNc(c);
      }
  }
  DeleteObject(exposed);
  return kind;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  ScrollWindowEx(hwnd, dx, dy, scroll, clip, 0, nullptr, SW_INVALIDATE | SW_ERASE);
}

BOOL LockWindowUpdate(HWND hwnd) {
  (void)hwnd;
  return TRUE;
}

WINAPI_END
