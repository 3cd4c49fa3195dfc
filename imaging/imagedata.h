// The shared image data of a bitmap symbol: one image reference, held by every bitmap
// symbol (and OLE image item) that shows the image, copied before a change when shared.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/imageref.h"
#include "win/gdi.h"

namespace graphics {
class CRenderContext;
}

namespace imaging {

class FrameImage;
class RasterRecord;

class CImageData : public foundation::CSharedObject {
 public:
  CImageData() = default;
  // A deep copy of the image (none when memory runs out).
  explicit CImageData(const graphics::ImageRef& image) : m_image(image) {}
  explicit CImageData(graphics::ImageRef&& image) : m_image(std::move(image)) {}
  CImageData(const CImageData&) = default;
  // References of kind 3 and 5 holding the record: with move the record's content is taken
  // over and the record left empty, else a deep copy.
  CImageData(FrameImage& frame, bool move);
  CImageData(RasterRecord& raster, bool move);

  [[nodiscard]] CSharedObject* Clone() const override;

  const graphics::ImageRef& Image() const { return m_image; }
  void SetImage(const graphics::ImageRef& image) { m_image = image; }
  void TakeImage(graphics::ImageRef&& image) { m_image = std::move(image); }
  // The image itself, for the one holder that may change it (made private first).
  graphics::ImageRef& MutableImage() { return m_image; }

 private:
  graphics::ImageRef m_image;
};

// The image of the data drawn through the context (CRenderContext::DrawImage): the source
// rectangle of the image (null: all of it) stretched into the destination rectangle. Null
// data draws a null image.
int16_t DrawImageData(graphics::CRenderContext& ctx, const geometry::BoundsL* source,
                      const geometry::BoundsL& dest, DWORD rop, const CImageData* data);
// The bounds that drawing the data as DrawImageData does would cover: the context switched to
// measuring (no output), the image drawn, the bounds collected copied out, then the context's
// mode and the bounds it had gathered before put back.
void MeasureImageBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out,
                        const geometry::BoundsL* source, const geometry::BoundsL& dest, DWORD rop,
                        const CImageData* data);

// The two colours a one-bit image is drawn in, and its transparent background. Where they
// live depends on the kind: a GDI bitmap keeps its own foreground, background and flag bit 0;
// a DIB image has entry 0 as foreground and entry 1 as background and is always opaque; a
// frame image is black on white and cannot change; a raster record keeps entry 1 as
// foreground, entry 0 as background and the flag in bit 7 of its planes byte. Without data or
// for a colour image the foreground reads black and the background white, and the setters do
// nothing.
graphics::ColorSpec GetMonoImageForeground(const CImageData* data);
graphics::ColorSpec GetMonoImageBackground(const CImageData* data);
void SetMonoImageForeground(CImageData* data, const graphics::ColorSpec& color);
void SetMonoImageBackground(CImageData* data, const graphics::ColorSpec& color);
// The flag of a one-bit raster record; false for every other image.
bool IsImageTransparent(const CImageData* data);
// Sets or clears the flag of a one-bit raster record; false, nothing changed, for others.
bool SetImageTransparent(CImageData* data, bool transparent);

}  // namespace imaging
