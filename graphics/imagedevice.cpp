/*
 * Draws into an image by turning device calls into pixel reads and writes on an image reference of
 * its own. The constructor derives the device capabilities from the image's size and resolution.
 * The copy methods walk the destination pixel by pixel, skip transparent source pixels and leave
 * clipping to SetImagePixel, which drops points outside the image.
 */
#include "graphics/imagedevice.h"

#include "foundation/fixedpoint.h"
#include "graphics/interiorfill.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// A source pixel as the device shows it; white outside the image.
ColorSpec ShownSourcePixel(PointL from, const ImageRef& image) {
  const CImageObject& object = *image.image;
  if (from.x < 0 || from.y < 0 || from.x >= object.width || from.y >= object.height)
    return MakeRgbColor(255, 255, 255);
  return object.ShownPixel(from);
}

}  // namespace

CImageDevice::CImageDevice(const ImageRef& image, int32_t dpiX, int32_t dpiY) : m_image(image) {
  const int32_t w = GetImageRefWidth(m_image), h = GetImageRefHeight(m_image);
  m_caps.technology = DT_RASPRINTER;
  m_caps.horzRes = int16_t(w);
  m_caps.vertRes = int16_t(h);
  // One missing resolution replaces both: 300 by 0 discards the 300 as well.
  if (dpiX <= 0 || dpiY <= 0) {
    // A frame knows its resolution; other images count their size.
    const int32_t own = m_image.image ? m_image.image->Resolution() : 0;
    // Taking the size as the resolution makes the image count as one inch each way, so its size
    // below comes to 25 mm.
    dpiX = own > 0 ? own : w;
    dpiY = own > 0 ? own : h;
  }
  m_caps.logPixelsX = int16_t(dpiX);
  m_caps.logPixelsY = int16_t(dpiY);
  // Millimetres, rounded down: 600 pixels at 300 dpi give 600 * 254 / 3000 = 50. The 64-bit
  // product cannot overflow.
  m_caps.horzSize = int16_t(dpiX > 0 ? int64_t(w) * 254 / (int64_t(dpiX) * 10) : 0);
  m_caps.vertSize = int16_t(dpiY > 0 ? int64_t(h) * 254 / (int64_t(dpiY) * 10) : 0);
  m_caps.bitsPixel = m_image.image ? m_image.image->BitCount() : 0;
  m_caps.planes = m_image.image ? m_image.image->Planes() : 0;
  m_caps.aspectX = m_caps.aspectY = 1;
  SetDevCap(m_caps, DEVCAPS_RASTER, true);
}

CImageDevice::~CImageDevice() {
  ReleaseImageRef(m_image);
}

int16_t CImageDevice::FillRect(const BoundsL& rect, const DrawState& state) {
  if (!state.fill) return 0;
  // A fill without a foreground colour paints white; only a missing fill returns 0.
  const ColorSpec* fore = state.fill->GetForeColor();
  FillImageRect(m_image, fore ? *fore : MakeRgbColor(255, 255, 255), rect);
  return 1;
}

int16_t CImageDevice::PatBlt(const BoundsL& rect, DWORD rop, const DrawState&) {
  if (rop == WHITENESS) FillImageRect(m_image, MakeRgbColor(255, 255, 255), rect);
  if (rop == BLACKNESS) FillImageRect(m_image, MakeRgbColor(0, 0, 0), rect);
  return 1;
}

ColorSpec CImageDevice::GetPixel(PointL point) {
  return GetImagePixel(point, m_image);
}

void CImageDevice::SetPixel(PointL point, const ColorSpec& color) {
  SetImagePixel(point, color, m_image);
}

int16_t CImageDevice::DrawImage(const BoundsL& dest, const ImageRef& image, PointL source, DWORD,
                                const DrawState&) {
  // Having nothing to draw counts as success, hence 1.
  if (!image.image || dest.bottom < dest.top) return 1;
  // 64-bit counters keep the differences and the increment from overflowing when an edge lies near
  // the end of the 32-bit range.
  for (int64_t y = dest.top; y < dest.bottom; ++y) {
    for (int64_t x = dest.left; x < dest.right; ++x) {
      const PointL from = {geometry::ClampToLong(source.x + (x - dest.left)),
                           geometry::ClampToLong(source.y + (y - dest.top))};
      if (image.image->IsTransparentAt(from)) continue;
      SetImagePixel({int32_t(x), int32_t(y)}, ShownSourcePixel(from, image), m_image);
    }
  }
  return 1;
}

int16_t CImageDevice::StretchImage(const BoundsL& dest, const ImageRef& image,
                                   const BoundsL& source, DWORD, const DrawState&) {
  // Rectangles exclude their right and bottom edges, as for every image copy.
  if (!image.image || dest.bottom <= dest.top || dest.right <= dest.left) return 1;
  const int64_t dw = int64_t(dest.right) - dest.left, dh = int64_t(dest.bottom) - dest.top;
  const int64_t sw = int64_t(source.right) - source.left, sh = int64_t(source.bottom) - source.top;
  // Steps are source pixels per destination pixel with 16 fraction bits, which the shifts below
  // drop.
  const uint32_t xStep = uint32_t(foundation::ScaledRatio(int32_t(sw), int32_t(dw)));
  const uint32_t yStep = uint32_t(foundation::ScaledRatio(int32_t(sh), int32_t(dh)));
  uint64_t ay = yStep / 2;
  for (int64_t y = dest.top; y < dest.bottom; ++y, ay += yStep) {
    // Starting half a step in samples the middle of each destination pixel. Stretching 2 pixels to
    // 4 has a step of 0x8000, so ax runs 0x4000, 0xC000, 0x14000, 0x1C000 and picks source columns
    // 0, 0, 1, 1.
    uint64_t ax = xStep / 2;
    for (int64_t x = dest.left; x < dest.right; ++x, ax += xStep) {
      const PointL from = {geometry::ClampToLong(source.left + int64_t(ax >> 16)),
                           geometry::ClampToLong(source.top + int64_t(ay >> 16))};
      if (image.image->IsTransparentAt(from)) continue;
      SetImagePixel({int32_t(x), int32_t(y)}, ShownSourcePixel(from, image), m_image);
    }
  }
  return 1;
}

}  // namespace graphics
