// The push button: a 3-D button drawn with scheme colours through an
// off-screen bitmap, with its own press logic and an optional toggle.
#include "dialoglib/pushbutton.h"

#include <algorithm>

#include "dialoglib/classic.h"
#include "dialoglib/drawing.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// Colour overrides, by colour type of WM_USER+102/103.
constexpr int kFace = 8, kShadow = 12, kHighlight = 16, kFrame = 20, kText = 24;

// Ties a colour type used in messages to the window long holding its override and to the scheme
// colour that stands in when there is none.
struct ColorSlot {
  int16_t type;
  int word;
  int schemeColor;
};
// Type 3, for example, is the face: its override lies at offset 8 and its fallback is scheme
// colour 7. WM_CREATE walks this table too, so a slot added here is also initialized, provided the
// window has room for its long.
constexpr ColorSlot kSlots[] = {
    {2, kText, 1}, {3, kFace, 7}, {4, kShadow, 8}, {5, kHighlight, 6}, {6, kFrame, 15}};

// Null for a type without a slot, which the colour messages answer with QCM_NOCOLOR.
const ColorSlot* SlotOf(WPARAM type) {
  for (const ColorSlot& s : kSlots)
    if (s.type == int16_t(type)) return &s;
  return nullptr;
}

// Buttons between WM_CREATE and WM_DESTROY. The first one reads the border units below, which then
// serve all buttons until the count has dropped to 0 and a new one is created.
int s_liveButtons = 0;
int16_t s_bx = 1, s_by = 1;

uint16_t Type(HWND hwnd) {
  return uint16_t(GetWindowLong(hwnd, GWL_STYLE) & 0x07);
}

WORD StyleWord(HWND hwnd) {
  return LOWORD(GetWindowLong(hwnd, GWL_STYLE));
}

// The raw stored value, which may be the QM_SCHEMECOLOR marker instead of a colour; pass it
// through scheme.Resolve before drawing with it.
COLORREF Override(HWND hwnd, int word) {
  return COLORREF(GetWindowLong(hwnd, word));
}

// Handed to HandlePressMessage as its callback. Going through BM_SETCHECK keeps the other state
// bits and redraws the button; a nonzero check state of whatever value becomes 0.
void ToggleOnFire(HWND hwnd) {
  if (Type(hwnd) == PBS_TOGGLE)
    SendMessage(hwnd, BM_SETCHECK, (GetWindowWord(hwnd, kButtonState) & BST_CHECKMASK) ? 0 : 1, 0);
}

// Draws the whole button into the off-screen bitmap and copies it to the screen in one step, so no
// half-drawn state shows. Relies on WM_SIZE having made a bitmap of the client size; without a
// usable bitmap or scheme nothing is drawn.
void Paint(HWND hwnd, HDC screen) {
  if (!IsWindowVisible(hwnd)) return;
  HBITMAP bitmap = HBITMAP(GetWindowWord(hwnd, kButtonBitmap));
  OffscreenDC mem(screen, bitmap);
  if (!mem) return;
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kButtonScheme)));
  if (!scheme) return;
  HDC dc = mem.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH background = CreateSolidBrush(scheme.Color(13));
  FillRect(dc, &client, background);
  SelectObject(dc, FontOrSystem(HFONT(GetWindowWord(hwnd, kButtonFont))));

  const WORD style = StyleWord(hwnd);
  const uint16_t type = style & 0x07;
  const uint16_t state = GetWindowWord(hwnd, kButtonState);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const bool checked = (state & BST_CHECKMASK) != 0;
  const COLORREF face = scheme.Resolve(Override(hwnd, kFace), 7);
  const COLORREF shadow = scheme.Resolve(Override(hwnd, kShadow), 8);
  const COLORREF highlight = scheme.Resolve(Override(hwnd, kHighlight), 6);
  const COLORREF frame = scheme.Resolve(Override(hwnd, kFrame), 15);
  const COLORREF textColor = scheme.Resolve(Override(hwnd, kText), 1);
  const COLORREF colors[4] = {face, shadow, highlight, frame};

  uint16_t flags = 0;
  if (type == PBS_DEFAULT && enabled) flags |= FACE_DOUBLEFRAME;
  if (!(style & PBS_SQUARE)) flags |= FACE_ROUNDED;
  if (!(style & PBS_THIN)) flags |= FACE_THICK;
  // Pressed takes precedence over checked, so a checked toggle still shows being pushed down.
  int16_t mode = (state & BST_PRESSED) ? FACE_PRESSED : checked ? FACE_PRESSEDFRAMED : FACE_RAISED;
  RECT content = client;
  Draw3DFace(dc, content, flags, mode, background, colors);

  const std::string text = WindowText(hwnd);
  if (!text.empty()) {
    const bool checkedToggle = type == PBS_TOGGLE && checked;
    SetTextColor(dc, !enabled ? scheme.Color(2) : checkedToggle ? highlight : textColor);
    SetBkMode(dc, TRANSPARENT);
    SetMapMode(dc, MM_TEXT);
    RECT tr = content;
    // Keeps the text two border units from the sides and one from top and bottom.
    InflateRect(&tr, -2 * s_bx, -s_by);
    DrawText(dc, text.c_str(), int(text.size()), &tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (state & BST_FOCUS) {
      // DrawText does not report where it put the text, so its centring is worked out again here.
      // With tr from 10 to 110 and text 60 wide, f runs from 30 to 90; text 120 wide is held to 10
      // and 110. The rectangle then grows a little, to stand clear of the letters.
      SIZE extent{0, 0};
      GetTextExtentPoint(dc, text.c_str(), int(text.size()), &extent);
      RECT f;
      f.left = int16_t(std::max<int>(tr.left, tr.left + (tr.right - tr.left - extent.cx) / 2));
      f.top = int16_t(std::max<int>(tr.top, tr.top + (tr.bottom - tr.top - extent.cy) / 2));
      f.right = int16_t(std::min<int>(tr.right, f.left + extent.cx));
      f.bottom = int16_t(std::min<int>(tr.bottom, f.top + extent.cy));
      InflateRect(&f, 2 * s_bx, s_by);
      if (style & PBS_FOCUSRECT) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, checkedToggle ? shadow : face);
        DrawFocusRect(dc, &f);
      } else {
        // On a checked button both sides take the highlight colour, giving a plain outline instead
        // of a bevel.
        DrawBevel(0, 1, f, highlight, checked ? highlight : shadow, dc);
      }
    }
  }
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  // Takes the button's font out of the DC; the font belongs to whoever sent WM_SETFONT and may be
  // deleted by them later.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(background);
}

// Width in the low word, height in the high word. Text of 40 by 16 with border units of 1 needs 54
// by 28, or 52 by 26 with PBS_THIN. Without text the result is a square, a line height plus 14 or
// 12 on each side.
LRESULT IdealSize(HWND hwnd) {
  HFONT font = HFONT(GetWindowWord(hwnd, kButtonFont));
  const bool thin = (StyleWord(hwnd) & PBS_THIN) != 0;
  const std::string text = WindowText(hwnd);
  if (text.empty()) {
    int16_t average = 0, line = 0;
    GetFontMetrics(font, &average, &line);
    int side = line + (thin ? 12 : 14);
    return MAKELONG(side, side);
  }
  SIZE extent = ScreenTextExtent(font, text);
  const int a = thin ? 4 : 5;
  return MAKELONG(extent.cx + (2 * a + 4) * s_bx, extent.cy + (2 * a + 2) * s_by);
}

}  // namespace

LRESULT PushButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  // Press handling gets each message first; the switch below sees just what it declines.
  if (HandlePressMessage(hwnd, msg, wp, lp, &ToggleOnFire, &result)) return result;
  switch (msg) {
    // The bitmap word must start at 0, as WM_SIZE replaces and WM_DESTROY deletes what it holds.
    // All colours start out following the scheme.
    case WM_CREATE:
      for (int w : {kButtonState, kButtonBitmap, kButtonFont, kButtonScheme})
        SetWindowWord(hwnd, w, 0);
      for (const ColorSlot& s : kSlots) SetWindowLong(hwnd, s.word, LONG(QM_SCHEMECOLOR));
      if (s_liveButtons++ == 0) s_bx = BorderX(), s_by = BorderY();
      return 0;
    case WM_DESTROY: {
      // Emptied before the bitmap is deleted, so the word never names a dead object. The font is
      // left alone, as the button does not own it.
      HBITMAP bitmap = HBITMAP(SetWindowWord(hwnd, kButtonBitmap, 0));
      if (bitmap) DeleteObject(bitmap);
      if (s_liveButtons > 0) --s_liveButtons;
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_SIZE:
      // The bitmap has to match the client area that Paint copies. An empty size keeps the old
      // bitmap.
      if (int16_t(LOWORD(lp)) > 0 && int16_t(HIWORD(lp)) > 0) {
        ReplaceOffscreenBitmap(hwnd, kButtonBitmap, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
        Redraw(hwnd);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc);
      // Runs even if Paint drew nothing: BeginPaint and EndPaint validate the window, without
      // which WM_PAINT would keep coming.
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Paint covers the whole client area, so erasing first would just flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    // The second press of a quick pair arrives as this message instead of WM_LBUTTONDOWN; playing
    // a full press keeps fast clicking from losing every other click.
    case WM_LBUTTONDBLCLK:
      SendMessage(hwnd, QCM_ACTIVATE, 0, 0);
      return 0;
    case BM_GETCHECK:
      return GetWindowWord(hwnd, kButtonState) & BST_CHECKMASK;
    case BM_SETCHECK: {
      uint16_t s = GetWindowWord(hwnd, kButtonState);
      // Swaps the check bits alone; pressed and focus bits stay.
      uint16_t next = uint16_t((s & ~BST_CHECKMASK) | (wp & BST_CHECKMASK));
      if (next != s) {
        SetWindowWord(hwnd, kButtonState, next);
        Redraw(hwnd, false);
      }
      return 0;
    }
    case BM_GETSTATE:
      return GetWindowWord(hwnd, kButtonState);
    case BM_SETSTATE: {
      uint16_t s = GetWindowWord(hwnd, kButtonState);
      uint16_t next = wp ? uint16_t(s | BST_PRESSED) : uint16_t(s & ~BST_PRESSED);
      if (next != s) {
        SetWindowWord(hwnd, kButtonState, next);
        Redraw(hwnd, false);
      }
      return 0;
    }
    case BM_SETSTYLE: {
      // The dialog switches push buttons between plain and default with
      // this; it changes only that, and never makes a toggle a default.
      WORD style = StyleWord(hwnd);
      if ((style & 0x07) > PBS_DEFAULT || (wp & 0x07) > PBS_DEFAULT) return 0;
      // Replaces the type bits and keeps the rest: style 0x21 with a WPARAM of 0 becomes 0x20.
      bool changed = ReplaceStyleWord(hwnd, WORD((style & ~0x07) | (wp & 0x07)));
      if (lp || changed) Redraw(hwnd);
      return 0;
    }
    case QCM_SETSTYLE: {
      // Unlike BM_SETSTYLE this replaces the entire low style word, so it can also turn a button
      // into a toggle or back.
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      if (lp || changed) Redraw(hwnd);
      return 0;
    }
    case QCM_ACTIVATE:
      SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
      // The press may have led the owner to destroy the button, hence the check before the release
      // is sent.
      if (IsWindow(hwnd)) SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case QCM_GETSCHEME:
      return MAKELONG(0, GetWindowWord(hwnd, kButtonScheme));
    case QCM_SETSCHEME:
      SetWindowWord(hwnd, kButtonScheme, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case QCM_GETCOLOR: {
      const ColorSlot* s = SlotOf(wp);
      if (!s) return QCM_NOCOLOR;
      SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kButtonScheme)));
      if (!scheme) return QCM_NOCOLOR;
      // Reports the colour in effect, with the scheme's filled in, not the stored override.
      return LRESULT(scheme.Resolve(Override(hwnd, s->word), s->schemeColor));
    }
    case QCM_SETCOLOR: {
      const ColorSlot* s = SlotOf(wp);
      if (!s) return QCM_NOCOLOR;
      // Storing QM_SCHEMECOLOR makes the slot follow the scheme again.
      SetWindowLong(hwnd, s->word, LONG(lp));
      Redraw(hwnd);
      return 0;
    }
    case QCM_GETMINSIZE:
      return IdealSize(hwnd);
    case WM_SETFONT:
      SetWindowWord(hwnd, kButtonFont, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return GetWindowWord(hwnd, kButtonFont);
    case WM_GETDLGCODE: {
      WORD style = StyleWord(hwnd);
      // Tested first, so a default button reports itself as one even with PBS_NODEFAULT. Toggles
      // and PBS_NODEFAULT buttons answer plain DLGC_BUTTON, which keeps the dialog manager from
      // making them the default.
      if ((style & 0x07) == PBS_DEFAULT) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if ((style & PBS_NODEFAULT) || (style & 0x07) == PBS_TOGGLE) return DLGC_BUTTON;
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK PUSHBUTTONWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::PushButtonProc(hwnd, msg, wp, lp);
}

WINAPI_END
