// PC Paintbrush files: run-length encoded planes of 1 bit (one to four planes, the 16-colour
// header palette) or 8 bits (one plane with the 256-colour palette behind the pixels, or
// three planes of red, green and blue). The planes of a scan line are one stream of runs,
// so that a run may go on from one plane into the next. Written as 24-bit files of three
// planes.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

constexpr size_t kHeader = 128;

// Unpacks bytes of runs from p (advancing at) into the line; false when the file ends first.
bool UnpackLine(const uint8_t* p, size_t size, size_t& at, uint8_t* line, size_t bytes) {
  size_t n = 0;
  while (n < bytes) {
    if (at >= size) return false;
    uint8_t v = p[at++];
    size_t count = 1;
    if ((v & 0xC0) == 0xC0) {
      count = v & 0x3F;
      if (at >= size) return false;
      v = p[at++];
    }
    // A run may carry over into the next scan line: the rest is dropped, as simple readers
    // do.
    const size_t take = std::min(count, bytes - n);
    std::memset(line + n, v, take);
    n += take;
  }
  return true;
}

void PackRow(const uint8_t* row, size_t bytes, Bytes& out) {
  size_t i = 0;
  while (i < bytes) {
    size_t run = 1;
    while (i + run < bytes && run < 63 && row[i + run] == row[i]) ++run;
    if (run > 1 || (row[i] & 0xC0) == 0xC0) Put8(out, 0xC0 | uint32_t(run));
    Put8(out, row[i]);
    i += run;
  }
}

}  // namespace

bool ReadPcx(const uint8_t* d, size_t size, Image& out, std::string& error) {
  if (size < 1 || d[0] != 10 || (size >= 3 && d[2] != 1)) return Fail(error, "not a PCX file");
  if (size < kHeader) return Fail(error, "the file ends early, inside its header");
  const uint8_t bits = d[3], planes = d[65];
  const int32_t width = int32_t(Get16(d + 8)) - Get16(d + 4) + 1;
  const int32_t height = int32_t(Get16(d + 10)) - Get16(d + 6) + 1;
  const uint16_t lineBytes = Get16(d + 66);
  if (width < 1 || height < 1) return Fail(error, "no pixels");
  const bool planar1 = bits == 1 && planes >= 1 && planes <= 4;
  const bool indexed8 = bits == 8 && planes == 1;
  const bool rgb8 = bits == 8 && planes == 3;
  if (!planar1 && !indexed8 && !rgb8)
    return Fail(error, "images of " + std::to_string(bits) + " bits in " + std::to_string(planes) +
                           (planes == 1 ? " plane" : " planes") + " are not supported");
  if (uint32_t(lineBytes) * 8u / bits < uint32_t(width)) return Fail(error, "line too short");
  Image image;
  if (!AllocImage(image, rgb8 ? ZVDEPTH_RGB : ZVDEPTH_INDEXED, width, height))
    return Fail(error, "image too large");
  image.resolution = Get16(d + 12) <= 32767 ? Get16(d + 12) : 0;
  if (planar1) {
    image.colours = uint16_t(1u << planes);
    if (planes == 1) {
      image.palette[1][0] = image.palette[1][1] = image.palette[1][2] = 255;
    } else {
      for (int c = 0; c < 16; ++c) std::memcpy(image.palette[c], d + 16 + c * 3, 3);
    }
  } else if (indexed8) {
    if (size < kHeader + 769 || d[size - 769] != 12) return Fail(error, "no colour table");
    std::memcpy(image.palette, d + size - 768, 768);
    image.colours = 256;
  }
  const size_t total = size_t(lineBytes) * planes;
  Bytes line(total);
  size_t at = kHeader;
  for (int32_t y = 0; y < height; ++y) {
    if (!UnpackLine(d, size, at, line.data(), total)) return Fail(error, "short pixels");
    uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      if (rgb8) {
        for (int c = 0; c < 3; ++c) row[x * 3 + c] = line[size_t(c) * lineBytes + size_t(x)];
      } else if (indexed8) {
        row[x] = line[size_t(x)];
      } else {
        uint8_t v = 0;
        for (uint8_t pl = 0; pl < planes; ++pl)
          v |=
              uint8_t(((line[size_t(pl) * lineBytes + size_t(x >> 3)] >> (7 - (x & 7))) & 1) << pl);
        row[x] = v;
      }
    }
  }
  out = std::move(image);
  return true;
}

bool WritePcx(const Image& source, Bytes& out) {
  Image rgb;
  if (!ExpandToRgb(source, rgb)) return false;
  if (rgb.width > 65535) return false;
  const uint32_t lineBytes = (uint32_t(rgb.width) + 1) & ~1u;
  const uint32_t dpi = uint32_t(rgb.resolution > 0 ? rgb.resolution : 96);
  out.assign(kHeader, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  auto set16 = [&](size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
  };
  set16(8, uint32_t(rgb.width - 1));
  set16(10, uint32_t(rgb.height - 1));
  set16(12, dpi);
  set16(14, dpi);
  out[65] = 3;
  set16(66, lineBytes);
  set16(68, 1);
  Bytes plane(lineBytes, 0);
  for (int32_t y = 0; y < rgb.height; ++y) {
    const uint8_t* row = rgb.Row(y);
    for (int c = 0; c < 3; ++c) {
      for (int32_t x = 0; x < rgb.width; ++x) plane[size_t(x)] = row[x * 3 + c];
      PackRow(plane.data(), lineBytes, out);
    }
  }
  return true;
}

}  // namespace zaravo
