// The palette control: its messages on colour indices, the no-colour item,
// notifications, type-ahead in list mode, the colours by kind, what bad
// palettes and messages get, and how it looks in cell and list mode on the
// palette and the true-colour display.
#include "chrome/palettecontrol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "chrome/colorbrush.h"
#include "chrome/tests/chrome_fixture.h"
#include "graphics/engine.h"
#include "imaging/colortext.h"
#include "platform/platform.h"

namespace {

using namespace chrome;
using chrometest::ControlTest;
using chrometest::CountNotified;
using chrometest::MakePalette;

int16_t CurrentColor(HWND h) {
  return int16_t(LOWORD(SendMessage(h, PALM_GETCURRENT, 0, 0)));
}

TEST_F(ControlTest, MessagesTakeAndGiveColourIndices) {
  const imaging::PaletteRecord five = MakePalette(5);
  HWND parent = Parent();
  HWND h = Palette(parent, PALS_NOCOLOR | PALS_ACROSS | PALS_WRAP, 130, 22, &five);
  SendMessage(h, PALM_SETCELLWIDTH, 20, 0);
  EXPECT_EQ(SendMessage(h, PALM_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessage(h, PALM_GETPALETTE, 0, 0), reinterpret_cast<LRESULT>(&five));
  EXPECT_EQ(CurrentColor(h), -1);
  EXPECT_EQ(SendMessage(h, PALM_SELECT, 4, 0), 0);
  EXPECT_EQ(CurrentColor(h), 4);
  EXPECT_EQ(SendMessage(h, PALM_GETSTATE, 4, 0), 1);
  EXPECT_EQ(SendMessage(h, PALM_GETSTATE, 3, 0), 0);
  // A negative index is item 0, here the no-colour item.
  EXPECT_EQ(SendMessage(h, PALM_SELECT, WPARAM(-1), 0), 0);
  EXPECT_EQ(CurrentColor(h), kNoColorIndex);
  EXPECT_EQ(SendMessage(h, PALM_GETCARET, 0, 0), kNoColorIndex);
  EXPECT_EQ(SendMessage(h, PALM_GETTOP, 0, 0), kNoColorIndex);
  // Past the last colour: -1 and nothing changes.
  EXPECT_EQ(SendMessage(h, PALM_SELECT, 5, 0), -1);
  EXPECT_EQ(SendMessage(h, PALM_SETCARET, 5, 0), -1);
  EXPECT_EQ(SendMessage(h, PALM_GETSTATE, 0x7FFF, 0), -1);
  EXPECT_EQ(SendMessage(h, PALM_SETSTATE, 1, 99), -1);
  EXPECT_EQ(CurrentColor(h), kNoColorIndex);
  // The selection counts are for the modes that keep several.
  EXPECT_EQ(SendMessage(h, PALM_GETSELCOUNT, 0, 0), -1);
  EXPECT_EQ(SendMessage(h, PALM_GETSELECTED, 4, 0), -1);
  // A new palette clears the selection.
  SendMessage(h, PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(&five));
  EXPECT_EQ(CurrentColor(h), -1);

  // Multiple selection: states set one by one, read back in item order.
  SendMessage(h, SCM_SETSTYLE, PALS_NOCOLOR | PALS_ACROSS | PALS_WRAP | PALS_MULTIPLE, 0);
  EXPECT_EQ(SendMessage(h, PALM_SETSTATE, 1, 3), 0);
  EXPECT_EQ(SendMessage(h, PALM_SETSTATE, 1, LPARAM(uint16_t(-2))), 0);
  EXPECT_EQ(SendMessage(h, PALM_SETSTATE, 1, 1), 0);
  EXPECT_EQ(SendMessage(h, PALM_GETSELCOUNT, 0, 0), 3);
  int16_t colors[4] = {9, 9, 9, 9};
  EXPECT_EQ(SendMessage(h, PALM_GETSELECTED, 2, LPARAM(colors)), 2);
  EXPECT_EQ(colors[0], kNoColorIndex);
  EXPECT_EQ(colors[1], 1);
  EXPECT_EQ(colors[2], 9);
  EXPECT_EQ(SendMessage(h, PALM_GETSELECTED, 4, 0), 0);
  SendMessage(h, PALM_SETSTATE, 0, 3);
  EXPECT_EQ(SendMessage(h, PALM_GETSTATE, 3, 0), 0);
  EXPECT_EQ(SendMessage(h, PALM_GETSELCOUNT, 0, 0), 2);
  SendMessage(h, PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(&five));
  EXPECT_EQ(SendMessage(h, PALM_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ControlTest, NotificationsTellTheParent) {
  const imaging::PaletteRecord palette = MakePalette(8);
  HWND parent = Parent();
  HWND h = Palette(parent, PALS_ACROSS | PALS_WRAP, 85, 43, &palette, 10, 10, 7);
  SendMessage(h, PALM_SETCELLWIDTH, 20, 0);
  SendMessage(h, PALM_SETCELLHEIGHT, 20, 0);
  const POINT third = testkit::ClientPoint(h, 2 * 21 + 8, 8);
  testkit::Click(third.x, third.y);
  testkit::PumpMessages();
  EXPECT_EQ(CurrentColor(h), 2);
  EXPECT_EQ(CountNotified(PALN_SETFOCUS), 1);
  EXPECT_EQ(CountNotified(PALN_SELECTED), 1);
  EXPECT_EQ(CountNotified(PALN_RELEASED), 1);
  ASSERT_FALSE(chrometest::Notifications().empty());
  EXPECT_EQ(chrometest::Notifications().back().id, 7);
  EXPECT_EQ(chrometest::Notifications().back().control, h);
  platform::ClockAdvance(1000);  // not a double click with the first
  testkit::DoubleClick(third.x, third.y);
  testkit::PumpMessages();
  EXPECT_EQ(CountNotified(PALN_DBLCLK), 1);
  // Hovering reports at every move over the items, the same item or not.
  const int before = CountNotified(PALN_HOVER);
  const POINT sixth = testkit::ClientPoint(h, 1 * 21 + 5, 21 + 5);
  testkit::MouseMove(sixth.x, sixth.y);
  testkit::PumpMessages();
  testkit::MouseMove(sixth.x + 2, sixth.y);
  testkit::PumpMessages();
  EXPECT_GE(CountNotified(PALN_HOVER), before + 2);
  EXPECT_EQ(SendMessage(h, PALM_GETHOVER, 0, 0), 5);
  SetFocus(parent);
  EXPECT_EQ(CountNotified(PALN_KILLFOCUS), 1);
}

TEST_F(ControlTest, TypingPicksTheNextColourByItsName) {
  const imaging::PaletteRecord palette = MakePalette(5, {"Red", "Blue", "red", "", "Green"});
  HWND parent = Parent();
  HWND h = Palette(parent, PALS_LIST | PALS_NOCOLOR, 150, 120, &palette);
  SetFocus(h);
  chrometest::Notifications().clear();
  auto type = [h](char c) {
    SendMessage(h, WM_CHAR, WPARAM(uint8_t(c)), 0);
    return CurrentColor(h);
  };
  // From no colour: the first name with the letter, case aside.
  EXPECT_EQ(type('r'), 0);
  // From the current colour on, round the palette.
  EXPECT_EQ(type('r'), 2);
  EXPECT_EQ(type('R'), 0);
  EXPECT_EQ(type('g'), 4);
  EXPECT_EQ(SendMessage(h, PALM_GETCARET, 0, 0), 4);
  EXPECT_EQ(CountNotified(PALN_SELECTED), 0);
  // No name with the letter: the system beep, nothing changes.
  const uint32_t beeps = platform::MessageBeepCount();
  EXPECT_EQ(type('x'), 4);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 1);
  EXPECT_EQ(platform::LastMessageBeepType(), 0xFFFF);
  // Grid mode leaves characters alone.
  SendMessage(h, SCM_SETSTYLE, PALS_NOCOLOR, 0);
  EXPECT_EQ(type('r'), 4);
}

TEST_F(ControlTest, ColoursByKindFallBackToTheScheme) {
  HWND parent = Parent();
  HWND h = Palette(parent, 0, 40, 40, nullptr);
  const quilmar::ControlColorScheme* scheme = quilmar::LookupWithDefault(0);
  ASSERT_NE(scheme, nullptr);
  // Kinds 1, 3 and 4 default to scheme colours 13, 15 and 11.
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PALCOLOR_BACKGROUND, 0)), scheme->color[12]);
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PALCOLOR_FRAME, 0)), scheme->color[14]);
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PALCOLOR_LIST, 0)), scheme->color[10]);
  testkit::PumpMessages();
  RECT update;
  EXPECT_EQ(SendMessage(h, SCM_SETCOLOR, PALCOLOR_FRAME, LPARAM(RGB(1, 2, 3))), 0);
  EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PALCOLOR_FRAME, 0)), RGB(1, 2, 3));
  SendMessage(h, SCM_SETCOLOR, PALCOLOR_FRAME, LPARAM(kSchemeColor));
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PALCOLOR_FRAME, 0)), scheme->color[14]);
  // Other kinds are neither kept nor known.
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(h, SCM_SETCOLOR, 2, LPARAM(RGB(1, 2, 3))), 0);
  EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(SendMessage(h, SCM_GETCOLOR, 2, 0), kUnknownColorKind);
  // A window without a palette shows its background only.
  EXPECT_EQ(Pixel(h, 20, 20), scheme->color[12]);
}

TEST_F(ControlTest, BadPalettesAndMessagesGetDefinedAnswers) {
  HWND parent = Parent();
  // No palette, and an empty one: no colours; with the extra item only it.
  const imaging::PaletteRecord empty = MakePalette(0);
  for (const imaging::PaletteRecord* p :
       {static_cast<const imaging::PaletteRecord*>(nullptr), &empty}) {
    HWND h = Palette(parent, PALS_LIST, 100, 60, p);
    EXPECT_EQ(SendMessage(h, PALM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(h, PALM_SELECT, 0, 0), -1);
    EXPECT_EQ(SendMessage(h, PALM_GETCARET, 0, 0), -1);
    EXPECT_EQ(SendMessage(h, PALM_GETTOP, 0, 0), -1);
    SendMessage(h, WM_KEYDOWN, VK_END, 0);
    SendMessage(h, WM_CHAR, 'a', 0);
    EXPECT_EQ(CurrentColor(h), -1);
    testkit::PumpMessages();
    SendMessage(h, SCM_SETSTYLE, PALS_NOCOLOR, 0);
    EXPECT_EQ(SendMessage(h, PALM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(h, PALM_SELECT, WPARAM(-1), 0), 0);
    EXPECT_EQ(CurrentColor(h), kNoColorIndex);
    DestroyWindow(h);
  }

  // The largest palette: the grid counts at most 32767 items, so with the
  // no-colour item the last colour is not shown.
  imaging::PaletteRecord large("Large");
  ASSERT_TRUE(large.Reserve(0x7FFF));
  for (int i = 0; i < 0x7FFF; ++i) {
    imaging::PaletteEntry e;
    e.color = graphics::MakeRgbColor(uint8_t(i), uint8_t(i >> 8), 0);
    ASSERT_TRUE(large.AppendEntry(e));
  }
  HWND big = Palette(parent, PALS_ACROSS | PALS_WRAP, 100, 60, &large);
  SendMessage(big, PALM_SETCELLWIDTH, 8, 0);
  SendMessage(big, PALM_SETCELLHEIGHT, 8, 0);
  EXPECT_EQ(SendMessage(big, PALM_GETCOUNT, 0, 0), 0x7FFF);
  SetFocus(big);
  SendMessage(big, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(CurrentColor(big), 0x7FFE);
  testkit::PumpMessages();
  SendMessage(big, SCM_SETSTYLE, PALS_ACROSS | PALS_WRAP | PALS_NOCOLOR, 0);
  EXPECT_EQ(SendMessage(big, PALM_GETCOUNT, 0, 0), 0x7FFE);
  EXPECT_EQ(SendMessage(big, PALM_SELECT, 0x7FFE, 0), -1);
  EXPECT_EQ(SendMessage(big, PALM_SELECT, 0x7FFD, 0), 0);
  EXPECT_EQ(CurrentColor(big), 0x7FFD);
  DestroyWindow(big);

  // Cell requests of nothing and past the window, gaps past any size and a
  // window of no size: no layout, no selection, only the background painted.
  const imaging::PaletteRecord three = MakePalette(3);
  HWND h = Palette(parent, PALS_ACROSS, 60, 30, &three);
  struct Request {
    UINT message;
    WPARAM size;
    LPARAM kind;
  } requests[] = {{PALM_SETCELLWIDTH, 0, 0},      {PALM_SETCELLWIDTH, 0, 2},
                  {PALM_SETCELLWIDTH, 500, 0},    {PALM_SETCELLHEIGHT, 0x7FFF, 2},
                  {PALM_SETCELLWIDTH, 0xFFFF, 1}, {PALM_SETGAP, 0xFFFF, 0},
                  {PALM_SETGAP, 0x7FFF, 0}};
  for (const Request& r : requests) {
    SendMessage(h, PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(&three));
    SendMessage(h, PALM_SETCELLWIDTH, 1, 2);
    SendMessage(h, PALM_SETCELLHEIGHT, 1, 2);
    SendMessage(h, PALM_SETGAP, 1, 0);
    ASSERT_EQ(State(h).layoutValid, 1);
    SendMessage(h, r.message, r.size, r.kind);
    const bool laidOut = State(h).layoutValid != 0;
    SendMessage(h, PALM_SELECT, 1, 0);
    testkit::PumpMessages();
    if (r.message == PALM_SETGAP && r.size == 0xFFFF) {
      // A gap word of -1 is no gap at all.
      EXPECT_TRUE(laidOut);
      continue;
    }
    EXPECT_FALSE(laidOut) << r.message << " " << r.size;
    EXPECT_EQ(CurrentColor(h), -1) << r.message << " " << r.size;
    EXPECT_EQ(Pixel(h, 30, 15), COLORREF(SendMessage(h, SCM_GETCOLOR, PALCOLOR_BACKGROUND, 0)));
  }
  SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
  InvalidateRect(h, nullptr, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(h, PALM_GETCOUNT, 0, 0), 3);
}

TEST_F(ControlTest, WithoutMemoryForItsRecordThePaletteShowsNothing) {
  const imaging::PaletteRecord five = MakePalette(5);
  HWND parent = Parent();
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  HWND h = Palette(parent, PALS_NOCOLOR, 60, 40, &five);
  platform::ClearFaults();
  ASSERT_TRUE(h);
  EXPECT_EQ(SendMessage(h, PALM_GETPALETTE, 0, 0), 0);
  EXPECT_EQ(SendMessage(h, PALM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(h, PALM_SELECT, 0, 0), -1);
  EXPECT_EQ(SendMessage(h, PALM_SETCELLWIDTH, 10, 0), 0);
  EXPECT_EQ(SendMessage(h, PALM_GETHOVER, 0, 0), -1);
  // The no-colour item alone, drawn as such.
  EXPECT_EQ(SendMessage(h, PALM_SELECT, WPARAM(-1), 0), 0);
  EXPECT_EQ(CurrentColor(h), kNoColorIndex);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(h, 30, 10), RGB(255, 255, 255));
}

TEST_F(ControlTest, ALongNameStaysInItsRow) {
  const imaging::PaletteRecord palette = MakePalette(2, {"Short", std::string(400, 'W')});
  HWND parent = Parent();
  HWND h = Palette(parent, PALS_LIST, 150, 60, &palette);
  SendMessage(h, SCM_SETCOLOR, PALCOLOR_BACKGROUND, LPARAM(RGB(0, 160, 0)));
  testkit::PumpMessages();
  const CellGridState& s = State(h);
  ASSERT_EQ(s.layoutValid, 1);
  ASSERT_EQ(s.visibleRows, 2);
  // Below the two rows the window's background, untouched by the name.
  const int below = s.vGap + 2 * (s.cellHeight + s.vGap) + 1;
  for (int x = 0; x < 150; x += 7) EXPECT_EQ(Pixel(h, x, below), RGB(0, 160, 0)) << x;
}

TEST_F(ControlTest, TheTextsAreMeasuredByTheirWidestAndAGeneratedPaletteMeasuresNothingWide) {
  const imaging::PaletteRecord named = MakePalette(3, {"Red", "A much longer name", ""});
  HDC dc = GetDC(0);
  TEXTMETRIC tm{};
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  GetTextMetrics(dc, &tm);
  SIZE longest{}, value{};
  const std::string name = "A much longer name";
  GetTextExtentPoint(dc, name.data(), int(name.size()), &longest);
  int widestValue = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    const std::string text = imaging::FormatColorValues(named.Entry(i)->color);
    ASSERT_FALSE(text.empty());
    GetTextExtentPoint(dc, text.data(), int(text.size()), &value);
    widestValue = std::max<int>(widestValue, value.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  const HFONT font = HFONT(GetStockObject(ANSI_VAR_FONT));
  const PaletteTextMeasures m = MeasurePaletteTexts(&named, 0, font);
  EXPECT_EQ(m.avgCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(m.nameWidth, longest.cx);
  EXPECT_EQ(m.valueWidth, widestValue);
  EXPECT_GE(m.nameHeight, tm.tmHeight);
  // Colours made as they are drawn, or no palette: the font's measures only.
  const imaging::PaletteRecord generated(
      []() -> uint16_t { return 4; },
      [](uint16_t) -> const imaging::PaletteEntry* {
        static imaging::PaletteEntry entry{graphics::MakeRgbColor(1, 2, 3), "Generated"};
        return &entry;
      });
  for (const imaging::PaletteRecord* palette :
       {&generated, (const imaging::PaletteRecord*)nullptr}) {
    const PaletteTextMeasures g = MeasurePaletteTexts(palette, 0, font);
    EXPECT_EQ(g.nameWidth, 0);
    EXPECT_EQ(g.valueWidth, 0);
    EXPECT_EQ(g.nameHeight, tm.tmHeight);
    EXPECT_EQ(g.avgCharWidth, tm.tmAveCharWidth);
  }
}

// The look, compared with the reference pictures of each display.
class PaletteLook : public ControlTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    UseDisplayDepth(GetParam());
    ControlTest::SetUp();
    graphics::AddEngineUser();
  }
  void TearDown() override {
    ControlTest::TearDown();
    graphics::ReleaseEngineUser();
    UseDisplayDepth(32);
  }
  void Compare(HWND window, const std::string& name) {
    testkit::PumpMessages();
    RECT r;
    GetWindowRect(window, &r);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/chrome/" + name + "_" +
                             std::to_string(GetParam()) + ".png";
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), path), "");
  }
};

TEST_P(PaletteLook, CellAndListModes) {
  HWND dialog = Dialog(100);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(HasDisplayPalette(), GetParam() == 8);
  HWND cells = GetDlgItem(dialog, 101);
  HWND list = GetDlgItem(dialog, 102);
  // A name is its text up to its first zero.
  const std::string cut = std::string("Short") + '\0' + "Hidden";
  ASSERT_TRUE(cells);
  ASSERT_TRUE(list);
  imaging::PaletteRecord named("Named");
  const struct {
    uint8_t r, g, b;
    std::string name;
  } colors[] = {{255, 0, 0, "Red"},      {255, 255, 0, "Yellow"},
                {0, 128, 0, "Green"},    {0, 0, 255, "Blue"},
                {128, 128, 128, "Grey"}, {210, 105, 30, "Chocolate"},
                {255, 192, 203, "Pink"}, {0, 0, 0, "A name longer than its row can show"},
                {255, 255, 255, cut}};
  for (const auto& c : colors) {
    imaging::PaletteEntry e;
    e.color = graphics::MakeRgbColor(c.r, c.g, c.b);
    e.name = c.name;
    ASSERT_TRUE(named.AppendEntry(e));
  }
  SendMessage(cells, PALM_SETCELLWIDTH, 20, 0);
  SendMessage(cells, PALM_SETCELLHEIGHT, 20, 0);
  SendMessage(cells, PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(&named));
  SendMessage(list, PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(&named));
  // Cell mode: two colours selected, the caret on a third.
  SendMessage(cells, PALM_SETSTATE, 1, 2);
  SendMessage(cells, PALM_SETSTATE, 1, 6);
  SetFocus(cells);
  SendMessage(cells, PALM_SETCARET, 4, 0);
  // List mode: "Blue" selected.
  SendMessage(list, PALM_SELECT, 3, 0);
  Compare(cells, "palette_cells");
  Compare(list, "palette_list");
}

INSTANTIATE_TEST_SUITE_P(Depths, PaletteLook, ::testing::Values(8, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return testkit::ParamName(info.index, std::to_string(info.param));
                         });

}  // namespace
