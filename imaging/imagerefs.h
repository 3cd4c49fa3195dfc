// Image references of the kinds this library keeps (DIB images, frame images and raster
// records): references made of records copied or taken over, and the image behind a reference
// of any kind converted into a new record of another kind.
#pragma once

#include <memory>

#include "graphics/bitmapref.h"
#include "graphics/imageref.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/rasterrecord.h"

namespace imaging {

// A reference of kind 2, 3 or 5 holding the record: with move the reference takes the
// record's content and the record is left empty, else a deep copy (a reference of the kind
// without an image when memory runs out).
graphics::ImageRef NewDibImageRef(DibImage& dib, bool move);
graphics::ImageRef NewFrameImageRef(FrameImage& image, bool move);
graphics::ImageRef NewRasterImageRef(RasterRecord& raster, bool move);
// A reference taking over the record (none for a null record).
graphics::ImageRef NewDibImageRef(std::unique_ptr<DibImage> dib);
// The same into a reference whose image is released first.
void InitDibImageRef(DibImage& dib, bool move, graphics::ImageRef& ref);
void InitFrameImageRef(FrameImage& image, bool move, graphics::ImageRef& ref);
void InitRasterImageRef(RasterRecord& raster, bool move, graphics::ImageRef& ref);

// New records of the image behind the reference, owned by the caller; null for a kind the
// conversion does not take, a reference without an image, or when memory runs out.
// DIB images come of every kind (a GDI bitmap captured in the screen's depth, a frame whole,
// a raster record with its colours put back in the DIB order).
std::unique_ptr<DibImage> ImageRefToDibImage(const graphics::ImageRef& ref);
// The image behind the reference as an independent DIB image (kind 2) of its own: a copy of
// a DIB, the other kinds converted as ImageRefToDibImage does; an empty reference when the
// image gives none or memory runs out.
graphics::ImageRef CloneImageRef(const graphics::ImageRef& ref);
// Frame images of frames (a copy) and of DIB images; an image that gets no frame is null.
std::unique_ptr<FrameImage> ImageRefToFrameImage(const graphics::ImageRef& ref);
// Raster records of every kind: GDI bitmaps by way of their DIB form, frames row by row.
std::unique_ptr<RasterRecord> ImageRefToRasterRecord(const graphics::ImageRef& ref);
// GDI bitmap records of GDI bitmaps (a copy) and of one-bit DIB images and raster records (a
// monochrome bitmap drawn in the image's two colours).
std::unique_ptr<graphics::BitmapRef> ImageRefToGdiBitmap(const graphics::ImageRef& ref);
// The slot takes a frame-image reference made of the image (for palette screens), what it held
// released; false, the slot unchanged, when the image gives no frame or memory runs out.
bool StoreFrameImageRef(const graphics::ImageRef& ref, graphics::ImageRef& slot);
// The holder's image slot takes a deep copy of the image; without an image the slot's image is
// released. 1.
int16_t SetImageObject(const graphics::ImageRef* image, graphics::ImageRef& slot);
// The frame of the packed form of the DIB image; false, the record empty, when either cannot
// be made.
bool ConvertDibImageToFrameImage(const DibImage& dib, FrameImage& image);

}  // namespace imaging
