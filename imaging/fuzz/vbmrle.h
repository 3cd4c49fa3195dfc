// The fuzz targets of run-length encoded 4- and 8-bit DIBs made into VBMs share their input
// form and their checks, for a DIB of either depth: whatever the runs, deltas and absolute
// runs say, the decoding writes only the bitmap's rows, and a VBM is made exactly when the
// DIB's header checks against its bytes.
//
// Input: the width and the height (a byte each, 1 to 256), a byte of the colour count, then
// the encoded rows, which the target puts behind a header of their exact size; the header
// is otherwise well formed, so that the fuzzer spends its time in the decoder.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/winrecords.h"
#include "imaging/packeddib.h"
#include "imaging/vbm.h"
#include "win/kernel.h"

namespace vbmrle {

using namespace imaging;

template <uint16_t kBits>
std::vector<uint8_t> Packed(int32_t width, int32_t height, uint32_t colors, std::string_view rle) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = kBits;
  h.biCompression = kBits == 8 ? 1 : 2;
  h.biSizeImage = uint32_t(rle.size());
  h.biClrUsed = colors;
  std::vector<uint8_t> out(40 + 4 * size_t(colors ? colors : 1u << kBits));
  foundation::WriteBitmapInfoHeader(h, out.data());
  for (size_t i = 40; i < out.size(); ++i) out[i] = uint8_t(i * 13);
  out.insert(out.end(), rle.begin(), rle.end());
  return out;
}

template <uint16_t kBits>
void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const int32_t width = int32_t(in.U8()) + 1, height = int32_t(in.U8()) + 1;
  const uint32_t colors = in.U8() % ((1u << kBits) + 1);
  const std::vector<uint8_t> dib = Packed<kBits>(width, height, colors, in.Rest());
  const PackedDibLayout layout = CheckPackedDib(dib.data(), dib.size());
  DeviceBitmap vbm = CreateBitmapFromDib(width, height, dib.data(), dib.size());
  FUZZ_CHECK((vbm != 0) == layout.valid);
  if (vbm) {
    FUZZ_CHECK(GetVbmInfo(vbm, VBMINFO_WIDTH) == width);
    FUZZ_CHECK(GetVbmInfo(vbm, VBMINFO_HEIGHT) == height);
    for (int32_t y = 0; y < height; ++y) {
      const int32_t c = GetVbmPixel(vbm, width - 1, y);
      FUZZ_CHECK(c >= 0);
    }
    FreeVbm(vbm);
  }
  // The raw bytes as a packed DIB of their own, its header read as it stands. A bitmap of
  // the largest sizes the header allows is refused only when memory runs out, which the
  // fuzzer's limit reaches first: the sizes are held to a million pixels here.
  const std::vector<uint8_t> raw(data, data + size);
  const PackedDibLayout rawLayout = CheckPackedDib(raw.data(), raw.size());
  if (rawLayout.valid &&
      int64_t(rawLayout.header.biWidth) * rawLayout.header.biHeight <= (int64_t(1) << 20)) {
    DeviceBitmap v = CreateBitmapFromDib(rawLayout.header.biWidth, rawLayout.header.biHeight,
                                         raw.data(), raw.size());
    FreeVbm(v);
  }
}

inline std::string Seed(int32_t width, int32_t height, const std::vector<uint8_t>& rle) {
  return fuzzkit::Writer()
      .U8(uint8_t(width - 1))
      .U8(uint8_t(height - 1))
      .U8(0)
      .Bytes(std::string(rle.begin(), rle.end()))
      .Str();
}

// The seeds hold for either depth: encoded runs, an absolute run, a delta, the ends of a
// line and of the bitmap.
inline void AddSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  seeds.push_back({"runs-8x4", Seed(8, 4, {4, 0x12, 0, 0, 0,    3, 1, 2, 3,    0, 0,
                                           2, 2,    1, 3, 0x45, 0, 0, 8, 0x77, 0, 1})});
  seeds.push_back({"lines-end-early-5x3", Seed(5, 3, {2, 9, 0, 0, 1, 7, 0, 1})});
  seeds.push_back({"past-the-line-3x2", Seed(3, 2, {200, 5, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0})});
}

}  // namespace vbmrle
