// The resource compiler's BITMAP, ICON and CURSOR statements: the forms they
// write and the image files they refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/tests/rescomp_runner.h"
#include "platform/testkit/testkit.h"

namespace {

using rescomptest::RunRescomp;
using rescomptest::RunResult;

// Writes the low byte first, as BMP and ICO files need, and drops bits above the lower 16. Put32
// relies on that: 0x00020001 goes out as 01 00 02 00.
void Put16(std::string& b, uint32_t v) {
  b += char(v & 0xFF);
  b += char((v >> 8) & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}

// Writes all 40 bytes of the header, then cuts or pads to size, so the stated and the real length
// agree. Size 12 stops after the height; size 64 gains 24 zero bytes.
std::string InfoHeader(int32_t w, int32_t h, int bpp, uint32_t colors, uint32_t size = 40,
                       uint32_t compression = 0, uint16_t planes = 1) {
  std::string b;
  Put32(b, size);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, planes);
  Put16(b, uint32_t(bpp));
  Put32(b, compression);
  // The image size stays 0, which a BMP may say only for uncompressed pixels; the case with
  // compression 1 is refused for this field.
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colors);
  Put32(b, 0);
  b.resize(size, '\0');
  return b;
}

// A BMP file; the fields are what a writer puts there unless a case changes them.
struct Bmp {
  // With the defaults a row of 24 bits is padded to 4 bytes, so the pixels take 8 bytes at offset
  // 62 and the file is 14 + 40 + 8 + 8 = 70 bytes long.
  int32_t w = 3, h = 2;
  int bpp = 8;
  uint32_t colors = 2;
  uint32_t headerSize = 40;
  int64_t offsetDelta = 0;  // added to the pixel offset
  int64_t fileSizeDelta = 0;
  size_t bitsBytes = SIZE_MAX;  // default: the rows exactly
  uint32_t compression = 0;
  uint16_t planes = 1;

  std::string Bytes() const {
    std::string header = InfoHeader(w, h, bpp, colors, headerSize, compression, planes);
    std::string table(colors * 4, '\x11');
    // Rows are rounded up to 32 bits. A negative height marks a top-down bitmap, so its absolute
    // value counts the rows.
    size_t rows = size_t((w * bpp + 31) / 32 * 4) * size_t(h < 0 ? -h : h);
    std::string bits(bitsBytes == SIZE_MAX ? rows : bitsBytes, '\x01');
    uint32_t offset = uint32_t(14 + header.size() + table.size() + offsetDelta);
    std::string f = "BM";
    // Counts the bytes really built, so a short bitsBytes trips the check on the pixels and not
    // the one on the file size.
    Put32(f, uint32_t(14 + header.size() + table.size() + bits.size() + fileSizeDelta));
    Put32(f, 0);
    Put32(f, offset);
    return f + header + table + bits;
  }
};

// An icon or cursor file of one image of w x h at 1 bit per pixel.
struct Ico {
  bool cursor = false;
  uint16_t count = 1;
  int dirWidth = 16, dirHeight = 16;
  int w = 16, h = 16;
  int64_t sizeDelta = 0, offsetDelta = 0;
  uint16_t hotX = 2, hotY = 3;
  bool png = false;

  std::string Bytes() const {
    // The header gives twice the height because a mask of the same size follows the colour rows.
    // For 16 x 16 that makes 40 + 8 + 4 * 16 * 2 = 176 bytes. The PNG form is only the signature
    // and filler, enough to be recognised.
    std::string image = png ? std::string("\x89PNG\r\n\x1a\n") + std::string(40, '\0')
                            : InfoHeader(w, 2 * h, 1, 2) + std::string(8, '\0') +
                                  std::string(size_t(4 * h * 2), '\x55');
    std::string f;
    Put16(f, 0);
    Put16(f, cursor ? 2 : 1);
    Put16(f, count);
    f += char(dirWidth);
    f += char(dirHeight);
    f += char(2);
    f += char(0);
    // A cursor's directory entry holds the hot spot where an icon's holds its planes and bits per
    // pixel.
    Put16(f, cursor ? hotX : 1);
    Put16(f, cursor ? hotY : 1);
    Put32(f, uint32_t(image.size() + sizeDelta));
    // The image starts at offset 22, after the 6-byte header and one 16-byte entry, whatever count
    // claims.
    Put32(f, uint32_t(6 + 16 + offsetDelta));
    return f + image;
  }
};

TEST(RescompImages, CompilesImagesAndListsTheirFiles) {
  Bmp bmp;
  Ico icon, cursor;
  cursor.cursor = true;
  RunResult r = RunRescomp(
      "BITMAP 5 \"a.bmp\"\nICON 1 \"b.ico\"\nICON 2 \"b.ico\"\nCURSOR \"POINT\" \"c.cur\"\n",
      {"a.bmp", bmp.Bytes(), "b.ico", icon.Bytes(), "c.cur", cursor.Bytes()});
  ASSERT_EQ(r.status, 0) << r.output;
  std::string dir = testkit::Home() + "/rescomp";
  // Entries begin with the type: 2 bitmap, 3 icon image, 14 icon group, 1 cursor image, 12 cursor
  // group. The name in the script goes to the group, while the images are numbered by the
  // compiler.
  std::string unit = testkit::ReadHostFile(dir + "/test_resources.cpp");
  // The bitmap is the file without its file header; the two icons get images
  // 1 and 2 and the cursor image 1 of its own series.
  for (const char* entry :
       {"{2, nullptr, 5, nullptr, 0, kData", "{3, nullptr, 1, nullptr", "{3, nullptr, 2, nullptr",
        "{14, nullptr, 1, nullptr", "{14, nullptr, 2, nullptr", "{1, nullptr, 1, nullptr",
        "{12, nullptr, 0, \"POINT\""})
    EXPECT_NE(unit.find(entry), std::string::npos) << entry << "\n" << unit;
  std::string deps = testkit::ReadHostFile(dir + "/test_resources.cpp.d");
  for (const char* file : {"/a.bmp", "/b.ico", "/c.cur"})
    EXPECT_NE(deps.find(dir + file), std::string::npos) << deps;
}

TEST(RescompImages, RefusesFilesThatDoNotHoldWhatTheySay) {
  struct Case {
    std::string statement;
    std::string file;
    std::string message;
  };
  auto bmp = [](auto change) {
    Bmp b;
    change(b);
    return b.Bytes();
  };
  auto ico = [](auto change) {
    Ico i;
    change(i);
    return i.Bytes();
  };
  // Pixel offset 58 falls in the colour table, which ends at 62, and 7 pixel bytes are one short
  // of 8. A count of 2 makes the directory end at 38, past the image's offset 22. Size 177 would
  // run to 199 in a file of 198 bytes, and 175 is one less than the image needs. Hot spot 16 lies
  // outside columns 0 to 15.
  Case cases[] = {
      {"BITMAP 1", "not an image", "not a BMP file"},
      {"BITMAP 1", bmp([](Bmp& b) { b.fileSizeDelta = 10; }), "shorter than its header says"},
      {"BITMAP 1", bmp([](Bmp& b) { b.headerSize = 12; }), "OS/2 bitmap headers"},
      {"BITMAP 1", bmp([](Bmp& b) { b.headerSize = 64; }), "unknown bitmap header size 64"},
      {"BITMAP 1", bmp([](Bmp& b) { b.w = 0; }), "width 0 is out of range"},
      {"BITMAP 1", bmp([](Bmp& b) { b.h = -2; }), "top-down bitmaps"},
      {"BITMAP 1", bmp([](Bmp& b) { b.planes = 2; }), "one plane, not 2"},
      {"BITMAP 1", bmp([](Bmp& b) { b.bpp = 2; }), "2 bits per pixel are not supported"},
      {"BITMAP 1", bmp([](Bmp& b) { b.compression = 3; }), "compression 3 is not supported"},
      {"BITMAP 1", bmp([](Bmp& b) { b.colors = 257; }), "the colour table holds 257 entries"},
      {"BITMAP 1", bmp([](Bmp& b) { b.offsetDelta = -4; }), "start inside the header or colour"},
      {"BITMAP 1", bmp([](Bmp& b) { b.offsetDelta = 1000; }), "lies past the end of the file"},
      {"BITMAP 1", bmp([](Bmp& b) { b.bitsBytes = 7; }), "the pixels run past the end"},
      {"BITMAP 1", bmp([](Bmp& b) { b.compression = 1; }), "must give the size of its pixel"},
      {"ICON 1", "\x01\x02", "not an ICO file"},
      {"ICON 1", ico([](Ico& i) { i.cursor = true; }), "a cursor file where an icon was expected"},
      {"CURSOR 1", ico([](Ico&) {}), "an icon file where a cursor was expected"},
      {"ICON 1", ico([](Ico& i) { i.count = 0; }), "holds no image"},
      {"ICON 1", ico([](Ico& i) { i.count = 1000; }), "the directory of 1000 images runs past"},
      {"ICON 1", ico([](Ico& i) { i.count = 2; }),
       "image 1: its 176 bytes at offset 22 lie outside"},
      {"ICON 1", ico([](Ico& i) { i.sizeDelta = 1; }), "lie outside the file's images"},
      {"ICON 1", ico([](Ico& i) { i.offsetDelta = -2; }), "lie outside the file's images"},
      {"ICON 1", ico([](Ico& i) { i.png = true; }), "PNG-compressed images are not supported"},
      {"ICON 1", ico([](Ico& i) { i.dirWidth = 32; }), "the directory says 32 x 16 but"},
      {"ICON 1", ico([](Ico& i) { i.sizeDelta = -1; }), "more than the"},
      {"CURSOR 1", ico([](Ico& i) { i.cursor = true, i.hotX = 16; }), "hot spot (16, 3) lies"},
      {"BITMAP 1", "", "not a BMP file"},
  };
  for (const Case& c : cases) {
    RunResult r = RunRescomp(c.statement + " \"img.bin\"\n", {"img.bin", c.file});
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.output.find("test.rc:1: img.bin: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos)
        << "expected: " << c.message << "\nprinted: " << r.output;
  }
  RunResult r = RunRescomp("BITMAP 1 \"missing.bmp\"\n");
  EXPECT_NE(r.output.find("test.rc:1: cannot find image file"), std::string::npos) << r.output;
  r = RunRescomp("BITMAP 1 5\n");
  EXPECT_NE(r.output.find("expected the image's file name"), std::string::npos) << r.output;
}

}  // namespace
