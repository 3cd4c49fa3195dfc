// Pixel surfaces: what GDI draws into (the desktop, bitmaps) and what tests and
// the display backend read back, with PNG files for snapshots and references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "win/wintypes.h"

namespace platform {

// Rows top-down; 1, 4, 8, 24 or 32 bits per pixel. Pixel values are palette
// indices up to 8 bits (1-bit: most significant bit first, 0 = black) and
// 0x00RRGGBB above (24-bit rows hold B, G, R bytes; 32-bit ones B, G, R, 0).
// A surface of 8 bits or fewer names the colour table its indices refer to.
class PLATFORM_API Surface {
 public:
  Surface() = default;
  // False when the size is not positive or the bytes would be too many.
  bool Allocate(int32_t width, int32_t height, int bitsPerPixel, uint32_t rowAlign = 4);

  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int Bpp() const { return m_bpp; }
  uint32_t Stride() const { return m_stride; }
  uint8_t* Row(int32_t y) { return m_bits.data() + size_t(y) * m_stride; }
  const uint8_t* Row(int32_t y) const { return m_bits.data() + size_t(y) * m_stride; }
  std::vector<uint8_t>& Bytes() { return m_bits; }
  const std::vector<uint8_t>& Bytes() const { return m_bits; }

  // The raw pixel value; callers keep x and y inside the surface.
  uint32_t Get(int32_t x, int32_t y) const;
  void Put(int32_t x, int32_t y, uint32_t value);
  // The colour of a pixel as 0x00RRGGBB.
  uint32_t Rgb(int32_t x, int32_t y) const;
  uint32_t IndexToRgb(uint32_t value) const;

  // The colour table of a 1, 4 or 8-bit surface (0x00RRGGBB entries); it may be
  // shared (the system palette), so it is held by pointer.
  const uint32_t* Palette() const { return m_palette; }
  void SetPalette(const uint32_t* palette) { m_palette = palette; }
  // True when RGB colours map to the static entries only (a palette device).
  bool PaletteManaged() const { return m_managed; }
  void SetPaletteManaged(bool on) { m_managed = on; }
  // The colour bits a 32-bit surface keeps of every pixel it is given (0x00RRGGBB); all of
  // them unless the desktop stands for a display of fewer bits.
  void SetColorMask(uint32_t mask) { m_mask = mask; }
  uint32_t ColorMask() const { return m_mask; }

 private:
  int32_t m_width = 0, m_height = 0;
  int m_bpp = 0;
  uint32_t m_stride = 0;
  std::vector<uint8_t> m_bits;
  const uint32_t* m_palette = nullptr;
  bool m_managed = false;
  uint32_t m_mask = 0x00FFFFFF;
};

// An RGB image as read from a PNG file: 0x00RRGGBB per pixel, rows top-down.
struct RgbImage {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

PLATFORM_API bool WritePng(const Surface& surface, const std::string& hostPath);
PLATFORM_API bool WritePng(const RgbImage& image, const std::string& hostPath);
// The PNG file of the image in memory.
PLATFORM_API bool EncodePng(const RgbImage& image, std::string& bytes);
// A PNG file in memory of at most maxPixels pixels (and 32767 on a side); false, the image
// untouched, for anything else.
PLATFORM_API bool DecodePng(const uint8_t* bytes, size_t size, uint64_t maxPixels, RgbImage& image);
PLATFORM_API bool ReadPng(const std::string& hostPath, RgbImage& image);
PLATFORM_API RgbImage SurfaceToRgb(const Surface& surface);

// The desktop: one surface the display DC draws into, sized and of the depth
// given by platform.ini [display] Width, Height and BitsPerPixel (1, 4, 8, 16 or 32;
// default 1024 x 768 x 32). Created on first use. A 16-bit display keeps 32-bit
// pixels holding only the bits of its layout ([display] Layout16: 555, or 565 when
// absent), so that what is drawn on it reads back as on such a display.
PLATFORM_API Surface& DesktopSurface();
// The bits per pixel the display reports: the desktop's, or 16 for a 16-bit display.
PLATFORM_API int DisplayBitsPerPixel();
// Drops the desktop so that the next use reads the settings again (tests).
PLATFORM_API void ResetDesktop();
// Remakes the desktop's pixels at a new size and the same depth, white as a cleared screen;
// false, the desktop untouched, for a size outside 64 to 8192.
PLATFORM_API bool ResizeDesktopSurface(int width, int height);
// Bumped whenever the 8-bit desktop's system palette changes, so that the
// display backend knows to redraw.
PLATFORM_API uint32_t SystemPaletteSerial();

// Bitmap memory: the bytes of live bitmaps and decoded DIBs, all taken from one
// budget ([memory] BitmapBudgetKB in platform.ini, 128 MiB when absent); a
// bitmap or a decoding that does not fit fails as Windows fails for want of
// memory. The peak is the most held at once since it was last reset.
PLATFORM_API uint64_t BitmapMemoryInUse();
PLATFORM_API uint64_t BitmapMemoryPeak();
PLATFORM_API void ResetBitmapMemoryPeak();

// The surface a DC draws into (the desktop, a memory DC's bitmap), or null.
PLATFORM_API Surface* SurfaceOfDC(HDC dc);
// One rectangle of PatBltRects, in PatBlt's terms.
struct PatBltRect {
  int32_t x, y, width, height;
};
// Paints each rectangle as PatBlt(dc, x, y, width, height, rop) would, in turn; the DC, its
// brush and its clip are looked up once for all. FALSE when the DC is not one, or when a
// rectangle failed.
PLATFORM_API BOOL PatBltRects(HDC dc, const PatBltRect* rects, size_t count, DWORD rop);
// The surface of a bitmap object, or null.
PLATFORM_API Surface* SurfaceOfBitmap(HBITMAP bitmap);

// What the window manager sets on a window's DC: its origin on the desktop and
// the visible region (in desktop coordinates; 0 = the whole surface), which
// clips in addition to the application's clip region.
PLATFORM_API bool SetDCOrigin(HDC dc, int32_t x, int32_t y);
PLATFORM_API bool SetDCVisibleRegion(HDC dc, HRGN region);

}  // namespace platform
