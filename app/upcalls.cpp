#include "app/upcalls.h"

#include "app/application.h"
#include "app/mainframe.h"
#include "app/runstate.h"

namespace app {
namespace {

bool DefaultRulerPress(CDrawView&, int16_t, uint16_t, POINT) {
  return false;
}

// The result reference stays unwritten, so a caller may use it only after true.
bool DefaultSorterMessage(CMDIChildFrame&, HWND, UINT, WPARAM, LPARAM, LRESULT&) {
  return false;
}
std::string DefaultSorterSelection(CMDIChildFrame&, int16_t) {
  return {};
}
void DefaultSorterPageChanged(CMDIChildFrame&, int16_t) {}
int16_t DefaultSorterRibbonEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) {
  return 0;
}
void DefaultSorterRibbonOpened(HWND) {}
int16_t DefaultTextEditCommand(framework::CToolBase*, document::CViewRecord&, uint16_t, uint16_t) {
  return 0;
}
int16_t DefaultPasteSpecial(uint16_t) {
  return 0;
}
UINT DefaultChoosePasteFormat(const std::vector<ole::PasteFormat>&) {
  return 0;
}
void DefaultLinksOnOpen(CWindowDocument&) {}
void DefaultEditRibbonToolPanel(uint16_t) {}
bool DefaultStartBlendOrigins() {
  return false;
}
void DefaultEnd() {}
// Both outputs keep the caller's values; false alone says that there is no choice.
bool DefaultChosenBlendStarts(int32_t&, int32_t&) {
  return false;
}
bool DefaultStartAlignPosition(const document::CSymbol*, geometry::PointL) {
  return false;
}
bool DefaultChosenAlignPosition(geometry::PointL&) {
  return false;
}
// Serves both alignPathTool and alignFeedback, which share this signature.
void DefaultSwitch(bool) {}
bool DefaultRotatePivot(geometry::PointL&) {
  return false;
}
int16_t DefaultTextPathPanel(uint16_t, uint16_t, int16_t) {
  return 0;
}
bool DefaultTextPathFitCurrent() {
  return false;
}

// Filled by position, so the order must be that of the members in AppUpcalls. Several members
// share a type, such as queryCancelPrintJobs, startBlendOrigins and textPathFitCurrent, and
// swapping those would still compile. An entry left off the end would be null, from the member's
// own initializer.
constexpr AppUpcalls kDefaults = {DefaultRulerPress,
                                  StartFilePrintJob,
                                  AskPrintQueue,
                                  DefaultSorterMessage,
                                  DefaultSorterSelection,
                                  DefaultSorterPageChanged,
                                  DefaultSorterRibbonEvent,
                                  DefaultSorterRibbonOpened,
                                  DefaultTextEditCommand,
                                  DefaultPasteSpecial,
                                  DefaultChoosePasteFormat,
                                  DefaultLinksOnOpen,
                                  DefaultEditRibbonToolPanel,
                                  DefaultStartBlendOrigins,
                                  DefaultEnd,
                                  DefaultChosenBlendStarts,
                                  DefaultStartAlignPosition,
                                  DefaultEnd,
                                  DefaultChosenAlignPosition,
                                  DefaultSwitch,
                                  DefaultSwitch,
                                  DefaultRotatePivot,
                                  DefaultTextPathPanel,
                                  DefaultTextPathFitCurrent};

// What this file keeps for the run, in the program's state.
struct UpcallsKept : framework::CStatePart {
  // Starts from kDefaults because a plain AppUpcalls holds only null pointers, which callers would
  // then call.
  AppUpcalls table = kDefaults;
};

AppUpcalls& Table() {
  return RunState<UpcallsKept>(RunPart::kUpcalls).table;
}

}  // namespace

// The reference is to the live table, so a later SetAppUpcalls shows through it; copy the table to
// keep a fixed state.
const AppUpcalls& GetAppUpcalls() {
  return Table();
}

// Replaces the whole table, not just the members given: with only rulerPress set in calls, the
// other 23 go back to their defaults. To change one call and keep the rest, copy GetAppUpcalls(),
// alter the copy and pass that.
AppUpcalls SetAppUpcalls(const AppUpcalls& calls) {
  using foundation::TakeCall;
  // A copy, not a reference, since the lines below overwrite the same table; passing it back later
  // restores the earlier calls.
  const AppUpcalls previous = Table();
  AppUpcalls& t = Table();
  // Each member needs its own line here: one added to AppUpcalls without it would keep its default
  // whatever is installed.
  TakeCall(t.rulerPress, calls.rulerPress, kDefaults.rulerPress);
  TakeCall(t.createFilePrintJob, calls.createFilePrintJob, kDefaults.createFilePrintJob);
  TakeCall(t.queryCancelPrintJobs, calls.queryCancelPrintJobs, kDefaults.queryCancelPrintJobs);
  TakeCall(t.sorterMessage, calls.sorterMessage, kDefaults.sorterMessage);
  TakeCall(t.sorterSelection, calls.sorterSelection, kDefaults.sorterSelection);
  TakeCall(t.sorterPageChanged, calls.sorterPageChanged, kDefaults.sorterPageChanged);
  TakeCall(t.sorterRibbonEvent, calls.sorterRibbonEvent, kDefaults.sorterRibbonEvent);
  TakeCall(t.sorterRibbonOpened, calls.sorterRibbonOpened, kDefaults.sorterRibbonOpened);
  TakeCall(t.textEditCommand, calls.textEditCommand, kDefaults.textEditCommand);
  TakeCall(t.pasteSpecial, calls.pasteSpecial, kDefaults.pasteSpecial);
  TakeCall(t.choosePasteFormat, calls.choosePasteFormat, kDefaults.choosePasteFormat);
  TakeCall(t.linksOnOpen, calls.linksOnOpen, kDefaults.linksOnOpen);
  TakeCall(t.editRibbonToolPanel, calls.editRibbonToolPanel, kDefaults.editRibbonToolPanel);
  TakeCall(t.startBlendOrigins, calls.startBlendOrigins, kDefaults.startBlendOrigins);
  TakeCall(t.endBlendOrigins, calls.endBlendOrigins, kDefaults.endBlendOrigins);
  TakeCall(t.chosenBlendStarts, calls.chosenBlendStarts, kDefaults.chosenBlendStarts);
  TakeCall(t.startAlignPosition, calls.startAlignPosition, kDefaults.startAlignPosition);
  TakeCall(t.endAlignPosition, calls.endAlignPosition, kDefaults.endAlignPosition);
  TakeCall(t.chosenAlignPosition, calls.chosenAlignPosition, kDefaults.chosenAlignPosition);
  TakeCall(t.alignPathTool, calls.alignPathTool, kDefaults.alignPathTool);
  TakeCall(t.alignFeedback, calls.alignFeedback, kDefaults.alignFeedback);
  TakeCall(t.rotatePivot, calls.rotatePivot, kDefaults.rotatePivot);
  TakeCall(t.textPathPanel, calls.textPathPanel, kDefaults.textPathPanel);
  TakeCall(t.textPathFitCurrent, calls.textPathFitCurrent, kDefaults.textPathFitCurrent);
  return previous;
}

// Compares the pointers because the answer cannot tell: 0 from the default looks the same as a
// cancelled dialog. Installing a null choosePasteFormat puts the default back, and this is false
// again.
bool HasPasteFormatChooser() {
  return Table().choosePasteFormat != kDefaults.choosePasteFormat;
}

}  // namespace app
