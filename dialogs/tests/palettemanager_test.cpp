// The Palette Manager: the mixers' colours, deleting palettes around the current one, the
// version of an exported file by its extension in any case, the working copy that Cancel drops
// and OK puts back, merging, and the dialog's look.
#include "dialogs/palettemanager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "chrome/palettecontrol.h"
#include "chrome/palswatch.h"
#include "dialogs/tests/modalscript.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "graphics/engine.h"
#include "imaging/palettefile.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

using graphics::MakeRgbColor;

// Reads a cell as RGB whatever colour model it is stored in, so that the checks can compare
// channels.
graphics::RgbColor Rgb(const PaletteMixer& mixer, uint32_t i) {
  return graphics::ColorToRGB(mixer.grid->Entry(i)->color);
}

TEST(PaletteMixers, TheGridRunsFromItsEndsAndKeepsThemWhenResized) {
  PaletteMixer two;
  ASSERT_TRUE(SetMixerSize(two, 1, 2));
  ASSERT_EQ(two.grid->Count(), 2);
  EXPECT_EQ(Rgb(two, 0), (graphics::RgbColor{0, 0, 0}));
  EXPECT_EQ(Rgb(two, 1), (graphics::RgbColor{255, 0, 0}));
  // Growing from 2 to 64 cells must take the colours between from the two ends, which stay in the
  // first and last cell.
  ASSERT_TRUE(SetMixerSize(two, 1, 64));
  ASSERT_EQ(two.grid->Count(), 64);
  EXPECT_EQ(Rgb(two, 0), (graphics::RgbColor{0, 0, 0}));
  EXPECT_EQ(Rgb(two, 63), (graphics::RgbColor{255, 0, 0}));
  // 62 colours between, in 16-bit integer steps: cell j is j * 255 / 63.
  EXPECT_EQ(Rgb(two, 1).red, 4);
  // 32 * 255 / 63 is 129.5, cut to 129; cell 1 is 255 / 63, cut to 4.
  EXPECT_EQ(Rgb(two, 32).red, 129);
  // A step is about 4, more than the rounding can lose, so no two neighbours may be equal.
  for (uint32_t j = 1; j < 63; ++j) EXPECT_LT(Rgb(two, j - 1).red, Rgb(two, j).red) << j;

  PaletteMixer four;
  ASSERT_TRUE(SetMixerSize(four, 3, 3));
  EXPECT_EQ(Rgb(four, 4), (graphics::RgbColor{127, 0, 127}));  // the middle of all four
  // Cells are numbered row by row: in the 3 by 3 grid, cell 4 is the centre and cell 6 starts the
  // last row, where the blue end stands.
  EXPECT_EQ(Rgb(four, 6), (graphics::RgbColor{0, 0, 255}));
  // In HLS the channels run through hue, lightness and saturation instead.
  four.mixMode = 0;
  // Setting mixMode alone leaves the cells as they are; the grid has to be filled again to take
  // the new model.
  FillMixerGrid(four);
  EXPECT_EQ(four.grid->Entry(4)->color.Model(), graphics::COLORMODEL_HLS);
}

TEST(PaletteManagerSet, DeletingKeepsTheCurrentPaletteAndExportsFollowTheExtension) {
  imaging::CColorPalette set;
  for (const char* name : {"A", "B", "C", "D", "E"})
    ASSERT_TRUE(set.AppendPalette(imaging::NewNamedPalette(name)));
  // E is current at index 4. Deleting D and B, both before it, moves it down by two, so the
  // current index must become 2 to stay on E.
  set.SetCurrentPalette(4);
  DeletePalettes(set, {3, 1});
  ASSERT_EQ(set.PaletteCount(), 3);
  EXPECT_EQ(set.CurrentPalette(), 2);
  EXPECT_EQ(set.PaletteAt(2)->Name(), "E");

  const struct {
    const char* name;
    bool version4;
  } cases[] = {{"x.PL4", true},  {"x.pl4", true},       {"x.Pl4", true},
               {"x.pal", false}, {"dir.pl4\\x", false}, {"x", false}};
  for (const auto& c : cases) EXPECT_EQ(WritesVersion4(c.name), c.version4) << c.name;
}

// The manager works on the program's global palette set, so each test swaps that set out, fills
// its own and swaps the saved one back. The two palettes hold the same three colours under
// different names, which the merge test relies on.
class PaletteManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dialog template uses the palette control classes, so they have to be registered before a
    // dialog is created.
    test::RegisterPaletteControls();
    graphics::AddEngineUser();
    // m_saved is still empty here, so the swap keeps the old palettes and leaves the global set
    // empty for the two added below.
    m_saved.Swap(imaging::GetGlobalPalette());
    imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
    for (const char* name : {"Greys", "Reds"}) {
      auto palette = imaging::NewNamedPalette(name);
      for (uint8_t v : {0, 128, 255})
        ASSERT_TRUE(palette->AppendEntry({MakeRgbColor(v, 0, 0), ""}));
      ASSERT_TRUE(set.AppendPalette(std::move(palette)));
    }
    set.SetCurrentPalette(0);
  }
  void TearDown() override {
    imaging::GetGlobalPalette().Swap(m_saved);
    graphics::ReleaseEngineUser();
  }
  // RunPaletteManager makes the dialog itself, so the script is stored directly instead of going
  // through ScriptOwner::Run, which needs a dialog object.
  void Run(std::function<void(HWND)> script) {
    test::Script() = std::move(script);
    RunPaletteManager(m_owner.Window());
  }

  test::ScriptOwner m_owner;
  imaging::CColorPalette m_saved;
};

void SelectPalettes(HWND dialog, std::initializer_list<int> lines) {
  HWND list = GetDlgItem(dialog, PALMGR_PALETTES);
  // Index -1 addresses every line, so this clears the old selection first; otherwise the new lines
  // would be added to it.
  SendMessage(list, LB_SETSEL, FALSE, -1);
  for (int line : lines) SendMessage(list, LB_SETSEL, TRUE, line);
  // LB_SETSEL does not notify the dialog, which greys its buttons on LBN_SELCHANGE, so one
  // notification is sent after the last line.
  SendMessage(dialog, WM_COMMAND, PALMGR_PALETTES, MAKELONG(list, LBN_SELCHANGE));
}

TEST_F(PaletteManagerTest, CancelDropsTheWorkingCopyAndOkPutsItBack) {
  Run([](HWND dialog) {
    CPaletteManagerDialog& manager = *GetPaletteManagerDialog();
    // Neither the current palette may be deleted, nor may it be merged with itself alone.
    SelectPalettes(dialog, {0});
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PALMGR_DELETE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PALMGR_MERGE)));
    // Press sends the command straight to the dialog, past the greyed button, so this shows that
    // the command itself refuses too.
    test::Press(dialog, PALMGR_MERGE);
    EXPECT_EQ(manager.Working()->PaletteAt(0)->Count(), 3);
    SelectPalettes(dialog, {1});
    test::Press(dialog, PALMGR_DELETE);
    EXPECT_EQ(manager.Working()->PaletteCount(), 1);
    // The deletion has reached the working copy only; the global set still has both palettes while
    // the dialog is open.
    EXPECT_EQ(imaging::GetGlobalPalette().PaletteCount(), 2);
    test::Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(imaging::GetGlobalPalette().PaletteCount(), 2);

  Run([](HWND dialog) {
    CPaletteManagerDialog& manager = *GetPaletteManagerDialog();
    // Merging Reds into Greys adds only the colours Greys lacks (none here), then Add All of
    // the two-colour mixer adds its eight.
    SelectPalettes(dialog, {0, 1});
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, PALMGR_MERGE)));
    test::Press(dialog, PALMGR_MERGE);
    EXPECT_EQ(manager.Working()->PaletteAt(0)->Count(), 3);
    test::Press(dialog, PALMGR_ADD_ALL_MIXED);
    // Two of the mixer's eight colours are not added again, so the count goes from 3 to 3 + 6 = 9.
    EXPECT_EQ(manager.Working()->PaletteAt(0)->Count(), 9);  // black is there already
    EXPECT_EQ(
        test::CompareDialogWithReference(dialog, INKSTRA_TEST_DATA + "/imaging/palettemanager.png"),
        "");
    test::Press(dialog, IDOK);
  });
  // Only now, after OK, does the global set show the nine colours of the working copy.
  EXPECT_EQ(imaging::GetGlobalPalette().PaletteAt(0)->Count(), 9);
}

// The sort popup: a key chosen for an earlier place is greyed in the later key submenus,
// and the submenus grey as a whole while sorting is off.
TEST_F(PaletteManagerTest, TheSortMenuGreysTheKeysAlreadyChosen) {
  Run([](HWND dialog) {
    CPaletteManagerDialog& manager = *GetPaletteManagerDialog();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(33));
    HMENU popup = GetSubMenu(menu.m_hMenu, 0);
    // Lists the greyed items of the key submenu at a position of the popup: 2 is the primary key,
    // 3 the secondary and 4 the tertiary.
    auto greyed = [&](int position) {
      std::vector<int> items;
      HMENU keys = GetSubMenu(popup, position);
      for (int i = 0; i < GetMenuItemCount(keys); ++i)
        if (GetMenuState(keys, UINT(i), MF_BYPOSITION) & MF_GRAYED) items.push_back(i);
      return items;
    };
    manager.UpdateSortMenu(popup);
    EXPECT_TRUE(GetMenuState(popup, 3, MF_BYPOSITION) & MF_GRAYED);
    manager.HandleSortCommand(PALSORT_ON);
    // A sort command is the base of its submenu plus the item's position, so + 2 here greys item 2
    // in the two later submenus. The primary submenu has no earlier key and stays free.
    manager.HandleSortCommand(PALSORT_PRIMARY + 2);    // blue
    manager.HandleSortCommand(PALSORT_SECONDARY + 3);  // hue
    manager.UpdateSortMenu(popup);
    EXPECT_FALSE(GetMenuState(popup, 3, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(greyed(2), std::vector<int>{});
    EXPECT_EQ(greyed(3), std::vector<int>{2});
    EXPECT_EQ(greyed(4), (std::vector<int>{2, 3}));
    EXPECT_TRUE(GetMenuState(GetSubMenu(popup, 3), 3, MF_BYPOSITION) & MF_CHECKED);
    // No secondary key: the tertiary's "No Key" is the one greyed beside blue.
    manager.HandleSortCommand(PALSORT_SECONDARY + 11);
    manager.UpdateSortMenu(popup);
    EXPECT_EQ(greyed(4), (std::vector<int>{2, 11}));
    test::Press(dialog, IDCANCEL);
  });
}

TEST_F(PaletteManagerTest, AnExportedFileReadsBackInItsVersion) {
  // A name typed in small letters still gives the version-4 form.
  const std::string path = "C:\\PMEXPORT.pl4";
  // The script presses no button; the owner cancels the dialog after it, which does not affect the
  // file already written.
  Run([&](HWND) { EXPECT_TRUE(GetPaletteManagerDialog()->SavePaletteCommand(path)); });
  std::ifstream in(testkit::HostPath(path.c_str()), std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of reading the file.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  // The version record first: length 2, type 1, version 4.
  ASSERT_GE(bytes.size(), 5u);
  // The length takes the first two bytes, so the type stands at offset 2 and the version at offset
  // 3.
  EXPECT_EQ(bytes[2], imaging::PALREC_VERSION);
  EXPECT_EQ(bytes[3], 4);
  imaging::CColorPalette back;
  EXPECT_TRUE(imaging::ReadPaletteFile(path.c_str(), back));
  EXPECT_EQ(back.PaletteCount(), 2);
  std::remove(testkit::HostPath(path).c_str());
}

TEST_F(PaletteManagerTest, TheImportDialogTakesEverySelectedFile) {
  std::filesystem::create_directories(testkit::DriveC("PMIMPORT"));
  for (const char* name :
       {"C:\\PMIMPORT\\ONE.PAL", "C:\\PMIMPORT\\TWO.PAL", "C:\\PMIMPORT\\SKIP.PAL"}) {
    imaging::CColorPalette file;
    // The first 12 characters are "C:\PMIMPORT\", so the palette is named after the bare file
    // name, such as "ONE.PAL".
    ASSERT_TRUE(file.AppendPalette(imaging::NewNamedPalette(name + 12)));
    ASSERT_TRUE(imaging::WritePaletteFile(name, false, file));
  }
  struct Case {
    const char* what;
    // Lines of the file list, which is in alphabetical order and not in the order of writing: ONE
    // is 0, SKIP is 1 and TWO is 2.
    std::vector<int> selected;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"one file", {2}, {"C:\\PMIMPORT\\TWO.PAL"}},
      {"two files", {0, 2}, {"C:\\PMIMPORT\\ONE.PAL", "C:\\PMIMPORT\\TWO.PAL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPaletteFileDialog dialog(true);
    test::Script() = [&](HWND window) {
      // With a wildcard in the name, the first OK only lists the directory and keeps the dialog
      // open; the second one, after the selection, closes it.
      SetDlgItemText(window, FILEDLG_NAME, "C:\\PMIMPORT\\*.*");
      test::Press(window, IDOK);
      HWND list = GetDlgItem(window, FILEDLG_FILES);
      ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
      // Each file is picked as a click would do it: selected, given the caret and then reported to
      // the dialog.
      for (int item : c.selected) {
        SendMessage(list, LB_SETSEL, TRUE, item);
        SendMessage(list, LB_SETCARETINDEX, WPARAM(item), 0);
        SendMessage(window, WM_COMMAND, FILEDLG_FILES, MAKELONG(list, LBN_SELCHANGE));
      }
      test::Press(window, IDOK);
    };
    ASSERT_EQ(dialog.DoModal(0, CWnd::FromHandle(m_owner.Window()), nullptr), IDOK);
    EXPECT_EQ(dialog.Paths(), c.paths);
  }
  std::filesystem::remove_all(testkit::DriveC("PMIMPORT"));
}

// Import Palette's Options > Find: the files chosen in Find File are imported into the
// working set, and Import Palette ends with them.
void CALLBACK ChooseFoundFiles(HWND, UINT, UINT id, DWORD) {
  HWND find = FindWindow(nullptr, "Find File");
  // The timer may fire before the dialog is up. It then returns and tries again at the next tick,
  // and stops itself only once the window is visible.
  if (!find || !IsWindowVisible(find)) return;
  // Stopped before the work starts, because the messages pumped below could otherwise run this
  // function a second time.
  KillTimer(0, id);
  SetDlgItemText(find, FIND_PATTERN, "*.PAL");
  SetDlgItemText(find, FIND_PATH, "c:\\pmfind");
  test::Press(find, FIND_SEARCH);
  testkit::PumpMessages();
  // Index -1 with TRUE selects every file found, here both.
  SendDlgItemMessage(find, FIND_FOUND, LB_SETSEL, TRUE, -1);
  SendMessage(find, WM_COMMAND, FIND_FOUND, MAKELONG(GetDlgItem(find, FIND_FOUND), LBN_SELCHANGE));
  test::Press(find, IDOK);
}
void CALLBACK RunFindFromImport(HWND, UINT, UINT id, DWORD) {
  HWND import = FindWindow(nullptr, "Import Palette");
  if (!import || !IsWindowVisible(import)) return;
  KillTimer(0, id);
  EXPECT_TRUE(GetDlgItem(import, 16));
  // Set before the command is sent: Find File is modal, so the SendMessage below returns only
  // after it has closed, and the timer is what drives it meanwhile.
  SetTimer(0, 0, 10, &ChooseFoundFiles);
  SendMessage(import, WM_COMMAND, FILEDLG_FIND, 0);
}

TEST_F(PaletteManagerTest, FindFileOfImportPaletteImportsTheFilesChosenThere) {
  std::filesystem::create_directories(testkit::DriveC("PMFIND"));
  for (const char* name : {"C:\\PMFIND\\ONE.PAL", "C:\\PMFIND\\TWO.PAL"}) {
    imaging::CColorPalette file;
    // Ten characters make up "C:\PMFIND\", which leaves the file name as the palette's name.
    ASSERT_TRUE(file.AppendPalette(imaging::NewNamedPalette(name + 10)));
    ASSERT_TRUE(imaging::WritePaletteFile(name, false, file));
  }
  foundation::Upcalls calls;
  // Any message box is answered at once, so that none waits for a user in the middle of the run.
  calls.messageBox = [](const char*, int16_t, uint16_t, HWND) -> int16_t { return IDOK; };
  foundation::CScopedUpcalls scoped(calls);
  Run([](HWND dialog) {
    CPaletteManagerDialog& manager = *GetPaletteManagerDialog();
    // The owner's script is used up by the manager itself, so a timer drives Import Palette while
    // the Press below waits for it to end.
    SetTimer(0, 0, 10, &RunFindFromImport);
    test::Press(dialog, PALMGR_IMPORT);
    // Greys and Reds come first, then one palette from each of the two files: 2 + 2 = 4.
    ASSERT_EQ(manager.Working()->PaletteCount(), 4);
    EXPECT_EQ(manager.Working()->PaletteAt(2)->Name(), "ONE.PAL");
    EXPECT_EQ(manager.Working()->PaletteAt(3)->Name(), "TWO.PAL");
    test::Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(FindWindow(nullptr, "Import Palette"));
  std::filesystem::remove_all(testkit::DriveC("PMFIND"));
}

// Export Palette's Options > Find picks the file to write, through the question of a file
// that exists.
void CALLBACK PickFoundFile(HWND, UINT, UINT id, DWORD) {
  HWND find = FindWindow(nullptr, "Find File");
  if (!find || !IsWindowVisible(find)) return;
  KillTimer(0, id);
  SetDlgItemText(find, FIND_PATTERN, "*.PAL");
  SetDlgItemText(find, FIND_PATH, "c:\\pmfind");
  test::Press(find, FIND_SEARCH);
  testkit::PumpMessages();
  SendDlgItemMessage(find, FIND_FOUND, LB_SETCURSEL, 1, 0);
  SendMessage(find, WM_COMMAND, FIND_FOUND, MAKELONG(GetDlgItem(find, FIND_FOUND), LBN_SELCHANGE));
  test::Press(find, IDOK);
}

TEST_F(PaletteManagerTest, FindFileOfExportPalettePicksTheFileToWrite) {
  std::filesystem::create_directories(testkit::DriveC("PMFIND"));
  // The contents need not be a palette, since the question only depends on the files existing.
  for (const char* name : {"C:\\PMFIND\\ONE.PAL", "C:\\PMFIND\\TWO.PAL"})
    ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath(name), "x"));
  // Static, so that the lambda can reach it without a capture; cleared because it would keep its
  // texts if the test ran again.
  static std::vector<std::string> asked;
  asked.clear();
  foundation::Upcalls calls;
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    asked.push_back(text);
    return IDYES;
  };
  foundation::CScopedUpcalls scoped(calls);
  // The messages' texts, so that the question names its file.
  struct MessageTexts {
    MessageTexts() { foundation::SetMessageModule(platform_ThisModule()); }
    ~MessageTexts() { foundation::SetMessageModule(0); }
  } texts;
  CPaletteFileDialog dialog(false);
  test::Script() = [](HWND window) {
    SetTimer(0, 0, 10, &PickFoundFile);
    SendMessage(window, WM_COMMAND, FILEDLG_FIND, 0);
  };
  // The script never presses OK. Had the file chosen in Find File not ended the dialog, the owner
  // would have cancelled it, so IDOK shows that the choice was taken.
  EXPECT_EQ(dialog.DoModal(0, CWnd::FromHandle(m_owner.Window()), nullptr), IDOK);
  EXPECT_EQ(dialog.Path(), "C:\\PMFIND\\TWO.PAL");
  // Even with IDOK, a dialog opened for export offers no files to import.
  EXPECT_TRUE(dialog.FilesToImport(IDOK).empty());
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked.back().find("TWO.PAL"), std::string::npos);
  std::filesystem::remove_all(testkit::DriveC("PMFIND"));
}

}  // namespace
}  // namespace dialogs
