/*
 * Connects the slide sorter ribbon to the slide show: control events and the opening of its window
 * are passed to the application's upcalls, while the run state holds the one current ribbon for
 * GetSlideSorterRibbon.
 */
#include "app/slidesorterribbon.h"

#include "app/runstate.h"
#include "app/upcalls.h"

namespace app {

namespace {
// What this file keeps for the run, in the program's state.
struct SlideSorterRibbonKept : framework::CStatePart {
  CSlideSorterRibbon* ribbon = nullptr;
};

SlideSorterRibbonKept& Kept() {
  return RunState<SlideSorterRibbonKept>(RunPart::kSlideSorterRibbon);
}
}  // namespace

CSlideSorterRibbon* GetSlideSorterRibbon() {
  return Kept().ribbon;
}

int16_t CSlideSorterRibbon::HandlerForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                          framework::CEventRouter* sender) {
  return GetAppUpcalls().sorterRibbonEvent(id, code, control, sender);
}

CSlideSorterRibbon::CSlideSorterRibbon(uint16_t mode)
    : CRibbonPane(kSorterRibbonTemplate, kSorterRibbonArea, kSorterRibbonPane, 0),
      m_words{0, mode, 0} {
  // All controls share one forwarder, which passes the id on for the receiver to tell them apart.
  for (uint16_t id : kSorterRibbonControls) AddMember(id, &m_handler);
  // Enter and Escape in the ribbon's fields.
  AddMember(IDOK, &m_handler);
  AddMember(IDCANCEL, &m_handler);
  Kept().ribbon = this;
}

CSlideSorterRibbon::~CSlideSorterRibbon() {
  // A ribbon made later may have registered itself already; its pointer must stay.
  if (Kept().ribbon == this) Kept().ribbon = nullptr;
}

int16_t CSlideSorterRibbon::OnInitDialog(HWND focus) {
  // The base goes first, so its setup is done before the upcall receives the window.
  const int16_t result = dialogs::CQmPaneDialog::OnInitDialog(focus);
  GetAppUpcalls().sorterRibbonOpened(m_hWnd);
  return result;
}

}  // namespace app
