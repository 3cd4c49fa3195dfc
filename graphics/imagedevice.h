// The image output device: the device of a render context that draws into an image. It
// does what makes sense on pixels (rectangles in a colour, the white and black pattern
// blits, pixel access and copying images pixel by pixel) on the image behind its own image
// reference; everything else reaches it as pixels through the base device.
#pragma once

#include <cstdint>

#include "graphics/imageref.h"
#include "graphics/outputdevice.h"

namespace graphics {

class CImageDevice : public COutputDevice {
 public:
  // A copy of the reference becomes the device's own; a resolution of 0 takes a frame's
  // stored resolution, else the image's width and height.
  CImageDevice(const ImageRef& image, int32_t dpiX = 0, int32_t dpiY = 0);
  // The image is freed with the device.
  ~CImageDevice() override;

  int16_t FillRect(const geometry::BoundsL& rect, const DrawState& state) override;
  // WHITENESS and BLACKNESS fill; other operations do nothing. 1 always.
  int16_t PatBlt(const geometry::BoundsL& rect, DWORD rop, const DrawState& state) override;
  ColorSpec GetPixel(geometry::PointL point) override;
  void SetPixel(geometry::PointL point, const ColorSpec& color) override;
  // Pixel by pixel, transparent source pixels skipped.
  int16_t DrawImage(const geometry::BoundsL& dest, const ImageRef& image,
                    geometry::PointL sourcePoint, DWORD rop, const DrawState& state) override;
  int16_t StretchImage(const geometry::BoundsL& dest, const ImageRef& image,
                       const geometry::BoundsL& sourceRect, DWORD rop,
                       const DrawState& state) override;

  const ImageRef& Image() const { return m_image; }
  ImageRef& Image() { return m_image; }

 private:
  ImageRef m_image;
};

}  // namespace graphics
