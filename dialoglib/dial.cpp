/*
 * Keeps each dial's state as a whole-degree angle in a DialData block and works out the value from
 * it on demand. One CDialClass object serves the dial windows, so the state of a single dial
 * belongs in the block, which hangs from the window's extra bytes between OnCreate and OnDestroy
 * and may be null. Mouse points pass through DialAngleOf and Track to a snapped angle, messages
 * through SetValue, and both ways notify the parent. DrawFace turns the angle back into points
 * with DialCosine and DialScreenSine.
 */
#include "dialoglib/dial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "dialoglib/drawing.h"
#include "dialoglib/windowwords.h"
#include "graphics/bevelframe.h"
#include "quilmar.h"

namespace quilmar {

// The state of one dial window. The range stays positive, since OnCreate, DLM_SETMIN and
// DLM_SETMAX accept no empty one; a colour of COLORREF(-1) means none was set, and GetColor then
// answers its default.
struct DialData {
  int16_t minimum = 0, maximum = 360;
  // Whole degrees counter-clockwise from the right: 0 to 360, or 0 to 180 on a half dial. The
  // value itself is not stored, so moving a bound changes what this angle stands for.
  int16_t angle = 0;
  int16_t majorTick = 360, minorTick = 0;
  int16_t tracking = 0;
  COLORREF faceColor = COLORREF(-1);
  COLORREF tickColor = COLORREF(-1);
  COLORREF needleColor = COLORREF(-1);
};

namespace {

// sin(d degrees) * 16384, rounded, for d = 0..90.
const std::array<int32_t, 91>& SineTable() {
  static const std::array<int32_t, 91> s_table = [] {
    std::array<int32_t, 91> t{};
    for (int d = 0; d <= 90; ++d)
      t[size_t(d)] = int32_t(std::lround(std::sin(d * 3.14159265358979323846 / 180.0) * 16384.0));
    return t;
  }();
  return s_table;
}

// atan(2^-i) in tenths of a degree, 16.16 fixed point, for i = 0..12.
const std::array<int64_t, 13>& ArcTangents() {
  static const std::array<int64_t, 13> s_table = [] {
    std::array<int64_t, 13> t{};
    for (int i = 0; i < 13; ++i)
      t[size_t(i)] =
          std::llround(std::atan(std::ldexp(1.0, -i)) * 1800.0 / 3.14159265358979323846 * 65536.0);
    return t;
  }();
  return s_table;
}

// An angle brought into 0..3600 and folded into 0..900, with its quadrant.
int32_t Fold(int32_t a, int* quadrant) {
  // 0 and 3600 both pass unchanged, while 7200 becomes 3600 and -3600 becomes 0. For -10 the sum
  // is 3599 - 3609 % 3600 = 3590.
  if (a < 0)
    a = 3599 - int32_t((int64_t(3599) - a) % 3600);
  else if (a > 3600)
    a = (a - 1) % 3600 + 1;
  if (a <= 900) {
    *quadrant = 1;
    return a;
  }
  if (a <= 1800) {
    *quadrant = 2;
    return 1800 - a;
  }
  if (a <= 2700) {
    *quadrant = 3;
    return a - 1800;
  }
  *quadrant = 4;
  return 3600 - a;
}

// Interpolates between whole degrees for t from 0 to 900: 305 takes 8192 for 30 degrees plus (246
// * 5 + 5) / 10 = 123, giving 8315. The early return also keeps t = 900 from reading past the
// table.
int32_t SineOfFolded(int32_t t) {
  const auto& table = SineTable();
  const int32_t i = t / 10, m = t % 10;
  if (m == 0) return table[size_t(i)];
  const int32_t diff = table[size_t(i) + 1] - table[size_t(i)];
  return table[size_t(i)] + (diff * m + 5) / 10;
}

void FillWith(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

int32_t DialCosine(int32_t tenths) {
  int q;
  const int32_t t = Fold(tenths, &q);
  const int32_t c = SineOfFolded(900 - t);
  return q == 2 || q == 3 ? -c : c;
}

int32_t DialScreenSine(int32_t tenths) {
  int q;
  const int32_t s = SineOfFolded(Fold(tenths, &q));
  return q == 1 || q == 2 ? -s : s;
}

// Finds the angle by shift-and-add rotations (CORDIC). A vector in the lower half is first turned
// half a turn, so the loop deals with 0 to 1800 only, and 1800 is added back at the end. For (5,
// 0) the loop starts at 900 and takes off 900.
int32_t DialAngleOf(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return 0;
  int q;
  if (dx > 0 && dy <= 0)
    q = 1;
  else if (dx <= 0 && dy < 0)
    q = 2;
  else if (dx <= 0)
    q = 3;
  else
    q = 4;
  const int64_t x = q <= 2 ? dx : -int64_t(dx);
  const int64_t h = dy < 0 ? -int64_t(dy) : dy;
  // The vector turned a quarter turn back, then rotated onto the axis.
  int64_t a = h * 65536, b = -x * 65536;
  int64_t acc = int64_t(900) * 65536;
  const auto& atans = ArcTangents();
  // Each step turns the vector by atan(2^-i) towards b = 0 and books the turn in acc. The vector
  // starts within 90 degrees of the axis, and the steps together cover nearly 100.
  for (int i = 0; i < 13; ++i) {
    // Both shifted parts are taken before either coordinate changes, since a rotation needs the
    // old pair.
    const int64_t da = b >> i, db = a >> i;
    if (b >= 0) {
      acc += atans[size_t(i)];
      a += da;
      b -= db;
    } else {
      acc -= atans[size_t(i)];
      a -= da;
      b += db;
    }
  }
  int32_t angle = int32_t((acc + 32768) >> 16);
  // The rotations leave a small remainder, which could carry the angle just past an end.
  angle = std::clamp(angle, 0, 1800);
  return q >= 3 ? angle + 1800 : angle;
}

CDialClass& DialClass() {
  static CDialClass s_class;
  return s_class;
}

// The DialData pointer sits right after the base class's extra bytes.
CDialClass::CDialClass() : m_dialWords(int16_t(CControlClass::GetWindowExtra())) {}

int CDialClass::GetWindowExtra() {
  return m_dialWords + kPointerBytes;
}

DialData* CDialClass::Data() const {
  return reinterpret_cast<DialData*>(GetWindowPtr(Window(), m_dialWords));
}

int32_t CDialClass::ValueOf(const DialData& d) const {
  const int32_t range = int32_t(d.maximum) - d.minimum, turn = Turn();
  return d.minimum + (range * d.angle + turn / 2) / turn;
}

// The angle of a value within the range; false (nothing changed) outside it.
bool CDialClass::SetValue(DialData& d, int32_t value) {
  const int32_t range = int32_t(d.maximum) - d.minimum;
  if (range <= 0 || value < d.minimum || value > d.maximum) return false;
  d.angle = int16_t((value - d.minimum) * Turn() / range);
  return true;
}

// Reads the creation parameters as five 16-bit words: maximum, minimum, value, major and minor
// tick interval. A value outside the range leaves the dial at angle 0.
LRESULT CDialClass::OnCreate(LPARAM create) {
  LRESULT result = CControlClass::OnCreate(create);
  HWND hwnd = Window();
  // Cleared first, so that Data answers null, which the handlers test for, if the allocation
  // fails.
  SetWindowPtr(hwnd, m_dialWords, 0);
  std::unique_ptr<DialData> d(new (std::nothrow) DialData);
  if (!d) return result;
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
  if (cs && cs->lpCreateParams) {
    int16_t v[5];
    std::memcpy(v, cs->lpCreateParams, sizeof v);
    // An empty or reversed range keeps the whole turn rather than dividing
    // by nothing.
    if (v[0] > v[1])
      d->maximum = v[0], d->minimum = v[1];
    else
      d->maximum = int16_t(Turn());
    d->majorTick = v[3];
    d->minorTick = v[4];
    SetValue(*d, v[2]);
  } else {
    d->maximum = int16_t(Turn());
  }
  // From here the window owns the block, until OnDestroy takes it back.
  SetWindowPtr(hwnd, m_dialWords, reinterpret_cast<LONG_PTR>(d.release()));
  return result;
}

// The window's pointer is cleared before the block is freed, so a later message finds null and not
// freed memory.
LRESULT CDialClass::OnDestroy() {
  if (DialData* d = Data()) {
    SetWindowPtr(Window(), m_dialWords, 0);
    std::unique_ptr<DialData> owned(d);
  }
  return CControlClass::OnDestroy();
}

void CDialClass::Repaint() {
  InvalidateRect(Window(), nullptr, FALSE);
  UpdateWindow(Window());
}

LRESULT CDialClass::OnUserMessage() {
  DialData* d = Data();
  const auto w = int16_t(WParam());
  switch (Message()) {
    case DLM_GETVALUE:
      return d ? LRESULT(ValueOf(*d)) : 0;
    case DLM_SETVALUE: {
      if (!d) return 0;
      if (!SetValue(*d, w)) return 1;
      HWND hwnd = Window();
      NotifyParentCommand(hwnd, DLN_CHANGED);
      // The parent has just handled DLN_CHANGED and may have destroyed the dial.
      if (IsWindow(hwnd)) Repaint();
      return 0;
    }
    case DLM_GETMIN:
      return d ? LRESULT(d->minimum) : 0;
    case DLM_GETMAX:
      return d ? LRESULT(d->maximum) : 0;
    case DLM_SETMIN:
    case DLM_SETMAX: {
      if (!d) return 0;
      const bool min = Message() == DLM_SETMIN;
      // A bound that would meet or cross the other is refused, which keeps the range fit to divide
      // by.
      if (min ? w >= d->maximum : w <= d->minimum) return 1;
      // Read before the bound moves. With 0 to 100 and angle 180 the value is 50; after a new
      // maximum of 200 the message below sets 50 * 360 / 200 = 90, where the old angle would stand
      // for 100.
      const int32_t value = ValueOf(*d);
      (min ? d->minimum : d->maximum) = w;
      SendSelf(DLM_SETVALUE, WPARAM(value), 0);
      return 0;
    }
    case DLM_SETTICKS: {
      if (!d) return 0;
      const auto minor = int16_t(LOWORD(LParam())), major = int16_t(HIWORD(LParam()));
      auto inRange = [d](int16_t t) { return t >= d->minimum && t <= d->maximum; };
      if (!inRange(minor) || !inRange(major)) return 1;
      d->minorTick = minor;
      d->majorTick = major;
      return 0;
    }
    default:
      return CControlClass::OnUserMessage();
  }
}

// Codes 7, 18 and 19 (face, needle, ticks) answer the colour given to SetColor, else a default; 8,
// 9 and 999 (shadow, light, background) come from the scheme. On a disabled dial grey overrides
// the needle and tick colours.
LRESULT CDialClass::GetColor(WPARAM code) {
  const DialData* d = Data();
  const bool disabled = (Style() & WS_DISABLED) != 0;
  auto own = [](COLORREF c, COLORREF fallback) {
    return LRESULT(c == COLORREF(-1) ? fallback : c);
  };
  switch (code) {
    case 7:
      return own(d ? d->faceColor : COLORREF(-1), RGB(255, 255, 255));
    case 8:
      return LRESULT(SchemeColor(13));
    case 9:
      return LRESULT(SchemeColor(11));
    case 18:
      if (disabled) return LRESULT(RGB(192, 192, 192));
      return own(d ? d->needleColor : COLORREF(-1), SchemeColor(15));
    case 19:
      if (disabled) return LRESULT(RGB(192, 192, 192));
      return own(d ? d->tickColor : COLORREF(-1), SchemeColor(14));
    case 999:
      return LRESULT(SchemeColor(12));
    default:
      return QCM_NOCOLOR;
  }
}

LRESULT CDialClass::SetColor(WPARAM code, LPARAM color) {
  DialData* d = Data();
  if (!d) return 0;
  if (code == 7)
    d->faceColor = COLORREF(color);
  else if (code == 18)
    d->needleColor = COLORREF(color);
  else if (code == 19)
    d->tickColor = COLORREF(color);
  else
    return 0;
  Repaint();
  return 0;
}

LRESULT CDialClass::OnEnable(WPARAM) {
  Repaint();
  return 0;
}

// Reports the background as erased, since OnPaint covers the whole client itself and an erase
// before it would flicker.
LRESULT CDialClass::OnEraseBkgnd(WPARAM) {
  return 1;
}

LRESULT CDialClass::OnGetDlgCode() {
  return DLGC_STATIC;
}

namespace {

struct DialGeometry {
  RECT rect;     // the dial's part of the client
  POINT centre;  // of the circle, client co-ordinates
  int radius;
};

// The largest circle that fits, centred, or for a half dial standing on the bottom edge. A client
// of 100 by 40 gives a half dial the radius 40, the centre (50, 40) and the rectangle (10, 0) to
// (90, 40).
DialGeometry GeometryOf(HWND hwnd, bool half) {
  RECT c;
  GetClientRect(hwnd, &c);
  const int w = c.right, h = c.bottom;
  DialGeometry g{};
  if (half) {
    g.radius = std::max(0, std::min(w / 2, h));
    g.centre = POINT{int16_t(w / 2), int16_t(h)};
    g.rect = RECT{int16_t(g.centre.x - g.radius), int16_t(h - g.radius),
                  int16_t(g.centre.x + g.radius), int16_t(h)};
  } else {
    const int side = std::max(0, std::min(w, h));
    const int left = (w - side) / 2, top = (h - side) / 2;
    g.radius = side / 2;
    g.rect = RECT{int16_t(left), int16_t(top), int16_t(left + side), int16_t(top + side)};
    g.centre = POINT{int16_t(left + side / 2), int16_t(top + side / 2)};
  }
  return g;
}

}  // namespace

// The angle at a point, snapped to whole values; a half dial keeps points
// below its base at the end nearer the last angle.
void CDialClass::Track(DialData& d, POINT p, bool stickToEnds) {
  const DialGeometry g = GeometryOf(Window(), IsHalf());
  int32_t angle = (DialAngleOf(p.x - g.centre.x, p.y - g.centre.y) + 5) / 10;
  // A point just under the right end rounds to 360, which a press takes as 0. A drag goes by the
  // last angle instead, so sweeping below the base does not jump from 180 to 0.
  if (IsHalf() && (angle < 0 || angle > 180)) {
    if (!stickToEnds && angle == 360)
      angle = 0;
    else
      angle = d.angle < 90 ? 0 : 180;
  }
  const int32_t range = int32_t(d.maximum) - d.minimum, turn = Turn();
  // Rounds to a value and back to its angle: with 0 to 4 on a full dial, 100 degrees gives (400 +
  // 180) / 360 = 1 and so 90. Moves within one value then end at the next test.
  if (range > 0) angle = (range * angle + turn / 2) / turn * turn / range;
  if (angle == d.angle) return;
  d.angle = int16_t(angle);
  HWND hwnd = Window();
  Repaint();
  NotifyParentCommand(hwnd, DLN_CHANGING);
}

LRESULT CDialClass::OnLButtonDown(WPARAM, LPARAM point) {
  DialData* d = Data();
  if (!d || IsReadOnly()) return 0;
  HWND hwnd = Window();
  const DialGeometry g = GeometryOf(hwnd, IsHalf());
  const POINT p = PointOf(point);
  const int r = g.radius;
  HRGN circle = CreateEllipticRgn(g.centre.x - r, g.centre.y - r, g.centre.x + r, g.centre.y + r);
  const bool inside = circle && PtInRegion(circle, p.x, p.y);
  if (circle) DeleteObject(circle);
  if (!inside) return 0;
  Track(*d, p, false);
  // Track may have notified the parent, which can destroy the dial, so the window is tested and
  // the data read anew before the capture is set.
  if (!IsWindow(hwnd) || !(d = Data())) return 0;
  SetCapture(hwnd);
  d->tracking = 1;
  return 0;
}

LRESULT CDialClass::OnMouseMove(WPARAM, LPARAM point) {
  DialData* d = Data();
  if (d && d->tracking) Track(*d, PointOf(point), true);
  return 0;
}

LRESULT CDialClass::OnLButtonUp(WPARAM, LPARAM) {
  DialData* d = Data();
  if (!d || !d->tracking) return 0;
  HWND hwnd = Window();
  // The drag ends before the capture goes and the parent is told; DLN_CHANGED is sent even when
  // the angle stayed the same.
  d->tracking = 0;
  ReleaseCapture();
  if (IsWindow(hwnd)) NotifyParentCommand(hwnd, DLN_CHANGED);
  return 0;
}

LRESULT CDialClass::OnPaint() {
  HWND hwnd = Window();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  DialData* d = Data();
  if (d) {
    const DialGeometry g = GeometryOf(hwnd, IsHalf());
    const int width = g.rect.right - g.rect.left, height = g.rect.bottom - g.rect.top;
    // What the dial leaves of the client is background too.
    RECT client;
    GetClientRect(hwnd, &client);
    HRGN rest = CreateRectRgn(client.left, client.top, client.right, client.bottom);
    HRGN dial = CreateRectRgn(g.rect.left, g.rect.top, g.rect.right, g.rect.bottom);
    CombineRgn(rest, rest, dial, RGN_DIFF);
    HBRUSH back = CreateSolidBrush(COLORREF(GetColor(999)));
    FillRgn(dc, rest, back);
    DeleteObject(back);
    DeleteObject(dial);
    DeleteObject(rest);
    if (width > 0 && height > 0) {
      HDC memory = CreateCompatibleDC(dc);
      SetMapMode(memory, GetMapMode(dc));
      HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
      HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
      DrawFace(memory, *d, width, height);
      BitBlt(dc, g.rect.left, g.rect.top, width, height, memory, 0, 0, SRCCOPY);
      SelectObject(memory, oldBitmap);
      DeleteObject(bitmap);
      DeleteDC(memory);
    }
  }
  EndPaint(hwnd, &ps);
  return 0;
}

void CDialClass::DrawFace(HDC dc, const DialData& d, int width, int height) {
  const RECT all{0, 0, int16_t(width), int16_t(height)};
  FillWith(dc, all, COLORREF(GetColor(999)));
  HWND hwnd = Window();
  // The parent draws into the same bitmap over the filled background, with the current value in
  // itemData, and none of the standard dial follows.
  if (Style() & DLS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = 0;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = all;
    dis.itemData = DWORD_PTR(ValueOf(d));
    if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
    return;
  }
  const bool half = IsHalf();
  const int k = HasThickRim() || HasRidgeRim() ? 2 : 1;
  // A half dial is drawn as the top of a full circle: a height of 40 gives a square of 80, and the
  // clip at baseTop (38 for a thin rim) cuts off the rest.
  const int side = half ? 2 * height : width;  // of the (doubled) square
  const COLORREF shadow = COLORREF(GetColor(8)), light = COLORREF(GetColor(9));
  const bool disabled = (Style() & WS_DISABLED) != 0;
  const COLORREF outline = disabled ? RGB(128, 128, 128) : RGB(0, 0, 0);

  // The face and its rim; a half dial keeps the upper half above its base.
  const int baseTop = height - k - 1;
  if (half) IntersectClipRect(dc, 0, 0, width, baseTop);
  HPEN outlinePen = CreatePen(PS_SOLID, 1, outline);
  HBRUSH faceBrush = CreateSolidBrush(COLORREF(GetColor(7)));
  HGDIOBJ oldPen = SelectObject(dc, outlinePen), oldBrush = SelectObject(dc, faceBrush);
  Ellipse(dc, 2 * k, 2 * k, side - 2 * k, side - 2 * k);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(faceBrush);
  const RECT rim{int16_t(k), int16_t(k), int16_t(side - k), int16_t(side - k)};
  if (HasRidgeRim()) {
    DrawEtchedBevel(uint16_t(BEVEL_ELLIPSE | (IsSunken() ? 0 : BEVEL_SUNKEN)), int16_t(k), rim,
                    shadow, light, dc);
  } else {
    graphics::BevelRecord ring;
    ring.flags = graphics::BEVEL_ROUND | (IsSunken() ? graphics::BEVEL_PRESSED : 0);
    ring.steps = uint16_t(k);
    ring.left = rim.left, ring.top = rim.top, ring.right = rim.right, ring.bottom = rim.bottom;
    ring.rightBottom = shadow;
    ring.leftTop = light;
    ring.dc = dc;
    graphics::DrawBevel(ring);
  }
  // The clip has to go before the base lines, which lie at baseTop and below.
  SelectClipRgn(dc, HRGN(0));
  if (half) {
    auto hline = [&](int y, COLORREF color) {
      HPEN pen = CreatePen(PS_SOLID, 1, color);
      HGDIOBJ old = SelectObject(dc, pen);
      MoveToEx(dc, k, y, nullptr);
      LineTo(dc, width - k, y);
      SelectObject(dc, old);
      DeleteObject(pen);
    };
    if (HasRidgeRim()) {
      hline(height - 1, IsSunken() ? shadow : light);
      hline(height - 2, IsSunken() ? light : shadow);
    } else {
      for (int i = 1; i <= k; ++i) hline(height - i, IsSunken() ? shadow : light);
    }
    hline(baseTop, outline);
  }

  // The needle or sector, cut one pixel inside the rim.
  const POINT centre{int16_t(side / 2), int16_t(half ? height - (k + 2) : side / 2)};
  const int32_t tenths = int32_t(d.angle) * 10;
  // The end point lies about 1638 pixels out (16384 / 10) and gives the direction only: the clip
  // below cuts the needle, and Pie uses just the ray through the point.
  const POINT end{int16_t(centre.x + DialCosine(tenths) / 10),
                  int16_t(centre.y + DialScreenSine(tenths) / 10)};
  HRGN clip = CreateEllipticRgn(2 * k + 1, 2 * k + 1, side - 2 * k - 1, side - 2 * k - 1);
  SelectClipRgn(dc, clip);
  if (half) IntersectClipRect(dc, 0, 0, width, baseTop);
  const COLORREF needle = COLORREF(GetColor(18));
  // Pie fills the whole disc when its two rays coincide, as they do at 0, so 0 and 1 draw a line
  // instead. At 360 the same effect gives the full disc.
  if (IsPie() && d.angle != 0 && d.angle != 1) {
    const int r = centre.x - 2 * k;
    HBRUSH brush = CreateSolidBrush(needle);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    oldPen = SelectObject(dc, pen);
    oldBrush = SelectObject(dc, brush);
    Pie(dc, centre.x - r, centre.y - r, centre.x + r, centre.y + r, centre.x + r, centre.y, end.x,
        end.y);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  } else {
    HPEN pen = CreatePen(PS_SOLID, 1, needle);
    oldPen = SelectObject(dc, pen);
    MoveToEx(dc, centre.x, centre.y, nullptr);
    LineTo(dc, end.x, end.y);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  SelectClipRgn(dc, HRGN(0));
  DeleteObject(clip);
  DeleteObject(outlinePen);

  // Ticks; an interval of 0 or less draws none.
  const int32_t range = int32_t(d.maximum) - d.minimum;
  if (HasTicks() && range > 0) {
    HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(GetColor(19)));
    oldPen = SelectObject(dc, pen);
    const int r = centre.x - k - 2;
    const int32_t intervals[2] = {d.majorTick, d.minorTick};
    // Major ticks are the longer: with a width of 70 and k = 1, r is 32, and they run from 22 to
    // 32, minor ones from 25.
    const int inner[2] = {r - width / 7, r - width / 10};
    for (int t = 0; t < 2; ++t) {
      if (intervals[t] <= 0) continue;
      // With 0 to 100 and an interval of 25, a full dial gets ticks at 0, 90, 180, 270 and 360
      // degrees, the last on top of the first.
      for (int32_t v = d.minimum; v <= d.maximum; v += intervals[t]) {
        const int32_t a = (v - d.minimum) * Turn() / range * 10;
        const int32_t c = DialCosine(a), s = DialScreenSine(a);
        MoveToEx(dc, centre.x + inner[t] * c / 16384, centre.y + inner[t] * s / 16384, nullptr);
        LineTo(dc, centre.x + r * c / 16384, centre.y + r * s / 16384);
      }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
}

}  // namespace quilmar
