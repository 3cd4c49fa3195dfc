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

class CImageData : public foundation::CSharedObject {
 public:
  CImageData() = default;
  // A deep copy of the image (none when memory runs out).
  explicit CImageData(const graphics::ImageRef& image) : m_image(image) {}
  explicit CImageData(graphics::ImageRef&& image) : m_image(std::move(image)) {}
  CImageData(const CImageData&) = default;

  [[nodiscard]] CSharedObject* Clone() const override;

  const graphics::ImageRef& Image() const { return m_image; }
  void SetImage(const graphics::ImageRef& image) { m_image = image; }
  void TakeImage(graphics::ImageRef&& image) { m_image = std::move(image); }

 private:
  graphics::ImageRef m_image;
};

// The image of the data drawn through the context (CRenderContext::DrawImage): the source
// rectangle of the image (null: all of it) stretched into the destination rectangle. Null
// data draws a null image.
int16_t DrawImageData(graphics::CRenderContext& ctx, const geometry::BoundsL* source,
                      const geometry::BoundsL& dest, DWORD rop, const CImageData* data);

}  // namespace imaging
