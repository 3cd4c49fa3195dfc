// Device colour maps: the kind chosen for a device, their DIB headers and palettes, and the
// row mappers with their dithers.
#include "imaging/colormap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "imaging/packeddib.h"
#include "platform/testkit/testkit.h"

namespace imaging {
namespace {

// Frees the map when the scope ends, also when a failed ASSERT returns early. Declared after the
// depth and the screen DC, it is destroyed before them.
struct MapOwner {
  DeviceColorMap* map;
  explicit MapOwner(DeviceColorMap* m) : map(m) {}
  ~MapOwner() { FreeDeviceColorMap(map); }
};

TEST(DeviceColorMaps, TheKindFollowsTheDeviceAndTheMode) {
  // A 1-bit device gets the monochrome map in both modes, while true colour moves a 4-bit device
  // from its 16 colours to 24 bits. The 8-bit header declares 256 colours although the palette has
  // 236: the 6 x 6 x 6 cube's 216 and 20 greys. Maps of 24 bits have neither a colour table nor a
  // palette.
  const struct {
    int bpp;
    int16_t mode;
    DeviceColorMapKind kind;
    uint16_t bits, colors;
    int paletteEntries;
  } cases[] = {
      {1, kColorMapModeDevice, COLORMAP_4_MONO, 4, 16, 16},
      {1, kColorMapModeTrueColor, COLORMAP_4_MONO, 4, 16, 16},
      {4, kColorMapModeDevice, COLORMAP_4_COLOR, 4, 16, 16},
      {4, kColorMapModeTrueColor, COLORMAP_24, 24, 0, 0},
      {8, kColorMapModeDevice, COLORMAP_8, 8, 256, 236},
      {32, kColorMapModeDevice, COLORMAP_24, 24, 0, 0},
  };
  for (const auto& c : cases) {
    testkit::CScopedDisplayDepth depth(c.bpp);
    CScreenDC screen;
    // Serves as an address to recognise in bandBuffer; nothing is drawn through this map.
    uint8_t band[16];
    MapOwner m(CreateDeviceColorMap(screen.Get(), c.mode, band, true));
    ASSERT_NE(m.map, nullptr);
    EXPECT_EQ(m.map->kind, c.kind) << c.bpp << " " << c.mode;
    EXPECT_EQ(m.map->header.biSize, 40u);
    EXPECT_EQ(m.map->header.biPlanes, 1);
    EXPECT_EQ(m.map->header.biBitCount, c.bits);
    EXPECT_EQ(m.map->header.biClrUsed, c.colors);
    EXPECT_EQ(m.map->header.biCompression, 0u);
    EXPECT_EQ(m.map->bandBuffer, band);
    EXPECT_TRUE(m.map->selectPalette);
    if (c.colors) {
      // The index table maps each position to itself; its last entry stands for the rest.
      EXPECT_EQ(m.map->indices[c.colors - 1], c.colors - 1);
    }
    ASSERT_EQ(m.map->palette != 0, c.paletteEntries != 0);
    if (!m.map->palette) continue;
    std::vector<PALETTEENTRY> entries(256);
    // All 256 entries are asked for, so the answer is the palette's real size.
    EXPECT_EQ(GetPaletteEntries(m.map->palette, 0, 256, entries.data()), UINT(c.paletteEntries));
    for (int i = 0; i < c.paletteEntries; ++i) EXPECT_EQ(entries[i].peFlags, PC_RESERVED);
    if (c.paletteEntries == 236) {
      // The cube's index 36 r + 6 g + b and a grey of its own.
      EXPECT_EQ(entries[36 * 3 + 6 * 1 + 5].peRed, 160);
      EXPECT_EQ(entries[36 * 3 + 6 * 1 + 5].peGreen, 64);
      EXPECT_EQ(entries[36 * 3 + 6 * 1 + 5].peBlue, 255);
      EXPECT_EQ(entries[222].peRed, 120);
      EXPECT_EQ(entries[222].peBlue, 120);
    } else {
      EXPECT_EQ(entries[7].peRed, 192);
      EXPECT_EQ(entries[9].peRed, 255);
      EXPECT_EQ(entries[9].peGreen, 0);
    }
  }
  // Without a device there is no map, and the caller gets null.
  EXPECT_EQ(CreateDeviceColorMap(0, kColorMapModeDevice, nullptr, false), nullptr);
}

TEST(DeviceColorMaps, AMonochromePrinterGetsTheMonochromeMapEvenInTrueColour) {
  HDC printer = CreateDC("RASTER", "Raster Printer", "LPT2:", nullptr);
  ASSERT_NE(printer, 0);
  ASSERT_LE(GetDeviceCaps(printer, NUMCOLORS), 2);
  EXPECT_EQ(DeviceColorMapMode(printer, true), kColorMapModeTrueColor);
  EXPECT_EQ(DeviceColorMapMode(printer, false), kColorMapModeDevice);
  // The printer selects its palette although the setting is off; the 32-bit display below does not
  // although it is on.
  EXPECT_TRUE(ColorMapSelectsPalette(printer, false));
  MapOwner m(CreateDeviceColorMap(printer, DeviceColorMapMode(printer, true), nullptr, true));
  ASSERT_NE(m.map, nullptr);
  EXPECT_EQ(m.map->kind, COLORMAP_4_MONO);
  DeleteDC(printer);
  // A display keeps the depth's map whatever the setting.
  CScreenDC screen;
  EXPECT_EQ(DeviceColorMapMode(screen.Get(), true), kColorMapModeDevice);
  EXPECT_FALSE(ColorMapSelectsPalette(screen.Get(), true)) << "32 bits";
}

// Maps one row through a mapper at a dither origin.
std::vector<uint8_t> MapRow(const DeviceColorMap& m, ColorMapRowMapper mapper,
                            const std::vector<uint8_t>& source, int32_t count, int32_t x, int32_t y,
                            size_t outBytes) {
  // One byte more than the row needs, holding a marker that the mapper must leave alone; it is
  // taken off again before the row is compared.
  std::vector<uint8_t> out(outBytes + 1, 0xEE);
  mapper(source.data(), count, out.data(), x, y, m);
  EXPECT_EQ(out.back(), 0xEE) << "written past the row";
  out.pop_back();
  return out;
}

class EightBitMap : public testing::Test {
 protected:
  void SetUp() override {
    // Made here and not as a plain member, so that TearDown can end the depth right after freeing
    // the map.
    m_depth = std::make_unique<testkit::CScopedDisplayDepth>(8);
    m_map = CreateDeviceColorMap(m_screen.Get(), kColorMapModeDevice, nullptr, false);
    ASSERT_NE(m_map, nullptr);
    // The screen DC is a member and exists before the depth is switched to 8, so the tests rest on
    // the DC reporting the new depth. This check stops them if it does not.
    ASSERT_EQ(m_map->kind, COLORMAP_8);
  }
  void TearDown() override {
    FreeDeviceColorMap(m_map);
    m_depth.reset();
  }
  std::unique_ptr<testkit::CScopedDisplayDepth> m_depth;
  CScreenDC m_screen;
  DeviceColorMap* m_map = nullptr;
};

TEST_F(EightBitMap, GreysLandOnlyOnTheGreysAndLevelsOfTheCubeNeverDither) {
  std::set<int> greyIndices;
  for (int g = 0; g < 26; ++g) greyIndices.insert(0);
  for (int v = 0; v < 256; ++v)
    if (CubeGreyIndex(uint8_t(v)) >= 0) greyIndices.insert(CubeGreyIndex(uint8_t(v)));
  // Six greys lie on the cube's diagonal, 36 + 6 + 1 = 43 apart from 0 to 215, and 20 more follow
  // the cube. Values without a grey of their own answer below 0 and were skipped.
  ASSERT_EQ(greyIndices.size(), 26u);
  for (int v = 0; v < 256; v += 3) {
    const std::vector<uint8_t> rgb(3 * 64, uint8_t(v)), grey(64, uint8_t(v));
    for (int y = 0; y < 8; ++y) {
      // The colour rows start at dither column 3 and the grey rows at 0, so the rule is also tried
      // off the cell's edge.
      for (uint8_t i : MapRow(*m_map, m_map->rgbRows, rgb, 64, 3, y, 64))
        EXPECT_TRUE(greyIndices.count(i)) << v << " gave " << int(i);
      for (uint8_t i : MapRow(*m_map, m_map->greyRows, grey, 64, 0, y, 64))
        EXPECT_TRUE(greyIndices.count(i)) << v;
    }
  }
  // A channel on a level of the cube stays on it at every cell; 0 and 255 are its ends.
  const struct {
    uint8_t r, g, b;
    // The expected palette index, or -1 for a colour that has to dither.
    int index;
  } exact[] = {{64, 0, 255, 36 * 1 + 0 + 5},
               {0, 64, 128, 6 * 1 + 2},
               {255, 192, 160, 215 - 6 - 2},
               {255, 0, 0, 180},
               {0, 0, 1, -1}};
  for (const auto& e : exact) {
    std::vector<uint8_t> row;
    for (int i = 0; i < 8; ++i) row.insert(row.end(), {e.r, e.g, e.b});
    // Gathers the indices of an 8 x 8 block: a colour on the cube's levels must leave exactly one.
    // Blue 1 lies between levels 0 and 64 and must leave both 0 and 1, so even the smallest step
    // above a level shows somewhere in the block.
    std::set<uint8_t> seen;
    for (int y = 0; y < 8; ++y)
      for (uint8_t i : MapRow(*m_map, m_map->rgbRows, row, 8, 0, y, 8)) seen.insert(i);
    if (e.index >= 0) {
      EXPECT_EQ(seen, std::set<uint8_t>{uint8_t(e.index)}) << int(e.r) << "," << int(e.g);
    } else {
      EXPECT_EQ(seen, (std::set<uint8_t>{0, 1})) << "a value between two levels dithers";
    }
  }
  // Cyan, magenta, yellow and black: full cyan is red 0.
  const std::vector<uint8_t> cmyk = {255, 0, 0, 0, 0, 0, 0, 255};
  // Cyan keeps green and blue at step 5, 6 * 5 + 5 = 35; full black gives 0.
  EXPECT_EQ(MapRow(*m_map, m_map->cmykRows, cmyk, 2, 0, 0, 2), (std::vector<uint8_t>{35, 0}));
}

TEST(DeviceColorMaps, FourBitMapsPackTwoPixelsAByteAndDitherToTheirColours) {
  {
    // The block ends this depth, and the map and DC made under it, before the 1-bit depth below
    // begins.
    testkit::CScopedDisplayDepth depth(4);
    CScreenDC screen;
    MapOwner colour(CreateDeviceColorMap(screen.Get(), kColorMapModeDevice, nullptr, false));
    ASSERT_EQ(colour.map->kind, COLORMAP_4_COLOR);
    // Three pixels: the last alone in the high nibble.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 255, 255, 255, 255};
    // Red is index 9 and cyan 14, packed as 0x9E with the first pixel high. White, 15, has no
    // partner, and the low nibble beside it is 0.
    EXPECT_EQ(MapRow(*colour.map, colour.map->rgbRows, rgb, 3, 0, 0, 2),
              (std::vector<uint8_t>{0x9E, 0xF0}));
    // Greys of the four levels of a 16-colour device.
    const std::vector<uint8_t> greys = {0, 128, 192, 255, 0, 128, 192, 255};
    for (int y = 0; y < 16; ++y) {
      const std::vector<uint8_t> out = MapRow(*colour.map, colour.map->greyRows, greys, 8, 0, y, 4);
      for (size_t i = 0; i < 8; ++i) {
        const uint8_t nibble = i & 1 ? out[i / 2] & 0x0F : out[i / 2] >> 4;
        // The palette's order is not that of brightness: index 8 is the darker grey, 128, and 7
        // the lighter, 192.
        const uint8_t want[4] = {0, 8, 7, 15};
        EXPECT_EQ(nibble, want[i % 4]) << "grey " << int(greys[i]) << " row " << y;
      }
    }
    // The thresholds of the 16 x 16 table lie in 1..255.
    std::vector<int> counts(256);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ++counts[ColorMapThreshold16(x, y)];
    EXPECT_EQ(counts[0], 0);
    // 256 cells share 255 values, so one value has to occur twice, and it is 255.
    EXPECT_EQ(counts[255], 2);
    for (int v = 1; v < 255; ++v) EXPECT_EQ(counts[v], 1) << v;
    EXPECT_EQ(ColorMapThreshold16(1, 0), 236);
    // Coordinates beyond the 16 x 16 table are valid, so a mapper can pass device positions as
    // they are.
    EXPECT_EQ(ColorMapThreshold16(17, 17), 66);
  }

  testkit::CScopedDisplayDepth mono(1);
  CScreenDC monoScreen;
  MapOwner halftone(CreateDeviceColorMap(monoScreen.Get(), kColorMapModeDevice, nullptr, false));
  ASSERT_EQ(halftone.map->kind, COLORMAP_4_MONO);
  // Grey 128 in the halftone cells of the first row: thresholds 112 96 104 120 143 159 151 135.
  const std::vector<uint8_t> mid(8, 128);
  // The first four thresholds lie below 128 and give white, nibble 15; the other four lie above it
  // and give 0.
  EXPECT_EQ(MapRow(*halftone.map, halftone.map->greyRows, mid, 8, 0, 0, 4),
            (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00}));
  // The lightness of a colour: (255 + 0) / 2 = 127 against the thresholds of the second row.
  const std::vector<uint8_t> red = {255, 0, 0, 255, 0, 0, 255, 0, 0};
  EXPECT_EQ(MapRow(*halftone.map, halftone.map->rgbRows, red, 3, 0, 1, 2),
            (std::vector<uint8_t>{0xFF, 0xF0}));
}

TEST(DeviceColorMaps, TrueColourMapsReorderToBlueGreenRed) {
  // No depth is set here: the test relies on the display's usual one giving a 24-bit map, which
  // the ASSERT checks.
  CScreenDC screen;
  MapOwner m(CreateDeviceColorMap(screen.Get(), kColorMapModeDevice, nullptr, false));
  ASSERT_EQ(m.map->kind, COLORMAP_24);
  EXPECT_EQ(MapRow(*m.map, m.map->rgbRows, {1, 2, 3, 4, 5, 6}, 2, 0, 0, 6),
            (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(MapRow(*m.map, m.map->greyRows, {9, 200}, 2, 0, 0, 6),
            (std::vector<uint8_t>{9, 9, 9, 200, 200, 200}));
  // Inks inverted, then lowered by black: 255 - 55 = 200, less 200 x 128 / 256.
  EXPECT_EQ(MapRow(*m.map, m.map->cmykRows, {55, 255, 0, 128}, 1, 0, 0, 3),
            (std::vector<uint8_t>{128, 0, 100}));
}

}  // namespace
}  // namespace imaging
