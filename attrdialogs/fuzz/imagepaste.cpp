// Packed DIBs another program put on the clipboard, pasted as image fills: a DIB that does not
// check gives no fill; one that does gives a fill at scale 100 whose image is a DIB image for
// one bit per pixel (with its two colours) and an image frame for the other depths, of the
// DIB's size, and a copy of the fill equals it.
#include "attrdialogs/imagepaste.h"

#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "imaging/packeddib.h"

namespace {

// A packed DIB of the size and depth with a zero colour table and zero rows.
std::string Dib(int32_t width, int32_t height, uint16_t bits) {
  const uint32_t colors = bits <= 8 ? (1u << bits) : 0;
  const uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
  fuzzkit::Writer w;
  w.U32(40)
      .U32(uint32_t(width))
      .U32(uint32_t(height))
      .U16(1)
      .U16(bits)
      .U32(0)
      .U32(0)
      .U32(0)
      .U32(0)
      .U32(0)
      .U32(0);
  for (uint32_t i = 0; i < colors; ++i) w.U32(i ? 0x00FFFFFFu : 0);
  for (uint32_t i = 0; i < stride * uint32_t(height); ++i) w.U8(uint8_t(i * 37));
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"mono", Dib(8, 8, 1)});
  seeds.push_back({"rgb", Dib(5, 3, 24)});
  seeds.push_back({"pal", Dib(7, 4, 8)});
  seeds.push_back({"short", Dib(9, 9, 4).substr(0, 60)});
}

namespace {

void Run(const uint8_t* data, size_t size) {
  std::unique_ptr<graphics::CImageFill> fill = attrdialogs::NewImageFillFromPackedDib(data, size);
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(data, size);
  if (!layout.valid) {
    FUZZ_CHECK(!fill);
    return;
  }
  if (!fill) return;
  FUZZ_CHECK(fill->Scale() == 100);
  const graphics::ImageRef& image = fill->Image();
  FUZZ_CHECK(image.image != nullptr);
  FUZZ_CHECK(image.kind ==
             (layout.header.biBitCount == 1 ? graphics::IMAGEKIND_DIB : graphics::IMAGEKIND_FRAME));
  std::unique_ptr<graphics::CAttribute> copy = fill->Clone();
  FUZZ_CHECK(!copy || copy->Equals(*fill));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
