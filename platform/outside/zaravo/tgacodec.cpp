// Truevision TARGA files: colour-mapped (8 bits into a map of 15, 16, 24 or 32-bit entries),
// true-colour (15, 16, 24 and 32 bits) and grey (8 bits, or 16 with alpha) images, plain or
// run-length encoded, from any of the four corners. Alpha is dropped. Written as plain 24-bit
// files with the origin at the top left.
#include <cstring>
#include <string>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

constexpr size_t kHeader = 18;

// Turns one stored colour into red, green and blue. 15 and 16-bit values hold five bits each with
// red highest, so 0x7C00 is red 31 with no green or blue before scaling; the top bit is ignored.
// Wider entries are stored blue first, and a fourth byte is ignored. The caller checks that the
// bytes are there.
void ColourOf(const uint8_t* p, int bits, uint8_t rgb[3]) {
  if (bits == 15 || bits == 16) {
    const uint16_t v = Get16(p);
    rgb[0] = ScaleChannel((v >> 10) & 31, 31);
    rgb[1] = ScaleChannel((v >> 5) & 31, 31);
    rgb[2] = ScaleChannel(v & 31, 31);
    return;
  }
  rgb[0] = p[2];
  rgb[1] = p[1];
  rgb[2] = p[0];
}

}  // namespace

bool ReadTga(const uint8_t* d, size_t size, Image& out, std::string& error) {
  if (size < kHeader) return Fail(error, "the file ends early, inside its header");
  const uint8_t idLength = d[0], mapType = d[1], type = d[2];
  const uint16_t mapFirst = Get16(d + 3), mapLength = Get16(d + 5);
  const uint8_t mapBits = d[7];
  const int32_t width = Get16(d + 12), height = Get16(d + 14);
  const uint8_t bits = d[16], descriptor = d[17];
  // The low three bits give the kind of image and bit 3 the run-length encoding: type 10 is kind
  // 2, encoded.
  const uint8_t kind = type & 7;
  const bool rle = (type & 8) != 0;
  // The format has no signature at its start, so implausible header values are what turns away
  // other files. The mask leaves only bits 0, 1 and 3, which refuses type 4 and everything from 16
  // up.
  if (mapType > 1 || (kind != 1 && kind != 2 && kind != 3) || (type & ~0xB) != 0)
    return Fail(error, "not a TARGA file");
  if (width < 1 || height < 1) return Fail(error, "no pixels");
  const bool mapped = kind == 1;
  // A refusal names what is refused.
  const std::string depth = std::to_string(bits) + "-bit ";
  if (mapped && mapType != 1) return Fail(error, "its colour-mapped image has no colour map");
  if (mapped && bits != 8) return Fail(error, depth + "colour-mapped images are not supported");
  if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
    return Fail(error, depth + "true-colour images are not supported");
  if (kind == 3 && bits != 8 && bits != 16)
    return Fail(error, depth + "grey images are not supported");
  size_t at = kHeader + idLength;
  Image image;
  if (!AllocImage(image,
                  mapped      ? ZVDEPTH_INDEXED
                  : kind == 3 ? ZVDEPTH_GREY
                              : ZVDEPTH_RGB,
                  width, height))
    return Fail(error, "image too large");
  // A true-colour or grey image may carry a map too. It is not used then, but at must still move
  // past it to reach the pixels.
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
      return Fail(error,
                  "colour maps of " + std::to_string(mapBits) + "-bit entries are not supported");
    // Rounded up to whole bytes: 15 bits take (15 + 7) / 8 = 2.
    const size_t entry = (mapBits + 7u) / 8u;
    if (at + size_t(mapLength) * entry > size)
      return Fail(error, "the file ends early, inside its colour map");
    if (mapped) {
      for (uint32_t i = 0; i < mapLength; ++i) {
        // The map may start at a later index: mapFirst 16 with 240 entries fills 16 to 255.
        // Entries beyond 255 are skipped, since an 8-bit pixel cannot name them and the palette
        // ends there.
        const uint32_t index = mapFirst + i;
        if (index < 256) ColourOf(d + at + i * entry, mapBits, image.palette[index]);
      }
      image.colours = 256;
    }
    at += size_t(mapLength) * entry;
  }
  const size_t pixelBytes = (bits + 7u) / 8u;
  const bool topDown = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
  // Counted in 64 bits because two 16-bit sides can multiply to more than a signed 32-bit integer
  // holds.
  const uint64_t count = uint64_t(width) * uint64_t(height);
  uint64_t n = 0;
  uint8_t pixel[4] = {};
  auto store = [&](uint64_t i, const uint8_t* p) {
    const int32_t line = int32_t(i / uint64_t(width)), col = int32_t(i % uint64_t(width));
    const int32_t y = topDown ? line : height - 1 - line;
    const int32_t x = rightToLeft ? width - 1 - col : col;
    uint8_t* row = image.Row(y);
    // Grey pixels of 16 bits are the grey byte and then the alpha byte.
    if (kind == 2)
      ColourOf(p, bits, row + size_t(x) * 3);
    else
      row[x] = p[0];
  };
  if (!rle) {
    // One check covers all the pixels, so the loop needs none of its own.
    if (at + count * pixelBytes > size) return Fail(error, "short pixels");
    for (; n < count; ++n) store(n, d + at + n * pixelBytes);
  } else {
    while (n < count) {
      if (at >= size) return Fail(error, "short pixels");
      const uint8_t head = d[at++];
      // The low seven bits hold the length minus one: 0x83 repeats one pixel four times, 0x03 is
      // followed by four separate pixels.
      const uint32_t length = (head & 0x7F) + 1u;
      if (head & 0x80) {
        if (at + pixelBytes > size) return Fail(error, "short pixels");
        std::memcpy(pixel, d + at, pixelBytes);
        at += pixelBytes;
        // n counts through the whole image, so a packet may cross from one line into the next;
        // whatever goes past the last pixel is dropped.
        for (uint32_t k = 0; k < length && n < count; ++k) store(n++, pixel);
      } else {
        // The whole packet must be in the file, even if its tail would be dropped.
        if (at + length * pixelBytes > size) return Fail(error, "short pixels");
        for (uint32_t k = 0; k < length && n < count; ++k) store(n++, d + at + k * pixelBytes);
        at += length * pixelBytes;
      }
    }
  }
  out = std::move(image);
  return true;
}

bool WriteTga(const Image& source, Bytes& out) {
  Image rgb;
  // The header stores each side in 16 bits, so larger images are refused.
  if (!ExpandToRgb(source, rgb) || rgb.width > 65535 || rgb.height > 65535) return false;
  out.assign(kHeader, 0);
  out[2] = 2;
  out[12] = uint8_t(rgb.width);
  out[13] = uint8_t(rgb.width >> 8);
  out[14] = uint8_t(rgb.height);
  out[15] = uint8_t(rgb.height >> 8);
  out[16] = 24;
  // The same bit ReadTga takes as top-down, so the rows go out in the image's own order.
  out[17] = 0x20;
  out.reserve(kHeader + rgb.pixels.size());
  for (int32_t y = 0; y < rgb.height; ++y) {
    const uint8_t* row = rgb.Row(y);
    for (int32_t x = 0; x < rgb.width; ++x) {
      // Blue first, the order ColourOf reads back.
      Put8(out, row[x * 3 + 2]);
      Put8(out, row[x * 3 + 1]);
      Put8(out, row[x * 3]);
    }
  }
  return true;
}

}  // namespace zaravo
