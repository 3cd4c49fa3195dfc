// Images of the codecs: sizing, expanding to RGB, frames, and whole files.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/outside/zaravo/codecs.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace zaravo {

// Holds the size rules for images and moves pixels between images, frame blocks and files.
// Dimensions go through ImageFits before AllocImage sizes a buffer, so an image it has sized has
// exactly row bytes times height in pixels. FrameFromImage and ImageFromFrame copy rows and
// palette between an image and a global memory block, and ReadFileAsFrame chains file, reader and
// frame, turning a failure into a message. The limit returned here is one shared, writable value
// that affects later image allocations.
uint32_t& PixelByteLimit() {
  static uint32_t s_limit = kZvMaxPixelBytes;
  return s_limit;
}

// Zero row bytes marks a depth or width that is refused. The product is taken in 64 bits so it
// cannot wrap, and the min means the adjustable limit can lower the fixed one but not raise it.
bool ImageFits(int16_t depth, int32_t width, int32_t height) {
  const int32_t rowBytes = ZvRowBytesFor(depth, width);
  if (!rowBytes || height < 1 || height > kZvMaxHeight) return false;
  return uint64_t(rowBytes) * uint64_t(height) <= std::min(PixelByteLimit(), kZvMaxPixelBytes);
}

// Palette, colours, resolution and damage keep their old values, so a reused image carries them
// over.
bool AllocImage(Image& image, int16_t depth, int32_t width, int32_t height) {
  if (!ImageFits(depth, width, height)) return false;
  const uint64_t bytes = uint64_t(ZvRowBytesFor(depth, width)) * uint64_t(height);
  image.depth = depth;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(bytes), 0);
  return true;
}

// Does no bounds checks: x and y must lie inside the image.
void PixelRgb(const Image& image, int32_t x, int32_t y, uint8_t rgb[3]) {
  const uint8_t* row = image.Row(y);
  switch (image.depth) {
    case ZVDEPTH_MONO: {
      // The leftmost pixel is the high bit: x = 10 reads byte 1 with mask 0x80 >> 2 = 0x20.
      const uint8_t v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      rgb[0] = rgb[1] = rgb[2] = v;
      return;
    }
    case ZVDEPTH_GREY:
      rgb[0] = rgb[1] = rgb[2] = row[x];
      return;
    case ZVDEPTH_INDEXED:
      std::memcpy(rgb, image.palette[row[x]], 3);
      return;
    default:
      std::memcpy(rgb, row + size_t(x) * 3, 3);
      return;
  }
}

bool ExpandToRgb(const Image& in, Image& out) {
  Image rgb;
  // RGB needs 3 bytes a pixel, up to 24 times a 1-bit image, so an image that fits can still fail
  // here.
  if (!AllocImage(rgb, ZVDEPTH_RGB, in.width, in.height)) return false;
  rgb.resolution = in.resolution;
  for (int32_t y = 0; y < in.height; ++y) {
    uint8_t* row = rgb.Row(y);
    for (int32_t x = 0; x < in.width; ++x) PixelRgb(in, x, y, row + size_t(x) * 3);
  }
  // Built apart and moved in last, so out may be the same object as in, and stays untouched on
  // failure.
  out = std::move(rgb);
  return true;
}

int32_t DpiOfPerMetre(double perMetre) {
  // Written as a negated test so that NaN is refused too; the upper bound keeps infinity out.
  if (!(perMetre > 0) || perMetre > 1e7) return 0;
  // 2835 per metre gives 72.009 + 0.5, floored to 72. Results outside 1..32767 become 0, meaning
  // no resolution.
  const double dpi = std::floor(perMetre * 0.0254 + 0.5);
  return dpi >= 1 && dpi <= 32767 ? int32_t(dpi) : 0;
}

void* FrameFromImage(const Image& image, int32_t fallbackResolution) {
  const int32_t dpi = image.resolution > 0 ? image.resolution : fallbackResolution;
  void* frame = NewBitmapFrame(image.depth, image.width, image.height, dpi);
  if (!frame) return nullptr;
  if (image.depth == ZVDEPTH_INDEXED) {
    // A count of 0 means the reader set none, so the whole table is declared in use.
    SetZvFrameField(frame, kZvFrameColoursAt, int16_t(image.colours ? image.colours : 256));
    std::memcpy(ZvFramePalette(frame), image.palette, sizeof image.palette);
  }
  // One copy for all rows: relies on the frame holding them contiguously, in the same order and
  // row size as the image.
  std::memcpy(ZvFrameRow(frame, 0), image.pixels.data(), image.pixels.size());
  return frame;
}

void* NewFrameToOverwrite(int16_t depth, int32_t width, int32_t height, int32_t resolution) {
  const int32_t rowBytes = ZvRowBytesFor(depth, width);
  if (!rowBytes || height < 1 || height > kZvMaxHeight) return nullptr;
  const uint64_t pixels = uint64_t(rowBytes) * uint64_t(height);
  // Tests the fixed limit only; the value in PixelByteLimit does not apply here.
  if (pixels > kZvMaxPixelBytes) return nullptr;
  const HGLOBAL block =
      platform::GlobalAllocToOverwrite(GMEM_MOVEABLE, DWORD(kZvFrameRowsAt + pixels));
  if (!block) return nullptr;
  void* f = GlobalLock(block);
  if (!f) {
    GlobalFree(block);
    return nullptr;
  }
  // The block arrives with undefined contents, so everything ahead of the rows is cleared before
  // the header is set up. The block stays locked, as the caller gets its address.
  std::memset(f, 0, kZvFrameRowsAt);
  SetUpBitmapFrame(f, depth, width, height, resolution);
  return f;
}

bool ImageFromFrame(const void* frame, Image& image) {
  if (!frame) return false;
  const int16_t depth = ZvFrameDepth(frame);
  const int32_t width = ZvFrameWidth(frame), height = ZvFrameHeight(frame);
  const int32_t rowBytes = ZvRowBytesFor(depth, width);
  if (!rowBytes || rowBytes != ZvFrameRowBytes(frame)) return false;
  // GlobalHandle returns the handle in its low word. The block's real size bounds the copies
  // below, so a header claiming more rows than the block holds is refused.
  const DWORD block = GlobalSize(HGLOBAL(GlobalHandle(frame) & 0xFFFF));
  if (height < 1 || uint64_t(kZvFrameRowsAt) + uint64_t(rowBytes) * uint64_t(height) > block)
    return false;
  Image out;
  if (!AllocImage(out, depth, width, height)) return false;
  out.resolution = ZvFrameResolution(frame);
  if (depth == ZVDEPTH_INDEXED) {
    const uint16_t colours = ZvFrameColours(frame);
    out.colours = colours >= 1 && colours <= 256 ? colours : 256;
    std::memcpy(out.palette, ZvFramePalette(frame), sizeof out.palette);
  }
  std::memcpy(out.pixels.data(), ZvFrameRow(frame, 0), out.pixels.size());
  image = std::move(out);
  return true;
}

bool ReadWholeFile(const char* fileName, Bytes& out) {
  if (!fileName || !*fileName) return false;
  OFSTRUCT of{};
  const HFILE file = OpenFile(fileName, &of, OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return false;
  const LONG end = _llseek(file, 0, 2);
  // Seeking to the end gives the length, negative on error; the second seek must return to the
  // start before reading.
  bool ok = end >= 0 && uint32_t(end) <= kMaxFileBytes && _llseek(file, 0, 0) == 0;
  if (ok) {
    out.assign(size_t(end), 0);
    // An empty file succeeds with no bytes. A short read fails, though out has already been
    // resized by then.
    ok = end == 0 || _hread(file, out.data(), end) == end;
  }
  _lclose(file);
  return ok;
}

bool WriteWholeFile(const char* fileName, const Bytes& bytes) {
  if (!fileName || !*fileName || bytes.size() > kMaxFileBytes) return false;
  const HFILE file = _lcreat(fileName, 0);
  if (file == HFILE_ERROR) return false;
  const LONG size = LONG(bytes.size());
  const bool ok = size == 0 || _hwrite(file, bytes.data(), size) == size;
  // The close comes first in the expression so it runs even after a failed write, and its own
  // failure counts as well.
  return _lclose(file) != HFILE_ERROR && ok;
}

void* ReadFileAsFrame(const char* fileName, Reader reader, const char* what,
                      ZvMessageProc message) {
  Bytes bytes;
  Image image;
  std::string error;
  if (!ReadWholeFile(fileName, bytes)) {
    error = "the file cannot be read";
  } else if (reader(bytes.data(), bytes.size(), image, error)) {
    // A frame returns at once without a message; an error text is set on each path that reaches
    // the callback.
    if (void* frame = FrameFromImage(image, 0)) return frame;
    error = "not enough memory";
  }
  // The text is a temporary, valid only until the callback returns.
  if (message)
    message('A', (std::string("The ") + what + " file " + (fileName ? fileName : "") + ": " +
                  error + ".")
                     .c_str());
  return nullptr;
}

}  // namespace zaravo
