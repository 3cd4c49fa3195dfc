// The texts of the colour models, read from the message module's strings.
#include "imaging/colortext.h"

#include <gtest/gtest.h>

#include "foundation/format.h"
#include "platform/module.h"

namespace {

TEST(ColorModelText, EachModelReadsItsString) {
  // The message module is a setting that outlives this test, so the current one is kept and put
  // back on the last line. The checks between are EXPECTs, which carry on after a failure, so the
  // restore is still reached.
  const HINSTANCE before = foundation::GetMessageModule();
  foundation::SetMessageModule(platform_ThisModule());
  struct Case {
    uint8_t model;
    const char* text;
  } cases[] = {
      {0, "RGB %3d %3d %3d"}, {1, "CMYK %3d%% %3d%% %3d%% %3d%%"}, {2, "HLS %3d %3d%% %3d%%"},
      {5, "No color"},        {3, "Unknown color model"},          {255, "Unknown color model"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(imaging::LoadColorModelText(c.model), c.text) << int(c.model);
  // A module without the strings gives no text.
  foundation::SetMessageModule(0);
  // Model 5 gave "No color" while the module was set, so the empty text here comes from the module
  // and not from the number.
  EXPECT_EQ(imaging::LoadColorModelText(5), "");
  foundation::SetMessageModule(before);
}

}  // namespace

namespace {

class ColorDescription : public ::testing::Test {
 protected:
  void SetUp() override {
    m_before = foundation::GetMessageModule();
    foundation::SetMessageModule(platform_ThisModule());
  }
  // Runs even when a fatal assertion ends a test early, so the module set in SetUp does not leak
  // into later tests.
  void TearDown() override { foundation::SetMessageModule(m_before); }
  HINSTANCE m_before = 0;
};

// Spot colours are named by the spot library beside the program.
TEST_F(ColorDescription, EveryModelDescribesItself) {
  graphics::ColorSpec unknown;
  unknown.flags = 9;
  graphics::ColorSpec relative = graphics::MakeRgbColor(1, 2, 3);
  // The extra flag must not disturb the choice of model: the colour is still described as plain
  // RGB.
  relative.flags |= graphics::kColorPaletteRelative;
  // A spot colour at 100 gets its bare name, while 40 and even 0 add a percentage. Spot number 9
  // finds no name, which leaves the prefix "Ferrow " with its trailing space.
  struct Case {
    graphics::ColorSpec color;
    const char* text;
  } cases[] = {
      {graphics::MakeRgbColor(255, 0, 7), "RGB 255   0   7"},
      {relative, "RGB   1   2   3"},
      {graphics::MakeCmykColor(0, 100, 50, 5), "CMYK   0% 100%  50%   5%"},
      {graphics::MakeHlsColor(300, 40, 100), "HLS 300  40% 100%"},
      {graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 2, 100), "Hollin Ember Red 485"},
      {graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 2, 40), "Hollin Ember Red 485 - 40%"},
      {graphics::MakeSpotColor(graphics::COLORMODEL_SPOT2, 1, 0), "Ferrow Process Magenta - 0%"},
      {graphics::MakeSpotColor(graphics::COLORMODEL_SPOT2, 9, 100), "Ferrow "},
      {unknown, "Unknown color model"},
  };
  for (const Case& c : cases) EXPECT_EQ(imaging::FormatColorValues(c.color), c.text);
}

TEST_F(ColorDescription, GoesIntoTheSwatchLabelOfTheDialog) {
  HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // For a child window the menu argument carries the control id, by which the label can be found
  // from the dialog alone.
  HWND label = CreateWindow("STATIC", "old", WS_CHILD, 0, 0, 90, 10, dialog,
                            HMENU(imaging::kColorDescriptionControl), 0, nullptr);
  char text[64];
  const graphics::ColorSpec red = graphics::MakeRgbColor(255, 0, 0);
  imaging::GetColorDescription(&red, dialog);
  GetWindowText(label, text, sizeof text);
  EXPECT_STREQ(text, "RGB 255   0   0");
  imaging::GetColorDescription(nullptr, dialog);
  GetWindowText(label, text, sizeof text);
  EXPECT_STREQ(text, "No color");
  DestroyWindow(dialog);
}

}  // namespace
