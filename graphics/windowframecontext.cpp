/*
 * Holds a whole-window DC while attached, through the attach and release functions it shares with
 * the client-area context.
 */
#include "graphics/windowframecontext.h"

#include "graphics/windowcontext.h"

namespace graphics {

CWindowFrameContext::~CWindowFrameContext() {
  if (m_holdsDC) ReleaseWindowFrame();
}

int16_t CWindowFrameContext::AttachWindowFrame(HWND window) {
  if (m_holdsDC) ReleaseWindowFrame();
  m_hwnd = window;
  m_holdsDC = AttachWindowDC(*this, window, true);
  return m_holdsDC;
}

void CWindowFrameContext::ReleaseWindowFrame() {
  // The window is forgotten below even when no DC was held.
  if (m_holdsDC) {
    ReleaseWindowDC(*this, m_hwnd);
    m_hdc = 0;
  }
  m_holdsDC = 0;
  m_hwnd = 0;
}

}  // namespace graphics
