// The shared image data of a bitmap symbol: one image reference, held by every bitmap
// symbol (and OLE image item) that shows the image. The image services own the images that
// references point at; the data holder only keeps the reference.
#pragma once

#include "foundation/sharedobject.h"
#include "graphics/interiorfill.h"

namespace imaging {

class CImageData : public foundation::CSharedObject {
 public:
  CImageData() = default;
  explicit CImageData(const graphics::ImageRef& image) : m_image(image) {}
  CImageData(const CImageData&) = default;

  [[nodiscard]] CSharedObject* Clone() const override;

  const graphics::ImageRef& Image() const { return m_image; }
  void SetImage(const graphics::ImageRef& image) { m_image = image; }

 private:
  graphics::ImageRef m_image;
};

}  // namespace imaging
