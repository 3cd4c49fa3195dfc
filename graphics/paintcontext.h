// The paint context: a render context for one WM_PAINT. BeginPaint takes the window's update
// region as the clip of its GDI device and the region's box as the device clip, validates
// the window, and draws on the caller's DC or one of its own.
#pragma once

#include <cstdint>

#include "graphics/rendercontext.h"
#include "win/gdi.h"

namespace graphics {

class CPaintContext : public CRenderContext {
 public:
  CPaintContext() = default;
  // EndPaint.
  ~CPaintContext();

  // With hdc 0 the context takes a DC of its own (GetDC). Replaces whatever it held.
  void BeginPaint(HWND window, HDC hdc);
  // Releases the device (and a DC of its own) and deletes the update region.
  void EndPaint();
  // A copy of the source on the same DC, which the copy does not release, with a copy of the
  // update region as its device's clip region.
  void CopyPaintContext(const CPaintContext& source);

  HWND Window() const { return m_hwnd; }
  HRGN UpdateRegion() const { return m_updateRegion; }
  bool EraseFlag() const { return m_erase != 0; }
  bool TookDC() const { return m_tookDC != 0; }

 private:
  void Teardown();

  HWND m_hwnd = 0;
  HRGN m_updateRegion = 0;
  int16_t m_erase = 0;
  int16_t m_tookDC = 0;
  // Left, top, right and bottom as 16-bit values; empty until a paint has a region.
  int16_t m_updateBox[4] = {0x7FFF, 0x7FFF, -0x7FFF, -0x7FFF};
};

}  // namespace graphics
