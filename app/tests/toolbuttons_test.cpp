// The tool buttons and the control that stands for the current tool: a second press ends the
// tool, queries are the tool's own answers, and without a current tool the control answers
// nothing but its attach and detach.
#include "app/toolbuttons.h"

#include <gtest/gtest.h>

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

// A tool whose command part answers a set value and records the last event.
class CTestTool : public CToolBase {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control, CEventRouter* sender) override {
    seen = {id, code, control, sender};
    return answer;
  }
  struct Event {
    uint16_t id = 0, code = 0;
    CWnd* control = nullptr;
    CEventRouter* sender = nullptr;
  } seen;
  int16_t answer = 5;
};

// A view that switches the current tool as a drawing view does.
class CTestView : public framework::CToolView {
 public:
  int16_t SetTool(CToolBase* tool, int16_t rememberSticky) override {
    lastFlag = rememberSticky;
    framework::SetCurrentTool(tool);
    return 7;
  }
  int16_t lastFlag = -1;
};

class ToolButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    framework::SetCurrentTool(nullptr);
    document::SetActiveView(nullptr);
  }
  void TearDown() override {
    framework::SetCurrentTool(nullptr);
    document::SetActiveView(nullptr);
  }
};

TEST_F(ToolButtonTest, ASecondPressReturnsTheViewToItsDefaultTool) {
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
  for (const Press& press : {Press{7, &tool}, Press{0, &standard}, Press{7, &tool}}) {
    EXPECT_EQ(button.HandleEvent(10, EVT_EXECUTE, nullptr, nullptr), press.answer);
    EXPECT_EQ(framework::GetCurrentTool(), press.current);
    EXPECT_EQ(button.HandleEvent(10, EVT_QUERY_CHECKED, nullptr, nullptr), press.current == &tool);
  }
  EXPECT_EQ(view.lastFlag, 1);
}

TEST_F(ToolButtonTest, AQueryIsAnsweredByTheTool) {
  CTestTool tool;
  CToolButton button(&tool);
  CWnd control;
  for (int16_t answer : {5, 0}) {
    tool.answer = answer;
    EXPECT_EQ(button.HandleEvent(1554, EVT_QUERY, &control, nullptr), answer);
    EXPECT_EQ(tool.seen.id, 1554);
    EXPECT_EQ(tool.seen.code, EVT_QUERY);
    EXPECT_EQ(tool.seen.control, nullptr);
  }
}

TEST_F(ToolButtonTest, TheCurrentToolControlPassesEventsToTheCurrentTool) {
  CCurrentToolControl control;
  for (uint16_t code : {uint16_t(EVT_EXECUTE), uint16_t(EVT_QUERY), uint16_t(EVT_QUERY_CHECKED),
                        uint16_t(768)})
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
