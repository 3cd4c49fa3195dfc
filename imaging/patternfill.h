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

}  // namespace imaging
