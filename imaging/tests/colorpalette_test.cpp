// The palette set of drawings: palettes of named colours, the current palette, merging a
// palette into one of the same name, and copies.
#include "imaging/colorpalette.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using graphics::MakeRgbColor;

TEST(ColorPalette, AnEqualColourIsNotAddedTwiceWhateverItsIdentityWord) {
  PaletteRecord palette("Walls");
  ASSERT_TRUE(palette.AppendEntry({MakeRgbColor(1, 2, 3), "Plaster"}));
  PaletteEntry same{MakeRgbColor(1, 2, 3), "PLASTER"};
  same.color.idWord = 77;
  EXPECT_FALSE(palette.AddEntryIfNew(same));
  EXPECT_TRUE(palette.AddEntryIfNew({MakeRgbColor(1, 2, 4), "Plaster"}));
  EXPECT_TRUE(palette.AddEntryIfNew({MakeRgbColor(1, 2, 3), "Lime"}));
  EXPECT_EQ(palette.Count(), 3);
  EXPECT_TRUE(palette.HasNamedEntries());
  EXPECT_EQ(palette.Entry(3), nullptr);
}

TEST(ColorPalette, APaletteOfAKnownNameAddsItsNewColoursToThatPalette) {
  CColorPalette set;
  auto master = std::make_unique<PaletteRecord>("Master Palette");
  ASSERT_TRUE(master->AppendEntry({MakeRgbColor(0, 0, 0), "Black"}));
  ASSERT_TRUE(set.AddPalette(std::move(master)));
  ASSERT_TRUE(set.AddPalette(std::make_unique<PaletteRecord>("Other")));
  EXPECT_EQ(set.CurrentPalette(), 1);
  auto imported = std::make_unique<PaletteRecord>("master palette");
  ASSERT_TRUE(imported->AppendEntry({MakeRgbColor(0, 0, 0), "Black"}));
  ASSERT_TRUE(imported->AppendEntry({MakeRgbColor(255, 255, 255), "White"}));
  ASSERT_TRUE(set.AddPalette(std::move(imported)));
  ASSERT_EQ(set.PaletteCount(), 2);
  EXPECT_EQ(set.PaletteAt(0)->Count(), 2);
  EXPECT_EQ(set.PaletteAt(0)->Entry(1)->name, "White");

  CColorPalette copy(set);
  ASSERT_EQ(copy.PaletteCount(), 2);
  EXPECT_EQ(copy.CurrentPalette(), 1);
  EXPECT_NE(copy.PaletteAt(0), set.PaletteAt(0));
  CColorPalette other;
  ASSERT_TRUE(other.AppendPalette(std::make_unique<PaletteRecord>("Gone")));
  ASSERT_TRUE(other.AssignFrom(set));
  EXPECT_EQ(other.PaletteAt(1)->Name(), "Other");
  other.RemovePalette(0);
  EXPECT_EQ(other.PaletteCount(), 1);
}

}  // namespace
}  // namespace imaging
