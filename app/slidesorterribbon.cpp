#include "app/slidesorterribbon.h"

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

CSlideSorterRibbon::CSlideSorterRibbon(uint16_t mode)
    : CRibbonPane(kSorterRibbonTemplate, kSorterRibbonArea, kSorterRibbonPane, 0),
      m_words{0, mode, 0} {
  for (uint16_t id : kSorterRibbonControls) AddMember(id, &m_handler);
  // Enter and Escape in the ribbon's fields.
  AddMember(IDOK, &m_handler);
  AddMember(IDCANCEL, &m_handler);
  g_ribbon = this;
}

CSlideSorterRibbon::~CSlideSorterRibbon() {
  if (g_ribbon == this) g_ribbon = nullptr;
}

int16_t CSlideSorterRibbon::OnInitDialog(HWND focus) {
  const int16_t result = dialogs::CQmPaneDialog::OnInitDialog(focus);
  if (g_opened) g_opened(m_hWnd);
  return result;
}

}  // namespace app
