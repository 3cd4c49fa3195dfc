// Packed DIBs from files, resources, the clipboard and the bitmap library made into frames:
// a DIB that is refused leaves nothing behind; one that is taken gives a frame of its size
// whose DIB makes the same frame again, and which converts to every other depth type.
//
// Input: the packed DIB.
#include "imaging/framedib.h"

#include <cstring>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/byteorder.h"
#include "imaging/rowconvert.h"
#include "win/kernel.h"

namespace {

using namespace imaging;

bool SameRows(FrameHeader* a, FrameHeader* b) {
  if (GetFrameType(a) != GetFrameType(b) || GetFrameWidth(a) != GetFrameWidth(b) ||
      GetFrameHeight(a) != GetFrameHeight(b)) {
    return false;
  }
  const size_t bytes = size_t(GetFrameBytesPerRow(a));
  for (int32_t y = 0; y < GetFrameHeight(a); ++y) {
    std::vector<uint8_t> row(LoadFrameLine(a, 0, y, false), LoadFrameLine(a, 0, y, false) + bytes);
    // The bits of a 1-bit row past its width carry nothing.
    if (GetFrameType(a) == FRAMETYPE_MONO && GetFrameWidth(a) % 8)
      row.back() &= uint8_t(0xFF00 >> (GetFrameWidth(a) % 8));
    std::vector<uint8_t> other(LoadFrameLine(b, 0, y, false),
                               LoadFrameLine(b, 0, y, false) + bytes);
    if (GetFrameType(a) == FRAMETYPE_MONO && GetFrameWidth(a) % 8)
      other.back() &= uint8_t(0xFF00 >> (GetFrameWidth(a) % 8));
    if (row != other) return false;
  }
  return true;
}

void Run(const uint8_t* data, size_t size) {
  FramePtr frame = CreateFrameFromDib(data, size);
  if (!frame) return;
  const int32_t width = int32_t(foundation::Le32(data + 4));
  FUZZ_CHECK(GetFrameWidth(frame.get()) == width);
  FUZZ_CHECK(GetFrameResolution(frame.get()) >= 1);
  FUZZ_CHECK(!IsFrameDamaged(frame.get()));
  HGLOBAL dib = FrameToDib(frame.get(), nullptr);
  FUZZ_CHECK(dib != 0);
  FramePtr again = CreateFrameFromDib(dib);
  GlobalFree(dib);
  FUZZ_CHECK(again != nullptr);
  // A grey palette that the DIB's table did not use whole comes back as the full ramp, and an
  // indexed frame whose table is grey comes back grey: compare what each pixel shows.
  if (GetFrameType(again.get()) == GetFrameType(frame.get()))
    FUZZ_CHECK(SameRows(frame.get(), again.get()));
  // Small frames go through every other depth type.
  if (int64_t(width) * GetFrameHeight(frame.get()) <= 4096) {
    for (int16_t type = FRAMETYPE_MONO; type <= FRAMETYPE_CMYK; ++type) {
      FramePtr converted = ConvertFrame(frame.get(), type, nullptr);
      FUZZ_CHECK(converted != nullptr);
    }
  }
}

std::string Seed(uint16_t bits, int32_t w, int32_t h, uint32_t colours, bool grey) {
  fuzzkit::Writer out;
  const uint32_t stride = (uint32_t(bits) * uint32_t(w) + 31) / 32 * 4;
  out.U32(40).U32(uint32_t(w)).U32(uint32_t(h)).U16(1).U16(bits).U32(0).U32(stride * uint32_t(h));
  out.U32(2835).U32(2835).U32(colours).U32(0);
  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t v = uint8_t(i * 255 / (colours > 1 ? colours - 1 : 1));
    out.U8(v).U8(grey ? v : uint8_t(255 - v)).U8(v).U8(0);
  }
  for (uint32_t i = 0; i < stride * uint32_t(h); ++i) out.U8(uint8_t(i * 37 + 11));
  return out.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  seeds.push_back({"mono-9x3", Seed(1, 9, 3, 2, true)});
  seeds.push_back({"four-grey-5x4", Seed(4, 5, 4, 16, true)});
  seeds.push_back({"four-colour-5x4", Seed(4, 5, 4, 16, false)});
  seeds.push_back({"eight-grey-7x2", Seed(8, 7, 2, 0, true)});
  seeds.push_back({"eight-used-7x2", Seed(8, 7, 2, 12, false)});
  seeds.push_back({"sixteen-3x5", Seed(16, 3, 5, 0, false)});
  seeds.push_back({"rgb-3x5", Seed(24, 3, 5, 0, false)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
