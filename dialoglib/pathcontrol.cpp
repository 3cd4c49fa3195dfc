// The path control: a directory path on one line whose leading parts the
// user picks with the mouse; during the notification its text reads as the
// picked part.
#include <algorithm>

#include "dialoglib/classic.h"
#include "dialoglib/statictext.h"
#include "dialoglib/windowclass.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// Byte offsets into the window's extra memory: five words at 0 to 8, then two longs at 10 and 14,
// 18 bytes in all. kClickX is nonzero while a click is being told to the parent, kDoubleClicked
// from a double click until the button is let go, and kHighlighted is the number of characters now
// shown inverted.
constexpr int kClickX = 0, kDoubleClicked = 2, kHighlighted = 4, kFont = 6, kScheme = 8,
              kBackColor = 10, kTextColor = 14;
// What is drawn and picked of a longer path.
constexpr size_t kShownChars = 127;

// The whole text: read past the control's own WM_GETTEXT, which cuts it
// during a notification.
std::string FullText(HWND hwnd) {
  LRESULT n = DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (n <= 0) return {};
  std::string text(size_t(n) + 1, '\0');
  LRESULT got = DefWindowProc(hwnd, WM_GETTEXT, WPARAM(std::min<LRESULT>(n + 1, 0xFFFF)),
                              LPARAM(text.data()));
  text.resize(size_t(std::clamp<LRESULT>(got, 0, n)));
  return text;
}

// Painting, hit testing and inverting measure this same cut text, so a character count found by
// one means the same pixels to the others.
std::string Shown(HWND hwnd) {
  std::string text = FullText(hwnd);
  if (text.size() > kShownChars) text.resize(kShownChars);
  return text;
}

HFONT Font(HWND hwnd) {
  return FontOrSystem(HFONT(GetWindowWord(hwnd, kFont)));
}

// Measures in a context holding the control's font.
class Measure {
 public:
  explicit Measure(HWND hwnd) : m_hwnd(hwnd), m_dc(GetDC(hwnd)) {
    m_old = m_dc ? SelectObject(m_dc, Font(hwnd)) : HGDIOBJ(0);
  }
  ~Measure() {
    if (!m_dc) return;
    SelectObject(m_dc, m_old);
    ReleaseDC(m_hwnd, m_dc);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  [[nodiscard]] SIZE Extent(const std::string& text, size_t count) const {
    SIZE s{0, 0};
    if (m_dc) GetTextExtentPoint(m_dc, text.c_str(), int(std::min(count, text.size())), &s);
    return s;
  }
  [[nodiscard]] HDC dc() const { return m_dc; }

 private:
  HWND m_hwnd;
  HDC m_dc;
  HGDIOBJ m_old;
};

// The left edge of the text, negative when centred or right-aligned text is wider than the window:
// a width of 160 in a client of 100 starts at -30 centred and at -60 on the right. PTS_CENTER is
// tested first.
int OriginX(HWND hwnd, int textWidth) {
  RECT client;
  GetClientRect(hwnd, &client);
  const WORD style = LOWORD(GetWindowLong(hwnd, GWL_STYLE));
  if (style & PTS_CENTER) return client.right / 2 - textWidth / 2;
  if (style & PTS_RIGHT) return client.right - textWidth;
  return 0;
}

// The number of characters up to and including the backslash that ends the
// directory under x, or the whole text.
uint16_t PrefixAt(HWND hwnd, int x) {
  // In C:\DOS\BIN a point on the O gives i = 4; the scan finds the backslash at 6 and the result
  // is 7, for C:\DOS\. On BIN no backslash follows, so all 10 characters count. Left of the text i
  // stays 0, which picks C:\.
  const std::string text = Shown(hwnd);
  if (text.empty()) return 0;
  Measure m(hwnd);
  const int width = m.Extent(text, text.size()).cx;
  const int x0 = OriginX(hwnd, width);
  size_t i = 0;
  if (x >= x0 + width) {
    i = text.size() - 1;
  } else if (x > x0) {
    while (i + 1 < text.size() && m.Extent(text, i + 1).cx < x - x0) ++i;
  }
  for (const char* p = text.c_str() + i; *p;) {
    if (*p == '\\') return uint16_t(p - text.c_str() + 1);
    // Steps by whole characters, since the second byte of a double-byte character can have the
    // value of a backslash.
    const char* next = AnsiNext(p);
    if (next == p) break;
    p = next;
  }
  return uint16_t(text.size());
}

// Inverting twice restores the pixels, so the same call with the same count both shows and hides
// the highlight. That holds as long as text, font and alignment do not change in between.
void Invert(HWND hwnd, uint16_t count) {
  if (count == 0) return;
  const std::string text = Shown(hwnd);
  Measure m(hwnd);
  if (!m.dc()) return;
  const SIZE all = m.Extent(text, text.size());
  const SIZE part = m.Extent(text, count);
  const int x0 = OriginX(hwnd, all.cx);
  RECT r{int16_t(x0), 0, int16_t(x0 + part.cx), all.cy};
  InvertRect(m.dc(), &r);
}

void MoveHighlight(HWND hwnd, uint16_t count) {
  uint16_t old = GetWindowWord(hwnd, kHighlighted);
  if (old == count) return;
  Invert(hwnd, old);
  SetWindowWord(hwnd, kHighlighted, count);
  Invert(hwnd, count);
}

void Paint(HWND hwnd, HDC dc, const RECT& update) {
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kScheme)));
  if (!scheme) return;
  HGDIOBJ old = SelectObject(dc, Font(hwnd));
  const COLORREF back = scheme.Resolve(COLORREF(GetWindowLong(hwnd, kBackColor)), 13);
  const COLORREF fore = scheme.Resolve(COLORREF(GetWindowLong(hwnd, kTextColor)), 1);
  FillSolid(dc, update, back);
  RECT client;
  GetClientRect(hwnd, &client);
  // The font is selected before SaveDC, so RestoreDC takes back the clipping and colours but
  // leaves the font, which the last line puts back.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  const std::string text = Shown(hwnd);
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, text.c_str(), int(text.size()), &extent);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, back);
  SetTextColor(dc, fore);
  TextOut(dc, OriginX(hwnd, extent.cx), 0, text.c_str(), int(text.size()));
  // The fresh text has wiped the inversion, so it is applied again; MoveHighlight relies on
  // finding it there when it inverts the old part away.
  if (uint16_t n = GetWindowWord(hwnd, kHighlighted)) {
    SIZE part{0, 0};
    GetTextExtentPoint(dc, text.c_str(), std::min<int>(n, int(text.size())), &part);
    const int x0 = OriginX(hwnd, extent.cx);
    RECT r{int16_t(x0), 0, int16_t(x0 + part.cx), extent.cy};
    InvertRect(dc, &r);
  }
  RestoreDC(dc, saved);
  SelectObject(dc, old);
}

LRESULT Mouse(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const POINT p = PointOf(lp);
  if (GetWindowWord(hwnd, kDoubleClicked)) {
    // A double click was told: the mouse is ours until the button is let go.
    if (msg == WM_LBUTTONUP) {
      SetWindowWord(hwnd, kDoubleClicked, 0);
      if (GetCapture() == hwnd) ReleaseCapture();
    }
    return 0;
  }
  if (!PointInClient(hwnd, lp)) {
    // Leaving the window cancels the pick. If the pointer returns with the button still down, the
    // drag branch captures and highlights afresh.
    MoveHighlight(hwnd, 0);
    if (GetCapture() == hwnd) ReleaseCapture();
  } else if (msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK) {
    MoveHighlight(hwnd, 0);
    // The parent reads the text inside the notification, and the x kept here makes WM_GETTEXT
    // answer with the picked part; it is cleared right after.
    SetWindowWord(hwnd, kClickX, WORD(p.x));
    NotifyParentCommand(hwnd, msg == WM_LBUTTONUP ? QCN_CLICKED : QCN_DBLCLK);
    // The parent may have destroyed the control in its handler.
    if (!IsWindow(hwnd)) return 0;
    SetWindowWord(hwnd, kClickX, 0);
    if (msg == WM_LBUTTONDBLCLK) {
      SetWindowWord(hwnd, kDoubleClicked, 1);
      // With the mouse captured, the release that clears the flag arrives even if it happens
      // outside the window.
      SetCapture(hwnd);
    } else if (GetCapture() == hwnd) {
      ReleaseCapture();
    }
  } else if (wp & MK_LBUTTON) {
    uint16_t n = PrefixAt(hwnd, std::max<int>(p.x, 1));
    if (n != GetWindowWord(hwnd, kHighlighted)) {
      // Capture keeps the moves coming once the pointer leaves, which is how the highlight gets
      // removed there.
      SetCapture(hwnd);
      MoveHighlight(hwnd, n);
    }
  }
  if (msg == WM_MOUSEMOVE) return 0;
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

LRESULT PathProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) return Mouse(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      for (int w : {kClickX, kDoubleClicked, kHighlighted, kFont, kScheme})
        SetWindowWord(hwnd, w, 0);
      SetWindowLong(hwnd, kBackColor, LONG(QM_SCHEMECOLOR));
      SetWindowLong(hwnd, kTextColor, LONG(QM_SCHEMECOLOR));
      return 0;
    case WM_SETTEXT:
      InvalidateRect(hwnd, nullptr, TRUE);
      SetWindowWord(hwnd, kHighlighted, 0);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_GETTEXT: {
      LRESULT n = DefWindowProc(hwnd, msg, wp, lp);
      const int16_t x = int16_t(GetWindowWord(hwnd, kClickX));
      if (x != 0 && lp && n > 0) {
        // With 10 characters copied and a prefix of 7, a terminator goes to position 7 and 7 is
        // returned. If the caller's buffer took no more than the prefix, the copy stays as it is.
        // PrefixAt reads the text through DefWindowProc, so it does not come back here.
        LRESULT prefix = PrefixAt(hwnd, x);
        if (prefix < n) {
          reinterpret_cast<char*>(lp)[prefix] = '\0';
          n = prefix;
        }
      }
      return n;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      SetWindowWord(hwnd, kFont, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return GetWindowWord(hwnd, kFont);
    case QCM_GETSCHEME:
      return MAKELONG(0, GetWindowWord(hwnd, kScheme));
    case QCM_SETSCHEME:
      SetWindowWord(hwnd, kScheme, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case QCM_GETCOLOR:
    case QCM_SETCOLOR: {
      // Code 7 is the background and 2 the text. The raw value is stored and resolved when it is
      // used, so a stored QM_SCHEMECOLOR follows a later change of scheme.
      const int word = wp == 7 ? kBackColor : wp == 2 ? kTextColor : -1;
      if (word < 0) return QCM_NOCOLOR;
      if (msg == QCM_SETCOLOR) {
        SetWindowLong(hwnd, word, LONG(lp));
        Redraw(hwnd);
        return 0;
      }
      SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kScheme)));
      if (!scheme) return QCM_NOCOLOR;
      return LRESULT(scheme.Resolve(COLORREF(GetWindowLong(hwnd, word)), wp == 7 ? 13 : 1));
    }
    case QCM_SETSTYLE: {
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      if (lp || changed) Redraw(hwnd);
      return 0;
    }
    case QCM_GETMINSIZE: {
      const std::string text = FullText(hwnd);
      if (text.empty()) return 0;
      SIZE s = ScreenTextExtent(HFONT(GetWindowWord(hwnd, kFont)), text);
      return MAKELONG(s.cx, s.cy);
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK PATHWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::PathProc(hwnd, msg, wp, lp);
}

WINAPI_END
