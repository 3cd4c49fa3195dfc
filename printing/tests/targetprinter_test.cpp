// The target printer: the WIN.INI device line, the two contexts and their settings, the page
// metrics, the capability tests and the driver's device-mode entries.
#include "printing/targetprinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "graphics/taskcontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/platform.h"
#include "platform/printers.h"
#include "platform/testkit/testkit.h"
#include "printing/tests/psfixture.h"
#include "printing/upcalls.h"
#include "win/windows.h"

namespace printing {
namespace {

// The task's registry, which keeps the task's reference context.
struct TaskRegistryScope {
  TaskRegistryScope() { foundation::CreateTaskRegistry(holder); }
  ~TaskRegistryScope() { foundation::DestroyTaskRegistry(holder); }
  std::unique_ptr<foundation::TaskRegistry> holder;
};

// Each test has a home of its own (its WIN.INI and ik41.ini), made before the engine starts.
class TargetTest : public ::testing::Test, private pstest::FreshHomeFirst {
 protected:
  void SetUp() override { ASSERT_TRUE(m_engine.StockMade()); }
  void TearDown() override {
    platform::ClearFaults();
    platform::SetPrinterSetupPrompt(nullptr);
  }

  static void SetDeviceLine(const char* line) { WriteProfileString("windows", "device", line); }
  bool SetPostScript() {
    return m_target.SetTargetPrinter("PostScript Printer", "PSCRIPT", "LPT1:") == 1;
  }
  bool SetPlotter() { return m_target.SetTargetPrinter("Plotter", "PLOTTER", "COM1:") == 1; }
  uint32_t TargetSerial() const {
    return m_target.TargetContext() ? m_target.TargetContext()->Serial() : 0;
  }

  graphics::test::CEngineSession m_engine;
  TaskRegistryScope m_registry;
  CTargetPrinter m_target;
};

TEST(DeviceLines, SplitAtTheFirstAndTheLastComma) {
  const struct {
    const char* line;
    bool split;
    const char *device, *driver, *port;
  } cases[] = {
      {"Laser,LASERDRV,LPT1:", true, "Laser", "LASERDRV", "LPT1:"},
      {"P,d1,d2,LPT2:", true, "P", "d1,d2", "LPT2:"},
      {"Name with blanks,PSCRIPT,", true, "Name with blanks", "PSCRIPT", ""},
      {"one,comma", false, "", "", ""},
      {"none", false, "", "", ""},
      {"", false, "", "", ""},
      {",PSCRIPT,LPT1:", false, "", "", ""},
      {"Laser,,LPT1:", false, "", "", ""},
  };
  for (const auto& c : cases) {
    std::string device, driver, port;
    EXPECT_EQ(SplitDeviceLine(c.line, device, driver, port), c.split) << c.line;
    EXPECT_EQ(device, c.device) << c.line;
    EXPECT_EQ(driver, c.driver) << c.line;
    EXPECT_EQ(port, c.port) << c.line;
  }
  std::string d, r, p;
  EXPECT_FALSE(SplitDeviceLine(nullptr, d, r, p));
}

TEST(DeviceLines, ADevicesEntryGivesItsPortsOneByOne) {
  std::string entry = "pscript,LPT1:,FILE:", driver, port;
  ASSERT_TRUE(SplitDeviceEntry(entry, driver, port));
  EXPECT_EQ(driver, "PSCRIPT");
  EXPECT_EQ(port, "LPT1:");
  EXPECT_EQ(entry, "PSCRIPT,FILE:");
  ASSERT_TRUE(SplitDeviceEntry(entry, driver, port));
  EXPECT_EQ(driver, "PSCRIPT");
  EXPECT_EQ(port, "FILE:");
  EXPECT_EQ(entry, "");
  // Nothing to take: the entry and the names stay as they were.
  // An empty port is passed over.
  entry = "hppcl,,LPT2:,,";
  ASSERT_TRUE(SplitDeviceEntry(entry, driver, port));
  EXPECT_EQ(port, "LPT2:");
  EXPECT_EQ(entry, "HPPCL,,");
  EXPECT_FALSE(SplitDeviceEntry(entry, driver, port));
  for (const char* bad : {"", "pscript", ",LPT1:", "pscript,", "pscript,,,"}) {
    std::string e = bad, d = "D", p = "P";
    EXPECT_FALSE(SplitDeviceEntry(e, d, p)) << bad;
    EXPECT_EQ(e, bad);
    EXPECT_EQ(d + p, "DP") << bad;
  }
  // Only ASCII letters change case; a long name comes whole.
  std::string wide = "\xe9pson-" + std::string(300, 'x') + ",com2:";
  ASSERT_TRUE(SplitDeviceEntry(wide, driver, port));
  EXPECT_EQ(driver, "\xe9PSON-" + std::string(300, 'X'));
  EXPECT_EQ(port, "COM2:");
}

TEST_F(TargetTest, WinIniNamesThePrinterWithBothContextsOnIt) {
  InitTargetPrinterFromWinIni(m_target);  // the platform's default: the PostScript printer
  EXPECT_EQ(m_target.selection.device, "PostScript Printer");
  EXPECT_EQ(m_target.selection.driver, "PSCRIPT");
  EXPECT_EQ(m_target.selection.port, "LPT1:");
  EXPECT_TRUE(m_target.IsPrinterSet());
  ASSERT_NE(m_target.TargetContext(), nullptr);
  ASSERT_NE(m_target.InformationContext(), nullptr);
  EXPECT_NE(m_target.TargetContext(), m_target.InformationContext());
  EXPECT_EQ(GetDeviceCaps(m_target.TargetContext()->GetDC(), TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(m_target.HasPostScriptTarget(), 1);
  EXPECT_EQ(m_target.IsPlotterTarget(), 0);
  // The information context is what the task measures with; the target polls the abort.
  EXPECT_EQ(graphics::GetTaskRenderContext(), m_target.InformationContext());
  EXPECT_EQ(m_target.TargetContext()->GetAbortCallback(), m_target.abortProc);
  EXPECT_EQ(m_target.InformationContext()->GetAbortCallback(), nullptr);
  EXPECT_EQ(m_target.abortProc(m_target.TargetContext()), 1);
}

TEST_F(TargetTest, NoUsablePrinterInWinIniGivesDisplayContexts) {
  const std::string longLine = std::string(140, 'L') + ",PSCRIPT,LPT1:";
  for (const char* line : {"none", "None", "", "Laser,LPT1:", "Laser",
                           "P,d1,d2,LPT2:", "Laser,NOSUCH,LPT1:", longLine.c_str()}) {
    SetDeviceLine(line);
    CTargetPrinter target;
    InitTargetPrinterFromWinIni(target);
    EXPECT_FALSE(target.IsPrinterSet()) << line;
    EXPECT_EQ(target.selection.driver, "") << line;
    ASSERT_NE(target.TargetContext(), nullptr) << line;
    ASSERT_NE(target.InformationContext(), nullptr) << line;
    EXPECT_EQ(GetDeviceCaps(target.TargetContext()->GetDC(), TECHNOLOGY), DT_RASDISPLAY) << line;
    EXPECT_EQ(target.HasPostScriptTarget(), 0) << line;
    EXPECT_EQ(target.IsPlotterTarget(), 0) << line;
    EXPECT_GT(target.printableSize.x, 0) << line;
    EXPECT_GT(target.printableSize.y, 0) << line;
    EXPECT_EQ(target.SupportsExtDeviceMode(), 0) << line;
    EXPECT_EQ(target.GetDevModeSize(), 0) << line;
  }
  SetDeviceLine(nullptr);  // no key at all: the default "None"
  InitTargetPrinterFromWinIni(m_target);
  EXPECT_FALSE(m_target.IsPrinterSet());
  EXPECT_NE(m_target.TargetContext(), nullptr);
}

TEST_F(TargetTest, ThePlotterIsAPlotterTargetWithoutAPhysicalPage) {
  SetDeviceLine("Plotter,PLOTTER,COM1:");
  InitTargetPrinterFromWinIni(m_target);
  ASSERT_TRUE(m_target.IsPrinterSet());
  EXPECT_EQ(m_target.IsPlotterTarget(), 1);
  EXPECT_EQ(m_target.HasPostScriptTarget(), 0);
  // 300 dpi Letter less a quarter inch on each side; no physical page is reported.
  EXPECT_EQ(m_target.printableSize, (geometry::PointL{203200, 266700}));
  EXPECT_EQ(m_target.physicalSize, (geometry::PointL{0, 0}));
  EXPECT_EQ(m_target.printingOffset, (geometry::PointL{0, 0}));
  EXPECT_EQ(m_target.SheetSize(), m_target.printableSize);
}

TEST_F(TargetTest, PageMetricsAreInInternalUnits) {
  ASSERT_TRUE(SetPostScript());
  // 300 dpi: 2400 x 3150 printable, 2550 x 3300 physical, 75 pixels offset.
  EXPECT_EQ(m_target.printableSize, (geometry::PointL{203200, 266700}));
  EXPECT_EQ(m_target.physicalSize, (geometry::PointL{215900, 279400}));
  EXPECT_EQ(m_target.printingOffset, (geometry::PointL{6350, 6350}));
  EXPECT_EQ(m_target.SheetSize(), m_target.physicalSize);
  // Either physical value missing: the sheet is the printable area.
  m_target.physicalSize = {215900, 0};
  EXPECT_EQ(m_target.SheetSize(), m_target.printableSize);
  // A landscape default turns them.
  WriteProfileString("PostScript Printer,LPT1:", "Orientation", "2");
  ASSERT_TRUE(SetPostScript());
  EXPECT_EQ(m_target.printableSize, (geometry::PointL{266700, 203200}));
  EXPECT_EQ(m_target.physicalSize, (geometry::PointL{279400, 215900}));
}

TEST_F(TargetTest, TheGradientStepIsTheLowByteOfTheSetting) {
  const struct {
    const char* value;
    uint8_t step;
  } cases[] = {{nullptr, 4}, {"260", 4}, {"16", 16}, {"255", 255}, {"-1", 255}};
  for (const auto& c : cases) {
    WritePrivateProfileString("Inkstra", "PrintingGradientStep", c.value, "ik41.ini");
    EXPECT_EQ(PrintingGradientStep(), c.step) << (c.value ? c.value : "none");
    ASSERT_TRUE(SetPostScript());
    EXPECT_EQ(m_target.TargetContext()->GradientBandSize(), c.step);
    EXPECT_EQ(m_target.InformationContext()->GradientBandSize(), c.step);
  }
}

TEST_F(TargetTest, AFailedChangeKeepsTheWholePreviousPrinter) {
  ASSERT_TRUE(SetPostScript());
  ASSERT_EQ(m_target.SupportsExtDeviceMode(), 1);
  graphics::CRenderContext* before = m_target.TargetContext();
  const uint32_t serial = TargetSerial();
  EXPECT_EQ(m_target.SetTargetPrinter("Laser", "NOSUCH", "LPT1:"), 0);
  EXPECT_EQ(m_target.selection.device, "PostScript Printer");
  EXPECT_EQ(m_target.selection.driver, "PSCRIPT");
  EXPECT_EQ(m_target.selection.deviceModeState, DEVMODESTATE_EXTENDED);
  EXPECT_EQ(m_target.TargetContext(), before);
  EXPECT_EQ(TargetSerial(), serial);
  // Out of memory for a context: the same.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 2);
  EXPECT_EQ(m_target.SetTargetPrinter("Raster Printer", "RASTER", "LPT2:"), 0);
  EXPECT_EQ(m_target.selection.driver, "PSCRIPT");
  EXPECT_EQ(TargetSerial(), serial);
}

TEST_F(TargetTest, ExtDeviceModeDriversGiveTheirRecordSize) {
  ASSERT_TRUE(SetPostScript());
  EXPECT_EQ(m_target.selection.deviceModeState, DEVMODESTATE_UNKNOWN);
  EXPECT_EQ(m_target.SupportsExtDeviceMode(), 1);
  EXPECT_EQ(m_target.selection.deviceModeState, DEVMODESTATE_EXTENDED);
  EXPECT_EQ(m_target.GetDevModeSize(), int16_t(sizeof(DEVMODE)));
  DEVMODE dm{};
  EXPECT_EQ(m_target.CallExtDeviceMode(DEVMODE_COPY_CURRENT, &dm, nullptr), IDOK);
  EXPECT_STREQ(dm.dmDeviceName, "PostScript Printer");
  EXPECT_EQ(m_target.driverModule, 0);
  // The driver cannot have its working record, or the names cannot be copied: the driver's
  // failure comes back, or nothing is called.
  platform::FailNth(platform::FAULT_DEVMODE_BUFFER, 1);
  EXPECT_EQ(m_target.CallExtDeviceMode(DEVMODE_COPY_CURRENT, &dm, nullptr), -1);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(m_target.CallExtDeviceMode(DEVMODE_COPY_CURRENT, &dm, nullptr), 0);
  // A new target forgets the probe and the size.
  ASSERT_TRUE(m_target.SetTargetPrinter("Raster Printer", "RASTER", "LPT2:"));
  EXPECT_EQ(m_target.selection.deviceModeState, DEVMODESTATE_UNKNOWN);
  EXPECT_EQ(m_target.devModeSize, 0);
}

TEST_F(TargetTest, OlderDriversSetUpThroughDeviceModeAndAlwaysRebuild) {
  ASSERT_TRUE(SetPlotter());
  EXPECT_EQ(m_target.SupportsExtDeviceMode(), 0);
  EXPECT_EQ(m_target.selection.deviceModeState, DEVMODESTATE_OLDER);
  EXPECT_EQ(m_target.GetDevModeSize(), 0);
  DEVMODE dm{};
  EXPECT_EQ(m_target.CallExtDeviceMode(DEVMODE_COPY_CURRENT, &dm, nullptr), 0);
  EXPECT_EQ(m_target.RunDeviceModeDialog(), 1);
  // No set-up dialog is shown here (none is installed), yet the older entry's changes count
  // as confirmed: the contexts are built again.
  const uint32_t serial = TargetSerial();
  EXPECT_EQ(m_target.RunPrinterSetup("Plotter", "PLOTTER", "COM1:"), 1);
  EXPECT_NE(TargetSerial(), serial);
  EXPECT_EQ(m_target.selection.driver, "PLOTTER");
}

bool g_confirm = false;
bool SetUpLandscape(HWND, const char*, DEVMODE* dm) {
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  return g_confirm;
}

TEST_F(TargetTest, APrinterSetUpRebuildsTheCurrentTargetOnlyWhenConfirmed) {
  ASSERT_TRUE(SetPostScript());
  platform::SetPrinterSetupPrompt(&SetUpLandscape);
  uint32_t serial = TargetSerial();
  g_confirm = false;
  EXPECT_EQ(m_target.RunPrinterSetup("PostScript Printer", "PSCRIPT", "LPT1:"), 1);
  EXPECT_EQ(TargetSerial(), serial);
  platform::FailNth(platform::FAULT_DEVMODE_BUFFER, 1);
  g_confirm = true;
  EXPECT_EQ(m_target.RunPrinterSetup("PostScript Printer", "PSCRIPT", "LPT1:"), 1);
  EXPECT_EQ(TargetSerial(), serial);
  // Another printer's set-up rebuilds the current target's contexts, which take its defaults.
  EXPECT_EQ(m_target.RunPrinterSetup("PostScript Printer", "PSCRIPT", "LPT1:"), 1);
  EXPECT_NE(TargetSerial(), serial);
  EXPECT_EQ(m_target.printableSize, (geometry::PointL{266700, 203200}));
  serial = TargetSerial();
  EXPECT_EQ(m_target.RunPrinterSetup("Raster Printer", "RASTER", "LPT2:"), 1);
  EXPECT_NE(TargetSerial(), serial);
  EXPECT_EQ(m_target.selection.driver, "PSCRIPT");
  EXPECT_EQ(GetProfileInt("Raster Printer,LPT2:", "Orientation", 0), DMORIENT_LANDSCAPE);
  EXPECT_EQ(m_target.RunPrinterSetup("Laser", "NOSUCH", "LPT1:"), 0);
}

// WIN.INI is the user's to edit: a driver is loaded only by a plain module name that the
// platform has. These names make a printer DC all the same, but no device-mode call loads
// anything for them.
TEST_F(TargetTest, OnlyPlainNamesOfThePlatformsModulesAreLoaded) {
  for (const char* driver : {"pscript.drv", "C:\\WINDOWS\\PSCRIPT", "Z:PSCRIPT", "..\\PSCRIPT"}) {
    ASSERT_TRUE(m_target.SetTargetPrinter("PostScript Printer", driver, "LPT1:")) << driver;
    EXPECT_EQ(m_target.SupportsExtDeviceMode(), 0) << driver;
    EXPECT_EQ(m_target.selection.deviceModeState, DEVMODESTATE_UNKNOWN) << driver;
    EXPECT_EQ(m_target.GetDevModeSize(), 0) << driver;
    DEVMODE dm{};
    EXPECT_EQ(m_target.CallExtDeviceMode(DEVMODE_COPY_CURRENT, &dm, nullptr), 0) << driver;
    EXPECT_EQ(m_target.RunDeviceModeDialog(), 0) << driver;
    EXPECT_EQ(m_target.RunPrinterSetup("PostScript Printer", driver, "LPT1:"), 0) << driver;
  }
  // Names of any length reach the driver whole.
  const std::string longDevice(200, 'D');
  ASSERT_TRUE(m_target.SetTargetPrinter(longDevice.c_str(), "RASTER", "\\\\server\\a-long-port"));
  DEVMODE dm{};
  EXPECT_EQ(m_target.CallExtDeviceMode(DEVMODE_COPY_CURRENT, &dm, nullptr), IDOK);
  EXPECT_EQ(std::string(dm.dmDeviceName), longDevice.substr(0, CCHDEVICENAME - 1));
}

graphics::CRenderContext* g_printing = nullptr;
int g_polls = 0;

void PrintUntilStopped(uintptr_t) {
  graphics::CRenderContext* ctx = g_printing;
  while (ctx->GetAbortCallback()(ctx)) ++g_polls;
}

// Output drawn by a task goes on at each poll until the task is cancelled.
TEST_F(TargetTest, TheDefaultAbortStopsTheOutputOfACancelledTask) {
  ASSERT_TRUE(SetPostScript());
  g_printing = m_target.TargetContext();
  g_polls = 0;
  BackgroundTaskHandle task;
  ASSERT_TRUE(CreateBackgroundTask(0, PrintUntilStopped, 0, &task, 9216));
  for (int i = 0; i < 3; ++i) RunBackgroundTasks();
  EXPECT_EQ(g_polls, 2);
  CancelBackgroundTask(&task);
  EXPECT_EQ(task.task, nullptr);
  EXPECT_EQ(g_polls, 2);
}

int g_repaints = 0;
int g_fontLists = 0;
CTargetPrinter* g_fontListTarget = nullptr;

struct CountingListener : foundation::CStateListener {
  int told = 0;
  void OnChange(foundation::CStateContext*) override { ++told; }
};

void WaitForever(uintptr_t) {
  while (YieldBackgroundTask()) {
  }
}

TEST_F(TargetTest, AChangeTellsTheListenersRebuildsFontsAndRepaintsUnlessTheQueueRuns) {
  PrintingUpcalls calls;
  calls.repaintPrinterTileViews = [] { ++g_repaints; };
  calls.rebuildTargetFontList = [](CTargetPrinter& t) {
    ++g_fontLists;
    g_fontListTarget = &t;
  };
  CScopedPrintingUpcalls scoped(calls);
  CountingListener listener;
  foundation::ActiveViewContext().AddListener(&listener);
  g_repaints = g_fontLists = 0;
  ASSERT_TRUE(SetPostScript());
  EXPECT_EQ(listener.told, 1);
  EXPECT_EQ(g_repaints, 1);
  EXPECT_EQ(g_fontLists, 1);
  EXPECT_EQ(g_fontListTarget, &m_target);
  // A failed change tells nobody.
  EXPECT_EQ(m_target.SetTargetPrinter("Laser", "NOSUCH", "LPT1:"), 0);
  EXPECT_EQ(listener.told, 1);
  EXPECT_EQ(g_fontLists, 1);
  // While the print queue's task is alive no window is repainted.
  ASSERT_TRUE(CreateBackgroundTask(0, WaitForever, 0, &m_target.queueTask, 9216));
  ASSERT_TRUE(SetPlotter());
  EXPECT_EQ(g_repaints, 1);
  EXPECT_EQ(listener.told, 2);
  CancelBackgroundTask(&m_target.queueTask);
  EXPECT_EQ(m_target.queueTask.task, nullptr);
  foundation::ActiveViewContext().RemoveListener(&listener);
}

TEST_F(TargetTest, DestroyingTheTargetLeavesTheTaskNoContext) {
  {
    CTargetPrinter target;
    ASSERT_TRUE(target.SetTargetPrinter("", "", ""));
    EXPECT_EQ(graphics::GetTaskRenderContext(), target.InformationContext());
  }
  EXPECT_EQ(graphics::GetTaskRenderContext(), nullptr);
  EXPECT_EQ(&GetTargetPrinter(), &GetTargetPrinter());
}

}  // namespace
}  // namespace printing
