// Printer DCs: the printers of WIN.INI, their settings as DEVMODE records, the
// printer driver object shared by both models, the document and page calls,
// and where finished jobs go (a file, the port's spool file, or the spooler).
#include "platform/printers.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/drivers/printer.h"
#include "platform/kernel/modules.h"
#include "platform/module.h"
#include "win/kernel.h"

// Turns a driver, device and port name into a printer DC and carries its job from StartDoc to
// EndDoc. MakePrinter loads the settings, lays a device-mode record over them and builds the
// model's driver; the API calls at the end find that driver through PrinterOf and forward to it.
// Pages run between StartPage and EndPage inside a document, tracked by m_inDoc and m_inPage. The
// device-mode entries write the same profile sections that LoadSettings reads, so a changed
// default can reach a running job at its next page.
extern char** environ;

namespace platform::print {

namespace {

// Null until SetPrinterSetupPrompt is called; the device-mode entries then behave as if the user
// had cancelled.
PrinterSetupPrompt g_prompt = nullptr;

// Compares without regard to case. The casts to unsigned char matter because toupper is undefined
// for negative values, which a plain char above 0x7F may have.
bool SameText(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// The port is part of the section name, so one device on two ports keeps two separate sets of
// defaults.
std::string Section(const Settings& s) {
  return s.device + "," + s.port;
}

// Sheet sizes in tenths of a millimetre.
bool PaperSize(int16_t paper, int32_t& w, int32_t& h) {
  // The sizes are for the upright sheet; PageGeometry turns them. An unknown paper leaves w and h
  // untouched, so a caller that ignores the result must set them to 0 first.
  switch (paper) {
    case DMPAPER_LETTER:
      w = 2159, h = 2794;
      return true;
    case DMPAPER_LEGAL:
      w = 2159, h = 3556;
      return true;
    case DMPAPER_A4:
      w = 2100, h = 2970;
      return true;
    default:
      return false;
  }
}

// Narrowed to 16 bits like the settings themselves; the caller checks the range and keeps its
// default for a value that does not fit.
int ReadInt(const std::string& section, const char* key, int def, const char* profile) {
  return profile ? int16_t(GetPrivateProfileInt(section.c_str(), key, def, profile))
                 : int16_t(GetProfileInt(section.c_str(), key, def));
}

// Shared by all printer DCs, so jobs on different printers draw from one sequence.
int g_jobId = 0;

}  // namespace

bool ModelOfDriver(const char* driver, Model& model) {
  if (!driver) return false;
  std::string name = driver;
  size_t slash = name.find_last_of("\\/:");
  // Cutting after the last separator also handles a bare drive prefix: "C:PSCRIPT.DRV" becomes
  // "PSCRIPT.DRV", then "PSCRIPT".
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".DRV"))
    name.resize(name.size() - 4);
  if (SameText(name, "PSCRIPT")) {
    model = MODEL_POSTSCRIPT;
    return true;
  }
  if (SameText(name, "RASTER")) {
    model = MODEL_RASTER;
    return true;
  }
  if (SameText(name, "PLOTTER")) {
    model = MODEL_PLOTTER;
    return true;
  }
  return false;
}

// The one list of resolutions for both profile values and device-mode records. Negative qualities
// such as DMRES_HIGH are not in it and are refused.
bool ValidResolution(Model model, int dpi) {
  if (model == MODEL_POSTSCRIPT) return dpi == 300 || dpi == 600 || dpi == 1270;
  if (model == MODEL_PLOTTER) return dpi == 300;
  return dpi == 150 || dpi == 300;
}

// Starts from built-in defaults and replaces each one only with a profile value that passes its
// check, so a damaged section still gives usable settings.
Settings LoadSettings(Model model, const char* device, const char* port, const char* profile) {
  Settings s;
  s.model = model;
  s.device = device ? device : "";
  s.port = port ? port : "";
  if (s.port.empty() && !s.device.empty()) {
    // The port of the device's [devices] line: "driver,port[,port...]".
    char line[128] = {};
    // Ports are looked up in WIN.INI even when the settings themselves come from a private
    // profile.
    GetProfileString("devices", s.device.c_str(), "", line, sizeof line);
    std::string l = line;
    size_t comma = l.find(',');
    if (comma != std::string::npos) {
      std::string rest = l.substr(comma + 1);
      // With "PSCRIPT, LPT1:,COM1:" the rest is " LPT1:,COM1:", and the first port, trimmed, is
      // "LPT1:".
      s.port = Trimmed(rest.substr(0, rest.find(',')));
    }
  }
  if (s.port.empty()) s.port = "LPT1:";
  // Built only now, because the section name needs the final port.
  std::string sec = Section(s);
  // The default depends on the model and must be one ValidResolution accepts, since a missing or
  // refused key leaves it in place.
  s.resolution = int16_t(model == MODEL_RASTER ? 150 : 300);
  int16_t v = int16_t(ReadInt(sec, "Orientation", s.orientation, profile));
  if (v == DMORIENT_PORTRAIT || v == DMORIENT_LANDSCAPE) s.orientation = v;
  int32_t w, h;
  v = int16_t(ReadInt(sec, "PaperSize", s.paperSize, profile));
  if (PaperSize(v, w, h)) s.paperSize = v;
  v = int16_t(ReadInt(sec, "Copies", s.copies, profile));
  if (v >= 1 && v <= 999) s.copies = v;
  v = int16_t(ReadInt(sec, "Resolution", s.resolution, profile));
  if (ValidResolution(model, v)) s.resolution = v;
  v = int16_t(ReadInt(sec, "Colors", s.colors, profile));
  if (v == 2 || v == 256) s.colors = v;
  return s;
}

// Writes the keys that LoadSettings reads, to the same section; a null profile means WIN.INI.
bool SaveSettings(const Settings& s, const char* profile) {
  std::string sec = Section(s);
  auto put = [&](const char* key, int value) {
    std::string text = std::to_string(value);
    return profile ? WritePrivateProfileString(sec.c_str(), key, text.c_str(), profile)
                   : WriteProfileString(sec.c_str(), key, text.c_str());
  };
  // The first failing write ends the chain, and the keys before it stay written.
  return put("Orientation", s.orientation) && put("PaperSize", s.paperSize) &&
         put("Copies", s.copies) && put("Resolution", s.resolution) && put("Colors", s.colors);
}

// Only the fields named in dmFields are read. Other members, such as dmScale and dmPaperLength,
// have no effect even though FillDevMode sets them.
bool ApplyDevMode(Settings& s, const DEVMODE* dm) {
  if (!dm || dm->dmSize < sizeof(DEVMODE)) return false;
  // Changes collect in a copy, so a bad field late in the record leaves the caller's settings as
  // they were.
  Settings t = s;
  if (dm->dmFields & DM_ORIENTATION) {
    if (dm->dmOrientation != DMORIENT_PORTRAIT && dm->dmOrientation != DMORIENT_LANDSCAPE)
      return false;
    t.orientation = dm->dmOrientation;
  }
  if (dm->dmFields & DM_PAPERSIZE) {
    int32_t w, h;
    if (!PaperSize(dm->dmPaperSize, w, h)) return false;
    t.paperSize = dm->dmPaperSize;
  }
  if (dm->dmFields & DM_COPIES) {
    if (dm->dmCopies < 1 || dm->dmCopies > 999) return false;
    t.copies = dm->dmCopies;
  }
  if (dm->dmFields & DM_PRINTQUALITY) {
    // Checked against the model of the settings, not the device name in the record: 600 passes for
    // PostScript and fails for the raster printer.
    if (!ValidResolution(s.model, dm->dmPrintQuality)) return false;
    t.resolution = dm->dmPrintQuality;
  }
  if (dm->dmFields & DM_COLOR) {
    if (dm->dmColor != DMCOLOR_MONOCHROME && dm->dmColor != DMCOLOR_COLOR) return false;
    t.colors = int16_t(dm->dmColor == DMCOLOR_COLOR ? 256 : 2);
  }
  s = t;
  return true;
}

// The reverse of ApplyDevMode: the mask names the same five fields, so valid settings survive a
// trip through a record.
void FillDevMode(const Settings& s, DEVMODE* dm) {
  std::memset(dm, 0, sizeof *dm);
  // One byte less than the field is copied, and the memset before it supplies the terminating zero
  // for a long name.
  std::strncpy(dm->dmDeviceName, s.device.c_str(), CCHDEVICENAME - 1);
  dm->dmSpecVersion = DM_SPECVERSION;
  dm->dmDriverVersion = 0x0300;
  dm->dmSize = sizeof(DEVMODE);
  dm->dmDriverExtra = 0;
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR;
  dm->dmOrientation = s.orientation;
  dm->dmPaperSize = s.paperSize;
  int32_t w = 0, h = 0;
  PaperSize(s.paperSize, w, h);
  // Tenths of a millimetre, as in PaperSize, and for the upright sheet whatever the orientation.
  // The longest, 3556 for legal, fits 16 bits.
  dm->dmPaperLength = int16_t(h);
  dm->dmPaperWidth = int16_t(w);
  dm->dmScale = 100;
  dm->dmCopies = s.copies;
  dm->dmPrintQuality = s.resolution;
  dm->dmColor = int16_t(s.colors > 2 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
  dm->dmYResolution = s.resolution;
}

// Everything is worked out at the settings' resolution. Letter at 300 dpi gives a sheet of 2550 x
// 3300, an offset of 75 and a printable area of 2400 x 3150.
Geometry PageGeometry(const Settings& s) {
  int32_t w = 0, h = 0;
  PaperSize(s.paperSize, w, h);
  Geometry g;
  // An inch is 254 tenths of a millimetre, and adding 127 rounds to the nearest pixel: A4's 2970
  // at 300 dpi is 3507.9 and becomes 3508.
  g.paperW = int32_t((int64_t(w) * s.resolution + 127) / 254);
  g.paperH = int32_t((int64_t(h) * s.resolution + 127) / 254);
  // Turned before the margins come off; the margin is equal on all sides, so it needs no turning.
  if (s.orientation == DMORIENT_LANDSCAPE) std::swap(g.paperW, g.paperH);
  // A quarter-inch margin that the printer cannot reach on every side.
  g.offX = g.offY = s.resolution / 4;
  g.printW = g.paperW - 2 * g.offX;
  g.printH = g.paperH - 2 * g.offY;
  return g;
}

int16_t ExtDeviceModeFor(Model model, HWND window, LPDEVMODE out, LPSTR device, LPSTR port,
                         LPDEVMODE in, LPSTR profile, WORD mode) {
  // Mode 0 asks for the size of the buffer to provide, so it is answered before the device name is
  // looked at.
  if (mode == 0) return int16_t(sizeof(DEVMODE));
  if (!device || !*device) return -1;
  if (ShouldFail(FAULT_DEVMODE_BUFFER)) return -1;
  // The steps build on each other: stored defaults, then the caller's record, then the user's
  // choices. Copying and saving come last so that both see the final settings.
  Settings s = LoadSettings(model, device, port, profile);
  if ((mode & DM_MODIFY) && in && !ApplyDevMode(s, in)) return -1;
  if (mode & DM_PROMPT) {
    DEVMODE dm;
    FillDevMode(s, &dm);
    // Cancelling leaves before the copy and the save, so neither the output record nor the profile
    // changes.
    if (!g_prompt || !g_prompt(window, device, &dm)) return IDCANCEL;
    if (!ApplyDevMode(s, &dm)) return -1;
  }
  // The output is filled before the save, so it holds the new settings even when a failing
  // DM_UPDATE makes the result -1.
  if ((mode & DM_COPY) && out) FillDevMode(s, out);
  if ((mode & DM_UPDATE) && !SaveSettings(s, profile)) return -1;
  return IDOK;
}

// The older entry has no result to give: it prompts from the WIN.INI defaults and saves there when
// the user accepts, otherwise it changes nothing.
void DeviceModeFor(Model model, HWND window, LPSTR device, LPSTR port) {
  if (!device || !*device || !g_prompt || ShouldFail(FAULT_DEVMODE_BUFFER)) return;
  Settings s = LoadSettings(model, device, port, nullptr);
  DEVMODE dm;
  FillDevMode(s, &dm);
  if (g_prompt(window, device, &dm) && ApplyDevMode(s, &dm)) SaveSettings(s, nullptr);
}

// ---- The printer driver -------------------------------------------------------

namespace {

// The colours of a 256-colour page: a 6 x 6 x 6 cube, then 40 greys.
const uint32_t* PagePalette() {
  // Built on the first call and kept for the life of the program, so the returned pointer stays
  // valid.
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    made = true;
    int i = 0;
    // Entry 36r + 6g + b holds the cube colour, in steps of 51 from 0 to 255; pure red (5, 0, 0)
    // is entry 180.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          table[i++] = uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51);
    // Fills entries 216 to 255, from black at k = 0 to white at k = 39.
    for (int k = 0; k < 40; ++k) {
      uint32_t v = uint32_t(k * 255 / 39);
      table[i++] = v << 16 | v << 8 | v;
    }
  }
  return table;
}

}  // namespace

// The page image is made when the first page starts: information contexts and
// DCs that never print cost no page memory (a 256-colour page at 1270 dpi is
// about 150 MB).
PrinterDriver::PrinterDriver(const Settings& s, bool followDefaults)
    : m_set(s), m_followDefaults(followDefaults) {
  // The geometry is needed at once, since DeviceCaps and the page-size escapes answer from it
  // before there is a page image.
  m_geo = PageGeometry(m_set);
}

// Works the geometry out again from m_set first, so the image and the answers of DeviceCaps agree.
// Only the printable area gets pixels, not the whole sheet.
bool PrinterDriver::AllocatePage() {
  m_geo = PageGeometry(m_set);
  if (!m_page.Allocate(m_geo.printW, m_geo.printH, m_set.colors > 2 ? 8 : 1)) return false;
  if (m_set.colors > 2) m_page.SetPalette(PagePalette());
  return true;
}

int PrinterDriver::DeviceCaps(const gdi::DC&, int index) const {
  int dpi = m_set.resolution;
  switch (index) {
    case DRIVERVERSION:
      return 0x030A;
    case TECHNOLOGY:
      return m_set.model == MODEL_PLOTTER ? DT_PLOTTER : DT_RASPRINTER;
    // Pixels over dpi are inches, and an inch is 25.4 mm: 2400 pixels at 300 dpi give 2400 * 254 /
    // 3000 = 203, rounded down.
    case HORZSIZE:
      return int(int64_t(m_geo.printW) * 254 / (int64_t(dpi) * 10));
    case VERTSIZE:
      return int(int64_t(m_geo.printH) * 254 / (int64_t(dpi) * 10));
    // The printable area, not the sheet; GETPHYSPAGESIZE gives the sheet.
    case HORZRES:
      return m_geo.printW;
    case VERTRES:
      return m_geo.printH;
    case BITSPIXEL:
      return m_set.colors > 2 ? 8 : 1;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
      return -1;
    case NUMCOLORS:
      return m_set.colors;
    case PDEVICESIZE:
      return 64;
    case CURVECAPS:
    case LINECAPS:
    case POLYGONALCAPS:
    case TEXTCAPS:
    case CLIPCAPS:
    case RASTERCAPS:
      return gdi::SoftwareDrawingCaps(index);
    case ASPECTX:
    case ASPECTY:
      return dpi;
    // The diagonal of a square pixel is about 1.414 times its side, so 300 dpi gives 424.
    case ASPECTXY:
      return int(dpi * 1414 / 1000);
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    default:
      return 0;
  }
}

bool PrinterDriver::SupportsEscape(const gdi::DC&, int escape) const {
  switch (escape) {
    case QUERYESCSUPPORT:
    case MFCOMMENT:
      return true;
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
      return m_set.model != MODEL_PLOTTER;
    default:
      return ModelEscape(escape);
  }
}

int PrinterDriver::DoEscape(gdi::DC& dc, int escape, int inBytes, const void* in, void* out) {
  switch (escape) {
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
      if (m_set.model == MODEL_PLOTTER) return 0;
      if (!out) return -1;
      // POINT holds 16-bit coordinates here. The largest sheet side, legal at 1270 dpi, is 17780
      // pixels and fits.
      POINT p = escape == GETPHYSPAGESIZE ? POINT{int16_t(m_geo.paperW), int16_t(m_geo.paperH)}
                                          : POINT{int16_t(m_geo.offX), int16_t(m_geo.offY)};
      std::memcpy(out, &p, sizeof p);
      return 1;
    }
    case MFCOMMENT:
      return 1;  // comments are for metafiles; a printer has nothing to keep
    default:
      return ModelEscape(escape) ? DoModelEscape(dc, escape, inBytes, in, out) : 0;
  }
}

void PrinterDriver::OnDelete(gdi::DC&) {
  // A job still open when its DC goes is dropped, not printed half.
  if (m_inDoc) AbortDoc();
}

void PrinterDriver::ResetPage(gdi::DC& dc) {
  std::vector<uint8_t>& b = m_page.Bytes();
  // At one bit per pixel each 0xFF byte is eight white pixels; at eight bits the byte is the
  // palette index for white.
  if (m_page.Bpp() == 1)
    std::fill(b.begin(), b.end(), uint8_t(0xFF));
  else
    std::fill(b.begin(), b.end(), uint8_t(gdi::RgbToPixel(m_page, 0xFFFFFF)));
  // The driver resets the DC at each page: the default objects and modes.
  // The visible region (what POSTSCRIPT_IGNORE sets) is the driver's, not the page's.
  dc.s = gdi::DCState{};
  // The program's own selected pen, brush, font and palette are gone after this, so it has to
  // select them again on every page.
  dc.s.pen = gdi::StockObject(BLACK_PEN);
  dc.s.brush = gdi::StockObject(WHITE_BRUSH);
  dc.s.font = gdi::StockObject(SYSTEM_FONT);
  dc.s.palette = gdi::StockObject(DEFAULT_PALETTE);
  // States saved on an earlier page must not be restored over the fresh one.
  dc.saved.clear();
  dc.styleStep = 0;
  // Has to follow the new state, because the clipping set in the old one went with it.
  gdi::ClipChanged(dc);
  PageReset(dc);
}

// Opens a job and returns its positive number. It refuses a second document on the same DC, and
// information contexts altogether.
int PrinterDriver::StartDoc(gdi::DC& dc, const DOCINFO* info) {
  if (!info || info->cbSize <= 0 || m_inDoc || dc.infoOnly) return SP_ERROR;
  // Copied into the driver because both strings are used long after this call: Target reads the
  // output name and Spool the document name.
  m_docName = info->lpszDocName ? info->lpszDocName : "";
  m_output = info->lpszOutput ? info->lpszOutput : "";
  // A printer on no port prints only to a file it is given.
  if (m_output.empty() && SameText(m_set.port, "None")) return SP_ERROR;
  m_pageNumber = 0;
  if (!Begin()) return SP_ERROR;
  // Set only after Begin has succeeded, so a failed start leaves no open job for OnDelete or
  // AbortDoc to drop.
  m_inDoc = true;
  m_inPage = false;
  // Runs from 1 to 32000 and then starts at 1 again, staying positive within 16 bits.
  g_jobId = g_jobId % 32000 + 1;
  return g_jobId;
}

bool PrinterDriver::Reset(const DEVMODE* dm) {
  if (m_inPage) return false;
  // A record changes only the fields it names and keeps the rest of the DC's current settings;
  // without one, everything is read from WIN.INI again.
  Settings s =
      dm ? m_set : LoadSettings(m_set.model, m_set.device.c_str(), m_set.port.c_str(), nullptr);
  if (dm && !ApplyDevMode(s, dm)) return false;
  const Settings old = m_set;
  m_set = s;
  // The page image is made again for the new sheet when there is one already; otherwise
  // the first page makes it.
  if (Allocated() && !AllocatePage()) {
    // The second AllocatePage also brings m_geo back to the old sheet, which the failed attempt
    // had already overwritten.
    m_set = old;
    (void)AllocatePage();
    return false;
  }
  // Needed when there is no page image yet: AllocatePage has not run, and DeviceCaps must already
  // report the new sheet.
  m_geo = PageGeometry(m_set);
  m_followDefaults = dm == nullptr;
  return true;
}

int PrinterDriver::StartPage(gdi::DC& dc) {
  if (!m_inDoc || m_inPage) return SP_ERROR;
  if (m_followDefaults) {
    Settings d = LoadSettings(m_set.model, m_set.device.c_str(), m_set.port.c_str(), nullptr);
    // Only orientation and paper are followed; resolution, colours and copies stay as the DC got
    // them. An unchanged sheet keeps its image and is not allocated again.
    if (d.orientation != m_set.orientation || d.paperSize != m_set.paperSize) {
      Settings old = m_set;
      m_set.orientation = d.orientation;
      m_set.paperSize = d.paperSize;
      if (!AllocatePage()) {
        m_set = old;
        // When the new sheet cannot be had, the page goes on with the old one; only if that fails
        // too does the call fail.
        if (!AllocatePage()) return SP_OUTOFMEMORY;
      }
    }
  }
  if (!Allocated() && !AllocatePage()) return SP_OUTOFMEMORY;
  ResetPage(dc);
  m_inPage = true;
  // Counted up only once nothing can fail any more, so the first page is 1 and a failed StartPage
  // uses up no number.
  OpenPage(++m_pageNumber);
  return 1;
}

int PrinterDriver::EndPage(HDC h, gdi::DC&) {
  if (!m_inPage) return SP_ERROR;
  // Cleared first, so the page counts as closed whichever way the call ends.
  m_inPage = false;
  // The abort procedure is asked once a page, as a driver asks it between bands.
  if (m_abort && !m_abort(h, 0)) {
    // Dropping the job clears m_inDoc too, so a later EndDoc on it gets SP_ERROR.
    AbortDoc();
    return SP_APPABORT;
  }
  if (!TakePage(m_page, m_pageNumber)) {
    AbortDoc();
    return SP_OUTOFDISK;
  }
  return 1;
}

// A page still open is finished first, as if the program had called EndPage.
int PrinterDriver::EndDoc(HDC h, gdi::DC& dc) {
  if (!m_inDoc) return SP_ERROR;
  if (m_inPage) {
    int r = EndPage(h, dc);
    // EndPage has already dropped the job at this point, so there is nothing left to finish or
    // discard.
    if (r < 0) return r;
  }
  // Cleared before Finish so that the document is closed even when writing it out fails, and the
  // DC can start another.
  m_inDoc = false;
  if (!Finish()) {
    Discard();
    return SP_OUTOFDISK;
  }
  return 1;
}

int PrinterDriver::AbortDoc() {
  if (!m_inDoc) return SP_ERROR;
  Discard();
  m_inDoc = m_inPage = false;
  return 1;
}

std::string PrinterDriver::Target(const char* ext) const {
  // "FILE:" names no file, so it gets a spool name just as an empty output does.
  if (!m_output.empty() && !SameText(m_output, "FILE:")) return m_output;
  std::string port;
  // Only letters and digits go into the file name: "LPT1:" becomes "LPT1", and its first job is
  // C:\SPOOL\LPT1-1 plus the extension.
  for (char c : m_set.port)
    if (std::isalnum(static_cast<unsigned char>(c))) port += char(std::toupper(c));
  if (port.empty()) port = "PRN";
  std::string dir;
  // The result of mkdir is ignored because it also fails when the directory is already there,
  // which is the usual case.
  if (DosToHostPath("C:\\SPOOL", NameCodePage::Ansi, dir, nullptr)) mkdir(dir.c_str(), 0755);
  for (int n = 1; n < 10000; ++n) {
    std::string base = "C:\\SPOOL\\" + port + "-" + std::to_string(n);
    std::string a, b;
    struct stat st;
    // A number counts as used when either form exists: for LPT1 and 3, "LPT1-3" or "LPT1-3-1" with
    // the extension. The lowest number with neither is chosen.
    bool taken =
        (DosToHostPath(base + ext, NameCodePage::Ansi, a, nullptr) && stat(a.c_str(), &st) == 0) ||
        (DosToHostPath(base + "-1" + ext, NameCodePage::Ansi, b, nullptr) &&
         stat(b.c_str(), &st) == 0);
    if (!taken) return base + ext;
  }
  return "C:\\SPOOL\\" + port + ext;
}

bool PrinterDriver::Spool(const std::string& dosFile) const {
  // Any output name given to StartDoc, "FILE:" included, keeps the job in its file.
  if (!SameText(m_set.port, "LPR:") || !m_output.empty()) return true;
  std::string host;
  if (!DosToHostPath(dosFile, NameCodePage::Ansi, host, nullptr)) return false;
  std::string spooler = ConfigString("printing", "Spooler", "lp");
  // The title is the document's name with anything that is no printable
  // character replaced; it is one argument, never read by a shell.
  std::string title;
  for (char c : m_docName) title += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '_' : c;
  if (title.empty()) title = "Untitled";
  // The "--" ends the options, so the path after it is taken as a file name whatever it begins
  // with.
  std::vector<std::string> args = {spooler, "-t", title, "--", host};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete before this loop and must stay
  // unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, spooler.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  // Waits for the spooler to end, since its exit status tells whether it took the job; it also
  // keeps the child from staying behind as a zombie.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform::print

namespace platform {

// Null takes the dialog away again.
void SetPrinterSetupPrompt(PrinterSetupPrompt prompt) {
  print::g_prompt = prompt;
}

}  // namespace platform

namespace {

using namespace platform::print;

// The factory for printer DCs. A driver name that is not one of the three models, or a record that
// ApplyDevMode refuses, gives null and no DC driver.
std::unique_ptr<platform::gdi::Driver> MakePrinter(const char* driver, const char* device,
                                                   const char* output, const void* devmode,
                                                   platform::Surface** surface) {
  Model model;
  if (!ModelOfDriver(driver, model)) return nullptr;
  // The output name serves as the port; when it is null or empty, LoadSettings finds the port in
  // WIN.INI.
  Settings s = LoadSettings(model, device, output, nullptr);
  if (devmode && !ApplyDevMode(s, static_cast<const DEVMODE*>(devmode))) return nullptr;
  bool follow = devmode == nullptr;
  // The plotter also gets the raster driver, whose answers then differ through m_set.model. The
  // surface handed out next is a member of the driver: it lives only as long as the driver does
  // and has no pixels before the first page.
  std::unique_ptr<PrinterDriver> d =
      model == MODEL_POSTSCRIPT ? NewPostScriptDriver(s, follow) : NewRasterDriver(s, follow);
  *surface = d->PageSurface();
  return d;
}

// The driver modules "PSCRIPT" and "RASTER", each exporting the device-mode
// entries of its model, and "PLOTTER" with the older entry only, as the program
// finds them by name in "<driver>.drv".
template <Model M>
int16_t DriverExtDeviceMode(HWND window, HMODULE, LPDEVMODE out, LPSTR device, LPSTR port,
                            LPDEVMODE in, LPSTR profile, WORD mode) {
  // The model is a template argument because the exported signature has no place for it; each
  // module so gets its own function.
  return ExtDeviceModeFor(M, window, out, device, port, in, profile, mode);
}

template <Model M>
void DriverDeviceMode(HWND window, HMODULE, LPSTR device, LPSTR port) {
  DeviceModeFor(M, window, device, port);
}

// Registers a module for its own lifetime. The info block points at this object's export table, so
// the object must stay in place while the module is registered.
template <Model M>
struct DriverModule {
  // The plotter's table ends before ExtDeviceMode.
  static constexpr uint32_t kExports = M == MODEL_PLOTTER ? 1 : 2;
  platform::ExportEntry exports[2] = {
      {13, "DeviceMode", platform::AsExport(&DriverDeviceMode<M>)},
      {90, "ExtDeviceMode", platform::AsExport(&DriverExtDeviceMode<M>)},
  };
  platform::ModuleInfo info;
  HMODULE module = 0;

  explicit DriverModule(const char* name)
      : info{platform::kModuleInfoVersion, name, nullptr, 0, exports, kExports} {
    module = platform::RegisterModule(&info);
    if (platform::internal::Module* m = platform::internal::GetModule(module)) {
      m->builtin = true;
      m->entered = true;
    }
  }
  ~DriverModule() {
    if (module) platform::UnregisterModule(module);
  }
};

// Constructed during static initialisation, so the modules are registered without a call from
// elsewhere, and unregistered when the program ends.
DriverModule<MODEL_POSTSCRIPT> g_postScriptModule("PSCRIPT");
DriverModule<MODEL_RASTER> g_rasterModule("RASTER");
DriverModule<MODEL_PLOTTER> g_plotterModule("PLOTTER");

// Hooks MakePrinter into the DC code in the same way, through the constructor of a static object.
struct FactoryRegistration {
  FactoryRegistration() { platform::gdi::RegisterPrinterFactory(&MakePrinter); }
} g_factoryRegistration;

// Gives null for an unknown handle or a DC of another kind. The dc may then be null too, so
// callers test the returned driver before they use it.
PrinterDriver* PrinterOf(HDC h, platform::gdi::DC*& dc) {
  dc = platform::gdi::GetDC(h);
  if (!dc || !dc->driver || dc->driver->Kind() != platform::gdi::DRIVER_PRINTER) return nullptr;
  // The check of Kind is what makes this cast valid; the DC keeps ownership of the driver.
  return static_cast<PrinterDriver*>(dc->driver.get());
}

}  // namespace

WINAPI_BEGIN

int StartDoc(HDC h, const DOCINFO* info) {
  platform::gdi::DC* dc;
  PrinterDriver* p = PrinterOf(h, dc);
  return p ? p->StartDoc(*dc, info) : SP_ERROR;
}

int StartPage(HDC h) {
  platform::gdi::DC* dc;
  PrinterDriver* p = PrinterOf(h, dc);
  return p ? p->StartPage(*dc) : SP_ERROR;
}

int EndPage(HDC h) {
  platform::gdi::DC* dc;
  PrinterDriver* p = PrinterOf(h, dc);
  return p ? p->EndPage(h, *dc) : SP_ERROR;
}

int EndDoc(HDC h) {
  platform::gdi::DC* dc;
  PrinterDriver* p = PrinterOf(h, dc);
  return p ? p->EndDoc(h, *dc) : SP_ERROR;
}

int AbortDoc(HDC h) {
  platform::gdi::DC* dc;
  PrinterDriver* p = PrinterOf(h, dc);
  return p ? p->AbortDoc() : SP_ERROR;
}

HDC ResetDC(HDC h, const DEVMODE* devMode) {
  platform::gdi::DC* dc;
  PrinterDriver* p = PrinterOf(h, dc);
  // The DC is changed in place, so success returns the same handle; 0 means it was left as it was.
  return p && p->Reset(devMode) ? h : HDC(0);
}

int SetAbortProc(HDC h, ABORTPROC proc) {
  platform::gdi::DC* dc;
  PrinterDriver* p = PrinterOf(h, dc);
  if (!p) return SP_ERROR;
  // Stays set for later documents on this DC as well; null removes it, and EndPage then asks
  // nobody.
  p->SetAbortProc(proc);
  return 1;
}

WINAPI_END
