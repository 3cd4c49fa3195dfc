// Banded image output: how many rows a band holds, the bands sent to the device (recorded on a
// metafile DC), the map's shared buffer, both ways of sending, and DIBs drawn in bands.
#include "imaging/bandoutput.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/tests/gdirecords.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/packeddib.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace imaging {
namespace {

using geometry::BoundsL;

// One band as the metafile recorded it.
struct Band {
  int16_t x, y, width, rows;
};

std::vector<Band> BandsOf(const std::vector<graphics::test::MetaRecord>& records) {
  std::vector<Band> out;
  for (const graphics::test::MetaRecord& r : records) {
    // The record keeps the call's arguments in reverse, ahead of the DIB itself: word 1 is the
    // count of scan lines, word 6 the width, words 7 and 8 the destination's y and x. Word 8 is
    // the last one read, so a record under nine words is passed over.
    if (r.function != META_SETDIBTODEV || r.words.size() < 9) continue;
    out.push_back(
        {int16_t(r.words[8]), int16_t(r.words[7]), int16_t(r.words[6]), int16_t(r.words[1])});
  }
  return out;
}

// A metafile DC whose bands are read back at the end, and a 24-bit colour map of the screen.
class BandOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dc = CreateMetaFile(nullptr);
    m_map = CreateDeviceColorMap(m_screen.Get(), kColorMapModeTrueColor, m_shared, false);
    ASSERT_NE(m_map, nullptr);
  }
  void TearDown() override {
    // A test that called Finish has zeroed m_dc; one that did not, or that stopped at a failed
    // assertion, still has a metafile to close.
    if (m_dc) Finish();
    FreeDeviceColorMap(m_map);
  }
  std::vector<Band> Finish() {
    HMETAFILE mf = CloseMetaFile(m_dc);
    // CloseMetaFile ends the DC, so the handle is zeroed to keep TearDown from closing it again.
    m_dc = 0;
    const std::vector<Band> bands = BandsOf(graphics::test::RecordsOf(mf));
    DeleteMetaFile(mf);
    return bands;
  }

  CScreenDC m_screen;
  HDC m_dc = 0;
  uint8_t m_shared[kBandBufferBytes] = {};
  DeviceColorMap* m_map = nullptr;
};

TEST(BandRows, FollowTheBufferAndTheLimit) {
  // A limit of 0 means none, and a limit can lower the count but not raise it. 33 rows of 1920
  // bytes are 63360 and 101 rows of 640 are 64640; one more row of either makes 65280, which is
  // too much. A row of its own may have 32750 bytes at most: one byte more gives 0 rows.
  const struct {
    int32_t rowBytes, maxRows, rows;
  } cases[] = {
      {1920, 0, 33}, {1920, 10, 10}, {1920, 40, 33}, {640, 0, 101},
      {32750, 0, 1}, {32751, 0, 0},  {65501, 0, 0},  {0, 10, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BandRowsFor(c.rowBytes, c.maxRows), c.rows) << c.rowBytes;
  // 32768 / 640 is 51.2, cut to 51. A row longer than 32768 bytes, or one of 0 bytes, still
  // answers 1, so a loop stepping by this count always advances.
  EXPECT_EQ(RowsPerDibBand(640), 51);
  EXPECT_EQ(RowsPerDibBand(32769), 1);
  EXPECT_EQ(RowsPerDibBand(0), 1);
}

TEST_F(BandOutputTest, FullBandsGoOutOneCallEachAndTheRestAtTheEnd) {
  FrameBandState state;
  // The rectangle is 645 - 5 = 640 pixels wide at 3 bytes each, hence rows of 1920 bytes. The
  // buffer would take 33 of them; the last argument cuts that to 10.
  ASSERT_EQ(RenderFrameBands(&state, m_dc, m_map, {5, 7, 645, 100}, 3, 10), &state);
  EXPECT_EQ(state.rowBytes, 1920);
  EXPECT_EQ(state.rowsPerBand, 10);
  EXPECT_EQ(state.buffer, m_shared);
  EXPECT_EQ(m_map->bandOutputs, 1);
  std::vector<uint8_t> row(640 * 3, 0x80);
  // Rows 10 and 20 each fill a band and send it. The other five wait in the buffer until the null
  // row below, which sends them and gives the buffer back to the map.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(NextFrameBand(&state, row.data()), 1);
  EXPECT_EQ(NextFrameBand(&state, nullptr), 1);
  EXPECT_EQ(m_map->bandOutputs, 0);
  const std::vector<Band> bands = Finish();
  ASSERT_EQ(bands.size(), 3u);
  const int16_t rows[3] = {10, 10, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bands[i].x, 5);
    EXPECT_EQ(bands[i].y, 7 + 10 * i);
    EXPECT_EQ(bands[i].width, 640);
    EXPECT_EQ(bands[i].rows, rows[i]);
  }
}

TEST_F(BandOutputTest, NoRowsSendNothingAndASecondOutputTakesABufferOfItsOwn) {
  FrameBandState first, second;
  ASSERT_NE(RenderFrameBands(&first, m_dc, m_map, {0, 0, 640, 10}, 3, 0), nullptr);
  EXPECT_EQ(first.rowsPerBand, 33);
  // The first output still holds the map's shared buffer here, so the second must not write into
  // it.
  ASSERT_NE(RenderFrameBands(&second, m_dc, m_map, {0, 0, 16, 10}, 1, 10), nullptr);
  EXPECT_NE(second.buffer, m_shared);
  EXPECT_TRUE(second.ownsBuffer);
  EXPECT_EQ(m_map->bandOutputs, 2);
  NextFrameBand(&second, nullptr);
  NextFrameBand(&first, nullptr);
  EXPECT_EQ(m_map->bandOutputs, 0);
  // Ended, the states hold nothing; a later row does nothing.
  EXPECT_EQ(first.buffer, nullptr);
  EXPECT_EQ(NextFrameBand(&first, m_shared), 1);
  EXPECT_TRUE(Finish().empty());
}

TEST_F(BandOutputTest, ARowWiderThanTheBufferIsRefused) {
  FrameBandState state;
  // 11000 pixels of 3 bytes are 33000, past the 32750 a row may have.
  EXPECT_EQ(RenderFrameBands(&state, m_dc, m_map, {0, 0, 11000, 10}, 3, 10), nullptr);
  EXPECT_TRUE(state.failed);
  EXPECT_EQ(m_map->bandOutputs, 0);
  EXPECT_EQ(RenderFrameBands(nullptr, m_dc, m_map, {0, 0, 0, 10}, 3, 10), nullptr);
  // The frame drawing sends such rows in pieces side by side.
  FrameImage image;
  ASSERT_TRUE(CreateFrameImage(FRAMETYPE_RGB, 100, 4, 0, image));
  graphics::FrameOutputBuffers buffers;
  ASSERT_TRUE(graphics::EnsureFrameOutputBuffers(m_screen.Get(), buffers));
  buffers.colorMap = m_map;
  graphics::ImageOutput out;
  out.hdc = m_dc;
  out.buffers = &buffers;
  EXPECT_EQ(DrawFrameScaled(image, {0, 0, 30000, 4}, {0, 0, 100, 4}, out), 1);
  // The map belongs to the fixture, whose TearDown frees it, so the buffers let go of it first.
  buffers.colorMap = nullptr;
  const std::vector<Band> bands = Finish();
  int64_t pixels = 0;
  for (const Band& b : bands) {
    EXPECT_LE(b.width * 3, 32750);
    pixels += int64_t(b.width) * b.rows;
  }
  // The summed areas catch pixels missed or sent twice: 30000 x 4 = 120000. The check after it
  // wants the last band to end at the right edge.
  EXPECT_EQ(pixels, 30000 * 4);
  EXPECT_EQ(bands.back().x + bands.back().width, 30000);
}

TEST_F(BandOutputTest, DibsGoOutInBandsOf32768BytesFromTheBottomRow) {
  DibImage dib;
  ASSERT_TRUE(InitDibImage(640, 480, 8, nullptr, nullptr, 0, 0, 0, 0, 0, 0, dib));
  graphics::ImageOutput out;
  out.hdc = m_dc;
  EXPECT_EQ(DrawDibImage(out, {10, 20, 650, 500}, {0, 0}, SRCCOPY, dib), 1);
  const std::vector<Band> bands = Finish();
  // Rows of 640 bytes go 51 to a band, so 480 rows make nine full bands and one of 480 - 459 = 21.
  // The first band holds the bottom rows, at y 449, and the last ends at the top, y 20.
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands[0].rows, 51);
  EXPECT_EQ(bands[0].y, 20 + 480 - 51);
  EXPECT_EQ(bands[9].rows, 480 - 9 * 51);
  EXPECT_EQ(bands[9].y, 20);
}

TEST(BandOutputMethods, BitmapsGiveThePixelsOfSetDIBits) {
  testkit::CScopedDisplayDepth depth(32);
  CScreenDC screen;
  std::vector<uint32_t> drawn[2];
  FrameImage image;
  ASSERT_TRUE(CreateFrameImage(FRAMETYPE_RGB, 7, 5, 0, image));
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 7; ++x) {
      image.SetPixel({x, y}, graphics::MakeRgbColor(uint8_t(x * 30), uint8_t(y * 50), 99));
    }
  }
  // The method also indexes drawn, so the two constants have to be 0 and 1.
  for (int16_t method : {BANDOUTPUT_SETDIBITS, BANDOUTPUT_BITMAP}) {
    HDC dc = CreateCompatibleDC(screen.Get());
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), 20, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 20, 20, WHITENESS);
    DeviceColorMap* map = CreateDeviceColorMap(dc, kColorMapModeDevice, nullptr, false);
    ASSERT_NE(map, nullptr);
    // The method is a setting shared by later outputs; the previous one is kept and put back after
    // the last row.
    const int16_t before = SetBandOutputMethod(method);
    FrameBandState state;
    // 14 x 10 pixels in bands of at most 3 rows: three full bands and a last one of a single row,
    // so both methods also meet a partly filled buffer.
    ASSERT_NE(RenderFrameBands(&state, dc, map, {3, 4, 17, 14}, 3, 3), nullptr);
    std::vector<uint8_t> row(14 * 3);
    for (int32_t y = 0; y < 10; ++y) {
      for (int32_t x = 0; x < 14; ++x) {
        const graphics::ColorSpec c = image.GetPixel({x / 2, y / 2});
        row[3 * x] = c.value[0];
        row[3 * x + 1] = c.value[1];
        row[3 * x + 2] = c.value[2];
      }
      NextFrameBand(&state, row.data());
    }
    NextFrameBand(&state, nullptr);
    SetBandOutputMethod(before);
    FreeDeviceColorMap(map);
    const platform::Surface* s = platform::SurfaceOfBitmap(bitmap);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 20; ++x) drawn[method].push_back(s->Rgb(x, y) & 0xFFFFFF);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  EXPECT_EQ(drawn[0], drawn[1]);
  // Row 4, column 3 is the output's first pixel and shows image pixel (0, 0). Its left neighbour
  // lies outside the rectangle and must keep the white of the PatBlt.
  EXPECT_EQ(drawn[0][4 * 20 + 3], 0x000063u);  // (0, 0, 99)
  EXPECT_EQ(drawn[0][4 * 20 + 2], 0xFFFFFFu);
}

}  // namespace
}  // namespace imaging
