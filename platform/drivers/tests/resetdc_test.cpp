// ResetDC on the printers' DCs: a device-mode record turns the next page of an open document
// (the PostScript page set-up and the raster page size follow it) while the driver's defaults
// stay; a DC made with a record keeps it as its own; null gives the DC back to the defaults;
// inside a page, on the display and with a record that is not one it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/drivers/tests/print_test_util.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

using printtest::Host;
using printtest::RunTool;

// Checks that ResetDC changes a single printer DC and leaves the driver's stored defaults alone.
// One helper builds a record that sets just the orientation; the other asks the driver for its
// current default, so a test can compare it after a job. The tests call ResetDC before a page
// starts, draw, end the job and then read page sizes or pixels from the files. Brushes are
// selected after StartPage, because starting a page resets the DC.
DEVMODE Orientation(int16_t orientation) {
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_ORIENTATION;
  dm.dmOrientation = orientation;
  return dm;
}

// Returns 0 when the export is missing or the query fails, a value that matches neither portrait
// nor landscape, so a failed query cannot pass a comparison with either.
int16_t DefaultOrientation(const char* driver, const char* device, const char* port) {
  HINSTANCE m = LoadLibrary(driver);
  auto ext = reinterpret_cast<LPFNEXTDEVICEMODE>(GetProcAddress(m, "ExtDeviceMode"));
  // The copies are unbounded, so a device name may have at most 39 characters and a port at most
  // 9.
  char dev[40], prt[10];
  strcpy(dev, device);
  strcpy(prt, port);
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  const int16_t result = ext ? ext(0, m, &dm, dev, prt, nullptr, nullptr, DM_COPY) : 0;
  // The module must stay loaded until the call through its export has returned.
  FreeLibrary(m);
  return result == IDOK ? dm.dmOrientation : 0;
}

TEST(ResetDC, TheSecondPageOfAPostScriptJobTurnsAndTheDefaultsStay) {
  HDC dc = CreateDC("PSCRIPT", "PostScript Printer", "LPT1:", nullptr);
  ASSERT_NE(dc, 0);
  DOCINFO di{10, "Turn", "C:\\RESET.PS"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  const DEVMODE landscape = Orientation(DMORIENT_LANDSCAPE);
  const DEVMODE portrait = Orientation(DMORIENT_PORTRAIT);
  // Going back to portrait on the third page shows that a turn can be undone within the same job.
  const DEVMODE* pages[3] = {&portrait, &landscape, &portrait};
  for (int page = 0; page < 3; ++page) {
    // Success returns the handle that was passed in; a refusal returns 0.
    ASSERT_EQ(ResetDC(dc, pages[page]), dc) << page;
    ASSERT_GT(StartPage(dc), 0);
    const bool turned = page == 1;
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), turned ? 3150 : 2400) << page;
    // Inside a page nothing changes.
    EXPECT_EQ(ResetDC(dc, &landscape), HDC(0));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 100, 100, 200, 200);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  EXPECT_EQ(DefaultOrientation("PSCRIPT.DRV", "PostScript Printer", "LPT1:"), DMORIENT_PORTRAIT);
  const std::string png = testkit::Home() + "/reset%d.png";
  std::string out;
  ASSERT_EQ(RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=pnggray", "-r30",
                     "-sOutputFile=" + png, Host("C:\\RESET.PS")},
                    out),
            0)
      << out;
  for (int page = 1; page <= 3; ++page) {
    platform::RgbImage image;
    ASSERT_TRUE(
        platform::ReadPng(testkit::Home() + "/reset" + std::to_string(page) + ".png", image));
    // The sheet of 8.5 by 11 inches at 30 dpi is 255 by 330 pixels, and the second page has the
    // sides swapped.
    EXPECT_EQ(image.width, page == 2 ? 330 : 255) << page;
    EXPECT_EQ(image.height, page == 2 ? 255 : 330) << page;
  }
}

TEST(ResetDC, RasterPagesTakeTheSizeOfTheRecordAndNullFollowsTheDefaultsAgain) {
  std::error_code ignored;
  std::filesystem::remove_all(Host("C:\\SPOOL"), ignored);
  const DEVMODE landscape = Orientation(DMORIENT_LANDSCAPE);
  HDC dc = CreateDC("RASTER", "Raster Printer", nullptr, &landscape);
  ASSERT_NE(dc, 0);
  const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  // Shows that the record given at creation took effect; the checks below would mean little if the
  // DC had started in portrait.
  ASSERT_GT(w, h);
  DOCINFO di{10, "Raster", "C:\\RESET.PNG"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  // Back to the printer's defaults (portrait) for the second page.
  ASSERT_EQ(ResetDC(dc, nullptr), dc);
  ASSERT_GT(StartPage(dc), 0);
  // The margins are equal on all sides, so turning the page swaps the printable sides exactly: the
  // portrait width is the landscape height.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), h);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  platform::RgbImage one, two;
  ASSERT_TRUE(platform::ReadPng(Host("C:\\RESET-1.PNG"), one));
  ASSERT_TRUE(platform::ReadPng(Host("C:\\RESET-2.PNG"), two));
  EXPECT_EQ(one.width, w);
  EXPECT_EQ(one.height, h);
  EXPECT_EQ(two.width, h);
  EXPECT_EQ(two.height, w);
  EXPECT_EQ(DefaultOrientation("RASTER.DRV", "Raster Printer", "LPT2:"), DMORIENT_PORTRAIT);
}

TEST(ResetDC, CopiesRepeatEachRasterPageAndTheDefaultsStay) {
  DEVMODE copies{};
  copies.dmSize = sizeof copies;
  copies.dmFields = DM_COPIES;
  copies.dmCopies = 3;
  HDC dc = CreateDC("RASTER", "Raster Printer", nullptr, nullptr);
  // The record names only the copies, so the page keeps its size; it is applied before StartDoc
  // and holds for the whole job.
  ASSERT_EQ(ResetDC(dc, &copies), dc);
  DOCINFO di{10, "Copies", "C:\\COPIES.PNG"};
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 100 * page, 100, 100 * page + 50, 150);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // Three sheets of the first page, then three of the second.
  for (int sheet = 1; sheet <= 6; ++sheet) {
    platform::RgbImage image;
    ASSERT_TRUE(platform::ReadPng(Host("C:\\COPIES-" + std::to_string(sheet) + ".PNG"), image))
        << sheet;
    // Sheets are numbered through the whole job: 1 to 3 repeat page 1 with its square at column
    // 120, and 4 to 6 repeat page 2 at column 220.
    const int page = sheet <= 3 ? 1 : 2;
    EXPECT_EQ(image.pixels[size_t(120) * size_t(image.width) + size_t(100 * page + 20)], 0u)
        << sheet;
  }
  // Two pages times three copies make six files, so a seventh would mean one copy too many.
  EXPECT_FALSE(printtest::Exists("C:\\COPIES-7.PNG"));
}

TEST(ResetDC, RecordsThatAreNoneAndDCsOfNoPrinterAreRefused) {
  HDC dc = CreateDC("PSCRIPT", "PostScript Printer", "LPT1:", nullptr);
  ASSERT_NE(dc, 0);
  DEVMODE bad = Orientation(7);
  EXPECT_EQ(ResetDC(dc, &bad), HDC(0));
  DEVMODE small = Orientation(DMORIENT_LANDSCAPE);
  // The orientation is valid here; the record is refused because its stated size is too small.
  small.dmSize = 20;
  EXPECT_EQ(ResetDC(dc, &small), HDC(0));
  // The width is still that of a portrait page, so neither refused record left a partial change.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2400);
  DeleteDC(dc);
  HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  const DEVMODE landscape = Orientation(DMORIENT_LANDSCAPE);
  EXPECT_EQ(ResetDC(display, &landscape), HDC(0));
  DeleteDC(display);
  EXPECT_EQ(ResetDC(0, &landscape), HDC(0));
}

}  // namespace
