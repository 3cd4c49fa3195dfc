// Packed DIBs from the clipboard and from files turned into device bitmaps: the layout check,
// the three ordered dithers, the plain conversion and the DIB image read from a global
// block. Whatever the header says, only the DIB's own bytes are read, and a bitmap is made
// exactly when the layout checks.
//
// Input: two bytes of the dither origin, then the packed DIB.
#include "imaging/devicebitmap.h"

#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "imaging/packeddib.h"
#include "win/kernel.h"

namespace {

using namespace imaging;

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const DitherOrigin origin{int16_t(in.U8()), int16_t(in.U8())};
  const std::string_view rest = in.Rest();
  // The bytes in a block of their exact size, so that the sanitizers see every overread.
  std::vector<uint8_t> bytes(rest.begin(), rest.end());
  const PackedDibLayout layout = CheckPackedDib(bytes.data(), bytes.size());
  if (layout.valid) {
    FUZZ_CHECK(layout.bitsOffset + layout.rowBytes <= bytes.size());
    FUZZ_CHECK(layout.tableOffset >= 40 &&
               layout.bitsOffset == layout.tableOffset + 4 * size_t(layout.colorCount));
  }
  static HDC s_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  using Dither = HBITMAP (*)(const uint8_t*, size_t, HDC, DitherOrigin);
  for (Dither dither : {&DitherDib24To8, &DitherDib24To4, &DitherDib8To4, &DitherDibForDevice}) {
    HBITMAP bitmap = dither(bytes.data(), bytes.size(), s_screen, origin);
    if (bitmap) {
      FUZZ_CHECK(layout.valid && layout.header.biCompression == 0);
      DeleteObject(bitmap);
    }
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size() ? bytes.size() : 1));
  if (!block) return;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  for (bool dither : {true, false}) {
    HBITMAP bitmap = CreateDeviceBitmapFromDib(block, s_screen, origin, dither);
    if (bitmap) {
      FUZZ_CHECK(layout.valid);
      DeleteObject(bitmap);
    }
  }
  std::unique_ptr<DibImage> dib = DibFromGlobalDib(block, true);
  if (dib) {
    FUZZ_CHECK(layout.valid);
    std::unique_ptr<graphics::BitmapRef> ref = DibImageToBitmapRef(*dib, s_screen, true);
    if (ref) graphics::DeleteBitmapRef(*ref);
  }
}

std::string Seed(uint16_t bits, int32_t w, int32_t h, uint32_t used) {
  std::vector<graphics::ColorSpec> colours(256);
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = graphics::MakeRgbColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
  DibImage dib;
  if (!InitDibImage(w, h, bits, nullptr, colours.data(), 0, 0, 2835, 2835, uint16_t(used), 0, dib))
    return "";
  for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = uint8_t(i * 37);
  HGLOBAL block = PackBitmapAsDib(false, dib);
  if (!block) return "";
  std::string packed(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return fuzzkit::Writer().U8(3).U8(5).Bytes(packed).Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  seeds.push_back({"rgb-9x7", Seed(24, 9, 7, 0)});
  seeds.push_back({"eight-bit-6x5", Seed(8, 6, 5, 0)});
  seeds.push_back({"eight-bit-12-colours", Seed(8, 5, 3, 12)});
  seeds.push_back({"four-bit-5x4", Seed(4, 5, 4, 0)});
  seeds.push_back({"mono-9x3", Seed(1, 9, 3, 0)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
