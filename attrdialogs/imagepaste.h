// The image fill of a packed DIB that another program put on the clipboard: checked against
// its bytes before anything of it is read; one bit per pixel becomes a DIB image whose two
// colours the fill can change, any other depth an image frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/interiorfill.h"

namespace attrdialogs {

// An image fill around the DIB at scale 100, following the object and not drawn as a device
// pattern; null for a DIB that does not check or cannot be converted.
[[nodiscard]] std::unique_ptr<graphics::CImageFill> NewImageFillFromPackedDib(const uint8_t* bytes,
                                                                              size_t size);

}  // namespace attrdialogs
