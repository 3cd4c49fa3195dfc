// Packed DIBs in global blocks: their layout checked against their bytes, captured from
// device bitmaps, read into DIB images, and images of every kind turned into DIBs.
#include "imaging/packeddib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/bitmapref.h"
#include "graphics/tests/enginesession.h"
#include "imaging/frameimage.h"
#include "imaging/imagerefs.h"
#include "imaging/rasterrecord.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace imaging {
namespace {

// Builds packed DIBs byte by byte to check which layouts CheckPackedDib accepts and where it finds
// the colour table and the rows, then reads such blocks into DIB images and packs them again. The
// CaptureTest cases need the engine: they capture device bitmaps at several display depths,
// convert planar bitmaps, and turn each image kind into a DIB. Blocks are locked only while their
// bytes are looked at.
std::vector<uint8_t> Header(int32_t w, int32_t h, uint16_t bits, uint32_t used = 0,
                            uint32_t compression = 0, uint32_t sizeImage = 0) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = w;
  header.biHeight = h;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biClrUsed = used;
  header.biCompression = compression;
  header.biSizeImage = sizeImage;
  std::vector<uint8_t> bytes(sizeof header);
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

// Sizes follow from rows padded to four bytes and table entries of four bytes. At 8 bits a 4 x 2
// image has two rows of 4 bytes, 8 in all, behind 256 * 4 = 1024 bytes of table. The 1 x 1 image
// at 24 bits has 3 bytes padded to 4, and its three colours put the rows at 40 + 12 = 52.
TEST(PackedDib, TheLayoutIsCheckedAgainstTheBytes) {
  // The run-length cases sit on both sides of the limit. 16384 * 16384 bytes are exactly 256 MiB.
  // At 4 bits a row of 32767 pixels takes 16384 bytes, so 16384 rows reach the limit and 16385
  // pass it.
  const struct {
    const char* what;
    std::vector<uint8_t> header;
    size_t extra;  // bytes after the header
    bool valid;
    size_t bits;  // offset of the rows when valid
  } cases[] = {
      {"8 bits, whole table", Header(4, 2, 8), 1024 + 8, true, 40 + 1024},
      {"8 bits, 10 colours used", Header(4, 2, 8, 10), 40 + 8, true, 80},
      {"24 bits with a table of 3", Header(1, 1, 24, 3), 12 + 4, true, 52},
      {"one row missing", Header(4, 2, 8), 1024 + 4, false, 0},
      {"more colours than the bit count", Header(4, 2, 4, 17), 4096, false, 0},
      {"header only", Header(4, 2, 24), 0, false, 0},
      {"rows beyond 32 bits", Header(32767, 32767, 32), 64, false, 0},
      {"stated image size short", Header(4, 2, 24, 0, 0, 8), 64, false, 0},
      {"compressed without size", Header(4, 2, 8, 0, 1, 0), 2048, false, 0},
      {"compressed beyond the bytes", Header(4, 2, 8, 0, 1, 100), 1024 + 99, false, 0},
      {"run-length 4 on 8 bits", Header(4, 2, 8, 0, 2, 4), 1024 + 4, false, 0},
      // Run-length rows are held to the decoded size plain rows may have (256 MiB).
      {"run-length 8 decoding past the limit", Header(32767, 32767, 8, 0, 1, 4), 1024 + 4, false,
       0},
      {"run-length 8 decoding to the limit", Header(16384, 16384, 8, 0, 1, 4), 1024 + 4, true,
       40 + 1024},
      {"run-length 4 decoding past the limit", Header(32767, 16385, 4, 0, 2, 4), 64 + 4, false, 0},
      {"run-length 4 decoding to the limit", Header(32767, 16384, 4, 0, 2, 4), 64 + 4, true,
       40 + 64},
      {"no size", Header(0, 2, 8), 2048, false, 0},
  };
  for (const auto& c : cases) {
    // Everything after the header stays zero, since only the sizes matter here.
    std::vector<uint8_t> bytes(c.header.size() + c.extra);
    std::copy(c.header.begin(), c.header.end(), bytes.begin());
    const PackedDibLayout layout = CheckPackedDib(bytes.data(), bytes.size());
    EXPECT_EQ(layout.valid, c.valid) << c.what;
    if (c.valid) {
      EXPECT_EQ(layout.bitsOffset, c.bits) << c.what;
      EXPECT_EQ(GetPackedDibBits(bytes.data(), bytes.size()), bytes.data() + c.bits) << c.what;
      // These headers are all 40 bytes long, so the table starts at 40 even when it is short.
      EXPECT_EQ(GetDIBColorTable(bytes.data(), bytes.size()), bytes.data() + 40) << c.what;
    } else {
      // For a layout that is refused the rows are given as null, not as a guess at their place.
      EXPECT_EQ(GetPackedDibBits(bytes.data(), bytes.size()), nullptr) << c.what;
    }
  }
  // A null pointer is refused even though a size comes with it.
  EXPECT_FALSE(CheckPackedDib(nullptr, 100).valid);
}

TEST(PackedDib, ALongerHeaderCarriesItsTableBehindItsOwnSize) {
  std::vector<uint8_t> bytes = Header(4, 2, 8, 10);
  const struct {
    uint32_t headerSize;
    bool valid;
  } cases[] = {{108, true}, {124, true}, {39, false}, {12, false}};
  for (const auto& c : cases) {
    // Sets the low two bytes of biSize, lowest first; the upper two are zero already because the
    // size was 40.
    bytes[0] = uint8_t(c.headerSize);
    bytes[1] = uint8_t(c.headerSize >> 8);
    std::vector<uint8_t> block(bytes);
    // Room for the header, ten table entries of 4 bytes and two rows of 4: 108 + 40 + 8 = 156.
    // Taking at least 40 for the header means sizes 39 and 12 are refused for the size they state,
    // not for a block that is too short.
    block.resize(std::max<size_t>(c.headerSize, 40) + 40 + 8);
    const PackedDibLayout layout = CheckPackedDib(block.data(), block.size());
    EXPECT_EQ(layout.valid, c.valid) << c.headerSize;
    if (!c.valid) continue;
    EXPECT_EQ(layout.tableOffset, c.headerSize);
    EXPECT_EQ(layout.bitsOffset, c.headerSize + 40);
    // One byte fewer and the rows pass the end.
    EXPECT_FALSE(CheckPackedDib(block.data(), block.size() - 1).valid) << c.headerSize;
  }
  // A header size beyond the bytes.
  bytes[0] = 200;
  // 188 bytes in all, fewer than the 200 that the header alone claims.
  bytes.resize(40 + 40 + 8 + 100);
  EXPECT_FALSE(CheckPackedDib(bytes.data(), bytes.size()).valid);
}

TEST(PackedDib, AShortColourTableIsReadAsTheHeaderCountsIt) {
  // Two used colours of an 8-bit DIB, then rows of entry 1.
  std::vector<uint8_t> bytes = Header(4, 1, 8, 2);
  // Table entries are stored blue, green, red, reserved, so entry 1 is red 50, green 100, blue
  // 200.
  const uint8_t table[8] = {0, 0, 0, 0, 200, 100, 50, 0};
  bytes.insert(bytes.end(), table, table + 8);
  bytes.insert(bytes.end(), {1, 1, 1, 1});
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  std::unique_ptr<DibImage> dib = DibFromGlobalDib(block, true);
  ASSERT_NE(dib, nullptr);
  // The last pixel of the single row; every pixel in it holds index 1.
  const graphics::RgbColor c = graphics::ColorToRGB(dib->GetPixel({3, 0}));
  EXPECT_EQ(c.red, 50);
  EXPECT_EQ(c.green, 100);
  EXPECT_EQ(c.blue, 200);
  // Made into a device bitmap, its rows are found after the short table.
  {
    // The session lasts only for this block, as long as the device bitmap is needed.
    graphics::test::CEngineSession engine;
    std::unique_ptr<graphics::BitmapRef> ref = BitmapRefFromDibOnScreen(*dib);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(graphics::ColorToRGB(ref->GetPixel({3, 0})).green, 100);
  }
  // Packed again, the table is as short as before.
  HGLOBAL again = PackBitmapAsDib(false, *dib);
  ASSERT_NE(again, HGLOBAL(0));
  // 40 + 8 + 4 = 52 bytes. A full table would make it 40 + 1024 + 4 = 1068.
  EXPECT_EQ(GlobalSize(again), bytes.size());
  GlobalFree(again);
}

class CaptureTest : public graphics::test::EngineTest {
 protected:
  // The loop over depths ends at 1, so the depth is set to 32 for whatever runs next.
  void TearDown() override { testkit::SetDisplayDepth(32); }
};

TEST_F(CaptureTest, ADeviceBitmapIsCapturedInTheDevicesFormat) {
  for (int depth : {32, 8, 4, 1}) {
    testkit::SetDisplayDepth(depth);
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 7, 3);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    PatBlt(mem, 0, 0, 7, 3, WHITENESS);
    // The two left columns become black and the other five stay white, so pixels 0,1 and 6,1 tell
    // whether the capture kept left and right apart.
    PatBlt(mem, 0, 0, 2, 3, BLACKNESS);
    // Putting the old object back releases the bitmap from mem, so the capture works on a bitmap
    // that no device context has selected.
    SelectObject(mem, old);
    DeleteDC(mem);
    HGLOBAL block = CaptureDIB(bitmap, dc);
    ASSERT_NE(block, HGLOBAL(0)) << depth;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block));
    // Depths up to 8 are kept, while 32 is captured as 24 bits.
    EXPECT_EQ(header->biBitCount, depth > 8 ? 24 : depth) << depth;
    EXPECT_EQ(header->biWidth, 7);
    // Zero stands for the full table of the bit count, not for an empty one.
    EXPECT_EQ(header->biClrUsed, 0u);
    GlobalUnlock(block);
    std::unique_ptr<DibImage> dib = DibFromGlobalDib(block, true);
    ASSERT_NE(dib, nullptr) << depth;
    EXPECT_EQ(graphics::ColorToRGB(dib->GetPixel({0, 1})).red, 0) << depth;
    EXPECT_EQ(graphics::ColorToRGB(dib->GetPixel({6, 1})).red, 255) << depth;
    DeleteObject(bitmap);
    EXPECT_EQ(CaptureDIB(0, dc), HGLOBAL(0));
    DeleteDC(dc);
  }
}

TEST_F(CaptureTest, ABitmapConvertsToADibOfTheDepthItsPlanesAndBitsGive) {
  // Four planes of one bit give four bits; a count given stays.
  HBITMAP planar = CreateBitmap(9, 5, 4, 1, nullptr);
  ASSERT_TRUE(planar);
  SIZE old{};
  SetBitmapDimensionEx(planar, 90, 50, &old);  // 9 mm by 5 mm: 1000 pixels a metre
  const struct {
    uint16_t bits;
    uint16_t expected;
  } cases[] = {{0, 4}, {8, 8}, {24, 24}};
  for (const auto& c : cases) {
    HGLOBAL block = ConvertBitmapToDib(planar, 0, c.bits, 0);
    ASSERT_TRUE(block) << c.bits;
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    // The layout is checked while the block is locked, since p holds only until GlobalUnlock.
    const PackedDibLayout layout = CheckPackedDib(p, GlobalSize(block));
    EXPECT_TRUE(layout.valid) << c.bits;
    EXPECT_EQ(layout.header.biBitCount, c.expected);
    EXPECT_EQ(layout.header.biWidth, 9);
    EXPECT_EQ(layout.header.biXPelsPerMeter, 1000);
    EXPECT_EQ(layout.header.biYPelsPerMeter, 1000);
    GlobalUnlock(block);
    GlobalFree(block);
  }
  DeleteObject(planar);
  // No bitmap gives no block.
  EXPECT_EQ(ConvertBitmapToDib(0, 0, 0, 0), HGLOBAL(0));
  // Rows to be compressed are given half as much room again.
  EXPECT_EQ(DibImageBytes(9, 5, 4, 0), 40u);  // 36 bits a row take two words
  // 2 is run-length coding at 4 bits: the 40 bytes above and half as much again make 60.
  EXPECT_EQ(DibImageBytes(9, 5, 4, 2), 60u);
  // 10 pixels of 24 bits are 240 bits, or eight words of 4 bytes, so a row takes 32. Four rows
  // take 128, and half as much again gives 192.
  EXPECT_EQ(DibImageBytes(10, 4, 24, 1), 3u * 32 * 4 / 2);
}

TEST_F(CaptureTest, EveryImageKindTurnsIntoADib) {
  const graphics::ColorSpec orange = graphics::MakeRgbColor(255, 128, 0);
  DibImage dib;
  ASSERT_TRUE(InitDibImage(6, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, dib));
  dib.FillRect({0, 0, 6, 4}, orange);
  auto frame = std::make_unique<FrameImage>();
  ASSERT_TRUE(CreateFrameImage(3, 6, 4, 75, *frame));
  frame->FillRect({0, 0, 6, 4}, orange);
  auto raster = std::make_unique<RasterRecord>();
  // The raster record is made from the DIB filled above, so it already has the colour and needs no
  // fill of its own.
  ASSERT_TRUE(RasterRecordFromDibImage(dib, *raster));
  auto wrapper = std::make_unique<graphics::BitmapRef>();
  graphics::CreateBitmapRef(6, 4, 1, 32, nullptr, *wrapper);
  wrapper->FillRect({0, 0, 6, 4}, orange);
  std::vector<graphics::ImageRef> refs;
  // The DIB is copied so that the reference owns an image of its own; the other three are moved
  // in.
  refs.emplace_back(graphics::IMAGEKIND_DIB, std::make_unique<DibImage>(dib));
  refs.emplace_back(graphics::IMAGEKIND_FRAME, std::move(frame));
  refs.emplace_back(graphics::IMAGEKIND_RASTER, std::move(raster));
  refs.emplace_back(graphics::IMAGEKIND_GDIBITMAP, std::move(wrapper));
  for (const graphics::ImageRef& ref : refs) {
    std::unique_ptr<DibImage> made = ImageRefToDibImage(ref);
    ASSERT_NE(made, nullptr) << ref.kind;
    EXPECT_EQ(made->width, 6) << ref.kind;
    EXPECT_EQ(made->height, 4) << ref.kind;
    // Column 5, row 3 is the last pixel of the 6 x 4 image. Red 255, green 128 and blue 0 all
    // differ, so swapped channels would show.
    const graphics::RgbColor c = graphics::ColorToRGB(made->GetPixel({5, 3}));
    EXPECT_EQ(c.red, 255) << ref.kind;
    EXPECT_EQ(c.green, 128) << ref.kind;
    EXPECT_EQ(c.blue, 0) << ref.kind;
  }
  EXPECT_EQ(ImageRefToDibImage(graphics::ImageRef()), nullptr);
}

}  // namespace
}  // namespace imaging
