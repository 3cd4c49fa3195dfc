// Pixels of device-format bitmaps in every layout, and device values to colours and back.
#include "imaging/devicepixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace imaging {
namespace {

// Fills in a one-row access from the layout number, whose high byte is the count of planes and
// whose low byte is the bits per pixel in a plane. The build must succeed for the result to be
// usable, so it is checked here for every caller.
DevicePixelAccess Access(uint16_t layout, uint16_t width, uint16_t colorKind, int16_t colors) {
  DevicePixelAccess a;
  a.width = width;
  a.height = 1;
  a.planes = uint8_t(layout >> 8);
  // Pixels of 15 bits occupy 16-bit words, so the stride has to be worked out from 16.
  a.bitsPerPixel = uint8_t(layout & 0xFF) == 15 ? 16 : uint8_t(layout & 0xFF);
  // Each plane's row is rounded up to 16-bit words: 19 pixels of one bit give (19 + 15) / 16 = 2
  // words, 4 bytes.
  a.planeStride = uint16_t((a.bitsPerPixel * width + 15) / 16 * 2);
  a.colorKind = colorKind;
  a.formatCode = layout;
  a.colorCount = colors;
  EXPECT_EQ(BuildDevicePixelAccess(a, layout), 1) << layout;
  return a;
}

TEST(DevicePixels, EveryLayoutWritesOnlyItsPixelAndReadsItBack) {
  const struct {
    uint16_t layout;
    uint32_t value;  // the largest value of the layout
  } layouts[] = {{LAYOUT_1, 1},
                 {LAYOUT_2, 3},
                 {LAYOUT_2PLANES, 3},
                 {LAYOUT_3PLANES, 7},
                 {LAYOUT_4PLANES, 15},
                 {LAYOUT_8PLANES, 255},
                 {LAYOUT_4, 15},
                 {LAYOUT_8, 255},
                 {LAYOUT_15, 0xFFFF},
                 {LAYOUT_16, 0xFFFF},
                 {LAYOUT_24, 0xFFFFFF},
                 {LAYOUT_32, 0xFFFFFFFF},
                 {LAYOUT_3PLANES8, 0xFFFFFF}};
  for (const auto& l : layouts) {
    const DevicePixelAccess a = Access(l.layout, 19, 0, 0);
    std::vector<uint8_t> row(size_t(a.planeStride) * a.planes + 4, 0);
    // With one bit per pixel these are the first and last bit of byte 0, a bit inside byte 1, and
    // the last pixel of the row, in a byte that is partly unused.
    for (int32_t x : {0, 7, 9, 18}) {
      std::fill(row.begin(), row.end(), 0);
      SetDevicePixel(a, row.data(), x, l.value);
      for (int32_t other = 0; other < 19; ++other)
        EXPECT_EQ(GetDevicePixel(a, row.data(), other), other == x ? l.value : 0)
            << l.layout << " at " << x << " read " << other;
      // Clearing it again leaves every bit as it was.
      SetDevicePixel(a, row.data(), x, 0);
      for (uint8_t b : row) EXPECT_EQ(b, 0) << l.layout;
      // The same write over set bits: a mask that is too wide goes unseen on a zero row, but here
      // it would clear part of a neighbour.
      std::fill(row.begin(), row.end(), 0xFF);
      SetDevicePixel(a, row.data(), x, 0);
      for (int32_t other = 0; other < 19; ++other)
        EXPECT_EQ(GetDevicePixel(a, row.data(), other), other == x ? 0 : l.value) << l.layout;
    }
  }
}

TEST(DevicePixels, FourPlanesSpreadAValueOverTheSameBitOfEachPlane) {
  const DevicePixelAccess a = Access(LAYOUT_4PLANES, 16, COLORKIND_GREY16, 16);
  // The eight bytes below are read as four planes of two bytes each, which holds only for this
  // stride.
  ASSERT_EQ(a.planeStride, 2);
  std::vector<uint8_t> row(8, 0x55);
  // Pixel 9 lies in byte 9 / 8 = 1 under the mask 0x80 >> 1 = 0x40. 0x55 already has that bit, so
  // only the planes where 5 (binary 0101) has a zero change, from 0x55 to 0x15.
  SetDevicePixel(a, row.data(), 9, 5);
  // Bit 6 of byte 1: set in planes 0 and 2, clear in 1 and 3; the other bits kept.
  EXPECT_EQ(row, (std::vector<uint8_t>{0x55, 0x55, 0x55, 0x15, 0x55, 0x55, 0x55, 0x15}));
  EXPECT_EQ(GetDevicePixel(a, row.data(), 9), 5u);
}

TEST(DevicePixels, ValuesAndColoursByLayout) {
  DevicePixelAccess mono = Access(LAYOUT_1, 8, COLORKIND_MONO, 2);
  // Colours hold red in the low byte. On a mono device only full white becomes 1; one step less in
  // red already gives 0.
  EXPECT_EQ(ColorToDeviceValue(mono, 0xFFFFFE), 0u);  // (254, 255, 255)
  EXPECT_EQ(NearestDeviceColor(mono, 0xFFFFFE), 0u);
  EXPECT_EQ(ColorToDeviceValue(mono, 0xFFFFFF), 1u);
  EXPECT_EQ(DeviceValueToColor(mono, 1), 0xFFFFFFu);

  const DevicePixelAccess w15 = Access(LAYOUT_15, 4, COLORKIND_RGB16, -1);
  // Five bits are widened by a shift alone: 31 << 3 is 0xF8, so full white does not come back as
  // 0xFF.
  EXPECT_EQ(DeviceValueToColor(w15, 0x7FFF), 0xF8F8F8u);
  EXPECT_EQ(ColorToDeviceValue(w15, 0x0000FF), 0x001Fu);  // red in the low five bits
  const DevicePixelAccess w16 = Access(LAYOUT_16, 4, COLORKIND_RGB16, -1);
  // Red sits at the other end than in the 15-bit layout: 0xFF >> 3 = 0x1F, moved up by 11 bits.
  EXPECT_EQ(ColorToDeviceValue(w16, 0x0000FF), 0xF800u);
  EXPECT_EQ(ColorToDeviceValue(w16, 0x00FF00), 0x07E0u);
  EXPECT_EQ(DeviceValueToColor(w16, 0x07E0), 0x00FC00u);  // six bits of green
  // These components are multiples of 8, so cutting them to five or six bits loses nothing.
  EXPECT_EQ(DeviceValueToColor(w16, ColorToDeviceValue(w16, 0x10F8F8)), 0x10F8F8u);

  DevicePixelAccess indexed = Access(LAYOUT_8, 4, COLORKIND_TAKEN256, 3);
  indexed.colors[0] = 0x000000;
  indexed.colors[1] = 0x0000F0;
  indexed.colors[2] = 0xFF0000;
  indexed.colors[3] = 0x0000FF;  // beyond the count: never found
  EXPECT_EQ(ColorToDeviceValue(indexed, 0xFF0000), 2u);
  // The value lookup wants an exact match and falls back to 0, while the nearest colour is
  // searched by distance and finds entry 1.
  EXPECT_EQ(ColorToDeviceValue(indexed, 0x0000FF), 0u);
  EXPECT_EQ(NearestDeviceColor(indexed, 0x0000FF), 0x0000F0u);
  EXPECT_EQ(DeviceValueToColor(indexed, 1), 0x0000F0u);
}

TEST(DevicePixels, AnUnknownLayoutInstallsNothing) {
  // In turn: one plane of 3 bits, one of 17, six planes of 1 bit (0x601), and two of 32.
  for (uint16_t layout : {0, 0x103, 0x111, 0x201 + 0x100 * 4, 0x220}) {
    DevicePixelAccess a;
    EXPECT_EQ(BuildDevicePixelAccess(a, layout), 0) << layout;
    uint8_t row[8] = {0xFF, 0xFF};
    EXPECT_EQ(GetDevicePixel(a, row, 0), 0u);
    SetDevicePixel(a, row, 0, 0);
    EXPECT_EQ(row[0], 0xFF);
    EXPECT_EQ(ColorToDeviceValue(a, 0xFFFFFF), 0u);
    EXPECT_EQ(DeviceValueToColor(a, 1), 0u);
  }
}

TEST(DevicePixels, ComponentOrdersPlaceTheBytesAndReadThemBack) {
  const struct {
    // Each hex digit names the component of one byte, top byte first: 1 red, 2 green, 4 blue.
    // 0x142 thus packs 0x11, 0x33, 0x22. Codes that are no such order, 0x777 and 0, give the plain
    // order.
    uint16_t code;
    uint32_t packed;  // of red 0x11, green 0x22, blue 0x33
  } orders[] = {{0x421, 0x332211}, {0x124, 0x112233}, {0x142, 0x113322}, {0x214, 0x221133},
                {0x241, 0x223311}, {0x412, 0x331122}, {0x777, 0x332211}, {0, 0x332211}};
  for (uint16_t layout : {LAYOUT_24, LAYOUT_32, LAYOUT_3PLANES8}) {
    for (const auto& o : orders) {
      DevicePixelAccess a = Access(layout, 4, COLORKIND_RGB24, -1);
      SetDeviceColorOrder(a, o.code);
      EXPECT_EQ(ColorToDeviceValue(a, 0x332211), o.packed) << std::hex << o.code;
      EXPECT_EQ(DeviceValueToColor(a, o.packed), 0x332211u) << std::hex << o.code;
    }
  }
  // A kind that holds table indices keeps the plain order.
  DevicePixelAccess planes = Access(LAYOUT_8, 4, COLORKIND_TAKEN256, 256);
  planes.colors[7] = 0x332211;
  SetDeviceColorOrder(planes, 0x124);
  EXPECT_EQ(ColorToDeviceValue(planes, 0x332211), 7u);
}

}  // namespace
}  // namespace imaging
