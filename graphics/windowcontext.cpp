/*
 * Ties a render context to a window's DC and keeps an optional clip region beside it. Attaching
 * takes a DC and puts a GDI device on it; releasing works in the opposite order, and m_holdsDC
 * decides whether this context has a DC to give back. The region operations build a new region,
 * swap it in for the owned one and pass it to the device.
 */
#include "graphics/windowcontext.h"

#include "graphics/gdidevice.h"
#include "win/user.h"

namespace graphics {

using geometry::BoundsL;

int16_t AttachWindowDC(CRenderContext& ctx, HWND window, bool wholeWindow) {
  // A null window is caught here because GetDC(0) would hand out the DC of the whole screen.
  HDC dc = !window ? HDC(0) : wholeWindow ? ::GetWindowDC(window) : ::GetDC(window);
  if (!dc) return 0;
  if (ctx.AttachGdiDevice(dc)) return 1;
  ::ReleaseDC(window, dc);
  return 0;
}

void ReleaseWindowDC(CRenderContext& ctx, HWND window) {
  // Read while the device is still attached; ReleaseDC needs the handle after the device has gone.
  const HDC dc = ctx.GetDC();
  ctx.ReleaseDevice();
  ::ReleaseDC(window, dc);
}

CWindowContext::~CWindowContext() {
  Teardown();
}

void CWindowContext::Teardown() {
  // The DC goes first, since giving it back needs m_hwnd. The cleared fields make a second call
  // harmless.
  if (m_holdsDC) ReleaseWindow();
  if (m_clipRegion) DeleteObject(m_clipRegion);
  m_clipRegion = 0;
  m_hwnd = 0;
}

bool CWindowContext::InitForWindow(HWND window) {
  InitEmpty();
  return AttachWindow(window) != 0;
}

void CWindowContext::InitEmpty() {
  Teardown();
  Reinit(DEVTYPE_GDI);
}

int16_t CWindowContext::AttachWindow(HWND window) {
  ReleaseWindow();
  m_hwnd = window;
  m_holdsDC = AttachWindowDC(*this, window, false);
  return m_holdsDC;
}

int16_t CWindowContext::ReleaseWindow() {
  // A copy made by CopyWindowContext has m_holdsDC 0, so it releases nothing here and keeps its
  // window and DC handles.
  if (m_holdsDC) {
    ReleaseWindowDC(*this, m_hwnd);
    m_holdsDC = 0;
    m_hwnd = 0;
    m_hdc = 0;
  }
  return m_holdsDC ? 0 : 1;
}

void CWindowContext::CopyWindowContext(const CWindowContext& source) {
  Teardown();
  CopySharingDC(source);
  m_hwnd = source.m_hwnd;
  m_hdc = source.m_hdc;
  // The DC stays the source's: the copy must not release it as well.
  m_holdsDC = 0;
  if (source.m_clipRegion) {
    m_clipRegion = CreateRectRgn(0, 0, 0, 0);
    // When the copy fails the context is left with no clip region rather than with the empty one
    // just created.
    if (m_clipRegion && CombineRgn(m_clipRegion, source.m_clipRegion, 0, RGN_COPY) == ERROR) {
      DeleteObject(m_clipRegion);
      m_clipRegion = 0;
    }
  }
}

int16_t CWindowContext::ExcludeRegion(const CWindowContext& other) {
  if (!other.m_clipRegion || !Device() || !other.Device() || !m_hdc) return 0;
  HRGN own = m_clipRegion;
  HRGN box = 0;
  // Without a region of its own the context starts from the DC's clip box: (0,0)-(100,80) less a
  // region over its left half leaves (50,0)-(100,80).
  if (!own) {
    RECT r;
    if (GetClipBox(m_hdc, &r) == ERROR) return 0;
    box = own = CreateRectRgnIndirect(&r);
    if (!own) return 0;
  }
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  // Combining into a fresh region leaves m_clipRegion as it was on failure. An empty difference is
  // NULLREGION, not ERROR, so it counts as success.
  if (!result || CombineRgn(result, own, other.m_clipRegion, RGN_DIFF) == ERROR) {
    if (result) DeleteObject(result);
    if (box) DeleteObject(box);
    return 0;
  }
  if (box) DeleteObject(box);
  if (m_clipRegion) DeleteObject(m_clipRegion);
  m_clipRegion = result;
  SetDeviceClipRegion(m_clipRegion);
  return 1;
}

int16_t CWindowContext::AddRegion(const CWindowContext& other) {
  if (!other.m_clipRegion) return 0;
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  if (!result) return 0;
  // With no region yet the result is just the other's, not the clip box united with it.
  const int made = m_clipRegion ? CombineRgn(result, m_clipRegion, other.m_clipRegion, RGN_OR)
                                : CombineRgn(result, other.m_clipRegion, 0, RGN_COPY);
  if (made == ERROR) {
    DeleteObject(result);
    return 0;
  }
  if (m_clipRegion) DeleteObject(m_clipRegion);
  m_clipRegion = result;
  SetDeviceClipRegion(m_clipRegion);
  return 1;
}

int16_t CWindowContext::FillClipRegion(const ColorSpec& color) {
  // The cast gives null for a missing device as well as for another kind; both answer 0.
  auto* gdi = dynamic_cast<CGdiDevice*>(Device());
  if (!m_clipRegion || !gdi || !m_hdc) return 0;
  return gdi->FillRgnColor(color, m_clipRegion);
}

BOOL CWindowContext::ScrollWindowDC(int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip,
                                    HRGN update, RECT* updateRect) {
  auto* gdi = dynamic_cast<CGdiDevice*>(Device());
  if (!gdi || !m_hdc) return FALSE;
  return gdi->ScrollDC(m_hwnd, dx, dy, scroll, clip, update, updateRect);
}

BoundsL CWindowContext::GetWindowClientRect() const {
  if (!m_hwnd) return geometry::kEmptyBounds;
  RECT r;
  ::GetClientRect(m_hwnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

BoundsL CWindowContext::GetWindowScreenRect() const {
  if (!m_hwnd) return geometry::kEmptyBounds;
  RECT r;
  ::GetWindowRect(m_hwnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace graphics
