// The pixel routines of each depth type, the colour arithmetic and the byte primitives.
#include "imaging/pixelroutines.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "geometry/bounds.h"

namespace imaging {
namespace {

// Feeds small hand-built buffers to the frame run routines, the colour helpers and the byte and
// rectangle primitives, and compares the results with values worked out by hand. The tests share
// no state, and each builds the frames it needs, since a frame's type decides how many bytes a
// pixel takes and how a colour is stored. Output buffers for runs are larger than the run and
// prefilled with 0xEE, so a write past the end shows up as a changed byte.
TEST(PixelRoutines, RunsAreResampledAtPixelCentres) {
  const struct {
    int16_t type;
    int32_t size;  // bytes a pixel
  } types[] = {{FRAMETYPE_MONO, 1}, {FRAMETYPE_GREY, 1}, {FRAMETYPE_RGB, 3}, {FRAMETYPE_CMYK, 4}};
  // Positions are 16.16 fixed point and sampled at (k + 0.5) x step. At step 0x8000, pixel 1 falls
  // at 0xC000 and reads source 0, while pixel 2 falls at 0x14000 and reads source 1. The source
  // index is added to that.
  const struct {
    int32_t sourceIndex, first, end;
    uint32_t step;
    std::vector<int> expected;
  } cases[] = {
      {0, 0, 8, 0x8000, {0, 0, 1, 1, 2, 2, 3, 3}},  // 4 to 8
      {0, 0, 4, 0x20000, {1, 3, 5, 7}},             // 8 to 4
      {0, 2, 6, 0x8000, {1, 1, 2, 2}},              // from a later destination pixel
      {3, 0, 3, 0x10000, {3, 4, 5}},                // one to one, from a source index
      {2, 1, 3, 0x10000, {3, 4}},
  };
  for (const auto& t : types) {
    FramePtr f = CreateFrame(t.type, 8, 1, 0);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> source(size_t(16 * t.size));
    // Every byte of a pixel holds the pixel's index, so one expected list serves all pixel sizes.
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i / size_t(t.size));
    for (const auto& c : cases) {
      std::vector<uint8_t> out(size_t(16 * t.size), 0xEE);
      CallFramePixelRoutine(f.get(), source.data(), c.sourceIndex, out.data(), c.first, c.end,
                            c.step);
      // Output starts at the buffer's beginning even when the first destination pixel is not 0;
      // that number only shifts the sampling position.
      for (size_t k = 0; k < c.expected.size(); ++k)
        for (int32_t b = 0; b < t.size; ++b)
          EXPECT_EQ(out[k * size_t(t.size) + size_t(b)], c.expected[k]) << t.type << " " << k;
      EXPECT_EQ(out[c.expected.size() * size_t(t.size)], 0xEE);
    }
  }
  // A null frame does nothing.
  uint8_t out = 7;
  const uint8_t in = 1;
  CallFramePixelRoutine(nullptr, &in, 0, &out, 0, 1, 0x10000);
  EXPECT_EQ(out, 7);
}

TEST(PixelRoutines, RunsAreFilledByDepthType) {
  FramePtr indexed = CreateFrame(FRAMETYPE_INDEXED, 4, 1, 0);
  FrameColorTablePtr table = NewDefaultFrameColorTable();
  // The indexed frame needs its colour table before filling, because the fill turns the RGB colour
  // into an index.
  ASSERT_TRUE(indexed && table && SetFrameColorTable(indexed.get(), *table));
  const uint8_t colour[3] = {200, 100, 50};
  const struct {
    int16_t type;
    std::vector<uint8_t> expected;  // two pixels
  } rgbCases[] = {
      {FRAMETYPE_MONO, {125, 125}},  // the lightness: packs to a set bit
      {FRAMETYPE_GREY, {125, 125}},
      {FRAMETYPE_INDEXED, {4 * 36 + 2 * 6 + 1, 4 * 36 + 2 * 6 + 1}},
      {FRAMETYPE_RGB, {200, 100, 50, 200, 100, 50}},
      {FRAMETYPE_CMYK, {55, 155, 205, 0, 55, 155, 205, 0}},
  };
  for (const auto& c : rgbCases) {
    // The prepared indexed frame is moved out here, so the table can hold only one indexed row; a
    // second would get an empty pointer.
    FramePtr f = c.type == FRAMETYPE_INDEXED ? std::move(indexed) : CreateFrame(c.type, 4, 1, 0);
    std::vector<uint8_t> out(c.expected.size() + 1, 0xEE);
    FillFrameRunRgb(f.get(), colour, out.data(), 2);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), c.expected) << c.type;
    EXPECT_EQ(out.back(), 0xEE);
  }
  // Values are stored low byte first and cut to the pixel size, so grey keeps only 0x34 of 0x1234.
  // Monochrome output here is packed eight pixels to a byte, unlike the RGB fill above, and 9
  // pixels set two whole bytes.
  const struct {
    int16_t type;
    uint32_t value;
    int32_t count;
    std::vector<uint8_t> expected;
  } valueCases[] = {
      {FRAMETYPE_MONO, 1, 9, {255, 255}},  // a packed run of 9 pixels
      {FRAMETYPE_MONO, 0, 8, {0}},
      {FRAMETYPE_GREY, 0x1234, 3, {0x34, 0x34, 0x34}},
      {FRAMETYPE_RGB, 0x030201, 2, {1, 2, 3, 1, 2, 3}},
      {FRAMETYPE_CMYK, 0x04030201, 1, {1, 2, 3, 4}},
  };
  for (const auto& c : valueCases) {
    FramePtr f = CreateFrame(c.type, 16, 1, 0);
    std::vector<uint8_t> out(c.expected.size() + 1, 0xEE);
    FillFrameRunValue(f.get(), c.value, out.data(), c.count);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), c.expected) << c.type;
    EXPECT_EQ(out.back(), 0xEE);
  }
}

TEST(PixelRoutines, LightnessDistancesAndColourLists) {
  const uint8_t rgb[3] = {200, 100, 50};
  // Lightness is the mean of the largest and smallest components: (200 + 50) / 2 = 125.
  EXPECT_EQ(GetRgbLightness(rgb), 125);
  const struct {
    uint8_t pixel[4];
    uint8_t lightness;
  } cmyk[] = {{{0, 0, 0, 255}, 0},
              {{0, 0, 0, 0}, 255},
              {{255, 0, 0, 0}, 127},
              {{0, 0, 0, 128}, 127},  // 255 - 255 x 128 / 255
              {{55, 155, 205, 0}, 125}};
  for (const auto& c : cmyk) EXPECT_EQ(GetCmykPixelLightness(c.pixel), c.lightness);
  EXPECT_EQ(ColorDistanceSquared(0xFF000000u | 0x030201, 0x000000), 1u + 4u + 9u);
  EXPECT_EQ(ColorDistanceSquared(0xFFFFFF, 0x000000), 3u * 255 * 255);
  // Later entries win ties; an exact match ends the search.
  const uint32_t list[] = {0x000000, 0x0A0A0A, 0x0A0A0A};
  // Both 0x0A0A0A entries are at distance 3 and black is at 243, so the later of the two is
  // returned.
  EXPECT_EQ(FindNearestColorEntry(0x090909, list, 3), 2);
  EXPECT_EQ(FindNearestColorEntry(0x0A0A0A, list, 3), 1);
  EXPECT_EQ(FindNearestColorEntry(0x0A0A0A | 0x77000000u, list, 3), 1);  // high byte ignored
  EXPECT_EQ(FindNearestColorEntry(0x0A0A0A, list, 0), 0);
  const uint32_t exact[] = {5, 7, 0x01000007, 7};
  EXPECT_EQ(FindColorEntry(7, exact, 4), 1);
  // Unlike the nearest search, this lookup compares the high byte too, which keeps entry 2
  // distinct from the 7s.
  EXPECT_EQ(FindColorEntry(0x01000007, exact, 4), 2);
  // A miss returns 0, the same result as a match on the first entry.
  EXPECT_EQ(FindColorEntry(9, exact, 4), 0);
}

TEST(PixelRoutines, BytePrimitives) {
  // A move onto itself 10 bytes up, across 64 KB, copies backward and keeps every byte.
  std::vector<uint8_t> huge(70010);
  // The i / 256 term makes neighbouring 256-byte blocks differ, which i * 7 alone would not.
  for (size_t i = 0; i < 70000; ++i) huge[i] = uint8_t(i * 7 + i / 256);
  const std::vector<uint8_t> before(huge.begin(), huge.begin() + 70000);
  HugeMove(70000, huge.data(), huge.data() + 10);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), huge.begin() + 10));
  HugeMove(70000, huge.data() + 10, huge.data());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), huge.begin()));
  HugeMove(0, nullptr, nullptr);

  uint8_t bytes[4] = {0x00, 0xFF, 0x0F, 0x5A};
  InvertHugeBytes(bytes, 3);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0xFF, 0, 0xF0, 0x5A}));
  uint8_t triplets[10] = {};
  // The 16-bit argument supplies the first two bytes, low byte first, and the last argument the
  // third.
  FillRgbTriplets(triplets, 3, 0x0201, 3);
  EXPECT_EQ(std::vector<uint8_t>(triplets, triplets + 10),
            (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 0}));
  FillRgbTriplets(triplets, 0, 0xFFFF, 0xFF);
  EXPECT_EQ(triplets[0], 1);

  // Each edge is clamped on its own and the rectangle is not reordered: bottom goes from -1 to 0
  // and stays above top at 3.
  RECT r = {-5, 3, 900, -1};
  geometry::ClampRect(&r, 0, 0, 99, 49);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 99);
  EXPECT_EQ(r.bottom, 0);
  geometry::BoundsL b = {-70000, 10, 5, 80000};
  geometry::ClampRect(&b, -10, 0, 10, 100);
  EXPECT_EQ(b.left, -10);
  EXPECT_EQ(b.bottom, 100);
  EXPECT_EQ(b.right, 5);
}

}  // namespace
}  // namespace imaging
