// The picture control (a bitmap, icon or metafile of its module, stretched,
// natural, zoomed or tiled) and the picture button (button looks from the
// cells of one bitmap that all buttons of that bitmap share).
#include "dialoglib/picturecontrols.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "dialoglib/classic.h"
#include "dialoglib/libraryreset.h"
#include "dialoglib/pictures.h"
#include "dialoglib/windowclass.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// Reads the low byte first, one byte at a time, so the creation data needs no alignment: 2C 01
// gives 0x012C, or 300.
uint16_t Read16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

WORD StyleWord(HWND hwnd) {
  return LOWORD(GetWindowLong(hwnd, GWL_STYLE));
}

// ---------------------------------------------------------------------------
// The picture control.

struct PictureHolder {
  // Stays 0 until a load has succeeded; LoadPicture sets it together with the picture.
  int16_t kind = 0;
  std::unique_ptr<CPicture> picture;
};

PictureHolder* Holder(HWND hwnd) {
  return reinterpret_cast<PictureHolder*>(GetWindowPtr(hwnd, kPictureRecordPtr));
}

// Loads the picture the style's kind and the creation data (or the window
// text) name; false when there is none.
bool LoadPicture(HWND hwnd, PictureHolder* holder, const uint8_t* data) {
  // The old picture goes before the new one is tried, so a failed load leaves the holder empty and
  // the caller must not count on the previous picture.
  holder->picture.reset();
  holder->kind = 0;
  const int kind = StyleWord(hwnd) & PCS_KINDMASK;
  std::unique_ptr<CPicture> p;
  if (kind == PCS_BITMAP)
    p.reset(new (std::nothrow) CBitmapPicture());
  else if (kind == PCS_ICON)
    p.reset(new (std::nothrow) CIconPicture());
  else if (kind == PCS_METAFILE)
    p.reset(new (std::nothrow) CMetafilePicture());
  // Null here means either a style kind with no class above or a failed allocation.
  if (!p) return false;
  uint16_t id = 0;
  // The data holds three 16-bit values: resource id, zoom numerator, zoom denominator. A zero zoom
  // part becomes 1, so neither stored word is ever 0 from here. The zoom words are stored before
  // the load is tried and stay changed even if it fails.
  if (data) {
    id = Read16(data);
    const uint16_t num = Read16(data + 2), den = Read16(data + 4);
    SetWindowWord(hwnd, kPictureZoomNum, num ? num : 1);
    SetWindowWord(hwnd, kPictureZoomDen, den ? den : 1);
  }
  // The string must stay alive until Load returns, because name may point into it. It serves only
  // when the id is 0.
  const std::string text = WindowText(hwnd);
  LPCSTR name = id ? MAKEINTRESOURCE(id) : text.c_str();
  if (!id && text.empty()) return false;
  if (!p->Load(HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE)), name)) return false;
  holder->kind = int16_t(kind);
  holder->picture = std::move(p);
  return true;
}

uint16_t PlacementFlags(WORD style) {
  uint16_t flags = PIC_PHYSICAL;
  if (style & PCS_ZOOMED) flags |= PIC_ZOOM;
  return flags;
}

// Draws the whole control into its offscreen bitmap, which WM_PAINT then merely copies. Without a
// bitmap, as before the first WM_SIZE with a real size, or without a scheme, it does nothing.
void Render(HWND hwnd) {
  HBITMAP bitmap = HBITMAP(GetWindowWord(hwnd, kPictureBitmap));
  if (!bitmap) return;
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kPictureScheme)));
  if (!scheme) return;
  HDC screen = GetDC(hwnd);
  if (!screen) return;
  {
    // The inner block ends the offscreen DC's life before the screen DC it was made from is
    // released.
    OffscreenDC mem(screen, bitmap);
    if (mem) {
      HDC dc = mem.dc();
      RECT client;
      GetClientRect(hwnd, &client);
      // The background is filled even when no picture is loaded, so an empty control shows plain
      // colour rather than old pixels.
      FillSolid(dc, client, scheme.Resolve(COLORREF(GetWindowLong(hwnd, kPictureBackColor)), 13));
      PictureHolder* holder = Holder(hwnd);
      CPicture* picture = holder ? holder->picture.get() : nullptr;
      if (picture && picture->Loaded()) {
        const WORD style = StyleWord(hwnd);
        const int16_t num = int16_t(GetWindowWord(hwnd, kPictureZoomNum));
        const int16_t den = int16_t(GetWindowWord(hwnd, kPictureZoomDen));
        // With neither natural nor zoomed set, the picture fills the client area, and the tiling
        // and alignment bits have no effect.
        if (!(style & (PCS_NATURAL | PCS_ZOOMED))) {
          picture->Draw(dc, client, PIC_STRETCH, 0, 0);
        } else {
          const SIZE size = picture->PlacedSize(dc, client, PlacementFlags(style), den, num);
          if (style & PCS_TILE) {
            picture->TileSized(dc, client, size.cx, size.cy);
          } else {
            // The slack is the room left over. A client 100 wide with a picture 60 wide leaves 40:
            // centred gives x = 20, right gives 40, otherwise 0. A picture 140 wide leaves -40, so
            // centring starts at -20 and cuts both sides equally. The centre bit wins over right
            // or bottom.
            const int slackX = client.right - size.cx, slackY = client.bottom - size.cy;
            const int x = (style & PCS_HCENTER) ? slackX / 2 : (style & PCS_RIGHT) ? slackX : 0;
            const int y = (style & PCS_VCENTER) ? slackY / 2 : (style & PCS_BOTTOM) ? slackY : 0;
            RECT at{int16_t(x), int16_t(y), int16_t(x + size.cx), int16_t(y + size.cy)};
            picture->Draw(dc, at, PIC_STRETCH, 0, 0);
          }
        }
      }
    }
  }
  ReleaseDC(hwnd, screen);
}

// Anything that changes the look must come through here or Render, since invalidating alone would
// only copy the old bitmap again.
void Rerender(HWND hwnd, bool redraw) {
  Render(hwnd);
  if (redraw) Redraw(hwnd, false);
}

// Returns the width in the low word and the height in the high word, or 0 when there is no size to
// suggest. The size is measured on a screen DC, so it works without an offscreen bitmap.
LRESULT PictureIdealSize(HWND hwnd) {
  PictureHolder* holder = Holder(hwnd);
  const WORD style = StyleWord(hwnd);
  if (!holder || !holder->picture || !holder->picture->Loaded()) return 0;
  // Tiles fill whatever area they are given, so there is no ideal size. The tile bit alone does
  // not count, because Render then stretches.
  if ((style & PCS_TILE) && (style & (PCS_NATURAL | PCS_ZOOMED))) return 0;
  HDC screen = GetDC(0);
  if (!screen) return 0;
  const SIZE size = holder->picture->PlacedSize(screen, RECT{0, 0, 0, 0}, PlacementFlags(style),
                                                int16_t(GetWindowWord(hwnd, kPictureZoomDen)),
                                                int16_t(GetWindowWord(hwnd, kPictureZoomNum)));
  ReleaseDC(0, screen);
  return MAKELONG(size.cx, size.cy);
}

// Clearing the pointer after the delete lets a later call find null, which delete accepts.
void FreePicture(HWND hwnd) {
  delete Holder(hwnd);
  SetWindowPtr(hwnd, kPictureRecordPtr, 0);
}

// ---------------------------------------------------------------------------
// The picture button.

constexpr int kButtonResource = 0, kButtonShared = 2, kCellHeight = 4, kCellWidth = 6,
              kAnimationCells = 8, kRow = 10, kCells = 12, kCreatedX = 14, kCreatedY = 16;
constexpr UINT kAnimationTimer = 1;
constexpr UINT kAnimationStep = 25;  // ms per cell

// Where each hovered button's animation stands (the next cell to show).
std::map<HWND, int>& Animations() {
  static std::map<HWND, int> a;
  return a;
}

// The buttons' bitmaps live in the picture cache (pictures.h), which the
// library's reset empties.
void ResetPictureButtons() {
  // The timers themselves are not stopped here; StepAnimation kills a timer that finds no entry on
  // its next tick.
  Animations().clear();
}

// Takes the handle out of the window word and clears it in one step, so the same reference is not
// given back twice.
void ReleaseBitmap(HWND hwnd) {
  ReleaseCachedBitmap(HBITMAP(SetWindowWord(hwnd, kButtonShared, 0)));
}

// Reads a ten-byte record: resource, cell width and cell height as 16-bit values, then one byte
// each for the row and the number of animation cells, then the 16-bit cell state.
void LoadButton(HWND hwnd, const uint8_t* data) {
  ReleaseBitmap(hwnd);
  if (!data) {
    // Clears the seven words at offsets 0 to 12; the creation position at 14 and 16 is kept.
    for (int w = 0; w <= kCells; w += 2) SetWindowWord(hwnd, w, 0);
    return;
  }
  const uint16_t resource = Read16(data);
  SetWindowWord(hwnd, kButtonResource, resource);
  SetWindowWord(hwnd, kCellWidth, Read16(data + 2));
  SetWindowWord(hwnd, kCellHeight, Read16(data + 4));
  SetWindowWord(hwnd, kRow, data[6]);
  SetWindowWord(hwnd, kAnimationCells, data[7]);
  SetWindowWord(hwnd, kCells, Read16(data + 8));
  const HINSTANCE instance = HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE));
  const CachedBitmap* e = AcquireCachedBitmap(
      ResourceKey('B', instance, MAKEINTRESOURCE(resource)), [&](CachedBitmap& made) {
        made.bitmap = LoadBitmap(instance, MAKEINTRESOURCE(resource));
        return made.bitmap != 0;
      });
  // On failure the word keeps the 0 that ReleaseBitmap left, and DrawCell then draws nothing.
  if (e) SetWindowWord(hwnd, kButtonShared, e->bitmap);
}

// The cell state packs two cells into one word: the low byte is the cell on show, the high byte
// the one to return to. 0x0201 is a button held down (1) that was latched (2) before.
uint8_t Shown(HWND hwnd) {
  return LOBYTE(GetWindowWord(hwnd, kCells));
}
uint8_t Saved(HWND hwnd) {
  return HIBYTE(GetWindowWord(hwnd, kCells));
}
void SetCells(HWND hwnd, uint8_t shown, uint8_t saved) {
  WORD before = GetWindowWord(hwnd, kCells);
  WORD now = MAKEWORD(shown, saved);
  SetWindowWord(hwnd, kCells, now);
  // A change of the saved cell alone is invisible, so it causes no redraw.
  if (LOBYTE(before) != shown) Redraw(hwnd, false);
}
void Show(HWND hwnd, uint8_t cell) {
  SetCells(hwnd, cell, Saved(hwnd));
}

void DrawCell(HWND hwnd, HDC dc, int cell) {
  HBITMAP bitmap = HBITMAP(GetWindowWord(hwnd, kButtonShared));
  if (!bitmap) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, bitmap);
  const int cw = GetWindowWord(hwnd, kCellWidth), ch = GetWindowWord(hwnd, kCellHeight);
  // The cell number picks the column and the stored row picks the line of cells. Cell 2 of row 1
  // with cells of 24 by 20 is copied from (48, 20), without scaling.
  BitBlt(dc, 0, 0, cw, ch, mem, cell * cw, GetWindowWord(hwnd, kRow) * ch, SRCCOPY);
  // The bitmap is shared by other buttons and can be selected into only one DC at a time, so it
  // must be let go before the DC is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Null and windows of another class give false, which is what ends the walks in ReleaseGroup.
bool IsGroupButton(HWND w) {
  if (!w) return false;
  char name[32] = {};
  GetClassName(w, name, sizeof name);
  return lstrcmpi(name, "QUILMAR:PICTUREBTN") == 0 && (StyleWord(w) & PBNS_GROUP);
}

// Only the latched cell 2 is reset; a disabled button (3) keeps its look.
void Unlatch(HWND w) {
  if (Shown(w) == 2) Show(w, 0);
}

// Releases the latched buttons of this button's group: the run of group
// buttons around it, bounded by WS_GROUP.
void ReleaseGroup(HWND hwnd) {
  // WS_GROUP marks the first button of a group. With A and D marked in the order A, B, C, D, a
  // call for C goes back through B to A and stops there, then goes forward and stops before D. The
  // button itself is left alone, so the caller sets its cell.
  if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_GROUP)) {
    for (HWND w = GetWindow(hwnd, GW_HWNDPREV); IsGroupButton(w); w = GetWindow(w, GW_HWNDPREV)) {
      Unlatch(w);
      if (GetWindowLong(w, GWL_STYLE) & WS_GROUP) break;
    }
  }
  for (HWND w = GetWindow(hwnd, GW_HWNDNEXT);
       IsGroupButton(w) && !(GetWindowLong(w, GWL_STYLE) & WS_GROUP); w = GetWindow(w, GW_HWNDNEXT))
    Unlatch(w);
}

void StartAnimation(HWND hwnd) {
  if (GetWindowWord(hwnd, kAnimationCells) == 0 || Animations().count(hwnd)) return;
  // The entry must exist before the first step, because StepAnimation takes a missing entry as a
  // sign to kill the timer.
  Animations()[hwnd] = 0;
  if (!SetTimer(hwnd, kAnimationTimer, kAnimationStep, nullptr)) {
    Animations().erase(hwnd);
    return;
  }
  // The first cell at once, as the mouse arrives.
  SendMessage(hwnd, WM_TIMER, kAnimationTimer, 0);
}

// Animation cells begin at column 5. With three of them the ticks draw 5, 6 and 7, and the fourth
// tick ends the run and draws the normal cell again. The cells are painted straight to the window,
// so the stored cell state never changes.
void StepAnimation(HWND hwnd) {
  auto it = Animations().find(hwnd);
  if (it == Animations().end()) {
    KillTimer(hwnd, kAnimationTimer);
    return;
  }
  const int cells = GetWindowWord(hwnd, kAnimationCells);
  HDC dc = GetDC(hwnd);
  if (it->second < cells) {
    if (dc) DrawCell(hwnd, dc, 5 + it->second);
    ++it->second;
  } else {
    KillTimer(hwnd, kAnimationTimer);
    Animations().erase(it);
    if (dc) DrawCell(hwnd, dc, Shown(hwnd));
  }
  if (dc) ReleaseDC(hwnd, dc);
}

void StopAnimation(HWND hwnd) {
  if (Animations().erase(hwnd)) KillTimer(hwnd, kAnimationTimer);
}

// A press moves the current cell into the saved byte and shows cell 1. While the capture lasts,
// dragging out and back switches between the two, and the release decides the final cell.
LRESULT ButtonMouse(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const bool inside = PointInClient(hwnd, lp);
  const bool captured = GetCapture() == hwnd;
  switch (msg) {
    case WM_LBUTTONDOWN:
      // A running animation would otherwise draw over the pressed cell.
      StopAnimation(hwnd);
      SetCapture(hwnd);
      SetCells(hwnd, 1, Shown(hwnd));
      NotifyParentCommand(hwnd, PBNN_PRESSED);
      return 0;
    case WM_MOUSEMOVE:
      if (captured) {
        const bool down = (wp & MK_LBUTTON) != 0;
        if (!inside && down) {
          Show(hwnd, Saved(hwnd));
        } else if (!inside) {
          NotifyParentCommand(hwnd, PBNN_LEFT);
        } else if (down) {
          Show(hwnd, 1);
          NotifyParentCommand(hwnd, PBNN_PRESSED);
        }
      } else if (!(wp & MK_LBUTTON)) {
        NotifyParentCommand(hwnd, PBNN_HOVER);
        // The parent may have destroyed the button while handling the hover notice.
        if (IsWindow(hwnd)) StartAnimation(hwnd);
      }
      return 0;
    case WM_LBUTTONUP:
      if (!captured) return 0;
      if (inside) {
        const WORD kind = StyleWord(hwnd);
        const uint8_t saved = Saved(hwnd);
        // The toggle works from the saved cell, since the one on show is the pressed cell 1 by
        // now. From 0 or 4 it latches to 2, and from 2 it goes back to 0.
        if (kind == PBNS_TOGGLE) {
          if (saved == 0 || saved == 4)
            Show(hwnd, 2);
          else if (saved == 2)
            Show(hwnd, 0);
        } else if (kind == PBNS_GROUP) {
          ReleaseGroup(hwnd);
          Show(hwnd, 2);
        } else {
          Show(hwnd, 0);
        }
        // The capture is given up and the new cell set before the click is reported, so the parent
        // can query the button, open a window or destroy it.
        ReleaseCapture();
        NotifyParentCommand(hwnd, QCN_CLICKED);
      } else {
        // Let go outside: the button looks as it did before the press.
        Show(hwnd, Saved(hwnd));
        ReleaseCapture();
      }
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

// Window words hold the scheme, zoom, colour and offscreen bitmap, and a window pointer holds the
// picture record. Messages change these and then render again.
LRESULT PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      SetWindowWord(hwnd, kPictureScheme, 0);
      SetWindowWord(hwnd, kPictureBitmap, 0);
      SetWindowLong(hwnd, kPictureBackColor, LONG(QM_SCHEMECOLOR));
      SetWindowWord(hwnd, kPictureZoomNum, 1);
      SetWindowWord(hwnd, kPictureZoomDen, 1);
      auto* holder = new (std::nothrow) PictureHolder();
      // Creation goes on without a picture; the control then shows only its background.
      if (!holder) return 0;
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      if (LoadPicture(hwnd, holder, static_cast<const uint8_t*>(cs->lpCreateParams)))
        SetWindowPtr(hwnd, kPictureRecordPtr, LONG_PTR(holder));
      else
        delete holder;
      return 0;
    }
    case WM_DESTROY: {
      HBITMAP bitmap = HBITMAP(SetWindowWord(hwnd, kPictureBitmap, 0));
      if (bitmap) DeleteObject(bitmap);
      FreePicture(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_SIZE:
      // A zero or negative size keeps the old bitmap, since there is nothing to show in it.
      if (int16_t(LOWORD(lp)) > 0 && int16_t(HIWORD(lp)) > 0) {
        ReplaceOffscreenBitmap(hwnd, kPictureBitmap, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
        Render(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBITMAP bitmap = HBITMAP(GetWindowWord(hwnd, kPictureBitmap));
      SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kPictureScheme)));
      if (dc && bitmap && scheme) {
        // The copy is in pixels from the client's corner, so any mapping or origin already set in
        // the DC is put aside and restored afterwards.
        int saved = SaveDC(dc);
        SetMapMode(dc, MM_TEXT);
        SetWindowOrg(dc, 0, 0);
        SetViewportOrg(dc, 0, 0);
        OffscreenDC mem(dc, bitmap);
        RECT client;
        GetClientRect(hwnd, &client);
        if (mem) BitBlt(dc, 0, 0, client.right, client.bottom, mem.dc(), 0, 0, SRCCOPY);
        RestoreDC(dc, saved);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    // The paint covers the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      if (StyleWord(hwnd) & PCS_TAKECLICKS) return DefWindowProc(hwnd, msg, wp, lp);
      // Mouse input falls through to the window beneath, so clicks reach the picture only with
      // PCS_TAKECLICKS set.
      return HTTRANSPARENT;
    case WM_LBUTTONUP:
      NotifyParentCommand(hwnd, QCN_CLICKED);
      return 0;
    case QCM_GETSCHEME:
      return MAKELONG(0, GetWindowWord(hwnd, kPictureScheme));
    case QCM_SETSCHEME:
      SetWindowWord(hwnd, kPictureScheme, wp);
      // With lp zero the scheme is only stored; the bitmap keeps its old colours until the next
      // render.
      if (lp) Rerender(hwnd, true);
      return 0;
    case QCM_GETCOLOR: {
      if (wp != 7) return QCM_NOCOLOR;
      SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kPictureScheme)));
      if (!scheme) return QCM_NOCOLOR;
      return LRESULT(scheme.Resolve(COLORREF(GetWindowLong(hwnd, kPictureBackColor)), 13));
    }
    case QCM_SETCOLOR:
      if (wp != 7) return QCM_NOCOLOR;
      SetWindowLong(hwnd, kPictureBackColor, LONG(lp));
      Rerender(hwnd, true);
      return 0;
    case QCM_SETSTYLE: {
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      Rerender(hwnd, lp || changed);
      return 0;
    }
    case QCM_GETMINSIZE:
      return PictureIdealSize(hwnd);
    case PCM_SETZOOM:
      // Both parts must be nonzero: 3 in the low word and 2 in the high word store 3 over 2, while
      // a zero in either leaves the zoom as it was.
      if (LOWORD(lp) == 0 || HIWORD(lp) == 0) return 0;
      SetWindowWord(hwnd, kPictureZoomNum, LOWORD(lp));
      SetWindowWord(hwnd, kPictureZoomDen, HIWORD(lp));
      Rerender(hwnd, true);
      return 0;
    case PCM_SETPICTURE: {
      // The style comes first because LoadPicture takes the picture's kind from it.
      ReplaceStyleWord(hwnd, WORD(wp));
      PictureHolder* holder = Holder(hwnd);
      if (!holder) holder = new (std::nothrow) PictureHolder();
      if (holder) {
        if (LoadPicture(hwnd, holder, reinterpret_cast<const uint8_t*>(lp))) {
          SetWindowPtr(hwnd, kPictureRecordPtr, LONG_PTR(holder));
        } else {
          // A record already attached must be detached before it is deleted; a newly made one was
          // never stored.
          if (holder == Holder(hwnd)) SetWindowPtr(hwnd, kPictureRecordPtr, 0);
          delete holder;
        }
      }
      Rerender(hwnd, true);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

LRESULT PictureButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)
    return ButtonMouse(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_CREATE: {
      static bool s_resetAdded = false;
      if (!s_resetAdded) {
        // The reset clears the entries of all buttons at once, so it is registered only with the
        // first button created.
        AddLibraryReset(&ResetPictureButtons);
        s_resetAdded = true;
      }
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      SetWindowWord(hwnd, kCreatedX, WORD(cs->x));
      SetWindowWord(hwnd, kCreatedY, WORD(cs->y));
      // LoadButton begins by releasing whatever this word holds, so it must be 0 first.
      SetWindowWord(hwnd, kButtonShared, 0);
      LoadButton(hwnd, static_cast<const uint8_t*>(cs->lpCreateParams));
      return 0;
    }
    case WM_DESTROY:
      // Removes the map entry too, so a later window given the same handle does not seem to be
      // animating already.
      StopAnimation(hwnd);
      ReleaseBitmap(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case PBNM_SETBITMAP:
      LoadButton(hwnd, reinterpret_cast<const uint8_t*>(lp));
      Redraw(hwnd, false);
      return 0;
    case BM_GETCHECK:
      return Shown(hwnd);
    case BM_SETCHECK:
      // Cell 3 is the disabled look, and a check must not replace it.
      if (Shown(hwnd) == 3) return 0;
      if ((StyleWord(hwnd) & PBNS_GROUP) && wp) ReleaseGroup(hwnd);
      // Check 1 shows the latched cell 2, check 2 shows cell 4, and other values show cell 0.
      Show(hwnd, wp == 1 ? 2 : wp == 2 ? 4 : 0);
      return 0;
    case QCM_GETMINSIZE:
      return MAKELONG(GetWindowWord(hwnd, kCellWidth), GetWindowWord(hwnd, kCellHeight));
    case WM_ENABLE:
      if (!wp) {
        // The saved cell becomes 0, so enabling the button again brings up cell 0.
        if (Shown(hwnd) != 3) SetCells(hwnd, 3, 0);
      } else {
        Show(hwnd, Saved(hwnd));
      }
      return 0;
    case WM_TIMER:
      if (wp == kAnimationTimer) StepAnimation(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) DrawCell(hwnd, dc, Shown(hwnd));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_MOVE:
      return 1;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

// Windows calls these two procedures directly; they pass every message on unchanged and return the
// result.
WINAPI_BEGIN

LRESULT CALLBACK PICTUREWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::PictureProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK PICTUREBTNWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::PictureButtonProc(hwnd, msg, wp, lp);
}

WINAPI_END
