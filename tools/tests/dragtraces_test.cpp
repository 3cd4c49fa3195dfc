// What a shape drawn with the mouse leaves behind once the drag is over: on the screen only what
// a repaint of the whole screen draws, and in the status bar's coordinate fields the bounds of
// the selection, which a dialog opened and closed over the drawing does not change.
#include <gtest/gtest.h>

#include <string>

#include "app/displaymenu.h"
#include "app/linelengthoptions.h"
#include "app/tests/modalsteps.h"
#include "attrdialogs/statusbar.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using testing::RunningProgram;

platform::RgbImage Screen() {
  return platform::SurfaceToRgb(platform::DesktopSurface());
}

// The pixels that differ, with the box around them.
std::string Changed(const platform::RgbImage& before, const platform::RgbImage& after) {
  if (before.width != after.width || before.height != after.height) return "the size";
  int n = 0, left = after.width, top = after.height, right = -1, bottom = -1;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (before.pixels[size_t(y) * after.width + x] != after.pixels[size_t(y) * after.width + x]) {
        ++n;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (!n) return "";
  return std::to_string(n) + " pixels in " + std::to_string(left) + "," + std::to_string(top) +
         " - " + std::to_string(right) + "," + std::to_string(bottom);
}

class DragTraces : public RunningProgram {
 protected:
  // The four coordinate fields of the status bar, as they read.
  static std::string Readouts() {
    std::string all;
    for (int i = 0; i < 4; ++i) {
      char text[64] = "";
      GetDlgItemText(app::StatusBar().Window(), uint16_t(attrdialogs::SB_COORD_LABEL + 256 * i + 1),
                     text, sizeof text);
      all += std::string(i ? " / " : "") + text;
    }
    return all;
  }
  // BOX on the toolbox, a drag on the page, then PICK.
  void DrawRectangleAndPick() {
    const HWND toolbox = GetDlgItem(frame, 19);
    ClickControl(GetDlgItem(toolbox, 1026));
    testkit::Drag(400, 300, 550, 420);
    Settle();
    ClickControl(GetDlgItem(toolbox, 316));
  }
};

// The mark the BOX tool keeps at the rectangle's first corner goes with the tool: after PICK
// the screen is what a repaint of the whole screen draws.
TEST_F(DragTraces, ARectangleDrawnLeavesWhatARepaintDraws) {
  DrawRectangleAndPick();
  testkit::MouseMove(540, 700);
  Settle();
  const platform::RgbImage drawn = Screen();
  InvalidateRect(0, nullptr, TRUE);
  Settle();
  EXPECT_EQ(Changed(Screen(), drawn), "");
}

// With a selection the fields show its bounds while the pointer moves over the drawing and
// after a dialog closed over it; with nothing selected they follow the pointer.
TEST_F(DragTraces, TheReadoutsKeepTheSelectionsBoundsWhileThePointerMoves) {
  DrawRectangleAndPick();
  const std::string bounds = Readouts();
  EXPECT_EQ(bounds, "1.56 in / 3.13 in / 4.38 in / 5.38 in");
  for (const POINT& p : {POINT{600, 500}, POINT{540, 700}}) {
    testkit::MouseMove(p.x, p.y);
    Settle();
    EXPECT_EQ(Readouts(), bounds) << p.x << "," << p.y;
  }
  app::test::CModalSteps steps(frame);
  ASSERT_TRUE(steps.Run(app::kLineLengthOptionsCommand, {[](HWND) {}}));
  Settle();
  testkit::MouseMove(541, 700);
  Settle();
  EXPECT_EQ(Readouts(), bounds);
  // A click on the empty page takes the selection away.
  testkit::Click(700, 650);
  Settle();
  testkit::MouseMove(600, 500);
  Settle();
  EXPECT_EQ(Readouts(), "0.00 in / 0.00 in / 5.31 in / 6.94 in");
}

}  // namespace
}  // namespace tools
