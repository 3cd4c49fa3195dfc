// The command objects of the maps: the current tool's forwarder, tool
// commands, and the OK, Cancel and Help buttons of dialogs.
#include "app/commandobjects.h"

#include <gtest/gtest.h>

#include "document/viewrecord.h"
#include "foundation/upcalls.h"
#include "platform/module.h"
#include "quilmar.h"

namespace app {
namespace {

using framework::CEventRouter;
using framework::CToolBase;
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

TEST_F(CommandObjectTest, TheEndDialogCommandClosesTheSender) {
  CEndDialogCommand command;
  CTestRouter dialog;
  EXPECT_EQ(command.HandleEvent(2, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(command.HandleEvent(2, EVT_EXECUTE, nullptr, &dialog), 1);
  EXPECT_EQ(dialog.closedWith, 2);
  EXPECT_EQ(command.HandleEvent(1, EVT_EXECUTE, nullptr, &dialog), 1);
  EXPECT_EQ(dialog.closedWith, 1);
  dialog.closedWith = -1;
  EXPECT_EQ(command.HandleEvent(1, EVT_EXECUTE, nullptr, nullptr), 0);  // no sender
  EXPECT_EQ(command.HandleEvent(1, EVT_QUERY_CHECKED, nullptr, &dialog), 0);
  EXPECT_EQ(command.HandleEvent(1, 3, nullptr, &dialog), 0);
  EXPECT_EQ(dialog.closedWith, -1);
}

struct HelpShown {
  HWND owner;
  uint16_t command;
  uint32_t data;
  int count;
};
HelpShown g_help;

BOOL RecordHelp(HWND owner, uint16_t command, uint32_t data) {
  g_help = {owner, command, data, g_help.count + 1};
  return 1;
}

TEST_F(CommandObjectTest, TheHelpButtonOpensTheTopicOfItsDialog) {
  foundation::Upcalls calls;
  calls.showHelp = &RecordHelp;
  foundation::CScopedUpcalls scope(calls);
  g_help = {};
  CHelpButtonCommand command;
  EXPECT_EQ(command.HandleEvent(8, EVT_EXECUTE, nullptr, nullptr), 0);  // no control
  EXPECT_EQ(command.HandleEvent(8, EVT_QUERY, nullptr, nullptr), 0);

  RECT rect{10, 10, 10, 10};
  HWND dialog = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(60), &rect, nullptr, 0);
  ASSERT_TRUE(dialog);
  CWnd* button = CWnd::FromHandle(GetDlgItem(dialog, 8));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(command.HandleEvent(8, EVT_QUERY, button, nullptr), 0);
  EXPECT_EQ(g_help.count, 0);
  EXPECT_EQ(command.HandleEvent(8, EVT_EXECUTE, button, nullptr), 1);
  EXPECT_EQ(g_help.count, 1);
  EXPECT_EQ(g_help.owner, dialog);
  EXPECT_EQ(g_help.command, HELP_CONTEXT);
  EXPECT_EQ(g_help.data, 17944u);

  // A control outside any dialog has no topic to show.
  CWnd loose;
  EXPECT_EQ(command.HandleEvent(8, EVT_EXECUTE, &loose, nullptr), 1);
  EXPECT_EQ(g_help.count, 1);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace app
