/*
 * Builds image references from records and turns the image behind a reference into a new record of
 * another kind. Each conversion picks its route by the reference's kind: a matching kind is
 * cloned, others go through a direct converter or by way of a DIB image, and a kind without a
 * route gives null. The casts rest on the kind alone, so a reference must hold an object of the
 * class its kind names.
 */
#include "imaging/imagerefs.h"

#include <utility>

#include "foundation/alloc.h"
#include "graphics/bitmapref.h"
#include "imaging/framedib.h"
#include "imaging/packeddib.h"

namespace imaging {

namespace {

// A reference of the kind holding a new record that the kind's copy fills.
template <class T>
graphics::ImageRef NewRecordRef(uint16_t kind, T& record, bool move,
                                bool (*copy)(T& source, bool move, T& target)) {
  std::unique_ptr<T> made = foundation::TryNew<T>();
  // A record that could not be filled is destroyed here, and the reference keeps its kind with a
  // null image; callers must test the image.
  if (!made || !copy(record, move, *made)) return graphics::ImageRef(kind, nullptr);
  return graphics::ImageRef(kind, std::move(made));
}

// The cast is unchecked, so the caller must have matched the kind to T first; a null clone stays
// null.
template <class T>
std::unique_ptr<T> CloneAs(const graphics::CImageObject& image) {
  return std::unique_ptr<T>(static_cast<T*>(image.Clone().release()));
}

}  // namespace

graphics::ImageRef NewDibImageRef(DibImage& dib, bool move) {
  return NewRecordRef(graphics::IMAGEKIND_DIB, dib, move, CopyDibImageData);
}

graphics::ImageRef NewFrameImageRef(FrameImage& image, bool move) {
  return NewRecordRef(graphics::IMAGEKIND_FRAME, image, move, CopyFrameImageData);
}

graphics::ImageRef NewRasterImageRef(RasterRecord& raster, bool move) {
  return NewRecordRef(graphics::IMAGEKIND_RASTER, raster, move, CopyRasterRecord);
}

graphics::ImageRef NewDibImageRef(std::unique_ptr<DibImage> dib) {
  if (!dib) return {};
  return graphics::ImageRef(graphics::IMAGEKIND_DIB, std::move(dib));
}

void InitDibImageRef(DibImage& dib, bool move, graphics::ImageRef& ref) {
  // The old image goes before the new one is made, so dib must not be the record that ref itself
  // holds.
  graphics::InitImageRef(ref);
  ref = NewDibImageRef(dib, move);
}

void InitFrameImageRef(FrameImage& image, bool move, graphics::ImageRef& ref) {
  graphics::InitImageRef(ref);
  ref = NewFrameImageRef(image, move);
}

void InitRasterImageRef(RasterRecord& raster, bool move, graphics::ImageRef& ref) {
  graphics::InitImageRef(ref);
  ref = NewRasterImageRef(raster, move);
}

std::unique_ptr<DibImage> ImageRefToDibImage(const graphics::ImageRef& ref) {
  if (!ref.image) return nullptr;
  switch (ref.kind) {
    case graphics::IMAGEKIND_DIB:
      return CloneAs<DibImage>(*ref.image);
    case graphics::IMAGEKIND_GDIBITMAP: {
      const auto& wrapper = static_cast<const graphics::BitmapRef&>(*ref.image);
      // The screen DC has to outlive the capture, which takes its depth from it; it is released
      // when this block is left.
      CScreenDC screen;
      return DibFromGlobalDib(CaptureDIB(wrapper.bitmap, screen.Get()), true);
    }
    case graphics::IMAGEKIND_FRAME: {
      const auto& frame = static_cast<const FrameImage&>(*ref.image);
      if (!frame.frame) return nullptr;
      return DibFromGlobalDib(FrameToDib(frame.frame.get(), nullptr), true);
    }
    case graphics::IMAGEKIND_RASTER:
      return RasterRecordToDibImage(static_cast<const RasterRecord&>(*ref.image));
    default:
      return nullptr;
  }
}

graphics::ImageRef CloneImageRef(const graphics::ImageRef& ref) {
  std::unique_ptr<DibImage> dib = ImageRefToDibImage(ref);
  if (!dib) return graphics::ImageRef();
  // The converted image is already independent of ref, so it is moved in and its pixels are not
  // copied a second time.
  return NewDibImageRef(std::move(dib));
}

bool ConvertDibImageToFrameImage(const DibImage& dib, FrameImage& image) {
  // Emptied first, so that each failure below leaves no earlier frame in the record.
  image = FrameImage();
  HGLOBAL packed = PackBitmapAsDib(false, dib);
  if (!packed) return false;
  FramePtr frame = CreateFrameFromDib(packed);
  // The packed block belongs to this function and is freed before the frame is tested, so both
  // outcomes release it.
  GlobalFree(packed);
  if (!frame) return false;
  FillFrameImageFromFrame(std::move(frame), image);
  return true;
}

std::unique_ptr<FrameImage> ImageRefToFrameImage(const graphics::ImageRef& ref) {
  if (!ref.image) return nullptr;
  std::unique_ptr<FrameImage> result;
  switch (ref.kind) {
    case graphics::IMAGEKIND_FRAME:
      result = CloneAs<FrameImage>(*ref.image);
      break;
    case graphics::IMAGEKIND_DIB:
      result = foundation::TryNew<FrameImage>();
      if (result &&
          !ConvertDibImageToFrameImage(static_cast<const DibImage&>(*ref.image), *result)) {
        result.reset();
      }
      break;
    default:
      break;
  }
  // A cloned frame image may hold no frame; this test makes a non-null result mean that a frame is
  // there, whichever route was taken.
  if (result && !result->frame) result.reset();
  return result;
}

std::unique_ptr<RasterRecord> ImageRefToRasterRecord(const graphics::ImageRef& ref) {
  if (!ref.image) return nullptr;
  if (ref.kind == graphics::IMAGEKIND_RASTER) return CloneAs<RasterRecord>(*ref.image);
  if (ref.kind == graphics::IMAGEKIND_FRAME) {
    std::unique_ptr<RasterRecord> raster = foundation::TryNew<RasterRecord>();
    if (raster &&
        !RasterRecordFromFrameImage(static_cast<const FrameImage&>(*ref.image), *raster)) {
      raster.reset();
    }
    return raster;
  }
  // A DIB is read in place through the plain pointer, while one converted from a GDI bitmap is
  // kept alive by owned until the raster record is filled.
  std::unique_ptr<DibImage> owned;
  const DibImage* dib = nullptr;
  if (ref.kind == graphics::IMAGEKIND_DIB) {
    dib = static_cast<const DibImage*>(ref.image.get());
  } else if (ref.kind == graphics::IMAGEKIND_GDIBITMAP) {
    owned = ImageRefToDibImage(ref);
    dib = owned.get();
  }
  if (!dib) return nullptr;
  std::unique_ptr<RasterRecord> raster = foundation::TryNew<RasterRecord>();
  if (raster && !RasterRecordFromDibImage(*dib, *raster)) raster.reset();
  return raster;
}

std::unique_ptr<graphics::BitmapRef> ImageRefToGdiBitmap(const graphics::ImageRef& ref) {
  if (!ref.image) return nullptr;
  if (ref.kind == graphics::IMAGEKIND_GDIBITMAP) {
    return std::unique_ptr<graphics::BitmapRef>(
        static_cast<graphics::BitmapRef*>(ref.image->Clone().release()));
  }
  // A GDI bitmap was copied above whatever its depth; from here on only one-bit images pass,
  // because the result is drawn in just two colours.
  if ((ref.kind != graphics::IMAGEKIND_DIB && ref.kind != graphics::IMAGEKIND_RASTER) ||
      !ref.image->IsOneBit()) {
    return nullptr;
  }
  std::unique_ptr<DibImage> owned;
  const DibImage* dib = nullptr;
  if (ref.kind == graphics::IMAGEKIND_DIB) {
    dib = static_cast<const DibImage*>(ref.image.get());
  } else {
    owned = RasterRecordToDibImage(static_cast<const RasterRecord&>(*ref.image));
    dib = owned.get();
  }
  return dib ? BitmapRefFromDibOnScreen(*dib) : nullptr;
}

bool StoreFrameImageRef(const graphics::ImageRef& ref, graphics::ImageRef& slot) {
  std::unique_ptr<FrameImage> frame = ImageRefToFrameImage(ref);
  if (!frame) return false;
  // The temporary frame image gives up its content to the reference, which spares a second deep
  // copy.
  graphics::ImageRef made = NewFrameImageRef(*frame, true);
  if (!made.image) return false;
  // The slot is touched only once everything has succeeded, so a failure keeps its old image, and
  // ref may even be the slot itself.
  slot = std::move(made);
  return true;
}

}  // namespace imaging

namespace imaging {

int16_t SetImageObject(const graphics::ImageRef* image, graphics::ImageRef& slot) {
  if (image)
    graphics::CopyImageRef(*image, slot);
  else
    graphics::ReleaseImageRef(slot);
  // Both paths return 1, so the result does not tell whether the slot now holds an image; look at
  // the slot for that.
  return 1;
}

}  // namespace imaging
