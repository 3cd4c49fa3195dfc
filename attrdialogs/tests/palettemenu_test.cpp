// The palette commands' menu: which palettes it lists, its checks, and the commands that change
// the program's palettes.
#include "attrdialogs/palettemenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdialogs/upcalls.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "imaging/colorpalette.h"
#include "platform/module.h"

namespace attrdialogs {
namespace {

// A set of n palettes named "P0", "P1", ... with the current one given.
void MakeSet(imaging::CColorPalette& set, int n, int current) {
  // Starting from an empty set makes palette i the one named "P" + i, which the callers rely on
  // when they compare names with indices.
  set.RemoveAllPalettes();
  for (int i = 0; i < n; ++i) {
    auto palette = imaging::NewNamedPalette("P" + std::to_string(i));
    // A failed ASSERT returns from this helper alone; the calling test runs on with a shorter set.
    ASSERT_TRUE(set.AppendPalette(std::move(palette)));
  }
  set.SetCurrentPalette(uint16_t(current));
}

// The ids and texts of the menu's items, submenus left out.
std::vector<std::pair<UINT, std::string>> Items(HMENU menu) {
  std::vector<std::pair<UINT, std::string>> out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // GetMenuItemID gives -1 for an item that opens a submenu and 0 for a separator.
    if (id == UINT(-1) || id == 0) continue;
    char text[64] = "";
    GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    out.emplace_back(id, text);
  }
  return out;
}

// Every test gets a freshly loaded menu and its own palette set. The message module found at the
// start is put back at the end, so tests elsewhere keep theirs.
class PaletteMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_module = foundation::GetMessageModule();
    foundation::SetMessageModule(platform_ThisModule());
    m_menu = LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(kPaletteMenu));
    ASSERT_TRUE(m_menu);
  }
  void TearDown() override {
    DestroyMenu(m_menu);
    foundation::SetMessageModule(m_module);
  }
  // Looked up from m_menu at each call, so a test that reloads the menu gets the new popup. It
  // belongs to m_menu and goes with it in DestroyMenu.
  HMENU Popup() const { return GetSubMenu(m_menu, 0); }
  // MF_BYCOMMAND also searches submenus, so the outer menu will do. An id that is not in the menu
  // gives -1, with all bits set, and so reads as checked.
  bool Checked(UINT id) const { return (GetMenuState(m_menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  HINSTANCE m_module = 0;
  HMENU m_menu = 0;
  imaging::CColorPalette m_set;
};

TEST_F(PaletteMenuTest, ListsTenPalettesAroundTheCurrentOneAndMorePalettesOnlyWhenSomeAreLeftOut) {
  // The expected first palette is five before the current one, held between 0 and count - 10. For
  // 22 of 25 that is 17, lowered to 15; for 3 of 25 it is 0. For 232 of 240 it is 227, whose ids
  // start at 7189 + 227 = 7416, so 8 of the ten fit up to 7423.
  const struct {
    int count, current;
    int first, listed;
    bool more;
  } cases[] = {{25, 22, 15, 10, true},
               {4, 2, 0, 4, false},
               {25, 3, 0, 10, true},
               // Palettes past 234 have no id of their own: only More palettes reaches them.
               {250, 245, 240, 0, true},
               {240, 232, 227, 8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.current);
    // A reloaded menu for each case keeps the items of the case before out of the count.
    DestroyMenu(m_menu);
    m_menu = LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(kPaletteMenu));
    MakeSet(m_set, c.count, c.current);
    EXPECT_EQ(BuildPaletteMenu(Popup(), kPaletteCommandGroup, m_set), c.first);
    std::vector<std::pair<UINT, std::string>> palettes;
    bool more = false;
    for (const auto& [id, text] : Items(Popup())) {
      if (id >= 7189) palettes.emplace_back(id, text);
      if (id == 7188) more = true;
    }
    ASSERT_EQ(int(palettes.size()), c.listed);
    for (int k = 0; k < c.listed; ++k) {
      EXPECT_EQ(palettes[size_t(k)].first, UINT(7189 + c.first + k));
      EXPECT_EQ(palettes[size_t(k)].second, "P" + std::to_string(c.first + k));
      EXPECT_LE(palettes[size_t(k)].first, 7423u);
    }
    EXPECT_EQ(more, c.more);
  }
}

TEST_F(PaletteMenuTest, ASortItemChecksOnlyItselfAndSortsTheCurrentPalette) {
  MakeSet(m_set, 2, 1);
  imaging::PaletteRecord& palette = *m_set.PaletteAt(1);
  // The names are out of order, and the first of them is also the last in the alphabet, so an
  // ascending sort has to move it and a descending one has to bring it back.
  for (const char* name : {"teal", "Amber", "moss"}) {
    imaging::PaletteEntry entry;
    entry.name = name;
    ASSERT_TRUE(palette.AppendEntry(entry));
  }
  CPaletteCommands commands;
  // No sorting leaves the order as it is.
  EXPECT_EQ(commands.Run(PALCMD_SORT_NONE, m_set), 1);
  EXPECT_EQ(palette.Entry(0)->name, "teal");
  EXPECT_EQ(commands.Run(PALCMD_SORT_NAMES, m_set), 1);
  EXPECT_EQ(commands.sortKey, 1);
  EXPECT_EQ(palette.Entry(0)->name, "Amber");
  EXPECT_EQ(palette.Entry(2)->name, "teal");
  // The menu is built before PrepareMenu because the palette items checked below, 7189 and 7190,
  // are put in by the build.
  BuildPaletteMenu(Popup(), kPaletteCommandGroup, m_set);
  commands.PrepareMenu(Popup(), kPaletteCommandGroup, m_set);
  for (UINT id = 7170; id <= 7181; ++id) EXPECT_EQ(Checked(id), id == 7181) << id;
  EXPECT_TRUE(Checked(7182));  // ascending
  EXPECT_TRUE(Checked(7190));  // the current palette, P1
  EXPECT_FALSE(Checked(7189));
  EXPECT_FALSE(Checked(7184));  // names not shown
  // No palette control: nothing to delete.
  EXPECT_TRUE(GetMenuState(m_menu, 7169, MF_BYCOMMAND) & MF_GRAYED);
  // The direction command sorts again at once by the key chosen before; no second sort command is
  // needed for teal to come first.
  EXPECT_EQ(commands.Run(PALCMD_DESCENDING, m_set), 1);
  EXPECT_EQ(palette.Entry(0)->name, "teal");
  // Choosing a palette by its item makes it current; one beyond the set does nothing.
  EXPECT_EQ(commands.Run(PALCMD_FIRST_PALETTE, m_set), 1);
  EXPECT_EQ(m_set.CurrentPalette(), 0);
  // The set has two palettes, so index 7 is out of range. Run still returns 1: its result does not
  // tell whether anything changed.
  EXPECT_EQ(commands.Run(PALCMD_FIRST_PALETTE + 7, m_set), 1);
  EXPECT_EQ(m_set.CurrentPalette(), 0);
}

// The replacement functions below are free functions, so what they record is kept in globals,
// which the test resets before its first command.
std::vector<std::string> g_asked;
int16_t AnswerNo(const char* text, int16_t, uint16_t, HWND) {
  g_asked.emplace_back(text ? text : "");
  return IDNO;
}
int g_pickerRuns = 0;
int16_t PickRed(graphics::ColorSpec& color, std::string&, int16_t mode, HWND) {
  ++g_pickerRuns;
  EXPECT_EQ(mode, 0);
  color = graphics::ColorSpec{};
  color.value[0] = 255;
  return 1;
}

TEST_F(PaletteMenuTest, AddColorOnTheMasterPaletteAsksForACopyAndNoAddsNothing) {
  m_set.RemoveAllPalettes();
  auto master = imaging::NewNamedPalette(imaging::MasterPaletteName());
  ASSERT_TRUE(m_set.AppendPalette(std::move(master)));
  foundation::Upcalls calls;
  calls.messageBox = AnswerNo;
  foundation::CScopedUpcalls scoped(calls);
  AttrDialogUpcalls dialogs;
  dialogs.runColorPicker = PickRed;
  CScopedAttrDialogUpcalls scopedDialogs(dialogs);
  g_asked.clear();
  g_pickerRuns = 0;
  CPaletteCommands commands;
  // Run returns 1 although the answer was No; the refusal shows in the picker not being run and in
  // the palette staying empty.
  EXPECT_EQ(commands.Run(PALCMD_ADD_COLOR, m_set), 1);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_NE(g_asked[0].find("master palette requires creating a copy"), std::string::npos);
  EXPECT_EQ(g_pickerRuns, 0);
  EXPECT_EQ(m_set.PaletteCount(), 1);
  EXPECT_EQ(m_set.PaletteAt(0)->Count(), 0);
  // On another palette the picker's colour is added.
  ASSERT_TRUE(m_set.AppendPalette(imaging::NewNamedPalette("Mine")));
  // No SetCurrentPalette call comes before this, so the colour landing in palette 1 also shows
  // that an appended palette becomes the current one.
  EXPECT_EQ(commands.Run(PALCMD_ADD_COLOR, m_set), 1);
  EXPECT_EQ(g_pickerRuns, 1);
  ASSERT_EQ(m_set.PaletteAt(1)->Count(), 1);
  EXPECT_EQ(g_asked.size(), 1u);
}

}  // namespace
}  // namespace attrdialogs
