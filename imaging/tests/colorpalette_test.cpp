// The palette set of drawings: palettes of named colours, the current palette, merging a
// palette into one of the same name, and copies.
#include "imaging/colorpalette.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/module.h"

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
  ASSERT_TRUE(AssignColorPalette(set, other));
  EXPECT_EQ(other.PaletteAt(1)->Name(), "Other");
  other.RemovePalette(0);
  EXPECT_EQ(other.PaletteCount(), 1);
}

// A palette holds 65535 colours at most: a merge whose new colours would take it past that
// is refused whole, the palette left as it was, and one that just fits adds them all.
TEST(ColorPalette, AMergeThatWouldOverfillThePaletteIsRefusedWhole) {
  auto full = std::make_unique<PaletteRecord>("Large");
  for (uint32_t n = 0; n < 65534; ++n) ASSERT_TRUE(AppendRgbEntry(n, *full));
  CColorPalette set;
  ASSERT_TRUE(set.AddPalette(std::move(full)));
  auto incoming = [](std::initializer_list<uint32_t> colours) {
    auto p = std::make_unique<PaletteRecord>("LARGE");
    for (uint32_t c : colours) EXPECT_TRUE(AppendRgbEntry(c, *p));
    return p;
  };
  // One colour the palette has and two it lacks (one of them twice): three would be 65536.
  EXPECT_FALSE(set.AddPalette(incoming({7, 0xFF0000, 0xFF0001, 0xFF0000})));
  ASSERT_EQ(set.PaletteCount(), 1);
  EXPECT_EQ(set.PaletteAt(0)->Count(), 65534);
  // One it has, one it lacks given twice: it ends full.
  EXPECT_TRUE(set.AddPalette(incoming({7, 0xFF0000, 0xFF0000})));
  EXPECT_EQ(set.PaletteAt(0)->Count(), 65535);
  EXPECT_EQ(set.PaletteAt(0)->Entry(65534)->color.value[2], 0xFF);
  // Only colours it has: nothing to add, taken.
  EXPECT_TRUE(set.AddPalette(incoming({1, 2})));
  EXPECT_FALSE(set.AddPalette(incoming({0xFF0002})));
  EXPECT_EQ(set.PaletteAt(0)->Count(), 65535);
}

}  // namespace
}  // namespace imaging

namespace imaging {
namespace {

using graphics::MakeCmykColor;
using graphics::MakeRgbColor;

// A generated palette of three greys, built on request in one record.
PaletteEntry g_generated;
uint16_t ThreeColours() {
  return 3;
}
const PaletteEntry* GreyOf(uint16_t n) {
  g_generated =
      PaletteEntry{MakeRgbColor(uint8_t(n * 100), uint8_t(n * 100), uint8_t(n * 100)), ""};
  return &g_generated;
}

TEST(ColorPalette, AGeneratedPaletteAnswersFromItsCallbacksAndTakesNoChanges) {
  std::unique_ptr<PaletteRecord> generated = NewGeneratedPalette(&ThreeColours, &GreyOf);
  ASSERT_TRUE(generated);
  generated->SetAttributeWord(1, 2);
  EXPECT_TRUE(generated->IsGenerated());
  ASSERT_EQ(generated->Count(), 3);
  EXPECT_EQ(generated->Entry(2)->color.value[0], 200);
  EXPECT_EQ(generated->Entry(3), nullptr);
  EXPECT_FALSE(generated->AppendEntry({MakeRgbColor(1, 1, 1), ""}));
  EXPECT_FALSE(generated->AddEntryIfNew({MakeRgbColor(1, 1, 1), ""}));
  EXPECT_FALSE(generated->SetEntry(0, {MakeRgbColor(1, 1, 1), ""}));
  EXPECT_FALSE(generated->RemoveEntry(0));
  EXPECT_FALSE(SortPalette(true, SORTKEY_RED, 0, 0, 0, *generated));
  EXPECT_EQ(generated->Count(), 3);

  std::unique_ptr<PaletteRecord> copy = CopyPalette(*generated);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsGenerated());
  EXPECT_EQ(copy->Count(), 3);
  EXPECT_EQ(copy->AttributeWord(1), 0);  // a generated copy starts with words 0

  // A stored palette copies its name, colours and words; a generated one merges its colours
  // into a palette of its name.
  std::unique_ptr<PaletteRecord> stored = NewNamedPalette("Walls");
  ASSERT_TRUE(stored->AppendEntry({MakeRgbColor(0, 0, 0), "Soot"}));
  ASSERT_TRUE(stored->AppendEntry({MakeRgbColor(0, 0, 0), ""}));
  stored->SetAttributeWord(1, 2);
  stored->SetSpareWord(9);
  std::unique_ptr<PaletteRecord> storedCopy = CopyPalette(*stored);
  EXPECT_EQ(storedCopy->Name(), "Walls");
  EXPECT_EQ(storedCopy->AttributeWord(1), 2);
  EXPECT_EQ(storedCopy->SpareWord(), 9);
  EXPECT_EQ(storedCopy->Entry(0)->name, "Soot");
  CColorPalette set;
  ASSERT_TRUE(set.AppendPalette(std::move(stored)));
  generated->SetName("walls");
  ASSERT_TRUE(set.AddPalette(std::move(generated)));
  ASSERT_EQ(set.PaletteCount(), 1);
  EXPECT_EQ(set.PaletteAt(0)->Count(), 4);  // the unnamed black was there already
  DestroyPalette(storedCopy);
  EXPECT_FALSE(storedCopy);
}

TEST(ColorPalette, SortingUsesTheKeysInOrderAndKeepsTies) {
  const auto names = [](const PaletteRecord& p) {
    std::string out;
    for (uint32_t n = 0; n < p.Count(); ++n) out += p.Entry(n)->name;
    return out;
  };
  struct Case {
    const char* what;
    bool descending;
    int16_t keys[4];
    const char* order;
  } cases[] = {
      {"red, ties by blue", false, {SORTKEY_RED, SORTKEY_BLUE, 0, 0}, "CEADB"},
      {"red descending, ties by name", true, {SORTKEY_RED, SORTKEY_NAME, 0, 0}, "BDAEC"},
      {"red descending, ties kept", true, {SORTKEY_RED, 0, 0, 0}, "BDACE"},
      {"no keys", false, {0, 0, 0, 0}, "ABCDE"},
      {"unknown key", true, {40, 0, 0, 0}, "ABCDE"},
      {"name descending", true, {SORTKEY_NAME, 0, 0, 0}, "EDCBA"},
      {"black of the cmyk values", false, {SORTKEY_BLACK, SORTKEY_NAME, 0, 0}, "ABDEC"},
  };
  for (const Case& c : cases) {
    PaletteRecord palette("Sort");
    ASSERT_TRUE(palette.AppendEntry({MakeRgbColor(100, 0, 50), "A"}));
    ASSERT_TRUE(palette.AppendEntry({MakeRgbColor(200, 0, 0), "B"}));
    ASSERT_TRUE(palette.AppendEntry({MakeCmykColor(100, 0, 0, 100), "C"}));  // red 0
    ASSERT_TRUE(palette.AppendEntry({MakeRgbColor(150, 9, 9), "D"}));
    ASSERT_TRUE(palette.AppendEntry({MakeRgbColor(0, 0, 255), "e"}));
    palette.MutableEntry(4)->name = "E";
    ASSERT_TRUE(SortPalette(c.descending, c.keys[0], c.keys[1], c.keys[2], c.keys[3], palette));
    EXPECT_EQ(names(palette), c.order) << c.what;
  }
  // The hue difference is a signed 16-bit one; names compare ignoring case.
  EXPECT_GT(CompareColorsByKey(SORTKEY_HUE, {graphics::MakeHlsColor(300, 50, 50), ""},
                               {graphics::MakeHlsColor(10, 50, 50), ""}),
            0);
  EXPECT_EQ(CompareColorsByKey(SORTKEY_NAME, {MakeRgbColor(0, 0, 0), "ink"},
                               {MakeRgbColor(0, 0, 0), "INK"}),
            0);
}

int16_t g_answer = 0;
int g_asked = 0;
uint16_t g_style = 0;
std::string g_text;
int16_t Answer(const char* text, int16_t, uint16_t style, HWND) {
  ++g_asked;
  g_style = style;
  g_text = text;
  return g_answer;
}

TEST(ColorPalette, TheMasterPaletteChangesOnlyThroughANamedCopy) {
  CColorPalette set;
  ASSERT_TRUE(set.AppendPalette(NewNamedPalette("Walls")));
  auto master = NewNamedPalette("Master Palette");
  ASSERT_TRUE(master->AppendEntry({MakeRgbColor(0, 0, 0), "Black"}));
  ASSERT_TRUE(master->AppendEntry({MakeRgbColor(255, 255, 255), "White"}));
  ASSERT_TRUE(set.AppendPalette(std::move(master)));
  ASSERT_TRUE(set.AppendPalette(NewNamedPalette("master palette")));
  EXPECT_EQ(FindMasterPalette(set), 1);  // the first of the name
  // The name in any case is the master palette's, as a merge of palettes takes it.
  EXPECT_TRUE(IsMasterPalette(1, set));
  EXPECT_TRUE(IsMasterPalette(2, set));
  EXPECT_FALSE(IsMasterPalette(0, set));
  CColorPalette other;
  ASSERT_TRUE(other.AppendPalette(NewNamedPalette("Master Palettes")));
  ASSERT_TRUE(other.AppendPalette(NewNamedPalette("MASTER PALETTE")));
  EXPECT_FALSE(IsMasterPalette(0, other));
  EXPECT_EQ(FindMasterPalette(other), 1);
  set.SetCurrentPalette(1);
  EXPECT_TRUE(IsMasterPalette(-1, set));
  EXPECT_FALSE(IsMasterPalette(7, set));

  const HINSTANCE module = foundation::GetMessageModule();
  foundation::SetMessageModule(platform_ThisModule());
  foundation::Upcalls calls;
  calls.messageBox = Answer;
  foundation::CScopedUpcalls scoped(calls);
  int named = 0;
  const PaletteNameProc askName = [&] {
    ++named;
    return std::string("Copy of Master");
  };
  struct Case {
    int16_t answer;
    PaletteNameProc ask;
    int16_t made;
    int named;
  } cases[] = {
      {IDNO, askName, 0, 0}, {IDYES, [] { return std::string(); }, 0, 0}, {IDYES, askName, 1, 1}};
  for (const Case& c : cases) {
    g_answer = c.answer;
    g_asked = 0;
    named = 0;
    EXPECT_EQ(CopyMasterPalette(-1, set, 0, c.ask), c.made);
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(named, c.named);
  }
  EXPECT_EQ(g_style, MB_YESNO | MB_ICONEXCLAMATION);
  EXPECT_EQ(g_text.rfind("Changing the master palette requires creating a copy", 0), 0u) << g_text;
  ASSERT_EQ(set.PaletteCount(), 4);
  EXPECT_EQ(set.CurrentPalette(), 3);
  const PaletteRecord& copy = *set.PaletteAt(3);
  EXPECT_EQ(copy.Name(), "Copy of Master");
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Entry(1)->name, "White");
  EXPECT_EQ(set.PaletteAt(1)->Count(), 2);  // the master itself is unchanged
  // No such palette: nothing is asked.
  g_asked = 0;
  EXPECT_EQ(CopyMasterPalette(9, set, 0, askName), 0);
  EXPECT_EQ(g_asked, 0);
  foundation::SetMessageModule(module);
}

// The spot library beside the tests has six colours in its first palette and four in its
// second, numbered there in reverse.
TEST(ColorPalette, TheSpotPalettesListTheLibrarysColours) {
  RefreshSpotPalettes();
  const PaletteRecord* second = GetSpotPalette(0);
  const PaletteRecord* first = GetSpotPalette(1);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(SpotPaletteHasColors());
  ASSERT_EQ(second->Count(), 4);
  ASSERT_EQ(first->Count(), 6);
  const graphics::ColorSpec c = second->Entry(0)->color;
  EXPECT_EQ(c.Model(), graphics::COLORMODEL_SPOT2);
  EXPECT_EQ(graphics::GetSpotValue(c).index, 3);
  EXPECT_EQ(graphics::GetSpotValue(c).tint, 100);
  EXPECT_EQ(graphics::GetSpotValue(first->Entry(5)->color).index, 5);
  EXPECT_EQ(first->Entry(5)->color.Model(), graphics::COLORMODEL_SPOT);
  EXPECT_EQ(first->Entry(6), nullptr);
  // Without the library both are empty.
  graphics::SpotColorLibrary none;
  graphics::SetSpotColorLibrary(&none);
  RefreshSpotPalettes();
  EXPECT_EQ(GetSpotPalette(0)->Count(), 0);
  EXPECT_FALSE(SpotPaletteHasColors());
  graphics::SetSpotColorLibrary(nullptr);
  RefreshSpotPalettes();
}

}  // namespace
}  // namespace imaging
