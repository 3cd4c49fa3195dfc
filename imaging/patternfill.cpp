/*
 * Builds image fills from two sources: a generated black and white pattern, or a bitmap resource
 * of the message module. Either way the picture is made first, then the fill, and the fill
 * receives the picture wrapped in an image reference. A preset number is only a range-checked
 * offset into the resource numbers.
 */
#include "imaging/patternfill.h"

#include "foundation/alloc.h"
#include "foundation/format.h"
#include "imaging/dibimage.h"
#include "imaging/framedib.h"
#include "imaging/imagerefs.h"

namespace imaging {

std::unique_ptr<graphics::CImageFill> NewPatternFillByIndex(int32_t n) {
  if (n < 0 || n >= 32) return nullptr;
  DibImage pattern;
  const bool made = MakePatternBitmap(n, graphics::MakeRgbColor(0, 0, 0),
                                      graphics::MakeRgbColor(255, 255, 255), pattern);
  std::unique_ptr<graphics::CImageFill> fill =
      foundation::TryNew<graphics::CImageFill>(true, uint16_t(100), true);
  if (!fill) return nullptr;
  // A pattern that could not be made still yields a fill, just without an image, so a non-null
  // result does not prove there is a picture.
  if (made) fill->TakeImage(NewDibImageRef(pattern, true));
  return fill;
}

std::unique_ptr<graphics::CImageFill> NewImageFillFromBitmapResource(uint16_t resourceId) {
  const HINSTANCE module = foundation::GetMessageModule();
  const HRSRC found = FindResource(module, MAKEINTRESOURCE(resourceId), RT_BITMAP);
  if (!found) return nullptr;
  const HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  // The frame has to be built while the resource is locked. A failed lock gives an empty frame
  // instead of returning here, so that FreeResource still runs.
  FramePtr frame = bytes ? CreateFrameFromDib(bytes, SizeofResource(module, found)) : FramePtr();
  if (bytes) UnlockResource(loaded);
  FreeResource(loaded);
  if (!frame) return nullptr;
  FrameImage image;
  FillFrameImageFromFrame(std::move(frame), image);
  std::unique_ptr<graphics::CImageFill> fill =
      foundation::TryNew<graphics::CImageFill>(true, uint16_t(100), false);
  if (!fill) return nullptr;
  fill->TakeImage(NewFrameImageRef(image, true));
  return fill;
}

std::unique_ptr<graphics::CImageFill> NewResourceImageFill(int32_t index) {
  if (index < 0 || index >= kImageFillResourceCount) return nullptr;
  return NewImageFillFromBitmapResource(uint16_t(kImageFillResourceFirst + index));
}

}  // namespace imaging
