// The command objects of the maps: the current tool's forwarder and tool
// commands, the tool buttons whose second press ends their tool and the control
// that stands for the current tool.
#include "app/commandobjects.h"

#include <gtest/gtest.h>

#include "app/toolbuttons.h"
#include "document/viewrecord.h"

namespace app {
namespace {

using framework::CEventRouter;
using framework::CToolBase;
using framework::EVT_ATTACH;
using framework::EVT_DETACH;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

// A tool whose command part answers a fixed value and records its event.
class CTestTool : public CToolBase {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control, CEventRouter* sender) override {
    seen = {id, code, control, sender};
    return answer;
  }
  int16_t IsAvailable() const override { return available; }

  struct Event {
    uint16_t id = 0, code = 0;
    CWnd* control = nullptr;
    CEventRouter* sender = nullptr;
  } seen;
  int16_t answer = 5;
  int16_t available = 1;
};

// A view that changes its tool as a drawing view does, and remembers how.
class CTestView : public framework::CToolView {
 public:
  int16_t SetTool(CToolBase* tool, int16_t rememberSticky) override {
    lastFlag = rememberSticky;
    framework::SetCurrentTool(tool);
    return 1;
  }
  int16_t lastFlag = -1;
};

class CTestRouter : public CEventRouter {
 public:
  CTestRouter() : CEventRouter(nullptr) {}
  void Close(int16_t result) override { closedWith = result; }
  int16_t closedWith = -1;
};

class CommandObjectTest : public ::testing::Test {
 protected:
  // A program started by an earlier test leaves its view's tool current.
  void SetUp() override {
    framework::SetCurrentTool(nullptr);
    document::SetActiveView(nullptr);
  }
  void TearDown() override {
    framework::SetCurrentTool(nullptr);
    document::SetActiveView(nullptr);
    CWnd::DeleteTempMap();
  }
};

TEST_F(CommandObjectTest, TheForwarderHandsCommandsToTheCurrentToolUnchanged) {
  CCurrentToolForwarder forwarder;
  CTestRouter router;
  CWnd control;
  EXPECT_EQ(forwarder.HandleEvent(516, EVT_EXECUTE, &control, &router), 0);  // no tool
  CTestTool tool;
  framework::SetCurrentTool(&tool);
  EXPECT_EQ(forwarder.HandleEvent(516, EVT_QUERY, &control, &router), 5);
  EXPECT_EQ(tool.seen.id, 516);
  EXPECT_EQ(tool.seen.code, EVT_QUERY);
  EXPECT_EQ(tool.seen.control, &control);
  EXPECT_EQ(tool.seen.sender, &router);
  // Through a router the answer is 1 or 0.
  EXPECT_EQ(router.DispatchEvent(516, EVT_EXECUTE, nullptr, &forwarder), 1);
}

TEST_F(CommandObjectTest, AToolCommandMakesItsToolTheActiveViewsTool) {
  CTestTool tool;
  CToolCommand command(&tool);
  EXPECT_EQ(command.HandleEvent(1301, EVT_EXECUTE, nullptr, nullptr), 0);  // no active view
  EXPECT_EQ(framework::GetCurrentTool(), nullptr);
  CTestView view;
  document::SetActiveView(&view);
  EXPECT_EQ(command.HandleEvent(1301, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  EXPECT_EQ(command.HandleEvent(1301, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(framework::GetCurrentTool(), &tool);
  EXPECT_EQ(view.lastFlag, 1);
  EXPECT_EQ(command.HandleEvent(1301, EVT_QUERY_CHECKED, nullptr, nullptr), 1);
  // The query asks the tool itself.
  EXPECT_EQ(command.HandleEvent(1301, EVT_QUERY, nullptr, nullptr), 1);
  tool.available = 0;
  EXPECT_EQ(command.HandleEvent(1301, EVT_QUERY, nullptr, nullptr), 0);
  // Other codes get the plain target's answer.
  EXPECT_EQ(command.HandleEvent(1301, framework::EVT_DRAWITEM, nullptr, nullptr), 0);
  EXPECT_EQ(tool.seen.code, 0);  // the tool's command part heard nothing
}

TEST_F(CommandObjectTest, AToolButtonsSecondPressReturnsTheViewToItsDefaultTool) {
  CTestTool tool, standard;
  CToolButton button(&tool);
  EXPECT_EQ(button.HandleEvent(10, EVT_EXECUTE, nullptr, nullptr), 0);  // no view
  EXPECT_EQ(framework::GetCurrentTool(), nullptr);
  CTestView view;
  view.SetDefaultTool(&standard);
  document::SetActiveView(&view);
  struct Press {
    int16_t answer;
    CToolBase* current;
  };
  for (const Press& press : {Press{1, &tool}, Press{0, &standard}, Press{1, &tool}}) {
    EXPECT_EQ(button.HandleEvent(10, EVT_EXECUTE, nullptr, nullptr), press.answer);
    EXPECT_EQ(framework::GetCurrentTool(), press.current);
    EXPECT_EQ(button.HandleEvent(10, EVT_QUERY_CHECKED, nullptr, nullptr), press.current == &tool);
  }
  EXPECT_EQ(view.lastFlag, 1);
  // A query is the tool's own answer, asked without the control.
  CWnd control;
  for (int16_t answer : {5, 0}) {
    tool.answer = answer;
    EXPECT_EQ(button.HandleEvent(1554, EVT_QUERY, &control, nullptr), answer);
    EXPECT_EQ(tool.seen.id, 1554);
    EXPECT_EQ(tool.seen.code, EVT_QUERY);
    EXPECT_EQ(tool.seen.control, nullptr);
  }
}

TEST_F(CommandObjectTest, TheCurrentToolControlPassesEventsToTheCurrentTool) {
  CCurrentToolControl control;
  for (uint16_t code :
       {uint16_t(EVT_EXECUTE), uint16_t(EVT_QUERY), uint16_t(EVT_QUERY_CHECKED), uint16_t(768)})
    EXPECT_EQ(control.HandleEvent(19, code, nullptr, nullptr), 0) << code;
  // Attach and detach are the owner-drawn base's: no window to bind, and a detach.
  EXPECT_EQ(control.HandleEvent(19, EVT_ATTACH, nullptr, nullptr), 0);
  EXPECT_EQ(control.HandleEvent(19, EVT_DETACH, nullptr, nullptr), 1);
  CTestTool tool;
  framework::SetCurrentTool(&tool);
  CWnd window;
  EXPECT_EQ(control.HandleEvent(19, 768, &window, nullptr), 1);
  EXPECT_EQ(tool.seen.code, 768);
  EXPECT_EQ(tool.seen.control, &window);
  tool.answer = 0;
  EXPECT_EQ(control.HandleEvent(19, EVT_QUERY, nullptr, nullptr), 0);
  tool.seen = {};
  EXPECT_EQ(control.HandleEvent(19, EVT_DETACH, nullptr, nullptr), 1);
  EXPECT_EQ(tool.seen.code, 0);
}

}  // namespace
}  // namespace app
