/*
 * Draws the image behind a shared data object, measures the area such a drawing covers, and reads
 * or changes the two colours and the transparency bit of a one-bit image. The colour functions
 * first narrow the data to a one-bit image and then go to the place where its kind keeps the
 * value, so null data and colour images never reach the casts. Changes are made in the image
 * itself, so every holder of the same data object sees them.
 */
#include "imaging/imagedata.h"

#include "foundation/alloc.h"
#include "graphics/bitmapref.h"
#include "graphics/rendercontext.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "imaging/rasterrecord.h"

namespace imaging {

// When the copy or the move fails, m_image still carries the frame kind but no image, so test the
// image and not the kind.
CImageData::CImageData(FrameImage& frame, bool move) : m_image(NewFrameImageRef(frame, move)) {}

CImageData::CImageData(RasterRecord& raster, bool move)
    : m_image(NewRasterImageRef(raster, move)) {}

foundation::CSharedObject* CImageData::Clone() const {
  return foundation::TryNew<CImageData>(*this).release();
}

int16_t DrawImageData(graphics::CRenderContext& ctx, const geometry::BoundsL* source,
                      const geometry::BoundsL& dest, DWORD rop, const CImageData* data) {
  // One empty reference serves every call without data, so that case takes the same DrawImage path
  // and returns its result.
  static const graphics::ImageRef s_none;
  return ctx.DrawImage(dest, data ? data->Image() : s_none, source, rop);
}

void MeasureImageBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out,
                        const geometry::BoundsL* source, const geometry::BoundsL& dest, DWORD rop,
                        const CImageData* data) {
  const uint16_t flags = ctx.GetFlags();
  const geometry::BoundsL gathered = ctx.GetBounds();
  ctx.SetFlags(uint16_t((flags & ~graphics::RCFLAG_OUTPUT) | graphics::RCFLAG_GATHER_BOUNDS));
  ctx.ResetBounds();
  DrawImageData(ctx, source, dest, rop, data);
  // Written only after the drawing has used its rectangles, so out may be the same object as
  // source or dest.
  out = ctx.GetBounds();
  // Without this reset the measured area would stay joined to the caller's own bounds, which are
  // added back next.
  ctx.ResetBounds();
  ctx.AddBounds(gathered);
  ctx.SetFlags(flags);
}

namespace {

using graphics::ColorSpec;

// The one-bit image behind the data, or null.
graphics::CImageObject* OneBitImage(const CImageData* data) {
  if (!data) return nullptr;
  // The pointer is writable although data is const; SetMonoColor and SetImageTransparent rely on
  // that to change the image in place.
  graphics::CImageObject* image = data->Image().image.get();
  return image && image->IsOneBit() ? image : nullptr;
}

ColorSpec Black() {
  return graphics::MakeRgbColor(0, 0, 0);
}
ColorSpec White() {
  return graphics::MakeRgbColor(255, 255, 255);
}

// The colour place of the table by kind: foreground (true) or background.
ColorSpec GetMonoColor(const CImageData* data, bool foreground) {
  graphics::CImageObject* image = OneBitImage(data);
  const ColorSpec fallback = foreground ? Black() : White();
  if (!image) return fallback;
  switch (image->Kind()) {
    case graphics::IMAGEKIND_GDIBITMAP: {
      const auto* b = static_cast<const graphics::BitmapRef*>(image);
      return foreground ? b->foreground : b->background;
    }
    case graphics::IMAGEKIND_DIB: {
      const auto* d = static_cast<const DibImage*>(image);
      const size_t entry = foreground ? 0 : 1;
      // A short table is judged per entry: with one colour the foreground reads entry 0, while the
      // background needs entry 1 and falls back to white.
      return d->colors.size() > entry ? d->colors[entry] : fallback;
    }
    case graphics::IMAGEKIND_RASTER: {
      const auto* r = static_cast<const RasterRecord*>(image);
      const size_t entry = foreground ? 1 : 0;
      // The order is the reverse of the DIB's, so here a one-colour table gives the background and
      // the foreground falls back to black.
      if (!r->bitmap || r->bitmap->colors.size() <= entry) return fallback;
      ColorSpec c;
      graphics::SetColorFromCOLORREF(r->bitmap->colors[entry], c);
      return c;
    }
    default:
      return fallback;
  }
}

void SetMonoColor(CImageData* data, bool foreground, const ColorSpec& color) {
  graphics::CImageObject* image = OneBitImage(data);
  if (!image) return;
  switch (image->Kind()) {
    case graphics::IMAGEKIND_GDIBITMAP: {
      auto* b = static_cast<graphics::BitmapRef*>(image);
      (foreground ? b->foreground : b->background) = color;
      break;
    }
    case graphics::IMAGEKIND_DIB: {
      auto* d = static_cast<DibImage*>(image);
      const size_t entry = foreground ? 0 : 1;
      // The table is never grown: a colour whose entry is absent is dropped without notice.
      if (d->colors.size() > entry) d->colors[entry] = color;
      break;
    }
    case graphics::IMAGEKIND_RASTER: {
      auto* r = static_cast<RasterRecord*>(image);
      const size_t entry = foreground ? 1 : 0;
      if (r->bitmap && r->bitmap->colors.size() > entry) {
        r->bitmap->colors[entry] = graphics::ColorToCOLORREF(color);
      }
      break;
    }
    default:
      break;  // frames are black on white
  }
}

RasterRecord* OneBitRaster(const CImageData* data) {
  graphics::CImageObject* image = OneBitImage(data);
  return image && image->Kind() == graphics::IMAGEKIND_RASTER ? static_cast<RasterRecord*>(image)
                                                              : nullptr;
}

}  // namespace

ColorSpec GetMonoImageForeground(const CImageData* data) {
  return GetMonoColor(data, true);
}

ColorSpec GetMonoImageBackground(const CImageData* data) {
  return GetMonoColor(data, false);
}

void SetMonoImageForeground(CImageData* data, const ColorSpec& color) {
  SetMonoColor(data, true, color);
}

void SetMonoImageBackground(CImageData* data, const ColorSpec& color) {
  SetMonoColor(data, false, color);
}

bool IsImageTransparent(const CImageData* data) {
  const RasterRecord* r = OneBitRaster(data);
  return r && (r->planes & RASTERFLAG_TRANSPARENT) != 0;
}

bool SetImageTransparent(CImageData* data, bool transparent) {
  RasterRecord* r = OneBitRaster(data);
  if (!r) return false;
  // The other bits of the byte stay as they are: with the flag in bit 7, 0x01 becomes 0x81 when
  // set and 0x01 again when cleared.
  r->planes = transparent ? uint8_t(r->planes | RASTERFLAG_TRANSPARENT)
                          : uint8_t(r->planes & ~RASTERFLAG_TRANSPARENT);
  return true;
}

}  // namespace imaging
