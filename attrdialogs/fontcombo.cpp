/*
 * Runs the owner-drawn typeface box: LoadAndFill loads the kind icons and fills the list,
 * MeasureItem and DrawItem answer the box's owner-draw messages, and HandleEvent keeps the focus
 * and choice state that the owner reads back. DrawItem uses the icons LoadAndFill prepared, so the
 * fill belongs before the first painting.
 */
#include "attrdialogs/fontcombo.h"

#include "chrome/fontlistrebuild.h"
#include "foundation/format.h"
#include "text/fontlist.h"

namespace attrdialogs {

CAttrValueControl::CAttrValueControl(bool notifyOnCloseUp, framework::CEventTarget* linked,
                                     uint16_t closeUpId)
    : m_notifyOnCloseUp(notifyOnCloseUp ? 1 : 0), m_linked(linked), m_closeUpId(closeUpId) {}

CAttrValueControl::~CAttrValueControl() = default;

int16_t CAttrValueControl::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  const int16_t result = CQmOwnerDrawControl::HandleEvent(id, code, control, sender);
  switch (code) {
    case CBN_SETFOCUS:
      // CB_GETCURSEL gives -1 when nothing is selected, so that case and a missing window read the
      // same.
      m_selectionAtFocus = m_hWnd ? int16_t(SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)) : -1;
      m_hasFocus = 1;
      break;
    case CBN_KILLFOCUS:
      m_hasFocus = 0;
      break;
    case CBN_CLOSEUP:
      if (m_notifyOnCloseUp && m_linked && m_closeUpId)
        (void)m_linked->HandleEvent(m_closeUpId, 0, nullptr, nullptr);
      break;
    case CBN_SELENDOK:
      m_confirmed = 1;
      break;
    case CBN_SELENDCANCEL:
      m_confirmed = 0;
      break;
    default:
      break;
  }
  return result;
}

int16_t CAttrValueControl::MeasureItem(MEASUREITEMSTRUCT* item) {
  // The height is compared as 16 signed bits, so 40000 counts as negative and is replaced by 13
  // too.
  if (item && int16_t(item->itemHeight) < kFontItemHeight) item->itemHeight = kFontItemHeight;
  return 1;
}

int16_t CAttrValueControl::DrawItem(DRAWITEMSTRUCT* item) {
  // Windows sends item -1 for an empty box; there is no text or icon to draw then.
  if (!item || int16_t(item->itemID) < 0) return 1;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH background =
      CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
  FillRect(item->hDC, &item->rcItem, background);
  DeleteObject(background);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
  // The item's kind n picks icon n of this table: kind 2 the first icon, 1 the second.
  chrome::CControlBitmap* const byKind[4] = {&m_icons[1], &m_icons[0], &m_icons[2], &m_icons[3]};
  chrome::DrawIconComboItem(*item, byKind);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
  return 1;
}

void CAttrValueControl::LoadAndFill() {
  for (size_t i = 0; i < 4; ++i) {
    if (!m_icons[i].Loaded())
      (void)m_icons[i].LoadFromResource(foundation::GetMessageModule(),
                                        MAKEINTRESOURCE(kFontKindBitmaps[i]));
    m_icons[i].SetDirectDrawing(true);
  }
  if (!m_hWnd) return;
  // Switching redraw back on does not repaint by itself, hence the InvalidateRect after the fill.
  SendMessage(m_hWnd, WM_SETREDRAW, 0, 0);
  (void)text::FillFontListControl(m_hWnd);
  SendMessage(m_hWnd, WM_SETREDRAW, 1, 0);
  InvalidateRect(m_hWnd, nullptr, TRUE);
}

}  // namespace attrdialogs
