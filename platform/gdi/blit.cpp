// Blits: PatBlt, BitBlt, StretchBlt and ScrollDC over one evaluator of the 256
// ternary raster operations, with straight copies where nothing is combined.
// Mono and colour meet as on Windows: a mono source draws its 0 bits in
// the destination's text colour and its 1 bits in its background colour; a
// colour source turns into 1 where it has its own background colour.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/gdi/internal.h"

namespace platform::gdi {
namespace {

// Turns raw source values into destination pixel values.
struct Converter {
  int mode = 0;  // 0 identity, 1 table, 2 to mono by background, 3 by RGB
  uint32_t table[256] = {};
  uint32_t srcBk = 0;
  const Surface* src = nullptr;
  const Surface* dst = nullptr;
  const DC* dstDC = nullptr;
  std::optional<PixelMapper> image;  // mode 3

  uint32_t operator()(uint32_t v) {
    switch (mode) {
      case 0:
        return v;
      case 1:
        return table[v & 0xFF];
      case 2:
        return v == srcBk ? 1 : 0;
      default:
        return (*image)(v);
    }
  }
};

Converter MakeConverter(const DC& dstDC, const Surface& dst, const Surface& src, const DC* srcDC) {
  Converter c;
  c.src = &src;
  c.dst = &dst;
  c.dstDC = &dstDC;
  bool samePixels = src.Bpp() == dst.Bpp() && (src.Bpp() > 8 || src.Palette() == dst.Palette());
  if (samePixels) return c;
  if (src.Bpp() == 1 && srcDC) {
    c.mode = 1;
    c.table[0] = ColorToPixel(dstDC, dst, dstDC.s.textColor);
    c.table[1] = ColorToPixel(dstDC, dst, dstDC.s.bkColor);
    return c;
  }
  if (dst.Bpp() == 1 && srcDC) {
    c.mode = 2;
    c.srcBk = ColorToPixel(*srcDC, src, srcDC->s.bkColor);
    return c;
  }
  if (src.Bpp() <= 8) {
    c.mode = 1;
    int n = 1 << src.Bpp();
    for (int i = 0; i < n; ++i) c.table[i] = RgbToPixel(dst, src.IndexToRgb(uint32_t(i)));
    return c;
  }
  c.mode = 3;
  c.image.emplace(dstDC, dst);
  return c;
}

bool SamePixels(const Surface& a, const Surface& b) {
  return a.Bpp() == b.Bpp() && (a.Bpp() > 8 || a.Palette() == b.Palette());
}

// Straight row copies: same pixel format, no scaling, SRCCOPY, byte-sized pixels.
void CopyRows(DC& dst, const RegionData& clip, int32_t dx, int32_t dy, int32_t w, int32_t h,
              const Surface& src, int32_t sx, int32_t sy) {
  Surface& d = *dst.surface;
  int bytes = d.Bpp() / 8;
  bool up = &src == &d && sy < dy;  // overlapping: copy from the bottom
  for (int32_t k = 0; k < h; ++k) {
    int32_t row = up ? h - 1 - k : k;
    int32_t y = dy + row, syy = sy + row;
    if (syy < 0 || syy >= src.Height()) continue;
    const Band* b = clip.BandAt(y);
    if (!b) continue;
    for (size_t i = 0; i + 1 < b->xs.size(); i += 2) {
      int32_t a = std::max(dx, b->xs[i]), e = std::min(dx + w, b->xs[i + 1]);
      // Keep the source inside its surface.
      a = std::max(a, dx - sx);
      e = std::min(e, dx - sx + src.Width());
      if (a >= e) continue;
      std::memmove(d.Row(y) + size_t(a) * bytes, src.Row(syy) + size_t(a - dx + sx) * bytes,
                   size_t(e - a) * bytes);
    }
  }
}

// A solid pattern copied onto 32-bit pixels: whole runs of the rows y0 to y1 (exclusive)
// at once, cut by the clip.
void FillSolid32(Surface& d, const RegionData& clip, int32_t dx, int32_t dw, int32_t y0, int32_t y1,
                 uint32_t value) {
  for (int32_t y = y0; y < y1; ++y) {
    const Band* b = clip.BandAt(y);
    if (!b) continue;
    uint32_t* drow = reinterpret_cast<uint32_t*>(d.Row(y));
    for (size_t i = 0; i + 1 < b->xs.size(); i += 2) {
      const int32_t a = std::max(dx, b->xs[i]), e = std::min(dx + dw, b->xs[i + 1]);
      if (a < e) std::fill(drow + a, drow + e, value);
    }
  }
}

}  // namespace

bool BlitGeometryOf(const DC& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                    int32_t sy, int32_t sw, int32_t sh, bool useS, BlitGeometry& g) {
  if (dw == 0 || dh == 0) return false;
  bool mirrorX = false, mirrorY = false;
  // A negative extent with a source mirrors the image about the given point,
  // which stays covered; without a source the rectangle is only normalised.
  int32_t edge = useS ? 1 : 0;
  if (dw < 0) {
    dx += dw + edge;
    dw = -dw;
    mirrorX = !mirrorX;
  }
  if (dh < 0) {
    dy += dh + edge;
    dh = -dh;
    mirrorY = !mirrorY;
  }
  if (useS) {
    if (sw == 0 || sh == 0) return false;
    if (sw < 0) {
      sx += sw + 1;
      sw = -sw;
      mirrorX = !mirrorX;
    }
    if (sh < 0) {
      sy += sh + 1;
      sh = -sh;
      mirrorY = !mirrorY;
    }
  }
  int mode = dst.s.stretchMode;
  bool combine = useS && (mode == BLACKONWHITE || mode == WHITEONBLACK);
  g.x = BlitAxis{dx + dst.orgX, dw, sx, sw, mirrorX, combine};
  g.y = BlitAxis{dy + dst.orgY, dh, sy, sh, mirrorY, combine};
  return true;
}

void Blit(DC& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Surface* src,
          const DC* srcDC, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint8_t rop) {
  if (!dst.surface || dst.infoOnly || dw == 0 || dh == 0) return;
  bool useS = RopUsesSource(rop) && src;
  if (RopUsesSource(rop) && !src) return;
  BlitGeometry g;
  if (!BlitGeometryOf(dst, dx, dy, dw, dh, sx, sy, sw, sh, useS, g)) return;
  NoteDrawing(dst);
  dx = g.x.d, dy = g.y.d, dw = g.x.dn, dh = g.y.dn;
  sx = g.x.s, sy = g.y.s, sw = g.x.sn, sh = g.y.sn;
  bool mirrorX = g.x.mirror, mirrorY = g.y.mirror;
  Surface& d = *dst.surface;
  const RegionData& clip = EffectiveClip(dst);
  if (clip.Empty()) return;
  RECT cb = clip.Box();
  // Rows and columns outside the clip box are never visited.
  int32_t y0 = std::max<int32_t>(dy, cb.top), y1 = std::min<int32_t>(dy + dh, cb.bottom);
  if (y0 >= y1) return;

  bool stretch = useS && (sw != dw || sh != dh || mirrorX || mirrorY);
  if (useS && !stretch && rop == 0xCC && SamePixels(*src, d) && d.Bpp() >= 8) {
    CopyRows(dst, clip, dx, dy, dw, dh, *src, sx, sy);
    return;
  }

  if (!useS && (rop == 0x00 || rop == 0xFF) && d.Bpp() == 32) {
    // Black or white whatever was there: whole runs at once, as Put keeps them.
    FillSolid32(d, clip, dx, dw, y0, y1, (rop == 0xFF ? PixelMask(32) : 0) & d.ColorMask());
    return;
  }

  // The source is read through a copy when it is the destination.
  const Surface* s = src;
  Surface copy;
  if (useS && src == &d) {
    copy = *src;
    s = &copy;
  }
  Converter conv;
  if (useS) conv = MakeConverter(dst, d, *s, srcDC);
  Paint pat;
  if (RopUsesPattern(rop)) {
    pat = BrushPaint(dst, dst.s.brush, R2_COPYPEN);
    if (pat.none) pat = Paint{};  // a null brush is a pattern of zeros
  }
  if (!useS && rop == 0xF0 && !pat.pattern && d.Bpp() == 32) {
    FillSolid32(d, clip, dx, dw, y0, y1, pat.color & PixelMask(32) & 0x00FFFFFFu);
    return;
  }
  int mode = dst.s.stretchMode;
  bool combine = g.x.range;
  const uint32_t mask = PixelMask(d.Bpp());
  // The source columns of every destination column, once.
  std::vector<int32_t> colFirst, colEnd;
  if (useS) {
    colFirst.resize(size_t(dw));
    colEnd.resize(size_t(dw));
    for (int32_t c = 0; c < dw; ++c) g.x.Span(c, colFirst[size_t(c)], colEnd[size_t(c)]);
  }
  // Sampled copies between 32-bit surfaces go straight through row pointers.
  bool fast32 =
      useS && !combine && rop == 0xCC && conv.mode == 0 && d.Bpp() == 32 && s->Bpp() == 32;
  for (int32_t y = y0; y < y1; ++y) {
    const Band* b = clip.BandAt(y);
    if (!b) continue;
    int32_t r = y - dy;
    int32_t srow = 0, srowEnd = 0;
    if (useS) g.y.Span(r, srow, srowEnd);
    if (fast32) {
      int32_t py = sy + srow;
      if (py < 0 || py >= s->Height()) continue;
      const uint32_t* srcRow = reinterpret_cast<const uint32_t*>(s->Row(py));
      uint32_t* drow = reinterpret_cast<uint32_t*>(d.Row(y));
      for (size_t i = 0; i + 1 < b->xs.size(); i += 2) {
        int32_t a = std::max(dx, b->xs[i]), e = std::min(dx + dw, b->xs[i + 1]);
        for (int32_t x = a; x < e; ++x) {
          int32_t px = sx + colFirst[size_t(x - dx)];
          if (px >= 0 && px < s->Width()) drow[x] = srcRow[px] & 0x00FFFFFF;
        }
      }
      continue;
    }
    for (size_t i = 0; i + 1 < b->xs.size(); i += 2) {
      int32_t a = std::max(dx, b->xs[i]), e = std::min(dx + dw, b->xs[i + 1]);
      for (int32_t x = a; x < e; ++x) {
        uint32_t sv = 0;
        if (useS) {
          int32_t c = x - dx;
          int32_t scol = colFirst[size_t(c)], scolEnd = colEnd[size_t(c)];
          bool any = false;
          uint32_t acc = 0;
          // Only source pixels inside the source surface are visited.
          int32_t ya = std::max(srow, -sy), yb = std::min(srowEnd, s->Height() - sy);
          int32_t xa = std::max(scol, -sx), xb = std::min(scolEnd, s->Width() - sx);
          for (int32_t yy = ya; yy < yb; ++yy) {
            int32_t py = sy + yy;
            for (int32_t xx = xa; xx < xb; ++xx) {
              int32_t px = sx + xx;
              uint32_t v = s->Get(px, py);
              acc = !any ? v : mode == BLACKONWHITE ? (acc & v) : (acc | v);
              any = true;
            }
          }
          // Source pixels outside the source surface leave the destination alone.
          if (!any) continue;
          sv = conv(acc);
        }
        uint32_t pv = 0;
        if (RopUsesPattern(rop))
          pv = pat.pattern ? pat.pat[((y - pat.orgY) & 7) * 8 + ((x - pat.orgX) & 7)] : pat.color;
        uint32_t out;
        if (rop == 0xCC)
          out = sv;
        else if (rop == 0xF0)
          out = pv;
        else
          out = EvalRop3(rop, pv, sv, d.Get(x, y));
        d.Put(x, y, out & mask);
      }
    }
  }
}

namespace {

struct DevRect {
  int32_t x, y, w, h;
};

DevRect ToDeviceRect(const DC& dc, int x, int y, int w, int h) {
  int32_t x0 = int16_t(x), y0 = int16_t(y);
  int32_t x1 = int32_t(int16_t(x)) + int16_t(w), y1 = int32_t(int16_t(y)) + int16_t(h);
  LpToDp(dc, x0, y0);
  LpToDp(dc, x1, y1);
  auto c = [](int32_t v) { return std::clamp<int32_t>(v, -32767, 32767); };
  return DevRect{c(x0), c(y0), c(x1) - c(x0), c(y1) - c(y0)};
}

bool RecordBlitNoSource(DC& dc, int x, int y, int w, int h, DWORD rop) {
  return Record(
      dc, 0x061D,
      {int16_t(x), int16_t(y), int16_t(w), int16_t(h), int16_t(rop >> 16), int16_t(rop & 0xFFFF)});
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

WINAPI_BEGIN

BOOL PatBlt(HDC h, int x, int y, int w, int hh, DWORD rop) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  if (dc->meta) return RecordBlitNoSource(*dc, x, y, w, hh, rop);
  uint8_t r = uint8_t(rop >> 16);
  // PatBlt reads no source; operations that do are refused.
  if (RopUsesSource(r)) return FALSE;
  DevRect d = ToDeviceRect(*dc, x, y, w, hh);
  Blit(*dc, d.x, d.y, d.w, d.h, nullptr, nullptr, 0, 0, 0, 0, r);
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL StretchBlt(HDC h, int x, int y, int w, int hh, HDC hs, int xs, int ys, int sw, int sh,
                DWORD rop) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  uint8_t r = uint8_t(rop >> 16);
  DC* sdc = nullptr;
  if (RopUsesSource(r)) {
    sdc = GetDC(hs);
    if (!sdc || !sdc->surface) return FALSE;
  }
  if (dc->meta) {
    if (!sdc) return RecordBlitNoSource(*dc, x, y, w, hh, rop);
    // The source goes into the record as a DIB of the source rectangle.
    DevRect s = ToDeviceRect(*sdc, xs, ys, sw, sh);
    std::vector<uint8_t> dib;
    if (!SurfaceToPackedDib(*sdc->surface, s.x + sdc->orgX, s.y + sdc->orgY, s.w, s.h, dib))
      return FALSE;
    const auto* hd = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    if (hd->biBitCount == 1 && dib.size() >= 48) {
      // A monochrome source takes the DC's colours as it is drawn, so the
      // record's colour table holds them: text colour for 0, background for 1.
      uint32_t c[2] = {ColorToRgb(*dc, dc->s.textColor), ColorToRgb(*dc, dc->s.bkColor)};
      for (int i = 0; i < 2; ++i) {
        dib[40 + 4 * i] = uint8_t(c[i]);
        dib[41 + 4 * i] = uint8_t(c[i] >> 8);
        dib[42 + 4 * i] = uint8_t(c[i] >> 16);
        dib[43 + 4 * i] = 0;
      }
    }
    return dc->meta->RecordDib(
        0x0B41,
        {uint16_t(rop & 0xFFFF), uint16_t(rop >> 16), uint16_t(hd->biHeight), uint16_t(hd->biWidth),
         0, 0, uint16_t(hh), uint16_t(w), uint16_t(y), uint16_t(x)},
        dib.data(), uint32_t(dib.size()));
  }
  DevRect d = ToDeviceRect(*dc, x, y, w, hh);
  DevRect s{0, 0, 0, 0};
  if (sdc) {
    s = ToDeviceRect(*sdc, xs, ys, sw, sh);
    s.x += sdc->orgX;
    s.y += sdc->orgY;
  }
  Blit(*dc, d.x, d.y, d.w, d.h, sdc ? sdc->surface : nullptr, sdc, s.x, s.y, s.w, s.h, r);
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL BitBlt(HDC h, int x, int y, int w, int hh, HDC hs, int xs, int ys, DWORD rop) try {
  DC* dc = GetDC(h);
  if (!dc) return FALSE;
  DC* sdc = GetDC(hs);
  uint8_t r = uint8_t(rop >> 16);
  if (RopUsesSource(r) && (!sdc || !sdc->surface)) return FALSE;
  if (dc->meta) return StretchBlt(h, x, y, w, hh, hs, xs, ys, w, hh, rop);
  DevRect d = ToDeviceRect(*dc, x, y, w, hh);
  if (!sdc || !RopUsesSource(r)) {
    Blit(*dc, d.x, d.y, d.w, d.h, nullptr, nullptr, 0, 0, 0, 0, r);
    return TRUE;
  }
  // The source's extent follows its own mapping; when it differs, BitBlt stretches.
  DevRect s = ToDeviceRect(*sdc, xs, ys, w, hh);
  Blit(*dc, d.x, d.y, d.w, d.h, sdc->surface, sdc, s.x + sdc->orgX, s.y + sdc->orgY, s.w, s.h, r);
  return TRUE;
} catch (...) {
  return FALSE;
}

BOOL ScrollDC(HDC h, int dx, int dy, const RECT* scroll, const RECT* clipRect, HRGN update,
              LPRECT updateRect) try {
  DC* dc = GetDC(h);
  if (!dc || !dc->surface) return FALSE;
  Region* upd = update ? Get<Region>(update, KIND_REGION) : nullptr;
  if (update && !upd) return FALSE;
  int32_t ox = 0, oy = 0, mx = int16_t(dx), my = int16_t(dy);
  LpToDp(*dc, ox, oy);
  LpToDp(*dc, mx, my);
  mx -= ox;
  my -= oy;
  auto devRect = [&](const RECT* r) {
    RegionData rd;
    if (!r) {
      rd.SetRect(0, 0, DeviceWidth(*dc) - dc->orgX, DeviceHeight(*dc) - dc->orgY);
      return rd;
    }
    int32_t x0 = r->left, y0 = r->top, x1 = r->right, y1 = r->bottom;
    LpToDp(*dc, x0, y0);
    LpToDp(*dc, x1, y1);
    rd.SetRect(x0, y0, x1, y1);
    return rd;
  };
  RegionData src = devRect(scroll);
  RegionData cl = clipRect ? devRect(clipRect) : src;
  // What is visible of the source, moved; only that lands.
  RegionData visible = EffectiveClip(*dc);
  visible.Offset(-dc->orgX, -dc->orgY);
  RegionData from = Combine(Combine(src, cl, RGN_AND), visible, RGN_AND);
  RegionData to = from;
  to.Offset(mx, my);
  to = Combine(to, cl, RGN_AND);
  RECT box = to.Box();
  if (!to.Empty()) {
    // Copy through the clip of the landing area only.
    std::optional<RegionData> saved = dc->s.clip;
    dc->s.clip = Combine(to, saved ? *saved : to, RGN_AND);
    ClipChanged(*dc);
    Blit(*dc, box.left, box.top, box.right - box.left, box.bottom - box.top, dc->surface, dc,
         box.left - mx + dc->orgX, box.top - my + dc->orgY, box.right - box.left,
         box.bottom - box.top, 0xCC);
    dc->s.clip = saved;
    ClipChanged(*dc);
  }
  // The update region: the scrolled area within the clip that nothing landed on.
  RegionData area = Combine(Combine(src, cl, RGN_AND), visible, RGN_AND);
  RegionData u = Combine(area, to, RGN_DIFF);
  if (upd) upd->data = u;
  if (updateRect) {
    RECT b = u.Box();
    int32_t x0 = b.left, y0 = b.top, x1 = b.right, y1 = b.bottom;
    DpToLp(*dc, x0, y0);
    DpToLp(*dc, x1, y1);
    *updateRect = RECT{int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)};
  }
  return TRUE;
} catch (...) {
  return FALSE;
}

WINAPI_END

namespace platform {

BOOL PatBltRects(HDC h, const PatBltRect* rects, size_t count, DWORD rop) try {
  DC* dc = GetDC(h);
  if (!dc || (count && !rects)) return FALSE;
  const uint8_t r = uint8_t(rop >> 16);
  if (RopUsesSource(r)) return FALSE;
  Surface* d = dc->surface;
  if (dc->meta || !d || dc->infoOnly || r != 0xF0 || d->Bpp() != 32) {
    BOOL all = TRUE;
    for (size_t i = 0; i < count; ++i) {
      if (!PatBlt(h, rects[i].x, rects[i].y, rects[i].width, rects[i].height, rop)) all = FALSE;
    }
    return all;
  }
  // A solid brush copied onto 32-bit pixels: the brush and the clip once for all.
  Paint pat = BrushPaint(*dc, dc->s.brush, R2_COPYPEN);
  if (pat.none) pat = Paint{};
  if (pat.pattern) {
    for (size_t i = 0; i < count; ++i) {
      const DevRect e = ToDeviceRect(*dc, rects[i].x, rects[i].y, rects[i].width, rects[i].height);
      Blit(*dc, e.x, e.y, e.w, e.h, nullptr, nullptr, 0, 0, 0, 0, r);
    }
    return TRUE;
  }
  const uint32_t value = pat.color & PixelMask(32) & 0x00FFFFFFu;
  const RegionData& clip = EffectiveClip(*dc);
  const RECT cb = clip.Box();
  // Text mapping moves every point by one offset.
  const bool text = dc->s.mapMode == MM_TEXT;
  const int32_t offsetX = int32_t(dc->s.viewportOrg.x) - dc->s.windowOrg.x;
  const int32_t offsetY = int32_t(dc->s.viewportOrg.y) - dc->s.windowOrg.y;
  bool noted = false;
  // Under a clip of one rectangle (a surface without a clip of its own) the rectangles are
  // cut to it and filled together, a batch at a time.
  const bool oneRect = clip.bands.size() == 1 && clip.bands[0].xs.size() == 2;
  constexpr size_t kBatch = 64;
  FillBox boxes[kBatch];
  size_t held = 0;
  for (size_t i = 0; i < count; ++i) {
    const PatBltRect& rect = rects[i];
    DevRect e;
    if (text) {
      // As ToDeviceRect maps it.
      auto c = [](int32_t v) { return std::clamp<int32_t>(v, -32767, 32767); };
      const int32_t x0 = c(int32_t(int16_t(rect.x)) + offsetX);
      const int32_t y0 = c(int32_t(int16_t(rect.y)) + offsetY);
      const int32_t x1 = c(int32_t(int16_t(rect.x)) + int16_t(rect.width) + offsetX);
      const int32_t y1 = c(int32_t(int16_t(rect.y)) + int16_t(rect.height) + offsetY);
      e = DevRect{x0, y0, x1 - x0, y1 - y0};
    } else {
      e = ToDeviceRect(*dc, rect.x, rect.y, rect.width, rect.height);
    }
    BlitGeometry g;
    if (!BlitGeometryOf(*dc, e.x, e.y, e.w, e.h, 0, 0, 0, 0, false, g)) continue;
    if (!noted) NoteDrawing(*dc);
    noted = true;
    if (clip.Empty()) continue;
    const int32_t y0 = std::max<int32_t>(g.y.d, cb.top);
    const int32_t y1 = std::min<int32_t>(g.y.d + g.y.dn, cb.bottom);
    if (y0 >= y1) continue;
    if (!oneRect) {
      FillSolid32(*d, clip, g.x.d, g.x.dn, y0, y1, value);
      continue;
    }
    const int32_t x0 = std::max(g.x.d, clip.bands[0].xs[0]);
    const int32_t x1 = std::min(g.x.d + g.x.dn, clip.bands[0].xs[1]);
    if (x0 >= x1) continue;
    boxes[held++] = FillBox{x0, y0, x1, y1};
    if (held == kBatch) {
      FillBoxes32(*d, boxes, held, value);
      held = 0;
    }
  }
  if (held) FillBoxes32(*d, boxes, held, value);
  return TRUE;
} catch (...) {
  return FALSE;
}

}  // namespace platform
