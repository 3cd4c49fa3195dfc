// libFuzzer target: the resource compiler's readers of .bmp, .ico and .cur
// files over any bytes. Its findings are replayed by running the compiler on
// them (platform/kernel/tests/rescomp_images_test.cpp).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "buildtools/rescomp/images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  std::string error;
  std::vector<uint8_t> dib;
  (void)rescomp::ReadBitmapFile(file, dib, error);
  for (bool cursor : {false, true}) {
    std::vector<rescomp::IconImage> images;
    if (!rescomp::ReadIconFile(file, cursor, images, error)) continue;
    std::vector<uint16_t> ids(images.size(), 1);
    (void)rescomp::GroupDirectory(images, cursor, ids);
    for (const rescomp::IconImage& image : images) (void)rescomp::ImageResource(image, cursor);
  }
  return 0;
}
