#include "imaging/patternfill.h"

#include "foundation/alloc.h"
#include "imaging/dibimage.h"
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
  if (made) fill->TakeImage(NewDibImageRef(pattern, true));
  return fill;
}

}  // namespace imaging
