// The printer drivers' shared part: settings kept in WIN.INI and exchanged as
// DEVMODE records, page geometry, the printer DC's driver object with its job
// (documents, pages, the abort procedure, the common escapes), and where jobs go.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/internal.h"
#include "win/print.h"

namespace platform::print {

// The plotter is an older driver: it has DeviceMode but no ExtDeviceMode, answers
// TECHNOLOGY DT_PLOTTER and reports no physical page or printing offset; it prints
// as the raster printer does. A printer becomes one by naming the module PLOTTER in
// WIN.INI ([devices] "Plotter=PLOTTER,COM1:", or [windows] device).
enum Model : uint8_t { MODEL_POSTSCRIPT, MODEL_RASTER, MODEL_PLOTTER };

// A printer's settings: WIN.INI [<device>,<port>] holds the defaults.
struct Settings {
  Model model = MODEL_POSTSCRIPT;
  std::string device, port;
  int16_t orientation = DMORIENT_PORTRAIT;
  int16_t paperSize = DMPAPER_LETTER;
  int16_t copies = 1;
  int16_t resolution = 300;  // dots per inch
  int16_t colors = 2;        // 2 or 256
};

// The module name of a driver ("PSCRIPT", "pscript.drv" and "C:\X\PSCRIPT.DRV"
// name the same), or false when it is no driver of the platform's.
bool ModelOfDriver(const char* driver, Model& model);
// The defaults of a printer; profile null: WIN.INI.
Settings LoadSettings(Model model, const char* device, const char* port, const char* profile);
bool SaveSettings(const Settings& s, const char* profile);
// Applies the fields of a device-mode record that its mask names; false when
// the record is not one (too small, unknown values).
bool ApplyDevMode(Settings& s, const DEVMODE* dm);
void FillDevMode(const Settings& s, DEVMODE* dm);
// The resolutions and paper sizes a model offers.
bool ValidResolution(Model model, int dpi);

// Page geometry in device pixels: the sheet, and the printable area's offset
// and size on it, as the orientation turns them.
struct Geometry {
  int32_t paperW = 0, paperH = 0;
  int32_t offX = 0, offY = 0;
  int32_t printW = 0, printH = 0;
};
Geometry PageGeometry(const Settings& s);

// The driver entries of the modules (the plotter's has DeviceMode only). Each call that
// needs a working device-mode record fails when the driver cannot have one
// (FAULT_DEVMODE_BUFFER): ExtDeviceMode answers -1, DeviceMode shows nothing.
int16_t ExtDeviceModeFor(Model model, HWND window, LPDEVMODE out, LPSTR device, LPSTR port,
                         LPDEVMODE in, LPSTR profile, WORD mode);
void DeviceModeFor(Model model, HWND window, LPSTR device, LPSTR port);

class PrinterDriver : public gdi::Driver {
 public:
  // followDefaults: the DC was made without a device-mode record, so it takes
  // the orientation and paper of its printer's defaults at each page, as a
  // set-up changes them during a job.
  PrinterDriver(const Settings& s, bool followDefaults);
  gdi::DriverKind Kind() const override { return gdi::DRIVER_PRINTER; }
  int DeviceCaps(const gdi::DC& dc, int index) const override;
  bool SupportsEscape(const gdi::DC& dc, int escape) const override;
  int DoEscape(gdi::DC& dc, int escape, int inBytes, const void* in, void* out) override;
  void OnDelete(gdi::DC& dc) override;

  Surface* PageSurface() { return &m_page; }
  bool Allocated() const { return m_page.Width() > 0; }

  int StartDoc(gdi::DC& dc, const DOCINFO* info);
  int StartPage(gdi::DC& dc);
  int EndPage(HDC h, gdi::DC& dc);
  int EndDoc(HDC h, gdi::DC& dc);
  int AbortDoc();
  // The settings of a device-mode record for the next pages (null: the printer's defaults,
  // followed again at each page); false inside a page or for a record that is not one, the
  // DC then as it was.
  bool Reset(const DEVMODE* dm);
  void SetAbortProc(ABORTPROC proc) { m_abort = proc; }

 protected:
  // What a model does with a job: begin it (the target is known), take a
  // finished page, end it (write it out), drop it.
  virtual bool Begin() = 0;
  virtual void OpenPage(int number) = 0;
  virtual bool TakePage(const Surface& page, int number) = 0;
  virtual bool Finish() = 0;
  virtual void Discard() = 0;
  // Escapes beyond the common ones; 0 = not supported.
  virtual bool ModelEscape(int escape) const = 0;
  virtual int DoModelEscape(gdi::DC& dc, int escape, int inBytes, const void* in, void* out) = 0;

  // The DOS name the job goes to: the document's output file, else a new file
  // of the port in C:\SPOOL with this extension.
  std::string Target(const char* extension) const;
  // Hands a written job to the print spooler when the port is "LPR:"; true when
  // there is nothing to hand over or the spooler took it.
  bool Spool(const std::string& dosFile) const;
  // Clears the page to white and gives the DC its defaults back.
  void ResetPage(gdi::DC& dc);
  // What a model resets of its own at each page.
  virtual void PageReset(gdi::DC& dc) { (void)dc; }

  // Sizes the page for the settings; false when it cannot be had.
  bool AllocatePage();

  Settings m_set;
  Geometry m_geo;
  bool m_followDefaults = false;
  Surface m_page;
  std::string m_docName, m_output;
  bool m_inDoc = false, m_inPage = false;
  int m_pageNumber = 0;
  ABORTPROC m_abort = nullptr;
  int16_t m_lineCap = 0, m_lineJoin = 0, m_miterLimit = 10;
};

// The driver of a model for a new DC.
std::unique_ptr<PrinterDriver> NewPostScriptDriver(const Settings& s, bool followDefaults);
std::unique_ptr<PrinterDriver> NewRasterDriver(const Settings& s, bool followDefaults);

}  // namespace platform::print
