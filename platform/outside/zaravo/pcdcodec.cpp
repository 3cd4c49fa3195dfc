// Photo CD image packs: the uncompressed images of the pack, base (768 x 512), base/4 and
// base/16, stored as two luma rows followed by the two chroma rows of half width that they
// share, converted from PhotoYCC to RGB. The compressed higher resolutions are not read.
#include <algorithm>
#include <cstring>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

struct PackImage {
  size_t at;
  int32_t width;
  int32_t height;
};

// The largest image first.
constexpr PackImage kImages[] = {
    {0x30000, 768, 512},
    {0xB800, 384, 256},
    {0x2000, 192, 128},
};

uint8_t Clamp(double v) {
  return uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

}  // namespace

bool ReadPhotoCd(const uint8_t* d, size_t size, Image& out, std::string& error) {
  if (size < 0x800 + 7 || std::memcmp(d + 0x800, "PCD_IPI", 7) != 0)
    return Fail(error, "not a Photo CD image pack");
  for (const PackImage& pack : kImages) {
    const size_t bytes = size_t(pack.width) * size_t(pack.height) * 3 / 2;
    if (pack.at + bytes > size) continue;
    Image image;
    if (!AllocImage(image, ZVDEPTH_RGB, pack.width, pack.height)) return Fail(error, "no memory");
    image.resolution = pack.width / 4;  // a 35 mm frame is about four inches wide on screen
    const uint8_t* p = d + pack.at;
    const size_t half = size_t(pack.width) / 2;
    for (int32_t y = 0; y < pack.height; y += 2) {
      const uint8_t* luma0 = p;
      const uint8_t* luma1 = p + pack.width;
      const uint8_t* c1 = p + 2 * size_t(pack.width);
      const uint8_t* c2 = c1 + half;
      p = c2 + half;
      for (int row = 0; row < 2; ++row) {
        const uint8_t* luma = row ? luma1 : luma0;
        uint8_t* target = image.Row(y + row);
        for (int32_t x = 0; x < pack.width; ++x) {
          const double l = 1.3584 * luma[x];
          const double a = 2.2179 * (c1[x / 2] - 156.0);
          const double b = 1.8215 * (c2[x / 2] - 137.0);
          target[x * 3] = Clamp(l + b);
          target[x * 3 + 1] = Clamp(l - 0.194 * a - 0.509 * b);
          target[x * 3 + 2] = Clamp(l + a);
        }
      }
    }
    out = std::move(image);
    return true;
  }
  return Fail(error, "short image pack");
}

}  // namespace zaravo
