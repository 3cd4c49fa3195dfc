// The attribute displays: the sample of an attribute control, the current-line display and
// the bitmap menu items, painted through real owner-drawn items; and the 1500 ms limit on
// the displays' drawing, on the virtual clock.
#include "chrome/attrdisplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "chrome/tests/preview_fixture.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace chrome {
namespace {

using chrometest::PreviewTest;

// Image pixels are compared as 0xRRGGBB with red in the high byte, the reverse of the COLORREF
// values that RGB and GetPixel use further down.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

TEST(PreviewDeadline, TheDisplaysStopDrawingOnceFifteenHundredMillisecondsHavePassed) {
  // The clock mode outlives the test, so it is put back at the end. The checks between are
  // EXPECTs, which let the test run on after a failure and reach that line.
  const bool wasVirtual = platform::ClockIsVirtual();
  platform::ClockSetVirtual(true);
  graphics::CRenderContext ctx;
  StartPreviewDeadline(ctx);
  EXPECT_EQ(ctx.GetAbortCallback(), &PreviewDeadlinePoll);
  EXPECT_EQ(PreviewDeadlinePoll(&ctx), 1);
  platform::ClockAdvance(1500);
  EXPECT_EQ(PreviewDeadlinePoll(&ctx), 1) << "at the deadline it goes on";
  // 1501 ms have now passed since the start: the poll turns to 0 when the elapsed time exceeds
  // 1500, not when it equals it.
  platform::ClockAdvance(1);
  EXPECT_EQ(PreviewDeadlinePoll(&ctx), 0);
  StartPreviewDeadline(ctx);
  EXPECT_EQ(PreviewDeadlinePoll(&ctx), 1) << "a new drawing has its own 1500 ms";
  platform::ClockSetVirtual(wasVirtual);
}

// Paints through one owner-drawn item of 60 by 40 that the first Draw creates and later calls
// reuse, so a test can follow one sample with another on the same window.
class AttributeSampleTest : public PreviewTest {
 protected:
  platform::RgbImage Draw(const graphics::CAttribute* attribute, bool enabled = true) {
    const auto painter = [this](const DRAWITEMSTRUCT& item) {
      // The painter reads the member instead of capturing the argument, so a repaint shows the
      // attribute stored last. A result of 1 is expected for a null attribute and a disabled
      // control too.
      EXPECT_EQ(DrawAttributeSample(item, m_attribute), 1);
    };
    if (!m_item) Item(500, 60, 40, painter);
    m_attribute = attribute;
    EnableWindow(m_item, enabled);
    Repaint(painter);
    return Shot();
  }
  const graphics::CAttribute* m_attribute = nullptr;
};

TEST_F(AttributeSampleTest, AFillShowsItselfAndTheEmptyFillACrossedWhiteBox) {
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  platform::RgbImage shot = Draw(&red);
  EXPECT_EQ(At(shot, 30, 20), kRed);
  EXPECT_EQ(Count(shot, RECT{0, 0, 59, 39}, kBlack), 0) << "no frame";
  const graphics::CInvisibleFill none;
  shot = Draw(&none);
  // At row 5 of a 60 by 40 box the diagonals pass near columns 7 and 52, so column 30 shows the
  // white between them.
  EXPECT_EQ(At(shot, 30, 5), kWhite);
  EXPECT_EQ(At(shot, 0, 0), kBlack) << "the diagonals meet the corners";
  EXPECT_GT(Count(shot, RECT{25, 15, 35, 25}, kBlack), 3) << "and cross in the middle";
}

TEST_F(AttributeSampleTest, ALineShowsAsAStrokeAndADisabledOrEmptyControlIsLeftAlone) {
  const graphics::CSolidLineFill blue(graphics::MakeRgbColor(0, 0, 255), 0);
  platform::RgbImage shot = Draw(&blue);
  EXPECT_GT(Count(shot, RECT{10, 19, 50, 22}, kBlue), 30);
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  EXPECT_EQ(Count(Draw(&red, false), kRed), 0);
  // enabled is true by default, so this call switches the window on again and tests the null
  // attribute alone.
  EXPECT_EQ(Count(Draw(nullptr), kRed), 0);
}

class CurrentLineTest : public PreviewTest {
 protected:
  platform::RgbImage Draw(const graphics::CLineFill* line, bool horizontal, bool showWidth) {
    m_line = line;
    m_horizontal = horizontal;
    m_showWidth = showWidth;
    // The control's window is cleared before it is drawn, as the ribbon's control is.
    const auto painter = [this](const DRAWITEMSTRUCT& item) {
      const RECT& r = item.rcItem;
      // The cases of a test share one item, so without clearing, the last stroke's blue could be
      // counted with the next one's.
      PatBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, WHITENESS);
      DrawCurrentLineItem(item, m_line, m_horizontal, m_showWidth);
    };
    if (!m_item) Item(501, 60, 60, painter);
    Repaint(painter);
    return Shot();
  }
  const graphics::CLineFill* m_line = nullptr;
  bool m_horizontal = true;
  bool m_showWidth = false;
};

TEST_F(CurrentLineTest, AnInvisibleLineShowsAWhiteBoxWithABlackCross) {
  const graphics::CInvisibleLineFill invisible;
  const platform::RgbImage shot = Draw(&invisible, true, false);
  EXPECT_EQ(At(shot, 0, 0), kBlack);
  EXPECT_GT(Count(shot, RECT{54, 0, 60, 6}, kBlack), 2) << "the other diagonal's top end";
  EXPECT_EQ(At(shot, 30, 3), kWhite);
  EXPECT_GT(Count(shot, RECT{26, 26, 34, 34}, kBlack), 3) << "the diagonals cross";
}

TEST_F(CurrentLineTest, TheStrokeSitsByLayoutAndAPenShowsItsWidthBelowIt) {
  graphics::CWideLineFill pen;
  pen.widthX = pen.widthY = 500;  // about 2 pixels
  pen.SetPaint(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(0, 0, 255)));
  // The item is 60 by 60, so the strokes are centred on row 30, row 15 and column 30, with 3
  // pixels allowed on either side. The last case asks for the width too, but a vertical line gets
  // no text and keeps its place.
  const struct {
    const char* name;
    bool horizontal, showWidth;
    RECT stroke;  // where the stroke lies
    bool text;    // the width on light grey at the bottom
  } cases[] = {
      {"horizontal at half height", true, false, {10, 27, 50, 33}, false},
      {"with the width at a quarter", true, true, {10, 12, 50, 18}, true},
      {"vertical down the middle", false, true, {27, 10, 33, 50}, false},
  };
  for (const auto& c : cases) {
    const platform::RgbImage shot = Draw(&pen, c.horizontal, c.showWidth);
    const int inStroke = Count(shot, c.stroke, kBlue);
    EXPECT_GT(inStroke, 10) << c.name;
    EXPECT_EQ(Count(shot, kBlue), inStroke) << c.name << ": blue only where the stroke is";
    EXPECT_EQ(Count(shot, RECT{0, 45, 60, 60}, 0xC0C0C0) > 0, c.text) << c.name;
  }
}

TEST_F(CurrentLineTest, TheReferencePicture) {
  graphics::CWideLineFill pen;
  // 4 points are 4 / 72 inch, or 1.411 mm, so widths are in thousandths of a millimetre.
  pen.widthX = pen.widthY = 1411;  // 4 points
  pen.SetPaint(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(0, 0, 128)));
  EXPECT_EQ(testkit::CompareWithReference(Draw(&pen, true, true), Reference("current-line")), "");
}

class BitmapMenuTest : public ::testing::Test {
 protected:
  static constexpr int kW = 100, kH = 30;
  void SetUp() override {
    graphics::AddEngineUser();
    HDC screen = GetDC(0);
    m_dc = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    m_target = CreateCompatibleBitmap(screen, kW, kH);
    ReleaseDC(0, screen);
    m_old = SelectObject(m_dc, m_target);
  }
  void TearDown() override {
    SelectObject(m_dc, m_old);
    DeleteObject(m_target);
    DeleteDC(m_dc);
    graphics::ReleaseEngineUser();
  }
  // Draws one item over a green target; the colour found at a point afterwards.
  COLORREF DrawAndRead(const CBitmapMenu& menu, UINT id, UINT state, int x, int y) {
    RECT all{0, 0, kW, kH};
    // Green marks pixels the menu never painted, which tells an item that drew nothing from one
    // that drew its background.
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(m_dc, &all, green);
    DeleteObject(green);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    item.itemID = id;
    item.itemState = state;
    item.hDC = m_dc;
    item.rcItem = all;
    menu.DrawBitmapMenuItem(item);
    return GetPixel(m_dc, x, y);
  }
  static HBITMAP RedBitmap(int w, int h) {
    HDC screen = GetDC(0);
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, b);
    RECT r{0, 0, int16_t(w), int16_t(h)};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    // A bitmap can be selected into only one memory DC at a time, so it is released here for
    // whoever draws it next.
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
  }
  HDC m_dc = 0;
  HBITMAP m_target = 0;
  HGDIOBJ m_old = 0;
};

TEST_F(BitmapMenuTest, ItemsShowTheirGroupsEntryAfterTheCheckColumn) {
  CBitmapMenu menu;
  ASSERT_GT(menu.ItemHeight(), 0);
  ASSERT_TRUE(menu.AddEntry(1, 7, RedBitmap(20, menu.ItemHeight())));
  EXPECT_FALSE(menu.AddEntry(5, 0, 0));
  const int check = LOWORD(GetMenuCheckMarkDimensions());
  const COLORREF menuColour = GetSysColor(COLOR_MENU), highlight = GetSysColor(COLOR_HIGHLIGHT);
  // The low byte of the id picks the entry: 0x1314 ends in 0x14, which is 20, and finds entry 0 of
  // group 1, while 0x0A, 10, belongs to a group without entries. x lies 2 pixels either side of
  // the check column's right edge; the picture is 20 wide, so check + 2 falls inside it.
  const struct {
    const char* name;
    UINT id, state;
    int x;
    COLORREF expected;
  } cases[] = {
      {"entry 0 of group 1", 0x1314, 0, check + 2, RGB(255, 0, 0)},
      {"the check column keeps the background", 0x1314, 0, check - 2, menuColour},
      {"selected: the highlight", 0x1314, ODS_SELECTED, check - 2, highlight},
      {"exactly checked: nothing drawn", 0x1314, ODS_CHECKED, check + 2, RGB(0, 255, 0)},
      {"checked and selected is drawn", 0x1314, ODS_CHECKED | ODS_SELECTED, check + 2,
       RGB(255, 0, 0)},
      {"low byte 15: the background only", 0x0F, 0, check + 2, menuColour},
      {"low byte 25: the background only", 0x19, 0, check + 2, menuColour},
      {"low byte 0: the background only", 0x100, 0, check + 2, menuColour},
      {"an entry of an empty group", 0x0A, 0, check + 2, menuColour},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DrawAndRead(menu, c.id, c.state, c.x, kH / 2), c.expected) << c.name;
  MEASUREITEMSTRUCT measure{};
  menu.MeasureItem(measure);
  // measure starts zeroed, so a height that was never filled in fails here. The height gets 6 more
  // than the item's own, the width nothing.
  EXPECT_EQ(int(measure.itemHeight), menu.ItemHeight() + 6);
  EXPECT_EQ(int(measure.itemWidth), menu.ItemWidth());
}

}  // namespace
}  // namespace chrome
