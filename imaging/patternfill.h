// Image fills of the built-in 8 x 8 patterns, as the fill dialog and the preset fills offer
// them.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/interiorfill.h"

namespace imaging {

// An image fill tiling pattern n (0 to 31) in black for bit value 0 and white for 1, following
// the object, at scale 100, drawn as a device pattern; null for another n or when memory runs
// out. A fill whose image could not be had holds no image.
[[nodiscard]] std::unique_ptr<graphics::CImageFill> NewPatternFillByIndex(int32_t n);

// The image fill of a bitmap resource of the program (a packed DIB): its frame as a frame
// image, following the object, at scale 100, not drawn as a device pattern. Null when the
// resource is not there, gives no frame (a compressed or unsupported bitmap) or memory runs
// out.
[[nodiscard]] std::unique_ptr<graphics::CImageFill> NewImageFillFromBitmapResource(
    uint16_t resourceId);
// Image-fill presets 0 to 4: the bitmap resources 130 to 134; null for any other index.
inline constexpr uint16_t kImageFillResourceFirst = 130;
inline constexpr int32_t kImageFillResourceCount = 5;
[[nodiscard]] std::unique_ptr<graphics::CImageFill> NewResourceImageFill(int32_t index);

}  // namespace imaging
