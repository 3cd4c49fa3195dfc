// The image readers of the bitmap filter library and its helper libraries: any bytes are
// refused or read into an image within the frame limits, in bounded time; an image read turns
// into a frame and back unchanged, and a small one written in a lossless format reads back
// with the same pixels.
//
// Input: one byte choosing the reader (BMP, PCX, TARGA, GIF, TIFF, PNG, JPEG, Photo CD), then
// the file.
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/outside/zaravo/codecs.h"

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

void Run(const uint8_t* data, size_t size) {
  // Images of up to 8 MiB of pixels: their copies and the libraries' buffers then fit the
  // fuzzer's memory limit, input after input.
  PixelByteLimit() = 8u << 20;
  if (size < 1) return;
  const uint8_t reader = data[0] % READERS;
  Image image;
  std::string error;
  if (!ReadAs(reader, data + 1, size - 1, image, error)) {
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
  // A Photo CD pack holding only its smallest image.
  Bytes pack(0x2000 + 192 * 128 * 3 / 2, 128);
  std::memcpy(pack.data() + 0x800, "PCD_IPI", 7);
  seeds.push_back({"base16.pcd", Seed(PCD, pack)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
