// The render context's raster entry points: images drawn at their own size or stretched,
// copies from another context, pattern blits, single pixels and metafiles. In bounds mode
// they only add their destination to the bounds; on devices without raster output
// (plotters, vector exports) they draw nothing and still succeed, so that such output
// simply omits raster data. While the context clips in software the copies go through the
// software clipper.
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

// The gate for pixel output: the context must have output on, and the device must be no plotter
// and must report the raster capability.
bool CRenderContext::PutsRaster() const {
  const COutputDevice* device = m_device.Get();
  return (m_flags & RCFLAG_OUTPUT) && device && device->m_caps.technology != DT_PLOTTER &&
         HasDevCap(device->m_caps, DEVCAPS_RASTER);
}

// True tells the caller that bounds mode has dealt with the call. The caller then returns without
// drawing, even when the output flag is set as well.
bool CRenderContext::GathersRaster(const BoundsL& rect) {
  if (!(m_flags & RCFLAG_GATHER_BOUNDS)) return false;
  m_transform.UpdateMatrices();
  AddBounds((m_flags & RCFLAG_DEVICE_COORDS) ? rect : m_transform.ObjectToWorldRect(rect));
  return true;
}

BoundsL CRenderContext::RasterRectToDevice(const BoundsL& rect) {
  if (m_flags & RCFLAG_DEVICE_COORDS) return rect;
  m_transform.UpdateMatrices();
  return m_transform.ObjectToDeviceRect(rect);
}

int16_t CRenderContext::BlitImage(const BoundsL& dest, const ImageRef& image, PointL source,
                                  DWORD rop) {
  // GathersRaster has to run first: it adds the destination to the bounds even for a device that
  // PutsRaster would turn away.
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  const DrawState state = MakeDrawState(InteriorFill(), LineFill());
  if (m_clipper) {
    m_clipper->SetDrawState(state);
    // The copy source is set before CopyRect, which receives only the destination, as origin and
    // size, and the source origin.
    m_clipper->SetCopySource(&image);
    (void)m_clipper->CopyRect(false, rop, d.left, d.top, d.right - d.left, d.bottom - d.top,
                              source.x, source.y);
    return 1;
  }
  m_device->DrawImage(d, image, source, rop, state);
  return 1;
}

int16_t CRenderContext::DrawImage(const BoundsL& dest, const ImageRef& image, const BoundsL* source,
                                  DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  // A null source rectangle means the whole image, from (0, 0) to its width and height.
  const BoundsL s =
      source ? *source : BoundsL{0, 0, GetImageRefWidth(image), GetImageRefHeight(image)};
  const DrawState state = MakeDrawState(InteriorFill(), LineFill());
  if (m_clipper) {
    m_clipper->SetDrawState(state);
    m_clipper->SetCopySource(&image);
    // The clipper needs both rectangles for a stretch; CopyRect itself has no parameter for the
    // source size, only its origin.
    m_clipper->SetStretchRects(d, s);
    (void)m_clipper->CopyRect(true, rop, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left,
                              s.top);
    return 1;
  }
  m_device->StretchImage(d, image, s, rop, state);
  return 1;
}

int16_t CRenderContext::CopyFromContext(const BoundsL& dest, CRenderContext& source,
                                        PointL sourcePoint, DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  if (m_clipper) {
    m_clipper->SetDrawState(MakeDrawState(InteriorFill(), LineFill()));
    // Here the source is the other context's device, where the image calls pass an image. The
    // source point is handed on as given, without a transform.
    m_clipper->SetCopySource(source.Device());
    (void)m_clipper->CopyRect(false, rop, d.left, d.top, d.right - d.left, d.bottom - d.top,
                              sourcePoint.x, sourcePoint.y);
    return 1;
  }
  m_device->BitBlt(d, source.Device(), sourcePoint, rop);
  return 1;
}

int16_t CRenderContext::StretchFromContext(const BoundsL& dest, CRenderContext& source,
                                           const BoundsL& sourceRect, DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  if (m_clipper) {
    m_clipper->SetDrawState(MakeDrawState(InteriorFill(), LineFill()));
    m_clipper->SetCopySource(source.Device());
    // Only the destination was mapped to device space; sourceRect goes through unchanged.
    m_clipper->SetStretchRects(d, sourceRect);
    (void)m_clipper->CopyRect(true, rop, d.left, d.top, d.right - d.left, d.bottom - d.top,
                              sourceRect.left, sourceRect.top);
    return 1;
  }
  m_device->StretchBlt(d, source.Device(), sourceRect, rop);
  return 1;
}

int16_t CRenderContext::PatBltRect(const BoundsL& dest, DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  const DrawState state = MakeDrawState(InteriorFill(), LineFill());
  if (m_clipper) {
    // The device's pattern blit includes the right and bottom edges.
    m_clipper->SetDrawState(state);
    // The cast selects the device overload of SetCopySource, with no source, as a pattern needs
    // none. The size gets one added on each axis: left 10 and right 19 give a width of 10. The sum
    // is made in 64 bits and clamped.
    m_clipper->SetCopySource(static_cast<COutputDevice*>(nullptr));
    (void)m_clipper->CopyRect(false, rop, d.left, d.top,
                              geometry::ClampToLong(int64_t(d.right) - d.left + 1),
                              geometry::ClampToLong(int64_t(d.bottom) - d.top + 1), d.left, d.top);
    return 1;
  }
  m_device->PatBlt(d, rop, state);
  return 1;
}

int16_t CRenderContext::SetPixelColor(PointL point, const ColorSpec& color) {
  // The bounds of a pixel are a rectangle whose corners are both the point.
  if (GathersRaster({point.x, point.y, point.x, point.y}) || !PutsRaster()) return 1;
  PointL p = point;
  if (!(m_flags & RCFLAG_DEVICE_COORDS)) {
    m_transform.UpdateMatrices();
    m_transform.ObjectToDevicePoints(&p, 1);
  }
  if (m_clipper) {
    // A pixel is a one-pixel pattern blit in its colour.
    const CSolidFill paint(color);
    // The draw state holds only the address of paint, so CopyRect has to run while paint is in
    // scope.
    m_clipper->SetDrawState(MakeDrawState(&paint, LineFill()));
    m_clipper->SetCopySource(static_cast<COutputDevice*>(nullptr));
    (void)m_clipper->CopyRect(false, PATCOPY, p.x, p.y, 1, 1, p.x, p.y);
    return 1;
  }
  m_device->SetPixel(p, color);
  return 1;
}

int16_t CRenderContext::DrawMetafile(HMETAFILE metafile, const BoundsL& rect,
                                     int32_t unitsPerInch) {
  // This replaces the bounds where the other calls add to them, and it does not return: with
  // output on as well, the metafile is still played.
  if (m_flags & RCFLAG_GATHER_BOUNDS) SetBoundsRect(rect);
  COutputDevice* device = m_device.Get();
  // The test is for DEVCAPS_PROBED, not PutsRaster, so a device without raster output can still
  // receive a metafile.
  if (!(m_flags & RCFLAG_OUTPUT) || !device || !HasDevCap(device->m_caps, DEVCAPS_PROBED)) return 1;
  const BoundsL d = RasterRectToDevice(rect);
  // Zero units per inch means that no frame is passed to the device.
  if (!unitsPerInch) {
    device->PlayMetafile(metafile, d, nullptr);
    return 1;
  }
  // The rectangle in the metafile's own units.
  auto scale = [&](int32_t v) { return geometry::RoundToLong(double(v) * unitsPerInch / 25400.0); };
  // The factor takes 25400 units to the inch: at 1440 units per inch, an edge at 12700 becomes
  // 720.
  const BoundsL frame = {scale(rect.left), scale(rect.top), scale(rect.right), scale(rect.bottom)};
  device->PlayMetafile(metafile, d, &frame);
  return 1;
}

}  // namespace graphics
