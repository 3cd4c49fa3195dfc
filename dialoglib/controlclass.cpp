#include "dialoglib/controlclass.h"

#include <map>
#include <vector>

#include "quilmar.h"

namespace quilmar {

namespace {

std::map<int16_t, ControlColorScheme>& Schemes() {
  static std::map<int16_t, ControlColorScheme> schemes;
  return schemes;
}

constexpr int kFontWord = 0;
constexpr int kSchemeWord = 2;

}  // namespace

void CreateControlColorSchemes() {
  for (int16_t id : {int16_t(QMSCHEME_FIXED), int16_t(QMSCHEME_SYSTEM)}) {
    const AttributeScheme* a = ACCESSATTRIBUTESCHEME(id);
    if (!a) continue;
    ControlColorScheme s;
    s.font = HFONT(a->font);
    for (int k = 0; k < 16; ++k) s.color[k] = a->color[k];
    RELEASEATTRIBUTESCHEME(id);
    Schemes()[id] = s;
  }
}

const ControlColorScheme* LookupWithDefault(int16_t schemeId) {
  auto& schemes = Schemes();
  auto it = schemes.find(schemeId);
  if (it == schemes.end()) it = schemes.find(0);
  return it == schemes.end() ? nullptr : &it->second;
}

CControlClass::CControlClass() : m_controlWords(int16_t(CWindowClass::GetWindowExtra())) {}

int CControlClass::GetWindowExtra() {
  return m_controlWords + 4;
}

HFONT CControlClass::Font() const {
  return HFONT(GetWindowWord(Window(), m_controlWords + kFontWord));
}

int16_t CControlClass::SchemeId() const {
  return int16_t(GetWindowWord(Window(), m_controlWords + kSchemeWord));
}

const ControlColorScheme& CControlClass::Scheme() const {
  static const ControlColorScheme s_none{};
  const ControlColorScheme* s = LookupWithDefault(SchemeId());
  return s ? *s : s_none;
}

COLORREF CControlClass::SchemeColor(int k) const {
  return k >= 0 && k < 16 ? Scheme().color[k] : 0;
}

LRESULT CControlClass::OnUserMessage() {
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  switch (Message()) {
    case QCM_GETSCHEME:
      return GetScheme();
    case QCM_SETSCHEME:
      return SetScheme(w);
    case QCM_GETCOLOR:
      return GetColor(w);
    case QCM_SETCOLOR:
      return SetColor(w, l);
    case QCM_USER104:
      return ControlMessage104(l);
    case QCM_USER105:
      return ControlMessage105();
    case QCM_SETSTYLE:
      return SetStyle(w, LOWORD(l));
    case QCM_GETMINSIZE:
      return GetMinSize();
    case QCM_REFRESH:
      return Refresh(w);
    default:
      return Default();
  }
}

LRESULT CControlClass::OnCreate(LPARAM) {
  SetWindowWord(Window(), m_controlWords + kFontWord, 0);
  SetWindowWord(Window(), m_controlWords + kSchemeWord, 0);
  return Default();
}

LRESULT CControlClass::OnDestroy() {
  return Default();
}

LRESULT CControlClass::OnGetFont() {
  return LRESULT(GetWindowWord(Window(), m_controlWords + kFontWord));
}

LRESULT CControlClass::OnSetFont(WPARAM font, WORD redraw) {
  SetWindowWord(Window(), m_controlWords + kFontWord, WORD(font));
  if (redraw) InvalidateRect(Window(), nullptr, TRUE);
  return 0;
}

LRESULT CControlClass::GetColor(WPARAM) {
  return 0;
}
LRESULT CControlClass::ControlMessage105() {
  return 0;
}
LRESULT CControlClass::GetScheme() {
  return LRESULT(uint16_t(SchemeId()));
}
LRESULT CControlClass::Refresh(WPARAM) {
  InvalidateRect(Window(), nullptr, TRUE);
  return 0;
}
LRESULT CControlClass::SetColor(WPARAM, LPARAM) {
  return 0;
}
LRESULT CControlClass::ControlMessage104(LPARAM) {
  return 0;
}
LRESULT CControlClass::SetScheme(WPARAM id) {
  SetWindowWord(Window(), m_controlWords + kSchemeWord, WORD(id));
  return 0;
}

LRESULT CControlClass::SetStyle(WPARAM style, WORD redraw) {
  DWORD old = Style();
  DWORD now = (old & 0xFFFF0000u) | WORD(style);
  SetWindowLong(Window(), GWL_STYLE, LONG(now));
  if (redraw || now != old) InvalidateRect(Window(), nullptr, TRUE);
  return 0;
}

LRESULT GetTextMinSize(HWND hwnd, HFONT font) {
  int length = GetWindowTextLength(hwnd);
  if (length <= 0) return 0;
  std::vector<char> text(size_t(length) + 1);
  int n = GetWindowText(hwnd, text.data(), length + 1);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
  SIZE extent{};
  GetTextExtentPoint(dc, text.data(), n, &extent);
  if (font) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  int cx = extent.cx + 10 * GetSystemMetrics(SM_CXBORDER);
  int cy = extent.cy + 10 * GetSystemMetrics(SM_CYBORDER);
  return LRESULT(DWORD(MAKELONG(cx, cy)));
}

void DrawSelectionMark(HDC dc, const RECT& rect, COLORREF color) {
  const int bx = 3 * GetSystemMetrics(SM_CXBORDER), by = 3 * GetSystemMetrics(SM_CYBORDER);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, rect.left + bx, rect.top + by, rect.right - bx, rect.bottom - by);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace quilmar
