// The GDI device's raster slots: bitmaps, pattern blits, pixels, copies from other GDI
// devices and images put out by their own kind.
#include <algorithm>

#include "graphics/ditherbrush.h"
#include "graphics/engine.h"
#include "graphics/gdidevice.h"
#include "graphics/interiorfill.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// Saturates instead of wrapping, so 40000 becomes 32767 rather than -25536. The lower limit is
// -32767, so -32768 is never returned.
int16_t Low16(int32_t v) {
  return static_cast<int16_t>(std::clamp(v, -32767, 32767));
}

// A null source, or one that is not a CGdiDevice, yields 0, which BitBlt and StretchBlt below pass
// on as the source DC.
HDC SourceDC(COutputDevice* source) {
  auto* gdi = dynamic_cast<CGdiDevice*>(source);
  return gdi ? gdi->DC() : 0;
}

}  // namespace

HBITMAP CGdiDevice::CreateCompatibleBitmap(int16_t width, int16_t height) {
  if (!m_hdc) return 0;
  return ::CreateCompatibleBitmap(m_hdc, width, height);
}

// The rectangle includes its right and bottom edges, hence the + 1: left 10 and right 19 paint 10
// columns. Clamping the edges first keeps the width at 65535 or less.
int16_t CGdiDevice::PatBlt(const BoundsL& rect, DWORD rop, const DrawState& state) {
  if (!m_state) return 0;
  SetUp(state.rop2);
  // ::PatBlt paints with the brush selected in the DC, so the fill's brush has to be chosen before
  // the call.
  SelectInteriorBrush(state.fill, true, state);
  m_state->SelectPen(LOGPEN{PS_NULL, {0, 0}, 0});
  const int32_t l = Low16(rect.left), t = Low16(rect.top);
  const int32_t r = Low16(rect.right), b = Low16(rect.bottom);
  return ::PatBlt(m_hdc, l, t, r - l + 1, b - t + 1, rop) ? 1 : 0;
}

// White is also the answer when there is no DC, the point is out of range or GDI reports
// CLR_INVALID, so callers cannot tell these from a white pixel.
ColorSpec CGdiDevice::GetPixel(PointL point) {
  ColorSpec c = MakeRgbColor(255, 255, 255);
  if (!m_hdc || !geometry::IsInDeviceRange(point)) return c;
  const COLORREF v = ::GetPixel(m_hdc, point.x, point.y);
  if (v != CLR_INVALID) SetColorFromCOLORREF(v, c);
  return c;
}

void CGdiDevice::SetPixel(PointL point, const ColorSpec& color) {
  if (!m_state || !geometry::IsInDeviceRange(point)) return;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  COLORREF c = ColorToCOLORREF(color);
  // The palette index depends on the position as well as the colour, so the brush below is
  // compared by the converted value, not by the colour asked for.
  if (m_caps.technology == DT_RASDISPLAY && Engine().enginePalette && m_caps.numColors != 16)
    c = PALETTEINDEX(DitherPixelIndex(c, point.x, point.y));
  // One brush serves every pixel of one colour.
  if (!m_pixelBrush || c != m_pixelColor) {
    if (m_pixelBrush) DeleteObject(m_pixelBrush);
    m_pixelBrush = CreateSolidBrush(c);
    m_pixelColor = c;
    // The pixel is dropped, and the null brush makes the next call try again.
    if (!m_pixelBrush) return;
  }
  HGDIOBJ previous = SelectObject(m_hdc, m_pixelBrush);
  ::PatBlt(m_hdc, point.x, point.y, 1, 1, PATCOPY);
  // The cached brush must not stay selected, because a later call with another colour deletes it.
  if (previous) SelectObject(m_hdc, previous);
}

// Unlike PatBlt, this leaves out the right and bottom edges: left 0 and right 10 copy 10 columns.
int16_t CGdiDevice::BitBlt(const BoundsL& dest, COutputDevice* source, PointL sourcePoint,
                           DWORD rop) {
  if (!m_state) return 0;
  SetUp(m_state->m_rop2);
  const int32_t l = Low16(dest.left), t = Low16(dest.top);
  return ::BitBlt(m_hdc, l, t, Low16(dest.right) - l, Low16(dest.bottom) - t, SourceDC(source),
                  Low16(sourcePoint.x), Low16(sourcePoint.y), rop)
             ? 1
             : 0;
}

// Both rectangles exclude their right and bottom edges. A right edge left of the left one gives a
// negative width, which GDI takes as mirroring when the other width is positive.
int16_t CGdiDevice::StretchBlt(const BoundsL& dest, COutputDevice* source,
                               const BoundsL& sourceRect, DWORD rop) {
  if (!m_state) return 0;
  SetUp(m_state->m_rop2);
  const int32_t l = Low16(dest.left), t = Low16(dest.top);
  const int32_t sl = Low16(sourceRect.left), st = Low16(sourceRect.top);
  return ::StretchBlt(m_hdc, l, t, Low16(dest.right) - l, Low16(dest.bottom) - t, SourceDC(source),
                      sl, st, Low16(sourceRect.right) - sl, Low16(sourceRect.bottom) - st, rop)
             ? 1
             : 0;
}

int16_t CGdiDevice::DrawImage(const BoundsL& dest, const ImageRef& image, PointL sourcePoint,
                              DWORD rop, const DrawState& state) {
  // An empty image reference returns 0 before the DC is touched; otherwise the result is whatever
  // the image's own Draw reports.
  if (!m_state || !image.image) return 0;
  SetUp(state.rop2);
  return image.image->Draw(MakeImageOutput(state), dest, sourcePoint, rop);
}

int16_t CGdiDevice::StretchImage(const BoundsL& dest, const ImageRef& image,
                                 const BoundsL& sourceRect, DWORD rop, const DrawState& state) {
  if (!m_state || !image.image) return 0;
  SetUp(state.rop2);
  return image.image->Stretch(MakeImageOutput(state), dest, sourceRect, rop);
}

}  // namespace graphics
