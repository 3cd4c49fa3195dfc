// The Toolbox buttons of the Color Picker and the Palette Manager, opened from the main
// window's commands: each puts its command's pane into the toolbox and takes it out again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/mainframe.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "dialogs/commandpanel.h"

namespace app {
namespace {

class PaletteToolboxTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SettleForTests();
    m_steps = std::make_unique<test::CModalSteps>(frame);
  }
  void TearDown() override {
    m_steps.reset();
    StartedProgramTest::TearDown();
  }
  std::unique_ptr<test::CModalSteps> m_steps;
};

TEST_F(PaletteToolboxTest, TheToolboxButtonPutsTheDialogsPaneInTheToolboxAndTakesItOut) {
  dialogs::CCommandPanel* panel = GetMainFrame()->CommandPanel();
  ASSERT_NE(panel, nullptr);
  for (const uint16_t command : {uint16_t{41}, uint16_t{44}}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(panel->FindOpenPane(command), -1);
    const auto press = [](HWND dialog) {
      HWND button = GetDlgItem(dialog, 9);
      ASSERT_TRUE(button);
      SendMessage(dialog, WM_COMMAND, 9, MAKELONG(button, BN_CLICKED));
    };
    EXPECT_TRUE(m_steps->Run(command, {press}));
    SettleForTests();
    EXPECT_GE(panel->FindOpenPane(command), 0);
    EXPECT_TRUE(m_steps->Run(command, {press}));
    SettleForTests();
    EXPECT_EQ(panel->FindOpenPane(command), -1);
  }
}

}  // namespace
}  // namespace app
