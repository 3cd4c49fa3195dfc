// Metafile pictures of the catalog: any file read as a placeable or a plain metafile without
// fault; a loaded picture makes its symbol, twice.
//
// Input: the file.
#include <cstdio>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "catalog/metafileloader.h"
#include "foundation/byteorder.h"
#include "win/metafile.h"

namespace {

using namespace catalog;

void Run(const uint8_t* data, size_t size) {
  // The host path and C:\FUZZ.WMF name the same file. Mode "wb" truncates it, so a shorter or
  // empty input keeps no bytes of the previous one.
  const std::string path = fuzzkit::Home() + "/drive_c/FUZZ.WMF";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  CMetafileLoader loader("C:\\FUZZ.WMF");
  // Checked before LoadItem: without a placeable header the loader has only the empty bounds,
  // right and bottom at -1.
  if (!IsPlaceableMetafile("C:\\FUZZ.WMF"))
    FUZZ_CHECK(loader.Bounds() == (geometry::BoundsL{0, 0, -1, -1}));
  if (LoadItem(&loader)) {
    FUZZ_CHECK(loader.MakeSymbol("", -1) != nullptr);
    // The second call, with another index, must give the very symbol the loader holds.
    FUZZ_CHECK(loader.MakeSymbol("", 0) == loader.Symbol());
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, -100, -50, 200, 150);
  Ellipse(dc, 0, 0, 50, 50);
  HMETAFILE mf = CloseMetaFile(dc);
  HGLOBAL bits = GetMetaFileBits(mf);
  // The bytes are copied while the block is locked, since body is used after the block is freed.
  const std::string body(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  uint8_t header[kPlaceableHeaderSize] = {};
  foundation::PutLe32(header, kPlaceableKey);
  // The box repeats the rectangle drawn above; negative corners are stored as 16-bit two's
  // complement, so -100 becomes 0xFF9C, bytes 9C FF.
  foundation::PutLe16(header + 6, uint16_t(-100));
  foundation::PutLe16(header + 8, uint16_t(-50));
  foundation::PutLe16(header + 10, 200);
  foundation::PutLe16(header + 12, 150);
  foundation::PutLe16(header + 14, 1440);
  seeds.push_back({"plain", body});
  seeds.push_back(
      {"placeable", std::string(reinterpret_cast<char*>(header), sizeof header) + body});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
