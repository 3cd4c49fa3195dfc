/*
 * Maps colours to the engine palette and makes the brushes that show them. A channel value is
 * split into a lower palette level and a fraction in 64ths; the threshold matrix then decides per
 * pixel between that level and the next, for single pixels and whole brushes alike. Pattern bits
 * are written into one shared bitmap description, so brushes are made one at a time. A brush that
 * carries a bitmap or memory block has to be freed through the matching function here, as deleting
 * the brush alone leaves that object behind.
 */
#include "graphics/ditherbrush.h"

#include <cstring>
#include <vector>

#include "win/kernel.h"
#include "win/user.h"

namespace graphics {

namespace {

constexpr const uint8_t (&kCube)[6] = kEngineCubeLevels;
constexpr const uint8_t (&kGreyLevels)[26] = kEngineGreySteps;
constexpr const uint8_t (&kGreyEntries)[26] = kEngineGreyEntries;
// The extra greys of entries 216 to 235, in palette order.
constexpr uint8_t kExtraGreys[20] = {0x10, 0x20, 0x30, 0x50, 0x60, 0x70, 0x78, 0x88, 0x90, 0x98,
                                     0xA8, 0xB0, 0xB8, 0xC8, 0xD0, 0xD8, 0xE0, 0xE8, 0xF0, 0xF8};

constexpr const uint8_t (&kBayer)[64] = kOrderedDitherMatrix;

// Lower level and fraction (0..63, or 0..64 for greys) of every byte value.
struct LevelTables {
  uint8_t cubeLevel[256];
  uint8_t cubeFraction[256];
  uint8_t greyLevel[256];
  uint8_t greyFraction[256];
  LevelTables() {
    for (int v = 0; v < 256; ++v) {
      int l = 0;
      while (l < 5 && kCube[l + 1] <= v) ++l;
      cubeLevel[v] = uint8_t(l);
      // 100 lies between 64 and 128 and gives 36. The steps are at most 64 wide, so a value off
      // the levels does not round down to 0, which OnCubeLevel relies on. The top level has no
      // next one and gets 0.
      cubeFraction[v] = l == 5 ? 0 : uint8_t((v - kCube[l]) * 64 / (kCube[l + 1] - kCube[l]));
      int g = 0;
      while (g < 25 && kGreyLevels[g + 1] <= v) ++g;
      greyLevel[v] = uint8_t(g);
      greyFraction[v] =
          g == 25 ? 0 : uint8_t((v - kGreyLevels[g]) * 64 / (kGreyLevels[g + 1] - kGreyLevels[g]));
    }
  }
};

const LevelTables& Tables() {
  static const LevelTables t;
  return t;
}

uint8_t Threshold(int32_t x, int32_t y) {
  // The mask repeats the matrix every 8 pixels, also for negative coordinates: -1 gives 7.
  return kBayer[(y & 7) * 8 + (x & 7)];
}

uint8_t DitherWithThreshold(uint8_t r, uint8_t g, uint8_t b, uint8_t t) {
  const LevelTables& tb = Tables();
  if (r == g && g == b) {
    // Grey 104 lies halfway between 96 and 112, fraction 32: thresholds 0 to 31 take entry 221,
    // the others 220. Level 25 has fraction 0, so the index stays inside the table.
    int level = tb.greyLevel[r] + (t < tb.greyFraction[r] ? 1 : 0);
    return kGreyEntries[level];
  }
  auto lv = [&](uint8_t v) { return tb.cubeLevel[v] + (t < tb.cubeFraction[v] ? 1 : 0); };
  // For (100, 0, 255) a threshold of 10 gives levels 2, 0, 5 and entry 77; a threshold of 40 gives
  // 1, 0, 5 and entry 41.
  return uint8_t(36 * lv(r) + 6 * lv(g) + lv(b));
}

bool OnCubeLevel(uint8_t v) {
  return Tables().cubeFraction[v] == 0;
}
bool OnGreyLevel(uint8_t v) {
  return Tables().greyFraction[v] == 0;
}

}  // namespace

HPALETTE CreateEnginePalette(int32_t size) {
  if (size < kEnginePaletteColors || size > 1024) return 0;
  std::vector<uint8_t> mem(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(size), 0);
  auto* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = WORD(size);
  for (int i = 0; i < 216; ++i) {
    lp->palPalEntry[i].peRed = kCube[i / 36];
    lp->palPalEntry[i].peGreen = kCube[(i % 36) / 6];
    lp->palPalEntry[i].peBlue = kCube[i % 6];
  }
  for (int i = 0; i < 20; ++i) {
    PALETTEENTRY& e = lp->palPalEntry[216 + i];
    e.peRed = e.peGreen = e.peBlue = kExtraGreys[i];
  }
  return CreatePalette(lp);
}

COLORREF PaletteIndexToColor(uint16_t index) {
  if (index > 215) {
    uint8_t g = index < kEnginePaletteColors ? kExtraGreys[index - 216] : 0;
    return RGB(g, g, g);
  }
  return RGB(kCube[index / 36], kCube[(index % 36) / 6], kCube[index % 6]);
}

bool DitherThresholdTest(int32_t value, int32_t x, int32_t y) {
  return (value & 255) >= Threshold(x, y);
}

uint8_t DitherPixelIndex(COLORREF color, int32_t x, int32_t y) {
  return DitherWithThreshold(GetRValue(color), GetGValue(color), GetBValue(color), Threshold(x, y));
}

namespace {

DitherBrushBitmap g_ditherBitmap;

struct DitherBitmapInitialiser {
  DitherBitmapInitialiser() { InitDitherBrushBitmap(); }
} g_ditherBitmapInitialiser;

}  // namespace

DitherBrushBitmap& GetDitherBrushBitmap() {
  return g_ditherBitmap;
}

void InitDitherBrushBitmap() {
  BITMAPINFOHEADER& h = g_ditherBitmap.header;
  h = BITMAPINFOHEADER{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = 8;
  h.biHeight = 8;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;
  for (int i = 0; i < 256; ++i) g_ditherBitmap.colorTable[i] = uint16_t(i);
}

HBRUSH CreateDitherBrush(HDC hdc, COLORREF color) {
  uint8_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  bool grey = r == g && g == b;
  // Greys have their own test because the ramp is finer than the cube: 16 is a grey step but not a
  // cube level.
  if ((grey && OnGreyLevel(r)) || (OnCubeLevel(r) && OnCubeLevel(g) && OnCubeLevel(b)))
    return CreateSolidBrush(PALETTERGB(r, g, b));
  DitherBrushBitmap& info = GetDitherBrushBitmap();
  // DIB rows run bottom-up; device row y is DIB row 7 - y.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      info.bits[(7 - y) * 8 + x] = DitherWithThreshold(r, g, b, Threshold(x, y));
  // The colour table directly follows the header, as BITMAPINFO expects, and DIB_PAL_COLORS reads
  // its entries as indices into the palette selected in hdc.
  HBITMAP bm = CreateDIBitmap(hdc, &info.header, CBM_INIT, info.bits,
                              reinterpret_cast<const BITMAPINFO*>(&info), DIB_PAL_COLORS);
  if (!bm) return 0;
  HBRUSH brush = CreatePatternBrush(bm);
  // On success the bitmap is left for FreeDitherBrush to delete; on failure nothing else holds it.
  if (!brush) DeleteObject(bm);
  return brush;
}

BOOL FreeDitherBrush(HBRUSH brush) {
  if (!brush) return 0;
  LOGBRUSH lb{};
  // The caller has just the brush, so the bitmap's handle is read back from its description. A
  // solid brush has another style and skips this.
  if (GetObject(brush, sizeof lb, &lb) && lb.lbStyle == BS_PATTERN && lb.lbHatch)
    DeleteObject(HBITMAP(lb.lbHatch));
  return DeleteObject(brush);
}

HBRUSH CreateBrushForKey(HDC hdc, const LOGBRUSH& key) {
  if (key.lbStyle == BS_SOLID && key.lbHatch != 0) return CreateDitherBrush(hdc, key.lbColor);
  return CreateBrushIndirect(&key);
}

void FreeBrushForKey(HBRUSH brush, const LOGBRUSH& key) {
  // Has to stay the same test as in CreateBrushForKey, or a dithered brush would lose track of its
  // bitmap.
  if (key.lbStyle == BS_SOLID && key.lbHatch != 0) {
    FreeDitherBrush(brush);
    return;
  }
  if (key.lbStyle == BS_PATTERN && key.lbHatch) DeleteObject(HBITMAP(key.lbHatch));
  if (key.lbStyle == BS_DIBPATTERN && key.lbHatch) GlobalFree(HGLOBAL(key.lbHatch));
  if (brush) DeleteObject(brush);
}

}  // namespace graphics
