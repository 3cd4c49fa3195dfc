// The palette swatch: its text colour by the swatch's lightness, group
// swatches, the toggle, editing its text in place, its preferred size, and
// how the kinds look on the palette and the true-colour display.
#include "chrome/palswatch.h"

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "chrome/colorbrush.h"
#include "chrome/tests/chrome_fixture.h"
#include "graphics/engine.h"

namespace {

using namespace chrome;
using chrometest::ControlTest;
using chrometest::CountNotified;

std::string TextOf(HWND h) {
  char text[64] = {};
  GetWindowText(h, text, sizeof text);
  return text;
}

TEST_F(ControlTest, TheTextTakesBlackOrWhiteByTheSwatchsLightness) {
  struct Case {
    COLORREF color;
    COLORREF text;
  } cases[] = {
      {RGB(255, 255, 0), RGB(0, 0, 0)},          // 22695
      {RGB(0, 0, 255), RGB(255, 255, 255)},      // 2805
      {RGB(128, 128, 128), RGB(0, 0, 0)},        // 12800
      {RGB(127, 127, 127), RGB(255, 255, 255)},  // 12700
  };
  HWND parent = Parent();
  HWND h = Child("ZEVIVI:PALSWATCH", parent, 0, 10, 10, 60, 40, 5, "Text");
  const quilmar::ControlColorScheme* scheme = quilmar::LookupWithDefault(0);
  ASSERT_NE(scheme, nullptr);
  for (const Case& c : cases) {
    SendMessage(h, PSM_SETCOLOR, 0, LPARAM(c.color));
    EXPECT_EQ(COLORREF(SendMessage(h, PSM_GETCOLOR, 0, 0)), c.color);
    EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PSCOLOR_CONTRAST, 0)), c.text)
        << std::hex << c.color;
  }
  // The frame and bevel colours are scheme colours 15, 14 and 12.
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PSCOLOR_FRAME, 0)), scheme->color[14]);
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PSCOLOR_DARK, 0)), scheme->color[13]);
  EXPECT_EQ(COLORREF(SendMessage(h, SCM_GETCOLOR, PSCOLOR_LIGHT, 0)), scheme->color[11]);
  // Inside the bevel and the frame, the colour.
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(h, 4, 20), RGB(127, 127, 127));
  // Its preferred size is its text's extent and ten borders each way.
  HDC dc = GetDC(h);
  SIZE extent{};
  GetTextExtentPoint(dc, "Text", 4, &extent);
  ReleaseDC(h, dc);
  EXPECT_EQ(SendMessage(h, SCM_GETPREFERREDSIZE, 0, 0), MAKELONG(extent.cx + 10, extent.cy + 10));
  SetWindowText(h, "");
  EXPECT_EQ(SendMessage(h, SCM_GETPREFERREDSIZE, 0, 0), 0);
}

TEST_F(ControlTest, ClickingAGroupSwatchClearsTheOthersOfItsGroup) {
  HWND dialog = Dialog(101);
  ASSERT_TRUE(dialog);
  HWND a = GetDlgItem(dialog, 201), b = GetDlgItem(dialog, 202), c = GetDlgItem(dialog, 203);
  HWND toggle = GetDlgItem(dialog, 206);
  ASSERT_TRUE(a && b && c && toggle);
  auto state = [](HWND h) { return SendMessage(h, WM_USER + 0, 0, 0); };
  SendMessage(a, WM_USER + 1, 1, 0);
  SendMessage(toggle, WM_USER + 1, 1, 0);
  EXPECT_EQ(state(a), 1);
  chrometest::Notifications().clear();
  const POINT p = testkit::ClientPoint(b, 10, 10);
  testkit::Click(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(state(a), 0);
  EXPECT_EQ(state(b), 1);
  EXPECT_EQ(state(c), 0);
  EXPECT_EQ(state(toggle), 1);  // in a group of its own
  // Clicking it again changes nothing, and still notifies.
  platform::ClockAdvance(1000);
  testkit::Click(p.x, p.y);
  testkit::PumpMessages();
  EXPECT_EQ(state(b), 1);
  EXPECT_EQ(CountNotified(0), 2);
  // The toggle flips with each click.
  const POINT t = testkit::ClientPoint(toggle, 10, 10);
  platform::ClockAdvance(1000);
  testkit::Click(t.x, t.y);
  testkit::PumpMessages();
  EXPECT_EQ(state(toggle), 0);
  EXPECT_EQ(state(b), 1);
  // A double click reports code 5.
  SendMessage(b, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(CountNotified(5), 1);
}

TEST_F(ControlTest, AnEditableSwatchEditsItsTextInPlace) {
  HWND dialog = Dialog(101);
  ASSERT_TRUE(dialog);
  HWND swatch = GetDlgItem(dialog, 205);
  ASSERT_TRUE(swatch);
  HWND edit = GetWindow(swatch, GW_CHILD);
  ASSERT_TRUE(edit);
  EXPECT_FALSE(IsWindowVisible(edit));
  SetFocus(swatch);
  testkit::PumpMessages();
  EXPECT_TRUE(IsWindowVisible(edit));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(TextOf(edit), "Edit");
  testkit::TypeText("Named");
  testkit::PumpMessages();
  SetFocus(dialog);
  testkit::PumpMessages();
  EXPECT_FALSE(IsWindowVisible(edit));
  EXPECT_EQ(TextOf(swatch), "Named");
  // Cleared in the EDIT, the text ends empty.
  SetFocus(swatch);
  testkit::PumpMessages();
  SetWindowText(edit, "");
  SetFocus(dialog);
  testkit::PumpMessages();
  EXPECT_EQ(TextOf(swatch), "");
}

class SwatchLook : public ControlTest, public ::testing::WithParamInterface<int> {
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
};

// Three group swatches (the first on), a plain one with its text centred,
// an editable one with its text at the bottom right, a toggle that is on.
TEST_P(SwatchLook, TheKinds) {
  HWND dialog = Dialog(101);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(HasDisplayPalette(), GetParam() == 8);
  SendMessage(GetDlgItem(dialog, 201), WM_USER + 1, 1, 0);
  SendMessage(GetDlgItem(dialog, 206), WM_USER + 1, 1, 0);
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(dialog, &r);
  const std::string path =
      std::string(INKSTRA_TEST_DATA) + "/chrome/swatches_" + std::to_string(GetParam()) + ".png";
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), path), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, SwatchLook, ::testing::Values(8, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return testkit::ParamName(info.index, std::to_string(info.param));
                         });

}  // namespace
