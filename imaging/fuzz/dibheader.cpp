// DIB headers from files and the clipboard: the palette they announce is read from the
// header's own bytes only, and its size in bytes follows from its count.
//
// Input: the header bytes.
#include "imaging/dibheader.h"

#include "buildtools/fuzz/fuzzkit.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> header(data, size);
  const uint32_t colors = imaging::DibColorCount(header);
  const uint64_t bytes = imaging::DibPaletteSize(header);
  FUZZ_CHECK(bytes == uint64_t{colors} * 3 || bytes == uint64_t{colors} * 4);
  if (size < imaging::kDibCoreHeaderSize) FUZZ_CHECK(colors == 0);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer info, core;
  info.U32(40).U32(16).U32(16).U16(1).U16(8).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  core.U32(12).U16(16).U16(16).U16(1).U16(4);
  seeds.push_back({"info-8bit", info.Str()});
  seeds.push_back({"core-4bit", core.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
