/*
 * Checks what the engine builds when its first user arrives and drops when its last one leaves:
 * the memory context, stock font records, settings, the list of excluded drivers, the palette and
 * the screen's capabilities. The tests share one engine, read through Engine(), so each pairs its
 * AddEngineUser calls with releases to let the next start it afresh. Settings and display depth go
 * in before the first AddEngineUser, since a running engine has already read them. The last two
 * tests call the palette and capability builders directly.
 */
#include "graphics/engine.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/dcstate.h"
#include "graphics/ditherbrush.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using test::CScopedEngineSetting;
using test::SetEngineSetting;

TEST(Engine, RunsWhileAnyUserRemains) {
  AddEngineUser();
  AddEngineUser();
  // Two users less one leaves a count of 1, so everything made at the start must still be there.
  ReleaseEngineUser();
  EXPECT_EQ(Engine().userCount, 1);
  EXPECT_NE(Engine().memoryDC, 0);
  EXPECT_NE(Engine().memoryDCState, nullptr);
  EXPECT_EQ(Engine().defaultFontRecord, &Engine().stockFonts[STOCKFONT_SYSTEM]);
  EXPECT_EQ(Engine().defaultColors[DEFCOLOR_DARKGREY].value[0], 64);
  EXPECT_NE(StockBlackLine(), nullptr);
  ReleaseEngineUser();
  EXPECT_EQ(Engine().userCount, 0);
  EXPECT_EQ(Engine().memoryDC, 0);
  EXPECT_EQ(Engine().fullRegion, 0);
  // The stock line goes with the last user, so a pointer to it must not be kept past that release.
  EXPECT_EQ(StockBlackLine(), nullptr);
  ReleaseEngineUser();  // one release too many changes nothing
  EXPECT_EQ(Engine().userCount, 0);
  AddEngineUser();  // and the engine starts again
  EXPECT_NE(Engine().memoryDC, 0);
  ReleaseEngineUser();
}

TEST(Engine, StockFontRecordsComeFromTheStockFonts) {
  AddEngineUser();
  LOGFONT lf{};
  ASSERT_GT(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), 0);
  const FontRecord& r = Engine().stockFonts[STOCKFONT_SYSTEM];
  EXPECT_EQ(int32_t(r.height), lf.lfHeight);
  EXPECT_STREQ(r.faceName, lf.lfFaceName);
  EXPECT_EQ(int16_t(r.fontClass), 0);
  // A nonzero angle is planted so that the reset to 0 shows. The engine is already running here,
  // so it is the second AddEngineUser that puts it back, and the count of 2 needs both releases
  // below.
  Engine().stockFonts[STOCKFONT_ANSI_VAR].angle = 900;
  AddEngineUser();  // every call puts the angles back
  EXPECT_EQ(int16_t(Engine().stockFonts[STOCKFONT_ANSI_VAR].angle), 0);
  ReleaseEngineUser();
  ReleaseEngineUser();
}

TEST(Engine, PostScriptExclusionListIgnoresCase) {
  // The comma parts two names, and each is compared whole: "ab" matches neither "A" nor "b".
  CScopedEngineSetting excluded("PSExcludeDrivers", "A,b");
  AddEngineUser();
  const struct {
    const char* driver;
    bool excluded;
  } cases[] = {{"a", true}, {"B", true}, {"A", true}, {"c", false}, {"ab", false}, {"", false}};
  for (auto c : cases) EXPECT_EQ(IsExcludedPostScriptDriver(c.driver), c.excluded) << c.driver;
  EXPECT_FALSE(IsExcludedPostScriptDriver(nullptr));
  ReleaseEngineUser();

  // Scoped settings end in reverse order: this one brings back "A,b", then the first restores what
  // was there before the test.
  CScopedEngineSetting none("PSExcludeDrivers", "");
  AddEngineUser();
  // An empty value gives a list of no names, not a list holding one empty name, which would make
  // the empty driver name below match.
  EXPECT_TRUE(Engine().psExcludeList.empty());
  EXPECT_FALSE(IsExcludedPostScriptDriver(""));
  ReleaseEngineUser();
}

TEST(Engine, SettingsAndTheirBadValues) {
  const struct {
    const char* key;
    const char* value;
    // The pointer to member lets one loop check a different field in each row. Resolutions of -20
    // and 0 are both replaced by 300.
    int16_t EngineSettings::*field;
    int16_t expected;
  } cases[] = {
      {"MetafileResolution", "600", &EngineSettings::metafileResolution, 600},
      {"MetafileResolution", "-20", &EngineSettings::metafileResolution, 300},
      {"MetafileResolution", "0", &EngineSettings::metafileResolution, 300},
      {"WMFGradientRes", "40", &EngineSettings::wmfGradientRes, 40},
      {"EnablePSAdapt", "0", &EngineSettings::enablePSAdapt, 0},
      {"ForceXISClipping", "1", &EngineSettings::forceXISClipping, 1},
      {"AllowVerticalScans", "", &EngineSettings::allowVerticalScans, 0},
  };
  for (auto c : cases) {
    SetEngineSetting(c.key, c.value);
    AddEngineUser();
    EXPECT_EQ(Engine().settings.*c.field, c.expected) << c.key << "=" << c.value;
    ReleaseEngineUser();
    // A null value deletes the key, so the next row and the check of the defaults below start
    // without it.
    SetEngineSetting(c.key, nullptr);
  }
  AddEngineUser();
  EXPECT_EQ(Engine().settings.pclBorderTextAsCurves, 1);
  EXPECT_EQ(Engine().defaultFace, "Arial");
  ReleaseEngineUser();
}

TEST(Engine, DefaultFontTakesTheScreensCharacterSet) {
  CScopedEngineSetting font("DefaultFont", "Courier New");
  AddEngineUser();
  EXPECT_EQ(Engine().defaultFace, "Courier New");
  ReleaseEngineUser();
  // A name longer than the key allows is cut to 80 characters, never overrun.
  CScopedEngineSetting longName("DefaultFont", std::string(200, 'x').c_str());
  AddEngineUser();
  EXPECT_LE(Engine().defaultFace.size(), 80u);
  ReleaseEngineUser();
}

TEST(Engine, PaletteDisplayGetsTheEnginePalette) {
  testkit::CScopedDisplayDepth depth(8);
  AddEngineUser();
  // 8 bits give 256 entries; less the 20 reserved ones, 236 are left for the engine's palette.
  EXPECT_EQ(int16_t(Engine().screenCaps.sizePalette), 256);
  EXPECT_EQ(int16_t(Engine().screenCaps.numReserved), 20);
  ASSERT_NE(Engine().enginePalette, 0);
  EXPECT_EQ(GetPaletteEntries(Engine().enginePalette, 0, 0, nullptr), 236);
  PALETTEENTRY e[236];
  ASSERT_EQ(GetPaletteEntries(Engine().enginePalette, 0, 236, e), 236);
  EXPECT_EQ(e[43].peRed, 64);
  EXPECT_EQ(e[215].peBlue, 255);
  EXPECT_EQ(e[216].peGreen, 0x10);
  EXPECT_EQ(e[235].peRed, 0xF8);
  // Palette and index lookup must agree entry by entry, or a colour chosen by index would show as
  // another.
  for (int i = 0; i < 236; ++i)
    EXPECT_EQ(RGB(e[i].peRed, e[i].peGreen, e[i].peBlue), PaletteIndexToColor(uint16_t(i))) << i;
  ReleaseEngineUser();
  EXPECT_EQ(Engine().enginePalette, 0);

  // The display still has 8 bits, so the setting alone keeps the palette from being made.
  CScopedEngineSetting noPalette("EnableSweepingPalette", "0");
  AddEngineUser();
  EXPECT_EQ(Engine().enginePalette, 0);
  ReleaseEngineUser();
}

TEST(Engine, TrueColourDisplayHasNoEnginePalette) {
  testkit::CScopedDisplayDepth depth(32);
  AddEngineUser();
  EXPECT_EQ(Engine().enginePalette, 0);
  EXPECT_FALSE(HasDevCap(Engine().screenCaps, DEVCAPS_PALETTE));
  // The whole byte is compared, so a flag gained or lost in it fails the test.
  EXPECT_EQ(Engine().screenCaps.flags[0], 0xD9);
  EXPECT_TRUE(HasDevCap(Engine().screenCaps, DEVCAPS_RASTER));
  ReleaseEngineUser();
}

TEST(EnginePalette, NeedsTwoHundredThirtySixEntries) {
  const struct {
    int32_t size;
    bool made;
  } cases[] = {{236, true}, {256, true}, {235, false}, {200, false}, {0, false}, {-4, false}};
  // Sizes below 236 give no palette; larger ones give as many entries as asked for, 256 for 256.
  // The caller owns the handle and deletes it.
  for (auto c : cases) {
    HPALETTE p = CreateEnginePalette(c.size);
    EXPECT_EQ(p != 0, c.made) << c.size;
    if (p) {
      EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), c.size);
      DeleteObject(p);
    }
  }
}

TEST(DeviceCaps, MetafilesAreDescribedNotAsked) {
  const struct {
    const char* resolution;
    // A horzSize of -1 means the width is not checked. At 4000 dots an inch, 32000 dots are 8
    // inches, or 203 mm; at 300, 3200 dots are about 10.7 inches, which at 4000 would be some
    // 42667 dots, too many for an int16_t.
    int16_t horzSize, horzRes, vertRes;
  } cases[] = {{"300", -1, 3200, 2400}, {"4000", 203, 32000, 24000}};
  for (auto c : cases) {
    CScopedEngineSetting resolution("MetafileResolution", c.resolution);
    AddEngineUser();
    DeviceCapsBlock b;
    // The device context is 0: the block has to come from the technology and the resolution
    // setting alone.
    BuildDeviceCaps(0, DT_METAFILE, b);
    if (c.horzSize > 0) {
      EXPECT_EQ(int16_t(b.horzSize), c.horzSize);
    }
    EXPECT_EQ(int16_t(b.horzRes), c.horzRes) << c.resolution;
    EXPECT_EQ(int16_t(b.vertRes), c.vertRes) << c.resolution;
    EXPECT_EQ(int16_t(b.logPixelsX), Engine().settings.metafileResolution);
    EXPECT_TRUE(HasDevCap(b, DEVCAPS_METAFILE));
    EXPECT_TRUE(HasDevCap(b, DEVCAPS_RASTER));
    EXPECT_FALSE(HasDevCap(b, DEVCAPS_PROBED));
    EXPECT_TRUE(HasDevCap(b, DEVCAPS_TYPE1_TEXT));
    EXPECT_EQ(b.flags[0], 0);
    ReleaseEngineUser();
  }
}

}  // namespace
}  // namespace graphics
