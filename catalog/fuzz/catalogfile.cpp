// Catalog files (VIVIZA.INI) from shared locations: any text gives the pairs of its [Subjects]
// section, each name and file free of line ends and of the "=" that parts them, read whole
// from a file as from memory.
//
// Input: the catalog file.
#include <cstdio>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "catalog/catalogsettings.h"
#include "catalog/fuzz/putfile.h"

namespace {

using namespace catalog;

void Run(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto pairs = ParseSubjectsSection(text);
  for (const auto& [name, file] : pairs) {
    FUZZ_CHECK(name.find('=') == std::string::npos);
    FUZZ_CHECK(name.find('\n') == std::string::npos && file.find('\n') == std::string::npos);
    FUZZ_CHECK(name.empty() || name.back() != '\r');
    FUZZ_CHECK(file.empty() || file.back() != '\r');
  }
  catalogfuzz::PutDriveCFile("FUZZ.INI", text);
  FUZZ_CHECK(ReadSubjectsSection("C:\\FUZZ.INI") == pairs);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back(
      {"subjects",
       "[Version]\r\nVersionNo=1\r\n[Subjects]\r\nAnimals=ANIMALS.MED\r\nCars=CARS.MED"});
  seeds.push_back({"unix", "[Subjects]\nA=A.MED\n\n[Other]\nB=B.MED\n"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
