// Packed DIBs from files and the clipboard through every call that reads one:
// CreateDIBitmap (then drawn), SetDIBitsToDevice, StretchDIBits, SetDIBits,
// GetDIBits of the bitmap made from it, and CreateDIBPatternBrush (then used),
// onto memory DCs of every depth, with or without a realised palette.
//
// Input: an operation byte, a device byte, the stretch mode, the raster
// operation, eight coordinates, the first scan line and the count, the depth
// GetDIBits asks for, then the packed DIB. The caller of these calls vouches for
// the bits the header describes, so the bits are padded with zeros to that size
// (inputs that would need more than 64 MiB are passed over).
#include <cstring>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/gdi/fuzz/dibs.h"
#include "win/windows.h"

namespace {

enum Op : uint8_t { kCreate, kToDevice, kStretch, kSetBits, kGetBits, kPattern, kOps };

constexpr int kDepths[4] = {32, 8, 4, 1};
constexpr DWORD kRops[8] = {SRCCOPY,   SRCPAINT, SRCAND,     SRCINVERT,
                            MERGECOPY, PATCOPY,  NOTSRCCOPY, 0x00B8074A};
constexpr size_t kMaxBits = size_t(64) << 20;

struct Params {
  uint8_t op = kCreate, device = 0, stretchMode = COLORONCOLOR, rop = 0;
  int16_t x = 0, y = 0, w = 16, h = 8, xs = 0, ys = 0, sw = 16, sh = 8;
  uint16_t start = 0, lines = 8;
  uint8_t getBpp = 24;
};

std::string Encode(const Params& p, const std::string& dib) {
  fuzzkit::Writer w;
  w.U8(p.op).U8(p.device).U8(p.stretchMode).U8(p.rop);
  for (int16_t v : {p.x, p.y, p.w, p.h, p.xs, p.ys, p.sw, p.sh}) w.U16(uint16_t(v));
  w.U16(p.start).U16(p.lines).U8(p.getBpp).Bytes(dib);
  return w.Str();
}

// The bytes the header says the caller passes: header, table, then the bits of
// `lines` scan lines (run-length data: its stated size). 0 when the header is
// too short to say.
size_t ClaimedSize(const BITMAPINFOHEADER& h, UINT usage, uint32_t lines) {
  if (h.biSize < 40 || h.biSize > 1024 || h.biWidth <= 0 || h.biHeight <= 0) return 0;
  uint64_t colors = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) : 0;
  if (colors > 256) colors = 256;
  uint64_t table = colors * (usage == DIB_PAL_COLORS ? 2 : 4);
  uint64_t stride = (uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  uint64_t bits = h.biCompression == BI_RGB
                      ? stride * std::min<uint64_t>(lines, uint32_t(h.biHeight))
                      : h.biSizeImage;
  uint64_t total = h.biSize + table + bits;
  return total > kMaxBits ? 0 : size_t(total);
}

struct Device {
  HDC dc = 0;
  HBITMAP bm = 0, oldBm = 0;
  HPALETTE pal = 0, oldPal = 0;
  Device(int bpp, bool palette) {
    dc = CreateCompatibleDC(0);
    bm = CreateBitmap(48, 40, 1, UINT(bpp), nullptr);
    oldBm = HBITMAP(SelectObject(dc, bm));
    PatBlt(dc, 0, 0, 48, 40, WHITENESS);
    if (palette) {
      std::vector<uint32_t> store(1 + 64);
      auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
      lp->palVersion = 0x300;
      lp->palNumEntries = 64;
      for (int i = 0; i < 64; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{BYTE(i * 4), BYTE(255 - i * 4), BYTE(i * 13), 0};
      pal = CreatePalette(lp);
      oldPal = SelectPalette(dc, pal, FALSE);
      RealizePalette(dc);
    }
  }
  ~Device() {
    if (pal) {
      SelectPalette(dc, oldPal, FALSE);
      DeleteObject(pal);
    }
    SelectObject(dc, oldBm);
    DeleteDC(dc);
    DeleteObject(bm);
  }
};

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  struct Kind {
    const char* name;
    int bpp;
    uint32_t compression;
  } kinds[] = {{"1bit", 1, BI_RGB},   {"4bit", 4, BI_RGB},   {"8bit", 8, BI_RGB},
               {"16bit", 16, BI_RGB}, {"24bit", 24, BI_RGB}, {"32bit", 32, BI_RGB},
               {"rle8", 8, BI_RLE8},  {"rle4", 4, BI_RLE4}};
  const char* ops[kOps] = {"create", "todevice", "stretch", "setbits", "getbits", "pattern"};
  for (uint8_t op = 0; op < kOps; ++op) {
    for (const Kind& k : kinds) {
      Params p;
      p.op = op;
      p.device = uint8_t(op % 4);
      if (op == kStretch) {
        p.w = 40;
        p.h = -20;
        p.stretchMode = BLACKONWHITE;
        p.rop = 3;
      }
      if (op == kGetBits) p.getBpp = uint8_t(k.bpp == 32 || k.bpp == 16 ? 24 : k.bpp);
      seeds.push_back({std::string(ops[op]) + "-" + k.name,
                       Encode(p, gdifuzz::PackedDib(16, 8, k.bpp, k.compression))});
    }
  }
  Params pal;
  pal.op = kStretch;
  pal.device = 1 | 4 | 8;  // 8 bits, realised palette, palette indices
  seeds.push_back({"stretch-palindices", Encode(pal, gdifuzz::PackedDib(16, 8, 8, BI_RGB, true))});
}

namespace {

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  Params p;
  p.op = uint8_t(in.U8() % kOps);
  p.device = in.U8();
  p.stretchMode = uint8_t(in.U8() % 4 + 1);
  p.rop = in.U8();
  p.x = in.S16(), p.y = in.S16(), p.w = in.S16(), p.h = in.S16();
  p.xs = in.S16(), p.ys = in.S16(), p.sw = in.S16(), p.sh = in.S16();
  p.start = in.U16(), p.lines = in.U16();
  p.getBpp = in.U8();
  std::string_view rest = in.Rest();
  UINT usage = (p.device & 8) ? DIB_PAL_COLORS : DIB_RGB_COLORS;

  // The DIB in an aligned block of the size its header claims.
  BITMAPINFOHEADER h{};
  std::memcpy(&h, rest.data(), std::min(rest.size(), sizeof h));
  uint32_t lines = p.op == kToDevice ? p.lines : uint32_t(h.biHeight > 0 ? h.biHeight : 0);
  size_t claimed = ClaimedSize(h, usage, lines);
  if (claimed == 0) return;
  size_t bytes = std::max(claimed, rest.size());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(bytes));
  if (!block) return;
  auto* packed = static_cast<uint8_t*>(GlobalLock(block));
  std::memcpy(packed, rest.data(), rest.size());
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(packed);
  uint64_t colors = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) : 0;
  const uint8_t* bits =
      packed + h.biSize + std::min<uint64_t>(colors, 256) * (usage == DIB_PAL_COLORS ? 2 : 4);

  {
    Device dev(kDepths[p.device & 3], (p.device & 4) != 0);
    SetStretchBltMode(dev.dc, p.stretchMode);
    DWORD rop = kRops[p.rop % 8];
    switch (p.op) {
      case kCreate:
      case kGetBits: {
        HBITMAP bm = CreateDIBitmap(dev.dc, &bi->bmiHeader, CBM_INIT, bits, bi, usage);
        if (!bm) break;
        if (p.op == kCreate) {
          HDC src = CreateCompatibleDC(dev.dc);
          HGDIOBJ old = SelectObject(src, bm);
          StretchBlt(dev.dc, p.x, p.y, p.w, p.h, src, p.xs, p.ys, p.sw, p.sh, rop);
          SelectObject(src, old);
          DeleteDC(src);
        } else {
          std::vector<uint32_t> info(10 + 256);
          auto* out = reinterpret_cast<BITMAPINFO*>(info.data());
          out->bmiHeader.biSize = 40;
          out->bmiHeader.biBitCount = p.getBpp;
          // Asked without bits first, as callers do to learn the size.
          if (GetDIBits(dev.dc, bm, 0, 0, nullptr, out, usage)) {
            uint64_t stride =
                (uint64_t(out->bmiHeader.biWidth) * out->bmiHeader.biBitCount + 31) / 32 * 4;
            uint32_t want = std::min<uint32_t>(p.lines, uint32_t(out->bmiHeader.biHeight));
            uint64_t need = stride * want;
            if (need <= kMaxBits) {
              std::vector<uint8_t> got(size_t(std::max<uint64_t>(need, 1)));
              GetDIBits(dev.dc, bm, p.start % (want + 1), want - p.start % (want + 1), got.data(),
                        out, usage);
            }
          }
        }
        DeleteObject(bm);
        break;
      }
      case kToDevice:
        SetDIBitsToDevice(dev.dc, p.x, p.y, p.w, p.h, p.xs, p.ys, p.start, p.lines, bits, bi,
                          usage);
        break;
      case kStretch:
        StretchDIBits(dev.dc, p.x, p.y, p.w, p.h, p.xs, p.ys, p.sw, p.sh, bits, bi, usage, rop);
        break;
      case kSetBits: {
        HBITMAP bm = CreateCompatibleBitmap(dev.dc, 40, 30);
        if (bm) {
          SetDIBits(dev.dc, bm, p.start, p.lines, bits, bi, usage);
          DeleteObject(bm);
        }
        break;
      }
      case kPattern: {
        GlobalUnlock(block);
        HBRUSH br = CreateDIBPatternBrush(block, usage);
        if (br) {
          HGDIOBJ old = SelectObject(dev.dc, br);
          PatBlt(dev.dc, p.x % 48, p.y % 40, p.w % 64, p.h % 64, PATCOPY);
          SelectObject(dev.dc, old);
          DeleteObject(br);
        }
        GlobalLock(block);
        break;
      }
      default:
        break;
    }
  }
  GlobalUnlock(block);
  GlobalFree(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
