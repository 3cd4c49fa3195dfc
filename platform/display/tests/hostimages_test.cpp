// The clipboard's pictures as the host's programs get them: DIBs of every depth as PNG and
// BMP files that readers take, metafile pictures as placeable metafiles, and blocks that do
// not hold refused.
#include "platform/hostimages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "win/windows.h"

namespace {

// Builds small DIBs byte by byte and metafiles through the drawing calls, converts them, and
// checks the results by their bytes, by reading the PNG back or by letting outside tools handle
// them. Dib, Put16 and Put32 write the blocks independently of the converters' own helpers, so an
// error in byte order cannot cancel out. Files go under the test home. Tests that draw with
// wmf2svg check the header's bytes first and skip only the drawing when the tool is not there.
void Put16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A packed DIB of a 3 x 2 picture: header, table and rows as given.
std::string Dib(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                const std::string& table, const std::string& rows, uint32_t used = 0) {
  // The parameters give the fields the tests vary. The size of the rows is written from the string
  // given, even when it does not suit the width and height, so that blocks that do not hold can be
  // made too.
  std::string d;
  Put32(d, 40);
  Put32(d, uint32_t(width));
  Put32(d, uint32_t(height));
  Put16(d, 1);
  Put16(d, bits);
  Put32(d, compression);
  Put32(d, uint32_t(rows.size()));
  Put32(d, 0);
  Put32(d, 0);
  Put32(d, used);
  Put32(d, 0);
  return d + table + rows;
}

// Serves as a colour table and, in the 32-bit case with compression 3, as the three channel masks,
// since both are four-byte little-endian values.
std::string Quads(std::initializer_list<uint32_t> colors) {
  std::string t;
  for (uint32_t c : colors) Put32(t, c);  // 0x00RRGGBB is blue, green, red, 0 in order
  return t;
}

// A picture that cannot be read fails the test here but still returns, and the size checks of the
// caller then stop it.
platform::RgbImage ReadBack(const std::string& png) {
  const std::string path = testkit::Home() + "/host.png";
  // The stream is a temporary, so the file is closed at the end of this statement, before it is
  // read.
  std::ofstream(path, std::ios::binary) << png;
  platform::RgbImage image;
  EXPECT_TRUE(platform::ReadPng(path, image));
  return image;
}

// Except at 1 bit, the cases hold the same picture: red, green, blue on top and white below. Each
// depth thus has to reach the same pixels by its own path through the converter.
TEST(HostImages, DibsOfEveryDepthBecomePngFilesWithTheirColoursTopRowFirst) {
  const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
  // Bottom-up rows: the second row of the file is the top of the picture.
  struct Case {
    const char* name;
    std::string dib;
  };
  // Row strings have an explicit length because zero bytes would end a plain literal. At 4 bits
  // the first row, 33 30, is three times index 3, white; the second, 01 20, is 0, 1, 2: red,
  // green, blue.
  const Case cases[] = {
      {"1 bit", Dib(3, 2, 1, 0, Quads({red, white}), std::string("\x40\0\0\0\xA0\0\0\0", 8))},
      {"4 bits", Dib(3, 2, 4, 0, Quads({red, green, blue, white}),
                     std::string("\x33\x30\0\0\x01\x20\0\0", 8), 4)},
      {"8 bits",
       Dib(3, 2, 8, 0, Quads({red, green, blue, white}), std::string("\3\3\3\0\0\1\2\0", 8), 4)},
      {"24 bits", Dib(3, 2, 24, 0, "",
                      std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\0"
                                  "\0\0\xFF\0\xFF\0\xFF\0\0\0\0\0",
                                  24))},
      {"16 bits", Dib(3, 2, 16, 0, "",
                      std::string("\xFF\x7F\xFF\x7F\xFF\x7F\0\0\0\x7C\xE0\x03\x1F\0\0\0", 16))},
      {"32 bits, masks", Dib(3, 2, 32, 3, Quads({red, green, blue}),
                             std::string("\xFF\xFF\xFF\0\xFF\xFF\xFF\0\xFF\xFF\xFF\0"
                                         "\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0",
                                         24))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string png;
    ASSERT_TRUE(platform::PackedDibToPng(reinterpret_cast<const uint8_t*>(c.dib.data()),
                                         c.dib.size(), png));
    const platform::RgbImage image = ReadBack(png);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // Two colours cannot make the common picture. The top row is A0, bits 1 0 1, so white, red,
    // white; the bottom row is 40, bits 0 1 0, which puts red at pixel 3.
    if (std::string(c.name) == "1 bit") {
      EXPECT_EQ(image.pixels[0], white);
      EXPECT_EQ(image.pixels[1], red);
      EXPECT_EQ(image.pixels[3], red);
      continue;
    }
    EXPECT_EQ(image.pixels[0], red);
    EXPECT_EQ(image.pixels[1], green);
    EXPECT_EQ(image.pixels[2], blue);
    EXPECT_EQ(image.pixels[3], white);
    std::string bmp;
    ASSERT_TRUE(platform::PackedDibToBmp(reinterpret_cast<const uint8_t*>(c.dib.data()),
                                         c.dib.size(), bmp));
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The block has no bytes after its rows, so the whole of it must follow the 14-byte file
    // header.
    EXPECT_EQ(bmp.size(), c.dib.size() + 14);
    EXPECT_EQ(bmp.substr(14), c.dib);
  }
}

// Most cases change one thing in a good 1-bit block of 40 header bytes, 8 table bytes and 8 row
// bytes, so that the refusal comes from that change.
TEST(HostImages, BlocksThatDoNotHoldMakeNothing) {
  const std::string rows(8, '\0');
  const std::string table = Quads({0, 0xFFFFFF});
  struct Case {
    const char* name;
    std::string dib;
  };
  std::string shortHeader = Dib(3, 2, 1, 0, table, rows);
  // The low byte of the header size: 12 is below the 40 the converters need.
  shortHeader[0] = 12;
  // The cut block keeps 52 of its 56 bytes, one row too few. In the case of too many pixels each
  // side is just within its limit and the product is not. Three colours are one more than 1 bit
  // can name, and the last case ends where its 12 bytes of masks should begin.
  const Case cases[] = {
      {"rows cut short", Dib(3, 2, 1, 0, table, rows).substr(0, 40 + 8 + 4)},
      {"no bytes", ""},
      {"old header", shortHeader},
      {"zero width", Dib(0, 2, 1, 0, table, rows)},
      {"too wide", Dib(40000, 2, 1, 0, table, rows)},
      {"too many pixels", Dib(32767, 32767, 1, 0, table, rows)},
      {"bit count 7", Dib(3, 2, 7, 0, table, rows)},
      {"run-length rows", Dib(3, 2, 8, 1, table, rows)},
      {"more colours than bits", Dib(3, 2, 1, 0, table, rows, 3)},
      {"masks cut off", Dib(3, 2, 32, 3, "", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "untouched";
    const auto* p = reinterpret_cast<const uint8_t*>(c.dib.data());
    // Both conversions must refuse each block, as they share one check of the layout.
    EXPECT_FALSE(platform::PackedDibToPng(p, c.dib.size(), out));
    EXPECT_FALSE(platform::PackedDibToBmp(p, c.dib.size(), out));
  }
  std::string out;
  const std::string notAMetafile = "\x05\x00\x09\x00" + std::string(14, '\0');
  EXPECT_FALSE(platform::MetafileBitsToPlaceable(
      reinterpret_cast<const uint8_t*>(notAMetafile.data()), notAMetafile.size(), 100, 100, out));
}

// The placeable metafile as libwmf's wmf2svg draws it: the SVG text, empty when it fails.
std::string AsSvg(const std::string& wmf, const char* name) {
  const std::string path = testkit::Home() + "/" + name;
  std::ofstream(path, std::ios::binary) << wmf;
  const std::string svg = path + ".svg";
  // The tool's own messages are dropped; a failed run shows only as the empty string, in which the
  // callers' searches find nothing.
  if (std::system(("wmf2svg -o " + svg + " " + path + " >/dev/null 2>&1").c_str()) != 0) return "";
  std::stringstream text;
  text << std::ifstream(svg).rdbuf();
  return text.str();
}

// The window of 200 by 100 is set before the rectangle, so it is the one the placeable header has
// to give.
std::string MetafileOfOneRectangle() {
  HDC dc = CreateMetaFile(nullptr);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, 200, 100);
  Rectangle(dc, 10, 10, 190, 90);
  HMETAFILE mf = CloseMetaFile(dc);
  HGLOBAL bits = GetMetaFileBits(mf);
  // Copied while the memory is locked, as the block is freed before the function returns.
  std::string raw(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  return raw;
}

// The extents 5080 and 2540 are hundredths of a millimetre, a picture of 2 by 1 inches.
TEST(HostImages, AMetafilePictureBecomesAPlaceableMetafileOfItsWindowAndSize) {
  const std::string raw = MetafileOfOneRectangle();
  std::string wmf;
  ASSERT_TRUE(platform::MetafileBitsToPlaceable(reinterpret_cast<const uint8_t*>(raw.data()),
                                                raw.size(), 5080, 2540, wmf));
  ASSERT_EQ(wmf.size(), raw.size() + 22);
  const auto word = [&](size_t at) {
    // Going through an unsigned byte keeps values of 0x80 and up from spreading their sign into
    // the high half.
    return uint16_t(uint8_t(wmf[at]) | uint8_t(wmf[at + 1]) << 8);
  };
  // The key's low word comes first, as in any little-endian number.
  EXPECT_EQ(word(0), 0xCDD7);
  EXPECT_EQ(word(2), 0x9AC6);
  // The window of 200 units is 2 inches: 100 units per inch.
  EXPECT_EQ(word(10), 200);
  EXPECT_EQ(word(12), 100);
  // Units per inch: 200 units over 2 inches.
  EXPECT_EQ(word(14), 100);
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= word(i);
  // The checksum at offset 20 covers the ten words before it, not itself.
  EXPECT_EQ(word(20), sum);
  EXPECT_EQ(wmf.substr(22), raw);
  if (!testkit::OnPath("wmf2svg")) GTEST_SKIP() << "wmf2svg is not installed";
  const std::string svg = AsSvg(wmf, "picture.wmf");
  EXPECT_NE(svg.find("<rect"), std::string::npos) << svg;
}

// A picture another program copies as PNG keeps the resolution the file states, so that it
// pastes at its size; one that states none gives a DIB without one.
TEST(HostImages, APngsStatedResolutionGoesIntoTheDib) {
  std::string output;
  const std::string stated = testkit::Home() + "/stated.png",
                    plain = testkit::Home() + "/plain.png";
  ASSERT_EQ(testkit::RunTool({"convert", "-size", "200x150", "xc:red", "-units", "PixelsPerInch",
                              "-density", "96", "PNG24:" + stated},
                             output),
            0)
      << output;
  // Stripping leaves the file with no stated resolution, so the DIB's fields must be zero and not
  // a guess.
  ASSERT_EQ(testkit::RunTool({"convert", "-size", "20x15", "xc:red", "+set", "density", "-strip",
                              "PNG24:" + plain},
                             output),
            0)
      << output;
  const struct {
    std::string file;
    // 96 dots per inch over 0.0254 metres is 3779.5, of which the whole part is expected.
    uint32_t perMetre;
  } cases[] = {{stated, 3779}, {plain, 0}};  // 96 dots per inch, as ImageMagick counts them
  for (const auto& c : cases) {
    const std::string png = testkit::ReadHostFile(c.file);
    std::string dib;
    ASSERT_TRUE(
        platform::PngToPackedDib(reinterpret_cast<const uint8_t*>(png.data()), png.size(), dib))
        << c.file;
    ASSERT_GE(dib.size(), 40u);
    const auto le32 = [&](size_t at) {
      return uint32_t(uint8_t(dib[at])) | uint32_t(uint8_t(dib[at + 1])) << 8 |
             uint32_t(uint8_t(dib[at + 2])) << 16 | uint32_t(uint8_t(dib[at + 3])) << 24;
    };
    // Offsets 24 and 28 are the header's horizontal and vertical pixels per metre.
    EXPECT_EQ(le32(24), c.perMetre) << c.file;
    EXPECT_EQ(le32(28), c.perMetre) << c.file;
  }
}

// The program's metafile pictures set a placeholder window of one unit before the picture's
// own: the header gives the picture's, so that another program shows it at its size.
TEST(HostImages, APlaceableHeaderTakesTheWindowInForceWhenThePictureDraws) {
  HDC dc = CreateMetaFile(nullptr);
  // The mapping mode, like the window calls after it, only sets the picture up and does not count
  // as drawing.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, 1, 1);
  // The second extent replaces the first, as nothing has been drawn yet; the rectangle then fixes
  // it.
  SetWindowExt(dc, 200, 100);
  Rectangle(dc, 10, 10, 190, 90);
  // A window a played picture sets inside is not the picture's.
  SetWindowExt(dc, 7, 7);
  HMETAFILE mf = CloseMetaFile(dc);
  HGLOBAL bits = GetMetaFileBits(mf);
  const std::string raw(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  std::string wmf;
  // A picture of 2 by 1 inches.
  ASSERT_TRUE(platform::MetafileBitsToPlaceable(reinterpret_cast<const uint8_t*>(raw.data()),
                                                raw.size(), 5080, 2540, wmf));
  const auto word = [&](size_t at) {
    return uint16_t(uint8_t(wmf[at]) | uint8_t(wmf[at + 1]) << 8);
  };
  // Taking the first window would give 1 here, and taking the last would give 7.
  EXPECT_EQ(word(10), 200);
  EXPECT_EQ(word(12), 100);
  EXPECT_EQ(word(14), 100);
  if (!testkit::OnPath("wmf2svg")) GTEST_SKIP() << "wmf2svg is not installed";
  const std::string svg = AsSvg(wmf, "placeholder.wmf");
  // libwmf sizes the drawing from the header: twice as wide as high, not a dot.
  const size_t w = svg.find("width=\""), h = svg.find("height=\"");
  ASSERT_NE(w, std::string::npos) << svg;
  ASSERT_NE(h, std::string::npos) << svg;
  // Steps over the attribute name and its opening quote, 7 and 8 characters, to the number.
  const double width = std::atof(svg.c_str() + w + 7), height = std::atof(svg.c_str() + h + 8);
  EXPECT_GT(height, 20) << svg;
  // The placeholder and the inner window are both square, so a ratio of 2 can come only from the
  // picture's own.
  EXPECT_NEAR(width / height, 2.0, 0.05) << svg;
}

TEST(HostImages, TheHostsPngAndBmpFilesComeInAsDibsAndRefuseWhatDoesNotHold) {
  // 40 header bytes, 16 of table and 8 of rows make 64; as a BMP file it is 78 bytes, with the
  // rows at 70.
  const std::string dib = Dib(3, 2, 8, 0, Quads({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}),
                              std::string("\3\3\3\0\0\1\2\0", 8), 4);
  const auto* p = reinterpret_cast<const uint8_t*>(dib.data());
  std::string png, bmp, in;
  ASSERT_TRUE(platform::PackedDibToPng(p, dib.size(), png));
  ASSERT_TRUE(
      platform::PngToPackedDib(reinterpret_cast<const uint8_t*>(png.data()), png.size(), in));
  // 24-bit bottom-up rows of 12 bytes: white below, red, green, blue above.
  ASSERT_EQ(in.size(), 40u + 24);
  EXPECT_EQ(in.substr(40, 3), "\xFF\xFF\xFF");
  // The second row of the file starts at 40 + 12 = 52 and is the top of the picture, each pixel
  // blue, green, red.
  EXPECT_EQ(in.substr(52, 9), std::string("\0\0\xFF\0\xFF\0\xFF\0\0", 9));
  ASSERT_TRUE(platform::PackedDibToBmp(p, dib.size(), bmp));
  // A file whose rows lie further on than the table's end.
  std::string spaced = bmp.substr(0, 14 + 56) + "gap!" + bmp.substr(14 + 56);
  // The file header's offset of the rows, now 74; it fits in the low byte, so the other three stay
  // zero.
  spaced[10] = char(14 + 56 + 4);
  ASSERT_TRUE(
      platform::BmpToPackedDib(reinterpret_cast<const uint8_t*>(spaced.data()), spaced.size(), in));
  // The four bytes of the gap are gone, and the block is the one the file was made from.
  EXPECT_EQ(in, dib);
  struct Case {
    const char* name;
    bool png;
    std::string bytes;
  };
  std::string pastEnd = bmp;
  // 200 lies beyond the 78 bytes of the file.
  pastEnd[10] = char(200);
  std::string intoTable = bmp;
  // 20 falls inside the info header, before the 70 where the table ends.
  intoTable[10] = char(20);
  const Case cases[] = {
      {"png cut short", true, png.substr(0, png.size() / 2)},
      {"png of nothing", true, ""},
      {"not a png", true, bmp},
      {"bmp cut short", false, bmp.substr(0, bmp.size() - 1)},
      {"rows past the end", false, pastEnd},
      {"rows in the table", false, intoTable},
      {"not a bmp", false, png},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const auto* b = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_FALSE(c.png ? platform::PngToPackedDib(b, c.bytes.size(), out)
                       : platform::BmpToPackedDib(b, c.bytes.size(), out));
    // A fresh string for each case shows that a refusal writes nothing to it.
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
