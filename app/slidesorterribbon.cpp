#include "app/slidesorterribbon.h"

#include "app/runstate.h"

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

CSlideSorterRibbon::CSlideSorterRibbon(uint16_t mode)
    : CRibbonPane(kSorterRibbonTemplate, kSorterRibbonArea, kSorterRibbonPane, 0),
      m_words{0, mode, 0} {
  for (uint16_t id : kSorterRibbonControls) AddMember(id, &m_handler);
  // Enter and Escape in the ribbon's fields.
  AddMember(IDOK, &m_handler);
  AddMember(IDCANCEL, &m_handler);
  Kept().ribbon = this;
}

CSlideSorterRibbon::~CSlideSorterRibbon() {
  if (Kept().ribbon == this) Kept().ribbon = nullptr;
}

int16_t CSlideSorterRibbon::OnInitDialog(HWND focus) {
  const int16_t result = dialogs::CQmPaneDialog::OnInitDialog(focus);
  if (Kept().opened) Kept().opened(m_hWnd);
  return result;
}

}  // namespace app
