// The main window's pane buttons as a user meets them: panel buttons drawn
// from the program's strip, whose hover does nothing and whose click runs
// the command of their id.
#include "app/panebuttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/application.h"
#include "app/commandmaps.h"
#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "chrome/panelbutton.h"
#include "foundation/taskregistry.h"
#include "framework/tool.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Each test gets a program started anew by the base class and settled, so that the panes and their
// buttons exist before a test looks them up.
class PaneButtonsTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SettleForTests();
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    // Runs after the program has stopped: the temporary CWnd wrappers refer to windows that are
    // gone by then, and a later test could meet the same handle values again.
    CWnd::DeleteTempMap();
  }
  // Two lookups, because the buttons are children of their pane and not of the frame. The pane id
  // therefore has to be the one that holds the button.
  HWND Button(uint16_t pane, uint16_t id) const { return GetDlgItem(GetDlgItem(frame, pane), id); }
};

TEST_F(PaneButtonsTest, EveryPaneButtonShowsItsRowOfTheStrip) {
  SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
  SettleForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  // The strip's rows follow the order of kPaneButtons, across all panes: the first entry shows row
  // 0, the next row 1. An entry put in the middle moves every later row.
  uint16_t row = 0;
  for (const PaneButton& b : kPaneButtons) {
    SCOPED_TRACE(b.id);
    HWND h = Button(b.pane, b.id);
    ASSERT_TRUE(chrome::IsPanelButton(h));
    EXPECT_EQ(GetWindowWord(h, chrome::PBW_ROW), row++);
    EXPECT_EQ(LOBYTE(GetWindowWord(h, chrome::PBW_BITMAP)), kPaneButtonBitmap);
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, kPaneButtonWidth);
    EXPECT_EQ(r.bottom, kPaneButtonHeight);
    // Checked in both directions: a disabled window must be drawn disabled, and an enabled one
    // must not.
    EXPECT_EQ(LOBYTE(GetWindowWord(h, chrome::PBW_STATE)) == chrome::PB_DISABLED,
              !IsWindowEnabled(h));
  }
  EXPECT_EQ(chrome::PanelBitmapUsers(kPaneButtonBitmap), int(std::size(kPaneButtons)));
}

// New's target: enabled, and the events it gets.
class CNewTarget : public framework::CEventTarget {
 public:
  std::vector<uint16_t> codes;
  // Binds itself for as long as it lives, so a test needs it on the stack before the controls are
  // refreshed.
  CNewTarget() { BindCommandTarget(CommandTarget::kNewCommand, this); }
  ~CNewTarget() override { BindCommandTarget(CommandTarget::kNewCommand, nullptr); }
  int16_t HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) override {
    // Codes from EVT_ATTACH upwards are left out of the record, so binding the target does not
    // disturb the list the test compares.
    if (code < framework::EVT_ATTACH) codes.push_back(code);
    return 1;
  }
};

TEST_F(PaneButtonsTest, HoverRunsNothingAndAClickRunsTheCommand) {
  CNewTarget target;
  // The refresh comes after the target is bound, since the button's enabled state is brought up to
  // date here and the test needs it enabled.
  ScheduleControlRefresh();
  SettleForTests();
  HWND newButton = Button(20, kNewCommandId);
  ASSERT_TRUE(IsWindowEnabled(newButton));
  const POINT at = testkit::ClientPoint(newButton, 20, 12);
  testkit::MouseMove(at.x, at.y);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(GetCapture(), newButton);
  // The first move enters the button, which takes the mouse capture; 200 pixels further down the
  // pointer is outside it and the capture must be given up.
  testkit::MouseMove(at.x, at.y + 200);
  PumpThroughTheApplicationForTests();
  EXPECT_NE(GetCapture(), newButton);
  EXPECT_TRUE(target.codes.empty());
  testkit::ClickClient(newButton, 20, 12);
  PumpThroughTheApplicationForTests();
  // Only the click reaches the map: enter, held and leave stay with the button.
  EXPECT_EQ(target.codes, std::vector<uint16_t>{framework::EVT_EXECUTE});
  EXPECT_EQ(LOBYTE(GetWindowWord(newButton, chrome::PBW_STATE)), chrome::PB_UP);
}

TEST_F(PaneButtonsTest, ThePanesLookAsTheyShould) {
  testkit::MouseMove(1000, 700);
  PumpThroughTheApplicationForTests();
  RECT toolbox, tools;
  GetWindowRect(GetDlgItem(frame, 20), &toolbox);
  GetWindowRect(GetDlgItem(frame, 19), &tools);
  // The compared area starts at the toolbox's left edge and is 10 * 54 + 6 = 546 pixels wide; its
  // bottom lies 13 * 26 + 6 = 344 pixels below the top of the tools pane.
  toolbox.right = int16_t(toolbox.left + 10 * 54 + 6);
  toolbox.bottom = tools.top + 13 * 26 + 6;
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(toolbox),
                                          INKSTRA_TEST_DATA + "/app/panebuttons.png"),
            "");
}

}  // namespace
}  // namespace app
