// Device bitmaps from packed DIBs: which depths dither, what the dither makes, the plain
// conversion, and the small callbacks of the image code.
#include "imaging/devicebitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "graphics/tests/enginesession.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace imaging {
namespace {

// A packed DIB of one colour: 24 bits, or 4 or 8 bits with the colour at entry 1.
std::vector<uint8_t> UniformDib(uint16_t bits, int32_t w, int32_t h, uint8_t r, uint8_t g,
                                uint8_t b) {
  const uint32_t colors = bits <= 8 ? (1u << bits) : 0;
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, so 16 bytes.
  const size_t stride = size_t((bits * w + 31) / 32 * 4);
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 4 * colors + stride * size_t(h), 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = w;
  header.biHeight = h;
  header.biPlanes = 1;
  header.biBitCount = bits;
  std::memcpy(dib.data(), &header, sizeof header);
  uint8_t* table = dib.data() + sizeof header;
  uint8_t* rows = table + 4 * colors;
  if (colors) {
    // Entry 1 starts at byte 4, as each entry takes four bytes in the order blue, green, red,
    // unused. Entry 0 stays black, so a reader that ignored the indices would show the wrong
    // colour.
    table[4] = b;
    table[5] = g;
    table[6] = r;
  }
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* row = rows + stride * size_t(y);
      if (bits == 24) {
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
      } else if (bits == 8) {
        row[x] = 1;
      } else {
        // Both nibbles hold index 1, so the two pixels that share the byte write the same value.
        row[x / 2] = 0x11;
      }
    }
  }
  return dib;
}

// The block is returned unlocked, and the caller frees it.
HGLOBAL BlockOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// The distinct colours of the bitmap's pixels.
size_t ColorsOf(HDC dc, HBITMAP bitmap, int32_t w, int32_t h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biBitCount = 24;
  std::vector<uint8_t> rows(size_t((24 * w + 31) / 32 * 4) * size_t(h));
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, UINT(h), rows.data(), &info, DIB_RGB_COLORS), h);
  std::set<uint32_t> seen;
  const size_t stride = size_t((24 * w + 31) / 32 * 4);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = rows.data() + stride * size_t(y) + 3 * size_t(x);
      // The three bytes are joined into one number so that equal pixels collapse in the set. The
      // padding at the end of a row is never reached, since x stops at the width.
      seen.insert(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
    }
  }
  return seen.size();
}

struct DepthCase {
  int display;
  uint16_t dibBits;
  bool dithers;
};

class DeviceBitmap : public testing::TestWithParam<DepthCase> {
 protected:
  // The display depth is shared by all tests, and an ASSERT can leave the body early, so the reset
  // to 32 bits belongs here.
  void TearDown() override { testkit::SetDisplayDepth(32); }
};

TEST_P(DeviceBitmap, OnlyTheDepthsWithADitherAreDithered) {
  const DepthCase& c = GetParam();
  testkit::SetDisplayDepth(c.display);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(dc, 0);
  ASSERT_EQ(DeviceColorDepth(dc), c.display);
  // A colour that lies on none of the devices' own colours.
  const std::vector<uint8_t> dib = UniformDib(c.dibBits, 16, 16, 100, 150, 200);
  HBITMAP dithered = DitherDibForDevice(dib.data(), dib.size(), dc, {3, 5});
  EXPECT_EQ(dithered != 0, c.dithers);
  if (dithered) {
    // The source has one colour, so a second colour in the result can only come from the dither; a
    // plain conversion maps equal pixels alike.
    EXPECT_GT(ColorsOf(dc, dithered, 16, 16), 1u);
    DeleteObject(dithered);
  }
  // Through the block: dithering asked for, and not.
  HGLOBAL block = BlockOf(dib);
  for (bool dither : {true, false}) {
    // Asking for a dither at a depth without one is no error: the plain conversion answers
    // instead. For an 8-bit DIB on an 8-bit display DitherDibForDevice gives 0, yet this call
    // still gives a bitmap, of one colour.
    HBITMAP bitmap = CreateDeviceBitmapFromDib(block, dc, {}, dither);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(ColorsOf(dc, bitmap, 16, 16) > 1, dither && c.dithers) << dither;
    DeleteObject(bitmap);
  }
  GlobalFree(block);
  DeleteDC(dc);
}

// The pairs that dither are 24 to 8, 24 to 4 and 8 to 4 bits. The others cover equal depths, a
// display deeper than the DIB, and a one-bit display, which is not dithered even from 24 bits.
INSTANTIATE_TEST_SUITE_P(Depths, DeviceBitmap,
                         testing::Values(DepthCase{8, 24, true}, DepthCase{4, 24, true},
                                         DepthCase{4, 8, true}, DepthCase{1, 24, false},
                                         DepthCase{32, 24, false}, DepthCase{8, 8, false},
                                         DepthCase{8, 4, false}, DepthCase{4, 4, false},
                                         DepthCase{1, 4, false}));

TEST(DeviceBitmapDither, TheOriginShiftsTheThresholdMatrix) {
  testkit::SetDisplayDepth(8);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  const std::vector<uint8_t> dib = UniformDib(24, 8, 8, 100, 150, 200);
  auto rowsOf = [&](DitherOrigin origin) {
    HBITMAP bitmap = DitherDib24To8(dib.data(), dib.size(), dc, origin);
    EXPECT_NE(bitmap, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biBitCount = 24;
    // Eight pixels of three bytes make 24 bytes, already a multiple of four, so the rows have no
    // padding and pixel (x, y) starts at 24 * y + 3 * x.
    std::vector<uint8_t> rows(24 * 8);
    GetDIBits(dc, bitmap, 0, 8, rows.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    return rows;
  };
  const std::vector<uint8_t> plain = rowsOf({0, 0});
  const std::vector<uint8_t> shifted = rowsOf({1, 0});
  // The source is uniform, so the two pictures can differ only through the origin.
  EXPECT_NE(plain, shifted);
  // Shifting by the matrix's whole width gives the same picture.
  EXPECT_EQ(rowsOf({8, 8}), plain);
  // Pixel (1, y) of the plain picture is pixel (0, y) of the one shifted by one.
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(std::memcmp(&plain[24 * y + 3], &shifted[24 * y], 3), 0) << y;
  DeleteDC(dc);
  testkit::SetDisplayDepth(32);
}

TEST(DeviceBitmapDither, DibsThatDoNotCheckMakeNoBitmap) {
  testkit::SetDisplayDepth(8);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<uint8_t> dib = UniformDib(24, 16, 16, 1, 2, 3);
  // Rows missing at the end, a null DIB, no DC, a header only.
  const std::vector<uint8_t> cut(dib.begin(), dib.end() - 1);
  EXPECT_EQ(DitherDibForDevice(cut.data(), cut.size(), dc, {}), HBITMAP(0));
  EXPECT_EQ(DitherDibForDevice(nullptr, 0, dc, {}), HBITMAP(0));
  EXPECT_EQ(DitherDibForDevice(dib.data(), dib.size(), 0, {}), HBITMAP(0));
  // The pointer still leads to a complete DIB, so only the stated size of 20, less than the
  // 40-byte header, can cause the refusal.
  EXPECT_EQ(DitherDibForDevice(dib.data(), 20, dc, {}), HBITMAP(0));
  HGLOBAL block = BlockOf(cut);
  // The plain conversion does not step in for a damaged DIB as it does for a depth without a
  // dither.
  EXPECT_EQ(CreateDeviceBitmapFromDib(block, dc, {}, true), HBITMAP(0));
  GlobalFree(block);
  DeleteDC(dc);
  testkit::SetDisplayDepth(32);
}

class DibImageBitmaps : public graphics::test::EngineTest {};

TEST_F(DibImageBitmaps, AnImageBecomesAnOwningWrapperOfADeviceBitmap) {
  DibImage dib;
  ASSERT_TRUE(InitDibImage(5, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, dib));
  dib.FillRect({0, 0, 5, 4}, graphics::MakeRgbColor(0, 255, 0));
  HDC screen = GetDC(0);
  std::unique_ptr<graphics::BitmapRef> ref = DibImageToBitmapRef(dib, screen, true);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->owned, 1);
  EXPECT_EQ(ref->width, 5);
  const graphics::RgbColor c = graphics::ColorToRGB(ref->GetPixel({2, 2}));
  EXPECT_EQ(c.green, 255);
  // An image without pixels gives a null pointer, not a wrapper around no bitmap.
  EXPECT_EQ(DibImageToBitmapRef(DibImage(), screen, true), nullptr);
  ReleaseDC(0, screen);
}

TEST(ColorUsage, TheMostUsedColoursSortFirst) {
  const struct {
    int32_t a, b;
    // The result is 1 when a has the smaller count, which puts larger counts first. The last case
    // rules out comparing by 32-bit subtraction: INT32_MAX - INT32_MIN is 4294967295, which does
    // not fit.
    int16_t result;
  } cases[] = {{10, 20, 1}, {20, 10, -1}, {7, 7, 0}, {-1, 1, 1}, {INT32_MIN, INT32_MAX, 1}};
  for (const auto& c : cases) {
    ColorUsage a, b;
    a.count = c.a;
    b.count = c.b;
    EXPECT_EQ(CompareColorUsage(a, b), c.result) << c.a << " " << c.b;
  }
}

TEST(PhotoCd, TheImportCallbackAnswersByTheFirstArgumentsLowByte) {
  // The low byte 0x41 gives 0 whatever the high byte and the other arguments hold; 0x42 gives 1.
  EXPECT_EQ(PhotoCdCallback(0x0141, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(PhotoCdCallback(0x0142, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(PhotoCdCallback(0x0041, 9, 9, 9, 9, 9, 9), 0);
}

}  // namespace
}  // namespace imaging
