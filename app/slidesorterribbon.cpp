#include "app/slidesorterribbon.h"

#include "app/mainframe.h"
#include "app/ribbonarea.h"
#include "app/runstate.h"
#include "framework/mainwindow.h"
#include "quilmar.h"

namespace app {

namespace {
// What this file keeps for the run, in the program's state.
struct SlideSorterRibbonKept : framework::CStatePart {
  framework::CEventTarget* handler = nullptr;
  SorterRibbonOpened opened = nullptr;
  CSlideSorterRibbon* ribbon = nullptr;
};

SlideSorterRibbonKept& Kept() {
  return RunState<SlideSorterRibbonKept>(RunPart::kSlideSorterRibbon);
}
}  // namespace

void SetSorterRibbonHandler(framework::CEventTarget* handler) {
  Kept().handler = handler;
}

framework::CEventTarget* GetSorterRibbonHandler() {
  return Kept().handler;
}

void SetSorterRibbonOpened(SorterRibbonOpened opened) {
  Kept().opened = opened;
}

CSlideSorterRibbon* GetSlideSorterRibbon() {
  return Kept().ribbon;
}

int16_t CSlideSorterRibbon::HandlerForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                          framework::CEventRouter* sender) {
  return Kept().handler ? Kept().handler->HandleEvent(id, code, control, sender) : 0;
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
  Kept().ribbon = this;
}

CSlideSorterRibbon::~CSlideSorterRibbon() {
  if (Kept().ribbon == this) Kept().ribbon = nullptr;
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
  if (Kept().opened) Kept().opened(m_hWnd);
  return result;
}

}  // namespace app
