// The text control (aligned, wrapped, engraved, embossed or shadowed text,
// possibly from a resource) and the status control (a bar grown to a
// percentage, the value printed over it).
#include "dialoglib/statictext.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialoglib/classic.h"
#include "dialoglib/drawing.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// Text control words.
constexpr int kTextFont = 0, kTextReserved = 2, kTextScheme = 4, kTextColor = 6, kTextBack = 10;
// Status control words.
constexpr int kStatusFont = 0, kStatusScheme = 2, kStatusBar = 4, kStatusBack = 8, kStatusText = 12,
              kStatusValue = 16;

// The control's own styles live in the low word of the window style; the high word holds the
// system's WS_ bits and is dropped here.
WORD StyleWord(HWND hwnd) {
  return LOWORD(GetWindowLong(hwnd, GWL_STYLE));
}

// Builds the number byte by byte, low byte first, so the pointer needs no alignment: bytes 34 12
// give 0x1234.
uint16_t Read16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// The text of the (id, type) resource of the window's module: at most the
// resource's bytes, up to its first NUL.
void TextFromResource(HWND hwnd, const CREATESTRUCT* cs) {
  // The creation data is four bytes, the resource id and then its type, both read by Read16. Bytes
  // 05 00 0A 00 ask for id 5 of type 10. Without data the window keeps the text it was created
  // with.
  const auto* data = static_cast<const uint8_t*>(cs->lpCreateParams);
  if (!data) return;
  HINSTANCE instance =
      cs->hInstance ? cs->hInstance : HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE));
  HRSRC found =
      FindResource(instance, MAKEINTRESOURCE(Read16(data)), MAKEINTRESOURCE(Read16(data + 2)));
  if (!found) return;
  const DWORD size = SizeofResource(instance, found);
  HGLOBAL resource = LoadResource(instance, found);
  if (!resource) return;
  if (const auto* bytes = static_cast<const char*>(LockResource(resource))) {
    // A resource need not end in a NUL, so the length is bounded by its size. The copy adds the
    // terminator that SetWindowText needs, and it also outlives the lock.
    std::string text(bytes, strnlen(bytes, size));
    SetWindowText(hwnd, text.c_str());
    UnlockResource(resource);
  }
  FreeResource(resource);
}

void PaintText(HWND hwnd, HDC dc) {
  if (!IsWindowVisible(hwnd)) return;
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kTextScheme)));
  if (!scheme) return;
  const std::string text = WindowText(hwnd);
  if (text.empty()) return;
  const WORD style = StyleWord(hwnd);
  SetBkMode(dc, TRANSPARENT);
  SetMapMode(dc, MM_TEXT);
  HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(HFONT(GetWindowWord(hwnd, kTextFont))));
  // A disabled control takes scheme entry 2 and ignores the colour stored in its window words.
  const COLORREF color = IsWindowEnabled(hwnd)
                             ? scheme.Resolve(COLORREF(GetWindowLong(hwnd, kTextColor)), 1)
                             : scheme.Color(2);
  RECT client;
  GetClientRect(hwnd, &client);
  RECT r = client;
  // Room is kept for the offset copies drawn below: one unit on each side for lettered text, two
  // at the right and bottom for a shadow. Lettering wins if a shadow is requested as well.
  const bool lettered = (style & (TXS_ENGRAVED | TXS_EMBOSSED)) != 0;
  if (lettered) {
    InflateRect(&r, -1, -1);
  } else if (style & TXS_SHADOWED) {
    r.right = int16_t(r.right - 2), r.bottom = int16_t(r.bottom - 2);
  }
  const UINT format = TextFormat(style);
  // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so wrapped text is
  // placed by hand. With 60 units available and 40 measured, the slack is 20: the top moves down
  // 20 for bottom alignment or 10 for centring. Text that is too tall keeps its top. Measuring
  // uses a copy because DT_CALCRECT changes the rectangle.
  if ((style & TXS_WRAP) && !(style & TXS_TOP)) {
    RECT measured = r;
    DrawText(dc, text.c_str(), int(text.size()), &measured, format | DT_CALCRECT);
    const int slack = (r.bottom - r.top) - (measured.bottom - measured.top);
    if (slack > 0) r.top = int16_t(r.top + ((style & TXS_BOTTOM) ? slack : slack / 2));
  }
  // Fills the whole client area, not the reduced text rectangle, and must come before the first
  // draw call or it would cover the text.
  if (!(style & TXS_TRANSPARENT))
    FillSolid(dc, client, scheme.Resolve(COLORREF(GetWindowLong(hwnd, kTextBack)), 13));
  // The copies overlap, which works because the background mode was set to TRANSPARENT above; an
  // opaque one would erase the copy beneath.
  auto draw = [&](int dx, int dy, COLORREF c) {
    RECT at = r;
    OffsetRect(&at, dx, dy);
    SetTextColor(dc, c);
    DrawText(dc, text.c_str(), int(text.size()), &at, format);
  };
  // Embossed and engraved differ only in which of entries 12 and 14 goes to the upper left and
  // which to the lower right. The face is drawn last, at no offset, so it lies over both.
  if (lettered) {
    const bool embossed = (style & TXS_EMBOSSED) != 0;
    draw(1, 1, scheme.Color(embossed ? 14 : 12));
    draw(-1, -1, scheme.Color(embossed ? 12 : 14));
  } else if (style & TXS_SHADOWED) {
    draw(2, 2, scheme.Color(14));
  }
  draw(0, 0, color);
  SelectObject(dc, oldFont);
}

// Returns the width in the low word and the height in the high word, or 0 for empty text or when
// no device context is available. Only wrapped text uses the low word of lp, as the width to wrap
// at.
LRESULT TextIdealSize(HWND hwnd, LPARAM lp) {
  const std::string text = WindowText(hwnd);
  if (text.empty()) return 0;
  const WORD style = StyleWord(hwnd);
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, FontOrSystem(HFONT(GetWindowWord(hwnd, kTextFont))));
  int cx = 0, cy = 0;
  if (style & TXS_WRAP) {
    RECT client;
    GetClientRect(hwnd, &client);
    // Zero means the current client width. Other values are read as signed, so 0xFFFF becomes -1
    // and is then raised to 0 by the max below.
    int width = LOWORD(lp) ? int16_t(LOWORD(lp)) : client.right;
    RECT r{0, 0, int16_t(std::max(width, 0)), 1};
    DrawText(dc, text.c_str(), int(text.size()), &r, TextFormat(style) | DT_CALCRECT);
    cx = r.right - r.left, cy = r.bottom - r.top;
  } else {
    SIZE s{0, 0};
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &s);
    cx = s.cx, cy = s.cy;
  }
  SelectObject(dc, old);
  ReleaseDC(desktop, dc);
  // Matches the two units per direction that PaintText sets aside for its offset copies.
  if (style & (TXS_ENGRAVED | TXS_EMBOSSED | TXS_SHADOWED)) cx += 2, cy += 2;
  return MAKELONG(cx, cy);
}

// The common messages of both controls, with their words.
struct Words {
  // Filled by position at the call sites, scheme first and font second. Both are plain ints, so
  // swapped offsets would still compile.
  int scheme;
  int font;
};

// Reached from the default branch of both window procedures, so a message handled there never
// arrives here.
LRESULT Common(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const Words& w) {
  switch (msg) {
    case WM_ERASEBKGND:
      // Reports the background as erased; filling it is left to the paint code, which avoids a
      // flash between erasing and drawing.
      return 1;
    case WM_GETFONT:
      return GetWindowWord(hwnd, w.font);
    case QCM_GETSCHEME:
      return MAKELONG(0, GetWindowWord(hwnd, w.scheme));
    case QCM_SETSCHEME:
      SetWindowWord(hwnd, w.scheme, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case QCM_SETSTYLE: {
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      // Either reason is enough: a nonzero lp forces the redraw even if the style word stayed the
      // same.
      if (lp || changed) Redraw(hwnd);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

// Ties a colour number used in messages to the window word that stores it and the scheme entry
// that goes with it.
struct ColorWord {
  int16_t type;
  int word;
  int schemeColor;
};

// Finds the row for the colour number in wp; an unknown number returns QCM_NOCOLOR and stores
// nothing. For the text control, getting colour 7 reads kTextBack and resolves it with scheme
// entry 13. Setting stores lp unchanged, so passing QM_SCHEMECOLOR restores the state from
// creation.
LRESULT ColorMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int schemeWord,
                     const ColorWord* words, int count) {
  for (int i = 0; i < count; ++i) {
    if (words[i].type != int16_t(wp)) continue;
    if (msg == QCM_SETCOLOR) {
      SetWindowLong(hwnd, words[i].word, LONG(lp));
      Redraw(hwnd);
      return 0;
    }
    SchemeAccess scheme(int16_t(GetWindowWord(hwnd, schemeWord)));
    if (!scheme) return QCM_NOCOLOR;
    return LRESULT(
        scheme.Resolve(COLORREF(GetWindowLong(hwnd, words[i].word)), words[i].schemeColor));
  }
  return QCM_NOCOLOR;
}

void PaintStatus(HWND hwnd, HDC dc) {
  if (!IsWindowVisible(hwnd)) return;
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kStatusScheme)));
  if (!scheme) return;
  const WORD style = StyleWord(hwnd);
  SetMapMode(dc, MM_TEXT);
  HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(HFONT(GetWindowWord(hwnd, kStatusFont))));
  RECT area;
  GetClientRect(hwnd, &area);
  // STS_FLAT takes precedence over the other two edge styles. The area then shrinks by the border,
  // so the bar and its background do not paint over the edge.
  if (style & (STS_FLAT | STS_RAISED | STS_SUNKEN)) {
    if (style & STS_FLAT)
      DrawBevel(0, 1, area, scheme.Color(15), scheme.Color(15), dc);
    else
      DrawBevel((style & STS_RAISED) ? 0 : BEVEL_SUNKEN, 1, area, scheme.Color(12),
                scheme.Color(14), dc);
    InflateRect(&area, -BorderX(), -BorderY());
  }
  // Values beyond a full bar draw as a full bar.
  const uint16_t value = std::min<uint16_t>(GetWindowWord(hwnd, kStatusValue), 100);
  const std::string text = (style & STS_PERCENT) ? std::to_string(value) + "%" : std::string();
  RECT bar = area;
  const int across = area.right - area.left, down = area.bottom - area.top;
  // Multiplying before dividing keeps the fraction: 200 units at 37 percent give 200 * 37 / 100 =
  // 74. A negative extent, possible once the border is taken off a tiny window, counts as 0. With
  // no direction style the bar grows from the left.
  if (style & STS_FROMTOP) {
    bar.bottom = int16_t(area.top + std::max(0, down) * value / 100);
  } else if (style & STS_FROMBOTTOM) {
    bar.top = int16_t(area.bottom - std::max(0, down) * value / 100);
  } else if (style & STS_FROMRIGHT) {
    bar.left = int16_t(area.right - std::max(0, across) * value / 100);
  } else {
    bar.right = int16_t(area.left + std::max(0, across) * value / 100);
  }
  const COLORREF barColor = scheme.Resolve(COLORREF(GetWindowLong(hwnd, kStatusBar)), 16);
  const COLORREF back = scheme.Resolve(COLORREF(GetWindowLong(hwnd, kStatusBack)), 13);
  const COLORREF fore = scheme.Resolve(COLORREF(GetWindowLong(hwnd, kStatusText)), 1);
  const bool inverse = (style & STS_INVERSE) != 0;
  SIZE x{0, 0};
  GetTextExtentPoint(dc, "X", 1, &x);
  const int ox = uint16_t(area.right) / 2;
  const int oy = std::max(0, area.bottom - x.cy) / 2;
  // With this alignment ox is the middle of the string rather than its left end, while oy remains
  // its top.
  UINT oldAlign = SetTextAlign(dc, TA_CENTER);
  // Both calls print the same string at the same point, each clipped to its own rectangle, so a
  // digit crossed by the bar's edge changes colour exactly there. ETO_OPAQUE fills the rectangle
  // even when the text is empty. At 0 the bar is skipped, at 100 the rest.
  auto part = [&](const RECT& r, COLORREF bk, COLORREF fg) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, bk);
    SetTextColor(dc, fg);
    ExtTextOut(dc, ox, oy, ETO_OPAQUE | ETO_CLIPPED, &r, text.c_str(), UINT(text.size()), nullptr);
  };
  part(bar, barColor, inverse ? back : fore);
  // The rest of the area: the one side of the bar that it does not cover.
  RECT rest = area;
  // These tests must keep the order used for the bar, or the two rectangles would no longer meet
  // without gap or overlap when several direction styles are set.
  if (style & STS_FROMTOP)
    rest.top = bar.bottom;
  else if (style & STS_FROMBOTTOM)
    rest.bottom = bar.top;
  else if (style & STS_FROMRIGHT)
    rest.right = bar.left;
  else
    rest.left = bar.right;
  part(rest, back, inverse ? barColor : fore);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
}

}  // namespace

// Centre wins over right, and top over bottom; with no vertical style the text is centred
// vertically. Left and top need no flag because DT_LEFT and DT_TOP are 0. TXS_RIGHT with TXS_WRAP
// gives DT_RIGHT, DT_VCENTER and DT_WORDBREAK.
UINT TextFormat(uint16_t style) {
  UINT f = 0;
  if (style & TXS_CENTER)
    f |= DT_CENTER;
  else if (style & TXS_RIGHT)
    f |= DT_RIGHT;
  if (!(style & TXS_TOP)) f |= (style & TXS_BOTTOM) ? DT_BOTTOM : DT_VCENTER;
  if (style & TXS_NOPREFIX) f |= DT_NOPREFIX;
  f |= (style & TXS_WRAP) ? DT_WORDBREAK : DT_SINGLELINE;
  return f;
}

LRESULT TextProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  static constexpr ColorWord kColors[] = {{2, kTextColor, 1}, {7, kTextBack, 13}};
  switch (msg) {
    case WM_CREATE:
      // Setting the text sends WM_SETTEXT back into this procedure before the words below are set,
      // which works because that branch does not read them.
      TextFromResource(hwnd, reinterpret_cast<const CREATESTRUCT*>(lp));
      SetWindowWord(hwnd, kTextFont, 0);
      SetWindowWord(hwnd, kTextReserved, 0);
      SetWindowWord(hwnd, kTextScheme, 0);
      // A stored zero would mean black, so the colours need this explicit marker to begin with the
      // scheme's.
      SetWindowLong(hwnd, kTextColor, LONG(QM_SCHEMECOLOR));
      SetWindowLong(hwnd, kTextBack, LONG(QM_SCHEMECOLOR));
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      // PaintText picks its colour by the enabled state, so a change has to be repainted.
      Redraw(hwnd);
      return 0;
    case WM_SETFONT:
      SetWindowWord(hwnd, kTextFont, wp);
      if (lp) Redraw(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintText(hwnd, dc);
      // Runs even without a device context, since BeginPaint must be paired with EndPaint.
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCHITTEST:
      // HTTRANSPARENT hands the mouse to the window beneath in the same thread, so without
      // TXS_TAKECLICKS clicks pass through the text.
      return (StyleWord(hwnd) & TXS_TAKECLICKS) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case QCM_GETCOLOR:
    case QCM_SETCOLOR:
      return ColorMessage(hwnd, msg, wp, lp, kTextScheme, kColors, 2);
    case QCM_GETMINSIZE:
      return TextIdealSize(hwnd, lp);
    default:
      return Common(hwnd, msg, wp, lp, {kTextScheme, kTextFont});
  }
}

LRESULT StatusProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  static constexpr ColorWord kColors[] = {
      {2, kStatusText, 1}, {7, kStatusBack, 13}, {17, kStatusBar, 16}};
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      const auto* data = static_cast<const uint8_t*>(cs->lpCreateParams);
      SetWindowWord(hwnd, kStatusFont, 0);
      SetWindowWord(hwnd, kStatusScheme, 0);
      for (int w : {kStatusBar, kStatusBack, kStatusText})
        SetWindowLong(hwnd, w, LONG(QM_SCHEMECOLOR));
      // Here the creation data is a single 16-bit starting value: bytes 32 00 start the bar at 50.
      SetWindowWord(hwnd, kStatusValue, data ? Read16(data) : 0);
      return 0;
    }
    case STM_GETVALUE:
      // The value is returned as stored, and only painting limits it to 100: after setting 150
      // this returns 150 while the bar shows as full.
      return GetWindowWord(hwnd, kStatusValue);
    case STM_SETVALUE:
      // Setting the same value again causes no repaint, so repeated progress reports do not make
      // the bar flicker.
      if (GetWindowWord(hwnd, kStatusValue) != wp) {
        SetWindowWord(hwnd, kStatusValue, wp);
        Redraw(hwnd, false);
      }
      return 0;
    case WM_SETFONT:
      SetWindowWord(hwnd, kStatusFont, wp);
      if (lp) Redraw(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintStatus(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case QCM_GETCOLOR:
    case QCM_SETCOLOR:
      return ColorMessage(hwnd, msg, wp, lp, kStatusScheme, kColors, 3);
    case QCM_GETMINSIZE: {
      // Measures the widest text the bar can show, with a blank on each side, so the result does
      // not depend on the current value. The border is added on both sides whether or not an edge
      // style is set.
      SIZE s = ScreenTextExtent(HFONT(GetWindowWord(hwnd, kStatusFont)), " 100% ");
      return MAKELONG(s.cx + 2 * BorderX(), s.cy + 2 * BorderY());
    }
    default:
      return Common(hwnd, msg, wp, lp, {kStatusScheme, kStatusFont});
  }
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK TEXTWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::TextProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK STATUSWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::StatusProc(hwnd, msg, wp, lp);
}

WINAPI_END
