// The image codecs behind the bitmap filter library and its helper libraries: each reads one
// file format from bytes in memory into an image, or writes an image into bytes. Readers take
// bytes from anywhere: every size, count and offset is checked against the bytes at hand and
// against the frame limits before anything is allocated, and a reader answers false with a
// short reason for whatever it cannot take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/outside/bitmaplib.h"

namespace zaravo {

using Bytes = std::vector<uint8_t>;

// An image of one frame depth, rows top first, unpadded.
struct Image {
  int16_t depth = ZVDEPTH_RGB;
  int32_t width = 0;
  int32_t height = 0;
  int32_t resolution = 0;  // dots per inch; 0 when the file gives none
  uint16_t colours = 0;    // indexed images: the colour table entries in use
  uint8_t palette[256][3] = {};
  Bytes pixels;
  // Set by a reader that read what a damaged file holds: why the picture may not be whole.
  std::string damage;

  int32_t RowBytes() const { return ZvRowBytesFor(depth, width); }
  uint8_t* Row(int32_t y) { return pixels.data() + size_t(y) * size_t(RowBytes()); }
  const uint8_t* Row(int32_t y) const { return pixels.data() + size_t(y) * size_t(RowBytes()); }
};

// The most bytes of pixels an image may have: the frame limit, lowered where memory is
// scarcer (the readers' fuzz target).
uint32_t& PixelByteLimit();

// Whether an image of the depth and size is within the frame limits.
[[nodiscard]] bool ImageFits(int16_t depth, int32_t width, int32_t height);
// Sizes the image, every pixel 0; false, the image unchanged, beyond the frame limits.
[[nodiscard]] bool AllocImage(Image& image, int16_t depth, int32_t width, int32_t height);
// The image with every pixel as red, green and blue bytes (a 1-bit pixel set is white).
[[nodiscard]] bool ExpandToRgb(const Image& in, Image& out);
// The red, green and blue of pixel x of row y.
void PixelRgb(const Image& image, int32_t x, int32_t y, uint8_t rgb[3]);
// A channel value of 0..most scaled to 0..255, rounded (most 31: 31 gives 255, 15 gives 123).
inline uint8_t ScaleChannel(uint32_t value, uint32_t most) {
  if (most == 0) return 0;
  if (value >= most) return 255;
  return uint8_t((uint64_t(value) * 255u + most / 2) / most);
}
// Dots per inch of a count per metre (rounded); 0 for none.
int32_t DpiOfPerMetre(double perMetre);

// The frame of the image (a frame block, FreeBitmapFrame frees it); null when it cannot be
// made. A resolution of 0 takes fallback.
void* FrameFromImage(const Image& image, int32_t fallbackResolution);
// A new frame block as NewBitmapFrame makes it but for its rows, which are left unwritten for
// the caller to write whole; null beyond the frame limits or when memory is short.
void* NewFrameToOverwrite(int16_t depth, int32_t width, int32_t height, int32_t resolution);
// The image of a frame block; false for a header whose sizes do not agree with each other.
[[nodiscard]] bool ImageFromFrame(const void* frame, Image& image);

// Whole files through the platform's file calls; false when the file cannot be opened, is
// longer than the limit, or cannot be read or written whole.
inline constexpr uint32_t kMaxFileBytes = 256u << 20;
[[nodiscard]] bool ReadWholeFile(const char* fileName, Bytes& out);
[[nodiscard]] bool WriteWholeFile(const char* fileName, const Bytes& bytes);

// The frame of a whole file read by the reader; null after telling the message callback, as a
// kind 'A' message, why the file (the kind of file named by what) could not be read.
using Reader = bool (*)(const uint8_t* data, size_t size, Image& out, std::string& error);
void* ReadFileAsFrame(const char* fileName, Reader reader, const char* what, ZvMessageProc message);

// The formats. Writers take every depth; GIF quantises images of more than 256 colours.
[[nodiscard]] bool ReadBmp(const uint8_t* data, size_t size, Image& out, std::string& error);
// The frame ReadBmp's image would give (FrameFromImage with no fallback resolution), read
// straight into its block without the image between; null with the reason in error. Why a
// damaged file's picture may not be whole goes into damage.
[[nodiscard]] void* ReadBmpAsFrame(const uint8_t* data, size_t size, std::string& damage,
                                   std::string& error);
[[nodiscard]] bool WriteBmp(const Image& image, Bytes& out);
[[nodiscard]] bool ReadPcx(const uint8_t* data, size_t size, Image& out, std::string& error);
[[nodiscard]] bool WritePcx(const Image& image, Bytes& out);
[[nodiscard]] bool ReadTga(const uint8_t* data, size_t size, Image& out, std::string& error);
[[nodiscard]] bool WriteTga(const Image& image, Bytes& out);
[[nodiscard]] bool ReadGif(const uint8_t* data, size_t size, Image& out, std::string& error);
[[nodiscard]] bool WriteGif(const Image& image, Bytes& out);
[[nodiscard]] bool ReadTiff(const uint8_t* data, size_t size, Image& out, std::string& error);
// compression: 0 none, 1 LZW, 2 PackBits.
[[nodiscard]] bool WriteTiff(const Image& image, int16_t compression, Bytes& out);
[[nodiscard]] bool ReadPng(const uint8_t* data, size_t size, Image& out, std::string& error);
[[nodiscard]] bool WritePng(const Image& image, Bytes& out);
[[nodiscard]] bool ReadJpeg(const uint8_t* data, size_t size, Image& out, std::string& error);
[[nodiscard]] bool WriteJpeg(const Image& image, int16_t quality, Bytes& out);
// Photo CD image packs: the largest of the base, base/4 and base/16 images the file holds.
[[nodiscard]] bool ReadPhotoCd(const uint8_t* data, size_t size, Image& out, std::string& error);

}  // namespace zaravo
