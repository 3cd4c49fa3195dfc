// Framework controls that paint off screen. Buffered controls share one
// bitmap among all their windows, as large as the largest of them, which
// lives while one of them does; cached controls keep a bitmap of their own
// and redraw it only when their look changed.
#pragma once

#include "dialoglib/controlclass.h"

namespace quilmar {

class CBufferedControlClass : public CControlClass {
 public:
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnEraseBkgnd(WPARAM dc) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT OnPaint() override;

  // Draws the whole look of the current window into a memory DC.
  virtual void Draw(HDC dc, const RECT& client) = 0;

  // The shared bitmap (0 while no buffered window exists or none was sized
  // yet), its size and the number of buffered windows.
  [[nodiscard]] static HBITMAP SharedBitmap();
  [[nodiscard]] static SIZE SharedBitmapSize();
  [[nodiscard]] static int BufferedWindows();
};

class CCachedControlClass : public CControlClass {
 public:
  CCachedControlClass();

  int GetWindowExtra() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnEraseBkgnd(WPARAM dc) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT OnPaint() override;
  LRESULT SetScheme(WPARAM id) override;

  virtual void Draw(HDC dc, const RECT& client) = 0;

 protected:
  // Marks the current window's bitmap for redrawing.
  void InvalidateCache();
  [[nodiscard]] HBITMAP CachedBitmap() const;

 private:
  int16_t m_cachedWords;
};

}  // namespace quilmar
