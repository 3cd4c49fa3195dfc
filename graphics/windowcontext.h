// The window context: a render context on a window's client area. While attached it holds a
// DC from GetDC (released by ReleaseWindow or at the end), and it may keep a clip region of
// its own that becomes the GDI device's clip region.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "win/gdi.h"

namespace graphics {

// What the window variants (this one and CWindowFrameContext) share. Takes the window's DC,
// with wholeWindow its frame's (GetWindowDC, else GetDC), and attaches a GDI device of the
// context on it; the DC goes straight back when the device cannot attach. 1 when the context
// holds the DC.
int16_t AttachWindowDC(CRenderContext& ctx, HWND window, bool wholeWindow);
// Releases the context's device first (it must not outlive the DC it draws on), then hands
// the context's DC back to the window; the caller forgets the DC.
void ReleaseWindowDC(CRenderContext& ctx, HWND window);

class CWindowContext : public CRenderContext {
 public:
  CWindowContext() = default;
  // Releases a DC still held and deletes the clip region.
  ~CWindowContext();

  // Each replaces whatever the context held. InitForWindow attaches the window;
  // InitEmpty leaves the context without window, region and DC.
  bool InitForWindow(HWND window);
  void InitEmpty();
  // Releases a DC still held, then takes one of the window and attaches a GDI device; 1
  // when a DC is held.
  int16_t AttachWindow(HWND window);
  // 1 when no DC is held afterwards.
  int16_t ReleaseWindow();
  // A copy of the source context on the same DC, which the copy does not release, with a
  // copy of its clip region.
  void CopyWindowContext(const CWindowContext& source);
  // The clip region less (or united with) the other window context's region, made the GDI
  // device's clip region.
  int16_t ExcludeRegion(const CWindowContext& other);
  int16_t AddRegion(const CWindowContext& other);
  int16_t FillClipRegion(const ColorSpec& color);
  BOOL ScrollWindowDC(int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip, HRGN update,
                      RECT* updateRect);
  // The empty rectangle without window.
  geometry::BoundsL GetWindowClientRect() const;
  geometry::BoundsL GetWindowScreenRect() const;

  HWND Window() const { return m_hwnd; }
  HRGN ClipRegion() const { return m_clipRegion; }
  bool HoldsDC() const { return m_holdsDC != 0; }

 private:
  void Teardown();

  HWND m_hwnd = 0;
  HRGN m_clipRegion = 0;
  int16_t m_holdsDC = 0;
};

}  // namespace graphics
