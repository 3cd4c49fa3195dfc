/*
 * Holds the one table of calls that printing makes to the application, filled at first with
 * defaults that do nothing or answer 0. Callers read it through GetPrintingUpcalls;
 * SetPrintingUpcalls replaces it member by member and returns the earlier table, so that it can be
 * put back.
 */
#include "printing/upcalls.h"

namespace printing {
namespace {

void DefaultRepaintPrinterTileViews() {}
void DefaultRebuildTargetFontList(CTargetPrinter&) {}
HWND DefaultPrintStatusWindow() {
  return 0;
}
void DefaultSetPrintGauge(int16_t) {}
void DefaultShowPrintStatus(int16_t) {}
void DefaultSetPrintStatusText(const std::string&, int16_t) {}
HMENU DefaultFrameMenu() {
  return 0;
}
void DefaultStartSeparationProgram(const std::string&) {}
void DefaultRepeatClose() {}
void DefaultSetLoadingStatusText(const std::string&) {}

// The initializers go by position and must follow the member order of PrintingUpcalls. Several
// members share a type, such as setPrintGauge and showPrintStatus, so a swap would still compile.
constexpr PrintingUpcalls kDefaults = {DefaultRepaintPrinterTileViews,
                                       DefaultRebuildTargetFontList,
                                       DefaultPrintStatusWindow,
                                       DefaultSetPrintGauge,
                                       DefaultShowPrintStatus,
                                       DefaultSetPrintStatusText,
                                       DefaultFrameMenu,
                                       DefaultStartSeparationProgram,
                                       DefaultRepeatClose,
                                       DefaultSetLoadingStatusText};

// Built on first use, so it is ready even for a call made while other static objects are being
// constructed.
PrintingUpcalls& Table() {
  static PrintingUpcalls table = kDefaults;
  return table;
}

}  // namespace

// The reference is to the live table and shows later installs; copy it to keep a state.
const PrintingUpcalls& GetPrintingUpcalls() {
  return Table();
}

PrintingUpcalls SetPrintingUpcalls(const PrintingUpcalls& calls) {
  using foundation::TakeCall;
  // A copy, taken before the table changes. Each member needs its own TakeCall line below, or an
  // installed function for it would have no effect.
  const PrintingUpcalls previous = Table();
  PrintingUpcalls& t = Table();
  TakeCall(t.repaintPrinterTileViews, calls.repaintPrinterTileViews,
           kDefaults.repaintPrinterTileViews);
  TakeCall(t.rebuildTargetFontList, calls.rebuildTargetFontList, kDefaults.rebuildTargetFontList);
  TakeCall(t.printStatusWindow, calls.printStatusWindow, kDefaults.printStatusWindow);
  TakeCall(t.setPrintGauge, calls.setPrintGauge, kDefaults.setPrintGauge);
  TakeCall(t.showPrintStatus, calls.showPrintStatus, kDefaults.showPrintStatus);
  TakeCall(t.setPrintStatusText, calls.setPrintStatusText, kDefaults.setPrintStatusText);
  TakeCall(t.frameMenu, calls.frameMenu, kDefaults.frameMenu);
  TakeCall(t.startSeparationProgram, calls.startSeparationProgram,
           kDefaults.startSeparationProgram);
  TakeCall(t.repeatClose, calls.repeatClose, kDefaults.repeatClose);
  TakeCall(t.setLoadingStatusText, calls.setLoadingStatusText, kDefaults.setLoadingStatusText);
  return previous;
}

}  // namespace printing
