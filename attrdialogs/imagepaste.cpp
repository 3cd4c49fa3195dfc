#include "attrdialogs/imagepaste.h"

#include "foundation/alloc.h"
#include "imaging/dibimage.h"
#include "imaging/framedib.h"
#include "imaging/frameimage.h"
#include "imaging/imagerefs.h"
#include "imaging/packeddib.h"

namespace attrdialogs {

std::unique_ptr<graphics::CImageFill> NewImageFillFromPackedDib(const uint8_t* bytes, size_t size) {
  if (!bytes) return nullptr;
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(bytes, size);
  if (!layout.valid) return nullptr;
  graphics::ImageRef image;
  if (layout.header.biPlanes == 1 && layout.header.biBitCount == 1) {
    auto dib = foundation::TryNew<imaging::DibImage>();
    if (!dib || !imaging::DibImageFromPackedDib(bytes, size, *dib)) return nullptr;
    image = imaging::NewDibImageRef(std::move(dib));
  } else {
    imaging::FramePtr frame = imaging::CreateFrameFromDib(bytes, size);
    if (!frame) return nullptr;
    imaging::FrameImage frameImage;
    imaging::FillFrameImageFromFrame(std::move(frame), frameImage);
    image = imaging::NewFrameImageRef(frameImage, true);
  }
  if (!image.image) return nullptr;
  auto fill = foundation::TryNew<graphics::CImageFill>(true, uint16_t(100), false);
  if (!fill) return nullptr;
  fill->TakeImage(std::move(image));
  return fill;
}

}  // namespace attrdialogs
