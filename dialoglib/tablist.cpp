/*
 * Runs a control that shows markers along a horizontal or vertical scale, each standing for a
 * value between a minimum and a maximum, and lets mouse, keys and messages add, select, move and
 * remove them. The record behind the window holds the range, the markers and the state of a drag.
 * Layout turns font and window size into the scale rectangle, after which AnchorOf leads from
 * values to pixels and ValueAt back. The handlers change the record, notify the parent and then
 * redraw. Since the parent may destroy the control in reply, a handler that goes on after a
 * notification fetches the record again.
 */
#include "dialoglib/tablist.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "dialoglib/library.h"
#include "dialoglib/pictures.h"
#include "dialoglib/windowwords.h"
#include "graphics/bevelframe.h"
#include "quilmar.h"

namespace quilmar {

// A marker with fixed set can be selected but neither dragged nor deleted. x and y are its anchor
// on the edge of the scale, and visible is 0 while it is dragged away from the scale.
struct TabMarker {
  int16_t fixed = 0, selected = 0, x = 0, y = 0, visible = 1, value = 0;
};

struct TabListData {
  int16_t minimum = 0, maximum = 100;
  // Kept as given, possibly 0 or negative; calculations go through Step(), which makes such a
  // value 1 and so can be divided by.
  int16_t step = 1;
  int16_t majorTick = 100, minorTick = 100;
  int16_t markerWidth = 9, markerHeight = 16;
  // Along the scale this spans the anchor positions, across it the band of the markers.
  RECT scaleRect{};
  int16_t digitHeight = 0, digitWidth = 0;
  // What the parent can ask for with TLM_GETLASTSEL, TLM_GETLASTMOVED and TLM_GETLAST, so they are
  // set before the notification that reports them.
  int16_t lastSelected = 0, lastMoved = 0;
  int16_t tracking = 0, focused = 0, moved = 0;
  // -1 stands for the scheme's colour.
  COLORREF backColor = COLORREF(-1);
  std::unique_ptr<CCachedBitmap> markerImages;
  // In order of insertion, not of value. Adding or erasing may move the elements, so a TabMarker
  // pointer does not outlast either.
  std::vector<TabMarker> markers;

  [[nodiscard]] int32_t Step() const { return step > 0 ? step : 1; }
};

namespace {

struct Scale {
  int32_t start, end;
};

Scale ScaleOf(const TabListData& d, bool vertical) {
  return vertical ? Scale{d.scaleRect.top, d.scaleRect.bottom}
                  : Scale{d.scaleRect.left, d.scaleRect.right};
}

// The first selected marker; TLM_SETSEL can select several that share a value. Null when none is
// selected.
TabMarker* Selected(TabListData& d) {
  for (TabMarker& m : d.markers)
    if (m.selected) return &m;
  return nullptr;
}

void Deselect(TabListData& d) {
  for (TabMarker& m : d.markers) m.selected = 0;
}

// The smallest marker value above `v` (the maximum when none), or the
// largest below (the minimum).
int16_t NextAbove(const TabListData& d, int16_t v) {
  // From the maximum itself this comes back unchanged, which OnKeyDown reads as nowhere to go.
  // With markers at 0, 30, 60 and 100, 30 leads to 60.
  int16_t best = d.maximum;
  for (const TabMarker& m : d.markers)
    if (m.value > v && m.value < best) best = m.value;
  return best;
}
int16_t NextBelow(const TabListData& d, int16_t v) {
  int16_t best = d.minimum;
  for (const TabMarker& m : d.markers)
    if (m.value < v && m.value > best) best = m.value;
  return best;
}

// Selects the first marker of the value, movable ones first.
void SelectValue(TabListData& d, int16_t v) {
  Deselect(d);
  // A fixed pick is replaced by a movable marker of the same value, so a marker lying on an end
  // can still be reached. If no marker has the value, nothing stays selected.
  TabMarker* pick = nullptr;
  for (TabMarker& m : d.markers)
    if (m.value == v && (!pick || (pick->fixed && !m.fixed))) pick = &m;
  if (pick) pick->selected = 1;
}

}  // namespace

CTabListClass& TabListClass() {
  static CTabListClass s_class;
  return s_class;
}

// The size of the base class's extra bytes is the offset of this class's pointer slot behind them.
CTabListClass::CTabListClass() : m_tabWords(int16_t(CCachedControlClass::GetWindowExtra())) {}

int CTabListClass::GetWindowExtra() {
  return m_tabWords + kPointerBytes;
}

// Null before OnCreate has stored the record, once OnDestroy has begun, and if the allocation
// failed.
TabListData* CTabListClass::Data() const {
  return reinterpret_cast<TabListData*>(GetWindowPtr(Window(), m_tabWords));
}

namespace {

// Counts whole steps from the minimum and spreads them over the scale with rounding. For 0 to 100
// in steps of 10 on pixels 8 to 208, 35 is step 3 and lands at 8 + (5 + 600) / 10 = 68; reversed
// it is mirrored to 148. Values outside the range are clamped, and the product is 64 bits wide to
// rule out overflow.
int32_t AnchorOf(const TabListData& d, bool vertical, bool reversed, int32_t value) {
  const Scale s = ScaleOf(d, vertical);
  const int32_t n = d.maximum > d.minimum ? (int32_t(d.maximum) - d.minimum) / d.Step() : 0;
  int32_t p = s.start;
  if (n > 0) {
    const int64_t k = (std::clamp<int32_t>(value, d.minimum, d.maximum) - d.minimum) / d.Step();
    p = s.start + int32_t((n / 2 + k * (int64_t(s.end) - s.start)) / n);
  }
  return reversed ? s.start + s.end - p : p;
}

// The way back from AnchorOf: with the same scale, pixel 68 gives (60 * 10 + 100) / 200 = 3 steps,
// so 30. Pixels beyond the scale end at the minimum or maximum, and a scale without length gives
// the minimum before any reversal.
int32_t ValueAt(const TabListData& d, bool vertical, bool reversed, int32_t p) {
  const Scale s = ScaleOf(d, vertical);
  const int64_t length = int64_t(s.end) - s.start;
  const int32_t n = d.maximum > d.minimum ? (int32_t(d.maximum) - d.minimum) / d.Step() : 0;
  int32_t v = d.minimum;
  if (n > 0 && length != 0)
    v = d.minimum + int32_t(((int64_t(p) - s.start) * n + length / 2) / length) * d.Step();
  v = std::clamp<int32_t>(v, d.minimum, d.maximum);
  return reversed ? d.minimum + d.maximum - v : v;
}

}  // namespace

// The parent may answer by destroying the control or changing its markers, so code that goes on
// afterwards must fetch Data() again and drop its marker pointers.
void CTabListClass::Notify(uint16_t code) {
  NotifyParentCommand(Window(), code);
}

void CTabListClass::Redraw() {
  // The cached picture has to be discarded before UpdateWindow paints, or the old one could be
  // shown again.
  InvalidateCache();
  InvalidateRect(Window(), nullptr, TRUE);
  UpdateWindow(Window());
}

// Rebuilds all that depends on font, size and style: the marker pictures, the scale rectangle and
// the anchors. Marker values stay as they are.
void CTabListClass::Layout(TabListData& d) {
  HWND hwnd = Window();
  HDC dc = GetDC(hwnd);
  HFONT font = Font();
  HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
  SIZE x{}, digits{};
  GetTextExtentPoint(dc, "X", 1, &x);
  // Four digits set the space kept for a label; LabelRectOf widens it for a longer number.
  GetTextExtentPoint(dc, "0000", 4, &digits);
  if (font) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  const bool vertical = IsVertical();
  int id;
  // The height of the font picks one of three picture sizes: below 14, 14 to 18, and above.
  if (x.cy < 14) {
    id = vertical ? 20 : 30;
    d.markerWidth = vertical ? 16 : 9, d.markerHeight = vertical ? 9 : 16;
  } else if (x.cy <= 18) {
    id = vertical ? 40 : 50;
    d.markerWidth = vertical ? 18 : 11, d.markerHeight = vertical ? 11 : 18;
  } else {
    id = vertical ? 60 : 70;
    d.markerWidth = vertical ? 20 : 13, d.markerHeight = vertical ? 13 : 20;
  }
  d.markerImages = std::make_unique<CCachedBitmap>(d.markerWidth, d.markerHeight);
  // Without its pictures the control still works; Draw then leaves out the marker images.
  if (!d.markerImages->Load(LibraryInstance(), MAKEINTRESOURCE(id))) d.markerImages.reset();
  d.digitHeight = int16_t(digits.cy);
  d.digitWidth = int16_t(digits.cx);
  RECT r;
  GetClientRect(hwnd, &r);
  if (vertical) {
    // The end markers and their labels are centred on the ends of the scale, so half the larger
    // extent is kept free on both sides.
    const int a = HasLabels() ? std::max(d.markerHeight, d.digitHeight) : d.markerHeight;
    if (IsFlipped())
      r.left = int16_t(r.right - d.markerWidth);
    else
      r.right = int16_t(r.left + d.markerWidth);
    r.top = int16_t(r.top + a / 2);
    r.bottom = int16_t(r.bottom - (a / 2 + 1));
  } else {
    // With a marker width of 9, a digit width of 24 and a client width of 200, the scale runs from
    // 12 to 187.
    const int a = HasLabels() ? std::max(d.markerWidth, d.digitWidth) : d.markerWidth;
    r.left = int16_t(r.left + a / 2);
    r.right = int16_t(r.right - (a / 2 + 1));
    if (IsFlipped())
      r.top = int16_t(r.bottom - d.markerHeight);
    else
      r.bottom = int16_t(r.top + d.markerHeight);
  }
  // Has to be stored before the loop, because AnchorOf reads it.
  d.scaleRect = r;
  // Anchors come from the values again, so a marker that was dragged to a spot between two steps
  // returns to the position of its value.
  for (TabMarker& m : d.markers) {
    const int32_t along = AnchorOf(d, vertical, IsReversed(), m.value);
    if (vertical) {
      m.y = int16_t(along);
      m.x = IsFlipped() ? r.right : r.left;
    } else {
      m.x = int16_t(along);
      m.y = IsFlipped() ? r.bottom : r.top;
    }
  }
}

LRESULT CTabListClass::OnCreate(LPARAM create) {
  LRESULT result = CCachedControlClass::OnCreate(create);
  HWND hwnd = Window();
  SetWindowPtr(hwnd, m_tabWords, 0);
  std::unique_ptr<TabListData> d(new (std::nothrow) TabListData);
  if (!d) return result;
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
  if (cs && cs->lpCreateParams) {
    // Five 16-bit numbers: minimum, maximum, step, major and minor tick interval.
    const auto* v = static_cast<const int16_t*>(cs->lpCreateParams);
    // A range that is empty or reversed keeps the default one.
    if (v[0] < v[1]) d->minimum = v[0], d->maximum = v[1];
    d->step = v[2];
    d->majorTick = v[3];
    d->minorTick = v[4];
  }
  // The two ends are fixed markers, and the one at the minimum starts out selected. As neither can
  // be removed, NextBelow can fall back on the minimum and still find a marker there.
  d->markers.push_back(TabMarker{1, 1, 0, 0, 1, d->minimum});
  d->markers.push_back(TabMarker{1, 0, 0, 0, 1, d->maximum});
  TabListData* data = d.release();
  SetWindowPtr(hwnd, m_tabWords, reinterpret_cast<LONG_PTR>(data));
  Layout(*data);
  return result;
}

LRESULT CTabListClass::OnDestroy() {
  if (TabListData* d = Data()) {
    // Clears the slot first, so that Data() does not return a record that is being freed.
    SetWindowPtr(Window(), m_tabWords, 0);
    std::unique_ptr<TabListData> owned(d);
  }
  return CCachedControlClass::OnDestroy();
}

LRESULT CTabListClass::OnSize(WPARAM type, WORD cx, WORD cy) {
  // Layout reads the client rectangle itself; the sizes in the message matter to the base class
  // alone.
  if (TabListData* d = Data()) Layout(*d);
  return CCachedControlClass::OnSize(type, cx, cy);
}

LRESULT CTabListClass::OnSetFont(WPARAM font, WORD redraw) {
  LRESULT result = CCachedControlClass::OnSetFont(font, redraw);
  if (TabListData* d = Data()) {
    // After the base call, because Layout measures the text with Font().
    Layout(*d);
    Redraw();
  }
  return result;
}

LRESULT CTabListClass::GetColor(WPARAM code) {
  const TabListData* d = Data();
  switch (code) {
    case 7:
      // The background is the one colour SetColor can change; the two line colours come from the
      // scheme.
      return d && d->backColor != COLORREF(-1) ? LRESULT(d->backColor) : LRESULT(SchemeColor(12));
    case 8:
      return LRESULT(SchemeColor(13));
    case 9:
      return LRESULT(SchemeColor(11));
    default:
      return QCM_NOCOLOR;
  }
}

LRESULT CTabListClass::SetColor(WPARAM code, LPARAM color) {
  TabListData* d = Data();
  if (d && code == 7) {
    // Passing -1 brings the scheme's background back.
    d->backColor = COLORREF(color);
    Redraw();
  }
  return 0;
}

LRESULT CTabListClass::GetMinSize() {
  const TabListData* d = Data();
  if (!d) return 0;
  // Only the extent across the scale has a minimum; the other word is 0. A marker width of 16 with
  // labels of 24 gives a width of 40.
  if (IsVertical()) return LRESULT(MAKELONG(d->markerWidth + (HasLabels() ? d->digitWidth : 0), 0));
  return LRESULT(MAKELONG(0, d->markerHeight + (HasLabels() ? d->digitHeight : 0)));
}

namespace {

// Centres the marker on its anchor along the scale and lets it grow inward from the edge, or
// backward when flipped. With the anchor at 100 and a width of 9 it covers 96 to 105, the right
// edge excluded.
RECT MarkerRectOf(const TabListData& d, const TabMarker& m, bool vertical, bool flipped) {
  RECT r;
  if (vertical) {
    r.top = int16_t(m.y - d.markerHeight / 2);
    r.bottom = int16_t(m.y + d.markerHeight / 2 + 1);
    r.left = int16_t(flipped ? m.x - d.markerWidth : m.x);
    r.right = int16_t(flipped ? m.x : m.x + d.markerWidth);
  } else {
    r.left = int16_t(m.x - d.markerWidth / 2);
    r.right = int16_t(m.x + d.markerWidth / 2 + 1);
    r.top = int16_t(flipped ? m.y - d.markerHeight : m.y);
    r.bottom = int16_t(flipped ? m.y : m.y + d.markerHeight);
  }
  return r;
}

// The label sits against the marker's side away from the anchor edge and is at least four digits
// wide, so short numbers get rectangles of equal size.
RECT LabelRectOf(const TabListData& d, const RECT& marker, bool vertical, bool flipped, SIZE text) {
  const int w = std::max<int>(d.digitWidth, text.cx), h = std::max<int>(d.digitHeight, text.cy);
  RECT r;
  if (vertical) {
    const int cy = (marker.top + marker.bottom) / 2;
    r.top = int16_t(cy - h / 2), r.bottom = int16_t(cy - h / 2 + h);
    r.left = int16_t(flipped ? marker.left - w : marker.right);
    r.right = int16_t(flipped ? marker.left : marker.right + w);
  } else {
    const int cx = (marker.left + marker.right) / 2;
    r.left = int16_t(cx - w / 2), r.right = int16_t(cx - w / 2 + w);
    r.top = int16_t(flipped ? marker.top - h : marker.bottom);
    r.bottom = int16_t(flipped ? marker.top : marker.bottom + h);
  }
  return r;
}

}  // namespace

void CTabListClass::Draw(HDC dc, const RECT& client) {
  TabListData* d = Data();
  HBRUSH back = CreateSolidBrush(COLORREF(GetColor(7)));
  FillRect(dc, &client, back);
  DeleteObject(back);
  if (!d) return;
  const bool vertical = IsVertical(), flipped = IsFlipped();
  if (HasTicks()) {
    HPEN dark = CreatePen(PS_SOLID, 1, COLORREF(GetColor(8)));
    HPEN light = CreatePen(PS_SOLID, 1, COLORREF(GetColor(9)));
    HGDIOBJ old = SelectObject(dc, dark);
    const int across = vertical ? d->markerWidth : d->markerHeight;
    const int line = vertical ? (flipped ? d->scaleRect.right : d->scaleRect.left)
                              : (flipped ? d->scaleRect.bottom : d->scaleRect.top);
    const int dir = flipped ? -1 : 1;
    const int shift = GetSystemMetrics(vertical ? SM_CYBORDER : SM_CXBORDER);
    // The major interval comes first, and its ticks are twice as long as the minor ones.
    const int32_t intervals[2] = {d->majorTick, d->minorTick};
    for (int t = 0; t < 2; ++t) {
      // An interval of 0 would keep the loop below from ending, so it draws no ticks.
      if (intervals[t] <= 0) continue;
      const int length = across / (t == 0 ? 2 : 4);
      // v is 32 bits wide, so stepping beyond a maximum near 32767 does not wrap round.
      for (int32_t v = d->minimum; v <= d->maximum; v += intervals[t]) {
        const int at = AnchorOf(*d, vertical, IsReversed(), v);
        // A dark line and a light one beside it, a border's width further on, make the tick look
        // engraved.
        for (int pass = 0; pass < 2; ++pass) {
          SelectObject(dc, pass == 0 ? dark : light);
          const int p = at + pass * shift;
          if (vertical) {
            MoveToEx(dc, line, p, nullptr);
            LineTo(dc, line + dir * length, p);
          } else {
            MoveToEx(dc, p, line, nullptr);
            LineTo(dc, p, line + dir * length);
          }
        }
      }
    }
    // The pens must be out of the DC before they are deleted.
    SelectObject(dc, old);
    DeleteObject(dark);
    DeleteObject(light);
  }
  HFONT font = Font();
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : HGDIOBJ(0);
  for (const TabMarker& m : d->markers) {
    if (!m.visible || (d->tracking && m.selected && !m.fixed && d->moved && !m.visible)) continue;
    const RECT r = MarkerRectOf(*d, m, vertical, flipped);
    // The pictures form a row of eight cells: flipped adds 4, labels 2 and selected 1, so a
    // selected marker of a flipped control with labels uses cell 7.
    const int cell = (flipped ? 4 : 0) + (HasLabels() ? 2 : 0) + (m.selected ? 1 : 0);
    if (d->markerImages) d->markerImages->Draw(dc, r, cell);
    if (!HasLabels()) continue;
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", m.value);
    SIZE size{};
    GetTextExtentPoint(dc, text, n, &size);
    RECT label = LabelRectOf(*d, r, vertical, flipped, size);
    UINT format = DT_SINGLELINE;
    if (vertical)
      format |= DT_VCENTER | (flipped ? DT_RIGHT : DT_LEFT);
    else
      format |= DT_CENTER | (flipped ? DT_BOTTOM : 0);
    // The selected label is drawn opaque, the others transparent. Each branch sets the background
    // mode itself, so the order of the markers does not matter, and the text colours are put back
    // for the next one.
    if (m.selected) {
      const COLORREF text0 = GetTextColor(dc), back0 = GetBkColor(dc);
      SetTextColor(dc, back0 ^ 0xFFFFFF);
      SetBkColor(dc, text0 ^ 0xFFFFFF);
      SetBkMode(dc, OPAQUE);
      DrawText(dc, text, n, &label, format);
      SetTextColor(dc, text0);
      SetBkColor(dc, back0);
      if (d->focused) {
        graphics::BevelRecord edge;
        edge.left = label.left, edge.top = label.top, edge.right = label.right,
        edge.bottom = label.bottom;
        edge.leftTop = COLORREF(GetColor(8));
        edge.rightBottom = COLORREF(GetColor(9));
        edge.dc = dc;
        graphics::DrawBevel(edge);
      }
    } else {
      SetBkMode(dc, TRANSPARENT);
      DrawText(dc, text, n, &label, format);
    }
  }
  if (font) SelectObject(dc, oldFont);
}

LRESULT CTabListClass::OnUserMessage() {
  TabListData* d = Data();
  const UINT message = Message();
  // Without a record the control's own messages answer 0. The test relies on TLM_GETSEL and
  // TLM_ADDMARKER being the lowest and highest of their numbers.
  if (!d)
    return message >= TLM_GETSEL && message <= TLM_ADDMARKER ? 0
                                                             : CCachedControlClass::OnUserMessage();
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  const bool vertical = IsVertical(), reversed = IsReversed();
  switch (message) {
    case TLM_GETSEL: {
      const TabMarker* m = Selected(*d);
      return m ? m->value : 0;
    }
    case TLM_SETSEL: {
      bool found = false;
      // Selects every marker of that value. If there is none, the old selection is still lost and
      // the answer is 1.
      for (TabMarker& m : d->markers) {
        m.selected = int16_t(m.value == int16_t(w));
        found |= m.selected != 0;
      }
      Redraw();
      return found ? 0 : 1;
    }
    case TLM_DELETESEL: {
      const TabMarker* m = nullptr;
      for (const TabMarker& k : d->markers)
        if (k.selected && !k.fixed) {
          m = &k;
          break;
        }
      if (!m) return 1;
      // Copied out because the erasing ends the life of m. All movable markers of this value go,
      // not just the selected one.
      const int16_t value = m->value;
      std::erase_if(d->markers,
                    [value](const TabMarker& k) { return !k.fixed && k.value == value; });
      Notify(TLN_REMOVED);
      if (Data()) Redraw();
      return 0;
    }
    case TLM_DELETEALL: {
      // The values are set aside first, so the markers are already gone when the parent hears of
      // each removal and can read the value with TLM_GETLASTSEL.
      std::vector<int16_t> removed;
      for (const TabMarker& k : d->markers)
        if (!k.fixed) removed.push_back(k.value);
      std::erase_if(d->markers, [](const TabMarker& k) { return !k.fixed; });
      HWND hwnd = Window();
      for (int16_t v : removed) {
        // Checked on each round, since any of the notifications may have ended the control.
        if (!IsWindow(hwnd) || !(d = Data())) return 0;
        d->lastSelected = v;
        Notify(TLN_REMOVED);
      }
      if (IsWindow(hwnd) && Data()) Redraw();
      return 0;
    }
    case TLM_GETCOUNT:
      return LRESULT(d->markers.size());
    case TLM_GETRANGE:
      return LRESULT(DWORD(MAKELONG(d->minimum, d->maximum)));
    case TLM_SETRANGE: {
      const auto minimum = int16_t(LOWORD(l)), maximum = int16_t(HIWORD(l));
      if (minimum >= maximum) return 0;
      // The new range must be in place before ValueAt runs. Markers keep their place on screen and
      // take a new value: with a step of 1, one halfway along 0 to 100 goes from 50 to 100 when
      // the range becomes 0 to 200.
      d->minimum = minimum, d->maximum = maximum;
      for (TabMarker& m : d->markers)
        m.value = int16_t(ValueAt(*d, vertical, reversed, vertical ? m.y : m.x));
      Redraw();
      return 1;
    }
    case TLM_SETTICKS: {
      const auto minor = int16_t(LOWORD(l)), major = int16_t(HIWORD(l));
      if (major < 1 || minor < 1 || major > d->maximum || minor > d->maximum) return 0;
      d->majorTick = major, d->minorTick = minor;
      Redraw();
      return 1;
    }
    case TLM_GETTICKS:
      return LRESULT(DWORD(MAKELONG(d->majorTick, d->minorTick)));
    case TLM_GETVALUES: {
      auto* out = reinterpret_cast<TabListValues*>(l);
      // Nothing is written unless all values fit; TLM_GETCOUNT tells the capacity needed.
      if (!out || !out->values || out->capacity < int(d->markers.size())) return 0;
      std::vector<int16_t> values;
      for (const TabMarker& m : d->markers) values.push_back(m.value);
      std::sort(values.begin(), values.end());
      std::copy(values.begin(), values.end(), out->values);
      return 1;
    }
    case TLM_GETENDS:
      // Pixel positions, not values; on a reversed scale the minimum's is the larger.
      return LRESULT(DWORD(MAKELONG(AnchorOf(*d, vertical, reversed, d->minimum),
                                    AnchorOf(*d, vertical, reversed, d->maximum))));
    case TLM_GETLASTSEL:
      return d->lastSelected;
    case TLM_GETLASTMOVED:
      return d->lastMoved;
    case TLM_GETLAST:
      return LRESULT(DWORD(MAKELONG(d->lastMoved, d->lastSelected)));
    case TLM_ADDMARKER: {
      // A value outside the range is taken at the nearer end.
      const auto value = int16_t(std::clamp<int32_t>(int16_t(w), d->minimum, d->maximum));
      const bool selected = LOWORD(l) != 0;
      // A marker added as selected takes the selection from the others; one added unselected
      // leaves it alone.
      if (selected) Deselect(*d);
      TabMarker m{0, int16_t(selected), 0, 0, 1, value};
      const int32_t along = AnchorOf(*d, vertical, reversed, value);
      if (vertical)
        m.y = int16_t(along), m.x = IsFlipped() ? d->scaleRect.right : d->scaleRect.left;
      else
        m.x = int16_t(along), m.y = IsFlipped() ? d->scaleRect.bottom : d->scaleRect.top;
      d->markers.push_back(m);
      Notify(TLN_ADDED);
      if (Data()) Redraw();
      return 0;
    }
    default:
      return CCachedControlClass::OnUserMessage();
  }
}

LRESULT CTabListClass::OnLButtonDown(WPARAM, LPARAM point) {
  TabListData* d = Data();
  if (!d) return 0;
  HWND hwnd = Window();
  const bool vertical = IsVertical(), flipped = IsFlipped(), reversed = IsReversed();
  const POINT p = PointOf(point);
  // Grows into the area that takes clicks: half a marker or label beyond both ends and, with
  // labels, over the strip they occupy.
  RECT area = d->scaleRect;
  const int alongExtent = vertical ? std::max(d->markerHeight, d->digitHeight)
                                   : std::max(d->markerWidth, d->digitWidth);
  if (vertical) {
    area.top = int16_t(area.top - alongExtent / 2),
    area.bottom = int16_t(area.bottom + alongExtent / 2);
    if (HasLabels()) {
      // The two halves of the marker and the label add up to the whole depth: for 16 and 24, far
      // is 32 and the area 40 deep.
      const int far = d->markerWidth / 2 + d->digitWidth;
      if (flipped)
        area.left = int16_t(area.right - far - d->markerWidth / 2);
      else
        area.right = int16_t(area.left + d->markerWidth / 2 + far);
    }
  } else {
    area.left = int16_t(area.left - alongExtent / 2),
    area.right = int16_t(area.right + alongExtent / 2);
    if (HasLabels()) {
      const int far = d->markerHeight / 2 + d->digitHeight;
      if (flipped)
        area.top = int16_t(area.bottom - far - d->markerHeight / 2);
      else
        area.bottom = int16_t(area.top + d->markerHeight / 2 + far);
    }
  }
  if (!PtInRect(&area, p)) return 0;
  // Capture keeps the moves and the release coming while the mouse is outside, which dragging a
  // marker off the scale depends on.
  SetCapture(hwnd);
  d->tracking = 1;
  d->moved = 0;
  Deselect(*d);
  TabMarker* hit = nullptr;
  for (TabMarker& m : d->markers) {
    RECT r = MarkerRectOf(*d, m, vertical, flipped);
    if (HasLabels()) UnionRect(&r, &r, &area);
    if (PtInRect(&r, p) && (!hit || (hit->fixed && !m.fixed))) hit = &m;
  }
  if (HasLabels()) {
    // With labels the whole area would hit everything: take the nearest
    // marker within its rectangle lengthened by the label.
    hit = nullptr;
    for (TabMarker& m : d->markers) {
      const RECT r = MarkerRectOf(*d, m, vertical, flipped);
      // Only the position along the scale is compared; the area test above has already dealt with
      // the other direction.
      const bool along = vertical ? p.y >= r.top && p.y < r.bottom : p.x >= r.left && p.x < r.right;
      if (along && (!hit || (hit->fixed && !m.fixed))) hit = &m;
    }
  }
  if (hit) {
    hit->selected = 1;
    d->lastSelected = hit->value;
    Notify(TLN_SELCHANGE);
  } else {
    const int32_t value = ValueAt(*d, vertical, reversed, vertical ? p.y : p.x);
    // A click on a free spot adds a selected marker there. Since tracking is already on, the same
    // press can go on to drag it.
    if (value >= d->minimum && value <= d->maximum) SendSelf(TLM_ADDMARKER, WPARAM(value), 1);
  }
  if (!IsWindow(hwnd) || !(d = Data())) return 0;
  if (!IsNoFocus() && HasLabels()) SetFocus(hwnd);
  Redraw();
  return 0;
}

LRESULT CTabListClass::OnMouseMove(WPARAM, LPARAM point) {
  TabListData* d = Data();
  if (!d || !d->tracking) return 0;
  TabMarker* m = Selected(*d);
  // Fixed markers can be clicked, but a drag leaves them where they are.
  if (!m || m->fixed) return 0;
  const bool vertical = IsVertical(), reversed = IsReversed();
  const POINT p = PointOf(point);
  d->moved = 1;
  RECT near = d->scaleRect;
  if (vertical)
    InflateRect(&near, d->markerWidth, 0);
  else
    InflateRect(&near, 0, d->markerHeight);
  if (PtInRect(&near, p)) {
    m->visible = 1;
    const auto value = int16_t(ValueAt(*d, vertical, reversed, vertical ? p.y : p.x));
    // When snapping, only a new value counts as a move. In the other modes the marker follows each
    // pixel, and the parent hears of it even if the value is unchanged.
    if (value != m->value || GetSnapMode() != TLS_SNAP) {
      m->value = value;
      const Scale s = ScaleOf(*d, vertical);
      int32_t along = std::clamp<int32_t>(vertical ? p.y : p.x, std::min(s.start, s.end),
                                          std::max(s.start, s.end));
      if (GetSnapMode() == TLS_SNAP) along = AnchorOf(*d, vertical, reversed, value);
      (vertical ? m->y : m->x) = int16_t(along);
      HWND hwnd = Window();
      Notify(TLN_MOVING);
      if (!IsWindow(hwnd) || !Data()) return 0;
    }
  } else {
    // Off the scale the marker is just hidden and keeps its value; OnLButtonUp decides whether it
    // is removed.
    m->visible = 0;
  }
  Redraw();
  return 0;
}

LRESULT CTabListClass::OnLButtonUp(WPARAM, LPARAM point) {
  TabListData* d = Data();
  if (!d || !d->tracking) return 0;
  HWND hwnd = Window();
  const bool vertical = IsVertical(), reversed = IsReversed();
  TabMarker* m = Selected(*d);
  // Cleared before the capture is released, so a mouse message arriving from then on does not
  // continue the drag.
  d->tracking = 0;
  ReleaseCapture();
  if (!IsWindow(hwnd) || !(d = Data())) return 0;
  if (m && !m->fixed) {
    RECT near = d->scaleRect;
    if (vertical)
      InflateRect(&near, d->markerWidth, d->markerHeight / 2);
    else
      InflateRect(&near, d->markerWidth / 2, d->markerHeight);
    const POINT p = PointOf(point);
    if (!PtInRect(&near, p)) {
      // Saved before the marker is erased, as it is needed to find the neighbour. With 0, 30, 60
      // and 100, dropping 60 outside selects 30.
      const int16_t value = m->value;
      const size_t at = size_t(m - d->markers.data());
      d->markers.erase(d->markers.begin() + long(at));
      Notify(TLN_REMOVED);
      if (!IsWindow(hwnd) || !(d = Data())) return 0;
      SelectValue(*d, NextBelow(*d, value));
      Notify(TLN_SELCHANGE);
      if (!IsWindow(hwnd) || !(d = Data())) return 0;
    } else if (d->moved) {
      // In this mode the marker moved freely during the drag and takes the position of its step
      // only now.
      if (GetSnapMode() == TLS_SNAPONRELEASE)
        (vertical ? m->y : m->x) = int16_t(AnchorOf(*d, vertical, reversed, m->value));
      d->lastMoved = m->value;
      Notify(TLN_MOVED);
      if (!IsWindow(hwnd) || !(d = Data())) return 0;
    }
  }
  d->moved = 0;
  // A marker hidden during the drag but released near enough to stay must show again.
  for (TabMarker& k : d->markers) k.visible = 1;
  Redraw();
  return 0;
}

LRESULT CTabListClass::OnKeyDown(WPARAM key, WORD, WORD) {
  TabListData* d = Data();
  if (!d) return Default();
  TabMarker* m = Selected(*d);
  if (!m) return Default();
  HWND hwnd = Window();
  const bool vertical = IsVertical(), reversed = IsReversed();
  bool changed = false;
  // Takes the mouse pointer along to the middle of the marker that a key moved or selected.
  auto cursorTo = [&](const TabMarker& k) {
    const RECT r = MarkerRectOf(*d, k, vertical, IsFlipped());
    POINT c{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
    ClientToScreen(hwnd, &c);
    SetCursorPos(c.x, c.y);
  };
  const WPARAM lower = vertical ? VK_UP : VK_LEFT, higher = vertical ? VK_DOWN : VK_RIGHT;
  if (key == VK_DELETE && !m->fixed) {
    const int16_t value = m->value;
    // Lets the parent learn from TLM_GETLASTSEL which value went.
    d->lastSelected = value;
    d->markers.erase(d->markers.begin() + long(m - d->markers.data()));
    Notify(TLN_REMOVED);
    if (!IsWindow(hwnd) || !(d = Data())) return 0;
    SelectValue(*d, NextBelow(*d, value));
    Notify(TLN_SELCHANGE);
    if (!IsWindow(hwnd) || !(d = Data())) return 0;
    changed = true;
  } else if (key == VK_TAB) {
    HWND parent = GetParent(hwnd);
    // GetKeyState is negative while Shift is held, which makes the search go backwards.
    HWND next = parent ? GetNextDlgTabItem(parent, hwnd, GetKeyState(VK_SHIFT) < 0) : HWND(0);
    if (next && next != hwnd) {
      SetFocus(next);
      if (GetFocus() == next) Notify(TLN_KILLFOCUS);
    }
    return 0;
  } else if (key == lower || key == higher) {
    if (!m->fixed) {
      // Toward the arrow on screen: up the values unless reversed.
      const bool up = (key == higher) != reversed;
      const int32_t old = m->value;
      const int32_t next =
          std::clamp<int32_t>(old + (up ? d->Step() : -d->Step()), d->minimum, d->maximum);
      m->value = int16_t(next);
      // Before the notification the old value goes to lastSelected and the new one to lastMoved,
      // so TLM_GETLAST describes the whole move. At an end of the range both are equal and
      // TLN_MOVED is still sent.
      d->lastSelected = int16_t(old);
      d->lastMoved = int16_t(next);
      if (next != old) {
        (vertical ? m->y : m->x) = int16_t(AnchorOf(*d, vertical, reversed, next));
        cursorTo(*m);
        changed = true;
      }
      Notify(TLN_MOVED);
      if (!IsWindow(hwnd) || !(d = Data())) return 0;
    }
  } else if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
    // The arrows across the scale jump between markers instead of moving one: on a vertical scale
    // Left goes to the next higher value, on a horizontal one Down does. A reversed scale swaps
    // them.
    bool above = vertical ? key == VK_LEFT : key == VK_DOWN;
    if (reversed) above = !above;
    const int16_t from = m->value;
    const int16_t to = above ? NextAbove(*d, from) : NextBelow(*d, from);
    if (to != from) {
      SelectValue(*d, to);
      if (TabMarker* s = Selected(*d)) cursorTo(*s);
      Notify(TLN_SELCHANGE);
      if (!IsWindow(hwnd) || !(d = Data())) return 0;
      changed = true;
    }
  }
  if (changed) Redraw();
  return Default();
}

LRESULT CTabListClass::OnSetFocus(WPARAM) {
  TabListData* d = Data();
  // Focus shows as an edge around the selected label, so without labels there is nothing to record
  // or redraw.
  if (d && HasLabels()) {
    d->focused = 1;
    Notify(TLN_SETFOCUS);
    if (Data()) Redraw();
  }
  return 0;
}

LRESULT CTabListClass::OnKillFocus(WPARAM) {
  TabListData* d = Data();
  if (!d) return 0;
  HWND hwnd = Window();
  if (d->tracking) {
    // Losing the focus ends a drag; the capture is released only if this window still holds it.
    d->tracking = 0;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  if ((d = Data()) == nullptr) return 0;
  d->focused = 0;
  Notify(TLN_KILLFOCUS);
  if (IsWindow(hwnd) && Data()) Redraw();
  return 0;
}

}  // namespace quilmar
