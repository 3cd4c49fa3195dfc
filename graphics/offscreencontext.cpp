/*
 * Owns a memory DC and the bitmap selected into it, and paints a fill swatch through them in one
 * copy. InitOffscreen makes the DC, the device and the bitmap in that order and Teardown takes
 * them apart in reverse, so a start that fails halfway needs no cleanup of its own. The bitmap the
 * DC came with is remembered so that it can be selected back.
 */
#include "graphics/offscreencontext.h"

#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"

namespace graphics {

COffscreenContext::~COffscreenContext() {
  Teardown();
}

void COffscreenContext::Teardown() {
  if (m_bitmap) {
    // GDI does not delete a bitmap that is still selected into a DC, so the previous one goes back
    // first.
    SelectObject(m_hdc, m_previousBitmap);
    DeleteObject(m_bitmap);
    m_bitmap = 0;
  }
  m_previousBitmap = 0;
  if (m_hdc) {
    ReleaseDevice();
    DeleteDC(m_hdc);
    m_hdc = 0;
  }
}

bool COffscreenContext::InitOffscreen(const CRenderContext& reference, int32_t width,
                                      int32_t height) {
  Teardown();
  Reinit(DEVTYPE_GDI);
  // The size is stored before any check because ResizeOffscreen(true) makes its new bitmap from
  // it.
  m_width = width;
  m_height = height;
  const COutputDevice* device = reference.Device();
  if (!device || !reference.GetDC()) return false;
  HDC memory = CreateCompatibleDC(reference.GetDC());
  if (!memory) return false;
  m_hdc = memory;
  if (!AttachGdiDevice(memory)) return false;
  // A size GDI cannot make leaves the context without bitmap; it draws nothing visible.
  if (width <= 0 || height <= 0 || width > geometry::kDeviceCoordMax ||
      height > geometry::kDeviceCoordMax) {
    return false;
  }
  const DeviceCapsBlock& caps = device->m_caps;
  m_bitmap = CreateBitmap(width, height, static_cast<UINT>(caps.planes > 0 ? caps.planes : 1),
                          static_cast<UINT>(caps.bitsPixel > 0 ? caps.bitsPixel : 32), nullptr);
  if (!m_bitmap) return false;
  m_previousBitmap = HBITMAP(SelectObject(memory, m_bitmap));
  return true;
}

HBITMAP COffscreenContext::ResizeOffscreen(bool recreate) {
  const HBITMAP held = m_bitmap;
  if (!m_hdc) return held;
  if (recreate) {
    if (!m_bitmap) return held;
    BITMAP info;
    if (!GetObject(m_bitmap, sizeof info, &info)) return held;
    HBITMAP fresh = CreateBitmap(m_width, m_height, info.bmPlanes, info.bmBitsPixel, nullptr);
    if (!fresh) return held;
    // Selecting the new bitmap frees the held one from the DC, so its new owner can delete it.
    // m_previousBitmap stays the DC's first bitmap.
    SelectObject(m_hdc, fresh);
    m_bitmap = fresh;
    return held;
  }
  if (m_bitmap) SelectObject(m_hdc, m_previousBitmap);
  m_bitmap = 0;
  return held;
}

bool PaintFillSwatch(HDC dc, int16_t x, int16_t y, int16_t w, int16_t h,
                     const CInteriorFill& fill) {
  CRenderContext reference;
  COffscreenContext offscreen;
  bool painted = false;
  if (reference.InitFromDC(dc) && offscreen.InitOffscreen(reference, w, h)) {
    // PatBlt takes sizes, while the sample's box names its last pixel: a 16 by 16 swatch runs from
    // 0 to 15.
    PatBlt(offscreen.GetDC(), 0, 0, w, h, WHITENESS);
    (void)offscreen.SetUnitsPerInch(25400, false);
    offscreen.SetGradientBandSize(1);
    (void)fill.DrawSample(offscreen, {0, 0, w - 1, h - 1}, StockBlackLine());
    BitBlt(dc, x, y, w, h, offscreen.GetDC(), 0, 0, SRCCOPY);
    painted = true;
  }
  offscreen.DestroyOffscreen();
  reference.InitWithoutDevice();
  return painted;
}

}  // namespace graphics
