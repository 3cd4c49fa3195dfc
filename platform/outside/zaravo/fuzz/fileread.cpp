// A file read through the bitmap filter library as the program reads one: the library
// opened, the file prepared and read by format (JPEG and Photo CD files through their helper
// libraries), the handle closed. Any bytes give the image the format's reader makes of them,
// as a frame, or no frame and a message for the user saying why; a damaged file that still
// reads says so too. The info block tells the file's size.
//
// Input: one byte choosing the format (in the library's order), then the file.
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/outside/fuzz/outsidefuzz.h"
#include "platform/outside/zaravo/codecs.h"

namespace {

using namespace zaravo;

constexpr const char* kFile = "C:\\IMAGE.IMG";

struct Told {
  int user = 0;
  std::string last;
};
Told& Messages() {
  static Told s_told;
  return s_told;
}

int16_t TakeMessage(char kind, const char* text) {
  FUZZ_CHECK(text != nullptr && *text != '\0');
  if (kind == 'A') {
    ++Messages().user;
    Messages().last = text;
  }
  return 1;
}

int16_t Progress(int32_t done, int32_t total, int16_t) {
  FUZZ_CHECK(done >= 0 && done <= total);
  return 1;
}

bool ReadAs(int16_t format, const uint8_t* d, size_t n, Image& image, std::string& error) {
  switch (format) {
    case ZVFORMAT_BMP:
      return ReadBmp(d, n, image, error);
    case ZVFORMAT_GIF:
      return ReadGif(d, n, image, error);
    case ZVFORMAT_JPEG:
      return ReadJpeg(d, n, image, error);
    case ZVFORMAT_PHOTOCD:
      return ReadPhotoCd(d, n, image, error);
    case ZVFORMAT_PCX:
      return ReadPcx(d, n, image, error);
    case ZVFORMAT_TARGA:
      return ReadTga(d, n, image, error);
    case ZVFORMAT_TIFF:
      return ReadTiff(d, n, image, error);
    default:
      return ReadPng(d, n, image, error);
  }
}

void Run(const uint8_t* data, size_t size) {
  static const HINSTANCE library = outsidefuzz::Module("ZARAVO.DLL");
  static const HINSTANCE jpeg = outsidefuzz::Module("JPEG_DLL.DLL");
  static const HINSTANCE photoCd = outsidefuzz::Module("PCDLIB.DLL");
  (void)jpeg;
  (void)photoCd;
  static const auto open = outsidefuzz::Entry<ZvOpenProc>(library, ZVORD_OPEN);
  static const auto close = outsidefuzz::Entry<ZvCloseProc>(library, ZVORD_CLOSE);
  static const auto prepare = outsidefuzz::Entry<ZvPrepareReadProc>(library, ZVORD_PREPARE_READ);
  static const auto read = outsidefuzz::Entry<ZvReadProc>(library, ZVORD_READ);
  if (size < 1) return;
  const int16_t format = int16_t(data[0] % ZVFORMAT_COUNT);
  const uint8_t* file = data + 1;
  const size_t bytes = size - 1;

  // The same reader in this program, with a smaller frame limit: an image too large for it is
  // the readers' target's matter (its copies would not fit the fuzzer's memory here).
  PixelByteLimit() = 8u << 20;
  Image own;
  std::string error;
  const bool readable = ReadAs(format, file, bytes, own, error);
  if (!readable && error.find("too large") != std::string::npos) return;

  const outsidefuzz::InputFile input(kFile, file, bytes);
  Messages() = Told{};
  int16_t formats = 0;
  const uint16_t handle = open(0, 0, 0, 0, 0, 0, 0, &formats);
  FUZZ_CHECK(handle != 0 && formats == ZVFORMAT_COUNT);
  uint8_t info[kZvInfoBytes];
  FUZZ_CHECK(prepare(handle, kFile, format, &TakeMessage, info) == 1);
  int32_t told = 0;
  std::memcpy(&told, info + 2, 4);
  FUZZ_CHECK(info[0] == format && told == int32_t(bytes));
  uint8_t options[kZvImportOptionBytes] = {uint8_t(format), 0};
  void* frame = read(handle, kFile, options, 0, &Progress, &TakeMessage);
  FUZZ_CHECK(close(handle) == 1);

  if (!frame) {
    // Not read: the user hears why, and the reader here did not read it either.
    FUZZ_CHECK(Messages().user >= 1);
    FUZZ_CHECK(!readable);
    return;
  }
  FUZZ_CHECK(readable);
  Image back;
  FUZZ_CHECK(ImageFromFrame(frame, back));
  FreeBitmapFrame(frame);
  FUZZ_CHECK(back.width == own.width && back.height == own.height && back.depth == own.depth);
  FUZZ_CHECK(back.pixels == own.pixels);
  // A damaged file that still reads says it may not be whole.
  FUZZ_CHECK(own.damage.empty() || Messages().user >= 1);
}

std::string Seed(int16_t format, const Bytes& bytes) {
  std::string s(1, char(format));
  s.append(bytes.begin(), bytes.end());
  return s;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  Image image;
  if (!AllocImage(image, ZVDEPTH_RGB, 5, 3)) return;
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 37);
  image.resolution = 72;
  const struct {
    const char* name;
    int16_t format;
    bool (*write)(const Image&, Bytes&);
  } writers[] = {{"rgb5x3.bmp", ZVFORMAT_BMP, &WriteBmp},
                 {"rgb5x3.gif", ZVFORMAT_GIF, &WriteGif},
                 {"rgb5x3.pcx", ZVFORMAT_PCX, &WritePcx},
                 {"rgb5x3.tga", ZVFORMAT_TARGA, &WriteTga},
                 {"rgb5x3.png", ZVFORMAT_PNG, &WritePng}};
  for (const auto& w : writers) {
    Bytes out;
    if (w.write(image, out)) seeds.push_back({w.name, Seed(w.format, out)});
  }
  Bytes out;
  if (WriteTiff(image, 1, out)) seeds.push_back({"rgb5x3.tif", Seed(ZVFORMAT_TIFF, out)});
  out.clear();
  if (WriteJpeg(image, 80, out)) seeds.push_back({"rgb5x3.jpg", Seed(ZVFORMAT_JPEG, out)});
  seeds.push_back({"empty.pcd", std::string(1, char(ZVFORMAT_PHOTOCD))});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
