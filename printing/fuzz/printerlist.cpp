// WIN.INI [devices] values as anyone may write them: every line names the device as given, a
// driver and a port, neither empty nor with lower-case letters or commas, at most one line per
// comma.
#include "printing/printerlist.h"

#include <algorithm>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"

namespace {

bool Clean(const std::string& text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return c == ',' || (c >= 'a' && c <= 'z'); });
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {{"two-ports", "PSCRIPT,LPT1:,FILE:"},
               {"lower", "pscript,lpt1:"},
               {"no-port", "RASTER"},
               {"commas", ",,,"},
               {"empty-port", "a,b,,c"}};
  for (const auto& c : cases) {
    fuzzkit::Writer w;
    w.Text("Printer").Text(c.value);
    seeds.push_back({c.name, w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  const std::string device = in.Text();
  const std::string value = in.Text();
  const auto entries = printing::ReadDeviceEntries(device, value);
  const size_t commas = size_t(std::count(value.begin(), value.end(), ','));
  FUZZ_CHECK(entries.size() <= commas);
  for (const printing::PrinterEntry& e : entries) {
    FUZZ_CHECK(e.device == device);
    FUZZ_CHECK(Clean(e.driver) && Clean(e.port));
    FUZZ_CHECK(!e.driver.empty() && !e.port.empty());
    FUZZ_CHECK(printing::SameAsciiIgnoringCase(e.driver, e.driver));
  }
  return 0;
}
