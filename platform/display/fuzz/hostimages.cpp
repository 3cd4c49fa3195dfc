// The clipboard's pictures on their way to the X server's other programs: a packed DIB of any
// bytes as a PNG and as a BMP file, and metafile bits of any bytes as a placeable metafile.
// Whatever a conversion makes holds only bytes it was given or made, and a refusal makes
// nothing.
//
// The host's pictures on their way in: a PNG or BMP file of any bytes as a packed DIB, which
// then converts back.
//
// Input: an operation byte (0 PNG, 1 BMP, 2 placeable metafile, 3 PNG file in, 4 BMP file
// in), the two extents of the picture (16-bit each), then the block.
#include "platform/hostimages.h"

#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "win/windows.h"

namespace {

std::string Dib(int32_t width, int32_t height, uint16_t bits, const std::string& rest) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  return std::string(reinterpret_cast<const char*>(&h), sizeof h) + rest;
}

std::string Metafile() {
  HDC dc = CreateMetaFile(nullptr);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, 100, 50);
  Rectangle(dc, 5, 5, 95, 45);
  HGLOBAL bits = GetMetaFileBits(CloseMetaFile(dc));
  std::string raw(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  return raw;
}

std::string Encode(uint8_t op, int16_t x, int16_t y, const std::string& block) {
  return fuzzkit::Writer().U8(op).U16(uint16_t(x)).U16(uint16_t(y)).Bytes(block).Str();
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t op = in.U8() % 5;
  const int16_t x = in.S16(), y = in.S16();
  const std::string_view block = in.Rest();
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  std::string out;
  switch (op) {
    case 0:
      if (platform::PackedDibToPng(bytes, block.size(), out))
        FUZZ_CHECK(out.size() > 8 && std::memcmp(out.data(), "\x89PNG", 4) == 0);
      else
        FUZZ_CHECK(out.empty());
      break;
    case 1:
      if (platform::PackedDibToBmp(bytes, block.size(), out))
        FUZZ_CHECK(out.size() <= block.size() + 14 && out.compare(0, 2, "BM") == 0);
      else
        FUZZ_CHECK(out.empty());
      break;
    case 2:
      if (platform::MetafileBitsToPlaceable(bytes, block.size(), x, y, out))
        FUZZ_CHECK(out.size() == block.size() + 22);
      else
        FUZZ_CHECK(out.empty());
      break;
    default: {
      const bool read = op == 3 ? platform::PngToPackedDib(bytes, block.size(), out)
                                : platform::BmpToPackedDib(bytes, block.size(), out);
      if (!read) {
        FUZZ_CHECK(out.empty());
        break;
      }
      // What came in is a DIB that goes out again.
      std::string again;
      FUZZ_CHECK(platform::PackedDibToBmp(reinterpret_cast<const uint8_t*>(out.data()), out.size(),
                                          again));
      break;
    }
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  std::string gray;
  for (int i = 0; i < 256; ++i) gray += std::string(3, char(i)) + '\0';
  seeds.push_back({"png8", Encode(0, 0, 0, Dib(4, 2, 8, gray + std::string(8, '\x40')))});
  seeds.push_back({"png24", Encode(0, 0, 0, Dib(2, -2, 24, std::string(16, '\x7F')))});
  seeds.push_back({"png32", Encode(0, 0, 0, Dib(1, 1, 32, std::string(4, '\x11')))});
  seeds.push_back({"bmp1", Encode(1, 0, 0, Dib(9, 1, 1, std::string(8, '\xFF') + "\xAA\x55\0\0"))});
  seeds.push_back({"wmf", Encode(2, 2540, 1270, Metafile())});
  std::string png;
  const std::string small = Dib(3, 2, 24, std::string(24, '\x40'));
  if (platform::PackedDibToPng(reinterpret_cast<const uint8_t*>(small.data()), small.size(), png))
    seeds.push_back({"pngin", Encode(3, 0, 0, png)});
  std::string bmp;
  if (platform::PackedDibToBmp(reinterpret_cast<const uint8_t*>(small.data()), small.size(), bmp))
    seeds.push_back({"bmpin", Encode(4, 0, 0, bmp)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
