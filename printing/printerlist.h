// The printers WIN.INI declares: each key of [devices] names a printer, its value the driver
// and the ports the printer is on ("PSCRIPT,LPT1:,FILE:"). The Target Printer dialog lists one
// line per printer and port.
#pragma once

#include <string>
#include <vector>

namespace printing {

struct PrinterEntry {
  std::string device;
  std::string driver;
  std::string port;
};

// The lines of one [devices] entry: the driver on each of its ports, driver and ports in upper
// case (the device as it is); a value without a comma or without a driver gives none, and a
// port without a name gives no line.
std::vector<PrinterEntry> ReadDeviceEntries(const std::string& device, const std::string& value);

// Whether two names are equal when the letters a to z count as A to Z.
bool SameAsciiIgnoringCase(const std::string& a, const std::string& b);

// Every line of [devices] of WIN.INI, in the order of its keys (values cut at 255 characters).
std::vector<PrinterEntry> ReadInstalledPrinters();

}  // namespace printing
