// Screen bitmaps of images: the three converters' pixels against the threshold matrix, the
// choice of converter by depth, the refusal of DIBs that do not check, and the screen form
// of image references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/ditherbrush.h"
#include "graphics/tests/enginesession.h"
#include "imaging/devicebitmap.h"
#include "platform/testkit/testkit.h"
#include "win/user.h"

namespace imaging {
namespace {

// Runs one-colour DIBs built in memory through the screen bitmap converters and compares the
// result, pixel by pixel, with a value computed from the dither threshold at the same place.
// OneColorDib makes the input, CheckPackedDib gives its layout, and the converter both returns a
// bitmap and rewrites the DIB's rows, so the pixels are mostly read from the buffer and each
// conversion needs a fresh DIB. The later tests go through MakeDisplayBitmap and SetScreenImage,
// where the display depth decides the outcome. The side equals the period of the matrix, so one
// bitmap meets each matrix position once.
constexpr int32_t kSide = 8;

// A packed DIB of kSide x kSide pixels of one colour: 24 bits, or 8 bits whose pixels all
// use one entry (0 unless asked) of a table of the given length whose entry 0 is the colour.
std::vector<uint8_t> OneColorDib(uint16_t bits, uint8_t r, uint8_t g, uint8_t b,
                                 uint32_t tableEntries = 1, uint8_t index = 0) {
  const uint32_t colors = bits == 8 ? tableEntries : 0;
  // Rows are rounded up to 4 bytes: 24 bits give (192 + 31) / 32 * 4 = 24 and 8 bits give (64 +
  // 31) / 32 * 4 = 8. Neither has padding, so the tests index rows by 24 * y and 8 * y.
  const size_t stride = size_t((bits * kSide + 31) / 32 * 4);
  std::vector<uint8_t> dib(40 + 4 * colors + stride * kSide, 0);
  // At 8 bits a zero biClrUsed would mean a full table of 256 entries, so a short table has to
  // give its length.
  BITMAPINFOHEADER h{40, kSide, kSide, 1, bits, BI_RGB, 0, 0, 0, colors, 0};
  std::memcpy(dib.data(), &h, sizeof h);
  uint8_t* rows = dib.data() + 40 + 4 * colors;
  // Without a table the bytes at 40 already belong to the pixels, and the colour must not be
  // written there.
  if (bits == 8 && colors) {
    dib[40] = b;
    dib[41] = g;
    dib[42] = r;
  }
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      uint8_t* p = rows + stride * size_t(y);
      if (bits == 24) {
        p[3 * x] = b;
        p[3 * x + 1] = g;
        p[3 * x + 2] = r;
      } else {
        p[x] = index;
      }
    }
  }
  return dib;
}

// The masks wrap both coordinates into the 8 x 8 matrix, negative ones too: 12 & 7 is 4 and -1 & 7
// is 7. Callers can pass a place plus its origin unreduced.
uint8_t D(int32_t row, int32_t column) {
  return graphics::kOrderedDitherMatrix[(row & 7) * 8 + (column & 7)];
}

class ScreenBitmaps : public graphics::test::EngineTest {};

TEST_F(ScreenBitmaps, TheThresholdTakesItsRowFromTheColumnAndItsColumnFromTheStoredRow) {
  // The two parts differ so that a swap would show: at (0, 0) the threshold is entry 2 * 8 + 3 =
  // 19, and with the parts exchanged it would be 3 * 8 + 2 = 26.
  const DitherOrigin origin{2, 3};
  for (int32_t x = 0; x < 8; ++x)
    for (int32_t y = 0; y < 8; ++y)
      EXPECT_EQ(ScreenDitherThreshold(x, y, origin), D(x + 2, y + 3)) << x << "," << y;
  EXPECT_EQ(ScreenDitherThreshold(-1, -8, {}), D(7, 0));
}

// What one pixel of a uniform 24-bit image becomes on the cube, as a function of the
// threshold at its place.
struct CubeCase {
  const char* name;
  uint8_t r, g, b;
  uint8_t (*expected)(uint8_t t);
};

TEST_F(ScreenBitmaps, TwentyFourBitsBecomeCubeIndicesByTheThreshold) {
  // A cube index is 36 * red + 6 * green + blue with levels 0 to 5, so level 1 in each channel is
  // 43 and white is 215. Indices from 216 hold extra greys: 216 for 16, 217 for 32, 218 for 48. In
  // the last case red 96 is level 2 below threshold 32 and level 1 otherwise, giving 72 + 30 = 102
  // or 36 + 30 = 66.
  const CubeCase cases[] = {
      {"grey 64 is its cube entry", 64, 64, 64, [](uint8_t) -> uint8_t { return 43; }},
      {"grey 16 is the first extra grey", 16, 16, 16, [](uint8_t) -> uint8_t { return 216; }},
      {"grey 0 is black", 0, 0, 0, [](uint8_t) -> uint8_t { return 0; }},
      {"grey 255 is white", 255, 255, 255, [](uint8_t) -> uint8_t { return 215; }},
      {"grey 40 lies half way from 32 to 48", 40, 40, 40,
       [](uint8_t t) -> uint8_t { return t < 32 ? 218 : 217; }},
      {"full red is five reds", 255, 0, 0, [](uint8_t) -> uint8_t { return 180; }},
      {"red 1 rises only at threshold 0", 1, 0, 0,
       [](uint8_t t) -> uint8_t { return t == 0 ? 36 : 0; }},
      {"each channel steps on its own", 96, 255, 0,
       [](uint8_t t) -> uint8_t { return uint8_t((t < 32 ? 36 * 2 : 36) + 6 * 5); }},
  };
  testkit::CScopedDisplayDepth depth(8);
  HDC screen = GetDC(0);
  const DitherOrigin origin{5, 1};
  for (const CubeCase& c : cases) {
    std::vector<uint8_t> dib = OneColorDib(24, c.r, c.g, c.b);
    const PackedDibLayout layout = CheckPackedDib(dib.data(), dib.size());
    HBITMAP bitmap = DitherToCubePalette(dib.data(), layout, screen, origin);
    ASSERT_NE(bitmap, HBITMAP(0)) << c.name;
    // The indices were written over the rows, one byte a pixel, rows padded to 4 bytes.
    const uint8_t* rows = dib.data() + layout.bitsOffset;
    // Rows shrink from 24 bytes to 8, so the indices fill the first 64 of the 192 pixel bytes.
    // Here y counts stored rows, bottom row first.
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x)
        ASSERT_EQ(rows[8 * y + x], c.expected(D(x + 5, y + 1)))
            << c.name << " at " << x << "," << y;
    DeleteObject(bitmap);
  }
  ReleaseDC(0, screen);
}

// A grey is dithered as a whole between its neighbours among 0, 128, 192 and 255, and the cut is
// its position between them on a scale of 64: 100 * 64 / 128 = 50 for grey 100, and 32 for grey
// 160, half way from 128 to 192.
TEST_F(ScreenBitmaps, SixteenColoursReduceGreysInStepsAndChannelsToFullOrNothing) {
  // 24 bits stay 24 bits; each case gives the three bytes (blue, green, red) by threshold.
  const CubeCase cases[] = {
      {"grey 100 lies between 0 and 128", 100, 100, 100,
       [](uint8_t t) -> uint8_t { return t < 50 ? 128 : 0; }},
      {"grey 160 lies between 128 and 192", 160, 160, 160,
       [](uint8_t t) -> uint8_t { return t < 32 ? 192 : 128; }},
      {"grey 224 lies between 192 and 255", 224, 224, 224,
       [](uint8_t t) -> uint8_t { return t < 32 ? 255 : 192; }},
      {"grey 128 stays", 128, 128, 128, [](uint8_t) -> uint8_t { return 128; }},
  };
  testkit::CScopedDisplayDepth depth(4);
  HDC screen = GetDC(0);
  for (const CubeCase& c : cases) {
    std::vector<uint8_t> dib = OneColorDib(24, c.r, c.g, c.b);
    const PackedDibLayout layout = CheckPackedDib(dib.data(), dib.size());
    HBITMAP bitmap = DitherToSixteenColors(dib.data(), layout, screen, {});
    ASSERT_NE(bitmap, HBITMAP(0)) << c.name;
    DeleteObject(bitmap);
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        const uint8_t* p = dib.data() + layout.bitsOffset + 24 * y + 3 * x;
        const uint8_t want = c.expected(D(x, y));
        ASSERT_TRUE(p[0] == want && p[1] == want && p[2] == want)
            << c.name << " at " << x << "," << y;
      }
    }
  }
  // Green 128 becomes 0 or 255 here while grey 128 above stays 128, because a pixel with unequal
  // channels has each channel dithered separately.
  std::vector<uint8_t> colour = OneColorDib(24, 255, 128, 0);
  const PackedDibLayout layout = CheckPackedDib(colour.data(), colour.size());
  HBITMAP bitmap = DitherToSixteenColors(colour.data(), layout, screen, {});
  ASSERT_NE(bitmap, HBITMAP(0));
  DeleteObject(bitmap);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const uint8_t* p = colour.data() + layout.bitsOffset + 24 * y + 3 * x;
      EXPECT_EQ(p[2], 255) << "full red is always on";
      EXPECT_EQ(p[1], D(x, y) < 32 ? 255 : 0) << "green 128 is on below threshold 32";
      EXPECT_EQ(p[0], 0);
    }
  }
  ReleaseDC(0, screen);
}

// The expected bytes are indices: 0 is black, 7 white, 8 grey 128 and 9 grey 192, while colours
// add 1 for red, 2 for green and 4 for blue, so magenta is 5 and cyan 6. Grey 200 lies 8 of 63
// steps above 192, hence white below threshold 8.
TEST_F(ScreenBitmaps, EightBitColoursMapToTheTenEntryTable) {
  testkit::CScopedDisplayDepth depth(4);
  HDC screen = GetDC(0);
  const struct {
    const char* name;
    uint8_t r, g, b;
    // Two entries with pixel index 3 make the case outside the table. Entry 0 is white there, so
    // falling back to it would give 7 and not 0.
    uint32_t tableEntries;
    uint8_t index;
    uint8_t (*expected)(uint8_t t);
  } cases[] = {
      {"grey 100", 100, 100, 100, 1, 0, [](uint8_t t) -> uint8_t { return t < 50 ? 8 : 0; }},
      {"grey 200", 200, 200, 200, 1, 0, [](uint8_t t) -> uint8_t { return t < 8 ? 7 : 9; }},
      {"white", 255, 255, 255, 1, 0, [](uint8_t) -> uint8_t { return 7; }},
      {"magenta", 255, 0, 255, 1, 0, [](uint8_t) -> uint8_t { return 5; }},
      {"dark cyan", 0, 128, 128, 1, 0, [](uint8_t t) -> uint8_t { return t < 32 ? 6 : 0; }},
      {"an index past the table is black", 255, 255, 255, 2, 3,
       [](uint8_t) -> uint8_t { return 0; }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> dib = OneColorDib(8, c.r, c.g, c.b, c.tableEntries, c.index);
    const PackedDibLayout layout = CheckPackedDib(dib.data(), dib.size());
    ASSERT_TRUE(layout.valid) << c.name;
    HBITMAP bitmap = DitherIndexedToSixteenColors(dib.data(), layout, screen, {});
    ASSERT_NE(bitmap, HBITMAP(0)) << c.name;
    const uint8_t* rows = dib.data() + layout.bitsOffset;
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x)
        ASSERT_EQ(rows[8 * y + x], c.expected(D(x, y))) << c.name << " at " << x << "," << y;
    DeleteObject(bitmap);
  }
  // The bitmap shows the table's colours, whatever the DIB's own table held.
  std::vector<uint8_t> dib = OneColorDib(8, 255, 0, 255, 1);
  const PackedDibLayout layout = CheckPackedDib(dib.data(), dib.size());
  HBITMAP bitmap = DitherIndexedToSixteenColors(dib.data(), layout, screen, {});
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Full channels do not depend on the threshold, so one pixel is enough to check.
  EXPECT_EQ(GetPixel(memory, 3, 3), RGB(255, 0, 255));
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(0, screen);
}

TEST_F(ScreenBitmaps, TheDepthsChooseTheConverterAndOtherPairsFallBack) {
  const struct {
    int display;
    uint16_t bits;
    bool converted;
  } cases[] = {
      {8, 24, true}, {4, 24, true}, {4, 8, true}, {8, 8, false}, {32, 24, false}, {16, 24, false},
  };
  for (const auto& c : cases) {
    testkit::CScopedDisplayDepth depth(c.display);
    HDC screen = GetDC(0);
    std::vector<uint8_t> dib = OneColorDib(c.bits, 255, 0, 0);
    HBITMAP bitmap = MakeDisplayBitmap(dib.data(), dib.size(), screen);
    EXPECT_EQ(bitmap != 0, c.converted) << c.bits << " bits on " << c.display;
    if (bitmap) DeleteObject(bitmap);
    ReleaseDC(0, screen);
  }
}

TEST_F(ScreenBitmaps, DibsThatDoNotCheckAreRefused) {
  testkit::CScopedDisplayDepth depth(8);
  HDC screen = GetDC(0);
  // 24 bits on an 8-bit display is a pair that converts, so a null result in the loop comes from
  // the change made to the DIB.
  const std::vector<uint8_t> good = OneColorDib(24, 10, 20, 30);
  const struct {
    const char* name;
    // The changes patch header bytes by offset: 0 is biSize, 8 biHeight, 14 biBitCount and 16
    // biCompression. A height of 200 needs 200 * 24 = 4800 bytes where the block has 192.
    void (*change)(std::vector<uint8_t>& dib);
  } cases[] = {
      {"a core header", [](std::vector<uint8_t>& d) { d[0] = 12; }},
      {"16 bits", [](std::vector<uint8_t>& d) { d[14] = 16; }},
      {"rows cut short", [](std::vector<uint8_t>& d) { d.resize(d.size() - 1); }},
      {"a header cut short", [](std::vector<uint8_t>& d) { d.resize(30); }},
      {"more rows than the block holds", [](std::vector<uint8_t>& d) { d[8] = 200; }},
      {"compressed", [](std::vector<uint8_t>& d) { d[16] = BI_RLE8; }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> dib = good;
    c.change(dib);
    EXPECT_EQ(MakeDisplayBitmapPacked(dib.data(), dib.size(), screen, {}), HBITMAP(0)) << c.name;
  }
  std::vector<uint8_t> dib = good;
  EXPECT_EQ(MakeDisplayBitmap(nullptr, 0, screen), HBITMAP(0));
  EXPECT_EQ(MakeDisplayBitmap(dib.data(), dib.size(), 0), HBITMAP(0));
  ReleaseDC(0, screen);
}

TEST_F(ScreenBitmaps, ImagesGetTheirScreenFormAndATrueColourDisplayKeepsTheImage) {
  DibImage dib;
  ASSERT_TRUE(InitDibImage(6, 5, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, dib));
  dib.FillRect({0, 0, 6, 5}, graphics::MakeRgbColor(100, 100, 100));
  const graphics::ImageRef source(graphics::IMAGEKIND_DIB, dib.Clone());
  const struct {
    int display;
    uint32_t colours;  // the grey 100 as the screen form shows it
  } cases[] = {{4, 2}, {32, 1}};
  for (const auto& c : cases) {
    testkit::CScopedDisplayDepth depth(c.display);
    graphics::ImageRef target;
    ASSERT_EQ(SetScreenImage(target, source), 1) << c.display;
    EXPECT_EQ(target.kind, graphics::IMAGEKIND_GDIBITMAP);
    ASSERT_NE(target.image, nullptr);
    EXPECT_EQ(graphics::GetImageRefWidth(target), 6);
    std::vector<uint32_t> seen;
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 6; ++x) {
        const graphics::RgbColor p = graphics::ColorToRGB(target.image->GetPixel({x, y}));
        const uint32_t v = uint32_t(p.red) | uint32_t(p.green) << 8 | uint32_t(p.blue) << 16;
        // The number of distinct colours tells dithering from a plain copy without depending on
        // the origin of the pattern.
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
      }
    }
    EXPECT_EQ(seen.size(), c.colours) << c.display;
  }
  graphics::ImageRef kept(graphics::IMAGEKIND_DIB, dib.Clone());
  EXPECT_EQ(SetScreenImage(kept, graphics::ImageRef()), 0);
  EXPECT_EQ(kept.kind, graphics::IMAGEKIND_DIB) << "a failure leaves the target alone";
}

}  // namespace
}  // namespace imaging
