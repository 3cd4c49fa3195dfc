// Printer DCs: the printers of WIN.INI, the driver modules' device-mode
// entries, page geometry and escapes, PostScript jobs that Ghostscript reads,
// raster pages, aborted jobs and the spooler.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/drivers/tests/print_test_util.h"
#include "platform/platform.h"
#include "platform/printers.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

using printtest::Exists;
using printtest::Host;
using printtest::RunTool;

// Drives printer device contexts from creation to finished output and checks both ends: return
// values and WIN.INI entries on one side, files on the host on the other. A job runs StartDoc,
// StartPage, drawing or escapes, EndPage and EndDoc, and its output is read after that: PostScript
// is rendered by Ghostscript, raster pages are decoded from PNG. The tests share one process, so
// WIN.INI defaults, the set-up prompt, the spool directory and the globals here outlive a test,
// and the tests that change the defaults put them back.
struct Printer {
  std::string device, driver, port;
};

// [windows] device=, split at the first and the last comma.
Printer DefaultPrinter() {
  char buf[132] = {};
  GetProfileString("windows", "device", "", buf, sizeof buf);
  std::string s = buf;
  // For "PostScript Printer,PSCRIPT,LPT1:" the commas are at 18 and 26, so the driver is the 7
  // characters from 19. With no comma both searches give npos, and with a single one a equals b;
  // either way the result is three empty strings.
  size_t a = s.find(','), b = s.rfind(',');
  if (a == std::string::npos || a == b) return {};
  return {s.substr(0, a), s.substr(a + 1, b - a - 1), s.substr(b + 1)};
}

// Jobs take the first spool name no file has yet: a test that reads its
// job's files by name starts from an empty spool directory.
void EmptySpool() {
  // The error_code overload does not throw, so a spool directory that is not there yet is no
  // obstacle.
  std::error_code ignored;
  std::filesystem::remove_all(Host("C:\\SPOOL"), ignored);
}

// Without a record the DC follows the driver's defaults, so an update of those defaults can still
// turn its later pages. The caller deletes the DC.
HDC PostScriptDC(const DEVMODE* dm = nullptr) {
  return CreateDC("PSCRIPT", "PostScript Printer", "LPT1:", dm);
}

TEST(Printers, WinIniNamesBothDriversAsModules) {
  Printer p = DefaultPrinter();
  EXPECT_EQ(p.device, "PostScript Printer");
  EXPECT_EQ(p.driver, "PSCRIPT");
  EXPECT_EQ(p.port, "LPT1:");
  char line[80] = {};
  GetProfileString("devices", "Raster Printer", "", line, sizeof line);
  EXPECT_STREQ(line, "RASTER,LPT2:");
  for (const char* drv : {"PSCRIPT", "RASTER"}) {
    HINSTANCE m = LoadLibrary((std::string(drv) + ".DRV").c_str());
    // LoadLibrary reports failure as a value of 32 or less, not just as zero.
    ASSERT_GT(m, 32) << drv;
    EXPECT_NE(GetProcAddress(m, "ExtDeviceMode"), nullptr);
    // The other tests ask for "DeviceMode"; the lower-case spelling here shows that exports are
    // found whatever the case of the name.
    EXPECT_NE(GetProcAddress(m, "devicemode"), nullptr);
    FreeLibrary(m);
  }
  // The driver is named here without its extension, as WIN.INI stores it; the information context
  // below uses "raster.drv" and no port. Both spellings must reach the module.
  HDC dc = CreateDC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  DeleteDC(dc);
  HDC ic = CreateIC("raster.drv", "Raster Printer", nullptr, nullptr);
  ASSERT_NE(ic, 0);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 150);
  DOCINFO di{10, "x", nullptr};
  EXPECT_EQ(StartDoc(ic, &di), SP_ERROR);  // an information context prints nothing
  DeleteDC(ic);
  EXPECT_EQ(CreateDC("NOSUCH", "Printer", "LPT1:", nullptr), 0);
}

// A missing export stays null through the cast, so a caller can test the result before calling
// through it.
LPFNEXTDEVICEMODE ExtDeviceModeOf(HINSTANCE m) {
  return reinterpret_cast<LPFNEXTDEVICEMODE>(GetProcAddress(m, "ExtDeviceMode"));
}

// Each run of TwoCopies overwrites this flag, and it becomes true just for the PostScript
// printer's name. A test that relies on it staying false clears it first.
bool g_promptSeen = false;
// Stands in for the set-up dialog: it edits the driver's record in place and returns true, as if
// the user had accepted two copies.
bool TwoCopies(HWND, const char* device, DEVMODE* dm) {
  g_promptSeen = std::strcmp(device, "PostScript Printer") == 0;
  dm->dmCopies = 2;
  return true;
}

// Walks the mode bits in an order where each step rests on the defaults the step before left
// behind: size query, copy, modify without update, modify with update, a refused value, then the
// prompt. Moving a step changes what the later ones should read.
TEST(Printers, ExtDeviceModeCopiesModifiesPromptsAndUpdates) {
  HINSTANCE m = LoadLibrary("PSCRIPT.DRV");
  LPFNEXTDEVICEMODE edm = ExtDeviceModeOf(m);
  ASSERT_NE(edm, nullptr);
  char device[40] = "PostScript Printer", port[10] = "LPT1:";
  // Mode 0 touches no record; it returns the size a caller must allocate.
  EXPECT_EQ(edm(0, m, nullptr, device, port, nullptr, nullptr, 0), int16_t(sizeof(DEVMODE)));
  DEVMODE dm{};
  ASSERT_EQ(edm(0, m, &dm, device, port, nullptr, nullptr, DM_COPY), IDOK);
  EXPECT_STREQ(dm.dmDeviceName, "PostScript Printer");
  EXPECT_EQ(dm.dmSize, sizeof(DEVMODE));
  EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(dm.dmCopies, 1);
  EXPECT_TRUE(dm.dmFields & DM_ORIENTATION);
  // Modify without update: the output changes, the defaults do not.
  DEVMODE in = dm, out{};
  // dmFields tells the driver which members of the input count, so the other values copied from dm
  // play no part in this call.
  in.dmFields = DM_ORIENTATION;
  in.dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_EQ(edm(0, m, &out, device, port, &in, nullptr, DM_COPY | DM_MODIFY), IDOK);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  // Reusing out matters: it holds landscape from the call before, so reading portrait now proves
  // that the copy rewrote it from unchanged defaults.
  ASSERT_EQ(edm(0, m, &out, device, port, nullptr, nullptr, DM_COPY), IDOK);
  EXPECT_EQ(out.dmOrientation, DMORIENT_PORTRAIT);
  // Mode 9: modify and update the defaults in WIN.INI.
  in.dmFields = DM_ORIENTATION | DM_COPIES;
  in.dmCopies = 3;
  ASSERT_EQ(edm(0, m, nullptr, device, port, &in, nullptr, DM_MODIFY | DM_UPDATE), IDOK);
  // The defaults live in a WIN.INI section named after the device and the port, joined by a comma.
  EXPECT_EQ(GetProfileInt("PostScript Printer,LPT1:", "Orientation", 0), DMORIENT_LANDSCAPE);
  ASSERT_EQ(edm(0, m, &out, device, port, nullptr, nullptr, DM_COPY), IDOK);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmCopies, 3);
  // A value the record may not hold is refused and changes nothing.
  in.dmOrientation = 7;
  // Both field bits are still set and the copy count is valid, yet the one bad orientation makes
  // the whole call fail.
  EXPECT_LT(edm(0, m, nullptr, device, port, &in, nullptr, DM_MODIFY | DM_UPDATE), 0);
  EXPECT_EQ(GetProfileInt("PostScript Printer,LPT1:", "Orientation", 0), DMORIENT_LANDSCAPE);
  // Mode 5: without a set-up dialog the prompt is cancelled; with one it updates.
  EXPECT_EQ(edm(0, m, nullptr, device, port, nullptr, nullptr, DM_PROMPT | DM_UPDATE), IDCANCEL);
  platform::SetPrinterSetupPrompt(&TwoCopies);
  EXPECT_EQ(edm(0, m, nullptr, device, port, nullptr, nullptr, DM_PROMPT | DM_UPDATE), IDOK);
  // The prompt is global to the process, so it is taken out as soon as the call is over.
  platform::SetPrinterSetupPrompt(nullptr);
  EXPECT_TRUE(g_promptSeen);
  // The count was 3 after the earlier update, so 2 can only have come from the prompt's edit.
  EXPECT_EQ(GetProfileInt("PostScript Printer,LPT1:", "Copies", 0), 2);
  // The defaults again, for the tests after this one in the same process.
  DEVMODE reset = dm;
  // dm was filled before the first update, so writing it back restores the original orientation
  // and copies. Later tests count on a portrait page 2400 pixels wide.
  ASSERT_EQ(edm(0, m, nullptr, device, port, &reset, nullptr, DM_MODIFY | DM_UPDATE), IDOK);
  FreeLibrary(m);
}

// The expected numbers follow from Letter paper, 8.5 by 11 inches, with a quarter-inch margin all
// round. At 300 dpi the sheet is 2550 by 3300 and the margin 75, which leaves 2550 - 150 = 2400 by
// 3300 - 150 = 3150. Landscape swaps the two sides, and 600 dpi doubles every figure.
TEST(Printers, PageGeometryFollowsOrientationAndResolution) {
  struct Case {
    int16_t orientation, dpi;
    int horz, vert, physW, physH, off;
  } cases[] = {
      {DMORIENT_PORTRAIT, 300, 2400, 3150, 2550, 3300, 75},
      {DMORIENT_LANDSCAPE, 300, 3150, 2400, 3300, 2550, 75},
      {DMORIENT_PORTRAIT, 600, 4800, 6300, 5100, 6600, 150},
  };
  for (const Case& c : cases) {
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION | DM_PRINTQUALITY;
    dm.dmOrientation = c.orientation;
    dm.dmPrintQuality = c.dpi;
    HDC dc = PostScriptDC(&dm);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horz);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vert);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
    // Millimetres, rounded down: 2400 * 254 / 3000 is 203.2 and gives 203. At 600 dpi, 4800 * 254
    // / 6000 gives the same 203, since the paper has not changed.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horz * 254 / (c.dpi * 10));
    POINT size{}, off{};
    EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &off), 0);
    EXPECT_EQ(size.x, c.physW);
    EXPECT_EQ(size.y, c.physH);
    EXPECT_EQ(off.x, c.off);
    EXPECT_EQ(off.y, c.off);
    DeleteDC(dc);
  }
  DEVMODE bad{};
  bad.dmSize = sizeof bad;
  bad.dmFields = DM_PRINTQUALITY;
  bad.dmPrintQuality = 450;
  // An unsupported resolution makes the creation itself fail instead of falling back to a default,
  // so there is no DC to delete.
  EXPECT_EQ(PostScriptDC(&bad), 0);
}

TEST(Printers, QueryEscSupportAnswersEachDriver) {
  HDC ps = PostScriptDC();
  HDC raster = CreateDC("RASTER", "Raster Printer", "LPT2:", nullptr);
  ASSERT_TRUE(ps && raster);
  struct Case {
    int16_t escape;
    bool ps, raster;
  } cases[] = {{QUERYESCSUPPORT, true, true},    {GETPHYSPAGESIZE, true, true},
               {GETPRINTINGOFFSET, true, true},  {MFCOMMENT, true, true},
               {GETTECHNOLOGY, true, false},     {SETLINECAP, true, false},
               {SETLINEJOIN, true, false},       {SETMITERLIMIT, true, false},
               {PASSTHROUGH, true, false},       {POSTSCRIPT_DATA, true, false},
               {POSTSCRIPT_IGNORE, true, false}, {GETFACENAME, true, false},
               {BEGIN_PATH, true, false},        {EXT_DEVICE_CAPS, true, false},
               {CLIP_TO_PATH, true, false},      {END_PATH, true, false},
               {SET_POLY_MODE, true, false},     {4115, false, false}};
  for (const Case& c : cases) {
    // The input is the 16-bit number of the escape in question. The answer is compared with zero
    // first, because a driver may return any nonzero value for yes.
    EXPECT_EQ(Escape(ps, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&c.escape), nullptr) != 0,
              c.ps)
        << c.escape;
    EXPECT_EQ(Escape(raster, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&c.escape), nullptr) != 0,
              c.raster)
        << c.escape;
  }
  char tech[32] = {};
  EXPECT_GT(Escape(ps, GETTECHNOLOGY, 0, nullptr, tech), 0);
  EXPECT_STREQ(tech, "PostScript");
  // The escape hands back the previous setting through old; starting it at -1 shows that the 0 was
  // really written.
  int16_t cap = 2, old = -1;
  EXPECT_GT(Escape(ps, SETLINECAP, 2, reinterpret_cast<LPCSTR>(&cap), &old), 0);
  EXPECT_EQ(old, 0);
  int16_t pathCaps = 3;
  // Starting with all bits set means the exact 7 below also proves that the driver wrote the full
  // 32-bit word.
  uint32_t caps = 0xFFFFFFFF;
  EXPECT_EQ(Escape(ps, EXT_DEVICE_CAPS, 2, reinterpret_cast<LPCSTR>(&pathCaps), &caps), 1);
  EXPECT_EQ(caps, 7u);  // alternate and winding paths, inclusive clips
  DeleteDC(ps);
  DeleteDC(raster);
}

// Sends PostScript through POSTSCRIPT_DATA: the count word, then the bytes.
int SendPostScript(HDC dc, const std::string& text) {
  // "% data\n" is 7 bytes, so the buffer holds 9: the word 7, then the text. The count has 16
  // bits, so text must stay within 65535 bytes.
  std::vector<char> buf(2 + text.size());
  uint16_t n = uint16_t(text.size());
  std::memcpy(buf.data(), &n, 2);
  std::memcpy(buf.data() + 2, text.data(), text.size());
  // The size argument is 0 because the length travels in the buffer's first word.
  return Escape(dc, POSTSCRIPT_DATA, 0, buf.data(), nullptr);
}

// The older plotter driver: the set-up entry only, a plotter's technology, no page
// escapes, and pages printed as the raster printer prints them.
TEST(Printers, ThePlotterIsAnOlderDriverOfItsOwnTechnology) {
  // The later CreateDC passes no port, so the device needs this entry; it is removed again at the
  // end of the test.
  WriteProfileString("devices", "Plotter", "PLOTTER,COM1:");
  HINSTANCE m = LoadLibrary("PLOTTER.DRV");
  ASSERT_GT(m, 32);
  EXPECT_EQ(GetProcAddress(m, "ExtDeviceMode"), nullptr);
  auto deviceMode = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, "DeviceMode"));
  ASSERT_NE(deviceMode, nullptr);
  char device[40] = "Plotter", port[10] = "COM1:";
  platform::SetPrinterSetupPrompt(&TwoCopies);
  g_promptSeen = false;
  deviceMode(0, m, device, port);
  platform::SetPrinterSetupPrompt(nullptr);
  // The result is read from WIN.INI because deviceMode returns nothing, and g_promptSeen stays
  // false for a device that is not the PostScript printer.
  EXPECT_EQ(GetProfileInt("Plotter,COM1:", "Copies", 0), 2);
  FreeLibrary(m);

  HDC dc = CreateDC("PLOTTER", "Plotter", nullptr, nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_PLOTTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  for (int16_t escape : {int16_t(GETPHYSPAGESIZE), int16_t(GETPRINTINGOFFSET)}) {
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&escape), nullptr), 0);
    // The refused escapes return 0, the same answer the support query gives for them.
    POINT p{1, 1};
    EXPECT_EQ(Escape(dc, escape, 0, nullptr, &p), 0);
  }
  DOCINFO di{10, "Plot", "C:\\PLOT.PNG"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  // No EndPage came before this: EndDoc must finish the open page itself, and the file checked
  // below proves that it did.
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // Pages are numbered within the given name: C:\PLOT.PNG becomes C:\PLOT-1.PNG for the first
  // page.
  EXPECT_TRUE(Exists("C:\\PLOT-1.PNG"));
  // A null value deletes the key, and a null key in the next call deletes the whole section with
  // the copies stored above.
  WriteProfileString("devices", "Plotter", nullptr);
  WriteProfileString("Plotter,COM1:", nullptr, nullptr);
}

// A driver that cannot have its working record fails the call and changes nothing; the
// size query needs none.
TEST(Printers, DeviceModeBufferFaultsFailTheCall) {
  HINSTANCE m = LoadLibrary("PSCRIPT.DRV");
  LPFNEXTDEVICEMODE edm = ExtDeviceModeOf(m);
  ASSERT_NE(edm, nullptr);
  char device[40] = "PostScript Printer", port[10] = "LPT1:";
  DEVMODE dm{};
  platform::FailNth(platform::FAULT_DEVMODE_BUFFER, 1);
  // This call must not use up the armed fault; if it did, the DM_COPY after it would succeed.
  EXPECT_EQ(edm(0, m, nullptr, device, port, nullptr, nullptr, 0), int16_t(sizeof(DEVMODE)));
  EXPECT_EQ(edm(0, m, &dm, device, port, nullptr, nullptr, DM_COPY), -1);
  // The record was zeroed at the start, so a size of 0 shows that the failed copy wrote nothing
  // into it.
  EXPECT_EQ(dm.dmSize, 0);
  // The fault fires once, so the same call now goes through.
  EXPECT_EQ(edm(0, m, &dm, device, port, nullptr, nullptr, DM_COPY), IDOK);
  auto deviceMode = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m, "DeviceMode"));
  ASSERT_NE(deviceMode, nullptr);
  platform::SetPrinterSetupPrompt(&TwoCopies);
  g_promptSeen = false;
  platform::FailNth(platform::FAULT_DEVMODE_BUFFER, 1);
  deviceMode(0, m, device, port);
  // The working record is needed before the dialog can be shown, so a failure there means the
  // prompt is not reached.
  EXPECT_FALSE(g_promptSeen);
  platform::SetPrinterSetupPrompt(nullptr);
  FreeLibrary(m);
}

TEST(PostScriptJobs, TwoPagesGhostscriptAccepts) {
  HDC dc = PostScriptDC();
  ASSERT_NE(dc, 0);
  // The title holds a line break and an end-of-file mark. Copied raw, it would end its comment and
  // put a false %%EOF in the job; the check further down expects the break to be replaced by a
  // question mark.
  DOCINFO di{10, "Two pages\n%%EOF", "C:\\JOB.PS"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  // The comment lines in these fragments make the text unique, so its place in the finished job
  // can be found and the order of the pages compared.
  const std::string page1 = "% first page data\nnewpath 100 100 moveto 300 300 lineto stroke\n";
  const std::string page2 = "% second page data\n";
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_GT(SendPostScript(dc, page1), 0);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 200, 400, 600, 800);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  // The page resets the DC: the default brush is white again.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_GT(SendPostScript(dc, page2), 0);
  Ellipse(dc, 100, 100, 500, 300);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  std::string job = testkit::ReadHostFile(Host("C:\\JOB.PS"));
  // Searching backwards from position 0 can match only at the start, which makes this a test of
  // the prefix.
  ASSERT_EQ(job.rfind("%!PS-Adobe-3.0\n", 0), 0u);
  size_t a = job.find(page1), b = job.find(page2);
  EXPECT_NE(a, std::string::npos);
  EXPECT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  // The search moves on by one character, not by the length of the match, so two matches may share
  // a newline. Requiring the newlines keeps the word inside other text from being counted.
  size_t shows = 0;
  for (size_t at = job.find("\nshowpage\n"); at != std::string::npos;
       at = job.find("\nshowpage\n", at + 1))
    ++shows;
  EXPECT_EQ(shows, 2u);
  // The document name stays inside its comment line.
  EXPECT_NE(job.find("%%Title: Two pages?%%EOF\n"), std::string::npos);
  std::string out;
  EXPECT_EQ(RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage",
                     Host("C:\\JOB.PS")},
                    out),
            0)
      << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  // Ghostscript sees exactly the two pages.
  ASSERT_EQ(
      RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=bbox", Host("C:\\JOB.PS")},
              out),
      0)
      << out;
  // The bbox device prints one such line for each page. Its high-resolution line has another word
  // after the percent signs and is not counted.
  size_t pages = 0;
  for (size_t at = out.find("%%BoundingBox:"); at != std::string::npos;
       at = out.find("%%BoundingBox:", at + 1))
    ++pages;
  EXPECT_EQ(pages, 2u) << out;
  // Rendered at the device's resolution, the rectangle sits at its device
  // pixels plus the printing offset.
  std::string png = testkit::Home() + "/page1.png";
  ASSERT_EQ(RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=pnggray", "-r300",
                     "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + png, Host("C:\\JOB.PS")},
                    out),
            0)
      << out;
  platform::RgbImage img;
  ASSERT_TRUE(platform::ReadPng(png, img));
  ASSERT_EQ(img.width, 2550);
  ASSERT_EQ(img.height, 3300);
  // The row length is fixed at 2550, which the width check above guarantees. In a grey image one
  // byte of the pixel is enough.
  auto at = [&](int x, int y) { return img.pixels[size_t(y) * 2550 + size_t(x)] & 0xFF; };
  // The rectangle spans 200 to 600 across and 400 to 800 down, so device point (400, 600) lies
  // inside and lands on image pixel (475, 675).
  EXPECT_LT(at(75 + 400, 75 + 600), 128);  // inside the rectangle
  EXPECT_GT(at(75 + 199, 75 + 600), 128);  // just left of it
  EXPECT_GT(at(75 + 400, 75 + 801), 128);  // just below it
}

TEST(PostScriptJobs, IgnoredGdiOutputAndColourPages) {
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_COLOR;
  dm.dmColor = DMCOLOR_COLOR;
  HDC dc = PostScriptDC(&dm);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 256);
  DOCINFO di{10, "Colour", "C:\\COLOUR.PS"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  int16_t on = 1, off = 0;
  // The escape returns the previous state: 0 when ignoring starts, 1 when it is switched off
  // again.
  EXPECT_EQ(Escape(dc, POSTSCRIPT_IGNORE, 2, reinterpret_cast<LPCSTR>(&on), nullptr), 0);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 0, 0, 100, 100);  // ignored
  EXPECT_EQ(Escape(dc, POSTSCRIPT_IGNORE, 2, reinterpret_cast<LPCSTR>(&off), nullptr), 1);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  // Without a pen no outline is drawn, so the red fill is the only mark the square leaves.
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 300, 300, 400, 400);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // The brush was still selected into the DC, so it may be deleted only once the DC is gone.
  DeleteObject(red);
  std::string png = testkit::Home() + "/colour.png", out;
  ASSERT_EQ(RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r300",
                     "-sOutputFile=" + png, Host("C:\\COLOUR.PS")},
                    out),
            0)
      << out;
  platform::RgbImage img;
  ASSERT_TRUE(platform::ReadPng(png, img));
  auto at = [&](int x, int y) { return img.pixels[size_t(y) * size_t(img.width) + size_t(x)]; };
  // Pixels are packed as red, green, blue from the top byte down. The sample is the middle of the
  // square, away from edges that rendering could blend.
  EXPECT_EQ(at(75 + 350, 75 + 350), 0xFF0000u);
  EXPECT_EQ(at(75 + 50, 75 + 50), 0xFFFFFFu);  // drawn while ignored: not on the page
}

// A set-up that turns the paper while a job is open (ExtDeviceMode with
// DM_MODIFY and DM_UPDATE) turns the next page of that job.
TEST(PostScriptJobs, OrientationChangesBetweenPages) {
  HDC dc = PostScriptDC();
  DOCINFO di{10, "Turn", "C:\\TURN.PS"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2400);
  ASSERT_GT(EndPage(dc), 0);
  HINSTANCE m = LoadLibrary("PSCRIPT.DRV");
  char device[40] = "PostScript Printer", port[10] = "LPT1:";
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_ORIENTATION;
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  // The DC was made without a record, so it follows the stored defaults; the open job picks up
  // this change at its next StartPage.
  ASSERT_EQ(ExtDeviceModeOf(m)(0, m, nullptr, device, port, &dm, nullptr, DM_MODIFY | DM_UPDATE),
            IDOK);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3150);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2400);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // The middle, (3050, 150), plus the margin of 75 is (3125, 225) at 300 dpi. At 30 dpi that is
  // pixel (312, 22), the one sampled at the end.
  Rectangle(dc, 3000, 100, 3100, 200);  // beyond a portrait page's width
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // The defaults go back to portrait before the rendering checks, so a failure there cannot leave
  // landscape behind for later tests.
  dm.dmOrientation = DMORIENT_PORTRAIT;
  ExtDeviceModeOf(m)(0, m, nullptr, device, port, &dm, nullptr, DM_MODIFY | DM_UPDATE);
  FreeLibrary(m);
  // Ghostscript replaces %d with the page number, giving turn1.png and turn2.png.
  std::string png = testkit::Home() + "/turn%d.png", out;
  ASSERT_EQ(RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=pnggray", "-r30",
                     "-sOutputFile=" + png, Host("C:\\TURN.PS")},
                    out),
            0)
      << out;
  platform::RgbImage one, two;
  ASSERT_TRUE(platform::ReadPng(testkit::Home() + "/turn1.png", one));
  ASSERT_TRUE(platform::ReadPng(testkit::Home() + "/turn2.png", two));
  EXPECT_EQ(one.width, 255);
  EXPECT_EQ(one.height, 330);
  EXPECT_EQ(two.width, 330);
  EXPECT_EQ(two.height, 255);
  // The rectangle at device (3050, 150) plus the offset, at a tenth of the resolution.
  EXPECT_LT(two.pixels[size_t(22) * 330 + 312] & 0xFF, 128u);
}

// Never set back to zero; the check for exactly one call holds because one job in this test runs
// with the procedure installed.
int g_abortCalls = 0;
// Returning FALSE asks the driver to cancel the job.
BOOL CALLBACK StopPrinting(HDC, int16_t) {
  ++g_abortCalls;
  return FALSE;
}

TEST(PrintJobs, AbortedJobsLeaveNoFile) {
  // AbortDoc after a page.
  HDC ps = PostScriptDC();
  DOCINFO di{10, "Abort", "C:\\ABORT.PS"};
  ASSERT_GT(StartDoc(ps, &di), 0);
  StartPage(ps);
  SendPostScript(ps, "% data\n");
  EndPage(ps);
  EXPECT_GT(AbortDoc(ps), 0);
  EXPECT_FALSE(Exists("C:\\ABORT.PS"));
  EXPECT_EQ(EndDoc(ps), SP_ERROR);  // no document any more
  // The abort procedure stops the job at the page's end.
  EXPECT_GT(SetAbortProc(ps, &StopPrinting), 0);
  ASSERT_GT(StartDoc(ps, &di), 0);
  StartPage(ps);
  // The procedure's refusal ends the document inside EndPage, so the EndDoc that follows finds
  // nothing to close.
  EXPECT_EQ(EndPage(ps), SP_APPABORT);
  EXPECT_EQ(g_abortCalls, 1);
  EXPECT_EQ(EndDoc(ps), SP_ERROR);
  EXPECT_FALSE(Exists("C:\\ABORT.PS"));
  // A job still open when its DC goes is dropped.
  SetAbortProc(ps, nullptr);
  ASSERT_GT(StartDoc(ps, &di), 0);
  StartPage(ps);
  DeleteDC(ps);
  EXPECT_FALSE(Exists("C:\\ABORT.PS"));
  // The raster driver takes back the pages it wrote.
  HDC raster = CreateDC("RASTER", "Raster Printer", "LPT2:", nullptr);
  DOCINFO rdi{10, "Abort", "C:\\ABORT.PNG"};
  ASSERT_GT(StartDoc(raster, &rdi), 0);
  StartPage(raster);
  EndPage(raster);
  // The page is on disk as soon as it ends. Checking that first gives the check after AbortDoc its
  // meaning: the file was removed, not merely never written.
  EXPECT_TRUE(Exists("C:\\ABORT-1.PNG"));
  AbortDoc(raster);
  EXPECT_FALSE(Exists("C:\\ABORT-1.PNG"));
  DeleteDC(raster);
}

TEST(RasterJobs, TwoPngPagesOfThePageSize) {
  EmptySpool();
  HDC dc = CreateDC("RASTER", "Raster Printer", nullptr, nullptr);  // port from [devices]
  ASSERT_NE(dc, 0);
  int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  // A quarter inch at 150 dpi is 37.5, cut to 37, so the page is 1201 by 1576 pixels.
  EXPECT_EQ(w, 1275 - 2 * 37);  // Letter at 150 dpi less the margins
  EXPECT_EQ(h, 1650 - 2 * 37);
  DOCINFO di{10, "Raster", nullptr};
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The square moves with the page number, 100 to 150 on the first and 200 to 250 on the second,
    // so a swapped or repeated page would show.
    Rectangle(dc, 100 * page, 100, 100 * page + 50, 150);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  for (int page = 1; page <= 2; ++page) {
    platform::RgbImage img;
    ASSERT_TRUE(platform::ReadPng(Host("C:\\SPOOL\\LPT2-1-" + std::to_string(page) + ".PNG"), img))
        << page;
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    // The image covers just the printable area, so device coordinates index it directly and no
    // margin is added as in the Ghostscript tests.
    EXPECT_EQ(img.pixels[size_t(120) * size_t(w) + size_t(100 * page + 20)], 0u);
    // 3 - page picks the other page's square: on page 1 column 220 is tested, on page 2 column
    // 120. Both must be white, so nothing carries over between pages.
    EXPECT_EQ(img.pixels[size_t(120) * size_t(w) + size_t(100 * (3 - page) + 20)], 0xFFFFFFu);
  }
  EXPECT_FALSE(Exists("C:\\SPOOL\\LPT2-1-3.PNG"));  // two pages, two files
  // The next job takes the next spool name.
  dc = CreateDC("RASTER", "Raster Printer", nullptr, nullptr);
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  EXPECT_TRUE(Exists("C:\\SPOOL\\LPT2-2-1.PNG"));
}

TEST(PrintJobs, SpoolerGetsTheJobAsArguments) {
  std::string script = testkit::Home() + "/fake-lp";
  std::string args = testkit::Home() + "/lp.args";
  // The script writes each argument on a line of its own, so the recorded file shows where one
  // argument ends and the next begins.
  testkit::WriteHostFile(script,
                         "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + args + "'\n");
  chmod(script.c_str(), 0755);
  std::string ini = platform::HomeDir() + "/platform.ini";
  // The settings file is kept whole and written back at the end, with a reset after each change so
  // that the platform starts again from the new contents.
  const std::string before = testkit::ReadHostFile(ini);
  testkit::WriteHostFile(ini, before + "\n[printing]\nSpooler=" + script + "\n");
  platform::ResetForTests();
  EmptySpool();
  HDC dc = CreateDC("PSCRIPT", "PostScript Printer", "LPR:", nullptr);
  ASSERT_NE(dc, 0);
  // The semicolon and spaces would split a shell command line; the title must arrive as a single
  // argument.
  DOCINFO di{10, "Title; rm -rf /", nullptr};
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // Reading right after EndDoc relies on the spooler having finished by then. The lone "--"
  // separates the options from the file name.
  EXPECT_EQ(testkit::ReadHostFile(args),
            "-t\nTitle; rm -rf /\n--\n" + Host("C:\\SPOOL\\LPR-1.PS") + "\n");
  // The spooler is this test's own.
  testkit::WriteHostFile(ini, before);
  platform::ResetForTests();
}

}  // namespace

namespace {

// The page image is made when a page starts; drawing before that reaches nothing.
TEST(RasterJobs, DrawingBeforeTheFirstPageIsDropped) {
  // The test reads its page as job 1 on LPT2, a name that is free only in an empty spool.
  EmptySpool();
  HDC dc = CreateDC("RASTER", "Raster Printer", nullptr, nullptr);
  ASSERT_NE(dc, 0);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 0, 0, 50, 50);
  DOCINFO di{10, "Raster", nullptr};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);  // resets the DC
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 100, 100, 150, 150);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  platform::RgbImage img;
  ASSERT_TRUE(platform::ReadPng(Host("C:\\SPOOL\\LPT2-1-1.PNG"), img));
  // Pixel (10, 10) lies inside the early square and must be white; (120, 120) lies inside the one
  // drawn after StartPage and must be black.
  EXPECT_EQ(img.pixels[size_t(10) * size_t(img.width) + 10], 0xFFFFFFu);
  EXPECT_EQ(img.pixels[size_t(120) * size_t(img.width) + 120], 0u);
}

}  // namespace
