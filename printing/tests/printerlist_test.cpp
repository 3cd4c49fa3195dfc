// The printer lines of WIN.INI [devices] and the case rule of printer names.
#include "printing/printerlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace printing {
namespace {

std::vector<std::string> Lines(const std::vector<PrinterEntry>& entries) {
  std::vector<std::string> lines;
  for (const PrinterEntry& e : entries) lines.push_back(e.device + "|" + e.driver + "|" + e.port);
  return lines;
}

// The first field is the driver and each further one a port. Both come out in capitals, empty
// ports are skipped, and without a port there is no line.
TEST(PrinterList, ADevicesValueGivesOneLinePerPort) {
  const struct {
    const char* value;
    std::vector<std::string> lines;
  } cases[] = {
      {"pscript,lpt1:,COM1:", {"Ps|PSCRIPT|LPT1:", "Ps|PSCRIPT|COM1:"}},
      {"PSCRIPT,LPT1:", {"Ps|PSCRIPT|LPT1:"}},
      {"PSCRIPT", {}},
      {"", {}},
      {",,", {}},
      {"X,,LPT2:,", {"Ps|X|LPT2:"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Lines(ReadDeviceEntries("Ps", c.value)), c.lines) << c.value;
}

TEST(PrinterList, OnlyAsciiLettersIgnoreTheirCase) {
  EXPECT_TRUE(SameAsciiIgnoringCase("None", "nOnE"));
  EXPECT_FALSE(SameAsciiIgnoringCase("None", "Non"));
  // Both pairs differ only in bit 0x20, as 'A' and 'a' do: 0xC4 and 0xE4, 0x5B and 0x7B. Ignoring
  // that bit for every character would make them equal.
  EXPECT_FALSE(SameAsciiIgnoringCase("\xC4", "\xE4"));
  EXPECT_FALSE(SameAsciiIgnoringCase("[", "{"));
}

}  // namespace
}  // namespace printing
