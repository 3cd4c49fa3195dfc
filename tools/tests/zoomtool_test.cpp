// The frame drags in the running program: Zoom In's frame becomes what the view shows and the
// previous tool comes back, Shift before the press zooms out at once, and the Text tool's frame
// makes container text only above the smallest frame, showing "Container Text Mode" meanwhile.
#include "tools/zoomtool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/drawview.h"
#include "document/textsymbol.h"
#include "framework/statusline.h"
#include "platform/testkit/testkit.h"
#include "tools/tests/runningprogram.h"
#include "tools/textsession.h"
#include "tools/texttools.h"

namespace tools {
namespace {

using testing::RunningProgram;

// Drives the view of the running program with mouse input. Points are passed through
// testkit::ClientPoint for the view's window before they are sent, and Settle follows each input,
// so that a test reads the state the program has reached. The helpers use View() without a null
// test, so a draw view has to be active.
class FrameDrags : public RunningProgram {
 protected:
  app::CDrawView* View() { return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView()); }
  double Scale() { return View()->ViewMatrix().m11; }
  void Press(POINT a) {
    const POINT p = testkit::ClientPoint(View()->m_hWnd, a.x, a.y);
    testkit::MouseDown(p.x, p.y, 0);
    Settle();
  }
  // Finishes the drag that Press began. The pointer stops 5 pixels short of b and then goes to b,
  // so the tool sees two moves. With checkMode the status line's mode is read while the button is
  // still down.
  void MoveRelease(POINT b, bool checkMode = false) {
    const POINT q = testkit::ClientPoint(View()->m_hWnd, b.x, b.y);
    testkit::MouseMove(q.x - 5, q.y - 5);
    Settle();
    testkit::MouseMove(q.x, q.y);
    Settle();
    if (checkMode) m_modeWhileDragging = framework::GetStatusLine().ModeId();
    testkit::MouseUp(q.x, q.y, 0);
    Settle();
    // Letting the double-click time pass keeps the next Press from counting as the second click of
    // a double click.
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  uint16_t m_modeWhileDragging = 0;
};

TEST_F(FrameDrags, TheZoomToolShowsItsZoomInCursorAndWithShiftItsZoomOutCursor) {
  Command(4096);
  CZoomTool* tool = ProgramZoomTool();
  ASSERT_EQ(framework::GetCurrentTool(), tool);
  const HCURSOR in = tool->GetCursor();
  EXPECT_NE(in, HCURSOR(0));
  EXPECT_EQ(in, LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kZoomInCursor)));
  EXPECT_EQ(tool->GetCursor(), in) << "loaded once";
  tool->OnModifierChanged(1);
  const HCURSOR out = tool->GetCursor();
  EXPECT_NE(out, HCURSOR(0));
  EXPECT_NE(out, in);
  EXPECT_EQ(out, LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kZoomOutCursor)));
  tool->OnModifierChanged(0);
  EXPECT_EQ(tool->GetCursor(), in);
}

TEST_F(FrameDrags, ZoomInShowsTheDraggedFrameAndShiftZoomsOutAtOnce) {
  framework::CToolBase* before = View()->SelectedTool();
  const double start = Scale();
  Command(4096);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramZoomTool());
  EXPECT_EQ(framework::GetStatusLine().ModeId(), kZoomMode);
  Press({100, 100});
  MoveRelease({180, 160});
  // The frame is 80 by 60 pixels; shown across the whole view it is expected to more than double
  // the scale.
  EXPECT_GT(Scale(), start * 2);
  EXPECT_EQ(View()->SelectedTool(), before);
  // Shift held before the press: out at once, no frame.
  const double zoomed = Scale();
  Command(4096);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramZoomTool());
  testkit::KeyDown(VK_SHIFT);
  Settle();
  EXPECT_TRUE(ProgramZoomTool()->ZoomOut());
  Press({150, 150});
  EXPECT_LT(Scale(), zoomed);
  EXPECT_EQ(View()->SelectedTool(), before);
  // The zoom came with the press, so the release is sent only to leave no button or key held down.
  const POINT p = testkit::ClientPoint(View()->m_hWnd, 150, 150);
  testkit::MouseUp(p.x, p.y, 0);
  testkit::KeyUp(VK_SHIFT);
  Settle();
}

TEST_F(FrameDrags, TheTextToolMakesContainerTextOnlyFromAFrameAboveTheSmallest) {
  Command(10);
  // The smallest frame in pixels at this zoom.
  const geometry::BoundsL d = View()->DisplayContext().Transform().WorldToDeviceRect(
      {0, 0, kMinimumTextFrame, kMinimumTextFrame});
  // Half the smallest frame keeps this drag below the limit, and the minimum of 1 makes sure there
  // is a drag. If the smallest frame is 9 pixels wide here, small is 4 and the drag runs from
  // (100, 100) to (104, 104).
  const int32_t small = std::max<int32_t>(1, (d.right - d.left) / 2);
  Press({100, 100});
  MoveRelease({int16_t(100 + small), int16_t(100 + small)}, true);
  EXPECT_EQ(m_modeWhileDragging, kContainerTextMode);
  TextEditSession* session = CurrentTextEditSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->mode, TEXTMODE_POINT);
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  Command(10);
  Press({100, 100});
  MoveRelease({220, 200});
  session = CurrentTextEditSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->mode, TEXTMODE_FRAME);
}

}  // namespace
}  // namespace tools
