#include "chrome/controlbitmaps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imaging/packeddib.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace chrome {

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int16_t Clamp16(int64_t v) {
  return int16_t(std::clamp<int64_t>(v, -32768, 32767));
}

// A selected memory DC for a scope.
class MemoryDC {
 public:
  MemoryDC(HDC like, HBITMAP bitmap) : m_dc(CreateCompatibleDC(like)) {
    m_old = m_dc && bitmap ? SelectObject(m_dc, bitmap) : HGDIOBJ(0);
  }
  ~MemoryDC() {
    if (!m_dc) return;
    if (m_old) SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  [[nodiscard]] HDC dc() const { return m_old ? m_dc : HDC(0); }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

// The device rectangle of a logical one, its corners in order.
RECT ToDevice(HDC dc, const RECT& r) {
  POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
  LPtoDP(dc, p, 2);
  return RECT{int16_t(std::min(p[0].x, p[1].x)), int16_t(std::min(p[0].y, p[1].y)),
              int16_t(std::max(p[0].x, p[1].x)), int16_t(std::max(p[0].y, p[1].y))};
}

bool s_useMonoMask = true;

}  // namespace

// ---------------------------------------------------------------------------
// Mappings.

void StretchMapping(const RECT& destination, const RECT& source, DCMapping* out) {
  if (!out) return;
  out->mode = MM_ANISOTROPIC;
  out->viewportOrgX = destination.left, out->viewportOrgY = destination.top;
  out->viewportExtX = Clamp16(destination.right - destination.left);
  out->viewportExtY = Clamp16(destination.bottom - destination.top);
  out->windowOrgX = source.left, out->windowOrgY = source.top;
  out->windowExtX = Clamp16(source.right - source.left);
  out->windowExtY = Clamp16(source.bottom - source.top);
}

void ScaleMapping(HDC dc, const RECT& destination, int16_t resolution, int16_t factor1,
                  int16_t factor2, int16_t windowX, int16_t windowY, DCMapping* out) {
  if (!out) return;
  const int64_t f1 = factor1 > 0 ? factor1 : 1, f2 = factor2 > 0 ? factor2 : 1;
  out->mode = MM_ANISOTROPIC;
  out->viewportOrgX = destination.left, out->viewportOrgY = destination.top;
  out->viewportExtX = out->viewportExtY = 100;
  out->windowOrgX = windowX, out->windowOrgY = windowY;
  if (resolution > 0) {
    HDC screen = dc ? dc : GetDC(0);
    const int64_t lx = std::max(1, GetDeviceCaps(screen, LOGPIXELSX));
    const int64_t ly = std::max(1, GetDeviceCaps(screen, LOGPIXELSY));
    if (!dc) ReleaseDC(0, screen);
    out->windowExtX = Clamp16(std::max<int64_t>(1, resolution * f2 * 100 / (lx * f1)));
    out->windowExtY = Clamp16(std::max<int64_t>(1, resolution * f2 * 100 / (ly * f1)));
  } else {
    out->windowExtX = out->windowExtY = Clamp16(std::max<int64_t>(1, f2 * 100 / f1));
  }
}

void OffsetDCMapping(int16_t dx, int16_t dy, int16_t units, DCMapping* m) {
  if (!m) return;
  int64_t x = dx, y = dy;
  if (units != 64) {
    auto ratio = [](int16_t window, int16_t viewport) -> int64_t {
      return viewport ? std::abs(int64_t(window) * 100 / viewport) : 100;
    };
    const int64_t r =
        std::max(ratio(m->windowExtX, m->viewportExtX), ratio(m->windowExtY, m->viewportExtY));
    x = x * r / 100, y = y * r / 100;
  }
  m->windowOrgX = Clamp16(m->windowOrgX + x);
  m->windowOrgY = Clamp16(m->windowOrgY + y);
}

SIZE MappedSize(const DCMapping& m, int16_t cx, int16_t cy) {
  if (m.mode != MM_ANISOTROPIC && m.mode != MM_ISOTROPIC) return SIZE{cx, cy};
  const int64_t w = m.windowExtX ? std::abs(int64_t(cx) * m.viewportExtX / m.windowExtX) : 0;
  const int64_t h = m.windowExtY ? std::abs(int64_t(cy) * m.viewportExtY / m.windowExtY) : 0;
  return SIZE{Clamp16(w), Clamp16(h)};
}

void AlignDCMapping(DCMapping* m, uint16_t alignment, const RECT& destination, int16_t cx,
                    int16_t cy) {
  if (!m) return;
  if (!(alignment & (ALIGN_HCENTER | ALIGN_RIGHT | ALIGN_VCENTER | ALIGN_BOTTOM))) return;
  const SIZE size = MappedSize(*m, cx, cy);
  const int freeX = std::max(0, destination.right - destination.left - size.cx);
  const int freeY = std::max(0, destination.bottom - destination.top - size.cy);
  // The picture moves in whole device pixels: the viewport origin takes the
  // shift, which a scaled window origin could only approximate.
  if (alignment & ALIGN_HCENTER) m->viewportOrgX = Clamp16(m->viewportOrgX + freeX / 2);
  if (alignment & ALIGN_RIGHT) m->viewportOrgX = Clamp16(m->viewportOrgX + freeX);
  if (alignment & ALIGN_VCENTER) m->viewportOrgY = Clamp16(m->viewportOrgY + freeY / 2);
  if (alignment & ALIGN_BOTTOM) m->viewportOrgY = Clamp16(m->viewportOrgY + freeY);
}

void PlaceBitmap(DCMapping* out, HDC dc, const RECT& rect, uint16_t flags, int16_t factor1,
                 int16_t factor2, const CControlBitmap& picture) {
  if (!out || !dc) return;
  const SIZE size = picture.PictureSize();
  const RECT device = ToDevice(dc, rect);
  if (flags & BMP_STRETCH) {
    StretchMapping(device, RECT{0, 0, int16_t(size.cx), int16_t(size.cy)}, out);
  } else if (flags & BMP_ONE_TO_ONE) {
    ScaleMapping(dc, device, 0, 1, 1, 0, 0, out);
  } else if (flags & BMP_SCALED) {
    ScaleMapping(dc, device, picture.Resolution(), factor1, factor2, 0, 0, out);
  } else {
    // The DC's own scale, with the picture's top-left at the rectangle's.
    DCMapping current;
    quilmar::SaveDCMapping(dc, &current);
    if (current.mode == MM_ANISOTROPIC || current.mode == MM_ISOTROPIC) {
      *out = current;
      out->mode = MM_ANISOTROPIC;
      out->windowOrgX = out->windowOrgY = 0;
      out->viewportOrgX = device.left, out->viewportOrgY = device.top;
    } else {
      ScaleMapping(dc, device, 0, 1, 1, 0, 0, out);
    }
  }
  uint16_t alignment = 0;
  if (flags & BMP_HCENTER) alignment |= ALIGN_HCENTER;
  if (flags & BMP_RIGHT) alignment |= ALIGN_RIGHT;
  if (flags & BMP_VCENTER) alignment |= ALIGN_VCENTER;
  if (flags & BMP_BOTTOM) alignment |= ALIGN_BOTTOM;
  AlignDCMapping(out, alignment, device, int16_t(size.cx), int16_t(size.cy));
}

void ReadControlBitmapSettings() {
  s_useMonoMask = GetPrivateProfileInt("Controls", "UseMonoMask", 1, "onx.ini") != 0;
}
bool UseMonoMask() {
  return s_useMonoMask;
}
void SetUseMonoMask(bool mono) {
  s_useMonoMask = mono;
}

// ---------------------------------------------------------------------------
// The picture base.

SIZE CControlBitmap::PictureSize() const {
  if (m_frameWidth > 0 && m_frameHeight > 0) return SIZE{m_frameWidth, m_frameHeight};
  const int b = m_border ? 1 : 0;
  return SIZE{int16_t(std::max(0, m_width - 2 * b)), int16_t(std::max(0, m_height - 2 * b))};
}

RECT CControlBitmap::SourceRect() const {
  const int b = m_border ? 1 : 0;
  if (m_frameWidth > 0 && m_frameHeight > 0) {
    const int x = m_frameColumn * (m_frameWidth + b) + b, y = m_frameRow * (m_frameHeight + b) + b;
    return RECT{Clamp16(x), Clamp16(y), Clamp16(x + m_frameWidth), Clamp16(y + m_frameHeight)};
  }
  const SIZE s = PictureSize();
  return RECT{int16_t(m_x + b), int16_t(m_y + b), Clamp16(m_x + b + s.cx), Clamp16(m_y + b + s.cy)};
}

void CControlBitmap::Draw(HDC dc, const RECT& rect, uint16_t flags, int16_t factor1,
                          int16_t factor2) {
  if (!dc || !Loaded()) return;
  const SIZE size = PictureSize();
  if (size.cx <= 0 || size.cy <= 0) return;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  DCMapping placed, before;
  PlaceBitmap(&placed, dc, rect, flags, factor1, factor2, *this);
  quilmar::SaveDCMapping(dc, &before);
  quilmar::RestoreDCMapping(dc, placed);
  Blit(dc);
  quilmar::RestoreDCMapping(dc, before);
  RestoreDC(dc, saved);
}

void CControlBitmap::Tile(HDC dc, const RECT& rect, int16_t factor1, int16_t factor2) {
  if (!dc || !Loaded()) return;
  const SIZE size = PictureSize();
  if (size.cx <= 0 || size.cy <= 0) return;
  DCMapping placed, before;
  PlaceBitmap(&placed, dc, rect, BMP_SCALED, factor1, factor2, *this);
  const SIZE tile = MappedSize(placed, int16_t(size.cx), int16_t(size.cy));
  if (tile.cx <= 0 || tile.cy <= 0) return;
  const RECT device = ToDevice(dc, rect);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  quilmar::SaveDCMapping(dc, &before);
  const int16_t startX = placed.windowOrgX;
  for (int y = device.top; y < device.bottom; y += tile.cy) {
    DCMapping row = placed;
    for (int x = device.left; x < device.right; x += tile.cx) {
      quilmar::RestoreDCMapping(dc, row);
      Blit(dc);
      OffsetDCMapping(int16_t(-tile.cx), 0, 0, &row);
    }
    OffsetDCMapping(0, int16_t(-tile.cy), 0, &placed);
    placed.windowOrgX = startX;
  }
  quilmar::RestoreDCMapping(dc, before);
  RestoreDC(dc, saved);
}

// ---------------------------------------------------------------------------
// Cached bitmaps.

void CCachedBitmap::Take(const quilmar::CachedBitmap& entry, std::string key) {
  m_cacheKey = std::move(key);
  m_bitmap = entry.bitmap;
  m_x = m_y = 0;
  m_width = entry.width, m_height = entry.height;
  m_resolution = 0;
}

BOOL CCachedBitmap::LoadFromFile(LPCSTR fileName) {
  FreeBitmap();
  if (!fileName || !*fileName) return 0;
  std::string upper = fileName;
  AnsiUpperBuff(upper.data(), UINT(upper.size()));
  std::string key = "B" + upper;
  const quilmar::CachedBitmap* e =
      quilmar::AcquireCachedBitmap(key, [&](quilmar::CachedBitmap& made) {
        CDibImage image;
        if (!image.LoadFromFile(fileName)) return false;
        made.bitmap = image.MakeDisplayBitmap();
        made.width = image.Width(), made.height = image.Height();
        return made.bitmap != 0;
      });
  if (!e) return 0;
  Take(*e, std::move(key));
  m_name = fileName;
  m_instance = 0;
  return 1;
}

BOOL CCachedBitmap::LoadFromResource(HINSTANCE instance, LPCSTR name) {
  FreeBitmap();
  if (!name) return 0;
  // The key the dialog library's own bitmap pictures use: a resource bitmap is
  // the same GDI bitmap for both.
  std::string key = quilmar::ResourceKey('R', instance, name);
  const quilmar::CachedBitmap* e =
      quilmar::AcquireCachedBitmap(key, [&](quilmar::CachedBitmap& made) {
        made.bitmap = LoadBitmap(instance, name);
        return made.bitmap != 0;
      });
  if (!e) return 0;
  Take(*e, std::move(key));
  BITMAP bm{};
  if (GetObject(m_bitmap, sizeof bm, &bm)) m_width = bm.bmWidth, m_height = bm.bmHeight;
  m_name = IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : std::string(name);
  m_instance = instance;
  return 1;
}

void CCachedBitmap::FreeBitmap() {
  if (!m_cacheKey.empty()) quilmar::ReleaseCachedBitmap(m_cacheKey);
  m_cacheKey.clear();
  m_bitmap = 0;
  m_width = m_height = 0;
  m_name.clear();
  m_instance = 0;
}

void CCachedBitmap::Blit(HDC dc) {
  const RECT s = SourceRect();
  MemoryDC memory(dc, m_bitmap);
  if (!memory.dc()) return;
  const int w = s.right - s.left, h = s.bottom - s.top;
  StretchBlt(dc, 0, 0, w, h, memory.dc(), s.left, s.top, w, h, SRCCOPY);
}

// ---------------------------------------------------------------------------
// Masked bitmaps.

namespace {

// The picture and mask of an image without a colour table: the mask is white
// where the pixels have the key colour, and the picture is made black there,
// so that the two combine into a transparent blit as a table image's do.
bool MaskFromPixels(HBITMAP picture, HBITMAP mask, int w, int h, COLORREF key) {
  MemoryDC image(0, picture), monochrome(0, mask);
  if (!image.dc() || !monochrome.dc()) return false;
  SetBkColor(image.dc(), key);
  BitBlt(monochrome.dc(), 0, 0, w, h, image.dc(), 0, 0, SRCCOPY);
  SetTextColor(image.dc(), RGB(0, 0, 0));
  SetBkColor(image.dc(), RGB(255, 255, 255));
  BitBlt(image.dc(), 0, 0, w, h, monochrome.dc(), 0, 0, 0x00220326);  // DSna
  return true;
}

}  // namespace

BOOL CMaskBitmap::LoadFromResource(HINSTANCE instance, LPCSTR name) {
  FreeBitmap();
  if (!name) return 0;
  char colour[16];
  std::snprintf(colour, sizeof colour, "%06lX:", static_cast<unsigned long>(m_key));
  std::string key = "K" + std::string(colour) + quilmar::ResourceKey('R', instance, name);
  const quilmar::CachedBitmap* e =
      quilmar::AcquireCachedBitmap(key, [&](quilmar::CachedBitmap& made) {
        CDibImage dib;
        if (!dib.LoadFromResource(instance, name)) return false;
        HBITMAP picture = 0, mask = 0;
        const int index = dib.FindTableColor(m_key);
        if (index >= 0) {
          const COLORREF old = dib.TableColor(index);
          dib.SetTableColor(index, RGB(0, 0, 0));
          picture = dib.MakeDisplayBitmap();
          dib.SetTableColor(index, old);
          const COLORREF key = m_key;
          for (int i = 0; i < dib.ColorCount(); ++i)
            dib.SetTableColor(i, dib.TableColor(i) == key ? RGB(255, 255, 255) : RGB(0, 0, 0));
          mask = UseMonoMask() ? dib.MakeMonochromeBitmap() : dib.MakeDisplayBitmap();
        } else {
          picture = dib.MakeDisplayBitmap();
          mask = CreateBitmap(dib.Width(), dib.Height(), 1, 1, nullptr);
          if (picture && mask && !MaskFromPixels(picture, mask, dib.Width(), dib.Height(), m_key)) {
            DeleteObject(mask);
            mask = 0;
          }
        }
        if (!picture || !mask) {
          if (picture) DeleteObject(picture);
          if (mask) DeleteObject(mask);
          return false;
        }
        made.bitmap = picture;
        made.mask = mask;
        made.width = dib.Width(), made.height = dib.Height();
        return true;
      });
  if (!e) return 0;
  Take(*e, std::move(key));
  m_mask = e->mask;
  m_name = IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : std::string(name);
  m_instance = instance;
  return 1;
}

void CMaskBitmap::FreeBitmap() {
  CCachedBitmap::FreeBitmap();
  m_mask = 0;
}

void CMaskBitmap::Blit(HDC dc) {
  const RECT s = SourceRect();
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (!m_bitmap || !m_mask || w <= 0 || h <= 0) return;
  MemoryDC mask(dc, m_mask), picture(dc, m_bitmap);
  if (!mask.dc() || !picture.dc()) return;
  if (m_direct) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    StretchBlt(dc, 0, 0, w, h, mask.dc(), s.left, s.top, w, h, SRCAND);
    StretchBlt(dc, 0, 0, w, h, picture.dc(), s.left, s.top, w, h, SRCINVERT);
    return;
  }
  // Through an off-screen copy of the destination, so that the screen never
  // shows the picture's black ground between the two steps.
  const RECT device = ToDevice(dc, RECT{0, 0, int16_t(w), int16_t(h)});
  const int cw = device.right - device.left, ch = device.bottom - device.top;
  if (cw <= 0 || ch <= 0) return;
  HBITMAP copy = CreateCompatibleBitmap(dc, cw, ch);
  if (!copy) return;
  {
    MemoryDC off(dc, copy);
    if (off.dc()) {
      const int saved = SaveDC(dc);
      SetMapMode(dc, MM_TEXT);
      SetWindowOrg(dc, 0, 0);
      SetViewportOrg(dc, 0, 0);
      BitBlt(off.dc(), 0, 0, cw, ch, dc, device.left, device.top, SRCCOPY);
      SetTextColor(off.dc(), RGB(0, 0, 0));
      SetBkColor(off.dc(), RGB(255, 255, 255));
      StretchBlt(off.dc(), 0, 0, cw, ch, mask.dc(), s.left, s.top, w, h, SRCAND);
      StretchBlt(off.dc(), 0, 0, cw, ch, picture.dc(), s.left, s.top, w, h, SRCINVERT);
      BitBlt(dc, device.left, device.top, cw, ch, off.dc(), 0, 0, SRCCOPY);
      RestoreDC(dc, saved);
    }
  }
  DeleteObject(copy);
}

// ---------------------------------------------------------------------------
// DIB images.

bool CheckControlDib(const uint8_t* dib, uint32_t size) {
  if (!dib || size < kInfoHeaderBytes) return false;
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(dib, size);
  if (!layout.valid) return false;
  const uint16_t bits = layout.header.biBitCount;
  return bits == 1 || bits == 4 || bits == 8 || bits == 24;
}

bool CheckDibFileBytes(const uint8_t* bytes, uint32_t size, uint32_t* dibBytes) {
  if (!bytes || size < kFileHeaderBytes) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t bfSize = U32(bytes + 2);
  if (bfSize < kFileHeaderBytes + kInfoHeaderBytes || bfSize > size) return false;
  if (!CheckControlDib(bytes + kFileHeaderBytes, bfSize - kFileHeaderBytes)) return false;
  if (dibBytes) *dibBytes = bfSize - kFileHeaderBytes;
  return true;
}

const uint8_t* CDibImage::Bits() const {
  return m_dib;
}

// The image stays locked while it is held.
BOOL CDibImage::Adopt(HGLOBAL block, uint32_t size, int16_t kind) {
  m_dib = static_cast<uint8_t*>(GlobalLock(block));
  if (!m_dib) {
    GlobalFree(block);
    return 0;
  }
  m_block = block;
  m_size = size;
  m_kind = kind;
  const uint8_t* dib = Bits();
  m_width = int16_t(U32(dib + 4));
  m_height = int16_t(U32(dib + 8));
  m_x = m_y = 0;
  m_resolution = 0;
  return 1;
}

BOOL CDibImage::LoadFromFileBytes(const uint8_t* bytes, uint32_t size) {
  FreeBitmap();
  uint32_t dibBytes = 0;
  if (!CheckDibFileBytes(bytes, size, &dibBytes)) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dibBytes);
  if (!block) return 0;
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(p, bytes + kFileHeaderBytes, dibBytes);
  GlobalUnlock(block);
  return Adopt(block, dibBytes, 1);
}

BOOL CDibImage::LoadFromFile(LPCSTR fileName) {
  FreeBitmap();
  if (!fileName || !*fileName) return 0;
  HFILE file = _lopen(fileName, OF_READ);
  if (file == HFILE_ERROR) return 0;
  const LONG length = _llseek(file, 0, 2);
  uint8_t header[kFileHeaderBytes];
  bool ok = length >= LONG(kFileHeaderBytes) && _llseek(file, 0, 0) == 0 &&
            _lread(file, header, kFileHeaderBytes) == kFileHeaderBytes;
  const uint32_t bfSize = ok ? U32(header + 2) : 0;
  // The header's size is believed only within the file: below the two
  // headers it would leave no image, past the file's end the read comes short.
  if (!ok || header[0] != 'B' || header[1] != 'M' || bfSize < kFileHeaderBytes + kInfoHeaderBytes ||
      bfSize > uint32_t(length)) {
    _lclose(file);
    return 0;
  }
  const uint32_t size = bfSize - kFileHeaderBytes;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) {
    _lclose(file);
    return 0;
  }
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  ok = p && _hread(file, p, LONG(size)) == LONG(size) && CheckControlDib(p, size);
  if (p) GlobalUnlock(block);
  _lclose(file);
  if (!ok) {
    GlobalFree(block);
    return 0;
  }
  return Adopt(block, size, 1);
}

BOOL CDibImage::LoadFromResource(HINSTANCE instance, LPCSTR name) {
  FreeBitmap();
  if (!name) return 0;
  HRSRC found = FindResource(instance, name, RT_BITMAP);
  if (!found) return 0;
  const DWORD size = SizeofResource(instance, found);
  HGLOBAL resource = LoadResource(instance, found);
  if (!resource) return 0;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(resource));
  BOOL ok = 0;
  // A copy of its own: the masked pictures change the colour table.
  if (bytes && CheckControlDib(bytes, size)) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* p = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    if (p) {
      std::memcpy(p, bytes, size);
      GlobalUnlock(block);
      ok = Adopt(block, size, 2);
    } else if (block) {
      GlobalFree(block);
    }
  }
  FreeResource(resource);
  return ok;
}

void CDibImage::FreeBitmap() {
  if (m_block) {
    GlobalUnlock(m_block);
    GlobalFree(m_block);
  }
  m_dib = nullptr;
  m_block = 0;
  m_size = 0;
  m_kind = 0;
  m_width = m_height = 0;
}

uint32_t CDibImage::BitsOffset() const {
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(Bits(), m_size);
  return layout.valid ? uint32_t(layout.bitsOffset) : 0;
}

int CDibImage::ColorCount() const {
  if (!m_block) return 0;
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(Bits(), m_size);
  if (!layout.valid || layout.header.biBitCount > 8) return 0;
  return int(layout.colorCount);
}

COLORREF CDibImage::TableColor(int index) const {
  if (index < 0 || index >= ColorCount()) return 0;
  const uint8_t* dib = Bits();
  const uint8_t* q = dib + U32(dib) + 4 * index;
  return RGB(q[2], q[1], q[0]);
}

void CDibImage::SetTableColor(int index, COLORREF color) {
  if (index < 0 || index >= ColorCount()) return;
  uint8_t* q = m_dib + U32(m_dib) + 4 * index;
  q[0] = GetBValue(color), q[1] = GetGValue(color), q[2] = GetRValue(color);
}

int CDibImage::FindTableColor(COLORREF color) const {
  const int n = ColorCount();
  for (int i = 0; i < n; ++i)
    if (TableColor(i) == (color & 0x00FFFFFF)) return i;
  return -1;
}

HBITMAP CDibImage::MakeDisplayBitmap() const {
  if (!m_block) return 0;
  const uint8_t* dib = Bits();
  const uint32_t bits = BitsOffset();
  if (!bits) return 0;
  HDC screen = GetDC(0);
  HBITMAP made =
      CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(dib), CBM_INIT, dib + bits,
                     reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  return made;
}

HBITMAP CDibImage::MakeMonochromeBitmap() const {
  if (!m_block) return 0;
  const uint8_t* dib = Bits();
  const uint32_t bits = BitsOffset();
  if (!bits) return 0;
  HBITMAP made = CreateBitmap(m_width, m_height, 1, 1, nullptr);
  if (!made) return 0;
  HDC screen = GetDC(0);
  const int rows = SetDIBits(screen, made, 0, UINT(m_height), dib + bits,
                             reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  if (rows <= 0) {
    DeleteObject(made);
    return 0;
  }
  return made;
}

void CDibImage::Blit(HDC dc) {
  // Through a display bitmap on every device: the same pixels a DIB blit
  // would give, with the frame's source rectangle counted from the top.
  HBITMAP bitmap = MakeDisplayBitmap();
  if (!bitmap) return;
  const RECT s = SourceRect();
  {
    MemoryDC memory(dc, bitmap);
    const int w = s.right - s.left, h = s.bottom - s.top;
    if (memory.dc()) StretchBlt(dc, 0, 0, w, h, memory.dc(), s.left, s.top, w, h, SRCCOPY);
  }
  DeleteObject(bitmap);
}

}  // namespace chrome
