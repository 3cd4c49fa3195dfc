/*
 * Builds a ribbon's event map at run time and ties its window to the ribbon area and to the state
 * contexts it follows. Members and followed contexts are to be set up before OpenRibbon, as
 * listening starts in OnInitDialog and covers the contexts known by then. Context changes and
 * handled commands both end in OnRibbonChanged, which refreshes the controls.
 */
#include "app/ribbonpane.h"

#include <iterator>

#include "app/mainframe.h"
#include "dialogs/toolgroups.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "quilmar.h"

namespace app {

int16_t CMainFrameForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter*) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return 0;
  // The ribbon's control goes with its command: a picker drops its menu from the button that
  // was pressed.
  if (control && control->m_hWnd)
    return framework::DispatchEvent(id, code, control, *frame) ? 1 : 0;
  return frame->DispatchControlEvent(id, code, frame->m_hWnd);
}

CRibbonPane::CRibbonPane(uint16_t templateId, uint16_t containerId, uint16_t paneId, uint8_t flags)
    : dialogs::CQmPaneDialog(templateId, containerId, &m_map[1]), m_paneId(paneId), m_flags(flags) {
  // Each entry starts as an end mark, so the map is well formed before the first member is added.
  for (framework::EventMapEntry& entry : m_map) framework::InitEventMapEnd(&entry);
  m_map[1].target = m_others;
}

CRibbonPane::~CRibbonPane() {
  StopListening();
  LeftRibbonArea(this);
}

void CRibbonPane::AddMember(uint16_t id, framework::CEventTarget* target, bool group) {
  // A member takes slot 1 + m_members and moves the end mark one further, so index m_members + 2
  // must exist. With 8 slots, six members fit and a seventh is silently dropped.
  if (m_members + 3 > std::size(m_map)) return;
  framework::InitEventMapEntry(id, target, group ? 1 : 0, &m_map[1 + m_members]);
  ++m_members;
  framework::InitEventMapEnd(&m_map[1 + m_members])->target = m_others;
}

void CRibbonPane::ForwardOthersTo(framework::CEventTarget* target) {
  m_others = target;
  // Updates the present end mark; m_others carries the target along when AddMember moves that
  // mark.
  m_map[1 + m_members].target = target;
}

void CRibbonPane::Follow(foundation::CStateContext& context) {
  // Contexts beyond kFollowedMost are ignored without notice.
  if (m_followedCount < kFollowedMost) m_followed[m_followedCount++] = &context;
}

int16_t CRibbonPane::OpenRibbon() {
  if (IsShown()) return 1;
  if (!m_hWnd &&
      !dialogs::CQmPaneDialog::HandleEvent(m_paneId, framework::EVT_EXECUTE, nullptr, nullptr))
    return 0;
  if (!m_hWnd) return 0;
  // The area is taken before the window is shown, so the earlier ribbon is told to leave first.
  if (m_flags & RIBBONPANE_TAKES_AREA) EnterRibbonArea(this);
  ShowWindow(m_hWnd, SW_SHOW);
  RelayoutAround();
  OnRibbonOpened();
  return 1;
}

void CRibbonPane::CloseRibbon() {
  LeftRibbonArea(this);
  StopListening();
  if (!m_hWnd) return;
  HWND main = framework::GetMainWindow();
  // The main window is asked to destroy its sub-dialog first; the direct call is for when that
  // fails and the window still stands.
  if ((!main || !QMDESTROYSUBDIALOG(main, m_paneId)) && m_hWnd) ::DestroyWindow(m_hWnd);
  RelayoutAround();
}

int16_t CRibbonPane::OnInitDialog(HWND) {
  StartListening();
  OnRibbonChanged();
  return 1;
}

void CRibbonPane::OnChange(foundation::CStateContext*) {
  OnRibbonChanged();
}

BOOL CRibbonPane::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = dialogs::CQmPaneDialog::OnCommand(wParam, lParam);
  // The command may have closed this very ribbon, so its state is checked again before the
  // refresh.
  if (IsShown()) OnRibbonChanged();
  return handled;
}

void CRibbonPane::OnRibbonChanged() {
  if (m_hWnd) dialogs::UpdateControlsFromCommands(*this);
}

void CRibbonPane::RelayoutAround() {
  RelayoutRibbonArea();
}

void CRibbonPane::StartListening() {
  if (m_listening) return;
  m_listening = true;
  for (size_t i = 0; i < m_followedCount; ++i) m_followed[i]->AddListener(this);
}

void CRibbonPane::StopListening() {
  // CloseRibbon and the destructor both come here; the flag lets only the first call remove the
  // listeners.
  if (!m_listening) return;
  m_listening = false;
  for (size_t i = 0; i < m_followedCount; ++i) m_followed[i]->RemoveListener(this);
}

}  // namespace app
