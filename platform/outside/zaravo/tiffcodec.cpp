// TIFF files through libtiff: the first image of the file in any layout libtiff turns into
// RGBA (the alpha is dropped), with its resolution. Written as RGB strips, uncompressed or
// with LZW or PackBits. libtiff works on a stream in memory here, and its messages are kept
// quiet: the reader's caller reports the failure.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

// The file as libtiff sees it through the callbacks below. Reading uses data with a fixed size;
// writing uses out, and size follows its length. Neither buffer is owned, and at may lie beyond
// size after a seek.
struct MemoryStream {
  const uint8_t* data = nullptr;
  Bytes* out = nullptr;
  size_t size = 0;
  size_t at = 0;
};

// Gives what is left when fewer than n bytes remain, and 0 at or past the end. While writing it
// reads back from out, whose data pointer is fetched on each call because StreamWrite may have
// moved the buffer.
tmsize_t StreamRead(thandle_t h, void* buffer, tmsize_t n) {
  auto* s = static_cast<MemoryStream*>(h);
  if (n <= 0 || s->at >= s->size) return 0;
  const size_t take = std::min(size_t(n), s->size - s->at);
  const uint8_t* src = s->out ? s->out->data() : s->data;
  std::memcpy(buffer, src + s->at, take);
  s->at += take;
  return tmsize_t(take);
}

// Overwrites inside the buffer, as libtiff needs when it goes back to fill in an offset, and grows
// it at the end. A write past the end fills the gap with zeros: with 8 bytes held and at = 20,
// writing 4 leaves 24 bytes, 8 to 19 zero.
tmsize_t StreamWrite(thandle_t h, void* buffer, tmsize_t n) {
  auto* s = static_cast<MemoryStream*>(h);
  if (!s->out || n < 0) return -1;
  if (s->at + size_t(n) > kMaxFileBytes) return -1;
  if (s->out->size() < s->at + size_t(n)) s->out->resize(s->at + size_t(n));
  std::memcpy(s->out->data() + s->at, buffer, size_t(n));
  s->at += size_t(n);
  s->size = s->out->size();
  return n;
}

// Offsets are unsigned, so a step back arrives as a wrapped value and the addition wraps it right
// again: from 100 by -20 gives 80. A target before the start stays huge and is refused by the
// limit. Seeking past the end is allowed and does not grow the buffer.
toff_t StreamSeek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(h);
  uint64_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->size : 0;
  const uint64_t target = base + offset;
  if (target > kMaxFileBytes) return toff_t(-1);
  s->at = size_t(target);
  return target;
}

// Nothing to release: the stream and its buffers belong to the caller.
int StreamClose(thandle_t) {
  return 0;
}
toff_t StreamSize(thandle_t h) {
  return static_cast<MemoryStream*>(h)->size;
}
// Zero means that the file cannot be mapped, so libtiff reads through StreamRead.
int StreamMap(thandle_t, void**, toff_t*) {
  return 0;
}
void StreamUnmap(thandle_t, void*, toff_t) {}

// A result other than zero tells libtiff that the message is dealt with, so it is not passed on to
// the global handlers.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

// The TIFF keeps a pointer to the stream, which must therefore outlive it. The options are only
// needed while opening and are freed whether or not that succeeds.
TIFF* OpenStream(MemoryStream& stream, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  // A damaged tag can ask for a huge buffer; above this limit libtiff's allocation fails instead.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(PixelByteLimit()) * 2);
  TIFFOpenOptionsSetErrorHandlerExtR(options, &Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, &Quiet, nullptr);
  TIFF* tiff = TIFFClientOpenExt("memory", mode, &stream, &StreamRead, &StreamWrite, &StreamSeek,
                                 &StreamClose, &StreamSize, &StreamMap, &StreamUnmap, options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

// Closes the file on every return of ReadTiff. It has to be declared after the stream, so that it
// is destroyed first.
struct TiffCloser {
  TIFF* tiff;
  ~TiffCloser() {
    if (tiff) TIFFClose(tiff);
  }
};

// Strips of 8-bit RGB samples stored as they are shown (top row first, no extra samples)
// are the image's rows themselves: they are decoded strip by strip straight into its rows,
// which gives the bytes the RGBA raster gives without its 32-bit copy of every pixel. False,
// with nothing to undo, for another layout or a strip that does not decode whole: the RGBA
// raster then reads the file as it reads any other.
bool ReadRgbStrips(TIFF* tiff, uint32_t width, uint32_t height, Image& image) {
  uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, orientation = 0, compression = 0;
  uint32_t rowsPerStrip = 0;
  // The defaulted calls supply the standard's value when a tag is absent. Photometric has no
  // default, so a file without it is left to the RGBA raster.
  if (TIFFIsTiled(tiff) || !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
      !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression) ||
      !TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip))
    return false;
  if (bits != 8 || samples != 3 || photometric != PHOTOMETRIC_RGB ||
      planar != PLANARCONFIG_CONTIG || orientation != ORIENTATION_TOPLEFT ||
      compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG || rowsPerStrip == 0)
    return false;
  const size_t rowBytes = size_t(width) * 3;
  // A missing rows-per-strip tag defaults to the largest 32-bit value, meaning a single strip.
  // Limiting it to the height keeps the strip buffer small and y += rows from overflowing.
  const uint32_t rows = std::min(rowsPerStrip, height);
  const bool padded = size_t(image.RowBytes()) != rowBytes;
  std::vector<uint8_t> strip;
  if (padded) strip.resize(rowBytes * rows);
  const uint32_t strips = TIFFNumberOfStrips(tiff);
  for (uint32_t y = 0, s = 0; y < height; y += rows, ++s) {
    if (s >= strips) return false;
    // The last strip may be shorter: 100 rows in strips of 32 start at 0, 32, 64 and 96, and the
    // last has 4.
    const uint32_t n = std::min(rows, height - y);
    const tmsize_t want = tmsize_t(rowBytes * n);
    // An unpadded image takes its strips in place.
    uint8_t* into = padded ? strip.data() : image.Row(int32_t(y));
    // Rows decoded before a failure may stay in the image, because ReadTiff's fallback writes
    // every row again.
    if (TIFFReadEncodedStrip(tiff, s, into, want) != want) return false;
    if (padded)
      for (uint32_t r = 0; r < n; ++r)
        std::memcpy(image.Row(int32_t(y + r)), strip.data() + r * rowBytes, rowBytes);
  }
  return true;
}

}  // namespace

bool ReadTiff(const uint8_t* d, size_t size, Image& out, std::string& error) {
  // Only the byte order mark is checked here; the rest of the header is left to libtiff.
  if (size < 8 || !((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M')))
    return Fail(error, "not a TIFF file");
  // libtiff's own handlers would print; these are set once and are harmless elsewhere.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  MemoryStream stream;
  stream.data = d;
  stream.size = size;
  TiffCloser file{OpenStream(stream, "rm")};
  TIFF* tiff = file.tiff;
  if (!tiff) return Fail(error, "not a TIFF file");
  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height))
    return Fail(error, "no image size");
  // Checked before the casts to int32_t and before any pixel memory is requested.
  if (width < 1 || height < 1 || width > 32767 || height > uint32_t(kZvMaxHeight))
    return Fail(error, "image too large");
  Image image;
  if (!AllocImage(image, ZVDEPTH_RGB, int32_t(width), int32_t(height)))
    return Fail(error, "image too large");
  // TIFFRGBAImageOK writes its reason into a buffer of 1024 characters; the text is not used.
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tiff, message)) return Fail(error, "unsupported layout");
  if (!ReadRgbStrips(tiff, width, height, image)) {
    std::vector<uint32_t> rgba;
    rgba.resize(size_t(width) * height);
    // Asks for the top row first whatever the file's orientation, so rows copy across in order.
    // The final 0 lets libtiff carry on after a strip that fails to decode.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, rgba.data(), ORIENTATION_TOPLEFT, 0))
      return Fail(error, "broken pixels");
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* row = image.Row(int32_t(y));
      const uint32_t* src = rgba.data() + size_t(y) * width;
      for (uint32_t x = 0; x < width; ++x) {
        // Each raster value is one packed 32-bit number; the macros extract the channels by
        // shifting, independent of the machine's byte order.
        row[x * 3] = uint8_t(TIFFGetR(src[x]));
        row[x * 3 + 1] = uint8_t(TIFFGetG(src[x]));
        row[x * 3 + 2] = uint8_t(TIFFGetB(src[x]));
      }
    }
  }
  float resolution = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &resolution) && resolution > 0 &&
      resolution < 32768) {
    // Dots per centimetre become dots per inch: 118.11 * 2.54 is just under 300 and rounds to 300.
    // Without a unit the value is only a ratio and is not used.
    const double dpi = unit == RESUNIT_CENTIMETER ? resolution * 2.54 : resolution;
    if (unit != RESUNIT_NONE && dpi >= 1 && dpi < 32768) image.resolution = int32_t(dpi + 0.5);
  }
  out = std::move(image);
  return true;
}

bool WriteTiff(const Image& source, int16_t compression, Bytes& out) {
  Image rgb;
  if (!ExpandToRgb(source, rgb)) return false;
  out.clear();
  MemoryStream stream;
  stream.out = &out;
  TIFF* tiff = OpenStream(stream, "w");
  if (!tiff) return false;
  const float dpi = float(rgb.resolution > 0 ? rgb.resolution : 96);
  // 1 selects LZW and 2 PackBits; any other value, negative ones included, writes uncompressed.
  const uint16_t scheme = compression == 1   ? COMPRESSION_LZW
                          : compression == 2 ? COMPRESSION_PACKBITS
                                             : COMPRESSION_NONE;
  // TIFFSetField takes variable arguments, so the casts must give each tag the type libtiff
  // fetches. The rows per strip come last because TIFFDefaultStripSize works from the width,
  // samples and depth set before it. The first refused tag ends the chain.
  bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width)) &&
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height)) &&
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3)) &&
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8)) &&
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB)) &&
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
            TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT)) &&
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, scheme) &&
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi) &&
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi) &&
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH)) &&
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  for (int32_t y = 0; ok && y < rgb.height; ++y)
    ok = TIFFWriteScanline(tiff, rgb.Row(y), uint32_t(y), 0) >= 0;
  // Written explicitly because TIFFClose returns no result; a failure to flush the last strip or
  // the directory shows here.
  if (ok) ok = TIFFWriteDirectory(tiff) != 0;
  // Runs after a failure too, and may still write through the stream, so out can hold part of a
  // file when the result is false.
  TIFFClose(tiff);
  return ok;
}

}  // namespace zaravo
