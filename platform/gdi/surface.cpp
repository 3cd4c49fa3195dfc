// Pixel surfaces, PNG files, the desktop surface and the system palette.
#include "platform/surface.h"

#include <png.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "platform/display.h"
#include "platform/gdi/internal.h"

namespace platform {

namespace {
// Huge page handling starts at twice the huge page size, so wherever the buffer begins, at least
// one whole aligned 2 MiB page lies inside it.
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr size_t kHugePageSurfaceBytes = size_t{4} << 20;
}  // namespace

// Every check comes before the first member is written, so a refused size or depth leaves the
// surface as it was. On success the old pixels are gone and all bytes are zero. rowAlign is in
// bytes and must not be zero, since the stride is divided by it.
bool Surface::Allocate(int32_t width, int32_t height, int bitsPerPixel, uint32_t rowAlign) {
  if (width <= 0 || height <= 0) return false;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
      bitsPerPixel != 32)
    return false;
  uint64_t rowBits = uint64_t(width) * uint64_t(bitsPerPixel);
  // Rows are rounded up to whole rowAlign units. Ten pixels at 24 bits are 240 bits; with rowAlign
  // 4 that gives (240 + 31) / 32 = 8 units, a stride of 32 bytes.
  uint64_t stride = (rowBits + 8 * rowAlign - 1) / (8 * rowAlign) * rowAlign;
  // A quarter of a gigabyte is far beyond any 16-bit surface; more is refused.
  if (stride * uint64_t(height) > (uint64_t(1) << 28)) return false;
  m_width = width;
  m_height = height;
  m_bpp = bitsPerPixel;
  m_stride = uint32_t(stride);
  const size_t bytes = size_t(stride * uint64_t(height));
  if (bytes >= kHugePageSurfaceBytes && m_bits.capacity() < bytes) {
    // A large surface is asked for on huge pages before its bytes are first touched: each
    // row of a 4K surface is a page of its own, and drawing a shape, row after row, then
    // waits on a page-table walk for every row.
    std::vector<uint8_t>().swap(m_bits);
    // reserve fixes the address without writing the elements, and the assign below stays within
    // this capacity, so the advice still covers the memory that gets filled.
    m_bits.reserve(bytes);
    // The start is rounded up and the end down, so the advice never reaches memory outside the
    // buffer. A 4 MiB buffer starting at 5 MiB gives the range 6 to 8 MiB.
    const uintptr_t from =
        (reinterpret_cast<uintptr_t>(m_bits.data()) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(m_bits.data()) + bytes) & ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  m_bits.assign(bytes, 0);
  if (bitsPerPixel == 1) m_palette = gdi::kMono2;
  if (bitsPerPixel == 4) m_palette = gdi::kVga16;
  // This is the live system table, not a copy: a later change to a system entry changes the colour
  // of pixels already drawn on 8-bit surfaces.
  if (bitsPerPixel == 8) m_palette = gdi::SystemPalette();
  return true;
}

// Returns the raw pixel value: a palette index up to 8 bits, a colour above that. x is not checked
// here, so the caller keeps it within the width.
PIXEL_LOOP uint32_t Surface::Get(int32_t x, int32_t y) const {
  const uint8_t* row = Row(y);
  switch (m_bpp) {
    case 1:
      // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1, shifted right by 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      // Even x is in the high half of the byte, odd x in the low half.
      return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8:
      return row[x];
    case 24: {
      const uint8_t* p = row + size_t(x) * 3;
      return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
    default: {
      uint32_t v;
      // memcpy reads the four bytes without asking for an aligned row.
      std::memcpy(&v, row + size_t(x) * 4, 4);
      return v & m_mask;
    }
  }
}

// The counterpart of Get, with the same bit and byte order. Bits of v that do not fit the depth
// are dropped.
PIXEL_LOOP void Surface::Put(int32_t x, int32_t y, uint32_t v) {
  uint8_t* row = Row(y);
  switch (m_bpp) {
    case 1: {
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      if (v & 1)
        row[x >> 3] |= bit;
      else
        row[x >> 3] &= uint8_t(~bit);
      break;
    }
    case 4: {
      uint8_t& b = row[x >> 1];
      // Two pixels share the byte, so the neighbour's half is kept.
      b = (x & 1) ? uint8_t((b & 0xF0) | (v & 0x0F)) : uint8_t((b & 0x0F) | ((v & 0x0F) << 4));
      break;
    }
    case 8:
      row[x] = uint8_t(v);
      break;
    case 24: {
      uint8_t* p = row + size_t(x) * 3;
      p[0] = uint8_t(v);
      p[1] = uint8_t(v >> 8);
      p[2] = uint8_t(v >> 16);
      break;
    }
    default: {
      // Masking here makes a 32-bit surface hold only the colours of a shallower display: with
      // mask 0xF8FCF8, 0x123456 is stored as 0x103450.
      uint32_t w = v & m_mask;
      std::memcpy(row + size_t(x) * 4, &w, 4);
      break;
    }
  }
}

uint32_t Surface::IndexToRgb(uint32_t v) const {
  if (m_bpp > 8) return v & 0x00FFFFFF;
  // Without a palette, zero is black and any other value white.
  return m_palette ? m_palette[v] : (v ? 0xFFFFFF : 0);
}

uint32_t Surface::Rgb(int32_t x, int32_t y) const {
  return IndexToRgb(Get(x, y));
}

RgbImage SurfaceToRgb(const Surface& s) {
  RgbImage img;
  img.width = s.Width();
  img.height = s.Height();
  img.pixels.resize(size_t(img.width) * size_t(img.height));
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) img.pixels[size_t(y) * img.width + x] = s.Rgb(x, y);
  return img;
}

namespace {

// The image's rows as RGB bytes, and the PNG description of them.
std::vector<uint8_t> RgbBytes(const RgbImage& img, png_image& pi) {
  // The buffer is sized from width and height, not from the pixel count. If pixels is shorter, the
  // rest stays zero and comes out black; extra pixels are ignored.
  std::vector<uint8_t> rgb(size_t(img.width) * img.height * 3);
  for (size_t i = 0; i < img.pixels.size() && i * 3 + 2 < rgb.size(); ++i) {
    rgb[i * 3] = uint8_t(img.pixels[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(img.pixels[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(img.pixels[i]);
  }
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  pi.width = uint32_t(img.width);
  pi.height = uint32_t(img.height);
  pi.format = PNG_FORMAT_RGB;
  return rgb;
}

}  // namespace

bool WritePng(const RgbImage& img, const std::string& path) {
  if (img.width <= 0 || img.height <= 0) return false;
  png_image pi;
  std::vector<uint8_t> rgb = RgbBytes(img, pi);
  int ok = png_image_write_to_file(&pi, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&pi);
  return ok != 0;
}

// Unlike WritePng, this refuses an image whose pixel count does not match its size.
bool EncodePng(const RgbImage& img, std::string& bytes) {
  if (img.width <= 0 || img.height <= 0 ||
      img.pixels.size() != size_t(img.width) * size_t(img.height))
    return false;
  png_image pi;
  std::vector<uint8_t> rgb = RgbBytes(img, pi);
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only works out the size needed; the second call does the writing.
  if (!png_image_write_to_memory(&pi, nullptr, &size, 0, rgb.data(), 0, nullptr) || !size) {
    png_image_free(&pi);
    return false;
  }
  bytes.resize(size);
  const int ok = png_image_write_to_memory(&pi, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
  png_image_free(&pi);
  // The second call may update size, so the string is cut to what was written, or emptied on
  // failure.
  bytes.resize(ok ? size : 0);
  return ok != 0;
}

bool WritePng(const Surface& surface, const std::string& path) {
  return WritePng(SurfaceToRgb(surface), path);
}

namespace {

// The rest of a read whose header was taken: RGB rows of an image of at most maxSide pixels
// on a side and maxPixels in all; false, the image untouched, for anything else.
bool FinishPngRead(png_image& pi, uint32_t maxSide, uint64_t maxPixels, RgbImage& img) {
  // The format must be set first, because PNG_IMAGE_SIZE works out the buffer size from it.
  pi.format = PNG_FORMAT_RGB;
  // The limits are checked on the header alone, before any memory is taken for the pixels.
  if (pi.width == 0 || pi.height == 0 || pi.width > maxSide || pi.height > maxSide ||
      uint64_t(pi.width) * pi.height > maxPixels) {
    png_image_free(&pi);
    return false;
  }
  std::vector<uint8_t> rgb(size_t(PNG_IMAGE_SIZE(pi)));
  // With no background colour, libpng blends transparent pixels onto what the buffer holds, here
  // zeros, so they end up on black.
  if (!png_image_finish_read(&pi, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&pi);
    return false;
  }
  img.width = int32_t(pi.width);
  img.height = int32_t(pi.height);
  img.pixels.resize(size_t(img.width) * img.height);
  for (size_t i = 0; i < img.pixels.size(); ++i)
    img.pixels[i] = (uint32_t(rgb[i * 3]) << 16) | (uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
  png_image_free(&pi);
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, RgbImage& img) {
  png_image pi;
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
  return FinishPngRead(pi, 32768, uint64_t(32768) * 32768, img);
}

bool DecodePng(const uint8_t* bytes, size_t size, uint64_t maxPixels, RgbImage& img) {
  // A PNG signature alone is eight bytes.
  if (!bytes || size < 8) return false;
  png_image pi;
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&pi, bytes, size)) return false;
  return FinishPngRead(pi, 32767, maxPixels, img);
}

namespace {

// The desktop object lives for the whole process, so that DCs on it stay valid
// when a test asks for another size or depth; only its pixels are remade.
Surface g_desktop;
bool g_desktopValid = false;
// The depth the display reports, which can differ from the surface's own: a 16-bit display is kept
// in 32-bit pixels.
int g_displayBits = 32;
uint32_t g_paletteSerial = 1;

}  // namespace

namespace {
int g_defaultWidth = 1024, g_defaultHeight = 768;
}  // namespace

// Takes effect when the desktop is next built; one that already exists keeps its size. Configured
// values take precedence over this default.
bool SetDefaultDesktopSize(int width, int height) {
  if (width < 64 || width > 8192 || height < 64 || height > 8192) return false;
  g_defaultWidth = width;
  g_defaultHeight = height;
  return true;
}

void DefaultDesktopSize(int& width, int& height) {
  width = g_defaultWidth;
  height = g_defaultHeight;
}

// Builds the desktop on first use and again after ResetDesktop, reading the configuration each
// time. The same object is always returned, so references to it stay good.
Surface& DesktopSurface() {
  if (!g_desktopValid) {
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      RegisterResetHook(&ResetDesktop);
    }
    int defaultWidth = 1024, defaultHeight = 768;
    DefaultDesktopSize(defaultWidth, defaultHeight);
    int w = ConfigInt("display", "Width", defaultWidth);
    int h = ConfigInt("display", "Height", defaultHeight);
    int bpp = ConfigInt("display", "BitsPerPixel", 32);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 32) bpp = 32;
    if (w < 64 || w > 8192) w = 1024;
    if (h < 64 || h > 8192) h = 768;
    // Recorded before 16 is turned into 32 below, so that DisplayBitsPerPixel still answers 16.
    g_displayBits = bpp;
    // Five bits of each component, or six of green.
    g_desktop.SetColorMask(bpp != 16                                      ? 0x00FFFFFF
                           : ConfigInt("display", "Layout16", 565) == 555 ? 0x00F8F8F8
                                                                          : 0x00F8FCF8);
    if (bpp == 16) bpp = 32;
    gdi::ResetSystemPalette();
    g_desktop.Allocate(w, h, bpp);
    g_desktop.SetPaletteManaged(bpp == 8);
    g_desktopValid = true;
    // The desktop starts white, as a cleared screen would be.
    uint32_t white = gdi::RgbToPixel(g_desktop, 0xFFFFFF);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) g_desktop.Put(x, y, white);
  }
  return g_desktop;
}

// The depth, colour mask and palette stay as they are. A new size clears the desktop to white,
// while the current size returns early with the pixels kept and no change announced. The size
// lasts until the next reset.
bool ResizeDesktopSurface(int width, int height) {
  if (width < 64 || width > 8192 || height < 64 || height > 8192) return false;
  Surface& desk = DesktopSurface();
  if (desk.Width() == width && desk.Height() == height) return true;
  if (!desk.Allocate(width, height, desk.Bpp())) return false;
  const uint32_t white = gdi::RgbToPixel(desk, 0xFFFFFF);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) desk.Put(x, y, white);
  DesktopChanged();
  return true;
}

// Only marks the desktop as stale; its pixels are remade by the next DesktopSurface call.
void ResetDesktop() {
  g_desktopValid = false;
  gdi::ResetSystemPalette();
}

uint32_t SystemPaletteSerial() {
  return g_paletteSerial;
}

int DisplayBitsPerPixel() {
  // The depth is set while the desktop is built, so the build has to come first.
  DesktopSurface();
  return g_displayBits;
}

namespace gdi {

const uint32_t kStatic20[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
const uint32_t kVga16[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
const uint32_t kMono2[2] = {0x000000, 0xFFFFFF};

namespace {
uint32_t g_system[256];
// Slots handed out by RealizeOnSystem. Only 10 to 245 matter here; the static ones count as taken
// by their index.
bool g_systemUsed[256];
bool g_systemInit = false;
}  // namespace

void ResetSystemPalette() {
  for (int i = 0; i < 256; ++i) {
    g_system[i] = 0;
    g_systemUsed[i] = false;
  }
  for (int i = 0; i < 10; ++i) {
    g_system[i] = kStatic20[i];
    // The twenty static colours sit at the two ends: 0 to 9 and 246 to 255, so entry 19, white,
    // lands at 255.
    g_system[246 + i] = kStatic20[10 + i];
  }
  g_systemInit = true;
  ++g_paletteSerial;
}

const uint32_t* SystemPalette() {
  if (!g_systemInit) ResetSystemPalette();
  return g_system;
}

// Writing through this pointer does not move the serial; SetSystemPaletteEntry does both.
uint32_t* SystemPaletteMutable() {
  if (!g_systemInit) ResetSystemPalette();
  return g_system;
}

void SetSystemPaletteEntry(int index, uint32_t rgb) {
  SystemPaletteMutable()[index & 0xFF] = rgb;
  ++g_paletteSerial;
}

// Gives each logical entry a system index in pal.map and returns how many system colours changed.
// For a foreground palette of red and 0x123456, red matches static slot 249 and the other takes
// slot 10. A background palette gets only slots still free.
int RealizeOnSystem(Palette& pal, bool background) {
  SystemPaletteMutable();
  // A foreground palette takes every non-static slot: the slots are given out
  // again from the first free one.
  if (!background)
    for (int i = 10; i < 246; ++i) g_systemUsed[i] = false;
  int changed = 0;
  pal.map.assign(pal.entries.size(), 0);
  for (size_t i = 0; i < pal.entries.size(); ++i) {
    const PALETTEENTRY& e = pal.entries[i];
    uint32_t rgb = (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
    if (e.peFlags & PC_EXPLICIT) {
      pal.map[i] = uint8_t(e.peRed | (e.peGreen << 8));
      continue;
    }
    int found = -1;
    // Entries with these flags skip the search for an equal colour and go straight to a free slot.
    if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) {
      for (int k = 0; k < 256 && found < 0; ++k) {
        // A released slot still holds its old colour but may be given out again, so it does not
        // count as a match.
        bool live = k < 10 || k >= 246 || g_systemUsed[k];
        if (live && g_system[k] == rgb) found = k;
      }
    }
    if (found < 0) {
      for (int k = 10; k < 246 && found < 0; ++k)
        if (!g_systemUsed[k]) found = k;
      if (found >= 0) {
        g_systemUsed[found] = true;
        if (g_system[found] != rgb) ++changed;
        g_system[found] = rgb;
      } else {
        // All 236 free slots are gone, so the entry shares the closest existing colour and the
        // table stays unchanged.
        found = NearestIndex(g_system, 256, rgb);
      }
    }
    pal.map[i] = uint8_t(found);
  }
  pal.realized = true;
  if (changed) ++g_paletteSerial;
  return changed;
}

}  // namespace gdi
}  // namespace platform
