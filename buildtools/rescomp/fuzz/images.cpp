// Image files named by resource scripts (.bmp, .ico, .cur) through the
// resource compiler's readers and the resource forms it writes: every size,
// count and offset is checked before it is used, so nothing is read past the
// file and a refused file says why.
//
// Input: the file's bytes, tried as a bitmap, an icon and a cursor. Its seeds
// are small files of each kind written field by field.
#include "buildtools/rescomp/images.h"

#include <cstdint>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void InfoHeader(fuzzkit::Writer& w, int32_t width, int32_t height, uint16_t bpp, uint32_t colors) {
  w.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(bpp).U32(0).U32(0);
  w.U32(0).U32(0).U32(colors).U32(0);
}

std::string Bmp(int32_t width, int32_t height, uint16_t bpp, uint32_t colors) {
  uint32_t stride = uint32_t((width * bpp + 31) / 32 * 4);
  uint32_t bits = stride * uint32_t(height);
  uint32_t offset = 14 + 40 + colors * 4;
  fuzzkit::Writer w;
  w.U8('B').U8('M').U32(offset + bits).U32(0).U32(offset);
  InfoHeader(w, width, height, bpp, colors);
  for (uint32_t i = 0; i < colors; ++i) w.U32(i * 0x112233u & 0xFFFFFF);
  for (uint32_t i = 0; i < bits; ++i) w.U8(uint8_t(i * 7));
  return w.Str();
}

// An icon or cursor file of square 1-bit images of the given sizes.
std::string Ico(bool cursor, const std::vector<int>& sizes) {
  fuzzkit::Writer w;
  w.U16(0).U16(cursor ? 2 : 1).U16(uint16_t(sizes.size()));
  uint32_t offset = 6 + 16 * uint32_t(sizes.size());
  std::vector<uint32_t> bytes;
  for (int s : sizes) bytes.push_back(40 + 8 + 2 * uint32_t((s + 31) / 32 * 4) * uint32_t(s));
  for (size_t i = 0; i < sizes.size(); ++i) {
    int s = sizes[i];
    w.U8(uint8_t(s)).U8(uint8_t(s)).U8(2).U8(0);
    w.U16(cursor ? uint16_t(s / 2) : 1).U16(cursor ? uint16_t(s / 3) : 1);
    w.U32(bytes[i]).U32(offset);
    offset += bytes[i];
  }
  for (size_t i = 0; i < sizes.size(); ++i) {
    int s = sizes[i];
    InfoHeader(w, s, 2 * s, 1, 2);
    w.U32(0).U32(0xFFFFFF);
    for (uint32_t k = 0; k < bytes[i] - 48; ++k) w.U8(uint8_t(k & 1 ? 0x0F : 0xF0));
  }
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"bmp-1bit", Bmp(7, 3, 1, 2)});
  seeds.push_back({"bmp-4bit", Bmp(5, 3, 4, 16)});
  seeds.push_back({"bmp-8bit-6colors", Bmp(5, 3, 8, 6)});
  seeds.push_back({"bmp-24bit", Bmp(5, 3, 24, 0)});
  seeds.push_back({"ico-16-32", Ico(false, {16, 32})});
  seeds.push_back({"cur-32", Ico(true, {32})});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  const std::vector<uint8_t> file(data, data + size);
  std::string error;
  std::vector<uint8_t> dib;
  if (rescomp::ReadBitmapFile(file, dib, error))
    Check(dib.size() >= 40 && dib.size() <= file.size());
  else
    Check(!error.empty());
  for (bool cursor : {false, true}) {
    std::vector<rescomp::IconImage> images;
    error.clear();
    if (!rescomp::ReadIconFile(file, cursor, images, error)) {
      Check(!error.empty());
      continue;
    }
    Check(!images.empty());
    std::vector<uint16_t> ids(images.size(), 1);
    std::vector<uint8_t> group = rescomp::GroupDirectory(images, cursor, ids);
    Check(group.size() == 6 + 14 * images.size());
    for (const rescomp::IconImage& image : images) {
      Check(image.dib.size() <= file.size());
      Check(!cursor || (image.hotX < image.width && image.hotY < image.height));
      (void)rescomp::ImageResource(image, cursor);
    }
  }
  return 0;
}
