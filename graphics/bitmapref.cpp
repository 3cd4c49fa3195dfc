#include "graphics/bitmapref.h"

#include <memory>

#include "foundation/alloc.h"

namespace graphics {

void CopyBitmapWrapper(BitmapRef& source, bool take, BitmapRef& target) {
  if (&source == &target) return;
  if (target.owned && target.bitmap) DeleteObject(target.bitmap);
  HBITMAP from = source.bitmap;
  target = source;
  target.bitmap = 0;
  target.owned = 0;
  if (!from) return;
  if (take) {
    target.bitmap = from;
    target.owned = source.owned;
    source.owned = 0;
    return;
  }
  int64_t bytes = int64_t(source.planes) * source.height * source.bytesPerLine;
  if (source.width <= 0 || bytes <= 0 || bytes > 0x7FFFFFFF) return;
  std::unique_ptr<uint8_t[]> bits = foundation::TryNewArray<uint8_t>(size_t(bytes));
  if (!bits) return;
  if (GetBitmapBits(from, LONG(bytes), bits.get()) != LONG(bytes)) return;
  target.bitmap =
      CreateBitmap(source.width, source.height, source.planes, source.bitsPerPixel, bits.get());
  target.owned = target.bitmap ? 1 : 0;
}

}  // namespace graphics
