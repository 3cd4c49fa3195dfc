// The image readers of the bitmap filter library and its helper libraries: any bytes are
// refused or read into an image within the frame limits, in bounded time; an image read turns
// into a frame and back unchanged, and a small one written in a lossless format reads back
// with the same pixels. A bitmap read straight into a frame gives the very frame its image
// does.
//
// Input: one byte choosing the reader (BMP, PCX, TARGA, GIF, TIFF, PNG, JPEG, Photo CD), then
// the file.
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/outside/zaravo/codecs.h"
#include "win/windows.h"

namespace {

using namespace zaravo;

enum ReaderIndex : uint8_t { BMP, PCX, TGA, GIF, TIF, PNG, JPG, PCD, READERS };

bool ReadAs(uint8_t reader, const uint8_t* d, size_t n, Image& image, std::string& error) {
  switch (reader) {
    case BMP:
      return ReadBmp(d, n, image, error);
    case PCX:
      return ReadPcx(d, n, image, error);
    case TGA:
      return ReadTga(d, n, image, error);
    case GIF:
      return ReadGif(d, n, image, error);
    case TIF:
      return ReadTiff(d, n, image, error);
    case PNG:
      return ReadPng(d, n, image, error);
    case JPG:
      return ReadJpeg(d, n, image, error);
    default:
      return ReadPhotoCd(d, n, image, error);
  }
}

bool WriteAs(uint8_t reader, const Image& image, Bytes& out) {
  switch (reader) {
    case BMP:
      return WriteBmp(image, out);
    case PCX:
      return WritePcx(image, out);
    case TGA:
      return WriteTga(image, out);
    case TIF:
      return WriteTiff(image, 1, out);
    case PNG:
      return WritePng(image, out);
    default:
      return false;
  }
}

// Whether two frame blocks hold the same bytes.
bool SameBlocks(const void* a, const void* b) {
  const DWORD size = GlobalSize(HGLOBAL(GlobalHandle(a) & 0xFFFF));
  return size == GlobalSize(HGLOBAL(GlobalHandle(b) & 0xFFFF)) && std::memcmp(a, b, size) == 0;
}

// A bitmap read into its frame: refused where its image is, else the image's frame.
void CheckBmpFrame(const uint8_t* d, size_t n, bool read, const Image& image) {
  std::string damage, error;
  void* direct = ReadBmpAsFrame(d, n, damage, error);
  if (!read) {
    FUZZ_CHECK(!direct && !error.empty());
    return;
  }
  if (!direct) {
    FUZZ_CHECK(error == "not enough memory");
    return;
  }
  FUZZ_CHECK(damage == image.damage);
  void* copied = FrameFromImage(image, 0);
  FUZZ_CHECK(!copied || SameBlocks(direct, copied));
  FreeBitmapFrame(copied);
  FreeBitmapFrame(direct);
}

void Run(const uint8_t* data, size_t size) {
  // Images of up to 8 MiB of pixels: their copies and the libraries' buffers then fit the
  // fuzzer's memory limit, input after input.
  PixelByteLimit() = 8u << 20;
  if (size < 1) return;
  const uint8_t reader = data[0] % READERS;
  Image image;
  std::string error;
  const bool read = ReadAs(reader, data + 1, size - 1, image, error);
  if (reader == BMP) CheckBmpFrame(data + 1, size - 1, read, image);
  if (!read) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(image.width >= 1 && image.height >= 1 && image.height <= kZvMaxHeight);
  FUZZ_CHECK(image.RowBytes() > 0 &&
             image.pixels.size() == size_t(image.RowBytes()) * size_t(image.height));
  void* frame = FrameFromImage(image, 72);
  if (!frame) return;
  Image back;
  FUZZ_CHECK(ImageFromFrame(frame, back));
  FreeBitmapFrame(frame);
  FUZZ_CHECK(back.width == image.width && back.height == image.height &&
             back.pixels == image.pixels);
  if (uint64_t(image.width) * uint64_t(image.height) > 4096) return;
  Image rgb, again, againRgb;
  Bytes written;
  if (!ExpandToRgb(image, rgb) || !WriteAs(reader, image, written)) return;
  FUZZ_CHECK(ReadAs(reader, written.data(), written.size(), again, error));
  FUZZ_CHECK(ExpandToRgb(again, againRgb));
  FUZZ_CHECK(againRgb.width == rgb.width && againRgb.height == rgb.height &&
             againRgb.pixels == rgb.pixels);
}

std::string Seed(uint8_t reader, const Bytes& bytes) {
  std::string s(1, char(reader));
  s.append(bytes.begin(), bytes.end());
  return s;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  Image image;
  if (!AllocImage(image, ZVDEPTH_RGB, 5, 3)) return;
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 37);
  image.resolution = 72;
  const char* names[] = {"bmp", "pcx", "tga", "gif", "tif", "png", "jpg"};
  for (uint8_t r = 0; r < PCD; ++r) {
    Bytes out;
    const bool ok = r == GIF   ? WriteGif(image, out)
                    : r == JPG ? WriteJpeg(image, 80, out)
                               : WriteAs(r, image, out);
    if (ok) seeds.push_back({std::string("rgb5x3.") + names[r], Seed(r, out)});
  }
  // A 24-bit bitmap wide enough for its rows to be taken in whole lines of memory.
  Image wide;
  Bytes wideBmp;
  if (AllocImage(wide, ZVDEPTH_RGB, 150, 2)) {
    for (size_t i = 0; i < wide.pixels.size(); ++i) wide.pixels[i] = uint8_t(i * 29 + 3);
    if (WriteBmp(wide, wideBmp)) seeds.push_back({"rgb150x2.bmp", Seed(BMP, wideBmp)});
  }
  // Layouts the writers do not make: a 16-bit bitmap with 5-6-5 masks, an 8-bit run-length
  // bitmap, a grey TARGA with alpha and a one-bit PCX.
  const auto le = [](Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  const auto bitmap = [&](uint16_t bits, uint32_t compression, const Bytes& between,
                          const Bytes& rows) {
    Bytes b = {'B', 'M'};
    le(b, uint32_t(54 + between.size() + rows.size()), 4);
    le(b, 0, 4);
    le(b, uint32_t(54 + between.size()), 4);
    for (uint32_t v : {40u, 4u, 2u}) le(b, v, 4);
    le(b, 1, 2);
    le(b, bits, 2);
    for (uint32_t v : {compression, uint32_t(rows.size()), 2835u, 2835u, 0u, 0u}) le(b, v, 4);
    b.insert(b.end(), between.begin(), between.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
  };
  Bytes masks, table, rows16(16, 0x5A);
  for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) le(masks, m, 4);
  for (uint32_t c : {0x000000u, 0xFFFFFFu}) le(table, c, 4);
  seeds.push_back({"masks565.bmp", Seed(BMP, bitmap(16, 3, masks, rows16))});
  seeds.push_back({"rle8.bmp", Seed(BMP, bitmap(8, 1, table, {4, 1, 0, 0, 2, 0, 2, 1, 0, 1}))});
  Bytes tga = {0, 0, 11, 0,  0,    0,    0, 0,   0, 0, 0, 0, 2,
               0, 2, 0,  16, 0x28, 0x81, 9, 200, 1, 7, 0, 8, 0};
  seeds.push_back({"grey16.tga", Seed(TGA, tga)});
  Bytes pcx(128, 0);
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 1;
  pcx[8] = 9;
  pcx[10] = 1;
  pcx[65] = 1;
  pcx[66] = 2;
  for (uint8_t v : {0xAA, 0xC1, 0xC0, 0x0F, 0xC1, 0xFF}) pcx.push_back(v);
  seeds.push_back({"mono.pcx", Seed(PCX, pcx)});
  // A Photo CD pack holding only its smallest image.
  Bytes pack(0x2000 + 192 * 128 * 3 / 2, 128);
  std::memcpy(pack.data() + 0x800, "PCD_IPI", 7);
  seeds.push_back({"base16.pcd", Seed(PCD, pack)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
