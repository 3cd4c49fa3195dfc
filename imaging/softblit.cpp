/*
 * Copies a rectangle of pixels between two VBMs or between a VBM and a device context, scaling,
 * clipping and converting it to the destination's pixel format. BlitImage builds a table of source
 * and destination positions for each axis, picks one conversion for the whole call, then walks the
 * rows and, inside each, the columns. A device side passes through CRowBuffer one row at a time,
 * since the pixel routines work on rows in memory. Small scope classes give back header locks and
 * the mapping on every way out. Rows are drawn as they come, so a failure half way leaves the
 * earlier ones in place.
 */
#include "imaging/softblit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"

namespace imaging {

namespace {

// The halftone thresholds of two-level output, row by row.
constexpr uint8_t kHalftone[8][8] = {
    {112, 96, 104, 120, 143, 159, 151, 135},  {72, 0, 8, 32, 183, 254, 247, 223},
    {80, 16, 24, 40, 175, 239, 231, 215},     {88, 48, 56, 64, 167, 207, 199, 191},
    {139, 155, 147, 131, 116, 100, 108, 124}, {179, 254, 243, 219, 76, 0, 12, 36},
    {171, 235, 227, 211, 84, 20, 28, 44},     {163, 203, 195, 187, 92, 52, 60, 68}};

// Holds each value from 0 to 255 once. It starts from a single 0 and doubles in size four times: a
// value v becomes 4v, 4v + 2, 4v + 3 and 4v + 1 in the four quarters, so the first step gives the
// rows 0, 2 and 3, 1.
struct BayerMatrix {
  uint8_t m[16][16];
  constexpr BayerMatrix() : m() {
    m[0][0] = 0;
    for (int n = 1; n < 16; n *= 2)
      for (int y = n - 1; y >= 0; --y)
        for (int x = n - 1; x >= 0; --x) {
          const uint8_t v = uint8_t(4 * m[y][x]);
          m[y][x] = v;
          m[y][x + n] = uint8_t(v + 2);
          m[y + n][x] = uint8_t(v + 3);
          m[y + n][x + n] = uint8_t(v + 1);
        }
  }
};
constexpr BayerMatrix kBayer;

enum Conversion : uint8_t { CONV_COPY, CONV_COLOR, CONV_HALFTONE, CONV_DITHER, CONV_GREY };

// The column of a destination kind, the row of a source kind.
int KindIndex(uint16_t kind) {
  // ChooseConversion compares these numbers as ranges: 0 is one-bit, 1 to 3 are the taken kinds, 4
  // to 6 the greys, and 8 and above take CONV_COLOR as destinations. A new kind has to be placed
  // with that in mind; a kind not listed gets 9.
  switch (kind) {
    case COLORKIND_MONO:
      return 0;
    case COLORKIND_TAKEN4:
      return 1;
    case COLORKIND_TAKEN16:
      return 2;
    case COLORKIND_TAKEN256:
      return 3;
    case COLORKIND_GREY4:
      return 4;
    case COLORKIND_GREY16:
      return 5;
    case COLORKIND_GREY256:
      return 6;
    case COLORKIND_PLANES8:
      return 7;
    case COLORKIND_RGB16:
      return 8;
    default:
      return 9;
  }
}

// The first test that fits decides, so their order counts. The taken kinds of 16 and 256 are left
// out of the same-kind copy because two such sides can have different colour tables; they end at
// CONV_DITHER unless BlitImage finds the tables equal.
Conversion ChooseConversion(uint16_t sourceKind, uint16_t destKind) {
  const int s = KindIndex(sourceKind), d = KindIndex(destKind);
  if (s == 0) return d == 0 ? CONV_COPY : CONV_COLOR;
  if (d == 0) return CONV_HALFTONE;
  if (d >= 8) return CONV_COLOR;
  if (s == d && s != 2 && s != 3 && s != 8 && s != 9) return CONV_COPY;
  if (d == 1 && (s == 1 || s == 4)) return CONV_COPY;
  if (d >= 4 && d <= 6) return CONV_GREY;
  return CONV_DITHER;
}

bool ClipBox(HDC dc, RECT& out) {
  return dc && GetClipBox(dc, &out) > NULLREGION;
}

// The destination row, the one-row VBM and GDI bitmap through which a device side passes.
class CRowBuffer {
 public:
  // Works for a half-built buffer too, since Make can stop at any step. The old bitmap goes back
  // into the memory DC first, because GDI does not delete a bitmap that is still selected.
  ~CRowBuffer() {
    if (m_row) UnlockVbmRow(m_vbm, 0);
    if (m_header) GlobalUnlock(m_vbm);
    if (m_mem) {
      if (m_old) SelectObject(m_mem, m_old);
      DeleteDC(m_mem);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_vbm) FreeVbm(m_vbm);
  }
  // A row as wide as the rectangle in the device's format, its colours and component order.
  bool Make(HDC dc, const DeviceInfo& info, int32_t width) {
    // Keeps the row below 65536 bits: at 24 bits a pixel 2730 pixels make 65520 and pass, 2731
    // make 65544 and are refused.
    if (uint64_t(width) * info.bitsPerPixel >= 65536) return false;
    m_vbm = CreateVbmSized(uint16_t(width), 1, info.planes, info.bitsPerPixel, GMEM_MOVEABLE);
    if (!m_vbm) return false;
    CopyVbmColors(m_vbm, 0, dc);
    if (!GetVbmPrimaryPixels(m_vbm, m_primaries)) return false;
    m_header = GetVbmHeader(m_vbm, nullptr);
    m_row = LockVbmRow(m_vbm, 0);
    if (!m_header || !m_row) return false;
    SetDeviceColorOrder(m_header->access,
                        GetDevicePColor(info.technology == DT_RASDISPLAY ? 1 : 2));
    m_mem = CreateCompatibleDC(dc);
    if (!m_mem) return false;
    // The bitmap gets the stride, planes and depth of the VBM row, so that GetBitmapBits and
    // SetBitmapBits can move the bytes across without rearranging them.
    BITMAP bm{};
    bm.bmWidth = int16_t(width);
    bm.bmHeight = 1;
    bm.bmWidthBytes = int16_t(m_header->access.planeStride);
    bm.bmPlanes = info.planes;
    bm.bmBitsPixel = info.bitsPerPixel;
    m_bitmap = CreateBitmapIndirect(&bm);
    if (!m_bitmap) return false;
    m_old = SelectObject(m_mem, m_bitmap);
    m_width = width;
    return m_old != 0;
  }
  DevicePixelAccess& Access() const { return m_header->access; }
  uint8_t* Row() const { return m_row; }
  const uint32_t* Primaries() const { return m_primaries; }
  // The device's row at (x, y) into the row.
  bool Read(HDC dc, int32_t x, int32_t y, DWORD rop) {
    if (!BitBlt(m_mem, 0, 0, m_width, 1, dc, x, y, rop)) return false;
    return GetBitmapBits(m_bitmap, m_header->rowBytes, m_row) > 0;
  }
  bool Write(HDC dc, int32_t x, int32_t y, DWORD rop) {
    if (SetBitmapBits(m_bitmap, m_header->rowBytes, m_row) <= 0) return false;
    return BitBlt(dc, x, y, m_width, 1, m_mem, 0, 0, rop) != 0;
  }

 private:
  DeviceBitmap m_vbm = 0;
  VbmHeader* m_header = nullptr;
  uint8_t* m_row = nullptr;
  uint32_t m_primaries[8] = {};
  HDC m_mem = 0;
  HBITMAP m_bitmap = 0;
  HGDIOBJ m_old = 0;
  int32_t m_width = 0;
};

// A VBM header locked for the call.
class CHeaderLock {
 public:
  explicit CHeaderLock(DeviceBitmap vbm) : m_vbm(vbm), m_h(GetVbmHeader(vbm, nullptr)) {}
  ~CHeaderLock() {
    if (m_h) GlobalUnlock(m_vbm);
  }
  CHeaderLock(const CHeaderLock&) = delete;
  CHeaderLock& operator=(const CHeaderLock&) = delete;
  VbmHeader* Get() const { return m_h; }

 private:
  DeviceBitmap m_vbm;
  VbmHeader* m_h;
};

// The mapping of a DC put back at the end of the call.
class CMappingScope {
 public:
  explicit CMappingScope(HDC dc) : m_dc(dc) {
    if (m_dc) SaveDcMapping(m_dc, m_saved);
  }
  ~CMappingScope() {
    if (m_dc) RestoreDcMapping(m_dc, m_saved);
  }
  CMappingScope(const CMappingScope&) = delete;
  CMappingScope& operator=(const CMappingScope&) = delete;

 private:
  HDC m_dc;
  DcMapping m_saved;
};

}  // namespace

// Takes red from the low byte. Each weighted term is rounded by itself, and white still fits a
// byte: 77 + 150 + 28 = 255.
uint8_t GreyOfColor(uint32_t color) {
  const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return uint8_t((30 * r + 50) / 100 + (59 * g + 50) / 100 + (11 * b + 50) / 100);
}

// Makes one entry for each step along the longer extent; the shorter side advances only when the
// error is below m, which spreads its steps evenly. 4 source pixels onto 2 start with error 3 and
// give the pairs (0, 0), (1, 0), (2, 1), (3, 1). A negative source extent runs backwards from
// sourceFirst; the destination extent has to be positive. On failure count is 0.
bool BuildBlitScaleTable(int32_t sourceFirst, int32_t sourceExtent, int32_t destExtent,
                         BlitScaleEntry* out, int32_t capacity, int32_t& count) {
  const int32_t ws = std::abs(sourceExtent), wd = destExtent;
  count = 0;
  if (ws <= 0 || wd <= 0 || ws >= kBlitMaxExtent || wd >= kBlitMaxExtent) return false;
  const int32_t n = std::max(ws, wd), m = std::min(ws, wd);
  if (n > capacity) return false;
  const int32_t dir = sourceExtent < 0 ? -1 : 1;
  int32_t s = 0, d = 0, error = (2 * n - m) / 2;
  for (int32_t i = 0; i < n; ++i) {
    out[i] = {int16_t(sourceFirst + dir * s), int16_t(d)};
    const bool minor = error < m;
    if (minor) error += n;
    error -= m;
    if (ws >= wd) {
      ++s;
      if (minor) ++d;
    } else {
      ++d;
      if (minor) ++s;
    }
  }
  count = n;
  return true;
}

int16_t BlitImage(DeviceBitmap sourceVbm, DeviceBitmap destVbm, HDC sourceDc, HDC destDc,
                  POINT sourceCorner2, POINT sourceCorner1, POINT destCorner2, POINT destCorner1,
                  DWORD rop, uint16_t flags, const BlitProgress* progress) {
  const bool vbmToDc = sourceVbm && destDc && !sourceDc && !destVbm;
  const bool dcToVbm = sourceDc && destVbm && !sourceVbm && !destDc;
  const bool vbmToVbm = sourceVbm && destVbm && !sourceDc && !destDc;
  if (!vbmToDc && !dcToVbm && !vbmToVbm) return 0;

  // 1. Headers and device descriptions.
  CHeaderLock sourceHeader(sourceVbm), destHeader(destVbm);
  if ((sourceVbm && !sourceHeader.Get()) || (destVbm && !destHeader.Get())) return 0;
  DeviceInfo deviceInfo;
  HDC dc = vbmToDc ? destDc : sourceDc;
  if (dc && !GetDeviceInfo(dc, deviceInfo)) return 0;

  // 3. The scale tables.
  const int32_t sx = sourceCorner1.x, sy = sourceCorner1.y;
  const int32_t ws = int32_t(sourceCorner2.x) - sx, hs = int32_t(sourceCorner2.y) - sy;
  const int32_t dx = destCorner1.x, dy = destCorner1.y;
  const int32_t wd = int32_t(destCorner2.x) - dx, hd = int32_t(destCorner2.y) - dy;
  std::vector<BlitScaleEntry> xs, ys;
  int32_t nx = 0, ny = 0;
  const int32_t capX = std::max(std::abs(ws), wd), capY = std::max(std::abs(hs), hd);
  if (capX <= 0 || capY <= 0 || capX >= kBlitMaxExtent || capY >= kBlitMaxExtent) return 0;
  if (!foundation::TryResize(xs, size_t(capX)) || !foundation::TryResize(ys, size_t(capY)))
    return 0;
  if (!BuildBlitScaleTable(sx, ws, wd, xs.data(), capX, nx) ||
      !BuildBlitScaleTable(sy, hs, hd, ys.data(), capY, ny))
    return 0;

  // 4. Device pixels for the destination context, and its clip box.
  CMappingScope mapping(destDc);
  RECT clip{int16_t(dx), int16_t(dy), int16_t(dx + wd), int16_t(dy + hd)};
  // A failed or empty clip box falls back to the whole rectangle, which is set again because the
  // call may have changed it.
  if (destDc && !ClipBox(destDc, clip))
    clip = {int16_t(dx), int16_t(dy), int16_t(dx + wd), int16_t(dy + hd)};
  // Rows and pixels of a VBM are reached by index without GDI in between, so the rectangle is cut
  // to the bitmap here.
  if (destVbm) {
    const VbmHeader& h = *destHeader.Get();
    clip.left = int16_t(std::max<int32_t>(clip.left, 0));
    clip.top = int16_t(std::max<int32_t>(clip.top, 0));
    clip.right = int16_t(std::min<int32_t>(clip.right, h.access.width));
    clip.bottom = int16_t(std::min<int32_t>(clip.bottom, h.access.height));
  }

  // 6. The row that passes to or from the device.
  CRowBuffer device;
  if (dc) {
    // The buffer holds the device side unscaled: the destination's width when drawing to a device,
    // the source's when reading from one. Scaling happens between the buffer and the VBM.
    const int32_t width = vbmToDc ? wd : std::abs(ws);
    if (!device.Make(dc, deviceInfo, width)) return 0;
  }
  const DevicePixelAccess& src = sourceVbm ? sourceHeader.Get()->access : device.Access();
  const DevicePixelAccess& dst = destVbm ? destHeader.Get()->access : device.Access();
  const uint32_t* primaries = device.Primaries();
  uint32_t vbmPrimaries[8];
  if (vbmToVbm || dcToVbm) {
    GetVbmPrimaryPixels(destVbm, vbmPrimaries);
    primaries = vbmPrimaries;
  }

  // 7. The conversion, with its two overrides.
  Conversion conversion = ChooseConversion(src.colorKind, dst.colorKind);
  bool translate = false;
  uint32_t* translation = sourceVbm ? sourceHeader.Get()->translation : nullptr;
  if (vbmToDc && src.colorKind == COLORKIND_MONO && dst.colorKind != COLORKIND_MONO) {
    // Follows GDI's rule for one-bit sources: 0 bits take the text colour and 1 bits the
    // background colour. Both are worked out once as device values and then only looked up.
    translation[0] = ColorToDeviceValue(dst, NearestDeviceColor(dst, GetTextColor(destDc)));
    translation[1] = ColorToDeviceValue(dst, NearestDeviceColor(dst, GetBkColor(destDc)));
    translate = true;
    conversion = CONV_COPY;
  }
  const auto taken = [](uint16_t k) {
    return k == COLORKIND_TAKEN4 || k == COLORKIND_TAKEN16 || k == COLORKIND_TAKEN256;
  };
  // Equal colour tables mean that a value stands for the same colour on both sides, so a plain
  // copy replaces the dither. The max keeps a negative count from becoming a huge size.
  if (taken(src.colorKind) && taken(dst.colorKind) && src.colorCount == dst.colorCount &&
      std::memcmp(src.colors, dst.colors, size_t(std::max<int16_t>(src.colorCount, 0)) * 4) == 0)
    conversion = CONV_COPY;
  // Halftone and dither depend on the row's position, so a finished row cannot serve for the next
  // one; these three give the same pixels for the same source row.
  bool reuse = conversion == CONV_COPY || conversion == CONV_COLOR || conversion == CONV_GREY;
  const bool skipShrunk = conversion != CONV_GREY;
  if (vbmToVbm) reuse = false;

  // 8. Transparency.
  bool keyed = false, readDest = false;
  uint32_t key = 0;
  if (flags & BLIT_TRANSPARENT) {
    if (vbmToDc && deviceInfo.technology != DT_RASDISPLAY) {
      if (dst.colorKind == COLORKIND_MONO && rop == SRCCOPY) rop = kSrcAnd;
    } else if (vbmToDc) {
      // The background colour as a value of the source format, so that pixels are tested before
      // conversion. Each destination row is read from the device first and keyed pixels are left
      // as they were, which is why no row can be reused.
      key = ColorToDeviceValue(src, NearestDeviceColor(src, GetBkColor(destDc)));
      keyed = true;
      reuse = false;
      readDest = true;
    }
  }

  // The columns of the x table inside the clip and inside the source.
  const int32_t sourceWidth = sourceVbm ? src.width : std::abs(ws);
  // The lowest column read from the device: sx = 109 and ws = -10 cover the columns 109 down to
  // 100, so the row starts at 100.
  const int32_t sourceLeft = std::min<int32_t>(sx, sx + ws + (ws < 0 ? 1 : 0));
  const int32_t grey = dst.colorCount == 256 || dst.bitsPerPixel == 8 ? 0
                       : dst.colorCount == 4                          ? 6
                                                                      : 4;
  int32_t lastProgress = -1, lastSource = -1;
  bool haveRow = false;
  for (int32_t i = 0; i < ny; ++i) {
    const BlitScaleEntry e = ys[size_t(i)];
    const int32_t y = dy + e.dest;
    // 1. Clip.
    if (y < clip.top) continue;
    if (y >= clip.bottom) break;
    // 2. Progress.
    if (progress && progress->magic == kBlitProgressMagic && progress->callback &&
        e.dest % 32 == 0 && e.dest != lastProgress) {
      // When shrinking, several entries share a destination row; this keeps the callback to one
      // call for it. A callback that answers false ends the blit, and the return value is still 1.
      lastProgress = e.dest;
      if (!progress->callback(progress->first, progress->second)) return 1;
    }
    // 3. Reuse of the row just made.
    const bool same = reuse && haveRow && e.source == lastSource;
    if (!same) {
      // 4. Of several source rows for one destination row the last is drawn.
      if (skipShrunk && i + 1 < ny && ys[size_t(i) + 1].dest == e.dest) continue;
      // 5 to 7. The rows.
      const uint8_t* sourceRow = nullptr;
      uint8_t* destRow = nullptr;
      if (sourceVbm) {
        if (e.source < 0 || e.source >= src.height) continue;
        sourceRow = LockVbmRow(sourceVbm, e.source);
      } else {
        if (!device.Read(sourceDc, sourceLeft, e.source, rop)) return 0;
        sourceRow = device.Row();
      }
      if (destVbm)
        destRow = LockVbmRow(destVbm, y);
      else
        destRow = device.Row();
      if (!sourceRow || !destRow) {
        if (sourceRow && sourceVbm) UnlockVbmRow(sourceVbm, e.source);
        if (destRow && destVbm) UnlockVbmRow(destVbm, y);
        continue;
      }
      if (readDest && !device.Read(destDc, dx, y, SRCCOPY)) {
        if (sourceVbm) UnlockVbmRow(sourceVbm, e.source);
        return 0;
      }
      // 8. The pixels.
      const int32_t yPhase = vbmToVbm ? y : e.dest;
      for (int32_t k = 0; k < nx; ++k) {
        const BlitScaleEntry c = xs[size_t(k)];
        const int32_t x = dx + c.dest;
        if (x < clip.left) continue;
        if (x >= clip.right) break;
        if (skipShrunk && k + 1 < nx && xs[size_t(k) + 1].dest == c.dest) continue;
        // A row read from the device begins at sourceLeft: with 100 there, column 109 is at index
        // 9.
        const int32_t at = sourceVbm ? c.source : c.source - sourceLeft;
        if (at < 0 || at >= sourceWidth) continue;
        const uint32_t value = GetDevicePixel(src, sourceRow, at);
        if (keyed && value == key) continue;
        const int32_t out = destVbm ? x : c.dest;
        uint32_t result;
        switch (conversion) {
          case CONV_COPY:
            result = translate ? translation[value & 1] : value;
            break;
          case CONV_COLOR:
            result = ColorToDeviceValue(dst, DeviceValueToColor(src, value));
            break;
          case CONV_HALFTONE:
            result =
                GreyOfColor(DeviceValueToColor(src, value)) >= kHalftone[yPhase & 7][c.dest & 7]
                    ? 1
                    : 0;
            break;
          case CONV_DITHER: {
            const uint32_t color = DeviceValueToColor(src, value);
            // The matrix is tied to absolute positions, so the patterns of neighbouring blits line
            // up; the mask works for negative positions too. With t = 150 the colour (200, 100, 0)
            // sets only the red bit and takes primaries[1].
            const uint8_t t = kBayer.m[(e.dest + dy) & 15][(c.dest + dx) & 15];
            result =
                primaries[((color & 0xFF) >= t ? 1 : 0) | (((color >> 8) & 0xFF) >= t ? 2 : 0) |
                          (((color >> 16) & 0xFF) >= t ? 4 : 0)];
            break;
          }
          default:
            result = uint32_t(GreyOfColor(DeviceValueToColor(src, value)) >> grey);
            break;
        }
        SetDevicePixel(dst, destRow, out, result);
      }
      // 9. Unlock.
      if (sourceVbm) UnlockVbmRow(sourceVbm, e.source);
      if (destVbm) UnlockVbmRow(destVbm, y);
      lastSource = e.source;
      // Set only after a row has been made, so rows passed over above are not taken for reuse.
      haveRow = true;
    }
    // 10. The row out to the device.
    if (vbmToDc && !device.Write(destDc, dx, y, rop)) return 0;
  }
  return 1;
}

}  // namespace imaging
