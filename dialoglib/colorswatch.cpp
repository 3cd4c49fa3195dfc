#include "dialoglib/colorswatch.h"

#include <memory>
#include <new>
#include <string>

#include "dialoglib/windowwords.h"
#include "graphics/bevelframe.h"
#include "quilmar.h"

namespace quilmar {

struct SwatchData {
  HWND editWindow = 0;
  HBRUSH editBrush = 0;
  COLORREF color = 0;
  int16_t checkState = 0;
};

namespace {

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(size_t(n > 0 ? n : 0) + 1, '\0');
  int got = n > 0 ? GetWindowText(hwnd, s.data(), n + 1) : 0;
  s.resize(size_t(got > 0 ? got : 0));
  return s;
}

COLORREF NearestOnWindow(HWND hwnd, COLORREF color) {
  HDC dc = GetDC(hwnd);
  COLORREF nearest = GetNearestColor(dc, color);
  ReleaseDC(hwnd, dc);
  return nearest;
}

void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

}  // namespace

COLORREF ContrastColor(COLORREF c) {
  uint32_t weight = 30u * GetRValue(c) + 59u * GetGValue(c) + 11u * GetBValue(c);
  return weight < 12750 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

CColorSwatchClass& ColorSwatchClass() {
  static CColorSwatchClass s_class;
  return s_class;
}

CColorSwatchClass::CColorSwatchClass() : m_swatchWords(int16_t(CControlClass::GetWindowExtra())) {}

int CColorSwatchClass::GetWindowExtra() {
  return m_swatchWords + kPointerBytes;
}

SwatchData* CColorSwatchClass::DataOf(HWND hwnd) const {
  return reinterpret_cast<SwatchData*>(GetWindowPtr(hwnd, m_swatchWords));
}

SwatchData* CColorSwatchClass::Data() const {
  return DataOf(Window());
}

UINT CColorSwatchClass::GetTextVAlign() {
  switch (Style() & 0x0003) {
    case CSS_BOTTOM:
      return DT_BOTTOM;
    case CSS_VCENTER:
      return DT_VCENTER;
    default:
      return DT_TOP;
  }
}

UINT CColorSwatchClass::GetTextHAlign() {
  switch (Style() & 0x0030) {
    case CSS_RIGHT:
      return DT_RIGHT;
    case CSS_CENTER:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

uint16_t CColorSwatchClass::GetSwatchKind() {
  return uint16_t(Style() & CSS_KINDMASK);
}

RECT CColorSwatchClass::LabelRect() {
  HWND hwnd = Window();
  RECT r;
  GetClientRect(hwnd, &r);
  InflateRect(&r, -5, -5);
  HDC dc = GetDC(hwnd);
  HFONT font = Font();
  HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (font) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  const int line = tm.tmHeight + tm.tmExternalLeading;
  UINT align = GetTextVAlign();
  if (align == DT_VCENTER)
    r.top = int16_t(r.top + (r.bottom - r.top) / 2 - line / 2);
  else if (align == DT_BOTTOM)
    r.top = int16_t(r.bottom - line);
  r.bottom = int16_t(r.top + line);
  return r;
}

LRESULT CColorSwatchClass::OnCreate(LPARAM create) {
  HWND hwnd = Window();
  SetWindowPtr(hwnd, m_swatchWords, 0);
  std::unique_ptr<SwatchData> d(new (std::nothrow) SwatchData);
  if (d) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
    SetWindowPtr(hwnd, m_swatchWords, reinterpret_cast<LONG_PTR>(d.get()));
    if (GetSwatchKind() == CSS_EDITTEXT) {
      RECT r = LabelRect();
      d->editWindow =
          CreateWindow("EDIT", "", WS_CHILD | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                       r.bottom - r.top, hwnd, HMENU(0), cs ? cs->hInstance : Instance(), nullptr);
    }
    COLORREF color = 0;
    if (cs && cs->lpCreateParams) {
      const auto* p = static_cast<const uint8_t*>(cs->lpCreateParams);
      color = COLORREF(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
    }
    d.release();
    SetSwatchColor(color);
  }
  return CControlClass::OnCreate(create);
}

LRESULT CColorSwatchClass::OnDestroy() {
  if (SwatchData* d = Data()) {
    if (d->editBrush) ReleaseBrush(d->editBrush);
    if (d->editWindow && IsWindow(d->editWindow)) DestroyWindow(d->editWindow);
    SetWindowPtr(Window(), m_swatchWords, 0);
    std::unique_ptr<SwatchData> owned(d);
  }
  return CControlClass::OnDestroy();
}

void CColorSwatchClass::SetSwatchColor(COLORREF color) {
  SwatchData* d = Data();
  if (!d) return;
  HWND hwnd = Window();
  d->color = color;
  if (GetSwatchKind() == CSS_EDITTEXT) {
    if (d->editBrush) ReleaseBrush(d->editBrush);
    d->editBrush = CreateEditBrush(color);
  }
  Repaint(hwnd);
}

HBRUSH CColorSwatchClass::CreateFillBrush(HDC, COLORREF color) {
  return CreateSolidBrush(color);
}

HBRUSH CColorSwatchClass::CreateEditBrush(COLORREF color) {
  return CreateSolidBrush(NearestOnWindow(Window(), color));
}

void CColorSwatchClass::ReleaseBrush(HBRUSH brush) {
  if (brush) DeleteObject(brush);
}

LRESULT CColorSwatchClass::OnUserMessage() {
  SwatchData* d = Data();
  const WPARAM w = WParam();
  switch (Message()) {
    case WM_USER + 0: {
      uint16_t kind = GetSwatchKind();
      return d && (kind == CSS_CHECK || kind == CSS_RADIO) ? d->checkState : 0;
    }
    case WM_USER + 1:
      if (!d) return 0;
      if (GetSwatchKind() == CSS_CHECK) {
        d->checkState = int16_t(w);
      } else if (GetSwatchKind() == CSS_RADIO) {
        ClearGroup();
        d->checkState = int16_t(w);
      }
      Repaint(Window());
      return 0;
    case CSM_SETCOLOR:
      SetSwatchColor(COLORREF(LParam()));
      return 0;
    case CSM_GETCOLOR:
      return d ? LRESULT(d->color) : 0;
    default:
      return CControlClass::OnUserMessage();
  }
}

LRESULT CColorSwatchClass::GetColor(WPARAM code) {
  SwatchData* d = Data();
  switch (code) {
    case 6:
      return LRESULT(SchemeColor(14));
    case 7:
      return LRESULT(ContrastColor(d ? d->color : 0));
    case 8:
      return LRESULT(SchemeColor(13));
    case 9:
      return LRESULT(SchemeColor(11));
    default:
      return QCM_NOCOLOR;
  }
}

LRESULT CColorSwatchClass::GetMinSize() {
  return GetTextMinSize(Window(), Font());
}

LRESULT CColorSwatchClass::OnGetDlgCode() {
  return DLGC_STATIC;
}

LRESULT CColorSwatchClass::OnEraseBkgnd(WPARAM) {
  return 1;
}

// Every radio swatch of the group turns off (the walk ends where it began;
// the bound keeps a group that never leads back from holding the swatch).
void CColorSwatchClass::ClearGroup() {
  HWND self = Window();
  HWND dialog = GetParent(self);
  if (!dialog) return;
  char name[64];
  HWND h = GetNextDlgGroupItem(dialog, self, TRUE);
  for (int i = 0; h && h != self && i < 4096; ++i) {
    if (::GetClassName(h, name, sizeof name) > 0 && lstrcmpi(name, GetClassName()) == 0 &&
        (GetWindowLong(h, GWL_STYLE) & CSS_KINDMASK) == CSS_RADIO) {
      if (SwatchData* other = DataOf(h)) other->checkState = 0;
      Repaint(h);
    }
    h = GetNextDlgGroupItem(dialog, h, TRUE);
  }
}

LRESULT CColorSwatchClass::OnLButtonDown(WPARAM, LPARAM) {
  SwatchData* d = Data();
  if (!d) return 0;
  HWND hwnd = Window();
  switch (GetSwatchKind()) {
    case CSS_EDITTEXT:
      SetFocus(hwnd);
      break;
    case CSS_CHECK:
      d->checkState = d->checkState ? 0 : 1;
      Repaint(hwnd);
      break;
    case CSS_RADIO:
      if (d->checkState == 0) {
        ClearGroup();
        d->checkState = 1;
        Repaint(hwnd);
      }
      break;
    default:
      break;
  }
  if (IsWindow(hwnd)) NotifyParentCommand(hwnd, QCN_CLICKED);
  return 0;
}

LRESULT CColorSwatchClass::OnLButtonDblClk(WPARAM, LPARAM) {
  if (!Data()) return 0;
  NotifyParentCommand(Window(), QCN_DBLCLK);
  return 0;
}

LRESULT CColorSwatchClass::OnPaint() {
  HWND hwnd = Window();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SwatchData* d = Data();
  if (d) {
    RECT client;
    GetClientRect(hwnd, &client);
    graphics::BevelRecord edge;
    edge.steps = 1;
    edge.left = client.left, edge.top = client.top;
    edge.right = client.right, edge.bottom = client.bottom;
    edge.leftTop = COLORREF(GetColor(8));
    edge.rightBottom = COLORREF(GetColor(9));
    edge.dc = dc;
    graphics::DrawBevel(edge);

    RECT cell = client;
    InflateRect(&cell, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(GetColor(6)));
    HBRUSH brush = CreateFillBrush(dc, d->color);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    ReleaseBrush(brush);
    DeleteObject(pen);

    const std::string label = TextOf(hwnd);
    const COLORREF contrast = COLORREF(GetColor(7));
    if (!label.empty()) {
      RECT text = client;
      InflateRect(&text, -5 * GetSystemMetrics(SM_CXBORDER), -5 * GetSystemMetrics(SM_CYBORDER));
      COLORREF oldText = SetTextColor(dc, contrast);
      COLORREF oldBack = SetBkColor(dc, GetNearestColor(dc, d->color));
      HFONT font = Font();
      HGDIOBJ oldFont = font ? SelectObject(dc, font) : HGDIOBJ(0);
      DrawText(dc, label.c_str(), int(label.size()), &text,
               DT_SINGLELINE | GetTextVAlign() | GetTextHAlign());
      if (font) SelectObject(dc, oldFont);
      SetBkColor(dc, oldBack);
      SetTextColor(dc, oldText);
    }
    uint16_t kind = GetSwatchKind();
    if ((kind == CSS_CHECK || kind == CSS_RADIO) && d->checkState)
      DrawSelectionMark(dc, client, contrast);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CColorSwatchClass::OnSetFocus(WPARAM) {
  SwatchData* d = Data();
  if (d && d->editWindow) {
    const std::string label = TextOf(Window());
    SetWindowText(d->editWindow, label.c_str());
    if (!label.empty()) SendMessage(d->editWindow, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(d->editWindow, WM_SETFONT, WPARAM(Font()), TRUE);
    ShowWindow(d->editWindow, SW_SHOW);
    SetFocus(d->editWindow);
  }
  return Default();
}

LRESULT CColorSwatchClass::OnKillFocus(WPARAM next) {
  SwatchData* d = Data();
  if (d && !(d->editWindow && HWND(next) == d->editWindow)) Repaint(Window());
  return Default();
}

LRESULT CColorSwatchClass::OnCommand(WPARAM, WORD control, WORD code) {
  SwatchData* d = Data();
  if (!d || !d->editWindow || HWND(control) != d->editWindow) return Default();
  if (code == EN_KILLFOCUS) {
    SetWindowText(Window(), TextOf(d->editWindow).c_str());
    ShowWindow(d->editWindow, SW_HIDE);
    Repaint(Window());
  }
  return 0;
}

LRESULT CColorSwatchClass::OnSize(WPARAM, WORD, WORD) {
  SwatchData* d = Data();
  if (d && d->editWindow) {
    RECT r = LabelRect();
    SetWindowPos(d->editWindow, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
  }
  return Default();
}

LRESULT CColorSwatchClass::OnCtlColor(WPARAM dc, WORD control, WORD) {
  SwatchData* d = Data();
  if (!d || !d->editWindow || HWND(control) != d->editWindow) return Default();
  SetBkColor(HDC(dc), d->color);
  SetTextColor(HDC(dc), ContrastColor(d->color));
  return LRESULT(d->editBrush);
}

}  // namespace quilmar
