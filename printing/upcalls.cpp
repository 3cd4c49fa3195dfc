#include "printing/upcalls.h"

namespace printing {
namespace {

void DefaultRepaintPrinterTileViews() {}
void DefaultRebuildTargetFontList(CTargetPrinter&) {}

constexpr PrintingUpcalls kDefaults = {DefaultRepaintPrinterTileViews,
                                       DefaultRebuildTargetFontList};

PrintingUpcalls& Table() {
  static PrintingUpcalls table = kDefaults;
  return table;
}

}  // namespace

const PrintingUpcalls& GetPrintingUpcalls() {
  return Table();
}

PrintingUpcalls SetPrintingUpcalls(const PrintingUpcalls& calls) {
  using foundation::TakeCall;
  const PrintingUpcalls previous = Table();
  PrintingUpcalls& t = Table();
  TakeCall(t.repaintPrinterTileViews, calls.repaintPrinterTileViews,
           kDefaults.repaintPrinterTileViews);
  TakeCall(t.rebuildTargetFontList, calls.rebuildTargetFontList, kDefaults.rebuildTargetFontList);
  return previous;
}

}  // namespace printing
