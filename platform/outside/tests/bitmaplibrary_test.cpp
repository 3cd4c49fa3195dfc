// The stand-in of the bitmap filter library, ZARAVO.DLL, with its helper libraries, loaded and
// called by ordinal as the program calls it: its formats, files of every layout an outside
// writer makes read into the same pixels that writer's own reader sees, broken files refused
// with a message, frames written into files that the outside reader takes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/outside/bitmaplib.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

std::vector<std::string> g_messages;
int16_t KeepMessage(char kind, const char* text) {
  g_messages.push_back(std::string(1, kind) + text);
  return kind == 'A' ? 0 : 1;
}

class BitmapLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    m_library = LoadLibrary("ZARAVO.DLL");
    ASSERT_GT(m_library, 32);
    m_open = Entry<ZvOpenProc>(ZVORD_OPEN);
    m_close = Entry<ZvCloseProc>(ZVORD_CLOSE);
    m_read = Entry<ZvReadProc>(ZVORD_READ);
    m_write = Entry<ZvWriteProc>(ZVORD_WRITE);
    m_format = Entry<ZvFormatProc>(ZVORD_FORMAT);
    ASSERT_TRUE(m_open && m_close && m_read && m_write && m_format);
    int16_t count = 0;
    m_handle = m_open(0, 0, 0, 0, 0, 85, 100, &count);
    ASSERT_NE(m_handle, 0);
    EXPECT_EQ(count, ZVFORMAT_COUNT);
  }
  void TearDown() override {
    if (m_close && m_handle) m_close(m_handle);
    UnloadHelpers();
    FreeLibrary(m_library);
  }
  template <class F>
  F Entry(uint16_t ordinal) {
    return reinterpret_cast<F>(GetProcAddress(m_library, MAKEINTRESOURCE(ordinal)));
  }
  // The helpers, as the program loads them around each call.
  void LoadHelpers() {
    m_jpeg = LoadLibrary("JPEG_DLL.DLL");
    m_photoCd = LoadLibrary("PCDLIB.DLL");
    ASSERT_GT(m_jpeg, 32);
    ASSERT_GT(m_photoCd, 32);
  }
  void UnloadHelpers() {
    if (m_jpeg > 32) FreeLibrary(m_jpeg);
    if (m_photoCd > 32) FreeLibrary(m_photoCd);
    m_jpeg = m_photoCd = 0;
  }
  void* Read(const std::string& dosName, int16_t format) {
    uint8_t options[kZvImportOptionBytes] = {uint8_t(format)};
    return m_read(m_handle, dosName.c_str(), options, 0, nullptr, &KeepMessage);
  }
  // The frame's pixels as red, green and blue bytes.
  static std::string RgbOf(const void* frame) {
    std::string out;
    const int16_t depth = ZvFrameDepth(frame);
    for (int32_t y = 0; y < ZvFrameHeight(frame); ++y) {
      const uint8_t* row = ZvFrameRow(frame, y);
      for (int32_t x = 0; x < ZvFrameWidth(frame); ++x) {
        uint8_t rgb[3];
        if (depth == ZVDEPTH_RGB) {
          std::memcpy(rgb, row + x * 3, 3);
        } else if (depth == ZVDEPTH_INDEXED) {
          std::memcpy(rgb, ZvFramePalette(frame) + row[x] * 3, 3);
        } else if (depth == ZVDEPTH_GREY) {
          rgb[0] = rgb[1] = rgb[2] = row[x];
        } else {
          rgb[0] = rgb[1] = rgb[2] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
        out.append(reinterpret_cast<const char*>(rgb), 3);
      }
    }
    return out;
  }
  // What the outside reader sees of the file: its pixels as red, green and blue bytes.
  static std::string OutsidePixels(const std::string& host) {
    const std::string raw = testkit::Home() + "/outside.rgb";
    std::string output;
    // Turned as the file's orientation says (the reader leaves TARGA rows in file order).
    EXPECT_EQ(testkit::RunTool(
                  {"convert", host + "[0]", "-auto-orient", "-depth", "8", "rgb:" + raw}, output),
              0)
        << output;
    return testkit::ReadHostFile(raw);
  }

  HINSTANCE m_library = 0, m_jpeg = 0, m_photoCd = 0;
  uint16_t m_handle = 0;
  ZvOpenProc m_open = nullptr;
  ZvCloseProc m_close = nullptr;
  ZvReadProc m_read = nullptr;
  ZvWriteProc m_write = nullptr;
  ZvFormatProc m_format = nullptr;
};

TEST_F(BitmapLibrary, TheFormatsAreListedInOrderWithWhatEachDoes) {
  std::vector<std::string> listed;
  for (int16_t i = 0;; ++i) {
    char description[kZvDescriptionBytes] = {}, extension[kZvExtensionBytes] = {};
    int16_t in = -1, out = -1;
    if (!m_format(m_handle, i, description, extension, &in, &out)) break;
    listed.push_back(std::string(extension) + (in ? " in" : "") + (out ? " out" : ""));
  }
  EXPECT_EQ(listed,
            (std::vector<std::string>{"BMP in out", "GIF in out", "JPG in out", "PCD in",
                                      "PCX in out", "TGA in out", "TIF in out", "PNG in out"}));
  // A handle that was never opened answers nothing.
  char d[kZvDescriptionBytes], e[kZvExtensionBytes];
  int16_t in, out;
  EXPECT_EQ(m_format(uint16_t(m_handle + 5), 0, d, e, &in, &out), 0);
}

TEST_F(BitmapLibrary, FilesOfEveryLayoutReadAsTheOutsideReaderReadsThem) {
  LoadHelpers();
  const std::string source = testkit::Home() + "/source.png";
  std::string output;
  // Seven by five pixels of a gradient with a few flat colours: few enough for palettes.
  ASSERT_EQ(testkit::RunTool({"convert", "-size", "7x5", "gradient:red-blue", "-fill", "lime",
                              "-draw", "point 1,1", "-fill", "white", "-draw", "point 5,3", source},
                             output),
            0)
      << output;
  const struct {
    int16_t format;
    std::vector<std::string> options;
    const char* file;
    int tolerance = 0;
  } cases[] = {
      {ZVFORMAT_BMP, {}, "BMP3:a24.bmp"},
      {ZVFORMAT_BMP, {}, "BMP:av5.bmp"},
      {ZVFORMAT_BMP, {"-type", "Palette"}, "BMP3:a8.bmp"},
      {ZVFORMAT_BMP, {"-colors", "16", "-type", "Palette"}, "BMP3:a4.bmp"},
      {ZVFORMAT_BMP, {"-monochrome"}, "BMP3:a1.bmp"},
      {ZVFORMAT_BMP, {"-type", "Palette", "-compress", "RLE"}, "BMP3:rle8.bmp"},
      // Colour masks: 32 bits with alpha in the version 4 and 5 headers, 16 bits in two
      // layouts.
      {ZVFORMAT_BMP, {"-alpha", "set"}, "BMP:alpha5.bmp"},
      {ZVFORMAT_BMP, {"-alpha", "set", "-define", "bmp:format=bmp4"}, "BMP:alpha4.bmp"},
      // ImageMagick widens 5 and 6 bits by repeating their top bits, which falls up to 1 below
      // the rounded scale (the known pixels below hold the exact values).
      {ZVFORMAT_BMP, {"-define", "bmp:subtype=RGB565"}, "BMP:rgb565.bmp", 1},
      {ZVFORMAT_BMP, {"-define", "bmp:subtype=RGB555"}, "BMP:rgb555.bmp", 1},
      {ZVFORMAT_PCX, {}, "PCX:a24.pcx"},
      {ZVFORMAT_PCX, {"-type", "Palette"}, "PCX:a8.pcx"},
      {ZVFORMAT_PCX, {"-monochrome"}, "PCX:a1.pcx"},
      {ZVFORMAT_TARGA, {"-compress", "None"}, "TGA:a24.tga"},
      {ZVFORMAT_TARGA, {"-compress", "RLE"}, "TGA:rle.tga"},
      {ZVFORMAT_TARGA, {"-type", "Palette"}, "TGA:map.tga"},
      {ZVFORMAT_TARGA, {"-colorspace", "Gray"}, "TGA:grey.tga"},
      {ZVFORMAT_GIF, {}, "GIF:a.gif"},
      {ZVFORMAT_GIF, {"-interlace", "GIF"}, "GIF:interlaced.gif"},
      {ZVFORMAT_TIFF, {"-compress", "LZW"}, "TIFF:lzw.tif"},
      {ZVFORMAT_TIFF, {"-compress", "None"}, "TIFF:plain.tif"},
      {ZVFORMAT_TIFF, {"-compress", "None", "-define", "tiff:rows-per-strip=2"}, "TIFF:strips.tif"},
      {ZVFORMAT_TIFF, {"-compress", "LZW", "-define", "tiff:predictor=2"}, "TIFF:predicted.tif"},
      {ZVFORMAT_TIFF, {"-orient", "bottom-right"}, "TIFF:bottomright.tif"},
      {ZVFORMAT_TIFF, {"-type", "Palette"}, "TIFF:palette.tif"},
      {ZVFORMAT_TIFF, {"-type", "Grayscale", "-compress", "Zip"}, "TIFF:grey.tif"},
      {ZVFORMAT_PNG, {}, "PNG24:a.png"},
      {ZVFORMAT_PNG, {}, "PNG8:palette.png"},
      {ZVFORMAT_PNG, {"-interlace", "PNG"}, "PNG:interlaced.png"},
      {ZVFORMAT_PNG, {"-depth", "16"}, "PNG48:deep.png"},
      {ZVFORMAT_JPEG, {"-quality", "95"}, "JPG:a.jpg"},
      {ZVFORMAT_JPEG, {"-colorspace", "Gray"}, "JPG:grey.jpg"},
  };
  for (const auto& c : cases) {
    const std::string spec = c.file;
    const std::string name = spec.substr(spec.find(':') + 1);
    const std::string host = testkit::DriveC(name);
    std::vector<std::string> args = {"convert", source, "-depth", "8"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(spec.substr(0, spec.find(':') + 1) + host);
    ASSERT_EQ(testkit::RunTool(args, output), 0) << output;
    void* frame = Read("C:\\" + name, c.format);
    ASSERT_TRUE(frame) << name << " " << (g_messages.empty() ? "" : g_messages.back());
    EXPECT_EQ(ZvFrameWidth(frame), 7) << name;
    EXPECT_EQ(ZvFrameHeight(frame), 5) << name;
    const std::string read = RgbOf(frame), outside = OutsidePixels(host);
    if (c.tolerance == 0) {
      EXPECT_EQ(read, outside) << name;
    } else {
      ASSERT_EQ(read.size(), outside.size()) << name;
      for (size_t i = 0; i < read.size(); ++i)
        EXPECT_LE(std::abs(int(uint8_t(read[i])) - int(uint8_t(outside[i]))), c.tolerance)
            << name << " byte " << i;
    }
    FreeBitmapFrame(frame);
  }
  EXPECT_TRUE(g_messages.empty()) << g_messages.front();
}

TEST_F(BitmapLibrary, BrokenFilesAreRefusedWithAMessageToShow) {
  LoadHelpers();
  std::string output;
  const std::string good = testkit::DriveC("GOOD.BMP");
  ASSERT_EQ(testkit::RunTool({"convert", "-size", "8x8", "xc:red", "BMP3:" + good}, output), 0);
  const std::string bmp = testkit::ReadHostFile(good);
  const struct {
    int16_t format;
    std::string bytes;
  } cases[] = {
      {ZVFORMAT_BMP, bmp.substr(0, 20)},               // the header cut short
      {ZVFORMAT_BMP, bmp.substr(0, bmp.size() - 10)},  // the rows cut short
      {ZVFORMAT_BMP, bmp.substr(0, 18) + std::string("\xFF\xFF\xFF\x7F", 4) + bmp.substr(22)},
      {ZVFORMAT_GIF, "GIF89a\x10\x00\x10\x00"},
      {ZVFORMAT_PCX, std::string(128, '\x0A')},
      {ZVFORMAT_TARGA, std::string("\0\0\x02", 3) + std::string(9, '\0') + "\xFF\x7F\xFF\x7F\x18"},
      {ZVFORMAT_TIFF, "II*\0garbage"},
      {ZVFORMAT_PNG, "\x89PNG\r\n\x1A\n" + std::string(20, 'x')},
      {ZVFORMAT_JPEG, "\xFF\xD8\xFF\xE0 not really"},
      {ZVFORMAT_PHOTOCD, std::string(4096, 'p')},
  };
  for (const auto& c : cases) {
    g_messages.clear();
    testkit::WriteHostFile(testkit::DriveC("BROKEN"), c.bytes);
    EXPECT_EQ(Read("C:\\BROKEN", c.format), nullptr) << c.format;
    ASSERT_EQ(g_messages.size(), 1u) << c.format;
    EXPECT_EQ(g_messages[0][0], 'A') << g_messages[0];
  }
  // The helpers' formats without their helpers say which library is missing.
  UnloadHelpers();
  g_messages.clear();
  EXPECT_EQ(Read("C:\\GOOD.BMP", ZVFORMAT_JPEG), nullptr);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_NE(g_messages[0].find("JPEG_DLL.DLL"), std::string::npos) << g_messages[0];
}

// Little-endian fields of the hand-made files below.
std::string L16(uint32_t v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string L32(uint32_t v) {
  return L16(v & 0xFFFF) + L16(v >> 16);
}
std::string Rgb(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

// A bitmap file: an info header of headerSize bytes (40 and up, its fields past the 40th
// from tail), what follows it (masks, a colour table) and the rows; the pixels' offset is
// where they are unless one is given.
std::string BmpFile(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                    const std::string& between, const std::string& rows, uint32_t headerSize = 40,
                    const std::string& tail = "", int64_t offset = -1) {
  std::string header = L32(headerSize) + L32(uint32_t(width)) + L32(uint32_t(height)) + L16(1) +
                       L16(bits) + L32(compression) + L32(uint32_t(rows.size())) + L32(2835) +
                       L32(2835) + L32(0) + L32(0) + tail;
  header.resize(headerSize, '\0');
  const uint32_t at =
      offset >= 0 ? uint32_t(offset) : uint32_t(14 + header.size() + between.size());
  const std::string body = header + between + rows;
  return "BM" + L32(uint32_t(14 + body.size())) + L32(0) + L32(at) + body;
}

// A TARGA file without a colour map.
std::string TgaFile(uint8_t type, uint16_t width, uint16_t height, uint8_t bits, uint8_t descriptor,
                    const std::string& pixels) {
  return std::string{0, 0, char(type), 0, 0, 0, 0, 0} + L16(0) + L16(0) + L16(width) + L16(height) +
         char(bits) + char(descriptor) + pixels;
}

// A PCX header of the depth, planes and bytes per line.
std::string PcxHeader(uint8_t bits, uint8_t planes, uint16_t width, uint16_t height,
                      uint16_t lineBytes) {
  std::string h(128, '\0');
  h[0] = 10;
  h[1] = 5;
  h[2] = 1;
  h[3] = char(bits);
  h.replace(8, 4, L16(width - 1) + L16(height - 1));
  h.replace(12, 4, L16(72) + L16(72));
  // A header palette that the two colours of a one-plane image do not take.
  for (int i = 16; i < 64; ++i) h[size_t(i)] = char(0x55);
  h[65] = char(planes);
  h.replace(66, 4, L16(lineBytes) + L16(1));
  return h;
}

TEST_F(BitmapLibrary, FilesOfKnownPixelsReadAsTheirWritersMeantThem) {
  // Channels of fewer bits than 8 take the full range, rounded: 31 of 31 gives 255, 15 of 31
  // gives 123, 32 of 63 gives 130.
  const struct {
    const char* name;
    int16_t format;
    std::string file;
    int16_t width, height;
    std::string rgb;
  } cases[] = {
      {"16-bit bitmap without masks", ZVFORMAT_BMP,
       BmpFile(2, 1, 16, 0, "", L16(31 << 10 | 15 << 5) + L16(1 << 10 | 16 << 5 | 30)), 2, 1,
       Rgb({255, 123, 0, 8, 132, 247})},
      {"16-bit bitmap with 5-6-5 masks", ZVFORMAT_BMP,
       BmpFile(2, 1, 16, 3, L32(0xF800) + L32(0x07E0) + L32(0x001F),
               L16(31 << 11 | 63 << 5) + L16(32 << 5 | 16)),
       2, 1, Rgb({255, 255, 0, 0, 130, 132})},
      {"32-bit bitmap with alpha masks in a version 5 header", ZVFORMAT_BMP,
       BmpFile(1, 2, 32, 3, "", L32(0x11223344) + L32(0xFF00FF00), 124,
               L32(0x0000FF00) + L32(0x00FF0000) + L32(0xFF000000) + L32(0x000000FF)),
       1, 2, Rgb({255, 0, 255, 0x33, 0x22, 0x11})},
      {"grey TARGA with alpha", ZVFORMAT_TARGA,
       TgaFile(3, 2, 2, 16, 0x28, Rgb({10, 255, 20, 0, 30, 128, 40, 7})), 2, 2,
       Rgb({10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40})},
      {"run-length grey TARGA with alpha, bottom up", ZVFORMAT_TARGA,
       TgaFile(11, 2, 2, 16, 0x08, Rgb({0x81, 50, 255, 0x01, 60, 0, 70, 0})), 2, 2,
       Rgb({60, 60, 60, 70, 70, 70, 50, 50, 50, 50, 50, 50})},
      {"TARGA from the top right", ZVFORMAT_TARGA,
       TgaFile(2, 2, 2, 24, 0x30, Rgb({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4})), 2, 2,
       Rgb({2, 2, 2, 1, 1, 1, 4, 4, 4, 3, 3, 3})},
      {"TARGA from the bottom right", ZVFORMAT_TARGA,
       TgaFile(2, 2, 2, 24, 0x10, Rgb({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4})), 2, 2,
       Rgb({4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1})},
      {"16-bit TARGA", ZVFORMAT_TARGA,
       TgaFile(2, 2, 1, 16, 0x21, L16(31 << 10 | 15 << 5) + L16(0x8000 | 1 << 5 | 31)), 2, 1,
       Rgb({255, 123, 0, 0, 8, 255})},
      {"32-bit TARGA", ZVFORMAT_TARGA, TgaFile(2, 1, 1, 32, 0x28, Rgb({1, 2, 3, 4})), 1, 1,
       Rgb({3, 2, 1})},
      // Ten pixels across: 1010101011 and 0000111111, the bytes C0 and FF escaped as runs.
      {"one-bit PCX", ZVFORMAT_PCX,
       PcxHeader(1, 1, 10, 2, 2) + Rgb({0xAA, 0xC1, 0xC0, 0x0F, 0xC1, 0xFF}), 10, 2,
       Rgb({255, 255, 255, 0,   0,   0,   255, 255, 255, 0,   0,   0,   255, 255, 255,
            0,   0,   0,   255, 255, 255, 0,   0,   0,   255, 255, 255, 255, 255, 255,
            0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   255, 255, 255,
            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255})},
      // One run of three 255s: both red bytes and the first green one.
      {"PCX whose run goes on into the next plane", ZVFORMAT_PCX,
       PcxHeader(8, 3, 2, 1, 2) + Rgb({0xC3, 0xFF, 0x00, 0xC2, 0x00}), 2, 1,
       Rgb({255, 255, 0, 255, 0, 0})},
  };
  for (const auto& c : cases) {
    g_messages.clear();
    testkit::WriteHostFile(testkit::DriveC("KNOWN"), c.file);
    void* frame = Read("C:\\KNOWN", c.format);
    ASSERT_TRUE(frame) << c.name << ": " << (g_messages.empty() ? "" : g_messages.back());
    EXPECT_EQ(ZvFrameWidth(frame), c.width) << c.name;
    EXPECT_EQ(ZvFrameHeight(frame), c.height) << c.name;
    EXPECT_EQ(RgbOf(frame), c.rgb) << c.name;
    FreeBitmapFrame(frame);
    EXPECT_TRUE(g_messages.empty()) << c.name << ": " << g_messages.front();
  }
}

// 24-bit rows are turned from blue-green-red by pieces of several pixels and then pixel by
// pixel: rows of every width around the pieces' sizes, bottom up and top down, come in whole,
// and no row runs into its neighbour.
TEST_F(BitmapLibrary, TwentyFourBitRowsOfAnyWidthComeInRedFirst) {
  // Widths about the steps of 4, 16 and 64 pixels the rows are taken in, and past the run of up
  // to 64 pixels before a row's first whole line of memory.
  for (const int32_t width : {1,  5,   6,   7,   21,  22,  23,  37,  38,  39,  65,  66,
                              70, 127, 128, 129, 130, 131, 192, 193, 194, 257, 1001}) {
    for (const bool topDown : {false, true}) {
      constexpr int32_t kHeight = 5;
      const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
      std::string rows, rgb;
      for (int32_t line = 0; line < kHeight; ++line) {
        std::string row;
        for (int32_t x = 0; x < width; ++x)
          for (int c = 0; c < 3; ++c) row += char((x * 3 + c + line * 101) % 251);
        row.resize(stride, '\x5A');
        rows += row;
      }
      // The image's rows top first, each pixel red first.
      for (int32_t y = 0; y < kHeight; ++y) {
        const size_t line = size_t(topDown ? y : kHeight - 1 - y);
        for (int32_t x = 0; x < width; ++x)
          for (int c = 2; c >= 0; --c) rgb += rows[line * stride + size_t(x) * 3 + size_t(c)];
      }
      g_messages.clear();
      testkit::WriteHostFile(testkit::DriveC("WIDE.BMP"),
                             BmpFile(width, topDown ? -kHeight : kHeight, 24, 0, "", rows));
      void* frame = Read("C:\\WIDE.BMP", ZVFORMAT_BMP);
      ASSERT_TRUE(frame) << width << (g_messages.empty() ? "" : ": " + g_messages.back());
      EXPECT_EQ(ZvFrameWidth(frame), width);
      EXPECT_EQ(ZvFrameHeight(frame), kHeight);
      EXPECT_EQ(RgbOf(frame), rgb) << width << (topDown ? " top down" : " bottom up");
      FreeBitmapFrame(frame);
    }
  }
}

TEST_F(BitmapLibrary, ABitmapWhosePixelOffsetPointsIntoItsColourTableComesInUnshifted) {
  std::string output;
  const std::string source = testkit::DriveC("TABLE.BMP");
  ASSERT_EQ(testkit::RunTool({"convert", "-size", "9x4", "gradient:red-blue", "-type", "Palette",
                              "BMP3:" + source},
                             output),
            0)
      << output;
  std::string bmp = testkit::ReadHostFile(source);
  ASSERT_GT(bmp.size(), 54u + 8u);
  const std::string whole = OutsidePixels(source);
  // The offset names the end of the header, where the colour table starts.
  bmp.replace(10, 4, L32(54));
  testkit::WriteHostFile(testkit::DriveC("SHIFTED.BMP"), bmp);
  void* frame = Read("C:\\SHIFTED.BMP", ZVFORMAT_BMP);
  ASSERT_TRUE(frame) << (g_messages.empty() ? "" : g_messages.back());
  EXPECT_EQ(RgbOf(frame), whole);
  FreeBitmapFrame(frame);
  // A table shorter than its count, with the rows right behind it, is read from the offset.
  const std::string shortTable =
      BmpFile(2, 1, 8, 0, L32(0x0000FF) + L32(0x00FF00), Rgb({1, 0, 0, 0}));
  testkit::WriteHostFile(testkit::DriveC("SHORT.BMP"), shortTable);
  frame = Read("C:\\SHORT.BMP", ZVFORMAT_BMP);
  ASSERT_TRUE(frame) << (g_messages.empty() ? "" : g_messages.back());
  EXPECT_EQ(RgbOf(frame), Rgb({0, 255, 0, 0, 0, 255}));
  FreeBitmapFrame(frame);
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(BitmapLibrary, DamagedRunLengthDataComesInAsFarAsItGoesWithAMessage) {
  const std::string table = L32(0x000000) + L32(0xFFFFFF) + std::string(254 * 4, '\0');
  const struct {
    const char* name;
    std::string rows;
    const char* why;
    std::string rgb;
  } cases[] = {
      // The bottom row white, then the file ends before the top row.
      {"ending early", Rgb({4, 1, 0, 0}), "ends early",
       Rgb({0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255})},
      // Two rows drawn, and a third that the image has no room for.
      {"running past the image", Rgb({2, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1}), "runs past the image",
       Rgb({255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
            255, 255, 255, 255, 255, 255, 0,   0,   0,   0,   0,   0})},
  };
  for (const auto& c : cases) {
    g_messages.clear();
    testkit::WriteHostFile(testkit::DriveC("RLE.BMP"), BmpFile(4, 2, 8, 1, table, c.rows));
    void* frame = Read("C:\\RLE.BMP", ZVFORMAT_BMP);
    ASSERT_TRUE(frame) << c.name;
    EXPECT_EQ(RgbOf(frame), c.rgb) << c.name;
    FreeBitmapFrame(frame);
    ASSERT_EQ(g_messages.size(), 1u) << c.name;
    EXPECT_EQ(g_messages[0], std::string("AThe file C:\\RLE.BMP is damaged: its run-length data ") +
                                 c.why + ". What it holds was read.");
  }
}

TEST_F(BitmapLibrary, ARefusalSaysWhatIsRefused) {
  std::string pcx = PcxHeader(8, 3, 2, 1, 2);
  const struct {
    int16_t format;
    std::string file;
    const char* why;
  } cases[] = {
      {ZVFORMAT_BMP, BmpFile(1, 1, 24, 4, "", Rgb({0xFF, 0xD8, 0xFF, 0xE0})),
       "JPEG data inside a bitmap is not supported"},
      {ZVFORMAT_BMP, BmpFile(1, 1, 24, 4, "", Rgb({1, 0, 0, 0}), 64),
       "24-bit run-length data is not supported"},
      {ZVFORMAT_BMP, BmpFile(4, 1, 2, 0, "", Rgb({0, 0, 0, 0})), "2-bit images are not supported"},
      {ZVFORMAT_BMP, BmpFile(1, 1, 24, 0, "", Rgb({1, 2, 3, 0})).substr(0, 20),
       "the file ends early, inside its header"},
      {ZVFORMAT_PCX, pcx.substr(0, 60), "the file ends early, inside its header"},
      {ZVFORMAT_TARGA, TgaFile(2, 1, 1, 24, 0, "").substr(0, 10),
       "the file ends early, inside its header"},
      {ZVFORMAT_PCX, PcxHeader(4, 1, 2, 1, 2) + Rgb({0, 0}),
       "images of 4 bits in 1 plane are not supported"},
      {ZVFORMAT_PCX, PcxHeader(8, 4, 2, 1, 2) + Rgb({0, 0, 0, 0, 0, 0, 0, 0}),
       "images of 8 bits in 4 planes are not supported"},
      {ZVFORMAT_TARGA, TgaFile(2, 1, 1, 8, 0, Rgb({1})),
       "8-bit true-colour images are not supported"},
      {ZVFORMAT_TARGA, TgaFile(3, 1, 1, 24, 0, Rgb({1, 2, 3})),
       "24-bit grey images are not supported"},
      {ZVFORMAT_TARGA, TgaFile(1, 1, 1, 8, 0, Rgb({0})),
       "its colour-mapped image has no colour map"},
  };
  const char* names[] = {"Windows Bitmap", "", "", "", "PCX Image", "TARGA Image"};
  for (const auto& c : cases) {
    g_messages.clear();
    testkit::WriteHostFile(testkit::DriveC("REFUSED"), c.file);
    EXPECT_EQ(Read("C:\\REFUSED", c.format), nullptr) << c.why;
    ASSERT_EQ(g_messages.size(), 1u) << c.why;
    EXPECT_EQ(g_messages[0], std::string("AThe file C:\\REFUSED cannot be read as ") +
                                 names[c.format] + ": " + c.why + ".");
  }
}

TEST_F(BitmapLibrary, FramesAreWrittenIntoFilesTheOutsideReaderTakesBack) {
  LoadHelpers();
  void* frame = NewBitmapFrame(ZVDEPTH_RGB, 6, 4, 150);
  ASSERT_TRUE(frame);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      uint8_t* p = ZvFrameRow(frame, y) + x * 3;
      p[0] = uint8_t(x * 40);
      p[1] = uint8_t(y * 60);
      p[2] = uint8_t(200 - x * 20);
    }
  const std::string pixels = RgbOf(frame);
  const struct {
    int16_t format;
    const char* name;
    bool exact;
    bool resolution;
  } cases[] = {{ZVFORMAT_BMP, "OUT.BMP", true, true},    {ZVFORMAT_PCX, "OUT.PCX", true, true},
               {ZVFORMAT_TARGA, "OUT.TGA", true, false}, {ZVFORMAT_GIF, "OUT.GIF", true, false},
               {ZVFORMAT_TIFF, "OUT.TIF", true, true},   {ZVFORMAT_PNG, "OUT.PNG", true, true},
               {ZVFORMAT_JPEG, "OUT.JPG", false, true}};
  for (const auto& c : cases) {
    uint8_t options[kZvExportOptionBytes] = {uint8_t(c.format)};
    ASSERT_EQ(m_write(m_handle, frame, 0, 0, (std::string("C:\\") + c.name).c_str(), options,
                      nullptr, &KeepMessage),
              1)
        << c.name;
    const std::string host = testkit::DriveC(c.name);
    std::string output;
    ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w %h", host}, output), 0) << output;
    EXPECT_EQ(output, "6 4") << c.name;
    if (c.exact) {
      EXPECT_EQ(OutsidePixels(host), pixels) << c.name;
    }
    // And the library reads its own file back.
    void* back = Read(std::string("C:\\") + c.name, c.format);
    ASSERT_TRUE(back) << c.name;
    if (c.exact) {
      EXPECT_EQ(RgbOf(back), pixels) << c.name;
    }
    // The resolution goes with the formats that hold one.
    EXPECT_EQ(ZvFrameResolution(back), c.resolution ? 150 : 0) << c.name;
    FreeBitmapFrame(back);
  }
  // Photo CD is read only; a frame of no depth is not written.
  uint8_t pcd[kZvExportOptionBytes] = {uint8_t(ZVFORMAT_PHOTOCD)};
  EXPECT_EQ(m_write(m_handle, frame, 0, 0, "C:\\OUT.PCD", pcd, nullptr, &KeepMessage), 0);
  SetZvFrameField(frame, kZvFrameDepthAt, 9);
  uint8_t bmp[kZvExportOptionBytes] = {uint8_t(ZVFORMAT_BMP)};
  EXPECT_EQ(m_write(m_handle, frame, 0, 0, "C:\\BAD.BMP", bmp, nullptr, &KeepMessage), 0);
  FreeBitmapFrame(frame);
}

TEST_F(BitmapLibrary, APhotoCdPackGivesItsLargestImage) {
  LoadHelpers();
  // A pack holding base/16 and base/4 of a mid grey (luma 94, neutral chroma).
  std::string pack(0xB800 + 384 * 256 * 3 / 2, '\0');
  std::memcpy(&pack[0x800], "PCD_IPI", 7);
  for (size_t at : {size_t(0x2000), size_t(0xB800)}) {
    const size_t width = at == 0x2000 ? 192 : 384, height = width * 2 / 3;
    for (size_t pair = 0; pair < height / 2; ++pair) {
      char* p = &pack[at + pair * width * 3];
      std::memset(p, 94, width * 2);
      std::memset(p + width * 2, 156, width / 2);
      std::memset(p + width * 2 + width / 2, 137, width / 2);
    }
  }
  testkit::WriteHostFile(testkit::DriveC("IMG0001.PCD"), pack);
  void* frame = Read("C:\\IMG0001.PCD", ZVFORMAT_PHOTOCD);
  ASSERT_TRUE(frame) << (g_messages.empty() ? "" : g_messages.back());
  EXPECT_EQ(ZvFrameWidth(frame), 384);
  EXPECT_EQ(ZvFrameHeight(frame), 256);
  const uint8_t* p = ZvFrameRow(frame, 100) + 50 * 3;
  EXPECT_EQ(p[0], 128);  // 1.3584 x 94, grey
  EXPECT_EQ(p[1], 128);
  EXPECT_EQ(p[2], 128);
  FreeBitmapFrame(frame);
}

}  // namespace
