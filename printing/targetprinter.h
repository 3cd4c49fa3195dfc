// The target printer: the one printer the program prints to and lays pages out for, chosen
// from the printers WIN.INI lists. It holds the printer's names, two render contexts built on
// it (the target context, which printing draws through, and the information context, which
// measurement and text layout use as their reference), the page metrics the driver reports
// and the state of the driver's device-mode entries. Without a printer both contexts are
// built on the display, so that layout goes on working.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "printing/backgroundtask.h"
#include "win/print.h"

namespace printing {

class CPrintJob;

// What the driver's device-mode entries are: not yet probed, ExtDeviceMode, or the older
// DeviceMode only.
enum : int16_t {
  DEVMODESTATE_UNKNOWN = 0,
  DEVMODESTATE_EXTENDED = 1,
  DEVMODESTATE_OLDER = 2,
};

// The ExtDeviceMode modes the program uses.
enum : uint16_t {
  DEVMODE_SIZE = 0,                               // the size of the driver's record
  DEVMODE_COPY_CURRENT = DM_COPY,                 // the current settings into the output record
  DEVMODE_PROMPT_UPDATE = DM_PROMPT | DM_UPDATE,  // the set-up dialog; OK updates the defaults
  DEVMODE_MODIFY_UPDATE = DM_MODIFY | DM_UPDATE,  // the input record becomes the defaults
};

// The record every print job carries and the target printer begins with: the state of the
// driver's device-mode entries, the printer's names, and what the print dialog chose to
// print: the range text, the page mask (one character per page, "1" printed) and one tile
// mask per page ("A" all tiles, else one character per tile).
struct PrintSelection {
  int16_t deviceModeState = DEVMODESTATE_UNKNOWN;
  std::string device;  // the printer's name, its key under [devices]
  std::string driver;  // the driver module's name without extension ("PSCRIPT")
  std::string port;    // "LPT1:"; "None" when the printer is on no port
  std::string rangeText;
  std::string pageMask;
  std::vector<std::string> tileMasks;
};

// Splits a WIN.INI [windows] "device" line at its first and its last comma: the device before
// the first, the driver between the two ("P,d1,d2,LPT2:" has the driver "d1,d2"), the port
// after the last. False, the names untouched, for a line with fewer than two commas or an
// empty device or driver.
bool SplitDeviceLine(const char* line, std::string& device, std::string& driver, std::string& port);

// Takes one (driver, port) pair off the value of a WIN.INI [devices] entry ("pscript,LPT1:,
// FILE:"): the driver before the first comma and the port after it, both in upper case; the
// entry keeps the driver and the ports still to come ("PSCRIPT,FILE:"), or becomes empty after
// its last port; empty ports are passed over. False, nothing changed, for an entry without a
// comma, with an empty driver or with no port. The printer list calls it while the entry is
// not empty and the call succeeds.
bool SplitDeviceEntry(std::string& entry, std::string& driver, std::string& port);

// The gradient step of printing contexts: key PrintingGradientStep of [Inkstra] in the product
// settings (default 4), its low byte (260 gives 4).
uint8_t PrintingGradientStep();

class CTargetPrinter {
 public:
  CTargetPrinter();
  ~CTargetPrinter();
  CTargetPrinter(const CTargetPrinter&) = delete;
  CTargetPrinter& operator=(const CTargetPrinter&) = delete;

  // Makes the named printer the target; empty names select none (display contexts). The
  // names, the device-mode state and the record size are taken only when both contexts
  // were built; on failure the previous printer stays whole (names and contexts) and 0
  // comes back for the caller to report.
  int16_t SetTargetPrinter(const char* device, const char* driver, const char* port);
  // Builds both contexts on the named printer (on the display for an empty device name) and
  // installs them in place of the old pair; 0, the old pair kept, when either cannot be had.
  // Both get the units and the gradient step, the information context becomes the task's
  // reference context, the target context gets the print abort procedure, and the page
  // metrics are read.
  int16_t BuildTargetContexts(const char* device, const char* driver, const char* port,
                              int32_t unitsPerInch = 25400, bool metric = false);
  // printableSize, physicalSize and printingOffset from the target device's capabilities, in
  // internal units.
  void UpdatePrinterPageMetrics();

  // Whether a printer is set (its device and driver names are not empty).
  bool IsPrinterSet() const;
  // The sheet: the physical size when both its values are known, else the printable size.
  geometry::PointL SheetSize() const;
  int16_t HasPostScriptTarget() const;
  int16_t IsPlotterTarget() const;

  // The driver's device-mode entries, each on its module loaded for the call and freed after.
  // Only a plain module name (no path, drive or extension) that names one of the platform's
  // modules is loaded; any other makes the call do nothing and answer 0.
  // Whether the driver has ExtDeviceMode (probed once per target; a failed load probes again
  // next time).
  int16_t SupportsExtDeviceMode();
  // The size of the driver's device-mode record; 0 when unknown or without ExtDeviceMode.
  int16_t GetDevModeSize();
  // One ExtDeviceMode call on the current target: the driver's result, 0 when nothing was
  // called. The records must be of the driver's size (GetDevModeSize).
  int16_t CallExtDeviceMode(uint16_t mode, DEVMODE* output, DEVMODE* input);
  // The driver's own older set-up dialog (DeviceMode) for the current target; 1 when it was
  // called.
  int16_t RunDeviceModeDialog();
  // The set-up dialog of the named printer (ExtDeviceMode with DEVMODE_PROMPT_UPDATE, else
  // DeviceMode, which counts as confirmed); when the user confirms, the current target's
  // contexts are built again so that they take the driver's new defaults. 1 when a set-up
  // entry was found and called.
  int16_t RunPrinterSetup(const char* device, const char* driver, const char* port);

  graphics::CRenderContext* TargetContext() const { return m_target.get(); }
  graphics::CRenderContext* InformationContext() const { return m_information.get(); }

  PrintSelection selection;
  // The module of the driver loaded for a device-mode call, 0 outside one.
  HINSTANCE driverModule = 0;
  int16_t devModeSize = 0;
  // The orientation the target DC took for the running job (devicemodes.h), 0 while it
  // follows the driver's defaults.
  int16_t jobOrientation = 0;
  // The copies the target DC makes for the running job, 0 while it follows the defaults.
  int16_t jobCopies = 0;
  // In internal units (25400 per inch): the printable area, the whole sheet (0 when the
  // driver does not report it) and the printable area's distance from the sheet's edges.
  geometry::PointL printableSize{0, 0};
  geometry::PointL physicalSize{0, 0};
  geometry::PointL printingOffset{0, 0};
  // The print queue (printing/printqueue.h). The task; while it is alive a change of target
  // repaints no windows. queueTaskStarted is set while the task has been started and not
  // ended; runningJob is the job whose Run is in progress; pendingJobs wait for the task, the
  // head first; busy is 1 while a job runs in the foreground and while the task has work.
  BackgroundTaskHandle queueTask;
  int16_t queueTaskStarted = 0;
  CPrintJob* runningJob = nullptr;
  std::vector<std::unique_ptr<CPrintJob>> pendingJobs;
  int16_t busy = 0;
  // Whether the drawing files of Print Multiple Files are reduced to fit the paper (the Print
  // Document dialog's "Reduce to fit" sets it).
  int16_t reduceToFit = 0;
  // What the target context polls while it draws (0 stops the output); the print queue
  // installs its own. The default is the poll point of the task that prints, and goes on in
  // the foreground.
  graphics::CRenderContext::AbortCallback abortProc;

 private:
  std::unique_ptr<graphics::CRenderContext> m_target;
  std::unique_ptr<graphics::CRenderContext> m_information;
};

// The driver's set-up dialog of the current target printer (the Print Document dialog's
// Setup button): RunPrinterSetup on the target's own device, driver and port; 1 when a
// set-up entry was found and called, 0 without a printer.
int16_t RunTargetPrinterSetup(CTargetPrinter& target);

// The program's target printer (built on first use, alive until the process ends).
CTargetPrinter& GetTargetPrinter();

// The start-up step: the printer of WIN.INI [windows] "device" becomes the target, else
// (none named, "None", a line that is malformed or too long, or a printer that cannot be
// set) the display contexts are built.
void InitTargetPrinterFromWinIni(CTargetPrinter& target);

// Fills the target's font list again (through the application's call up).
void RebuildTargetFontList(CTargetPrinter& target);

}  // namespace printing
