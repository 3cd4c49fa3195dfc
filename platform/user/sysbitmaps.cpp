// The system's art: the caption boxes, the system-menu boxes, the scroll and
// combo arrows and the menu marks, drawn by the frame and the menus and handed
// out as the standard bitmaps of LoadBitmap(NULL, OBM_...). Every picture is
// drawn here, in the current system colours, so that the frame, the menu bar
// of a maximised document window and a program's own use of them agree.
#include <algorithm>

#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/gdi.h"

namespace platform::user {

void DrawSysMenuBox(HDC dc, const RECT& s, bool document) {
  FillColor(dc, s, SysColor(COLOR_BTNFACE));
  // A window's box shows a space bar, a document window's a hyphen: the keys
  // (Alt+Space, Alt+Minus) that open them.
  int inset = document ? 5 : 3;
  int y = s.top + (s.bottom - s.top) / 2 - 1;
  RECT dash{int16_t(s.left + inset), int16_t(y), int16_t(s.right - inset), int16_t(y + 3)};
  FillColor(dc, dash, SysColor(COLOR_BTNHIGHLIGHT));
  FrameColor(dc, dash, SysColor(COLOR_WINDOWFRAME));
}

void DrawCaptionButton(HDC dc, const RECT& r, CaptionGlyph glyph, bool pressed) {
  Draw3DBox(dc, r, pressed);
  RECT g = r;
  if (pressed) OffsetRect(&g, 1, 1);
  DWORD ink = SysColor(COLOR_BTNTEXT);
  if (glyph == CaptionGlyph::Restore) {
    RECT up = g, down = g;
    up.bottom = int16_t(g.top + (g.bottom - g.top) / 2);
    down.top = up.bottom;
    DrawArrow(dc, up, 0, ink);
    DrawArrow(dc, down, 1, ink);
  } else {
    DrawArrow(dc, g, glyph == CaptionGlyph::Zoom ? 0 : 1, ink);
  }
}

void DrawCheckMark(HDC dc, int x, int cy, DWORD color) {
  for (int i = 0; i < 3; ++i) {
    RECT a{int16_t(x + i), int16_t(cy + i - 1), int16_t(x + i + 1), int16_t(cy + i + 1)};
    FillColor(dc, a, color);
  }
  for (int i = 0; i < 5; ++i) {
    RECT a{int16_t(x + 3 + i), int16_t(cy + 1 - i), int16_t(x + 4 + i), int16_t(cy + 3 - i)};
    FillColor(dc, a, color);
  }
}

namespace {

// A scroll bar's arrow button, as the bars draw theirs.
void DrawArrowButton(HDC dc, const RECT& a, int direction, bool pressed, bool inactive) {
  RECT inner = a;
  InflateRect(&inner, -1, -1);
  Draw3DBox(dc, inner, pressed);
  FrameColor(dc, a, SysColor(COLOR_WINDOWFRAME));
  RECT g = a;
  if (pressed) OffsetRect(&g, 1, 1);
  DrawArrow(dc, g, direction, SysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
}

struct Art {
  int width, height;
  bool mono;  // drawn black on white: blitted in the text and background colours
};

bool ArtOf(uint16_t id, Art* art) {
  int box = GetSystemMetrics(SM_CXSIZE), boxH = GetSystemMetrics(SM_CYSIZE);
  int bar = GetSystemMetrics(SM_CXVSCROLL), barH = GetSystemMetrics(SM_CYVSCROLL);
  DWORD check = GetMenuCheckMarkDimensions();
  switch (id) {
    case OBM_CLOSE:
      *art = Art{2 * box, boxH, false};
      return true;
    case OBM_REDUCE:
    case OBM_ZOOM:
    case OBM_RESTORE:
    case OBM_REDUCED:
    case OBM_ZOOMD:
    case OBM_RESTORED:
      *art = Art{box, boxH, false};
      return true;
    case OBM_UPARROW:
    case OBM_DNARROW:
    case OBM_RGARROW:
    case OBM_LFARROW:
    case OBM_UPARROWD:
    case OBM_DNARROWD:
    case OBM_RGARROWD:
    case OBM_LFARROWD:
    case OBM_UPARROWI:
    case OBM_DNARROWI:
    case OBM_RGARROWI:
    case OBM_LFARROWI:
    case OBM_COMBO:
    case OBM_SIZE:
    case OBM_BTSIZE:
      *art = Art{bar, barH, false};
      return true;
    case OBM_MNARROW:
    case OBM_CHECK:
      *art = Art{LOWORD(check), HIWORD(check), true};
      return true;
    default:
      return false;
  }
}

void DrawArt(HDC dc, uint16_t id, const Art& art) {
  RECT r{0, 0, int16_t(art.width), int16_t(art.height)};
  if (art.mono) {
    FillColor(dc, r, 0xFFFFFF);
    if (id == OBM_CHECK)
      DrawCheckMark(dc, 2, art.height / 2, 0);
    else
      DrawArrow(dc, r, 3, 0);
    return;
  }
  switch (id) {
    case OBM_CLOSE: {
      RECT left = r, right = r;
      left.right = right.left = int16_t(art.width / 2);
      DrawSysMenuBox(dc, left, false);
      DrawSysMenuBox(dc, right, true);
      return;
    }
    case OBM_REDUCE:
    case OBM_REDUCED:
      DrawCaptionButton(dc, r, CaptionGlyph::Reduce, id == OBM_REDUCED);
      return;
    case OBM_ZOOM:
    case OBM_ZOOMD:
      DrawCaptionButton(dc, r, CaptionGlyph::Zoom, id == OBM_ZOOMD);
      return;
    case OBM_RESTORE:
    case OBM_RESTORED:
      DrawCaptionButton(dc, r, CaptionGlyph::Restore, id == OBM_RESTORED);
      return;
    case OBM_COMBO:
      DrawArrowButton(dc, r, 1, false, false);
      return;
    case OBM_SIZE:
    case OBM_BTSIZE:
      FillColor(dc, r, SysColor(COLOR_BTNFACE));
      if (id == OBM_BTSIZE)
        for (int k = 4; k < art.width; k += 4)
          for (int i = 0; i < k; ++i) {
            RECT p{int16_t(art.width - 1 - i), int16_t(art.height - k + i), int16_t(art.width - i),
                   int16_t(art.height - k + i + 1)};
            FillColor(dc, p, SysColor(COLOR_BTNSHADOW));
          }
      return;
    default:
      break;
  }
  // The arrows: up, down, right, left, each plain, pressed (D) and inactive (I).
  static const struct {
    uint16_t id;
    int direction;
    bool pressed, inactive;
  } kArrows[] = {
      {OBM_UPARROW, 0, false, false}, {OBM_DNARROW, 1, false, false},
      {OBM_RGARROW, 3, false, false}, {OBM_LFARROW, 2, false, false},
      {OBM_UPARROWD, 0, true, false}, {OBM_DNARROWD, 1, true, false},
      {OBM_RGARROWD, 3, true, false}, {OBM_LFARROWD, 2, true, false},
      {OBM_UPARROWI, 0, false, true}, {OBM_DNARROWI, 1, false, true},
      {OBM_RGARROWI, 3, false, true}, {OBM_LFARROWI, 2, false, true},
  };
  for (const auto& a : kArrows)
    if (a.id == id) DrawArrowButton(dc, r, a.direction, a.pressed, a.inactive);
}

}  // namespace

HBITMAP SystemBitmap(uint16_t id) {
  Art art{};
  if (!ArtOf(id, &art)) return 0;
  HDC screen = GetDC(0);
  if (!screen) return 0;
  HBITMAP bmp = art.mono ? CreateBitmap(art.width, art.height, 1, 1, nullptr)
                         : CreateCompatibleBitmap(screen, art.width, art.height);
  HDC mem = bmp ? CreateCompatibleDC(screen) : 0;
  ReleaseDC(0, screen);
  if (!mem) {
    if (bmp) DeleteObject(bmp);
    return 0;
  }
  HGDIOBJ old = SelectObject(mem, bmp);
  DrawArt(mem, id, art);
  SelectObject(mem, old);
  DeleteDC(mem);
  return bmp;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || GetObject(bitmap, sizeof bm, &bm) <= 0) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void BlitBitmap(HDC dc, HBITMAP bitmap, int x, int y, DWORD rop) {
  SIZE size = BitmapSize(bitmap);
  if (!size.cx || !size.cy) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace platform::user
