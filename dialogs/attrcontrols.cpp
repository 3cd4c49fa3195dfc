/*
 * Binds three controls to their windows and events: an attribute's sample, the current line's
 * sample and a unit button with a popup. The two that show the current line and the unit listen to
 * a state context, and a change there repaints them or sets a new window text. The popup's choice
 * comes back to the unit button as a command, which is run on the button's target or handed to the
 * parent window. A flag in each listening class keeps joining and leaving paired.
 */
#include "dialogs/attrcontrols.h"

#include "chrome/attrdisplay.h"
#include "graphics/currentattributes.h"

namespace dialogs {

using framework::EVT_ATTACH;
using framework::EVT_DETACH;
using framework::EVT_EXECUTE;

namespace {

// The press look of the program's buttons (WM_USER+1: 1 pressed, 0 released).
constexpr UINT kSetPressed = WM_USER + 1;

}  // namespace

// CSubDialog

void CSubDialog::SetAttribute(const graphics::CAttribute* attribute) {
  // Keeps the pointer, not a copy, so the attribute must live until it is replaced here or the
  // control no longer draws.
  m_attribute = attribute;
  if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

int16_t CSubDialog::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return 0;
  return chrome::DrawAttributeSample(*item, m_attribute);
}

// CCurrentLineDisplay

CCurrentLineDisplay::~CCurrentLineDisplay() {
  // Covers a control destroyed while still joined; the context would otherwise keep a pointer to a
  // dead listener.
  if (m_listening) m_context.RemoveListener(this);
}

int16_t CCurrentLineDisplay::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  // The base goes first because its answer decides the joining: an attach it answers with 0 adds
  // no listener.
  const int16_t answer = CQmOwnerDrawControl::HandleEvent(id, code, control, sender);
  if (code == EVT_ATTACH && answer && !m_listening) {
    m_context.AddListener(this);
    m_listening = true;
  } else if (code == EVT_DETACH && m_listening) {
    m_context.RemoveListener(this);
    m_listening = false;
  }
  return answer;
}

int16_t CCurrentLineDisplay::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return 0;
  return chrome::DrawCurrentLineItem(*item, graphics::HeldLine(m_context), m_horizontal,
                                     m_showWidth);
}

void CCurrentLineDisplay::OnChange(foundation::CStateContext* context) {
  if (context == &m_context && m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

// CAttrDisplayControl

CAttrDisplayControl::~CAttrDisplayControl() {
  if (m_listening && m_context) m_context->RemoveListener(this);
}

int16_t CAttrDisplayControl::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  switch (code) {
    case EVT_ATTACH: {
      const int16_t answer = CQmMsgMapControl::HandleEvent(id, code, control, sender);
      if (answer && m_context && !m_listening) {
        m_context->AddListener(this);
        m_listening = true;
        // Sets the first text by hand, since the context announces only later changes.
        OnChange(m_context);
      }
      return answer;
    }
    case EVT_DETACH:
      if (m_listening && m_context) m_context->RemoveListener(this);
      m_listening = false;
      return 0;
    case EVT_EXECUTE: {
      if (!m_hWnd) return 0;
      Send(kSetPressed, 1, 0);
      foundation::UnitDef unit;
      // Remembered before the popup is built, because the popup is built from m_recent.
      if (m_target && m_target->GetUnit(m_scopeKind, unit))
        m_recent.Remember(foundation::FormatUnitName(unit));
      ShowRecentUnitsPopup();
      Send(kSetPressed, 0, 0);
      return 1;
    }
    default:
      return CQmMsgMapControl::HandleEvent(id, code, control, sender);
  }
}

void CAttrDisplayControl::OnChange(foundation::CStateContext* context) {
  if (context == m_context) UpdateUnitDisplayText();
}

void CAttrDisplayControl::UpdateUnitDisplayText() {
  foundation::UnitDef unit;
  // Without a window, a target or a unit in force the old text stays.
  if (!m_hWnd || !m_target || !m_target->GetUnit(m_scopeKind, unit)) return;
  SetWindowText(m_hWnd, chrome::UnitDisplayText(unit).c_str());
  InvalidateRect(m_hWnd, nullptr, TRUE);
}

int16_t CAttrDisplayControl::ShowRecentUnitsPopup() {
  if (!m_hWnd) return 0;
  HMENU menu = chrome::BuildRecentUnitsPopup(m_recent, m_options);
  if (!menu) return 0;
  if (m_extraCommand) {
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, m_extraCommand, m_extraText.c_str());
  }
  RECT r;
  GetWindowRect(m_hWnd, &r);
  // The control owns the popup, so that its commands come back here; those it does not
  // know go on to the parent.
  const BOOL opened = TrackPopupMenu(menu, TPM_LEFTALIGN, r.left, r.bottom - 1, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
  return opened ? 1 : 0;
}

BOOL CAttrDisplayControl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Commands reach this point after the popup is gone, so they are told apart by id alone; the
  // extra command takes the way to the parent below.
  if (m_target && chrome::RunUnitPopupCommand(id, m_recent, *m_target, m_scopeKind, m_options)) {
    return TRUE;
  }
  if (HWND parent = m_hWnd ? GetParent(m_hWnd) : 0) SendMessage(parent, WM_COMMAND, wParam, lParam);
  return TRUE;
}

}  // namespace dialogs
