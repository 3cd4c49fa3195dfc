// Device bitmaps (VBMs): their strips, colour tables, rows and pixels, the conversion of
// packed DIBs with their run-length encodings, the device information and the display probe.
#include "imaging/vbm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/winrecords.h"
#include "imaging/packeddib.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace imaging {
namespace {

// The display probe is settled for each test: WIN.INI's section holds the layout, so that
// creating a VBM does not touch the screen unless the test asks for it.
class Vbm : public testing::Test {
 protected:
  // The section is emptied first so that no leftover key survives, then filled: 1057 is 0x421, the
  // layout in the form GetDevicePColor returns. The reset comes last, because a layout already
  // remembered would otherwise be used in place of these settings.
  void SetUp() override {
    WriteProfileString("dedoza", nullptr, nullptr);
    WriteProfileString("dedoza", "DisplayPColor", "1057");
    WriteProfileString("dedoza", "Is15BitDevice", "0");
    ResetDisplayColorProbe();
  }
  void TearDown() override {
    WriteProfileString("dedoza", nullptr, nullptr);
    ResetDisplayColorProbe();
    // A test that ends early on a failed assertion may leave an injected fault armed, and the next
    // test would then meet it.
    platform::ClearFaults();
  }
};

// Frees the VBM at the end of the scope.
struct Owned {
  DeviceBitmap vbm;
  explicit Owned(DeviceBitmap v) : vbm(v) {}
  // Tests create VBMs that are expected to be refused nowhere through this type, but a null handle
  // is accepted by FreeVbm as well.
  ~Owned() { FreeVbm(vbm); }
};

TEST_F(Vbm, StripsColoursAndKindsFollowTheFormat) {
  // Each plane's row is rounded up to 2 bytes: 17 pixels of 1 bit need 3 bytes, stored as 4, and
  // four planes make 16. Strips hold whole rows: at 6000 bytes a row, five rows fill a strip of
  // 30000 bytes and 1000 rows need 200 strips. A row as long as 65528 bytes gets a strip to
  // itself. Formats of more than 8 bits in total have no colour table and report -1 colours.
  const struct {
    uint8_t planes, bits;
    uint16_t width, height;
    int32_t rowBytes, rowsPerStrip, strips, stripBytes, colors, kind;
  } cases[] = {
      {1, 1, 100, 1000, 14, 1000, 1, 14000, 2, COLORKIND_MONO},
      {1, 24, 2000, 1000, 6000, 5, 200, 30000, -1, COLORKIND_RGB24},
      {3, 8, 10, 10, 30, 10, 1, 300, -1, COLORKIND_RGB24},
      {1, 32, 16382, 2, 65528, 1, 2, 65528, -1, COLORKIND_RGB24},
      {1, 8, 32768, 3, 32768, 1, 3, 32768, 256, COLORKIND_GREY256},
      {4, 1, 17, 3, 16, 3, 1, 48, 16, COLORKIND_GREY16},
      {1, 4, 3, 3, 2, 3, 1, 6, 16, COLORKIND_GREY16},
      {3, 1, 8, 1, 6, 1, 1, 6, 8, COLORKIND_PLANES8},
      {1, 16, 5, 4, 10, 4, 1, 40, -1, COLORKIND_RGB16},
      {1, 2, 9, 1, 4, 1, 1, 4, 4, COLORKIND_GREY4},
      {2, 1, 9, 1, 4, 1, 1, 4, 4, COLORKIND_GREY4},
      {8, 1, 16, 1, 16, 1, 1, 16, 256, COLORKIND_GREY256},
  };
  for (const auto& c : cases) {
    Owned v(CreateVbmSized(c.width, c.height, c.planes, c.bits, GMEM_MOVEABLE));
    ASSERT_NE(v.vbm, 0) << int(c.planes) << "," << int(c.bits);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_ROW_BYTES), c.rowBytes);
    // The planes of one row lie next to each other, so the distance between planes is the row
    // length divided by their number.
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_PLANE_STRIDE), c.rowBytes / c.planes);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_ROWS_PER_STRIP), c.rowsPerStrip);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_STRIP_COUNT), c.strips);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_STRIP_BYTES), c.stripBytes);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_TOTAL_BYTES), c.strips * c.stripBytes);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_COLOR_COUNT), c.colors);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_COLOR_KIND), c.kind);
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_FORMAT), c.planes * 256 + c.bits);
    // GMEM_ZEROINIT is added to the flags the caller gave, which is why fresh VBMs can be expected
    // to hold zeros.
    EXPECT_EQ(GetVbmInfo(v.vbm, VBMINFO_FLAGS), GMEM_MOVEABLE | GMEM_ZEROINIT);
    // Selectors 0 and 15 name no information and answer 0, the same value a null handle gives.
    EXPECT_EQ(GetVbmInfo(v.vbm, 0), 0);
    EXPECT_EQ(GetVbmInfo(v.vbm, 15), 0);
    VbmBitmapHeader bm;
    ASSERT_TRUE(GetVbmBitmapHeader(v.vbm, bm));
    EXPECT_EQ(bm.width, c.width);
    EXPECT_EQ(bm.height, c.height);
    EXPECT_EQ(bm.totalBytes, uint32_t(c.strips * c.stripBytes));
    // The last row lies in the last strip, inside its bytes.
    uint8_t* last = LockVbmRow(v.vbm, c.height - 1);
    ASSERT_NE(last, nullptr);
    std::memset(last, 0xA5, size_t(c.rowBytes));
    EXPECT_EQ(UnlockVbmRow(v.vbm, c.height - 1), 1);
  }
}

TEST_F(Vbm, SizesAndFormatsWithoutPixelRoutinesAreRefused) {
  const struct {
    uint16_t width, height;
    uint8_t planes, bits;
  } refused[] = {{16383, 1, 1, 32},  // a row of 65532 bytes does not fit the 16-bit sizes
                 {0, 4, 1, 8},      {4, 0, 1, 8}, {4, 4, 0, 8}, {4, 4, 1, 0},
                 {4, 4, 1, 3},      {4, 4, 2, 2}, {4, 4, 3, 4}, {4, 4, 1, 15}};
  for (const auto& r : refused)
    EXPECT_EQ(CreateVbmSized(r.width, r.height, r.planes, r.bits, GMEM_MOVEABLE), 0)
        << r.width << " " << int(r.planes) << "," << int(r.bits);
  // Every failed allocation along the way leaves nothing behind.
  for (int n = 1; n <= 4; ++n) {
    // With n the failure moves one allocation further, so n - 1 allocations have succeeded and
    // must be given back. The 20 rows at five a strip need four strips, which leaves room for a
    // failure in the middle of them.
    platform::FailNth(platform::FAULT_GLOBAL_ALLOC, n);
    EXPECT_EQ(CreateVbmSized(2000, 20, 1, 24, GMEM_MOVEABLE), 0) << n;
    platform::ClearFaults();
  }
}

TEST_F(Vbm, ColourTablesStartAsDefaultsAndBecomeTheCallers) {
  Owned grey4(CreateVbmSized(4, 1, 1, 2, GMEM_MOVEABLE));
  uint32_t table[256] = {};
  ASSERT_EQ(GetVbmColors(grey4.vbm, 0, 4, table), 4);
  EXPECT_EQ(std::vector<uint32_t>(table, table + 4),
            (std::vector<uint32_t>{0, 0x555555, 0xAAAAAA, 0xFFFFFF}));
  // The range 1 to 4 passes the last entry, 3, and the whole request is refused; no partial count
  // is returned.
  EXPECT_EQ(GetVbmColors(grey4.vbm, 1, 4, table), 0) << "past the colour count";
  const uint32_t mine[2] = {0x0000FF, 0x00FF00};
  EXPECT_EQ(SetVbmColors(grey4.vbm, 3, 2, mine), 0);
  EXPECT_EQ(GetVbmInfo(grey4.vbm, VBMINFO_COLOR_KIND), COLORKIND_GREY4);
  // Replacing part of the table is enough to turn the kind from default greys to a table taken
  // from the caller. The refused call before it must leave the kind as it was.
  EXPECT_EQ(SetVbmColors(grey4.vbm, 2, 2, mine), 2);
  EXPECT_EQ(GetVbmInfo(grey4.vbm, VBMINFO_COLOR_KIND), COLORKIND_TAKEN4);
  EXPECT_EQ(GetVbmPixel(grey4.vbm, 0, 0), 0);
  // The colour is looked up in the table, where green is now entry 3, so reading the pixel back
  // gives exactly green.
  EXPECT_EQ(SetVbmPixel(grey4.vbm, 1, 0, 0x00FF00), 1);
  EXPECT_EQ(GetVbmPixel(grey4.vbm, 1, 0), 0x00FF00);

  Owned corners(CreateVbmSized(8, 1, 3, 1, GMEM_MOVEABLE));
  ASSERT_EQ(GetVbmColors(corners.vbm, 0, 8, table), 8);
  // The bits of an index are the channels: 1 is red, 2 green and 4 blue. Entry 6 is therefore
  // green with blue, 0xFFFF00 with red in the lowest byte.
  EXPECT_EQ(table[1], 0x0000FFu);
  EXPECT_EQ(table[6], 0xFFFF00u);
  EXPECT_EQ(table[7], 0xFFFFFFu);
  Owned rgb(CreateVbmSized(8, 1, 1, 24, GMEM_MOVEABLE));
  EXPECT_EQ(GetVbmColors(rgb.vbm, 0, 1, table), 0);
  EXPECT_EQ(SetVbmColors(rgb.vbm, 0, 1, mine), 0);

  // A table copied from another VBM.
  Owned grey16(CreateVbmSized(4, 1, 1, 4, GMEM_MOVEABLE));
  Owned target(CreateVbmSized(4, 1, 1, 4, GMEM_MOVEABLE));
  // One changed entry marks the source table, so that the copy can be told from the default greys
  // the target started with.
  SetVbmColors(grey16.vbm, 5, 1, mine);
  EXPECT_TRUE(CopyVbmColors(target.vbm, grey16.vbm, 0));
  ASSERT_EQ(GetVbmColors(target.vbm, 5, 1, table), 1);
  EXPECT_EQ(table[0], 0x0000FFu);
  EXPECT_FALSE(CopyVbmColors(rgb.vbm, grey16.vbm, 0)) << "no table to take it";
  EXPECT_FALSE(CopyVbmColors(grey4.vbm, grey16.vbm, 0)) << "too many colours";
}

TEST_F(Vbm, RowsBytesAndPixelsCrossStrips) {
  Owned v(CreateVbmSized(2000, 12, 1, 24, GMEM_MOVEABLE));  // 5 rows a strip
  ASSERT_EQ(GetVbmInfo(v.vbm, VBMINFO_STRIP_COUNT), 3);
  std::vector<uint8_t> rows(6000 * 12);
  // The pattern repeats after 1280 bytes, which does not divide the 6000 bytes of a row, and the
  // twelve rows all differ. A row stored in or read from the wrong place is thus noticed.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7 / 5);
  // A buffer one byte too short is refused as a whole and reports 0 bytes.
  EXPECT_EQ(WriteVbmRows(v.vbm, 0, 12, rows.data(), uint32_t(rows.size()) - 1), 0u);
  EXPECT_EQ(WriteVbmRows(v.vbm, 0, 12, rows.data(), uint32_t(rows.size())), rows.size());
  std::vector<uint8_t> back(rows.size());
  EXPECT_EQ(ReadVbmRows(v.vbm, 0, 12, back.data(), uint32_t(back.size())), back.size());
  EXPECT_EQ(back, rows);
  // Rows past the end stop the move.
  EXPECT_EQ(ReadVbmRows(v.vbm, 10, 5, back.data(), uint32_t(back.size())), 12000u);
  // A flat run of bytes over a strip boundary.
  std::vector<uint8_t> run(40, 0xEE);
  // Offset 29980 leaves 20 bytes in the first strip and puts 20 into the second. They are the end
  // of row 4 and the start of row 5, whose neighbouring bytes are checked below to be untouched.
  EXPECT_EQ(WriteVbmBytes(v.vbm, 30000 - 20, run.data(), 40), 40u);
  // The strips have the same size even though the last one needs just two rows, so the flat space
  // ends at 3 * 30000 = 90000 and 10 of the 40 bytes fit.
  EXPECT_EQ(WriteVbmBytes(v.vbm, 90000 - 10, run.data(), 40), 10u) << "the last strip ends";
  uint8_t* r4 = LockVbmRow(v.vbm, 4);
  uint8_t* r5 = LockVbmRow(v.vbm, 5);
  ASSERT_TRUE(r4 && r5);
  EXPECT_EQ(r4[5999], 0xEE);
  EXPECT_EQ(r4[5979], rows[4 * 6000 + 5979]);
  EXPECT_EQ(r5[19], 0xEE);
  EXPECT_EQ(r5[20], rows[5 * 6000 + 20]);
  UnlockVbmRow(v.vbm, 4);
  UnlockVbmRow(v.vbm, 5);
  // Pixels hold red in their first byte.
  EXPECT_EQ(SetVbmPixel(v.vbm, 1999, 11, 0x112233), 1);
  EXPECT_EQ(GetVbmPixel(v.vbm, 1999, 11), 0x112233);
  // These points lie one step beyond each of the four edges.
  for (auto [x, y] : {std::pair{2000, 0}, {-1, 0}, {0, 12}, {0, -1}}) {
    EXPECT_EQ(GetVbmPixel(v.vbm, x, y), -1);
    EXPECT_EQ(SetVbmPixel(v.vbm, x, y, 0), -1);
  }
  EXPECT_EQ(LockVbmRow(v.vbm, 12), nullptr);
  EXPECT_EQ(UnlockVbmRow(v.vbm, 12), -1);

  Owned copy(CopyVbm(v.vbm, GMEM_MOVEABLE));
  ASSERT_NE(copy.vbm, 0);
  std::vector<uint8_t> copied(rows.size());
  EXPECT_EQ(ReadVbmRows(copy.vbm, 0, 12, copied.data(), uint32_t(copied.size())), copied.size());
  // The VBM was changed by the byte runs and the pixel after back was filled, so it has to be read
  // again before the comparison.
  ReadVbmRows(v.vbm, 0, 12, back.data(), uint32_t(back.size()));
  EXPECT_EQ(copied, back);
  FillVbm(copy.vbm, 0x3C);
  EXPECT_EQ(GetVbmPixel(copy.vbm, 7, 9), 0x3C3C3C);
  EXPECT_EQ(GetVbmPixel(v.vbm, 1999, 11), 0x112233) << "the copy is its own";

  // Null handles answer their failure values.
  EXPECT_EQ(GetVbmInfo(0, VBMINFO_WIDTH), 0);
  EXPECT_EQ(LockVbmRow(0, 0), nullptr);
  EXPECT_EQ(GetVbmPixel(0, 0, 0), -1);
  EXPECT_EQ(CopyVbm(0, GMEM_MOVEABLE), 0);
  FreeVbm(0);
}

TEST_F(Vbm, PrimaryPixelsAreTheDeviceValuesOfTheNearestColours) {
  Owned mono(CreateVbmSized(8, 1, 1, 1, GMEM_MOVEABLE));
  uint32_t p[8];
  ASSERT_TRUE(GetVbmPrimaryPixels(mono.vbm, p));
  // The eight colours are numbered like the corner table, from black at 0 to white at 7. On a
  // monochrome VBM each of the others, yellow and cyan included, is given the value 0.
  EXPECT_EQ(std::vector<uint32_t>(p, p + 8), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 1}));
  Owned corners(CreateVbmSized(8, 1, 3, 1, GMEM_MOVEABLE));
  ASSERT_TRUE(GetVbmPrimaryPixels(corners.vbm, p));
  EXPECT_EQ(std::vector<uint32_t>(p, p + 8), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  Owned rgb(CreateVbmSized(8, 1, 1, 24, GMEM_MOVEABLE));
  ASSERT_TRUE(GetVbmPrimaryPixels(rgb.vbm, p));
  // Without a colour table the device value is the colour itself, red in the lowest byte.
  EXPECT_EQ(p[1], 0x0000FFu);
  EXPECT_EQ(p[4], 0xFF0000u);
}

// A packed DIB of the header fields, the table and the rows as given.
std::vector<uint8_t> PackedDib(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                               const std::vector<uint32_t>& table,
                               const std::vector<uint8_t>& rows) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biCompression = compression;
  // An uncompressed DIB may leave biSizeImage at 0, since its size follows from the dimensions,
  // but the length of run-length data cannot be computed and has to be stated.
  h.biSizeImage = compression ? uint32_t(rows.size()) : 0;
  h.biClrUsed = uint32_t(table.size());
  std::vector<uint8_t> out(40 + 4 * table.size());
  foundation::WriteBitmapInfoHeader(h, out.data());
  for (size_t i = 0; i < table.size(); ++i) {
    // The caller's colours have red in the lowest byte while a DIB table begins with blue, so
    // 0x0000FF is written as the bytes 0, 0, 255. The fourth byte keeps the zero of the vector.
    out[40 + 4 * i] = uint8_t(table[i] >> 16);  // blue, green, red
    out[41 + 4 * i] = uint8_t(table[i] >> 8);
    out[42 + 4 * i] = uint8_t(table[i]);
  }
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

TEST_F(Vbm, DibsBecomeVbmsTopRowFirstAndAreLeftUnchanged) {
  // 24 bits, 2 x 2: bottom row first, blue, green, red.
  const std::vector<uint8_t> rows = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0,
                                     0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0};
  // Two pixels take 6 bytes, padded to 8. The first stored row is the bottom one, so 33 22 11
  // reappears as 0x332211 at (0, 1), and 99 88 77 as 0x998877 at (0, 0).
  const std::vector<uint8_t> dib = PackedDib(2, 2, 24, 0, {}, rows);
  const std::vector<uint8_t> before = dib;
  Owned v(CreateBitmapFromDib(2, 2, dib.data(), dib.size()));
  ASSERT_NE(v.vbm, 0);
  EXPECT_EQ(dib, before);
  EXPECT_EQ(GetVbmPixel(v.vbm, 0, 0), 0x998877);
  EXPECT_EQ(GetVbmPixel(v.vbm, 1, 0), 0xCCBBAA);
  EXPECT_EQ(GetVbmPixel(v.vbm, 0, 1), 0x332211);
  EXPECT_EQ(GetVbmPixel(v.vbm, 1, 1), 0x665544);

  // 8 bits with a table of three colours.
  const std::vector<uint8_t> dib8 =
      PackedDib(3, 1, 8, 0, {0x0000FF, 0x00FF00, 0xFF0000}, {2, 1, 0, 0});
  Owned v8(CreateBitmapFromDib(3, 1, dib8.data(), dib8.size()));
  ASSERT_NE(v8.vbm, 0);
  // The first index is 2, which names the third colour of the table.
  EXPECT_EQ(GetVbmPixel(v8.vbm, 0, 0), 0xFF0000);
  EXPECT_EQ(GetVbmPixel(v8.vbm, 2, 0), 0x0000FF);
  EXPECT_EQ(GetVbmInfo(v8.vbm, VBMINFO_COLOR_KIND), COLORKIND_TAKEN256);

  // The size must be the DIB's, and the DIB must check against its bytes.
  EXPECT_EQ(CreateBitmapFromDib(3, 2, dib8.data(), dib8.size()), 0);
  EXPECT_EQ(CreateBitmapFromDib(3, 1, dib8.data(), dib8.size() - 1), 0);
  EXPECT_EQ(CreateBitmapFromDib(3, 1, nullptr, 0), 0);
}

// Reads the VBM's pixel values of 8 or 4 bits row by row.
std::vector<std::vector<int>> Indices(DeviceBitmap vbm) {
  std::vector<std::vector<int>> out;
  const int32_t w = GetVbmInfo(vbm, VBMINFO_WIDTH), h = GetVbmInfo(vbm, VBMINFO_HEIGHT);
  // GetVbmHeader leaves the VBM's memory locked, and the GlobalUnlock at the end is its
  // counterpart. The header must not be used after that call.
  VbmHeader* header = GetVbmHeader(vbm, nullptr);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = LockVbmRow(vbm, y);
    std::vector<int> r;
    // This reads the stored value and not its colour, which matters for tables whose entries are
    // equal.
    for (int32_t x = 0; x < w; ++x) r.push_back(int(GetDevicePixel(header->access, row, x)));
    UnlockVbmRow(vbm, y);
    out.push_back(r);
  }
  GlobalUnlock(vbm);
  return out;
}

TEST_F(Vbm, RunLengthDibsAreDecodedWithinTheBitmap) {
  using Rows = std::vector<std::vector<int>>;
  // The data starts with the bottom row, so the expected rows appear in reverse order. In the
  // absolute case 0, 3 copies 1, 2, 3, one byte pads the run to a word, and the run 4, 8 has room
  // for a single pixel. The delta 0, 2, 1, 1 moves to column 1 of the upper row, where one 4 is
  // set. In 4-bit data the run 3, 0x12 yields 1, 2, 1.
  const struct {
    const char* what;
    uint16_t bits;
    std::vector<uint8_t> rle;
    Rows top;  // rows from the top
  } cases[] = {
      {"lines ending early keep index 0",
       8,
       {2, 7, 0, 0, 1, 9, 0, 1},
       {{9, 0, 0, 0}, {7, 7, 0, 0}}},
      {"a run past its line is cut", 8, {9, 5, 0, 0, 3, 6, 0, 1}, {{6, 6, 6, 0}, {5, 5, 5, 5}}},
      {"absolute runs padded to words",
       8,
       {0, 3, 1, 2, 3, 0, 4, 8, 0, 1},
       {{0, 0, 0, 0}, {1, 2, 3, 8}}},
      {"a delta moves right and up", 8, {0, 2, 1, 1, 1, 4, 0, 1}, {{0, 4, 0, 0}, {0, 0, 0, 0}}},
      {"a run past the image is dropped",
       8,
       {0, 2, 0, 5, 4, 9, 0, 1},
       {{0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"rows past the image end the decoding",
       8,
       {4, 1, 0, 0, 4, 2, 0, 0, 4, 3},
       {{2, 2, 2, 2}, {1, 1, 1, 1}}},
      {"an absolute run cut by the end of the data", 8, {0, 4, 5, 6}, {{0, 0, 0, 0}, {5, 6, 0, 0}}},
      {"4-bit runs alternate their nibbles",
       4,
       {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1},
       {{4, 5, 6, 0}, {1, 2, 1, 0}}},
  };
  for (const auto& c : cases) {
    // Compression 1 is the 8-bit run-length form and 2 the 4-bit one. The sixteen table entries
    // are all black, so the decoded pixels can be told apart by index but not by colour.
    const std::vector<uint8_t> dib =
        PackedDib(4, 2, c.bits, c.bits == 8 ? 1 : 2, std::vector<uint32_t>(16, 0), c.rle);
    Owned v(CreateBitmapFromDib(4, 2, dib.data(), dib.size()));
    // Overlong, misplaced or truncated runs do not make the conversion fail; the VBM is created
    // and pixels the data did not reach stay 0.
    ASSERT_NE(v.vbm, 0) << c.what;
    EXPECT_EQ(Indices(v.vbm), c.top) << c.what;
  }
}

TEST_F(Vbm, DeviceInformationFollowsTheDisplay) {
  const struct {
    int bpp;
    bool palette;
    // The count is -1 for a display without a colour table, as for VBMs of such formats. A null DC
    // gives 0 instead.
    int16_t colors;
  } depths[] = {{1, false, 2}, {4, false, 16}, {8, true, 256}, {32, false, -1}};
  for (const auto& d : depths) {
    testkit::CScopedDisplayDepth depth(d.bpp);
    CScreenDC screen;
    DeviceInfo info;
    ASSERT_TRUE(GetDeviceInfo(screen.Get(), info));
    EXPECT_EQ(info.bitsPerPixel, d.bpp);
    // The code is planes * 256 + bits, the same form as VBMINFO_FORMAT, here with one plane.
    EXPECT_EQ(info.formatCode, 0x100 + d.bpp);
    EXPECT_EQ(info.technology, DT_RASDISPLAY);
    EXPECT_EQ(info.driverVersion, 0x30A);
    EXPECT_EQ(info.flags & DEVINFO_ROW_ESCAPE, 0);
    EXPECT_EQ(IsPaletteDevice(screen.Get()), d.palette) << d.bpp;
    EXPECT_EQ(GetDeviceColorCount(screen.Get()), d.colors) << d.bpp;
    // Displays above 8 bits have no table to ask. For the others the last index is (1 << bpp) - 1,
    // for example 15 at 4 bits, and it must be white.
    if (d.bpp <= 8) {
      EXPECT_EQ(GetDeviceColorEntry(screen.Get(), 0), 0u);
      EXPECT_EQ(GetDeviceColorEntry(screen.Get(), uint16_t((1 << d.bpp) - 1)), 0xFFFFFFu);
    }
  }
  DeviceInfo info;
  EXPECT_FALSE(GetDeviceInfo(0, info));
  EXPECT_EQ(GetDeviceColorCount(0), 0);
}

TEST_F(Vbm, MappingIsSavedAsTextModeAndRestored) {
  CScreenDC screen;
  HDC dc = screen.Get();
  // The mode comes before the extents, because GDI ignores changes to the extents while the mode
  // is MM_TEXT.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 200, 100, nullptr);
  SetViewportExtEx(dc, 50, 25, nullptr);
  SetWindowOrgEx(dc, 7, 8, nullptr);
  SetViewportOrgEx(dc, 3, 4, nullptr);
  DcMapping saved;
  SaveDcMapping(dc, saved);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  // A point that maps to itself shows that saving reset the origins too and did not merely change
  // the mode.
  POINT p{10, 10};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  RestoreDcMapping(dc, saved);
  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  // With the old mapping back, x gives (207 - 7) * 50 / 200 + 3 = 53 and y gives (8 - 8) * 25 /
  // 100 + 4 = 4.
  p = {7 + 200, 8};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 3 + 50);
  EXPECT_EQ(p.y, 4);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

TEST_F(Vbm, TheProbeReadsTheDisplayOrItsSettings) {
  WriteProfileString("dedoza", nullptr, nullptr);
  // The layout is expected as hexadecimal digits: the setting 1042 is 0x412, taken even though
  // this display would be probed as 0x124. Where probing fails, the result is 0x421 and not
  // fifteen bits. The 5-5-5 and 5-6-5 cases differ in the green channel, whose highest value reads
  // back as 31 * 8 = 248 or 63 * 4 = 252.
  const struct {
    const char* what;
    int bpp, layout16;
    const char* pcolor;  // the DisplayPColor text, null for none
    const char* is15;
    bool failScreen;
    uint16_t layout;
    bool fifteen;
  } cases[] = {
      {"blue, green and red in bytes 0, 1 and 2", 32, 0, nullptr, nullptr, false, 0x124, false},
      {"a setting is taken as it stands", 32, 0, "1042", nullptr, false, 0x412, false},
      {"a setting that is no number is probed", 32, 0, "red", "x", false, 0x124, false},
      {"5-5-5 reads red back as 248", 16, 555, "1057", nullptr, false, 0x421, true},
      {"5-6-5 reads green back as 252", 16, 565, "1057", nullptr, false, 0x421, false},
      {"the setting says 15 bits", 16, 565, "1057", "1", false, 0x421, true},
      {"a 16-bit screen that cannot be read into a VBM", 16, 555, nullptr, "0", false, 0x421,
       false},
      {"no screen", 32, 0, nullptr, nullptr, true, 0x421, false},
  };
  for (const auto& c : cases) {
    testkit::CScopedDisplayDepth depth(c.bpp, c.layout16 ? c.layout16 : 565);
    WriteProfileString("dedoza", nullptr, nullptr);
    if (c.pcolor) WriteProfileString("dedoza", "DisplayPColor", c.pcolor);
    if (c.is15) WriteProfileString("dedoza", "Is15BitDevice", c.is15);
    // This DC is taken before the fault is armed, so the failure strikes the one the probe asks
    // for and not the test's own.
    CScreenDC screen;
    ASSERT_NE(screen.Get(), 0);
    // These pixels are compared again after the probe, which must put back what it draws over.
    // Their channels are multiples of 8, so they survive a 16-bit display without rounding.
    for (int x = 0; x < 3; ++x) SetPixel(screen.Get(), x, 0, RGB(8 * x, 16, 24));
    // The reset follows the settings and precedes the probe, since a remembered layout would hide
    // both.
    ResetDisplayColorProbe();
    if (c.failScreen) platform::FailNth(platform::FAULT_SCREEN_DC, 1);
    ProbeDisplayColorLayout();
    // Faults are cleared before the results are read, so the screen reads below cannot run into
    // one that was left unused.
    platform::ClearFaults();
    EXPECT_EQ(GetDevicePColor(1), c.layout) << c.what;
    EXPECT_EQ(Is15BitDisplay(), c.fifteen) << c.what;
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(GetPixel(screen.Get(), x, 0), RGB(8 * x, 16, 24)) << c.what << " pixel " << x;
  }
  WriteProfileString("dedoza", "PrinterPColor", "292");
  EXPECT_EQ(GetDevicePColor(2), 0x124);
  // The new value is seen without a reset, so the printer's layout is read from the profile at
  // each of these calls. A negative number is not accepted and gives the default 0x421.
  WriteProfileString("dedoza", "PrinterPColor", "-5");
  EXPECT_EQ(GetDevicePColor(2), 0x421);
}

TEST_F(Vbm, TheFirstVbmOfARunProbesTheDisplay) {
  WriteProfileString("dedoza", nullptr, nullptr);
  // This undoes the settled state from SetUp, so that creating the VBM has to look at the display.
  ResetDisplayColorProbe();
  Owned v(CreateVbmSized(4, 4, 1, 8, GMEM_MOVEABLE));
  ASSERT_NE(v.vbm, 0);
  // The probe made no VBM of its own left over, and knows the layout now.
  WriteProfileString("dedoza", "DisplayPColor", "1042");
  // The setting written after the creation is 0x412. Getting 0x124 instead proves that the layout
  // had already been probed and is remembered.
  EXPECT_EQ(GetDevicePColor(1), 0x124);
}

}  // namespace
}  // namespace imaging
