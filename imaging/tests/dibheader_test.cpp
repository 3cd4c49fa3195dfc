/*
 * Checks the colour count and palette size computed from raw DIB header bytes. Two helpers build
 * the headers, one in the 12-byte core form and one in the longer info form; the tests then pass
 * them whole, cut short or with an odd size.
 */
#include "imaging/dibheader.h"

#include <gtest/gtest.h>

#include <vector>

namespace imaging {
namespace {

std::vector<uint8_t> InfoHeader(uint16_t bits, uint32_t used, uint32_t size = kDibInfoHeaderSize) {
  // A stated size under 40 still gets 40 bytes, so the fields below can be written.
  std::vector<uint8_t> h(size < 40 ? 40 : size, 0);
  for (int i = 0; i < 4; ++i) {
    h[size_t(i)] = uint8_t(size >> (8 * i));
    h[32 + size_t(i)] = uint8_t(used >> (8 * i));
  }
  h[14] = uint8_t(bits);
  h[15] = uint8_t(bits >> 8);
  return h;
}

std::vector<uint8_t> CoreHeader(uint16_t bits) {
  std::vector<uint8_t> h(12, 0);
  h[0] = 12;
  h[10] = uint8_t(bits);
  return h;
}

TEST(DibHeader, ColoursAndPaletteBytesByHeaderKind) {
  struct Case {
    std::vector<uint8_t> header;
    uint32_t colors;
    uint64_t bytes;
  };
  // Info entries take four bytes and core entries three, so 256 colours need 1024 or 768. The
  // largest count times four exceeds 32 bits.
  const Case cases[] = {
      {InfoHeader(24, 0), 0, 0},
      {InfoHeader(8, 0), 256, 1024},
      {InfoHeader(4, 0), 16, 64},
      {InfoHeader(1, 0), 2, 8},
      {InfoHeader(8, 17), 17, 68},
      {InfoHeader(24, 5), 5, 20},
      {InfoHeader(8, 0xFFFFFFFF), 0xFFFFFFFF, 0x3FFFFFFFCull},
      {InfoHeader(16, 0, 108), 0, 0},
      {InfoHeader(4, 0, 124), 16, 64},
      {CoreHeader(8), 256, 768},
      {CoreHeader(1), 2, 6},
      {CoreHeader(24), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DibColorCount(c.header), c.colors);
    EXPECT_EQ(DibPaletteSize(c.header), c.bytes);
  }
}

TEST(DibHeader, BytesShorterThanTheirHeaderGiveNoPalette) {
  std::vector<uint8_t> info = InfoHeader(8, 0);
  info.resize(36);
  std::vector<uint8_t> core = CoreHeader(8);
  core.resize(11);
  const std::vector<uint8_t> odd = InfoHeader(8, 0, 20);
  for (const auto& h : {info, core, odd, std::vector<uint8_t>{}, std::vector<uint8_t>{12, 0}}) {
    EXPECT_EQ(DibColorCount(h), 0u);
    EXPECT_EQ(DibPaletteSize(h), 0u);
  }
}

}  // namespace
}  // namespace imaging
