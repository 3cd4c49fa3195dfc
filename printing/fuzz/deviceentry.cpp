// [devices] entries of WIN.INI as anyone may have written them: taking the ports off one by
// one ends, each pair has a non-empty driver and port without commas, the driver stays in front
// of what is left, and a refused entry is left as it was.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "printing/targetprinter.h"

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  for (const char* text : {"pscript,LPT1:,FILE:", "pscript", "hppcl,LPT1:", ",LPT1:", "a,,b"})
    seeds.push_back({text[0] == ',' ? "nodriver" : text, text});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  std::string entry(reinterpret_cast<const char*>(data), size);
  std::string driver, port;
  for (size_t rounds = 0;; ++rounds) {
    FUZZ_CHECK(rounds <= size);
    const std::string before = entry;
    if (!printing::SplitDeviceEntry(entry, driver, port)) {
      FUZZ_CHECK(entry == before);
      break;
    }
    FUZZ_CHECK(!driver.empty() && !port.empty());
    FUZZ_CHECK(driver.find(',') == std::string::npos && port.find(',') == std::string::npos);
    for (char c : driver + port) FUZZ_CHECK(c < 'a' || c > 'z');
    FUZZ_CHECK(entry.size() < before.size());
    FUZZ_CHECK(entry.empty() || entry.compare(0, driver.size() + 1, driver + ",") == 0);
    if (entry.empty()) break;
  }
  return 0;
}
