// The check box and the radio button: twins of the push button's press logic
// and double buffering, each in a classic, a push-like and an owner-drawn
// look.
#include "dialoglib/checkradio.h"

#include <algorithm>

#include "dialoglib/classic.h"
#include "dialoglib/drawing.h"
#include "dialoglib/windowclass.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

constexpr int kMark1 = 8;   // check box: mark of state 1; radio button: the dot
constexpr int kMark2 = 12;  // check box: mark of state 2; radio button: the last press's tick
constexpr int kTick = 12;

int s_liveChecks = 0, s_liveRadios = 0;
int16_t s_bx = 1, s_by = 1;

enum class Kind { CHECK, RADIO };

WORD StyleWord(HWND hwnd) {
  return LOWORD(GetWindowLong(hwnd, GWL_STYLE));
}

uint16_t CheckOf(HWND hwnd) {
  return GetWindowWord(hwnd, kButtonState) & BST_CHECKMASK;
}

enum class Look { CLASSIC, PUSHLIKE, OWNERDRAWN };

Look LookOf(Kind kind, WORD style) {
  if (kind == Kind::CHECK) {
    uint16_t type = style & 0x07;
    return type == 3 || type == 4 ? Look::PUSHLIKE : type == 5 ? Look::OWNERDRAWN : Look::CLASSIC;
  }
  uint16_t look = style & 0x700;
  return look == 0x200 || look == 0x300 ? Look::PUSHLIKE
         : look == 0x400                ? Look::OWNERDRAWN
                                        : Look::CLASSIC;
}

bool Diamond(WORD style) {
  uint16_t look = style & 0x700;
  return look == 0x100 || look == 0x300 || look >= 0x500;
}

int16_t LineHeight(HWND hwnd) {
  int16_t average = 0, line = 0;
  GetFontMetrics(HFONT(GetWindowWord(hwnd, kButtonFont)), &average, &line);
  return line;
}

int MarkSize(int h) {
  return std::max(h * 5 / 6, 14);
}

// Raised: colour 14 on the top and left, 12 on the bottom and right.
void Edge(HDC dc, const SchemeAccess& s, const RECT& r, bool raised, uint16_t shape = 0) {
  DrawBevel(uint16_t(shape | (raised ? 0 : BEVEL_SUNKEN)), 1, r, s.Color(12), s.Color(14), dc);
}

RECT Deflated(RECT r, int units) {
  InflateRect(&r, -units * s_bx, -units * s_by);
  return r;
}

void FocusMark(HDC dc, const SchemeAccess& s, RECT f, bool dotted, COLORREF text, int extra) {
  InflateRect(&f, (2 + extra) * s_bx, (1 + extra) * s_by);
  if (dotted) {
    SetBkColor(dc, s.Color(7));
    SetTextColor(dc, text);
    DrawFocusRect(dc, &f);
  } else {
    DrawBevel(0, 1, f, s.Color(6), s.Color(8), dc);
  }
}

// The classic box or ring, the mark and the text beside it.
void PaintClassic(HWND hwnd, Kind kind, HDC dc, const SchemeAccess& s, const RECT& client) {
  const WORD style = StyleWord(hwnd);
  const uint16_t type = style & 0x07;
  const uint16_t state = GetWindowWord(hwnd, kButtonState);
  const bool pressed = (state & BST_PRESSED) != 0, enabled = IsWindowEnabled(hwnd) != 0;
  const uint16_t check = state & BST_CHECKMASK;
  const int h = LineHeight(hwnd);
  const bool right = (style & 0x20) != 0;

  RECT box = Deflated(client, 1);
  box.right = int16_t(std::max<int>(box.right, 14));
  box.bottom = int16_t(std::max<int>(box.bottom, 14));
  const int size = kind == Kind::CHECK && type == 2 ? std::max(h, 14) : MarkSize(h);
  if (box.bottom - box.top >= size) {
    box.top = int16_t((box.bottom - size) / 2);
    box.bottom = int16_t(box.top + size);
  }
  if (box.right - box.left >= size) {
    if (right)
      box.left = int16_t(box.right - size);
    else
      box.right = int16_t(box.left + size);
  }

  if (kind == Kind::CHECK) {
    RECT inner = Deflated(box, 3);
    switch (type) {
      case 0:
        Edge(dc, s, box, true);
        Edge(dc, s, inner, pressed);
        break;
      case 1:
        Edge(dc, s, box, pressed);
        Edge(dc, s, inner, !pressed);
        break;
      case 2:
        if (pressed)
          DrawBevel(0, 1, box, s.Color(15), s.Color(15), dc);
        else
          Edge(dc, s, box, false);
        break;
      default:  // 6, 7: no edges until pressed
        if (pressed) Edge(dc, s, box, true);
        break;
    }
    if (check) {
      COLORREF mark = s.Resolve(COLORREF(GetWindowLong(hwnd, check == 1 ? kMark1 : kMark2)),
                                check == 1 ? 3 : 4);
      if (type == 2) {
        DrawCheckMark(dc, mark, Deflated(box, 2));
      } else {
        RECT fill = Deflated(inner, 1);
        if (fill.right > fill.left && fill.bottom > fill.top) FillSolid(dc, fill, mark);
      }
    }
  } else {
    const bool diamond = Diamond(style);
    Edge(dc, s, box, pressed || check, diamond ? BEVEL_DIAMOND : BEVEL_ELLIPSE);
    if (check && !pressed) {
      COLORREF dot = s.Resolve(COLORREF(GetWindowLong(hwnd, kMark1)), 5);
      RECT d = Deflated(box, 3);
      if (diamond)
        DrawDiamond(dc, dot, d);
      else
        DrawDot(enabled, d, dot, dc);
    }
  }

  // The text beside the mark.
  RECT tr = Deflated(client, 1);
  tr.right = int16_t(std::max<int>(tr.right, 14));
  tr.bottom = int16_t(std::max<int>(tr.bottom, 14));
  if (tr.bottom - tr.top < h + 2) {
    tr.top = int16_t(tr.top + s_by), tr.bottom = int16_t(tr.bottom - s_by);
  } else {
    tr.top = int16_t(tr.top + (tr.bottom - tr.top - h) / 2);
    tr.bottom = int16_t(tr.top + h);
  }
  const int lead = MarkSize(h) + h / 2;
  if (tr.right - tr.left < h) {
    tr.right = tr.left;
  } else if (right) {
    tr.left = int16_t(tr.left + 2), tr.right = int16_t(tr.right - lead);
  } else {
    tr.left = int16_t(tr.left + lead), tr.right = int16_t(tr.right - 2);
  }
  const std::string text = WindowText(hwnd);
  if (text.empty() || tr.right <= tr.left) return;
  const COLORREF textColor = enabled ? s.Color(1) : s.Color(2);
  SetTextColor(dc, textColor);
  DrawText(dc, text.c_str(), int(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (state & BST_FOCUS) {
    SIZE e{0, 0};
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &e);
    RECT f = tr;
    f.right = int16_t(std::min<int>(f.right, f.left + e.cx));
    const WORD dotted = kind == Kind::CHECK ? 0x80 : 0x800;
    FocusMark(dc, s, f, (style & dotted) != 0, s.Color(1), 0);
  }
}

void PaintPushLike(HWND hwnd, Kind kind, HDC dc, const SchemeAccess& s, RECT client,
                   HBRUSH background) {
  const WORD style = StyleWord(hwnd);
  const uint16_t state = GetWindowWord(hwnd, kButtonState);
  const bool pressed = (state & BST_PRESSED) != 0, enabled = IsWindowEnabled(hwnd) != 0;
  const uint16_t check = state & BST_CHECKMASK;
  const COLORREF colors[4] = {s.Color(7), s.Color(8), s.Color(6), s.Color(15)};
  RECT content = client;
  Draw3DFace(dc, content, 0, pressed ? FACE_PRESSED : FACE_RAISED, background, colors);

  const std::string text = WindowText(hwnd);
  SIZE e{0, 0};
  if (!text.empty())
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &e);
  else
    e.cy = LineHeight(hwnd);
  RECT tr = content;
  InflateRect(&tr, -2 * s_bx, -s_by);
  const int m = e.cy * 5 / 6;
  const bool right = (style & 0x20) != 0;
  RECT mark;
  mark.left = int16_t(right ? tr.right - e.cy / 4 - m : tr.left + e.cy / 4);
  mark.right = int16_t(mark.left + m);
  mark.top = int16_t(tr.top + (tr.bottom - tr.top - m) / 2);
  mark.bottom = int16_t(mark.top + m);

  if (kind == Kind::CHECK) {
    const COLORREF stateColor = check == 1   ? s.Resolve(COLORREF(GetWindowLong(hwnd, kMark1)), 3)
                                : check != 0 ? s.Resolve(COLORREF(GetWindowLong(hwnd, kMark2)), 4)
                                             : s.Color(7);
    if ((style & 0x07) == 3) {
      RECT r = mark;
      OffsetRect(&r, s_bx, s_by);
      DrawCheckMark(dc, s.Color(6), r);
      r = mark;
      OffsetRect(&r, -s_bx, -s_by);
      DrawCheckMark(dc, s.Color(8), r);
      DrawCheckMark(dc, check == 3 ? s.Color(7) : stateColor, mark);
    } else {
      DrawBevel(0, 1, mark, s.Color(6), s.Color(8), dc);
      RECT fill = Deflated(mark, 1);
      if (check && fill.right > fill.left && fill.bottom > fill.top)
        FillSolid(dc, fill, stateColor);
    }
  } else {
    const bool diamond = (style & 0x700) == 0x300;
    DrawBevel(diamond ? BEVEL_DIAMOND : BEVEL_ELLIPSE, 1, mark, s.Color(6), s.Color(8), dc);
    if (check) {
      COLORREF dot = s.Resolve(COLORREF(GetWindowLong(hwnd, kMark1)), 5);
      RECT d = Deflated(mark, 1);
      if (diamond)
        DrawDiamond(dc, dot, d);
      else
        DrawDot(enabled, d, dot, dc);
    }
  }
  if (text.empty()) return;
  const int lead = m + 3 * e.cy / 4;
  if (right)
    tr.right = int16_t(tr.right - lead);
  else
    tr.left = int16_t(tr.left + lead);
  if (tr.right <= tr.left) return;
  const COLORREF textColor = enabled ? s.Color(9) : s.Color(2);
  SetTextColor(dc, textColor);
  DrawText(dc, text.c_str(), int(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (state & BST_FOCUS) {
    RECT f = tr;
    f.right = int16_t(std::min<int>(f.right, f.left + e.cx));
    f.top = int16_t(std::max<int>(f.top, f.top + (f.bottom - f.top - e.cy) / 2));
    f.bottom = int16_t(std::min<int>(f.bottom, f.top + e.cy));
    const WORD dotted = kind == Kind::CHECK ? 0x80 : 0x800;
    FocusMark(dc, s, f, (style & dotted) != 0, s.Color(9), 1);
  }
}

void Paint(HWND hwnd, Kind kind, HDC screen) {
  if (!IsWindowVisible(hwnd)) return;
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kButtonScheme)));
  if (!scheme) return;
  OffscreenDC mem(screen, HBITMAP(GetWindowWord(hwnd, kButtonBitmap)));
  if (!mem) return;
  HDC dc = mem.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH background = CreateSolidBrush(scheme.Color(13));
  FillRect(dc, &client, background);
  SelectObject(dc, FontOrSystem(HFONT(GetWindowWord(hwnd, kButtonFont))));
  SetMapMode(dc, MM_TEXT);
  SetBkMode(dc, TRANSPARENT);
  switch (LookOf(kind, StyleWord(hwnd))) {
    case Look::CLASSIC:
      PaintClassic(hwnd, kind, dc, scheme, client);
      break;
    case Look::PUSHLIKE:
      PaintPushLike(hwnd, kind, dc, scheme, client, background);
      break;
    case Look::OWNERDRAWN: {
      const uint16_t state = GetWindowWord(hwnd, kButtonState);
      DRAWITEMSTRUCT di{};
      di.CtlType = ODT_BUTTON;
      di.CtlID = GetWindowWord(hwnd, GWW_ID);
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState =
          UINT(((state & BST_PRESSED) ? ODS_SELECTED : 0) | ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
               (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED));
      di.hwndItem = hwnd;
      di.hDC = dc;
      di.rcItem = client;
      if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, 0, LPARAM(&di));
      break;
    }
  }
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(background);
}

LRESULT IdealSize(HWND hwnd, Kind kind) {
  const Look look = LookOf(kind, StyleWord(hwnd));
  const std::string text = WindowText(hwnd);
  const int h = LineHeight(hwnd);
  if (text.empty()) {
    int w = MarkSize(h) + 2 * s_bx;
    int height = std::max(w, h);
    if (look == Look::PUSHLIKE) w += 4 * s_bx, height += 4 * s_by;
    return MAKELONG(w, height);
  }
  SIZE e = ScreenTextExtent(HFONT(GetWindowWord(hwnd, kButtonFont)), text);
  const int m = std::max(e.cy * 5 / 6, 14);
  int height = std::max<int>(m, e.cy + 2 * s_by);
  int width = m + e.cy / 2 + e.cx + 4 * s_bx;
  if (look == Look::PUSHLIKE) {
    height += 6 * s_by;
    width += 6 * s_bx + e.cy / 2;
  } else {
    height += 2 * s_by;
    width += 2 * s_bx;
  }
  return MAKELONG(width, height);
}

void CheckFire(HWND hwnd) {
  WORD style = StyleWord(hwnd);
  if (!(style & CBS_AUTO)) return;
  uint16_t next = uint16_t(CheckOf(hwnd) + 1);
  if (next > ((style & CBS_3STATE) ? 2 : 1)) next = 0;
  SendMessage(hwnd, BM_SETCHECK, next, 0);
}

void RadioFire(HWND hwnd) {
  if (!(StyleWord(hwnd) & (RBS_AUTO | RBS_AUTO2))) return;
  if (CheckOf(hwnd)) {
    Redraw(hwnd, false);
    return;
  }
  HWND dialog = GetParent(hwnd);
  HWND w = hwnd;
  // A group is walked until it comes round again; the bound keeps a group
  // that never does (windows moved while walking) from holding the button.
  for (int n = 0; w && n < 4096; ++n) {
    if (SendMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
      SendMessage(w, BM_SETCHECK, w == hwnd ? 1 : 0, 0);
    if (!dialog) break;
    w = GetNextDlgGroupItem(dialog, w, FALSE);
    if (w == hwnd) break;
  }
}

LRESULT Common(HWND hwnd, Kind kind, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DESTROY: {
      HBITMAP bitmap = HBITMAP(SetWindowWord(hwnd, kButtonBitmap, 0));
      if (bitmap) DeleteObject(bitmap);
      int& live = kind == Kind::CHECK ? s_liveChecks : s_liveRadios;
      if (live > 0) --live;
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_SIZE:
      if (int16_t(LOWORD(lp)) > 0 && int16_t(HIWORD(lp)) > 0) {
        ReplaceOffscreenBitmap(hwnd, kButtonBitmap, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
        Redraw(hwnd);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, kind, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case BM_GETCHECK:
      return CheckOf(hwnd);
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
    case QCM_SETSTYLE: {
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      if (lp || changed) Redraw(hwnd);
      return 0;
    }
    case QCM_GETSCHEME:
      return MAKELONG(0, GetWindowWord(hwnd, kButtonScheme));
    case QCM_SETSCHEME:
      SetWindowWord(hwnd, kButtonScheme, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case QCM_GETMINSIZE:
      return IdealSize(hwnd, kind);
    case WM_SETFONT:
      SetWindowWord(hwnd, kButtonFont, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return GetWindowWord(hwnd, kButtonFont);
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

void Create(HWND hwnd, Kind kind) {
  for (int w : {kButtonState, kButtonBitmap, kButtonFont, kButtonScheme}) SetWindowWord(hwnd, w, 0);
  int& live = kind == Kind::CHECK ? s_liveChecks : s_liveRadios;
  if (live++ == 0) s_bx = BorderX(), s_by = BorderY();
}

LRESULT ColorMessage(HWND hwnd, UINT msg, LPARAM lp, int word, int schemeColor) {
  if (msg == QCM_SETCOLOR) {
    SetWindowLong(hwnd, word, LONG(lp));
    Redraw(hwnd);
    return 0;
  }
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kButtonScheme)));
  if (!scheme) return QCM_NOCOLOR;
  return LRESULT(scheme.Resolve(COLORREF(GetWindowLong(hwnd, word)), schemeColor));
}

}  // namespace

LRESULT CheckBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (HandlePressMessage(hwnd, msg, wp, lp, &CheckFire, &result)) return result;
  switch (msg) {
    case WM_CREATE: {
      Create(hwnd, Kind::CHECK);
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      const auto* data = cs ? static_cast<const uint8_t*>(cs->lpCreateParams) : nullptr;
      COLORREF marks[2] = {QM_SCHEMECOLOR, QM_SCHEMECOLOR};
      if (data)
        for (int i = 0; i < 2; ++i)
          marks[i] = COLORREF(data[4 * i] | data[4 * i + 1] << 8 | data[4 * i + 2] << 16 |
                              uint32_t(data[4 * i + 3]) << 24);
      SetWindowLong(hwnd, kMark1, LONG(marks[0]));
      SetWindowLong(hwnd, kMark2, LONG(marks[1]));
      return 0;
    }
    case BM_SETCHECK: {
      const bool three = (StyleWord(hwnd) & CBS_3STATE) != 0;
      uint16_t value = three ? uint16_t(std::min<WPARAM>(wp, 2)) : uint16_t(wp ? 1 : 0);
      uint16_t s = GetWindowWord(hwnd, kButtonState);
      uint16_t next = uint16_t((s & ~BST_CHECKMASK) | value);
      if (next != s) {
        SetWindowWord(hwnd, kButtonState, next);
        Redraw(hwnd, false);
      }
      return 0;
    }
    case QCM_ACTIVATE:
      SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
      if (IsWindow(hwnd)) SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      if ((StyleWord(hwnd) & 0x07) == 5)
        NotifyParentCommand(hwnd, QCN_DBLCLK);
      else
        SendMessage(hwnd, QCM_ACTIVATE, 0, 0);
      return 0;
    case QCM_GETCOLOR:
    case QCM_SETCOLOR:
      if (wp > 1) return QCM_NOCOLOR;
      return ColorMessage(hwnd, msg, lp, wp == 0 ? kMark1 : kMark2, wp == 0 ? 3 : 4);
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    default:
      return Common(hwnd, Kind::CHECK, msg, wp, lp);
  }
}

LRESULT RadioButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (msg == WM_LBUTTONDOWN) {
    if (wp == 0xFFFF) {
      // A click sent by program never starts a double click.
      SetWindowLong(hwnd, kTick, 0);
    } else {
      const DWORD now = GetTickCount();
      const DWORD last = DWORD(GetWindowLong(hwnd, kTick));
      const DWORD since = now - last;
      if (last != 0 && since < 65536 && since <= GetDoubleClickTime()) {
        SetWindowLong(hwnd, kTick, 0);
        NotifyParentCommand(hwnd, QCN_DBLCLK);
        return 0;
      }
      SetWindowLong(hwnd, kTick, LONG(now ? now : 1));
    }
  }
  const bool arriving = msg == WM_SETFOCUS;
  if (HandlePressMessage(hwnd, msg, wp, lp, &RadioFire, &result)) {
    if (arriving && !CheckOf(hwnd) && !(GetWindowWord(hwnd, kButtonState) & BST_INPRESS))
      NotifyParentCommand(hwnd, QCN_CLICKED);
    return result;
  }
  switch (msg) {
    case WM_CREATE:
      Create(hwnd, Kind::RADIO);
      SetWindowLong(hwnd, kMark1, LONG(QM_SCHEMECOLOR));
      SetWindowLong(hwnd, kTick, 0);
      return 0;
    case BM_SETCHECK: {
      uint16_t s = GetWindowWord(hwnd, kButtonState);
      uint16_t next = uint16_t((s & ~BST_CHECKMASK) | (wp ? 1 : 0));
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      SetWindowLong(hwnd, GWL_STYLE, wp ? (style | WS_TABSTOP) : (style & ~LONG(WS_TABSTOP)));
      if (next != s) {
        SetWindowWord(hwnd, kButtonState, next);
        Redraw(hwnd, false);
      }
      return 0;
    }
    case QCM_ACTIVATE:
      SendMessage(hwnd, WM_LBUTTONDOWN, 0xFFFF, 0);
      if (IsWindow(hwnd)) SendMessage(hwnd, WM_LBUTTONUP, 0xFFFF, 0);
      return 0;
    case QCM_GETCOLOR:
    case QCM_SETCOLOR:
      if (wp != 14) return QCM_NOCOLOR;
      return ColorMessage(hwnd, msg, lp, kMark1, 5);
    case WM_GETDLGCODE:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default:
      return Common(hwnd, Kind::RADIO, msg, wp, lp);
  }
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK CHECKBOXWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::CheckBoxProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK RADIOBTNWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::RadioButtonProc(hwnd, msg, wp, lp);
}

WINAPI_END
