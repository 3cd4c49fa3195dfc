// Thumbnail files (.THM) from shared catalogs: any bytes, read as the catalog window reads
// them, give a picture or none in bounded time; a picture found is handed out once, and a file
// written with a new picture beside what was read reads back with it.
//
// Input: the first byte is the symbol index asked for (-1 for 255), the rest the file.
#include <cstdio>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "catalog/catalogitem.h"
#include "catalog/catalogmessage.h"
#include "catalog/fuzz/putfile.h"
#include "nativefile/fuzz/symbolteardown.h"

namespace {

using namespace catalog;

void Run(const uint8_t* data, size_t size) {
  if (size < 1) return;
  fuzzteardown::CInputRegistry registry;
  const int16_t symbol = data[0] == 255 ? int16_t(-1) : int16_t(data[0]);
  catalogfuzz::PutDriveCFile("FUZZ.THM",
                             std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  graphics::ImageRef picture;
  const bool found = ReadThumbnail("C:\\FUZZ.THM", symbol, picture);
  FUZZ_CHECK(!found || picture.image);
  graphics::ImageRef again;
  FUZZ_CHECK(!(found && ReadThumbnail("C:\\FUZZ.THM", symbol, again) && again.image == nullptr));
  if (found) {
    ClearThumbnailCache();
    if (WriteThumbnailFile("C:\\FUZZ.THM", int16_t(symbol + 1), picture)) {
      ClearThumbnailCache();
      graphics::ImageRef back;
      FUZZ_CHECK(ReadThumbnail("C:\\FUZZ.THM", int16_t(symbol + 1), back));
    }
  }
  ClearThumbnailCache();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"empty", std::string(1, '\xFF')});
  seeds.push_back({"riff", std::string("\xFFRIFF\x04\0\0\0IKDW", 13)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
