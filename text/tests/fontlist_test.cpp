// The font list (its order, the lookup by name and family, the codes of the font kinds), the
// faces of the enumeration, the recall list with its menu, and the export font names and
// palettes.
#include "text/fontlist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "foundation/measuresettings.h"
#include "platform/testkit/testkit.h"
#include "text/tests/textfixture.h"
#include "text/textattrs.h"
#include "win/user.h"

namespace text::test {
namespace {

class FontListTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    DestroyFontList();
    ResetTextAttributeContexts();
  }
  void TearDown() override {
    FontRecallList().SetMenu(0);
    FontRecallList().Clear();
    DestroyFontList();
    ResetTextAttributeContexts();
    TextBlockTest::TearDown();
  }
  // An enumerated face of the name with metrics of the font-kind flags.
  static void Enumerate(const char* name, uint8_t flags) {
    graphics::FontDescription face;
    std::strncpy(face.record.faceName, name, sizeof face.record.faceName - 1);
    graphics::FontMetrics metrics;
    metrics.flags = flags;
    metrics.charSet = 0;
    EXPECT_EQ(AddEnumeratedFont(&face, &metrics, 0, 0), 1);
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : FontList()) names.push_back(entry->face.faceName);
    return names;
  }
};

// The font kinds give the family and display codes, a face a drawing brought displays 4, and
// the list keeps the order of a sorted list box (case ignored).
TEST_F(FontListTest, TheCodesOfTheFontKindsAndTheSortedOrder) {
  const struct {
    uint8_t flags;
    int16_t family;
    int16_t display;
  } cases[] = {{0x20, 1, 2}, {0x80, 2, 1}, {0x40, 4, 3},
               {0x10, 3, 0}, {0x00, 0, 0}, {0x20 | 0x80, 1, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(FamilyCodeOf(c.flags), c.family) << int(c.flags);
    FontListEntry entry;
    entry.metrics.flags = c.flags;
    EXPECT_EQ(DisplayCodeOf(entry), c.display) << int(c.flags);
    entry.added = 1;
    EXPECT_EQ(DisplayCodeOf(entry), 4);
  }
  Enumerate("times", 0x20);
  Enumerate("Arial", 0x20);
  Enumerate("Courier", 0x10);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Arial", "Courier", "times"}));
  EXPECT_EQ(FontItemText(*FontList()[1]), "Courier,0");
  // A drawing's face is measured and added at its place.
  const int32_t at = AddFontToList(textengine::test::FaceRecord("Liberation Sans", 2400));
  EXPECT_EQ(at, 2);
  ASSERT_NE(GetFontListEntry(at), nullptr);
  EXPECT_EQ(GetFontListEntry(at)->added, 1);
  EXPECT_EQ(GetFontListEntry(-1), nullptr);
  EXPECT_EQ(GetFontListEntry(4), nullptr);
}

// One name in two families: family 0 finds the first, the second's family the second; a name
// only in another family gives its last place; an unknown name -1, or its new place when it
// may be added.
TEST_F(FontListTest, FacesAreFoundByNameAndFamily) {
  Enumerate("Face", 0x20);  // family 1, display 2
  Enumerate("Face", 0x10);  // family 3, display 0: sorted first
  Enumerate("Face", 0x40);  // family 4, display 3
  ASSERT_EQ(FontList().size(), 3u);
  EXPECT_EQ(FindFontIndex("Face", 0), 0);
  EXPECT_EQ(FindFontIndex("Face", 1), 1);
  EXPECT_EQ(FindFontIndex("Face", 4), 2);
  EXPECT_EQ(FindFontIndex("Face", 2), 2);
  EXPECT_EQ(FindFontIndex("face", 0), -1);
  EXPECT_EQ(FindFontIndex("Other", 0), -1);
  const graphics::FontRecord other = textengine::test::FaceRecord("Other", 2400);
  EXPECT_EQ(FindFontIndex("Other", 0, true, &other), 3);
  EXPECT_EQ(FontList().size(), 4u);
}

// The faces the enumeration lists are the installed fonts' families (fc-list's names).
TEST_F(FontListTest, TheEnumeratedFacesAreTheInstalledFonts) {
  EnumerateProgramFonts();
  std::set<std::string> listed;
  for (const auto& entry : FontList()) listed.insert(entry->face.faceName);
  std::set<std::string> installed;
  FILE* pipe = popen("fc-list : family", "r");
  ASSERT_NE(pipe, nullptr);
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    // A face may go by several family names, comma-separated.
    std::string families(line);
    families = families.substr(0, families.find('\n'));
    for (size_t at = 0; at <= families.size();) {
      size_t comma = families.find(',', at);
      if (comma == std::string::npos) comma = families.size();
      if (comma > at) installed.insert(families.substr(at, std::min<size_t>(comma - at, 31)));
      at = comma + 1;
    }
  }
  pclose(pipe);
  ASSERT_FALSE(installed.empty());
  for (const std::string& name : listed) EXPECT_TRUE(installed.count(name)) << name;
  EXPECT_TRUE(listed.count("Liberation Sans"));
  // Made again from a context, the list keeps the faces drawings brought.
  const int32_t added = AddFontToList(textengine::test::FaceRecord("Brought Face", 2400));
  ASSERT_GE(added, 0);
  const size_t before = FontList().size();
  graphics::CRenderContext context;
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  ASSERT_TRUE(context.InitFromDC(screen));
  RefillFontList(&context);
  context.InitWithoutDevice();
  DeleteDC(screen);
  EXPECT_EQ(FontList().size(), before);
  EXPECT_GE(FindFontIndex("Brought Face", 0), 0);
}

// Recalling the same face and size twice keeps one entry, at the tail; the menu holds one
// item per entry under the ids from 3328.
TEST_F(FontListTest, RecallEntriesAreOneFontOnlyForTheSameFaceAndSize) {
  const FontRecallEntry arial{0, "Arial", 0, 2823};
  const struct {
    FontRecallEntry other;
    bool same;
  } cases[] = {
      {{3, "Arial", 2, 2823}, true},  // the face index and family do not count
      {{0, "Arial", 0, 3528}, false},
      {{0, "arial", 0, 2823}, false},
      {{0, "Arial ", 0, 2823}, false},
  };
  EXPECT_TRUE(CompareRecallEntry(arial, arial));
  for (const auto& c : cases) EXPECT_EQ(CompareRecallEntry(arial, c.other), c.same) << c.other.name;
}

TEST_F(FontListTest, TheRecallListKeepsEachFaceAndSizeOnce) {
  Enumerate("Arial", 0x20);
  Enumerate("Courier", 0x10);
  HMENU menu = CreatePopupMenu();
  ASSERT_NE(menu, 0);
  CFontRecallList& list = FontRecallList();
  list.SetMenu(menu);
  AddRecentFont(0, 2400, list);
  AddRecentFont(1, 2400, list);
  AddRecentFont(0, 2400, list);
  ASSERT_EQ(list.Entries().size(), 2u);
  EXPECT_EQ(list.Entries()[0].name, "Courier");
  EXPECT_EQ(list.Entries()[1].name, "Arial");
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), 3328u);
  EXPECT_EQ(GetMenuItemID(menu, 1), 3329u);
  char text[64] = {};
  GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text).rfind("Arial \x08", 0), 0u) << text;
  for (int32_t size = 1000; size < 1000 + int32_t(kFontRecallCount) + 2; ++size)
    AddRecentFont(1, size, list);
  EXPECT_EQ(list.Entries().size(), kFontRecallCount);
  EXPECT_EQ(list.Entries().back().size, 1000 + int32_t(kFontRecallCount) + 1);
  // Recalling sets the face and size.
  EXPECT_TRUE(RecallFont(list, 0));
  EXPECT_EQ(CharAttrContext().face, 1);
  EXPECT_EQ(CharAttrContext().size,
            list.Entries()[0].size < kMinTextSize ? kMinTextSize : list.Entries()[0].size);
  list.SetMenu(0);
  DestroyMenu(menu);
}

// Joined to the font list state, the recall list finds its faces again after the list
// changed and drops the entries whose face went; a change of the units makes its menu again.
TEST_F(FontListTest, TheRecallListFollowsTheFontListAndTheUnits) {
  Enumerate("Arial", 0x20);
  Enumerate("Courier", 0x10);
  Enumerate("Times", 0x20);
  HMENU menu = CreatePopupMenu();
  ASSERT_NE(menu, 0);
  CFontRecallList& list = FontRecallList();
  list.SetMenu(menu);
  for (int16_t face = 0; face < 3; ++face) AddRecentFont(face, 2400, list);
  list.Listen(true);
  ASSERT_EQ(list.Entries().size(), 3u);
  // The list made again (in one batch, as a new target printer's faces come) without Arial:
  // Courier and Times move up a place.
  {
    const auto batch = FontListState().BeginBatch();
    DestroyFontList();
    Enumerate("Courier", 0x10);
    Enumerate("Times", 0x20);
    FontListState().NotifyChange(nullptr);
    FontListState().EndBatch(batch, nullptr);
  }
  ASSERT_EQ(list.Entries().size(), 2u);
  EXPECT_EQ(list.Entries()[0].name, "Courier");
  EXPECT_EQ(list.Entries()[0].face, 0);
  EXPECT_EQ(list.Entries()[1].name, "Times");
  EXPECT_EQ(list.Entries()[1].face, 1);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  AppendMenu(menu, MF_STRING, 1, "stale");
  foundation::CInheritedSettings::RootUnitsSettings().notifier.NotifyChange(nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  // Left, it follows nothing.
  list.Listen(false);
  DestroyFontList();
  FontListState().NotifyChange(nullptr);
  EXPECT_EQ(list.Entries().size(), 2u);
  list.SetMenu(0);
  DestroyMenu(menu);
}

// Export names: the class prefix, the face, one weight word and the italic word; at most 255
// names, each once; the palette's slot 0 is white.
TEST_F(FontListTest, ExportFontNamesAndPalettes) {
  ExportFontTable table;
  ExportTextAttributes arial;
  arial.face = "Arial";
  arial.weight = 700;
  arial.italic = true;
  arial.familyClass = 2;
  EXPECT_EQ(BuildExportFontName(arial, table), "SWISS:[Arial] BOLD ITALIC");
  const struct {
    int16_t weight;
    int16_t familyClass;
    const char* name;
  } cases[] = {{450, 1, "ROMAN:[Face]"},
               {99, 0, "[Face]"},
               {950, 3, "MODERN:[Face] ULTRA-BOLD"},
               {250, 4, "SCRIPT:[Face] EXTRA-LIGHT"},
               {550, 5, "ORNAM:[Face] MEDIUM"},
               {150, 9, "[Face] ULTRA-LIGHT"}};
  for (const auto& c : cases) {
    ExportTextAttributes face;
    face.face = "Face";
    face.weight = c.weight;
    face.familyClass = c.familyClass;
    EXPECT_EQ(BuildExportFontName(face, table), c.name);
  }
  EXPECT_EQ(table.names.size(), 7u);
  EXPECT_FALSE(AddExportFontName("SWISS:[Arial] BOLD ITALIC", table));
  for (int i = 0; table.names.size() < kMaxExportFontNames; ++i)
    EXPECT_TRUE(AddExportFontName("F" + std::to_string(i), table));
  EXPECT_FALSE(AddExportFontName("one more", table));
  EXPECT_EQ(table.names.size(), 255u);
  FreeExportFontNames(table);
  EXPECT_TRUE(table.names.empty());

  const graphics::ColorSpec colours[] = {
      graphics::MakeRgbColor(10, 20, 30), graphics::MakeRgbColor(40, 50, 60),
      graphics::MakeRgbColor(10, 20, 30), graphics::MakeRgbColor(70, 80, 90)};
  for (const graphics::ColorSpec& c : colours) AddExportColor(&c, table);
  ASSERT_EQ(table.colors.size(), 3u);
  EXPECT_EQ(table.colors[0].count, 2u);
  const std::vector<ExportPaletteSlot> palette = BuildExportPalette(table);
  ASSERT_EQ(palette.size(), 4u);
  EXPECT_EQ(palette[0].words[0], 255);
  EXPECT_EQ(palette[0].words[2], 255);
  EXPECT_EQ(palette[0].words[4], 255);
  EXPECT_EQ(palette[1].words[0], 10);
  EXPECT_EQ(palette[3].words[4], 90);
  EXPECT_TRUE(table.colors.empty());
}

}  // namespace
}  // namespace text::test
