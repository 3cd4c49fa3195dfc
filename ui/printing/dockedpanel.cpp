/*
 * Opens and closes a panel inside the main window and lays that window out again after either
 * change. An execute event goes to the ribbon handler, and comparing m_hWnd before the call with
 * the answer after it tells an opening from a closing. Close also runs from the destructor while a
 * window remains.
 */
#include "ui/printing/dockedpanel.h"

#include "dialogs/commandpanel.h"
#include "framework/mainwindow.h"
#include "quilmar.h"
#include "win/user.h"

namespace printing {

CDockedPanel::CDockedPanel(uint16_t templateId, uint16_t containerId,
                           const framework::EventMapEntry* eventMap)
    : dialogs::CQmPaneDialog(templateId, containerId, eventMap) {}

CDockedPanel::~CDockedPanel() {
  // During destruction virtual calls no longer reach a derived class, so a BeforeClose override
  // runs only if the panel was closed earlier.
  if (m_hWnd) CDockedPanel::Close(0);
}

int16_t CDockedPanel::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  switch (code) {
    case framework::EVT_QUERY:
      return 1;
    case framework::EVT_QUERY_CHECKED:
      return m_hWnd ? 1 : 0;
    case framework::EVT_EXECUTE: {
      const bool wasOpen = m_hWnd != 0;
      const int16_t opened = RibbonHandleEvent(id, code, control, sender);
      if (!wasOpen && opened) {
        OnOpened();
        ShowWindow(m_hWnd, SW_SHOW);
        if (HWND main = framework::GetMainWindow()) dialogs::RelayoutWindow(main);
      }
      return opened;
    }
    default:
      return 0;
  }
}

void CDockedPanel::Close(int16_t) {
  BeforeClose();
  if (!m_hWnd) return;
  m_ended = 1;
  HWND main = framework::GetMainWindow();
  if (main) QMDESTROYSUBDIALOG(main, m_templateId);
  // The call above may already have cleared m_hWnd, so it is read again.
  if (m_hWnd) DestroyWindow();
  if (main) dialogs::RelayoutWindow(main);
}

}  // namespace printing
