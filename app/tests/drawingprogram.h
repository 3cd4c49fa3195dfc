// The started program with one new drawing open: the fixture of the tests that work on the
// view of a drawing window.
#pragma once

#include <gtest/gtest.h>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"

namespace app {

class DrawingProgramTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
    SettleForTests();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    window = DocumentWindowList().front();
    view = &window->View();
  }

  CMDIChildFrame* window = nullptr;
  CDrawView* view = nullptr;
};

}  // namespace app
