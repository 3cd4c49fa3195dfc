#include "graphics/windowframecontext.h"

#include "graphics/gdidevice.h"
#include "win/user.h"

namespace graphics {

CWindowFrameContext::~CWindowFrameContext() {
  if (m_holdsDC) ReleaseWindowFrame();
}

int16_t CWindowFrameContext::AttachWindowFrame(HWND window) {
  if (m_holdsDC) ReleaseWindowFrame();
  m_hwnd = window;
  HDC dc = window ? ::GetWindowDC(window) : 0;
  if (dc) {
    if (AttachGdiDevice(dc))
      m_holdsDC = 1;
    else
      ::ReleaseDC(window, dc);
  }
  return m_holdsDC;
}

void CWindowFrameContext::ReleaseWindowFrame() {
  if (m_holdsDC) {
    // The device goes first: it must not outlive the DC it draws on.
    ReleaseDevice();
    ::ReleaseDC(m_hwnd, m_hdc);
    m_hdc = 0;
  }
  m_holdsDC = 0;
  m_hwnd = 0;
}

}  // namespace graphics
