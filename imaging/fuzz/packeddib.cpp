// Packed DIBs from files and the clipboard read into DIB images: a DIB that reads packs
// back to bytes that read as an equal image; its pixels and rectangles stay inside its
// rows; it converts to a raster record and back with its pixels; it draws into a memory
// DC at its own size and stretched. One that does not read leaves an empty image.
//
// Input: two bytes of drawing choices (source point, destination size), then the packed
// DIB.
#include <cstring>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "imaging/dibimage.h"
#include "imaging/rasterrecord.h"
#include "win/kernel.h"

namespace {

using namespace imaging;
using graphics::MakeRgbColor;

std::string Packed(const DibImage& dib) {
  HGLOBAL block = PackBitmapAsDib(false, dib);
  std::string bytes;
  if (!block) return bytes;
  const char* p = static_cast<const char*>(GlobalLock(block));
  bytes.assign(p, GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return bytes;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t from = in.U8(), extent = in.U8();
  const std::string_view rest = in.Rest();
  DibImage dib;
  const bool read =
      DibImageFromPackedDib(reinterpret_cast<const uint8_t*>(rest.data()), rest.size(), dib);
  if (!read) {
    FUZZ_CHECK(dib.width == 0 && dib.bits.empty() && dib.colors.empty());
    return;
  }
  FUZZ_CHECK(dib.width > 0 && dib.height > 0);
  FUZZ_CHECK(int64_t(dib.bits.size()) >= dib.RowBytes());
  FUZZ_CHECK(dib.colors.size() == GetColorTableSize(dib));
  // Packed again, it reads as the same image.
  const std::string again = Packed(dib);
  DibImage back;
  FUZZ_CHECK(
      DibImageFromPackedDib(reinterpret_cast<const uint8_t*>(again.data()), again.size(), back));
  FUZZ_CHECK(back.Equals(dib) && dib.Equals(back));
  // Pixels and rectangles, also beyond the edges.
  const int32_t w = dib.width, h = dib.height;
  for (int32_t k = 0; k < 4; ++k) {
    const geometry::PointL p = {int32_t(from) % (w + 2) - 1, int32_t(extent) % (h + 2) - 1};
    const graphics::ColorSpec c = dib.GetPixel(p);
    dib.SetPixel(p, c);
  }
  dib.FillRect({w / 3, h / 3, w + 5, h + 5}, MakeRgbColor(200, 100, 0));
  dib.InvertRect({-5, -5, w / 2, h / 2});
  if (dib.HasRows()) {
    RasterRecord raster;
    if (RasterRecordFromDibImage(dib, raster)) {
      std::unique_ptr<DibImage> round = RasterRecordToDibImage(raster);
      FUZZ_CHECK(round != nullptr);
      for (int32_t x = 0; x < std::min(w, 8); ++x) {
        const geometry::PointL p = {x, h - 1};
        if (dib.bitCount != 1)
          FUZZ_CHECK(graphics::EqualColorSpecs(round->GetPixel(p), dib.GetPixel(p)));
      }
    }
  }
  // Drawn on a memory DC (what it shows is not checked; that it reads only its own rows is).
  static HDC s_memory = CreateCompatibleDC(0);
  static HBITMAP s_bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
  static bool s_selected = SelectObject(s_memory, s_bitmap) != 0;
  (void)s_selected;
  graphics::ImageOutput out{s_memory, nullptr, nullptr, nullptr, nullptr};
  const int32_t size2 = 1 + extent % 40;
  (void)dib.Draw(out, {0, 0, size2, size2}, {from % (w + 1), from % (h + 1)}, SRCCOPY);
  (void)dib.Stretch(out, {0, 0, size2, size2 / 2 + 1}, {0, 0, w, h}, SRCCOPY);
}

std::string Seed(uint16_t bits, int32_t w, int32_t h) {
  std::vector<graphics::ColorSpec> colours(256);
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = MakeRgbColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
  DibImage dib;
  if (!InitDibImage(w, h, bits, nullptr, colours.data(), 0, 0, 2835, 2835, 0, 0, dib)) return "";
  for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = uint8_t(i * 37);
  return fuzzkit::Writer().U8(3).U8(9).Bytes(Packed(dib)).Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  seeds.push_back({"mono-9x3", Seed(1, 9, 3)});
  seeds.push_back({"four-bit-5x4", Seed(4, 5, 4)});
  seeds.push_back({"eight-bit-7x2", Seed(8, 7, 2)});
  seeds.push_back({"rgb-3x5", Seed(24, 3, 5)});
  seeds.push_back({"rgba-2x2", Seed(32, 2, 2)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
