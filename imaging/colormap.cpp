/*
 * Picks the DIB format that suits one device and turns rows of grey, red-green-blue or CMYK pixels
 * into it. CreateDeviceColorMap chooses a kind from the device's colours and depth, fills the DIB
 * header and gives the map three row mappers and, below 24 bits, a palette. The reducing mappers
 * choose a threshold by destination x and y, so an image sent in pieces shows no seams only if the
 * caller passes true destination positions. The indices they write must agree with the order in
 * which MakePalette lays out its entries. The dither tables are built on first use and shared by
 * all maps.
 */
#include "imaging/colormap.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "imaging/pixelroutines.h"

namespace imaging {

namespace {

constexpr uint8_t kLevels[6] = {0, 64, 128, 160, 192, 255};
constexpr uint8_t kGreys[26] = {0,   16,  32,  48,  64,  80,  96,  112, 120, 128, 136, 144, 152,
                                160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 255};
// Six of the greys already lie on the cube's diagonal, where level a in all three channels has
// index 43 * a (36 + 6 + 1): grey 64 is level 1 and so 43, 255 is level 5 and so 215. The other
// twenty follow the cube at 216 to 235.
constexpr uint8_t kGreyIndex[26] = {0,   216, 217, 218, 43,  219, 220, 221, 222,
                                    86,  223, 224, 225, 129, 226, 227, 228, 172,
                                    229, 230, 231, 232, 233, 234, 235, 215};

// Each value from 0 to 63 occurs once, so a fraction of f 64ths raises exactly f of the 64 cells.
constexpr uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

// Halftone compares these with <, so 0 lights no cell and 255 lights all of them, the largest
// threshold being 254. A value of 128 lights 32 of the 64.
constexpr uint8_t kHalftone8[8][8] = {
    {112, 96, 104, 120, 143, 159, 151, 135},  {72, 0, 8, 32, 183, 254, 247, 223},
    {80, 16, 24, 40, 175, 239, 231, 215},     {88, 48, 56, 64, 167, 207, 199, 191},
    {139, 155, 147, 131, 116, 100, 108, 124}, {179, 254, 243, 219, 76, 0, 12, 36},
    {171, 235, 227, 211, 84, 20, 28, 44},     {163, 203, 195, 187, 92, 52, 60, 68}};

constexpr uint8_t kStandard16[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// The 16 x 16 thresholds: the first two rows are fixed; the other values (1 to 254 once, 255
// twice, all told) fill the rows below in the order of a dispersed-dot matrix, so that
// neighbouring cells never hold neighbouring thresholds.
struct Threshold16 {
  uint8_t t[16][16];
  Threshold16() {
    static constexpr uint8_t kTop[2][16] = {
        {2, 236, 60, 220, 16, 232, 56, 216, 3, 233, 57, 217, 13, 229, 53, 213},
        {130, 66, 188, 124, 144, 80, 184, 120, 131, 67, 185, 121, 141, 77, 181, 117}};
    std::array<int, 256> used{};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 16; ++x) {
        t[y][x] = kTop[y][x];
        ++used[kTop[y][x]];
      }
    // The top rows use 32 different values, which leaves 222 of 1 to 254 and 255 twice: 224 values
    // for the 14 * 16 cells below.
    std::vector<uint8_t> rest;
    for (int v = 1; v <= 255; ++v)
      for (int n = used[v]; n < (v == 255 ? 2 : 1); ++n) rest.push_back(uint8_t(v));
    // The dispersed order of a 16 x 16 Bayer matrix over the rows below.
    int bayer[16][16] = {};
    for (int n = 1; n < 16; n *= 2)
      for (int y = n - 1; y >= 0; --y)
        for (int x = n - 1; x >= 0; --x) {
          const int v = 4 * bayer[y][x];
          bayer[y][x] = v;
          bayer[y][x + n] = v + 2;
          bayer[y + n][x] = v + 3;
          bayer[y + n][x + n] = v + 1;
        }
    std::vector<std::pair<int, int>> cells;
    for (int y = 2; y < 16; ++y)
      for (int x = 0; x < 16; ++x) cells.push_back({bayer[y][x], y * 16 + x});
    std::sort(cells.begin(), cells.end());
    for (size_t i = 0; i < cells.size() && i < rest.size(); ++i)
      t[cells[i].second / 16][cells[i].second % 16] = rest[i];
  }
};
const Threshold16& Thresholds() {
  static const Threshold16 table;
  return table;
}

// The derived tables of the 8-bit map: per cell of the 8 x 8 matrix, a channel value to a cube
// level index and a grey value to a palette index.
struct DitherTables {
  uint8_t level[64][256];
  uint8_t grey[64][256];
  DitherTables() {
    for (int cell = 0; cell < 64; ++cell) {
      const int t = kBayer8[cell / 8][cell % 8];
      for (int v = 0; v < 256; ++v) {
        level[cell][v] = Step(kLevels, 6, v, t);
        grey[cell][v] = kGreyIndex[Step(kGreys, 26, v, t)];
      }
    }
  }
  // The index a with L[a] < v <= L[a + 1] (0 for v = 0), raised by one when the threshold
  // lies below the fraction of the way to the next level, in 64ths.
  static uint8_t Step(const uint8_t* levels, int count, int v, int t) {
    if (v == 0) return 0;
    int a = 0;
    while (a + 2 < count && levels[a + 1] < v) ++a;
    // For v = 100 on the cube levels, a is 1 (level 64) and the fraction is (100 - 64) * 64 / 64 =
    // 36: 36 of the 64 cells get 128 and 28 get 64, which averages 100. A value that is itself a
    // level gives 64, above every threshold, and so is never dithered.
    const int16_t fraction = int16_t((v - levels[a]) * 64 / (levels[a + 1] - levels[a]));
    return uint8_t(t < fraction ? a + 1 : a);
  }
};
const DitherTables& Tables() {
  static const DitherTables tables;
  return tables;
}

// Shared by the whole process, not kept per map, and read only by Grey4. Just the handle is
// stored, so it must be set back to 0 before the device context goes away.
HDC g_mapDevice = 0;

// Takes ink amounts, 255 being full ink. Each channel is the complement of its ink, lowered by k /
// 256 of itself for black: ink 55 with black 128 gives 200 - 200 * 128 / 256 = 100.
void CmykToRgb(const uint8_t* in, uint8_t* rgb) {
  const int k = in[3];
  for (int i = 0; i < 3; ++i) {
    int x = 255 - in[i];
    if (k) x -= x * k / 256;
    rgb[i] = uint8_t(x);
  }
}

// A 4-bit destination written a pixel at a time.
struct NibbleWriter {
  uint8_t* out;
  int32_t i = 0;
  void Put(uint8_t index) {
    // The first pixel of a byte assigns it whole and clears the low nibble, so the second can be
    // ORed in. The destination therefore needs no zeroing, but pixels must be put in order from i
    // = 0.
    if (i & 1)
      out[i / 2] = uint8_t(out[i / 2] | (index & 0x0F));
    else
      out[i / 2] = uint8_t(index << 4);
    ++i;
  }
};

// 24-bit maps.
void Grey24(const uint8_t* s, int32_t n, uint8_t* d, int32_t, int32_t, const DeviceColorMap&) {
  for (int32_t i = 0; i < n; ++i) d[3 * i] = d[3 * i + 1] = d[3 * i + 2] = s[i];
}
// A 24-bit DIB stores blue first, so red and blue change places. Source and destination must be
// different rows: in place, the blue written first would destroy the red still to be read.
void Rgb24(const uint8_t* s, int32_t n, uint8_t* d, int32_t, int32_t, const DeviceColorMap&) {
  for (int32_t i = 0; i < n; ++i) {
    d[3 * i] = s[3 * i + 2];
    d[3 * i + 1] = s[3 * i + 1];
    d[3 * i + 2] = s[3 * i];
  }
}
void Cmyk24(const uint8_t* s, int32_t n, uint8_t* d, int32_t, int32_t, const DeviceColorMap&) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t rgb[3];
    CmykToRgb(s + 4 * i, rgb);
    d[3 * i] = rgb[2];
    d[3 * i + 1] = rgb[1];
    d[3 * i + 2] = rgb[0];
  }
}

// 8-bit maps: the cube and its greys.
uint8_t Cube(const DitherTables& t, int cell, const uint8_t* rgb) {
  // Equal channels use the finer ramp of 26 greys, where 100 falls between 96 and 112 instead of
  // 64 and 128. Other colours get the cube index: 255, 128, 0 gives 36 * 5 + 6 * 2 + 0 = 192.
  if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) return t.grey[cell][rgb[0]];
  return uint8_t(36 * t.level[cell][rgb[0]] + 6 * t.level[cell][rgb[1]] + t.level[cell][rgb[2]]);
}
void Grey8(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y, const DeviceColorMap&) {
  const DitherTables& t = Tables();
  for (int32_t i = 0; i < n; ++i) d[i] = t.grey[(y & 7) * 8 + ((x + i) & 7)][s[i]];
}
void Rgb8(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y, const DeviceColorMap&) {
  const DitherTables& t = Tables();
  for (int32_t i = 0; i < n; ++i) d[i] = Cube(t, (y & 7) * 8 + ((x + i) & 7), s + 3 * i);
}
void Cmyk8(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y, const DeviceColorMap&) {
  const DitherTables& t = Tables();
  for (int32_t i = 0; i < n; ++i) {
    uint8_t rgb[3];
    CmykToRgb(s + 4 * i, rgb);
    d[i] = Cube(t, (y & 7) * 8 + ((x + i) & 7), rgb);
  }
}

// 4-bit colour maps.
int AverageOfNearest(HDC dc, COLORREF c) {
  // A failed lookup returns CLR_INVALID, whose bytes average 255; FourLevelGrey then uses black
  // and white alone.
  const COLORREF n = GetNearestColor(dc, c);
  return (GetRValue(n) + GetGValue(n) + GetBValue(n)) / 3;
}
// Chooses black (0), dark grey (8), light grey (7) or white (15), where dark and light are the
// values the device shows for the two greys. The range is cut at the midpoints between
// neighbouring levels; in each part t, scaled to the gap between levels, decides. With 128 and
// 192, v = 230 is compared with 192 + t / 4: white up to t = 155, light grey from 156. v = 100
// gives dark grey up to t = 201 and black above.
uint8_t FourLevelGrey(int v, int t, int dark, int light) {
  const auto of = [t](int a) { return a * t / 256; };
  if (dark == light || dark == 0 || light == 0 || dark == 255 || light == 255)
    return v >= t ? 15 : 0;
  if (v >= (light + 255) / 2) return light + of(256 - light) > v ? 7 : 15;
  if (v >= (dark + light) / 2) {
    if (light + of(256 - dark) < v) return 15;
    return dark + of(light - dark) < v ? 7 : 8;
  }
  if (v >= dark / 2) {
    if (dark + of(light - dark) < v) return 7;
    return of(dark) <= v ? 8 : 0;
  }
  return of(dark) >= v ? 0 : 8;
}
void Grey4(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y, const DeviceColorMap&) {
  int dark = 128, light = 192;
  // Asked again for each row. A palette device, or no device at all, keeps 128 and 192, the values
  // MakePalette stores at indices 8 and 7.
  if (g_mapDevice && !(GetDeviceCaps(g_mapDevice, RASTERCAPS) & RC_PALETTE)) {
    dark = AverageOfNearest(g_mapDevice, 0x808080);
    light = AverageOfNearest(g_mapDevice, 0xC0C0C0);
  }
  NibbleWriter w{d};
  for (int32_t i = 0; i < n; ++i)
    w.Put(FourLevelGrey(s[i], ColorMapThreshold16(x + i, y), dark, light));
}
// 9, 10 and 12 are bright red, green and blue among the sixteen colours, and ORing them gives
// their mixtures: 9 | 10 = 11 is yellow, all three make 15, white. Thresholds run from 1 to 255,
// so a channel of 0 is never lit and one of 255 always is.
uint8_t Bright(const uint8_t* rgb, int t) {
  return uint8_t((rgb[0] >= t ? 9 : 0) | (rgb[1] >= t ? 10 : 0) | (rgb[2] >= t ? 12 : 0));
}
void Rgb4(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y, const DeviceColorMap&) {
  NibbleWriter w{d};
  for (int32_t i = 0; i < n; ++i) w.Put(Bright(s + 3 * i, ColorMapThreshold16(x + i, y)));
}
void Cmyk4(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y, const DeviceColorMap&) {
  NibbleWriter w{d};
  for (int32_t i = 0; i < n; ++i) {
    uint8_t rgb[3];
    CmykToRgb(s + 4 * i, rgb);
    w.Put(Bright(rgb, ColorMapThreshold16(x + i, y)));
  }
}

// 4-bit monochrome maps: black and white by the halftone.
uint8_t Halftone(uint8_t v, int32_t x, int32_t y) {
  return kHalftone8[y & 7][x & 7] < v ? 15 : 0;
}
void GreyMono(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y,
              const DeviceColorMap&) {
  NibbleWriter w{d};
  for (int32_t i = 0; i < n; ++i) w.Put(Halftone(s[i], x + i, y));
}
void RgbMono(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y, const DeviceColorMap&) {
  NibbleWriter w{d};
  for (int32_t i = 0; i < n; ++i) w.Put(Halftone(GetRgbLightness(s + 3 * i), x + i, y));
}
void CmykMono(const uint8_t* s, int32_t n, uint8_t* d, int32_t x, int32_t y,
              const DeviceColorMap&) {
  NibbleWriter w{d};
  for (int32_t i = 0; i < n; ++i) {
    uint8_t rgb[3];
    CmykToRgb(s + 4 * i, rgb);
    w.Put(Halftone(GetRgbLightness(rgb), x + i, y));
  }
}

HPALETTE MakePalette(DeviceColorMapKind kind) {
  // Has to cover the highest index the mappers write: 235 for the cube with its greys, 15 for the
  // 4-bit maps.
  const int count = kind == COLORMAP_8 ? 236 : 16;
  std::vector<uint8_t> bytes;
  if (!foundation::TryResize(bytes, 4 + 4 * size_t(count))) return 0;
  auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = uint16_t(count);
  PALETTEENTRY* e = lp->palPalEntry;
  const auto set = [e](int i, uint8_t r, uint8_t g, uint8_t b) {
    e[i] = PALETTEENTRY{r, g, b, PC_RESERVED};
  };
  if (kind == COLORMAP_8) {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) set(36 * r + 6 * g + b, kLevels[r], kLevels[g], kLevels[b]);
    // Greys with an index below 216 were already set as part of the cube.
    for (int i = 0; i < 26; ++i)
      if (kGreyIndex[i] >= 216) set(kGreyIndex[i], kGreys[i], kGreys[i], kGreys[i]);
  } else {
    for (int i = 0; i < 16; ++i) set(i, kStandard16[i][0], kStandard16[i][1], kStandard16[i][2]);
  }
  return CreatePalette(lp);
}

}  // namespace

DeviceColorMap* CreateDeviceColorMap(HDC hdc, int16_t mode, uint8_t* bandBuffer,
                                     bool selectPalette) {
  if (!hdc) return nullptr;
  // NUMCOLORS is -1 on devices deeper than 8 bits, so the monochrome test below needs the depth as
  // well; the colour count alone would take a true colour device for monochrome.
  const int colors = GetDeviceCaps(hdc, NUMCOLORS);
  const int depth = GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES);
  DeviceColorMapKind kind;
  if (colors <= 2 && depth <= 1)
    kind = COLORMAP_4_MONO;
  else if (mode == kColorMapModeTrueColor)
    kind = COLORMAP_24;
  else
    kind = depth <= 4 ? COLORMAP_4_COLOR : depth <= 8 ? COLORMAP_8 : COLORMAP_24;
  std::unique_ptr<DeviceColorMap> map = foundation::TryNew<DeviceColorMap>();
  if (!map) return nullptr;
  map->kind = kind;
  map->bandBuffer = bandBuffer;
  map->selectPalette = selectPalette;
  BITMAPINFOHEADER& h = map->header;
  h.biSize = 40;
  h.biPlanes = 1;
  h.biBitCount = kind == COLORMAP_24 ? 24 : kind == COLORMAP_8 ? 8 : 4;
  h.biClrUsed = kind == COLORMAP_24 ? 0 : kind == COLORMAP_8 ? 256 : 16;
  // With this identity table a pixel value picks the same-numbered entry of the palette selected
  // in the device context.
  for (uint16_t i = 0; i < h.biClrUsed; ++i) map->indices[i] = i;
  switch (kind) {
    case COLORMAP_24:
      map->greyRows = Grey24;
      map->rgbRows = Rgb24;
      map->cmykRows = Cmyk24;
      break;
    case COLORMAP_8:
      map->greyRows = Grey8;
      map->rgbRows = Rgb8;
      map->cmykRows = Cmyk8;
      break;
    case COLORMAP_4_COLOR:
      map->greyRows = Grey4;
      map->rgbRows = Rgb4;
      map->cmykRows = Cmyk4;
      break;
    case COLORMAP_4_MONO:
      map->greyRows = GreyMono;
      map->rgbRows = RgbMono;
      map->cmykRows = CmykMono;
      break;
  }
  if (kind != COLORMAP_24) map->palette = MakePalette(kind);
  return map.release();
}

// The band buffer belongs to the creator and is left alone. A FrameBandState points to its map, so
// no band output may still be running on it.
void FreeDeviceColorMap(DeviceColorMap* map) {
  if (!map) return;
  if (map->palette) DeleteObject(map->palette);
  delete map;
}

int16_t DeviceColorMapMode(HDC hdc, bool useGDIForBLTPrinting) {
  if (hdc && useGDIForBLTPrinting && GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASDISPLAY)
    return kColorMapModeTrueColor;
  return kColorMapModeDevice;
}

bool ColorMapSelectsPalette(HDC hdc, bool enginePalette) {
  if (!hdc) return false;
  const int colors = GetDeviceCaps(hdc, NUMCOLORS);
  return colors == 16 || (colors == 256 && enginePalette) ||
         GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASDISPLAY;
}

void SetColorMapDevice(HDC hdc) {
  g_mapDevice = hdc;
}

int16_t CubeGreyIndex(uint8_t level) {
  for (int i = 0; i < 26; ++i)
    if (kGreys[i] == level) return kGreyIndex[i];
  return -1;
}

// The masks repeat the table every 16 pixels and also accept negative positions: x = -1 reads
// column 15.
uint8_t ColorMapThreshold16(int32_t x, int32_t y) {
  return Thresholds().t[y & 15][x & 15];
}

}  // namespace imaging
