// DIBs under the bitmap memory budget: drawing decodes only what lands inside
// the clip and still draws what a whole decode draws, large images load and
// draw, what does not fit is refused before anything changes, and colours find
// their nearest table entry exactly.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/fuzz/dibs.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

// A packed DIB in an aligned block, with pointers to its parts.
struct Packed {
  std::vector<uint32_t> store;
  explicit Packed(const std::string& bytes) : store(bytes.size() / 4 + 1) {
    std::memcpy(store.data(), bytes.data(), bytes.size());
  }
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(store.data()); }
  const uint8_t* Bits() {
    const BITMAPINFOHEADER& h = Info()->bmiHeader;
    int colors = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
    return reinterpret_cast<const uint8_t*>(store.data()) + h.biSize + colors * 4;
  }
};

std::vector<uint32_t> Pixels(const MemDC& m, int w, int h) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(m.Surf().Get(x, y));
  return out;
}

// Sets platform.ini [memory] BitmapBudgetKB (0 removes it) and rereads it.
void SetBitmapBudgetKB(int kb) {
  std::string ini = platform::HomeDir() + "/platform.ini";
  std::string text = testkit::ReadHostFile(ini);
  size_t at = text.find("\n[memory]");
  if (at != std::string::npos) text.resize(at);
  if (kb) text += "\n[memory]\nBitmapBudgetKB=" + std::to_string(kb) + "\n";
  testkit::WriteHostFile(ini, text);
  platform::ResetForTests();
}

struct Kind {
  int bpp;
  uint32_t compression;
};
const Kind kKinds[] = {{1, BI_RGB},  {4, BI_RGB},  {8, BI_RGB},  {16, BI_RGB},
                       {24, BI_RGB}, {32, BI_RGB}, {8, BI_RLE8}, {4, BI_RLE4}};

// StretchDIBits and SetDIBitsToDevice draw what a blit of the whole image,
// decoded into a bitmap first, draws: with every stretch mode, mirrored,
// partly outside the source, through a clip, with raster operations that read
// the destination and the brush, at every destination depth but one bit
// (where a bitmap source takes the DC's colours and a DIB does not).
TEST(DibWindows, DrawingMatchesABlitOfTheWholeDecodedImage) {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
  const DWORD rops[] = {SRCCOPY, SRCINVERT, MERGECOPY, SRCAND, 0x00B8074A};
  const int kW = 40, kH = 30;
  for (const Kind& k : kKinds) {
    int dw = pick(5, 23), dh = pick(3, 17);
    Packed dib(gdifuzz::PackedDib(dw, dh, k.bpp, k.compression));
    MemDC ref(1, 1, 32);
    HBITMAP whole = CreateDIBitmap(ref.dc, &dib.Info()->bmiHeader, CBM_INIT, dib.Bits(), dib.Info(),
                                   DIB_RGB_COLORS);
    ASSERT_NE(whole, 0);
    HDC src = CreateCompatibleDC(0);
    HGDIOBJ oldSrc = SelectObject(src, whole);
    HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 255));
    for (int round = 0; round < 40; ++round) {
      int depth = (const int[]){32, 8, 4}[round % 3];
      int x = pick(-10, 30), y = pick(-10, 25), w = pick(-45, 45), h = pick(-35, 35);
      int xs = pick(-4, dw), ys = pick(-4, dh), sw = pick(-dw - 3, dw + 3),
          sh = pick(-dh - 3, dh + 3);
      int mode = pick(1, 3);
      DWORD rop = rops[round % 5];
      int cl = pick(0, 20), ct = pick(0, 15), cr = pick(20, kW), cbt = pick(15, kH);
      MemDC a(kW, kH, depth), b(kW, kH, depth);
      for (MemDC* m : {&a, &b}) {
        SetStretchBltMode(m->dc, mode);
        SelectObject(m->dc, brush);
        PatBlt(m->dc, 0, 0, kW / 2, kH, BLACKNESS);
        IntersectClipRect(m->dc, cl, ct, cr, cbt);
      }
      SCOPED_TRACE(testing::Message()
                   << k.bpp << " bits, compression " << k.compression << ", round " << round);
      StretchDIBits(a.dc, x, y, w, h, xs, ys, sw, sh, dib.Bits(), dib.Info(), DIB_RGB_COLORS, rop);
      // StretchDIBits counts source rows from the bottom of the image.
      StretchBlt(b.dc, x, y, w, h, src, xs, dh - (ys + sh), sw, sh, rop);
      ASSERT_EQ(Pixels(a, kW, kH), Pixels(b, kW, kH));

      if (k.compression != BI_RGB) continue;
      // A band of scan lines: the bits hold lines [start, start + lines) only.
      int start = pick(0, dh - 1), lines = pick(1, dh - start);
      int W = pick(1, 30), H = pick(1, 20);
      MemDC c(kW, kH, depth), d(kW, kH, depth);
      int stride = (dw * k.bpp + 31) / 32 * 4;
      SetDIBitsToDevice(c.dc, x, y, W, H, xs, ys, UINT(start), UINT(lines),
                        dib.Bits() + size_t(start) * stride, dib.Info(), DIB_RGB_COLORS);
      Packed band = dib;
      band.Info()->bmiHeader.biHeight = lines;
      HBITMAP part =
          CreateDIBitmap(ref.dc, &band.Info()->bmiHeader, CBM_INIT,
                         dib.Bits() + size_t(start) * stride, band.Info(), DIB_RGB_COLORS);
      HDC partDC = CreateCompatibleDC(0);
      HGDIOBJ oldPart = SelectObject(partDC, part);
      BitBlt(d.dc, x, y, W, H, partDC, xs, start + lines - ys - H, SRCCOPY);
      SelectObject(partDC, oldPart);
      DeleteDC(partDC);
      DeleteObject(part);
      ASSERT_EQ(Pixels(c, kW, kH), Pixels(d, kW, kH)) << "lines " << start << "+" << lines;
    }
    SelectObject(src, oldSrc);
    DeleteDC(src);
    DeleteObject(whole);
    DeleteObject(brush);
  }
}

// A header claiming a huge image costs what lands, not what it claims: a few
// bytes of run-length data said to be 6000 x 6000 draw onto a small DC with
// no more bitmap memory than the DC's own size, and a pattern brush takes
// only its 8 x 8 corner.
TEST(DibWindows, HugeClaimsCostOnlyWhatLands) {
  std::string rle = gdifuzz::PackedDib(6000, 2, 8, BI_RLE8);
  Packed dib(rle);
  dib.Info()->bmiHeader.biHeight = 6000;
  MemDC m(64, 48, 32);
  platform::ResetBitmapMemoryPeak();
  uint64_t before = platform::BitmapMemoryInUse();
  EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 64, 48, 0, 0, 6000, 6000, dib.Bits(), dib.Info(),
                          DIB_RGB_COLORS, SRCCOPY),
            6000);
  EXPECT_LE(platform::BitmapMemoryPeak() - before, 64u * 48 * 4);
  EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 6000, 6000, 0, 0, 0, 6000, dib.Bits(), dib.Info(),
                              DIB_RGB_COLORS),
            6000);
  EXPECT_LE(platform::BitmapMemoryPeak() - before, 64u * 48 * 4);
  // Only the bottom two lines carry pixels; the top is entry 0, black.
  EXPECT_EQ(m.Rgb(5, 0), 0u);

  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(rle.size()));
  std::memcpy(GlobalLock(g), dib.store.data(), rle.size());
  GlobalUnlock(g);
  platform::ResetBitmapMemoryPeak();
  HBRUSH br = CreateDIBPatternBrush(g, DIB_RGB_COLORS);
  EXPECT_NE(br, 0);
  EXPECT_EQ(platform::BitmapMemoryPeak() - before, 0u);
  DeleteObject(br);
  GlobalFree(g);
  EXPECT_EQ(platform::BitmapMemoryInUse(), before);
}

// A 3840 x 2160 32-bit DIB loads into one bitmap, draws shrunk and whole, and
// reads back; a bitmap the budget cannot hold is refused with nothing drawn,
// and the budget is a setting.
TEST(DibBudget, FourKImagesFitAndWhatDoesNotIsRefused) {
  const int kW = 3840, kH = 2160;
  std::string bytes(40, '\0');
  BITMAPINFOHEADER h{40, kW, kH, 1, 32, BI_RGB, DWORD(kW * kH * 4), 0, 0, 0, 0};
  std::memcpy(bytes.data(), &h, 40);
  Packed dib(bytes);
  std::vector<uint8_t> bits(size_t(kW) * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &bits[(size_t(y) * kW + size_t(x)) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x >> 8);
    }
  MemDC screen(1, 1, 32);
  platform::ResetBitmapMemoryPeak();
  uint64_t before = platform::BitmapMemoryInUse();
  HBITMAP big = CreateDIBitmap(screen.dc, &dib.Info()->bmiHeader, CBM_INIT, bits.data(), dib.Info(),
                               DIB_RGB_COLORS);
  ASSERT_NE(big, 0);
  EXPECT_EQ(platform::BitmapMemoryPeak() - before, uint64_t(kW) * kH * 4) << "one surface";
  HDC src = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(src, big);
  MemDC small(96, 54, 32);
  SetStretchBltMode(small.dc, COLORONCOLOR);
  EXPECT_TRUE(StretchBlt(small.dc, 0, 0, 96, 54, src, 0, 0, kW, kH, SRCCOPY));
  EXPECT_EQ(StretchDIBits(small.dc, 0, 0, 96, 54, 0, 0, kW, kH, bits.data(), dib.Info(),
                          DIB_RGB_COLORS, SRCCOPY),
            kH);
  // Pixel (x, y) from the top is DIB row kH - 1 - y.
  int sx = (2 * 95 + 1) * kW / (2 * 96), sy = kH - 1 - (2 * 53 + 1) * kH / (2 * 54);
  EXPECT_EQ(small.Rgb(95, 53), uint32_t(((sx >> 8) & 0xFF) << 16 | (sy & 0xFF) << 8 | (sx & 0xFF)));
  MemDC full(kW, kH, 32);
  EXPECT_EQ(SetDIBitsToDevice(full.dc, 0, 0, kW, 200, 0, kH - 200, 0, kH, bits.data(), dib.Info(),
                              DIB_RGB_COLORS),
            kH);
  EXPECT_EQ(full.Rgb(1234, 0),
            uint32_t(((1234 >> 8) << 16) | ((kH - 1) & 0xFF) << 8 | (1234 & 0xFF)));
  std::vector<uint8_t> back(size_t(kW) * 3 * 2);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 0, 0, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(GetDIBits(screen.dc, big, 1000, 2, back.data(), &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(back[3 * 1234], uint8_t(1234));
  EXPECT_EQ(back[3 * 1234 + 1], uint8_t(1000));

  // With two 4K surfaces held, a budget of 80 MiB has no room for a third:
  // CreateDIBitmap gives a null handle, the drawing calls 0 lines, and the DC
  // keeps its pixels.
  SetBitmapBudgetKB(80 * 1024);
  EXPECT_EQ(CreateDIBitmap(screen.dc, &dib.Info()->bmiHeader, CBM_INIT, bits.data(), dib.Info(),
                           DIB_RGB_COLORS),
            0);
  EXPECT_EQ(CreateCompatibleBitmap(screen.dc, kW, kH), 0);
  PatBlt(full.dc, 0, 0, kW, kH, WHITENESS);
  EXPECT_EQ(StretchDIBits(full.dc, 0, 0, kW, kH, 0, 0, kW, kH, bits.data(), dib.Info(),
                          DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(SetDIBitsToDevice(full.dc, 0, 0, kW, kH, 0, 0, 0, kH, bits.data(), dib.Info(),
                              DIB_RGB_COLORS),
            0);
  EXPECT_EQ(full.Rgb(1234, 567), 0xFFFFFFu);
  EXPECT_EQ(SetDIBitsToDevice(full.dc, 0, 0, 100, 100, 0, 0, 0, kH, bits.data(), dib.Info(),
                              DIB_RGB_COLORS),
            kH)
      << "a small part still fits";
  SetBitmapBudgetKB(0);
  SelectObject(src, old);
  DeleteDC(src);
  uint64_t held = platform::BitmapMemoryInUse();
  DeleteObject(big);
  EXPECT_EQ(platform::BitmapMemoryInUse(), held - uint64_t(kW) * kH * 4);

  // A header bigger than the whole budget is refused at once: 8000 x 8000 of
  // run-length data a few bytes long.
  Packed huge(gdifuzz::PackedDib(8000, 1, 8, BI_RLE8));
  huge.Info()->bmiHeader.biHeight = 8000;
  EXPECT_EQ(CreateDIBitmap(screen.dc, &huge.Info()->bmiHeader, CBM_INIT, huge.Bits(), huge.Info(),
                           DIB_RGB_COLORS),
            0);
}

// GetDIBits and the blits find the nearest entry of a colour table, the first
// of equals, for every colour: checked against a plain search.
TEST(DibColours, NearestEntriesAreExact) {
  std::mt19937 rng(11);
  MemDC m(64, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      SetPixel(m.dc, x, y, RGB(rng() & 0xFF, rng() & 0xFF, (x * 4 + y) & 0xFF));
  for (int bpp : {1, 4, 8}) {
    std::vector<uint32_t> store(10 + 256 + 64 * 32);
    auto* bi = reinterpret_cast<BITMAPINFO*>(store.data());
    bi->bmiHeader = BITMAPINFOHEADER{40, 0, 0, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> bits(64 * 32);
    ASSERT_EQ(GetDIBits(m.dc, m.bm, 0, 32, bits.data(), bi, DIB_RGB_COLORS), 32);
    int n = 1 << bpp, stride = (64 * bpp + 31) / 32 * 4;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        uint32_t c = m.Rgb(x, y);
        int best = 0;
        int64_t bestD = INT64_MAX;
        for (int i = 0; i < n; ++i) {
          const RGBQUAD& q = bi->bmiColors[i];
          int dr = int(c >> 16) - q.rgbRed, dg = int((c >> 8) & 0xFF) - q.rgbGreen,
              db = int(c & 0xFF) - q.rgbBlue;
          int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
          if (d < bestD) bestD = d, best = i;
        }
        const uint8_t* row = bits.data() + size_t(31 - y) * stride;
        int got = bpp == 8   ? row[x]
                  : bpp == 4 ? (x & 1 ? row[x / 2] & 15 : row[x / 2] >> 4)
                             : (row[x / 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(got, best) << bpp << " bits at " << x << "," << y;
      }
  }
}

// On an 8-bit palette display with a realised palette, a DIB's colours go to
// the nearest of the static colours and the palette's, the static ones first.
TEST(DibColours, PaletteDisplayTakesTheNearestRealisedColour) {
  testkit::SetDisplayDepth(8);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<uint32_t> store(1 + 200);
  auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 200;
  for (int i = 0; i < 200; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{BYTE(i * 37), BYTE(255 - i), BYTE(i * 5 + 1), 0};
  HPALETTE pal = CreatePalette(lp);
  HPALETTE oldPal = SelectPalette(screen, pal, FALSE);
  RealizePalette(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, 48, 16);
  Packed dib(gdifuzz::PackedDib(48, 16, 24));
  ASSERT_EQ(SetDIBits(screen, bm, 0, 16, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 16);
  const platform::Surface& s = *platform::SurfaceOfBitmap(bm);
  const uint32_t* sys = platform::DesktopSurface().Palette();
  std::vector<int> candidates;
  for (int i = 0; i < 10; ++i) candidates.push_back(i);
  for (int i = 246; i < 256; ++i) candidates.push_back(i);
  for (int i = 0; i < 200; ++i) candidates.push_back(10 + i);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      const uint8_t* p = dib.Bits() + size_t(15 - y) * 144 + size_t(x) * 3;
      int best = 0;
      int64_t bestD = INT64_MAX;
      for (int k : candidates) {
        uint32_t e = sys[k];
        int dr = p[2] - int(e >> 16), dg = p[1] - int((e >> 8) & 0xFF), db = p[0] - int(e & 0xFF);
        int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
        if (d < bestD) bestD = d, best = k;
      }
      ASSERT_EQ(s.Get(x, y), uint32_t(best)) << x << "," << y;
    }
  DeleteObject(bm);
  SelectPalette(screen, oldPal, FALSE);
  DeleteObject(pal);
  DeleteDC(screen);
  testkit::SetDisplayDepth(32);
}

}  // namespace
