// Frames from packed DIBs of each depth and back: the depth types chosen, the colours and
// resolutions carried, the checks on outside headers, and whole pictures round-tripped
// through BMP files that ImageMagick reads and compares with the fixtures.
#include "imaging/framedib.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "foundation/byteorder.h"
#include "imaging/rowconvert.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace imaging {
namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

struct DibSpec {
  int32_t width = 2, height = 1;
  uint16_t bits = 24;
  std::vector<Rgb> palette;  // stored as quads
  uint32_t used = 0;         // biClrUsed
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t pelsPerMetre = 2835;
  uint32_t headerSize = 40;
  Bytes rows;  // bottom-up, padded by the caller
};

Bytes Packed(const DibSpec& s) {
  Bytes b(std::max<uint32_t>(s.headerSize, 40));
  foundation::PutLe32(&b[0], s.headerSize);
  foundation::PutLe32(&b[4], uint32_t(s.width));
  foundation::PutLe32(&b[8], uint32_t(s.height));
  foundation::PutLe16(&b[12], 1);
  foundation::PutLe16(&b[14], s.bits);
  foundation::PutLe32(&b[16], s.compression);
  foundation::PutLe32(&b[20], s.sizeImage);
  foundation::PutLe32(&b[24], uint32_t(s.pelsPerMetre));
  foundation::PutLe32(&b[28], uint32_t(s.pelsPerMetre));
  foundation::PutLe32(&b[32], s.used);
  b.resize(s.headerSize);
  for (const Rgb& c : s.palette) b.insert(b.end(), {c[2], c[1], c[0], 0});
  b.insert(b.end(), s.rows.begin(), s.rows.end());
  return b;
}

FramePtr FromDib(const DibSpec& s) {
  const Bytes b = Packed(s);
  return CreateFrameFromDib(b.data(), b.size());
}

Rgb PixelOf(FrameHeader* f, int32_t x, int32_t y) {
  uint8_t rgb[3] = {};
  const uint8_t* row = GetFrameLine(f, 0, y, false);
  const int32_t size = std::max<int32_t>(GetFrameBytesPerPixel(f), 1);
  ConvertFrameRow(row + size * x,
                  GetFrameType(f) == FRAMETYPE_MONO ? int16_t(FRAMETYPE_GREY) : GetFrameType(f),
                  GetFrameColorTable(f), rgb, FRAMETYPE_RGB, nullptr, 1);
  return {rgb[0], rgb[1], rgb[2]};
}

std::vector<Rgb> GreyRamp(int n) {
  std::vector<Rgb> ramp;
  for (int i = 0; i < n; ++i) ramp.push_back({uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)});
  return ramp;
}

// The bytes of a packed DIB block.
Bytes BlockBytes(HGLOBAL block) {
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  Bytes b(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return b;
}

TEST(FrameDib, DepthTypesAndPixelsFromDibs) {
  DibSpec sixteen;
  sixteen.bits = 16;
  sixteen.width = 3;
  sixteen.rows = {0xFF, 0x7F, 0x10, 0x42, 0x1F, 0x00, 0, 0};
  FramePtr f = FromDib(sixteen);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetFrameType(f.get()), FRAMETYPE_RGB);
  EXPECT_EQ(PixelOf(f.get(), 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelOf(f.get(), 1, 0), (Rgb{128, 128, 128}));
  EXPECT_EQ(PixelOf(f.get(), 2, 0), (Rgb{0, 0, 255}));

  DibSpec rgb;
  rgb.height = 2;
  rgb.rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  f = FromDib(rgb);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(PixelOf(f.get(), 0, 1), (Rgb{3, 2, 1}));  // the first row stored is the bottom one
  EXPECT_EQ(PixelOf(f.get(), 1, 0), (Rgb{12, 11, 10}));

  // 1 bit: a table whose colour 0 is white is turned round, so white stays a set bit.
  DibSpec mono;
  mono.bits = 1;
  mono.width = 8;
  mono.palette = {{255, 255, 255}, {0, 0, 0}};
  mono.rows = {0xF0, 0, 0, 0};
  f = FromDib(mono);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetFrameType(f.get()), FRAMETYPE_MONO);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 0, false)[0], 0x0F);
  mono.palette = {{0, 0, 0}, {255, 255, 255}};
  EXPECT_EQ(LoadFrameLine(FromDib(mono).get(), 0, 0, false)[0], 0xF0);

  // Palettes: grey ones give grey frames (4 bits through the palette), others indexed frames
  // with the palette and black behind it. Equal red and blue with another green is no grey.
  DibSpec four;
  four.bits = 4;
  four.width = 3;
  four.palette = GreyRamp(16);
  four.rows = {0x1F, 0x30, 0, 0};
  f = FromDib(four);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetFrameType(f.get()), FRAMETYPE_GREY);
  const uint8_t* grey = LoadFrameLine(f.get(), 0, 0, false);
  EXPECT_EQ((Bytes{grey[0], grey[1], grey[2]}), (Bytes{17, 255, 51}));
  four.palette[5] = {40, 41, 40};
  f = FromDib(four);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetFrameType(f.get()), FRAMETYPE_INDEXED);
  const uint8_t* indices = LoadFrameLine(f.get(), 0, 0, false);
  EXPECT_EQ((Bytes{indices[0], indices[1], indices[2]}), (Bytes{1, 15, 3}));
  EXPECT_EQ(GetFrameColorTable(f.get())->entries[5][1], 41);
  EXPECT_EQ(GetFrameColorTable(f.get())->entries[16][0], 0);
  EXPECT_EQ(GetFrameColorTable(f.get())->count, 256);
  // An index beyond a short grey palette reads as black.
  DibSpec eight;
  eight.bits = 8;
  eight.width = 2;
  eight.used = 2;
  eight.palette = {{9, 9, 9}, {200, 200, 200}};
  eight.rows = {1, 7, 0, 0};
  f = FromDib(eight);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetFrameType(f.get()), FRAMETYPE_GREY);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 0, false)[0], 200);
  EXPECT_EQ(LoadFrameLine(f.get(), 1, 0, false)[0], 0);
  // A longer header carries its table behind its own size.
  eight.headerSize = 108;
  f = FromDib(eight);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 0, false)[0], 200);
}

TEST(FrameDib, ResolutionsBothWays) {
  const struct {
    int32_t pelsPerMetre;
    int16_t dpi;
  } cases[] = {{2835, 72}, {2834, 71}, {3780, 96}, {0, 75}, {-2835, 75}, {39, 75}, {40, 1}};
  for (const auto& c : cases) {
    DibSpec s;
    s.pelsPerMetre = c.pelsPerMetre;
    s.rows = Bytes(8);
    EXPECT_EQ(GetFrameResolution(FromDib(s).get()), c.dpi) << c.pelsPerMetre;
  }
  FramePtr f = CreateFrame(FRAMETYPE_RGB, 2, 2, 75);
  HGLOBAL dib = FrameToDib(f.get(), nullptr);
  ASSERT_NE(dib, 0);
  const Bytes b = BlockBytes(dib);
  EXPECT_EQ(foundation::Le32(&b[24]), 2952u);
  EXPECT_EQ(foundation::Le32(&b[28]), 2952u);
  GlobalFree(dib);
}

TEST(FrameDib, OutsideDibsThatAreRefused) {
  const Bytes rows(64);
  const struct {
    const char* what;
    DibSpec spec;
  } cases[] = {
      {"compressed", {2, 1, 8, GreyRamp(16), 16, 1, 64, 2835, 40, rows}},
      {"32 bits", {2, 1, 32, {}, 0, 0, 0, 2835, 40, rows}},
      {"no width", {0, 1, 24, {}, 0, 0, 0, 2835, 40, rows}},
      {"no height", {2, 0, 24, {}, 0, 0, 0, 2835, 40, rows}},
      {"a short header", {2, 1, 24, {}, 0, 0, 0, 2835, 36, rows}},
      {"more colours than the bits have", {2, 1, 4, GreyRamp(16), 17, 0, 0, 2835, 40, rows}},
      {"an image size short of the rows", {2, 2, 8, GreyRamp(16), 16, 0, 7, 2835, 40, rows}},
      {"rows beyond the bytes", {200, 3, 24, {}, 0, 0, 0, 2835, 40, rows}},
      {"a table beyond the bytes", {2, 1, 8, GreyRamp(3), 0, 0, 0, 2835, 40, {}}},
  };
  for (const auto& c : cases) EXPECT_EQ(FromDib(c.spec), nullptr) << c.what;
  EXPECT_EQ(CreateFrameFromDib(nullptr, 100), nullptr);
  EXPECT_EQ(CreateFrameFromDib(HGLOBAL(0)), nullptr);
  // A block cut anywhere gives no frame and reads nothing past its end.
  DibSpec good;
  good.bits = 8;
  good.width = 3;
  good.height = 2;
  good.palette = GreyRamp(16);
  good.used = 16;
  good.rows = Bytes(8, 3);
  const Bytes whole = Packed(good);
  ASSERT_NE(CreateFrameFromDib(whole.data(), whole.size()), nullptr);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    const Bytes part(whole.begin(), whole.begin() + cut);
    EXPECT_EQ(CreateFrameFromDib(part.data(), part.size()), nullptr) << cut;
  }
}

TEST(FrameDib, FramesAsDibs) {
  // 1 bit: black and white, the rectangle's bits moved to the start of each row.
  FramePtr mono = CreateFrame(FRAMETYPE_MONO, 20, 3, 0);
  for (int16_t y = 0; y < 3; ++y) std::memset(LoadFrameLine(mono.get(), 0, y, true), 0, 3);
  LoadFrameLine(mono.get(), 0, 1, true)[1] = 0xA5;
  // A row written through its unpacked form is in the DIB that follows.
  GetFrameLine(mono.get(), 19, 2, true)[0] = 255;
  const RECT rect = {5, 1, 14, 2};
  HGLOBAL dib = FrameToDib(mono.get(), &rect);
  ASSERT_NE(dib, 0);
  Bytes b = BlockBytes(dib);
  GlobalFree(dib);
  EXPECT_EQ(foundation::Le32(&b[4]), 10u);
  EXPECT_EQ(foundation::Le32(&b[8]), 2u);
  EXPECT_EQ(foundation::Le16(&b[14]), 1);
  EXPECT_EQ(foundation::Le32(&b[32]), 2u);
  EXPECT_EQ((Bytes(b.begin() + 40, b.begin() + 48)), (Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
  // Rows bottom-up: frame row 2 first, then row 1 (pixels 5 to 14 of 0x00 0xA5 0x00).
  EXPECT_EQ((Bytes(b.begin() + 48, b.begin() + 56)), (Bytes{0, 0, 0, 0, 0x14, 0x80, 0, 0}));
  HGLOBAL whole = FrameToDib(mono.get(), nullptr);
  b = BlockBytes(whole);
  GlobalFree(whole);
  EXPECT_EQ(b[48 + 2], 0x10);  // pixel 19 of row 2

  // Grey and indexed frames as 8 bits with 256 colours; an indexed frame without a table
  // gets the grey ramp.
  FramePtr indexed = CreateFrame(FRAMETYPE_INDEXED, 2, 1, 0);
  FrameColorTable table;
  std::memset(table.entries, 0, sizeof table.entries);
  table.entries[1][0] = 90;
  ASSERT_TRUE(SetFrameColorTable(indexed.get(), table));
  LoadFrameLine(indexed.get(), 0, 0, true)[0] = 1;
  dib = CreateDibFromFrame(indexed.get(), nullptr, GMEM_ZEROINIT);
  b = BlockBytes(dib);
  GlobalFree(dib);
  EXPECT_EQ(foundation::Le16(&b[14]), 8);
  EXPECT_EQ(foundation::Le32(&b[32]), 256u);
  EXPECT_EQ((Bytes(b.begin() + 44, b.begin() + 48)), (Bytes{0, 0, 90, 0}));
  EXPECT_EQ(b[40 + 1024], 1);
  FreeFrameColorTable(indexed->colorTable);
  indexed->colorTable = nullptr;
  dib = FrameToDib(indexed.get(), nullptr);
  b = BlockBytes(dib);
  GlobalFree(dib);
  EXPECT_EQ((Bytes(b.begin() + 40 + 4 * 77, b.begin() + 44 + 4 * 77)), (Bytes{77, 77, 77, 0}));

  // Inks as 24-bit colour.
  FramePtr inks = CreateFrame(FRAMETYPE_CMYK, 1, 1, 0);
  const uint8_t ink[4] = {55, 155, 205, 128};
  std::memcpy(LoadFrameLine(inks.get(), 0, 0, true), ink, 4);
  dib = FrameToDib(inks.get(), nullptr);
  b = BlockBytes(dib);
  GlobalFree(dib);
  EXPECT_EQ(foundation::Le16(&b[14]), 24);
  EXPECT_EQ(foundation::Le32(&b[20]), 4u);
  EXPECT_EQ((Bytes(b.begin() + 40, b.end())), (Bytes{25, 50, 100, 0}));

  // Rectangles outside the frame, and null frames, give nothing.
  const RECT outside = {30, 0, 40, 2};
  EXPECT_EQ(FrameToDib(mono.get(), &outside), 0);
  const RECT inverted = {5, 2, 4, 2};
  EXPECT_EQ(FrameToDib(mono.get(), &inverted), 0);
  EXPECT_EQ(FrameToDib(nullptr, nullptr), 0);
}

// ---- BMP round trips through ImageMagick ----

std::string Fixture(const std::string& name) {
  return std::string(INKSTRA_TEST_DATA) + "/imaging/" + name;
}

// A BMP file: the 14-byte file header before the packed DIB.
std::string BmpFile(const Bytes& dib) {
  const uint32_t headerSize = foundation::Le32(&dib[0]);
  const uint32_t colours = foundation::Le32(&dib[32]);
  uint8_t head[14] = {'B', 'M'};
  foundation::PutLe32(head + 2, uint32_t(14 + dib.size()));
  foundation::PutLe32(head + 10, 14 + headerSize + 4 * colours);
  return std::string(reinterpret_cast<char*>(head), 14) +
         std::string(reinterpret_cast<const char*>(dib.data()), dib.size());
}

std::string Tool(const std::vector<std::string>& args) {
  std::string output;
  testkit::RunTool(args, output);
  while (!output.empty() && (output.back() == ' ' || output.back() == '\n')) output.pop_back();
  return output;
}

// Pixels that differ by more than the fuzz; -1 when compare could not tell.
long DifferentPixels(const std::string& a, const std::string& b, const std::string& fuzz) {
  const std::string out = Tool({"compare", "-fuzz", fuzz, "-metric", "AE", a, b, "null:"});
  try {
    return std::stol(out);
  } catch (...) {
    ADD_FAILURE() << out;
    return -1;
  }
}

TEST(FrameDib, BmpFixturesRoundTrip) {
  std::string output;
  if (testkit::RunTool({"identify", "-version"}, output) != 0) GTEST_SKIP() << "no ImageMagick";
  const std::string dir = testkit::Home() + "/bmp";
  std::filesystem::create_directories(dir);
  const struct {
    const char* fixture;
    int16_t convertTo;  // -1: the frame as made
    int16_t frameType;
    const char* identify;  // width, height, depth, class
    const char* fuzz;
    long differing;  // pixels beyond the fuzz: 0 for the lossless paths
  } cases[] = {
      {"mono.bmp", -1, FRAMETYPE_MONO, "37 23 1 PseudoClass Gray", "0", 0},
      {"four.bmp", -1, FRAMETYPE_INDEXED, "37 23 8 PseudoClass sRGB", "0", 0},
      {"grey8.bmp", -1, FRAMETYPE_GREY, "37 23 8 PseudoClass Gray", "0", 0},
      {"eight.bmp", -1, FRAMETYPE_INDEXED, "37 23 8 PseudoClass sRGB", "0", 0},
      // Five bits become eight by x 8 (31 by 255), where ImageMagick scales them exactly.
      {"rgb16.bmp", -1, FRAMETYPE_RGB, "37 23 8 DirectClass sRGB", "3%", 0},
      {"rgb24.bmp", -1, FRAMETYPE_RGB, "37 23 8 DirectClass sRGB", "0", 0},
      {"rgb24.bmp", FRAMETYPE_CMYK, FRAMETYPE_RGB, "37 23 8 DirectClass sRGB", "0", 0},
      // The dithered paths: the cube, and 3-3-2 from inks.
      {"rgb24.bmp", FRAMETYPE_INDEXED, FRAMETYPE_RGB, "37 23 8 PseudoClass sRGB", "15%", 51},
      {"rgb24.bmp", -2, FRAMETYPE_RGB, "37 23 8 PseudoClass sRGB", "15%", 220},
  };
  for (const auto& c : cases) {
    const std::string bytes = testkit::ReadHostFile(Fixture(c.fixture));
    ASSERT_GT(bytes.size(), 14u) << c.fixture;
    FramePtr f =
        CreateFrameFromDib(reinterpret_cast<const uint8_t*>(bytes.data()) + 14, bytes.size() - 14);
    ASSERT_NE(f, nullptr) << c.fixture;
    EXPECT_EQ(GetFrameType(f.get()), c.frameType) << c.fixture;
    if (c.convertTo >= 0) {
      f = ConvertFrame(f.get(), c.convertTo, nullptr);
    } else if (c.convertTo == -2) {
      f = ConvertFrame(ConvertFrame(f.get(), FRAMETYPE_CMYK, nullptr).get(), FRAMETYPE_INDEXED,
                       nullptr);
    }
    ASSERT_NE(f, nullptr);
    HGLOBAL dib = FrameToDib(f.get(), nullptr);
    ASSERT_NE(dib, 0);
    const std::string path = dir + "/" + std::to_string(&c - cases) + "-" + c.fixture;
    ASSERT_TRUE(testkit::WriteHostFile(path, BmpFile(BlockBytes(dib))));
    GlobalFree(dib);
    EXPECT_EQ(Tool({"identify", "-format", "%w %h %z %r", path}), c.identify) << path;
    EXPECT_LE(DifferentPixels(Fixture(c.fixture), path, c.fuzz), c.differing) << path;
  }
}

}  // namespace
}  // namespace imaging
