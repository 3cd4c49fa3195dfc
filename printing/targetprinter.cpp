#include "printing/targetprinter.h"

#include <cstring>

#include "foundation/alloc.h"
#include "foundation/settings.h"
#include "foundation/statecontext.h"
#include "graphics/taskcontext.h"
#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "printing/upcalls.h"
#include "win/kernel.h"
#include "win/user.h"

namespace printing {

using geometry::PointL;
using graphics::CRenderContext;

namespace {

constexpr UINT kNoCriticalErrorBox = 0x8000;  // SEM_NOOPENFILEERRORBOX

// The default abort procedure: the print queue's poll (a poll point of the task that prints,
// which stops the output once the task or the job is cancelled; in the foreground the Print
// Status window's messages are pumped).
int16_t PollTaskAbort(CRenderContext*) {
  return PollPrintAbort();
}

const char* OrEmpty(const char* text) {
  return text ? text : "";
}

bool SameTextIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return *a == *b;
}

// A module name as the program may load it from WIN.INI: no path, drive or extension, no
// blank or control character, at most eight characters, and the name of a module that is
// already there (the platform's drivers are), so that no file is ever loaded on the word of
// a settings line.
bool IsLoadableDriverName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == '\\' || c == '/' || c == ':' || c == '.' || u == 0x7F) return false;
  }
  return GetModuleHandle(name.c_str()) != 0;
}

// The driver of a device-mode call, freed when the scope ends.
class CDriverModule {
 public:
  explicit CDriverModule(const std::string& driver) {
    if (!IsLoadableDriverName(driver)) return;
    const UINT mode = SetErrorMode(kNoCriticalErrorBox);
    const HINSTANCE h = LoadLibrary((driver + ".drv").c_str());
    SetErrorMode(mode);
    if (h > 32) m_module = h;
  }
  ~CDriverModule() {
    if (m_module) FreeLibrary(m_module);
  }
  CDriverModule(const CDriverModule&) = delete;
  CDriverModule& operator=(const CDriverModule&) = delete;

  HINSTANCE Get() const { return m_module; }
  LPFNEXTDEVICEMODE ExtDeviceMode() const {
    return m_module ? reinterpret_cast<LPFNEXTDEVICEMODE>(GetProcAddress(m_module, "ExtDeviceMode"))
                    : nullptr;
  }
  LPFNDEVMODE DeviceMode() const {
    return m_module ? reinterpret_cast<LPFNDEVMODE>(GetProcAddress(m_module, "DeviceMode"))
                    : nullptr;
  }

 private:
  HINSTANCE m_module = 0;
};

// Writable copies of the device and port names for the driver's entries, each as long as its
// text: a name of any length fits, none is cut.
struct NameBuffers {
  std::vector<char> device, port;

  bool Make(const std::string& deviceName, const std::string& portName) {
    return foundation::TryAllocate([&] {
      device.assign(deviceName.begin(), deviceName.end());
      device.push_back('\0');
      port.assign(portName.begin(), portName.end());
      port.push_back('\0');
    });
  }
};

}  // namespace

bool SplitDeviceLine(const char* line, std::string& device, std::string& driver,
                     std::string& port) {
  if (!line) return false;
  const std::string text = line;
  const size_t first = text.find(',');
  const size_t last = text.rfind(',');
  if (first == std::string::npos || first == last) return false;
  if (first == 0 || last == first + 1) return false;  // no device, or no driver
  return foundation::TryAllocate([&] {
    std::string d = text.substr(0, first), r = text.substr(first + 1, last - first - 1),
                p = text.substr(last + 1);
    device.swap(d);
    driver.swap(r);
    port.swap(p);
  });
}

namespace {

void ToUpperAscii(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

}  // namespace

bool SplitDeviceEntry(std::string& entry, std::string& driver, std::string& port) {
  const size_t comma = entry.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  // Empty ports ("pscript,,FILE:") are passed over; an entry of none is refused.
  size_t start = comma + 1;
  while (start < entry.size() && entry[start] == ',') ++start;
  if (start >= entry.size()) return false;
  const size_t next = entry.find(',', start);
  const size_t portEnd = next == std::string::npos ? entry.size() : next;
  return foundation::TryAllocate([&] {
    std::string d = entry.substr(0, comma), p = entry.substr(start, portEnd - start);
    ToUpperAscii(d);
    ToUpperAscii(p);
    std::string rest = next == std::string::npos ? std::string() : d + entry.substr(next);
    entry.swap(rest);
    driver.swap(d);
    port.swap(p);
  });
}

uint8_t PrintingGradientStep() {
  const int16_t step = foundation::ReadSettingsInt(foundation::ProductSettings(), "Inkstra",
                                                   "PrintingGradientStep", 4);
  return static_cast<uint8_t>(step & 0xFF);
}

CTargetPrinter::CTargetPrinter() : abortProc(&PollTaskAbort) {}

CTargetPrinter::~CTargetPrinter() {
  CancelBackgroundTask(&queueTask);
  DeleteAllPendingJobs(pendingJobs);
  // The task must not keep measuring with a context that goes now.
  if (m_information && graphics::GetTaskRenderContext() == m_information.get()) {
    graphics::SetTaskRenderContext(nullptr);
  }
}

bool CTargetPrinter::IsPrinterSet() const {
  return !selection.device.empty() && !selection.driver.empty();
}

PointL CTargetPrinter::SheetSize() const {
  return physicalSize.x != 0 && physicalSize.y != 0 ? physicalSize : printableSize;
}

int16_t CTargetPrinter::SetTargetPrinter(const char* device, const char* driver, const char* port) {
  // The names may be this printer's own (a rebuild after a set-up): copy them first.
  std::string newDevice, newDriver, newPort;
  if (!foundation::TryAllocate([&] {
        newDevice = OrEmpty(device);
        newDriver = OrEmpty(driver);
        newPort = OrEmpty(port);
      })) {
    return 0;
  }
  if (!BuildTargetContexts(newDevice.c_str(), newDriver.c_str(), newPort.c_str(), 25400, false)) {
    return 0;
  }
  selection.device.swap(newDevice);
  selection.driver.swap(newDriver);
  selection.port.swap(newPort);
  selection.deviceModeState = DEVMODESTATE_UNKNOWN;
  devModeSize = 0;
  driverModule = 0;
  RebuildTargetFontList(*this);
  foundation::ActiveViewContext().NotifyChange(nullptr);
  if (!queueTask.task) GetPrintingUpcalls().repaintPrinterTileViews();
  return 1;
}

int16_t CTargetPrinter::BuildTargetContexts(const char* device, const char* driver,
                                            const char* port, int32_t unitsPerInch, bool metric) {
  auto target = foundation::TryNew<CRenderContext>();
  auto information = foundation::TryNew<CRenderContext>();
  if (!target || !information) return 0;
  const bool printer = device && *device;
  const bool built = printer ? target->InitForDevice(driver, device, port, nullptr) &&
                                   information->InitForDevice(driver, device, port, nullptr)
                             : target->InitForDevice("display", nullptr, nullptr, nullptr) &&
                                   information->InitForDevice("display", nullptr, nullptr, nullptr);
  if (!built) return 0;  // the new contexts close and go with their owners
  m_target = std::move(target);
  m_information = std::move(information);
  // New contexts follow the driver's defaults.
  jobOrientation = 0;
  jobCopies = 0;
  m_target->SetUnitsPerInch(unitsPerInch, metric);
  m_information->SetUnitsPerInch(unitsPerInch, metric);
  const uint8_t step = PrintingGradientStep();
  m_target->SetGradientBandSize(step);
  m_information->SetGradientBandSize(step);
  graphics::SetTaskRenderContext(m_information.get());
  m_target->SwapHookField(abortProc);
  UpdatePrinterPageMetrics();
  return 1;
}

void CTargetPrinter::UpdatePrinterPageMetrics() {
  const graphics::COutputDevice* device = m_target ? m_target->Device() : nullptr;
  if (!device) {
    printableSize = physicalSize = printingOffset = PointL{0, 0};
    return;
  }
  const graphics::DeviceCapsBlock& caps = device->m_caps;
  PointL v[3] = {{caps.horzRes, caps.vertRes},
                 {caps.physPageWidth, caps.physPageHeight},
                 {caps.printingOffsetX, caps.printingOffsetY}};
  m_target->Transform().DeviceToWorldVectors(v, 3);
  printableSize = v[0];
  physicalSize = v[1];
  printingOffset = v[2];
}

int16_t CTargetPrinter::HasPostScriptTarget() const {
  const graphics::COutputDevice* device = m_target ? m_target->Device() : nullptr;
  return IsPrinterSet() && device && device->m_caps.isPostScript != 0 ? 1 : 0;
}

int16_t CTargetPrinter::IsPlotterTarget() const {
  const graphics::COutputDevice* device = m_target ? m_target->Device() : nullptr;
  return IsPrinterSet() && device && device->m_caps.technology == DT_PLOTTER ? 1 : 0;
}

int16_t CTargetPrinter::SupportsExtDeviceMode() {
  if (selection.deviceModeState == DEVMODESTATE_UNKNOWN) {
    CDriverModule driver(selection.driver);
    if (driver.Get()) {
      selection.deviceModeState =
          driver.ExtDeviceMode() ? DEVMODESTATE_EXTENDED : DEVMODESTATE_OLDER;
    }
  }
  return selection.deviceModeState == DEVMODESTATE_EXTENDED ? 1 : 0;
}

int16_t CTargetPrinter::GetDevModeSize() {
  if (devModeSize == 0 && SupportsExtDeviceMode()) {
    CDriverModule driver(selection.driver);
    NameBuffers names;
    LPFNEXTDEVICEMODE entry = driver.ExtDeviceMode();
    if (entry && names.Make(selection.device, selection.port)) {
      const int16_t size = entry(GetActiveWindow(), driver.Get(), nullptr, names.device.data(),
                                 names.port.data(), nullptr, nullptr, DEVMODE_SIZE);
      devModeSize = size > 0 ? size : 0;
    }
  }
  return devModeSize;
}

int16_t CTargetPrinter::CallExtDeviceMode(uint16_t mode, DEVMODE* output, DEVMODE* input) {
  CDriverModule driver(selection.driver);
  driverModule = driver.Get();
  int16_t result = 0;
  NameBuffers names;
  LPFNEXTDEVICEMODE entry = driver.ExtDeviceMode();
  if (entry && names.Make(selection.device, selection.port)) {
    result = entry(GetActiveWindow(), driver.Get(), output, names.device.data(), names.port.data(),
                   input, nullptr, mode);
  }
  driverModule = 0;
  return result;
}

int16_t CTargetPrinter::RunDeviceModeDialog() {
  CDriverModule driver(selection.driver);
  NameBuffers names;
  LPFNDEVMODE entry = driver.DeviceMode();
  if (!entry || !names.Make(selection.device, selection.port)) return 0;
  entry(GetActiveWindow(), driver.Get(), names.device.data(), names.port.data());
  return 1;
}

int16_t CTargetPrinter::RunPrinterSetup(const char* device, const char* driver, const char* port) {
  int16_t result = 0;
  int16_t found = 0;
  {
    CDriverModule module(OrEmpty(driver));
    if (!module.Get()) return 0;
    NameBuffers names;
    if (!names.Make(OrEmpty(device), OrEmpty(port))) return 0;
    if (LPFNEXTDEVICEMODE extended = module.ExtDeviceMode()) {
      found = 1;
      result = extended(GetActiveWindow(), module.Get(), nullptr, names.device.data(),
                        names.port.data(), nullptr, nullptr, DEVMODE_PROMPT_UPDATE);
    } else if (LPFNDEVMODE older = module.DeviceMode()) {
      found = 1;
      older(GetActiveWindow(), module.Get(), names.device.data(), names.port.data());
      result = IDOK;  // the older entry tells nothing: its changes are taken as confirmed
    }
  }
  if (result == IDOK) {
    SetTargetPrinter(selection.device.c_str(), selection.driver.c_str(), selection.port.c_str());
  }
  return found;
}

int16_t RunTargetPrinterSetup(CTargetPrinter& target) {
  if (!target.IsPrinterSet()) return 0;
  // Copies: setting the target again replaces the names the call reads.
  const std::string device = target.selection.device, driver = target.selection.driver,
                    port = target.selection.port;
  return target.RunPrinterSetup(device.c_str(), driver.c_str(), port.c_str());
}

CTargetPrinter& GetTargetPrinter() {
  // Never destroyed: windows, tasks and contexts may still reach it while the program ends.
  static CTargetPrinter* target = new CTargetPrinter;
  return *target;
}

void InitTargetPrinterFromWinIni(CTargetPrinter& target) {
  char line[132] = {};
  const int16_t length = foundation::ReadSettingsString(foundation::SystemSettings(), "windows",
                                                        "device", "None", line, sizeof line);
  std::string device, driver, port;
  // A line that fills the buffer may have been cut: it names no printer for certain.
  const bool named = length > 0 && length < static_cast<int16_t>(sizeof line - 1) &&
                     !SameTextIgnoringCase(line, "None") &&
                     SplitDeviceLine(line, device, driver, port);
  if (named && target.SetTargetPrinter(device.c_str(), driver.c_str(), port.c_str())) return;
  target.SetTargetPrinter("", "", "");
}

void RebuildTargetFontList(CTargetPrinter& target) {
  GetPrintingUpcalls().rebuildTargetFontList(target);
}

}  // namespace printing
