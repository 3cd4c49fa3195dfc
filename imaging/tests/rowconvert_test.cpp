// Rows between depth types, the two dithers and their error row, the black and white of a
// palette, whole frames converted, and raster rows of import translators made into frames.
#include "imaging/rowconvert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "imaging/frameimage.h"
#include "imaging/rasterrows.h"

namespace imaging {
namespace {

using Bytes = std::vector<uint8_t>;

FrameColorTable Palette(std::initializer_list<std::array<uint8_t, 3>> entries,
                        std::array<uint8_t, 3> rest = {0, 0, 0}) {
  FrameColorTable t;
  t.count = uint16_t(entries.size());
  for (int i = 0; i < 256; ++i) std::memcpy(t.entries[i], rest.data(), 3);
  int i = 0;
  for (const auto& e : entries) std::memcpy(t.entries[i++], e.data(), 3);
  return t;
}

Bytes Convert(const Bytes& source, int16_t from, const FrameColorTable* fromPalette, int16_t to,
              const FrameColorTable* toPalette, int32_t count, size_t outBytes) {
  Bytes out(outBytes, 0xEE);
  ConvertFrameRow(source.data(), from, fromPalette, out.data(), to, toPalette, count);
  return out;
}

TEST(RowConvert, EachPairOfTypes) {
  // Entry 0 dark (grey 18), 1 orange (grey 124), 2 white, 3 black.
  const FrameColorTable p = Palette({{10, 20, 30}, {200, 100, 50}, {255, 255, 255}, {0, 0, 0}});
  const FrameColorTable q = Palette({{1, 2, 3}});
  const struct {
    const char* what;
    Bytes source;
    int16_t from;
    const FrameColorTable* fromPalette;
    int16_t to;
    const FrameColorTable* toPalette;
    int32_t count;
    Bytes expected;
  } cases[] = {
      {"bits to bits", {0xA5, 0xC0}, 0, nullptr, 0, nullptr, 10, {0xA5, 0xC0}},
      {"bits to grey", {0xA0}, 0, nullptr, 1, nullptr, 3, {255, 0, 255}},
      {"bits to white and black", {0xA0}, 0, nullptr, 2, &p, 3, {2, 3, 2}},
      {"bits to colour", {0x80}, 0, nullptr, 3, nullptr, 2, {255, 255, 255, 0, 0, 0}},
      {"bits to inks", {0x80}, 0, nullptr, 4, nullptr, 2, {0, 0, 0, 0, 255, 255, 255, 0}},
      {"grey to bits", {255, 128, 127, 0, 200}, 1, nullptr, 0, nullptr, 5, {0xC8}},
      {"grey to indices", {7, 9}, 1, nullptr, 2, &p, 2, {7, 9}},
      {"grey to colour", {7}, 1, nullptr, 3, nullptr, 1, {7, 7, 7}},
      {"grey to inks", {7}, 1, nullptr, 4, nullptr, 1, {248, 248, 248, 0}},
      {"indices to bits", {2, 1, 2, 0}, 2, &p, 0, nullptr, 4, {0xA0}},
      {"indices to grey", {0, 1, 2}, 2, &p, 1, nullptr, 3, {18, 124, 255}},
      {"indices to colour", {1}, 2, &p, 3, nullptr, 1, {200, 100, 50}},
      {"indices to inks", {1}, 2, &p, 4, nullptr, 1, {55, 155, 205, 0}},
      {"indices without a palette", {9}, 2, nullptr, 3, nullptr, 1, {9, 9, 9}},
      {"indices between palettes", {0, 3}, 2, &p, 2, &q, 2, {0, 3}},
      {"colour to bits",
       {255, 255, 255, 128, 128, 128, 127, 127, 127},
       3,
       nullptr,
       0,
       nullptr,
       3,
       {0xC0}},
      {"colour to grey", {200, 100, 50}, 3, nullptr, 1, nullptr, 1, {124}},
      {"colour to indices without a palette", {200, 100, 50}, 3, nullptr, 2, nullptr, 1, {124}},
      {"colour to inks", {200, 100, 50}, 3, nullptr, 4, nullptr, 1, {55, 155, 205, 0}},
      {"inks to bits",
       {0, 0, 0, 0, 0, 0, 0, 128, 55, 155, 205, 0},
       4,
       nullptr,
       0,
       nullptr,
       3,
       {0x80}},
      {"inks to lightness", {55, 155, 205, 0}, 4, nullptr, 1, nullptr, 1, {125}},
      {"inks to colour",
       {55, 155, 205, 128, 0, 0, 0, 255},
       4,
       nullptr,
       3,
       nullptr,
       2,
       {100, 50, 25, 1, 1, 1}},
      {"inks to inks", {1, 2, 3, 4}, 4, nullptr, 4, nullptr, 1, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    const Bytes out =
        Convert(c.source, c.from, c.fromPalette, c.to, c.toPalette, c.count, c.expected.size() + 1);
    EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.expected) << c.what;
    EXPECT_EQ(out.back(), 0xEE) << c.what;
  }
  // Unknown types and null rows convert nothing.
  EXPECT_EQ(Convert({1}, 7, nullptr, 1, nullptr, 1, 1), Bytes{0xEE});
  EXPECT_EQ(Convert({1}, 1, nullptr, -1, nullptr, 1, 1), Bytes{0xEE});
  ConvertFrameRow(nullptr, 1, nullptr, nullptr, 3, nullptr, 5);
}

TEST(RowConvert, APaletteChangedInPlaceIsLookedUpAgain) {
  FrameColorTable p = Palette({{0, 0, 0}, {255, 255, 255}}, {128, 128, 128});
  EXPECT_EQ(Convert({0, 1}, 2, &p, 1, nullptr, 2, 2), (Bytes{0, 255}));
  EXPECT_EQ(Convert({0x40}, 0, nullptr, 2, &p, 2, 2), (Bytes{0, 1}));
  std::memset(p.entries[0], 255, 3);
  std::memset(p.entries[1], 0, 3);
  EXPECT_EQ(Convert({0, 1}, 2, &p, 1, nullptr, 2, 2), (Bytes{255, 0}));
  EXPECT_EQ(Convert({0x40}, 0, nullptr, 2, &p, 2, 2), (Bytes{1, 0}));
}

TEST(RowConvert, BlackAndWhiteOfAPalette) {
  // No pure black or white: the darkest and the lightest, the first of equal ones.
  FrameColorTable p = Palette(
      {{90, 90, 90}, {5, 5, 5}, {5, 5, 5}, {250, 250, 250}, {250, 250, 250}}, {100, 100, 100});
  PaletteBlackWhite bw = FindPaletteBlackWhite(p);
  EXPECT_EQ(bw.black, 1);
  EXPECT_EQ(bw.white, 3);
  // The first exact black and white.
  std::memset(p.entries[7], 0, 3);
  std::memset(p.entries[9], 0, 3);
  std::memset(p.entries[200], 255, 3);
  bw = FindPaletteBlackWhite(p);
  EXPECT_EQ(bw.black, 7);
  EXPECT_EQ(bw.white, 200);
  // A palette whose every entry is white: entry 0 is both.
  FrameColorTable white = Palette({}, {255, 255, 255});
  bw = FindPaletteBlackWhite(white);
  EXPECT_EQ(bw.black, 0);
  EXPECT_EQ(bw.white, 0);
}

TEST(RowConvert, DitheringToTheCubeAndToThreeThreeTwo) {
  FrameColorTablePtr cube = NewDefaultFrameColorTable();
  ASSERT_NE(cube, nullptr);
  const int32_t n = 64;
  auto dither = [&](uint8_t grey) {
    const Bytes row(size_t(n) * 3, grey);
    return Convert(row, FRAMETYPE_RGB, nullptr, FRAMETYPE_INDEXED, cube.get(), n, size_t(n));
  };
  ConvertFrameRow(nullptr, 0, nullptr, nullptr, 0, nullptr, 0);
  EXPECT_EQ(dither(0), Bytes(size_t(n), 0));
  EXPECT_EQ(dither(255), Bytes(size_t(n), 215));
  EXPECT_EQ(GetDitherErrorRow().length, n);
  // A mid grey comes out as the cube's nearest greys mixed so that the rows average it; the
  // error of one row flows into the next.
  const uint8_t blank[1] = {0};
  uint8_t none[1];
  ConvertFrameRow(blank, FRAMETYPE_RGB, nullptr, none, FRAMETYPE_INDEXED, cube.get(), 0);
  EXPECT_EQ(GetDitherErrorRow().length, 0);
  EXPECT_TRUE(GetDitherErrorRow().errors.empty());
  int32_t sum = 0;
  Bytes first;
  for (int row = 0; row < 8; ++row) {
    const Bytes out = dither(128);
    if (row == 0) first = out;
    if (row == 1) {
      EXPECT_NE(out, first);
    }
    for (uint8_t index : out) {
      ASSERT_EQ(index % 43, 0) << int(index);  // a grey of the cube: equal levels
      sum += cube->entries[index][0];
    }
  }
  EXPECT_NEAR(sum / (8.0 * n), 128.0, 2.0);

  // Inks to 3-3-2: white, black, and red in eight levels.
  ConvertFrameRow(blank, FRAMETYPE_CMYK, nullptr, none, FRAMETYPE_INDEXED, cube.get(), 0);
  const Bytes inks = {0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 255, 0};
  EXPECT_EQ(Convert(inks, FRAMETYPE_CMYK, nullptr, FRAMETYPE_INDEXED, cube.get(), 3, 3),
            (Bytes{0xFF, 0x00, 0xE0}));
  ConvertFrameRow(blank, FRAMETYPE_CMYK, nullptr, none, FRAMETYPE_INDEXED, cube.get(), 0);
}

TEST(RowConvert, WholeFramesGetTheirColourTables) {
  FramePtr rgb = CreateFrame(FRAMETYPE_RGB, 5, 4, 96);
  ASSERT_NE(rgb, nullptr);
  for (int16_t y = 0; y < 4; ++y) {
    uint8_t* row = LoadFrameLine(rgb.get(), 0, y, true);
    for (int i = 0; i < 15; ++i) row[i] = uint8_t(y * 60 + i * 10);
  }
  static int s_calls;
  static int16_t s_lastRow, s_height;
  s_calls = 0;
  auto progress = [](int16_t row, int16_t height, int16_t zero) {
    ++s_calls;
    s_lastRow = row;
    s_height = height;
    EXPECT_EQ(zero, 0);
  };
  FramePtr indexed = ConvertFrame(rgb.get(), FRAMETYPE_INDEXED, progress);
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(s_calls, 4);
  EXPECT_EQ(s_lastRow, 3);
  EXPECT_EQ(s_height, 4);
  EXPECT_EQ(GetFrameResolution(indexed.get()), 96);
  EXPECT_EQ(GetFrameColorTable(indexed.get())->entries[215][0], 255);  // the cube
  // The error of an earlier image does not reach this one: a second conversion is the same.
  FramePtr again = ConvertFrame(rgb.get(), FRAMETYPE_INDEXED, nullptr);
  for (int16_t y = 0; y < 4; ++y)
    EXPECT_EQ(0, std::memcmp(LoadFrameLine(indexed.get(), 0, y, false),
                             LoadFrameLine(again.get(), 0, y, false), 5));

  const struct {
    int16_t from;
    int entry;
    std::array<uint8_t, 3> colour;
  } tables[] = {{FRAMETYPE_MONO, 200, {200, 200, 200}},
                {FRAMETYPE_GREY, 17, {17, 17, 17}},
                {FRAMETYPE_CMYK, 0xB7, {182, 182, 255}},  // red 5, green 5, blue 3 of 3-3-2
                {FRAMETYPE_INDEXED, 7, {1, 2, 3}}};
  for (const auto& t : tables) {
    FramePtr source = CreateFrame(t.from, 3, 2, 0);
    if (t.from == FRAMETYPE_INDEXED) {
      FrameColorTable own = Palette({}, {1, 2, 3});
      own.count = 256;
      ASSERT_TRUE(SetFrameColorTable(source.get(), own));
    }
    FramePtr to = ConvertFrame(source.get(), FRAMETYPE_INDEXED, nullptr);
    ASSERT_NE(to, nullptr);
    const uint8_t* e = GetFrameColorTable(to.get())->entries[t.entry];
    const std::array<uint8_t, 3> colour = {e[0], e[1], e[2]};
    EXPECT_EQ(colour, t.colour) << t.from;
  }
  // CMYK to 3-3-2 indices that mean their colours through the table.
  FramePtr inks = CreateFrame(FRAMETYPE_CMYK, 1, 1, 0);
  const uint8_t red[4] = {0, 255, 255, 0};
  std::memcpy(LoadFrameLine(inks.get(), 0, 0, true), red, 4);
  FramePtr fromInks = ConvertFrame(inks.get(), FRAMETYPE_INDEXED, nullptr);
  const uint8_t index = LoadFrameLine(fromInks.get(), 0, 0, false)[0];
  EXPECT_EQ(index, 0xE0);
  EXPECT_EQ(GetFrameColorTable(fromInks.get())->entries[index][0], 255);
  // A damaged source gives a damaged copy; a null one none.
  rgb->damaged = 1;
  EXPECT_TRUE(IsFrameDamaged(ConvertFrame(rgb.get(), FRAMETYPE_GREY, nullptr).get()));
  EXPECT_EQ(ConvertFrame(nullptr, FRAMETYPE_GREY, nullptr), nullptr);
  EXPECT_EQ(ConvertFrame(rgb.get(), 9, nullptr), nullptr);
}

TEST(RasterRows, RowsOfEachDepthAndTheirPadding) {
  const uint8_t table[] = {1, 2, 3, 10, 20, 30, 100, 110, 120};
  auto raster = [&](const Bytes& data, int16_t width, int16_t height, bool topDown) {
    RasterRows r;
    r.topDown = topDown;
    r.colorTable = table;
    r.colorCount = 3;
    r.data = data.data();
    r.dataBytes = uint32_t(data.size());
    r.width = width;
    r.height = height;
    return r;
  };
  auto pixel = [](const FrameImage& image, int32_t x, int32_t y) {
    const uint8_t* p = LoadFrameLine(image.frame.get(), x, y, false);
    return std::array<uint8_t, 3>({p[0], p[1], p[2]});
  };
  using Rgb = std::array<uint8_t, 3>;
  // 24 bits, width 5: 15 bytes and one of padding a row; bottom-up.
  Bytes rgb(32);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i);
  RasterRows r = raster(rgb, 5, 2, false);
  std::unique_ptr<FrameImage> image = CreateRasterFromRows24(r);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->depthType, FRAMETYPE_RGB);
  EXPECT_EQ(pixel(*image, 0, 1), (Rgb{0, 1, 2}));
  EXPECT_EQ(pixel(*image, 0, 0), (Rgb{16, 17, 18}));
  // Width 4 takes 12 bytes a row; a row past the bytes refuses the raster.
  const Bytes four(24, 9);
  r = raster(four, 4, 2, true);
  ASSERT_TRUE(StoreRasterRow24(r, 0, *image));
  EXPECT_EQ(r.dataBytes, 12u);
  EXPECT_EQ(CreateRasterFromRows24(raster(Bytes(31), 5, 2, false)), nullptr);
  // 1 bit: 0x7F is entry 0 and then seven of entry 1; rows are not padded.
  image = CreateRasterFromRows1(raster({0x7F, 0x80, 0xFF, 0x00}, 9, 2, true));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pixel(*image, 0, 0), (Rgb{1, 2, 3}));
  for (int32_t x = 1; x < 8; ++x) EXPECT_EQ(pixel(*image, x, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(pixel(*image, 8, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(pixel(*image, 0, 1), (Rgb{10, 20, 30}));
  // 8 bits: an odd width skips one byte; an index past the table is black.
  image = CreateRasterFromRows8(raster({2, 1, 0, 0, 9, 0, 0, 0}, 3, 2, true));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pixel(*image, 0, 0), (Rgb{100, 110, 120}));
  EXPECT_EQ(pixel(*image, 0, 1), (Rgb{0, 0, 0}));
  // 4 bits: the high nibble first, rows padded to an even byte count.
  image = CreateRasterFromRows4(raster({0x12, 0x00, 0x21, 0x00}, 3, 2, false));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pixel(*image, 0, 1), (Rgb{10, 20, 30}));
  EXPECT_EQ(pixel(*image, 1, 1), (Rgb{100, 110, 120}));
  EXPECT_EQ(pixel(*image, 0, 0), (Rgb{100, 110, 120}));
  EXPECT_EQ(pixel(*image, 2, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(CreateRasterFromRows4(raster({0x12}, 3, 1, false)), nullptr);
  EXPECT_EQ(CreateRasterFromRows8(raster({1}, 0, 1, false)), nullptr);
}

}  // namespace
}  // namespace imaging
