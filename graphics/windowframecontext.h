// The window frame context: a render context on the whole window, frame included, holding a
// DC from GetWindowDC while attached.
#pragma once

#include <cstdint>

#include "graphics/rendercontext.h"
#include "win/gdi.h"

namespace graphics {

class CWindowFrameContext : public CRenderContext {
 public:
  CWindowFrameContext() = default;
  // Releases a DC still held.
  ~CWindowFrameContext();

  // Releases a DC still held, then takes the window's and attaches a GDI device; 1 when a DC
  // is held.
  int16_t AttachWindowFrame(HWND window);
  void ReleaseWindowFrame();

  HWND Window() const { return m_hwnd; }
  bool HoldsDC() const { return m_holdsDC != 0; }

 private:
  HWND m_hwnd = 0;
  int16_t m_holdsDC = 0;
};

}  // namespace graphics
