/*
 * Turns the events a dialog's map routes to member objects into window work: binding to a control,
 * showing one pane of a group, drawing and measuring list items. EVT_ATTACH supplies the window
 * handle that later handlers test or use. Owner-draw events carry only a code, so the request
 * structure is fetched from the dispatcher and exists only while that request is in progress. List
 * drawing is split in two: DrawItem chooses the colours and sets them on the device context, and
 * the virtual DrawItemContent paints with whatever colours the context then holds.
 */
#include "dialogs/controlmembers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "dialogs/eventdispatch.h"
#include "dialogs/qmdialog.h"
#include "dialogs/windowbinding.h"
#include "framework/eventmap.h"

namespace dialogs {

using framework::EVT_ATTACH;
using framework::EVT_COMPAREITEM;
using framework::EVT_DETACH;
using framework::EVT_DRAWITEM;
using framework::EVT_EXECUTE;
using framework::EVT_MEASUREITEM;
using framework::EVT_QUERY;

namespace {

// Lets an event that carries no window object go on as a null handle.
HWND HandleOf(const CWnd* window) {
  return window ? window->m_hWnd : 0;
}

DWORD StyleOf(HWND window) {
  return DWORD(GetWindowLong(window, GWL_STYLE));
}

// The owner-draw codes of a member, with the structure of the request in
// progress; -1 for any other code.
int16_t OwnerDraw(CQmOwnerDrawControl& member, uint16_t code) {
  switch (code) {
    case EVT_DRAWITEM:
      return member.DrawItem(CurrentDrawItem());
    case EVT_MEASUREITEM:
      return member.MeasureItem(CurrentMeasureItem());
    case EVT_COMPAREITEM:
      return member.CompareItem(CurrentCompareItem());
    default:
      // The handlers below test IsOwnerDrawCode first, so they do not pass this -1 on to the
      // router.
      return -1;
  }
}

// Must accept the same codes as OwnerDraw's switch; one accepted only here would be answered with
// -1 instead of 0.
bool IsOwnerDrawCode(uint16_t code) {
  return code == EVT_DRAWITEM || code == EVT_MEASUREITEM || code == EVT_COMPAREITEM;
}

}  // namespace

// ---------------------------------------------------------------------------
// CQmOwnerDrawControl

int16_t CQmOwnerDrawControl::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                         framework::CEventRouter*) {
  switch (code) {
    case EVT_ATTACH:
      return Attach(HandleOf(control)) ? 1 : 0;
    case EVT_DETACH:
      Detach();
      return 1;
    case EVT_QUERY:
      return 1;
    default:
      return IsOwnerDrawCode(code) ? OwnerDraw(*this, code) : 0;
  }
}

int16_t CQmOwnerDrawControl::DrawItem(DRAWITEMSTRUCT*) {
  return 0;
}

int16_t CQmOwnerDrawControl::MeasureItem(MEASUREITEMSTRUCT*) {
  return 0;
}

int16_t CQmOwnerDrawControl::CompareItem(COMPAREITEMSTRUCT*) {
  return 0;
}

// ---------------------------------------------------------------------------
// CQmMsgMapControl

int16_t CQmMsgMapControl::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                      framework::CEventRouter*) {
  // The base's HandleEvent is not called, so EVT_QUERY answers 0 here, not the base's 1.
  if (code == EVT_ATTACH) return SubclassWindowObject(HandleOf(control), this);
  return IsOwnerDrawCode(code) ? OwnerDraw(*this, code) : 0;
}

// ---------------------------------------------------------------------------
// CQmControl

CQmControl::CQmControl(const framework::EventMapEntry* eventMap, int16_t captionFlag)
    : framework::CEventRouter(eventMap), m_captionFlag(captionFlag) {
  m_creationHook = 1;
}

CQmControl::~CQmControl() {
  AttachedTargets().clear();
}

int16_t CQmControl::HandleEvent(uint16_t, uint16_t code, CWnd* control, framework::CEventRouter*) {
  switch (code) {
    case EVT_EXECUTE: {
      if (!m_hWnd) return 0;
      if (m_captionFlag) {
        // Holds 120 characters and the terminator; GetWindowText cuts a longer pane text. The
        // caption goes to the pane's immediate parent, so the pane has to be a direct child of the
        // window whose caption should change.
        char text[121] = "";
        GetWindowText(m_hWnd, text, sizeof text);
        if (HWND parent = GetParent(m_hWnd)) SetWindowText(parent, text);
      }
      // Despite its name, this call also shows the pane, after its siblings are hidden.
      HideSiblingPanes(m_hWnd);
      return 1;
    }
    case EVT_ATTACH:
      return SubclassWindowObject(HandleOf(control), this);
    case EVT_DETACH:
      BroadcastDetach(*this);
      return 1;
    case EVT_QUERY:
      return 1;
    default:
      return 0;
  }
}

void CQmControl::EnableControl(int16_t enable) {
  // Recorded even without a window, so IsDisabled reflects the last request either way.
  m_disabled = enable ? 0 : 1;
  if (!m_hWnd) return;
  // Only marks the area as needing paint; the painting itself comes later, when EnableWindow has
  // already changed the state.
  InvalidateRect(m_hWnd, nullptr, TRUE);
  EnableWindow(m_hWnd, enable ? TRUE : FALSE);
}

LRESULT CQmControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
      // An engaged optional is the final answer even when it holds 0; only an empty one lets the
      // message go on to the default handling.
      if (std::optional<LRESULT> answer = DispatchMapMessage(message, wParam, lParam, *this))
        return *answer;
      return Default();
    default:
      return CQmWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CQmControl::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The parameters are read in the 16-bit WM_COMMAND layout: the id in wParam, the control's
  // window in the low word of lParam, the notification code in the high word. An lParam of
  // 0x03001A2C gives code 0x0300 (EN_CHANGE) from window 0x1A2C.
  return framework::RouteCommandToEventMap(uint16_t(wParam), HIWORD(lParam), HWND(LOWORD(lParam)),
                                           *this)
             ? TRUE
             : FALSE;
}

// ---------------------------------------------------------------------------
// HideSiblingPanes

void HideSiblingPanes(HWND pane) {
  if (!pane || !IsWindow(pane)) return;
  // Read before anything is hidden, because hiding a window can move the focus and the comparison
  // below would then miss it.
  const HWND focus = GetFocus();
  bool focusHidden = false;
  auto hide = [&](HWND sibling) {
    // Tests the sibling's own style bit, not IsWindowVisible, which would answer false for every
    // sibling while the parent is still hidden.
    if (!(StyleOf(sibling) & WS_VISIBLE)) return;
    if (focus && (focus == sibling || IsChild(sibling, focus))) focusHidden = true;
    ShowWindow(sibling, SW_HIDE);
  };
  // Take siblings A (WS_GROUP), B, C, D (WS_GROUP). For C, the backward walk hides B, then A, and
  // stops; the forward walk meets D at once and hides nothing. For A, the backward walk is
  // skipped, so the preceding group stays untouched, and the forward walk hides B and C.
  if (!(StyleOf(pane) & WS_GROUP)) {
    for (HWND w = GetWindow(pane, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
      hide(w);
      // Tested after hiding, since the window with WS_GROUP is the first of this group. The
      // forward loop tests before hiding, since there WS_GROUP starts the next group.
      if (StyleOf(w) & WS_GROUP) break;
    }
  }
  for (HWND w = GetWindow(pane, GW_HWNDNEXT); w && !(StyleOf(w) & WS_GROUP);
       w = GetWindow(w, GW_HWNDNEXT))
    hide(w);
  // A pane that is already visible is left alone and is not given the focus, even when a sibling
  // that held it was hidden.
  if (!(StyleOf(pane) & WS_VISIBLE)) {
    ShowWindow(pane, SW_SHOWNORMAL);
    if (focusHidden) SetFocus(pane);
  }
}

// ---------------------------------------------------------------------------
// CPaneSelector

int16_t CPaneSelector::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  if (code != EVT_EXECUTE || !m_pane)
    return CQmOwnerDrawControl::HandleEvent(id, code, control, sender);
  bool wasVisible = false;
  int16_t answer;
  if (m_pane->m_hWnd) {
    wasVisible = (StyleOf(m_pane->m_hWnd) & WS_VISIBLE) != 0;
    answer = 1;
  } else {
    // wasVisible stays false on this path, so a pane made just now goes through HideSiblingPanes
    // even if it was created visible.
    answer = m_pane->HandleEvent(id, EVT_EXECUTE, control, sender);
  }
  if (answer) {
    // Runs for each nonzero answer, also when the pane already stood in front, and before a hidden
    // pane is shown.
    m_pane->OnReactivate();
    if (!wasVisible && m_pane->m_hWnd) {
      HideSiblingPanes(m_pane->m_hWnd);
      SetValue(1);
    }
  }
  return answer;
}

// ---------------------------------------------------------------------------
// The class library's control members

int16_t CControlMember::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                    framework::CEventRouter*) {
  switch (code) {
    case EVT_ATTACH:
      return Attach(HandleOf(control)) ? 1 : 0;
    case EVT_DETACH:
      Detach();
      return 1;
    default:
      return 0;
  }
}

int16_t COwnerDrawListMember::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventRouter* sender) {
  switch (code) {
    case EVT_DRAWITEM:
      // The answer is 1 whatever happened, as these methods return nothing; a null structure is
      // caught inside them.
      DrawItem(CurrentDrawItem());
      return 1;
    case EVT_MEASUREITEM:
      MeasureItem(CurrentMeasureItem());
      return 1;
    default:
      return CControlMember::HandleEvent(id, code, control, sender);
  }
}

void COwnerDrawListMember::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  DrawItemIn(item, selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255),
             selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
}

void COwnerDrawListMember::DrawItemIn(DRAWITEMSTRUCT* item, COLORREF back, COLORREF fore) {
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
  // Must be set before the content is drawn: TextOut uses both colours, and some DrawItemContent
  // overrides read the background colour back to clear parts of the item.
  const COLORREF oldBack = SetBkColor(item->hDC, back);
  const COLORREF oldFore = SetTextColor(item->hDC, fore);
  if (item->itemID != UINT(-1)) DrawItemContent(item);
  SetBkColor(item->hDC, oldBack);
  SetTextColor(item->hDC, oldFore);
  // Comes last because DrawFocusRect inverts what is already painted; a later fill would wipe it
  // out. It is also drawn for item -1, so an empty list can show the focus.
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
}

void COwnerDrawListMember::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (!item) return;
  int16_t height = 0;
  // A control with fixed-height items asks for the height while it is being created, when this
  // member may have no window yet; then only m_height counts.
  if (m_hWnd) {
    HDC dc = GetDC(m_hWnd);
    // A null answer means the control uses the system font, which a fresh device context already
    // has selected.
    const HGDIOBJ font = HGDIOBJ(SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    if (old) SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    height = int16_t(metrics.tmHeight);
  }
  // With a text height of 16 and m_height 20, both rules give 20. With m_height 12, the minimum
  // rule keeps 16 and the fixed rule gives 12.
  if (m_rule == ODLIST_FIXED)
    height = m_height;
  else if (height < m_height)
    height = m_height;
  // A height of 0 leaves the value already in the structure.
  if (height > 0) item->itemHeight = UINT(height);
}

std::string COwnerDrawListMember::ItemText(const DRAWITEMSTRUCT& item) {
  if (!item.hwndItem || item.itemID == UINT(-1)) return {};
  const bool combo = item.CtlType == ODT_COMBOBOX;
  const LRESULT length =
      SendMessage(item.hwndItem, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(item.itemID), 0);
  // LB_ERR and CB_ERR are -1, so a failed request gives an empty string just as an empty item
  // does.
  if (length <= 0 || length > 0x7FFF) return {};
  std::string text(size_t(length) + 1, '\0');
  SendMessage(item.hwndItem, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(item.itemID),
              LPARAM(text.data()));
  // Drops the terminator's byte, and any surplus when the control reported a length greater than
  // the text it copied.
  text.resize(strnlen(text.c_str(), text.size()));
  return text;
}

void COwnerDrawListMember::DrawItemContent(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  const std::string text = ItemText(*item);
  TextOut(item->hDC, item->rcItem.left, item->rcItem.top, text.c_str(), int(text.size()));
}

// ---------------------------------------------------------------------------
// CPageListMember

int16_t CPageListMember::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // These four codes stay with the member; the dialog's callback does not see them. Anything else,
  // EVT_EXECUTE and EVT_QUERY included, goes to it, and its answer is returned unchanged.
  switch (code) {
    case EVT_DRAWITEM:
    case EVT_MEASUREITEM:
    case EVT_ATTACH:
    case EVT_DETACH:
      return COwnerDrawListMember::HandleEvent(id, code, control, sender);
    default:
      return otherEvents ? otherEvents(id, code) : 0;
  }
}

void CPageListMember::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  // Without a callback the index is -2, which matches no item whose data is 0 or more.
  const int32_t current = currentIndex ? currentIndex() : -2;
  const bool isCurrent = item->itemID != UINT(-1) && int32_t(item->itemData) == current;
  if (!isCurrent) {
    COwnerDrawListMember::DrawItem(item);
    return;
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
  const COLORREF back = selected ? red : white;
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
  const COLORREF oldBack = SetBkColor(item->hDC, back);
  const COLORREF oldFore = SetTextColor(item->hDC, selected ? white : red);
  // Needs no test for item -1, which isCurrent has already ruled out.
  DrawItemContent(item);
  SetBkColor(item->hDC, oldBack);
  SetTextColor(item->hDC, oldFore);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
}

namespace {

// The height of the text of a window's own device context (its font not selected).
void MeasureByWindowText(HWND window, MEASUREITEMSTRUCT& item) {
  HDC dc = GetDC(window);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  ReleaseDC(window, dc);
  if (metrics.tmHeight > 0) item.itemHeight = UINT(metrics.tmHeight);
}

// The item's text at its left, centred in its height.
void DrawTextAtLeft(const DRAWITEMSTRUCT& item, const std::string& text) {
  TEXTMETRIC metrics{};
  GetTextMetrics(item.hDC, &metrics);
  // An item from 100 to 120 with a text height of 16 puts the text at 102. Text taller than the
  // item starts above its top: from 100 to 112 it starts at 98.
  const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - metrics.tmHeight) / 2;
  TextOut(item.hDC, item.rcItem.left, top, text.c_str(), int(text.size()));
}

}  // namespace

void CPageListMember::MeasureItem(MEASUREITEMSTRUCT* item) {
  // Replaces the base's measuring, so the minimum and fixed height rules do not apply here.
  if (item && m_hWnd) MeasureByWindowText(m_hWnd, *item);
}

void CPageListMember::DrawItemContent(DRAWITEMSTRUCT* item) {
  if (item && item->hDC) DrawTextAtLeft(*item, ItemText(*item));
}

// ---------------------------------------------------------------------------
// CLayerListMember

namespace {

// The places of the pictures in the layers' flag strip.
constexpr int kFlagWidth = 14, kFlagHeight = 16, kNotPrintedWidth = 24;
// Horizontal offsets into the strip. The last picture is 24 wide, so the strip has to reach 66
// pixels.
constexpr int kShownPicture = 0, kHiddenPicture = 14, kLockedPicture = 28, kNotPrintedPicture = 42;
// Room for two flag pictures and the swatch, 14 pixels each.
constexpr int kFlagArea = 42, kSwatchWidth = 14;

}  // namespace

void CLayerListMember::DrawItemContent(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  // Drawn first and unclipped; the fills below then cut off a long name where the pictures stand.
  DrawTextAtLeft(*item, ItemText(*item));
  LayerItemLook layer;
  if (!look || !look(int32_t(item->itemData), layer)) return;
  const RECT& r = item->rcItem;
  RECT area = r;
  // In an item from 0 to 200 the area starts at 158: the shown or hidden picture at 158, the lock
  // at 172, the swatch at 186. The not-printed picture takes 134 to 158.
  area.left = std::max<int>(r.left, r.right - kFlagArea);
  HBRUSH background = CreateSolidBrush(GetBkColor(item->hDC));
  FillRect(item->hDC, &area, background);
  const int top = r.top + (r.bottom - r.top - kFlagHeight) / 2;
  // Without a strip this block is skipped, but the area is already cleared and the swatch below is
  // still drawn.
  if (HDC strip = pictures ? CreateCompatibleDC(item->hDC) : HDC(0)) {
    const HGDIOBJ old = SelectObject(strip, pictures);
    const auto put = [&](int x, int source, int width) {
      // SRCAND keeps the destination wherever the picture is white, so the background has to be
      // filled before each picture.
      BitBlt(item->hDC, x, top, width, kFlagHeight, strip, source, 0, SRCAND);
    };
    put(area.left, layer.shown ? kShownPicture : kHiddenPicture, kFlagWidth);
    if (layer.locked) put(area.left + kFlagWidth, kLockedPicture, kFlagWidth);
    // This stretch is cleared only when its picture is needed; otherwise the name may run up to
    // the flag area.
    if (layer.notPrinted) {
      RECT before = r;
      before.left = std::max<int>(r.left, area.left - kNotPrintedWidth);
      before.right = area.left;
      FillRect(item->hDC, &before, background);
      put(before.left, kNotPrintedPicture, kNotPrintedWidth);
    }
    // The bitmap is deselected but not deleted, as it serves the following items too.
    SelectObject(strip, old);
    DeleteDC(strip);
  }
  DeleteObject(background);
  if (layer.hasColor) {
    HBRUSH swatch = CreateSolidBrush(layer.color);
    const HGDIOBJ oldBrush = SelectObject(item->hDC, swatch);
    const HGDIOBJ oldPen = SelectObject(item->hDC, GetStockObject(BLACK_PEN));
    // Rectangle leaves out its right and bottom edges, so the swatch covers 14 by 14 pixels,
    // border included.
    Rectangle(item->hDC, r.right - kSwatchWidth, top + 1, r.right, top + kFlagHeight - 1);
    // The old objects go back first, because a brush must not be deleted while it is selected; the
    // stock pen needs no deleting.
    SelectObject(item->hDC, oldPen);
    SelectObject(item->hDC, oldBrush);
    DeleteObject(swatch);
  }
}

// ---------------------------------------------------------------------------
// CNumberListMember

void CNumberListMember::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  DrawItemIn(item, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW),
             GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

void CNumberListMember::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item && m_hWnd) MeasureByWindowText(m_hWnd, *item);
}

void CNumberListMember::DrawItemContent(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  DrawTextAtLeft(*item, ItemText(*item));
  TEXTMETRIC metrics{};
  GetTextMetrics(item->hDC, &metrics);
  RECT number = item->rcItem;
  // With an average width of 7 and a right edge of 200, the field starts at 144; in a narrow item
  // it stops at the left edge.
  number.left = std::max<int>(number.left, number.right - 8 * metrics.tmAveCharWidth);
  HBRUSH brush = CreateSolidBrush(GetBkColor(item->hDC));
  FillRect(item->hDC, &number, brush);
  DeleteObject(brush);
  // Read as a signed 32-bit number, so data of 0xFFFFFFFF shows as -1.
  const std::string text = std::to_string(int32_t(item->itemData));
  // DT_VCENTER works only together with DT_SINGLELINE.
  DrawText(item->hDC, text.c_str(), int(text.size()), &number,
           DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// CQmFieldWnd

void CQmFieldWnd::SetFieldBlankState(uint8_t state) {
  // Kept even without a window. Leaving state 1 does not bring the old text back; it has to be set
  // separately.
  m_blank = state;
  if (state == 1 && m_hWnd) SetWindowText(m_hWnd, "");
}

}  // namespace dialogs
