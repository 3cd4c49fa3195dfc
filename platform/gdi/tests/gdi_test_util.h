// Helpers of the GDI tests: memory DCs of a depth, pixel reading and PNG comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace gditest {

// A memory DC with a white bitmap of the depth selected.
struct MemDC {
  HDC dc = 0;
  HBITMAP bm = 0;
  HBITMAP old = 0;
  MemDC(int w, int h, int bpp) {
    dc = CreateCompatibleDC(0);
    bm = CreateBitmap(w, h, 1, UINT(bpp), nullptr);
    old = HBITMAP(SelectObject(dc, bm));
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~MemDC() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
  }
  platform::Surface& Surf() const { return *platform::SurfaceOfDC(dc); }
  // The pixel's colour as 0x00RRGGBB.
  uint32_t Rgb(int x, int y) const { return Surf().Rgb(x, y); }
  bool Black(int x, int y) const { return Rgb(x, y) == 0; }
};

// The set of black pixels of a surface as text rows, for readable failures.
inline std::string Picture(const platform::Surface& s, int x0, int y0, int x1, int y1) {
  std::string out;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) out += s.Rgb(x, y) == 0xFFFFFF ? '.' : '#';
    out += '\n';
  }
  return out;
}

// The black pixels of the w x h top-left corner.
inline int CountBlack(const MemDC& m, int w, int h) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += m.Black(x, y);
  return n;
}

}  // namespace gditest
