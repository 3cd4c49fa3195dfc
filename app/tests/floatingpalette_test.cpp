// The floating palette in the started program: Display > Show Floating Palette opens it with
// the profile's cell size and arrangement, a click on a cell colours the current fill or line
// (and the selection, as one undo step), the hint names the cell under the pointer once, the
// box of its small caption drops its menu, and the command closes it again.
#include "app/floatingpalette.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/displaymenu.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/ribbons.h"
#include "app/tests/menuidle.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "chrome/hintmanager.h"
#include "chrome/palettecontrol.h"
#include "dialogs/colorpickerdialog.h"
#include "dialogs/smallcaption.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/filelib.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "graphics/attrmakers.h"
#include "graphics/interiorfill.h"
#include "imaging/colorpalette.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

class FloatingPaletteTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
    m_saved = std::make_unique<imaging::CColorPalette>(set);
    set.RemoveAllPalettes();
    auto palette = imaging::NewNamedPalette("Test");
    const COLORREF colors[] = {RGB(255, 0, 0),   RGB(0, 128, 0),     RGB(0, 0, 255),
                               RGB(255, 255, 0), RGB(0, 255, 255),   RGB(255, 0, 255),
                               RGB(0, 0, 0),     RGB(128, 128, 128), RGB(255, 255, 255)};
    for (COLORREF c : colors)
      ASSERT_TRUE(palette->AppendEntry({graphics::MakeRgbColorSpec(c), ""}));
    palette->MutableEntry(0)->name = "Signal Red";
    ASSERT_TRUE(set.AppendPalette(std::move(palette)));
    set.SetCurrentPalette(0);
  }
  void TearDown() override {
    if (m_saved) (void)imaging::AssignColorPalette(*m_saved, imaging::GetGlobalPalette());
    foundation::CurrentFillContext().ClearObject();
    foundation::CurrentLineContext().ClearObject();
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  static void Setting(uint16_t key, int16_t value) {
    ASSERT_TRUE(nativefile::WriteSettingValue(104, key, value, nativefile::GetProfileDocument()));
  }
  static int16_t Stored(uint16_t key) {
    int16_t value = -1;
    nativefile::GetProfileEntryValue(104, key, &value, nativefile::GetProfileDocument());
    return value;
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    SettleForTests();
  }
  CFloatingPalette& Palette() { return *GetFloatingPalette(); }
  int16_t Checked() {
    return framework::DispatchEvent(kShowFloatingPalette, framework::EVT_QUERY_CHECKED, nullptr,
                                    *GetMainFrame());
  }

  std::unique_ptr<imaging::CColorPalette> m_saved;
};

TEST_F(FloatingPaletteTest, TheProfileGivesTheCellsAndTheArrangementAndTheCommandClosesItAgain) {
  struct Case {
    int16_t size, byRows, names;
    int16_t cell;
    DWORD style;
  } cases[] = {
      {105, 0, 0, 25, 0},
      {104, 1, 0, 20, chrome::PALS_ACROSS},
      {0, 0, 1, 15, chrome::PALS_ACROSS | chrome::PALS_LIST},
      {999, 0, 0, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Setting(FLOATPAL_KEY_CELL_SIZE, c.size);
    Setting(FLOATPAL_KEY_BY_ROWS, c.byRows);
    Setting(FLOATPAL_KEY_SHOW_NAMES, c.names);
    Command(kShowFloatingPalette);
    ASSERT_TRUE(IsWindow(Palette().m_hWnd));
    EXPECT_EQ(Checked(), 1);
    EXPECT_EQ(Stored(FLOATPAL_KEY_OPEN), 1);
    EXPECT_EQ(Palette().CellSize(), c.cell);
    const DWORD style = DWORD(GetWindowLong(Palette().Control(), GWL_STYLE));
    EXPECT_EQ(style & (chrome::PALS_ACROSS | chrome::PALS_LIST), c.style);
    EXPECT_EQ(SendMessage(Palette().Control(), chrome::PALM_GETCOUNT, 0, 0), 9);
    // The options menu's commands, as its items send them.
    SendMessage(Palette().m_hWnd, WM_COMMAND, FLOATPAL_MEDIUM, 0);
    EXPECT_EQ(Palette().CellSize(), 20);
    EXPECT_EQ(Stored(FLOATPAL_KEY_CELL_SIZE), FLOATPAL_MEDIUM);
    Command(kShowFloatingPalette);
    EXPECT_FALSE(IsWindow(Palette().m_hWnd));
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(Stored(FLOATPAL_KEY_OPEN), 0);
  }
}

// A new drawing window opens or closes the palette as key 1032 says: a missing key opens it
// (a first start), 0 keeps it closed or closes it, 1 opens it; a minimized main window gets
// no palette, but one already open stays.
TEST_F(FloatingPaletteTest, ANewWindowShowsThePaletteAsTheProfileStoresIt) {
  enum Kept { MISSING, CLOSED, OPEN };
  struct Case {
    Kept stored;
    bool openBefore, minimized, shownAfter;
  } cases[] = {
      {MISSING, false, false, true}, {MISSING, true, false, true}, {CLOSED, false, false, false},
      {CLOSED, true, false, false},  {OPEN, false, false, true},   {OPEN, true, false, true},
      {MISSING, false, true, false}, {OPEN, false, true, false},   {OPEN, true, true, true},
  };
  // The program's own profile: the tests' starts store it closed, so New leaves it so; a stored
  // 0 closes an open palette with the next window, a stored 1 opens it.
  EXPECT_EQ(Stored(FLOATPAL_KEY_OPEN), 0);
  SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
  SettleForTests();
  EXPECT_FALSE(IsWindow(Palette().m_hWnd));
  Command(kShowFloatingPalette);
  Setting(FLOATPAL_KEY_OPEN, 0);
  SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
  SettleForTests();
  EXPECT_FALSE(IsWindow(Palette().m_hWnd));
  Setting(FLOATPAL_KEY_OPEN, 1);
  SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
  SettleForTests();
  EXPECT_TRUE(IsWindow(Palette().m_hWnd));
  Command(kShowFloatingPalette);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << c.openBefore << c.minimized);
    if (IsWindow(Palette().m_hWnd) != c.openBefore) Command(kShowFloatingPalette);
    ASSERT_EQ(IsWindow(Palette().m_hWnd) != 0, c.openBefore);
    nativefile::CProfileDocument profile;
    if (c.stored != MISSING) {
      ASSERT_TRUE(nativefile::CreateDefaultProfileDocument("C:\\TEMP\\stored.pro", profile));
      ASSERT_TRUE(nativefile::WriteSettingValue(104, FLOATPAL_KEY_OPEN, c.stored == OPEN, profile));
    }
    if (c.minimized) ShowWindow(frame, SW_MINIMIZE);
    ShowFloatingPaletteAsStored(profile);
    SettleForTests();
    EXPECT_EQ(IsWindow(Palette().m_hWnd) != 0, c.shownAfter);
    EXPECT_EQ(Checked(), c.shownAfter ? 1 : 0);
    if (c.minimized) ShowWindow(frame, SW_RESTORE);
    foundation::DeleteFileByName("C:\\TEMP\\stored.pro");
  }
  if (IsWindow(Palette().m_hWnd)) Command(kShowFloatingPalette);
}

// The panel cannot be tracked smaller than its cells need, and larger cells need more.
TEST_F(FloatingPaletteTest, TheMinimumTrackingSizeIsWhatTheCellsNeed) {
  Setting(FLOATPAL_KEY_SHOW_NAMES, 0);
  Setting(FLOATPAL_KEY_CELL_SIZE, FLOATPAL_SMALL);
  Command(kShowFloatingPalette);
  ASSERT_TRUE(IsWindow(Palette().m_hWnd));
  auto minimum = [&] {
    MINMAXINFO info{};
    SendMessage(Palette().m_hWnd, WM_GETMINMAXINFO, 0, LPARAM(&info));
    return info.ptMinTrackSize;
  };
  const POINT small = minimum();
  RECT r;
  GetWindowRect(Palette().m_hWnd, &r);
  EXPECT_GT(small.x, 0);
  EXPECT_GT(small.y, 0);
  EXPECT_LE(small.x, r.right - r.left);
  EXPECT_LE(small.y, r.bottom - r.top);
  SendMessage(Palette().m_hWnd, WM_COMMAND, FLOATPAL_LARGE, 0);
  const POINT large = minimum();
  EXPECT_GT(large.x, small.x);
  EXPECT_GT(large.y, small.y);
  Command(kShowFloatingPalette);
}

TEST_F(FloatingPaletteTest, ShowingNamesListsThemByRowsAndHidingThemBringsTheArrangementBack) {
  Setting(FLOATPAL_KEY_BY_ROWS, 0);
  Setting(FLOATPAL_KEY_SHOW_NAMES, 0);
  Command(kShowFloatingPalette);
  auto style = [&] {
    return DWORD(GetWindowLong(Palette().Control(), GWL_STYLE)) &
           (chrome::PALS_ACROSS | chrome::PALS_LIST);
  };
  EXPECT_EQ(style(), 0u);
  SendMessage(Palette().m_hWnd, WM_COMMAND, FLOATPAL_SHOW_NAMES, 0);
  EXPECT_EQ(style(), DWORD(chrome::PALS_ACROSS | chrome::PALS_LIST));
  EXPECT_EQ(Stored(FLOATPAL_KEY_SHOW_NAMES), 1);
  SendMessage(Palette().m_hWnd, WM_COMMAND, FLOATPAL_SHOW_NAMES, 0);
  EXPECT_EQ(style(), 0u);
  EXPECT_EQ(Stored(FLOATPAL_KEY_SHOW_NAMES), 0);
  SendMessage(Palette().m_hWnd, WM_COMMAND, FLOATPAL_BY_ROWS, 0);
  EXPECT_EQ(style(), DWORD(chrome::PALS_ACROSS));
  EXPECT_EQ(Stored(FLOATPAL_KEY_BY_ROWS), 1);
  Command(kShowFloatingPalette);
}

TEST_F(FloatingPaletteTest, TheMenuSortsAddsAndDeletesColoursAndChoosesPalettes) {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  ASSERT_TRUE(set.AppendPalette(imaging::NewNamedPalette("Second")));
  set.SetCurrentPalette(0);
  Command(kShowFloatingPalette);
  ASSERT_TRUE(IsWindow(Palette().m_hWnd));
  HWND window = Palette().m_hWnd;
  auto reds = [&] {
    std::string text;
    const imaging::PaletteRecord* palette = set.PaletteAt(0);
    for (uint16_t i = 0; i < palette->Count(); ++i)
      text += std::to_string(graphics::ColorToRGB(palette->Entry(i)->color).red) + " ";
    return text;
  };
  const std::string unsorted = reds();
  SendMessage(window, WM_COMMAND, FLOATPAL_NO_SORTING, 0);
  EXPECT_EQ(reds(), unsorted);
  SendMessage(window, WM_COMMAND, FLOATPAL_NO_SORTING + 1, 0);  // red
  EXPECT_EQ(reds(), "0 0 0 0 128 255 255 255 255 ");
  SendMessage(window, WM_COMMAND, FLOATPAL_DESCENDING, 0);
  EXPECT_EQ(reds(), "255 255 255 255 128 0 0 0 0 ");
  EXPECT_TRUE(Palette().SortDescending());

  // Add color: the picker starts from the current cell; a new colour joins, sorted in.
  test::CModalSteps steps(frame);
  SendMessage(Palette().Control(), chrome::PALM_SELECT, 4, 0);
  test::Steps().steps = {[](HWND dialog) {
    EXPECT_EQ(dialogs::GetColorPickerDialog()->Mode(), dialogs::PICKER_ADD_TO_PROGRAM);
    EXPECT_EQ(graphics::ColorToRGB(dialogs::GetColorPickerDialog()->Color()).red, 128);
    SendDlgItemMessage(dialog, dialogs::PICKER_SPIN_R, WM_USER + 710, 200, 0);
    SendMessage(dialog, WM_COMMAND, dialogs::PICKER_SPIN_R,
                MAKELONG(GetDlgItem(dialog, dialogs::PICKER_SPIN_R), 0x300));
    SendMessage(dialog, WM_COMMAND, dialogs::PICKER_ADD, 0);
    SendMessage(dialog, WM_COMMAND, dialogs::PICKER_CLOSE, 0);
  }};
  SendMessage(window, WM_COMMAND, FLOATPAL_ADD_COLOR, 0);
  EXPECT_TRUE(test::Steps().steps.empty());
  EXPECT_EQ(reds(), "255 255 255 255 200 128 0 0 0 0 ");

  // Delete color takes the current cell out and selects the one before it.
  SendMessage(Palette().Control(), chrome::PALM_SELECT, 4, 0);
  SendMessage(window, WM_COMMAND, FLOATPAL_DELETE_COLOR, 0);
  EXPECT_EQ(reds(), "255 255 255 255 128 0 0 0 0 ");
  EXPECT_EQ(LOWORD(SendMessage(Palette().Control(), chrome::PALM_GETCURRENT, 0, 0)), 3);

  // The palettes by position.
  SendMessage(window, WM_COMMAND, FLOATPAL_FIRST_PALETTE + 1, 0);
  EXPECT_EQ(set.CurrentPalette(), 1);
  EXPECT_EQ(SendMessage(Palette().Control(), chrome::PALM_GETCOUNT, 0, 0), 0);
  SendMessage(window, WM_COMMAND, FLOATPAL_FIRST_PALETTE + 5, 0);
  EXPECT_EQ(set.CurrentPalette(), 1);
  Command(kShowFloatingPalette);
}

TEST_F(FloatingPaletteTest,
       TheMenuListsTenPalettesAroundTheCurrentOneAndMorePalettesWhileSomeAreLeft) {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  Command(kShowFloatingPalette);
  ASSERT_TRUE(IsWindow(Palette().m_hWnd));
  HMENU menu = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(kFloatingPaletteMenu));
  ASSERT_TRUE(menu);
  HMENU popup = GetSubMenu(menu, 0);
  const auto listed = [&] {
    std::string ids;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT id = GetMenuItemID(popup, i);
      if (id >= FLOATPAL_FIRST_PALETTE && id < FLOATPAL_FIRST_PALETTE + 256)
        ids += std::to_string(id - FLOATPAL_FIRST_PALETTE) + " ";
    }
    return ids;
  };
  const auto hasMore = [&] {
    return GetMenuState(popup, FLOATPAL_MORE_PALETTES, MF_BYCOMMAND) != UINT(-1);
  };
  // Four palettes: all four, and nothing more to choose.
  for (int i = 1; i < 4; ++i) ASSERT_TRUE(set.AppendPalette(imaging::NewNamedPalette("P")));
  set.SetCurrentPalette(2);
  CheckPaletteMenu(popup, Palette());
  EXPECT_EQ(listed(), "0 1 2 3 ");
  EXPECT_FALSE(hasMore());
  EXPECT_EQ(GetMenuState(popup, FLOATPAL_FIRST_PALETTE + 2, MF_BYCOMMAND) & MF_CHECKED,
            UINT(MF_CHECKED));
  // Twenty-five with the fifth current: the first ten, and More palettes comes back.
  for (int i = 4; i < 25; ++i) ASSERT_TRUE(set.AppendPalette(imaging::NewNamedPalette("P")));
  set.SetCurrentPalette(4);
  CheckPaletteMenu(popup, Palette());
  EXPECT_EQ(listed(), "0 1 2 3 4 5 6 7 8 9 ");
  EXPECT_TRUE(hasMore());
  // With the twentieth current the list moves with it.
  set.SetCurrentPalette(19);
  CheckPaletteMenu(popup, Palette());
  EXPECT_EQ(listed(), "14 15 16 17 18 19 20 21 22 23 ");
  DestroyMenu(menu);
  Command(kShowFloatingPalette);
}

TEST_F(FloatingPaletteTest, ClicksColourTheFillAndTheLineAndTheSelectionAsOneStep) {
  Command(kNewCommandId);
  CDrawView& view = DocumentWindowList().front()->View();
  auto* symbol = new document::CGroupSymbol(new document::CRectShape({0, 0, 1000, 1000}));
  ASSERT_NE(view.Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol), nullptr);

  // The no-colour cell with the fill button: an invisible fill.
  ApplyPaletteClick(kNoColorCell, 1);
  const auto* fill = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Kind(), graphics::FILLKIND_NONE);
  // A colour cell with the other button: the line takes the colour.
  ApplyPaletteClick(2, 0);
  const auto* line = foundation::CurrentLineContext().GetObjectAs<graphics::CLineFill>();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->GetForeColor(), nullptr);
  EXPECT_EQ(line->GetForeColor()->value[2], 255);

  // With a selection, the fill button gives the symbol the colour as one undo step.
  ToggleSymbolSelection(view, 1, symbol, view.Page()->LayerAt(0));
  view.selection.Commit();
  ApplyPaletteClick(0, 1);
  const document::CSymbol* now = view.Page()->LayerAt(0)->Symbols().GetHeadPosition()->data.Get();
  ASSERT_NE(now->GetAttr3(), nullptr);
  ASSERT_NE(now->GetAttr3()->GetForeColor(), nullptr);
  EXPECT_EQ(now->GetAttr3()->GetForeColor()->value[0], 255);
  char text[64] = {};
  GetMenuString(GetMenu(frame), EDIT_UNDO, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Undo Style Change\tCtrl+Z");
  Command(EDIT_UNDO);
  EXPECT_EQ(view.Page()->LayerAt(0)->Symbols().GetHeadPosition()->data->GetAttr3(), nullptr);
}

TEST_F(FloatingPaletteTest, TheHintNamesTheCellOnceAndThePanelLooksAsItShould) {
  Setting(FLOATPAL_KEY_CELL_SIZE, 105);
  Setting(FLOATPAL_KEY_BY_ROWS, 1);
  Setting(FLOATPAL_KEY_SHOW_NAMES, 0);
  Command(kShowFloatingPalette);
  HWND control = Palette().Control();
  ASSERT_TRUE(control);
  RECT panel;
  GetWindowRect(Palette().m_hWnd, &panel);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(panel),
                                          INKSTRA_TEST_DATA + "/app/floatingpalette.png"),
            "");
  // A hint line to show the hints in.
  ASSERT_TRUE(chrome::GetHintManager());
  chrome::GetHintManager()->AttachHintLine(0, 0, chrome::HINTLINE_BAR);
  // The second cell is the first colour.
  const int before = PaletteHintsShown();
  testkit::MouseMove(testkit::ClientPoint(control, 25 + 8, 8).x,
                     testkit::ClientPoint(control, 25 + 8, 8).y);
  SettleForTests();
  EXPECT_EQ(PaletteHintsShown(), before + 1);
  EXPECT_EQ(std::string(LastPaletteHint()).rfind("Signal Red", 0), 0u) << LastPaletteHint();
  // The hint line shows it under the control's hint title.
  EXPECT_EQ(chrome::GetHintManager()->Title(), "Palette");
  EXPECT_EQ(chrome::GetHintManager()->Body().rfind("Signal Red", 0), 0u);
  testkit::MouseMove(testkit::ClientPoint(control, 25 + 14, 12).x,
                     testkit::ClientPoint(control, 25 + 14, 12).y);
  SettleForTests();
  ShowPaletteCellHint(Palette().m_hWnd, FLOATPAL_CONTROL, control);
  EXPECT_EQ(PaletteHintsShown(), before + 1);
  testkit::MouseMove(testkit::ClientPoint(control, 8, 8).x, testkit::ClientPoint(control, 8, 8).y);
  SettleForTests();
  EXPECT_STREQ(LastPaletteHint(), "No color");
  Command(kShowFloatingPalette);
}

TEST_F(FloatingPaletteTest, TheStyleRibbonsDockedPaletteColoursTheLineAndLooksAsItShould) {
  Command(kNewCommandId);
  Command(RIBBON_STYLE);
  auto* ribbon = static_cast<CStyleRibbon*>(ProgramRibbon(RIBBON_STYLE)->Body());
  ASSERT_TRUE(ribbon->IsShown());
  HWND control = ribbon->Palette().Control();
  ASSERT_TRUE(control);
  EXPECT_EQ(SendMessage(control, chrome::PALM_GETCOUNT, 0, 0), 9);
  RECT r;
  GetWindowRect(ribbon->m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/app/styleribbon.png"),
            "");
  // Two cells high, the no-colour cell first: the first colour is below it.
  RECT cells;
  GetClientRect(control, &cells);
  const POINT red = testkit::ClientPoint(control, 4, cells.bottom * 3 / 4);
  testkit::Click(red.x, red.y);
  SettleForTests();
  const auto* line = foundation::CurrentLineContext().GetObjectAs<graphics::CLineFill>();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->GetForeColor(), nullptr);
  EXPECT_EQ(line->GetForeColor()->value[0], 255);
  // Another ribbon takes the area: the panel no longer follows the palettes.
  Command(RIBBON_EDIT);
  EXPECT_FALSE(ribbon->Palette().Control());
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The panel draws its own small caption: the client area starts one line below it, the box
// at its left end answers HTSYSMENU and drops menu 42 at its lower left, the bar answers
// HTCAPTION.
TEST_F(FloatingPaletteTest, TheBoxOfItsSmallCaptionDropsTheMenu) {
  Command(kShowFloatingPalette);
  const HWND window = Palette().m_hWnd;
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(DWORD(GetWindowLong(window, GWL_STYLE)) & (WS_DLGFRAME | WS_SYSMENU), 0u);
  const dialogs::SmallCaptionRects r = Palette().CaptionRects();
  const int c = dialogs::SmallCaptionHeight(GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(r.caption.bottom - r.caption.top, c);
  EXPECT_EQ(r.box.right - r.box.left, 2 * c);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  EXPECT_EQ(origin.y, r.caption.bottom + 1);
  const auto hit = [&](int x, int y) {
    return int16_t(SendMessage(window, WM_NCHITTEST, 0, MAKELONG(x, y)));
  };
  const POINT box{int16_t((r.box.left + r.box.right) / 2), int16_t((r.box.top + r.box.bottom) / 2)};
  EXPECT_EQ(hit(box.x, box.y), HTSYSMENU);
  EXPECT_EQ(hit((r.bar.left + r.bar.right) / 2, box.y), HTCAPTION);
  EXPECT_EQ(hit(origin.x + 5, origin.y + 5), HTCLIENT);

  // A press on the box and a release beside it: no menu.
  std::optional<test::CMenuIdleHook> none(std::in_place, window);
  bool early = false;
  test::g_onMenuIdle = [&] {
    early = true;
    testkit::KeyPress(VK_ESCAPE);
  };
  testkit::MouseDown(box.x, box.y);
  testkit::MouseUp(box.x, r.caption.bottom + 20);
  SettleForTests();
  none.reset();
  EXPECT_FALSE(early);
  // A click on the box: the menu; Yellow sorts by yellow.
  const int16_t before = Palette().SortKey();
  std::optional<test::CMenuIdleHook> hook(std::in_place, window);
  bool shown = false;
  test::g_onMenuIdle = [&] {
    shown = true;
    testkit::KeyPress('Y');
  };
  testkit::Click(box.x, box.y);
  SettleForTests();
  hook.reset();
  EXPECT_TRUE(shown);
  EXPECT_NE(Palette().SortKey(), before);
  Command(kShowFloatingPalette);
}

// The program as it starts, with the palettes it loads itself.
using FreshPaletteTest = StartedProgramTest;

TEST_F(FreshPaletteTest, AtAFreshStartThePaletteShowsTheDefaultColours) {
  const imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  const imaging::PaletteRecord* current = set.PaletteAt(set.CurrentPalette());
  ASSERT_TRUE(current);
  EXPECT_EQ(current->Count(), 58u);
  EXPECT_EQ(current->Name(), imaging::MasterPaletteName());
  SendMessage(frame, WM_COMMAND, kShowFloatingPalette, 0);
  SettleForTests();
  ASSERT_TRUE(IsWindow(GetFloatingPalette()->m_hWnd));
  // Its 58 colours, not the "none" cell alone.
  EXPECT_EQ(SendMessage(GetFloatingPalette()->Control(), chrome::PALM_GETCOUNT, 0, 0), 58);
  // Applying the settings again keeps the palettes the user has.
  imaging::PaletteRecord* edited = imaging::GetGlobalPalette().PaletteAt(set.CurrentPalette());
  ASSERT_TRUE(edited->RemoveEntry(0));
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  EXPECT_EQ(imaging::GetGlobalPalette().PaletteAt(set.CurrentPalette())->Count(), 57u);
}

}  // namespace
}  // namespace app
