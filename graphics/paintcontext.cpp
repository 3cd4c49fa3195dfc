/*
 * Ties one window paint to a GDI device: the update region is captured, the window validated, and
 * drawing limited to that region and its box. The destructor, EndPaint, BeginPaint and
 * CopyPaintContext share Teardown, so a context can be reused without an explicit end.
 */
#include "graphics/paintcontext.h"

#include "graphics/gdidevice.h"
#include "win/user.h"

namespace graphics {

CPaintContext::~CPaintContext() {
  Teardown();
}

void CPaintContext::Teardown() {
  // The device is released before the DC under it. m_hwnd must still name the window that DC came
  // from, so callers run Teardown before storing a new window.
  if (m_hdc) {
    ReleaseDevice();
    if (m_tookDC) ::ReleaseDC(m_hwnd, m_hdc);
    m_hdc = 0;
  }
  m_tookDC = 0;
  if (m_updateRegion) DeleteObject(m_updateRegion);
  m_updateRegion = 0;
}

void CPaintContext::EndPaint() {
  Teardown();
  Reinit(DEVTYPE_GDI);
}

void CPaintContext::BeginPaint(HWND window, HDC hdc) {
  Teardown();
  Reinit(DEVTYPE_GDI);
  m_hwnd = window;
  m_erase = 0;
  // Left starts beyond right and top beyond bottom, so without an update region the final device
  // clip is empty.
  m_updateBox[0] = m_updateBox[1] = 0x7FFF;
  m_updateBox[2] = m_updateBox[3] = -0x7FFF;
  // GetUpdateRgn fills an existing region, and must run before ::BeginPaint, which empties the
  // window's update region.
  m_updateRegion = CreateRectRgn(0, 0, 0, 0);
  if (m_updateRegion && GetUpdateRgn(window, m_updateRegion, TRUE) != ERROR) {
    RECT box;
    if (GetRgnBox(m_updateRegion, &box) != NULLREGION) {
      // Validates the window; only the erase flag of the paint is kept.
      PAINTSTRUCT ps;
      ::BeginPaint(window, &ps);
      ::EndPaint(window, &ps);
      m_erase = ps.fErase ? 1 : 0;
      m_updateBox[0] = box.left;
      m_updateBox[1] = box.top;
      m_updateBox[2] = box.right;
      m_updateBox[3] = box.bottom;
    }
    if (!hdc) {
      hdc = ::GetDC(window);
      m_tookDC = hdc ? 1 : 0;
    }
    m_hdc = hdc;
    if (m_hdc && AttachGdiDevice(m_hdc)) {
      SetDeviceClipRegion(m_updateRegion);
    }
  }
  SetClipRectDevice({m_updateBox[0], m_updateBox[1], m_updateBox[2], m_updateBox[3]});
}

void CPaintContext::CopyPaintContext(const CPaintContext& source) {
  Teardown();
  CopySharingDC(source);
  m_hwnd = source.m_hwnd;
  m_hdc = source.m_hdc;
  m_erase = source.m_erase;
  for (int i = 0; i < 4; ++i) m_updateBox[i] = source.m_updateBox[i];
  m_tookDC = 0;
  if (source.m_updateRegion) {
    // The copy gets its own handle because both contexts delete theirs in Teardown.
    m_updateRegion = CreateRectRgn(0, 0, 0, 0);
    if (m_updateRegion && CombineRgn(m_updateRegion, source.m_updateRegion, 0, RGN_COPY) == ERROR) {
      DeleteObject(m_updateRegion);
      m_updateRegion = 0;
    }
    SetDeviceClipRegion(m_updateRegion);
  }
}

}  // namespace graphics
