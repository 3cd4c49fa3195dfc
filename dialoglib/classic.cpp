#include "dialoglib/classic.h"

#include "dialoglib/windowclass.h"

namespace quilmar {

SchemeAccess::SchemeAccess(int16_t id) : m_id(id), m_scheme(ACCESSATTRIBUTESCHEME(id)) {}

SchemeAccess::~SchemeAccess() {
  if (m_scheme) RELEASEATTRIBUTESCHEME(m_id);
}

OffscreenDC::OffscreenDC(HDC like, HBITMAP bitmap) : m_dc(bitmap ? CreateCompatibleDC(like) : 0) {
  if (!m_dc) return;
  m_oldBitmap = SelectObject(m_dc, bitmap);
  m_oldFont = SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
}

OffscreenDC::~OffscreenDC() {
  if (!m_dc) return;
  SelectObject(m_dc, m_oldFont);
  SelectObject(m_dc, m_oldBitmap);
  DeleteDC(m_dc);
}

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
  std::string text(size_t(n) + 1, '\0');
  int got = GetWindowText(hwnd, text.data(), n + 1);
  text.resize(size_t(got < 0 ? 0 : got));
  return text;
}

HFONT FontOrSystem(HFONT font) {
  return font ? font : HFONT(GetStockObject(SYSTEM_FONT));
}

SIZE ScreenTextExtent(HFONT font, const std::string& text) {
  SIZE size{0, 0};
  HDC dc = GetDC(0);
  if (!dc) return size;
  HGDIOBJ old = SelectObject(dc, FontOrSystem(font));
  GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return size;
}

void Redraw(HWND hwnd, bool erase) {
  InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
  UpdateWindow(hwnd);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

bool PointInClient(HWND hwnd, LPARAM lp) {
  RECT client;
  GetClientRect(hwnd, &client);
  return PtInRect(&client, PointOf(lp)) != 0;
}

void ReplaceOffscreenBitmap(HWND hwnd, int word, int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  HDC dc = GetDC(hwnd);
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(dc, cx, cy) : HBITMAP(0);
  if (dc) ReleaseDC(hwnd, dc);
  if (!bitmap) return;
  HBITMAP old = HBITMAP(SetWindowWord(hwnd, word, bitmap));
  if (old) DeleteObject(old);
}

bool ReplaceStyleWord(HWND hwnd, WORD low) {
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  DWORD next = (style & 0xFFFF0000u) | low;
  SetWindowLong(hwnd, GWL_STYLE, LONG(next));
  return next != style;
}

namespace {

uint16_t State(HWND hwnd) {
  return GetWindowWord(hwnd, kButtonState);
}

void SetState(HWND hwnd, uint16_t state) {
  SetWindowWord(hwnd, kButtonState, state);
}

}  // namespace

void StartPress(HWND hwnd, bool mouse) {
  uint16_t s = State(hwnd);
  if (mouse) s |= BST_MOUSE;
  if (!(s & BST_CAPTURE)) {
    s |= BST_INPRESS | BST_CAPTURE;
    SetState(hwnd, s);
    SetCapture(hwnd);
    SetFocus(hwnd);
    return;
  }
  SetState(hwnd, s);
}

void ReleasePress(HWND hwnd, bool fire, FireAction action) {
  SetState(hwnd, State(hwnd) & ~BST_INPRESS);
  if (State(hwnd) & BST_PRESSED) {
    SendMessage(hwnd, BM_SETSTATE, 0, 0);
    if (fire) {
      if (action) action(hwnd);
      if (!IsWindow(hwnd)) return;
      NotifyParentCommand(hwnd, QCN_CLICKED);
      // The parent may have destroyed the button on hearing of it.
      if (!IsWindow(hwnd)) return;
    }
  }
  if (State(hwnd) & BST_CAPTURE) {
    SetState(hwnd, State(hwnd) & ~(BST_CAPTURE | BST_MOUSE));
    if (GetCapture() == hwnd) ReleaseCapture();
  }
}

bool HandlePressMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, FireAction fire,
                        LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_LBUTTONDOWN:
      StartPress(hwnd, true);
      SendMessage(hwnd, BM_SETSTATE, PointInClient(hwnd, lp) ? 1 : 0, 0);
      return true;
    case WM_MOUSEMOVE: {
      uint16_t s = State(hwnd);
      if ((s & (BST_CAPTURE | BST_MOUSE)) != (BST_CAPTURE | BST_MOUSE)) return true;
      bool inside = PointInClient(hwnd, lp);
      if (inside && !(s & BST_PRESSED)) SendMessage(hwnd, BM_SETSTATE, 1, 0);
      if (!inside && (s & BST_PRESSED)) SendMessage(hwnd, BM_SETSTATE, 0, 0);
      return true;
    }
    case WM_LBUTTONUP:
      if (State(hwnd) & BST_MOUSE) ReleasePress(hwnd, true, fire);
      return true;
    case WM_KEYDOWN:
      if (State(hwnd) & BST_MOUSE) return true;
      if (wp == VK_SPACE) {
        if (!(State(hwnd) & BST_INPRESS)) StartPress(hwnd, false);
        SendMessage(hwnd, BM_SETSTATE, 1, 0);
      } else {
        ReleasePress(hwnd, false, fire);
      }
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!(State(hwnd) & BST_MOUSE) && wp != VK_TAB) ReleasePress(hwnd, wp == VK_SPACE, fire);
      if (msg == WM_SYSKEYUP && IsWindow(hwnd)) *result = DefWindowProc(hwnd, msg, wp, lp);
      return true;
    case WM_KILLFOCUS:
      if (State(hwnd) & BST_CAPTURE) ReleasePress(hwnd, true, fire);
      if (!IsWindow(hwnd)) return true;
      SetState(hwnd, State(hwnd) & ~BST_FOCUS);
      InvalidateRect(hwnd, nullptr, FALSE);
      return true;
    case WM_SETFOCUS:
      SetState(hwnd, State(hwnd) | BST_FOCUS);
      InvalidateRect(hwnd, nullptr, FALSE);
      return true;
    default:
      return false;
  }
}

}  // namespace quilmar
