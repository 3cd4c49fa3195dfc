#include "app/slidesorterribbon.h"

#include "app/mainframe.h"
#include "app/ribbonarea.h"
#include "framework/mainwindow.h"
#include "quilmar.h"

namespace app {

namespace {
framework::CEventTarget* g_handler = nullptr;
SorterRibbonOpened g_opened = nullptr;
CSlideSorterRibbon* g_ribbon = nullptr;
}  // namespace

void SetSorterRibbonHandler(framework::CEventTarget* handler) {
  g_handler = handler;
}

framework::CEventTarget* GetSorterRibbonHandler() {
  return g_handler;
}

void SetSorterRibbonOpened(SorterRibbonOpened opened) {
  g_opened = opened;
}

CSlideSorterRibbon* GetSlideSorterRibbon() {
  return g_ribbon;
}

int16_t CSlideSorterRibbon::HandlerForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                          framework::CEventRouter* sender) {
  return g_handler ? g_handler->HandleEvent(id, code, control, sender) : 0;
}

int16_t CSlideSorterRibbon::FrameForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                        framework::CEventRouter*) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return 0;
  return frame->DispatchControlEvent(id, code, frame->m_hWnd);
}

CSlideSorterRibbon::CSlideSorterRibbon(uint16_t mode)
    : dialogs::CQmPaneDialog(kSorterRibbonTemplate, kSorterRibbonArea, &m_map[1]),
      m_words{0, mode, 0} {
  framework::InitEventMapEnd(&m_map[0]);
  size_t at = 1;
  for (uint16_t id : kSorterRibbonControls)
    framework::InitEventMapEntry(id, &m_handler, 0, &m_map[at++]);
  // Enter and Escape in the ribbon's fields.
  framework::InitEventMapEntry(IDOK, &m_handler, 0, &m_map[at++]);
  framework::InitEventMapEntry(IDCANCEL, &m_handler, 0, &m_map[at++]);
  framework::InitEventMapEnd(&m_map[at])->target = &m_frame;
  g_ribbon = this;
}

CSlideSorterRibbon::~CSlideSorterRibbon() {
  if (g_ribbon == this) g_ribbon = nullptr;
}

int16_t CSlideSorterRibbon::OpenRibbon() {
  if (!m_hWnd && !dialogs::CQmPaneDialog::HandleEvent(kSorterRibbonPane, framework::EVT_EXECUTE,
                                                      nullptr, nullptr))
    return 0;
  if (!m_hWnd) return 0;
  ShowWindow(m_hWnd, SW_SHOW);
  RelayoutRibbonArea();
  return 1;
}

void CSlideSorterRibbon::CloseRibbon() {
  if (!m_hWnd) return;
  HWND main = framework::GetMainWindow();
  if (!main || !QMDESTROYSUBDIALOG(main, kSorterRibbonPane)) {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }
  RelayoutRibbonArea();
}

int16_t CSlideSorterRibbon::OnInitDialog(HWND focus) {
  const int16_t result = dialogs::CQmPaneDialog::OnInitDialog(focus);
  if (g_opened) g_opened(m_hWnd);
  return result;
}

}  // namespace app
