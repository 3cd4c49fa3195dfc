// The off-screen context: a render context on a memory DC of its own, compatible with a
// reference context's device, with a bitmap of the size and of the reference device's planes
// and bits per pixel selected into it.
#pragma once

#include <cstdint>

#include "graphics/rendercontext.h"
#include "win/gdi.h"

namespace graphics {

class COffscreenContext : public CRenderContext {
 public:
  COffscreenContext() = default;
  // Selects the previous bitmap back, deletes the bitmap held and the memory DC.
  ~COffscreenContext();

  // Replaces whatever the context held. False without a bitmap (the reference has no
  // device, memory ran out, or GDI cannot make a bitmap of that size); the context is still
  // valid and draws nothing visible.
  bool InitOffscreen(const CRenderContext& reference, int32_t width, int32_t height);
  // With recreate: a new bitmap of the stored size replaces the one held. Without: the
  // bitmap is deselected and handed over. Returns the bitmap held before, which the caller
  // then owns.
  HBITMAP ResizeOffscreen(bool recreate);
  HBITMAP OffscreenBitmap() const { return m_bitmap; }
  // Gives the bitmap and the memory DC back now (the context then draws nothing).
  void DestroyOffscreen() { Teardown(); }

 private:
  void Teardown();

  HBITMAP m_bitmap = 0;
  HBITMAP m_previousBitmap = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
};

class CInteriorFill;

// A swatch of the fill: its sample on white, in a box w x h pixels with its top left corner
// at (x, y) of the DC, drawn through an offscreen bitmap so that the swatch never flickers.
// False when no offscreen bitmap could be had (nothing is drawn).
bool PaintFillSwatch(HDC dc, int16_t x, int16_t y, int16_t w, int16_t h, const CInteriorFill& fill);

}  // namespace graphics
