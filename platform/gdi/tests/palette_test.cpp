// Palettes on a palette display.
#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

TEST(Palettes, PaletteIndexOnAnEightBitDisplay) {
  testkit::SetDisplayDepth(8);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 236 * sizeof(PALETTEENTRY));
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 236;
  for (int i = 0; i < 236; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i * 7 + 1), 0};
  HPALETTE pal = CreatePalette(lp);
  ASSERT_NE(pal, 0);
  HPALETTE old = SelectPalette(dc, pal, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(dc), 236u);
  COLORREF want = RGB(43, 255 - 43, (43 * 7 + 1) & 0xFF);
  EXPECT_EQ(SetPixel(dc, 3, 3, PALETTEINDEX(43)), want);
  EXPECT_EQ(GetPixel(dc, 3, 3), want);
  EXPECT_EQ(platform::SurfaceOfDC(dc)->Get(3, 3), 10u + 43u) << "after the 10 low static colours";
  EXPECT_EQ(GetNearestColor(dc, PALETTERGB(43, 212, 47)), want);
  // A plain RGB colour falls on the static colours.
  EXPECT_EQ(GetNearestColor(dc, RGB(250, 5, 5)), RGB(255, 0, 0));
  PALETTEENTRY sys[256];
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, sys), 256u);
  EXPECT_EQ(sys[53].peRed, 43);
  EXPECT_EQ(sys[255].peRed, 255);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(43, 212, 45)), 43u);
  // An 8 x 8 DIB of palette indices turned into a pattern brush keeps the
  // realised entries (the dither brushes are made so).
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 256 * 2 + 64);
  auto* bi = reinterpret_cast<BITMAPINFO*>(dib.data());
  bi->bmiHeader = BITMAPINFOHEADER{40, 8, 8, 1, 8, BI_RGB, 64, 0, 0, 0, 0};
  for (uint16_t i = 0; i < 256; ++i) std::memcpy(dib.data() + 40 + i * 2, &i, 2);
  uint8_t* px = dib.data() + 40 + 512;
  for (int i = 0; i < 64; ++i) px[i] = uint8_t(i % 2 ? 43 : 100);
  HBITMAP pbm = CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, px, bi, DIB_PAL_COLORS);
  ASSERT_NE(pbm, 0);
  HBRUSH pb = CreatePatternBrush(pbm);
  RECT r{0, 0, 8, 8};
  FillRect(dc, &r, pb);
  EXPECT_EQ(GetPixel(dc, 1, 0), want);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(100, 155, (100 * 7 + 1) & 0xFF));
  DeleteObject(pb);
  DeleteObject(pbm);
  // The same through a DIB pattern brush in global memory.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, DWORD(dib.size()));
  std::memcpy(GlobalLock(mem), dib.data(), dib.size());
  GlobalUnlock(mem);
  LOGBRUSH lb{BS_DIBPATTERN, DIB_PAL_COLORS, int16_t(mem)};
  HBRUSH db = CreateBrushIndirect(&lb);
  ASSERT_NE(db, 0);
  FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  FillRect(dc, &r, db);
  EXPECT_EQ(GetPixel(dc, 1, 0), want);
  DeleteObject(db);
  // A block too small for what its header states is refused.
  HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 60);
  std::memcpy(GlobalLock(small), dib.data(), 60);
  GlobalUnlock(small);
  EXPECT_EQ(CreateDIBPatternBrush(small, DIB_PAL_COLORS), 0);
  GlobalFree(small);
  GlobalFree(mem);
  SelectPalette(dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(pal));
  DeleteDC(dc);
  // On a true-colour display a palette index is the entry's colour.
  testkit::SetDisplayDepth(32);
  pal = CreatePalette(lp);
  MemDC m(8, 8, 32);
  SelectPalette(m.dc, pal, FALSE);
  EXPECT_EQ(RealizePalette(m.dc), 0u);
  EXPECT_EQ(SetPixel(m.dc, 1, 1, PALETTEINDEX(43)), want);
  SelectPalette(m.dc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(pal);
  lp->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(lp), 0);
}

}  // namespace
