// The calls from printing up to the application's windows and the font list: one typed table,
// one member per call, in the shape of foundation/upcalls.h. Every member has a harmless
// default, so printing and its tests run without the application; the application installs
// its own.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/upcalls.h"

namespace printing {

class CTargetPrinter;

struct PrintingUpcalls {
  // The target printer changed: every drawing window whose view shows the printer page tiles
  // is invalidated and updated at once (default: nothing, no windows).
  void (*repaintPrinterTileViews)() = nullptr;
  // The target changed: the target's font list is filled again from its contexts (default:
  // nothing, no font list).
  void (*rebuildTargetFontList)(CTargetPrinter& target) = nullptr;
  // The Print Status window, whose messages the foreground pump passes (default: 0, none).
  HWND (*printStatusWindow)() = nullptr;
  // Sets the Print Status window's gauge to a percentage (default: nothing).
  void (*setPrintGauge)(int16_t percent) = nullptr;
  // The print loops around a run: the Print Status panel opened (open 1) or closed (0), and
  // its status text "Printing %s." for a name, also shown as the active document window's
  // title when alsoCaption is set (default: nothing, no panel).
  void (*showPrintStatus)(int16_t open) = nullptr;
  void (*setPrintStatusText)(const std::string& name, int16_t alsoCaption) = nullptr;
  // The main frame's menu, whose print items the print queue greys (default: 0, none).
  HMENU (*frameMenu)() = nullptr;
  // Starts the separation program on a print file (default: nothing, no program).
  void (*startSeparationProgram)(const std::string& printFile) = nullptr;
  // A close of the main frame was refused while a foreground job ran; the job has ended now,
  // so the close is asked for again (default: nothing).
  void (*repeatClose)() = nullptr;
  // The Print Status panel's text "Loading %s." while a drawing file is read for printing
  // (default: nothing).
  void (*setLoadingStatusText)(const std::string& name) = nullptr;
};

// The table in force.
const PrintingUpcalls& GetPrintingUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
PrintingUpcalls SetPrintingUpcalls(const PrintingUpcalls& calls);

// Installs calls for its lifetime and then brings the earlier table back.
using CScopedPrintingUpcalls = foundation::CScopedCalls<PrintingUpcalls, SetPrintingUpcalls>;

}  // namespace printing
