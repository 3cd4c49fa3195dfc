#include "chrome/displaycolors.h"

#include <gtest/gtest.h>

#include "dialoglib/controlclass.h"
#include "platform/testkit/testkit.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

TEST(ColorCubePalette, HoldsTheCubeAndTheGreySteps) {
  HPALETTE palette = chrome::CreateColorCubePalette();
  ASSERT_NE(palette, 0);
  PALETTEENTRY e[chrome::kCubePaletteEntries + 1] = {};
  ASSERT_EQ(GetPaletteEntries(palette, 0, chrome::kCubePaletteEntries + 1, e),
            UINT(chrome::kCubePaletteEntries));
  struct Case {
    int index;
    uint8_t r, g, b;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {43, 64, 64, 64},
      {215, 255, 255, 255},
      {216, 16, 16, 16},
      {222, 120, 120, 120},
      {235, 248, 248, 248},
      {86, 128, 128, 128},
      // r outermost, b innermost: 36 x 1 + 6 x 2 + 3
      {51, 64, 128, 160},
      {5, 0, 0, 255},
      {180, 255, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(e[c.index].peRed, c.r);
    EXPECT_EQ(e[c.index].peGreen, c.g);
    EXPECT_EQ(e[c.index].peBlue, c.b);
  }
  // Every entry was written: no entry but 0 is black, and all flags are 0.
  for (int i = 0; i < chrome::kCubePaletteEntries; ++i) {
    EXPECT_EQ(e[i].peFlags, 0) << i;
    if (i > 0) {
      EXPECT_NE(e[i].peRed + e[i].peGreen + e[i].peBlue, 0) << i;
    }
  }
  DeleteObject(palette);
}

// Scheme 0's greys are what the display shows nearest to the fixed greys, the
// dark one chosen by the display's depth.
TEST(ControlColorSchemes, FixedGreysFollowTheDisplayDepth) {
  struct Case {
    int bpp;
    COLORREF darkWanted;
  };
  for (const Case& c : {Case{4, RGB(0x55, 0x55, 0x55)}, Case{32, RGB(0x80, 0x80, 0x80)}}) {
    SCOPED_TRACE(c.bpp);
    {
      testkit::CScopedDisplayDepth depth(c.bpp);
      chrome::CreateProgramColorSchemes();
      HDC screen = GetDC(0);
      const COLORREF dark = GetNearestColor(screen, c.darkWanted);
      const COLORREF light = GetNearestColor(screen, RGB(0xC0, 0xC0, 0xC0));
      ReleaseDC(0, screen);
      const quilmar::ControlColorScheme* s = quilmar::LookupWithDefault(0);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->color[1], dark);
      EXPECT_EQ(s->color[7], dark);
      EXPECT_EQ(s->color[13], dark);
      EXPECT_EQ(s->color[6], light);
      EXPECT_EQ(s->color[12], light);
      EXPECT_EQ(s->color[2], RGB(255, 255, 0));
      EXPECT_EQ(s->color[15], RGB(255, 0, 0));
      // Scheme 1 reads the system's colours; an unknown id answers scheme 0.
      const quilmar::ControlColorScheme* system = quilmar::LookupWithDefault(1);
      ASSERT_NE(system, nullptr);
      EXPECT_EQ(system->color[6], GetSysColor(COLOR_BTNFACE));
      EXPECT_EQ(system->color[14], GetSysColor(COLOR_WINDOWFRAME));
      EXPECT_EQ(quilmar::LookupWithDefault(77), s);
    }
    // The tests after this one find the schemes of the display as it is.
    chrome::CreateProgramColorSchemes();
  }
}

}  // namespace
