// Packed DIBs from the clipboard and from drawings made into screen bitmaps: the input is a
// control byte (which converter, the dither origin) and the DIB's bytes. Each converter runs
// on a private copy over the checked layout, the dispatch on another copy over the raw bytes;
// a DIB that does not check makes nothing, one that does keeps every write inside its block,
// and what is made is a bitmap of the DIB's size.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "imaging/devicebitmap.h"
#include "win/windows.h"

namespace {

void CheckBitmap(HBITMAP bitmap, const imaging::PackedDibLayout& layout) {
  if (!bitmap) return;
  BITMAP bm{};
  FUZZ_CHECK(GetObject(bitmap, sizeof bm, &bm) != 0);
  FUZZ_CHECK(bm.bmWidth == layout.header.biWidth && bm.bmHeight == layout.header.biHeight);
  DeleteObject(bitmap);
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t control = in.U8();
  const imaging::DitherOrigin origin{int16_t(in.S16()), int16_t(in.S16())};
  const std::string_view rest = in.Rest();
  if (rest.size() > (1u << 20)) return;
  // A guard byte past the DIB's copy catches a write beyond what it holds.
  std::vector<uint8_t> copy(rest.begin(), rest.end());
  copy.push_back(0xA5);
  const size_t dibSize = copy.size() - 1;
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(copy.data(), dibSize);
  // Large pictures are checked but not converted, so that one input stays cheap.
  const bool small =
      layout.valid && int64_t(layout.header.biWidth) * layout.header.biHeight <= (1 << 18);
  HDC screen = GetDC(0);
  if (small) {
    switch (control % 3) {
      case 0:
        CheckBitmap(imaging::DitherToCubePalette(copy.data(), layout, screen, origin), layout);
        break;
      case 1:
        CheckBitmap(imaging::DitherToSixteenColors(copy.data(), layout, screen, origin), layout);
        break;
      default:
        CheckBitmap(imaging::DitherIndexedToSixteenColors(copy.data(), layout, screen, origin),
                    layout);
        break;
    }
    FUZZ_CHECK(copy.back() == 0xA5);
    std::memcpy(copy.data(), rest.data(), dibSize);
  }
  if (small || !layout.valid) {
    HBITMAP made = imaging::MakeDisplayBitmapPacked(copy.data(), dibSize, screen, origin);
    FUZZ_CHECK(layout.valid || !made);
    CheckBitmap(made, layout);
    FUZZ_CHECK(copy.back() == 0xA5);
  }
  ReleaseDC(0, screen);
}

std::string MakeDib(int bits, int width, int height, int colors) {
  const int stride = (width * bits + 31) / 32 * 4;
  fuzzkit::Writer w;
  w.U8(0).U16(3).U16(5);
  w.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(uint16_t(bits)).U32(0);
  w.U32(uint32_t(stride * height)).U32(0).U32(0).U32(uint32_t(colors)).U32(0);
  for (int i = 0; i < colors; ++i) w.U8(uint8_t(i * 37)).U8(uint8_t(i * 91)).U8(uint8_t(i)).U8(0);
  for (int i = 0; i < stride * height; ++i) w.U8(uint8_t(i * 13));
  return w.Str();
}

std::string WithControl(std::string dib, uint8_t control) {
  dib[0] = char(control);
  return dib;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"cube-24-7x5", MakeDib(24, 7, 5, 0)});
  seeds.push_back({"sixteen-24-3x9", WithControl(MakeDib(24, 3, 9, 0), 1)});
  seeds.push_back({"indexed-8-6x4-table-3", WithControl(MakeDib(8, 6, 4, 3), 2)});
  seeds.push_back({"indexed-8-5x2-table-256", WithControl(MakeDib(8, 5, 2, 256), 2)});
  seeds.push_back({"four-bit-4x4", WithControl(MakeDib(4, 4, 4, 16), 2)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
