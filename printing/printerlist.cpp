/*
 * Turns the [devices] section of WIN.INI into a flat list, reading the keys first and then the
 * value of each. A printer on two ports gives two neighbouring entries that share device and
 * driver.
 */
#include "printing/printerlist.h"

#include "foundation/settings.h"
#include "printing/targetprinter.h"

namespace printing {

namespace {

constexpr int16_t kMaxValue = 256;

// Works on plain bytes and not through the locale, so accented letters stay as they are and
// compare equal only when identical.
char UpperAsciiChar(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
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
  // SplitDeviceEntry works on this copy, and the loop ends when it returns false.
  std::string rest = value, driver, port;
  while (SplitDeviceEntry(rest, driver, port)) entries.push_back({device, driver, port});
  return entries;
}

std::vector<PrinterEntry> ReadInstalledPrinters() {
  std::vector<PrinterEntry> printers;
  const foundation::SettingsFile& winIni = foundation::SystemSettings();
  for (const std::string& device : foundation::ReadSectionKeys(winIni, "devices")) {
    char value[kMaxValue] = "";
    foundation::ReadSettingsString(winIni, "devices", device.c_str(), "", value, kMaxValue);
    for (PrinterEntry& entry : ReadDeviceEntries(device, value))
      printers.push_back(std::move(entry));
  }
  return printers;
}

}  // namespace printing
