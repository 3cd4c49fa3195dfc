#include "printing/printerlist.h"

#include "foundation/settings.h"

namespace printing {

namespace {

constexpr int16_t kMaxValue = 256;

char UpperAsciiChar(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void UpperAscii(std::string& text) {
  for (char& c : text) c = UpperAsciiChar(c);
}

}  // namespace

bool SameAsciiIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
  return true;
}

std::vector<PrinterEntry> ReadDeviceEntries(const std::string& device, const std::string& value) {
  std::vector<PrinterEntry> entries;
  const size_t comma = value.find(',');
  // Without a driver there is no printer; a port without a name is left out.
  if (comma == std::string::npos || comma == 0) return entries;
  std::string driver = value.substr(0, comma);
  UpperAscii(driver);
  size_t at = comma + 1;
  for (;;) {
    const size_t next = value.find(',', at);
    std::string port = value.substr(at, next == std::string::npos ? std::string::npos : next - at);
    UpperAscii(port);
    if (!port.empty()) entries.push_back({device, driver, port});
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return entries;
}

std::vector<PrinterEntry> ReadInstalledPrinters() {
  std::vector<PrinterEntry> printers;
  const foundation::SettingsFile& winIni = foundation::SystemSettings();
  for (const std::string& device : foundation::ReadSectionKeys(winIni, "devices")) {
    char value[kMaxValue] = "";
    foundation::ReadSettingsString(winIni, "devices", device.c_str(), "", value, kMaxValue);
    for (PrinterEntry& entry : ReadDeviceEntries(device, value)) printers.push_back(std::move(entry));
  }
  return printers;
}

}  // namespace printing
